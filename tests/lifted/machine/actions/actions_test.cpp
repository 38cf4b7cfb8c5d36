// The charged action's driver and steps, and the action part's driver, boosts, linked volleys and
// automatic fire, over made-up machines.

#include "lifted/camera/fire_control/routines.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/flow/boot/routines.h"
#include "lifted/library/stubs/routines.h"
#include "lifted/machine/actions/routines.h"
#include "lifted/machine/input/routines.h"
#include "lifted/machine/movement/routines.h"
#include "lifted/machine/stats/routines.h"
#include "lifted/machine/weapons/routines.h"
#include "lifted/records/object.h"
#include "lifted/render/animation/routines.h"
#include "lifted/render/models/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Drives the charged action of the first player's machine one frame at a time. The part effects
// get distinct numbers so that a recorded spawn shows which field it came from, and the energy of
// 500 covers the cost of 100 unless a test lowers it.
class ChargedAction : public GameTest {
 protected:
  ChargedAction() {
    // The order is rest, start, charge, active, end, and a step's place is its state's index in
    // the table. The rest state gets an empty routine, so only the driver acts there.
    const ActionStep steps[] = {
        EmptyFunctionAt148008.As<void(Ptr<MachineRecord>, Ptr<ActionStateRecord>)>(),
        ActionStartStep, ActionChargeStep, ActionActiveStep, ActionEndStep};
    for (i32 i = 0; i < 5; ++i) ActionStepTable[i] = steps[i];
    const Ptr<MachineSpecification> spec = machine->spec;
    // Each binding has its own bit. The four look and move bits add up to 0x0F, which the
    // five-binding command needs held while 0x0100 is pressed.
    spec->charged_action_binding = 0x0100;
    spec->look_down_binding = 0x01, spec->look_up_binding = 0x02;
    spec->move_y_binding = 0x04, spec->move_z_binding = 0x08;
    spec->flags = 0x300000;
    spec->free_energy_frames = 2;
    spec->energy_lock_frames = 2;
    spec->charged_action_cost = 100;
    spec->charged_action_part = part;
    part->charge_effect_a = 7, part->charge_effect_b = 8, part->mode_effect = 9;
    machine->energy = 500;
    CurrentMachine = machine;
  }

  // Clears both event words first, so what a test reads afterwards was raised in this frame alone.
  // Held and pressed buttons are separate; a press is not added to the held ones.
  void Frame(u16 held = 0, u16 pressed = 0) {
    machine->timer_events = 0, machine->action_events = 0;
    machine->held_buttons = held, machine->pressed_buttons = pressed;
    UpdateActionState(machine, record);
  }

  // These members are initialised before the constructor body runs, which uses machine and part.
  // The action record lies inside the machine record, so both views see the same memory.
  const Ptr<MachineRecord> machine = &PlayerRecords[0];
  const Ptr<ActionStateRecord> record = machine->charged_action.As<ActionStateRecord>();
  const Ptr<ChargedActionPart> part = New<u8>(0xB0).As<ChargedActionPart>();
};

TEST_F(ChargedAction, APressStartsTheActionAndItsStepRunsInTheSameFrame) {
  const auto& sounds = Stub(PlayMachineSoundFwd);
  Stub(PlayAnimationMasked);
  StubPending();
  Frame();
  EXPECT_EQ(record->counter, 1);  // the empty step of the rest changes nothing
  Frame(0, 0x0100);
  EXPECT_EQ(record->state, kActionStart);
  EXPECT_EQ(record->phase, 1);
  EXPECT_EQ(record->counter, 0);  // the step changed the phase
  EXPECT_THAT(sounds, ElementsAre(FieldsAre(machine, 11, 0, GuestFloat(0))));
  Frame();
  EXPECT_EQ(record->counter, 1);
  // Presses in the start state change nothing.
  Frame(0, 0x0100);
  EXPECT_EQ(record->state, kActionStart);
  EXPECT_EQ(sounds.size(), 1u);
}

