# 64-bit Windows (x86-64) with Debian's MinGW-w64.
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(QUILLET_MINGW_TRIPLE x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/MinGW.cmake)
