// The menus' controller reading over two made-up pads: hold counters, key repeat under several
// timings, the face buttons' single events, the chosen port, pads that are not ready and resets.
#include <vector>

#include "lifted/menu/frame/routines.h"
#include "lifted/menu/page_menus/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/pad.h"
#include "lifted/system/pads/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Feeds the menus' poll with pad readings that the tests write themselves, then checks what it
// leaves behind. The fixture stubs the pad calls so that a poll sees the fixture's own states and
// readings; a test sets buttons, polls, and looks at the event bits in MenuInputBlock and the
// per-port hold counters in MenuInputRecords. Counters carry over from one poll to the next, so a
// fresh press needs an earlier poll with the button up. The menu calls number the ports from 1,
// while the arrays here start at 0.
constexpr u16 kPadUp = 0x0010, kPadCross = 0x4000, kPadCircle = 0x2000, kPadTriangle = 0x1000,
              kPadSquare = 0x8000, kPadL3 = 0x0002, kPadStart = 0x0008, kPadR1 = 0x0800;
// Cross and circle are crossed over against the pad bits: triangle and square are their pad bit
// shifted up by 16, but circle's 0x2000 shifted that way would land on the cross event.
constexpr u64 kUpEvent = 0x10, kR1Event = 0x800, kTriangleEvent = 0x10000000,
              kCrossEvent = 0x20000000, kCircleEvent = 0x40000000, kSquareEvent = 0x80000000;
// The ten bits a poll owns: 4 to 7, 10, 11 and 28 to 31. Tests mask with it so that other bits in
// the word can't affect a comparison.
constexpr u64 kAllEvents = 0xF0000CF0;

class MenuInput : public GameTest {
 protected:
  MenuInput() {
    Stub(PadPoll);
    // The stubs look the arrays up at call time, so a test can change a pad's state or buttons
    // between two polls.
    Stub(PadGetSetupState, [this](i32 port, i32) { return states[port]; });
    Stub(PadGetReadBuffer, [this](i32 port, i32) { return readings[port].As<u8>(); });
    MenuSetInputPort(1);
    // One mask bit per timing entry, here entries 0 to 5. With -1 for both values the timing is
    // delay 20 and interval 10, which later tests count on.
    MenuSetRepeatTiming(0x3F, -1, -1);
  }

  // Polls `polls` times with these buttons held on the first pad, and gives the polls (counted
  // from 1) on which the event was set.
  std::vector<i32> PollsWith(u16 buttons, u64 event, i32 polls) {
    std::vector<i32> fired;
    // Nothing is released here before or after: the buttons stay held on return, and a counter
    // already running goes on. Callers poll once with no buttons first if they need poll 1 to be a
    // press.
    readings[0]->buttons = buttons;
    for (i32 n = 1; n <= polls; ++n) {
      MenuPollInput();
      if (MenuInputBlock[0]->all & event) fired.push_back(n);
    }
    return fired;
  }

  // 6 is a state in which the poll accepts the reading; the reset test uses 0xFF for a pad that is
  // not ready.
  u32 states[2] = {6, 6};
  Ptr<PadReading> readings[2] = {New<PadReading>(), New<PadReading>()};
};

struct RepeatCase {
  i64 delay, interval;
  std::vector<i32> polls;  // Of the first 50 with up held.
};

TEST_F(MenuInput, AHeldDirectionRepeatsAsItsTimingSays) {
  // A held counter runs 1 to 29 and then returns to 20, so polls 30 and 40 both count 20. With
  // delay 20 and interval 3 the counts 21, 24 and 27 are due, which gives polls 21, 24, 27, then
  // 31, 34, 37. A delay of 30 is never reached, and an interval of 0 never repeats, leaving only
  // the press.
  const std::vector<RepeatCase> cases = {
      {-1, -1, {1, 20, 30, 40, 50}},
      {20, 1, {1,  20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34,
               35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50}},
      {20, 3, {1, 21, 24, 27, 31, 34, 37, 41, 44, 47}},
      {25, 5, {1, 25, 35, 45}},
      {30, 10, {1}},
      {20, 0, {1}},
  };
  for (const RepeatCase& c : cases) {
    MenuSetRepeatTiming(1, c.delay, c.interval);
    // The release brings the counter back to zero; without it the next case would start in the
    // middle of a hold.
    readings[0]->buttons = 0;
    MenuPollInput();
    EXPECT_EQ(PollsWith(kPadUp, kUpEvent, 50), c.polls) << c.delay << ", " << c.interval;
  }
}

