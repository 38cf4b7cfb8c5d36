// Target candidates: the range and angle test of one target, and who the collectors offer.

#include <cmath>

#include "lifted/camera/fire_control/routines.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/machine.h"
#include "lifted/records/mission.h"
#include "lifted/records/object.h"
#include "lifted/records/task.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Checks which targets are offered to a shooter standing at the origin and aiming along +z. A
// single target is tested for range and for angle, with the outcome written to an entry. The
// collectors run that test over objects, machines and tasks, fill the shared candidate buffer from
// its start and return how many they put in. The helpers place everything well within range, so a
// missing candidate was left out by a rule about who it is and not by where it stands.
class Candidates : public GameTest {
 protected:
  Candidates() {
    Stub(FloatSquareRoot, [](F32 x) { return GuestFloat(std::sqrt(HostFloat(x))); });
    // Yaw is 0 along +z and a quarter turn along +x, and a point with positive y has a negative
    // pitch.
    Stub(VectorToRotation, [](Ptr<Vec4> r, Ptr<Vec4> d) {
      const float x = HostFloat(d->x), y = HostFloat(d->y), z = HostFloat(d->z);
      r->Set(GuestFloat(std::atan2(-y, std::hypot(x, z))), GuestFloat(std::atan2(x, z)),
             GuestFloat(0), GuestFloat(0));
    });
    PlantFloats(&AngleDifferenceWrap, {3.14159265, 6.2831853, -3.14159265, 6.2831853});
    // Each object's centre is its position.
    Stub(GetObjectCenter, [](Ptr<Vec4> centre, Ptr<ObjectRecord> object) {
      centre->Set(object->position->x, object->position->y, object->position->z, GuestFloat(1));
    });
    // Pool writes its object count into this header, so it must be in place before a test asks for
    // a pool.
    mission = NewBytes(0x100).As<MissionHeader>();
    CurrentMission = mission;
  }

  // The return value speaks of the range only. Whether the point is within 0.2 radians of the aim
  // is told by a flag in the entry.
  i32 Test(double x, double y, double z, double range = 10) {
    const Ptr<Vec4> point = NewVector(x, y, z);
    return TestTargetCandidate(entry, origin, aim, 0x123, point, GuestFloat(range), GuestFloat(0.2),
                               GuestFloat(0.2));
  }

  // Fills pool slot 2 and sets the matching count in the mission. The count is what bounds the
  // search, so Pool(0) takes all these objects out of it.
  Ptr<ObjectRecord> Pool(i32 count) {
    const Ptr<ObjectRecord> pool = New<ObjectRecord>(count);
    ObjectPools[2] = pool;
    mission->object_counts[2] = static_cast<u16>(count);
    for (i32 i = 0; i < count; ++i)
      pool[i]->position->Set(GuestFloat(0), GuestFloat(0), GuestFloat(5));
    return pool;
  }

  // The kind and index name the shooter, who must not be offered to himself. The angle limits are
  // a wide 1 radian.
  i32 Collect(i32 kind = 0, i32 index = 0, u32 mask = 0) {
    return CollectTargetCandidates(TargetCandidateBuffer, origin, aim, mask, kind, index,
                                   GuestFloat(10), GuestFloat(1), GuestFloat(1));
  }

  Ptr<MissionHeader> mission;
  const Ptr<TargetCandidateEntry> entry = New<TargetCandidateEntry>();
  const Ptr<Vec4> origin = NewVector(0, 0, 0);
  const Ptr<F32> aim = New<F32>(2);
};

TEST_F(Candidates, TheRangeIsACubeCutByAHorizontalCircle) {
  EXPECT_EQ(Test(10, 0, 0), 1);
  EXPECT_EQ(HostFloat(entry->distance), 10.0f);
  EXPECT_EQ(entry->flags, TargetCandidateEntry::kInRange);  // a quarter turn off the aim
  // Each axis is below 10, but the horizontal distance is the root of 112.5, about 10.6. Height
  // does not count toward the circle, so the point straight above at 10 passes.
  EXPECT_EQ(Test(7.5, 0, 7.5), 0);                          // inside the cube, outside the circle
  EXPECT_EQ(Test(0, 10, 0), 1);                             // straight above
  EXPECT_EQ(HostFloat(entry->distance), 10.0f);
  EXPECT_EQ(Test(0, 0, 10.001), 0);
  EXPECT_THAT(HostFloats(entry->point), ElementsAre(0, 0, 10.001f, 1));  // kept even so
  EXPECT_EQ(Test(0, 0, 5), 1);
  EXPECT_EQ(entry->flags, TargetCandidateEntry::kInRange | TargetCandidateEntry::kInLimits);
  EXPECT_EQ(entry->reference, 0x123u);
}

