// The weapon poses in the machine's routine records, the part hold, and the float helpers.
#include <cmath>

#include "lifted/library/format/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/machine/actions/routines.h"
#include "lifted/render/animation/routines.h"
#include "lifted/system/debug/routines.h"
#include "weapons_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Fixture with one weapon slot tied to a two-part model and a machine whose own model has six
// parts. The weapon pose routines keep their state in the machine's first and second routine
// records (routine, argument, step, frames), so the tests start a routine there or set step and
// frames by hand, call it directly, and look at the parts, the records and the stubbed calls.
class Poses : public WeaponTest {
 protected:
  Poses() {
    StubPending();
    slot = TieSlot(0, NewModel(2));
    item = Item(0);
    own = NewModel(6);
    machine->object = own.As<ObjectRecord>();
    // The machine reaches its parts through this pointer as well as through its object, so both
    // have to lead to the same model.
    machine->parts = own->parts;
    // Room for the joint chain entry of definition 3, at 0x10 + 3 * 8 = 0x28.
    ItemDefinitions = NewBytes(0x40).As<u8>();
  }
  Ptr<WeaponSlotRecord> slot;
  Ptr<WeaponItem> item;
  Ptr<ModelRecord> own;
};

TEST_F(Poses, ThePoseKindsTableChoosesTheRoutineAndItsRecord) {
  const u32 blocks[] = {0x151080, 0x151090, 0x1510A0, 0x1510B0, 0x1510C0};
  const u32 routines[] = {AimJointChainPoseRoutine.pc, AimWeaponModelPartsRoutine.pc,
                          AimWeaponModelsAheadRoutine.pc, AimWeaponModelsPoseRoutine.pc,
                          AimJointChainHeldPoseRoutine.pc};
  // The table is filled backwards, so kind 1 gets the last block and kind 5 the first. This shows
  // that the word in the table decides on the routine, not the kind's own number.
  for (i32 k = 0; k < 5; ++k) Ptr<u32>{0x4C9F50}[k] = blocks[4 - k];
  for (u8 kind = 1; kind <= 5; ++kind) {
    item->pose_kind = kind;
    // Both records are blanked for each kind, so a routine left by the kind before cannot pass for
    // a new one.
    MoveRecord<MachineRoutineRecord>(FirstMachineRoutine(machine), New<MachineRoutineRecord>());
    MoveRecord<MachineRoutineRecord>(SecondMachineRoutine(machine), New<MachineRoutineRecord>());
    EXPECT_EQ(StartWeaponPose(machine, slot), 1);
    // The held pose, which kind 1 reaches through this table, goes into the first record; the
    // other four go into the second.
    const Ptr<MachineRoutineRecord> record =
        kind == 1 ? FirstMachineRoutine(machine) : SecondMachineRoutine(machine);
    EXPECT_EQ(record->routine.Load().pc, routines[5 - kind]) << int{kind};
    EXPECT_EQ(record->argument, slot);
  }
  // Kinds on either side of 1 to 5 start nothing and return 0.
  for (const u8 kind : {0, 6}) {
    item->pose_kind = kind;
    EXPECT_EQ(StartWeaponPose(machine, slot), 0);
  }
}

TEST_F(Poses, EndingAPosePlaysTheRestMotionAndKindSixAimsForward) {
  const auto& motions = Stub(PlayMachineAnimation);
  const auto& holds = Stub(HoldMachineChannelParts);
  // With no pose kind on the item there is no pose to end, so no motion is played.
  EndWeaponPose(machine, slot);
  EXPECT_THAT(motions, IsEmpty());
  item->pose_kind = 2;
  StartMachineRoutine(SecondMachineRoutine(machine), AimJointChainPoseRoutine, slot);
  // With the guard up two motions are played. With it down, further on, a third is added, which
  // brings the total from 2 to 5.
  machine->guard_up = 1;
  EndWeaponPose(machine, slot);
  EXPECT_THAT(motions, ElementsAre(FieldsAre(machine, 1, 2, 60), FieldsAre(machine, 1, 4, 60)));
  EXPECT_FALSE(SecondMachineRoutine(machine)->routine.Load());
  machine->guard_up = 0;
  item->kind = 6;
  EndWeaponPose(machine, slot);
  EXPECT_EQ(motions.size(), 5u);
  EXPECT_EQ(std::get<2>(motions.back()), 8);
  EXPECT_THAT(holds, ElementsAre(FieldsAre(machine, 32, 30)));
  // Kind 6 does not just go to rest: its channel is held and the forward aim is started in the
  // first record.
  EXPECT_EQ(FirstMachineRoutine(machine)->routine.Load().pc, AimJointChainForwardRoutine.pc);
}

