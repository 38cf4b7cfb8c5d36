// The multi-lock launcher and the aim-stance weapon.
#include "lifted/camera/fire_control/routines.h"
#include "lifted/effects/pool/records.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/task_types/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/machine/actions/routines.h"
#include "lifted/machine/movement/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/render/animation/routines.h"
#include "lifted/render/objects/routines.h"
#include "lifted/sdk/vu0/routines.h"
#include "weapons_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Drives the multi-lock launcher and the aim-stance weapon by calling their slot routines directly
// on a machine, a slot and an item, while neighbouring routines are stubbed to record calls or
// return chosen values. Both weapons follow one path: the trigger sets lock_out to 255 and stores
// the volley routine in slot->state, the volley runs once a frame, and a volley that has fired
// puts reload_wait into lock_out and the ready routine back into state. The steps of a test share
// one slot and item, so values left by an earlier call count in the later ones. Guest addresses
// written as numbers are constants the routines read, planted first so that the expected results
// can be worked out.
class MultiLock : public WeaponTest {
 protected:
  MultiLock() {
    StubPending();
    slot = TieSlot(0);
    item = Item(0);
    item->weapon_class = 1;
    Stub(IsWeaponModelAnimationDone, [](Ptr<WeaponSlotRecord>, i32) { return 1; });
    Stub(UpdateWeaponFireControl);
    Stub(IsWeaponTriggerActive);
  }
  Ptr<WeaponSlotRecord> slot;
  Ptr<WeaponItem> item;
};

// The ready routine compares shots_per_trigger times the current allowance with the ammunition.
// While the product is below it, the allowance becomes the full one; otherwise it becomes the
// ammunition divided by the shots per lock, but at least 1.
TEST_F(MultiLock, TheLockAllowanceFollowsTheShotsLeft) {
  struct Case {
    // In order: the shots each lock costs, the allowance before the call, the rounds left, the
    // full allowance and the allowance expected after the call.
    u8 shots;
    i16 allowance;
    u16 left, full;
    i16 now;
  };
  // In the third row 2 * 3 is not below 0 and 0 / 2 would give 0, so the expected 1 comes from the
  // lower bound. In the fourth, 2 * -1 = -2 is below 0, which holds only if the comparison is
  // signed.
  const Case cases[] = {
      {2, 3, 7, 5, 5},   // 6 below 7: the full allowance
      {2, 3, 6, 5, 3},   // 6 / 2
      {2, 3, 0, 5, 1},   // no shots left: one lock
      {2, -1, 0, 5, 5},  // a negative allowance is always below
      {0, 3, 0, 5, 1},   // no shots per lock: nothing to divide
  };
  for (const Case& c : cases) {
    item->shots_per_trigger = c.shots;
    item->lock_allowance = c.allowance;
    item->ammunition = c.left;
    item->full_lock_allowance = c.full;
    EXPECT_EQ(MultiLockLauncherReady(machine, slot), 1);
    EXPECT_EQ(item->lock_allowance, c.now) << int{c.shots} << " " << c.left;
  }
  // Locked out, the allowance waits.
  slot->lock_out = 3;
  // The item still has the last row's 0 shots and 0 rounds, for which a fresh calculation would
  // give 1. A 9 that survives therefore shows that nothing was calculated.
  item->lock_allowance = 9;
  MultiLockLauncherReady(machine, slot);
  EXPECT_EQ(item->lock_allowance, 9);
}

TEST_F(MultiLock, ATriggerWithALockedTargetStartsTheBurst) {
  // The stub reads this variable by reference, so changing it later turns the same trigger call
  // from no target into one locked target.
  i32 found = 0;
  Stub(NextTargetEntry, [&](Ptr<TargetIterator>) { return found; });
  EXPECT_EQ(MultiLockLauncherTrigger(machine, slot), 0);
  EXPECT_EQ(slot->lock_out, 0);
  found = 1;
  EXPECT_EQ(MultiLockLauncherTrigger(machine, slot), 1);
  // The trigger locks the slot with 255 for the length of the burst; the volley replaces it with
  // the item's reload wait when it ends.
  EXPECT_EQ(slot->lock_out, 255);
  EXPECT_EQ(slot->state.Load(), SlotRoutine(MultiLockLauncherVolley));
}

