// Entities placed, restarted and moved from scripts.
#include "lifted/mission/entities/routines.h"
#include "lifted/mission/kinds/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/entity.h"
#include "lifted/records/mission.h"
#include "lifted/records/object.h"
#include "lifted/script/entities/routines.h"
#include "lifted/system/vectors/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Checks the commands that place, restart, shift and turn an entity, reading the result from the
// position and angles of its object. Two entities with objects of their own are set up, and the
// lookup stub answers null for other indices. Placing and restarting take one call; shifts and
// local moves add their step on each call and count their frames down in the slot.
class EntityPlacement : public GameTest {
 public:
  EntityPlacement() {
    const Ptr<MissionHeader> mission = NewBytes(0x200).As<MissionHeader>();
    mission->entity_count = 2;
    CurrentMission = mission;
    entities = New<EntityRecord>(2);
    MissionEntities = entities;
    for (i32 i = 0; i < 2; ++i) entities[i]->object = New<ObjectRecord>();
    Stub(GetMissionEntity,
         [this](i32 i) { return i >= 0 && i < 2 ? entities + i : Ptr<EntityRecord>(nullptr); });
    // Each command scales its angles by a different factor, so a result shows which was used:
    // placing by 2, restarting by 3 and the local move by 0.5.
    PlantFloats(&PlaceAngleFactor, {2.0, 3.0, 0.5});
    animated = &Stub(AnimateAllParts);
  }
  Ptr<ScriptCommandSlot> Slot(const std::vector<u32>& values) {
    const Ptr<ScriptCommandSlot> slot = New<ScriptCommandSlot>();
    slot->opcode = 0x22;
    for (size_t i = 0; i < values.size(); ++i) slot->operands[i32(i)]->value = values[i];
    return slot;
  }
  static u32 Bits(double value) { return GuestFloat(value).bits; }
  Ptr<ObjectRecord> Object(i32 i) { return entities[i]->object; }
  Ptr<EntityRecord> entities;
  // A pointer, because the record of calls is obtained in the constructor's body, too late to bind
  // a reference member.
  const Calls<Ptr<ObjectRecord>>* animated;
};

TEST_F(EntityPlacement, PlacingSetsThePositionAndHeadingAndFindsTheGround) {
  const auto& grounds = Stub(FindInitialGroundObject);
  // The x and z angles are set beforehand to show that placing replaces y alone, with 4 * 2 = 8.
  Object(1)->angles->Set(0.5f, 0.0f, 0.25f);
  ScriptCmdPlaceEntity(Slot({1, Bits(1), Bits(2), Bits(3), Bits(4)}));
  EXPECT_EQ(HostFloats(&Object(1)->position, 3), (std::vector<float>{1, 2, 3}));
  EXPECT_EQ(HostFloats(&Object(1)->angles, 3), (std::vector<float>{0.5, 8, 0.25}));
  EXPECT_THAT(grounds, ElementsAre(FieldsAre(Object(1), 1)));
  EXPECT_EQ(animated->size(), 1u);
}

TEST_F(EntityPlacement, ARestartTakesThePointAndThenTheHeading) {
  std::vector<float> at;
  Stub(RestartMissionEntity, [&](Ptr<EntityRecord> e, Ptr<Vec4> p) {
    at = HostFloats(p);
    // If the command wrote its heading before the restart, this 7 would remain. It must write
    // afterwards, giving 2 * 3 = 6.
    e->object.Load()->angles->y = 7.0f;  // the set-up's own heading
  });
  ScriptCmdRespawnEntityAt(Slot({0, Bits(1), Bits(2), Bits(3), Bits(2)}));
  EXPECT_EQ(at, (std::vector<float>{1, 2, 3, 1}));
  EXPECT_EQ(HostFloat(Object(0)->angles->y), 6.0f);
}

TEST_F(EntityPlacement, ShiftsRunForTheirFramesAndCountWithoutAnEntity) {
  // A step of 1 in y for 10 frames: the step is added whole on each frame, not divided over them,
  // so y ends at 10.
  const Ptr<ScriptCommandSlot> slot = Slot({0, 0, Bits(1), 0, 10});
  i32 frames = 0;
  while (slot->opcode != 0 && frames < 20) ScriptCmdShiftEntity(slot), ++frames;
  EXPECT_EQ(frames, 10);
  EXPECT_EQ(HostFloat(Object(0)->position->y), 10.0f);
  EXPECT_EQ(slot->operands[4]->value, 0u);
  // Entity 5 does not exist, yet the slot must still finish, or a script waiting on it would stay
  // there.
  const Ptr<ScriptCommandSlot> none = Slot({5, 0, Bits(1), 0, 2});
  ScriptCmdShiftEntity(none);
  ScriptCmdShiftEntityDirect(none);  // the game takes any index of the table
  EXPECT_EQ(none->opcode, 0u);
  // With a frame count of 0 the shift is still applied once, so x becomes 2.
  ScriptCmdShiftEntityDirect(Slot({1, Bits(2), 0, 0, 0}));
  EXPECT_EQ(HostFloat(Object(1)->position->x), 2.0f);
}

TEST_F(EntityPlacement, ALocalMoveFollowsTheObjectsAxesAndTurnsIt) {
  // The rows are the object's axes; the 50s in the last row would show in the position if the
  // translation were applied.
  PlantFloats(&Object(1)->matrix, {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 50, 50, 50, 1});
  Object(1)->position->Set(1.0f, 1.0f, 1.0f, 1.0f);
  const Ptr<ScriptCommandSlot> slot = Slot({1, Bits(2), 0, 0, Bits(2), Bits(4), Bits(6), 2});
  ScriptCmdMoveEntityLocal(slot);
  ScriptCmdMoveEntityLocal(slot);
  EXPECT_EQ(slot->opcode, 0u);
  // x along the object's first row (0, 0, -1); the translation does not enter.
  EXPECT_EQ(HostFloats(&Object(1)->position), (std::vector<float>{1, 1, -3, 1}));
  // Each frame adds the operand times 0.5, so 2, 4, 6 give 1, 2, 3 per frame and the full values
  // after two.
  EXPECT_EQ(HostFloats(&Object(1)->angles, 3), (std::vector<float>{2, 4, 6}));
}

}  // namespace
}  // namespace lifted
