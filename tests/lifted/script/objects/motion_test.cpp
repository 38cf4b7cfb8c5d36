// Objects turned and moved over frames by the script.
#include "lifted/mission/objects/routines.h"
#include "lifted/records/mission.h"
#include "lifted/records/object.h"
#include "lifted/render/objects/routines.h"
#include "lifted/script/objects/routines.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/vectors/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Checks three script commands that turn or move an object over frames: a rotation by a fixed
// step, a move to a position and a rotation to given angles. The slot holds a pool, an index,
// three floats and a frame count. The two commands with a target work out their step on the first
// call, from where the object is then, and add it on each call until the count is used up and the
// opcode becomes 0. Objects of kind 1 have a separate model that has to follow. When the operands
// name no object, the frames are still counted.
class ObjectMotion : public GameTest {
 public:
  ObjectMotion() {
    pool = NewBytes(384 * 4).As<ObjectRecord>();
    ObjectPools[0] = pool;
  }
  Ptr<ScriptCommandSlot> Slot(const std::vector<u32>& values) {
    const Ptr<ScriptCommandSlot> slot = New<ScriptCommandSlot>();
    slot->opcode = 0x50;
    for (size_t i = 0; i < values.size(); ++i) slot->operands[i32(i)]->value = values[i];
    return slot;
  }
  static u32 Bits(double value) { return GuestFloat(value).bits; }
  static std::vector<float> Xyz(Ptr<Vec4> v) {
    return {HostFloat(v->x), HostFloat(v->y), HostFloat(v->z)};
  }
  Ptr<ObjectRecord> pool;
};

TEST_F(ObjectMotion, ARotationStepsTheObjectForItsCount) {
  std::vector<std::vector<float>> steps;
  // The step is copied while the call runs, since the vector behind the pointer need not last
  // beyond it.
  const auto& rotations = Stub(RotateObject, [&](Ptr<ObjectRecord>, Ptr<Vec4> step) {
    steps.push_back(
        {HostFloat(step->x), HostFloat(step->y), HostFloat(step->z), HostFloat(step->w)});
    return 0;
  });
  const Ptr<ScriptCommandSlot> slot = Slot({0, 2, Bits(0.25), 0, Bits(-1), 3});
  for (i32 frame = 0; frame < 3; ++frame) ScriptCmdRotateObject(slot);
  EXPECT_EQ(slot->opcode, 0u);
  // The frame count is counted down in the slot's own operand.
  EXPECT_EQ(slot->operands[5]->value, 0u);
  ASSERT_EQ(rotations.size(), 3u);
  EXPECT_EQ(std::get<0>(rotations[0]), pool + 2);
  // The script gives three values; the command adds a w of 1.
  EXPECT_EQ(steps[2], (std::vector<float>{0.25f, 0, -1, 1}));

  const Ptr<ScriptCommandSlot> unnamed = Slot({9, 0, 0, 0, 0, 1});
  ScriptCmdRotateObject(unnamed);
  EXPECT_EQ(rotations.size(), 3u);
  EXPECT_EQ(unnamed->opcode, 0u);
}

TEST_F(ObjectMotion, AMoveGoesInEqualStepsFromTheStartToTheTarget) {
  // The vector routines stay real because the move's arithmetic goes through them.
  StubAllBut(ScriptCmdMoveObjectTo, ResolveObjectRef, VectorScale, VectorAdd);
  const Ptr<ObjectRecord> object = pool + 1;
  object->position->Set(1.0f, 2.0f, 3.0f, 1.0f);
  const Ptr<ScriptCommandSlot> slot = Slot({0, 1, Bits(5), Bits(2), Bits(-1), 4});
  ScriptCmdMoveObjectTo(slot);
  // The steps are (5 - 1) / 4 = 1, (2 - 2) / 4 = 0 and (-1 - 3) / 4 = -1, so one call leads from
  // 1, 2, 3 to 2, 2, 2.
  EXPECT_EQ(Xyz(&object->position), (std::vector<float>{2, 2, 2}));
  object->position->y = 10.0f;  // moved meanwhile: the offset stays
  for (i32 frame = 1; frame < 4; ++frame) {
    EXPECT_NE(slot->opcode, 0u);
    ScriptCmdMoveObjectTo(slot);
  }
  EXPECT_EQ(slot->opcode, 0u);
  // The step for y is 0, so y ends at 10 and not at its target of 2: the step is added to wherever
  // the object is and is not worked out anew.
  EXPECT_EQ(Xyz(&object->position), (std::vector<float>{5, 10, -1}));
  EXPECT_EQ(HostFloat(object->position->w), 1.0f);
  EXPECT_TRUE(stub_calls().empty());  // kind 0: nothing more
}

