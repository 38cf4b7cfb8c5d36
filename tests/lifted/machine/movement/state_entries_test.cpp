// The conditional and energy-paid state entries, the leave helpers, the part-group motion, the
// damage reactions and the object's message routine.

#include "lifted/machine/actions/routines.h"
#include "lifted/machine/input/routines.h"
#include "lifted/machine/movement/routines.h"
#include "lifted/machine/movement/tuning.h"
#include "lifted/machine/stats/routines.h"
#include "lifted/records/machine.h"
#include "lifted/render/animation/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Runs the state-changing routines one at a time on hand-planted records, mostly with their
// callees stubbed, and compares results, stored fields and recorded calls. Two player records play
// different parts: `machine` is the one passed in, while `other` is installed as CurrentMachine.
// Prices, thrust figures and animation parameters are planted in the spec of `other`, so a routine
// that read them from its own argument would give different numbers. Gates are tested at their
// edges, such as energy equal to the price or a height equal to the limit.
class StateEntries : public GameTest {
 public:
  StateEntries() {
    machine->object = object;
    machine->parts = New<ModelPart>(24);
    CurrentMachine = other;
  }

  Ptr<MachineRecord> machine = PlayerRecords[0];
  Ptr<MachineRecord> other = PlayerRecords[1];  // the current machine, whose tuning is read
  Ptr<ObjectRecord> object = New<ObjectRecord>();
};

TEST_F(StateEntries, TheObjectsMessagesMarkTheMachineAndRegisterEachRecordOnce) {
  object->owner_machine = machine;
  machine->status = 0x0004;
  // Message 2 adds bit 0x20 to the bits already there, 0x0004 becoming 0x0024, and hands the new
  // status back as its result.
  EXPECT_EQ(HandleMachineObjectMessage(object, 2, nullptr), 0x0024);
  EXPECT_EQ(machine->status, 0x0024);
  EXPECT_EQ(HandleMachineObjectMessage(object, 3, nullptr), 2);
  EXPECT_EQ(machine->status, 0x0024);

  const Ptr<void> record = NewBytes(0x20);
  // The id is not an argument: it is read from the record itself, the u16 at byte 0x1E. Address
  // and id together identify a registration.
  record.As<u16>(0x1E)[0] = 7;
  // Copies the 16 slots out by value, so a snapshot taken before a call can be compared with the
  // table after it.
  const auto slots = [&] {
    std::vector<std::pair<u32, u16>> out;
    for (i32 k = 0; k < 16; ++k) {
      out.emplace_back((machine->registrations + k)->record.Load().address,
                       (machine->registrations + k)->id);
    }
    return out;
  };
  using S = std::pair<u32, u16>;
  EXPECT_EQ(HandleMachineObjectMessage(object, 1, record), 0);
  EXPECT_EQ(slots()[0], (S{record.address, 7}));
  EXPECT_EQ(slots()[1], (S{0, 0}));
  // The same address and id are already in slot 0, so the call must leave slot 1 empty.
  RegisterInSlotTable(machine, record);
  EXPECT_EQ(slots()[1], (S{0, 0}));
  // With a new id it is another registration.
  record.As<u16>(0x1E)[0] = 8;
  RegisterInSlotTable(machine, record);
  EXPECT_EQ(slots()[1], (S{record.address, 8}));

  // A free slot before a copy: the record goes there and the copy is emptied.
  (machine->registrations + 0)->record = Ptr<void>(0x123400);
  (machine->registrations + 1)->record = nullptr;
  (machine->registrations + 3)->record = record;
  (machine->registrations + 3)->id = 8;
  RegisterInSlotTable(machine, record);
  EXPECT_EQ(slots()[1], (S{record.address, 8}));
  // Emptying a copy clears the record address only. The old id 8 stays behind, so a free slot is
  // told by its null address and not by its id.
  EXPECT_EQ(slots()[3], (S{0, 8}));

  // A full table of others takes nothing and loses nothing.
  for (i32 k = 0; k < 16; ++k)
    (machine->registrations + k)->record = Ptr<void>(0x200000 + 0x100 * k);
  const auto full = slots();
  EXPECT_EQ(RegisterInSlotTable(machine, record), 0);
  EXPECT_EQ(slots(), full);
}

