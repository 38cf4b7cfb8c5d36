// The choice of behaviour: scores from weights and stubbed factor routines, the hold, the stall
// penalty and the acceptance of a switch.

#include <map>

#include "lifted/pilot/behaviour/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Runs SelectPilotBehaviour on a pilot with two behaviour entries whose routines are stubs. The
// game reaches these routines through pointers in the entries, so the constants are only addresses
// to hang the stubs on. Each entry's score is its weight times the value in factors times any
// extra scores; the best one must then get past the hold and the accept routine before the pilot's
// behaviour changes. The pilot keeps its state between calls, so the order of calls within a test
// matters.
constexpr u32 kScore = 0x1000;
constexpr u32 kCurrentScore = 0x1100;
constexpr u32 kProgress = 0x1200;
constexpr u32 kAccept = 0x1300;
constexpr u32 kExtraScore = 0x1400;

using ScoreRoutine = Fn<F32(Ptr<PilotBehaviourEntry>, Ptr<u8>)>;

class BehaviourChoice : public GameTest {
 public:
  BehaviourChoice() {
    CurrentPilot = pilot;
    CurrentPilotMachine = machine;
    // -1 means no behaviour yet, so the first selection has nothing to hold or favour.
    pilot->behaviour = -1;
    pilot->behaviour_count = 2;
    for (i32 i = 0; i < 2; ++i) {
      const Ptr<PilotBehaviourEntry> entry = Entry(i);
      entry->weight = 1.0f;
      entry->score = ScoreRoutine(kScore);
      entry->current_score = ScoreRoutine(kCurrentScore);
    }
    const auto factor = [this](Ptr<PilotBehaviourEntry> entry, Ptr<u8>) {
      return GuestFloat(factors[Index(entry)]);
    };
    // Both score routines give the same factor, so a test need not care which of the two is called
    // for an entry.
    Stub(ScoreRoutine(kScore), factor);
    Stub(ScoreRoutine(kCurrentScore), factor);
  }
  Ptr<PilotBehaviourEntry> Entry(i32 i) const { return &pilot->behaviours[i]; }
  // Subtracting guest pointers counts in whole entries, which gives the index.
  i32 Index(Ptr<PilotBehaviourEntry> entry) const { return (entry - Entry(0)); }

  const Ptr<AiPilotRecord> pilot = &AiPilotRecords[0];
  const Ptr<MachineRecord> machine = &PlayerRecords[1];
  std::map<i32, double> factors = {{0, 1.0}, {1, 1.0}};
};

TEST_F(BehaviourChoice, AStrictlyGreaterScoreWinsAndTiesKeepTheFirst) {
  const Ptr<PilotBehaviourEntry> second = Entry(1);
  second->hold = 12;
  second->duration = 90;
  second->run_phase = 4;
  second->unk008 = 9;
  PlantFloats(second->traits, {0.1, 0.2, 0.3, 0.4});
  PlantFloats(second->trait_spreads, {0.5, 0.6, 0.7, 0.8});
  // Set to something other than 0, like run_phase and unk008 above, to show that a switch clears
  // it.
  pilot->stalled_frames = 7;
  factors = {{0, 0.5}, {1, 0.5}};
  SelectPilotBehaviour();
  EXPECT_EQ(pilot->behaviour, 0);

  pilot->behaviour = -1;
  factors = {{0, 0.5}, {1, 0.625}};
  SelectPilotBehaviour();
  EXPECT_EQ(pilot->behaviour, 1);
  EXPECT_EQ(pilot->behaviour_hold, 12);
  EXPECT_EQ(pilot->behaviour_duration, 90);
  EXPECT_EQ(pilot->behaviour_frames, 0);
  EXPECT_EQ(pilot->stalled_frames, 0);
  EXPECT_EQ(second->run_phase, 0);
  EXPECT_EQ(second->unk008, 0u);
  EXPECT_THAT(HostFloats(pilot->traits), ElementsAre(0.1f, 0.2f, 0.3f, 0.4f));
  EXPECT_THAT(HostFloats(pilot->trait_spreads), ElementsAre(0.5f, 0.6f, 0.7f, 0.8f));

  // Nothing scores above nothing: the first entry.
  pilot->behaviour = -1;
  // The last switch copied a hold of 12 into the pilot; it is cleared so that it cannot affect
  // this choice.
  pilot->behaviour_hold = 0;
  // The best score starts at 0 and must be beaten, so neither 0 nor -1 wins and index 0 is left.
  factors = {{0, 0.0}, {1, -1.0}};
  SelectPilotBehaviour();
  EXPECT_EQ(pilot->behaviour, 0);
}