TEST_F(ObjectMotion, AMachineObjectCarriesItsModelAndRebuildsItsMatrices) {
  StubAllBut(ScriptCmdMoveObjectTo, ResolveObjectRef, VectorScale, VectorAdd);
  const Ptr<ObjectRecord> object = pool;
  object->kind = 1;
  object->part_count = 2;
  const Ptr<ModelPart> parts = New<ModelPart>(2);
  object->parts = parts;
  const Ptr<ObjectDrawRecord> model = New<ObjectDrawRecord>();
  object->draw_record = model;
  // The object starts at zero, so its one step is 2, 4, 0. The model keeps its distance and goes
  // from 1, 1, 1 to 3, 5, 1.
  model->position->Set(1.0f, 1.0f, 1.0f);
  object->lowest_y = 4.0f;
  const Ptr<ScriptCommandSlot> slot = Slot({0, 0, Bits(2), Bits(4), Bits(0), 1});
  ScriptCmdMoveObjectTo(slot);
  EXPECT_EQ(slot->opcode, 0u);
  EXPECT_EQ(Xyz(&model->position), (std::vector<float>{3, 5, 1}));
  // The height bounds move with y: the lowest goes from 4 to 8, the highest from 0 to 4.
  EXPECT_EQ(HostFloat(object->lowest_y), 8.0f);
  EXPECT_EQ(HostFloat(object->highest_y), 4.0f);
  // The object's matrix comes first, then a local matrix and a product for each of the two parts,
  // and the parts are animated last.
  EXPECT_THAT(StubCallNames(),
              ElementsAre("MakeScaleRotationMatrix", "BuildNodeLocalMatrix", "MatrixMultiply",
                          "BuildNodeLocalMatrix", "MatrixMultiply", "AnimateAllParts"));
  ForgetStubCalls();
  // Kind 3 has its parts animated too, but without the matrix work, although the model is still
  // attached.
  object->kind = 3;
  ScriptCmdMoveObjectTo(Slot({0, 0, 0, 0, 0, 1}));
  EXPECT_THAT(StubCallNames(), ElementsAre("AnimateAllParts"));
}

TEST_F(ObjectMotion, AMoveOfAnUnnamedObjectOnlyCountsItsFrames) {
  StubAllBut(ScriptCmdMoveObjectTo, ResolveObjectRef, VectorScale, VectorAdd);
  const Ptr<ScriptCommandSlot> slot = Slot({7, 0, Bits(1), 0, 0, 2});
  // The count of 2 takes two calls even without an object, so the script goes on at the same time
  // either way.
  ScriptCmdMoveObjectTo(slot);
  ScriptCmdMoveObjectTo(slot);
  EXPECT_EQ(slot->opcode, 0u);
}

class TimedRotation : public ObjectMotion {
 public:
  // The factor and the constants that lie behind it get small values that can be checked by hand.
  // A factor of 2.0 turns a script angle of 1 into 2.0 in the object's unit. The limits are 3.0
  // and -3.0, and the full turns are given as 6.0 or 6.5, so that a result shows which constant an
  // axis used.
  TimedRotation() { PlantFloats(&ScriptAngleFactor, {2.0, 3.0, 6.0, -3.0, 6.0, 6.5, 6.5, 6.0}); }
};

