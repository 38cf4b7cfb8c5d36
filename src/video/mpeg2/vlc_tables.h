// The variable-length code tables of MPEG-1 and MPEG-2 video, each a direct lookup on the next 16
// bits of the stream, and the transform basis of the IPU. Built once on first use; any thread.
#pragma once

#include <array>
#include <initializer_list>
#include <memory>

#include "base/types.h"

namespace ps2host {

// One code of a source list: its bits right-aligned, so that its first bit is bit length - 1.
struct VlcEntry {
  u16 code;
  u8 length;
  i32 value;
};

class VlcTable {
 public:
  static constexpr u32 kPatterns = 1u << 16;

  // `coefficients` also builds the 16-bit form of a coefficient table (below).
  explicit VlcTable(std::initializer_list<VlcEntry> entries, bool coefficients = false);

  // 0 when no code of this table begins with `pattern`.
  u8 Length(u32 pattern) const { return lengths_[pattern]; }
  i32 Value(u32 pattern) const { return values_[pattern]; }
  // Both at once: the value above the length's eight bits. One load for the decoders' hot paths.
  u32 Packed(u32 pattern) const { return packed_[pattern]; }
  // A coefficient table in half the space: the length in bits 0-4, the level in 5-10 and the run
  // in 11-15; a level of 0 is the end of block (run 0) or the escape (run 1).
  u16 Coefficient(u32 pattern) const { return coefficients_[pattern]; }

  // What Packed gives, from a table of the first bits up to the table's longest code or twelve,
  // which stays in the first-level cache, for the codes that fit in them; the longer ones from
  // the direct lookup.
  static constexpr u32 kShortBits = 12;
  __attribute__((always_inline)) u32 FastPacked(u32 pattern) const {
    const u32 packed = short_packed_[pattern >> short_shift_];
    return packed ? packed : packed_[pattern];
  }

  // A coefficient code as the block decoder steps over it: its length, with the sign bit that
  // follows a level, in bits 0-4 (bit 5 is clear, so that the entry itself is a shift count), its
  // run in bits 6-10 and its level from bit 11 on; a level of 0 is the end of block (run 0) or
  // the escape (run 1), and 0 is no code. Two small tables hold every code: one of the first
  // twelve bits, and one of the patterns below 256, which begin with eight zeros, where all longer
  // codes lie. Pattern 0 is no code.
  static constexpr u32 kCodeRunShift = 6, kCodeLevelShift = 11;
  struct CoefficientCodes {
    const u16* first;
    const u32* last;
    __attribute__((always_inline)) u32 operator()(u32 pattern) const {
      const u32 entry = first[pattern >> (16 - kShortBits)];
      return entry ? entry : last[pattern < 256 ? pattern : 0];
    }
  };
  CoefficientCodes Codes() const { return {short_steps_.get(), long_steps_.get()}; }

 private:
  void BuildShort();

  u32 short_shift_ = 16 - kShortBits;  // 16 less the bits of the short table
  std::unique_ptr<u32[]> short_packed_;
  std::unique_ptr<u16[]> short_steps_;
  std::unique_ptr<u32[]> long_steps_;
  std::array<u8, kPatterns> lengths_{};
  struct AlignedDelete {
    void operator()(i32* values) const { ::operator delete[](values, std::align_val_t{32}); }
  };
  std::unique_ptr<i32[], AlignedDelete> values_;
  std::unique_ptr<u32[]> packed_;
  std::unique_ptr<u16[]> coefficients_;
};

// Flag bits of a macroblock type.
enum MacroblockFlag : u32 {
  kMbIntra = 1,
  kMbPattern = 2,
  kMbBackward = 4,
  kMbForward = 8,
  kMbQuant = 16,
};

// Values of the coefficient tables besides run << 8 | level.
constexpr i32 kDctEscape = -1;
constexpr i32 kDctEndOfBlock = -2;

// Values of the address increment table besides 1 to 33.
constexpr i32 kMbStuffing = 34;
constexpr i32 kMbEscape = 35;

const VlcTable& MacroblockAddressIncrementTable();
// 2 P pictures, 3 B pictures, 4 D pictures, any other type I pictures.
const VlcTable& MacroblockTypeTable(i32 picture_coding_type);
const VlcTable& CodedBlockPatternTable();
// The magnitude of a motion code; its sign bit follows a non-zero one.
const VlcTable& MotionCodeTable();
const VlcTable& DcSizeLuminanceTable();
const VlcTable& DcSizeChrominanceTable();
const VlcTable& DctTableZero();
const VlcTable& DctTableOne();

// Scan orders: the raster index of each position of the scan.
extern const std::array<u8, 64> kZigzagScan;
extern const std::array<u8, 64> kAlternateScan;
// In raster order.
extern const std::array<u8, 64> kDefaultIntraMatrix;
// The quantiser scale of each code under the non-linear rule.
extern const std::array<u8, 32> kNonLinearQuantiserScale;

// The orthonormal 8-point basis, by sample and frequency and by frequency and sample.
struct IdctBasis {
  double by_sample[8][8];     // [x][u]
  double by_frequency[8][8];  // [u][x]
};

void BuildIdctBasis(IdctBasis& basis);
// Built on first use.
const IdctBasis& SharedIdctBasis();

// The level of an escaped coefficient, after its run: 12 signed bits in MPEG-2; in MPEG-1, 8 signed
// bits, where 0 and -128 announce 8 more bits of a level beyond them.
template <class Bits>
i32 ReadEscapeLevel(Bits& bits, bool mpeg1) {
  if (!mpeg1) return static_cast<i32>(bits.Read(12) << 20) >> 20;
  const i32 level = static_cast<i8>(bits.Read(8));
  if (level == 0) return static_cast<i32>(bits.Read(8));
  if (level == -128) return static_cast<i32>(bits.Read(8)) - 256;
  return level;
}

}  // namespace ps2host
