#include "runtime/core/guest_memory.h"

#include "runtime/core/bus.h"
#include "runtime/core/sized_copy.h"

namespace ps2host {

constinit u8* RdramBase = nullptr;
constinit u8* ScratchpadBase = nullptr;
constinit bool MemoryWatchMode = false;

// After the processor check (priority 101) and before every ordinary static initialiser, which
// spares each load and store a test for null.
[[gnu::constructor(200)]] static void PublishGuestMemoryBases() {
  RdramBase = GetBus().Translate(kRdram.base, kRdram.size);
  ScratchpadBase = GetBus().Translate(kScratchpad.base, kScratchpad.size);
}

void WatchGuestWrites(u32 address) {
  // The bus compares folded addresses, so an unfolded watch would never fire.
  GetBus().WatchWrites(FoldGuestAddress(address));
  MemoryWatchMode = true;
}

u8* TranslateGuestAddress(u32 address, u32 size) {
  const u32 physical = UnmirrorRdram(FoldGuestAddress(address));
  if (kRdram.Holds(physical, size)) return RdramBase + physical;
  if (kScratchpad.Holds(physical, size)) return ScratchpadBase + (physical - kScratchpad.base);
  return nullptr;
}

u64 GuestLoadSlow(u32 address, u32 size) {
  const u8* bytes = TranslateGuestAddress(address, size);
  if (!bytes) return GetBus().Read(address, size);
  return LoadSized(bytes, size);
}

void GuestStoreSlow(u32 address, u64 value, u32 size) {
  u8* bytes = TranslateGuestAddress(address, size);
  if (!bytes) return GetBus().Write(address, value, size);
  // RDRAM and the scratchpad have no handlers and no worker to wait for, so of a bus write only
  // the watches' log is left.
  if (const u32 folded = FoldGuestAddress(address);
      MemoryWatchMode && GetBus().MayCoverWatch(folded, size)) {
    GetBus().LogWatchedWrite(folded, value, size);
  }
  StoreSized(bytes, value, size);
}

}  // namespace ps2host
