// Entity animation from scripts.
#include "lifted/mission/behaviour/routines.h"
#include "lifted/mission/entities/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/entity.h"
#include "lifted/records/mission.h"
#include "lifted/render/animation/routines.h"
#include "lifted/script/entities/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Checks the script commands that start an entity's animation and those that move it along with
// its animation over several frames. Operand 0 picks an entity from a table of three, and the
// commands act on that entity's object through stubbed animation routines. Starting an animation
// takes a single call, while the motion commands are called again each frame until they zero the
// slot's opcode.
class EntityAnimation : public GameTest {
 public:
  EntityAnimation() {
    const Ptr<MissionHeader> mission = NewBytes(0x200).As<MissionHeader>();
    // The count, the table and the lookup stub below must agree on three entities, so that a
    // command meets the same limit whichever it consults.
    mission->entity_count = 3;
    CurrentMission = mission;
    entities = New<EntityRecord>(3);
    MissionEntities = entities;
    for (i32 i = 0; i < 3; ++i) entities[i]->object = New<ObjectRecord>();
    Stub(GetMissionEntity,
         [this](i32 i) { return i >= 0 && i < 3 ? entities + i : Ptr<EntityRecord>(nullptr); });
  }
  Ptr<ScriptCommandSlot> Slot(const std::vector<u32>& values) {
    const Ptr<ScriptCommandSlot> slot = New<ScriptCommandSlot>();
    slot->opcode = 0x44;
    for (size_t i = 0; i < values.size(); ++i) slot->operands[i32(i)]->value = values[i];
    return slot;
  }
  i32 Frames(Fn<void(Ptr<ScriptCommandSlot>)> command, Ptr<ScriptCommandSlot> slot) {
    // Counts calls up to 20, so a motion that does not end shows as a wrong number and not as a
    // hang.
    i32 frames = 0;
    while (slot->opcode != 0 && frames < 20) command(slot), ++frames;
    return frames;
  }
  Ptr<EntityRecord> entities;
};

TEST_F(EntityAnimation, StartingResetsThePartsAndStartsTheAnimationRepeating) {
  const auto& resets = Stub(ResetPartAnimationStates);
  const auto& sets = Stub(SetAnimationAllParts);
  const auto& plays = Stub(PlayAnimation);
  ScriptCmdLoopEntityAnimation(Slot({1, 4}));
  ScriptCmdPlayEntityAnimation(Slot({2, 5, 9}));
  ScriptCmdPlayEntityAnimation(Slot({3, 5, 9}));  // no such entity
  const Ptr<ModelRecord> one = entities[1]->object.Load(), two = entities[2]->object.Load();
  EXPECT_THAT(resets, ElementsAre(FieldsAre(one), FieldsAre(two)));
  // The animation number 4 comes from the slot; the closing 1 is added by the command, here and in
  // PlayAnimation.
  EXPECT_THAT(sets, ElementsAre(FieldsAre(one, 4, 1)));
  EXPECT_THAT(plays, ElementsAre(FieldsAre(two, 5, 9, 1)));
}

TEST_F(EntityAnimation, MotionRunsForItsFramesOrToTheLastFrame) {
  Stub(MoveObjectByAnimationStep);
  Stub(AnimateAllParts);
  const Ptr<ScriptCommandSlot> five = Slot({1, 5});
  EXPECT_EQ(Frames(ScriptCmdRunEntityMotionFrames, five), 5);
  // The remaining frames are counted down in the slot's own operand, so a slot cannot be reused
  // without setting it again. A count of 0 still takes one call to finish.
  EXPECT_EQ(five->operands[1]->value, 0u);
  EXPECT_EQ(Frames(ScriptCmdRunEntityMotionFrames, Slot({1, 0})), 1);
  i32 frame = 0;
  // Reports the end on the 3rd call and on those after it, so the later single call finishes at
  // once.
  Stub(IsFirstPartAnimationAtEnd,
       [&](Ptr<void>, Ptr<ModelRecord>) { return ++frame >= 3 ? 1 : 0; });
  const auto& clears = Stub(ClearFirstPartLoopFlag);
  EXPECT_EQ(Frames(ScriptCmdRunEntityMotionToEnd, Slot({2})), 3);
  EXPECT_EQ(clears.size(), 3u);
  // Drops the names logged so far, leaving the order of one frame: the loop flag is cleared before
  // the step, and the end is tested after animating.
  ForgetStubCalls();
  ScriptCmdRunEntityMotionToEnd(Slot({2}));
  EXPECT_THAT(StubCallNames(), ElementsAre("ClearFirstPartLoopFlag", "MoveObjectByAnimationStep",
                                           "AnimateAllParts", "IsFirstPartAnimationAtEnd"));
}

// The game takes any index of the table.
TEST_F(EntityAnimation, MotionOfAnEntityPastTheTableEndsAtOnce) {
  const auto& moves = Stub(MoveObjectByAnimationStep);
  // Index 3 is the first past the table of three, and -1 below tries the other side.
  const Ptr<ScriptCommandSlot> slot = Slot({3, 5});
  ScriptCmdRunEntityMotionFrames(slot);
  ScriptCmdRunEntityMotionToEnd(Slot({u32(-1)}));
  EXPECT_EQ(slot->opcode, 0u);
  EXPECT_TRUE(moves.empty());
}

}  // namespace
}  // namespace lifted
