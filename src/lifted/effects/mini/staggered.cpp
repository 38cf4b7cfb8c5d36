// Groups of objects of pool 1, every second record, that start their animations after random
// delays.
#include "lifted/effects/mini/routines.h"
#include "lifted/flow/memory/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/records/object.h"
#include "lifted/render/animation/routines.h"

namespace lifted {

namespace {

struct StaggeredGroup {
  i32 delays_drawn;
  i32 objects;
  i32 first_record;
};
constexpr StaggeredGroup kGroup12 = {12, 12, 73};
constexpr StaggeredGroup kGroup48 = {64, 48, 53};
constexpr i32 kRecordStride = 2;
constexpr u32 kLongestDelay = 60;
constexpr u32 kRandomScale = 65535;

// Read anew for every object.
Ptr<ObjectRecord> GroupObject(const StaggeredGroup& group, i32 k) {
  return ObjectPools[1] + (group.first_record + kRecordStride * k);
}

// All delays, 0 to 60, are drawn before the first animation is set.
void InitStaggered(const StaggeredGroup& group) {
  ClearWords(EffectScratch, SizeOf<EffectScratchBlock>() / 4);
  for (i32 n = 0; n < group.delays_drawn; ++n) {
    LoopHead();
    const u32 r = static_cast<u32>(RandomNext()) & 0xFFFF;
    EffectScratch->start_delays[n] =
        static_cast<i8>(kLongestDelay - r * kLongestDelay / kRandomScale);
  }
  for (i32 k = 0; k < group.objects; ++k) {
    LoopHead();
    SetAnimation(GroupObject(group, k), 0);
  }
}

// A delay at 0 or below has run out and is left as it is.
void UpdateStaggered(const StaggeredGroup& group) {
  for (i32 k = 0; k < group.objects; ++k) {
    LoopHead();
    const i8 delay = EffectScratch->start_delays[k];
    if (delay <= 0) {
      AdvanceAnimationAndPose(GroupObject(group, k));
    } else {
      EffectScratch->start_delays[k] = static_cast<i8>(delay - 1);
    }
  }
}

}  // namespace

void InitStaggeredAnimations12::Body() { InitStaggered(kGroup12); }
void UpdateStaggeredAnimations12::Body() { UpdateStaggered(kGroup12); }
void InitStaggeredAnimations48::Body() { InitStaggered(kGroup48); }
void UpdateStaggeredAnimations48::Body() { UpdateStaggered(kGroup48); }

void ClearEffectScratchBlock::Body() {
  ClearWords(EffectScratch, SizeOf<EffectScratchBlock>() / 4);
}

}  // namespace lifted
