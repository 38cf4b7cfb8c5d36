// The pilot's hands: what a sequencer decides frame by frame, and when it reaches the pad word.

#include <functional>
#include <set>

#include "lifted/pilot/steps/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

struct HandCase {
  const char* name;
  u16 press_delay;
  u16 release_delay;
  std::function<u32(i32 frame)> request;
  std::vector<std::pair<i32, u16>> pad;  // frames in which the pad word holds buttons, and which
};

class ButtonSequencers : public GameTest {
 public:
  // The buttons that each of `frames` frames plays into the pad word.
  std::vector<u16> Play(Ptr<ButtonSequencer> sequencer, const HandCase& c, i32 frames) {
    std::vector<u16> pad;
    for (i32 frame = 0; frame < frames; ++frame) {
      StepButtonSequencer(sequencer, c.request(frame));
      pad.push_back(u16(NextButtonStep(sequencer)));
    }
    return pad;
  }
};

TEST_F(ButtonSequencers, PressesAndReleasesComeAfterTheirDelaysAndSevenFramesOfLag) {
  const auto between = [](i32 from, i32 to, u32 buttons) {
    return [=](i32 frame) { return frame >= from && frame <= to ? buttons : 0u; };
  };
  std::vector<HandCase> cases = {
      // Pressed in frames 14-24 (two frames late, three frames long), played in 21-31.
      {"delays of 2 and 3", 2, 3, between(12, 21, 0x0010), {}},
      // A change straight into another set goes out for a frame, then waits its press delay.
      {"a held set changes",
       4,
       0,
       [](i32 frame) {
         return frame >= 12 && frame <= 19 ? 0x0400u : frame >= 20 && frame <= 29 ? 0x0800u : 0u;
       },
       {}},
      // The reader plays the first run once before it has gone round the ring.
      {"a run from frame 1", 0, 0, between(1, 5, 0x0010), {}},
      // Upper bits of the request word are not buttons.
      {"no delays", 0, 0, between(3, 4, 0x10040), {}},
  };
  for (i32 f = 21; f <= 31; ++f) cases[0].pad.emplace_back(f, 0x0010);
  for (i32 f = 16; f <= 19; ++f) cases[1].pad.emplace_back(f + 7, 0x0400);
  cases[1].pad.emplace_back(27, 0x0800);
  for (i32 f = 25; f <= 29; ++f) cases[1].pad.emplace_back(f + 7, 0x0800);
  cases[2].pad = {{1, 0x0010}, {9, 0x0010}, {10, 0x0010}, {11, 0x0010}, {12, 0x0010}};
  cases[3].pad = {{10, 0x0040}, {11, 0x0040}};

  for (const HandCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Ptr<ButtonSequencer> sequencer = New<ButtonSequencer>();
    sequencer->press_delay = c.press_delay;
    sequencer->release_delay = c.release_delay;
    const std::vector<u16> pad = Play(sequencer, c, 48);
    std::vector<u16> expected(48, 0);
    for (const auto& [frame, buttons] : c.pad) expected[frame] = buttons;
    EXPECT_EQ(pad, expected);
    EXPECT_LT(sequencer->read_place, 8);
    EXPECT_LT(sequencer->write_place, 8);
  }
}

TEST_F(ButtonSequencers, AnAlternatingOutputIsPlayedWithoutLoss) {
  const Ptr<ButtonSequencer> sequencer = New<ButtonSequencer>();
  const HandCase c{"alternating", 0, 0, [](i32 f) { return f >= 12 && f % 2 == 0 ? 0x20u : 0u; }};
  const std::vector<u16> pad = Play(sequencer, c, 40);
  for (i32 f = 19; f < 40; ++f) EXPECT_EQ(pad[f], f % 2 == 1 ? 0x20 : 0) << f;
}

TEST_F(ButtonSequencers, TheStepGivesTheCounterBeforeItsCountDown) {
  const Ptr<ButtonSequencer> sequencer = New<ButtonSequencer>();
  sequencer->press_delay = 2;
  std::vector<i32> results;
  for (i32 f = 0; f < 4; ++f) results.push_back(StepButtonSequencer(sequencer, 0x8000));
  EXPECT_THAT(results, ElementsAre(1, 0, -1, -1));
  EXPECT_EQ(sequencer->state, ButtonSequencer::kHeld);
  EXPECT_EQ(sequencer->buttons, 0x8000);

  // A state beyond the four passes the request straight through.
  sequencer->state = 4;
  StepButtonSequencer(sequencer, 0x2000);
  EXPECT_EQ(sequencer->state, 4);
  EXPECT_EQ(sequencer->ring[sequencer->write_place]->buttons, 0x2000);
}

TEST_F(ButtonSequencers, RecordingExtendsARunOrStartsTheNextPlaceRoundTheRing) {
  const Ptr<ButtonSequencer> sequencer = New<ButtonSequencer>();
  sequencer->write_place = 7;
  sequencer->ring[7]->buttons = 0x10;
  sequencer->ring[7]->frames = 3;
  RecordButtonStep(sequencer, 0x10);
  EXPECT_EQ(sequencer->ring[7]->frames, 4);
  RecordButtonStep(sequencer, 0x30020);
  EXPECT_EQ(sequencer->write_place, 0);
  EXPECT_EQ(sequencer->ring[0]->frames, 1);
  EXPECT_EQ(sequencer->ring[0]->buttons, 0x20);  // only the low half is recorded
  EXPECT_EQ(sequencer->ring[7]->frames, 4);

  sequencer->read_place = 7;
  EXPECT_EQ(NextButtonStep(sequencer), 0x10u);
  EXPECT_EQ(sequencer->read_place, 7);
  for (i32 i = 0; i < 3; ++i) NextButtonStep(sequencer);
  EXPECT_EQ(sequencer->ring[7]->frames, 0);
  EXPECT_EQ(sequencer->read_place, 0);
}

}  // namespace
}  // namespace lifted
