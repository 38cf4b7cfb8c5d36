// The rules of a pilot's weapon items: their set-up from the rule data, and the shared helpers.

#include "lifted/pilot/behaviour/routines.h"
#include "lifted/pilot/weapons/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Rule, template and item all use slot 1, so code that reached for slot 0 would be noticed. The
// range of 200 and the factor of 0.9 put the cap on the engagement distance at 180.
class WeaponTactics : public GameTest {
 public:
  WeaponTactics() {
    CurrentPilot = pilot;
    // A made-up code address: the set-up calls through the table, and a stub at the same address
    // catches the call.
    HandlerInstallTable[3] = TacticInstaller(0x1000);
    EngagementReachFactor = 0.9f;
    item->range = 200.0f;
  }
  const Ptr<AiPilotRecord> pilot = &AiPilotRecords[0];
  const Ptr<PilotWeaponRule> rule = &pilot->weapon_rules[1];
  const Ptr<PilotWeaponRuleTemplate> tactic = &PilotParameters[0]->weapon_templates[1];
  const Ptr<WeaponItem> item = &PlayerRecords[1]->spec->weapon_items[1];
};

// Percentages become fractions, contradictory limits are raised to agree, and zero fields get
// defaults. The installer chosen by the kind is called last in the chain of results: its 7 is what
// the set-up returns.
TEST_F(WeaponTactics, TheRuleIsFilledAndItsHandlersInstalledByKind) {
  const auto& installs = Stub(TacticInstaller(0x1000), [](auto...) { return 7; });
  tactic->handler_kind = 3;
  tactic->weight_percent = 50;
  tactic->lowest_percent = 60;
  tactic->highest_percent = 40;
  tactic->hold = 30;
  tactic->duration = 20;
  tactic->fire_percent = 30;
  tactic->second_fire_percent = 100;
  tactic->gain_percent = -25;
  item->reload_wait = 3;
  EXPECT_EQ(SetupWeaponTactic(rule, tactic, item), 7);
  // The third argument is the rule's own work area, 0x30 bytes into the rule.
  EXPECT_THAT(installs, ElementsAre(FieldsAre(rule, tactic, rule.As<u8>(0x30))));
  // The lower limit of 60 wins over the smaller upper one; likewise the duration of 20 is raised
  // to the hold of 30.
  EXPECT_EQ(tactic->highest_percent, 60);  // mended in the data too
  EXPECT_EQ(tactic->duration, 30);
  EXPECT_EQ(tactic->aim_degrees, 30);
  EXPECT_EQ(tactic->second_aim_degrees, 30);
  EXPECT_EQ(HostFloat(rule->weight), 0.5f);
  EXPECT_EQ(HostFloat(rule->base_weight), 0.5f);
  EXPECT_FLOAT_EQ(HostFloat(rule->lowest_score), 0.6f);
  EXPECT_FLOAT_EQ(HostFloat(rule->highest_score), 0.6f);
  EXPECT_FLOAT_EQ(HostFloat(rule->fire_chance), 0.2f);   // 0.3 over 3, twice
  EXPECT_EQ(HostFloat(rule->second_fire_chance), 1.0f);  // full chances stay
  EXPECT_EQ(HostFloat(rule->gain), -0.25f);
  EXPECT_EQ(HostFloat(rule->engagement_distance), 150.0f);  // three quarters of the reach
  EXPECT_EQ(rule->hold, 30);
  EXPECT_EQ(rule->duration, 30);
  EXPECT_EQ(rule->item.Load(), item);
  EXPECT_EQ(rule->tactic.Load(), tactic);

  // A distance of its own, capped by the reach; a divisor of nothing leaves the chance.
  tactic->engagement_distance = 250;
  item->reload_wait = 0;
  SetupWeaponTactic(rule, tactic, item);
  EXPECT_FLOAT_EQ(HostFloat(rule->engagement_distance), 180.0f);
  EXPECT_FLOAT_EQ(HostFloat(rule->fire_chance), 0.3f);
  // Only a zero angle is replaced by 30; one that is set stays.
  tactic->aim_degrees = 12;
  SetupWeaponTactic(rule, tactic, item);
  EXPECT_EQ(tactic->aim_degrees, 12);
}

// Without a kind of the rule's own, the item's class chooses it; a special group's ids outside the
// game's table take kind 8, and those in it follow the table's word.
TEST_F(WeaponTactics, TheHandlerKindFollowsTheItemWhenTheRuleLeavesItOpen) {
  struct Case {
    u8 group, weapon_class;
    i32 id, kind;
  };
  // Class 7 falls back to kind 1. In group 3 the class makes no difference, and ids 115 and 123
  // lie just outside the table, which runs from 116 to 122.
  for (const Case& c : {Case{0, 0, 1, 1}, Case{6, 1, 1, 2}, Case{0, 2, 1, 3}, Case{0, 7, 1, 1},
                        Case{3, 0, 100, 8}, Case{3, 1, 123, 8}, Case{3, 2, 115, 8}}) {
    item->kind = c.group;
    item->weapon_class = c.weapon_class;
    item->id = c.id;
    EXPECT_EQ(DefaultHandlerKind(item, 0), c.kind) << int{c.group} << " " << c.id;
  }
  const auto& cases = Stub(Fn<i32(Ptr<WeaponItem>, i32)>(0x2000), [](auto...) { return 6; });
  // The table holds code addresses indexed by id less 116, so this fills its last entry. The
  // handler stubbed there receives the item and the second argument, and its 6 is returned as the
  // kind.
  SpecialItemKindCases[122 - 116] = 0x2000;
  item->kind = 3;
  item->id = 122;
  EXPECT_EQ(DefaultHandlerKind(item, 0), 6);
  EXPECT_THAT(cases, ElementsAre(FieldsAre(item, 0)));
}

