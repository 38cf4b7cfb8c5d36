// A launcher's sub-shots: the effect words copied from its shooter's record, and one shot at a
// time in a drawn direction with the best target that lies along it.
#include "lifted/camera/fire_control/routines.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/task_types/records.h"
#include "lifted/effects/task_types/routines.h"

namespace lifted {

namespace {

constexpr F32 kSubShotRange = F32::FromBits(0x43960000);  // 300

}  // namespace

void CopyShotEffectWords::Body(Ptr<TaskRecord> task) {
  const Ptr<ShotEffects> source = task->spawn_target.Load().As<ShotEffects>();
  if (!source) return;
  task->shot_target = source->target;
  const u32 fire = source->fire_effect;
  task->fire_effect = fire;
  const u32 end = source->end_effect;
  task->impact_effect = end;
  RunningContext().SetWord(reg::v0, end);
  RunningContext().SetWord(reg::v1, fire);
}

Ptr<void> LaunchSubShot::Body(Ptr<TaskRecord> task) {
  Local<Vec4> angles;
  angles->w = 1.0f;
  RandomSpreadAngles(&angles->x, &angles->x, SubShotPitchSpread, SubShotYawSpread);
  const i8 side = task->side;
  const u32 mask = TargetRefHitMask(side, task->owner);
  const F32 window = SubShotSearchWindow;
  const u32 target = FindBestTarget(&task->position, &angles->x, mask, side, task->owner,
                                    kSubShotRange, window, window);
  const i16 id = static_cast<i16>(task->fire_effect.Load());
  const i8 owner = static_cast<i8>(task->owner.Load());
  return SpawnEffect(id, task->side, owner, task->damage_record, &task->position, angles, nullptr,
                     nullptr, static_cast<i32>(target));
}

}  // namespace lifted