TEST_F(ChargedAction, TheRestCounterWrapsAsAHalfword) {
  // The next count does not fit a signed halfword, so 0x7FFF + 1 must read back as -0x8000.
  record->counter = 0x7FFF;
  Frame();
  EXPECT_EQ(record->counter, -0x8000);
}

// With both lengths at 2, the press sets the free-energy timer to 2 and the next two frames count
// it to 0. That last frame empties the energy and starts the lock timer at 2, which takes two more
// frames. The locked status appears only when the second timer has run out.
TEST_F(ChargedAction, TheFiveBindingCommandGivesFreeEnergyThenTheEnergyLocks) {
  StubPending();
  Frame(0x0F, 0x0100);
  EXPECT_EQ(record->free_energy_timer, 2);
  EXPECT_EQ(record->state, kActionRest);  // not started by the same press
  Frame();
  EXPECT_EQ(machine->timer_events, 0x40);
  EXPECT_EQ(record->free_energy_timer, 1);
  Frame();
  EXPECT_EQ(record->free_energy_timer, 0);
  EXPECT_EQ(machine->energy, 0);
  EXPECT_EQ(record->energy_lock_timer, 2);
  Frame();
  EXPECT_EQ(machine->timer_events, 0x80);
  EXPECT_EQ(machine->status & MachineRecord::kEnergyLocked, 0);
  Frame();
  EXPECT_EQ(record->timers, 0u);
  EXPECT_EQ(machine->status & MachineRecord::kEnergyLocked, MachineRecord::kEnergyLocked);
  // Locked, the command is not taken again.
  Frame(0x0F, 0x0100);
  EXPECT_EQ(record->free_energy_timer, 0);
}

// 0x8000 does not fit a signed halfword, so the timer has no positive length to count. The next
// frame goes straight to the locked status, and the energy stays at 500 where a normal run would
// have emptied it.
TEST_F(ChargedAction, AFreeEnergyLengthPastTheHalfwordLocksAtOnce) {
  machine->spec->free_energy_frames = 0x8000;
  StubPending();
  Frame(0x0F, 0x0100);
  Frame();
  EXPECT_EQ(record->timers, 0u);
  EXPECT_EQ(machine->energy, 500);
  EXPECT_EQ(machine->status & MachineRecord::kEnergyLocked, MachineRecord::kEnergyLocked);
}

TEST_F(ChargedAction, APressOrALockEndsTheActiveMode) {
  // The cancel routine is stubbed, so the state remains active after the press. The second cancel
  // therefore comes from the lock timer alone, in a frame without a press.
  const auto& cancels = Stub(CancelMachineAction);
  StubPending();
  record->state = kActionActive;
  Frame();
  EXPECT_EQ(machine->action_events, 0x20);
  EXPECT_THAT(cancels, IsEmpty());
  Frame(0, 0x0100);
  machine->energy_lock_timer = 3;
  Frame();
  EXPECT_EQ(cancels.size(), 2u);
}

