/*
 * Unpacks a 128-bit BC7 block in one forward pass over its bits. The lowest set bit of the first
 * byte picks a row of the mode table, and that row gives the width of the fields that follow.
 * Endpoints are read and widened to 8 bits, then each texel blends the two ends of its subset by
 * its index. The bit reader only keeps a running position, so the order of the reads is the format
 * itself and cannot be rearranged.
 */
#include "runtime/gpu_frontend/texture_pack/bc7.h"

#include <array>
#include <cstring>

namespace ps2host::texture_pack {
namespace {

// A width of 0 means that the mode lacks the field: Bits::Take(0) then returns 0 and does not
// advance.
struct Mode {
  u32 subsets;
  u32 partition_bits;
  u32 rotation_bits;
  u32 selector_bits;
  u32 colour_bits;
  u32 alpha_bits;
  bool endpoint_pbits;
  bool shared_pbits;
  u32 index_bits;
  u32 second_index_bits;
};

// Each row accounts for exactly 128 bits. Mode 6, for example, has 7 mode bits, 2 * 3 * 7 = 42
// colour bits, 14 alpha bits, 2 pbits and 16 * 4 - 1 = 63 index bits. A wrong width would shift
// the fields after it.
constexpr Mode kModes[8] = {
    {3, 4, 0, 0, 4, 0, true, false, 3, 0},  {2, 6, 0, 0, 6, 0, false, true, 3, 0},
    {3, 6, 0, 0, 5, 0, false, false, 2, 0}, {2, 6, 0, 0, 7, 0, true, false, 2, 0},
    {1, 0, 2, 1, 5, 6, false, false, 2, 3}, {1, 0, 2, 0, 7, 8, false, false, 2, 2},
    {1, 0, 0, 0, 7, 7, true, false, 4, 0},  {2, 6, 0, 0, 5, 5, true, false, 2, 0},
};

// Bit i: whether texel i lies in the second subset.
constexpr u16 kTwoSubsets[64] = {
    0xCCCC, 0x8888, 0xEEEE, 0xECC8, 0xC880, 0xFEEC, 0xFEC8, 0xEC80, 0xC800, 0xFFEC, 0xFE80,
    0xE800, 0xFFE8, 0xFF00, 0xFFF0, 0xF000, 0xF710, 0x008E, 0x7100, 0x08CE, 0x008C, 0x7310,
    0x3100, 0x8CCE, 0x088C, 0x3110, 0x6666, 0x366C, 0x17E8, 0x0FF0, 0x718E, 0x399C, 0xAAAA,
    0xF0F0, 0x5A5A, 0x33CC, 0x3C3C, 0x55AA, 0x9696, 0xA55A, 0x73CE, 0x13C8, 0x324C, 0x3BDC,
    0x6996, 0xC33C, 0x9966, 0x0660, 0x0272, 0x04E4, 0x4E40, 0x2720, 0xC936, 0x936C, 0x39C6,
    0x639C, 0x9336, 0x9CC6, 0x817E, 0xE718, 0xCCF0, 0x0FCC, 0x7744, 0xEE22,
};

// The subset of each texel, in rows.
constexpr const char* kThreeSubsets[64] = {
    "0011001102212222", "0001001122112221", "0000200122112211", "0222002200110111",
    "0000000011221122", "0011001100220022", "0022002211111111", "0011001122112211",
    "0000000011112222", "0000111111112222", "0000111122222222", "0012001200120012",
    "0112011201120112", "0122012201220122", "0011011211221222", "0011200122002220",
    "0001001101121122", "0111001120012200", "0000112211221122", "0022002200221111",
    "0111011102220222", "0001000122212221", "0000001101220122", "0000110022102210",
    "0122012200110000", "0012001211222222", "0110122112210110", "0000011012211221",
    "0022110211020022", "0110011020022222", "0011012201220011", "0000200022112221",
    "0000000211221222", "0222002200120011", "0011001200220222", "0120012001200120",
    "0000111122220000", "0120120120120120", "0120201212010120", "0011220011220011",
    "0011112222000011", "0101010122222222", "0000000021212121", "0022112200221122",
    "0022001100220011", "0220122102201221", "0101222222220101", "0000212121212121",
    "0101010101012222", "0222011102220111", "0002111200021112", "0000211221122112",
    "0222011101110222", "0002111211120002", "0110011001102222", "0000000021122112",
    "0110011022222222", "0022001100110022", "0022112211220022", "0000000000002112",
    "0002000100020001", "0222122202221222", "0101222222222222", "0111201122012220",
};

// The anchor tables go with the subset tables entry by entry: each names a texel whose index is
// stored one bit short.
constexpr u8 kTwoSubsetAnchor[64] = {
    15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 2,  8, 2,  2, 8,
    8,  15, 2,  8,  2,  2,  8,  8,  2,  2,  15, 15, 6,  8,  2,  8,  15, 15, 2, 8,  2, 2,
    2,  15, 15, 6,  6,  2,  6,  8,  15, 15, 2,  2,  15, 15, 15, 15, 15, 2,  2, 15,
};
constexpr u8 kThreeSubsetSecondAnchor[64] = {
    3,  3,  15, 15, 8, 3,  15, 15, 8,  8,  6, 6,  6, 5,  3, 3,  3,  3,  8,  15, 3,  3,
    6,  10, 5,  8,  8, 6,  8,  5,  15, 15, 8, 15, 3, 5,  6, 10, 8,  15, 15, 3,  15, 5,
    15, 15, 15, 15, 3, 15, 5,  5,  5,  8,  5, 10, 5, 10, 8, 13, 15, 12, 3,  3,
};
constexpr u8 kThreeSubsetThirdAnchor[64] = {
    15, 8, 8, 3,  15, 15, 3,  8,  15, 15, 15, 15, 15, 15, 15, 8,  15, 8,  15, 3,  15, 8,
    15, 8, 3, 15, 6,  10, 15, 15, 10, 8,  15, 3,  15, 10, 10, 8,  9,  10, 6,  15, 8,  15,
    3,  6, 6, 8,  15, 3,  15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 3,  15, 15, 8,
};

// Weights are in 64ths. The first is 0 and the last 64, so the extreme indices give the endpoints
// exactly.
constexpr u32 kWeights2[4] = {0, 21, 43, 64};
constexpr u32 kWeights3[8] = {0, 9, 18, 27, 37, 46, 55, 64};
constexpr u32 kWeights4[16] = {0, 4, 9, 13, 17, 21, 26, 30, 34, 38, 43, 47, 51, 55, 60, 64};

// The block's bits, lowest first.
class Bits {
 public:
  explicit Bits(const u8* block) { std::memcpy(bytes_.data(), block, 16); }
  // Fields may straddle bytes, so bits are gathered singly. There is no bounds check; the mode
  // rows keep the total at 128.
  u32 Take(u32 count) {
    u32 value = 0;
    for (u32 i = 0; i < count; ++i, ++at_) value |= (bytes_[at_ / 8] >> (at_ % 8) & 1u) << i;
    return value;
  }

