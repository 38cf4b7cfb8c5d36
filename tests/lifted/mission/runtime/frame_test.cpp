/*
 * Drives one mission step at a time through MissionFrameUpdate and checks what it calls and how it
 * decides that a battle is over. Each test sets the mode, the player records and the outcome
 * fields, runs a step, and reads the verdict back from GameModeFlags. A match_state of 0 means the
 * battle still runs; missions end in 4 and versus battles in 5. Since that state outlives a step,
 * the table-driven tests must put it back to 0 before each case, or the end checks would be
 * skipped.
 */
#include <string>
#include <utility>
#include <vector>

#include "lifted/effects/mini/routines.h"
#include "lifted/effects/surfaces/routines.h"
#include "lifted/hud/message_box/routines.h"
#include "lifted/hud/widgets/routines.h"
#include "lifted/mission/runtime/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/records/mission.h"
#include "lifted/records/object.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::HasSubstr;
using testing::IsEmpty;

using Call = std::pair<std::string, u32>;

// Two made-up mission routines, where no routine of the game lies.
constexpr MissionRoutine kUpdateRoutine{0x1FF000};
constexpr MissionRoutine kDrawRoutine{0x1FF100};
constexpr i32 kMission = 37;

// Leaves only the step, the target check and the draw dispatch real, and stubs the rest. The
// tables get a routine for kMission alone, so MissionNumber must stay at that value. With two
// machines and two pad players there is no computer machine, and a result_side of 0xFF stands for
// a loser not yet decided.
class MissionFrameTest : public GameTest {
 protected:
  MissionFrameTest() {
    StubAllBut(MissionFrameUpdate, AreAllTargetsDown, MissionDrawDispatch);
    Stub(kUpdateRoutine);
    Stub(kDrawRoutine);
    MissionNumber = kMission;
    MissionUpdateTable[kMission] = kUpdateRoutine;
    MissionDrawTable[kMission] = kDrawRoutine;
    CurrentMission = New<u8>(0x40).As<MissionHeader>();
    ObjectPools[2] = New<ObjectRecord>(4);
    MachineCount = 2;
    PadPlayerCount = 2;
    GameModeFlags->result_side = 0xFF;
  }

  // Pairs each stub's name with its return address, so that two calls of the same routine from
  // different places can be told apart. The message and HUD tests rely on this to see which branch
  // ran.
  std::vector<Call> CallList() const {
    std::vector<Call> calls;
    for (const StubCall& call : stub_calls()) calls.emplace_back(call.name, call.return_address);
    return calls;
  }

  // These references are bound before the constructor body runs, so the three stubs already exist
  // when StubAllBut is called. They give the tests the arguments, which CallList leaves out.
  const Calls<i32>& messages = Stub(MessageBoxOpen);
  const Calls<i32>& elements = Stub(HudEnableElement);
  const Calls<i32, i32>& resets = Stub(HudReset);
};

TEST_F(MissionFrameTest, AStepRunsTheMissionsOwnRoutineThenThePassesInTheGamesOrder) {
  MissionFrameUpdate();
  // The return addresses rise down the list, so the order checked here is also the order of the
  // calls in the routine's own code.
  const std::vector<Call> expected = {
      {"F_001FF000", 0x166914},
      {"UpdateMissionObjectMatrices", 0x16691C},
      {"UpdateObjectDestruction", 0x166924},
      {"UpdateAttachedEmitters", 0x16692C},
      {"TickSurfaceEffects", 0x166934},
      {"UpdateMiniEffects", 0x166944},
  };
  EXPECT_EQ(CallList(), expected);
  EXPECT_EQ(AllTargetsDownFlag, 1);  // no targets and no computer machines
}

// Neither planted word has a stub or a routine behind it. The stop text must name the table as
// well as the word, because the two tables are read by different dispatchers; a null entry is
// reported in the same way, as 0x00000000.
TEST_F(MissionFrameTest, ATableWordThatIsNoRoutineStopsTheRunByTableAndWord) {
  MissionUpdateTable[kMission] = MissionRoutine(0x1FF200);
  EXPECT_THAT(StopTextOf([] { MissionFrameUpdate(); }),
              HasSubstr("a word of MissionUpdateTable that is no routine (0x001FF200)"));
  MissionDrawTable[kMission] = nullptr;
  EXPECT_THAT(StopTextOf([] { MissionDrawDispatch(); }),
              HasSubstr("a word of MissionDrawTable that is no routine (0x00000000)"));
}

