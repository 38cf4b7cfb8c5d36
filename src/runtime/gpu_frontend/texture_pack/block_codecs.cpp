/*
 * Converts whole image levels between RGBA bytes and 4x4 blocks, walking the blocks in row order.
 * Both directions share the BC1 colour layout: it is the whole block in BC1 and the second 8
 * bytes, after the alpha, in the other formats handled here, while BC7 decoding goes to its own
 * decoder. Levels whose sides are not multiples of 4 still use whole blocks, so decoding drops the
 * texels outside and encoding repeats the edge.
 */
#include "runtime/gpu_frontend/texture_pack/block_codecs.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "runtime/gpu_frontend/texture_pack/bc7.h"

namespace ps2host::texture_pack {
namespace {

// Integer forms of x * 255 / 31 and x * 255 / 63, rounded. For example, 16 in 5 bits gives 8455 >>
// 6 = 132, and both maxima give 255.
u32 Widen5(u32 x) { return (x * 527 + 23) >> 6; }
u32 Widen6(u32 x) { return (x * 259 + 33) >> 6; }

struct Rgb565 {
  u32 r, g, b;
  static Rgb565 Of(u16 value) { return {value >> 11 & 31u, value >> 5 & 63u, value & 31u}; }
};

u16 Read16(const u8* p) { return static_cast<u16>(p[0] | p[1] << 8); }

void Write16(u8* p, u16 value) {
  p[0] = static_cast<u8>(value);
  p[1] = static_cast<u8>(value >> 8);
}

// Calls `texel(block texel index, level offset)` for the texels of block (bx, by) inside the level.
template <typename Texel>
void ForBlockTexels(u32 bx, u32 by, u32 width, u32 height, Texel texel) {
  for (u32 y = 0; y < 4; ++y) {
    for (u32 x = 0; x < 4; ++x) {
      // In a level 5 texels wide, the second block of a row supplies only its first column.
      if (bx * 4 + x >= width || by * 4 + y >= height) continue;
      texel(y * 4 + x, (size_t{by * 4 + y} * width + bx * 4 + x) * 4);
    }
  }
}

// Squared distance between two RGB triples.
i64 Distance(const i32* a, const i32* b) {
  i64 sum = 0;
  for (int c = 0; c < 3; ++c) sum += i64{a[c] - b[c]} * (a[c] - b[c]);
  return sum;
}

}  // namespace

size_t BlockLevelBytes(u32 format, u32 width, u32 height) {
  // Partial blocks count whole: 5x5 in format 1 takes 2 * 2 * 8 = 32 bytes.
  return size_t{(width + 3) / 4} * ((height + 3) / 4) * (format == 1 ? 8 : 16);
}

void DecodeBc1Colors(const u8* block, bool four_colours, u8* rgba) {
  const u16 e0 = Read16(block);
  const u16 e1 = Read16(block + 2);
  const Rgb565 a = Rgb565::Of(e0);
  const Rgb565 b = Rgb565::Of(e1);
  std::array<std::array<u8, 4>, 4> colours{};
  colours[0] = {static_cast<u8>(Widen5(a.r)), static_cast<u8>(Widen6(a.g)),
                static_cast<u8>(Widen5(a.b)), 255};
  colours[1] = {static_cast<u8>(Widen5(b.r)), static_cast<u8>(Widen6(b.g)),
                static_cast<u8>(Widen5(b.b)), 255};
  // In BC1 the order of the endpoints picks the palette: e0 > e1 gives four colours, otherwise
  // index 3 is transparent black. Blocks with separate alpha pass `four_colours` because there the
  // order means nothing.
  if (four_colours || e0 > e1) {
    const auto third = [](const Rgb565& p, const Rgb565& q) {
      // Blends the packed values directly, so rounding happens once: two reds of 31 give (93 * 351
      // + 61) >> 7 = 255.
      return std::array<u8, 4>{static_cast<u8>(((2 * p.r + q.r) * 351 + 61) >> 7),
                               static_cast<u8>(((2 * p.g + q.g) * 2763 + 1039) >> 11),
                               static_cast<u8>(((2 * p.b + q.b) * 351 + 61) >> 7), 255};
    };
    colours[2] = third(a, b);
    colours[3] = third(b, a);
  } else {
    colours[2] = {static_cast<u8>(((a.r + b.r) * 1053 + 125) >> 8),
                  static_cast<u8>(((a.g + b.g) * 4145 + 1019) >> 11),
                  static_cast<u8>(((a.b + b.b) * 1053 + 125) >> 8), 255};
    colours[3] = {0, 0, 0, 0};
  }
  const u32 indices = block[4] | block[5] << 8 | block[6] << 16 | static_cast<u32>(block[7]) << 24;
  for (u32 i = 0; i < 16; ++i) std::memcpy(rgba + i * 4, colours[indices >> (2 * i) & 3].data(), 4);
}

std::vector<u8> DecodeBlocks(BlockFormat format, std::span<const u8> blocks, u32 width,
                             u32 height) {
  // Starts zeroed, so when the input ends early the undecoded blocks stay transparent black.
  std::vector<u8> out(size_t{width} * height * 4);
  const size_t block_bytes = format == BlockFormat::kBc1 ? 8 : 16;
  const u32 columns = (width + 3) / 4;
  const u32 rows = (height + 3) / 4;
  for (u32 by = 0; by < rows; ++by) {
    for (u32 bx = 0; bx < columns; ++bx) {
      const size_t at = (size_t{by} * columns + bx) * block_bytes;
      if (at + block_bytes > blocks.size()) return out;
      const u8* block = blocks.data() + at;
      u8 texels[64];
      if (format == BlockFormat::kBc7) {
        DecodeBc7Block(block, texels);
      } else if (format == BlockFormat::kBc1) {
        DecodeBc1Colors(block, false, texels);
      } else {
        // Colours come first because they write alpha 255, which the format's own alpha then
        // replaces.
        DecodeBc1Colors(block + 8, true, texels);
        if (format == BlockFormat::kBc2) {
          // Multiplying by 17 spreads 4 bits over the full range: 15 becomes 255.
          for (u32 i = 0; i < 16; ++i) texels[i * 4 + 3] = (block[i / 2] >> (i % 2 * 4) & 15) * 17;
        } else {
          const u32 a0 = block[0];
          const u32 a1 = block[1];
          std::array<u32, 8> alpha{a0, a1};
          // As with colour, the order of the ends picks the palette: six steps between them, or
          // four steps plus fixed 0 and 255.
          if (a0 > a1) {
            for (u32 k = 1; k < 7; ++k) alpha[k + 1] = ((7 - k) * a0 + k * a1) / 7;
          } else {
            for (u32 k = 1; k < 5; ++k) alpha[k + 1] = ((5 - k) * a0 + k * a1) / 5;
            alpha[6] = 0;
            alpha[7] = 255;
          }
          // The 16 indices of 3 bits straddle bytes, so all 48 bits are joined first.
          u64 bits = 0;
          for (int i = 0; i < 6; ++i) bits |= u64{block[2 + i]} << (8 * i);
          for (u32 i = 0; i < 16; ++i)
            texels[i * 4 + 3] = static_cast<u8>(alpha[bits >> (3 * i) & 7]);
        }
      }
      ForBlockTexels(bx, by, width, height, [&](u32 i, size_t offset) {
        std::memcpy(out.data() + offset, texels + i * 4, 4);
      });
    }
  }
  return out;
}

// Takes the corners of the block's colour box as endpoints, then gives each texel a palette index.
// With `transparent`, texels of alpha below 128 are left out of the box and get index 3, which
// requires the three-colour order even if `four_colours` is set.
void EncodeBc1Colors(const u8* rgba, bool transparent, bool four_colours, u8* block) {
  i32 low[3] = {255, 255, 255};
  i32 high[3] = {0, 0, 0};
  bool any = false;
  for (u32 i = 0; i < 16; ++i) {
    if (transparent && rgba[i * 4 + 3] < 128) continue;
    any = true;
    for (int c = 0; c < 3; ++c) {
      low[c] = std::min<i32>(low[c], rgba[i * 4 + c]);
      high[c] = std::max<i32>(high[c], rgba[i * 4 + c]);
    }
  }
  // A block with no visible texel would otherwise keep its inverted starting box.
  if (!any) low[0] = low[1] = low[2] = high[0] = high[1] = high[2] = 0;
  for (int c = 0; c < 3; ++c) {
    // Pulls each end in by a sixteenth of the range, so 0 to 160 becomes 10 to 150 and extreme
    // texels weigh less on the palette.
    const i32 inset = (high[c] - low[c]) / 16;
    low[c] += inset;
    high[c] -= inset;
  }
  const auto quantise = [](const i32* p) {
    return static_cast<u16>((31 * p[0] + 127) / 255 << 11 | (63 * p[1] + 127) / 255 << 5 |
                            (31 * p[2] + 127) / 255);
  };
  u16 e0 = quantise(high);
  u16 e1 = quantise(low);
  const bool four = four_colours && !transparent;
  // The decoder reads the palette kind from this order, so it must be settled before indices are
  // chosen. Equal ends fall to the three-colour branch below, where an opaque texel gets index 0.
  if (four ? e0 < e1 : e0 > e1) std::swap(e0, e1);
  const auto widen = [](u16 e, i32* out) {
    out[0] = (e >> 11 & 31) * 255 / 31;
    out[1] = (e >> 5 & 63) * 255 / 63;
    out[2] = (e & 31) * 255 / 31;
  };
  i32 c0[3], c1[3];
  widen(e0, c0);
  widen(e1, c1);
  u32 indices = 0;
  for (u32 i = 0; i < 16; ++i) {
    const i32 p[3] = {rgba[i * 4], rgba[i * 4 + 1], rgba[i * 4 + 2]};
    u32 index;
    if (e0 > e1) {
      const i32 d[3] = {c0[0] - c1[0], c0[1] - c1[1], c0[2] - c1[2]};
      const i64 j = i64{d[0]} * d[0] + i64{d[1]} * d[1] + i64{d[2]} * d[2];
      if (j == 0) {
        index = 1;
      } else {
        const i64 dot =
            i64{p[0] - c1[0]} * d[0] + i64{p[1] - c1[1]} * d[1] + i64{p[2] - c1[2]} * d[2];
        // Projects the texel on the line from c1 to c0 and rounds to the nearest third; the clamp
        // catches texels beyond the ends.
        const i64 t = std::clamp<i64>((j + 6 * dot) / (2 * j), 0, 3);
        // Palette order is not line order: steps 0 to 3 from c1 are entries 1, 3, 2 and 0.
        index = std::array<u32, 4>{1, 3, 2, 0}[t];
      }
    } else if (transparent && rgba[i * 4 + 3] < 128) {
      index = 3;
    } else {
      const i32 mid[3] = {(c0[0] + c1[0]) >> 1, (c0[1] + c1[1]) >> 1, (c0[2] + c1[2]) >> 1};
      const i64 to_mid = Distance(p, mid);
      const i64 to_c0 = std::min<i64>(Distance(p, c0), i64{1} << 30);
      const i64 to_c1 = Distance(p, c1);
      index = to_mid < to_c0 && to_mid < to_c1 ? 2 : to_c1 < to_c0 ? 1 : 0;
    }
    indices |= index << (2 * i);
  }
  Write16(block, e0);
  Write16(block + 2, e1);
  for (int i = 0; i < 4; ++i) block[4 + i] = static_cast<u8>(indices >> (8 * i));
}

void EncodeBlocks(BlockFormat format, std::span<const u8> rgba, u32 width, u32 height,
                  std::vector<u8>& out) {
  // One texel of alpha below 128 puts every BC1 block of the level in three-colour order, not just
  // its own block.
  bool transparent = false;
  if (format == BlockFormat::kBc1)
    for (size_t i = 3; i < rgba.size(); i += 4) transparent |= rgba[i] < 128;
  const u32 columns = (width + 3) / 4;
  const u32 rows = (height + 3) / 4;
  for (u32 by = 0; by < rows; ++by) {
    for (u32 bx = 0; bx < columns; ++bx) {
      u8 texels[64];
      for (u32 y = 0; y < 4; ++y) {
        for (u32 x = 0; x < 4; ++x) {
          // Repeating the last column and row keeps padding from adding foreign colours to the
          // block's range.
          const u32 sx = std::min(bx * 4 + x, width - 1);
          const u32 sy = std::min(by * 4 + y, height - 1);
          std::memcpy(texels + (y * 4 + x) * 4, rgba.data() + (size_t{sy} * width + sx) * 4, 4);
        }
      }
      u8 block[16] = {};
      if (format == BlockFormat::kBc1) {
        EncodeBc1Colors(texels, transparent, true, block);
        out.insert(out.end(), block, block + 8);
        continue;
      }
      if (format == BlockFormat::kBc2) {
        for (u32 i = 0; i < 16; ++i)
          block[i / 2] |= static_cast<u8>((texels[i * 4 + 3] >> 4) << (i % 2 * 4));
      } else {
        // The largest alpha goes first, which selects the palette with six steps between. If all
        // are equal, the zero indices already mean a0.
        u32 a0 = 0, a1 = 255;
        for (u32 i = 0; i < 16; ++i) {
          a0 = std::max<u32>(a0, texels[i * 4 + 3]);
          a1 = std::min<u32>(a1, texels[i * 4 + 3]);
        }
        block[0] = static_cast<u8>(a0);
        block[1] = static_cast<u8>(a1);
        u64 bits = 0;
        if (a0 != a1) {
          for (u32 i = 0; i < 16; ++i) {
            // Rounds to the nearest seventh above a1, then maps to palette order. With ends 200
            // and 60, alpha 100 gives p = 700 / 280 = 2 and index 6, which decodes to (2 * 200 + 5
            // * 60) / 7 = 100.
            const u32 p = ((texels[i * 4 + 3] - a1) * 14 + (a0 - a1)) / (2 * (a0 - a1));
            const u64 index = p == 0 ? 1 : p == 7 ? 0 : 8 - p;
            bits |= index << (3 * i);
          }
        }
        for (int i = 0; i < 6; ++i) block[2 + i] = static_cast<u8>(bits >> (8 * i));
      }
      EncodeBc1Colors(texels, false, true, block + 8);
      out.insert(out.end(), block, block + 16);
    }
  }
}

}  // namespace ps2host::texture_pack
