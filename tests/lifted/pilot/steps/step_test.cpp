// A pilot's frame: the order of its decisions, its random chances and the shaping of its pad word.

#include "lifted/library/format/routines.h"
#include "lifted/library/stubs/routines.h"
#include "lifted/pilot/behaviour/routines.h"
#include "lifted/pilot/movement/routines.h"
#include "lifted/pilot/perception/routines.h"
#include "lifted/pilot/steps/routines.h"
#include "lifted/records/game_mode.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::ElementsAreArray;

class PilotStep : public GameTest {
 public:
  PilotStep() {
    // Of the frame's routines only the hands are left real.
    Stub(UpdateAiPilotPerception);
    Stub(SelectPilotBehaviour);
    Stub(SelectPilotWeapon);
    Stub(DodgeThreat);
    pilot->machine = machine;
    PadPlayerCount = 2;
    MachineCount = 4;
  }
  // The next draws, in order; a test fails on a draw more.
  void Draws(std::vector<i32> values) {
    draws_ = std::move(values);
    Stub(RandomNext, [this] {
      EXPECT_FALSE(draws_.empty()) << "a draw too many";
      if (draws_.empty()) return 0;
      const i32 next = draws_.front();
      draws_.erase(draws_.begin());
      return next;
    });
  }
  std::vector<i32> LeftOverDraws() const { return draws_; }

  const Ptr<AiPilotRecord> pilot = &AiPilotRecords[1];
  const Ptr<MachineRecord> machine = &PlayerRecords[3];

 private:
  std::vector<i32> draws_;
};

TEST_F(PilotStep, AFrameRunsTheDecisionsInOrderAndTheDriftOnlyOnItsChance) {
  const auto& targets = Stub(
      ChoosePilotTarget, [](Ptr<MachineRecord>) { return Ptr<MachineRecord>(&PlayerRecords[1]); });
  Stub(DriftPilotTraits);
  Stub(RunPilotBehaviour);
  Stub(RunPilotTask);
  Stub(RunPilotWeaponRoutine);
  Stub(RunPilotSubTask);
  StubPending();
  pilot->drift_chance = 0.5f;
  struct Frame {
    u32 counter;
    std::vector<i32> draws;
    bool target;
    bool drift;
  };
  // 0x7FFF / 65536 is just below the chance; 0x8000 is the chance itself, which does not pass.
  for (const Frame& f : {Frame{300, {0x37FFF}, true, true}, Frame{360, {0x8000}, false, false},
                         Frame{200, {}, true, false}, Frame{420, {0x7FFF}, false, true}}) {
    SCOPED_TRACE(f.counter);
    ForgetStubCalls();
    CurrentPilotTarget = &PlayerRecords[0];
    BattleFrameCounter = f.counter;
    Draws(f.draws);
    AiPilotStep(1);
    EXPECT_TRUE(LeftOverDraws().empty());
    std::vector<std::string> expected;
    if (f.target) expected.push_back("ChoosePilotTarget");
    expected.push_back("UpdateAiPilotPerception");
    if (!f.draws.empty()) expected.push_back("RandomNext");
    if (f.drift) expected.push_back("DriftPilotTraits");
    for (const char* name :
         {"SelectPilotBehaviour", "SelectPilotWeapon", "RunPilotBehaviour", "DodgeThreat",
          "RunPilotTask", "RunPilotWeaponRoutine", "RunPilotSubTask"}) {
      expected.push_back(name);
    }
    // The empty routine after the behaviour is left out.
    std::vector<std::string> names = StubCallNames();
    std::erase(names, "EmptyFunction");
    EXPECT_EQ(names, expected);
    EXPECT_EQ(CurrentPilotTarget.Load().address,
              Ptr<MachineRecord>(f.target ? &PlayerRecords[1] : &PlayerRecords[0]).address);
    EXPECT_EQ(CurrentPilot.Load(), pilot);
    EXPECT_EQ(CurrentPilotMachine.Load(), machine);
  }
  EXPECT_THAT(targets, ElementsAre(FieldsAre(machine), FieldsAre(machine)));
}

TEST_F(PilotStep, AHeldMachineStillChoosesItsTargetButGetsNoButtons) {
  const auto& targets = Stub(ChoosePilotTarget);
  StubPending();
  BattleFrameCounter = 100;
  pilot->pad = 0x1234;
  machine->controls_locked = 0x80;
  EXPECT_EQ(AiPilotStep(1), 0u);
  EXPECT_EQ(targets.size(), 1u);
  EXPECT_EQ(pilot->pad, 0x1234u);
  EXPECT_EQ(pilot->previous_pad, 0u);
  EXPECT_THAT(StubCallNames(), ElementsAre("ChoosePilotTarget"));
}

