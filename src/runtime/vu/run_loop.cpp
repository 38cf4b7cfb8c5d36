// A microprogram's run: which of the three engines takes it, and the control flow between pairs.
#include <atomic>
#include <cinttypes>
#include <utility>

#include "base/clock.h"
#include "base/log.h"
#include "base/profile.h"
#include "runtime/vu/interpreter/interpreter.h"
#include "runtime/vu/native/apply_pending.h"
#include "runtime/vu/probes.h"
#include "runtime/vu/profile.h"
#include "runtime/vu/recorder.h"
#include "runtime/vu/snapshot.h"
#include "runtime/vu/vu.h"

namespace ps2host {
namespace {

// Longer than any latency, so that a run leaves no result undelivered.
constexpr u64 kDrainCycles = 64;

// A run this long is probably lost in a loop, and is logged; but only the first few.
constexpr u64 kLongRunPairs = 0x200000;
constexpr u32 kLongRunMessages = 20;
std::atomic<u32> g_long_runs{0};

}  // namespace

u64 Vu::Run(u32 address, u64 max_pairs) {
  VuProfile* profile = IsVu1() ? ActiveVuProfile() : nullptr;
  if (profile == nullptr) return Execute(address, max_pairs);

  const u64 began = MonotonicNanoseconds();
  VuProfileEntry run = DescribeVuRun(Code(), address);
  run.pairs = Execute(address, max_pairs);
  run.nanoseconds = MonotonicNanoseconds() - began;
  run.interpreted_pairs = interpreted_pairs_;
  profile->Add(run);
  return run.pairs;
}

u64 Vu::Execute(u32 address, u64 max_pairs) {
  const ProfileZone zone(IsVu1() ? Zone::kVu1 : Zone::kVu0);
  const VuFloatMode mode(/*always=*/true);
  const u32 start = Code().Wrap(address);
  ++runs_started_[start / vu::kPairBytes];
  VuRecorder().RecordProgramText(*this, start);
  if (IsVu1()) VuSnapshot().OnRunStart(*this, start);

  VuRunState state{.address = start};
  RunLoop(state, max_pairs);
  FinishRun(start, state, max_pairs);
  return state.pairs;
}

bool Vu::MayAccelerate() const {
  return accelerated_allowed && observer == nullptr && pc_counts == nullptr &&
         perturb_probe == nullptr;
}

void Vu::RunLoop(VuRunState& state, u64 max_pairs) {
  if (MayAccelerate()) {
    RunNativeBlocks(state, max_pairs);
    JitRun(state, max_pairs);
  }
  const u64 pairs_before = state.pairs;
  Interpret(state, max_pairs);
  interpreted_pairs_ = state.pairs - pairs_before;
}

void Vu::Interpret(VuRunState& state, u64 max_pairs) {
  bool branch_is_indirect = false;
  while (state.CanRun(max_pairs)) {
    const u32 pc = Code().Wrap(state.address);
    if (pc_counts != nullptr) ++(*pc_counts)[pc / vu::kPairBytes];
    if (perturb_probe != nullptr && perturb_probe->pc == pc) perturb_probe->Arrive(*this);

    const VuDecodedPair& pair = Decode(pc);
    const u32 own_target = InterpretPair(*this, pair, pc);
    ++state.pairs;
    state.address = Code().Next(pc);
    if (state.end_pending) {
      state.ended = true;
      return;
    }
    state.end_pending = pair.upper.EndsProgram();

    // A branch in a delay slot takes effect after one pair at the first branch's target.
    const u32 target = std::exchange(state.branch_target, own_target);
    const bool indirect = std::exchange(branch_is_indirect, vu::IsIndirectBranch(pair.lower_op));
    if (target == kNoBranch) continue;
    state.address = target;
    if (own_target != kNoBranch || state.end_pending) continue;

    if (indirect) VuRecorder().RecordProgramText(*this, target);
    state.declined = false;
    if (MayAccelerate()) RunNativeBlocks(state, max_pairs);
  }
}

// An entry is checked against the words themselves, so it needs no generation.
const VuDecodedPair& Vu::Decode(u32 pc) {
  const vu::InstructionPair words = Code().At(pc);
  VuDecodedPair& entry = decoded_[pc / vu::kPairBytes];
  if (entry.lower != words.lower || entry.upper != words.upper) entry = VuDecodedPair(words);
  return entry;
}

void Vu::FinishRun(u32 start, const VuRunState& state, u64 max_pairs) {
  pipeline.cycle += kDrainCycles;
  VuNativeApplyPending(*this);
  end_address = state.address;
  counters.pairs += state.pairs;

  if (state.pairs >= kLongRunPairs && g_long_runs++ < kLongRunMessages) {
    Log("[vu] VU%d run from 0x%X: %" PRIu64 " pairs (%" PRIu64 " interpreted), ended at 0x%X%s",
        IsVu1(), start, state.pairs, interpreted_pairs_, end_address,
        state.pairs >= max_pairs ? " - its limit" : "");
  }
}

}  // namespace ps2host
