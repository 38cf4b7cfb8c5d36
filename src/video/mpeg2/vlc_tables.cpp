/*
 * Holds the decoder's constant tables: variable-length codes, scan orders, a default weighting
 * matrix, non-linear quantiser steps and the cosine basis. Code lists are written as strings of
 * bits, which E turns into entries and the VlcTable constructor spreads over the 16-bit patterns
 * that begin with them, so that decoding is an array lookup. BuildShort then derives smaller
 * tables from the filled ones and so has to run last. The accessors build their table on first use
 * and hand out a shared constant reference.
 */
#include "video/mpeg2/vlc_tables.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ps2host {
namespace {

// An entry from its bits written out, with spaces allowed between them.
constexpr VlcEntry E(const char* bits, i32 value) {
  u16 code = 0;
  u8 length = 0;
  for (const char* at = bits; *at; ++at) {
    if (*at == ' ') continue;
    // Leading zeros show up just in the length: "0010 1" becomes code 5 with length 5, while "01"
    // and "001" both have code 1 and differ by length alone.
    code = static_cast<u16>(code << 1 | (*at == '1'));
    ++length;
  }
  return {code, length, value};
}

constexpr i32 RL(i32 run, i32 level) { return run << 8 | level; }

// The run/level codes from 12 bits on, which both coefficient tables share.
#define GV2_LONG_DCT_CODES                                                                     \
  E("0000 0001 1100", RL(3, 3)), E("0000 0001 0010", RL(4, 3)), E("0000 0001 1110", RL(6, 2)), \
      E("0000 0001 0101", RL(7, 2)), E("0000 0001 0001", RL(8, 2)),                            \
      E("0000 0001 1111", RL(17, 1)), E("0000 0001 1010", RL(18, 1)),                          \
      E("0000 0001 1001", RL(19, 1)), E("0000 0001 0111", RL(20, 1)),                          \
      E("0000 0001 0110", RL(21, 1)), E("0000 0000 1011 0", RL(1, 6)),                         \
      E("0000 0000 1010 1", RL(1, 7)), E("0000 0000 1010 0", RL(2, 5)),                        \
      E("0000 0000 1001 1", RL(3, 4)), E("0000 0000 1001 0", RL(5, 3)),                        \
      E("0000 0000 1000 1", RL(9, 2)), E("0000 0000 1000 0", RL(10, 2)),                       \
      E("0000 0000 1111 1", RL(22, 1)), E("0000 0000 1111 0", RL(23, 1)),                      \
      E("0000 0000 1110 1", RL(24, 1)), E("0000 0000 1110 0", RL(25, 1)),                      \
      E("0000 0000 1101 1", RL(26, 1)), E("0000 0000 0111 11", RL(0, 16)),                     \
      E("0000 0000 0111 10", RL(0, 17)), E("0000 0000 0111 01", RL(0, 18)),                    \
      E("0000 0000 0111 00", RL(0, 19)), E("0000 0000 0110 11", RL(0, 20)),                    \
      E("0000 0000 0110 10", RL(0, 21)), E("0000 0000 0110 01", RL(0, 22)),                    \
      E("0000 0000 0110 00", RL(0, 23)), E("0000 0000 0101 11", RL(0, 24)),                    \
      E("0000 0000 0101 10", RL(0, 25)), E("0000 0000 0101 01", RL(0, 26)),                    \
      E("0000 0000 0101 00", RL(0, 27)), E("0000 0000 0100 11", RL(0, 28)),                    \
      E("0000 0000 0100 10", RL(0, 29)), E("0000 0000 0100 01", RL(0, 30)),                    \
      E("0000 0000 0100 00", RL(0, 31)), E("0000 0000 0011 000", RL(0, 32)),                   \
      E("0000 0000 0010 111", RL(0, 33)), E("0000 0000 0010 110", RL(0, 34)),                  \
      E("0000 0000 0010 101", RL(0, 35)), E("0000 0000 0010 100", RL(0, 36)),                  \
      E("0000 0000 0010 011", RL(0, 37)), E("0000 0000 0010 010", RL(0, 38)),                  \
      E("0000 0000 0010 001", RL(0, 39)), E("0000 0000 0010 000", RL(0, 40)),                  \
      E("0000 0000 0011 111", RL(1, 8)), E("0000 0000 0011 110", RL(1, 9)),                    \
      E("0000 0000 0011 101", RL(1, 10)), E("0000 0000 0011 100", RL(1, 11)),                  \
      E("0000 0000 0011 011", RL(1, 12)), E("0000 0000 0011 010", RL(1, 13)),                  \
      E("0000 0000 0011 001", RL(1, 14)), E("0000 0000 0001 0011", RL(1, 15)),                 \
      E("0000 0000 0001 0010", RL(1, 16)), E("0000 0000 0001 0001", RL(1, 17)),                \
      E("0000 0000 0001 0000", RL(1, 18)), E("0000 0000 0001 0100", RL(6, 3)),                 \
      E("0000 0000 0001 1010", RL(11, 2)), E("0000 0000 0001 1001", RL(12, 2)),                \
      E("0000 0000 0001 1000", RL(13, 2)), E("0000 0000 0001 0111", RL(14, 2)),                \
      E("0000 0000 0001 0110", RL(15, 2)), E("0000 0000 0001 0101", RL(16, 2)),                \
      E("0000 0000 0001 1111", RL(27, 1)), E("0000 0000 0001 1110", RL(28, 1)),                \
      E("0000 0000 0001 1101", RL(29, 1)), E("0000 0000 0001 1100", RL(30, 1)),                \
      E("0000 0000 0001 1011", RL(31, 1))

}  // namespace

