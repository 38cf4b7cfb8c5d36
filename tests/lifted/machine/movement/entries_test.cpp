// The fixed state entries, the landings and the end of a special action.

#include "lifted/effects/pool/routines.h"
#include "lifted/machine/actions/records.h"
#include "lifted/machine/actions/routines.h"
#include "lifted/machine/input/routines.h"
#include "lifted/machine/movement/routines.h"
#include "lifted/machine/movement/tuning.h"
#include "lifted/machine/stats/routines.h"
#include "lifted/records/machine.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Checks the calls that put a machine into a fixed state: plain entries, landings and the
// cancelling of an action. The machine gets a table of blank descriptors, so entering state n
// shows both in the state number and in the returned pointer, table + n. The landings change the
// machine passed in but read the fall speed through CurrentMachine, which is a second record here
// to keep the two apart. The y axis points down, so a support_y larger than the position's y is
// ground below the machine.
class Entries : public GameTest {
 public:
  Entries() {
    machine->state_table = table;
    machine->state_descriptor = table;
    CurrentMachine = other;
  }

  Ptr<MachineRecord> machine = PlayerRecords[0];
  Ptr<MachineRecord> other = PlayerRecords[1];  // whose tuning the landings read
  Ptr<MachineStateDescriptor> table = New<MachineStateDescriptor>(20);
};

TEST_F(Entries, EachEntryGoesToItsStateAndAllThreeCopiesOfTheThirdAreOne) {
  const std::vector<std::pair<Routine<Ptr<MachineStateDescriptor>(Ptr<MachineRecord>)>, u16>>
      entries = {{EnterMachineState0, 0},           {EnterMachineState3, 3},
                 {EnterMachineState3Copy14A238, 3}, {EnterMachineState3Copy14B5A8, 3},
                 {EnterMachineState4, 4},           {EnterMachineState12, 12}};
  for (const auto& [entry, state] : entries) {
    // Starting from 7, which none of these entries leads to, shows that each call really writes
    // the state, state 0 included.
    machine->state = 7;
    EXPECT_EQ(entry(machine), table + state);
    EXPECT_EQ(machine->state, state) << std::hex << entry.pc;
  }

  const auto& suspends = Stub(SuspendWeaponSlot);
  EXPECT_EQ(SuspendSlotEnterState2(machine), table + 2);
  EXPECT_THAT(suspends, ElementsAre(FieldsAre(machine)));

  const auto& resumes = Stub(ResumeWeaponSlot);
  ResumeWeaponSlotFwd(machine);
  EXPECT_THAT(resumes, ElementsAre(FieldsAre(machine)));
}

TEST_F(Entries, ALightLandingSoundsWithTheFallAndSlowsOnlyAFastFall) {
  const auto& sounds = Stub(PlayMachineSoundFwd);
  LightLandingTolerance = GuestFloat(4);
  LightLandingDamping = GuestFloat(0.5);
  LightLandingVolumeScale = 100;
  LightLandingSoundDistance = 3;
  other->spec->fall_speed = GuestFloat(20);
  PlantFloats(machine->position, {0, 50, 0, 1});
  struct Case {
    double ground, fall, reference;
    std::vector<std::tuple<i32, i32, float>> sounds;
    float x;
  };
  // The volume is 100 times twice the fall over the reference, cut to a whole number and not
  // capped: 6 * 2 / 18 gives 66, and a reference of 0 gives the largest integer. The sound needs
  // support_y less than 4 past the position's y, so 53 sounds and 54 does not.
  const std::vector<Case> cases = {
      {53, 10, 20, {{5, 100, 3.0f}}, 2},  // q = 1, and 10 is more than a third of 20
      {54, 10, 20, {}, 2},                // too high above the ground for a sound
      {53, 6, 18, {{5, 66, 3.0f}}, 4},    // exactly a third: no slowing
      {53, 1, 0, {{5, 0x7FFFFFFF, 3.0f}}, 2},
  };
  for (const Case& c : cases) {
    machine->support_y = GuestFloat(c.ground);
    PlantFloats(machine->velocity, {4, c.fall, 8, 0});
    other->spec->fall_speed = GuestFloat(c.reference);
    const size_t before = sounds.size();
    EXPECT_EQ(LandMachine(machine), table + 9);
    std::vector<std::tuple<i32, i32, float>> played;
    for (size_t i = before; i < sounds.size(); ++i) {
      const auto& [m, sound, volume, distance] = sounds[i];
      EXPECT_EQ(m, machine);
      played.emplace_back(sound, volume, HostFloat(distance));
    }
    EXPECT_EQ(played, c.sounds) << c.ground << " " << c.fall;
    // Only x and z are damped, 4 to 2 and 8 to 4; the fall itself is left as it was.
    EXPECT_THAT(HostFloats(machine->velocity),
                ElementsAre(c.x, HostFloat(GuestFloat(c.fall)), c.x * 2, 0));
  }
}

