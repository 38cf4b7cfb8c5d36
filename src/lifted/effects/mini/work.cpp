// Routines that the missions' tables reach: marking fixed ranges of scenery objects finished and
// clearing the work area of the effect routines.
#include "lifted/effects/mini/routines.h"
#include "lifted/flow/memory/routines.h"
#include "lifted/records/object.h"

namespace lifted {

namespace {

constexpr u16 kMarkedFinished =
    ObjectRecord::kNotDrawn | ObjectRecord::kSwitchedOff | ObjectRecord::kFinished;

struct IndexRange {
  i32 first;
  i32 last;
};
constexpr IndexRange kMarkedRanges[] = {{0, 162}, {182, 357}, {368, 412}, {422, 426}};
constexpr i32 kMarkedSingles[] = {465, 466};

void MarkFinished(Ptr<ObjectRecord> object) {
  const u16 flags = object->flags;
  object->flags = static_cast<u16>(flags | kMarkedFinished);
}

}  // namespace

// Pool 1 is taken to hold at least 467 records; its count is not read.
void MarkObjectRanges::Body() {
  const Ptr<ObjectRecord> pool = ObjectPools[1];
  for (const IndexRange& range : kMarkedRanges) {
    for (i32 i = range.first; i <= range.last; ++i) {
      LoopHead();
      MarkFinished(pool + i);
    }
  }
  for (const i32 i : kMarkedSingles) MarkFinished(pool + i);
}

void ResetEffectBlocks::Body() {
  ClearWords(EffectScratch, SizeOf<EffectScratchBlock>() / 4);
  ClearWords(EffectState, SizeOf<EffectStateBlock>() / 4);
  DistantPicks[1] = 0;
  DistantPicks[0] = 0;
}

}  // namespace lifted