TEST_F(ChargedAction, TheChargeGrowsItsEffectsAndAtNinetyFramesEntersTheMode) {
  // Room for four effects of 0x100 bytes. The spawn stub hands them out in order, so a stored
  // address tells which spawn filled a slot.
  const Ptr<PlacedEffect> effects = New<u8>(0x100 * 4).As<PlacedEffect>();
  i32 spawned = 0;
  const auto& spawns = Stub(SpawnEffectSimple,
                            [&](i32, i32, i32, Ptr<void>, Ptr<void>, Ptr<Vec4>, Ptr<ObjectRecord>) {
                              return Ptr<void>(effects.address + 0x100 * spawned++);
                            });
  const auto& placed = Stub(PlacePoseElementEffect);
  const auto& states = Stub(SetMachineState);
  const auto& energy = Stub(TryConsumeEnergy);
  const auto& heat = Stub(AddPendingHeatDefaultScale);
  const auto& held = Stub(PlayMachineSoundSlot);
  const auto& vibrations = Stub(StartMachineVibration);
  Stub(PlayMachineSoundFwd);
  Stub(PlayAnimationMasked);
  StubPending();
  // These two numbers are read back by the charge step and reach the vibration call as 200 and 45.
  PlantFloats(Ptr<void>(0x499894), {200.0, 45.0});
  machine->spec->charged_action_heat = 30;
  SetActionState(record, kActionCharge);
  // The counter starts at 0, so the frame that finds it at 90 is the 91st. Two charge effects are
  // placed in each frame, including the last, which makes 182 placements.
  for (i32 frame = 0; frame < 91; ++frame) Frame();
  EXPECT_EQ(record->state, kActionActive);
  EXPECT_EQ(placed.size(), 182u);
  EXPECT_EQ(std::get<3>(placed.back()), F32::FromBits(0x3F816C16));  // 91/90 toward zero
  EXPECT_THAT(spawns[0], FieldsAre(7, 2, 0, Ptr<void>(), Ptr<void>(&machine->pose_elements[18]),
                                   Ptr<Vec4>(), Ptr<ObjectRecord>()));
  EXPECT_EQ(std::get<0>(spawns[1]), 8);
  EXPECT_EQ(std::get<0>(spawns[2]), 9);
  EXPECT_EQ(std::get<4>(spawns[3]), Ptr<void>(&machine->pose_elements[19]));
  // The first two spawns are the charge effects and the last two the mode effects, so the second
  // mode effect is the fourth block, at offset 0x300.
  EXPECT_EQ(record->charge_effects[0].Load(), effects);
  EXPECT_EQ(record->mode_effects[1].Load().address, effects.address + 0x300);
  // The cost is taken once in the 91 frames, not once per frame.
  EXPECT_THAT(energy, ElementsAre(FieldsAre(machine, 100)));
  EXPECT_THAT(heat, ElementsAre(FieldsAre(machine, GuestFloat(30))));
  EXPECT_THAT(states, ElementsAre(FieldsAre(machine, 16)));
  EXPECT_THAT(held, ElementsAre(FieldsAre(machine, 2, 13, 0, 0, GuestFloat(0))));
  EXPECT_THAT(vibrations, ElementsAre(FieldsAre(machine, 200, 45)));
}

// The energy is one short of the cost of 100. Both charge effects are spawned before the shortage
// ends the action, but neither is placed, and the state is already the end state after this one
// frame.
TEST_F(ChargedAction, TooLittleEnergyAbortsTheChargeAfterItsFirstSpawns) {
  const auto& spawns = Stub(SpawnEffectSimple);
  const auto& placed = Stub(PlacePoseElementEffect);
  Stub(PlayAnimationMasked, [](Ptr<ModelRecord>, i32, i32, i32, i32) { return 0; });
  StubPending();
  machine->energy = 99;
  SetActionState(record, kActionCharge);
  Frame();
  EXPECT_EQ(spawns.size(), 2u);
  EXPECT_THAT(placed, IsEmpty());
  EXPECT_EQ(record->state, kActionEnd);
}

TEST_F(ChargedAction, AnEffectThatDidNotSpawnIsNotPlaced) {
  StubPending();
  PlacePoseElementEffect(machine, 18, nullptr, 0.5f);  // writes nothing through 0
  // Low guest addresses can be read here, so a store through a null effect would not stop the run.
  // It would show up as a nonzero float in these words.
  EXPECT_THAT(HostFloats(Ptr<void>(0x80), 9), testing::Each(0.0f));
  const Ptr<PlacedEffect> effect = New<u8>(0x100).As<PlacedEffect>();
  // Placement of a real effect works from the element's node matrix, so the element needs one
  // before the second call.
  machine->pose_elements[18]->node_matrix = New<Matrix4>();
  PlacePoseElementEffect(machine, 18, effect, 0.5f);
  EXPECT_EQ(HostFloat(effect->ratio), 0.5f);
}

// Drives the action part, whose record lies inside the machine record. Presses of 0x0200 engage or
// disengage it, and the handler stored in the record runs in each frame. Tests reach a given
// situation by calling an init routine or by setting the record's fields directly.
class PartAction : public GameTest {
 protected:
  PartAction() {
    machine->spec->part_action_binding = 0x0200;
    CurrentMachine = machine;
  }
  void Frame(u16 pressed = 0) {
    machine->action_events = 0;
    machine->pressed_buttons = pressed;
    UpdatePartAction(machine, record);
  }
  const Ptr<MachineRecord> machine = &PlayerRecords[0];
  const Ptr<PartActionRecord> record = machine->part_action.As<PartActionRecord>();
};

