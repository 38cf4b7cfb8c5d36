// What a player's radar shows: every other machine, the listed mission objects and the tasks seen
// on the radar within the range, each with its offset turned into the player's radar frame.
#include "lifted/hud/markers/records.h"
#include "lifted/hud/markers/routines.h"
#include "lifted/hud/radar/routines.h"
#include "lifted/kit/vu0.h"
#include "lifted/records/entity.h"
#include "lifted/records/machine.h"
#include "lifted/records/mission.h"
#include "lifted/records/object.h"
#include "lifted/records/task.h"
#include "lifted/render/objects/routines.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {
namespace {

using namespace vu0;

// The player's radar options.
constexpr u8 kListsMarkedTasks = 0x01, kListsRadarB = 0x04, kListsRadarA = 0x08;
// An object's radar flags.
constexpr u16 kRadarB = 0x0200, kRadarA = 0x0400, kNeverOnRadar = 0x4000;
// A task's classes seen on the radar.
constexpr u8 kMarkedTask = 0x20, kSidedTask = 0x80;
constexpr i8 kPlayerSide = 2;
// A slot of the mission's objects that the radar leaves out.
constexpr u8 kSlotOffRadar = 0x80;
// The object and task scans stop before the list's last entry.
constexpr i32 kLastFreeBlip = 126;

constexpr i32 kMachineBlip = 2, kOtherBlip = 1;

// Whether an object's radar flags ask for an option the player lacks.
bool NeedsMissingOption(u16 radar_flags, u8 options) {
  return ((radar_flags & kRadarA) != 0 && (options & kListsRadarA) == 0) ||
         ((radar_flags & kRadarB) != 0 && (options & kListsRadarB) == 0);
}

// Appends one entry at `entry` and counts it.
void List(Ptr<RadarBlipEntry> entry, i32 player, i32 kind, F32 distance, Ptr<Vec4> position) {
  entry->kind = kind;
  entry->distance = distance;
  VectorCopy(entry->position, position);
  RadarBlipCounts[player] = RadarBlipCounts[player] + 1;
}

}  // namespace

void CollectRadarBlips::Body(i32 player, F32 range) {
  Local<F32> distance;
  const u8 options = PlayerRecords[player]->spec->proximity_flags;
  RadarBlipCounts[player] = 0;
  i32 next = 0;  // the entry written next

  for (i32 i = 0; i < MachineCount; ++i) {
    LoopHead();
    if (i == player) continue;
    const Ptr<MachineRecord> machine = PlayerRecords[i];
    if (machine->withdrawn != 0) continue;
    const Ptr<ObjectRecord> object = machine->object;
    if (NeedsMissingOption(object->unk8E, options)) continue;
    if ((object->flags & ObjectRecord::kNotDrawn) != 0) continue;
    if (IsBeyondRadarRange(machine->position, distance, player, range) == 1) continue;
    // No room is checked here: there are at most four other machines.
    List(RadarBlipLists[player]->entries[next++], player, kMachineBlip, *distance,
         machine->position);
  }

  const Ptr<MissionHeader> mission = CurrentMission;
  const i32 slots = mission->entity_count;
  for (i32 j = 0; j < slots; ++j) {
    LoopHead();
    const Ptr<EntityRecord> slot = &MissionEntities.Load()[j];
    if ((slot->life_flags & kSlotOffRadar) != 0) continue;
    const Ptr<ObjectRecord> object = slot->object;
    if ((object->flags & (ObjectRecord::kNotDrawn | ObjectRecord::kFinished)) != 0) continue;
    const u16 radar_flags = object->unk8E;
    if ((radar_flags & kNeverOnRadar) != 0 || NeedsMissingOption(radar_flags, options)) continue;
    if (IsBeyondRadarRange(object->position, distance, player, range) == 1) continue;
    if (RadarBlipCounts[player] > kLastFreeBlip) break;
    List(RadarBlipLists[player]->entries[next++], player, kOtherBlip, *distance, object->position);
  }

  for (i32 k = 0; k < activeTaskCount; ++k) {
    LoopHead();
    const Ptr<TaskRecord> task = activeTaskList[k];
    const u8 classes = task->flags;
    if ((classes & (kMarkedTask | kSidedTask)) == 0) continue;
    if ((classes & kMarkedTask) != 0) {
      if ((options & kListsMarkedTasks) == 0) continue;
    } else if (task->side == kPlayerSide && task->owner == player) {
      continue;
    }
    if (IsBeyondRadarRange(task->position, distance, player, range) == 1) continue;
    if (RadarBlipCounts[player] > kLastFreeBlip) break;
    List(RadarBlipLists[player]->entries[next++], player, kOtherBlip, *distance, task->position);
  }

  RotateRadarBlips(player);
}

i32 IsBeyondRadarRange::Body(Ptr<Vec4> position, Ptr<F32> distance, i32 player, F32 range) {
  const F32 d = DistanceXZ(position, PlayerRecords[player]->position);
  *distance = d;
  return d > range ? 1 : 0;
}

void RotateRadarBlips::Body(i32 player) {
  Local<Matrix4> rotation;
  Local<Vec4> difference;
  const Ptr<MachineRecord> machine = PlayerRecords[player];
  const F32 offset = RadarBlipAngleOffset;
  const F32 period = RadarBlipAnglePeriod;
  // The heading's remainder after whole turns, from the offset; -heading within the first turn.
  const F32 e = offset + -machine->rotation->y;
  const F32 turns = e / period;
  const F32 angle = (e - period * ToFloat(Trunc(turns))) - offset;
  Vu0MatrixRotateY(rotation, &IdentityMatrix, angle);
  LoadMatrixVu0(rotation);
  if (RadarBlipCounts[player] < 1) return;
  for (i32 i = 0; i < RadarBlipCounts[player]; ++i) {
    LoopHead();
    const Ptr<RadarBlipEntry> entry = RadarBlipLists[player]->entries[i];
    VectorSubtract(difference, entry->position, PlayerRecords[player]->position);
    Load(vf16, difference);
    ACC = vf1 * vf16.x;
    ACC = ACC + vf2 * vf16.y;
    ACC = ACC + vf3 * vf16.z;
    vf16 = ACC + vf4 * vf16.w;
    Store(entry->offset, vf16);
  }
}

}  // namespace lifted