TEST_F(MultiLock, EachLockGetsAVolleyFromTheLaunchPointsThenTheLauncherIsReady) {
  // Two targets: the first with two locks, the second with one.
  const Ptr<u32> first = New<u32>(0x20), second = New<u32>(0x20);
  // Each entry begins with the word that must come out as the launch target, so the two values
  // tell which target a shot was sent to.
  first[0] = 0xAAAA;
  second[0] = 0xBBBB;
  std::vector<Ptr<u32>> locks = {first, first, second};
  // Only the release stub moves this index on. A volley that did not release its lock would be
  // handed the same entry again, and the burst would not come to an end.
  size_t next = 0;
  Stub(BeginTargetIteration);
  Stub(NextTargetEntry, [&](Ptr<TargetIterator>) {
    if (next >= locks.size()) return 0;
    // The launcher takes its target through the slot's own iterator, so the stub has to store the
    // entry there as well as return 1.
    slot->targets->entry = locks[next].As<Ptr<ObjectRecord>>();
    return 1;
  });
  const auto& used = Stub(ReleaseOneTargetLock, [&](Ptr<LockOnTargetEntry>) { ++next; });
  std::vector<std::pair<i32, u32>> launches;
  Stub(LaunchShotAtTarget,
       [&](Ptr<MachineRecord>, Ptr<WeaponSlotRecord>, i32 shot, Ptr<void> target) {
         // The target is kept as a bare address, because 0xAAAA and 0xBBBB name no real object and
         // must not be read through.
         launches.emplace_back(shot, target.address);
         return 1;
       });
  const auto& callbacks = Stub(RunMachineFireCallback);
  item->shots_per_trigger = 2;
  item->shot_interval = 3;
  item->reload_wait = 40;
  MultiLockLauncherTrigger(machine, slot);
  i32 frames = 0;
  // The limit of 20 frames turns a burst that never leaves the volley state into a failed
  // expectation instead of an endless loop.
  while (slot->state.Load() == SlotRoutine(MultiLockLauncherVolley) && frames < 20) {
    MultiLockLauncherVolley(machine, slot);
    if (slot->step == 0) slot->step = 1;  // as the runner would leave it
    ++frames;
  }
  // Three locks at an interval of 3 need 1 + 2 * 3 = 7 frames, and the state changes in the same
  // frame as the last volley.
  EXPECT_EQ(frames, 7);  // volleys in frames 1, 4 and 7
  // The shot number starts again at 0 for each lock, so the launch points are used afresh: three
  // locks times two shots make six launches.
  EXPECT_THAT(launches, ElementsAre(std::make_pair(0, 0xAAAAu), std::make_pair(1, 0xAAAAu),
                                    std::make_pair(0, 0xAAAAu), std::make_pair(1, 0xAAAAu),
                                    std::make_pair(0, 0xBBBBu), std::make_pair(1, 0xBBBBu)));
  // Locks are released and the fire callback is run once per volley, not once per shot, hence 3
  // and not 6.
  EXPECT_EQ(used.size(), 3u);
  EXPECT_EQ(callbacks.size(), 3u);
  EXPECT_EQ(slot->volleys_fired, 3);
  EXPECT_EQ(slot->state.Load(), SlotRoutine(MultiLockLauncherReady));
  EXPECT_EQ(slot->lock_out, 40);
}

// Item 85 hands the machine's current spawn variant to its shot and then moves it on. Starting
// from 4, the two shots use 4 and 5, and after 5 the count starts again at 0.
TEST_F(MultiLock, AShotTakesARoundAndItem85CyclesItsSpawnVariant) {
  const auto& spawns = Stub(SpawnEffectSimple);
  const auto& variants = Stub(SetSpawnVariant);
  item->id = 85;
  item->effect = 12;
  item->ammunition = 3;
  machine->spawn_variant = 4;
  machine->player = 1;
  EXPECT_EQ(LaunchShotAtTarget(machine, slot, 1, Ptr<ObjectRecord>(0x7777)), 1);
  EXPECT_EQ(LaunchShotAtTarget(machine, slot, 0, Ptr<ObjectRecord>(0x7777)), 1);
  EXPECT_THAT(variants, ElementsAre(FieldsAre(4), FieldsAre(5)));
  EXPECT_EQ(machine->spawn_variant, 0);
  ASSERT_EQ(spawns.size(), 2u);
  // Shot number 1 is anchored to the second launch point. The aim vector is null, since this
  // weapon passes the locked object as the last argument instead.
  EXPECT_EQ(spawns[0], std::make_tuple(12, 2, 1, Ptr<void>(Ptr<u8>(item->shot_parameters)),
                                       Ptr<void>(slot->launch_points + 1), Ptr<Vec4>(nullptr),
                                       Ptr<ObjectRecord>(0x7777)));
  // Without a round the launch returns 0 before it spawns anything, so the number of spawns stays
  // at 2.
  item->ammunition = 0;
  EXPECT_EQ(LaunchShotAtTarget(machine, slot, 0, Ptr<ObjectRecord>(0x7777)), 0);
  EXPECT_EQ(spawns.size(), 2u);
}

