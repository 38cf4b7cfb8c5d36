// Effects of one id ended on the spot, and the task pool wiped, without the owners' own free paths.
#include "lifted/flow/memory/routines.h"
#include "lifted/mission/runtime/routines.h"
#include "lifted/records/task.h"

namespace lifted {

namespace {

// The fields of an effect record that ending it touches.
struct EffectView : Record {
  SIZE(0x100);
  FIELD(0x0, serial, u16);  // 0: free
  FIELD(0x2, effect_id, u16);
  FIELD(0x4, life, i32);
};

inline constexpr i32 kEffects = 512;
GLOBAL(0x3A5180, EffectPool, EffectView[kEffects]);
GLOBAL(0x4D91CC, UnkTaskWord4D91CC, u32);
GLOBAL(0x3A2900, UnkTaskBlock3A2900, u32[8]);
GLOBAL(0x3A2920, UnkTaskBlock3A2920, u32[8]);

inline constexpr i32 kTasks = 512;

}  // namespace

// The id is compared with the whole register: a value above 0xFFFF matches nothing.
void KillEffectsOfId::Body(i64 id) {
  for (i32 i = 0; i < kEffects; ++i) {
    const Ptr<EffectView> effect = EffectPool[i];
    if (effect->serial == 0) continue;
    if (i64(u64(effect->effect_id)) != id) continue;
    effect->life = 0;
    effect->serial = 0;
  }
}

void ResetTaskPool::Body() {
  UnkTaskWord4D91CC = 0;
  for (i32 i = 0; i < kTasks; ++i) ClearWords(TaskPool[i], SizeOf<TaskRecord>() / 4);
  ClearWords(UnkTaskBlock3A2900, 8);
  ClearWords(UnkTaskBlock3A2920, 8);
}

}  // namespace lifted
