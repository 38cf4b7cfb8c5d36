// The machine's sounds, scripts and callback slots, the set-up helpers, the ground-type table,
// vertical lines and the angles of a matrix.

#include <cmath>

#include "lifted/library/math/routines.h"
#include "lifted/machine/actions/routines.h"
#include "lifted/machine/weapons/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/object.h"
#include "lifted/render/animation/routines.h"
#include "lifted/render/primitives/routines.h"
#include "lifted/script/interpreter/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Shared setup: the first player record drives the first machine object, and a sound factor of 1
// leaves volumes unscaled until a test changes it.
class Helpers : public GameTest {
 protected:
  Helpers() {
    machine->object = &MachineObjects[0];
    machine->sound_volume = 1.0f;
  }
  const Ptr<MachineRecord> machine = &PlayerRecords[0];
};

// The base volume is multiplied by the machine's factor, cut to a whole number and held at 127
// from above only: 200 becomes 127, 1 * 0.999 becomes 0, and -20 passes through because there is
// no lower bound.
TEST_F(Helpers, SoundsAreScaledByTheMachinesFactorAndHeldAt127) {
  const auto& plays = Stub(PlaySoundEffectAt, [](i32, i32, Ptr<Vec4>, F32) { return 12; });
  const std::tuple<i32, double, i32> cases[] = {
      {127, 1, 127}, {200, 1, 127}, {50, 0.5, 25}, {1, 0.999, 0}, {-20, 1, -20}};
  for (const auto& [base, factor, volume] : cases) {
    machine->sound_volume = GuestFloat(factor);
    EXPECT_EQ(PlayMachineSoundFwd(machine, 0x0BC3, base, 30.0f), 12);
    EXPECT_THAT(plays.back(),
                FieldsAre(0x0BC3, volume, Ptr<Vec4>(MachineObjects[0]->position), GuestFloat(30)));
  }
  // These two words are the ranges used when the caller gives none: the first, 70, goes with the
  // full-volume call and the second, 80, with the default-range call.
  PlantFloats(Ptr<void>(0x4D71A4), {70.0, 80.0});
  machine->sound_volume = 1.0f;
  PlayMachineSoundFullVolume(machine, 5);
  EXPECT_THAT(plays.back(), FieldsAre(5, 127, testing::_, GuestFloat(70)));
  PlayMachineSoundDefaultRange(machine, 6, 10);
  EXPECT_THAT(plays.back(), FieldsAre(6, 10, testing::_, GuestFloat(80)));
}

// A slot holds what the start routine returned. Values of 80 and above count as empty, so the next
// call starts the sound again; lower values are live slots, which are only refreshed.
TEST_F(Helpers, AHeldSoundStartsInAnEmptySlotAndIsRefreshedWhilePlaying) {
  i32 result = 17;
  const auto& starts =
      Stub(PlaySoundEffectAtHeld, [&](i32, i32, Ptr<Vec4>, F32) { return result; });
  const auto& volumes = Stub(SetSoundSlotVolumeRange);
  const auto& pitches = Stub(SetSoundSlotPitchOffset);
  machine->sound_slots[2] = 80;
  EXPECT_EQ(PlayMachineSoundSlot(machine, 2, 13, 90, 60, 40.0f), 17u);
  // A start packs both settings into one argument, the pitch offset in the upper half and the
  // volume in the lower, so 60 and 90 travel as (60 << 16) | 90.
  EXPECT_THAT(starts, ElementsAre(FieldsAre(13, (60 << 16) | 90, testing::_, GuestFloat(40))));
  // Slot 2 now holds 17, so this call refreshes instead of starting. The volume 200 is held at
  // 127, and the negative pitch goes through its own call, where it need not share a word with the
  // volume.
  EXPECT_EQ(PlayMachineSoundSlot(machine, 2, 13, 200, -5, 0.0f), 17u);
  EXPECT_THAT(volumes, ElementsAre(FieldsAre(17, 127, GuestFloat(0))));
  EXPECT_THAT(pitches, ElementsAre(FieldsAre(17, -5)));
  EXPECT_EQ(starts.size(), 1u);
  // A refused start leaves its code, which counts as empty.
  result = 81;
  machine->sound_slots[3] = 80;
  // The refused code 81 is stored in the slot and also returned. The next call finds it there,
  // treats the slot as empty and tries again, which makes three starts in all.
  EXPECT_EQ(PlayMachineSoundSlot(machine, 3, 13, 90, 0, 40.0f), 81u);
  PlayMachineSoundSlot(machine, 3, 13, 90, 0, 40.0f);
  EXPECT_EQ(starts.size(), 3u);
  // 79 is a playing slot.
  machine->sound_slots[4] = 79;
  EXPECT_EQ(SetMachineSoundPitch(machine, 4, 3), 79u);
  // Slot 3 still holds 81, so the setter returns that value without passing the volume on, and the
  // count of volume calls stays at 1.
  EXPECT_EQ(SetMachineSoundVolume(machine, 3, 50, 1.0f), 81u);
  EXPECT_EQ(volumes.size(), 1u);
}