TEST_F(Poses, HoldingTakesThePartsOfTheChannelsOutOfTheirAnimation) {
  (own->parts + 1)->channel_mask = 0x22;
  (own->parts + 4)->channel_mask = 0x04;
  (own->parts + 5)->channel_mask = 0x20;
  const Ptr<JointOffsetTimer> timers = JointOffsetTimers(machine);
  for (i32 i = 0; i < 6; ++i) {
    (own->parts + i)->channel_animation = 3;
    (timers + i)->duration = 7;
    (timers + i)->unk18 = 2.0f;
  }
  // A part is taken when its mask shares a bit with the one given, so part 1 (0x22) goes along
  // with part 5 (0x20), and part 4 (0x04) stays in its animation.
  EXPECT_EQ(HoldMachineChannelParts(machine, 0x20, 12), 0);
  for (const i32 i : {1, 5}) {
    EXPECT_EQ((own->parts + i)->animation_locked, 1);
    EXPECT_EQ((own->parts + i)->channel_animation, ModelPart::kNoAnimation);
    EXPECT_EQ((own->parts + i)->blend_length, 12);
    // The joint offset timer of the same index is put back to neutral with its part: no duration,
    // scale 1.
    EXPECT_EQ((timers + i)->duration, 0);
    EXPECT_EQ((timers + i)->scale, F32(1.0f));
    EXPECT_EQ((timers + i)->unk18, F32(0.0f));
  }
  EXPECT_EQ((own->parts + 4)->animation_locked, 0);
  EXPECT_EQ((timers + 4)->duration, 7);
}

TEST_F(Poses, TheChainPoseHoldsOnItsFirstFrameAndAimsEveryFrame) {
  const auto& holds = Stub(HoldMachineChannelParts);
  const auto& chains = Stub(AimJointChain);
  Stub(GetWeaponAimPoint);
  item->definition = 3;
  const Ptr<MachineRoutineRecord> record = SecondMachineRoutine(machine);
  StartMachineRoutine(record, AimJointChainPoseRoutine, slot);
  // The first call finds step 0, takes hold of the parts and moves on to step 1. The second finds
  // step 1 and just aims, so there is one hold for two chains.
  AimJointChainPoseRoutine(machine, record, slot);
  AimJointChainPoseRoutine(machine, record, slot);
  EXPECT_THAT(holds, ElementsAre(FieldsAre(machine, 4, 30)));
  EXPECT_EQ(record->step, 1);
  ASSERT_EQ(chains.size(), 2u);
  EXPECT_EQ(std::get<2>(chains[0]), JointChainOf(3));
  // A chain entry is eight bytes, and the entries start 0x10 into the definitions.
  EXPECT_EQ(std::get<2>(chains[0]).address, ItemDefinitions.Load().address + 0x10 + 3 * 8);

  // The held variant uses the other record, still at step 0, so it takes its own holds: masks 32
  // and 2 in place of 4.
  AimJointChainHeldPoseRoutine(machine, FirstMachineRoutine(machine), slot);
  EXPECT_THAT(holds, ElementsAre(FieldsAre(machine, 4, 30), FieldsAre(machine, 32, 30),
                                 FieldsAre(machine, 2, 30)));
}

TEST_F(Poses, TheAimPitchPicksAFrameOfTheAimAnimation) {
  // The first two floats limit the pitch. The frame is then (pitch + 1) / 2 * 40: 0.5 gives 30,
  // and -3 and 5 are cut to -1 and 1, giving frames 0 and 40.
  PlantFloats(Ptr<void>(0x4D7274), {-1.0, 1.0, 2.0, 40.0});
  const auto& starts = Stub(PlayAnimationMaskedFromKeep);
  Stub(EvaluateAnimationPartsEntry);
  const auto& trees = Stub(UpdateNodeTree);
  const Ptr<ModelPart> reference = own->parts + 3;
  reference->first_child = own->parts + 4;
  for (const auto& [pitch, frame] :
       {std::pair<float, i32>{-3.0f, 0}, {0.0f, 20}, {0.5f, 30}, {5.0f, 40}}) {
    EXPECT_EQ(SetAimPitchPose(machine, 20, 2, GuestFloat(pitch)), frame) << pitch;
  }
  EXPECT_EQ(starts[0], std::make_tuple(Ptr<ModelRecord>(own), 64, 0, 0, 30, 0));
  EXPECT_EQ(starts[1], std::make_tuple(Ptr<ModelRecord>(own), 64, 60, 0, 20, 0));
  ASSERT_EQ(trees.size(), 4u);
  // The tree is updated from the part's first child, with the part's own node matrix as the
  // parent.
  EXPECT_EQ(trees[0], std::make_tuple(own->parts + 4, Ptr<Matrix4>(reference->node_matrix)));
  // Part 3 without children has no tree to update: the pose is still set.
  reference->first_child = nullptr;
  EXPECT_EQ(SetAimPitchPose(machine, 2, 2, GuestFloat(0.0f)), 20);
  // Two animation starts for each of five calls; the tree count stays at the four from before.
  EXPECT_EQ(starts.size(), 10u);
  EXPECT_EQ(trees.size(), 4u);
}