TEST_F(PartAction, APressWithoutHooksOpensThePartsAndThenInstallsTheEngagedHandler) {
  i32 done = 0;
  // The stub reads done by reference, so the opening animation lasts until the test sets it to 1.
  Stub(IsFirstChannelFinished, [&](Ptr<ModelRecord>) { return done; });
  const auto& animations = Stub(PlayAnimation);
  StubPending();
  const Ptr<ObjectRecord> second = New<ObjectRecord>();
  machine->attached_objects[3] = second;
  // No init routine runs here, so the test itself names the handler that must take over when the
  // parts are open.
  record->engaged_handler = LinkedVolleyArmStep;
  Frame(0x0200);
  EXPECT_EQ(record->active, 1);
  EXPECT_EQ(record->handler.Load().pc, PartActionEngageStep.pc);
  // The first attached object was left null and still gets its call; the routine does not skip the
  // empty slot.
  EXPECT_THAT(animations, ElementsAre(FieldsAre(nullptr, 1, 10, 0), FieldsAre(second, 1, 10, 0)));
  EXPECT_EQ(record->counter, 1);  // both were 0 before the press, and the step changed neither
  Frame();
  EXPECT_EQ(record->counter, 2);
  done = 1;
  Frame();
  EXPECT_EQ(record->handler.Load().pc, LinkedVolleyArmStep.pc);
  EXPECT_EQ(record->counter, 0);
  // The press while engaged closes the parts, clears the hooks and leaves no handler.
  machine->volley_hook = MachineRoutine(0x149018);
  Frame(0x0200);
  EXPECT_EQ(record->active, 0);
  EXPECT_EQ(machine->volley_hook.Load().pc, 0u);
  EXPECT_EQ(record->handler.Load().pc, 0u);
  EXPECT_EQ(std::get<1>(animations.back()), 2);
}

// Each marker selector is tried on both objects before the next one. The calls are 12 on a, 12 on
// b, 13 on a, 13 on b, 14 on a and 14 on b. The two failures use up no element, so the fourth
// success fills the last slot and selector 15 has none left.
TEST_F(PartAction, TheSetUpCollectsUpToFourElementsAndRunsTheTypesInitRoutine) {
  const auto& frames =
      Stub(BuildMarkerFrame, [](Ptr<PoseElement>, Ptr<ModelRecord>, i32, F32 selector) {
        return selector == 12.0f ? 0 : 1;  // 12 fails on both objects
      });
  const auto& inits = Stub(InitInertPartAction);
  StubPending();
  PartActionInitTable[5] = InitInertPartAction.As<i32(Ptr<MachineRecord>, Ptr<PartActionRecord>,
                                                      Ptr<PartActionDefinition>, Ptr<void>)>();
  const Ptr<ObjectRecord> a = New<ObjectRecord>(), b = New<ObjectRecord>();
  machine->attached_objects[2] = a, machine->attached_objects[3] = b;
  const Ptr<PartActionDefinition> definition = New<u8>(0x90).As<PartActionDefinition>();
  definition->type = 5;
  // A value left from an earlier action, which the set-up must clear.
  record->cooldown = 9;
  SetUpPartAction(machine, definition);
  EXPECT_EQ(record->cooldown, 0);
  EXPECT_EQ(record->type, 5);
  EXPECT_EQ(record->element_count, 4);
  // Both 12s fail, the 13s and 14s fill; the 15s are refused before anything is built.
  EXPECT_EQ(frames.size(), 6u);
  EXPECT_EQ(std::get<0>(frames[5]), Ptr<PoseElement>(&record->elements[3]));
  EXPECT_EQ(std::get<1>(frames[3]), b);
  EXPECT_THAT(inits, ElementsAre(FieldsAre(machine, record)));

  // An unknown type falls back to 7 with no elements, and a missing definition gives the same
  // type.
  definition->type = 200;
  EXPECT_EQ(SetUpPartAction(machine, definition), 7);
  EXPECT_EQ(record->type, 7);
  EXPECT_EQ(record->element_count, 0);
  EXPECT_EQ(SetUpPartAction(machine, nullptr), 7);
}

