// The limbs' paired records: which are driven and which mirrored, the feet they give the footfall
// effects, the step's intensity and sound, and the footfall area effect.

#include "lifted/effects/areas/routines.h"
#include "lifted/machine/actions/routines.h"
#include "lifted/machine/input/records.h"
#include "lifted/machine/input/routines.h"
#include "lifted/machine/weapons/records.h"
#include "lifted/machine/weapons/routines.h"
#include "lifted/records/common_data.h"
#include "lifted/records/machine.h"
#include "lifted/system/vectors/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::ElementsAreArray;
using testing::IsEmpty;

// One call of SpawnFootfallEffects, with its foot list read out.
struct Footfall {
  i32 type, row;
  // Addresses in the order the routine lists them, so a test can tell which records' feet were
  // used and in what sequence.
  std::vector<u32> feet;
  float intensity, surface;
};

// Runs the joint updates of one machine against recording stubs: `drives` and `mirrors` log which
// paired records are driven or copied, and `footfalls` keeps what each step hands to the footfall
// effects. The two logs are default member initializers, so their stubs are in place before the
// constructor body adds the others.
class Joints : public GameTest {
 protected:
  Joints() {
    machine->object = body;
    // The foot list is read while the call runs, because only its address is passed; keeping the
    // pointer would show whatever that memory holds later, not what this step listed.
    Stub(SpawnFootfallEffects, [this](Ptr<MachineRecord>, i32 type, i32 count,
                                      Ptr<Ptr<Matrix4>> feet, i32 row, F32 intensity, F32 surface) {
      std::vector<u32> list;
      for (i32 i = 0; i < count; ++i) list.push_back(feet[i].Load().address);
      footfalls.push_back({type, row, list, HostFloat(intensity), HostFloat(surface)});
    });
    Stub(StartAreaEffect);
    StubPending();
  }

  Ptr<MountedEffectPair> JointPose(i32 k) const {
    return machine->joint_poses.As<MountedEffectPair>() + k;
  }
  u32 Pose(i32 k) const { return machine->joint_poses[k].As<void>().address; }
  // The foot lies 0x50 bytes into its record, so a foot address also identifies the record it came
  // from.
  u32 Foot(i32 k) const { return Pose(k) + 0x50; }

  const Ptr<MachineRecord> machine = &PlayerRecords[0];
  const Ptr<ObjectRecord> body = New<ObjectRecord>();
  const Calls<Ptr<MountedEffectPair>, i32>& drives = Stub(UpdateMountedEffectPair);
  const Calls<Ptr<MountedEffectPair>, Ptr<MountedEffectPair>>& mirrors =
      Stub(CopyMountedEffectPairMirrored);
  std::vector<Footfall> footfalls;
};

// (driven or mirrored record, its value or source), as indices of the twelve records.
std::vector<std::pair<i32, i64>> Indices(const auto& calls, u32 base, bool source_is_record) {
  // Turns logged addresses into record numbers by dividing the distance from `base`, here the
  // address of record 0, by the record size of 0x1E0: a distance of 0xB40 is record 6. An integral
  // second argument is kept as it is and ignores `source_is_record`; a pointer becomes a record
  // number when the flag is set and a plain address otherwise.
  std::vector<std::pair<i32, i64>> out;
  for (const auto& [record, second] : calls) {
    const i32 k = static_cast<i32>((record.address - base) / 0x1E0);
    if constexpr (std::is_integral_v<std::decay_t<decltype(second)>>) {
      out.emplace_back(k, second);
    } else {
      out.emplace_back(k, source_is_record ? (second.address - base) / 0x1E0 : second.address);
    }
  }
  return out;
}

