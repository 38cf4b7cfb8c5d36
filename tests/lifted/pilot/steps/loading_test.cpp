// The set-up of a pilot's hands and rules: sequencers, hold travel and the loading of its rule
// data.

#include "lifted/machine/movement/tuning.h"
#include "lifted/machine/stats/routines.h"
#include "lifted/pilot/behaviour/routines.h"
#include "lifted/pilot/steps/routines.h"
#include "lifted/pilot/weapons/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using PilotHands = GameTest;

// Each held frame raises the rate up to the cap and adds it to the travel; after release the rate
// falls and is still added until it runs out. Four frames at rise 1 give 1 + 2 + 3 + 4 = 10, and
// the fall adds 3 + 2 + 1 = 6, making 16. With rise 5, cap 8 and fall 4 it is 5 + 8 + 8 + 8, then
// 4, making 33.
TEST_F(PilotHands, AHoldsTravelSumsTheRateUpAndDown) {
  struct Case {
    i32 frames;
    double start, rise, fall, cap, travel;
  };
  for (const Case& c : {Case{0, 0, 1, 1, 10, 0}, Case{4, 0, 1, 1, 10, 16}, Case{4, 0, 5, 4, 8, 33},
                        Case{-3, 0, 1, 1, 10, 0}, Case{2, 3, 1, 2, 10, 4 + 5 + 3 + 1}}) {
    EXPECT_EQ(HostFloat(PredictHoldTravel(c.frames, GuestFloat(c.start), GuestFloat(c.rise),
                                          GuestFloat(c.fall), GuestFloat(c.cap))),
              c.travel)
        << c.frames << " frames, rise " << c.rise;
  }
  // A fall of nothing would leave the rate up for ever: the fall ends after its first frame.
  EXPECT_EQ(HostFloat(PredictHoldTravel(2, 0.0f, 1.0f, 0.0f, 10.0f)), 1.0f + 2.0f + 2.0f);
  EXPECT_EQ(HostFloat(PredictHoldTravel(0, 1.0f, 1.0f, -1.0f, 10.0f)),
            2.0f);  // one rise, then ends
}

// Delays lie in pairs, press then release, for the six sequencers. The record sits at index 1 but
// carries pilot 3, so using the array position to find the parameters would load the wrong delays.
// State and ring contents left from earlier must be cleared as well, which sequencer 4 checks.
TEST_F(PilotHands, TheSequencersTakeTheirDelaysAndTheTurnsTheTurnGroups) {
  const Ptr<AiPilotRecord> pilot = &AiPilotRecords[1];
  pilot->pilot = 3;  // the record's own index names the rule block
  const Ptr<u8> delays = PilotParameters[3]->sequencer_delays;
  for (i32 k = 0; k < 12; ++k) delays[k] = u8(10 + k);
  delays[4] = 3;  // the turn group: pressed after 3, released after 5
  delays[5] = 5;
  pilot->sequencers[4]->state = 2;
  pilot->sequencers[4]->ring[3]->buttons = 0x40;
  CurrentMachine = &PlayerRecords[2];
  PlayerRecords[2]->spec->turn_acceleration = 0.25f;
  PlayerRecords[2]->spec->turn_rate_limit = 1.0f;
  AimRateStep = 0.5f;
  AimRateDecay = 0.25f;
  AimRateLimit = 1.0f;
  LeastTurnTravel = 0.0f;
  MostTurnTravel = 1.0f;
  DegreesToRadians = 180.0f;
  std::vector<i32> holds;
  // Returning the frame count as the travel lets the three results below be matched to the holds
  // of 4, 6 and 10 frames.
  Stub(PredictHoldTravel, [&](i32 frames, F32, F32, F32, F32) {
    holds.push_back(frames);
    return ToFloat(frames);
  });
  InitPilotSequencers(pilot);
  for (i32 n = 0; n < 6; ++n) {
    EXPECT_EQ(pilot->sequencers[n]->press_delay, delays[n * 2].Load()) << n;
    EXPECT_EQ(pilot->sequencers[n]->release_delay, delays[n * 2 + 1].Load()) << n;
  }
  EXPECT_EQ(pilot->sequencers[4]->state, 0);
  EXPECT_EQ(pilot->sequencers[4]->ring[3]->buttons, 0);
  EXPECT_THAT(holds, ElementsAre(4, 6, 10));
  EXPECT_EQ(HostFloat(pilot->pitch_tap_travel), 4.0f);
  EXPECT_EQ(HostFloat(pilot->short_turn_travel), 6.0f);
  EXPECT_EQ(HostFloat(pilot->long_turn_travel), 1.0f);  // at most the upper limit

  // Below the lower limit it is raised; when the limits cross, the upper wins.
  LeastTurnTravel = 12.0f;
  // The lower limit is applied before the upper: 10 is raised to 12, and with the upper limit at
  // 11 it then comes down to 11.
  MostTurnTravel = 20.0f;
  InitPilotSequencers(pilot);
  EXPECT_EQ(HostFloat(pilot->long_turn_travel), 12.0f);
  MostTurnTravel = 11.0f;
  InitPilotSequencers(pilot);
  EXPECT_EQ(HostFloat(pilot->long_turn_travel), 11.0f);
}

