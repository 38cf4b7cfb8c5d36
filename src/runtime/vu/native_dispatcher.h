// Finds the native microprogram that matches a unit's micro memory, and runs its blocks. One for
// each unit, used by the thread that runs it.
#pragma once

#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "runtime/vu/native_registry.h"

namespace ps2host {

class NativeDispatcher {
 public:
  NativeDispatcher(Vu& unit, size_t pair_count) : unit_(unit), by_pair_(pair_count) {}

  // Runs blocks for as long as there are any. False when no microprogram was selected.
  bool Run(VuRunState& state, u64 max_pairs);

 private:
  struct Selection {
    const RegisteredMicroprogram* program = nullptr;
    bool flagged_entry = false;
    u64 generation = 0;
    bool fast = false;
  };

  bool IsCurrent(const Selection& selection) const;
  Selection Choose(const RegisteredMicroprogram* program, bool flagged_entry) const;

  std::optional<Selection> Select(u32 pc);
  std::optional<Selection> SelectByStart(u32 pc);
  std::optional<Selection> SelectLast(u32 pc) const;
  std::optional<Selection> SelectByEntry(u32 pc);
  void NoteNoSelection(u32 pc, bool after_native_code);
  bool SignatureMatches(const RegisteredMicroprogram* program);

  void RunSelected(const Selection& selection, VuRunState& state, u64 max_pairs);
  void RunProfiled(NativeBlock block, u32 program_start, VuRunState& state, u64 max_pairs);

  Vu& unit_;
  const NativeRegistry& registry_ = GetNativeRegistry();
  std::unordered_map<const RegisteredMicroprogram*, u64> matched_in_generation_;
  std::unordered_set<const RegisteredMicroprogram*> announced_;  // logged on their first match
  std::vector<Selection> by_pair_;
  Selection last_;
};

}  // namespace ps2host
