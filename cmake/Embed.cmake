# Files built into the executable. For NAME FooBar, the target's sources include
# "embedded/FooBar.h" and call embedded::FooBar(), which returns a span of the contents.

find_program(GV2_GLSLC glslc REQUIRED)

# gv2_embed(<target> NAME <name> FILE <path> [TYPE <element type>] [DIGEST <path>])
#
# DIGEST names a file that the build writes beside a FILE that the build makes, holding a comment
# with the digest of FILE's contents.
function(gv2_embed target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "NAME;FILE;TYPE;DIGEST" "")
  cmake_path(ABSOLUTE_PATH arg_FILE)
  if(NOT arg_TYPE)
    set(arg_TYPE std::uint8_t)
  endif()
  if(WIN32)
    set(section ".rdata,\\\"dr\\\"")
  else()
    set(section .rodata)
  endif()

  set(stem ${CMAKE_CURRENT_BINARY_DIR}/embedded/${arg_NAME})
  file(CONFIGURE OUTPUT ${stem}.h @ONLY CONTENT [[
#pragma once

#include <cstdint>
#include <span>

namespace embedded {

extern "C" const @arg_TYPE@ gv2_@arg_NAME@_begin[], gv2_@arg_NAME@_end[];
inline std::span<const @arg_TYPE@> @arg_NAME@() { return {gv2_@arg_NAME@_begin, gv2_@arg_NAME@_end}; }

}  // namespace embedded
]])
  # The compiler cache cannot see into .incbin: the digest of the file in the generated source tells
  # its versions apart. A file that the build makes has its digest written by the build, into a file
  # that the generated source includes, which the cache does see; a digest taken when the build is
  # configured would be of no file, or of the one that an earlier build made.
  # A file that the build makes and digests is named from the build directory, where the compiler
  # runs, and its digest from the generated source's own directory: the source then reads the same
  # in every build directory, and the sibling build is served the main build's object.
  set(incbin ${arg_FILE})
  if(arg_DIGEST)
    cmake_path(RELATIVE_PATH arg_FILE BASE_DIRECTORY ${PROJECT_BINARY_DIR} OUTPUT_VARIABLE incbin)
    cmake_path(RELATIVE_PATH arg_DIGEST BASE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/embedded
      OUTPUT_VARIABLE included)
    set(digest "made by the build\n#include \"${included}\"")
    set(depends ${arg_FILE} ${arg_DIGEST})
  elseif(EXISTS ${arg_FILE})
    file(SHA256 ${arg_FILE} digest)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${arg_FILE})
    set(depends ${arg_FILE})
  else()
    set(digest "made by the build")
    set(depends ${arg_FILE})
  endif()
  file(CONFIGURE OUTPUT ${stem}.cpp @ONLY CONTENT [[
// @digest@
asm(".section @section@\n"
    ".balign 16\n"
    ".globl gv2_@arg_NAME@_begin, gv2_@arg_NAME@_end\n"
    "gv2_@arg_NAME@_begin: .incbin \"@incbin@\"\n"
    "gv2_@arg_NAME@_end:\n"
    ".text\n");
]])
  # It is only an assembler directive: a precompiled header would take it longer than the rest.
  set_source_files_properties(${stem}.cpp PROPERTIES
    OBJECT_DEPENDS "${depends}" SKIP_PRECOMPILE_HEADERS ON)
  target_sources(${target} PRIVATE ${stem}.cpp)
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR})
endfunction()

# gv2_shader(<target> NAME <name> FILE <GLSL file> [DEFINES <macro>[=<value>]...])
#
# Embeds the SPIR-V as 32-bit words. A shader includes files beside itself, or by their path in src/.
function(gv2_shader target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "NAME;FILE" "DEFINES")
  cmake_path(ABSOLUTE_PATH arg_FILE)
  list(TRANSFORM arg_DEFINES PREPEND -D)
  set(spirv ${CMAKE_CURRENT_BINARY_DIR}/embedded/${arg_NAME}.spv)
  add_custom_command(
    OUTPUT ${spirv} ${spirv}.digest
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/compile-shader.sh ${GV2_CACHE}/shaders ${spirv}
      ${GV2_GLSLC} --target-env=vulkan1.1 -O -Werror -I ${PROJECT_SOURCE_DIR}/src
      ${arg_DEFINES} ${arg_FILE}
    DEPENDS ${arg_FILE}
    DEPFILE ${spirv}.d
    COMMENT "Compiling shader ${arg_NAME}"
    VERBATIM)
  gv2_embed(${target} NAME ${arg_NAME} FILE ${spirv} TYPE std::uint32_t DIGEST ${spirv}.digest)
endfunction()