 private:
  std::array<u8, 16> bytes_{};
  u32 at_ = 0;
};

// With one subset the partition is 0 and unused, and every texel shares the first pair of
// endpoints.
u32 SubsetOf(u32 subsets, u32 partition, u32 texel) {
  if (subsets == 2) return kTwoSubsets[partition] >> texel & 1;
  if (subsets == 3) return static_cast<u32>(kThreeSubsets[partition][texel] - '0');
  return 0;
}

// Texel 0 anchors the first subset in every mode; each further subset has one anchor of its own.
bool IsAnchor(u32 subsets, u32 partition, u32 texel) {
  if (texel == 0) return true;
  if (subsets == 2) return texel == kTwoSubsetAnchor[partition];
  if (subsets == 3)
    return texel == kThreeSubsetSecondAnchor[partition] ||
           texel == kThreeSubsetThirdAnchor[partition];
  return false;
}

// A quantised value with `bits` bits to 8 bits, repeating its top bits below.
u32 Expand(u32 value, u32 bits) {
  // Repeating the top bits makes the largest value reach 255: with 5 bits, 31 becomes 248 | 7 =
  // 255 and 16 becomes 128 | 4 = 132. One repeat fills the gap only from 4 bits upwards, which the
  // modes satisfy.
  value <<= 8 - bits;
  return value | value >> bits;
}

u32 Interpolate(u32 e0, u32 e1, u32 index, u32 index_bits) {
  const u32 w = index_bits == 2   ? kWeights2[index]
                : index_bits == 3 ? kWeights3[index]
                                  : kWeights4[index];
  // Adding 32 rounds to nearest. From 0 to 255 with a 2-bit index of 1, the weight is 21 and the
  // result (5355 + 32) >> 6 = 84.
  return ((64 - w) * e0 + w * e1 + 32) >> 6;
}

}  // namespace

void DecodeBc7Block(const u8* block, u8* rgba) {
  // The mode is the number of zero bits below the lowest set one: a first byte of 0x40 gives mode
  // 6.
  u32 mode_number = 0;
  while (mode_number < 8 && (block[0] >> mode_number & 1) == 0) ++mode_number;
  if (mode_number == 8) {
    std::memset(rgba, 0, 64);
    return;
  }
  const Mode& mode = kModes[mode_number];
  Bits bits(block);
  // Skips the zeros and the set bit that ends them.
  bits.Take(mode_number + 1);
  const u32 partition = bits.Take(mode.partition_bits);
  const u32 rotation = bits.Take(mode.rotation_bits);
  const u32 selector = bits.Take(mode.selector_bits);

  // endpoints[subset * 2 + end][channel]
  std::array<std::array<u32, 4>, 6> endpoints{};
  const u32 ends = mode.subsets * 2;
  // Endpoints are stored by channel, not by colour: red for all ends, then green, then blue, then
  // alpha.
  for (u32 channel = 0; channel < 3; ++channel)
    for (u32 e = 0; e < ends; ++e) endpoints[e][channel] = bits.Take(mode.colour_bits);
  for (u32 e = 0; e < ends; ++e) endpoints[e][3] = mode.alpha_bits ? bits.Take(mode.alpha_bits) : 0;

  u32 colour_bits = mode.colour_bits, alpha_bits = mode.alpha_bits;
  if (mode.endpoint_pbits || mode.shared_pbits) {
    std::array<u32, 6> pbits{};
    if (mode.endpoint_pbits) {
      for (u32 e = 0; e < ends; ++e) pbits[e] = bits.Take(1);
    } else {
      for (u32 s = 0; s < mode.subsets; ++s) pbits[2 * s] = pbits[2 * s + 1] = bits.Take(1);
    }
    // The pbit becomes the lowest bit of each channel, so this has to come before Expand. Modes
    // without alpha get it there too, but that value is replaced by 255 below.
    for (u32 e = 0; e < ends; ++e)
      for (u32 channel = 0; channel < 4; ++channel)
        endpoints[e][channel] = endpoints[e][channel] << 1 | pbits[e];
    ++colour_bits;
    // Alpha must stay at 0 bits when absent, as that is what marks the block opaque below.
    if (alpha_bits) ++alpha_bits;
  }
  for (u32 e = 0; e < ends; ++e) {
    for (u32 channel = 0; channel < 3; ++channel)
      endpoints[e][channel] = Expand(endpoints[e][channel], colour_bits);
    endpoints[e][3] = alpha_bits ? Expand(endpoints[e][3], alpha_bits) : 255;
  }

  std::array<u32, 16> indices{}, second_indices{};
  for (u32 texel = 0; texel < 16; ++texel) {
    const bool anchor = IsAnchor(mode.subsets, partition, texel);
    // An anchor's top index bit is known to be 0 and is not stored. Reading full width here would
    // misplace all later indices.
    indices[texel] = bits.Take(mode.index_bits - (anchor ? 1 : 0));
  }
  // Only single-subset modes have a second index set, so texel 0 is its sole anchor.
  for (u32 texel = 0; mode.second_index_bits && texel < 16; ++texel)
    second_indices[texel] = bits.Take(mode.second_index_bits - (texel == 0 ? 1 : 0));

  for (u32 texel = 0; texel < 16; ++texel) {
    const u32 subset = SubsetOf(mode.subsets, partition, texel);
    const auto& e0 = endpoints[2 * subset];
    const auto& e1 = endpoints[2 * subset + 1];
    u32 colour_index = indices[texel], colour_index_bits = mode.index_bits;
    u32 alpha_index = indices[texel], alpha_index_bits = mode.index_bits;
    if (mode.second_index_bits) {
      alpha_index = second_indices[texel];
      alpha_index_bits = mode.second_index_bits;
      // The selector trades the two index sets between colour and alpha. The widths must move with
      // them because Interpolate picks its weight table by width.
      if (selector) {
        std::swap(colour_index, alpha_index);
        std::swap(colour_index_bits, alpha_index_bits);
      }
    }
    std::array<u32, 4> texel_rgba;
    for (u32 channel = 0; channel < 3; ++channel)
      texel_rgba[channel] = Interpolate(e0[channel], e1[channel], colour_index, colour_index_bits);
    texel_rgba[3] = Interpolate(e0[3], e1[3], alpha_index, alpha_index_bits);
    // Rotation 1, 2 or 3 exchanges alpha with red, green or blue. It applies to the blended texel,
    // since colour and alpha may have used different indices.
    if (rotation != 0) std::swap(texel_rgba[3], texel_rgba[rotation - 1]);
    for (u32 channel = 0; channel < 4; ++channel)
      rgba[texel * 4 + channel] = static_cast<u8>(texel_rgba[channel]);
  }
}

}  // namespace ps2host::texture_pack
