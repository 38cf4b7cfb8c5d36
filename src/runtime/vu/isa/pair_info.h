// What an instruction pair reads, writes and waits for: the one description of the pipeline's
// hazards, which the interpreter applies at run time and the JIT at compile time. Any thread.
#pragma once

#include <array>
#include <span>

#include "runtime/vu/isa/instruction.h"

namespace ps2host::vu {

// Cycles from issue until a result can be read.
inline constexpr u32 kVfLatency = 4;
inline constexpr u32 kFlagLatency = 4;
// Of DIV, SQRT, RSQRT and the EFU operations; 0 for any other. The one table of these latencies:
// the interpreter, the JIT and the natives all read it, and the natives fold it at build time.
constexpr u32 ResultLatency(LowerOp op) {
  using enum LowerOp;
  switch (op) {
    case kDiv:
    case kSqrt: return 7;
    case kRsqrt: return 13;
    case kEsadd: return 11;
    case kEsum:
    case kEsqrt:
    case kErcpr: return 12;
    case kErsadd:
    case kEleng:
    case kErsqrt: return 18;
    case kErleng: return 24;
    case kEsin: return 29;
    case kEexp: return 44;
    case kEatanxy:
    case kEatanxz:
    case kEatan: return 54;
    default: return 0;
  }
}

// Some lanes of a VF register. VF0 never takes part in a hazard, so it is always given as empty.
struct VfLanes {
  u32 reg = 0;
  LaneMask lanes = 0;

  constexpr bool Empty() const { return lanes == 0; }
  constexpr LaneMask Overlap(VfLanes other) const {
    return reg == other.reg ? lanes & other.lanes : 0;
  }
  constexpr VfLanes Without(VfLanes other) const { return {reg, lanes & ~Overlap(other)}; }
};

enum class UpperKind : u8 {
  kNothing,     // NOP and the unused function codes
  kArithmetic,  // ADD, SUB, MUL, MADD, MSUB
  kMinMax,
  kOpmula,
  kOpmsub,
  kItof,
  kFtoi,
  kAbs,
  kClip,
  kFallback,  // no upper operation: left to the COP2 executor, which may reject it
};

enum class LowerKind : u8 {
  kNothing,
  kLoad,   // LQ, LQI, LQD, MFP: always write their register
  kStore,  // SQ, SQI, SQD, ISW, ISWR
  kMove,   // MOVE, MR32, MFIR: count as a write only when they change their register
  kInteger,
  kMacFlags,
  kStatusFlags,
  kClipFlags,
  kBranch,
  kQUnit,  // DIV, SQRT, RSQRT, WAITQ
  kPUnit,  // the EFU operations and WAITP
  kKick,
  kStaged,  // the random unit and unnamed special codes: left to the COP2 executor
};

LowerKind KindOf(LowerOp op);

constexpr bool IsIndirectBranch(LowerOp op) { return op == LowerOp::kJr || op == LowerOp::kJalr; }
constexpr bool IsUnconditionalBranch(LowerOp op) {
  return op == LowerOp::kB || op == LowerOp::kBal || IsIndirectBranch(op);
}

struct PairInfo {
  PairInfo() : PairInfo(kNopPair) {}
  explicit PairInfo(InstructionPair words);

  std::span<const VfLanes> Reads() const { return {reads.data(), read_count}; }
  bool IsBranch() const { return lower_kind == LowerKind::kBranch; }
  bool SetsMacFlags() const {
    return upper_kind == UpperKind::kArithmetic || upper_kind == UpperKind::kOpmula ||
           upper_kind == UpperKind::kOpmsub || upper_kind == UpperKind::kFallback;
  }

  UpperWord upper;
  LowerWord lower;
  LowerOp lower_op;
  UpperKind upper_kind;
  LowerKind lower_kind;
  VfLanes upper_write;
  VfLanes lower_write;
  std::array<VfLanes, 4> reads{};
  u32 read_count = 0;
};

}  // namespace ps2host::vu
