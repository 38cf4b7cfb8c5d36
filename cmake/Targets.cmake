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
      set_property(GLOBAL APPEND PROPERTY GV2_LIBRARY_TARGETS gv2_${name})
    endif()
  elseif(place MATCHES "^tests/")
    target_link_libraries(gv2_${name} ${scope} gv2_test_options)
  endif()
endfunction()

# Sets `out` to the compile options that `target` gets, its own and those that the targets it links
# pass on, in order, and `game` to whether it links the game's test fixture.
function(gv2_compile_options target out game)
  # Appends the property's value to the list `into`, if the property is set (a value ending in
  # -NOTFOUND would read as false in every later test of the list).
  macro(take from property into)
    get_target_property(value ${from} ${property})
    if(value)
      list(APPEND ${into} ${value})
    endif()
  endmacro()

  set(options)
  set(pending)
  set(seen)
  take(${target} COMPILE_OPTIONS options)
  take(${target} LINK_LIBRARIES pending)
  while(NOT pending STREQUAL "")
    list(POP_FRONT pending library)
    if(NOT TARGET ${library})
      continue() # A marker, a file, or $<LINK_ONLY:...>, which passes on no settings.
    endif()
    get_target_property(aliased ${library} ALIASED_TARGET)
    if(aliased)
      set(library ${aliased})
    endif()
    if(library IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${library})
    take(${library} INTERFACE_COMPILE_OPTIONS options)
    take(${library} INTERFACE_LINK_LIBRARIES pending)
  endwhile()
  list(REMOVE_DUPLICATES options)
  set(${out} "${options}" PARENT_SCOPE)
  if(gv2_test_game IN_LIST seen)
    set(${game} yes PARENT_SCOPE)
  else()
    set(${game} no PARENT_SCOPE)
  endif()
endfunction()

# GCC spends most of a runtime unit's time on the standard library's headers, which nearly every
# unit includes, so the Windows build parses them once for all the libraries whose sources compile
# with the same options (a precompiled header serves only units built with the options that made
# it). The header is made with the definitions of gv2_options alone: those that some libraries add
# touch none of these headers, and GCC refuses the header where one does. A library with a
# precompiled header of its own keeps it. What the units do stays the same; as the headers come
# first, MinGW's inline wrappers of printf and scanf are each unit's own (its <stdio.h> makes them
# static once <wchar.h> has been read), and the compiler lays out a few units' code otherwise.
function(gv2_share_library_headers)
  if(NOT WIN32)
    return()
  endif()
  get_property(targets GLOBAL PROPERTY GV2_LIBRARY_TARGETS)
  set(source ${PROJECT_BINARY_DIR}/library_headers.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "")
  set(groups 0)
  foreach(target IN LISTS targets)
    get_target_property(own ${target} PRECOMPILE_HEADERS)
    if(own)
      continue()
    endif()
    gv2_compile_options(${target} options game)
    set(key ${options})
    list(SORT key)
    string(MD5 key "${key}")
    if(NOT DEFINED owner_${key})
      set(owner gv2_library_headers_${groups})
      math(EXPR groups "${groups} + 1")
      set(owner_${key} ${owner})
      add_library(${owner} OBJECT EXCLUDE_FROM_ALL ${source})
      set_property(TARGET ${owner} PROPERTY COMPILE_OPTIONS "${options}")
      target_link_libraries(${owner} PRIVATE gv2_options)
      target_precompile_headers(${owner} PRIVATE
        <algorithm> <array> <atomic> <bit> <charconv> <cmath> <cstdarg> <cstdint> <cstdio>
        <cstdlib> <cstring> <ctime> <deque> <functional> <limits> <map> <memory> <mutex>
        <optional> <ostream> <span> <stdexcept> <string> <string_view> <system_error> <thread>
        <tuple> <unordered_map> <utility> <vector>)
    endif()
    target_precompile_headers(${target} REUSE_FROM ${owner_${key}})
  endforeach()
endfunction()