// Both hooks refuse, so a press changes nothing by itself; the active byte falls because the idle
// step runs in the same frame. The cooldown starts at 2 and four frames pass, which shows that it
// stops at 0.
TEST_F(PartAction, AnInertActionNeverEngagesAndItsIdleStepClearsTheActiveByte) {
  StubPending();
  InitInertPartAction(machine, record);
  record->cooldown = 2;
  record->active = 1;
  Frame(0x0200);  // to the refusing disengage hook
  EXPECT_EQ(record->active, 0);
  EXPECT_EQ(record->cooldown, 1);
  Frame(0x0200);  // to the refusing engage hook
  EXPECT_EQ(record->active, 0);
  Frame();
  Frame();
  EXPECT_EQ(record->cooldown, 0);
}

// The boost lengths are 0 so that a boost ends within a few frames. The two speeds differ, which
// tells the burst push from the sustained one in the recorded calls.
class Boost : public PartAction {
 protected:
  Boost() {
    machine->spec->boost_burst_cost = 30;
    machine->spec->part_action_parameter = 20;  // cooldown
    machine->spec->boost_burst_frames = 0;
    machine->spec->boost_sustain_frames = 0;
    machine->spec->boost_speed = 16.0f;
    machine->spec->boost_sustain_speed = 32.0f;
  }
};

TEST_F(Boost, ADashPaysPushesAndEndsAfterItsLength) {
  i32 paid = 1;
  // The stub reads paid by reference, so the test can refuse a payment and later grant it.
  const auto& payments = Stub(TryConsumeEnergy, [&](Ptr<MachineRecord>, i32) { return paid; });
  const auto& pushes = Stub(PushAlongFacing);
  StubPending();
  record->type = kDashBoost;
  InitBoostPartAction(machine, record, New<u8>(0x90).As<PartActionDefinition>());
  record->cooldown = 1;
  Frame(0x0200);
  EXPECT_EQ(record->active, 0);
  EXPECT_THAT(payments, IsEmpty());
  // The cooldown no longer blocks, so the payment is attempted; its refusal alone keeps the part
  // from engaging.
  record->cooldown = 0, paid = 0;
  Frame(0x0200);
  EXPECT_THAT(payments, ElementsAre(FieldsAre(machine, 30)));
  EXPECT_EQ(record->active, 0);
  paid = 1;
  // A paid press engages, starts the cooldown of 20 and pushes in the same frame. The sustained
  // push that follows is 32 / 16 = 2.
  Frame(0x0200);
  EXPECT_EQ(record->active, 1);
  EXPECT_EQ(record->cooldown, 20);
  EXPECT_EQ(machine->action_events, 0x40);
  Frame();
  Frame();
  // Press frame with the full speed, counter 0 with the sustained sixteenth, counter 1 with none.
  EXPECT_THAT(pushes, ElementsAre(FieldsAre(machine, 5, GuestFloat(16), GuestFloat(16)),
                                  FieldsAre(machine, 5, GuestFloat(2), GuestFloat(16)),
                                  FieldsAre(machine, 5, GuestFloat(0), GuestFloat(16))));
  EXPECT_EQ(machine->action_events, 0);
  EXPECT_EQ(record->handler.Load().pc, PartActionIdleStep.pc);
  Frame(0x0200);  // refused by the disengage stub; the idle step clears the active byte
  EXPECT_EQ(record->active, 0);
  // It was 20 after the press and has lost only one, although two boost frames came between. The
  // cooldown is counted by the idle step, not during the boost.
  EXPECT_EQ(record->cooldown, 19);
}

