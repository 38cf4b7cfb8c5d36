// The machine answers the objects listed on it by chance: with its response effect, or with the
// routine that its record holds.
#include "lifted/effects/pool/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/library/soft_float/routines.h"
#include "lifted/machine/input/records.h"
#include "lifted/machine/input/routines.h"
#include "lifted/machine/stats/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/records/machine.h"
#include "lifted/records/task.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

constexpr i32 kTrackedObjects = 15;     // of the registration slots
constexpr i32 kResponseAttachment = 6;  // of the pose elements
constexpr i32 kEffectSide = 2;

// 0 to 99 from one draw.
i32 PercentRoll() { return RandomNext() % 0x190000 / 0x4000; }

// |angle| <= limit, worked in doubles as the game does; equality passes.
bool WithinLimit(F32 limit, F32 angle) {
  const F64 zero = 0.0;
  F64 magnitude = FloatToDouble(angle);
  if (DoubleCompare(magnitude, zero) < 0) magnitude = DoubleSubtract(zero, magnitude);
  const F64 bound = FloatToDouble(limit);
  return !(DoubleCompare(bound, magnitude) < 0);
}

// The parity of the count makes a missed roll trigger every other time.
bool Triggers(i32 percent, u8 count) { return PercentRoll() < percent || (count & 1); }

}  // namespace

i32 RespondToTrackedObjects::Body(Ptr<MachineRecord> machine) {
  for (i32 i = 0; i < kTrackedObjects; ++i) {
    LoopHead();
    const Ptr<RegistrationSlot> entry = &machine->registrations[i];
    const Ptr<TaskRecord> object = entry->record.As<TaskRecord>();
    if (!object) continue;
    if (object->slot_number == 0 || object->spawn_frame != entry->id) {
      entry->record = nullptr;  // gone, or its slot reused
      continue;
    }
    Local<Vec4> offset;
    Local<F32[2]> angles;  // pitch, heading
    VectorSubtract(offset, object->position, machine->position);
    offset->y = offset->y + machine->height * 0.5f;
    const F32 distance2 = (offset->x * offset->x + offset->y * offset->y) + offset->z * offset->z;
    DirectionToPitchYaw(angles, offset);
    const F32 pitch = WrapAngle(angles[0], -machine->aim->x);
    const F32 heading = WrapAngle(angles[1], ResponseHeadingOffset - machine->rotation->y);

    const Ptr<MachineSpecification> spec = machine->spec;
    if (distance2 <= spec->auto_fire_range_a && WithinLimit(spec->auto_fire_pitch_a, pitch) &&
        WithinLimit(spec->auto_fire_heading_a, heading) &&
        Triggers(spec->auto_fire_percent_a, machine->auto_fire_count_a)) {
      entry->record = nullptr;
      ++machine->auto_fire_count_a;
      const i32 verdict = SpawnResponseEffect(machine, object);
      if (verdict != 0) return verdict;
    }
    // Also for an object that the effect has just answered.
    if (machine->response_routine && distance2 <= spec->auto_fire_range_b &&
        WithinLimit(spec->auto_fire_angle, heading) &&
        Triggers(spec->part_action_parameter, machine->auto_fire_candidate_count)) {
      entry->record = nullptr;
      ++machine->auto_fire_candidate_count;
      const i32 verdict = machine->response_routine(machine, object);
      if (verdict != 0) return verdict;
    }
  }
  return 0;
}

i32 SpawnResponseEffect::Body(Ptr<MachineRecord> machine, Ptr<TaskRecord> object) {
  // The effect takes the listed task as its target object.
  return SpawnEffectByChance(machine, machine->spec->auto_fire_effect,
                             &machine->pose_elements[kResponseAttachment],
                             object.As<ObjectRecord>(), machine->spec->untargeted_percent);
}

i32 SpawnEffectByChance::Body(Ptr<MachineRecord> machine, i32 effect, Ptr<PoseElement> attach,
                              Ptr<ObjectRecord> target, i32 untargeted_percent) {
  const i32 roll = PercentRoll();
  if (untargeted_percent <= roll) {
    SpawnEffectSimple(static_cast<i16>(effect), kEffectSide, machine->owner, nullptr, attach,
                      nullptr, target);
    return 1;
  }
  // Without a target the game works out a scatter that it then never hands on; only its draws
  // matter, to the game's one sequence.
  const i32 spread = RandomNext() % 0x28000 / 0x4000;
  i32 width = 2;
  if (untargeted_percent * 12 >= 100) {
    const i32 range = untargeted_percent * 12 / 100;
    width = Rem(RandomNext(), range * 0x4000) / 0x4000 + 2;
  }
  const i32 side = RandomNext() % 0x3FC000 / 0x4000 & 1;
  Local<Vec4> scatter;
  F32 tilt = ResponseScatterScale * ToFloat(width) / 180.0f;
  if (side == 1) tilt = -tilt;
  scatter->Set(ResponseScatterScale * ToFloat(spread - 5) / 180.0f, tilt, 0.0f, 1.0f);
  SpawnEffectSimple(static_cast<i16>(effect), kEffectSide, machine->owner, nullptr, attach, nullptr,
                    nullptr);
  return 0;
}

}  // namespace lifted
