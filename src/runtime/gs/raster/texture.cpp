/*
 * Turns a draw's texture registers into sampled colours. Each path wraps its coordinates with an
 * `Axis`, reads the raw pixel from a level's buffer and expands it by format or through the colour
 * table. `SampleTexture` picks level and filter for a single point and leaves the rest to
 * `SampleLevel`. The row functions cover level 0 alone, from columns that their partner function
 * has to work out first. Both routes promise the same colours, so a change to rounding or mixing
 * in one has to be made in the other.
 */
#include "runtime/gs/raster/texture.h"

#include <cmath>
#include <limits>

namespace ps2host::gs {
namespace {

using sampling::Axis;
using sampling::FloorToInt;
using sampling::MixSixteenths;

// Size and region limits are given in texels of level 0, and `Axis` shifts them down. With a width
// of 256 and `minu` of 32, level 2 has 63 as its last texel and 8 as its minimum.
Axis Across(const Texture& texture, u32 level) {
  return {texture.clamp.wms, texture.width, texture.clamp.minu, texture.clamp.maxu, level};
}

Axis Down(const Texture& texture, u32 level) {
  return {texture.clamp.wmt, texture.height, texture.clamp.minv, texture.clamp.maxv, level};
}

// The texel at coordinates that have been wrapped.
inline u32 Fetch(const LocalMemory& memory, const Texture& texture, u32 x, u32 y, u32 level) {
  // For the 8 and 4 bit formats this is an index, not a colour, so such a texture must hold a
  // table. Only the 4 bit index, which spans just 16 entries, is offset by `csa`.
  const u32 pixel = texture.levels[level].Read(memory, x, y);
  switch (ValueBits(texture.tex0.psm)) {
    case 24: return Expand24(pixel, texture.texa);
    case 16: return Expand16(pixel, texture.texa);
    case 8: return (*texture.clut)[pixel];
    case 4: return (*texture.clut)[ClutOffset(texture.tex0.csa) + pixel];
    default: return pixel;
  }
}

float LevelOfDetail(const MipKey& mip, float q) {
  const float bias = static_cast<float>(mip.k) / 16;
  // The smaller `q`, the higher the level: with `k` and `l` both 0, a `q` of 0.25 gives 2, and an
  // `l` of 1 doubles that to 4. A `q` of zero gives infinity, which the caller limits to `mxl`.
  return mip.lcm ? bias : bias - std::log2(std::abs(q)) * static_cast<float>(1 << mip.l);
}

}  // namespace

// `width` and `height` are computed from the decoded `tex0`, so it must stay declared ahead of
// them in the struct.
Texture::Texture(const ContextRegisters& context, u64 texa_word, std::shared_ptr<const Clut> table)
    : tex0(Tex0::Decode(context.tex0)),
      texa(Texa::Decode(texa_word)),
      clamp(Clamp::Decode(context.clamp)),
      width(tex0.Width()),
      height(tex0.Height()),
      bilinear(IsBaseLevelBilinear(Tex1::Decode(context.tex1))),
      mip(MipKey::Decode(MipmapKey(context))),
      clut(std::move(table)) {
  // Levels differ in base and width but share the one pixel format.
  const MipChain chain = MipLevels(context);
  for (u32 i = 0; i < chain.count; ++i) levels[i] = {chain.base[i], chain.width[i], tex0.psm};
}

BlockRange Texture::Blocks(u32 level) const {
  // Starts at the origin even where a region begins further in, so the range can include blocks
  // that are never read.
  return levels[level].Blocks(0, 0, Across(*this, level).Reach(), Down(*this, level).Reach());
}

u32 SampleTexel(const LocalMemory& memory, const Texture& texture, i32 u, i32 v, u32 level) {
  return Fetch(memory, texture, Across(texture, level).Wrap(u), Down(texture, level).Wrap(v),
               level);
}

Colour SampleLevel(const LocalMemory& memory, const Texture& texture, float u, float v, u32 level,
                   bool bilinear) {
  if (level != 0) {
    // A `u` of 40 in level 0 is 10 in level 2.
    u /= static_cast<float>(1 << level);
    v /= static_cast<float>(1 << level);
  }
  if (!bilinear) {
    return Colour::Unpack(SampleTexel(memory, texture, FloorToInt(u), FloorToInt(v), level));
  }

  // In sixteenths of a texel, counted from texel centres.
  const i32 fine_u = FloorToInt((u - 0.5f) * 16);
  // A `v` of 2.75 gives 36: texel 2, and 4 sixteenths of the way to texel 3. A `v` of 0.25 gives
  // -4, which the shift and mask split into texel -1 and 12 sixteenths.
  const i32 fine_v = FloorToInt((v - 0.5f) * 16);
  const Axis across = Across(texture, level);
  const Axis down = Down(texture, level);
  const u32 left = across.Wrap(fine_u >> 4);
  // Wrapped separately from `left`, because the neighbour may lie across the edge: in a repeating
  // texture 64 wide, texel 63 is mixed with texel 0.
  const u32 right = across.Wrap((fine_u >> 4) + 1);
  const auto row = [&](i32 texel_v) {
    const u32 y = down.Wrap(texel_v);
    return MixSixteenths(Colour::Unpack(Fetch(memory, texture, left, y, level)),
                         Colour::Unpack(Fetch(memory, texture, right, y, level)), fine_u & 15);
  };
  // Along the row first, then between rows. Each mix drops its remainder, so the other order could
  // give slightly different colours.
  return MixSixteenths(row(fine_v >> 4), row((fine_v >> 4) + 1), fine_v & 15);
}

Colour SampleTexture(const LocalMemory& memory, const Texture& texture, float u, float v, float q) {
  const MipKey& mip = texture.mip;
  if (!mip.enabled) return SampleLevel(memory, texture, u, v, 0, texture.bilinear);
  const float lod = LevelOfDetail(mip, q);
  // Written as a negation so that NaN, from a NaN `q`, also ends up at level 0.
  if (!(lod > 0)) return SampleLevel(memory, texture, u, v, 0, mip.mmag);

  const auto sample = [&](u32 level) {
    return SampleLevel(memory, texture, u, v, level, IsBilinear(mip.mmin));
  };
  const float limited = std::min(lod, static_cast<float>(mip.mxl));
  if (mip.mmin == MinFilter::kNearestMipmapNearest || mip.mmin == MinFilter::kLinearMipmapNearest) {
    // Rounds to the nearest level, 1.5 going to 2. `limited` is at most the integer `mxl`, so the
    // result cannot pass it.
    return sample(static_cast<u32>(limited + 0.5f));
  }
  const u32 level = static_cast<u32>(limited);
  const float fraction = limited - static_cast<float>(level);
  // Also keeps `level + 1` in range: at the limit the fraction is 0, and with any other fraction
  // `level` is below `mxl`.
  if (fraction == 0) return sample(level);
  const auto mix = [fraction](i32 finer, i32 coarser) {
    // The half rounds to nearest: 100 and 50 at a fraction of 0.25 give 87.5, stored as 88.
    return static_cast<i32>(static_cast<float>(finer) +
                            static_cast<float>(coarser - finer) * fraction + 0.5f);
  };
  return EachChannel(mix, sample(level), sample(level + 1));
}

bool SamplesNearestBase(const Texture& texture) {
  return !texture.mip.enabled && !texture.bilinear;
}

void NearestColumns(const Texture& texture, std::span<const float> us,
                    std::span<PixelBuffer::Column> columns) {
  // Columns depend on `us` alone, so one set serves all the rows of a draw that share them.
  // `columns` needs room for as many entries as `us` has.
  const Axis across = Across(texture, 0);
  const PixelBuffer& level = texture.levels[0];
  for (size_t i = 0; i < us.size(); ++i)
    columns[i] = level.ColumnOf(across.Wrap(FloorToInt(us[i])));
}

namespace {

// `row(fetch)`, where `fetch(column, y)` is `Fetch` of level 0 at the column's x, with the format's
// expansion chosen once for the row.
template <typename Row>
void WithFetch(const LocalMemory& memory, const Texture& texture, const Row& row) {
  // Copies, which the texels' stores cannot change, so that the compiler keeps them out of memory.
  const PixelBuffer level = texture.levels[0];
  const u32* const words = memory.words();
  const auto each = [&](const auto& expand) {
    row([&](const PixelBuffer::Column& column, u32 y) {
      // A level without pixels reads as 0, which is still expanded, so an indexed format yields a
      // table entry.
      return expand(level.HasPixels() ? level.ReadAt(words, level.BitAddress(column, y)) : 0);
    });
  };
  // Borrowed for the call; `texture` keeps the table alive.
  const Clut* clut = texture.clut.get();
  const Texa texa = texture.texa;
  switch (ValueBits(texture.tex0.psm)) {
    case 24: return each([&texa](u32 pixel) { return Expand24(pixel, texa); });
    case 16: return each([&texa](u32 pixel) { return Expand16(pixel, texa); });
    case 8: return each([clut](u32 pixel) { return (*clut)[pixel]; });
    case 4: {
      const u32 offset = ClutOffset(texture.tex0.csa);
      return each([clut, offset](u32 pixel) { return (*clut)[offset + pixel]; });
    }
    default: return each([](u32 pixel) { return pixel; });
  }
}

}  // namespace

void SampleNearestRow(const LocalMemory& memory, const Texture& texture,
                      std::span<const PixelBuffer::Column> columns, float v,
                      std::span<u32> texels) {
  const u32 y = Down(texture, 0).Wrap(FloorToInt(v));
  WithFetch(memory, texture, [&](const auto& fetch) {
    for (size_t i = 0; i < columns.size(); ++i) texels[i] = fetch(columns[i], y);
  });
}

bool SamplesBilinearBase(const Texture& texture) {
  return !texture.mip.enabled && texture.bilinear;
}

// As `SampleLevel` with the filter on level 0, a column at a time.
void BilinearColumns(const Texture& texture, std::span<const float> us,
                     std::span<BilinearColumn> columns) {
  const Axis across = Across(texture, 0);
  const PixelBuffer& level = texture.levels[0];
  for (size_t i = 0; i < us.size(); ++i) {
    // The fraction is taken before wrapping, so it is the same at an edge as inside the texture.
    const i32 fine_u = FloorToInt((us[i] - 0.5f) * 16);
    columns[i] = {.left = level.ColumnOf(across.Wrap(fine_u >> 4)),
                  .right = level.ColumnOf(across.Wrap((fine_u >> 4) + 1)),
                  .fraction = fine_u & 15};
  }
}

void SampleBilinearRow(const LocalMemory& memory, const Texture& texture,
                       std::span<const BilinearColumn> columns, float v, std::span<u32> texels) {
  const i32 fine_v = FloorToInt((v - 0.5f) * 16);
  const Axis down = Down(texture, 0);
  const u32 top = down.Wrap(fine_v >> 4);
  const u32 bottom = down.Wrap((fine_v >> 4) + 1);
  WithFetch(memory, texture, [&](const auto& fetch) {
    for (size_t i = 0; i < columns.size(); ++i) {
      const BilinearColumn& column = columns[i];
      // Where clamping makes `top` and `bottom` the same row, the mix returns that row unchanged.
      const auto row = [&](u32 y) {
        return MixSixteenths(Colour::Unpack(fetch(column.left, y)),
                             Colour::Unpack(fetch(column.right, y)), column.fraction);
      };
      // Each channel of a mix lies between those of its texels, so it packs without loss.
      texels[i] = MixSixteenths(row(top), row(bottom), fine_v & 15).Pack();
    }
  });
}

void DecodeTexture(const LocalMemory& memory, const Texture& texture, std::vector<u32>& pixels) {
  // Widened before multiplying, so that the product is not computed in 32 bits.
  pixels.resize(size_t{texture.width} * texture.height);
  auto out = pixels.begin();
  // Coordinates still go through the wrap mode: with a region clamp from 8 to 15, the first eight
  // columns all repeat texel 8.
  for (i32 v = 0; v < static_cast<i32>(texture.height); ++v) {
    for (i32 u = 0; u < static_cast<i32>(texture.width); ++u)
      *out++ = SampleTexel(memory, texture, u, v, 0);
  }
}

}  // namespace ps2host::gs