// A machine without a volley hook gives 0; with one, the hook's own result is passed back.
TEST_F(MultiLock, TheFireCallbackIsTheMachinesOwn) {
  EXPECT_EQ(RunMachineFireCallback(machine, slot), 0);
  const auto& hooks = Stub(EnterWeaponSlot, [](Ptr<MachineRecord>, i32) { return 6; });
  // The hook type takes the machine alone, so the two-argument routine is cast to fit, and only
  // its first argument is checked below.
  machine->volley_hook = EnterWeaponSlot.As<void(Ptr<MachineRecord>)>();
  EXPECT_EQ(RunMachineFireCallback(machine, slot), 6);
  EXPECT_EQ(std::get<0>(hooks[0]), machine);
}

// An aim-stance item in slot 0 with two weapon models.
class AimStance : public WeaponTest {
 protected:
  // Sets up class 2 with five launch points and a model on each side. The shot routine is stubbed
  // to hand out the test's own effect records, so a volley can be followed through the fields it
  // writes into them.
  AimStance() {
    StubPending();
    slot = TieSlot(0, NewModel(2), NewModel(2));
    item = Item(0);
    item->weapon_class = 2;
    slot->launch_point_count = 5;
    slot->shot_effect = SpawnLaunchPointShotEffect;
    Stub(UpdateWeaponFireControl);
    Stub(SetWeaponModelsAnimation);
    Stub(SpawnLaunchPointShotEffect, [this](Ptr<MachineRecord>, Ptr<WeaponSlotRecord>, i32 i) {
      // The launch point number is the index into effects. A point past the end of the list, or
      // with a null entry, behaves as one whose effect could not be made.
      return effects.size() > static_cast<size_t>(i) ? effects[i] : Ptr<void>(nullptr);
    });
    // The sine is worked out by the host, so the growth values can be compared with std::sin.
    Stub(FloatSine, [](F32 x) { return GuestFloat(std::sin(HostFloat(x))); });
  }
  Ptr<WeaponSlotRecord> slot;
  Ptr<WeaponItem> item;
  std::vector<Ptr<void>> effects;
};

// The routines put into the slot are the ones the later tests call directly. The shot routine
// depends on the item: 87 gets the one that fires from between its points, and the set-up returns
// that routine's address.
TEST_F(AimStance, TheSetUpChoosesTheShotRoutineByItem) {
  SetUpAimStanceWeapon(machine, slot);
  EXPECT_EQ(slot->shot_effect.Load().pc, SpawnLaunchPointShotEffect.pc);
  EXPECT_EQ(slot->enter.Load(), SlotRoutine(EnterAimStanceWeapon));
  EXPECT_EQ(slot->trigger.Load(), SlotRoutine(AimStanceWeaponTrigger));
  EXPECT_EQ(slot->leave.Load(), SlotRoutine(LeaveAimStanceWeapon));
  EXPECT_EQ(slot->fire_callback.Load().pc, StartRecoilJointOffset.pc);
  EXPECT_EQ(slot->inactive.Load().pc, EaseWeaponModelsInactive.pc);
  item->id = 87;
  EXPECT_EQ(SetUpAimStanceWeapon(machine, slot), static_cast<i32>(SpawnMidpointShotEffect.pc));
}