TEST_F(MissionFrameTest, TheDrawDispatchDrawsTheMissionThenTheSurfaceEffects) {
  u32 handler_sp = 0;
  // The stack pointer has to be sampled inside the stub, while the handler is being called. If the
  // dispatch still held a frame at that moment, the value would be lower than the caller's.
  Stub(RunSurfaceEffectHandlers, [&] { handler_sp = context.Word(reg::sp); });
  const u32 caller_sp = context.Word(reg::sp);
  MissionDrawDispatch();
  EXPECT_EQ(CallList()[0], (Call{"F_001FF100", 0x168388}));
  EXPECT_EQ(CallList().at(1).first, "RunSurfaceEffectHandlers");
  EXPECT_EQ(handler_sp, caller_sp);  // no frame of the dispatch's own lies between
}

TEST_F(MissionFrameTest, AllTargetsAreDownOnlyWhenEveryTargetAndComputerMachineIs) {
  struct Case {
    u16 target_flags[2];
    u16 machine_flags[3];
    i32 expected;
  };
  constexpr u16 kDown = ObjectRecord::kFinished;
  constexpr u16 kUp = 0x0001;  // another flag alone
  // Only the kFinished bit counts, so kDown | kUp is down as well. With one pad player the
  // computer machines start at index 1: the first row passes although machine 0 is up, while the
  // third fails on machine 2 alone. The stored flag and the direct call must agree.
  const Case cases[] = {
      {{kDown, kDown}, {kUp, kDown, kDown}, 1},  // machine 0 is the player's
      {{kDown, kUp}, {kDown, kDown, kDown}, 0},
      {{kDown, kDown}, {kDown, kDown, kUp}, 0},
      {{kDown, kDown | kUp}, {kUp, kDown, kDown | kUp}, 1},
  };
  CurrentMission->object_counts[2] = 2;
  MachineCount = 3;
  PadPlayerCount = 1;
  for (const Case& c : cases) {
    for (i32 k = 0; k < 2; ++k) ObjectPools[2].Load()[k]->flags = c.target_flags[k];
    for (i32 j = 0; j < 3; ++j) MachineObjects[j]->flags = c.machine_flags[j];
    MissionFrameUpdate();
    EXPECT_EQ(AllTargetsDownFlag, c.expected);
    EXPECT_EQ(AreAllTargetsDown(), c.expected);
  }
}

