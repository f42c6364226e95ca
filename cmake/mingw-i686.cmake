# Cross-compiling the 32-bit Windows program with Debian's mingw-w64 (posix
# thread model, so that std::thread and std::mutex exist). MOCKSHOT_WIN_SYSROOT
# is where the cross-built libjpeg-turbo and GoogleTest are installed.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)
set(MOCKSHOT_WIN_SYSROOT "" CACHE PATH "Where the cross-built libraries are installed")
set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32 ${MOCKSHOT_WIN_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
