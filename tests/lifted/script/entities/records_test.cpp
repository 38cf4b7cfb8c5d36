// Entities linked, set up, counted and destroyed; part angles and the owner's index and position.
#include "lifted/mission/entities/routines.h"
#include "lifted/mission/kinds/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/entity.h"
#include "lifted/records/mission.h"
#include "lifted/records/object.h"
#include "lifted/script/entities/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Checks the commands that set up, count and destroy entities, and those that hand a value back to
// the script. Three entities and a pool of four objects give both kinds of index a limit to be
// tried. The store stubs log where in the slot a result was written together with its value,
// measured from the slot made last, so Slot must be called for each command. The owner commands
// read the object held by the current script thread.
class EntityRecords : public GameTest {
 public:
  EntityRecords() {
    mission = NewBytes(0x200).As<MissionHeader>();
    mission->entity_count = 3;
    // Matches the four objects allocated for pool 0, so that index 4 is the first one refused.
    mission->object_counts[0] = 4;
    CurrentMission = mission;
    entities = New<EntityRecord>(3);
    MissionEntities = entities;
    pool = New<ObjectRecord>(4);
    ObjectPools[0] = pool;
    Stub(GetMissionEntity,
         [this](i32 i) { return i >= 0 && i < 3 ? entities + i : Ptr<EntityRecord>(nullptr); });
    Stub(ScriptStoreInt, [this](Ptr<ScriptValue> at, i32 v) {
      // Keeps the distance from the start of the slot, which shows which operand received the
      // result whatever address the slot was given.
      stored.push_back({at.address - slot.address, double(v)});
    });
    Stub(ScriptStoreFloat, [this](Ptr<ScriptValue> at, F32 v) {
      stored.push_back({at.address - slot.address, double(HostFloat(v))});
    });
    thread = New<ScriptThread>();
    CurrentScriptThread = thread;
  }
  Ptr<ScriptCommandSlot> Slot(const std::vector<u32>& values) {
    // Kept in the fixture and not in a local, as the store stubs subtract its address.
    slot = New<ScriptCommandSlot>();
    slot->opcode = 0x33;
    for (size_t i = 0; i < values.size(); ++i) slot->operands[i32(i)]->value = values[i];
    return slot;
  }
  static u32 Bits(double value) { return GuestFloat(value).bits; }
  Ptr<MissionHeader> mission;
  Ptr<EntityRecord> entities;
  Ptr<ObjectRecord> pool;
  Ptr<ScriptThread> thread;
  Ptr<ScriptCommandSlot> slot;
  // Integer and float results share this list as doubles, so their order can be checked together.
  std::vector<std::pair<u32, double>> stored;
};

TEST_F(EntityRecords, TheEntityCommandsActOnlyOnAnEntityThatExists) {
  const auto& attaches = Stub(AttachEntityToParentSide);
  const auto& modes = Stub(SetEntityScriptByte);
  const auto& anchors = Stub(SetEntityAttachPart);
  const auto& chances = Stub(SetEntityPercentByte);
  const auto& boxes = Stub(SetEntityOwnBox);
  // Entity 1 exists and 3 is one past the table; the lists below hold one call per routine, from
  // entity 1.
  for (const u32 e : {1u, 3u}) {
    ScriptCmdAttachEntity(Slot({e, 2, 1}));
    ScriptCmdSetEntityMode(Slot({e, 7}));
    ScriptCmdSetEntityAnchorPart(Slot({e, 1, 2, 5}));
    ScriptCmdSetEntityChance(Slot({e, 40}));
    ScriptCmdSetEntityBounds(Slot({e, Bits(1), Bits(2), Bits(3), Bits(4)}));
    EXPECT_EQ(slot->opcode, 0u);
  }
  const Ptr<EntityRecord> one = entities + 1;
  EXPECT_THAT(attaches, ElementsAre(FieldsAre(one, 2, 1)));
  EXPECT_THAT(modes, ElementsAre(FieldsAre(one, 7)));
  EXPECT_THAT(anchors, ElementsAre(FieldsAre(one, 1, 2, 5)));
  EXPECT_THAT(chances, ElementsAre(FieldsAre(one, 40)));
  EXPECT_THAT(boxes, ElementsAre(FieldsAre(one, GuestFloat(1), GuestFloat(2), GuestFloat(3),
                                           GuestFloat(4))));
}

TEST_F(EntityRecords, CountingAndPartAngles) {
  Stub(CountFlaggedLiveEntities, [] { return 6; });
  ScriptCmdCountActiveEntities(Slot({}));
  const Ptr<ModelPart> parts = New<ModelPart>(2);
  pool[1]->parts = parts;
  // Part 1 is the last valid one, and asking for part 2 must store nothing.
  pool[1]->part_count = 2;
  parts[1]->angles->Set(0.5f, 1.5f, 2.5f);
  ScriptCmdGetPartAngles(Slot({0, 1, 1}));
  ScriptCmdGetPartAngles(Slot({0, 1, 2}));  // past the model's parts
  ScriptCmdGetPartAngles(Slot({9, 1, 1}));  // no object
  // The count goes to offset 4. The three angles go to 28, 36 and 44, eight bytes apart, behind
  // the inputs that name the object and the part.
  EXPECT_THAT(stored, ElementsAre(std::pair(4u, 6.0), std::pair(28u, 0.5), std::pair(36u, 1.5),
                                  std::pair(44u, 2.5)));
}

TEST_F(EntityRecords, DestroyingAnEntityOrAnObjectsHitPoints) {
  const auto& destroys = Stub(DestroyMissionEntity);
  pool[2]->hit_points = 9;
  // Over the four selectors the object's hit points fall to 0 and a single entity is destroyed,
  // both at index 2.
  for (const u32 selector : {0u, 1u, 2u, 3u}) ScriptCmdDestroyObject(Slot({selector, 2}));
  EXPECT_EQ(pool[2]->hit_points, 0);
  EXPECT_THAT(destroys, ElementsAre(FieldsAre(entities + 2, 0)));
  // The game takes any index.
  pool[3]->hit_points = 9;
  // Index 3 is one past the three entities, and index 4 below is one past the four objects.
  ScriptCmdDestroyObject(Slot({2, 3}));
  ScriptCmdDestroyObject(Slot({0, 4}));
  EXPECT_EQ(destroys.size(), 1u);
  EXPECT_EQ(HostBytes(pool + 4, 384), std::vector<u8>(384));
}

TEST_F(EntityRecords, TheOwnersIndexAndPosition) {
  // The owner is the third object of pool 0, so its index there is 2; asked with 5, the command
  // stores 0.
  thread->owner = pool + 2;
  pool[2]->position->Set(1.0f, 2.0f, 3.0f, 1.0f);
  ScriptCmdGetOwnerIndex(Slot({0, 0}));
  ScriptCmdGetOwnerIndex(Slot({0, 5}));
  // The second operand picks the axis: 1 gives y = 2. For 3 the result is 0 although w holds 1, so
  // w cannot be read this way, and -1 gives 0 as well.
  ScriptCmdGetOwnerPosition(Slot({0, 1}));
  ScriptCmdGetOwnerPosition(Slot({0, 3}));
  ScriptCmdGetOwnerPosition(Slot({0, u32(-1)}));
  EXPECT_THAT(stored, ElementsAre(std::pair(4u, 2.0), std::pair(4u, 0.0), std::pair(4u, 2.0),
                                  std::pair(4u, 0.0), std::pair(4u, 0.0)));
}

}  // namespace
}  // namespace lifted