// The result adds up the numbers of what was started: emitter 5 and script 12 give 17. A part that
// answers -1 adds nothing, so two refusals give 0.
TEST_F(Helpers, TheObjectInFrontGivesItsEmitterAndItsScript) {
  i32 emitter_result = 0, script_result = 0;
  const auto& emitters =
      Stub(AttachEmitterToObject, [&](i32, Ptr<ObjectRecord>, i32) { return emitter_result; });
  const auto& scripts = Stub(StartScriptThread, [&](i32, Ptr<void>) { return script_result; });
  const Ptr<ObjectRecord> front = New<ObjectRecord>();
  front->info = New<u8>(0x80).As<ObjectInfoRecord>();
  front->info.Load()->emitter = 5;
  front->info.Load()->interaction_script = 12;
  EXPECT_EQ(TriggerObjectInFront(machine), 0);  // nothing in front
  machine->object_in_front = front;
  EXPECT_EQ(TriggerObjectInFront(machine), 17);
  EXPECT_THAT(emitters, ElementsAre(FieldsAre(5, front, 0)));
  EXPECT_THAT(scripts, ElementsAre(FieldsAre(12, Ptr<void>(front))));
  emitter_result = -1, script_result = -1;
  EXPECT_EQ(TriggerObjectInFront(machine), 0);
  // State 0x10 stops the call before either routine is reached, so the emitter list keeps its two
  // entries, one from the accepted call and one from the refused call.
  machine->state = 0x10;
  EXPECT_EQ(TriggerObjectInFront(machine), 0);
  EXPECT_EQ(emitters.size(), 2u);
}

// Without a ground object, or with a landing script of 0, nothing is started and the answer is 0.
// Otherwise the script number itself is returned, whatever the start routine answers, so a caller
// cannot tell from it whether the script runs.
TEST_F(Helpers, TheGroundsLandingScriptStartsAndItsLabelComesBackEvenIfRefused) {
  const auto& scripts = Stub(StartScriptThread, [](i32, Ptr<void>) { return -1; });
  EXPECT_EQ(StartLandingScript(machine), 0);
  const Ptr<ObjectRecord> ground = New<ObjectRecord>();
  ground->info = New<u8>(0x80).As<ObjectInfoRecord>();
  MachineObjects[0]->ground = ground;
  EXPECT_EQ(StartLandingScript(machine), 0);
  ground->info.Load()->landing_script = 44;
  EXPECT_EQ(StartLandingScript(machine), 44);
  EXPECT_THAT(scripts, ElementsAre(FieldsAre(44, Ptr<void>(ground))));
}

// The counter goes up only if both the phase and the callback are the same after the call as
// before it. A change of either leaves the count where it was; it is not set back to 0.
TEST_F(Helpers, ACallbackSlotCountsTheFramesInWhichItsCallbackChangedNothing) {
  const Ptr<CallbackSlot> slot = machine->first_callback_slot.As<CallbackSlot>();
  i32 change = 0;
  // The stub plays the part of a callback that edits its own slot: change 1 moves the phase on,
  // change 2 removes the callback, and 0 touches nothing.
  const auto& calls = Stub(StartScriptThread, [&](i32, Ptr<void>) {
    if (change == 1) slot->phase = 1;
    if (change == 2) slot->callback = nullptr;
    return 0;
  });
  RunCallbackSlot(machine, slot);  // empty
  // A stubbed routine is cast to the callback's type so that the calls made through the slot are
  // recorded. The stub declares only two of the three parameters.
  slot->callback = StartScriptThread.As<void(Ptr<MachineRecord>, Ptr<CallbackSlot>, u32)>();
  slot->argument = 0x1234;
  RunCallbackSlot(machine, slot);
  RunCallbackSlot(machine, slot);
  EXPECT_EQ(slot->counter, 2u);
  change = 1;
  RunCallbackSlot(machine, slot);
  change = 2;
  RunCallbackSlot(machine, slot);
  EXPECT_EQ(slot->counter, 2u);
  // Five runs give four calls, because the first run found no callback in the slot.
  EXPECT_EQ(calls.size(), 4u);
  ClearCallbackSlot(slot);
  EXPECT_THAT(HostBytes(slot, 16), testing::Each(0));
}

