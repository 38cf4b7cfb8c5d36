// The weapon models' animation helpers and the direct-fire weapon with its two special items.
#include "lifted/effects/pool/routines.h"
#include "lifted/machine/movement/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/render/animation/routines.h"
#include "lifted/system/debug/routines.h"
#include "weapons_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Covers the helpers that animate a slot's two weapon models, then the direct-fire weapon with its
// two special items, 84 and 88. A direct-fire trigger spawns its shots at once, starts motion and
// recoil and sets the lock-out, so no volley state is needed; item 84 goes on to a reload state,
// and item 88 to a state that lasts until a countdown on the machine runs out. Effects and
// animations are stubbed, and the tests read the recorded arguments, the slot's state and the
// item's rounds. Calls within a test build on each other through that shared slot.
class Models : public WeaponTest {
 protected:
  // The members below are initialised before this body runs, so SetAnimationAllParts is already
  // stubbed and both models exist when StubPending is called.
  Models() { StubPending(); }
  // The 7 differs from the 0 and 1 that the helpers return on their own account, so it shows when
  // a result came from the model.
  const Calls<Ptr<ModelRecord>, i32, i32>& sets =
      Stub(SetAnimationAllParts, [](Ptr<ModelRecord>, i32, i32) { return 7; });
  // The models have four and six animations, so numbers 4 and 5 exist on the second one only.
  const Ptr<ModelRecord> first = NewModel(1, 4), second = NewModel(1, 6);
};

TEST_F(Models, AnimationsGoToEachModelThatHasThemAndTellTheLastOutcome) {
  struct Case {
    bool with_first, with_second;
    i32 animation, result;
    size_t calls;
  };
  // A number that neither model has gives 0. A negative number, or a slot with no models at all,
  // gives 1 without a call, as there is nothing to wait for.
  const Case cases[] = {
      {true, true, 2, 7, 2},  {true, true, 5, 7, 1},  // the first has only four
      {true, true, 6, 0, 0},  {true, false, 4, 0, 0},  {false, true, 5, 7, 1},
      {true, true, -1, 1, 0}, {false, false, 0, 1, 0},
  };
  for (const Case& c : cases) {
    const Ptr<WeaponSlotRecord> slot =
        TieSlot(0, c.with_first ? first : nullptr, c.with_second ? second : nullptr);
    // The record of calls grows over all the rows, so each row is judged by the difference.
    const size_t before = sets.size();
    EXPECT_EQ(SetWeaponModelsAnimation(slot, c.animation, 3), c.result) << c.animation;
    EXPECT_EQ(sets.size() - before, c.calls) << c.animation;
  }
  // The item's kind picks an entry from this table. Marked as having no models, the slot refuses
  // to set an animation that both models do have, yet reports the animation as done, so that a
  // caller waiting for it is not held up.
  Ptr<u32>{kKindModelCases}[0] = kHasNoModels;
  EXPECT_EQ(SetWeaponModelsAnimation(TieSlot(0, first, second), 1, 0), 0);
  EXPECT_EQ(IsWeaponModelAnimationDone(Slot(0), 1), 1);
  Item(0)->kind = 7;
  EXPECT_EQ(WeaponKindHasModels(Item(0)), 0);
}

TEST_F(Models, PlayedAnimationsBlendOnBothModels) {
  const auto& plays = Stub(PlayAnimation, [](Ptr<ModelRecord>, i32, i32, i32) { return 1; });
  PlayWeaponModelsAnimation(TieSlot(0, first, second), 3, 10, 0);
  EXPECT_THAT(plays, ElementsAre(FieldsAre(first, 3, 10, 0), FieldsAre(second, 3, 10, 0)));
}