VlcTable::VlcTable(std::initializer_list<VlcEntry> entries, bool coefficients)
    : values_(new(std::align_val_t{32}) i32[kPatterns]()), packed_(new u32[kPatterns]()) {
  if (coefficients) coefficients_.reset(new u16[kPatterns]());
  for (const VlcEntry& entry : entries) {
    // Each code is moved to the top of a 16-bit pattern and claims all patterns that begin with
    // it: 011 has shift 13 and fills 24576 to 32767. No code may be the start of another, or the
    // later entry would overwrite part of the earlier one.
    const u32 shift = 16 - entry.length;
    const u32 first = u32{entry.code} << shift, end = (u32{entry.code} + 1) << shift;
    for (u32 pattern = first; pattern < end; ++pattern) {
      lengths_[pattern] = entry.length;
      values_[pattern] = entry.value;
      packed_[pattern] = static_cast<u32>(entry.value) << 8 | entry.length;
      if (coefficients_) {
        // A negative value gets level 0, which no run/level code has. The escape is tested first
        // and gets run 1, which sets it apart from other negative values, whose run is 0.
        const u32 run = entry.value == kDctEscape ? 1 : entry.value < 0 ? 0 : entry.value >> 8;
        const u32 level = entry.value < 0 ? 0 : entry.value & 0xFF;
        // Five bits of length, six of level and five of run fill the 16 exactly; the largest run
        // in the tables is 31 and the largest level 40. RL(1, 1) with a 3-bit code is 3 + 32 +
        // 2048 = 2083.
        coefficients_[pattern] = static_cast<u16>(entry.length | level << 5 | run << 11);
      }
    }
  }
  BuildShort();
}

void VlcTable::BuildShort() {
  // Zero, which no code has (its length would be 0), sends a pattern to the direct lookup.
  u32 bits = 1;
  for (u32 pattern = 0; pattern < kPatterns; ++pattern)
    bits = std::max<u32>(bits, lengths_[pattern]);
  bits = std::min(bits, kShortBits);
  short_shift_ = 16 - bits;
  short_packed_.reset(new u32[1u << bits]());
  for (u32 prefix = 0; prefix < 1u << bits; ++prefix) {
    // The zeros filled in below the prefix do not matter when the code fits within it. A longer
    // code depends on bits that the prefix lacks, so the test below leaves it out.
    const u32 pattern = prefix << short_shift_;
    if (lengths_[pattern] == 0 || lengths_[pattern] > bits) continue;
    short_packed_[prefix] = packed_[pattern];
  }
  if (!coefficients_) return;
  // Bits to move past, run and level in one number. The sign bit is counted wherever there is a
  // level: the 3-bit code for RL(1, 1) takes 4. Entries with level 0 count their code alone, and a
  // pattern without a code gives 0.
  const auto step = [this](u32 pattern) {
    const u32 entry = coefficients_[pattern], level = entry >> 5 & 63, run = entry >> 11;
    const u32 length = (entry & 31) + (level != 0);  // with a level's sign bit
    return length | run << kCodeRunShift | level << kCodeLevelShift;
  };
  short_steps_.reset(new u16[1u << kShortBits]());
  long_steps_.reset(new u32[256]());
  for (u32 prefix = 0; prefix < 1u << kShortBits; ++prefix) {
    const u32 pattern = prefix << (16 - kShortBits);
    // The levels of codes this short are at most 18, so that their entries fit in 16 bits.
    if (lengths_[pattern] != 0 && lengths_[pattern] <= kShortBits) {
      short_steps_[prefix] = static_cast<u16>(step(pattern));
    }
  }
  // The first 256 patterns are those with eight leading zeros, where the codes of 13 bits and more
  // lie. The low eight bits are index enough, as no code is longer than 16 bits.
  for (u32 pattern = 0; pattern < 256; ++pattern) long_steps_[pattern] = step(pattern);
}