// The call first stops the parts whose channel mask matches, then starts that channel with the
// animation, frame and loop setting read from the part it follows. That order matters when the
// followed part is itself in the channel.
TEST_F(Helpers, AChannelIsStoppedAndRestartedFromThePartItFollows) {
  const auto& starts = Stub(PlayAnimationMaskedFrom);
  MachineObjects[0]->part_count = 3;
  machine->parts = New<ModelPart>(3);
  const Ptr<ModelPart> parts = machine->parts;
  // Part 0 is in channel 8 and gets stopped, part 1 is the one followed, and part 2 is in another
  // channel and must keep its animation 5.
  parts[0]->channel_mask = 8, parts[0]->channel_animation = 4, parts[0]->animation_locked = 1;
  parts[1]->channel_mask = 1, parts[1]->channel_animation = 9, parts[1]->channel_frame = 33;
  parts[1]->channel_loop = 2;
  parts[2]->channel_mask = 2, parts[2]->channel_animation = 5;
  PlayMachineAnimation(machine, 1, 8, 60);
  EXPECT_EQ(parts[0]->channel_animation, 0xFF);
  EXPECT_EQ(parts[0]->animation_locked, 0);
  EXPECT_EQ(parts[2]->channel_animation, 5);
  EXPECT_THAT(starts,
              ElementsAre(FieldsAre(Ptr<ModelRecord>(&MachineObjects[0]), 8, 9, 33, 60, 2)));
  // A leader in the channel itself has been stopped first.
  PlayMachineAnimation(machine, 1, 1, 60);
  // Part 1 has mask 1, so stopping channel 1 sets its animation to 0xFF before it is read, and
  // 0xFF is what the start receives.
  EXPECT_EQ(std::get<2>(starts.back()), 0xFF);
}

// Entries are 0x34 bytes apart, so entry 11 lies 11 * 0x34 = 0x23C past the start. Only the low
// byte of the type counts: 0x105 finds entry 5, while 0x10C becomes 12, just past the end, and
// gives null.
TEST_F(Helpers, TheGroundTypeTableHasTwelveEntries) {
  const std::tuple<i32, u32> cases[] = {{0, 0x447A80}, {11, 0x447A80 + 0x23C},
                                        {12, 0},       {255, 0},
                                        {0x10C, 0},    {0x105, 0x447A80 + 5 * 0x34}};
  for (const auto& [type, address] : cases) {
    EXPECT_EQ(GetGroundTypeEntry(type).address, address) << type;
  }
}

TEST_F(Helpers, AVerticalLineRisesFromItsPixelByItsLength) {
  std::vector<std::vector<i32>> drawn;
  const auto& lines =
      Stub(DrawFlatRectVec, [&](Ptr<FlatColourWords>, Ptr<FlatVertexPair> pair, u32) {
        const Ptr<i32> words = Ptr<void>(pair).As<i32>();
        drawn.emplace_back();
        for (i32 i = 0; i < 8; ++i) drawn.back().push_back(words[i]);
      });
  const Ptr<FlatColourWords> colour = New<FlatColourWords>();
  DrawVerticalLine(10, 100, 30, colour);
  DrawVerticalLine(-2049, 5, -3, colour);
  EXPECT_THAT(lines, ElementsAre(FieldsAre(colour, testing::_, 0x2020C000u),
                                 FieldsAre(colour, testing::_, 0x2020C000u)));
  // Coordinates are in sixteenths of a pixel with 0x8000 added: x 10 becomes 0x80A0 and y 100
  // becomes 0x8640. The far end is at 100 - 30 = 70, or 0x8460.
  EXPECT_THAT(drawn[0], ElementsAre(0x80A0, 0x8640, 0x7FFFFFFF, 1, 0x80A0, 0x8460, 0x7FFFFFFF, 1));
  // A negative length runs the other way, from 5 to 8. The x of -2049 comes out as -16, so the sum
  // is neither held at 0 nor wrapped to 16 bits.
  EXPECT_THAT(drawn[1], ElementsAre(-16, 0x8050, 0x7FFFFFFF, 1, -16, 0x8080, 0x7FFFFFFF, 1));
}

