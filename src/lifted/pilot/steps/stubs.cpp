// Small routines that only the game's data may name.
#include "lifted/library/stubs/routines.h"
#include "lifted/pilot/steps/routines.h"

namespace lifted {
namespace {
constexpr u16 kTimedEntries = 9;
}

i32 CallStubNarrowed::Body(i32 first, i32 second, i32 third) {
  return ReturnTrue(first, i32(u16(second)), i32(i16(third)));
}

i32 CallStubDefaults::Body(i32 first) { return ReturnTrue(first, 0, 1); }

u32 NextTimedEntryFwd::Body(Ptr<TimedEntryRing> ring) { return NextTimedEntry(ring); }

// Like a sequencer's ring played back, but of nine entries, and an entry of no frames stops it.
u32 NextTimedEntry::Body(Ptr<TimedEntryRing> ring) {
  const Ptr<TimedEntry> entry = &ring->entries[ring->index];
  if (entry->frames == 0) return 0;
  const u16 value = entry->value;
  const u16 left = u16(entry->frames - 1);
  entry->frames = i16(left);
  if (left == 0) {
    const u16 next = u16(ring->index + 1);
    ring->index = next < kTimedEntries ? next : u16(0);
  }
  return value;
}

}  // namespace lifted