// Mode 0: one player's machine under the mission's rules.
TEST_F(MissionFrameTest, AMissionEndsByThePlayersMachineOrByTheOutcome) {
  // The player's machine is out when withdrawn is set or the condition is 2; a condition of 1 ends
  // nothing. Being out comes before the mission's outcome: "destroyed" enters with outcome 1 and
  // leaves with 2. While input is locked no end follows, yet the outcome of 1 is still put back to
  // 0. A choice by menu gets its message through both the guard and the quiet flag, and turns an
  // abort from 3 into 2.
  struct Case {
    const char* what;
    u8 withdrawn;
    u16 condition;
    i8 input_locked;
    u8 by_menu;
    u8 no_messages;
    bool guard;  // the failure messages are held back
    i8 outcome;
    i8 end_state;
    i8 final_outcome;
    u8 result_code;
    std::vector<Call> messages;
  };
  const Case cases[] = {
      {"withdrawn", 1, 0, 0, 0, 0, false, 0, 4, 2, 0, {{"MessageBoxOpen", 0x166B84}}},
      {"withdrawn, by menu", 1, 2, 0, 1, 0, true, 7, 4, 2, 0, {{"MessageBoxOpen", 0x166B0C}}},
      {"withdrawn, held back", 1, 0, 0, 0, 0, true, 0, 4, 2, 0, {}},
      {"destroyed", 0, 2, 0, 0, 0, false, 1, 4, 2, 0, {{"MessageBoxOpen", 0x166B84}}},
      {"destroyed, held back", 0, 2, 0, 0, 0, true, 1, 4, 2, 0, {}},
      {"destroyed while locked", 0, 2, 1, 0, 0, false, 0, 0, 0, 0, {}},
      {"targets met", 0, 0, 0, 0, 0, false, 1, 4, 1, 0, {{"MessageBoxOpen", 0x166BB8}}},
      {"targets met, quietly", 0, 0, 0, 0, 1, false, 1, 4, 1, 0, {}},
      {"aborted", 0, 0, 0, 0, 0, false, 3, 4, 3, 0, {{"MessageBoxOpen", 0x166BF8}}},
      {"aborted, quietly", 0, 0, 0, 0, 1, false, 3, 4, 3, 0, {}},
      {"aborted by menu", 0, 0, 0, 1, 1, false, 3, 4, 2, 0, {{"MessageBoxOpen", 0x166BDC}}},
      {"finished", 0, 1, 0, 0, 0, false, 7, 0, 7, 7, {}},
      {"finished otherwise", 0, 0, 0, 0, 0, false, 4, 0, 4, 4, {}},
      {"running", 0, 0, 0, 0, 0, false, 5, 0, 5, 0, {}},
  };
  // Message numbers in the order of the cases. A 0 marks a case without a message and is not
  // compared, so a new case needs an entry here too.
  const i32 numbers[] = {3, 16, 0, 4, 0, 0, 13, 0, 2, 0, 15, 0, 0, 0};
  i32 index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameModeFlags->match_state = 0;
    GameModeFlags->fade_timer = 9;
    GameModeFlags->result_code = 0;
    GameModeFlags->input_locked = c.input_locked;
    GameModeFlags->chosen_by_menu_result_2 = c.by_menu;
    GameModeFlags->unk428 = c.no_messages;
    GameModeFlags->mission_outcome = c.outcome;
    UnkFadeFlag497DEB = c.guard ? 1 : 0;
    PlayerRecords[0]->withdrawn = c.withdrawn;
    PlayerRecords[0]->area_class = c.condition;
    ForgetStubCalls();
    // Taken after ForgetStubCalls, so the step's first message lies at this index whether or not
    // forgetting empties the list.
    const size_t opened = messages.size();

    MissionFrameUpdate();
    EXPECT_EQ(GameModeFlags->match_state, c.end_state);
    // The 9 planted above survives a step that ends nothing, which shows that the fade timer is
    // restarted only together with the end state.
    EXPECT_EQ(GameModeFlags->fade_timer, c.end_state == 0 ? 9 : 0);
    EXPECT_EQ(GameModeFlags->mission_outcome, c.final_outcome);
    EXPECT_EQ(GameModeFlags->result_code, c.result_code);
    std::vector<Call> shown;
    for (const Call& call : CallList()) {
      if (call.first == "MessageBoxOpen") shown.push_back(call);
    }
    EXPECT_EQ(shown, c.messages);
    if (!c.messages.empty()) EXPECT_EQ(std::get<0>(messages.at(opened)), numbers[index]);
    ++index;
  }
}

// This is the "destroyed, held back" case with one more word set: the guard alone keeps message 4
// away, and UnkFadeWord31A704 lets it through again.
TEST_F(MissionFrameTest, TheFailureMessagesPassTheGuardWhenItsHalfwordIsSet) {
  UnkFadeFlag497DEB = 1;
  UnkFadeWord31A704 = 1;
  PlayerRecords[0]->area_class = 2;
  MissionFrameUpdate();
  EXPECT_THAT(messages, ElementsAre(FieldsAre(4)));
}

