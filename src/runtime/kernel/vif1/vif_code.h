// The 32-bit codes of a VIF packet, for reading packets and for building them. Any thread.
//
//   const u32 packet[] = {VifCode::Stcycl(4, 4), VifCode::Unpack(UnpackFormat::kV4_32, 0x10, 1),
//                         x, y, z, w, VifCode::Mscal(0)};
#pragma once

#include "base/types.h"

namespace ps2host {

enum class VifCommand : u8 {
  kNop = 0x00,
  kStcycl = 0x01,
  kOffset = 0x02,
  kBase = 0x03,
  kItop = 0x04,
  kStmod = 0x05,
  kMskpath3 = 0x06,
  kMark = 0x07,
  kFlushe = 0x10,
  kFlush = 0x11,
  kFlusha = 0x13,
  kMscal = 0x14,
  kMscalf = 0x15,
  kMscnt = 0x17,
  kStmask = 0x20,
  kStrow = 0x30,
  kStcol = 0x31,
  kMpg = 0x4A,
  kDirect = 0x50,
  kDirecthl = 0x51,
  kUnpack = 0x60,  // to 0x7F: the low five bits are the mask flag and the format
};

// Elements in a vector, then bits in an element. 0x3, 0x7 and 0xB name no format.
enum class UnpackFormat : u8 {
  kS_32 = 0x0,
  kS_16 = 0x1,
  kS_8 = 0x2,
  kV2_32 = 0x4,
  kV2_16 = 0x5,
  kV2_8 = 0x6,
  kV3_32 = 0x8,
  kV3_16 = 0x9,
  kV3_8 = 0xA,
  kV4_32 = 0xC,
  kV4_16 = 0xD,
  kV4_8 = 0xE,
  kV4_5 = 0xF,
};

constexpr u32 ElementCount(UnpackFormat format) { return (static_cast<u32>(format) >> 2) + 1; }
constexpr u32 ElementBits(UnpackFormat format) { return 32 >> (static_cast<u32>(format) & 3); }
constexpr u32 VectorBits(UnpackFormat format) { return ElementCount(format) * ElementBits(format); }
constexpr bool IsDefined(UnpackFormat format) {
  return ElementBits(format) >= 8 || format == UnpackFormat::kV4_5;
}

// What UNPACK does with the ROW registers (STMOD). Mode 3 acts as kNormal.
enum class UnpackMode : u8 { kNormal, kOffset, kDifference };

struct UnpackOptions {
  bool masked = false;       // m: the MASK register applies
  bool zero_extend = false;  // usn: 8- and 16-bit elements have no sign
  bool add_tops = false;     // FLG: the address counts from TOPS
};

struct VifCode {
  u32 word = 0;

  constexpr operator u32() const { return word; }

  constexpr u32 Immediate() const { return word & 0xFFFF; }
  constexpr u32 Num() const { return (word >> 16) & 0xFF; }
  constexpr u32 Cmd() const { return (word >> 24) & 0x7F; }
  constexpr bool Interrupt() const { return (word & kInterruptBit) != 0; }
  constexpr bool IsUnpack() const { return Cmd() >= static_cast<u32>(VifCommand::kUnpack); }
  constexpr VifCommand Command() const {
    return IsUnpack() ? VifCommand::kUnpack : static_cast<VifCommand>(Cmd());
  }

  // STCYCL
  constexpr u32 CycleLength() const { return word & 0xFF; }
  constexpr u32 WriteLength() const { return (word >> 8) & 0xFF; }
  // OFFSET, BASE, ITOP and UNPACK: in quadwords
  constexpr u32 DataAddress() const { return word & kDataAddressMask; }
  // STMOD
  constexpr UnpackMode Mode() const { return static_cast<UnpackMode>(word & 3); }
  // MSKPATH3
  constexpr bool MasksPath3() const { return (word & kPath3MaskBit) != 0; }
  // MSCAL, MSCALF and MPG: in bytes
  constexpr u32 MicroAddress() const { return Immediate() * 8; }
  // MPG: instruction pairs; UNPACK: vectors written
  constexpr u32 Count() const { return Num() != 0 ? Num() : 0x100; }
  // DIRECT and DIRECTHL
  constexpr u32 DirectQuadwords() const { return Immediate() != 0 ? Immediate() : 0x10000; }
  // UNPACK
  constexpr UnpackFormat Format() const { return static_cast<UnpackFormat>(Cmd() & 0xF); }
  constexpr UnpackOptions Options() const {
    return {.masked = (word & kMaskedBit) != 0,
            .zero_extend = (word & kZeroExtendBit) != 0,
            .add_tops = (word & kAddTopsBit) != 0};
  }

