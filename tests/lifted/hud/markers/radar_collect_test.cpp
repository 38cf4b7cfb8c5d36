#include "lifted/hud/markers/records.h"
#include "lifted/hud/markers/routines.h"
#include "lifted/hud/radar/routines.h"
#include "lifted/records/entity.h"
#include "lifted/records/machine.h"
#include "lifted/records/mission.h"
#include "lifted/records/object.h"
#include "lifted/records/task.h"
#include "lifted/render/objects/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using ::testing::FloatNear;

class CollectTest : public GameTest {
 protected:
  CollectTest() {
    PlantFloats(&RadarBlipAngleOffset, {0});
    PlantFloats(&RadarBlipAnglePeriod, {6.2831855});
    PlantFloats(&IdentityMatrix, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    CurrentMission = NewBytes(0x200).As<MissionHeader>();
    MissionEntities = New<EntityRecord>(140);
    for (i32 i = 0; i < 4; ++i) {
      PlayerRecords[i]->object = New<ObjectRecord>();
      PlantFloats(PlayerRecords[i]->position, {0, 0, 0, 1});
    }
  }

  // The listed entries: kind, distance and world x.
  std::vector<std::tuple<i32, float, float>> Listed(i32 player = 0) const {
    std::vector<std::tuple<i32, float, float>> listed;
    for (i32 i = 0; i < RadarBlipCounts[player]; ++i) {
      const Ptr<RadarBlipEntry> e = RadarBlipLists[player]->entries[i];
      listed.emplace_back(e->kind, HostFloat(e->distance), HostFloat(e->position->x));
    }
    return listed;
  }

  Ptr<ObjectRecord> AddObject(double x, u16 flags = 0, u16 radar = 0, u8 slot_flags = 0) {
    const i32 j = CurrentMission.Load()->entity_count;
    const Ptr<ObjectRecord> object = New<ObjectRecord>();
    PlantFloats(object->position, {x, 5, 0, 1});
    object->flags = flags;
    object->unk8E = radar;
    MissionEntities.Load()[j]->object = object;
    MissionEntities.Load()[j]->life_flags = slot_flags;
    CurrentMission.Load()->entity_count = static_cast<u16>(j + 1);
    return object;
  }

  void AddTask(double x, u8 classes, i8 side = 0, u8 owner = 0) {
    const i32 k = activeTaskCount;
    const Ptr<TaskRecord> task = New<TaskRecord>();
    task->flags = classes;
    task->side = side;
    task->owner = owner;
    PlantFloats(task->position, {x, 0, 0, 1});
    activeTaskList[k] = task;
    activeTaskCount = k + 1;
  }
};

TEST_F(CollectTest, OtherMachinesWithinTheRangeAreListedUnlessWithdrawnHiddenOrOptedOut) {
  MachineCount = 4;
  RadarBlipCounts[0] = 9;                                     // rebuilt from empty
  PlantFloats(PlayerRecords[1]->position, {30, 100, 40, 1});  // 50 away over the ground: listed
  PlantFloats(PlayerRecords[2]->position, {50.01, 0, 0, 1});  // just beyond
  PlantFloats(PlayerRecords[3]->position, {-20, 0, 0, 1});
  CollectRadarBlips(0, GuestFloat(50));
  EXPECT_THAT(Listed(), ElementsAre(std::tuple(2, 50.0f, 30.0f), std::tuple(2, 20.0f, -20.0f)));

  struct Case {
    u8 withdrawn;
    u16 flags, radar;
    u8 options;
    bool listed;
  };
  const Case cases[] = {
      {1, 0, 0, 0, false},         {0, 0x0001, 0, 0, false},   {0, 0x0004, 0, 0, true},
      {0, 0, 0x0400, 0x04, false}, {0, 0, 0x0400, 0x08, true}, {0, 0, 0x0200, 0x08, false},
      {0, 0, 0x0200, 0x04, true},  {0, 0, 0x4000, 0, true},  // only objects are kept off by it
  };
  MachineCount = 2;
  for (const Case& c : cases) {
    PlayerRecords[1]->withdrawn = c.withdrawn;
    PlayerRecords[1]->object.Load()->flags = c.flags;
    PlayerRecords[1]->object.Load()->unk8E = c.radar;
    PlayerRecords[0]->spec->proximity_flags = c.options;
    CollectRadarBlips(0, GuestFloat(50));
    EXPECT_EQ(RadarBlipCounts[0], c.listed ? 1 : 0) << c.flags << " " << c.radar;
  }
}

TEST_F(CollectTest, MissionObjectsAndTasksAreListedByTheirFlagsAndThePlayersOptions) {
  MachineCount = 1;
  PlayerRecords[0]->spec->proximity_flags = 0x08;
  AddObject(1);              // listed
  AddObject(2, 0, 0, 0x80);  // its slot is off the radar
  AddObject(3, 0x0004);      // finished
  AddObject(4, 0x0001);      // not drawn
  AddObject(5, 0, 0x4000);   // never on the radar
  AddObject(6, 0, 0x0400);   // wanted with option 0x08
  AddObject(7, 0, 0x0200);   // needs option 0x04
  AddObject(80);             // out of range
  AddTask(11, 0x20);         // marked, but the player lacks option 0x01
  AddTask(12, 0x80, 2, 0);   // the player's own side and owner
  AddTask(13, 0x80, 2, 1);   // another owner's
  AddTask(14, 0x80, 1, 0);   // another side
  AddTask(15, 0x40);         // not a radar class
  CollectRadarBlips(0, GuestFloat(50));
  EXPECT_THAT(Listed(), ElementsAre(std::tuple(1, 1.0f, 1.0f), std::tuple(1, 6.0f, 6.0f),
                                    std::tuple(1, 13.0f, 13.0f), std::tuple(1, 14.0f, 14.0f)));

  PlayerRecords[0]->spec->proximity_flags = 0x01;  // now the marked task, whatever its side
  activeTaskCount = 0;
  AddTask(11, 0xA0, 2, 0);
  CollectRadarBlips(0, GuestFloat(50));
  EXPECT_THAT(Listed(), ElementsAre(std::tuple(1, 1.0f, 1.0f), std::tuple(1, 11.0f, 11.0f)));
}

TEST_F(CollectTest, TheObjectAndTaskScansStopAt127Entries) {
  MachineCount = 1;
  for (i32 j = 0; j < 130; ++j) AddObject(j % 2 == 0 ? 10 : 90);  // every other one out of range
  AddTask(100, 0x80);                                             // out of range: passed over
  AddTask(1, 0x80);
  CollectRadarBlips(0, GuestFloat(50));
  // 65 in range among the objects, and the task in range.
  EXPECT_EQ(RadarBlipCounts[0], 66);

  CurrentMission.Load()->entity_count = 0;
  for (i32 j = 0; j < 135; ++j) AddObject(10);
  activeTaskCount = 0;
  AddTask(100, 0x80);
  AddTask(1, 0x80);
  CollectRadarBlips(0, GuestFloat(50));
  EXPECT_EQ(RadarBlipCounts[0], 127);
  EXPECT_EQ(RadarBlipLists[0]->entries[127]->kind, 0);  // never written
}

TEST_F(CollectTest, OffsetsAreTurnedIntoThePlayersRadarFrame) {
  MachineCount = 2;
  PlantFloats(PlayerRecords[0]->position, {100, 0, 200, 1});
  PlantFloats(PlayerRecords[1]->position, {100, 3, 210, 1});  // 10 ahead along +z
  CollectRadarBlips(0, GuestFloat(50));
  EXPECT_THAT(HostFloats(RadarBlipLists[0]->entries[0]->offset),
              ElementsAre(FloatNear(0, 1e-5), 3, FloatNear(10, 1e-4), 1));  // w is the entry's

  // A quarter turn: x' = dx cos a + dz sin a and z' = -dx sin a + dz cos a with a = -heading.
  PlantFloats(PlayerRecords[0]->rotation, {0, 1.5707964, 0, 0});
  RotateRadarBlips(0);
  EXPECT_THAT(HostFloats(RadarBlipLists[0]->entries[0]->offset),
              ElementsAre(FloatNear(-10, 1e-3), 3, FloatNear(0, 1e-3), 1));
}

}  // namespace
}  // namespace lifted