TEST_F(MenuInput, FaceButtonsReportOnlyTheirPressAndCrossAndCircleTradePlaces) {
  // Sixty polls take the counter through its return to 20 several times, so a repeat of the press
  // event would show up.
  EXPECT_THAT(PollsWith(kPadCross, kCrossEvent, 60), ElementsAre(1));
  readings[0]->buttons = 0;
  MenuPollInput();
  EXPECT_THAT(PollsWith(kPadCircle, kCircleEvent, 3), ElementsAre(1));
  readings[0]->buttons = 0;
  MenuPollInput();
  EXPECT_THAT(PollsWith(kPadCircle, kCrossEvent, 3), ElementsAre());
  readings[0]->buttons = 0;
  MenuPollInput();
  readings[0]->buttons = kPadTriangle | kPadSquare;
  MenuPollInput();
  EXPECT_EQ(MenuInputBlock[0]->all & kAllEvents, kTriangleEvent | kSquareEvent);
}

TEST_F(MenuInput, CountersWrapFromThirtyToTwentyButL3R3StartAndSelectStop) {
  readings[0]->buttons = kPadCross | kPadL3 | kPadStart;
  std::vector<u8> cross, l3;
  for (i32 n = 0; n < 35; ++n) {
    MenuPollInput();
    cross.push_back(MenuInputRecords[0]->hold[7]);
    l3.push_back(MenuInputRecords[0]->hold[10]);
    EXPECT_EQ(MenuInputBlock[0]->all & kAllEvents, n == 0 ? kCrossEvent : 0u) << n;
  }
  std::vector<u8> expected_cross, expected_l3;
  for (i32 n = 1; n <= 29; ++n) expected_cross.push_back(u8(n));
  // Polls 30 to 35: the counter goes from 29 to 20, not to 30.
  for (const u8 n : {20, 21, 22, 23, 24, 25}) expected_cross.push_back(n);
  for (i32 n = 1; n <= 35; ++n) expected_l3.push_back(u8(n < 30 ? n : 30));
  EXPECT_EQ(cross, expected_cross);
  EXPECT_EQ(l3, expected_l3);
  EXPECT_EQ(MenuInputRecords[0]->hold[14], 30);
}

TEST_F(MenuInput, APollWritesOnlyTheTenEventBits) {
  // This is the complement of kAllEvents, the same value as in the second half. With nothing held
  // it must come back unchanged; with three buttons held only their bits may be added.
  MenuInputBlock[0]->all = 0xFFFFFFFF0FFFF30Full;
  readings[0]->buttons = 0;
  MenuPollInput();
  EXPECT_EQ(MenuInputBlock[0]->all, 0xFFFFFFFF0FFFF30Full);
  MenuInputBlock[0]->all = ~kAllEvents;
  readings[0]->buttons = kPadUp | kPadR1 | kPadCross;
  MenuPollInput();
  EXPECT_EQ(MenuInputBlock[0]->all, ~kAllEvents | kUpEvent | kR1Event | kCrossEvent);
}

TEST_F(MenuInput, BothPortsAreCountedButOnlyTheChosenOneDrivesTheMenus) {
  readings[1]->buttons = kPadCross;
  MenuPollInput();
  EXPECT_EQ(MenuInputBlock[0]->all & kAllEvents, 0u);
  EXPECT_EQ(MenuInputRecords[1]->hold[7], 1);

  readings[0]->buttons = kPadCircle;
  // The second pad has to be seen released first. Otherwise its cross counter would reach 2 on the
  // poll after the switch, and no press would be reported.
  readings[1]->buttons = 0;
  MenuPollInput();
  readings[1]->buttons = kPadCross;
  MenuSetInputPort(2);
  MenuPollInput();
  EXPECT_EQ(MenuInputPort, 2);
  // Circle was held over two polls, so the first pad kept counting after the menus moved to port
  // 2.
  EXPECT_EQ(MenuInputRecords[0]->hold[5], 2);
  EXPECT_EQ(MenuInputBlock[0]->all & kAllEvents, kCrossEvent);
}

