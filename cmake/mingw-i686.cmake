# The 32-bit Windows program, the one users get. Its tests run under the 32-bit
# loader itself: /usr/bin/wine is a script that picks a loader by what is installed.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(MOCKSHOT_WINE /usr/lib/wine/wine)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
