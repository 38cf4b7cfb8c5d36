// Effects of one id ended on the spot, and the task pool wiped, without the owners' own free paths.
#include "lifted/effects/pool/records.h"
#include "lifted/flow/memory/routines.h"
#include "lifted/mission/runtime/routines.h"
#include "lifted/records/task.h"

namespace lifted {

namespace {

GLOBAL(0x4D91CC, UnkTaskWord4D91CC, u32);
GLOBAL(0x3A2900, UnkTaskBlock3A2900, u32[8]);
GLOBAL(0x3A2920, UnkTaskBlock3A2920, u32[8]);

inline constexpr i32 kTasks = 512;

}  // namespace

// The id is compared with the whole register: a value above 0xFFFF matches nothing.
void KillEffectsOfId::Body(i64 id) {
  for (i32 i = 0; i < kEffectTags; ++i) {
    const Ptr<EffectRecord> effect = &EffectPool[i];
    if (effect->tag == 0) continue;
    if (i64(u64(static_cast<u16>(effect->id))) != id) continue;
    effect->lifetime = 0;
    effect->tag = 0;
  }
}

void ResetTaskPool::Body() {
  UnkTaskWord4D91CC = 0;
  for (i32 i = 0; i < kTasks; ++i) ClearWords(TaskPool[i], SizeOf<TaskRecord>() / 4);
  ClearWords(UnkTaskBlock3A2900, 8);
  ClearWords(UnkTaskBlock3A2920, 8);
}

}  // namespace lifted
