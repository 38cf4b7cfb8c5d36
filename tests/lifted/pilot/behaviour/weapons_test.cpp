// The choice of weapon item, the taps that bring the machine's selection to it, and the behaviours
// that its rule brings.

#include "lifted/pilot/behaviour/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Checks the choice of a weapon item and what follows from it. SelectPilotWeapon scores the usable
// items by their rules, passes a change to SetPilotWeapon and presses a button until the machine's
// selection agrees; SetPilotWeapon rebuilds the pilot's behaviour list. The first fixture stubs
// SetPilotWeapon to store only the index, so choices are tested without descriptors. The second
// leaves it real and stubs the building of single entries instead.
constexpr u32 kRuleScore = 0x1000;
using RuleScore = Fn<F32(Ptr<PilotWeaponRule>, Ptr<WeaponItem>, Ptr<u8>)>;

class WeaponChoice : public GameTest {
 public:
  WeaponChoice() {
    Stub(SetPilotWeapon, [this](i32 k) { pilot->weapon = u8(k); });
    Reset();
  }
  // Clears both records before setting equal items and rules, so that a case starts from a tie and
  // its own changes alone decide the result.
  void Reset() {
    FillBlock(pilot, 0, SizeOf<AiPilotRecord>());
    FillBlock(machine, 0, SizeOf<MachineRecord>());
    CurrentPilot = pilot;
    CurrentPilotMachine = machine;
    machine->spec->weapon_slot_count = 2;
    // Five are filled although two are in use. Index 4 is for the test that raises the slot count,
    // and its rule lies past the four real ones.
    for (i32 i = 0; i < 5; ++i) {
      Item(i)->ammunition = 10;
      Item(i)->full_load = 10;
      Rule(i)->weight = 1.0f;
      // The bounds are wide enough not to touch the default score of 1; a case that tests a bound
      // narrows it.
      Rule(i)->lowest_score = -5.0f;
      Rule(i)->highest_score = 100.0f;
    }
  }
  Ptr<WeaponItem> Item(i32 i) const { return &machine->spec->weapon_items[i]; }
  Ptr<PilotWeaponRule> Rule(i32 i) const { return &pilot->weapon_rules[i]; }

  const Ptr<AiPilotRecord> pilot = &AiPilotRecords[1];
  const Ptr<MachineRecord> machine = &PlayerRecords[2];
};

