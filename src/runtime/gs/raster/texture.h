// A draw's texture and the fetching and filtering of its texels. Only reads, so any number of
// threads may sample at once. Colours have red in the low byte.
#pragma once

#include <memory>
#include <vector>

#include "runtime/gs/clut.h"
#include "runtime/gs/colour.h"
#include "runtime/gs/memory/pixel_buffer.h"
#include "runtime/gs/mipmaps.h"

namespace ps2host::gs {

struct Texture {
  Texture() = default;
  Texture(const ContextRegisters& context, u64 texa_word, std::shared_ptr<const Clut> table);

  Tex0 tex0;
  Texa texa;
  Clamp clamp;
  u32 width = 1;
  u32 height = 1;
  bool bilinear = false;  // The filter while `mip` is not enabled.
  MipKey mip;
  std::array<PixelBuffer, kMaxMipLevels> levels;
  std::shared_ptr<const Clut> clut;

  // The levels that a draw can sample.
  u32 LevelCount() const { return mip.mxl + 1; }
  // Every block that sampling a level can read, whatever the coordinates.
  BlockRange Blocks(u32 level) const;
};

// The texel at integer coordinates of a level, wrapped and expanded to 32 bits.
u32 SampleTexel(const LocalMemory& memory, const Texture& texture, i32 u, i32 v, u32 level);

// A filtered sample of one level. `u` and `v` count texels of level 0.
Colour SampleLevel(const LocalMemory& memory, const Texture& texture, float u, float v, u32 level,
                   bool bilinear);

// A sample of the level, or the two levels, that `q` calls for.
Colour SampleTexture(const LocalMemory& memory, const Texture& texture, float u, float v, float q);

// Whether `SampleTexture` takes the unfiltered texel of level 0, whatever `q`.
bool SamplesNearestBase(const Texture& texture);

// For such a texture, what `SampleTexture` gives at the points (us[i], v), as packed colours, with
// the wraps worked out once for the row.
void SampleNearestRow(const LocalMemory& memory, const Texture& texture, std::span<const float> us,
                      float v, std::span<u32> texels);

// Level 0, row by row.
void DecodeTexture(const LocalMemory& memory, const Texture& texture, std::vector<u32>& pixels);

}  // namespace ps2host::gs