TEST_F(Helpers, TheSetUpHelpersResetPosesAndMountUnits) {
  const auto& animations = Stub(SetAnimationAllParts);
  const Ptr<ObjectRecord> model = New<ObjectRecord>();
  model->part_count = 2;
  model->parts = New<ModelPart>(2);
  PlantFloats(model->position, {1, 2, 3, 4});
  const Ptr<AttachedPartData> data = New<u8>(0x90).As<AttachedPartData>();
  data->resets_pose = 2;
  // Only the value 1 asks for a reset; with 2 the position must stay as planted.
  ResetAttachedModelPose(model, data);
  EXPECT_THAT(HostFloats(model->position), ElementsAre(1, 2, 3, 4));
  data->resets_pose = 1;
  ResetAttachedModelPose(nullptr, data);  // an object that is not attached is left alone
  ResetAttachedModelPose(model, data);
  // Eight floats are read so that the vector after the position is checked too; both end as 0, 0,
  // 0, 1.
  EXPECT_THAT(HostFloats(model->position, 8), ElementsAre(0, 0, 0, 1, 0, 0, 0, 1));
  EXPECT_EQ(model->parts.Load()[1]->channel_animation, 0xFF);
  EXPECT_THAT(animations, ElementsAre(FieldsAre(Ptr<ModelRecord>(model), 0, 1)));

  const auto& loads = Stub(LoadMountedEffectSpec);
  const auto& units = Stub(InitEmittingMountedEffect);
  machine->pose_elements[22]->node_matrix = New<Matrix4>();
  InitMountedUnitB(machine->mounted_units[0], machine, &machine->pose_elements[22], 255);
  EXPECT_THAT(loads, ElementsAre(FieldsAre(Ptr<void>(machine->mounted_unit_effect), 255)));
  // The loader receives 255 as given while the unit receives 256, so the number is not wrapped to
  // a byte.
  EXPECT_EQ(std::get<1>(units.back()), 256);
  EXPECT_EQ(std::get<3>(units.back()), machine->pose_elements[22]->node_matrix.Load());
}

TEST_F(Helpers, TheLockOnBlockIsClearedWholeAndNamesItsMachineAsShooter) {
  const auto& resets = Stub(ResetLockOnTargets);
  machine->player = 1;
  // A non-zero fill exposes any byte that the clearing skips, and the marked word behind the block
  // exposes a clear that runs too far.
  FillBlock(machine->lock_on, 0xEE, 0x640);
  machine->spec->move_w_binding = 0xEEEE;  // the word after the block
  InitLockOnBlock(machine);
  std::vector<u8> cleared(0x640, 0);
  // Two bytes are not zero afterwards: 0x28 holds 2 and 0x2C holds the machine's player number.
  // The player is set to 1 above so that it differs from a cleared byte.
  cleared[0x28] = 2;
  cleared[0x2C] = 1;
  EXPECT_EQ(HostBytes(machine->lock_on, 0x640), cleared);
  EXPECT_EQ(machine->spec->move_w_binding, 0xEEEE);
  EXPECT_THAT(resets, ElementsAre(FieldsAre(Ptr<LockOnBlock>(machine->lock_on))));
}

