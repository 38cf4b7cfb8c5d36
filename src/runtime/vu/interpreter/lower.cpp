/*
 * Runs the lower half of a pair, dispatched on its kind. VF results, and whatever the macro
 * executor does to the control registers for a staged move, wait in `deferred`; integer results,
 * stores and flag settings take effect at once. Q and P results go to the pipeline with their
 * latency. The upper half has not run yet, so VF operands read here are the old ones.
 */
#include "runtime/vu/interpreter/lower.h"

#include <utility>

#include "runtime/core/cop2.h"
#include "runtime/vu/interpreter/efu.h"
#include "runtime/vu/vu.h"

namespace ps2host::vu {
namespace {

using enum LowerOp;

constexpr VuVector Splat(u32 value) { return {value, value, value, value}; }

const VuVector& ReadMemory(Vu& unit, u32 address, LaneMask lanes) {
  // The observer receives the address after masking, in quadwords, so aliases of one location look
  // the same to it.
  if (unit.observer != nullptr) unit.observer->Read(address & unit.data_mask, lanes);
  return unit.Quadword(address);
}

void WriteMemory(Vu& unit, u32 address, const VuVector& value, LaneMask lanes) {
  // Reported before the copy, while memory still holds the old lanes.
  if (unit.observer != nullptr) unit.observer->Write(address & unit.data_mask, lanes);
  CopyLanes(unit.Quadword(address), value, lanes);
}

// The quadword that a load or store reaches through VI[base], which it may step.
u32 AddressOf(Vu& unit, const PairInfo& pair, u32 base) {
  // Counted in quadwords. With 5 in the base register, LQI accesses 5 and leaves 6, while LQD
  // accesses 4 and leaves 4.
  const u32 address = unit.Vi(base);
  switch (pair.lower_op) {
    case kLqi:
    case kSqi: unit.SetVi(base, address + 1); return address;
    case kLqd:
    // Reads the register back, so that the access uses the value it holds after the step.
    case kSqd: unit.SetVi(base, address - 1); return unit.Vi(base);
    case kIlwr:
    case kIswr: return address;
    // A negative offset works by unsigned wraparound: 5 plus -2 gives 3.
    default: return address + static_cast<u32>(pair.lower.Imm11());
  }
}

VuVector Load(Vu& unit, const PairInfo& pair) {
  // P is copied to all lanes; Commit later keeps those in the write mask.
  if (pair.lower_op == kMfp) return Splat(unit.p);
  // The whole quadword is returned, and the lanes passed here serve the observer.
  return ReadMemory(unit, AddressOf(unit, pair, pair.lower.S()), pair.lower.Dest());
}

void Store(Vu& unit, const PairInfo& pair) {
  const LowerWord word = pair.lower;
  if (pair.lower_op == kIsw || pair.lower_op == kIswr) {
    // Integer stores take the base from S and the value from T; the vector stores below have these
    // the other way round.
    WriteMemory(unit, AddressOf(unit, pair, word.S()), Splat(unit.Vi(word.T())), word.Dest());
  } else {
    WriteMemory(unit, AddressOf(unit, pair, word.T()), unit.regs.vf[word.S()], word.Dest());
  }
}

void LoadInteger(Vu& unit, const PairInfo& pair) {
  const LowerWord word = pair.lower;
  // With no lane selected there is nothing to load, so the observer sees no read either.
  if (word.Dest() == 0) return;
  const u32 lane = FirstLane(word.Dest());
  unit.SetVi(word.T(), ReadMemory(unit, AddressOf(unit, pair, word.S()), LaneBit(lane))[lane]);
}

void Integer(Vu& unit, const PairInfo& pair) {
  const LowerWord word = pair.lower;
  // Both operands are read before any SetVi, so the destination may be one of them.
  const u32 s = unit.Vi(word.S());
  const u32 t = unit.Vi(word.T());
  switch (pair.lower_op) {
    case kIadd: return unit.SetVi(word.D(), s + t);
    case kIsub: return unit.SetVi(word.D(), s - t);
    case kIand: return unit.SetVi(word.D(), s & t);
    case kIor: return unit.SetVi(word.D(), s | t);
    case kIaddi: return unit.SetVi(word.T(), s + static_cast<u32>(word.Imm5()));
    case kIaddiu: return unit.SetVi(word.T(), s + word.Imm15());
    case kIsubiu: return unit.SetVi(word.T(), s - word.Imm15());
    case kMtir: return unit.SetVi(word.T(), unit.regs.vf[word.S()][word.SLane()]);
    case kXtop: return unit.SetVi(word.T(), unit.top);
    case kXitop: return unit.SetVi(word.T(), unit.itop);
    default: return LoadInteger(unit, pair);
  }
}

// Tests read the flags in `unit.flags`, which can lag behind the newest ones in
// `pipeline.current`. The clip comparisons put their result in VI1.
void Flags(Vu& unit, const PairInfo& pair) {
  const LowerWord word = pair.lower;
  const u32 mac = unit.flags.mac & 0xFFFF;
  const u32 status = unit.flags.status & VuFlags::kStatusMask;
  const u32 clip = unit.flags.clip & VuFlags::kClipMask;
  switch (pair.lower_op) {
    case kFceq: return unit.SetVi(1, clip == word.Imm24());
    case kFcand: return unit.SetVi(1, (clip & word.Imm24()) != 0);
    // Gives 1 when the immediate supplies every clip bit that is clear.
    case kFcor: return unit.SetVi(1, (clip | word.Imm24()) == VuFlags::kClipMask);
    case kFcget: return unit.SetVi(word.T(), clip & VuFlags::kClipLastTwo);
    case kFseq: return unit.SetVi(word.T(), status == word.Imm12());
    case kFsand: return unit.SetVi(word.T(), status & word.Imm12());
    case kFsor: return unit.SetVi(word.T(), (status | word.Imm12()) == VuFlags::kStatusMask);
    case kFmeq: return unit.SetVi(word.T(), mac == unit.Vi(word.S()));
    case kFmand: return unit.SetVi(word.T(), mac & unit.Vi(word.S()));
    case kFmor: return unit.SetVi(word.T(), mac | unit.Vi(word.S()));
    // Both copies are set: the tests see the value at once, and the next CLIP shifts its
    // judgements into it.
    case kFcset: unit.flags.clip = unit.pipeline.current.clip = word.Imm24(); return;
    default:
      // Replaces the settable bits with those of the immediate and keeps the others, in both the
      // visible and the newest status.
      for (u32* set : {&unit.flags.status, &unit.pipeline.current.status}) {
        *set = (*set & VuFlags::kStatusMask & ~VuFlags::kStatusSettable) |
               (word.Imm12() & VuFlags::kStatusSettable);
      }
  }
}

// Compares as signed 16-bit values, so 0xFFFF counts as -1 and takes IBLTZ. Unconditional branches
// fall to the default.
bool IsTaken(LowerOp op, i16 s, i16 t) {
  switch (op) {
    case kIbeq: return s == t;
    case kIbne: return s != t;
    case kIbltz: return s < 0;
    case kIbgtz: return s > 0;
    case kIblez: return s <= 0;
    case kIbgez: return s >= 0;
    default: return true;
  }
}

u32 Branch(Vu& unit, const PairInfo& pair, u32 pc) {
  const LowerWord word = pair.lower;
  const u32 s = unit.Vi(word.S());
  if (!IsTaken(pair.lower_op, static_cast<i16>(s), static_cast<i16>(unit.Vi(word.T())))) {
    return kNoBranch;
  }
  // `s` was read before the link is written, so a JALR that uses one register for both still jumps
  // to the old value. At pc 0x10 the link is 4.
  if (pair.lower_op == kBal || pair.lower_op == kJalr) unit.SetVi(word.T(), LinkValue(pc));
  // A register holds a pair index, which is scaled to bytes; a relative target is in bytes
  // already.
  return unit.Code().Wrap(IsIndirectBranch(pair.lower_op) ? s * kPairBytes : word.BranchTarget(pc));
}

// Macro mode writes Q at once; here the result waits out its latency.
void IssueDivision(Vu& unit, const PairInfo& pair) {
  u32& q = unit.regs.vi[lifted::kVuQ];
  const u32 old_q = q;
  Cop2Macro(unit.regs, pair.lower.MacroForm());
  // Takes the new Q out of the registers and restores the old one, which stays readable until the
  // pipeline delivers the result.
  unit.pipeline.Issue(unit.pipeline.q, std::exchange(q, old_q), ResultLatency(pair.lower_op));
}

}  // namespace

u32 ExecuteLower(Vu& unit, const PairInfo& pair, u32 pc, DeferredWrite& deferred) {
  switch (pair.lower_kind) {
    case LowerKind::kNothing: break;
    case LowerKind::kLoad: deferred.Stage(pair.lower_write, Load(unit, pair)); break;
    case LowerKind::kStore: Store(unit, pair); break;
    case LowerKind::kMove:
      // A move without a target, such as the one in kNopPair, skips the executor altogether.
      if (!pair.lower_write.Empty()) deferred.StageMacro(unit.regs, pair.lower);
      break;
    case LowerKind::kStaged: deferred.StageMacro(unit.regs, pair.lower); break;
    case LowerKind::kInteger: Integer(unit, pair); break;
    case LowerKind::kMacFlags:
    case LowerKind::kStatusFlags:
    case LowerKind::kClipFlags: Flags(unit, pair); break;
    case LowerKind::kQUnit:
      // WAITQ starts nothing; its wait took place before the pair ran.
      if (pair.lower_op != kWaitq) IssueDivision(unit, pair);
      break;
    case LowerKind::kPUnit:
      if (pair.lower_op != kWaitp) IssueEfu(unit, pair.lower);
      break;
    case LowerKind::kKick: unit.XgKick(unit.Vi(pair.lower.S())); break;
    case LowerKind::kBranch: return Branch(unit, pair, pc);
  }
  return kNoBranch;
}

}  // namespace ps2host::vu