TEST_F(StateEntries, ThePart22MapReturnsWhatTheGamesTableChoosesAndStopsOnAnUnknownTarget) {
  // Each pair is a code address that the jump table may hold and the value returned when control
  // is sent there.
  const std::vector<std::pair<u32, i32>> targets = {{0x1439E8, 17}, {0x1439F0, 19}, {0x1439F8, 20},
                                                    {0x143A00, 21}, {0x143A08, 22}, {0x143A10, 18},
                                                    {0x143A18, 23}, {0x143A20, 24}, {0x143A28, 0}};
  const Ptr<u32> table(0x4C9E00);
  // Nine targets are repeated over 16 entries, so entry 9 holds the first target again: animation
  // 10 gives 17, and animation 16, at entry 15, gives 23.
  for (i32 i = 0; i < 16; ++i) table[i] = targets[static_cast<size_t>(i) % targets.size()].first;
  for (const i32 animation : {1, 5, 9, 10, 16}) {
    (machine->parts + 22)->channel_animation = static_cast<u8>(animation);
    // Animations count from 1 and table entries from 0, hence the subtraction.
    EXPECT_EQ(MapPart22Animation(machine),
              targets[static_cast<size_t>(animation - 1) % targets.size()].second)
        << animation;
  }
  // The values just outside 1 to 16, and the largest byte, give 0 without a table entry being
  // used.
  for (const u8 animation : {0, 17, 0xFF}) {
    (machine->parts + 22)->channel_animation = animation;
    EXPECT_EQ(MapPart22Animation(machine), 0);
  }
  table[2] = 0x1439EC;  // a delay slot
  (machine->parts + 22)->channel_animation = 3;
  // An address that is not among the known targets must stop the run with a message; a quiet
  // default would hide a wrong table.
  EXPECT_NE(StopTextOf([&] { MapPart22Animation(machine); }), "");
}

TEST_F(StateEntries, State5NeedsUnblockedPaymentsAndAMappedAnimation) {
  const auto& states = Stub(SetMachineState);
  // Captured by reference in the stub, so each case below can change what the mapping returns.
  i32 mapped = 19;
  Stub(MapPart22Animation, [&](Ptr<MachineRecord>) { return mapped; });
  struct Case {
    u16 status;
    i16 blocked;
    i32 mapped, state;
  };
  // State 5 needs all three conditions; failing one gives state 0. The last case shows that a lock
  // timer of -1 does not block, while 1 does.
  for (const Case& c : {Case{0, 0, 19, 5}, Case{4, 0, 19, 0}, Case{0, 1, 19, 0}, Case{0, 0, 0, 0},
                        Case{0, -1, 17, 5}}) {
    machine->status = c.status;
    machine->energy_lock_timer = c.blocked;
    mapped = c.mapped;
    EnterMachineState5Or0(machine);
    EXPECT_EQ(std::get<1>(states.back()), c.state) << c.status << " " << c.blocked;
  }
}