  // The words that follow this code. Only UNPACK depends on the CYCLE register's `cl` and `wl`.
  constexpr u32 DataWords(u32 cl, u32 wl) const {
    switch (Command()) {
      case VifCommand::kStmask: return 1;
      case VifCommand::kStrow:
      case VifCommand::kStcol: return 4;
      case VifCommand::kMpg: return 2 * Count();
      case VifCommand::kDirect:
      case VifCommand::kDirecthl: return 4 * DirectQuadwords();
      case VifCommand::kUnpack: return (DataVectors(cl, wl) * VectorBits(Format()) + 31) / 32;
      default: return 0;
    }
  }

  // A filling write (cl < wl) takes only the first `cl` of every `wl` vectors from the packet.
  constexpr u32 DataVectors(u32 cl, u32 wl) const {
    if (cl >= wl) return Count();
    const u32 rest = Count() % wl;
    return cl * (Count() / wl) + (rest < cl ? rest : cl);
  }

  static constexpr VifCode Make(VifCommand command, u32 immediate = 0, u32 num = 0) {
    return {static_cast<u32>(command) << 24 | (num & 0xFF) << 16 | (immediate & 0xFFFF)};
  }
  static constexpr VifCode Nop() { return Make(VifCommand::kNop); }
  static constexpr VifCode Stcycl(u32 cl, u32 wl) {
    return Make(VifCommand::kStcycl, wl << 8 | (cl & 0xFF));
  }
  static constexpr VifCode Offset(u32 quadwords) { return Make(VifCommand::kOffset, quadwords); }
  static constexpr VifCode Base(u32 quadword) { return Make(VifCommand::kBase, quadword); }
  static constexpr VifCode Itop(u32 value) { return Make(VifCommand::kItop, value); }
  static constexpr VifCode Stmod(UnpackMode mode) {
    return Make(VifCommand::kStmod, static_cast<u32>(mode));
  }
  static constexpr VifCode Mskpath3(bool masked) {
    return Make(VifCommand::kMskpath3, masked ? kPath3MaskBit : 0);
  }
  static constexpr VifCode Mark(u32 value) { return Make(VifCommand::kMark, value); }
  static constexpr VifCode Flushe() { return Make(VifCommand::kFlushe); }
  static constexpr VifCode Flush() { return Make(VifCommand::kFlush); }
  static constexpr VifCode Flusha() { return Make(VifCommand::kFlusha); }
  static constexpr VifCode Mscal(u32 address) { return Make(VifCommand::kMscal, address / 8); }
  static constexpr VifCode Mscalf(u32 address) { return Make(VifCommand::kMscalf, address / 8); }
  static constexpr VifCode Mscnt() { return Make(VifCommand::kMscnt); }
  static constexpr VifCode Stmask() { return Make(VifCommand::kStmask); }
  static constexpr VifCode Strow() { return Make(VifCommand::kStrow); }
  static constexpr VifCode Stcol() { return Make(VifCommand::kStcol); }
  static constexpr VifCode Mpg(u32 address, u32 pairs) {
    return Make(VifCommand::kMpg, address / 8, pairs);
  }
  static constexpr VifCode Direct(u32 quadwords) { return Make(VifCommand::kDirect, quadwords); }
  static constexpr VifCode Directhl(u32 quadwords) {
    return Make(VifCommand::kDirecthl, quadwords);
  }
  static constexpr VifCode Unpack(UnpackFormat format, u32 quadword, u32 vectors,
                                  UnpackOptions options = {}) {
    return {Make(VifCommand::kUnpack, quadword & kDataAddressMask, vectors).word |
            static_cast<u32>(format) << 24 | (options.masked ? kMaskedBit : 0) |
            (options.zero_extend ? kZeroExtendBit : 0) | (options.add_tops ? kAddTopsBit : 0)};
  }
  constexpr VifCode WithInterrupt() const { return {word | kInterruptBit}; }

  static constexpr u32 kDataAddressMask = 0x3FF;
  static constexpr u32 kZeroExtendBit = 1u << 14;
  static constexpr u32 kAddTopsBit = 1u << 15;
  static constexpr u32 kPath3MaskBit = 1u << 15;
  static constexpr u32 kMaskedBit = 1u << 28;
  static constexpr u32 kInterruptBit = 1u << 31;
};

}  // namespace ps2host
