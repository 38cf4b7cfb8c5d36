/*
 * Sorts the operations of an instruction pair into kinds and works out which VF lanes the pair
 * reads and writes. The PairInfo constructor first takes the kinds from the opcodes, then derives
 * the writes from the kinds, and last gathers the reads of both words into one short list. Only VF
 * registers are recorded: integer registers, the accumulator and the flags do not appear in the
 * lanes.
 */
#include "runtime/vu/isa/pair_info.h"

namespace ps2host::vu {
namespace {

// VF0 and an empty mask both give the empty value, so callers need only test Empty().
constexpr VfLanes Register(u32 reg, LaneMask lanes) {
  return reg == 0 || lanes == 0 ? VfLanes{} : VfLanes{reg, lanes};
}

// `first` must be a multiple of four. With kMaxBc, 0x10, the codes 0x10 to 0x13 match, whatever
// their broadcast lane.
constexpr bool InGroupOfFour(UpperOp op, UpperOp first) {
  return (static_cast<u32>(op) & ~3u) == static_cast<u32>(first);
}

UpperKind KindOf(UpperOp op) {
  using enum UpperOp;
  if (InGroupOfFour(op, kMaxBc) || InGroupOfFour(op, kMiniBc)) return UpperKind::kMinMax;
  if (InGroupOfFour(op, kItof)) return UpperKind::kItof;
  if (InGroupOfFour(op, kFtoi)) return UpperKind::kFtoi;
  switch (op) {
    case kMaxI:
    case kMiniI:
    case kMax:
    case kMini: return UpperKind::kMinMax;
    case kOpmsub: return UpperKind::kOpmsub;
    case kOpmula: return UpperKind::kOpmula;
    case kAbs: return UpperKind::kAbs;
    case kClip: return UpperKind::kClip;
    case kNop: return UpperKind::kNothing;
    // These two lie behind the unused code 0x22B, so the range test up to kMula below does not
    // reach them.
    case kSuba:
    case kMsuba: return UpperKind::kArithmetic;
    default: break;
  }
  // In the first table the codes after kMini do nothing, while in the extended table a code
  // without a name goes to the fallback.
  if (op < kAddaBc) return op <= kMini ? UpperKind::kArithmetic : UpperKind::kNothing;
  return op <= kMula ? UpperKind::kArithmetic : UpperKind::kFallback;
}

struct SourceLanes {
  LaneMask s = 0;
  LaneMask t = 0;
};

SourceLanes UpperSources(UpperWord word, UpperKind kind) {
  const LaneMask dest = word.Dest();
  switch (kind) {
    case UpperKind::kNothing: return {};
    case UpperKind::kOpmula:
    case UpperKind::kOpmsub: return {kXyz, kXyz};
    case UpperKind::kClip: return {kXyz, kW};
    case UpperKind::kItof:
    case UpperKind::kFtoi:
    case UpperKind::kAbs: return {dest, 0};
    default: break;
  }
  // Both tables list the broadcast forms first, then those with Q or I, then the vector forms.
  const auto form = static_cast<UpperOp>(static_cast<u32>(word.Op()) & kTableIndexMask);
  if (form < UpperOp::kMulQ) return {dest, LaneBit(word.BroadcastLane())};
  return {dest, form < UpperOp::kAdd ? 0 : dest};
}

// Operations that touch only integer registers or memory on the reading side, such as LQ, ISW and
// MFIR, take the empty default.
SourceLanes LowerSources(LowerWord word, LowerOp op) {
  using enum LowerOp;
  const LaneMask dest = word.Dest();
  switch (op) {
    case kSq:
    case kSqi:
    case kSqd:
    case kMove: return {dest, 0};
    // Each lane is taken from the next one, and w from x. A dest of x and w, 9, gives 8 | 4, so x
    // and y are read.
    case kMr32: return {(dest & kW) << 3 | dest >> 1, 0};
    case kDiv:
    case kRsqrt: return {LaneBit(word.SLane()), LaneBit(word.TLane())};
    case kSqrt: return {0, LaneBit(word.TLane())};
    case kMtir:
    case kRinit:
    case kRxor:
    case kEsqrt:
    case kErsqrt:
    case kErcpr:
    case kEsin:
    case kEatan:
    case kEexp: return {LaneBit(word.SLane()), 0};
    case kEsadd:
    case kErsadd:
    case kEleng:
    case kErleng: return {kXyz, 0};
    case kEatanxy: return {kX | kY, 0};
    case kEatanxz: return {kX | kZ, 0};
    case kEsum: return {kXyzw, 0};
    default: return {};
  }
}

VfLanes UpperWrite(UpperWord word, UpperKind kind) {
  switch (kind) {
    case UpperKind::kArithmetic:
    // The extended forms put their result in the accumulator, so they write no VF register.
    case UpperKind::kMinMax: return word.IsExtended() ? VfLanes{} : Register(word.D(), word.Dest());
    case UpperKind::kOpmsub: return Register(word.D(), word.Dest() & kXyz);
    case UpperKind::kItof:
    case UpperKind::kFtoi:
    case UpperKind::kAbs: return Register(word.T(), word.Dest());
    default: return {};
  }
}

VfLanes LowerWrite(LowerWord word, LowerKind kind) {
  const bool writes =
      kind == LowerKind::kLoad || kind == LowerKind::kMove || kind == LowerKind::kStaged;
  // A staged code counts as a write of T even where it has no name, since the kind does not tell
  // these codes apart.
  return writes ? Register(word.T(), word.Dest()) : VfLanes{};
}

}  // namespace

LowerKind KindOf(LowerOp op) {
  using enum LowerOp;
  switch (op) {
    case kLq:
    case kLqi:
    case kLqd:
    case kMfp: return LowerKind::kLoad;
    case kSq:
    case kSqi:
    case kSqd:
    case kIsw:
    case kIswr: return LowerKind::kStore;
    case kMove:
    case kMr32:
    case kMfir: return LowerKind::kMove;
    case kIlw:
    case kIlwr:
    case kIaddiu:
    case kIsubiu:
    case kIadd:
    case kIsub:
    case kIaddi:
    case kIand:
    case kIor:
    case kMtir:
    case kXtop:
    case kXitop: return LowerKind::kInteger;
    case kFmeq:
    case kFmand:
    case kFmor: return LowerKind::kMacFlags;
    case kFseq:
    case kFsset:
    case kFsand:
    case kFsor: return LowerKind::kStatusFlags;
    case kFceq:
    case kFcset:
    case kFcand:
    case kFcor:
    case kFcget: return LowerKind::kClipFlags;
    case kB:
    case kBal:
    case kJr:
    case kJalr:
    case kIbeq:
    case kIbne:
    case kIbltz:
    case kIbgtz:
    case kIblez:
    case kIbgez: return LowerKind::kBranch;
    case kDiv:
    case kSqrt:
    case kRsqrt:
    case kWaitq: return LowerKind::kQUnit;
    case kXgkick: return LowerKind::kKick;
    default: break;
  }
  // WAITP has a latency of 0 and must be named. DIV, SQRT and RSQRT have latencies too, but have
  // already returned as kQUnit above.
  if (op == kWaitp || ResultLatency(op) != 0) return LowerKind::kPUnit;
  return static_cast<u32>(op) < kSpecialTable ? LowerKind::kNothing : LowerKind::kStaged;
}

// The members are initialized in the order of their declaration, so the kinds must stay declared
// behind the words and before the writes that use them.
PairInfo::PairInfo(InstructionPair words)
    : upper(words.upper),
      lower(words.lower),
      lower_op(words.LowerOperation()),
      upper_kind(KindOf(upper.Op())),
      lower_kind(KindOf(lower_op)),
      upper_write(UpperWrite(upper, upper_kind)),
      lower_write(LowerWrite(lower, lower_kind)) {
  const SourceLanes of_upper = UpperSources(upper, upper_kind);
  const SourceLanes of_lower = LowerSources(lower, lower_op);
  for (const VfLanes read : {Register(upper.S(), of_upper.s), Register(upper.T(), of_upper.t),
                             Register(lower.S(), of_lower.s), Register(lower.T(), of_lower.t)}) {
    // The list is packed, with at most two entries from each word. A register read through both S
    // and T is listed twice, and FindStallChecks leaves out the repeated lanes.
    if (!read.Empty()) reads[read_count++] = read;
  }
}

}  // namespace ps2host::vu
