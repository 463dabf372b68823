# What the two Windows toolchain files share: mingw-w64-x86_64.cmake and
# mingw-w64-i686.cmake set CMAKE_SYSTEM_PROCESSOR and mingw_prefix, the
# compilers' target, and include this.
# scripts/build-windows passes CMAKE_FIND_ROOT_PATH (the libraries built for
# Windows) and CMAKE_CROSSCOMPILING_EMULATOR (Wine, for the tests).
set(CMAKE_SYSTEM_NAME Windows)
# The compilers of the POSIX thread model: those of the win32 model lack
# std::mutex, which GoogleTest needs. The programs link its runtime statically.
set(CMAKE_C_COMPILER ${mingw_prefix}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_prefix}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_prefix}-windres)

list(APPEND CMAKE_FIND_ROOT_PATH /usr/${mingw_prefix})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The programs carry the C++ and GCC runtimes inside, so that they need no DLL
# beyond the ones every Windows has.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# GCC 12 warns falsely about overlapping copies inside std::string when it
# optimises (its bug 105329); the warning says nothing about our code.
set(CMAKE_CXX_FLAGS_INIT "-Wno-restrict")

# A release build carries no symbols.
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s")