TEST_F(Boost, ALiftAddsToTheVerticalVelocity) {
  Stub(TryConsumeEnergy, [](Ptr<MachineRecord>, i32) { return 1; });
  const auto& lifts = Stub(AddVerticalVelocityLimited);
  StubPending();
  record->type = kLiftBoost;
  InitBoostPartAction(machine, record, New<u8>(0x90).As<PartActionDefinition>());
  Frame(0x0200);
  EXPECT_THAT(lifts, ElementsAre(FieldsAre(machine, GuestFloat(16), GuestFloat(16))));
}

TEST_F(Boost, ATurnBoostTakesItsSideFromTheLastTurnInput) {
  Stub(TryConsumeEnergy, [](Ptr<MachineRecord>, i32) { return 1; });
  const auto& resets = Stub(ResetMountedEffectPair);
  const auto& mirrors = Stub(CopyMountedEffectPairMirrored);
  StubPending();
  // The first two numbers are the turn angles of the two sides. Side 0 takes 0.5, to which the
  // current turn rate is added.
  PlantFloats(Ptr<void>(0x4D7144), {0.5, -0.5, 100, -100, 100, 0, -100, 0});
  record->type = kTurnBoost;
  InitBoostPartAction(machine, record, New<u8>(0x90).As<PartActionDefinition>());
  EXPECT_THAT(HostFloats(Ptr<void>(machine.address + 0x2350), 3), ElementsAre(120, 180, 255));
  machine->last_turn_positive = 1;
  Frame(0x0200);
  EXPECT_EQ(record->turn_side, 0);
  EXPECT_THAT(resets, ElementsAre(FieldsAre(Ptr<void>(machine.address + 0x2800))));
  EXPECT_THAT(mirrors, ElementsAre(FieldsAre(Ptr<void>(machine.address + 0x2DA0),
                                             Ptr<void>(machine.address + 0x2800))));
  EXPECT_EQ(HostFloat(record->turn_angle), 0.5f + HostFloat(machine->turn_rate));
  EXPECT_EQ(record->turn_frames, 1);
}

// Gives the machine four firing elements and weapon item 4 with effect 33. Targets and ammunition
// come from stubs, so a test controls both without any lock-on state.
class Volley : public PartAction {
 protected:
  Volley() {
    record->element_count = 4;
    machine->spec->weapon_items[4]->effect = 33;
    // Made-up lock-on entries: each call of the walk gives the next usable target.
    Stub(BeginTargetIteration, [](Ptr<TargetIterator> iterator, Ptr<LockOnBlock>) {
      // The stubs use this field as the index of the next target. It must start at 0, or a second
      // volley would go on where the first one ended.
      iterator->remaining = 0;
      return 12;
    });
    Stub(NextTargetEntry, [this](Ptr<TargetIterator> iterator) {
      const i32 next = iterator->remaining;
      if (next >= static_cast<i32>(targets.size())) return 0;
      iterator->remaining = next + 1;
      iterator->entry = entries + next;
      return 1;
    });
    Stub(ConsumeWeaponRound,
         [this](Ptr<MachineRecord>, Ptr<WeaponItem>) { return rounds-- > 0 ? 1 : 0; });
  }
  // The vector gives the number of targets and the guest array holds the pointers the iterator
  // leads to, so both must be filled together. The array has room for 12.
  void Targets(std::vector<Ptr<ObjectRecord>> objects) {
    targets = objects;
    for (size_t i = 0; i < objects.size(); ++i) entries[static_cast<i32>(i)] = objects[i];
  }
  std::vector<Ptr<ObjectRecord>> targets;
  const Ptr<Ptr<ObjectRecord>> entries = New<Ptr<ObjectRecord>>(12);
  i32 rounds = 100;
};

TEST_F(Volley, TheShotsGoToTheTargetsInTurnAndTheHookDisarms) {
  const auto& shots = Stub(SpawnEffectSimple);
  StubPending();
  const Ptr<ObjectRecord> a = New<ObjectRecord>(), b = New<ObjectRecord>();
  Targets({a, b});
  machine->volley_hook = MachineRoutine(0x149018);
  EXPECT_EQ(FireLinkedVolley(machine, nullptr), 0);
  // The seventh argument of a spawn is the object aimed at; collecting it shows the order of the
  // targets. Four elements over two targets go round twice.
  std::vector<Ptr<ObjectRecord>> aimed;
  for (const auto& shot : shots) aimed.push_back(std::get<6>(shot));
  EXPECT_THAT(aimed, ElementsAre(a, b, a, b));
  EXPECT_THAT(shots[1], FieldsAre(33, 2, 0, Ptr<void>(machine.address + 0xADC),
                                  Ptr<void>(&record->elements[1]), nullptr, b));
  EXPECT_EQ(machine->volley_hook.Load().pc, 0u);
  EXPECT_EQ(record->handler.Load().pc, LinkedVolleyReloadStep.pc);
}