TEST_F(TimedRotation, TheAnglesStepFromTheirStartAndXAndYAreBroughtBackOnce) {
  StubAllBut(ScriptCmdRotateObjectTo, ResolveObjectRef, VectorScale);
  const Ptr<ObjectRecord> object = pool + 3;
  object->kind = 2;
  object->angles->Set(0.0f, 1.0f, 0.0f);
  // Targets 2.0, 2.0 and 4.0 in the object's unit: steps 1.0, 0.5 and 2.0 over two frames.
  const Ptr<ScriptCommandSlot> slot = Slot({0, 3, Bits(1), Bits(1), Bits(2), 2});
  ScriptCmdRotateObjectTo(slot);
  EXPECT_EQ(Xyz(&object->angles), (std::vector<float>{1, 1.5, 2}));
  // The angle is changed between the calls to show that the second call adds its step of 1.0 to
  // the current value, giving 3.5, and does not set the target.
  object->angles->x = 2.5f;
  ScriptCmdRotateObjectTo(slot);
  EXPECT_EQ(slot->opcode, 0u);
  // x: 3.5 is above 3.0 and loses 6.0; y: 2.0 stays; z is never brought back.
  EXPECT_EQ(Xyz(&object->angles), (std::vector<float>{-2.5, 2, 4}));
  // An object of kind 2 has no model or matrices rebuilt here.
  EXPECT_TRUE(stub_calls().empty());

  object->angles->Set(-2.5f, 0.0f, 0.0f);
  ScriptCmdRotateObjectTo(Slot({0, 3, Bits(-3), Bits(-2), 0, 1}));
  // x: -6.0 gains 6.0; y: -4.0 gains 6.5.
  EXPECT_EQ(Xyz(&object->angles), (std::vector<float>{0, 2.5, 0}));
}

TEST_F(TimedRotation, AMachineObjectsModelSwingsAboutItByTheWrappedStep) {
  // VectorSubtract and MatrixApply stay real too, because the model's offset from the object is
  // taken and turned through them.
  StubAllBut(ScriptCmdRotateObjectTo, ResolveObjectRef, VectorScale, VectorSubtract, MatrixApply);
  std::vector<float> angles;
  const auto turn = [&](Ptr<Matrix4> result, Ptr<Matrix4> matrix, F32 angle) {
    angles.push_back(HostFloat(angle));
    MoveRecord<Matrix4>(result, matrix);
  };
  Stub(Vu0MatrixRotateX, turn);
  Stub(Vu0MatrixRotateY, turn);
  Stub(Vu0MatrixRotateZ, turn);
  // The rotations start from this matrix. Left at zero, it would wipe out the model's offset of 2,
  // 1, 0 and put the model on the object.
  PlantFloats(&IdentityMatrix, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
  const Ptr<ObjectRecord> object = pool;
  object->kind = 1;
  object->position->Set(10.0f, 0.0f, 0.0f, 1.0f);
  const Ptr<ObjectDrawRecord> model = New<ObjectDrawRecord>();
  object->draw_record = model;
  model->position->Set(12.0f, 1.0f, 0.0f);
  // Steps 4.0 (wraps by one turn to -2.0), -1.0 and 0.5.
  ScriptCmdRotateObjectTo(Slot({0, 0, Bits(2), Bits(-0.5), Bits(0.25), 1}));
  EXPECT_EQ(angles, (std::vector<float>{-2, -1, 0.5}));
  EXPECT_EQ(Xyz(&model->position), (std::vector<float>{12, 1, 0}));  // the identity turns nothing
  // The model is swung about x, then y, then z, before the object's own matrix is rebuilt and its
  // parts animated.
  EXPECT_THAT(StubCallNames(),
              ElementsAre("Vu0MatrixRotateX", "Vu0MatrixRotateY", "Vu0MatrixRotateZ",
                          "MakeScaleRotationMatrix", "AnimateAllParts"));
}

// The game would read and write a model at address 0.
TEST_F(TimedRotation, AMachineObjectWithoutAModelStillGetsItsMatrices) {
  StubAllBut(ScriptCmdRotateObjectTo, ResolveObjectRef, VectorScale);
  // The object is of kind 1 but its draw_record stays null, so the swing is left out and the rest
  // of the work is still done.
  pool->kind = 1;
  ScriptCmdRotateObjectTo(Slot({0, 0, 0, 0, 0, 1}));
  EXPECT_THAT(StubCallNames(), ElementsAre("MakeScaleRotationMatrix", "AnimateAllParts"));
  // A pool number below zero names no object either, and the command ends after its one frame.
  const Ptr<ScriptCommandSlot> unnamed = Slot({u32(-2), 0, 0, 0, 0, 1});
  ScriptCmdRotateObjectTo(unnamed);
  EXPECT_EQ(unnamed->opcode, 0u);
}

}  // namespace
}  // namespace lifted