TEST_F(Helpers, AnElementsPointIsExpressedInTheFrameOfPart21) {
  // The routine under test reads the transposed matrix, so this stub has to do the real work. The
  // two matrices must not overlap, or entries would be overwritten before they are read.
  Stub(TransposeMatrix, [](Ptr<Matrix4> to, Ptr<Matrix4> from) {
    for (i32 r = 0; r < 4; ++r) {
      for (i32 c = 0; c < 4; ++c) Ptr<F32>(&to->rows[r]->x)[c] = Ptr<F32>(&from->rows[c]->x)[r];
    }
  });
  machine->parts = New<ModelPart>(22);
  // Part 21 turned a quarter about y and moved to (10, 0, 0); the element's node moved by (0, 5,
  // 0). The transpose's translation row is the matrix's last column, here 0.
  PlantFloats(machine->parts.Load()[21]->node_matrix,
              {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 10, 0, 0, 1});
  const Ptr<PoseElement> element = &machine->pose_elements[8];
  element->node_matrix = New<Matrix4>();
  PlantFloats(element->node_matrix, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 5, 0, 1});
  PlantFloats(element->frame->rows[3], {1, 2, 3, 1});
  const Ptr<Vec4> out = New<Vec4>();
  ComputeElementPointInPartFrame(out, machine, 8);
  // The quarter turn sends x to z and z to -x, so (1, 7, 3) becomes (-3, 7, 1).
  EXPECT_THAT(HostFloats(out), ElementsAre(-3, 7, 1, 1));  // (1, 7, 3) through the transpose
}

// Rows of a rotation about x, y or z, as the game's rotations build them.
std::vector<double> Rotation(char axis, double t) {
  // The angle is in radians. The rows suit a row vector multiplied from the left, so in a product
  // the left matrix acts first.
  const double c = std::cos(t), s = std::sin(t);
  switch (axis) {
    case 'x': return {1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1};
    case 'y': return {c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1};
    default: return {c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  }
}
std::vector<double> Product(const std::vector<double>& a, const std::vector<double>& b) {
  // The sums are accumulated in place, so the entries must start at zero.
  std::vector<double> p(16, 0.0);
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      for (int k = 0; k < 4; ++k) p[i * 4 + j] += a[i * 4 + k] * b[k * 4 + j];
    }
  }
  return p;
}

// Angles come back in the order x, y, z although the turns are applied x, z, y. The third case
// shows the difference: turns of 0.3, 0.2 and -1.0 are returned as 0.3, -1.0, 0.2.
TEST_F(Helpers, TheAnglesOfAMatrixRebuildItAboutXThenZThenY) {
  // Wide wraps for x, y and z, then a narrow one for y to see it step.
  PlantFloats(Ptr<void>(0x4D7164), {10, 20, -10, 20, 10, 20, -10, 20, 10, 20, -10, 20});
  // The angles depend on real arc tangents, so the stub computes them with the host's function
  // instead of returning a fixed number.
  Stub(FloatArcTangent2,
       [](F32 y, F32 x) { return GuestFloat(std::atan2(HostFloat(y), HostFloat(x))); });
  const Ptr<Matrix4> matrix = New<Matrix4>();
  const Ptr<F32> angles = New<F32>(4);
  const std::tuple<std::vector<double>, std::vector<float>> cases[] = {
      {Rotation('y', 0), {0, 0, 0}},
      {Rotation('y', 0.5), {0, 0.5, 0}},
      {Product(Product(Rotation('x', 0.3), Rotation('z', 0.2)), Rotation('y', -1.0)),
       {0.3f, -1.0f, 0.2f}},
  };
  for (const auto& [rows, expected] : cases) {
    std::vector<double> placed = rows;
    placed[12] = 5, placed[13] = 6, placed[14] = 7;  // the translation plays no part
    PlantFloats(matrix, placed);
    MatrixToAngles(angles, matrix);
    EXPECT_THAT(HostFloats(angles, 3), testing::Pointwise(testing::FloatNear(2e-3), expected));
  }
  // Each axis has four floats: an upper limit, the step taken off above it, a lower limit and the
  // step added below it. This address is 16 bytes into the table, the group for y, and -0.8 lies
  // below -0.25, so 1.0 is added.
  PlantFloats(Ptr<void>(0x4D7174), {0.25, 1.0, -0.25, 1.0});
  PlantFloats(matrix, Rotation('y', -0.8));
  MatrixToAngles(angles, matrix);
  EXPECT_NEAR(HostFloat(angles[1]), 0.2, 2e-3);  // -0.8 raised by one step
}

}  // namespace
}  // namespace lifted