// Group 1 starts at record 0 and group 2 at record 6. A count of 1 in group 1 still covers the
// pair, resetting 0 and mirroring it into 1, while in group 2 the count is of single records: 3
// means 6, 7 and 8, of which the even ones are reset and 7 is copied from 6. Record 8 has no
// partner within the count, so nothing is mirrored from it.
TEST_F(Joints, AResetRestsGroupOneAndEveryDrivenRecordOfGroupTwoAndMirrorsThem) {
  const auto& resets = Stub(ResetMountedEffectPair);
  machine->joint_group1_count = 1;
  machine->joint_group2_count = 3;
  ResetJointGroups(machine);
  std::vector<i32> rested;
  for (const auto& [record] : resets) rested.push_back((record.address - Pose(0)) / 0x1E0);
  EXPECT_THAT(rested, ElementsAre(0, 6, 8));
  EXPECT_THAT(Indices(mirrors, Pose(0), true),
              ElementsAre(std::pair<i32, i64>{1, 0}, std::pair<i32, i64>{7, 6}));

  machine->joint_group1_count = 0;
  machine->joint_group2_count = 0;
  ResetJointGroups(machine);
  // The total is still the three resets of the first call, so empty groups add none.
  EXPECT_EQ(resets.size(), 3u);
}

// Of the event word 0x2002 only bit 0x0002 reaches the driven records as their value. The feet are
// listed in record order, driven and mirrored alike.
TEST_F(Joints, GroupTwoDrivesEvenRecordsMirrorsTheOddOnesAndCollectsTheirFeet) {
  machine->joint_group2_count = 3;
  UpdateJointGroups(machine, 0x2002);
  EXPECT_THAT(Indices(drives, Pose(0), false),
              ElementsAre(std::pair<i32, i64>{6, 2}, std::pair<i32, i64>{8, 2}));
  EXPECT_THAT(Indices(mirrors, Pose(0), true), ElementsAre(std::pair<i32, i64>{7, 6}));
  ASSERT_EQ(footfalls.size(), 1u);
  EXPECT_THAT(footfalls[0].feet, ElementsAre(Foot(6), Foot(7), Foot(8)));
}

// Bit 0x2000 without 0x0002 still updates record 6, but with the value 0. No step magnitude is
// planted, so the intensity of 0.75 can only be the planted minimum.
TEST_F(Joints, TheBoostBitAloneStillCollectsGroupTwosFeetUndriven) {
  machine->joint_group2_count = 2;
  machine->action_events = 0x2000;
  PlantFloats(&MinimumBoostedIntensity, {0.75});
  UpdateJointGroups(machine, 0x2000);
  EXPECT_THAT(Indices(drives, Pose(0), false), ElementsAre(std::pair<i32, i64>{6, 0}));
  EXPECT_THAT(footfalls[0].feet, ElementsAre(Foot(6), Foot(7)));
  EXPECT_EQ(footfalls[0].intensity, 0.75f);
}

// Group 2 is driven before group 1, and the later group writes its feet over the list instead of
// adding to it: bits 0x0003 leave feet 0 and 1. With 0x0002 alone group 1 stays out of the list
// although its count is still 1, so the bit matters and not just the count.
TEST_F(Joints, GroupOnesFeetReplaceGroupTwosWhenItIsDriven) {
  machine->joint_group1_count = 1;
  machine->joint_group2_count = 2;
  UpdateJointGroups(machine, 0x0003);
  EXPECT_THAT(Indices(drives, Pose(0), false),
              ElementsAre(std::pair<i32, i64>{6, 2}, std::pair<i32, i64>{0, 1}));
  EXPECT_THAT(footfalls[0].feet, ElementsAre(Foot(0), Foot(1)));
  UpdateJointGroups(machine, 0x0002);
  EXPECT_THAT(footfalls[1].feet, ElementsAre(Foot(6), Foot(7)));
}

// A count of 9 spans indices 6 to 14. The five even ones are all driven, but the list stops after
// eight feet, 6 to 13; the limit cuts the list and not the driving.
TEST_F(Joints, TheFootListHoldsNoMoreThanItHasRoomFor) {
  machine->joint_group2_count = 9;
  UpdateJointGroups(machine, 0x0002);
  EXPECT_EQ(drives.size(), 5u);
  ASSERT_EQ(footfalls.size(), 1u);
  EXPECT_EQ(footfalls[0].feet.size(), 8u);
  EXPECT_EQ(footfalls[0].feet.back(), Foot(13));
}

