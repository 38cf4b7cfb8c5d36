// A disc load that is put off while the loader is busy, and started by a later poll.
#include "lifted/hud/message_box/routines.h"
#include "lifted/system/files/routines.h"

namespace lifted {

void DeferredLoadReset::Body() {
  DeferredLoad->state = DeferredLoadRecord::kIdle;
  DeferredLoad->entry = 0;
}

i32 DeferredLoadStart::Body(i32 entry, Ptr<void> destination) {
  const i32 busy = DiscLoader->pending_entry;
  DeferredLoad->entry = entry;
  DeferredLoad->destination = destination;
  if (busy == 0) {
    DeferredLoad->state = DeferredLoadRecord::kStarted;
    return LoadDiscFile(entry, destination, 0, 0);
  }
  DeferredLoad->state = DeferredLoadRecord::kWaiting;
  return 1;
}

// The entry once its load has finished, and also while nothing is put off; else 0.
i32 DeferredLoadPoll::Body() {
  switch (DeferredLoad->state) {
    case DeferredLoadRecord::kWaiting: {
      if (DiscLoader->pending_entry != 0) return 0;
      const Ptr<void> destination = DeferredLoad->destination;
      const i32 entry = DeferredLoad->entry;
      DeferredLoad->state = DeferredLoadRecord::kStarted;
      LoadDiscFile(entry, destination, 0, 0);
      return 0;
    }
    case DeferredLoadRecord::kStarted: {
      if (DiscLoader->pending_entry != 0) return 0;
      const i32 entry = DeferredLoad->entry;
      // A load of another entry that finished last leaves this one started.
      if (DiscLoader->finished_entry != entry + 1) return 0;
      DeferredLoad->state = DeferredLoadRecord::kIdle;
      return entry;
    }
    case DeferredLoadRecord::kIdle: return DeferredLoad->entry;
    default: return 0;
  }
}

}  // namespace lifted
