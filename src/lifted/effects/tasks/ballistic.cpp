// The ballistic projectile: its velocity bends by fixed amounts every frame, it spins, carries
// its companion, and bursts with its impact effect at the end of its life.
#include "lifted/camera/fire_control/routines.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/tasks/records.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

// Launches a projectile from its source's velocity, with a random speed factor and a scattered
// direction, and then flies it along a bending path. Init sets up the routines and may spawn a
// companion, which the update keeps alive and in place while at least two frames of life remain.
// On the last frame the update spawns the impact effect, kills the companion and drops the links
// to it.
GLOBAL(0x4D8018, BallisticAngleWraps, AngleInterval[3]);

// The spawner's record of the flight.
struct BallisticParams : Record {
  SIZE(0x20);
  FIELD(0x00, lifetime, u16);
  FIELD(0x04, speed_factor, F32);
  FIELD(0x08, rise_step, F32);   // added to the velocity's y every frame
  FIELD(0x0C, drift_step, F32);  // and to its x
  // The width of the random range above speed_factor, not a deviation to both sides of it.
  FIELD(0x10, speed_factor_spread, F32);
  FIELD(0x18, spread_a, F32);
  FIELD(0x1C, spread_b, F32);
};

// Where it is launched from: the velocity, and the impact effect at +0x58.
struct BallisticSource : Record {
  SIZE(0x5C);
  FIELD(0x00, velocity, Vec4);
  FIELD(0x58, impact_effect, u32);
};

constexpr u32 kRandomBits = 0xFFFF;
constexpr F32 kRandomScale = F32::FromBits(0x37800000);  // 2^-16
constexpr i32 kBallisticCollision = 3;
constexpr u16 kCarriedFrames = 3;

F32 Length(Ptr<Vec4> v) { return Sqrt(v->x * v->x + v->y * v->y + v->z * v->z); }

}  // namespace

void InitBallisticProjectile::Body(Ptr<TaskRecord> task) {
  const Ptr<BallisticSource> source = task->spawn_target.Load().As<BallisticSource>();
  const Ptr<BallisticParams> params = task->spawn_params.Load().As<BallisticParams>();
  if (!task || !params) return;
  // Read even without a source, from low memory, as the game does.
  const u32 effect = source.address + 16 != 0 ? source->impact_effect.Load() : 0;
  task->impact_effect = effect;
  task->lifetime = params->lifetime;
  if (source) VectorCopy(&task->velocity, &source->velocity);
  task->speed = Length(&task->velocity);
  const u32 r = static_cast<u32>(RandomNext()) & kRandomBits;
  // The 16 random bits become a fraction from 0 to just below 1. A draw of 0x8000 gives 0.5, so a
  // factor of 1 with a spread of 0.2 becomes 1.1, and a speed of 20 becomes 22.
  const F32 u = UnsignedToFloat(r) * kRandomScale;
  const F32 factor = params->speed_factor + params->speed_factor_spread * u;
  task->speed = task->speed * factor;
  VectorNormalize(&task->direction, &task->velocity);
  SpreadDirection(&task->direction, &task->direction, params->spread_a, params->spread_b);
  // The velocity is rebuilt last, because it still holds the source's direction and speed; without
  // this the scatter and the random factor would not affect the flight.
  VectorScale(&task->velocity, &task->direction, task->speed);
  task->update_routine = UpdateBallisticProjectile;
  task->hit_routine = ExplodeProjectile.As<void(Ptr<TaskRecord>, i32)>();
  SetTaskCollision(task, kBallisticCollision);
  const u16 kind = task->descriptor.Load()->child_kind;
  // Child kind 0 means that the projectile flies without a companion.
  if (kind == 0) return;
  task->linked_task = SpawnTask(kind, 0, 0, static_cast<i32>((&task->position).address),
                                static_cast<i32>((&task->rotation).address), 0, 0, 0, 0, 0);
}

void UpdateBallisticProjectile::Body(Ptr<TaskRecord> task) {
  const Ptr<BallisticParams> params = task->spawn_params.Load().As<BallisticParams>();
  if (!task || !params) return;
  // The position moves before the velocity bends, so a step first shows in the next frame: a y
  // velocity of 5 with a rise step of -1 moves by 5, then 4, then 3.
  VectorAdd(&task->position, &task->position, &task->velocity);
  task->velocity->x = task->velocity->x + params->drift_step;
  task->velocity->y = task->velocity->y + params->rise_step;
  task->speed = Length(&task->velocity);
  VectorNormalize(&task->direction, &task->velocity);
  VectorAdd(&task->rotation, &task->rotation, task->descriptor.Load()->spin.As<Vec4>());
  for (i32 axis = 0; axis < 3; ++axis) {
    HoldAngleInInterval(&task->rotation->x + axis, &BallisticAngleWraps[axis]);
  }
  if (task->lifetime >= 2) {
    const Ptr<TaskRecord> companion = task->linked_task;
    if (!companion) return;
    MoveQuad(&companion->position, &task->position);
    companion->lifetime = kCarriedFrames;
    companion->scale_factor = task->scale_factor;
    return;
  }
  // A projectile that is already dying does not burst here a second time.
  if (task->flags & TaskRecord::kDying) return;
  if (task->impact_effect != 0) {
    const i8 side = task->side;
    const i8 owner = static_cast<i8>(task->owner.Load());
    SpawnEffect(static_cast<i16>(task->impact_effect.Load()), side, owner, nullptr, &task->position,
                &task->rotation, nullptr, nullptr, 0);
  }
  const Ptr<TaskRecord> companion = task->linked_task;
  if (companion) {
    KillTask(companion, 0);
    task->trail_previous = nullptr;
    // The link is cleared so that later code does not write through it to a record that has been
    // killed.
    task->linked_task = nullptr;
  }
}

}  // namespace lifted