TEST_F(PilotStep, ShapedGroupsGoThroughTheirSequencersAndTheRestPassesAtOnce) {
  StubPending();
  BattleFrameCounter = 1;
  pilot->frame_flags = 0x7;
  pilot->behaviour = 5;
  // The decisions of the frame: every group's button, and some that no group shapes.
  Stub(SelectPilotBehaviour, [this] {
    EXPECT_EQ(pilot->frame_flags & 0x7, 0u);
    EXPECT_EQ(pilot->behaviour, 5);  // the flag word reaches over it and is stored back whole
    pilot->pad |= 0x1FDF1u;
  });
  const u32 first = AiPilotStep(1);
  EXPECT_EQ(first, 0x10001u | kButtonL2 | kButtonTriangle);
  EXPECT_EQ(pilot->pad, first);
  const u32 second = AiPilotStep(1);
  EXPECT_EQ(second, 0x1FDF1u);  // sequencers without delays: a fresh ring plays frame 0 in frame 1
  EXPECT_EQ(pilot->previous_pad, first);
  for (const i32 n : {0, 2, 3, 4, 5}) EXPECT_EQ(pilot->sequencers[n]->state, 2) << n;
  EXPECT_EQ(pilot->sequencers[1]->state, 0);  // never stepped
  EXPECT_EQ(pilot->sequencers[0]->buttons, 0x0C50);
  EXPECT_EQ(pilot->sequencers[2]->buttons, 0x00A0);
}

TEST_F(PilotStep, ABehaviourThatAsksForNoDodgeSkipsItThatFrame) {
  StubPending();
  BattleFrameCounter = 7;
  Stub(SelectPilotBehaviour, [this] { pilot->frame_flags |= AiPilotRecord::kSkipDodge; });
  AiPilotStep(1);
  EXPECT_EQ(std::ranges::count(StubCallNames(), "DodgeThreat"), 0);
  Stub(SelectPilotBehaviour);
  AiPilotStep(1);
  EXPECT_EQ(std::ranges::count(StubCallNames(), "DodgeThreat"), 1);
}

class TargetChoice : public PilotStep {
 public:
  TargetChoice() {
    TargetSearchStart = GuestFloat(1.0e9);
    ExtraTargetReach = 50.0f;
    machine->position->Set(0.0f, 0.0f, 0.0f);
    for (i32 j = 0; j < 3; ++j) PlayerRecords[j]->ap = 100;
  }
  u32 Choose() { return ChoosePilotTarget(machine).address; }
  static u32 Player(i32 j) { return Ptr<MachineRecord>(&PlayerRecords[j]).address; }
};

TEST_F(TargetChoice, TheNearestHumanMachineStillInTheFightIsChosen) {
  PadPlayerCount = 3;
  PlayerRecords[0]->position->Set(30.0f, 0.0f, 0.0f);
  PlayerRecords[1]->position->Set(0.0f, 10.0f, 0.0f);
  PlayerRecords[2]->position->Set(0.0f, 0.0f, -20.0f);
  EXPECT_EQ(Choose(), Player(1));
  PlayerRecords[1]->withdrawn = 1;
  EXPECT_EQ(Choose(), Player(2));
  PlayerRecords[2]->ap = 0;
  EXPECT_EQ(Choose(), Player(0));
  PlayerRecords[0]->ap = 0;
  EXPECT_EQ(Choose(), Player(0));  // nobody left: player 0 all the same

  // Of equal distances the lower player; a computer's machine is never a candidate.
  PlayerRecords[0]->ap = 100;
  PlayerRecords[2]->ap = 100;
  PlayerRecords[2]->position->Set(-30.0f, 0.0f, 0.0f);
  EXPECT_EQ(Choose(), Player(0));
  PadPlayerCount = 2;
  PlayerRecords[1]->withdrawn = 0;
  PlayerRecords[1]->position->Set(0.0f, 0.0f, 40.0f);
  EXPECT_EQ(Choose(), Player(0));
  PlayerRecords[3]->ap = 100;
  EXPECT_EQ(Choose(), Player(0));
}

TEST_F(TargetChoice, TheExtraTargetIsTakenByChanceTheMoreOftenTheFartherItIs) {
  PlayerRecords[0]->position->Set(3.0f, 0.0f, 0.0f);
  PlayerRecords[1]->ap = 0;
  const Ptr<MachineRecord> extra = &ExtraMachineRecord;
  extra->object = New<ObjectRecord>();
  extra->position->Set(0.0f, 6.0f, 8.0f);  // 100 away squared: kept by a draw below one half
  FurtherMachine = extra;
  Draws({0x8001, 0x7FFF, 0x18000});
  EXPECT_EQ(Choose(), extra.address);
  EXPECT_EQ(Choose(), Player(0));
  EXPECT_EQ(Choose(), Player(0));  // equal: not below
  EXPECT_TRUE(LeftOverDraws().empty());

  // Near enough for the ratio to reach one, it is never taken; a finished object, never looked at.
  extra->position->Set(0.0f, 0.0f, 5.0f);
  Draws({0xFFFF});
  EXPECT_EQ(Choose(), Player(0));
  extra->object->flags = ObjectRecord::kFinished;
  Draws({});
  EXPECT_EQ(Choose(), Player(0));
}

TEST_F(PilotStep, TraitsDriftByADrawWithinTheirSpreadsEitherWay) {
  CurrentPilot = pilot;
  PlantFloats(pilot->traits, {1.0, 2.0, 3.0, 4.0});
  PlantFloats(pilot->trait_spreads, {0.5, 0.0, 1.0, 2.0});
  Draws({0x10000, 0x8000, 0xC000, 0xFFFF});
  DriftPilotTraits();
  EXPECT_TRUE(LeftOverDraws().empty());
  EXPECT_THAT(HostFloats(pilot->traits), ElementsAre(0.5f, 2.0f, 3.5f, 6.0f - 0x1p-14f));
}

}  // namespace
}  // namespace lifted