TEST_F(MenuInput, APadThatIsNotReadyIsResetOnEveryPollAndGivesNoEvents) {
  readings[0]->buttons = kPadUp | kPadCross;
  MenuPollInput();
  MenuPollInput();
  MenuInputRecords[0].As<u8>()[0x20] = 0x55;  // Within the bytes a reset clears.
  states[0] = 0xFF;
  readings[0]->left_x = 0x80;
  readings[0]->left_y = 0x80;
  readings[0]->right_x = 0x80;
  readings[0]->right_y = 0x80;
  // Starts with the ten bits set, so the zero expected below shows that the poll cleared them and
  // didn't merely leave them unset.
  MenuInputBlock[0]->all = kAllEvents;
  MenuPollInput();
  for (i32 n = 0; n < 0x30; ++n) EXPECT_EQ(MenuInputRecords[0].As<u8>()[n], 0) << n;
  EXPECT_EQ(MenuInputRecords[0]->setup_state, 0xFF);
  EXPECT_EQ(MenuInputRecords[0]->repeat_delay[0], 20);
  EXPECT_EQ(MenuInputRecords[0]->repeat_interval[5], 10);
  EXPECT_EQ(readings[0]->buttons, 0);
  EXPECT_EQ(readings[0]->left_x + readings[0]->left_y + readings[0]->right_x + readings[0]->right_y,
            0);
  EXPECT_EQ(MenuInputBlock[0]->all, 0u);
  // Held through the wait, the buttons start again from their press.
  states[0] = 6;
  // The reset wiped the reading as well, so the buttons must be written again. The cleared counter
  // then reaches 1, which counts as a press.
  readings[0]->buttons = kPadCross;
  MenuPollInput();
  EXPECT_EQ(MenuInputBlock[0]->all & kAllEvents, kCrossEvent);
}

TEST_F(MenuInput, AResetClearsTheNamedRecordsButKeepsTheirTimingAndSetupState) {
  for (const i32 ports : {0, 1, 2}) {
    for (i32 port = 0; port < 2; ++port) {
      MenuInputRecords[port]->hold[3] = 9;
      MenuInputRecords[port]->setup_state = 7;
      readings[port]->buttons = 0xFFFF;
    }
    MenuResetInput(ports);
    for (i32 port = 0; port < 2; ++port) {
      // 0 names both records, 1 the first and 2 the second.
      const bool reset = ports == 0 || ports == port + 1;
      EXPECT_EQ(MenuInputRecords[port]->hold[3], reset ? 0 : 9) << ports << port;
      EXPECT_EQ(readings[port]->buttons, reset ? 0 : 0xFFFF) << ports << port;
      EXPECT_EQ(MenuInputRecords[port]->setup_state, 7);
      EXPECT_EQ(MenuInputRecords[port]->repeat_delay[1], 20);
    }
  }
}

TEST_F(MenuInput, EntriesSixAndSevenTakeTimingThatNoPollReads) {
  // Mask 0xC0 selects entries 6 and 7 alone, so entry 5 keeps its delay of 20. The interval 260 is
  // 0x104, whose low byte is 4.
  MenuSetRepeatTiming(0xC0, 5, 260);
  for (i32 port = 0; port < 2; ++port) {
    EXPECT_EQ(MenuInputRecords[port]->repeat_delay[6], 5);
    EXPECT_EQ(MenuInputRecords[port]->repeat_interval[7], 4);  // Only the low byte is kept.
    EXPECT_EQ(MenuInputRecords[port]->repeat_delay[5], 20);
  }
}

TEST_F(MenuInput, APortOrResetArgumentBeyondTheTwoRecordsTouchesNothingBeyondThem) {
  // What lies after the two records looks like a fresh press of every button.
  const Ptr<u8> beyond = (MenuInputRecords + 2).As<u8>();
  for (i32 n = 0; n < 16; ++n) beyond[n] = 1;
  // Port 3 would index the bytes filled above, where a count of 1 means a press. Starting with the
  // bits set shows that the poll clears them for such a port.
  MenuInputBlock[0]->all = kAllEvents;
  MenuSetInputPort(3);
  MenuPollInput();
  EXPECT_EQ(MenuInputBlock[0]->all, 0u);
  MenuResetInput(3);
  for (i32 n = 0; n < 16; ++n) EXPECT_EQ(beyond[n], 1);
}

TEST_F(MenuInput, ARepeatIsDueOnThePressAndOnMultiplesOfTheIntervalFromTheDelayOn) {
  struct Case {
    i64 count, delay, interval;
    i32 due;
  };
  // Only the low 32 bits of count and interval matter in the sixth case: 0x100000014 and
  // 0x10000000A act as 20 and 10, so it is due, though the full 64-bit remainder would be 10. A
  // count of 1 is due whatever the timing, even below the delay.
  for (const Case& c : std::vector<Case>{{1, 99, 0, 1},
                                         {2, 0, 0, 0},
                                         {19, 20, 10, 0},
                                         {20, 20, 10, 1},
                                         {25, 20, 10, 0},
                                         {0x100000014, 20, 0x10000000A, 1},
                                         {25, 20, 0x100000000, 0},
                                         {0, 0, 0x100000000, 1},
                                         {-5, 20, 10, 0}}) {
    EXPECT_EQ(MenuRepeatDue(c.count, c.delay, c.interval), c.due) << c.count;
  }
}

}  // namespace
}  // namespace lifted
