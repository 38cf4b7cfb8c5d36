// The operations of the vector units' two pipelines. Any thread.
//
// An enumerator's value is its encoding: the opcode tables are laid end to end, so that decoding
// needs no look-up and an encoding without a name is simply a value without an enumerator.
#pragma once

#include "base/types.h"

namespace ps2host::vu {

// Function codes 0x3C-0x3F lead to a further table, indexed by (D field << 2) | (function & 3).
inline constexpr u32 kExtendedFunction = 0x3C;
// The lower opcode whose operation is named by the function code.
inline constexpr u32 kLowerSpecialOpcode = 0x40;

inline constexpr u16 kSpecialTable = 0x100;
inline constexpr u16 kExtendedTable = 0x200;
inline constexpr u16 kTableIndexMask = 0xFF;

// A name that ends in Bc, and Itof and Ftoi, stand for four consecutive encodings.
enum class UpperOp : u16 {
  kAddBc = 0x00,
  kSubBc = 0x04,
  kMaddBc = 0x08,
  kMsubBc = 0x0C,
  kMaxBc = 0x10,
  kMiniBc = 0x14,
  kMulBc = 0x18,
  kMulQ = 0x1C,
  kMaxI,
  kMulI,
  kMiniI,
  kAddQ,
  kMaddQ,
  kAddI,
  kMaddI,
  kSubQ,
  kMsubQ,
  kSubI,
  kMsubI,
  kAdd,
  kMadd,
  kMul,
  kMax,
  kSub,
  kMsub,
  kOpmsub,
  kMini,

  kAddaBc = kExtendedTable | 0x00,
  kSubaBc = kExtendedTable | 0x04,
  kMaddaBc = kExtendedTable | 0x08,
  kMsubaBc = kExtendedTable | 0x0C,
  kItof = kExtendedTable | 0x10,
  kFtoi = kExtendedTable | 0x14,
  kMulaBc = kExtendedTable | 0x18,
  kMulaQ = kExtendedTable | 0x1C,
  kAbs,
  kMulaI,
  kClip,
  kAddaQ,
  kMaddaQ,
  kAddaI,
  kMaddaI,
  kSubaQ,
  kMsubaQ,
  kSubaI,
  kMsubaI,
  kAdda,
  kMadda,
  kMula,
  kSuba = kExtendedTable | 0x2C,
  kMsuba,
  kOpmula,
  kNop,
};

enum class LowerOp : u16 {
  kLq = 0x00,
  kSq = 0x01,
  kIlw = 0x04,
  kIsw = 0x05,
  kIaddiu = 0x08,
  kIsubiu = 0x09,
  kFceq = 0x10,
  kFcset,
  kFcand,
  kFcor,
  kFseq,
  kFsset,
  kFsand,
  kFsor,
  kFmeq,
  kFmand = 0x1A,
  kFmor,
  kFcget,
  kB = 0x20,
  kBal,
  kJr = 0x24,
  kJalr,
  kIbeq = 0x28,
  kIbne,
  kIbltz = 0x2C,
  kIbgtz,
  kIblez,
  kIbgez,
  // Not an encoding: what a pair does whose lower word is an immediate, or has an unused opcode.
  kNone = 0xFF,

  kIadd = kSpecialTable | 0x30,
  kIsub,
  kIaddi,
  kIand = kSpecialTable | 0x34,
  kIor,

  kMove = kExtendedTable | 0x30,
  kMr32,
  kLqi = kExtendedTable | 0x34,
  kSqi,
  kLqd,
  kSqd,
  kDiv,
  kSqrt,
  kRsqrt,
  kWaitq,
  kMtir,
  kMfir,
  kIlwr,
  kIswr,
  kRnext,
  kRget,
  kRinit,
  kRxor,
  kMfp = kExtendedTable | 0x64,
  kXtop = kExtendedTable | 0x68,
  kXitop,
  kXgkick = kExtendedTable | 0x6C,
  kEsadd = kExtendedTable | 0x70,
  kErsadd,
  kEleng,
  kErleng,
  kEatanxy,
  kEatanxz,
  kEsum,
  kEsqrt = kExtendedTable | 0x78,
  kErsqrt,
  kErcpr,
  kWaitp,
  kEsin,
  kEatan,
  kEexp,
};

}  // namespace ps2host::vu
