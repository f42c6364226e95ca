# What both Windows toolchains share: Debian's mingw-w64 with the posix thread
# model (so that std::thread and std::mutex exist), and the cross-built
# libjpeg-turbo and GoogleTest in MOCKSHOT_WIN_SYSROOT. The including file sets
# CMAKE_SYSTEM_PROCESSOR and MOCKSHOT_WINE, the Wine loader that runs its tests.
set(CMAKE_SYSTEM_NAME Windows)
set(MINGW_TRIPLET ${CMAKE_SYSTEM_PROCESSOR}-w64-mingw32)
set(CMAKE_C_COMPILER ${MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${MINGW_TRIPLET}-windres)
set(MOCKSHOT_WIN_SYSROOT "" CACHE PATH "Where the cross-built libraries are installed")
set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_TRIPLET} ${MOCKSHOT_WIN_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${MOCKSHOT_WINE})