// A step magnitude is in 128ths: 96 is 0.75 and 32 is 0.25. Volume is the intensity times 100, and
// pitch runs from -200 at rest over a span of 500, so 0.75 gives 75 and -200 + 375 = 175. Alone,
// group 2 counts in full: 25 and -75.
TEST_F(Joints, TheIntensityComesFromGroupOneUnlessItIsWeakAndSetsTheStepSound) {
  const auto& volumes = Stub(SetMachineSoundVolume);
  const auto& pitches = Stub(SetMachineSoundPitch);
  PlantFloats(&StepIntensityThreshold, {0.5});
  StepLoopVolume = 100;
  StepLoopRange = 600;
  StepLoopPitchQuiet = -200;
  StepLoopPitchFull = 300;
  JointPose(0)->step_magnitude = GuestFloat(96);  // 0.75
  JointPose(6)->step_magnitude = GuestFloat(32);  // 0.25, halved beside group 1
  struct Case {
    u8 group1, group2;
    float intensity;
  };
  for (const Case c : {Case{1, 1, 0.75f}, {0, 1, 0.25f}, {0, 0, 0.0f}}) {
    machine->joint_group1_count = c.group1;
    machine->joint_group2_count = c.group2;
    UpdateJointGroups(machine, 0);
  }
  // Group 1 falls to 0.25, below the threshold of 0.5, so group 2's halved 0.125 is taken even
  // though it is the smaller of the two.
  JointPose(0)->step_magnitude = GuestFloat(32);
  machine->joint_group1_count = 1;
  machine->joint_group2_count = 1;
  UpdateJointGroups(machine, 0);  // group 1's 0.25 is weak: group 2's half counts
  EXPECT_THAT(volumes, ElementsAre(FieldsAre(machine, 1, 75, GuestFloat(600)),
                                   FieldsAre(machine, 1, 25, GuestFloat(600)),
                                   FieldsAre(machine, 1, 0, GuestFloat(600)),
                                   FieldsAre(machine, 1, 12, GuestFloat(600))));
  // In the last step the span gives 0.125 * 500 = 62.5, which is cut to 62 before -200 is added,
  // hence -138; truncating the finished sum of -137.5 would give -137.
  EXPECT_THAT(pitches, ElementsAre(FieldsAre(machine, 1, -200 + 375), FieldsAre(machine, 1, -75),
                                   FieldsAre(machine, 1, -200), FieldsAre(machine, 1, -138)));
  EXPECT_EQ(footfalls[0].intensity, 0.75f);
}

// With charged action kind 3 the feet come from pose elements 18 and 19, not from the joint
// records, although group 1 is driven too. The intensity is 1 without any step magnitude being
// planted.
TEST_F(Joints, TheNodeFeetReplaceTheListAtFullIntensity) {
  machine->charged_action_kind = 3;
  machine->joint_group1_count = 1;
  std::vector<u32> products;
  // The product is logged before the checks, so the list's size numbers the call from 1: the first
  // must pair element 18 with the node matrix at 0x1000, the second element 19 with 0x2000. Those
  // addresses are mere markers, as the stub compares them and multiplies nothing.
  Stub(MatrixMultiply, [&](Ptr<Matrix4> product, Ptr<Matrix4> outer, Ptr<Matrix4> inner) {
    products.push_back(product.address);
    EXPECT_EQ(inner,
              machine->pose_elements[18 + static_cast<i32>(products.size()) - 1].As<Matrix4>());
    EXPECT_EQ(outer.address, 0x1000u * static_cast<u32>(products.size()));
  });
  machine->pose_elements[18]->node_matrix = Ptr<Matrix4>(0x1000);
  machine->pose_elements[19]->node_matrix = Ptr<Matrix4>(0x2000);
  UpdateJointGroups(machine, 0x0001);
  ASSERT_EQ(products.size(), 2u);
  EXPECT_THAT(footfalls[0].feet, ElementsAre(products[0], products[1]));
  // The two products sit side by side, one matrix of 0x40 bytes apart, so they do not overwrite
  // each other before the effects read them.
  EXPECT_EQ(products[1], products[0] + 0x40);
  EXPECT_EQ(footfalls[0].intensity, 1.0f);
}