TEST_F(Entries, AHardLandingAlwaysSlowsAndSoundsAtAFixedVolumeNearTheGround) {
  const auto& sounds = Stub(PlayMachineSoundFwd);
  HardLandingTolerance = GuestFloat(2);
  HardLandingDamping = GuestFloat(0.25);
  HardLandingVolume = 90;
  HardLandingSoundDistance = 5;
  PlantFloats(machine->position, {0, 50, 0, 1});
  PlantFloats(machine->velocity, {4, 9, 8, 0});
  machine->support_y = GuestFloat(51);
  EXPECT_EQ(LandMachineHard(machine), table + 10);
  EXPECT_THAT(sounds, ElementsAre(FieldsAre(machine, 4, 90, GuestFloat(5))));
  // The ground is now exactly the tolerance of 2 away, which is already too far for a sound, while
  // the damping happens regardless. Two landings in a row give 4 * 0.25 * 0.25 = 0.25.
  machine->support_y = GuestFloat(52);
  LandMachineHard(machine);
  EXPECT_EQ(sounds.size(), 1u);
  EXPECT_THAT(HostFloats(machine->velocity), ElementsAre(0.25, 9, 0.5, 0));
}

TEST_F(Entries, CancellingAnActionEndsItsSoundModeAndEffectsAndADashFallsOrStands) {
  const auto& sound_stops = Stub(StopMachineSoundSlot);
  const auto& modes = Stub(SetActionState);
  const auto& effects = Stub(InitEffectStateOnce);
  const auto& states = Stub(SetMachineState);
  ActionCancelHeight = GuestFloat(-2);  // two above the machine's feet
  PlantFloats(machine->position, {0, 50, 0, 1});
  const Ptr<void> first = NewBytes(0x40), second = NewBytes(0x40);
  const Ptr<ActionStateRecord> action = machine->charged_action.As<ActionStateRecord>();
  struct Case {
    u16 state;
    double ground;
    std::vector<i32> states;
  };
  // State 16 is the dash. The height to compare with is 50 - 2 = 48: ground at 47.5 lies above it
  // and leads to state 6, standing, while 48 itself and 60 lead to state 8, falling. State 7 is
  // left alone.
  for (const Case& c :
       {Case{7, 60, {}}, Case{16, 47.5, {6}}, Case{16, 48, {8}}, Case{16, 60, {8}}}) {
    machine->state = c.state;
    machine->support_y = GuestFloat(c.ground);
    // Both pointers are planted again for each case because a cancel clears them.
    action->mode_effects[0] = first.As<PlacedEffect>();
    action->mode_effects[1] = second.As<PlacedEffect>();
    const size_t before = states.size();
    CancelMachineAction(machine);
    std::vector<i32> entered;
    for (size_t i = before; i < states.size(); ++i) entered.push_back(std::get<1>(states[i]));
    EXPECT_EQ(entered, c.states) << c.state << " " << c.ground;
    EXPECT_EQ(action->mode_effects[0], nullptr);
    EXPECT_EQ(action->mode_effects[1], nullptr);
  }
  EXPECT_THAT(sound_stops.back(), FieldsAre(machine, 2, 1));
  EXPECT_THAT(modes.back(), FieldsAre(action, 4));
  EXPECT_EQ(effects.size(), 8u);
  EXPECT_THAT(std::vector(effects.end() - 2, effects.end()),
              ElementsAre(FieldsAre(first), FieldsAre(second)));
  // The switch comes first, so the state's leave routine still finds the action running.
  machine->state = 16;
  ForgetStubCalls();
  // The effect pointers are still null from the last case, yet both effect calls are made.
  CancelMachineAction(machine);
  EXPECT_THAT(StubCallNames(),
              ElementsAre("SetMachineState", "StopMachineSoundSlot", "SetActionState",
                          "InitEffectStateOnce", "InitEffectStateOnce"));
}

TEST_F(Entries, OnlyAMachineOfKind0GetsTheKindEvent) {
  // Other bits are set beforehand to show that the event is added to them, 3 | 4 = 7. With
  // movement class 3 the mask is returned unchanged.
  machine->action_events = 0x0003;
  EXPECT_EQ(SetEvent4ForKind0(machine), 0x0007);
  EXPECT_EQ(machine->action_events, 0x0007);
  machine->action_events = 0x0003;
  machine->spec->movement_class = 3;
  EXPECT_EQ(SetEvent4ForKind0(machine), 3);
  EXPECT_EQ(machine->action_events, 0x0003);
}

}  // namespace
}  // namespace lifted
