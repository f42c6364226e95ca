cmake_minimum_required(VERSION 3.25)
# Fails when a source file includes a folder above its own layer, or a layer's
# build (CMakeLists.txt, a resource script) takes a file of a folder above it. Each folder
# names the folders it may include (besides itself); a folder not named here
# holds no product code. Since every folder may include only folders listed
# before it, no two folders can include each other, directly or round a circle.
#   cmake -DROOT=<source tree> -P Layering.cmake
set(layers
  "base:"
  "picture:base"
  "os:base"
  "sheet:base os"
  "gui:base picture os"
  "gui/qt:base picture os gui"
  "gui/win32:base picture os gui"
  "snapshot:base picture os gui"
  "pages:base picture os gui snapshot"
  "input:base picture os sheet gui snapshot pages"
  "batch:base picture os gui snapshot pages sheet"
  "cli:base picture os gui snapshot pages sheet batch"
  "shell:base picture os gui snapshot pages input sheet batch"
  "app:base picture os gui gui/qt gui/win32 snapshot sheet batch cli shell")

set(folders "")
foreach(layer IN LISTS layers)
  string(REGEX MATCH "^[^:]*" folder "${layer}")
  string(REGEX REPLACE "^[^:]*:" "" allowed "${layer}")
  separate_arguments(allowed)
  set(allowed_${folder} ${allowed})
  # Each may include only what is listed before it: the list is the order of the layers.
  foreach(below IN LISTS allowed)
    if(NOT below IN_LIST folders)
      message(FATAL_ERROR "layer ${folder} may include ${below}, which is not below it")
    endif()
  endforeach()
  list(APPEND folders ${folder})
endforeach()

# The folder a path lies in: the longest layer that is a prefix of it.
function(layer_of path out)
  set(found "")
  foreach(folder IN LISTS folders)
    string(LENGTH "${folder}/" n)
    string(SUBSTRING "${path}" 0 ${n} head)
    string(LENGTH "${found}" have)
    string(LENGTH "${folder}" want)
    if(head STREQUAL "${folder}/" AND want GREATER have)
      set(found ${folder})
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE ${ROOT} ${ROOT}/*.h ${ROOT}/*.cpp)
set(problems "")
set(checked 0)
# Adds a problem when `file`, of the layer `own`, reaches `path` in a layer it may not.
macro(judge file own verb path)
  layer_of("${path}" theirs)
  if(NOT (theirs STREQUAL "" OR theirs STREQUAL ${own} OR theirs IN_LIST allowed_${own}))
    list(APPEND problems "${file} (${own}) ${verb} ${path} (${theirs})")
  endif()
endmacro()
foreach(source IN LISTS sources)
  # Tests, benchmarks, tools and build trees may reach any layer.
  if(source MATCHES "^(tests|bench|tools|build[^/]*|cmake)/")
    continue()
  endif()
  layer_of("${source}" own)
  if(own STREQUAL "")
    list(APPEND problems "${source}: in no layer")
    continue()
  endif()
  math(EXPR checked "${checked} + 1")
  file(STRINGS ${ROOT}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" included "${line}")
    if(NOT included MATCHES "/")
      continue()  # beside its includer
    endif()
    judge(${source} ${own} includes ${included})
  endforeach()
endforeach()

# What a layer's build takes in: files named from the top of the tree, in its
# CMakeLists.txt (${PROJECT_SOURCE_DIR}/folder/...) or its resource scripts ("folder/...").
file(GLOB_RECURSE builds RELATIVE ${ROOT} ${ROOT}/*CMakeLists.txt ${ROOT}/*.rc)
foreach(build IN LISTS builds)
  if(build MATCHES "^(tests|bench|tools|build[^/]*|cmake)/" OR NOT build MATCHES "/")
    continue()
  endif()
  layer_of("${build}" own)
  if(own STREQUAL "")
    continue()
  endif()
  file(READ ${ROOT}/${build} text)
  string(REGEX MATCHALL "PROJECT_SOURCE_DIR}/[^ \t\n\"\\);]+|\"[a-z0-9_]+/[^\"]+\"" named "${text}")
  foreach(path IN LISTS named)
    string(REGEX REPLACE "^PROJECT_SOURCE_DIR}/|\"" "" path "${path}")
    judge(${build} ${own} takes ${path})
  endforeach()
endforeach()

if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "files against the layers:\n  ${text}")
endif()
message(STATUS "${checked} files, each including only its own layer and those below it")