const VlcTable& MacroblockAddressIncrementTable() {
  // Built on the first call and kept to the end of the program, so references to it stay valid. No
  // code has more than seven leading zeros, so the zeros ahead of a start code find no entry.
  static const VlcTable table{
      E("1", 1),
      E("011", 2),
      E("010", 3),
      E("0011", 4),
      E("0010", 5),
      E("0001 1", 6),
      E("0001 0", 7),
      E("0000 111", 8),
      E("0000 110", 9),
      E("0000 1011", 10),
      E("0000 1010", 11),
      E("0000 1001", 12),
      E("0000 1000", 13),
      E("0000 0111", 14),
      E("0000 0110", 15),
      E("0000 0101 11", 16),
      E("0000 0101 10", 17),
      E("0000 0101 01", 18),
      E("0000 0101 00", 19),
      E("0000 0100 11", 20),
      E("0000 0100 10", 21),
      E("0000 0100 011", 22),
      E("0000 0100 010", 23),
      E("0000 0100 001", 24),
      E("0000 0100 000", 25),
      E("0000 0011 111", 26),
      E("0000 0011 110", 27),
      E("0000 0011 101", 28),
      E("0000 0011 100", 29),
      E("0000 0011 011", 30),
      E("0000 0011 010", 31),
      E("0000 0011 001", 32),
      E("0000 0011 000", 33),
      E("0000 0001 111", kMbStuffing),
      E("0000 0001 000", kMbEscape),
  };
  return table;
}

namespace {

const VlcTable& ITypes() {
  static const VlcTable table{E("1", kMbIntra), E("01", kMbQuant | kMbIntra)};
  return table;
}

const VlcTable& PTypes() {
  // Code 01 has kMbPattern without kMbForward: DecodeSlice then predicts through PredictZero and
  // decodes no vector. Code 001 is the opposite, a vector with no blocks coded.
  static const VlcTable table{
      E("1", kMbForward | kMbPattern),
      E("01", kMbPattern),
      E("001", kMbForward),
      E("0001 1", kMbIntra),
      E("0001 0", kMbQuant | kMbForward | kMbPattern),
      E("0000 1", kMbQuant | kMbPattern),
      E("0000 01", kMbQuant | kMbIntra),
  };
  return table;
}

const VlcTable& BTypes() {
  constexpr i32 kBoth = kMbForward | kMbBackward;
  // Each non-intra entry names at least one direction, so a coded non-intra macroblock does not
  // leave b_flags in DecodeSlice empty, and skipped ones after it have directions to repeat.
  static const VlcTable table{
      E("10", kBoth),
      E("11", kBoth | kMbPattern),
      E("010", kMbBackward),
      E("011", kMbBackward | kMbPattern),
      E("0010", kMbForward),
      E("0011", kMbForward | kMbPattern),
      E("0001 1", kMbIntra),
      E("0001 0", kMbQuant | kBoth | kMbPattern),
      E("0000 11", kMbQuant | kMbForward | kMbPattern),
      E("0000 10", kMbQuant | kMbBackward | kMbPattern),
      E("0000 01", kMbQuant | kMbIntra),
  };
  return table;
}

const VlcTable& DTypes() {
  static const VlcTable table{E("1", kMbIntra)};
  return table;
}

}  // namespace

