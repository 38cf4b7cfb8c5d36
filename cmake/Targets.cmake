# A directory with a CMakeLists.txt is one library, and owns every source file below it that no
# deeper CMakeLists.txt claims. Files under win32/ and posix/ belong to that target alone.

# Builds every library of the product, also those that the executable does not link.
add_custom_target(libraries ALL)

# Adds each directory below `root` that has a CMakeLists.txt.
function(gv2_add_directories root)
  file(GLOB_RECURSE lists CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${root}/CMakeLists.txt)
  foreach(list IN LISTS lists)
    cmake_path(GET list PARENT_PATH directory)
    add_subdirectory(${directory})
  endforeach()
endfunction()

# Sets `out` to the sources that the current directory owns, relative to it.
function(gv2_own_sources out)
  set(here ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${here} *.cpp)
  file(GLOB_RECURSE lists RELATIVE ${here} CMakeLists.txt)
  list(REMOVE_ITEM lists CMakeLists.txt)
  foreach(list IN LISTS lists)
    cmake_path(GET list PARENT_PATH nested)
    list(FILTER sources EXCLUDE REGEX "^${nested}/")
  endforeach()
  if(WIN32)
    list(FILTER sources EXCLUDE REGEX "(^|/)posix/")
  else()
    list(FILTER sources EXCLUDE REGEX "(^|/)win32/")
  endif()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# gv2_library(<name> [USES <target>...] [EXCLUDE <file>...])
#
# The current directory as the static library gv2::<name> (target gv2_<name>), or as an interface
# library when it holds only headers. EXCLUDE leaves files to an executable.
function(gv2_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "USES;EXCLUDE")
  gv2_own_sources(sources)
  list(REMOVE_ITEM sources ${arg_EXCLUDE})
  cmake_path(RELATIVE_PATH CMAKE_CURRENT_SOURCE_DIR BASE_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE place)

  if(sources)
    add_library(gv2_${name} STATIC EXCLUDE_FROM_ALL ${sources})
    set(scope PUBLIC)
  else()
    add_library(gv2_${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  add_library(gv2::${name} ALIAS gv2_${name})
  target_link_libraries(gv2_${name} ${scope} gv2_options ${arg_USES})

  if(place MATCHES "^src/")
    add_dependencies(libraries gv2_${name})
    if(sources)
      gv2_shared_isa(gv2_${name})
    endif()
  elseif(place MATCHES "^tests/")
    target_link_libraries(gv2_${name} ${scope} gv2_test_options)
  endif()
endfunction()