TEST_F(StateEntries, State7NeedsNoDirectionHeldAndTheMachinesLeave) {
  const auto& states = Stub(SetMachineState);
  machine->spec->move_w_binding = 0x1;
  machine->spec->move_x_binding = 0x2;
  machine->spec->move_y_binding = 0x4;
  machine->spec->move_z_binding = 0x8;
  machine->spec->flags = 0x10003;
  // 0x10 matches none of the four bindings: holding some other button does not prevent the state.
  machine->held_buttons = 0x10;
  EXPECT_EQ(TryEnterMachineState7(machine), 1);
  for (const u16 held : {0x1, 0x2, 0x4, 0x8}) {
    machine->held_buttons = held;
    EXPECT_EQ(TryEnterMachineState7(machine), 0);
  }
  machine->held_buttons = 0;
  // Every bit except 0x10000 is set, so that bit alone decides. The earlier 0x10003 had it.
  machine->spec->flags = 0xFFFE'FFFF;
  EXPECT_EQ(TryEnterMachineState7(machine), 0);
  // One entry for six calls: a refusal returns 0 without touching the state.
  EXPECT_THAT(states, ElementsAre(FieldsAre(machine, 7)));
}

TEST_F(StateEntries, TheEnergyPaidStartsPayTheCurrentMachinesPriceAndHeat) {
  i32 paid = 1;
  const auto& payments = Stub(TryConsumeEnergy, [&](Ptr<MachineRecord>, i32) { return paid; });
  const auto& heat = Stub(AddPendingHeat);
  const auto& clamps = Stub(AddClampMin);
  Stub(SetMachineState);
  // The selector and both starts stay real, so one call runs through the height choice into the
  // start it picks.
  StubAllBut(TryEnterMachineState11, StartEnergyThrustState, SelectByHeightAboveGround);
  other->spec->special_action_cost = 30;
  other->spec->thrust_heat = 40000;
  other->spec->thrust_acceleration = GuestFloat(0.5);
  other->spec->thrust_speed_limit = GuestFloat(6);
  machine->spec->thrust_binding = 0x20;
  TakeOffHeightLimit = GuestFloat(10);
  PlantFloats(machine->position, {0, 50, 0, 1});

  // Near the ground: state 11.
  machine->support_y = GuestFloat(59.5);
  EXPECT_EQ(SelectByHeightAboveGround(machine), 1);
  EXPECT_THAT(StubCallNames(), ElementsAre("TryConsumeEnergy", "CancelMachineAction",
                                           "AddPendingHeat", "SetMachineState"));
  EXPECT_THAT(payments.back(), FieldsAre(machine, 30));
  // 40000 is beyond the signed 16-bit range; read that way it would arrive as -25536.
  EXPECT_EQ(HostFloat(std::get<1>(heat.back())), 40000.0f);
  // Higher up, with the thrust held: state 13, thrusting.
  ForgetStubCalls();
  machine->support_y = GuestFloat(60);
  // The thrust binding is planted in the machine's own spec, unlike the cost and the thrust
  // figures.
  machine->held_buttons = 0x20;
  SelectByHeightAboveGround(machine);
  EXPECT_THAT(
      StubCallNames(),
      ElementsAre("TryConsumeEnergy", "PostMachineEvent1", "PostMachineEvent2", "AddClampMin",
                  "CancelMachineAction", "AddPendingHeat", "SetMachineState"));
  // Up is negative y, so the planted 0.5 and 6 are passed on negated.
  EXPECT_THAT(clamps.back(), FieldsAre(&machine->velocity->y, GuestFloat(-0.5), GuestFloat(-6)));
  // Refused: nothing else happens.
  paid = 0;
  ForgetStubCalls();
  // The height is still 10 here and becomes 5 below, so the refusal is seen on both paths.
  EXPECT_EQ(SelectByHeightAboveGround(machine), 0);
  machine->support_y = GuestFloat(55);
  EXPECT_EQ(SelectByHeightAboveGround(machine), 0);
  EXPECT_THAT(StubCallNames(), ElementsAre("TryConsumeEnergy", "TryConsumeEnergy"));
}

