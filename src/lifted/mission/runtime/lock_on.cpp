// The flagged candidates of the targeting's last collection taken into a lock-on block.
#include "lifted/records/lock_on.h"
#include "lifted/mission/runtime/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

// Copies each candidate that has a reference and lies within limits into a free entry of the
// block, with its counters zeroed and its screen position unset. Entries already in use are left
// as they are.
void LockOnFlaggedCandidates::Body(Ptr<LockOnBlock> block) {
  const i32 count = TargetCandidateCount;
  if (count == 0) return;
  for (i32 i = 0; i < count; ++i) {
    const Ptr<TargetCandidateEntry> candidate = TargetCandidateBuffer[i];
    const u32 reference = candidate->reference;
    if (reference == 0) continue;
    if ((candidate->flags & TargetCandidateEntry::kInLimits) == 0) continue;
    Ptr<LockOnTargetEntry> entry = nullptr;
    // A zero reference marks an entry as free. The reference is stored below, so the next
    // candidate's search passes this entry and takes a later one.
    for (i32 k = 0; k < LockOnBlock::kEntries; ++k) {
      if (block->entries[k]->reference == 0) {
        entry = block->entries[k];
        break;
      }
    }
    if (!entry) continue;  // a full block passes the rest over
    entry->lock_count = 0;
    entry->cone_frames = 0;
    entry->lock_progress = 0;
    entry->held_frames = 0;
    entry->reference = reference;
    entry->distance = candidate->distance;
    entry->flags = candidate->flags;
    VectorCopy(&entry->point, &candidate->point);
    VectorCopy(&entry->offsets, &candidate->offsets);
    entry->screen_x = LockOnTargetEntry::kNotPlaced;
    entry->screen_y = LockOnTargetEntry::kNotPlaced;
  }
}

}  // namespace lifted