const VlcTable& MacroblockTypeTable(i32 picture_coding_type) {
  // The comma expression makes all four tables on the first call, whatever type is asked for, so
  // the first B picture does not stop to build one. The static makes it happen once, and C++
  // guards that across threads.
  static const bool built = (ITypes(), PTypes(), BTypes(), DTypes(), true);
  (void)built;
  switch (picture_coding_type) {
    case 2: return PTypes();
    case 3: return BTypes();
    case 4: return DTypes();
    default: return ITypes();
  }
}

const VlcTable& CodedBlockPatternTable() {
  // Each value is a mask that DecodeBlocks reads from bit 5 down: 60 is the four luma blocks, 32
  // the first alone and 1 the last chroma block. Pattern 0 has a code of its own, so a failed
  // lookup is told by length 0 and not by the value.
  static const VlcTable table{
      E("111", 60),         E("1101", 4),         E("1100", 8),         E("1011", 16),
      E("1010", 32),        E("1001 1", 12),      E("1001 0", 48),      E("1000 1", 20),
      E("1000 0", 40),      E("0111 1", 28),      E("0111 0", 44),      E("0110 1", 52),
      E("0110 0", 56),      E("0101 1", 1),       E("0101 0", 61),      E("0100 1", 2),
      E("0100 0", 62),      E("0011 11", 24),     E("0011 10", 36),     E("0011 01", 3),
      E("0011 00", 63),     E("0010 111", 5),     E("0010 110", 9),     E("0010 101", 17),
      E("0010 100", 33),    E("0010 011", 6),     E("0010 010", 10),    E("0010 001", 18),
      E("0010 000", 34),    E("0001 1111", 7),    E("0001 1110", 11),   E("0001 1101", 19),
      E("0001 1100", 35),   E("0001 1011", 13),   E("0001 1010", 49),   E("0001 1001", 21),
      E("0001 1000", 41),   E("0001 0111", 14),   E("0001 0110", 50),   E("0001 0101", 22),
      E("0001 0100", 42),   E("0001 0011", 15),   E("0001 0010", 51),   E("0001 0001", 23),
      E("0001 0000", 43),   E("0000 1111", 25),   E("0000 1110", 37),   E("0000 1101", 26),
      E("0000 1100", 38),   E("0000 1011", 29),   E("0000 1010", 45),   E("0000 1001", 53),
      E("0000 1000", 57),   E("0000 0111", 30),   E("0000 0110", 46),   E("0000 0101", 54),
      E("0000 0100", 58),   E("0000 0011 1", 31), E("0000 0011 0", 47), E("0000 0010 1", 55),
      E("0000 0010 0", 59), E("0000 0001 1", 27), E("0000 0001 0", 39), E("0000 0000 1", 0),
  };
  return table;
}

const VlcTable& MotionCodeTable() {
  // Just magnitudes, 0 to 16. In the stream a sign bit follows each one but 0, so whoever decodes
  // a vector has to read it separately.
  static const VlcTable table{
      E("1", 0),
      E("01", 1),
      E("001", 2),
      E("0001", 3),
      E("0000 11", 4),
      E("0000 101", 5),
      E("0000 100", 6),
      E("0000 011", 7),
      E("0000 0101 1", 8),
      E("0000 0101 0", 9),
      E("0000 0100 1", 10),
      E("0000 0100 01", 11),
      E("0000 0100 00", 12),
      E("0000 0011 11", 13),
      E("0000 0011 10", 14),
      E("0000 0011 01", 15),
      E("0000 0011 00", 16),
  };
  return table;
}

const VlcTable& DcSizeLuminanceTable() {
  // The value is the number of bits of the DC difference that follow, not the difference itself.
  // The codes fill the code space completely, nine ones included, so every 16-bit pattern meets an
  // entry.
  static const VlcTable table{
      E("100", 0),      E("00", 1),        E("01", 2),           E("101", 3),
      E("110", 4),      E("1110", 5),      E("1111 0", 6),       E("1111 10", 7),
      E("1111 110", 8), E("1111 1110", 9), E("1111 1111 0", 10), E("1111 1111 1", 11),
  };
  return table;
}

