#include "runtime/vu/jit/analysis.h"

#include <algorithm>
#include <array>
#include <set>

namespace ps2host {
namespace {

using vu::LowerKind;
using vu::VfLanes;

// Every pair takes at least a cycle, so a result is in flight for at most this many later pairs.
constexpr size_t kVfShadow = vu::kVfLatency - 1;
constexpr size_t kFlagShadow = vu::kFlagLatency - 1;

// The pair after a conditional branch's delay slot is no leader: the block goes on through it.
std::set<u32> FindLeaders(vu::MicroCode code, u32 entry, std::span<const u32> reachable) {
  std::set<u32> leaders{entry};
  for (const u32 pc : reachable) {
    const vu::InstructionPair pair = code.At(pc);
    const vu::LowerOp op = pair.LowerOperation();
    if (vu::KindOf(op) == LowerKind::kBranch && !vu::IsIndirectBranch(op)) {
      leaders.insert(code.Wrap(pair.lower.BranchTarget(pc)));
    }
    if (vu::IsUnconditionalBranch(op) || pair.upper.EndsProgram()) {
      leaders.insert(code.AfterDelaySlot(pc));
    }
  }
  return leaders;
}

std::vector<JitBasicBlock> CutIntoBlocks(vu::MicroCode code, u32 entry,
                                         std::span<const u32> reachable) {
  const std::set<u32> leaders = FindLeaders(code, entry, reachable);
  std::vector<JitBasicBlock> blocks;
  for (const u32 pc : reachable) {
    if (blocks.empty() || leaders.contains(pc) || blocks.back().back().pc + vu::kPairBytes != pc) {
      blocks.emplace_back();
    }
    blocks.back().emplace_back(code.At(pc), pc);
  }
  return blocks;
}

// The first pair counts too: the block may be entered with a branch or the end pending.
void MarkBoundaries(JitBasicBlock& block) {
  block.front().boundary = block.back().boundary = true;
  for (size_t k = 1; k < block.size(); ++k) {
    if (block[k - 1].IsBranch() || block[k - 1].upper.EndsProgram()) block[k].boundary = true;
  }
}

void FindStallChecks(JitBasicBlock& block) {
  // For each lane, the first position at which it is certainly ready. What was written before the
  // block may still be in flight at its start.
  std::array<std::array<size_t, vu::kLaneCount>, vu::kVfCount> ready_from;
  for (auto& lanes : ready_from) lanes.fill(kVfShadow);

  for (size_t k = 0; k < block.size(); ++k) {
    JitPair& pair = block[k];
    for (VfLanes read : pair.Reads()) {
      for (const u32 lane : vu::Lanes(read.lanes)) {
        if (k >= ready_from[read.reg][lane]) read.lanes &= ~vu::LaneBit(lane);
      }
      for (const VfLanes checked : pair.stall_checks) read = read.Without(checked);
      if (!read.Empty()) pair.stall_checks.push_back(read);
    }
    for (const VfLanes write : {pair.lower_write, pair.upper_write}) {
      for (const u32 lane : vu::Lanes(write.lanes))
        ready_from[write.reg][lane] = k + vu::kVfLatency;
    }
  }
}

struct FlagReaders {
  bool any = true;
  bool status = true;
};

// Code behind JR and JALR is unknown, and may read the MAC flags.
FlagReaders FindFlagReaders(const std::vector<JitBasicBlock>& blocks) {
  FlagReaders readers{false, false};
  for (const JitBasicBlock& block : blocks) {
    for (const JitPair& pair : block) {
      readers.status |= pair.lower_kind == LowerKind::kStatusFlags;
      readers.any |= readers.status || pair.lower_kind == LowerKind::kMacFlags ||
                     vu::IsIndirectBranch(pair.lower_op);
    }
  }
  return readers;
}

// Whether the next flag-setting pair's flags become visible before anything can see those of `k`:
// a flag instruction, or whatever runs after the block.
bool FlagsAreReplaced(const JitBasicBlock& block, size_t k) {
  size_t next = k + 1;
  while (next < block.size() && !block[next].SetsMacFlags()) ++next;
  const size_t last_to_see = next + kFlagShadow;
  if (last_to_see >= block.size()) return false;
  for (size_t i = k + 1; i <= last_to_see; ++i) {
    const LowerKind kind = block[i].lower_kind;
    if (block[i - 1].boundary || kind == LowerKind::kMacFlags || kind == LowerKind::kStatusFlags) {
      return false;
    }
  }
  return true;
}

void ChooseFlagModes(JitBasicBlock& block, FlagReaders readers) {
  if (!readers.any) return;
  for (size_t k = 0; k < block.size(); ++k) {
    if (!block[k].SetsMacFlags()) continue;
    if (FlagsAreReplaced(block, k)) {
      block[k].flag_mode = readers.status ? JitFlagMode::kStickyOnly : JitFlagMode::kNone;
    } else {
      block[k].flag_mode = readers.status ? JitFlagMode::kMacAndStatus : JitFlagMode::kMacOnly;
    }
  }
}

}  // namespace

JitAnalysis::JitAnalysis(vu::MicroCode code, u32 entry, std::span<const u32> reachable,
                         bool may_skip_flags)
    : blocks_(CutIntoBlocks(code, entry, reachable)) {
  const FlagReaders readers = may_skip_flags ? FindFlagReaders(blocks_) : FlagReaders{};
  for (JitBasicBlock& block : blocks_) {
    MarkBoundaries(block);
    FindStallChecks(block);
    ChooseFlagModes(block, readers);
  }
}

bool JitAnalysis::ReadSoon(const JitBasicBlock& block, size_t k, VfLanes write) {
  // The last pair is a boundary, so this stays inside the block.
  for (size_t i = k; i < k + kVfShadow && !write.Empty(); ++i) {
    if (block[i].boundary) return true;
    const JitPair& later = block[i + 1];
    const auto overlaps = [&](VfLanes checked) { return checked.Overlap(write) != 0; };
    if (std::ranges::any_of(later.stall_checks, overlaps)) return true;
    // A lane that is certainly written again gets that write's ready cycle.
    write = write.Without(later.upper_write);
    if (later.lower_kind == LowerKind::kLoad) write = write.Without(later.lower_write);
  }
  return false;
}

}  // namespace ps2host