TEST_F(StateEntries, LockingPicksTheAnimationByStateAndKindThenEntersState19) {
  const auto& held = Stub(HoldAnimationEndPose);
  const auto& played = Stub(PlayAnimation);
  const auto& states = Stub(SetMachineState);
  const auto& locks = Stub(LockMachineControl);
  struct Case {
    u16 state;
    u8 kind;
    bool holds;
  };
  // States 14 and 15 hold the end pose even with class 0, while state 2 does so only with class 3.
  for (const Case& c : {Case{14, 0, true}, Case{15, 0, true}, Case{2, 3, true}, Case{2, 4, false},
                        Case{0, 3, false}}) {
    machine->state = c.state;
    machine->spec->movement_class = c.kind;
    ForgetStubCalls();
    LockAndEnterState19(machine);
    EXPECT_THAT(StubCallNames(),
                ElementsAre("LockMachineControl",
                            c.holds ? "HoldAnimationEndPose" : "PlayAnimation", "SetMachineState"))
        << c.state;
  }
  // The last hold was in the third case, two ForgetStubCalls earlier: that call drops the list of
  // names but not the arguments each stub recorded.
  EXPECT_THAT(held.back(), FieldsAre(Ptr<ModelRecord>(object), 48, 600));
  EXPECT_THAT(played.back(), FieldsAre(Ptr<ModelRecord>(object), 48, 180, 0));
  EXPECT_THAT(states.back(), FieldsAre(machine, 19));
  EXPECT_THAT(locks.back(), FieldsAre(machine, 0));
}

TEST_F(StateEntries, TheLeaveHelpersResumeTheWeaponSlotExceptIntoState12) {
  const auto& resumes = Stub(ResumeWeaponSlot);
  const auto& aux = Stub(PlayAuxModelAnimation);
  const auto& stops = Stub(StopMachineSoundSlot);
  ResumeSlotUnlessState12(machine, 12);
  EXPECT_TRUE(resumes.empty());
  ResumeSlotUnlessState12(machine, 11);
  EXPECT_EQ(resumes.size(), 1u);
  // Two entries for two calls: the auxiliary animation also plays on the way into state 12, where
  // only the resume is left out.
  EXPECT_THAT(aux, ElementsAre(FieldsAre(machine, 0, 120), FieldsAre(machine, 0, 120)));
  StopSoundSlot4AndResume(machine);
  EXPECT_THAT(stops, ElementsAre(FieldsAre(machine, 4, 1)));
  EXPECT_EQ(resumes.size(), 2u);
  const auto& events = Stub(PostMachineEvent2);
  EXPECT_EQ(SignalEvent2AndReturn1(machine), 1);
  EXPECT_THAT(events, ElementsAre(FieldsAre(machine)));
}

TEST_F(StateEntries, ThePartGroupMotionNeedsMoreEnergyThanThePriceAndEndsWhateverTheEnergy) {
  const auto& sounds = Stub(PlayMachineSoundSlot);
  const auto& masks = Stub(SetPartAnimationMask);
  const auto& animations = Stub(PlayAnimationMasked);
  const auto& follow = Stub(PlayMachineAnimation);
  const auto& stops = Stub(StopMachineSoundSlot);
  PartGroupSoundVolume = 90;
  PartGroupSoundDistance = 12;
  other->spec->special_action_cost = 50;
  struct Case {
    i32 energy;
    u16 status;
    i16 blocked;
    bool starts;
  };
  // The price is 50, and 50 is not enough: the energy must exceed it. Status 4 or a running lock
  // timer refuses the start even at 51.
  for (const Case& c : {Case{50, 0, 0, false}, Case{51, 4, 0, false}, Case{51, 0, 1, false},
                        Case{51, 0, 0, true}}) {
    machine->energy = c.energy;
    machine->status = c.status;
    machine->energy_lock_timer = c.blocked;
    TogglePartGroupMotion(machine);
    EXPECT_EQ(machine->guard_up, c.starts ? 1 : 0) << c.energy;
    // The price is only a threshold here; starting the motion takes no energy.
    EXPECT_EQ(machine->energy, c.energy);
  }
  const Ptr<ModelRecord> model = object;
  EXPECT_THAT(sounds, ElementsAre(FieldsAre(machine, 3, 19, 90, 0, GuestFloat(12))));
  // Parts 13 to 16 are given the value 8, the same one that PlayAnimationMasked receives below.
  EXPECT_THAT(masks, ElementsAre(FieldsAre(model, 13, 8), FieldsAre(model, 14, 8),
                                 FieldsAre(model, 15, 8), FieldsAre(model, 16, 8)));
  EXPECT_THAT(animations, ElementsAre(FieldsAre(model, 8, 61, 60, 0)));

  // On: the toggle ends it, even when no payment could be made.
  machine->status = 4;
  TogglePartGroupMotion(machine);
  EXPECT_EQ(machine->guard_up, 0);
  // The first four mask calls belong to the start, so they are skipped.
  EXPECT_THAT(std::vector(masks.begin() + 4, masks.end()),
              ElementsAre(FieldsAre(model, 13, 9), FieldsAre(model, 14, 9), FieldsAre(model, 15, 9),
                          FieldsAre(model, 16, 9)));
  EXPECT_THAT(follow, ElementsAre(FieldsAre(machine, 1, 8, 60)));
  // Off already: only the sound is stopped.
  EndPartGroupMotion(machine);
  EXPECT_EQ(masks.size(), 8u);
  // One stop comes from the toggle and one from the direct call. The masks stay at 8, four from
  // the start and four from the end, so the second call changed no part.
  EXPECT_THAT(stops, ElementsAre(FieldsAre(machine, 3, 1), FieldsAre(machine, 3, 1)));
}

