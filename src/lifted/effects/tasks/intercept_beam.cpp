// The intercept beam: it reaches from its source to the source's target task, and on its last
// frame a roll in percent makes the target take a hit.
#include "lifted/camera/fire_control/routines.h"
#include "lifted/effects/tasks/records.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

GLOBAL(0x4D80B4, BeamAngleWraps, AngleInterval[2]);

struct BeamParams : Record {
  SIZE(4);
  FIELD(0x0, lifetime, u16);
  FIELD(0x2, hit_chance, u16);  // in percent
};

constexpr i32 kPercentSpan = 0x190000;  // 100 steps of 2^14
constexpr u32 kPercentShift = 14;

}  // namespace

void InitInterceptBeam::Body(Ptr<TaskRecord> task) {
  const Ptr<BeamParams> params = task->spawn_params.Load().As<BeamParams>();
  const u16 lifetime = params->lifetime;
  task->update_routine = UpdateInterceptBeam;
  task->lifetime = lifetime;
}

void UpdateInterceptBeam::Body(Ptr<TaskRecord> task) {
  const Ptr<TaskRecord> source = task->spawn_target.Load().As<TaskRecord>();
  const Ptr<TaskDescriptor> descriptor = task->descriptor;
  const Ptr<BeamParams> params = task->spawn_params.Load().As<BeamParams>();
  if (!source) return;
  // The source keeps its target where a task keeps its damage record.
  const Ptr<TaskRecord> target = source->damage_record.Load().As<TaskRecord>();
  if (!target) return;
  Local<Vec4> toward, angles;
  VectorSubtract(toward, &target->position, &source->position);
  const F32 distance = Sqrt(toward->x * toward->x + toward->y * toward->y + toward->z * toward->z);
  const F32 unit = descriptor->scale_start->z;
  if (unit != 0.0f) task->scale->z = distance / unit;
  if (distance > 0.0f) {
    const F32 inverse = 1.0f / distance;
    toward->w = 1.0f;
    toward->x = toward->x * inverse;
    toward->y = toward->y * inverse;
    toward->z = toward->z * inverse;
  }
  VectorToRotation(angles, toward);
  task->rotation->x = angles->x - source->rotation->x;
  HoldAngleInInterval(&task->rotation->x, &BeamAngleWraps[0]);
  task->rotation->y = angles->y - source->rotation->y;
  HoldAngleInInterval(&task->rotation->y, &BeamAngleWraps[1]);
  if (task->lifetime != 1) return;
  const i32 roll = ShiftRightSigned(RemNoTrap(RandomNext(), kPercentSpan), kPercentShift);
  if (roll >= static_cast<i32>(params->hit_chance.Load())) return;
  VectorCopy(&target->impact_position, &target->position);
  const Fn<void(Ptr<TaskRecord>, i32)> hit = target->hit_routine;
  if (hit) hit(target, target->contact_kind);
}

}  // namespace lifted