// A withdrawn player would turn the outcome into 2 if the end were still being checked. It stays
// 7, and only the copy into result_code goes on.
TEST_F(MissionFrameTest, AfterTheEndAMissionStillCopiesAFinishedOutcomeAndChecksNothing) {
  GameModeFlags->match_state = 4;
  GameModeFlags->mission_outcome = 7;
  PlayerRecords[0]->withdrawn = 1;
  MissionFrameUpdate();
  EXPECT_EQ(GameModeFlags->result_code, 7);
  EXPECT_EQ(GameModeFlags->mission_outcome, 7);
  EXPECT_THAT(messages, IsEmpty());

  GameModeFlags->mode = GameMode::kSplitVersus;  // the copy is the mission's alone
  GameModeFlags->result_code = 0;
  MissionFrameUpdate();
  EXPECT_EQ(GameModeFlags->result_code, 0);
}

TEST_F(MissionFrameTest, ATwoPlayerMissionEndsWhenBothMachinesAreOutOrByTheOutcome) {
  struct Case {
    const char* what;
    u8 first_withdrawn;
    u16 second_condition;
    u8 by_menu;
    i8 outcome;
    i8 end_state;
    i8 final_outcome;
    u8 result_code;
    i32 rewards;
  };
  // Either kind of being out counts, so the first row mixes a withdrawn machine with one of
  // condition 2. Both rewards are cleared only there; one machine out changes nothing, and
  // "targets met" keeps the rewards although the second machine is out.
  const Case cases[] = {
      {"both out", 1, 2, 0, 0, 4, 1, 0, 0},        {"one out", 1, 0, 0, 0, 0, 0, 0, 1},
      {"targets met", 0, 2, 0, 1, 4, 1, 0, 1},     {"aborted", 0, 0, 0, 3, 4, 3, 0, 1},
      {"aborted by menu", 0, 0, 1, 3, 4, 2, 0, 1}, {"finished", 0, 0, 0, 4, 0, 4, 4, 1},
  };
  GameModeFlags->mode = GameMode::kSplitWithResults;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameModeFlags->match_state = 0;
    GameModeFlags->result_code = 0;
    GameModeFlags->reward_enabled[0] = 1;
    GameModeFlags->reward_enabled[1] = 1;
    GameModeFlags->chosen_by_menu_result_2 = c.by_menu;
    GameModeFlags->mission_outcome = c.outcome;
    PlayerRecords[0]->withdrawn = c.first_withdrawn;
    PlayerRecords[1]->area_class = c.second_condition;
    MissionFrameUpdate();
    EXPECT_EQ(GameModeFlags->match_state, c.end_state);
    EXPECT_EQ(GameModeFlags->mission_outcome, c.final_outcome);
    EXPECT_EQ(GameModeFlags->result_code, c.result_code);
    EXPECT_EQ(GameModeFlags->reward_enabled[0], c.rewards);
    EXPECT_EQ(GameModeFlags->reward_enabled[1], c.rewards);
  }
  EXPECT_THAT(messages, IsEmpty());
}

TEST_F(MissionFrameTest, AVersusLoserIsTheLastMachineOutOrTheLowerApAtTimeUp) {
  struct Case {
    const char* what;
    i32 timer;
    u8 withdrawn[3];
    u16 condition[3];
    i32 ap[2];
    u8 loser;
  };
  // While time is left, a machine that is out overwrites the result of those before it, so
  // machines 1 and 2 both out give 2. The first two both out also give 2, the value used for a
  // draw. At time up the AP alone decide, as signed numbers: -6 is lower than -5, so the second
  // machine loses although the first has withdrawn.
  const Case cases[] = {
      {"none out", 100, {0, 0, 0}, {0, 0, 0}, {10, 20}, 0xFF},
      {"first out", 100, {0, 0, 0}, {2, 0, 0}, {10, 20}, 0},
      {"second out", 100, {0, 1, 0}, {0, 0, 0}, {10, 20}, 1},
      {"both out", 100, {1, 0, 0}, {0, 2, 0}, {10, 20}, 2},
      {"a later machine wins", 100, {0, 1, 1}, {0, 0, 0}, {10, 20}, 2},
      {"third alone", 100, {0, 0, 0}, {0, 0, 2}, {10, 20}, 2},
      {"time up, second higher", 0, {0, 0, 0}, {0, 0, 0}, {10, 20}, 0},
      {"time up, second lower", 0, {1, 0, 0}, {0, 0, 0}, {-5, -6}, 1},
      {"time up, equal", 0, {0, 0, 0}, {0, 0, 0}, {7, 7}, 2},
  };
  GameModeFlags->mode = GameMode::kLinkVersus;
  MachineCount = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameModeFlags->match_state = 0;
    GameModeFlags->result_side = 0xFF;
    BattleTimer = c.timer;
    for (i32 i = 0; i < 3; ++i) {
      PlayerRecords[i]->withdrawn = c.withdrawn[i];
      PlayerRecords[i]->area_class = c.condition[i];
    }
    PlayerRecords[0]->ap = c.ap[0];
    PlayerRecords[1]->ap = c.ap[1];
    MissionFrameUpdate();
    EXPECT_EQ(GameModeFlags->result_side, c.loser);
    EXPECT_EQ(GameModeFlags->match_state, c.loser == 0xFF ? 0 : 5);
  }
}