TEST_F(Candidates, TheShooterAndFinishedOrExcludedObjectsAreNotOffered) {
  const Ptr<ObjectRecord> pool = Pool(4);
  pool[1]->flags = 0x0004;
  pool[2]->unk8E = 0x1000;  // always left out
  // Object 3 is the shooter, and objects 1 and 2 are ruled out by their fields, which leaves
  // object 0.
  EXPECT_EQ(Collect(1, 3), 1);
  EXPECT_EQ(TargetCandidateBuffer[0]->reference, (&pool[0]).address);
  EXPECT_EQ(Collect(0, 3), 2);  // kind 0 names no shooter

  // Machines: the shooter, a withdrawn one and one without armour are passed over.
  Pool(0);
  MachineCount = 4;
  for (i32 i = 0; i < 4; ++i) {
    PlayerRecords[i]->object = New<ObjectRecord>();
    PlayerRecords[i]->object->position->Set(GuestFloat(1), GuestFloat(0), GuestFloat(5));
    PlayerRecords[i]->ap = 100;
  }
  PlayerRecords[1]->withdrawn = 1;
  PlayerRecords[2]->ap = 0;
  EXPECT_EQ(Collect(2, 0), 1);
  EXPECT_EQ(TargetCandidateBuffer[0]->reference, PlayerRecords[3]->object.Load().address);
  // A computer's shooter is offered the further machine too, whatever its flags.
  PadPlayerCount = 2;
  const Ptr<MachineRecord> further = New<MachineRecord>();
  further->object = New<ObjectRecord>();
  further->object->flags = 0x0005;
  FurtherMachine = further;
  // Shooter 2 is beyond the two pad players and gets machines 0 and 3 and the further one. Shooter
  // 1 is a pad player and gets only the first two.
  EXPECT_EQ(Collect(2, 2), 3);
  EXPECT_EQ(Collect(2, 1), 2);
}

TEST_F(Candidates, AFullBufferTakesNoMore) {
  // More objects than the buffer's 513 entries: the game would write past it.
  Pool(520);
  // A marker word just behind the last of the 513 entries, each 0x80 bytes long; it changes if a
  // 514th is written.
  const Ptr<u32> after = Ptr<u32>((&TargetCandidateBuffer[0]).address + 513 * 0x80);
  *after = 0xFEED;
  EXPECT_EQ(Collect(), 513);
  EXPECT_EQ(*after, 0xFEEDu);
}

TEST_F(Candidates, TasksAreOfferedByTheirOwners) {
  const Ptr<TaskRecord> tasks = New<TaskRecord>(3);
  for (i32 i = 0; i < 3; ++i) {
    activeTaskList[i] = &tasks[i];
    tasks[i]->flags = 0x40;
    tasks[i]->position->Set(GuestFloat(0), GuestFloat(0), GuestFloat(3));
    tasks[i]->side = 2;
    tasks[i]->owner = static_cast<u8>(i);
  }
  // A task without its flag is passed over by both collectors, so only tasks 0 and 1 are left to
  // choose from.
  tasks[2]->flags = 0;
  activeTaskCount = 3;
  // The mask 0x10004 below shares bit 4 with the value for index 0 but nothing with the 8 for
  // index 1, so task 0 is dropped and task 1 is offered.
  Stub(TargetRefHitMask, [](i32, i32 index) { return index == 0 ? 0x4u : 0x8u; });
  EXPECT_EQ(CollectTaskTargetCandidates(TargetCandidateBuffer, origin, aim, 0x10004, GuestFloat(10),
                                        GuestFloat(1), GuestFloat(1)),
            1);
  EXPECT_EQ(TargetCandidateBuffer[0]->reference, (&tasks[1]).address);
  EXPECT_EQ(TargetCandidateBuffer[0]->unbreakable, 1);
  // The arguments 2 and 0 rule out task 0, whose side is 2 and owner 0. Task 1 has the same side
  // but another owner and stays.
  EXPECT_EQ(CollectForeignTaskTargetCandidates(TargetCandidateBuffer, origin, aim, 2, 0,
                                               GuestFloat(10), GuestFloat(1), GuestFloat(1)),
            1);
  EXPECT_EQ(TargetCandidateBuffer[0]->reference, (&tasks[1]).address);
}

}  // namespace
}  // namespace lifted
