# Compiler settings. Those of every file are set here; those of our own code alone are the
# interface target gv2_options.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_CXX_SCAN_FOR_MODULES OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_OPTIMIZE_DEPENDENCIES ON)

# Paths relative to the checkout let every checkout share one cache. A unit built on a precompiled
# header is cached by what the header was made of, which leaves out its time and the macros that it
# defines (clang would stamp it with its time unless told not to): the launcher writes that beside
# the header, as the header itself names the checkout's files (cmake/cache-compile.sh).
# The six presets' objects do not fit in ccache's own default of 5 GB: a build started by ninja
# itself, outside ./dev, would clear the other presets' from the cache. ./dev sets the same size.
find_program(GV2_CCACHE ccache)
if(GV2_CCACHE)
  set(ccache_size $ENV{CCACHE_MAXSIZE})
  if(NOT ccache_size)
    set(ccache_size 20G)
  endif()
  set(CMAKE_CXX_COMPILER_LAUNCHER
    env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1
    CCACHE_SLOPPINESS=pch_defines,time_macros CCACHE_PCH_EXTSUM=1 CCACHE_MAXSIZE=${ccache_size}
    sh ${PROJECT_SOURCE_DIR}/cmake/cache-compile.sh ${GV2_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()

# A unit uses its precompiled header through the driver's -include, which finds the .pch beside the
# header, rather than CMake's -Xclang options: ccache makes the header's path relative only there.
if(CMAKE_CXX_COMPILER_ID STREQUAL Clang)
  foreach(language C CXX)
    set(CMAKE_${language}_COMPILE_OPTIONS_USE_PCH -include <PCH_HEADER>)
  endforeach()
endif()

if(GV2_SANITIZE)
  add_compile_options(-O1)
else()
  add_compile_options(-O2)
endif()

# Line tables are enough for stack traces; dbghelp reads them only as DWARF 4.
add_compile_options(-gdwarf-4 -g1)

# The sibling build (GV2_ISA sse4) compiles every unit for SSE4.1. The main build compiles for AVX2
# its tests and the libraries whose speed that changes: the GS's rasteriser and the VU's native
# blocks, whose loops the compiler vectorises wider, the host's sound mixer, and the MPEG-2 decoder,
# whose transform works on eight lanes at once. The rest of the product is compiled for SSE4.1 there
# too, with the command that the sibling build gives the same unit, so that the compiler cache
# serves the sibling from the main build. The main executable still runs only where its entry finds
# AVX2 (src/port/entry): an inline function that two libraries share may come from either.
if(GV2_ISA STREQUAL avx2)
  add_compile_options(-mavx2)
elseif(GV2_ISA STREQUAL sse4)
  add_compile_options(-msse4.1)
else()
  message(FATAL_ERROR "GV2_ISA is avx2 or sse4, not '${GV2_ISA}'")
endif()
set(gv2_avx2_targets gv2_audio gv2_gs gv2_mpeg2 gv2_vu)

# gv2_shared_isa(<target>): a target of the product that both builds compile alike, unless it is
# one of the above. The flag keeps its place among the options, so the commands are the same.
function(gv2_shared_isa target)
  if(NOT GV2_ISA STREQUAL avx2 OR target IN_LIST gv2_avx2_targets)
    return()
  endif()
  get_target_property(options ${target} COMPILE_OPTIONS)
  list(TRANSFORM options REPLACE "^-mavx2$" -msse4.1)
  set_target_properties(${target} PROPERTIES COMPILE_OPTIONS "${options}")
endfunction()

if(WIN32)
  # GCC does not align the Windows stack to 32 bytes, yet spills AVX registers as if it did.
  add_compile_options(-Wa,-muse-unaligned-vector-move)
  # Sections that start on a page of the file are mapped from it where the loader can, as Wine's
  # does; at the linker's default of 512 bytes Wine reads every section, the debugging information
  # too, into fresh memory at each start of a process.
  add_link_options(-Wl,--file-alignment,4096)
endif()

add_library(gv2_options INTERFACE)
target_include_directories(gv2_options INTERFACE ${PROJECT_SOURCE_DIR}/src)
target_compile_options(gv2_options INTERFACE
  -Wall -Wextra -Wimplicit-fallthrough -Wnon-virtual-dtor -Werror
  -Wno-missing-field-initializers # Designated initialisers leave fields out on purpose.
  -ffp-contract=off)              # The console rounds after every operation.

if(CMAKE_CXX_COMPILER_ID STREQUAL Clang)
  target_compile_options(gv2_options INTERFACE "SHELL:-Xclang -fno-pch-timestamp")
endif()

if(CMAKE_CXX_COMPILER_ID STREQUAL GNU)
  # GCC 12 raises these inside correct standard library code; clang and ASan cover the ground.
  target_compile_options(gv2_options INTERFACE
    -Wno-array-bounds -Wno-maybe-uninitialized -Wno-restrict -Wno-stringop-overflow
    -Wno-stringop-overread)
endif()

if(WIN32)
  target_compile_definitions(gv2_options INTERFACE
    UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN _WIN32_WINNT=0x0A00 __USE_MINGW_ANSI_STDIO=1)
endif()

if(GV2_SANITIZE)
  target_compile_options(gv2_options INTERFACE
    -fsanitize=${GV2_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_compile_definitions(gv2_options INTERFACE _GLIBCXX_ASSERTIONS)
  add_link_options(-fsanitize=${GV2_SANITIZE})
endif()

# The fuzzers follow the coverage of every file, the dependencies' too.
if(GV2_FUZZ)
  if(NOT GV2_TESTS OR NOT GV2_SANITIZE OR NOT CMAKE_CXX_COMPILER_ID STREQUAL Clang)
    message(FATAL_ERROR "GV2_FUZZ needs GV2_TESTS, GV2_SANITIZE and clang")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