// A weapon may use the machine's own model in its slot. That one is skipped both when the
// animation is evaluated and when the node tree is updated, which leaves the second model as the
// only one posed.
TEST_F(Models, TheMachinesOwnModelIsNotPosedWithTheWeapons) {
  const auto& evaluated = Stub(EvaluateAnimationAllParts);
  const auto& trees = Stub(UpdateNodeTree);
  machine->object = first.As<ObjectRecord>();
  UpdateWeaponModelPoses(machine, TieSlot(0, first, second));
  EXPECT_THAT(evaluated, ElementsAre(FieldsAre(second)));
  EXPECT_THAT(trees, ElementsAre(FieldsAre(second->parts.Load(), Ptr<Matrix4>(second->matrix))));
}

// The second model is not asked at all, so the first one's answer of 0 stands for the pair.
TEST_F(Models, OnlyTheFirstModelSaysWhetherAnAnimationHasEnded) {
  const auto& asks = Stub(IsFirstChannelAnimationFinished, [](Ptr<ModelRecord>, i32) { return 0; });
  EXPECT_EQ(IsWeaponModelAnimationDone(TieSlot(0, first, second), 2), 0);
  EXPECT_THAT(asks, ElementsAre(FieldsAre(first, 2)));
}

// A direct-fire item in slot 1 with three launch points.
class DirectFire : public WeaponTest {
 protected:
  // Slot 1 is used, so a routine that always worked on slot 0 would be noticed. Ten rounds of a
  // full load of ten mean that nothing has been fired yet.
  DirectFire() {
    StubPending();
    slot = TieSlot(1);
    slot->launch_point_count = 3;
    item = Item(1);
    item->shots_per_trigger = 3;
    item->ammunition = 10;
    item->full_load = 10;
    item->reload_wait = 12;
    item->effect = 77;
    item->trigger_flags = 0x05;  // fire motion 5
    // The spawns below expect an owner of 1, so the upper byte of this value must not reach them.
    machine->player = 0x101;
    machine->weapon_slot = 1;
    Stub(SpawnEffectSimple, [this](i32 id, i32 side, i32 owner, Ptr<void> parameters,
                                   Ptr<void> anchor, Ptr<Vec4> aim, Ptr<ObjectRecord> word) {
      spawns.push_back({id, side, owner, parameters.address, anchor.address, word.address});
      // The aim vector belongs to the routine under test and its address is not known beforehand,
      // so it is kept apart from the values that can be written down in advance.
      aims.push_back(aim.address);
      // Each spawn returns a different pointer, 0x5100, 0x5200 and so on, which lets a test tell
      // which effect ended up in which field.
      return Ptr<void>(0x5000 + 0x100 * static_cast<u32>(spawns.size()));
    });
  }
  u32 Point(i32 n) const { return (slot->launch_points + n).address; }

  Ptr<WeaponSlotRecord> slot;
  Ptr<WeaponItem> item;
  // In order: effect id, side, owner, address of the shot parameters, address of the anchor and
  // address of the target object.
  std::vector<std::array<i64, 6>> spawns;
  std::vector<u32> aims;
};

// Item 88 first gets the same set-up as the class and then its own trigger and leave routines, so
// its enter routine remains the common one.
TEST_F(DirectFire, TheSetUpInstallsTheClassRoutinesAndTheTimedEffectItemsOwn) {
  SetUpDirectFireWeapon(machine, slot);
  EXPECT_EQ(slot->enter.Load(), SlotRoutine(EnterDirectFireWeapon));
  EXPECT_EQ(slot->ready_state.Load(), SlotRoutine(DirectFireWeaponReady));
  EXPECT_EQ(slot->trigger.Load(), SlotRoutine(DirectFireWeaponTrigger));
  EXPECT_EQ(slot->leave.Load(), SlotRoutine(LeaveDirectFireWeapon));
  EXPECT_EQ(slot->fire_callback.Load(), SlotRoutine(StartChainRecoilJointOffsets));
  EXPECT_EQ(slot->inactive.Load(), SlotRoutine(EaseFirstModelPartsInactive));
  item->id = 88;
  SetUpDirectFireWeapon(machine, slot);
  EXPECT_EQ(slot->trigger.Load(), SlotRoutine(TimedEffectWeaponTrigger));
  EXPECT_EQ(slot->leave.Load(), SlotRoutine(LeaveTimedEffectWeapon));
  EXPECT_EQ(slot->enter.Load(), SlotRoutine(EnterDirectFireWeapon));
}