TEST_F(BehaviourChoice, TheExtraScoresAreGivenTheirArgumentsAndMultiplyIn) {
  const Ptr<PilotScoreArguments> arguments = NewBytes(16).As<PilotScoreArguments>();
  const auto& extras = Stub(Fn<F32(Ptr<u32>)>(kExtraScore), [](Ptr<u32>) { return F32(2.0f); });
  Entry(1)->score_arguments = arguments;
  Entry(1)->first_extra_score = Fn<F32(Ptr<u32>)>(kExtraScore);
  Entry(1)->second_extra_score = Fn<F32(Ptr<u32>)>(kExtraScore);
  factors = {{0, 4.5}, {1, 1.0}};  // 1 * 2 * 2 is not above 4.5
  SelectPilotBehaviour();
  EXPECT_EQ(pilot->behaviour, 0);
  // Each extra routine gets the address of its own word in the argument block, at byte 8 and byte
  // 12. Entry 0 has no extra routines, so these two calls are all there are.
  EXPECT_THAT(extras,
              ElementsAre(FieldsAre(arguments.As<u32>(8)), FieldsAre(arguments.As<u32>(12))));
  pilot->behaviour = -1;
  // 0.875 * 4.5 falls just below the 4.0 of entry 1, where 4.5 was just above it.
  Entry(0)->weight = 0.875f;  // 3.9375
  SelectPilotBehaviour();
  EXPECT_EQ(pilot->behaviour, 1);
}

TEST_F(BehaviourChoice, TheCurrentBehaviourIsHeldForItsMinimumUnlessTheWinnerTakesOverAtOnce) {
  Entry(0)->hold = 3;
  SelectPilotBehaviour();
  ASSERT_EQ(pilot->behaviour, 0);
  factors = {{0, 1.0}, {1, 4.0}};  // well above any bonus for staying
  // The frame count is 0 after the switch and reaches 3 in this loop, which uses up the hold; the
  // next call is free to change.
  for (i32 frame = 1; frame <= 3; ++frame) {
    SelectPilotBehaviour();
    EXPECT_EQ(pilot->behaviour, 0) << frame;
    EXPECT_EQ(pilot->behaviour_frames, frame);
  }
  SelectPilotBehaviour();
  EXPECT_EQ(pilot->behaviour, 1);

  // A winner of kind 1 counts the current behaviour as run out: with a duration at least the
  // hold it switches at once.
  Entry(0)->kind = PilotBehaviourEntry::kTakesOverAtOnceA;
  Entry(1)->hold = 5;
  Entry(1)->duration = 5;
  factors = {{0, 8.0}, {1, 1.0}};
  SelectPilotBehaviour();
  EXPECT_EQ(pilot->behaviour, 0);
}

