// Gathering target candidates: one test of a target against the shooter's range and aim, and the
// collectors that walk the objects, the machines and the tasks.
#include "lifted/camera/fire_control/routines.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/machine.h"
#include "lifted/records/mission.h"
#include "lifted/records/object.h"
#include "lifted/records/task.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

constexpr u32 kCandidateMask = 0x1000;  // objects that are never candidates
constexpr u16 kNotDrawn = 0x0001, kFinished = 0x0004;
constexpr u8 kTargetable = 0x40;
constexpr i32 kObjectShooter = 1, kMachineShooter = 2;
constexpr i32 kTargetPool = 2;
// The buffer holds this many entries before the game's next data; the game checks no bound.
constexpr i32 kCandidateSlots = 0x10080 / 0x80;

// Where the collectors write, and how many they have kept. A full buffer takes no more.
class CandidateCursor {
 public:
  explicit CandidateCursor(Ptr<TargetCandidateEntry> buffer) : first_(buffer), next_(buffer) {}
  bool Full() const { return next_ - first_ >= kCandidateSlots; }
  // A test writes into this slot before it is known whether the target counts. Only Keep moves
  // past it, so a rejected target's data is overwritten by the next one.
  Ptr<TargetCandidateEntry> Slot() const { return next_; }
  void Keep() { ++next_; }
  i32 Kept() const { return static_cast<i32>(next_ - first_); }

 private:
  Ptr<TargetCandidateEntry> first_, next_;
};

// The part of a test that stays the same for every target of one collection. aim[0] is the pitch
// and aim[1] the yaw, and each limit applies to both sides of the aim.
struct Shooter {
  Ptr<Vec4> origin;
  Ptr<F32> aim;
  F32 range, pitch_limit, yaw_limit;
};

// Tests an object's centre; true when it was kept.
bool TestObject(CandidateCursor& cursor, const Shooter& s, Ptr<ObjectRecord> object,
                Ptr<Vec4> centre) {
  GetObjectCenter(centre, object);
  if (TestTargetCandidate(cursor.Slot(), s.origin, s.aim, object.address, centre, s.range,
                          s.pitch_limit, s.yaw_limit) != 1) {
    return false;
  }
  cursor.Keep();
  return true;
}

// The two task collectors differ only in which tasks they pass over.
template <class Skip>
i32 CollectTasks(Ptr<TargetCandidateEntry> buffer, const Shooter& s, Skip skip) {
  CandidateCursor cursor(buffer);
  if (activeTaskCount < 1) return 0;
  for (i32 i = 0; i < activeTaskCount && !cursor.Full(); ++i) {
    LoopHead();
    const Ptr<TaskRecord> task = activeTaskList[i];
    if ((task->flags & kTargetable) == 0) continue;
    if (skip(task)) continue;
    if (TestTargetCandidate(cursor.Slot(), s.origin, s.aim, task.address, task->position, s.range,
                            s.pitch_limit, s.yaw_limit) == 1) {
      // Set after the test has accepted the slot and before Keep leaves it. TestObject does not
      // write this field.
      cursor.Slot()->unbreakable = 1;
      cursor.Keep();
    }
  }
  return cursor.Kept();
}

}  // namespace

// Returns 1 for a target within range even when it lies outside the angle limits; kInLimits tells
// the two apart. A return of 0 has still overwritten the entry's point.
i32 TestTargetCandidate::Body(Ptr<TargetCandidateEntry> entry, Ptr<Vec4> origin, Ptr<F32> aim,
                              u32 reference, Ptr<Vec4> point, F32 range, F32 pitch_limit,
                              F32 yaw_limit) {
  Local<Vec4[2]> work;
  const Ptr<Vec4> direction = work, rotation = work + 1;
  VectorCopy(entry->point, point);
  const F32 dx = entry->point->x - origin->x;
  const F32 dy = entry->point->y - origin->y;
  const F32 dz = entry->point->z - origin->z;
  direction->Set(dx, dy, dz, 1.0f);
  // The space tested is an upright cylinder: a cheap box first, then a circle in x and z. With
  // range 100, offsets of 80 and 70 pass the box, but 6400 + 4900 exceeds 10000 and they fail.
  // Height is limited only by the box, so a kept distance can exceed the range: 60, 100 and 80
  // give about 141.
  if (!(dx <= range) || !(dx >= -range) || !(dy <= range) || !(dy >= -range) || !(dz <= range) ||
      !(dz >= -range) || !(range * range >= dx * dx + dz * dz)) {
    return 0;
  }
  const F32 distance = FloatSquareRoot((dx * dx + dz * dz) + dy * dy);
  entry->reference = reference;
  entry->distance = distance;
  // A plain assignment, which drops the flags that an earlier use of the slot left behind.
  entry->flags = TargetCandidateEntry::kInRange;
  VectorToRotation(rotation, direction);
  // Both offsets are target minus aim, wrapped by WrapAngleFcs, so the sign tells the side and the
  // limits can be compared symmetrically.
  const F32 pitch = WrapAngleFcs(rotation->x, aim[0]);
  const F32 yaw = WrapAngleFcs(rotation->y, aim[1]);
  if (-pitch_limit <= pitch && pitch <= pitch_limit && -yaw_limit <= yaw && yaw <= yaw_limit) {
    entry->flags |= TargetCandidateEntry::kInLimits;
  }
  // The offsets are stored for targets outside the limits as well.
  entry->yaw_offset = yaw;
  entry->pitch_offset = pitch;
  return 1;
}

