# Shared part of the Windows toolchains: Debian's MinGW-w64 cross compilers
# (the POSIX thread model, which JUCE's std::thread use needs) and wine to
# run the built Windows programs in tests.
#
# Expects QUILLET_MINGW_TRIPLE from the including toolchain file.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${QUILLET_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUILLET_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${QUILLET_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${QUILLET_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR wine)

# Rooted package searches cannot see Debian's JUCE; this folder loads it.
set(JUCE_DIR ${CMAKE_CURRENT_LIST_DIR}/../juce CACHE PATH "JUCE package configuration")