TEST_F(WeaponChoice, TheBestUsableItemIsChosenWithItsFactors) {
  struct Case {
    const char* name;
    std::function<void(WeaponChoice&)> set_up;
    i32 chosen;
  };
  const std::vector<Case> cases = {
      {"a tie keeps the first", [](WeaponChoice&) {}, 0},
      {"more weight", [](WeaponChoice& t) { t.Rule(1)->weight = 1.5f; }, 1},
      {"the first is empty", [](WeaponChoice& t) { t.Item(0)->ammunition = 0; }, 1},
      {"the first is no item", [](WeaponChoice& t) { t.Item(0)->kind = 5; }, 1},
      {"less than half left",
       [](WeaponChoice& t) {
         t.Item(0)->ammunition = 4;  // a ramp of 0.8
         // The rival sits between 0.8 and 1, so it wins only if the ramp is applied to the first
         // item.
         t.Rule(1)->weight = 0.875f;
       },
       1},
      {"energy below the threshold halves",
       [](WeaponChoice& t) {
         // Only an item whose rounds cost energy is affected: 49 is below the threshold of 50, its
         // score of 1 falls to 0.5, and 0.625 wins.
         t.Item(0)->flags = WeaponItem::kRoundsCostEnergy;
         t.machine->spec->energy_threshold = 50;
         t.machine->energy = 49;
         t.Rule(1)->weight = 0.625f;
       },
       1},
      {"the lowest score lifts an item",
       [](WeaponChoice& t) {
         t.Item(0)->ammunition = 4;
         // The product is zero and is raised to 2, above the 1 of the other item. The bound is
         // therefore applied after the factors.
         t.Rule(0)->weight = 0.0f;
         t.Rule(0)->lowest_score = 2.0f;
       },
       0},
      {"the highest score bounds an item",
       [](WeaponChoice& t) {
         t.Rule(0)->weight = 9.0f;
         t.Rule(0)->highest_score = 0.5f;
       },
       1},
      {"nothing usable: the first",
       [](WeaponChoice& t) {
         t.Item(0)->ammunition = 0;
         t.Item(1)->ammunition = 0;
         // The old choice is 1, so a result of 0 shows that the fallback is the first item and not
         // the one already held.
         t.pilot->weapon = 1;
       },
       0},
      {"in use, with a lock of four: doubled",
       [](WeaponChoice& t) {
         t.machine->weapon_slot = 1;
         t.machine->lock_on->lock_total = 4;
         // The item in use scores 1 * 2 = 2 and beats 1.75, which would win without the doubling.
         t.Rule(0)->weight = 1.75f;
       },
       1},
      {"in use, with a lock of three: unchanged",
       [](WeaponChoice& t) {
         t.machine->weapon_slot = 1;
         t.machine->lock_on->lock_total = 3;
         t.Rule(0)->weight = 1.0f;
         t.pilot->weapon_duration = 1;
         t.pilot->weapon_frames = 1;
         // Unchanged, 0.9375 loses to 1; doubled, it would be 1.875 and win.
         t.Rule(1)->weight = 0.9375f;
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    c.set_up(*this);
    SelectPilotWeapon();
    EXPECT_EQ(pilot->weapon, c.chosen);
  }
}

TEST_F(WeaponChoice, TheRuleScoresItsItemAndOnlyFourItemsHaveRules) {
  // The rule's score multiplies the weight, so item 1 gets 1 * 0.5 and loses to 0.625. Only this
  // rule has a score routine, hence the single recorded call.
  const auto& scores = Stub(RuleScore(kRuleScore), [](auto...) { return F32(0.5f); });
  Rule(1)->score = RuleScore(kRuleScore);
  Rule(0)->weight = 0.625f;  // above 1 * 0.5
  SelectPilotWeapon();
  EXPECT_EQ(pilot->weapon, 0);
  EXPECT_THAT(scores, ElementsAre(FieldsAre(Rule(1), Item(1), Rule(1).As<u8>(0x30))));

  // A fifth item has no rule of its own: what lies past the rules is never taken for one.
  machine->spec->weapon_slot_count = 5;
  // A weight of 50 would beat everything if this memory were read as a rule.
  Rule(4)->weight = 50.0f;
  Rule(4)->highest_score = 50.0f;
  Rule(4)->score = RuleScore(0x2000);
  const auto& usable = Stub(IsWeaponItemUsable, [](Ptr<WeaponItem>) { return 1; });
  SelectPilotWeapon();
  // The count shows that the search stops after four items, even with five slots and all of them
  // usable.
  EXPECT_EQ(usable.size(), 4u);
  EXPECT_EQ(pilot->weapon, 2);  // the first of the full weights
}

// Follows one change through its stages, and the order of the calls matters, as each uses the
// counters left by the one before. Item 1 is the better one throughout; only the hold delays it.
TEST_F(WeaponChoice, TheHoldKeepsTheChoiceAndTheChangeButtonIsTappedOnAlternateFrames) {
  Rule(1)->weight = 2.0f;
  Rule(1)->hold = 40;
  Rule(1)->duration = 90;
  // Three frames are fewer than the hold of four, so the better item has to wait.
  pilot->weapon_frames = 3;
  pilot->weapon_hold = 4;
  SelectPilotWeapon();
  EXPECT_EQ(pilot->weapon, 0);         // held
  EXPECT_EQ(pilot->weapon_frames, 4);  // the machine has it selected and in use

  pilot->weapon_frames = 4;
  SelectPilotWeapon();
  EXPECT_EQ(pilot->weapon, 1);
  // The machine still has slot 0 selected, so the button goes down in the same call that makes the
  // choice. The frame count restarts, and the hold and duration come from the new item's rule.
  EXPECT_EQ(pilot->pad, u32(kButtonTriangle));
  EXPECT_EQ(pilot->weapon_frames, 0);
  EXPECT_EQ(pilot->weapon_hold, 40);
  EXPECT_EQ(pilot->weapon_duration, 90);

  // The previous frame had it pressed: not this one.
  pilot->previous_pad = pilot->pad;
  // The pad is cleared by hand between calls, so a zero afterwards means that the routine added no
  // press. The release is needed because a button held down would not count as a second tap.
  pilot->pad = 0;
  SelectPilotWeapon();
  EXPECT_EQ(pilot->pad, 0u);
  machine->selected_weapon_slot = 1;
  SelectPilotWeapon();
  EXPECT_EQ(pilot->weapon_frames, 0);  // selected, not yet in use
  machine->weapon_slot = 1;
  SelectPilotWeapon();
  EXPECT_EQ(pilot->weapon_frames, 1);
}

// The timer and the status flag each block an energy item on their own, so both must be clear. An
// item without the flag ignores them, as the last check shows with the status still locked.
TEST_F(WeaponChoice, EnergyItemsAreUsableOnlyWhileTheEnergyIsNotLocked) {
  const Ptr<WeaponItem> item = Item(0);
  EXPECT_EQ(IsWeaponItemUsable(item), 1);
  item->flags = WeaponItem::kRoundsCostEnergy;
  machine->energy_lock_timer = 1;
  EXPECT_EQ(IsWeaponItemUsable(item), 0);
  machine->energy_lock_timer = 0;
  EXPECT_EQ(IsWeaponItemUsable(item), 1);
  machine->status = MachineRecord::kEnergyLocked;
  EXPECT_EQ(IsWeaponItemUsable(item), 0);
  item->flags = 0;
  EXPECT_EQ(IsWeaponItemUsable(item), 1);
}

// A fixture of its own, because WeaponChoice replaces SetPilotWeapon, the routine under test here.
class WeaponBehaviours : public GameTest {
 public:
  const Ptr<AiPilotRecord> pilot = &AiPilotRecords[0];
  const Ptr<MachineRecord> machine = &PlayerRecords[1];
};

TEST_F(WeaponBehaviours, TheRulesEnabledDescriptorsBuildTheBehaviourList) {
  CurrentPilot = pilot;
  CurrentPilotMachine = machine;
  machine->spec->weapon_slot_count = 2;
  pilot->parameters = &PilotParameters[0];
  // The first, one middle and the last of the 32 are enabled, which shows that the whole array is
  // searched and gaps are skipped.
  const Ptr<PilotBehaviourDescriptor> descriptors = New<PilotBehaviourDescriptor>(32);
  descriptors[0]->enabled = 1;
  descriptors[0]->template_index = 3;
  descriptors[5]->enabled = 1;
  descriptors[5]->template_index = 0;
  descriptors[31]->enabled = 1;
  descriptors[31]->template_index = 7;
  const Ptr<PilotWeaponRule> rule = &pilot->weapon_rules[1];
  rule->descriptors = descriptors;
  rule->engagement_distance = 33.0f;
  // A stale count, which must be reset and not added to.
  pilot->behaviour_count = 9;
  // The template of index 0 is empty and builds nothing.
  const auto& builds =
      Stub(BuildBehaviourRecord, [](Ptr<PilotBehaviourEntry>, Ptr<PilotBehaviourTemplate> behaviour,
                                    Ptr<PilotBehaviourDescriptor>) {
        // Returning 0 for template 0 makes the second build fail, so its entry is not counted.
        return behaviour != Ptr<PilotBehaviourTemplate>(&PilotParameters[0]->templates[0]) ? 1 : 0;
      });
  SetPilotWeapon(1);
  const auto entry = [this](i32 i) { return Ptr<PilotBehaviourEntry>(&pilot->behaviours[i]); };
  const auto behaviour = [](i32 t) {
    return Ptr<PilotBehaviourTemplate>(&PilotParameters[0]->templates[t]);
  };
  // The third build gets entry 1 again, since the failed one did not use it up. The list stays
  // without gaps and ends with two entries from three builds.
  EXPECT_THAT(builds, ElementsAre(FieldsAre(entry(0), behaviour(3), Ptr(&descriptors[0])),
                                  FieldsAre(entry(1), behaviour(0), Ptr(&descriptors[5])),
                                  FieldsAre(entry(1), behaviour(7), Ptr(&descriptors[31]))));
  EXPECT_EQ(pilot->weapon, 1);
  EXPECT_EQ(pilot->behaviour_count, 2);
  EXPECT_EQ(HostFloat(pilot->engagement_distance), 33.0f);

  // An index beyond the items empties the list and builds nothing.
  pilot->engagement_distance = 1.0f;
  // Only indices 0 and 1 have items. The index is stored all the same, but the engagement distance
  // keeps its old value because no rule is read.
  SetPilotWeapon(2);
  EXPECT_EQ(pilot->weapon, 2);
  EXPECT_EQ(pilot->behaviour_count, 0);
  EXPECT_EQ(builds.size(), 3u);
  EXPECT_EQ(HostFloat(pilot->engagement_distance), 1.0f);
}

}  // namespace
}  // namespace lifted
