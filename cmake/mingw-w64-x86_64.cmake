# Cross-builds the Windows (x86-64) executables on Debian with MinGW-w64:
#   cmake -S . -B build-windows --toolchain cmake/mingw-w64-x86_64.cmake
# The "-posix" compilers are the ones with std::thread. Everything is linked
# statically, so the executables need no DLL beside them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(ADDR2EN_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ADDR2EN_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ADDR2EN_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${ADDR2EN_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ADDR2EN_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# -O2 as the Linux build has: at -O3 GCC 12 warns of overlapping copies
# inside the standard library that cannot happen (its bug 105329).
set(CMAKE_CXX_FLAGS_RELEASE_INIT "-O2 -DNDEBUG")
set(CMAKE_C_FLAGS_RELEASE_INIT "-O2 -DNDEBUG")
