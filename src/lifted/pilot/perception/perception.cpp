// A pilot's look at the world, once a frame before it decides anything.
#include "lifted/collision/queries/routines.h"
#include "lifted/kit/vu0.h"
#include "lifted/pilot/perception/routines.h"
#include "lifted/records/collision.h"
#include "lifted/records/task.h"
#include "lifted/render/objects/routines.h"

namespace lifted {
namespace {

constexpr F32 kEyeLevel = 0.75f;           // of the machine's height, above its position
constexpr F32 kUnarmedTargetRange = 8.0f;  // of a target without weapon items
constexpr u16 kMostStillFrames = 30000;

// Both places run down the ring and go round from its first entry to its last.
Ptr<TargetHistoryEntry> StepBack(Ptr<AiPilotRecord> pilot, Ptr<TargetHistoryEntry> place) {
  const Ptr<TargetHistoryEntry> first = &pilot->history[0];
  if (place.address > first.address) return place - 1;
  return &pilot->history[AiPilotRecord::kHistory - 1];
}

F32 UsableEnergy(Ptr<MachineRecord> machine) {
  if (machine->status & MachineRecord::kEnergyLocked) return 0.0f;
  if (machine->energy_lock_timer > 0) return 0.0f;
  if (machine->free_energy_timer != 0) return 1.0f;
  // An empty capacity gives the largest float, which the pilot's comparisons accept.
  return ToFloat(machine->energy) / ToFloat(machine->spec->starting_energy);
}

// From the eyes of one to those of the other, to the target where it is now.
u32 SightIsClear(Ptr<MachineRecord> machine, Ptr<MachineRecord> target) {
  Local<Vec4> start;
  Local<Vec4> end;
  Local<Vec4> reached;
  MoveQuad(start, machine->position);
  start->y = machine->position->y - machine->height * kEyeLevel;
  MoveQuad(end, target->position);
  end->y = target->position->y - target->height * kEyeLevel;
  if (CastSegment(start, end, reached) == 0) return 1;
  // The mission's extra target does not block the view of it.
  const Ptr<MachineRecord> extra = FurtherMachine;
  if (extra && QueryWork()->hit_object.Load() == extra->object.Load()) return 1;
  return 0;
}

}  // namespace

// Square roots are the FPU's: under the console's float rules it never gives the NaN for which the
// library's routine would be called.
void UpdateAiPilotPerception::Body() {
  using namespace vu0;
  const Ptr<AiPilotRecord> p = CurrentPilot;
  p->history_read = StepBack(p, p->history_read);
  p->history_write = StepBack(p, p->history_write);

  const Ptr<MachineRecord> target = CurrentPilotTarget;
  const Ptr<TargetHistoryEntry> written = p->history_write;
  MoveQuad(written->position, target->position);
  written->yaw = target->rotation->y.Load();
  written->aim_pitch = target->aim->x.Load();

  const Ptr<TargetHistoryEntry> seen = p->history_read;
  const Ptr<MachineRecord> own = CurrentPilotMachine;
  Load(vf16, seen->position);
  Load(vf17, own->position);
  vf16.xyz = vf16 - vf17;
  Store(p->to_target, vf16);
  const Ptr<Vec4> d = p->to_target;
  p->target_ground_distance = Sqrt(d->x * d->x + d->z * d->z);
  p->target_distance = Sqrt(d->x * d->x + d->y * d->y + d->z * d->z);
  p->target_yaw = AngleFromComponents(d->x, d->z);
  p->target_pitch = AngleFromComponents(d->y, -p->target_ground_distance.Load());
  p->target_bearing = AngleDifference(p->target_yaw, own->rotation->y);
  p->target_elevation = AngleDifference(p->target_pitch, own->aim->x);
  const F32 yaw = p->target_yaw;
  const F32 reversed = yaw > 0.0f ? yaw - ReverseFromPositive : yaw + ReverseFromOther;
  p->own_bearing = AngleDifference(reversed, seen->yaw);
  p->own_elevation = AngleDifference(-p->target_pitch.Load(), seen->aim_pitch);

  p->energy_fraction = UsableEnergy(own);
  p->line_of_sight = SightIsClear(own, target);

  p->own_range = own->spec->weapon_items[own->weapon_slot]->range.Load();
  if (target->spec->weapon_slot_count != 0) {
    p->target_range = target->spec->weapon_items[target->weapon_slot]->range.Load();
  } else {
    p->target_range = kUnarmedTargetRange;
  }

  Local<F32> threat_distance;
  p->threat = FindNearestTask(own->position, threat_distance, own->player, p->threat_radius);

  // A tracked task whose slot was used again is no longer the one that was offered.
  const Ptr<TaskRecord> tracked = p->tracked;
  if (tracked && tracked->spawn_frame != p->tracked_stamp) {
    p->tracked_stamp = 0;
    p->tracked = nullptr;
  }

  const F32 speed =
      Sqrt(target->velocity->x * target->velocity->x + target->velocity->z * target->velocity->z);
  if (StandingStillSpeed > speed) {
    const u16 frames = u16(p->still_frames + 1);
    p->still_frames = frames > kMostStillFrames ? kMostStillFrames : frames;
  } else {
    p->still_frames = 0;
  }
}

}  // namespace lifted