// Three shots are asked for but only two rounds are left, so the burst stops after two and returns
// that number. Motion, recoil and the lock-out of 12 follow once for the whole burst.
TEST_F(DirectFire, ABurstFiresFromLaunchPointsInTurnUntilTheRoundsRunOut) {
  const auto& motions = Stub(SetWeaponModelsAnimation);
  const auto& recoils = Stub(StartChainRecoilJointOffsets);
  const auto& aim_points = Stub(GetWeaponAimPoint);
  item->ammunition = 2;
  EXPECT_EQ(DirectFireWeaponTrigger(machine, slot), 2);
  ASSERT_EQ(spawns.size(), 2u);
  EXPECT_EQ(spawns[0],
            (std::array<i64, 6>{77, 2, 1, Ptr<u8>(item->shot_parameters).address, Point(0), 0}));
  EXPECT_EQ(spawns[1][4], Point(1));
  ASSERT_EQ(aim_points.size(), 2u);
  // The vector filled with the aim point is the very one passed to the spawn.
  EXPECT_EQ(std::get<0>(aim_points[0]).address, aims[0]);
  EXPECT_EQ(std::get<1>(aim_points[0]), machine);
  EXPECT_EQ(item->ammunition, 0);
  EXPECT_EQ(slot->lock_out, 12);
  EXPECT_THAT(motions, ElementsAre(FieldsAre(slot, 5, 0)));
  EXPECT_THAT(recoils, ElementsAre(FieldsAre(machine, slot)));
  // The aim point comes before each spawn, into the trigger's own vector.
  EXPECT_EQ(StubCallNames(),
            (std::vector<std::string>{"GetWeaponAimPoint", "SpawnEffectSimple", "GetWeaponAimPoint",
                                      "SpawnEffectSimple", "SetWeaponModelsAnimation",
                                      "StartChainRecoilJointOffsets"}));
}

// The lock-out stays at 0 too, because a trigger that fired nothing has no reload to wait for.
TEST_F(DirectFire, AnEmptyTriggerStartsNeitherMotionNorRecoil) {
  const auto& motions = Stub(SetWeaponModelsAnimation);
  item->ammunition = 0;
  EXPECT_EQ(DirectFireWeaponTrigger(machine, slot), 0);
  EXPECT_THAT(motions, IsEmpty());
  EXPECT_THAT(spawns, IsEmpty());
  EXPECT_EQ(slot->lock_out, 0);
}

// The cell is the number of rounds already fired, modulo 4. With 8 - 5 = 3 fired the first shot
// leaves from point 3, then 4 and 5 fired give points 0 and 1.
TEST_F(DirectFire, ThePodFiresItsCellsInTurnAndGoesToReload) {
  Stub(SetWeaponModelsAnimation);
  Stub(StartChainRecoilJointOffsets);
  item->id = 84;
  item->shots_per_trigger = 1;
  item->ammunition = 5;
  item->full_load = 8;  // three fired
  std::vector<u32> points;
  for (i32 shot = 0; shot < 3; ++shot) {
    // The trigger leaves the slot in reload, so the state is put back before each shot for the
    // check to mean something.
    slot->state = DirectFireWeaponReady;
    DirectFireWeaponTrigger(machine, slot);
    EXPECT_EQ(slot->state.Load(), SlotRoutine(DirectFireWeaponReload));
  }
  EXPECT_EQ(spawns[0][4], Point(3));
  EXPECT_EQ(spawns[1][4], Point(0));
  EXPECT_EQ(spawns[2][4], Point(1));
  // Even without a round the pod goes to reload.
  item->ammunition = 0;
  slot->state = DirectFireWeaponReady;
  EXPECT_EQ(DirectFireWeaponTrigger(machine, slot), 0);
  EXPECT_EQ(slot->state.Load(), SlotRoutine(DirectFireWeaponReload));
}

