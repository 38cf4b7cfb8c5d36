// The object tween: components carried from their start over frames, and the matrices rebuilt.
#include "lifted/library/math/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/object.h"
#include "lifted/render/objects/routines.h"
#include "lifted/script/objects/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// The three 384-byte records stand behind all four entries of ObjectPools, so whichever pool a
// kind selects, reference 1 resolves to pool[1] and a test can look for the result there.
class Tween : public GameTest {
 public:
  Tween() {
    pool = NewBytes(384 * 3).As<ObjectRecord>();
    for (i32 k = 0; k < 4; ++k) ObjectPools[k] = pool;
  }
  // Fills the operands as the tween reads them: 0 kind, 1 the reference (fixed at 1), 2 frames, 3
  // curve, 4 masks, 5 to 13 the nine component values as float bits, 14 animate. Values left out
  // keep what New gave them.
  Ptr<ScriptCommandSlot> Slot(i32 kind, i32 frames, i32 curve, u32 masks,
                              const std::vector<double>& values, i32 animate = 0) {
    const Ptr<ScriptCommandSlot> slot = New<ScriptCommandSlot>();
    slot->opcode = 0x99;
    const u32 ints[] = {u32(kind), 1, u32(frames), u32(curve), masks};
    for (i32 i = 0; i < 5; ++i) slot->operands[i]->value = ints[i];
    for (size_t i = 0; i < values.size(); ++i)
      slot->operands[5 + i32(i)]->value = GuestFloat(values[i]).bits;
    slot->operands[14]->value = u32(animate);
    return slot;
  }
  Ptr<ObjectRecord> pool;
};

// Value n belongs to bit n of the masks, and bit 16 + n makes it an offset instead of a target.
// Bit 0 sends x from 10 to 20, so each of the four frames adds 10 / 4 = 2.5. Bits 7 and 23 add 2
// to the scale's y, 1 + 2 = 3.
TEST_F(Tween, AStraightTweenReachesItsTargetsAndOffsetsInNFrames) {
  StubAllBut(ScriptCmdTweenObjectTransform, ResolveObjectRef, RefreshObjectPose);
  const Ptr<ObjectRecord> object = pool + 1;
  object->position->Set(10.0f, 0.0f, 0.0f, 1.0f);
  object->scale->Set(1.0f, 1.0f, 1.0f, 1.0f);
  // Position x toward 20, scale y by 2; position y's bit is clear.
  const Ptr<ScriptCommandSlot> slot =
      Slot(1, 4, 1, 0x1 | 0x80 | 0x800000, {20, 5, 0, 0, 0, 0, 0, 2, 0});
  std::vector<float> xs;
  for (i32 frame = 0; frame < 4; ++frame) {
    EXPECT_NE(slot->opcode, 0u);
    ScriptCmdTweenObjectTransform(slot);
    xs.push_back(HostFloat(object->position->x));
  }
  EXPECT_EQ(slot->opcode, 0u);
  EXPECT_EQ(xs, (std::vector<float>{12.5, 15, 17.5, 20}));
  EXPECT_EQ(HostFloat(object->scale->y), 3.0f);
  EXPECT_EQ(HostFloat(object->position->y), 0.0f);
  EXPECT_EQ(HostFloat(slot->Float(6)), 5.0f);  // made a delta all the same
  EXPECT_EQ(StubCallNames().size(), 4u);       // the matrix each frame
}

// A frame count of 0 is stored back as 1, so the first call is also the last and the sine is asked
// for the whole planted angle. The stubbed 0.5 squared is 0.25. The slot finishes by its frame
// count, though the angle has only come to 2 of 8.
TEST_F(Tween, TheEaseIsTheSquaredSineAndNoFramesMeansOne) {
  StubAllBut(ScriptCmdTweenObjectTransform, ResolveObjectRef, RefreshObjectPose);
  PlantFloats(&TweenEaseAngle, {0.5});
  std::vector<float> angles;
  Stub(FloatSine, [&](F32 x) {
    angles.push_back(HostFloat(x));
    return GuestFloat(0.5);
  });
  const Ptr<ScriptCommandSlot> slot = Slot(0, 0, 0, 0x8, {0, 0, 0, 8});
  ScriptCmdTweenObjectTransform(slot);
  EXPECT_EQ(slot->opcode, 0u);
  EXPECT_EQ(slot->Int(2), 1);
  EXPECT_EQ(angles, (std::vector<float>{0.5}));
  EXPECT_EQ(HostFloat(pool[1]->angles->x), 2.0f);  // 8 x 0.25
}

// Masks of 0 move no component, which leaves just the refresh to be seen. Two parts cost one call
// for the object and two for each part, 1 + 2 x 2 = 5. The animate operand counts for kind 2 but
// not for kind -1.
TEST_F(Tween, TheKindDecidesWhatIsRefreshed) {
  StubAllBut(ScriptCmdTweenObjectTransform, ResolveObjectRef, RefreshObjectPose,
             RebuildObjectMatrices);
  const Ptr<ModelPart> parts = New<ModelPart>(2);
  pool[1]->parts = parts;
  pool[1]->part_count = 2;
  ScriptCmdTweenObjectTransform(Slot(3, 1, 1, 0, {}));
  EXPECT_THAT(StubCallNames(),
              ElementsAre("MakeScaleRotationMatrix", "BuildNodeLocalMatrix", "MatrixMultiply",
                          "BuildNodeLocalMatrix", "MatrixMultiply"));
  ForgetStubCalls();
  ScriptCmdTweenObjectTransform(Slot(2, 1, 1, 0, {}, 0));
  ScriptCmdTweenObjectTransform(Slot(-1, 1, 1, 0, {}, 1));
  EXPECT_TRUE(StubCallNames().empty());
  ScriptCmdTweenObjectTransform(Slot(2, 1, 1, 0, {}, 1));
  EXPECT_THAT(StubCallNames(), ElementsAre("AnimateAllParts"));
  ForgetStubCalls();
  EXPECT_EQ(RebuildObjectMatrices(pool + 1), 0);
  EXPECT_EQ(StubCallNames().size(), 5u);
}

// The game would write through a null record.
TEST_F(Tween, AReferenceThatNamesNoObjectEndsTheTween) {
  StubAllBut(ScriptCmdTweenObjectTransform, ResolveObjectRef, RefreshObjectPose);
  // All nine component bits are set and five frames are asked for, yet the first call must end the
  // command without one matrix call.
  const Ptr<ScriptCommandSlot> slot = Slot(7, 5, 1, 0x1FF, {1, 1, 1, 1, 1, 1, 1, 1, 1});
  ScriptCmdTweenObjectTransform(slot);
  EXPECT_EQ(slot->opcode, 0u);
  EXPECT_TRUE(StubCallNames().empty());
}

}  // namespace
}  // namespace lifted