// With a reach of 200 the best distance is 150. The weight falls faster beyond it than before it:
// 50 too far costs 0.375, while 150 too near costs 0.25. At twice the reach 0.25 is still left.
TEST_F(WeaponTactics, TheRangeWeightIsBestAtThreeQuartersOfTheReach) {
  struct Case {
    double distance, weight;
  };
  for (const Case& c : {Case{150, 1.0}, Case{0, 0.75}, Case{400, 0.25}, Case{200, 0.625}}) {
    pilot->target_distance = GuestFloat(c.distance);
    EXPECT_NEAR(HostFloat(WeaponRangeWeight(item)), c.weight, 1e-6) << c.distance;
  }
}

// The least count is required first: 9 frames fail even with a still target at distance 0. After
// that one of three is enough: a count past the sure one, 30 still frames, or a distance of at
// most 100.
TEST_F(WeaponTactics, TheLockGateWantsALongLockOrAStillOrNearTarget) {
  tactic->least_lock_frames = 10;
  tactic->sure_lock_frames = 60;
  tactic->still_frames = 30;
  tactic->lock_distance = 100;
  pilot->target_distance = 150.0f;
  struct Case {
    u16 lock, still;
    double distance;
    i32 open;
  };
  for (const Case& c : {Case{9, 100, 0, 0}, Case{61, 0, 500, 1}, Case{10, 30, 500, 1},
                        Case{10, 29, 100, 1}, Case{10, 29, 100.5, 0}}) {
    rule->lock_frames = c.lock;
    pilot->still_frames = c.still;
    pilot->target_distance = GuestFloat(c.distance);
    EXPECT_EQ(LockFireGate(rule, tactic), c.open) << c.lock << ", " << c.still;
  }
}

TEST_F(WeaponTactics, TheEmptyInstallerLeavesNoHandlers) {
  // Nonzero handlers are planted first, so the zeros below prove that the installer cleared them.
  rule->routine = PilotWeaponRoutine(0x1234);
  rule->score = decltype(rule->score.Load())(0x5678);
  EXPECT_EQ(ClearTacticHandlers(rule, tactic, rule->parameters), 0);
  EXPECT_EQ(rule->routine.Load().pc, 0u);
  EXPECT_EQ(rule->score.Load().pc, 0u);
}

TEST_F(WeaponTactics, EachInstallerGivesItsPairOfHandlers) {
  // The window or cone installer is not handed a machine, yet its choice depends on a flag in this
  // machine's spec, so the current machine must be set before the loop.
  CurrentPilotMachine = &PlayerRecords[1];
  struct Case {
    TacticInstaller install;
    u32 fire, weight;
  };
  for (const Case& c :
       {Case{InstallSpacedChanceFire, 0x13DD08, 0x13DDD0},
        Case{InstallChanceFireA, 0x13DE30, 0x13DEA8}, Case{InstallChanceFireB, 0x13DEE8, 0x13DF60},
        Case{InstallReversingFire, 0x13DFA0, 0x13E188},
        Case{InstallOffAxisFire, 0x13E1C8, 0x13E2C0},
        Case{InstallWindowOrConeFire, 0x13D6A8, 0x13D960}}) {
    // A marker in the work area: these installers must not initialise it, unlike the burst
    // installer, which resets its counts there.
    rule->parameters[0] = 5;
    c.install(rule, tactic, rule->parameters);
    EXPECT_EQ(rule->routine.Load().pc, c.fire);
    EXPECT_EQ(rule->score.Load().pc, c.weight);
    EXPECT_EQ(rule->parameters[0], 5);  // the work area is left alone
  }
  // The same installer now gives the other pair, so the choice is made when it is called and a
  // later change of the flag needs a new install.
  PlayerRecords[1]->spec->flags = 0x20000;
  InstallWindowOrConeFire(rule, tactic, rule->parameters);
  EXPECT_EQ(rule->routine.Load().pc, 0x13D980u);
  EXPECT_EQ(rule->score.Load().pc, 0x13DC00u);

  // Every weight is the range weight of the item it is given.
  const auto& ranges = Stub(WeaponRangeWeight, [](Ptr<WeaponItem>) { return F32(0.5f); });
  // Null for the rule and the work area shows that these two weights depend on the item alone.
  EXPECT_EQ(HostFloat(OffAxisFireWeight(nullptr, item, nullptr)), 0.5f);
  EXPECT_EQ(HostFloat(SightedConeFireWeight(nullptr, item, nullptr)), 0.5f);
  EXPECT_THAT(ranges, ElementsAre(FieldsAre(item), FieldsAre(item)));
  EXPECT_EQ(HostFloat(ConstantWeightOneAt179F10()), 1.0f);
}

}  // namespace
}  // namespace lifted