TEST_F(StateEntries, TheDamageReactionsStartTheCurrentMachinesBlendAndStoreTheCountdownLast) {
  const auto& damping = Stub(DampHorizontalVelocity);
  const auto& played = Stub(PlayAnimation);
  std::vector<i32> countdowns;
  // Notes the countdown as it stands at the moment of the switch. Seeing 99 and then 12 proves
  // that each reaction stores its own value only after SetMachineState, so a state change cannot
  // overwrite it.
  const auto& states = Stub(SetMachineState, [&](Ptr<MachineRecord> m, i32) {
    countdowns.push_back(m->state_parameter);
    return Ptr<MachineStateDescriptor>(0x1000);
  });
  KnockbackDamping = GuestFloat(0.75);
  // Only the current machine's array is filled: entry 11 is the knockback's blend, 25, and entry
  // 12 the plain reaction's, 35.
  const Ptr<i16> parameters = New<i16>(16), own = New<i16>(16);
  other->spec->animation_parameters = parameters;
  machine->spec->animation_parameters = own;
  parameters[11] = 25;
  parameters[12] = 35;
  machine->state_parameter = 99;
  PlantFloats(machine->velocity, {9, 9, 9, 9});
  const Ptr<Vec4> push = NewVector(3, 77, -4);

  EXPECT_EQ(StartDamageKnockback(machine, 41, push, 12), Ptr<MachineStateDescriptor>(0x1000));
  // The push sets x and z, its height of 77 is dropped for 0, and the fourth component keeps its
  // old 9.
  EXPECT_THAT(HostFloats(machine->velocity), ElementsAre(3, 0, -4, 9));
  EXPECT_THAT(damping, ElementsAre(FieldsAre(machine, GuestFloat(0.75))));
  EXPECT_EQ(machine->state_parameter, 12);
  StartDamageReaction(machine, 42, 0);
  EXPECT_EQ(machine->state_parameter, 0);
  EXPECT_THAT(played, ElementsAre(FieldsAre(Ptr<ModelRecord>(object), 41, 25, 0),
                                  FieldsAre(Ptr<ModelRecord>(object), 42, 35, 0)));
  EXPECT_THAT(states, ElementsAre(FieldsAre(machine, 17), FieldsAre(machine, 18)));
  EXPECT_EQ(countdowns, (std::vector<i32>{99, 12}));
}

}  // namespace
}  // namespace lifted
