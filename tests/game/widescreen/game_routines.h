// The game's own routines behind the widescreen overrides, replaced for a test: an override calls
// the translation at its PC directly, so a stub has to take that translation's place in the table
// rather than the override's.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

#include "lifted/game_table.h"
#include "runtime/core/function_table.h"

namespace gv2 {

class GameRoutines {
 public:
  GameRoutines() : rows_(lifted::GameFunctionTable().begin(), lifted::GameFunctionTable().end()) {}
  ~GameRoutines() {
    for (auto& slot : Slots()) slot = {};
  }

  // From now on the game's routine at `pc` is `body`.
  void Replace(u32 pc, std::function<void(lifted::Context&)> body) {
    auto& slots = Slots();
    size_t slot = 0;
    while (slot < slots.size() && slots[slot].pc != 0 && slots[slot].pc != pc) ++slot;
    slots.at(slot) = {pc, std::move(body)};
    const auto row =
        std::find_if(rows_.begin(), rows_.end(), [pc](auto& r) { return r.guest_pc == pc; });
    ASSERT_NE(row, rows_.end()) << "no routine is declared at " << pc;
    row->host_fn = Trampolines()[slot];
    ps2host::RegisterFunctionTable(rows_);
  }

 private:
  struct Slot {
    u32 pc = 0;
    std::function<void(lifted::Context&)> body;
  };
  static constexpr size_t kSlots = 16;
  static std::array<Slot, kSlots>& Slots() {
    static std::array<Slot, kSlots> slots;
    return slots;
  }
  template <size_t kSlot>
  static void Trampoline(lifted::Context& ctx) {
    Slots()[kSlot].body(ctx);
  }
  template <size_t... kIndex>
  static constexpr std::array<lifted::HostFunction, kSlots> MakeTrampolines(
      std::index_sequence<kIndex...>) {
    return {Trampoline<kIndex>...};
  }
  static const std::array<lifted::HostFunction, kSlots>& Trampolines() {
    static constexpr auto kTrampolines = MakeTrampolines(std::make_index_sequence<kSlots>());
    return kTrampolines;
  }

  std::vector<ps2host::FunctionEntry> rows_;
};

}  // namespace gv2