// With the support at 8 above the ground at 5, the step takes the contact ground type 9 and the
// ground's height. At equal heights it takes the ground type 4 and the support's height. Both
// surfaces are 5 here, so the type is what tells the two cases apart.
TEST_F(Joints, TheFeetFallOnTheTerrainBelowTheSupportElseOnTheSupport) {
  body->ground_type = 4;
  body->contact_ground_type = 9;
  machine->action_event_kind = 2;
  for (const double support : {8.0, 5.0}) {
    machine->support_y = GuestFloat(support);
    machine->ground_y = GuestFloat(5.0);
    UpdateJointGroups(machine, 0);
  }
  ASSERT_EQ(footfalls.size(), 2u);
  EXPECT_EQ(footfalls[0].type, 9);
  EXPECT_EQ(footfalls[0].surface, 5.0f);
  EXPECT_EQ(footfalls[1].type, 4);
  EXPECT_EQ(footfalls[1].surface, 5.0f);
  EXPECT_EQ(footfalls[1].row, 2);
}

// Group 3 does nothing at count 0, drives record 10 alone at count 1 and also mirrors it into 11
// at count 2. The group 4 pair drives 2 and mirrors it into 3. The quad drives both 2 and 3 and
// mirrors them into 5 and 4: side 1 gives the value to 2 and zero to 3, side 0 the reverse and in
// reverse order, and side 2 touches nothing.
TEST_F(Joints, GroupsThreeAndFourDriveAndMirrorByTheirCountAndSide) {
  UpdateJointGroup3(machine, 0x20);
  machine->joint_group3_count = 1;
  UpdateJointGroup3(machine, 0x20);
  machine->joint_group3_count = 2;
  UpdateJointGroup3(machine, 0);
  UpdateJointGroup4Pair(machine, 0x40);
  for (const i8 side : {1, 0, 2}) {
    machine->part_action_side = side;
    UpdateJointGroup4Quad(machine, 0x40);
  }
  using P = std::pair<i32, i64>;
  EXPECT_THAT(
      Indices(drives, Pose(0), false),
      ElementsAre(P{10, 0x20}, P{10, 0}, P{2, 0x40}, P{2, 0x40}, P{3, 0}, P{3, 0x40}, P{2, 0}));
  EXPECT_THAT(Indices(mirrors, Pose(0), true),
              ElementsAre(P{11, 10}, P{3, 2}, P{5, 2}, P{4, 3}, P{4, 3}, P{5, 2}));
}

// Gives each record a foot point that reveals its number, (k, 2k, 1), so the averaged centre shows
// which feet were counted. It stubs StartAreaEffect again, over the plain stub of the base
// fixture, to copy the centre during the call.
class AreaEffect : public Joints {
 protected:
  AreaEffect() {
    PlantFloats(&AreaEffectMagnitudeThreshold, {0.5});
    // The fourth component is 7, while the tests expect 1 in the centre: it is set and not
    // averaged.
    for (i32 k = 0; k < 12; ++k) PlantFloats(JointPose(k)->foot_point, {1.0 * k, 2.0 * k, 1, 7});
    PlantFloats(JointPose(0)->area_parameters, {1, 2, 3});
    PlantFloats(JointPose(6)->area_parameters, {4, 5, 6});
    JointPose(0)->step_magnitude = GuestFloat(128);   // 1
    JointPose(6)->step_magnitude = GuestFloat(64);    // 0.5
    JointPose(10)->step_magnitude = GuestFloat(256);  // 2
  }