// The reload goes through its steps in order: wait, stow, change the visible rounds while the
// models are stowed, wait again, draw, and return to ready. The masks must change between the two
// motions.
TEST_F(DirectFire, TheReloadWaitsStowsMasksDrawsAndReturnsToReady) {
  const Ptr<ModelRecord> first = NewModel(3), second = NewModel(3);
  slot->first_model = first;
  slot->second_model = second;
  item->id = 84;
  item->draw_motion = 2;
  item->stow_motion = 3;
  item->full_load = 6;
  item->ammunition = 4;  // two fired
  // Each of the four tables has its own high digit and each entry its own low digit, so a mask
  // read back tells both the table and the index it came from.
  for (i32 n = 0; n < 8; ++n) {
    Ptr<u8>{0x448FA0}[n] = static_cast<u8>(0x10 + n);
    Ptr<u8>{0x448FA8}[n] = static_cast<u8>(0x20 + n);
    Ptr<u8>{0x448FB0}[n] = static_cast<u8>(0x30 + n);
    Ptr<u8>{0x448FB8}[n] = static_cast<u8>(0x40 + n);
  }
  i32 done = 0;
  Stub(IsWeaponModelAnimationDone, [&](Ptr<WeaponSlotRecord>, i32) { return done; });
  const auto& plays = Stub(PlayWeaponModelsAnimation);
  SetSlotState(slot, DirectFireWeaponReload);
  // The frame count is set by hand because the routine is called directly and nothing else
  // advances it.
  const auto run = [&](i16 frames) {
    slot->state_frames = frames;
    return DirectFireWeaponReload(machine, slot);
  };
  EXPECT_EQ(run(30), 1);
  EXPECT_THAT(plays, IsEmpty());
  // The wait is over only when the count is above 30: at exactly 30 nothing is played yet.
  EXPECT_EQ(run(31), 1);
  EXPECT_THAT(plays, ElementsAre(FieldsAre(slot, 3, 10, 0)));
  EXPECT_EQ(run(40), 0);  // the stow motion still runs
  done = 1;
  EXPECT_EQ(run(40), 2);
  // The count starts again from 0, since the second wait is measured with the same limit of 30.
  EXPECT_EQ(slot->state_frames, 0);
  // Two rounds are fired, 6 - 4, so entry 2 of each table is used: two tables for parts 1 and 2 of
  // the first model and two for those of the second.
  EXPECT_EQ((first->parts + 1)->channel_mask, 0x12);
  EXPECT_EQ((first->parts + 2)->channel_mask, 0x22);
  EXPECT_EQ((second->parts + 1)->channel_mask, 0x32);
  EXPECT_EQ((second->parts + 2)->channel_mask, 0x42);
  EXPECT_EQ(run(30), 1);
  EXPECT_EQ(run(31), 3);
  EXPECT_THAT(plays, ElementsAre(FieldsAre(slot, 3, 10, 0), FieldsAre(slot, 2, 10, 0)));
  EXPECT_EQ(run(50), 1);
  EXPECT_EQ(slot->state.Load(), SlotRoutine(DirectFireWeaponReady));
  slot->step = 7;
  EXPECT_EQ(run(0), 3);
  slot->step = -1;
  EXPECT_EQ(run(99), 1);
}

// Here 9 - 1 = 8 rounds are fired, but the pod has four cells, so the index stops at 4. With one
// model missing nothing is written, not even to the model that is there.
TEST_F(DirectFire, PodMasksCountAtMostFourCellsAndNeedBothModels) {
  const Ptr<ModelRecord> first = NewModel(3), second = NewModel(3);
  slot->first_model = first;
  item->id = 84;
  item->full_load = 9;
  item->ammunition = 1;
  Ptr<u8>{0x448FA0}[4] = 0x66;
  SetPodRoundPartMasks(slot);
  EXPECT_EQ((first->parts + 1)->channel_mask, 0);
  slot->second_model = second;
  SetPodRoundPartMasks(slot);
  EXPECT_EQ((first->parts + 1)->channel_mask, 0x66);
  // Any item other than 84 must keep the masks it has, so the 1 is left as it was.
  item->id = 83;
  (first->parts + 1)->channel_mask = 1;
  SetPodRoundPartMasks(slot);
  EXPECT_EQ((first->parts + 1)->channel_mask, 1);
}

