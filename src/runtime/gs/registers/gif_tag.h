// The GIF tag, which opens every GIF packet and says what its data is. Pure; any thread.
#pragma once

#include <array>
#include <initializer_list>

#include "runtime/gs/registers/fields.h"

namespace ps2host::gs {

inline constexpr u32 kWordsPerQuadword = 4;

// The source address of GIF data that does not come from guest memory.
inline constexpr u32 kNoSourceAddress = 0xFFFFFFFF;

// The 128 bits in which GIF data travels.
struct Quadword {
  u64 lo = 0;
  u64 hi = 0;

  static constexpr Quadword FromWords(u32 w0, u32 w1, u32 w2, u32 w3) {
    return {w0 | u64{w1} << 32, w2 | u64{w3} << 32};
  }
  static constexpr Quadword Load(const u32* words) {
    return FromWords(words[0], words[1], words[2], words[3]);
  }
  constexpr u32 Word(u32 index) const {
    return static_cast<u32>((index < 2 ? lo : hi) >> (index % 2 * 32));
  }
  constexpr std::array<u32, kWordsPerQuadword> Words() const {
    return {Word(0), Word(1), Word(2), Word(3)};
  }
  constexpr bool operator==(const Quadword&) const = default;
};

enum class GifFormat : u8 {
  kPacked,   // A quadword for each register.
  kRegList,  // 64 bits for each register.
  kImage,    // Pixels for the running transfer.
  kDisabled  // Acts as `kImage`.
};

// A register descriptor of a tag. Up to `kXyz3` its value is the register's number.
enum class GifReg : u8 {
  kPrim,
  kRgbaq,
  kSt,
  kUv,
  kXyzf2,
  kXyz2,
  kTex0_1,
  kTex0_2,
  kClamp_1,
  kClamp_2,
  kFog,
  kReserved,
  kXyzf3,
  kXyz3,
  kAddressData,  // A+D: the quadword names its own register.
  kNop,
};

constexpr bool IsVertex(GifReg reg) {
  return reg == GifReg::kXyzf2 || reg == GifReg::kXyz2 || reg == GifReg::kXyzf3 ||
         reg == GifReg::kXyz3;
}

// The REGS field for a list of descriptors.
constexpr u64 GifRegs(std::initializer_list<GifReg> descriptors) {
  u64 regs = 0;
  int shift = 0;
  for (const GifReg descriptor : descriptors) {
    regs |= static_cast<u64>(descriptor) << shift;
    shift += 4;
  }
  return regs;
}

struct GifTag {
  u32 nloop = 0;     // How often the register list repeats; for an image, its quadwords.
  bool eop = false;  // The last packet of its transfer.
  bool pre = false;  // `prim` is written to PRIM (PACKED only).
  u32 prim = 0;
  GifFormat flg = GifFormat::kPacked;
  u32 nreg = 0;  // 0 stands for 16.
  u64 regs = 0;

  static constexpr u32 kMaxRegisters = 16;
  static constexpr u32 kMaxLoops = 0x7FFF;

  static constexpr void Layout(auto& r, auto field) {
    field(r.nloop, 0, 15);
    field(r.eop, 15, 1);
    field(r.pre, 46, 1);
    field(r.prim, 47, 11);
    field(r.flg, 58, 2);
    field(r.nreg, 60, 4);
  }
  // From the tag's low 64 bits and its REGS.
  static constexpr GifTag Decode(u64 lo, u64 hi = 0) {
    GifTag tag = DecodeFields<GifTag>(lo);
    tag.regs = hi;
    return tag;
  }
  static constexpr GifTag Decode(Quadword quadword) { return Decode(quadword.lo, quadword.hi); }
  // The tag's low 64 bits; the high ones are `regs`.
  constexpr u64 Encode() const { return EncodeFields(*this); }
  constexpr Quadword ToQuadword() const { return {Encode(), regs}; }

  constexpr u32 RegisterCount() const { return nreg == 0 ? kMaxRegisters : nreg; }
  constexpr GifReg Descriptor(u32 index) const {
    return static_cast<GifReg>((regs >> (4 * index)) & 0xF);
  }
  constexpr bool IsImage() const { return flg == GifFormat::kImage || flg == GifFormat::kDisabled; }

  // How many positions one loop of PACKED data holds; 0 for the other formats.
  constexpr u32 VerticesPerLoop() const {
    if (flg != GifFormat::kPacked) return 0;
    u32 count = 0;
    for (u32 i = 0; i < RegisterCount(); ++i) count += IsVertex(Descriptor(i)) ? 1 : 0;
    return count;
  }

  // How many quadwords follow the tag.
  constexpr u32 DataQuadwords() const {
    if (IsImage()) return nloop;
    const u32 registers = nloop * RegisterCount();
    return flg == GifFormat::kPacked ? registers : (registers + 1) / 2;
  }
};

}  // namespace ps2host::gs