  struct Started {
    std::vector<float> centre;
    float strength;
    std::vector<float> parameters;
  };
  std::vector<Started> started;
  const Calls<i32, i32, Ptr<Vec4>, i32, F32, F32, F32, F32>& effects = Stub(
      StartAreaEffect, [this](i32, i32, Ptr<Vec4> centre, i32, F32 strength, F32 a, F32 b, F32 c) {
        started.push_back(
            {HostFloats(centre), HostFloat(strength), {HostFloat(a), HostFloat(b), HostFloat(c)}});
        return 0;
      });
};

// Group 1's magnitude of 1 is above the threshold of 0.5, so it sets the strength, 1 * 3. The
// parameters still come from record 6, as group 2 is present.
TEST_F(AreaEffect, AStrongGroupOneKeepsItsStrengthWithBothGroupsFeetAndGroupTwosParameters) {
  machine->joint_group1_count = 2;
  machine->joint_group2_count = 2;
  StartFootfallAreaEffect(machine);
  ASSERT_EQ(started.size(), 1u);
  // Feet 0, 1, 6 and 7.
  EXPECT_THAT(started[0].centre, ElementsAre(14 / 4.0f, 28 / 4.0f, 4 / 4.0f, 1));
  EXPECT_EQ(started[0].strength, 3.0f);
  EXPECT_THAT(started[0].parameters, ElementsAre(4, 5, 6));
  EXPECT_EQ(std::get<0>(effects[0]), 2);
  EXPECT_EQ(std::get<1>(effects[0]), 0);
  EXPECT_EQ(std::get<3>(effects[0]), 1);
}

// At 0.25 group 1 is below the threshold and loses its feet as well as its strength: the centre is
// foot 6 alone. Group 2 is halved only while group 1 has a count.
TEST_F(AreaEffect, AWeakGroupOneGivesWayToGroupTwo) {
  JointPose(0)->step_magnitude = GuestFloat(32);
  for (const u8 group1 : {1, 0}) {
    machine->joint_group1_count = group1;
    machine->joint_group2_count = 1;
    StartFootfallAreaEffect(machine);
  }
  ASSERT_EQ(started.size(), 2u);
  EXPECT_THAT(started[0].centre, ElementsAre(6, 12, 1, 1));
  EXPECT_EQ(started[0].strength, 0.75f);  // half of group 2's 0.5, times 3
  EXPECT_EQ(started[1].strength, 1.5f);
}

// Event bit 0x0020 brings in group 3 with no joint counts set. Byte 0xA7 of the charged action's
// part is the index of the effect definition whose parameters are used, here 2.
TEST_F(AreaEffect, GroupThreesBitTakesItsTwoFeetAndTheChargedEffectsParameters) {
  const Ptr<u8> part = New<u8>(0x100);
  part[0xA7] = 2;
  machine->spec->charged_action_part = part;
  const Ptr<EffectDefinition> definitions = New<EffectDefinition>(3);
  DefinitionRecords = definitions;
  PlantFloats(definitions[2]->area_parameters, {7, 8, 9});
  machine->action_events = 0x0020;
  StartFootfallAreaEffect(machine);
  ASSERT_EQ(started.size(), 1u);
  EXPECT_THAT(started[0].centre, ElementsAre(10.5, 21, 1, 1));  // feet 10 and 11
  // Record 10's magnitude is 2, which the groups' factor of 3 would turn into 6, so this path has
  // a scaling of its own.
  EXPECT_EQ(started[0].strength, 9.0f);
  EXPECT_THAT(started[0].parameters, ElementsAre(7, 8, 9));
}

TEST_F(AreaEffect, WithoutGroupsOrTheirFeetNoEffectStarts) {
  StartFootfallAreaEffect(machine);
  EXPECT_THAT(effects, IsEmpty());
}

}  // namespace
}  // namespace lifted