TEST_F(MissionFrameTest, ADecidedVersusBattleEndsOnceWithItsModesActions) {
  struct Case {
    GameMode mode;
    i32 timer;
    u8 replay;
    u8 loser;
    u8 outcome_copy;
    u8 computer_won;
    std::vector<Call> calls;
  };
  // The computer duel resets the HUD from its own place in the code, and the other versus modes
  // share a second one. In both, the element is enabled only when the timer has reached 0.
  const Call reset_a{"HudReset", 0x166AB8}, enable_a{"HudEnableElement", 0x166ACC};
  const Call reset_b{"HudReset", 0x166D18}, enable_b{"HudEnableElement", 0x166D40};
  const Case cases[] = {
      {GameMode::kComputerDuel, 5, 0, 1, 0xEE, 1, {reset_a}},
      {GameMode::kComputerDuel, 0, 0, 0, 0xEE, 0, {reset_a, enable_a}},
      {GameMode::kLinkVersus, 0, 0, 2, 2, 0, {reset_b, enable_b}},
      {GameMode::kNetworkVersus, 5, 1, 1, 0xEE, 0, {reset_b}},
      {GameMode::kSplitVersus, 5, 0, 0, 0, 0, {reset_b}},
      {GameMode::kSplitVersus, 0, 1, 1, 0xEE, 0, {reset_b, enable_b}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(i32(c.mode));
    GameModeFlags->mode = c.mode;
    GameModeFlags->match_state = 0;
    GameModeFlags->fade_timer = 3;
    GameModeFlags->unk418 = 0;
    // 0xEE is no side, so finding it afterwards proves that the field was not written. That is
    // expected in the computer duel and during a replay.
    GameModeFlags->battle_outcome = 0xEE;
    GameModeFlags->replay = c.replay;
    GameModeFlags->result_side = c.loser;  // decided on entry
    BattleTimer = c.timer;
    ForgetStubCalls();
    MissionFrameUpdate();
    // The second step finds match_state at 5 and must add no further HUD calls.
    MissionFrameUpdate();
    std::vector<Call> hud;
    for (const Call& call : CallList()) {
      if (call.first.starts_with("Hud")) hud.push_back(call);
    }
    EXPECT_EQ(hud, c.calls);
    EXPECT_EQ(GameModeFlags->match_state, 5);
    EXPECT_EQ(GameModeFlags->fade_timer, 0);
    EXPECT_EQ(GameModeFlags->battle_outcome, c.outcome_copy);
    EXPECT_EQ(GameModeFlags->unk418, c.computer_won);
    EXPECT_EQ(GameModeFlags->result_side, c.loser);
  }
  for (const auto& element : elements) EXPECT_EQ(std::get<0>(element), 32);
}

// In mode 0 the same fields would end the mission with outcome 2, so this fails if an unlisted
// mode falls through to the mission's rules.
TEST_F(MissionFrameTest, AModeWithoutRulesChecksNothing) {
  GameModeFlags->mode = GameMode(6);
  PlayerRecords[0]->withdrawn = 1;
  GameModeFlags->mission_outcome = 7;
  MissionFrameUpdate();
  EXPECT_EQ(GameModeFlags->match_state, 0);
  EXPECT_EQ(GameModeFlags->result_code, 0);
}

}  // namespace
}  // namespace lifted