const VlcTable& DcSizeChrominanceTable() {
  // Sizes 0 to 11 as for luma, but with the shortest codes on the smallest sizes: size 0 takes 2
  // bits here and 3 there. This set fills the code space as well.
  static const VlcTable table{
      E("00", 0),
      E("01", 1),
      E("10", 2),
      E("110", 3),
      E("1110", 4),
      E("1111 0", 5),
      E("1111 10", 6),
      E("1111 110", 7),
      E("1111 1110", 8),
      E("1111 1111 0", 9),
      E("1111 1111 10", 10),
      E("1111 1111 11", 11),
  };
  return table;
}

const VlcTable& DctTableZero() {
  // Levels carry no sign; the bit after the code does. As 10 ends a block, run 0, level 1 is 11
  // here, and DecodeBlock handles a shorter form of it for the first non-intra coefficient itself.
  static const VlcTable table{{
                                  E("10", kDctEndOfBlock),
                                  E("11", RL(0, 1)),
                                  E("011", RL(1, 1)),
                                  E("0100", RL(0, 2)),
                                  E("0101", RL(2, 1)),
                                  E("0010 1", RL(0, 3)),
                                  E("0011 1", RL(3, 1)),
                                  E("0011 0", RL(4, 1)),
                                  E("0001 10", RL(1, 2)),
                                  E("0001 11", RL(5, 1)),
                                  E("0001 01", RL(6, 1)),
                                  E("0001 00", RL(7, 1)),
                                  E("0000 110", RL(0, 4)),
                                  E("0000 100", RL(2, 2)),
                                  E("0000 111", RL(8, 1)),
                                  E("0000 101", RL(9, 1)),
                                  E("0000 01", kDctEscape),
                                  E("0010 0110", RL(0, 5)),
                                  E("0010 0001", RL(0, 6)),
                                  E("0010 0101", RL(1, 3)),
                                  E("0010 0100", RL(3, 2)),
                                  E("0010 0111", RL(10, 1)),
                                  E("0010 0011", RL(11, 1)),
                                  E("0010 0010", RL(12, 1)),
                                  E("0010 0000", RL(13, 1)),
                                  E("0000 0010 10", RL(0, 7)),
                                  E("0000 0011 00", RL(1, 4)),
                                  E("0000 0010 11", RL(2, 3)),
                                  E("0000 0011 11", RL(4, 2)),
                                  E("0000 0010 01", RL(5, 2)),
                                  E("0000 0011 10", RL(14, 1)),
                                  E("0000 0011 01", RL(15, 1)),
                                  E("0000 0010 00", RL(16, 1)),
                                  E("0000 0001 1101", RL(0, 8)),
                                  E("0000 0001 1000", RL(0, 9)),
                                  E("0000 0001 0011", RL(0, 10)),
                                  E("0000 0001 0000", RL(0, 11)),
                                  E("0000 0001 1011", RL(1, 5)),
                                  E("0000 0001 0100", RL(2, 4)),
                                  E("0000 0000 1101 0", RL(0, 12)),
                                  E("0000 0000 1100 1", RL(0, 13)),
                                  E("0000 0000 1100 0", RL(0, 14)),
                                  E("0000 0000 1011 1", RL(0, 15)),
                                  GV2_LONG_DCT_CODES,
                              },
                              true};
  return table;
}

const VlcTable& DctTableOne() {
  // Chosen in DecodeBlock for the intra coefficients of MPEG-2 when intra_vlc_format_ is set.
  // Larger levels at run 0 are cheaper: RL(0, 8) takes 7 bits against 12 in DctTableZero.
  static const VlcTable table{
      {
          E("0110", kDctEndOfBlock),   E("10", RL(0, 1)),           E("010", RL(1, 1)),
          E("110", RL(0, 2)),          E("0010 1", RL(2, 1)),       E("0111", RL(0, 3)),
          E("0011 1", RL(3, 1)),       E("0001 10", RL(4, 1)),      E("0011 0", RL(1, 2)),
          E("0001 11", RL(5, 1)),      E("0000 110", RL(6, 1)),     E("0000 100", RL(7, 1)),
          E("1110 0", RL(0, 4)),       E("0000 111", RL(2, 2)),     E("0000 101", RL(8, 1)),
          E("1111 000", RL(9, 1)),     E("0000 01", kDctEscape),    E("1110 1", RL(0, 5)),
          E("0001 01", RL(0, 6)),      E("1111 001", RL(1, 3)),     E("0010 0110", RL(3, 2)),
          E("1111 010", RL(10, 1)),    E("0010 0001", RL(11, 1)),   E("0010 0101", RL(12, 1)),
          E("0010 0100", RL(13, 1)),   E("0001 00", RL(0, 7)),      E("0010 0111", RL(1, 4)),
          E("1111 1100", RL(2, 3)),    E("1111 1101", RL(4, 2)),    E("0000 0010 0", RL(5, 2)),
          E("0000 0010 1", RL(14, 1)), E("0000 0011 1", RL(15, 1)), E("0000 0011 01", RL(16, 1)),
          E("1111 011", RL(0, 8)),     E("1111 100", RL(0, 9)),     E("0010 0011", RL(0, 10)),
          E("0010 0010", RL(0, 11)),   E("0010 0000", RL(1, 5)),    E("0000 0011 00", RL(2, 4)),
          E("1111 1010", RL(0, 12)),   E("1111 1011", RL(0, 13)),   E("1111 1110", RL(0, 14)),
          E("1111 1111", RL(0, 15)),   GV2_LONG_DCT_CODES,
      },
      true};
  return table;
}

