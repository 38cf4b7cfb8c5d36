// What the screens share when they register their tasks and hand over to the next screen, with the
// checks that keep a full table or a wrong index from writing outside the queues.
#pragma once

#include "lifted/records/menu.h"

namespace lifted {

// Puts a screen's frame task and post task at the entry that FindFreeScreenTask answered. With all
// ten entries taken it answers -1, where the game stored the two words in front of both tables:
// then nothing is registered and the answer is false.
inline bool RegisterScreenTasks(i32 task, u32 frame_task, u32 post_task) {
  if (task < 0 || task >= kScreenTasks) return false;
  MenuSlotTables->screen_tasks[task] = MenuSlotRoutine(frame_task);
  MenuSlotTables->screen_post_tasks[task] = MenuSlotRoutine(post_task);
  return true;
}

// Takes a screen's two task entries away: the frame task's, then the post task's.
inline void RemoveScreenTasks(i32 task) {
  MenuSlotTables->screen_tasks[task] = nullptr;
  MenuSlotTables->screen_post_tasks[task] = nullptr;
}

// Queues a late call at the index that the screens take from the search of the 160-entry deferred
// queue. The late queue has five entries, and the game wrote an index past them over the menu's
// cursor words and an entry in use over another screen's call: such an index gives way to the first
// free late entry, and with none free nothing is queued.
inline void QueueLateCallAt(i32 index, u32 routine, i32 first, i32 second) {
  if (index < 0 || index >= kLateCalls || MenuSlotTables->late[index].Load()) {
    index = -1;
    for (i32 k = 0; k < kLateCalls && index < 0; ++k) {
      if (!MenuSlotTables->late[k].Load()) index = k;
    }
    if (index < 0) return;
  }
  MenuCallArguments->late[index]->first = first;
  MenuCallArguments->late[index]->second = second;
  MenuSlotTables->late[index] = Fn<void(i32, i32)>(routine);
}

// Queues a deferred call at the index that FindFreeDeferredCall answered. With all 160 entries
// taken it answers 0, and the game wrote over the call queued there: an index outside the queue
// or of an entry in use gives way to the first free entry, and with none free nothing is queued.
inline void QueueDeferredCallAt(i32 index, u32 routine, i32 argument) {
  if (index < 0 || index >= kDeferredCalls || MenuSlotTables->deferred[index].Load()) {
    index = -1;
    for (i32 k = 0; k < kDeferredCalls && index < 0; ++k) {
      if (!MenuSlotTables->deferred[k].Load()) index = k;
    }
    if (index < 0) return;
  }
  MenuCallArguments->deferred[index] = argument;
  MenuSlotTables->deferred[index] = Fn<void(i32)>(routine);
}

}  // namespace lifted