// Loading works on the current pilot and reads the weapon items from the current machine, so both
// globals must be set first. The switch table has to be filled as well, because the routine looks
// up a word by item kind and accepts it only if it matches one of its cases.
class RuleLoading : public GameTest {
 public:
  RuleLoading() {
    CurrentPilot = pilot;
    CurrentPilotMachine = machine;
    Stub(InitBehaviourRecord);
    ItemKindSwitchTable[0] = 0x1394C8;
    ItemKindSwitchTable[1] = 0x1394B0;
    ItemKindSwitchTable[2] = 0x1394B8;
    ItemKindSwitchTable[3] = 0x1394C0;
  }
  const Ptr<AiPilotRecord> pilot = &AiPilotRecords[0];
  const Ptr<MachineRecord> machine = &PlayerRecords[1];
  const Ptr<AiPilotParameters> parameters = &PilotParameters[0];
};

// Kinds 1, 2 and 3 select the template set of the same number, and kind 9 falls back to set 0.
// Percentages become fractions, with dodge_percent capped so that 250 gives 1.0. A distance of
// -300 gives a height scale of 300 and a low scale of minus twice that. Traits are written to both
// the current and the base values, and old spreads are reset.
TEST_F(RuleLoading, EntriesRulesByItemKindAndTheScalarsAreLoaded) {
  const auto& entries = Stub(InitBehaviourRecord);
  const auto& rules = Stub(SetupWeaponTactic);
  machine->spec->weapon_slot_count = 4;
  for (const auto& [i, kind] : std::vector<std::pair<i32, u8>>{{0, 3}, {1, 1}, {2, 9}, {3, 2}}) {
    machine->spec->weapon_items[i]->kind = kind;
  }
  parameters->reaction_delay = 12;
  parameters->reaction_level = 45;
  parameters->drift_percent = 50;
  parameters->dodge_percent = 99;
  parameters->distance = -300;
  for (i32 i = 0; i < 4; ++i) parameters->trait_percents[i] = u8(25 * i);
  pilot->trait_spreads[2] = 5.0f;

  LoadPilotParameters(parameters);
  // This stops the test on a wrong count, since entries[31] below would otherwise read past the
  // end.
  ASSERT_EQ(entries.size(), 32u);
  EXPECT_THAT(entries[31], FieldsAre(Ptr<PilotBehaviourEntry>(&pilot->behaviours[31]),
                                     Ptr<PilotBehaviourTemplate>(&parameters->templates[31])));
  const auto set = [this](i32 k) {
    return Ptr<PilotWeaponRuleTemplate>(&parameters->weapon_templates[k]);
  };
  const auto rule = [this](i32 i) { return Ptr<PilotWeaponRule>(&pilot->weapon_rules[i]); };
  const auto item = [this](i32 i) { return Ptr<WeaponItem>(&machine->spec->weapon_items[i]); };
  EXPECT_THAT(
      rules, ElementsAre(FieldsAre(rule(0), set(3), item(0)), FieldsAre(rule(1), set(1), item(1)),
                         FieldsAre(rule(2), set(0), item(2)), FieldsAre(rule(3), set(2), item(3))));
  EXPECT_EQ(pilot->parameters.Load(), parameters);
  EXPECT_EQ(HostFloat(pilot->threat_radius), 300.0f);
  EXPECT_EQ(HostFloat(pilot->drift_chance), 0.5f);
  EXPECT_FLOAT_EQ(HostFloat(pilot->dodge_chance), 0.99f);
  EXPECT_EQ(HostFloat(pilot->height_scale), 300.0f);
  EXPECT_EQ(HostFloat(pilot->low_height_scale), -600.0f);
  EXPECT_EQ(pilot->reaction_delay, 12);
  EXPECT_EQ(pilot->reaction_level, 45);
  EXPECT_THAT(HostFloats(pilot->traits), ElementsAre(0.0f, 0.25f, 0.5f, 0.75f));
  EXPECT_THAT(HostFloats(pilot->base_traits), ElementsAre(0.0f, 0.25f, 0.5f, 0.75f));
  EXPECT_THAT(HostFloats(pilot->trait_spreads), ElementsAre(0.0f, 0.0f, 0.0f, 0.0f));

  parameters->dodge_percent = 250;
  parameters->distance = 0;
  LoadPilotParameters(parameters);
  EXPECT_EQ(HostFloat(pilot->dodge_chance), 1.0f);
  // The bits are compared because negative zero equals positive zero as a number, so an ordinary
  // comparison would miss a lost sign.
  EXPECT_EQ(pilot->low_height_scale.Load().bits, 0x80000000u);  // minus nothing
}

// The slot count drives the rule loop but is cut off at four, so a machine with five items still
// gets four calls and its last item has no rule.
TEST_F(RuleLoading, NoItemsNoRulesAndAFifthItemGetsNone) {
  const auto& rules = Stub(SetupWeaponTactic);
  LoadPilotParameters(parameters);
  EXPECT_TRUE(rules.empty());
  machine->spec->weapon_slot_count = 5;
  LoadPilotParameters(parameters);
  EXPECT_EQ(rules.size(), 4u);
  // A table word that is no case of the switch leads out of the routine.
  machine->spec->weapon_slot_count = 1;
  machine->spec->weapon_items[0]->kind = 4;
  // This word lies between two of the fixture's case addresses and equals none of them. The load
  // must then stop with a message instead of carrying on with some template set.
  ItemKindSwitchTable[4] = 0x1394C4;
  EXPECT_NE(StopTextOf([this] { LoadPilotParameters(parameters); }), "");
}

}  // namespace
}  // namespace lifted
