// Where the weapons aim: the aim point, the fire control and the trigger, the joint chain, and
// the launch points in world terms.
#include <cmath>

#include "lifted/camera/fire_control/routines.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/machine/actions/routines.h"
#include "lifted/render/animation/routines.h"
#include "lifted/render/objects/routines.h"
#include "weapons_test.h"

namespace lifted {
namespace {

using testing::FloatNear;
using testing::IsEmpty;
using testing::Pointwise;

// Puts a machine at (10, 20, 30) with a height of 8 and slot 0 tied, so the weapons' origin is
// (10, 16, 30): up is towards negative y, and half the height is 4.
class Aiming : public WeaponTest {
 protected:
  Aiming() {
    StubPending();
    PlantFloats(&IdentityMatrix, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    // The offset that is turned by the aim angles: 100 units straight ahead, along +z when they
    // are zero.
    PlantFloats(&AimOffset, {0, 0, 100, 1});
    // The arc tangent is taken from the host, so the angles expected below can be worked out with
    // std::atan2.
    Stub(FloatArcTangent2,
         [](F32 y, F32 x) { return GuestFloat(std::atan2(HostFloat(y), HostFloat(x))); });
    TieSlot(0);
    PlantFloats(machine->position, {10, 20, 30, 1});
    machine->height = 8.0f;
  }
};

TEST_F(Aiming, TheAimPointLiesAheadAlongTheAimAnglesAtHalfTheHeightUp) {
  const Ptr<Vec4> point = New<Vec4>();
  EXPECT_EQ(GetWeaponAimPoint(point, machine), 0);
  EXPECT_THAT(HostFloats(point), Pointwise(FloatNear(1e-4f), {10.0f, 16.0f, 130.0f, 1.0f}));
  // A yaw of a quarter turn points along +x; the stored pitch is negated on the way.
  machine->rotation->y = GuestFloat(M_PI / 2);
  // The stored pitch of minus a quarter turn tips the offset straight up. The 100 units then all
  // go into -y, giving 16 - 100, and the yaw has no flat part left to turn.
  machine->aim->x = GuestFloat(-M_PI / 2);
  GetWeaponAimPoint(point, machine);
  EXPECT_THAT(HostFloats(point), Pointwise(FloatNear(0.05f), {10.0f, 16.0f - 100.0f, 30.0f, 1.0f}));
}

TEST_F(Aiming, AMarkedFirstTargetIsTheAimPointExceptForTheMultiLockLauncher) {
  const Ptr<Vec4> point = New<Vec4>();
  PlantFloats(machine->locked_target_point, {1, 2, 3, 4});
  // The address just has to be non-null. The point that comes back is the one planted in
  // locked_target_point.
  machine->locked_target = Ptr<ObjectRecord>(0x1000);
  EXPECT_EQ(GetWeaponAimPoint(point, machine), 0);  // not marked
  // Bit 0x2 is the mark. Both the target and the mark are needed, and a result of 1 tells the
  // caller that the point is the target's and not the one straight ahead.
  machine->target_flags = 0x2;
  EXPECT_EQ(GetWeaponAimPoint(point, machine), 1);
  EXPECT_THAT(HostFloats(point), ElementsAre(1, 2, 3, 4));
  Item(0)->weapon_class = 1;
  EXPECT_EQ(GetWeaponAimPoint(point, machine), 0);
}

TEST_F(Aiming, TheAnglesTowardTheAimPointArePitchOverTheFlatDistanceAndYaw) {
  machine->locked_target = Ptr<ObjectRecord>(0x1000);
  machine->target_flags = 0x2;
  // Seen from (0, -10, 0) the point lies (3, 5, 4) away. The flat distance is the root of 3 * 3 +
  // 4 * 4, which is 5, so the pitch is atan2(5, 5) and the yaw atan2(3, 4).
  PlantFloats(machine->locked_target_point, {3, -5, 4, 1});
  const Ptr<Vec4> angles = New<Vec4>();
  AnglesTowardAimPoint(angles, machine, NewVector(0, -10, 0));
  EXPECT_THAT(HostFloats(angles),
              Pointwise(FloatNear(1e-5f), {static_cast<float>(std::atan2(5.0, 5.0)),
                                           static_cast<float>(std::atan2(3.0, 4.0)), 0.0f, 1.0f}));
}

class FireControl : public Aiming {
 protected:
  FireControl() {
    // The wrap reads its figures from here: above 3 it takes off 6, and below -3 it adds 6. Small
    // whole numbers in place of a real turn let the expected yaws be worked out by hand.
    PlantFloats(Ptr<void>(0x4D7250), {3.0, 6.0, -3.0, 6.0});  // a turn of 6 around zero
  }
};

TEST_F(FireControl, WithoutARoutineTheBlockAimsWithTheMachineAndTheWrappedYaw) {
  struct Case {
    double yaw, wrapped;
  };
  // Half a turn, 3, is added before the wrap. So 5 becomes 8 and then 2, -7 becomes -4 and then 2,
  // and 25 becomes 28 and needs five steps to reach -2. Exactly 3 and exactly -3 are inside the
  // range and stay.
  for (const Case c :
       {Case{0, 3}, Case{5, 2}, Case{-7, 2}, Case{0.5, 3.5 - 6}, Case{-6, -3}, Case{25, 4 - 6}}) {
    machine->rotation->y = GuestFloat(c.yaw);
    machine->aim->x = 0.25f;
    // Without a routine the result is the guest address of the item's own fire-control data, the
    // same pointer that is stored in the lock-on block.
    EXPECT_EQ(UpdateWeaponFireControl(machine, Slot(0)),
              static_cast<i32>(Ptr<FcsData>(Item(0)->fcs).address));
    EXPECT_NEAR(HostFloat(machine->lock_on->aim_yaw), c.wrapped, 1e-5) << c.yaw;
    EXPECT_EQ(machine->lock_on->aim_pitch, F32(0.25f));
    EXPECT_EQ(machine->lock_on->fcs, Ptr<FcsData>(Item(0)->fcs));
  }
}

TEST_F(FireControl, AYawTooLargeToTurnEndsTheWrapInsteadOfLoopingForEver) {
  // At this size neighbouring floats lie far more than 6 apart, so taking 6 off gives the same
  // number again. The wrap has to notice that the value no longer changes and leave it as it is.
  machine->rotation->y = GuestFloat(3e38);
  UpdateWeaponFireControl(machine, Slot(0));
  EXPECT_EQ(machine->lock_on->aim_yaw, GuestFloat(3e38));
  machine->rotation->y = GuestFloat(-3e38);
  UpdateWeaponFireControl(machine, Slot(0));
  EXPECT_EQ(machine->lock_on->aim_yaw, GuestFloat(-3e38));
}

TEST_F(FireControl, AnItemWithFireControlHandsTheOriginAndAnglesToItsRoutine) {
  Item(0)->has_fire_control = 1;
  machine->aim->x = 0.5f;
  std::vector<float> origin, angles;
  const auto& routines =
      Stub(DispatchLockOnRoutine, [&](Ptr<LockOnBlock>, Ptr<Vec4> o, Ptr<F32> a, Ptr<WeaponItem>) {
        // The vectors are copied during the call, so the checks do not depend on what that memory
        // holds afterwards.
        origin = HostFloats(o);
        angles = HostFloats(a);
        return 9;
      });
  EXPECT_EQ(UpdateWeaponFireControl(machine, Slot(0)), 9);
  EXPECT_THAT(routines, ElementsAre(FieldsAre(Ptr<LockOnBlock>(machine->lock_on), testing::_,
                                              testing::_, Item(0))));
  EXPECT_THAT(origin, ElementsAre(10, 16, 30, 1));
  // The yaw handed over already has the half turn added: 0 + 3. The pitch is passed as stored,
  // with no change of sign.
  EXPECT_THAT(angles, ElementsAre(0.5f, 3, 0, 1));
  // With a routine in charge, the block's fcs is not set here, unlike in the case without one.
  EXPECT_FALSE(machine->lock_on->fcs);
}

TEST_F(FireControl, ASuspendedSlotLeavesTheBlockAndGivesTheFlag) {
  // Any non-zero value suspends the slot and is itself the result, sign included. The null fcs
  // shows that the routine returned before touching the block.
  machine->weapon_slot_suspended = -3;
  EXPECT_EQ(UpdateWeaponFireControl(machine, Slot(0)), -3);
  EXPECT_FALSE(machine->lock_on->fcs);
}

TEST_F(FireControl, TheTriggerIsTheFireBindingOrTheLaunchersAutomaticTrigger) {
  i32 can_fire = 1;
  const auto& asks = Stub(CanFireWeaponSlot, [&](Ptr<MachineRecord>, i32) { return can_fire; });
  TieSlot(2);
  // The binding covers 0x10 and 0x20. The held buttons share 0x10 with it and the pressed ones
  // 0x20, so the result shows which of the two sets was read.
  machine->spec->binding73C = 0x0030;
  machine->held_buttons = 0x0011;
  machine->pressed_buttons = 0x0020;
  EXPECT_EQ(IsWeaponTriggerActive(machine, Slot(2)), 0x10);
  Item(2)->trigger_flags = WeaponItem::kTriggerOnPress;
  EXPECT_EQ(IsWeaponTriggerActive(machine, Slot(2)), 0x20);
  Item(2)->trigger_flags = WeaponItem::kAutomaticTrigger;
  machine->held_buttons = 0;
  // The automatic flag alone does not fire: the item must also be of weapon_class 1, which the
  // next step sets.
  EXPECT_EQ(IsWeaponTriggerActive(machine, Slot(2)), 0);
  Item(2)->weapon_class = 1;
  EXPECT_EQ(IsWeaponTriggerActive(machine, Slot(2)), 1);
  // The automatic trigger waits until no locks are left to take, and it also needs
  // CanFireWeaponSlot to agree. Each of the two is shown to hold it back by itself.
  machine->lock_on->locks_left = 1;
  EXPECT_EQ(IsWeaponTriggerActive(machine, Slot(2)), 0);
  can_fire = 0;
  machine->lock_on->locks_left = 0;
  EXPECT_EQ(IsWeaponTriggerActive(machine, Slot(2)), 0);
  EXPECT_EQ(std::get<1>(asks.back()), 2);
}

// A chain of two joints of a machine model with five parts.
class JointChain : public Aiming {
 protected:
  JointChain() {
    machine->parts = New<ModelPart>(5);
    list->entries = entries;
    list->count = 2;
    entries->parent = 0;
    entries->part = 1;
    // No target part: this joint is aimed against its parent with the world's up. The second entry
    // names part 4, the highest index used and the reason for five parts.
    entries->target_part = -1;
    entries->rate = 4.0f;
    entries->angle = 0.5f;
    entries->recoil_rate = 2.0f;
    (entries + 1)->parent = 1;
    (entries + 1)->part = 2;
    (entries + 1)->target_part = 4;
    (entries + 1)->rate = 6.0f;
  }
  Ptr<ModelPart> Part(i32 n) const { return machine->parts + n; }
  // These members are initialised before the constructor's body runs, although they stand below
  // it, so the body can already fill them.
  const Ptr<JointChainList> list = New<JointChainList>();
  const Ptr<JointChainEntry> entries = New<JointChainEntry>(2);
  const Ptr<Vec4> point = NewVector(1, 2, 3);
};

TEST_F(JointChain, EachJointTurnsTowardThePointAndIsRebuiltUnderItsParent) {
  const auto& from_parent = Stub(AimNodeAtPointWorldUp);
  const auto& toward = Stub(AimNodeAtPoint);
  const auto& rebuilt = Stub(UpdateNodeMatrix);
  AimJointChain(machine, point, list);
  EXPECT_THAT(from_parent, ElementsAre(FieldsAre(Part(1), Part(0), point, Ptr<F32>(entries->limits),
                                                 F32(4.0f), F32(0.5f))));
  // The second joint takes its frame from part 1's matrix and its up direction from row 1 of part
  // 4's. Its last argument is 0 because its angle was never set.
  EXPECT_THAT(toward,
              ElementsAre(FieldsAre(Part(2), Ptr<Matrix4>(Part(1)->node_matrix),
                                    Ptr<Vec4>(Part(4)->node_matrix->rows + 1), point,
                                    Ptr<F32>((entries + 1)->limits), F32(6.0f), F32(0.0f))));
  EXPECT_THAT(rebuilt, ElementsAre(FieldsAre(Part(1), Ptr<Matrix4>(Part(0)->node_matrix)),
                                   FieldsAre(Part(2), Ptr<Matrix4>(Part(1)->node_matrix))));
  // The order matters: part 1 has to be rebuilt before the second joint is aimed, or that joint
  // would work from its parent's matrix of the frame before.
  EXPECT_EQ(StubCallNames(), (std::vector<std::string>{"AimNodeAtPointWorldUp", "UpdateNodeMatrix",
                                                       "AimNodeAtPoint", "UpdateNodeMatrix"}));
}

TEST_F(JointChain, ARunningOffsetAddsItsAmountPastTheDelayAndEndsAtItsDuration) {
  list->count = 1;
  // The timer's index is the joint's part number, 1, and not its place in the list, which is 0.
  const Ptr<JointOffsetTimer> timer = JointOffsetTimers(machine) + 1;
  timer->delay = 1;
  timer->duration = 2;
  timer->scale = 2.0f;
  timer->amount = 0.25f;
  std::vector<std::pair<float, float>> turns;
  Stub(AimNodeAtPointWorldUp,
       [&](Ptr<ModelPart>, Ptr<ModelPart>, Ptr<Vec4>, Ptr<F32>, F32 rate, F32 angle) {
         turns.emplace_back(HostFloat(rate), HostFloat(angle));
       });
  // In the third frame the angle is 0.5 + 0.25 * 2 = 1 and the rate drops from 4 to 2. The counter
  // then reaches 1 + 2 = 3, which sets the duration to 0, and the fourth frame is back at the
  // plain values with the counter standing still.
  for (i32 frame = 0; frame < 4; ++frame) AimJointChain(machine, point, list);
  // Counter 0 and 1: not past the delay; counter 2 is past it and reaches delay + duration.
  EXPECT_THAT(turns, ElementsAre(std::make_pair(4.0f, 0.5f), std::make_pair(4.0f, 0.5f),
                                 std::make_pair(2.0f, 1.0f), std::make_pair(4.0f, 0.5f)));
  EXPECT_EQ(timer->duration, 0);
  EXPECT_EQ(timer->counter, 3);
}

TEST_F(JointChain, AnEmptyListTurnsNothing) {
  // A negative count is treated like an empty list, so the loop must compare as signed and test
  // before its first joint.
  for (const i32 count : {0, -2}) {
    list->count = count;
    AimJointChain(machine, point, list);
  }
  EXPECT_THAT(StubCallNames(), IsEmpty());
}

class LaunchPointGeometry : public Aiming {
 protected:
  // One launch point at (1, 2, 3) under a parent that is turned a quarter about z and moved to
  // (10, 20, 30). The model's matrix is filled with 7 so that it can be told apart when it is used
  // instead.
  LaunchPointGeometry() {
    slot = TieSlot(1, NewModel(1));
    slot->launch_point_count = 1;
    const Ptr<LaunchPoint> entry = slot->launch_points;
    PlantFloats(entry->frame, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1});
    entry->node_matrix = parent;
    PlantFloats(parent, {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 10, 20, 30, 1});
    PlantFloats(slot->first_model->matrix, std::vector<double>(16, 7));
  }
  Ptr<WeaponSlotRecord> slot;
  const Ptr<Matrix4> parent = New<Matrix4>();
};

TEST_F(LaunchPointGeometry, APointIsItsMatrixUnderItsParentAndAMissingOneTheModels) {
  const Ptr<Matrix4> world = New<Matrix4>();
  EXPECT_EQ(GetLaunchPointMatrix(world, slot, 0), 1);
  // The point goes through the parent's rows: x follows +y and y follows -x, which gives (-2, 1,
  // 3) before the parent's place is added. With the two matrices multiplied the other way round,
  // the result would be (11, 22, 33).
  EXPECT_THAT(HostFloats(world->translation), ElementsAre(10 - 2, 20 + 1, 33, 1));
  EXPECT_EQ(GetLaunchPointMatrix(world, slot, 1), 0);
  EXPECT_EQ(HostFloats(world, 16), std::vector<float>(16, 7));

  const Ptr<Vec4> position = NewVector(9, 9, 9, 9);
  EXPECT_EQ(GetLaunchPointPosition(position, slot, 0), 1);
  EXPECT_THAT(HostFloats(position), ElementsAre(8, 21, 33, 1));
  // For a missing point the position falls back to the origin, while the matrix above fell back to
  // the model's.
  EXPECT_EQ(GetLaunchPointPosition(position, slot, 1), 0);
  EXPECT_THAT(HostFloats(position), ElementsAre(0, 0, 0, 1));
}

TEST_F(LaunchPointGeometry, APoseTakesThePositionAndAnglesOrDefaultsWhenAsked) {
  // The stub writes no angles. It serves to show that the conversion is asked for once and is
  // given the caller's own vector to fill.
  const auto& angles_of = Stub(VectorToAngles);
  const Ptr<Vec4> position = NewVector(9, 9, 9, 9), angles = NewVector(9, 9, 9, 9);
  EXPECT_EQ(GetLaunchPointPose(position, angles, slot, 0, 0), 1);
  EXPECT_THAT(HostFloats(position), ElementsAre(8, 21, 33, 1));
  ASSERT_EQ(angles_of.size(), 1u);
  EXPECT_EQ(std::get<0>(angles_of[0]), angles);
  // The last argument decides what a missing point does to the outputs. With 0 they keep what they
  // held, here the position from the call before; with 1 both are set to (0, 0, 0, 1). The result
  // is 0 either way.
  EXPECT_EQ(GetLaunchPointPose(position, angles, slot, 3, 0), 0);
  EXPECT_THAT(HostFloats(position), ElementsAre(8, 21, 33, 1));
  EXPECT_EQ(GetLaunchPointPose(position, angles, slot, 3, 1), 0);
  EXPECT_THAT(HostFloats(position), ElementsAre(0, 0, 0, 1));
  EXPECT_THAT(HostFloats(angles), ElementsAre(0, 0, 0, 1));
}

}  // namespace
}  // namespace lifted
