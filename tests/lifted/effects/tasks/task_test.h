// The fixture of the task tests: the effect code's ring search for free slots, which the pool is
// built on, stands in for the real one.
#pragma once

#include "lifted/effects/pool/routines.h"
#include "lifted/records/task.h"
#include "support/game/game_test.h"

namespace lifted {

class TaskTest : public GameTest {
 protected:
  TaskTest() {
    // From the cursor to the end, then from the start, asking the predicate of each record.
    Stub(FindFreeSlot,
         [](Ptr<i32> cursor, Ptr<void> base, u32 size, i32 count, Fn<i32(Ptr<void>)> accepts) {
           const auto at = [&](i32 i) { return Ptr<void>(base.address + u32(i) * size); };
           const i32 start = *cursor;
           for (i32 n = 0; n < 2 * count - start; ++n) {
             const i32 i = n < count - start ? start + n : n - (count - start);
             if (accepts(at(i)) != 0) {
               *cursor = i;
               return at(i);
             }
           }
           return Ptr<void>(nullptr);
         });
  }

  static void FillPool() {
    for (i32 i = 0; i < 512; ++i) TaskPool[i]->slot_number = static_cast<i16>(i + 1);
  }
};

}  // namespace lifted