TEST_F(DirectFire, TheRecoilArmsTheTimerOfEachJointOfTheItemsChain) {
  const Ptr<u8> table = NewBytes(0x40).As<u8>();
  ItemDefinitions = table;
  // The item's definition number is the index of its chain, here 2.
  const Ptr<JointChainList> list = table.As<JointChainTable>()->lists + 2;
  const Ptr<JointChainEntry> entries = New<JointChainEntry>(2);
  list->count = 2;
  list->entries = entries;
  entries->part = 4;
  entries->recoil_amount = 0.5f;
  (entries + 1)->part = 6;
  (entries + 1)->recoil_amount = -2.0f;
  // Part 4 has the channel mask that makes the machine's time scale of 1.5 apply to it; part 6
  // does not, and keeps a scale of 1.
  machine->parts = New<ModelPart>(8);
  (machine->parts + 4)->channel_mask = 4;
  item->definition = 2;
  item->unk68 = 3;
  item->unk6A = 10;
  machine->spec->recoil_time_scale = 1.5f;
  StartChainRecoilJointOffsets(machine, slot);
  const Ptr<JointOffsetTimer> timers = JointOffsetTimers(machine);
  EXPECT_EQ((timers + 4)->scale, F32(1.5f));
  EXPECT_EQ((timers + 6)->scale, F32(1.0f));
  // The scale lengthens both times: the delay of 3 becomes 4.5 and is cut to 4, and the duration
  // of 10 becomes 15.
  EXPECT_EQ((timers + 4)->delay, 4);  // 4.5 truncated
  EXPECT_EQ((timers + 4)->duration, 15);
  EXPECT_EQ((timers + 6)->amount, F32(-2.0f));
  // Part 5 lies between the two joints but is not in the chain, so its timer must not be started.
  EXPECT_EQ((timers + 5)->duration, 0);
  // Chain 0 starts no recoil.
  item->definition = 0;
  (timers + 4)->duration = 0;
  StartChainRecoilJointOffsets(machine, slot);
  EXPECT_EQ((timers + 4)->duration, 0);
}

// A pose kind other than 2 leaves the model alone. For kind 2 all six angles of the first two
// parts are eased, and only the first of them has a target other than 0, the planted 0.25.
TEST_F(DirectFire, TheInactiveRoutineEasesTheFirstModelsTwoPartsForPoseKindTwo) {
  const Ptr<ModelRecord> first = NewModel(2);
  slot->first_model = first;
  Ptr<F32>{0x4D7260}[0] = 0.25f;
  std::vector<std::pair<u32, float>> eased;
  Stub(EaseAngleToward, [&](Ptr<F32> angle, F32 target, F32 divisor) {
    EXPECT_EQ(divisor, F32(10.0f));
    eased.emplace_back(angle.address, HostFloat(target));
    return F32(0.0f);
  });
  const auto& trees = Stub(UpdateNodeTree);
  EaseFirstModelPartsInactive(machine, slot);
  EXPECT_THAT(eased, IsEmpty());
  item->pose_kind = 2;
  EaseFirstModelPartsInactive(machine, slot);
  const u32 p = first->parts.Load().address;
  // The angles start at 0x90 within a part, and the next part begins 0x100 further on.
  EXPECT_THAT(eased, ElementsAre(std::make_pair(p + 0x90, 0.25f), std::make_pair(p + 0x94, 0.0f),
                                 std::make_pair(p + 0x98, 0.0f), std::make_pair(p + 0x190, 0.0f),
                                 std::make_pair(p + 0x194, 0.0f), std::make_pair(p + 0x198, 0.0f)));
  // Both eased parts are locked against their animation, and the node tree is updated once after
  // that, not once for each part.
  EXPECT_EQ(first->parts->animation_locked, 1);
  EXPECT_EQ((first->parts + 1)->animation_locked, 1);
  EXPECT_THAT(trees, ElementsAre(FieldsAre(first->parts.Load(), Ptr<Matrix4>(first->matrix))));
}

