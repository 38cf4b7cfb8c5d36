// One texture of the texture cache: a texture description from GS memory and the renderer's
// texture made from it. GS thread.
#pragma once

#include <vector>

#include "runtime/gpu_frontend/targets/gpu_target.h"
#include "runtime/gpu_frontend/texture_pack/key.h"

namespace ps2host::gpu_frontend {

struct TextureEntry {
  u64 identifier = 0;  // the renderer's texture; 0 for none yet
  u32 first_block = 0;
  u32 end_block = 0;
  bool valid = false;    // the GPU texture matches GS memory
  bool indexed = false;  // the entry is in the page index
  u64 stamp = 0;         // the draw stamp when the entry was last made valid
  u64 content_hash = 0;  // of its memory on the CPU side, at the last check
  bool content_hash_valid = false;
  std::vector<GpuTarget*> overlapping_targets;
  size_t targets_seen = kNoBlock;    // the registry's size when that list was made
  u64 size = 0;                      // GPU bytes
  u32 upscale = 1;                   // the built-in upscaler's factor: 1, 2 or 4
  bool uses_replacement = false;     // draws with a pack or registered image
  bool replacement_pending = false;  // one is being loaded
  u64 replacement_tag = 0;
  texture_pack::Key pack_key;
  u64 settings_generation = 0;  // the texture settings seen last
  // Textures that change often are not upscaled for a while.
  u64 change_frame = ~u64{0};
  u32 changes = 0;  // in that frame
  u64 no_upscale_until = 0;
  // The palette's loads when the entry was last looked up, and whether a new load came since it
  // was last made valid: an entry known by its palette's colours then starts over.
  u64 palette_loads = 0;
  bool reloaded = false;
};

// The renderer's texture of an earlier content of an entry, kept in case the content comes back.
struct KeptTexture {
  u64 identifier = 0;
  u64 size = 0;
  u32 upscale = 1;
  bool uses_replacement = false;
  bool replacement_pending = false;
  u64 replacement_tag = 0;
  texture_pack::Key pack_key;
};

}  // namespace ps2host::gpu_frontend
