// A draw's texture and the fetching and filtering of its texels. Only reads, so any number of
// threads may sample at once. Colours have red in the low byte.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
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

// The pieces of sampling that `TextureSampler` shares.
namespace sampling {

// One direction of one level, with its wrap mode.
struct Axis {
  WrapMode mode;
  i32 last;  // The level's last texel.
  i32 min;
  i32 max;
  bool confined;  // Beyond level 0, even a region stays within the level's size.

  Axis(WrapMode wrap, u32 size, u32 region_min, u32 region_max, u32 level)
      : mode(wrap),
        last(static_cast<i32>(std::max(size >> level, 1u)) - 1),
        min(static_cast<i32>(region_min >> level)),
        max(static_cast<i32>(region_max >> level)),
        confined(level != 0) {}

  u32 Wrap(i32 texel) const {
    switch (mode) {
      case WrapMode::kRepeat: return texel & last;
      case WrapMode::kClamp: return std::clamp(texel, 0, last);
      case WrapMode::kRegionClamp: return Confine(std::min(std::max(texel, min), max));
      default: return Confine((texel & min) | max);
    }
  }

  // The highest texel that `Wrap` can give.
  u32 Reach() const { return Wrap(std::numeric_limits<i32>::max()); }

  u32 Confine(i32 texel) const { return confined ? std::min(texel, last) : texel; }
};

// S / Q can be anything. What does not fit, NaN included, becomes the lowest integer.
[[gnu::always_inline]] inline i32 FloorToInt(float value) {
  constexpr float kLimit = 0x1p31f;
  return std::abs(value) < kLimit ? static_cast<i32>(std::floor(value))
                                  : std::numeric_limits<i32>::min();
}

[[gnu::always_inline]] inline Colour MixSixteenths(const Colour& from, const Colour& to,
                                                   i32 fraction) {
  return EachChannel([fraction](i32 a, i32 b) { return a + ((b - a) * fraction >> 4); }, from, to);
}

}  // namespace sampling

// Whether `SampleTexture` takes the unfiltered texel of level 0, whatever `q`.
bool SamplesNearestBase(const Texture& texture);

// For such a texture, the columns of level 0 that it samples at each of `us`, wrapped, for the
// rows of `SampleNearestRow`.
void NearestColumns(const Texture& texture, std::span<const float> us,
                    std::span<PixelBuffer::Column> columns);

// For such a texture, what `SampleTexture` gives at the points (us[i], v), as packed colours, from
// the columns that `NearestColumns` found for the us.
void SampleNearestRow(const LocalMemory& memory, const Texture& texture,
                      std::span<const PixelBuffer::Column> columns, float v, std::span<u32> texels);

// Whether `SampleTexture` mixes four texels of level 0, whatever `q`.
bool SamplesBilinearBase(const Texture& texture);

// Where such a texture is mixed at one u: the columns of level 0 on either side, wrapped, and the
// sixteenths of the way from the left to the right one.
struct BilinearColumn {
  PixelBuffer::Column left;
  PixelBuffer::Column right;
  i32 fraction;
};

// For such a texture, the columns that it mixes at each of `us`, for the rows of
// `SampleBilinearRow`.
void BilinearColumns(const Texture& texture, std::span<const float> us,
                     std::span<BilinearColumn> columns);

// For such a texture, what `SampleTexture` gives at the points (us[i], v), as packed colours, from
// the columns that `BilinearColumns` found for the us.
void SampleBilinearRow(const LocalMemory& memory, const Texture& texture,
                       std::span<const BilinearColumn> columns, float v, std::span<u32> texels);

// `SampleTexture` for a texture without mipmaps, from copies of what it reads of the texture, which
// a loop over pixels keeps in registers where the pixels' stores cannot reach them. A texture with
// mipmaps is sampled by `SampleTexture` itself.
class TextureSampler {
 public:
  explicit TextureSampler(const Texture& texture)
      : texture_(&texture),
        base_level_(!texture.mip.enabled),
        bilinear_(texture.bilinear),
        level_(texture.levels[0]),
        across_(texture.clamp.wms, texture.width, texture.clamp.minu, texture.clamp.maxu, 0),
        down_(texture.clamp.wmt, texture.height, texture.clamp.minv, texture.clamp.maxv, 0),
        value_bits_(ValueBits(texture.tex0.psm)),
        texa_(texture.texa),
        clut_(texture.clut.get()),
        clut_offset_(ClutOffset(texture.tex0.csa)) {}

  [[gnu::always_inline]] Colour Sample(const LocalMemory& memory, float u, float v, float q) const {
    if (!base_level_) return SampleTexture(memory, *texture_, u, v, q);
    const u32* const words = memory.words();
    // As `SampleLevel` on level 0.
    if (!bilinear_) {
      return Colour::Unpack(
          Fetch(words, across_.Wrap(sampling::FloorToInt(u)), down_.Wrap(sampling::FloorToInt(v))));
    }
    const i32 fine_u = sampling::FloorToInt((u - 0.5f) * 16);
    const i32 fine_v = sampling::FloorToInt((v - 0.5f) * 16);
    const u32 left = across_.Wrap(fine_u >> 4);
    const u32 right = across_.Wrap((fine_u >> 4) + 1);
    return sampling::MixSixteenths(MixRow(words, left, right, fine_u & 15, fine_v >> 4),
                                   MixRow(words, left, right, fine_u & 15, (fine_v >> 4) + 1),
                                   fine_v & 15);
  }

 private:
  // The mix of two texels of a row, `fraction` sixteenths of the way from `left` to `right`.
  [[gnu::always_inline]] Colour MixRow(const u32* words, u32 left, u32 right, i32 fraction,
                                       i32 texel_v) const {
    const u32 y = down_.Wrap(texel_v);
    return sampling::MixSixteenths(Colour::Unpack(Fetch(words, left, y)),
                                   Colour::Unpack(Fetch(words, right, y)), fraction);
  }

  // As the texel of level 0 at coordinates that have been wrapped.
  [[gnu::always_inline]] u32 Fetch(const u32* words, u32 x, u32 y) const {
    const u32 pixel = level_.HasPixels() ? level_.ReadAt(words, level_.BitAddress(x, y)) : 0;
    switch (value_bits_) {
      case 24: return Expand24(pixel, texa_);
      case 16: return Expand16(pixel, texa_);
      case 8: return (*clut_)[pixel];
      case 4: return (*clut_)[clut_offset_ + pixel];
      default: return pixel;
    }
  }

  const Texture* texture_;
  bool base_level_;
  bool bilinear_;
  PixelBuffer level_;
  sampling::Axis across_;
  sampling::Axis down_;
  u32 value_bits_;
  Texa texa_;
  const Clut* clut_;
  u32 clut_offset_;
};

// Level 0, row by row.
void DecodeTexture(const LocalMemory& memory, const Texture& texture, std::vector<u32>& pixels);

}  // namespace ps2host::gs
