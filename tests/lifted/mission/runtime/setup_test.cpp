/*
 * Runs MissionSetupCommon with nearly everything it calls stubbed, then checks the globals it
 * leaves and the order of its calls. The fixture builds a small mission: three object pools, two
 * collision lists, three entities and two machines. The mission's own routine is reached through
 * MissionSetupTable and is a stub as well, so a test can replace it to look at or change the state
 * halfway through the set-up. Some inputs sit at fixed guest addresses and are planted there
 * directly.
 */
#include <string>
#include <utility>
#include <vector>

#include "lifted/collision/pass/routines.h"
#include "lifted/collision/queries/routines.h"
#include "lifted/effects/task_types/routines.h"
#include "lifted/flow/memory/routines.h"
#include "lifted/flow/results/ledger.h"
#include "lifted/hud/message_box/records.h"
#include "lifted/hud/widgets/routines.h"
#include "lifted/mission/entities/routines.h"
#include "lifted/mission/runtime/routines.h"
#include "lifted/records/entity.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/records/mission.h"
#include "lifted/records/object.h"
#include "lifted/script/interpreter/routines.h"
#include "lifted/system/sound/routines.h"
#include "lifted/system/vectors/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::ElementsAreArray;
using testing::HasSubstr;

// A made-up address that needs a stub before the table may lead to it; it appears among the call
// names as F_001FF400.
constexpr MissionRoutine kSetupRoutine{0x1FF400};
constexpr i32 kMission = 12;

class MissionSetupTest : public GameTest {
 protected:
  MissionSetupTest() {
    // ClearWords and VectorCopy stay real because the tests check the memory they write.
    StubAllBut(MissionSetupCommon, ClearWords, VectorCopy);
    MissionNumber = kMission;
    MissionSetupTable[kMission] = kSetupRoutine;
    CurrentMission = NewBytes(0x200).As<MissionHeader>();
    for (i32 pool = 0; pool < 3; ++pool) {
      ObjectPools[pool] = New<ObjectRecord>(4);
      for (i32 k = 0; k < 4; ++k) {
        const Ptr<ObjectRecord> object = ObjectPools[pool] + k;
        object->mesh = NewBytes(0x20).As<CollisionMesh>();
        // Four vertices are enough for an object to enter a collision list; a test lowers one mesh
        // to three to have it left out.
        object->mesh.Load()->vertex_count = 4;
      }
    }
    CollisionLists[0]->entries = New<Ptr<ObjectRecord>>(8);
    CollisionLists[1]->entries = New<Ptr<ObjectRecord>>(8);
    MissionEntities = New<EntityRecord>(3);
    // The entities use objects of the third pool, so Object(2, j) is the object of entity j.
    for (i32 j = 0; j < 3; ++j) MissionEntities.Load()[j]->object = ObjectPools[2] + j;
    for (i32 i = 0; i < 2; ++i) PlayerRecords[i]->object = MachineObjects[i];
    GameModeFlags->mode = GameMode::kMission;
    Stub(kSetupRoutine);
  }

  static Ptr<ObjectRecord> Object(i32 pool, i32 k) { return ObjectPools[pool] + k; }

  const Calls<i32>& elements = Stub(HudEnableElement);
  // The odd result -2 can be followed from here to SendReverbRecord and into game_effect_request.
  const Calls<i32, i32, i32, i32, i32, i32, i32, i32>& reverbs =
      Stub(AllocReverbRecord, [](auto...) { return -2; });
  const Calls<i32>& sends = Stub(SendReverbRecord);
};