TEST_F(Poses, TheRampsBringThePartsFromTheirAnglesIntoTheAimOverThirtyFrames) {
  Stub(GetWeaponAimPoint);
  Stub(UpdateNodeTree);
  // The turn puts every angle at 1.0.
  Stub(AimNodeAtPoint, [](Ptr<ModelPart> part, Ptr<Matrix4>, Ptr<Vec4>, Ptr<Vec4>, Ptr<F32>, F32,
                          F32) { PlantFloats(part->angles, {1, 1, 1, 1}); });
  const Ptr<MachineRoutineRecord> record = SecondMachineRoutine(machine);
  const Ptr<ModelPart> parts = slot->first_model->parts;
  struct Case {
    i32 frames;
    float first, second;
    i32 kept;
  };
  // The first part follows frames / 30. The second waits ten frames and then follows (frames - 10)
  // / 20, so frame 20 gives 2/3 and 1/2. Past 30 the counter is brought back to 30, which keeps
  // both at full aim.
  const Case cases[] = {{0, 0, 0, 0},          {9, 0.3f, 0, 9},
                        {10, 1.0f / 3, 0, 10}, {20, 2.0f / 3, 0.5f, 20},
                        {30, 1, 1, 30},        {31, 1, 1, 30}};
  for (const Case& c : cases) {
    // The routine blends from the angles it finds, so they are put back to 0 for each case; with
    // the aim at 1 the result is the blend fraction itself.
    PlantFloats(parts->angles, {0, 0, 0, 0});
    PlantFloats((parts + 1)->angles, {0, 0, 0, 0});
    record->frames = c.frames;
    // Step 1 skips the set-up that locks the parts, which is tested after the loop.
    record->step = 1;
    AimWeaponModelPartsRoutine(machine, record, slot);
    EXPECT_NEAR(HostFloat(parts->angles->x), c.first, 1e-6) << c.frames;
    EXPECT_NEAR(HostFloat((parts + 1)->angles->z), c.second, 1e-6) << c.frames;
    EXPECT_EQ(record->frames, c.kept);
  }
  record->step = 0;
  AimWeaponModelPartsRoutine(machine, record, slot);
  EXPECT_EQ(parts->animation_locked, 1);
  EXPECT_EQ((parts + 1)->animation_locked, 1);
  EXPECT_EQ(record->step, 1);
}

// Plants the two divisors that the random helpers read and scripts the random source, so a drawn
// integer turns into a known fraction.
class FloatHelpers : public WeaponTest {
 protected:
  FloatHelpers() {
    Ptr<F32>{0x4D728C}[0] = 2048.0f;
    Ptr<F32>{0x4D7290}[0] = 1024.0f;
  }
  std::vector<i32> draws;
  void Draw(std::vector<i32> values) {
    Stub(RandomNext, [this, values]() {
      // The position comes from the number of draws made so far, so clearing `draws` starts the
      // script again from its first value.
      const i32 value = values[draws.size() % values.size()];
      draws.push_back(value);
      return value;
    });
  }
};

TEST_F(FloatHelpers, ARandomRangeDrawsOnceUnlessItIsEmpty) {
  Draw({0x7FFFF400});  // low eleven bits 0x400
  EXPECT_EQ(RandomFloatInRange(2.0f, 2.0f), F32(2.0f));
  EXPECT_THAT(draws, IsEmpty());
  // 0x400 is 1024, and 1024 / 2048 is one half: 1 + 0.5 * (3 - 1) = 2. With the bounds exchanged
  // the same half is counted down from 3.
  EXPECT_EQ(RandomFloatInRange(1.0f, 3.0f), F32(2.0f));
  EXPECT_EQ(RandomFloatInRange(3.0f, 1.0f), F32(2.0f));
  EXPECT_EQ(draws.size(), 2u);
}

TEST_F(FloatHelpers, ASignedRangeDrawsTheMagnitudeThenTheSign) {
  Draw({0x200, 0x100});
  // The magnitude uses 0x200 / 1024 = 0.5, so 3 + 0.5 * (1 - 3) = 2. The second draw, 0x100, makes
  // it positive.
  EXPECT_EQ(RandomSignedFloatInRange(3.0f, 1.0f), F32(2.0f));
  EXPECT_EQ(draws, (std::vector<i32>{0x200, 0x100}));
  Draw({0x200, 0x0FF});
  draws.clear();
  // Equal bounds need no draw for the magnitude, so the one draw made is for the sign: the first
  // value, 0x200, which gives minus.
  EXPECT_EQ(RandomSignedFloatInRange(2.0f, 2.0f), F32(-2.0f));
  EXPECT_EQ(draws.size(), 1u);
}

TEST_F(FloatHelpers, ALerpMovesTheValueInPlace) {
  const Ptr<F32> value = New<F32>();
  *value = 2.0f;
  // 2 + 0.25 * (6 - 2) = 3, both returned and stored; the next call goes on from the stored 3.
  EXPECT_EQ(LerpFloatInPlace(value, 6.0f, 0.25f), F32(3.0f));
  EXPECT_EQ(*value, F32(3.0f));
  LerpFloatInPlace(value, 6.0f, 1.0f);
  // A factor of 1 lands exactly on the target.
  EXPECT_EQ(*value, F32(6.0f));
}

}  // namespace
}  // namespace lifted