#undef GV2_LONG_DCT_CODES

// Maps scan position to raster position, row x 8 + column: scan position 2 is 8, the start of the
// second row. Each number from 0 to 63 occurs once; a repeated one would leave another coefficient
// out of reach.
const std::array<u8, 64> kZigzagScan{
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63,
};

// This order runs down the columns first, its second place being 8 and not 1, which suits the
// strong vertical frequencies of interlaced pictures.
const std::array<u8, 64> kAlternateScan{
    0,  8,  16, 24, 1,  9,  2,  10, 17, 25, 32, 40, 48, 56, 57, 49, 41, 33, 26, 18, 3,  11,
    4,  12, 19, 27, 34, 42, 50, 58, 35, 43, 51, 59, 20, 28, 5,  13, 6,  14, 21, 29, 36, 44,
    52, 60, 37, 45, 53, 61, 22, 30, 7,  15, 23, 31, 38, 46, 54, 62, 39, 47, 55, 63,
};

// Weights in rows of eight, from 8 at DC to 83 at the highest frequency. They are not symmetric:
// row 1, column 3 has 24 and row 3, column 1 has 22, so rows and columns cannot be exchanged.
const std::array<u8, 64> kDefaultIntraMatrix{
    8,  16, 19, 22, 26, 27, 29, 34, 16, 16, 22, 24, 27, 29, 34, 37, 19, 22, 26, 27, 29, 34,
    34, 38, 22, 22, 26, 27, 29, 34, 37, 40, 22, 26, 27, 29, 32, 35, 40, 48, 26, 27, 29, 32,
    35, 40, 48, 58, 26, 27, 29, 34, 38, 46, 56, 69, 27, 29, 35, 38, 46, 56, 69, 83,
};

// Steps widen with the code: by 1 up to 8, by 2 up to 24, by 4 up to 56 and by 8 up to 112. Entry
// 0 is 0, which SetQuantiserScale turns into 2.
const std::array<u8, 32> kNonLinearQuantiserScale{
    0,  1,  2,  3,  4,  5,  6,  7,  8,  10, 12, 14, 16, 18, 20,  22,
    24, 28, 32, 36, 40, 44, 48, 52, 56, 64, 72, 80, 88, 96, 104, 112,
};

void BuildIdctBasis(IdctBasis& basis) {
  // Frequency 0 needs 1 / sqrt(8), about 0.3536, where the others have half a cosine; with that
  // the basis is orthonormal and its transpose undoes it.
  const double first = 1 / std::sqrt(8.0);
  for (int x = 0; x < 8; ++x) {
    for (int u = 0; u < 8; ++u) {
      double entry = first;
      if (u != 0) {
        const double angle = static_cast<double>((2 * x + 1) * u) * std::numbers::pi / 16;
        entry = 0.5 * std::cos(angle);
      }
      // The same number goes into both layouts, so that a loop can run along either index through
      // contiguous memory. The two have to stay transposes of each other.
      basis.by_sample[x][u] = entry;
      basis.by_frequency[u][x] = entry;
    }
  }
}

const IdctBasis& SharedIdctBasis() {
  static const IdctBasis basis = [] {
    IdctBasis built;
    BuildIdctBasis(built);
    return built;
  }();
  return basis;
}

}  // namespace ps2host