TEST_F(MissionSetupTest, TheStartClearsTheMissionsStateAndSendsItsReverbInOrder) {
  const std::vector<u32> cleared = {0x44BC00, 0x44BC80, 0x45ADC0, 0x45B9C0, 0x45C5C0,
                                    0x45AAC0, 0x45AB40, 0x45A2C0, 0x45A6C0, 0x316A00};
  // One word inside each block stands for the whole block, so the write at offset 4 is enough to
  // notice a clear that was skipped.
  for (const u32 block : cleared) *Ptr<u32>(block + 4) = 0xFFFF;
  // The word at offset 0x2FC of block 0x45C5C0 shows that the clearing there reaches at least
  // 0x300 bytes in.
  for (const u32 word : {0x4D9388u, 0x4D96C0u, 0x4D96C4u, 0x45C5C0u + 0x2FC, 0x319FFCu}) {
    *Ptr<u32>(word) = 7;
  }
  // Each mission has a 32-byte row; for mission 12 it starts at 0x2E9E80 + 384 = 0x2EA000. The
  // negative values check that the fields are read as signed.
  const Ptr<u8> sound = Ptr<u8>(0x2E9E80 + 32 * kMission);
  *sound.As<i8>() = -3;
  *(sound + 4).As<i16>() = 0x2700;
  *(sound + 6).As<i16>() = -120;
  *(sound + 8).As<i16>() = 90;
  *(sound + 10).As<i16>() = 0x1000;
  GameModeFlags->depth_markers = 1;
  GameModeFlags->input_locked = 1;
  GameModeFlags->mission_outcome = 3;
  GameModeFlags->reward_enabled[0] = 5;
  GameModeFlags->reward_enabled[1] = 5;
  CurrentMission->entity_count = 3;
  FurtherMachine = &PlayerRecords[0];
  Ptr<MachineRecord> extra_at_setup;
  // The pointer is captured inside the mission's own routine, because FurtherMachine must already
  // be null when that routine runs, not merely at the end.
  Stub(kSetupRoutine, [&] { extra_at_setup = FurtherMachine; });

  MissionSetupCommon();
  for (const u32 block : cleared) EXPECT_EQ(u32(*Ptr<u32>(block + 4)), 0u) << block;
  for (const u32 word : {0x4D9388u, 0x4D96C0u, 0x4D96C4u, 0x45C5C0u + 0x2FC, 0x319FFCu}) {
    EXPECT_EQ(u32(*Ptr<u32>(word)), 0u) << word;
  }
  // The fields at offsets 4 and 10 are each passed twice, and the last argument is zero.
  EXPECT_THAT(reverbs, ElementsAre(FieldsAre(-3, 0x2700, 0x2700, -120, 90, 0x1000, 0x1000, 0)));
  EXPECT_THAT(sends, ElementsAre(FieldsAre(-2)));
  EXPECT_EQ(SoundStateBlock->game_effect_request, -2);
  EXPECT_EQ(extra_at_setup, nullptr);
  EXPECT_EQ(GameModeFlags->depth_markers, 0);
  EXPECT_EQ(GameModeFlags->input_locked, 0);
  EXPECT_EQ(GameModeFlags->mission_outcome, 0);
  EXPECT_EQ(GameModeFlags->reward_enabled[0], 0);
  EXPECT_EQ(GameModeFlags->reward_enabled[1], 0);
  EXPECT_EQ(GameModeFlags->result_side, 0xFF);
  std::vector<std::string> names;
  for (const std::string& name : StubCallNames()) {
    // The ground probes are left out, since their number depends on how many machines and entities
    // there are and not on the order under test.
    if (name != "CollideWithObjectList") names.push_back(name);
  }
  EXPECT_THAT(names, ElementsAre("ResetSpawnVariant", "AllocReverbRecord", "SendReverbRecord",
                                 "ResetDepthMarkers", "CountAreaVisibilityLists",
                                 "BuildCollisionLists", "SetUpMissionEntities", "F_001FF400",
                                 "StartScriptThread", "RunScripts", "HudSetupElementsDefault"));
}

