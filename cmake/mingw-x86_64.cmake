# The same program for 64-bit Windows: tested on every machine, since some
# machines of this kind cannot run 32-bit code at all.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(MOCKSHOT_WINE /usr/lib/wine/wine64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