// The trigger lights four points, spends one round and sets the countdown to 900. The active state
// then only watches the countdown and puts the effects out when it has reached 0.
TEST_F(DirectFire, TheTimedEffectWeaponLightsItsPointsWhileItsCountdownRuns) {
  const auto& ends = Stub(InitEffectStateOnce);
  Stub(PlayWeaponModelsAnimation);
  item->id = 88;
  EXPECT_EQ(TimedEffectWeaponTrigger(machine, slot), 1);
  ASSERT_EQ(spawns.size(), 4u);
  for (i32 n = 0; n < 4; ++n) {
    // The effect id is fixed and not the item's 77, and there are four spawns although the slot
    // counts three launch points.
    EXPECT_EQ(spawns[n], (std::array<i64, 6>{0x109, 2, 1, 0, Point(n), 0}));
    EXPECT_EQ(aims[n], 0u);
  }
  EXPECT_EQ(slot->loop_effects[3], Ptr<void>(0x5400));
  EXPECT_EQ(machine->timed_effect_countdown, 900);
  EXPECT_EQ(slot->lock_out, 1);
  EXPECT_EQ(item->ammunition, 9);
  EXPECT_EQ(slot->state.Load(), SlotRoutine(TimedEffectWeaponActive));

  machine->timed_effect_countdown = 5;
  // The result is the countdown as it stands, and while it is above 0 no effect is ended.
  EXPECT_EQ(TimedEffectWeaponActive(machine, slot), 5);
  EXPECT_THAT(ends, IsEmpty());
  // An empty entry has to be skipped when the effects are ended, so four points give three ends.
  slot->loop_effects[1] = nullptr;  // one that could not be made
  machine->timed_effect_countdown = 0;
  TimedEffectWeaponActive(machine, slot);
  EXPECT_EQ(ends.size(), 3u);
  EXPECT_EQ(slot->state.Load(), SlotRoutine(DirectFireWeaponReady));
  EXPECT_FALSE(slot->loop_effects[0]);

  // Leaving cuts a long countdown down to 30, so the effect soon runs out, and leaves a shorter
  // one as it is.
  for (const auto& [left, kept] : {std::pair<i16, i16>{900, 30}, {20, 20}}) {
    machine->timed_effect_countdown = left;
    LeaveTimedEffectWeapon(machine, slot);
    EXPECT_EQ(machine->timed_effect_countdown, kept);
  }
  EXPECT_EQ(ends.size(), 3u);

  // Without a round nothing is lit.
  item->ammunition = 0;
  spawns.clear();
  EXPECT_EQ(TimedEffectWeaponTrigger(machine, slot), 0);
  EXPECT_THAT(spawns, IsEmpty());
}

TEST_F(DirectFire, TheReadyStateCallsTheTriggerOnlyWhenItIsActive) {
  i32 active = 0;
  Stub(IsWeaponTriggerActive, [&](Ptr<MachineRecord>, Ptr<WeaponSlotRecord>) { return active; });
  const auto& triggers = Stub(DirectFireWeaponTrigger);
  Stub(UpdateWeaponFireControl);
  slot->trigger = DirectFireWeaponTrigger;
  EXPECT_EQ(DirectFireWeaponReady(machine, slot), 1);
  EXPECT_THAT(triggers, IsEmpty());
  // The trigger's answer counts as active when it is anything but 0, not just 1.
  active = 0x40;
  EXPECT_EQ(DirectFireWeaponReady(machine, slot), 1);
  EXPECT_THAT(triggers, ElementsAre(FieldsAre(machine, slot)));
  // Fire control is updated before the trigger is asked about, so a shot in this frame uses the
  // current aim.
  EXPECT_EQ(StubCallNames().front(), "UpdateWeaponFireControl");
}

}  // namespace
}  // namespace lifted