TEST_F(MissionSetupTest, MachinesStartAtTheirPointsAndTheListsFollowTheMissionsOwnSetUp) {
  PadPlayerCount = 2;
  MachineCount = 2;
  CurrentMission->object_counts[0] = 4;
  CurrentMission->object_counts[1] = 2;
  // Each machine takes four floats of start points but a single heading, so machine 1 starts at
  // (4, 5, 6) with heading -0.5.
  PlantFloats(&CurrentMission->start_points, {1, 2, 3, 1, 4, 5, 6, 1});
  PlantFloats(&CurrentMission->start_headings, {0.5, -0.5});
  for (i32 i = 0; i < 2; ++i) {
    // The nines show which lanes are written: x and z become 0, y becomes the heading and the
    // fourth lane keeps its 9.
    PlantFloats(&PlayerRecords[i]->rotation, {9, 9, 9, 9});
    PlantFloats(&MachineObjects[i]->angles, {9, 9, 9, 9});
  }
  // Of the first pool's four objects, 1 is barred by its flag and 2 by its vertex count, which
  // leaves 0 and 3 packed at the front of the list.
  Object(0, 1)->flags = 0x0002;
  Object(0, 2)->mesh.Load()->vertex_count = 3;
  Object(1, 0)->flags = 0x0002;  // the mission's set-up lets it in
  // Clearing the flag here only helps if the lists are filled after this routine returns, which is
  // what the count of 2 for the second list proves.
  Stub(kSetupRoutine, [] { Object(1, 0)->flags = 0; });

  MissionSetupCommon();
  EXPECT_THAT(HostFloats(&PlayerRecords[1]->position), ElementsAre(4, 5, 6, 1));
  EXPECT_THAT(HostFloats(&PlayerRecords[1]->rotation), ElementsAre(0, -0.5, 0, 9));
  EXPECT_THAT(HostFloats(&MachineObjects[0]->position), ElementsAre(1, 2, 3, 1));
  EXPECT_THAT(HostFloats(&MachineObjects[0]->angles), ElementsAre(0, 0.5, 0, 9));
  EXPECT_EQ(CollisionLists[0]->count, 2);
  EXPECT_EQ(CollisionLists[0]->entries.Load()[0], Object(0, 0));
  EXPECT_EQ(CollisionLists[0]->entries.Load()[1], Object(0, 3));
  EXPECT_EQ(CollisionLists[1]->count, 2);
  EXPECT_EQ(CollisionLists[1]->entries.Load()[0], Object(1, 0));

  // Without pad players the new start points are ignored, so machine 0 stays where the first run
  // put it. A pool count of zero must also reset the list's count instead of leaving the old 2.
  PadPlayerCount = 0;
  CurrentMission->object_counts[0] = 0;
  PlantFloats(&CurrentMission->start_points, {7, 7, 7, 7});
  MissionSetupCommon();
  EXPECT_THAT(HostFloats(&MachineObjects[0]->position), ElementsAre(1, 2, 3, 1));
  EXPECT_EQ(CollisionLists[0]->count, 0);
}

TEST_F(MissionSetupTest, MachinesAreAlwaysGroundedAndEntitiesOnlyWithoutGround) {
  MachineCount = 2;
  CurrentMission->entity_count = 3;
  // The first float is the probe height for machines, the second the one for entities.
  PlantFloats(Ptr<void>(0x4D7578), {12, 34});
  PlantFloats(&PlayerRecords[0]->position, {1, 10, 2, 1});
  PlantFloats(&PlayerRecords[1]->position, {3, 0.5, 4, 1});
  PlantFloats(&Object(2, 0)->position, {5, 20, 6, 1});
  PlantFloats(&Object(2, 2)->position, {7, -1, 8, 1});
  MachineObjects[0]->radius = 1.5f;
  // Machine 0 has a ground already and is probed all the same, whereas entity 1 with its ground is
  // skipped.
  MachineObjects[0]->ground = Object(1, 1);
  Object(2, 1)->ground = Object(1, 2);
  Object(2, 2)->radius = 2.5f;
  std::vector<std::vector<float>> probes;
  Stub(CollideWithObjectList,
       [&](Ptr<ObjectRecord> object, Ptr<Vec4> point, Ptr<Vec4>, F32 height, F32 radius) {
         probes.push_back(HostFloats(point));
         probes.back().push_back(HostFloat(height));
         probes.back().push_back(HostFloat(radius));
         // Only this probe finds a ground. The others leave the field as it was, so an object
         // whose ground is still null shows the fallback, Object(0, 0).
         if (object == Object(2, 2)) object->ground = Object(1, 3);
         return Ptr<ObjectRecord>();
       });
  MissionSetupCommon();
  // Each probe starts 3 below the position, so a y of 10 becomes 7 and 0.5 becomes -2.5. The last
  // two numbers are the height and the object's radius.
  EXPECT_THAT(probes,
              ElementsAre(ElementsAre(1, 7, 2, 1, 12, 1.5), ElementsAre(3, -2.5, 4, 1, 12, 0),
                          ElementsAre(5, 17, 6, 1, 34, 0), ElementsAre(7, -4, 8, 1, 34, 2.5)));
  EXPECT_EQ(MachineObjects[0]->ground, Object(1, 1));
  EXPECT_EQ(MachineObjects[1]->ground, Object(0, 0));
  EXPECT_EQ(Object(2, 0)->ground, Object(0, 0));
  EXPECT_EQ(Object(2, 1)->ground, Object(1, 2));
  EXPECT_EQ(Object(2, 2)->ground, Object(1, 3));
  for (const Ptr<ObjectRecord> object :
       {Ptr<ObjectRecord>(&MachineObjects[0]), Ptr<ObjectRecord>(&MachineObjects[1]), Object(2, 0),
        Object(2, 1), Object(2, 2)}) {
    // This value is set on every object here, including the entity that was not probed.
    EXPECT_EQ(object->last_visible_area, 0x00FF);
  }
  // The lowered point is a copy; the machine's own y is still 10.
  EXPECT_THAT(HostFloats(&PlayerRecords[0]->position), ElementsAre(1, 10, 2, 1));
}

