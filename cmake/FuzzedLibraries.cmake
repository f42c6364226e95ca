# libpng and libwebp for the fuzz build, from Debian's sources, compiled with
# the fuzzer's coverage and the sanitizers like the code that calls them.
set(MOCKSHOT_SOURCES "${PROJECT_SOURCE_DIR}/build-sources" CACHE PATH "Debian's source packages, unpacked")
enable_language(C)

set(PNG_SHARED OFF CACHE BOOL "" FORCE)
set(PNG_STATIC ON CACHE BOOL "" FORCE)
set(PNG_TESTS OFF CACHE BOOL "" FORCE)
set(PNG_EXECUTABLES OFF CACHE BOOL "" FORCE)
set(SKIP_INSTALL_ALL ON CACHE BOOL "" FORCE)
add_subdirectory(${MOCKSHOT_SOURCES}/libpng1.6/source ${CMAKE_BINARY_DIR}/libpng EXCLUDE_FROM_ALL)
target_include_directories(png_static INTERFACE $<BUILD_INTERFACE:${MOCKSHOT_SOURCES}/libpng1.6/source> $<BUILD_INTERFACE:${CMAKE_BINARY_DIR}/libpng>)
add_library(PNG::PNG ALIAS png_static)

foreach(tool ANIM_UTILS CWEBP DWEBP GIF2WEBP IMG2WEBP VWEBP WEBPINFO WEBPMUX EXTRAS)
  set(WEBP_BUILD_${tool} OFF CACHE BOOL "" FORCE)
endforeach()
add_subdirectory(${MOCKSHOT_SOURCES}/libwebp/source ${CMAKE_BINARY_DIR}/libwebp EXCLUDE_FROM_ALL)
target_include_directories(webp INTERFACE $<BUILD_INTERFACE:${MOCKSHOT_SOURCES}/libwebp/source/src>)
target_include_directories(webpdemux INTERFACE $<BUILD_INTERFACE:${MOCKSHOT_SOURCES}/libwebp/source/src>)
add_library(WebP::webp ALIAS webp)
add_library(WebP::webpdemux ALIAS webpdemux)
add_library(WebP::webpmux ALIAS libwebpmux)