// A pool count from the mission's data, or a list of machines, that would fill more than the
// buffer stops where it is full; the game would write on over the data that follows it.
i32 CollectTargetCandidates::Body(Ptr<TargetCandidateEntry> buffer, Ptr<Vec4> origin, Ptr<F32> aim,
                                  u32 mask, i32 shooter_kind, i32 shooter_index, F32 range,
                                  F32 pitch_limit, F32 yaw_limit) {
  // Only the low 16 bits of the mask count, since they are compared with an object's 16-bit field.
  const u16 excluded = static_cast<u16>((mask & 0xFFFF) | kCandidateMask);
  const Shooter s{origin, aim, range, pitch_limit, yaw_limit};
  CandidateCursor cursor(buffer);
  Local<Vec4> centre;
  if (CurrentMission.Load()->object_counts[kTargetPool] != 0) {
    for (i32 i = 0; i < CurrentMission.Load()->object_counts[kTargetPool] && !cursor.Full(); ++i) {
      LoopHead();
      const Ptr<ObjectRecord> object = ObjectPools[kTargetPool] + i;
      // An index means something only together with its kind: object shooter 3 skips pool object
      // 3, but not machine 3.
      if (shooter_kind == kObjectShooter && i == shooter_index) continue;
      if ((object->flags & kFinished) != 0) continue;
      if ((object->unk8E & excluded) != 0) continue;
      TestObject(cursor, s, object, centre);
    }
  }
  if (MachineCount > 0) {
    for (i32 i = 0; i < MachineCount && !cursor.Full(); ++i) {
      LoopHead();
      const Ptr<MachineRecord> machine = &PlayerRecords[i];
      const Ptr<ObjectRecord> object = machine->object;
      if (shooter_kind == kMachineShooter && i == shooter_index) continue;
      if (machine->withdrawn != 0) continue;
      // Machines have to pass more than pool objects do: not withdrawn, ap above zero, an object
      // present, and neither of the two flags set, where the pool checks kFinished alone.
      if (machine->ap <= 0) continue;
      if (object == nullptr || (object->flags & (kNotDrawn | kFinished)) != 0 ||
          (object->unk8E & excluded) != 0) {
        continue;
      }
      TestObject(cursor, s, object, centre);
    }
  }
  // This machine is offered only to machine shooters whose index is at or past PadPlayerCount. Of
  // the tests above none is repeated for it; range is all that can still reject it.
  if (shooter_kind == kMachineShooter && shooter_index >= PadPlayerCount &&
      FurtherMachine != nullptr && !cursor.Full()) {
    TestObject(cursor, s, FurtherMachine.Load()->object, centre);
  }
  return cursor.Kept();
}

i32 CollectForeignTaskTargetCandidates::Body(Ptr<TargetCandidateEntry> buffer, Ptr<Vec4> origin,
                                             Ptr<F32> aim, i32 owner_kind, i32 owner_index,
                                             F32 range, F32 pitch_limit, F32 yaw_limit) {
  // Both side and owner must match for a task to be passed over, so tasks of the same side with
  // another owner are still collected.
  return CollectTasks(
      buffer, {origin, aim, range, pitch_limit, yaw_limit},
      [&](Ptr<TaskRecord> task) { return task->side == owner_kind && task->owner == owner_index; });
}

i32 CollectTaskTargetCandidates::Body(Ptr<TargetCandidateEntry> buffer, Ptr<Vec4> origin,
                                      Ptr<F32> aim, u32 mask, F32 range, F32 pitch_limit,
                                      F32 yaw_limit) {
  const u32 classes = mask & 0xFFFF;
  return CollectTasks(buffer, {origin, aim, range, pitch_limit, yaw_limit},
                      [&](Ptr<TaskRecord> task) {
                        const i32 side = task->side;
                        const u32 hit = TargetRefHitMask(side, task->owner);
                        // Only the lowest three bits decide. With a mask of 3, a hit mask of 2
                        // passes the task over and one of 4 keeps it; a mask of 8 passes over
                        // none.
                        return (hit & 7 & classes) != 0;
                      });
}

}  // namespace lifted