// Each trigger here uses launch point 0 alone, so both shots of the volley are given the same
// effect record and the recorded growth is that one field seen after each frame.
TEST_F(AimStance, AVolleyGrowsEachShotBeforeTheNextAndEndsWithRecoil) {
  const Ptr<EffectRecord> shot = NewBytes(0x100).As<EffectRecord>();
  effects = {shot};
  item->shots_per_trigger = 1;
  item->shots_per_volley = 2;
  item->shot_interval = 2;
  item->growth_frames = 3;
  item->ammunition = 5;
  item->reload_wait = 30;
  machine->spec->profile_level = 1;  // no push
  Ptr<F32>{0x4D7264}[0] = 3.0f;      // a third of a radian a frame
  Ptr<F32>{0x4D7268}[0] = 0.95f;
  const auto& poses = Stub(GetLaunchPointPose);
  const auto& aims = Stub(AnglesTowardAimPoint);
  const auto& recoils = Stub(StartRecoilJointOffset);
  AimStanceWeaponTrigger(machine, slot);
  EXPECT_EQ(slot->lock_out, 255);
  std::vector<float> growth;
  // The loop ends when the volley hands the slot back to another state, with 12 frames as the
  // upper bound if it does not.
  for (i32 frame = 0; frame < 12 && slot->state.Load() == SlotRoutine(AimStanceWeaponVolley);
       ++frame) {
    RunSlotState(machine, slot);
    growth.push_back(HostFloat(shot->growth));
  }
  // The first shot grows over frames 0 to 3 (counter 0, 0, 1, 2); the second leaves at once.
  ASSERT_GE(growth.size(), 3u);
  EXPECT_FLOAT_EQ(growth[0], 0.0f);
  EXPECT_FLOAT_EQ(growth[1], 0.0f);
  // This is the frame in which the counter stands at 1, and the growth is the sine of 1.0 for the
  // planted 3.0 and a growth of three frames.
  EXPECT_NEAR(growth[2], std::sin(1.0), 1e-6);
  // Two shots were fired from 5 rounds.
  EXPECT_EQ(item->ammunition, 3);
  EXPECT_EQ(aims.size(), 2u);
  // The angles and the pose are both given the position inside the shot's own record, so the aim
  // is taken from where the shot stands.
  EXPECT_EQ(std::get<2>(aims[0]), Ptr<Vec4>(shot->position));
  EXPECT_EQ(std::get<0>(poses[0]), Ptr<Vec4>(shot->position));
  // The recoil belongs to the volley: it starts once although two shots were fired, and the reload
  // wait of 30 takes the place of the 255.
  EXPECT_THAT(recoils, ElementsAre(FieldsAre(machine, slot)));
  EXPECT_EQ(slot->lock_out, 30);
  EXPECT_EQ(slot->state.Load(), SlotRoutine(AimStanceWeaponReady));
}

// A null effect must cost nothing but its own shot: point 0 yields none, and point 1 is still
// posed, aimed and grown.
TEST_F(AimStance, ALaunchPointWithoutAnEffectIsPassedOver) {
  const Ptr<EffectRecord> shot = NewBytes(0x100).As<EffectRecord>();
  effects = {nullptr, shot};
  item->shots_per_trigger = 2;
  item->shots_per_volley = 1;
  item->growth_frames = 1;
  // One round is enough for both launch points, since a round pays for a whole trigger's worth of
  // shots.
  item->ammunition = 1;
  machine->spec->profile_level = 1;
  Stub(StartRecoilJointOffset);
  const auto& poses = Stub(GetLaunchPointPose);
  const auto& aims = Stub(AnglesTowardAimPoint);
  // A field written through a null effect would land at a low guest address. The 7 planted there
  // must still be in place after the volley.
  const Ptr<F32> low = Ptr<F32>(0xA0);
  *low = 7.0f;
  SetSlotState(slot, AimStanceWeaponVolley);
  AimStanceWeaponVolley(machine, slot);
  EXPECT_EQ(*low, F32(7.0f));
  ASSERT_EQ(poses.size(), 1u);
  // The pose is asked for by launch point number, so passing over point 0 must not renumber point
  // 1.
  EXPECT_EQ(std::get<3>(poses[0]), 1);
  EXPECT_EQ(aims.size(), 1u);
  // With a growth of one frame the shot is at its full size of 1 within the same call.
  EXPECT_EQ(shot->growth, F32(1.0f));
}

// The item asks for eight shots and eight effects are on offer, but the slot has room for five, so
// the last one kept is at index 4.
TEST_F(AimStance, AShotFiresFromAtMostTheFiveLaunchPointsTheSlotKeeps) {
  for (i32 i = 0; i < 8; ++i) effects.push_back(NewBytes(0x100).As<EffectRecord>());
  item->shots_per_trigger = 8;
  item->shots_per_volley = 2;
  item->shot_interval = 9;
  item->ammunition = 1;
  // The marker lies in the slot's target iterator and must survive: effects beyond the fifth must
  // not be stored over the data that the slot keeps elsewhere.
  Ptr<TargetIterator>(slot->targets).As<u8>()[0] = 0x5A;
  AimStanceWeaponVolley(machine, slot);
  EXPECT_EQ(slot->shot_effects[4], effects[4]);
  EXPECT_EQ(Ptr<TargetIterator>(slot->targets).As<u8>()[0], 0x5A);
}

