// The scripted camera: placed, blended over frames, following an object, and given back.
#include "lifted/camera/control/routines.h"
#include "lifted/records/object.h"
#include "lifted/script/camera/routines.h"
#include "lifted/system/vectors/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Drives the scripted camera commands one call per frame against recording stubs of the camera
// control routines, and checks which calls come out, with what values and in what order. A command
// reads its operands from a slot and reports that it is finished by zeroing the slot's opcode, so
// a slot starts with a nonzero opcode and is handed back in until that clears. A blend spends its
// first call on set-up; later calls feed the camera a target until the feed answers 1.
class CameraCommands : public GameTest {
 public:
  CameraCommands() {
    StubAllBut(ResolveObjectRef, VectorAdd, ScriptCmdPlaceCamera, ScriptCmdBlendCameraLinear,
               ScriptCmdBlendCameraSmooth, ScriptCmdBlendCameraToObject, ScriptCmdRestoreCameraMode,
               ScriptCmdBlendCamera);
  }
  Ptr<ScriptCommandSlot> Slot(const std::vector<u32>& values) {
    const Ptr<ScriptCommandSlot> slot = New<ScriptCommandSlot>();
    slot->opcode = 0x77;
    for (size_t i = 0; i < values.size(); ++i) slot->operands[i32(i)]->value = values[i];
    return slot;
  }
  // Operands are raw 32-bit words, so a float goes in as its bit pattern and not as a converted
  // integer.
  static u32 Bits(double value) { return GuestFloat(value).bits; }
  // Calls the command until it finishes; the feed ends the blend on its `ends`th call.
  i32 Frames(Fn<void(Ptr<ScriptCommandSlot>)> command, Ptr<ScriptCommandSlot> slot, i32 ends) {
    // The cap of 20 frames turns a command that does not finish into a wrong count instead of a
    // hang.
    i32 feeds = 0, frames = 0;
    Stub(FeedCameraTarget, [&](i32, Ptr<Vec4>) { return ++feeds == ends ? 1 : 0; });
    while (slot->opcode != 0 && frames < 20) command(slot), ++frames;
    return frames;
  }
};

TEST_F(CameraCommands, PlacingSelectsTheScriptedModeAndSetsThePoseAtOnce) {
  const auto& poses = Stub(SetCameraStartPose);
  const auto& modes = Stub(SetCameraMode);
  const Ptr<ScriptCommandSlot> slot = Slot({Bits(1), Bits(2), Bits(3), Bits(4), Bits(5), Bits(6)});
  ScriptCmdPlaceCamera(slot);
  EXPECT_EQ(slot->opcode, 0u);
  EXPECT_THAT(modes, ElementsAre(FieldsAre(0, 3)));
  EXPECT_THAT(poses, ElementsAre(FieldsAre(0, GuestFloat(1), GuestFloat(2), GuestFloat(3),
                                           GuestFloat(4), GuestFloat(5), GuestFloat(6))));
  // The argument lists above do not show order; this pins the mode being selected before the pose
  // is set.
  EXPECT_THAT(StubCallNames(), ElementsAre("SetCameraMode", "SetCameraStartPose"));
}

TEST_F(CameraCommands, ABlendSetsUpOnItsFirstFrameAndFeedsUntilItEnds) {
  const auto& flags = Stub(SetCameraFlags);
  const auto& lengths = Stub(SetCameraBlendFrames);
  const std::vector<u32> operands = {0, 0, 0, 0, 0, 0, 3};
  // The set-up frame feeds nothing, so a feed that ends on its 2nd call gives 1 + 2 = 3 frames,
  // and one that ends on its 1st gives 2. The 3 in the last operand is the blend length passed on,
  // not what stops the loop.
  EXPECT_EQ(Frames(ScriptCmdBlendCameraLinear, Slot(operands), 2), 3);
  EXPECT_EQ(Frames(ScriptCmdBlendCameraSmooth, Slot(operands), 1), 2);
  EXPECT_EQ(Frames(ScriptCmdBlendCamera, Slot(operands), 2), 3);
  EXPECT_THAT(flags, ElementsAre(FieldsAre(0, 0), FieldsAre(0, 1)));  // the plain blend leaves it
  EXPECT_THAT(lengths, ElementsAre(FieldsAre(0, 3), FieldsAre(0, 3), FieldsAre(0, 3)));
}

TEST_F(CameraCommands, ABlendToAnObjectFollowsItFromTheSecondFrame) {
  const auto& targets = Stub(SetCameraEyeTarget);
  std::vector<std::vector<float>> fed;
  Stub(FeedCameraTarget, [&](i32, Ptr<Vec4> target) {
    fed.push_back(HostFloats(target));
    return fed.size() == 2 ? 1 : 0;
  });
  const Ptr<ObjectRecord> pool = New<ObjectRecord>(2);
  ObjectPools[1] = pool;
  pool[1]->position->Set(10.0f, 0.0f, 0.0f, 1.0f);
  const Ptr<ScriptCommandSlot> slot =
      Slot({Bits(1), Bits(2), Bits(3), 1, 1, Bits(0), Bits(5), Bits(0), 3, 1});
  ScriptCmdBlendCameraToObject(slot);
  // The object moves between set-up and the first feed, so a target cached at set-up would still
  // show x = 10 in what is fed.
  pool[1]->position->x = 20.0f;
  ScriptCmdBlendCameraToObject(slot);
  ScriptCmdBlendCameraToObject(slot);
  EXPECT_EQ(slot->opcode, 0u);
  EXPECT_THAT(std::get<4>(targets[0]), GuestFloat(10));
  EXPECT_EQ(fed, (std::vector<std::vector<float>>{{20, 5, 0, 1}, {20, 5, 0, 1}}));

  // Without an object the default vector stands in for it.
  PlantFloats(&DefaultEffectVector, {100, 200, 300, 1});
  ScriptCmdBlendCameraToObject(Slot({0, 0, 0, 9, 0, Bits(1), 0, 0, 3, 1}));
  // The reference 9, 0 resolves to no object, so x is the default 100 plus the offset 1.
  EXPECT_THAT(std::get<4>(targets[1]), GuestFloat(101));
}

TEST_F(CameraCommands, TheModeIsGivenBackAndTheCutAskedForOnRequest) {
  const auto& modes = Stub(SetCameraMode);
  const auto& cuts = Stub(RequestCameraCut);
  ScriptCmdRestoreCameraMode(Slot({0}));
  ScriptCmdRestoreCameraMode(Slot({1}));
  // Both operands give mode -1; the nonzero one alone adds the cut.
  EXPECT_THAT(modes, ElementsAre(FieldsAre(0, -1), FieldsAre(0, -1)));
  EXPECT_THAT(cuts, ElementsAre(FieldsAre(0)));
}

}  // namespace
}  // namespace lifted