TEST_F(BehaviourChoice, ThePenaltyStartsAfterThirtyFramesWithoutProgress) {
  SelectPilotBehaviour();  // entry 0, with no duration: its bonus for staying is 1
  ASSERT_EQ(pilot->behaviour, 0);
  // Entry 1 scores 0.99, so entry 0 stays ahead until a penalty takes more than 0.01 off its 1.0.
  Entry(1)->weight = 0.99f;
  i32 progress = 0;
  // Movement is position minus previous position: (5 - 4, 0, 2 - 4) = (1, 0, -2).
  machine->position->Set(5.0f, 0.0f, 2.0f);
  machine->previous_position->Set(4.0f, 0.0f, 4.0f);
  std::vector<std::vector<float>> movements;
  Stub(Fn<i32(Ptr<PilotBehaviourEntry>, Ptr<Vec4>)>(kProgress),
       [&](Ptr<PilotBehaviourEntry> entry, Ptr<Vec4> movement) {
         EXPECT_EQ(entry, Entry(0));
         movements.push_back(HostFloats(movement, 3));
         return progress;
       });
  Entry(0)->progress = Fn<i32(Ptr<PilotBehaviourEntry>, Ptr<Vec4>)>(kProgress);
  for (i32 frame = 1; frame <= 30; ++frame) SelectPilotBehaviour();
  EXPECT_EQ(pilot->behaviour, 0);
  // A count of 30 carries no penalty yet; the first 1/60 comes off at 31.
  EXPECT_EQ(pilot->stalled_frames, 30);
  EXPECT_THAT(movements[0], ElementsAre(1.0f, 0.0f, -2.0f));

  // Progress clears the count; thirty-one frames without it, and 1 - 1/60 falls below 0.99.
  progress = 1;
  // One frame with progress sets the count back to 0, so the next thirty frames are free of
  // penalty again.
  SelectPilotBehaviour();
  EXPECT_EQ(pilot->stalled_frames, 0);
  progress = 0;
  for (i32 frame = 1; frame <= 30; ++frame) SelectPilotBehaviour();
  EXPECT_EQ(pilot->behaviour, 0);
  // The thirty-first stalled frame: 1 - 1/60 is about 0.983, below 0.99, so entry 1 wins, and the
  // switch clears the count.
  SelectPilotBehaviour();
  EXPECT_EQ(pilot->behaviour, 1);
  EXPECT_EQ(pilot->stalled_frames, 0);
}

TEST_F(BehaviourChoice, ARefusedSwitchScoresAgainAndAnEndlessRefusalKeepsTheBehaviour) {
  SelectPilotBehaviour();
  ASSERT_EQ(pilot->behaviour, 0);
  factors = {{0, 0.25}, {1, 4.0}};
  std::vector<i32> asked;
  i32 refusals = 1;
  const auto& accepts = Stub(Fn<i32(Ptr<PilotBehaviourEntry>, u32, Ptr<u8>)>(kAccept),
                             [&](Ptr<PilotBehaviourEntry> entry, u32, Ptr<u8>) {
                               asked.push_back(Index(entry));
                               // 0 refuses. With refusals at 1, the first question gets a no and
                               // the second a yes.
                               return refusals-- > 0 ? 0 : 1;
                             });
  for (i32 i = 0; i < 2; ++i) {
    Entry(i)->accept = Fn<i32(Ptr<PilotBehaviourEntry>, u32, Ptr<u8>)>(kAccept);
    Entry(i)->accept_argument = 0x70 + u32(i);
  }
  // After a refusal the best score stands, so the entry asked is the first again.
  SelectPilotBehaviour();
  // Entry 1 wins with 4.0 and is refused. In the second pass nothing beats the standing 4.0, so
  // entry 0 is asked; its yes lets in the winner already found, and the behaviour becomes 1.
  EXPECT_THAT(asked, ElementsAre(1, 0));
  // The accept routine gets the entry, the entry's own argument and the address of byte 0x50
  // within the entry.
  EXPECT_THAT(accepts[0], FieldsAre(Entry(1), 0x71u, Entry(1).As<u8>(0x50)));
  EXPECT_EQ(pilot->behaviour, 1);

  // Refused every time: the frame ends with the current behaviour kept.
  factors = {{0, 4.0}, {1, 0.25}};
  pilot->behaviour_frames = 0;
  // Far more refusals than the 32 questions one call will ask, so the limit ends the loop and not
  // a yes.
  refusals = 1000;
  asked.clear();
  SelectPilotBehaviour();
  EXPECT_EQ(asked.size(), 32u);
  EXPECT_EQ(pilot->behaviour, 1);
  // A frame without a switch still counts toward the current behaviour.
  EXPECT_EQ(pilot->behaviour_frames, 1);
}

TEST_F(BehaviourChoice, AnEmptyListCallsNothing) {
  pilot->behaviour_count = 0;
  pilot->behaviour = 0;
  SelectPilotBehaviour();
  EXPECT_TRUE(stub_calls().empty());
  // The frame is counted even when there are no entries to score.
  EXPECT_EQ(pilot->behaviour_frames, 1);
}

}  // namespace
}  // namespace lifted