// A volley that could not fire gives up at once. The slot returns to ready with no lock and no
// recoil, because there is no shot to reload from.
TEST_F(AimStance, WithoutARoundTheVolleyEndsUnlocked) {
  const auto& recoils = Stub(StartRecoilJointOffset);
  SetSlotState(slot, AimStanceWeaponVolley);
  // This is the lock the trigger leaves behind. If it stayed, the slot would remain locked
  // although nothing was fired.
  slot->lock_out = 255;
  AimStanceWeaponVolley(machine, slot);
  EXPECT_EQ(slot->lock_out, 0);
  EXPECT_EQ(slot->state.Load(), SlotRoutine(AimStanceWeaponReady));
  EXPECT_THAT(recoils, IsEmpty());
}

// The push is made only for a machine whose profile_level is not 1, which is why this test leaves
// that field alone while the volley tests above set it.
TEST_F(AimStance, TheRecoilPushesTheMachineBackAlongItsHeading) {
  // The direction is turned by a matrix that starts from this constant, so it has to hold a real
  // identity before the volley runs.
  PlantFloats(&IdentityMatrix, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
  effects = {NewBytes(0x100).As<EffectRecord>()};
  item->shots_per_trigger = 1;
  item->shots_per_volley = 1;
  item->ammunition = 1;
  item->recoil_strength = -4;
  machine->radius = 7.0f;
  Ptr<F32>{0x4D726C}[0] = 2.0f;
  Ptr<F32>{0x499B34}[0] = 0.5f;
  Ptr<F32>{0x499B38}[0] = 3.0f;
  Stub(StartRecoilJointOffset);
  std::vector<float> push;
  const auto& pushes =
      Stub(AddHorizontalVelocityLimited, [&](Ptr<MachineRecord>, Ptr<Vec4> p, F32) {
        // The vector is copied during the call, since it may be a local of the volley that is gone
        // once the routine returns.
        push = HostFloats(p);
        return F32(0.0f);
      });
  AimStanceWeaponVolley(machine, slot);
  ASSERT_EQ(pushes.size(), 1u);
  // The limit is the smaller of 7 - 2 = 5 and the planted bound of 3.
  EXPECT_EQ(std::get<2>(pushes[0]), F32(3.0f));  // 7 - 2 is above the bound
  EXPECT_THAT(push, ElementsAre(0, 0, -2, 1));   // a yaw of 0 looks along z
}

// The amount has the opposite sign of the strength, and the duration is the lock-out times 2 / 3
// with the fraction dropped: 255 gives 170, 1 gives 0 and -4 gives -2.
TEST_F(AimStance, TheRecoilOffsetScalesTheItemsStrengthAndLastsTwoThirdsOfTheLockOut) {
  const Ptr<JointOffsetTimer> timer = JointOffsetTimers(machine) + 3;
  struct Case {
    i32 strength;
    u8 fixed;
    i16 lock_out;
    float amount;
    i16 duration;
  };
  Ptr<F32>{0x4D7270}[0] = 2.0f;
  // The amounts agree with strength * 90 / 64 cut to a whole number, then halved by the planted
  // 2.0. For 43 that is 60.47, 60 and 30; for 32 it is 45 and 22.5. The last row has the fixed
  // profile, which skips the halving and keeps 60.
  const Case cases[] = {
      {43, 0, 255, -30.0f, 170},
      {32, 0, 1, -22.5f, 0},
      {-64, 0, -4, 45.0f, -2},
      {43, 1, 30, -60.0f, 20},
  };
  for (const Case& c : cases) {
    item->recoil_strength = c.strength;
    machine->spec->profile_level = c.fixed;
    slot->lock_out = c.lock_out;
    // Counter and delay start at 9 so that the zeros expected below can only come from the call,
    // which restarts a timer that is already running.
    timer->counter = 9;
    timer->delay = 9;
    StartRecoilJointOffset(machine, slot);
    EXPECT_EQ(timer->amount, GuestFloat(c.amount)) << c.strength;
    EXPECT_EQ(timer->duration, c.duration) << c.strength;
    EXPECT_EQ(timer->counter, 0);
    EXPECT_EQ(timer->delay, 0);
    EXPECT_EQ(timer->scale, F32(1.0f));
  }
}

// The result is a set of bits, 8 for one arm and 4 for the other, so 12 takes both. The machine's
// choice of 1 drops the arm of kind 2 but leaves kind 5 its 8.
TEST_F(AimStance, TheArmsTakenDependOnKindChoiceAndVeto) {
  const Ptr<u8> mounting = NewBytes(0x100).As<u8>();
  machine->spec->mounting_part = mounting;
  struct Case {
    u8 kind;
    i32 choice;
    i32 arms;
  };
  const Case cases[] = {{1, 0, 8}, {2, 0, 4}, {2, 1, 0}, {4, 0, 12},
                        {5, 1, 8}, {3, 0, 0}, {6, 0, 0}};
  item->trigger_flags = WeaponItem::kTakesArmChannels;
  for (const Case& c : cases) {
    item->kind = c.kind;
    machine->spec->stance_arms = c.choice;
    EXPECT_EQ(GetStanceArmMask(machine, slot), c.arms) << int{c.kind};
  }
  mounting[0x88] = 1;
  EXPECT_EQ(GetStanceArmMask(machine, slot), 0);
  mounting[0x88] = 0;
  item->trigger_flags = 0;
  EXPECT_EQ(GetStanceArmMask(machine, slot), 0);
}

TEST_F(AimStance, TheStanceHandsTheArmPartsToItsChannelAndBack) {
  // The arms are parts 13 to 16 and 17 to 20, so the model needs 21 parts. The two groups start
  // with different masks, 9 and 5, to tell them apart when they are given back.
  const Ptr<ModelRecord> own = NewModel(21);
  machine->object = own.As<ObjectRecord>();
  machine->parts = own->parts;
  for (i32 i = 13; i < 17; ++i) (own->parts + i)->channel_mask = 9;
  for (i32 i = 17; i < 21; ++i) (own->parts + i)->channel_mask = 5;
  (own->parts + 13)->animation_locked = 1;
  Stub(GetStanceArmMask, [](Ptr<MachineRecord>, Ptr<WeaponSlotRecord>) { return 8; });
  const auto& releases = Stub(EndPartGroupMotion);
  // The stub really stores the mask, because the restoring calls further down work on what the
  // stance left in the parts.
  const auto& masks = Stub(SetPartAnimationMask, [&](Ptr<ModelRecord>, i32 part, i32 mask) {
    (own->parts + part)->channel_mask = static_cast<u8>(mask);
  });
  const auto& holds = Stub(HoldMachineChannelParts);
  EnterAimStance(machine, slot);
  EXPECT_EQ(releases.size(), 1u);
  // Bit 8 takes parts 13 to 16, one call for each. The other arm is not touched, so part 17 still
  // has its 5.
  EXPECT_EQ(masks.size(), 4u);
  EXPECT_EQ(std::get<1>(masks[0]), 13);
  EXPECT_EQ((own->parts + 13)->animation_locked, 0);
  EXPECT_EQ((own->parts + 17)->channel_mask, 5);
  EXPECT_THAT(holds, ElementsAre(FieldsAre(machine, 2, 30)));
  // The pose routine goes into the machine's second routine with the slot as its argument, which
  // is how it finds the models to aim.
  EXPECT_EQ(SecondMachineRoutine(machine)->routine.Load().pc, AimWeaponModelsPoseRoutine.pc);
  EXPECT_EQ(SecondMachineRoutine(machine)->argument, slot);

  (own->parts + 18)->channel_mask = 64;
  // With an argument of 0 part 13 still reads 64 afterwards. With 4 the old masks return: 9 on
  // parts 13 to 16, and 5 on part 18, which was set to 64 by hand above.
  RestoreArmPartChannels(machine, 0);
  EXPECT_EQ((own->parts + 13)->channel_mask, 64);
  RestoreArmPartChannels(machine, 4);
  for (i32 i = 13; i < 17; ++i) EXPECT_EQ((own->parts + i)->channel_mask, 9);
  EXPECT_EQ((own->parts + 18)->channel_mask, 5);
}

// Leaving sends the slot to idle and returns 1 in each case, but the arms are given back and the
// machine's state is changed only if the models show something other than animation 0 or the stow
// motion.
TEST_F(AimStance, LeavingUndoesTheStanceOnlyWhenTheModelsAreNotStowing) {
  const auto& restores = Stub(RestoreArmPartChannels);
  const auto& states = Stub(SetMachineState);
  Stub(EndWeaponPose);
  Stub(PlayWeaponModelsAnimation);
  Stub(ReleaseLaunchPointEffects);
  item->stow_motion = 4;
  machine->state = 14;
  for (const u8 showing : {0, 4}) {
    slot->first_model->channel_animations[0] = showing;
    slot->state = AimStanceWeaponReady;
    EXPECT_EQ(LeaveAimStanceWeapon(machine, slot), 1);
    EXPECT_EQ(slot->state.Load(), SlotRoutine(AimStanceWeaponIdle));
  }
  EXPECT_THAT(restores, IsEmpty());
  slot->first_model->channel_animations[0] = 2;
  slot->first_model->parts->animation_locked = 1;
  LeaveAimStanceWeapon(machine, slot);
  EXPECT_EQ(restores.size(), 1u);
  // The single entry belongs to the last call, so the two earlier ones left the machine in state
  // 14.
  EXPECT_THAT(states, ElementsAre(FieldsAre(machine, 15)));
  EXPECT_EQ(slot->first_model->parts->animation_locked, 0);
}

// The ready state is called four times with one thing changed in between: locked out with the
// motion running, free to stand down, drawn with the trigger held, and airborne.
TEST_F(AimStance, TheReadyStateStandsDownOnAMoveAndWaitsForTheDrawMotion) {
  Stub(EaseWeaponModelAngles);
  Stub(AttachLaunchPointEffects);
  Stub(IsFirstChannelFinished, [](Ptr<ModelRecord>) { return 1; });
  const auto& leaves = Stub(LeaveWeaponSlot);
  i32 drawn = 0;
  Stub(IsWeaponModelAnimationDone, [&](Ptr<WeaponSlotRecord>, i32) { return drawn; });
  const auto& plays = Stub(PlayWeaponModelsAnimation);
  const auto& triggers = Stub(AimStanceWeaponTrigger);
  Stub(IsWeaponTriggerActive, [](Ptr<MachineRecord>, Ptr<WeaponSlotRecord>) { return 1; });
  slot->trigger = AimStanceWeaponTrigger;
  machine->state = 14;
  machine->spec->thrust_binding = 0x0800;
  machine->held_buttons = 0x0800;
  // The thrust button is already held, but a slot that is locked out must not stand down, so the
  // first call only starts the draw motion.
  slot->lock_out = 1;
  EXPECT_EQ(AimStanceWeaponReady(machine, slot), 0);  // the draw motion runs
  EXPECT_THAT(leaves, IsEmpty());
  EXPECT_EQ(plays.size(), 1u);
  slot->lock_out = 0;
  // With the lock gone the held button now makes the slot leave, and the call ends there: the draw
  // motion is not played a second time.
  EXPECT_EQ(AimStanceWeaponReady(machine, slot), 0);
  EXPECT_EQ(leaves.size(), 1u);
  machine->held_buttons = 0;
  drawn = 1;
  slot->first_model->channel_animations[0] = 3;
  EXPECT_EQ(AimStanceWeaponReady(machine, slot), 1);
  EXPECT_EQ(plays.size(), 1u);
  EXPECT_EQ(slot->step, 1);
  EXPECT_EQ(triggers.size(), 1u);
  // Airborne without the flag: the targets are cleared and nothing else happens.
  machine->state_flags = 1;
  const auto& resets = Stub(ResetLockOnTargets);
  // The trigger stub still reports an active trigger, so an unchanged count of 1 shows that the
  // routine returned before it got that far.
  EXPECT_EQ(AimStanceWeaponReady(machine, slot), 0);
  EXPECT_EQ(resets.size(), 1u);
  EXPECT_EQ(triggers.size(), 1u);
}

// Without the flag the weapon is only made ready to be used and waits in idle with a result of 0.
// With 0x20000 it takes the stance and goes straight to ready.
TEST_F(AimStance, EnteringTakesTheStanceAtOnceOnlyWithTheMachinesFlag) {
  const auto& stances = Stub(EnterAimStance);
  Stub(PlayWeaponModelsAnimation);
  EXPECT_EQ(EnterAimStanceWeapon(machine, slot), 0);
  EXPECT_EQ(slot->state.Load(), SlotRoutine(AimStanceWeaponIdle));
  EXPECT_THAT(stances, IsEmpty());
  machine->spec->flags = 0x20000;
  EXPECT_EQ(EnterAimStanceWeapon(machine, slot), 1);
  EXPECT_EQ(slot->state.Load(), SlotRoutine(AimStanceWeaponReady));
  EXPECT_EQ(stances.size(), 1u);
}

TEST_F(AimStance, ItemEightySevenKeepsEffectsOnItsTwoPointsWhileItHasRounds) {
  item->id = 87;
  item->ammunition = 2;
  i32 made = 0;
  const auto& spawns =
      Stub(SpawnEffectSimple, [&](i32, i32, i32, Ptr<void>, Ptr<void>, Ptr<Vec4>,
                                  Ptr<ObjectRecord>) { return Ptr<void>(0x9000 + ++made); });
  const auto& ends = Stub(InitEffectStateOnce);
  // Point 1 already has an effect, so attaching fills only the empty point 0. This keeps repeated
  // calls from piling up effects on one point.
  slot->anchored_effects[1] = Ptr<void>(0x8888);
  AttachLaunchPointEffects(machine, slot);
  ASSERT_EQ(spawns.size(), 1u);
  EXPECT_EQ(std::get<0>(spawns[0]), 105);
  EXPECT_EQ(std::get<4>(spawns[0]), Ptr<void>(slot->launch_points));
  ReleaseLaunchPointEffects(machine, slot);
  // Both effects are ended in the order of their points, the one just spawned and the one that was
  // there before, and the slot forgets them.
  EXPECT_THAT(ends, ElementsAre(FieldsAre(Ptr<void>(0x9001)), FieldsAre(Ptr<void>(0x8888))));
  EXPECT_FALSE(slot->anchored_effects[1]);
  item->ammunition = 0;
  AttachLaunchPointEffects(machine, slot);
  EXPECT_EQ(spawns.size(), 1u);
  item->id = 86;
  // For another item the release must leave the field alone: the made-up pointer is neither ended
  // nor followed.
  slot->anchored_effects[0] = Ptr<void>(0x1);
  ReleaseLaunchPointEffects(machine, slot);
  EXPECT_EQ(ends.size(), 2u);
}

// The points at (0, 0, 0) and (4, 2, 0) have their middle at (2, 1, 0). From there to the aim
// point (5, 1, 3) is (3, 0, 3), so the yaw is atan2(3, 3) and the pitch is 0, both being at height
// 1.
TEST_F(AimStance, TheMidpointShotLeavesBetweenTheTwoPointsTowardTheAimPoint) {
  Stub(FloatArcTangent2,
       [](F32 y, F32 x) { return GuestFloat(std::atan2(HostFloat(y), HostFloat(x))); });
  Stub(GetLaunchPointPosition, [](Ptr<Vec4> p, Ptr<WeaponSlotRecord>, i32 i) {
    PlantFloats(p, i == 0 ? std::vector<double>{0, 0, 0, 1} : std::vector<double>{4, 2, 0, 1});
    return 1;
  });
  Stub(GetWeaponAimPoint, [](Ptr<Vec4> p, Ptr<MachineRecord>) {
    PlantFloats(p, {5, 1, 3, 1});
    return 0;
  });
  std::vector<float> from, angles;
  Stub(SpawnEffect,
       [&](i32 id, i32, i32, Ptr<void>, Ptr<Vec4> at, Ptr<Vec4> turn, Ptr<Vec4>, Ptr<Vec4>, i32) {
         EXPECT_EQ(id, 33);
         from = HostFloats(at);
         angles = HostFloats(turn, 3);
         return Ptr<void>(0x4444);
       });
  const auto& releases = Stub(ReleaseLaunchPointEffects);
  item->effect = 33;
  item->ammunition = 1;
  // The shot number of 3 is beyond the item's two points and makes no difference, since the start
  // is always taken from points 0 and 1.
  EXPECT_EQ(SpawnMidpointShotEffect(machine, slot, 3), Ptr<void>(0x4444));
  EXPECT_THAT(from, ElementsAre(2, 1, 0, 1));
  EXPECT_THAT(angles, ElementsAre(0, static_cast<float>(std::atan2(3.0, 3.0)), 0));
  EXPECT_THAT(releases, IsEmpty());
  // Once the rounds are used up the shot also takes the glowing effects off the launch points;
  // with a round left they stay.
  item->ammunition = 0;
  SpawnMidpointShotEffect(machine, slot, 0);
  EXPECT_EQ(releases.size(), 1u);
}

// Each model has three angles eased. At rest the first goes to the machine's rest angle and the
// others to 0; with the last argument at 1 all three go to 0.
TEST_F(AimStance, TheModelsEaseTowardRestOrStraightAhead) {
  machine->spec->weapon_rest_angle = 0.75f;
  std::vector<float> targets;
  Stub(EaseAngleToward, [&](Ptr<F32>, F32 target, F32) {
    targets.push_back(HostFloat(target));
    return F32(0.0f);
  });
  const auto& trees = Stub(UpdateNodeTree);
  EaseWeaponModelsInactive(machine, slot);
  EXPECT_THAT(targets, ElementsAre(0.75f, 0, 0, 0.75f, 0, 0));
  EXPECT_EQ(trees.size(), 2u);
  targets.clear();
  // A missing second model is passed over, so only three targets are recorded instead of six.
  slot->second_model = nullptr;
  EaseWeaponModelAngles(machine, slot, 1);
  EXPECT_THAT(targets, ElementsAre(0, 0, 0));
  // Easing locks the part's animation; leaving the stance is what clears this lock again.
  EXPECT_EQ(slot->first_model->parts->animation_locked, 1);
}

}  // namespace
}  // namespace lifted
