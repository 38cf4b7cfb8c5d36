// The flagged candidates of the targeting's last collection taken into a lock-on block.
#include "lifted/mission/runtime/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

// A candidate as the targeting collects it.
struct CandidateView : Record {
  SIZE(0x80);
  FIELD(0x00, reference, u32);  // 0 for none
  FIELD(0x04, unk04, u32);
  FIELD(0x0E, flags, u16);
  FIELD(0x30, unk30, Vec4);
  FIELD(0x40, unk40, Vec4);
};

// A target entry of a lock-on block.
struct LockOnEntryView : Record {
  SIZE(0x80);
  FIELD(0x00, reference, u32);  // 0: free
  FIELD(0x04, unk04, u32);
  FIELD(0x08, unk08, u16);
  FIELD(0x0A, unk0A, u16);
  FIELD(0x0C, unk0C, u16);
  FIELD(0x0E, flags, u16);
  FIELD(0x10, unk10, u16);
  FIELD(0x30, unk30, Vec4);
  FIELD(0x40, unk40, Vec4);
  FIELD(0x70, unk70, u32);
  FIELD(0x74, unk74, u32);
};

struct LockOnBlockView : Record {
  static constexpr i32 kEntries = 12;
  FIELD(0x40, entries, LockOnEntryView[kEntries]);
};

GLOBAL(0x1C28280, TargetCandidates, CandidateView[]);
GLOBAL(0x4D9538, TargetCandidateCount, i32);

inline constexpr u16 kLockOnFlagged = 0x0002;
inline constexpr u32 kFreshTimer = 0x8000;

}  // namespace

void LockOnFlaggedCandidates::Body(Ptr<void> block) {
  const i32 count = TargetCandidateCount;
  if (count == 0) return;
  const Ptr<LockOnBlockView> lock_on = block.As<LockOnBlockView>();
  for (i32 i = 0; i < count; ++i) {
    const Ptr<CandidateView> candidate = TargetCandidates[i];
    const u32 reference = candidate->reference;
    if (reference == 0) continue;
    if ((candidate->flags & kLockOnFlagged) == 0) continue;
    Ptr<LockOnEntryView> entry = nullptr;
    for (i32 k = 0; k < LockOnBlockView::kEntries; ++k) {
      if (lock_on->entries[k]->reference == 0) {
        entry = lock_on->entries[k];
        break;
      }
    }
    if (!entry) continue;  // a full block passes the rest over
    entry->unk10 = 0;
    entry->unk0C = 0;
    entry->unk0A = 0;
    entry->unk08 = 0;
    entry->reference = reference;
    entry->unk04 = candidate->unk04;
    entry->flags = candidate->flags;
    VectorCopy(&entry->unk30, &candidate->unk30);
    VectorCopy(&entry->unk40, &candidate->unk40);
    entry->unk70 = kFreshTimer;
    entry->unk74 = kFreshTimer;
  }
}

}  // namespace lifted
