#pragma once

#include <random>

#include "lifted/library/state.h"
#include "lifted/sdk/kernel/routines.h"
#include "support/game/game_test.h"
#include "support/library_data/library_data.h"

namespace lifted {

// The library with its data, over a break that stops at `heap_end`.
struct Library : GameTest {
  Library() {
    PlantLibraryData();
    owner = CurrentReentrancyRecord;
    Stub(HeapBreak, [this](i32 increment) {
      const Ptr<void> before = CurrentBreak;
      if (before.PlusBytes(increment) > heap_end) return Ptr<void>(UINT32_MAX);
      CurrentBreak = before.PlusBytes(increment);
      return before;
    });
  }

  Ptr<ReentrancyRecord> owner;
  Ptr<void> heap_end{0x01700000};
  std::mt19937_64 random{14};
};

}  // namespace lifted