TEST_F(MissionSetupTest, TheHudOfTheGameModeComesFromTheCaseTable) {
  // The table serves modes 1 to 5, with mode 1 at word 0. Modes 0, 6 and -1 fall outside it and
  // get the default elements, but only mode 0 does so without enabling an element first.
  const u32 table[] = {0x166584, 0x1665B4, 0x1665C4, 0x1665E0, 0x1665E8};
  for (i32 k = 0; k < 5; ++k) *Ptr<u32>(0x4CA000 + 4 * k) = table[k];
  struct Case {
    i8 mode;
    i32 setting;
    std::vector<std::string> calls;
    i32 timer;
  };
  // A timer of 99 means that the mode left it alone. In mode 1 a setting of 7200 is taken over,
  // while 7199 and 0 give -1; mode 3 gives -1 even with 18000.
  const Case cases[] = {
      {0, 7200, {"HudSetupElementsDefault"}, 99},
      {1, 7200, {"HudEnableElement", "HudSetupElementsByPlayer", "HudEnableElement"}, 7200},
      {1, 7199, {"HudEnableElement", "HudSetupElementsByPlayer", "HudEnableElement"}, -1},
      {1, 0, {"HudEnableElement", "HudSetupElementsByPlayer", "HudEnableElement"}, -1},
      {2, 18000, {"HudEnableElement", "HudSetupElementsFixed"}, 99},
      {3, 18000, {"HudEnableElement", "HudSetupElementsByPlayer", "HudEnableElement"}, -1},
      {4, 18000, {"HudEnableElement", "HudSetupElementsDefault"}, 99},
      {5, 18000, {"HudEnableElement"}, 99},
      {6, 18000, {"HudEnableElement", "HudSetupElementsDefault"}, 99},
      {-1, 18000, {"HudEnableElement", "HudSetupElementsDefault"}, 99},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    GameModeFlags->mode = GameMode(c.mode);
    *Ptr<i32>(0x302568) = c.setting;
    BattleTimer = 99;
    ForgetStubCalls();
    // Marks where this case's calls begin, so the element numbers of earlier cases are not read
    // again.
    const size_t enabled = elements.size();
    MissionSetupCommon();
    std::vector<std::string> hud;
    for (const std::string& name : StubCallNames()) {
      if (name.starts_with("Hud")) hud.push_back(name);
    }
    EXPECT_EQ(hud, c.calls);
    EXPECT_EQ(BattleTimer, c.timer);
    std::vector<i32> numbers;
    for (size_t i = enabled; i < elements.size(); ++i) numbers.push_back(std::get<0>(elements[i]));
    // Element 27 comes first wherever an element is enabled, and element 7 follows in modes 1 and
    // 3.
    if (!numbers.empty()) EXPECT_EQ(numbers[0], 27);
    if (numbers.size() > 1) EXPECT_EQ(numbers[1], 7);
  }

  // Mode 3 reads the word at index 2, address 0x4CA008. A target that matches no known case stops
  // the run with the word in the message and does not fall back to the default.
  GameModeFlags->mode = GameMode(3);
  *Ptr<u32>(0x4CA008) = 0x166590;
  EXPECT_THAT(StopTextOf([] { MissionSetupCommon(); }),
              HasSubstr("a jump-table word that is no known case (0x00166590)"));
}

TEST_F(MissionSetupTest, ASetUpTableWordThatIsNoRoutineStopsTheRun) {
  // No routine is registered at this address, so the table lookup has to stop the run and name
  // both the table and the word.
  MissionSetupTable[kMission] = MissionRoutine(0x1FF500);
  EXPECT_THAT(StopTextOf([] { MissionSetupCommon(); }),
              HasSubstr("a word of MissionSetupTable that is no routine (0x001FF500)"));
}

}  // namespace
}  // namespace lifted
