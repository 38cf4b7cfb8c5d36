/*
 * Runs a unit's microcode through host functions for as long as registered programs cover the
 * address reached. Run picks a program with Select and hands it to RunSelected, which calls its
 * blocks one after another until none fits or none makes headway; then Run picks again from the
 * new address. Choices are kept by address and stamped with the micro memory's generation and the
 * fast mode, so a change of either retires them without any clearing.
 */
#include "runtime/vu/native_dispatcher.h"

#include <utility>

#include "base/clock.h"
#include "base/log.h"
#include "runtime/vu/probes.h"
#include "runtime/vu/recorder.h"
#include "runtime/vu/vu.h"

namespace ps2host {

bool Vu::RunNativeBlocks(VuRunState& state, u64 max_pairs) {
  return accelerated_allowed && natives_allowed && natives_->Run(state, max_pairs);
}

bool NativeDispatcher::Run(VuRunState& state, u64 max_pairs) {
  if (registry_.Empty()) return false;
  bool selected = false;
  while (state.CanRun(max_pairs) && !state.declined && state.branch_target == kNoBranch &&
         !state.end_pending) {
    const u32 pc = state.address;
    const u64 pairs_before = state.pairs;
    const std::optional<Selection> selection = Select(pc);
    if (!selection) {
      NoteNoSelection(pc, selected);
      break;
    }
    selected = true;
    ++unit_.counters.native_selections;
    last_ = *selection;
    // Only sets the mark, so one that the state already carries stays until RunSelected takes it.
    if (selection->flagged_entry) state.cold_entry = true;

    RunSelected(*selection, state, max_pairs);
    unit_.counters.native_pairs += state.pairs - pairs_before;
    // Neither the address nor the pair count moved, so the same selection would come up again
    // without end.
    if (state.address == pc && state.pairs == pairs_before) break;
  }
  return selected;
}

bool NativeDispatcher::IsCurrent(const Selection& selection) const {
  return selection.generation == unit_.micro_generation && selection.fast == unit_.fast_mode;
}

NativeDispatcher::Selection NativeDispatcher::Choose(const RegisteredMicroprogram* program,
                                                     bool flagged_entry) const {
  return {program, flagged_entry, unit_.micro_generation, unit_.fast_mode};
}

std::optional<NativeDispatcher::Selection> NativeDispatcher::Select(u32 pc) {
  if (pc >= unit_.micro.size()) return std::nullopt;
  Selection& cached = by_pair_[pc / vu::kPairBytes];
  if (IsCurrent(cached)) return cached;

  // A program that starts here goes before the one that ran last, and that before any other with
  // an entry here. Only a success is cached; a failed search is made anew at the next visit.
  std::optional<Selection> selection = SelectByStart(pc);
  if (!selection) selection = SelectLast(pc);
  if (!selection) selection = SelectByEntry(pc);
  if (selection) cached = *selection;
  return selection;
}

std::optional<NativeDispatcher::Selection> NativeDispatcher::SelectByStart(u32 pc) {
  for (const RegisteredMicroprogram* program : registry_.StartingAt(unit_.IsVu1(), pc)) {
    if (SignatureMatches(program)) return Choose(program, false);
  }
  return std::nullopt;
}

// Programs share entries; the one that ran last is the one that the run is inside.
std::optional<NativeDispatcher::Selection> NativeDispatcher::SelectLast(u32 pc) const {
  if (!IsCurrent(last_)) return std::nullopt;
  const NativeBlockTable::Entry entry = last_.program->Table(last_.fast).At(pc);
  if (entry.first == nullptr || (entry.flagged && entry.second == nullptr)) return std::nullopt;
  return Choose(last_.program, entry.flagged);
}

std::optional<NativeDispatcher::Selection> NativeDispatcher::SelectByEntry(u32 pc) {
  for (const RegisteredMicroprogram* program : registry_.EnteredAt(unit_.IsVu1(), pc)) {
    const NativeBlockTable& table = program->Table(unit_.fast_mode);
    const bool flagged = table.At(pc).flagged;
    // Tested before the signature, which spares a comparison whose match could not be used.
    if (flagged && !table.HasSecondSet()) continue;
    if (SignatureMatches(program)) return Choose(program, flagged);
  }
  return std::nullopt;
}

// Select has failed by now, so a program registered to start here counts as a miss. Elsewhere the
// text is recorded only when native code led here within the same Run.
void NativeDispatcher::NoteNoSelection(u32 pc, bool after_native_code) {
  if (!registry_.StartingAt(unit_.IsVu1(), pc).empty()) {
    ++unit_.counters.native_misses;
  } else if (after_native_code) {
    VuRecorder().RecordProgramText(unit_, pc);
  }
}

// Walks the signature span by span: the words 1, 0x40, 2, a, b mean one span, at byte 0x40, of the
// two words a and b. A full match is remembered for the generation; a mismatch is not, and is
// compared again.
bool NativeDispatcher::SignatureMatches(const RegisteredMicroprogram* program) {
  u64& matched_in = matched_in_generation_[program];
  if (matched_in == unit_.micro_generation) return true;

  const u32* cursor = program->record->signature;
  const u32 span_count = *cursor++;
  for (u32 span = 0; span < span_count; ++span) {
    const u32 offset = *cursor++;
    const u32 word_count = *cursor++;
    const auto bytes = std::as_bytes(std::span(cursor, word_count));
    if (span == 0) unit_.counters.signature_bytes += 2 * sizeof(u32) + bytes.size();
    if (!unit_.Code().Holds(offset, bytes)) return false;
    cursor += word_count;
  }
  matched_in = unit_.micro_generation;
  if (announced_.insert(program).second) {
    Log("[vu] VU%d microprogram at 0x%X runs as native blocks", unit_.IsVu1(),
        program->record->start);
  }
  return true;
}

void NativeDispatcher::RunSelected(const Selection& selection, VuRunState& state, u64 max_pairs) {
  const NativeBlockTable& table = selection.program->Table(selection.fast);
  // A pending branch or end keeps Run from selecting, but does not stop this loop.
  while (state.CanRun(max_pairs) && !state.declined) {
    const NativeBlockTable::Entry entry = table.At(unit_.Code().Wrap(state.address));
    NativeBlock block = entry.first;
    // The exchange stands first so that the first lookup spends the mark even where the entry is
    // not flagged; the blocks that follow then come from the first set.
    if (std::exchange(state.cold_entry, false) && entry.flagged) {
      state.declined = !table.HasSecondSet();
      if (entry.second != nullptr) block = entry.second;
    }
    if (state.declined || block == nullptr) return;

    const u64 pairs_before = state.pairs;
    if (unit_.block_profile != nullptr) {
      RunProfiled(block, selection.program->record->start, state, max_pairs);
    } else {
      block(unit_, state, max_pairs);
    }
    if (state.pairs == pairs_before) return;
  }
}

void NativeDispatcher::RunProfiled(NativeBlock block, u32 program_start, VuRunState& state,
                                   u64 max_pairs) {
  // Kept by host function: one that serves several entries shows the program and address of its
  // latest call.
  VuBlockStats& stats = unit_.block_profile->blocks[block];
  stats.program_start = program_start;
  stats.pc = unit_.Code().Wrap(state.address);
  const u64 pairs_before = state.pairs;
  const u64 began = MonotonicNanoseconds();
  block(unit_, state, max_pairs);
  stats.nanoseconds += MonotonicNanoseconds() - began;
  stats.pairs += state.pairs - pairs_before;
  ++stats.entries;
}

}  // namespace ps2host
