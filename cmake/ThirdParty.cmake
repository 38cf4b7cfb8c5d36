# The dependencies, from the cache that scripts/fetch-dependencies.sh fills. They are built without
# our warnings and without sanitizers.

if(DEFINED ENV{GV2_CACHE})
  set(default_cache $ENV{GV2_CACHE})
elseif(DEFINED ENV{XDG_CACHE_HOME})
  set(default_cache $ENV{XDG_CACHE_HOME}/gv2bh)
else()
  set(default_cache $ENV{HOME}/.cache/gv2bh)
endif()
set(GV2_CACHE ${default_cache} CACHE PATH "Where the dependencies were fetched to")

if(WIN32)
  set(SDL3_DIR ${GV2_CACHE}/sdl-windows/lib/cmake/SDL3)
else()
  set(SDL3_DIR ${GV2_CACHE}/sdl-linux/lib/cmake/SDL3)
endif()
if(NOT EXISTS ${SDL3_DIR})
  message(FATAL_ERROR "The dependencies are not in ${GV2_CACHE}. ./dev build fetches them.")
endif()
find_package(SDL3 CONFIG REQUIRED)
find_package(Threads REQUIRED)

# Holds orbitron/Orbitron_700Bold.ttf, rajdhani/Rajdhani_700Bold.ttf and the other weights.
set(GV2_FONT_DIR ${GV2_CACHE}/fonts)

# gv2_third_party(<name> [SOURCES <file or pattern>...] [INCLUDE <dir>...] [DEFINES <macro>...])
function(gv2_third_party name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;INCLUDE;DEFINES")
  if(arg_SOURCES)
    file(GLOB sources ${arg_SOURCES})
    add_library(third_party_${name} STATIC EXCLUDE_FROM_ALL ${sources})
    target_compile_options(third_party_${name} PRIVATE -w)
    gv2_shared_isa(third_party_${name})
    set(scope PUBLIC)
  else()
    add_library(third_party_${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  add_library(third_party::${name} ALIAS third_party_${name})
  target_include_directories(third_party_${name} SYSTEM ${scope} ${arg_INCLUDE})
  target_compile_definitions(third_party_${name} ${scope} ${arg_DEFINES})
endfunction()

block()
  set(src ${GV2_CACHE}/src)
  set(glue ${CMAKE_CURRENT_LIST_DIR}/third_party)

  gv2_third_party(volk
    SOURCES ${src}/vulkan-volk/volk.c
    INCLUDE ${src}/vulkan-volk ${src}/vulkan-loader/vulkan-headers/include
    DEFINES VK_NO_PROTOTYPES)
  target_link_libraries(third_party_volk PUBLIC ${CMAKE_DL_LIBS})

  set(zlib adler32.c crc32.c inffast.c inflate.c inftrees.c zutil.c)
  list(TRANSFORM zlib PREPEND ${src}/zlib/)
  # libchdr accepts a Huffman tree with more codes than fit, and then writes past its table. A damaged
  # image must not do that, so this one file is built from a copy that has the missing check.
  set(huffman ${PROJECT_BINARY_DIR}/third_party/libchdr_huffman.c)
  file(READ ${src}/libchdr/src/libchdr_huffman.c text)
  string(REPLACE "if (codelen != 1 && nextstart * 2 !="
    "if (codelen == 1 ? curstart + bithisto[1] > 2 : nextstart * 2 !=" text "${text}")
  file(CONFIGURE OUTPUT ${huffman} CONTENT "@text@" @ONLY)
  file(GLOB chdr ${src}/libchdr/src/*.c)
  list(FILTER chdr EXCLUDE REGEX huffman)
  gv2_third_party(chdr
    SOURCES ${chdr} ${huffman} ${src}/libchdr/deps/lzma-24.05/src/*.c ${zlib}
      ${src}/libzstd/lib/common/*.c ${src}/libzstd/lib/decompress/*.c
    INCLUDE ${src}/libchdr/include)
  target_include_directories(third_party_chdr PRIVATE
    ${src}/libchdr/deps/lzma-24.05/include ${src}/libzstd/lib ${src}/zlib)
  target_compile_definitions(third_party_chdr PRIVATE Z7_ST ZSTD_DISABLE_ASM)

  gv2_third_party(stb
    SOURCES ${glue}/stb_image.c ${glue}/stb_image_write.c ${glue}/stb_truetype.c
    INCLUDE ${src}/libstb
    DEFINES STBI_NO_STDIO STBI_ONLY_PNG STBI_WRITE_NO_STDIO)
  gv2_third_party(xxhash SOURCES ${src}/xxhash/xxhash.c INCLUDE ${src}/xxhash)
  gv2_third_party(minimp3
    SOURCES ${glue}/minimp3.c
    INCLUDE ${src}/libsfml/extlibs/headers/minimp3
    DEFINES MINIMP3_NO_STDIO)
  gv2_third_party(smaa INCLUDE ${src}/vkbasalt/src) # AreaTex.h and SearchTex.h

  # The decoders of outside files are fuzzed with ASan watching them as well.
  if(GV2_FUZZ)
    target_compile_options(third_party_chdr PRIVATE -fsanitize=address)
    target_compile_options(third_party_stb PRIVATE -fsanitize=address)
  endif()
endblock()