TEST_F(Volley, OneTargetTakesEveryShotAndNoneOrNoAmmunitionEndsTheVolley) {
  const auto& shots = Stub(SpawnEffectSimple);
  StubPending();
  const Ptr<ObjectRecord> a = New<ObjectRecord>();
  Targets({a});
  record->element_count = 3;
  FireLinkedVolley(machine, nullptr);
  EXPECT_EQ(shots.size(), 3u);
  // With one round left only the first element fires, which adds one shot to the three before.
  rounds = 1;
  FireLinkedVolley(machine, nullptr);
  EXPECT_EQ(shots.size(), 4u);
  // Ammunition is plentiful again here, so only the empty target list keeps the count at four. The
  // reload handler is installed even when nothing was fired.
  Targets({});
  rounds = 100;
  FireLinkedVolley(machine, nullptr);
  EXPECT_EQ(shots.size(), 4u);
  EXPECT_EQ(record->handler.Load().pc, LinkedVolleyReloadStep.pc);
}

// With a reload wait of 0 the step still needs two frames, because the counter must be past the
// wait: 0 is not, 1 is. Running the arm step twice must leave the hook as the first run set it.
TEST_F(Volley, TheArmStepArmsOnceAndTheReloadWaitsItsFrames) {
  StubPending();
  machine->spec->weapon_items[4]->reload_wait = 0;
  SetPartActionHandler(record, LinkedVolleyArmStep);
  Frame();
  Frame();
  EXPECT_EQ(machine->volley_hook.Load().pc, 0x149018u);
  SetPartActionHandler(record, LinkedVolleyReloadStep);
  Frame();  // counter 0
  EXPECT_EQ(record->handler.Load().pc, LinkedVolleyReloadStep.pc);
  Frame();  // counter 1: armed again
  EXPECT_EQ(record->handler.Load().pc, LinkedVolleyArmStep.pc);
}

TEST_F(Volley, AutoFireAlternatesItsElementsAndAShotWithoutAmmunitionDoesNotCount) {
  const auto& shots = Stub(SpawnEffectByChance, [](Ptr<MachineRecord>, i32, Ptr<PoseElement>,
                                                   Ptr<ObjectRecord>, i32) { return 1; });
  StubPending();
  machine->spec->auto_fire_miss_percent = 25;
  // The effect reaches the spawn routine as 0xFFFE, the unsigned halfword of -2, and not as a
  // negative number.
  machine->spec->weapon_items[4]->effect = -2;
  AutoFireArmStep(machine, record);
  EXPECT_EQ(machine->auto_fire_hook.Load().pc, 0x149188u);
  const Ptr<ObjectRecord> target = New<ObjectRecord>();
  EXPECT_EQ(FireAutoShot(machine, target), 1);
  // The refused shot returns 0, spawns nothing and leaves the turn where it was. The next shot
  // therefore uses the second element, 0x50 bytes further on, and the one after returns to the
  // first.
  rounds = 0;
  EXPECT_EQ(FireAutoShot(machine, target), 0);
  rounds = 5;
  FireAutoShot(machine, target);
  FireAutoShot(machine, target);
  std::vector<u32> elements;
  for (const auto& shot : shots) elements.push_back(std::get<2>(shot).address);
  const u32 first = Ptr<PoseElement>(&record->elements[0]).address;
  EXPECT_THAT(elements, ElementsAre(first, first + 0x50, first));
  EXPECT_THAT(shots[0], FieldsAre(machine, 0xFFFE, testing::_, target, 25));
}

}  // namespace
}  // namespace lifted
