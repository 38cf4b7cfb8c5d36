// The run/level codes of one block and their inverse quantisation: a plain form, one code at a
// time, and the form that the decoder runs, which gives the same coefficients, sum and position.
#pragma once

#include <algorithm>
#include <array>
#include <cstring>

#include "base/types.h"
#include "video/mpeg2/bit_reader.h"
#include "video/mpeg2/vlc_tables.h"

namespace ps2host {

// What a level at each scan position becomes: the raster index of the position in the low 8 bits
// and its weight, the quantiser scale times the matrix entry there, above them. The weight is at
// most 112 x 255, so that one load gives both.
using CoefficientWeights = std::array<u32, 64>;

void BuildCoefficientWeights(const u8* scan, const u8* matrix, i32 quantiser_scale,
                             CoefficientWeights& weights);

// The coefficients of one block as they are decoded.
struct CoefficientBlock {
  i32* values;  // raster order
  i32 sum = 0;  // for mismatch control, in MPEG-2
};

// The plain form: from scan position `index` on, one code and one sign read at a time, every level
// weighted from the scan order and the matrix. Stops at the end of block, at a code that is none,
// at a run past position 63 and at the end of the span; gives the position after the last
// coefficient stored.
u32 DecodeCoefficientsReference(MpegBitReader& bits, const VlcTable& table, u32 index,
                                const u8* scan, const u8* matrix, i32 quantiser_scale, bool intra,
                                bool mpeg2, CoefficientBlock& block);

namespace coefficients {

// The level's magnitude and sign apart, the sign as 0 or -1: the weighted magnitude is never
// negative, so the saturation to -2048..2047 is one bound on either side, and the sign is put on
// without a branch.
template <bool kIntra, bool kMpeg2>
__attribute__((always_inline)) inline void Store(const u32* weights, i32* values, i32& sum,
                                                 u32 position, u32 magnitude, i32 sign) {
  const u32 weight_and_index = weights[position];
  const i32 a = static_cast<i32>(magnitude), weight = static_cast<i32>(weight_and_index >> 8);
  i32 v = kIntra ? a * weight >> 4 : (2 * a + 1) * weight >> 5;
  if (!kMpeg2) v = v != 0 ? (v - 1) | 1 : 0;
  v = (std::min(v, 2047 - sign) ^ sign) - sign;
  values[weight_and_index & 0xFF] = v;
  if (kMpeg2) sum += v;
}

template <bool kIntra, bool kMpeg2>
__attribute__((always_inline)) inline void Store(const CoefficientWeights& weights,
                                                 CoefficientBlock& block, u32 position,
                                                 u32 magnitude, bool negative) {
  Store<kIntra, kMpeg2>(weights.data(), block.values, block.sum, position, magnitude,
                        -static_cast<i32>(negative));
}

// The parts of an entry of VlcTable::CoefficientCodes.
__attribute__((always_inline)) inline u32 Length(u32 entry) { return entry & 31; }
__attribute__((always_inline)) inline u32 Run(u32 entry) {
  return entry >> VlcTable::kCodeRunShift & 31;
}
__attribute__((always_inline)) inline u32 Level(u32 entry) {
  return entry >> VlcTable::kCodeLevelShift;
}

// The sign bit at `length` - 1 bits into `window`, as 0 or -1.
__attribute__((always_inline)) inline i32 SignAt(u64 window, u32 length) {
  return static_cast<i32>(static_cast<i64>(window << (length - 1)) >> 63);
}

// An escaped run and level after their code, read at the reader's position.
template <bool kMpeg2>
__attribute__((always_inline)) inline void ReadEscape(MpegBitReader& bits, u32& run, u32& magnitude,
                                                      i32& sign) {
  run = bits.Read(6);
  const i32 level = ReadEscapeLevel(bits, !kMpeg2);
  sign = level < 0 ? -1 : 0;
  magnitude = static_cast<u32>(level < 0 ? -level : level);
}

// Where the block may reach the end of the span: one look at the stream for each code and its
// sign. Past the end the window holds zeros, so a missing sign reads as positive, as a read of
// its own would.
template <bool kIntra, bool kMpeg2>
u32 DecodeChecked(MpegBitReader& bits, const VlcTable& table, u32 index,
                  const CoefficientWeights& weights, CoefficientBlock& block) {
  const VlcTable::CoefficientCodes codes = table.Codes();
  i32* const values = block.values;
  i32 sum = block.sum;
  while (!bits.overrun()) {
    const u64 window = bits.Window();
    const u32 entry = codes(static_cast<u32>(window >> 48));
    if (entry == 0) break;
    bits.Skip(Length(entry));
    u32 run, magnitude;
    i32 sign;
    if (Level(entry) == 0) [[unlikely]] {
      if (Run(entry) == 0) break;  // end of block
      ReadEscape<kMpeg2>(bits, run, magnitude, sign);
    } else {
      run = Run(entry);
      magnitude = Level(entry);
      sign = SignAt(window, Length(entry));
    }
    const u32 position = index + run;
    if (position >= 64) break;
    Store<kIntra, kMpeg2>(weights.data(), values, sum, position, magnitude, sign);
    index = position + 1;
  }
  block.sum = sum;
  return index;
}

// The 64 bits of the 8 bytes at `at`, first byte highest.
__attribute__((always_inline)) inline u64 LoadBigEndian(const u8* at) {
  u64 word;
  std::memcpy(&word, at, 8);
  return __builtin_bswap64(word);
}

// Where the block cannot reach the end of the span: it takes at most 65 codes of at most 28 bits
// each, so 256 bytes left are enough for the loop to keep the position itself and check no end.
// The next bits wait left-aligned in a window, `count` of them counted, and the bytes from `next`
// on follow those: a refill ORs in the 8 bytes there and moves on by the whole bytes that fitted,
// which leaves 56 or more counted, enough for three codes of at most 17 bits with their signs. A
// refill's load hangs on the count alone, not on the codes just looked up, so it is under way
// while they are.
template <bool kIntra, bool kMpeg2>
__attribute__((always_inline)) inline u32 DecodeInside(MpegBitReader& bits, const VlcTable& table,
                                                       u32 index, const CoefficientWeights& weights,
                                                       CoefficientBlock& block) {
  const u16* const first = table.Codes().first;
  const u32* const last = table.Codes().last;
  const u8* const data = bits.data();
  i32* const values = block.values;
  i32 sum = block.sum;
  u64 window;
  const u8* next;
  u32 count;
  const auto start_at = [&](u64 position) __attribute__((always_inline)) {
    const u32 offset = static_cast<u32>(position & 7);
    window = LoadBigEndian(data + (position >> 3)) << offset;
    next = data + (position >> 3) + 7;
    count = 56 - offset;
  };
  const auto position = [&] { return static_cast<u64>(next - data) * 8 - count; };
  enum Step { kNext, kEscape, kEnd };
  const auto step = [&]() __attribute__((always_inline)) {
    // What CoefficientCodes gives. Every code longer than the short table's bits begins with
    // eight zeros, which begin no shorter code, so the eight first bits choose the table: read
    // from the window itself, the choice settles before either lookup, where a test of the short
    // entry had to wait for it, and at high rates the long codes of large levels are common.
    const u32 short_entry = first[window >> (64 - VlcTable::kShortBits)];
    const u32 long_entry = last[window >> 48 & 255];
    const u32 entry = window >> 56 == 0 ? long_entry : short_entry;
    if (entry == 0) [[unlikely]]
      return kEnd;
    const i32 sign = SignAt(window, Length(entry));
    window <<= entry & 63;  // bit 5 is clear: the length
    count -= Length(entry);
    if (Level(entry) == 0) [[unlikely]]
      return Run(entry) == 0 ? kEnd : kEscape;
    const u32 at = index + Run(entry);
    if (at >= 64) return kEnd;
    Store<kIntra, kMpeg2>(weights.data(), values, sum, at, Level(entry), sign);
    index = at + 1;
    return kNext;
  };
  start_at(bits.position());
  for (;;) {
    window |= LoadBigEndian(next) >> count;
    next += (63 - count) >> 3;
    count |= 56;
    Step last_step = step();
    if (last_step == kNext) {
      last_step = step();
      if (last_step == kNext) last_step = step();
    }
    if (last_step == kNext) continue;
    if (last_step == kEnd) break;
    // An escape: its run and level from the reader, and the window anew after them.
    bits.SeekBit(position());
    u32 run, magnitude;
    i32 sign;
    ReadEscape<kMpeg2>(bits, run, magnitude, sign);
    start_at(bits.position());
    const u32 at = index + run;
    if (at >= 64) break;
    Store<kIntra, kMpeg2>(weights.data(), values, sum, at, magnitude, sign);
    index = at + 1;
  }
  bits.SeekBit(position());
  block.sum = sum;
  return index;
}

}  // namespace coefficients

// What DecodeCoefficientsReference does, with the weights of `weights` (built from the same scan,
// matrix and quantiser scale) and several codes to each look at the stream.
template <bool kIntra, bool kMpeg2>
__attribute__((always_inline)) inline u32 DecodeCoefficients(MpegBitReader& bits,
                                                             const VlcTable& table, u32 index,
                                                             const CoefficientWeights& weights,
                                                             CoefficientBlock& block) {
  if (bits.BitsLeft() >= 256 * 8) {
    return coefficients::DecodeInside<kIntra, kMpeg2>(bits, table, index, weights, block);
  }
  return coefficients::DecodeChecked<kIntra, kMpeg2>(bits, table, index, weights, block);
}

}  // namespace ps2host
