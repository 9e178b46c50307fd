# 32-bit Windows (x86) with Debian's MinGW-w64. SSE2 floating point, as
# Windows compilers use for x86, keeps double-precision results equal to the
# 64-bit builds'; x87 arithmetic would round differently.
set(CMAKE_SYSTEM_PROCESSOR X86)
set(QUILLET_MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/MinGW.cmake)

set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
