/*
 * Compares saved bytes with a micro memory, and walks its control flow from an entry to list the
 * pairs a run can reach. The walk keeps a stack of addresses and a mark for each pair, and wraps
 * each address it pushes, so a branch target past the end stays inside the memory.
 */
#include "runtime/vu/isa/micro_code.h"

#include "runtime/vu/isa/pair_info.h"

namespace ps2host::vu {

bool MicroCode::Holds(u32 offset, std::span<const std::byte> bytes) const {
  // Subtracting only after the first test keeps a large `offset` from wrapping round.
  return offset <= memory_.size() && bytes.size() <= memory_.size() - offset &&
         std::memcmp(memory_.data() + offset, bytes.data(), bytes.size()) == 0;
}

std::vector<u32> MicroCode::ReachablePairs(u32 entry) const {
  enum class Reached : u8 { kNever, kAsDelaySlot, kAsCode };
  std::vector<Reached> marks(PairCount(), Reached::kNever);
  std::vector<u32> work{entry};

  while (!work.empty()) {
    const u32 pc = work.back();
    work.pop_back();
    // A pair seen so far only as a delay slot is still walked here, because as code it has
    // successors of its own.
    if (marks[pc / kPairBytes] == Reached::kAsCode) continue;
    marks[pc / kPairBytes] = Reached::kAsCode;

    const InstructionPair pair = At(pc);
    const LowerOp op = pair.LowerOperation();
    if (!pair.upper.EndsProgram() && KindOf(op) != LowerKind::kBranch) {
      work.push_back(Next(pc));
      continue;
    }
    Reached& delay_slot = marks[Next(pc) / kPairBytes];
    if (delay_slot == Reached::kNever) delay_slot = Reached::kAsDelaySlot;
    if (pair.upper.EndsProgram() || IsIndirectBranch(op)) continue;
    work.push_back(Wrap(pair.lower.BranchTarget(pc)));
    if (!IsUnconditionalBranch(op)) work.push_back(AfterDelaySlot(pc));
  }

  std::vector<u32> reachable;
  for (u32 index = 0; index < marks.size(); ++index) {
    if (marks[index] != Reached::kNever) reachable.push_back(index * kPairBytes);
  }
  return reachable;
}

}  // namespace ps2host::vu
