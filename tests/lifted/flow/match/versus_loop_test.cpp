/*
 * Runs the versus battle's frame loop and its pause check against stubbed drawing, pads and sound.
 * The stubbed flip counts the frames, and the other stubs use that count to press a button or set
 * a result code in a chosen frame. The loop tests then read the order of the recorded calls, frame
 * by frame, and the flags left behind. The second fixture calls the pause check alone, with
 * sticks, button words and match state set by hand. A loop test has to arrange a result code,
 * because that is what ends the battle here.
 */
#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "lifted/flow/boot/main_data.h"
#include "lifted/flow/boot/routines.h"
#include "lifted/flow/match/input_log.h"
#include "lifted/flow/match/routines.h"
#include "lifted/flow/memory/routines.h"
#include "lifted/hud/widgets/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/records/pad.h"
#include "lifted/render/registers/routines.h"
#include "lifted/system/pads/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::Contains;
using testing::ElementsAreArray;
using testing::Not;

// Thrown by the flip stub on frame 51, so that a loop which misses its result code fails the test
// instead of hanging it.
struct Ended : std::runtime_error {
  Ended() : std::runtime_error("the battle ran out of frames") {}
};

class VersusLoopTest : public GameTest {
 protected:
  VersusLoopTest() {
    // The pause check stays real, since it is what turns a result code or a Start press into an
    // action of the loop.
    StubAllBut(VersusLoop, VersusPauseCheck);
    LoadBuffer = NewBytes(0x100);
    PadPlayerCount = 2;
    MachineCount = 2;
    Stub(FlipFramePaced, [this] {
      if (++frames > 50) throw Ended();
      return 0;
    });
    Stub(UpdatePads, [this] {
      // An unset pads function means no buttons. The sticks must be centred by hand, because a
      // stick byte of 0 counts as pushed up or left in the pause check.
      const u16 buttons = pads ? pads(frames) : 0;
      PadBuffers[0]->buttons = buttons;
      PadBuffers[1]->buttons = 0;
      PadBuffers[0]->left_x = PadReading::kStickCentre;
      PadBuffers[0]->left_y = PadReading::kStickCentre;
      PadBuffers[1]->left_x = PadReading::kStickCentre;
      PadBuffers[1]->left_y = PadReading::kStickCentre;
    });
  }

  // The names of the calls that the frame made, from its flip to the next.
  std::vector<std::string> CallsOfFrame(i32 frame) const {
    std::vector<std::string> calls;
    i32 flip = 0;
    // The count goes up before the name is stored, so a frame's list begins with its own flip and
    // frame 0 holds what ran before the first one. The last frame's list also takes in the calls
    // made after the loop.
    for (const StubCall& call : stub_calls()) {
      if (call.name == "FlipFramePaced") ++flip;
      if (flip == frame) calls.push_back(call.name);
    }
    return calls;
  }

  i32 frames = 0;
  std::function<u16(i32 frame)> pads;
};

TEST_F(VersusLoopTest, ALeaveCodeFromTheWorldEndsTheBattleAtTheNextPauseCheck) {
  Stub(VersusWorldStep, [this] {
    // The world step comes after this frame's pause check, so the code is first noticed in frame
    // 3.
    if (frames == 2) GameModeFlags->result_code = 3;
    return 0;
  });
  InputLogLength = 40;
  VersusLoop(0);
  EXPECT_EQ(frames, 3);
  EXPECT_EQ(InputLogSavedLength, 40);
  // Only the frame's pads and the check ran in the last frame.
  EXPECT_THAT(CallsOfFrame(3),
              ElementsAre("FlipFramePaced", "ReadTickCounter", "PadPoll", "UpdatePads",
                          "CollectObjectLists", "sceGsSyncPath", "BlankDisplay"));
  // The halves are drawn in order, player 1 stepping between them and player 0 after the world.
  const std::vector<std::string> frame = CallsOfFrame(2);
  // Gives the position of the nth call of a name. Each search after the first starts one past the
  // previous match, so nth = 2 finds the second half's call.
  const auto at = [&](const char* name, i32 nth = 1) {
    auto it = frame.begin();
    for (i32 i = 0; i < nth; ++i) it = std::find(it + (i ? 1 : 0), frame.end(), name);
    return it - frame.begin();
  };
  EXPECT_LT(at("UpdatePlayerCamera"), at("VersusPlayerUpdate"));
  EXPECT_LT(at("VersusPlayerUpdate"), at("SoundTick"));
  EXPECT_LT(at("UpdatePlayerCamera", 2), at("VersusWorldStep"));
  EXPECT_LT(at("VersusWorldStep"), at("VersusPlayerUpdate", 2));
  EXPECT_LT(at("VersusPlayerUpdate", 2), at("HudDrawVsSplit"));
}

TEST_F(VersusLoopTest, ALeaveCodeSetInTheFrameLeavesBeforeTheSoundTick) {
  Stub(VersusPlayerUpdate, [this](i32 machine, i32, i32, Ptr<u32>, Ptr<Ptr<u16>>) {
    // Player 1 is updated ahead of the sound tick, so a code set here ends the battle within frame
    // 2, unlike one set by the world step.
    if (frames == 2 && machine == 1) GameModeFlags->result_code = 1;
  });
  VersusLoop(0);
  EXPECT_EQ(frames, 2);
  const std::vector<std::string> last = CallsOfFrame(2);
  EXPECT_THAT(last, Not(Contains("SoundTick")));
  EXPECT_EQ(last.back(), "BlankDisplay");
}

TEST_F(VersusLoopTest, StartOpensThePauseMenuOneFrameLaterOverAFrameWithoutTheSplitHud) {
  Stub(VersusWorldStep, [this] {
    // Frame 6 leaves room for the request in frame 2, the menu in frame 3 and normal drawing from
    // frame 4 on.
    if (frames == 6) GameModeFlags->result_code = 3;
    return 0;
  });
  pads = [](i32 frame) { return frame == 2 ? u16{kButtonStart} : u16{0}; };
  std::vector<i32> hidden_at_menu;
  Stub(PauseMenu, [&](i32) {
    // The flag has to be noted inside the call, since the HUD is shown again once the menu has
    // returned.
    hidden_at_menu.push_back(GameModeFlags->hud_hidden);
    return -1;
  });
  VersusLoop(0);
  EXPECT_THAT(hidden_at_menu, ElementsAre(1));
  EXPECT_EQ(GameModeFlags->hud_hidden, 0);
  EXPECT_EQ(GameModeFlags->pause_stage, 0);
  // The request's frame is drawn without the split HUD; the menu's frame draws nothing.
  EXPECT_THAT(CallsOfFrame(2), Not(Contains("HudDrawVsSplit")));
  EXPECT_THAT(CallsOfFrame(3), Contains("PauseMenu"));
  EXPECT_THAT(CallsOfFrame(3), Not(Contains("UpdatePlayerCamera")));
  EXPECT_THAT(CallsOfFrame(4), Contains("HudDrawVsSplit"));
  const auto menu = std::find_if(stub_calls().begin(), stub_calls().end(),
                                 [](const StubCall& call) { return call.name == "PauseMenu"; });
  EXPECT_EQ(menu->return_address, 0x109C38u);
}

TEST_F(VersusLoopTest, TheLogGoesOnUntilItIsFullOrAReplayHasUsedItUp) {
  std::vector<i32> advances;
  Stub(VersusPlayerUpdate, [&](i32, i32 replay, i32 advance, Ptr<u32>, Ptr<Ptr<u16>>) {
    advances.push_back(advance);
    // Stands in for the log's movement: each advancing update adds 2 when recording and takes 2
    // away in a replay.
    if (advance) InputLogLength += replay ? -2 : 2;
  });
  Stub(VersusWorldStep, [this] {
    if (frames == 2) GameModeFlags->result_code = 3;
    return 0;
  });
  InputLogLength = kInputLogCapacity - 4;
  VersusLoop(0);
  // The entry's update, then two a frame: the first frame end finds the log full.
  EXPECT_THAT(advances, ElementsAre(1, 1, 1, 0, 0));

  advances.clear();
  // The frame count and the result code must both go back, or the second battle would end on the
  // old code or miss frame 2.
  frames = 0;
  GameModeFlags->result_code = 0;
  InputLogLength = 0;
  VersusLoop(1);
  // The entry's update takes the length from 0 to -2, so the replay is used up before the updates
  // of frame 1, and the match state becomes 5.
  EXPECT_THAT(advances, ElementsAre(1, 0, 0, 0, 0));
  EXPECT_EQ(GameModeFlags->match_state, 5);
}

TEST_F(VersusLoopTest, TheInputLockClearsTheFramesPadsButNotTheEdgeWords) {
  Stub(VersusWorldStep, [this] {
    if (frames == 1) GameModeFlags->result_code = 3;
    return 0;
  });
  GameModeFlags->input_locked = 1;
  pads = [](i32) { return u16{kButtonCross}; };
  std::vector<u32> seen;
  // The word is copied during the call because the pointer leads to memory that the loop goes on
  // using.
  Stub(VersusPlayerUpdate,
       [&](i32, i32, i32, Ptr<u32> words, Ptr<Ptr<u16>>) { seen.push_back(words[0]); });
  VersusLoop(0);
  EXPECT_EQ(seen.back(), 0u);
  // The lock empties what the players and the menu get, while the edge word still holds Cross.
  EXPECT_EQ(PadEdgeWords[0]->held, kButtonCross);
  EXPECT_EQ(MenuButtonWords->held, 0u);
}

TEST_F(VersusLoopTest, ARisingEventOfPlayer0ClearsItsRecordsWord) {
  const Ptr<u8> record = New<u8>(0x100);
  record.As<u32>(0xBC)[0] = 0x1234;
  const Ptr<MachineRecord> player0 = PlayerRecords[0];
  player0.As<Ptr<u8>>(0x3AD8)[0] = record;
  Stub(VersusPlayerUpdate, [this](i32 machine, i32, i32, Ptr<u32>, Ptr<Ptr<u16>>) {
    // The event bit appears during player 0's update, so it is new to the loop in that frame. The
    // planted 0x1234 makes the clearing visible.
    if (machine == 0 && frames == 1) PlayerRecords[0]->action_events = 0x8;
  });
  Stub(VersusWorldStep, [this] {
    if (frames == 1) GameModeFlags->result_code = 3;
    return 0;
  });
  VersusLoop(0);
  EXPECT_EQ(record.As<u32>(0xBC)[0], 0u);
}

// ---- The pause check

class VersusPauseCheckTest : public GameTest {
 protected:
  VersusPauseCheckTest() { StubAllBut(VersusPauseCheck); }

  // Sets both sticks and player 0's word, runs the check once and returns that word as the check
  // left it. Player 1's word and the return value stay in words and answer; a stick that isn't
  // given is centred at 0x80.
  u32 Check(u32 pad0, u8 x0, u8 y0, u8 x1 = 0x80, u8 y1 = 0x80) {
    PadBuffers[0]->left_x = x0, PadBuffers[0]->left_y = y0;
    PadBuffers[1]->left_x = x1, PadBuffers[1]->left_y = y1;
    words[0] = pad0;
    words[1] = 0;
    answer = VersusPauseCheck(words, Ptr<u32>(), 0, Ptr<void>());
    return words[0];
  }

  Ptr<u32> words = New<u32>(2);
  // -9 is none of the answers expected below, so a call that was not made cannot pass for one.
  i32 answer = -9;
};

TEST_F(VersusPauseCheckTest, APushedStickIsADirectionUnlessThePadHoldsTheOpposite) {
  // The dead zone runs from 64 to 192 inclusive, and each axis is judged by itself, so a corner
  // gives two directions. With Down held, a stick pushed fully up adds nothing and Down stays
  // alone.
  const struct {
    u32 pad;
    u8 x, y;
    u32 expected;
  } cases[] = {
      {0, 0x80, 63, kButtonUp},
      {0, 0x80, 64, 0},
      {0, 0x80, 192, 0},
      {0, 0x80, 193, kButtonDown},
      {0, 63, 0x80, kButtonLeft},
      {0, 193, 0x80, kButtonRight},
      {kButtonDown, 0x80, 0, kButtonDown},
      {kButtonLeft, 255, 0x80, kButtonLeft},
      {0, 0, 0, kButtonUp | kButtonLeft},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Check(c.pad, c.x, c.y), c.expected) << int(c.x) << "," << int(c.y);
  }
  Check(0, 0x80, 0x80, 0x80, 255);
  EXPECT_EQ(words[1], u32{kButtonDown});
}

TEST_F(VersusPauseCheckTest, ADecidedBattleClearsThePadsAndALeaveCodeWins) {
  GameModeFlags->match_state = 4;
  GameModeFlags->input_locked = 1;
  EXPECT_EQ(Check(kButtonCross, 0x80, 0x80), 0u);
  EXPECT_EQ(answer, 0);
  // A pause request is waiting at stage 2, yet the result code decides the answer, 3, and the menu
  // is not called.
  GameModeFlags->pause_stage = 2;
  GameModeFlags->result_code = 1;
  Check(0, 0x80, 0x80);
  EXPECT_EQ(answer, 3);
  EXPECT_THAT(StubCallNames(), Not(Contains("PauseMenu")));
}

TEST_F(VersusPauseCheckTest, CrossCutsAReplayShortAndStartDoesNothingThere) {
  GameModeFlags->replay = 1;
  GameModeFlags->fade_timer = 9;
  MenuButtonWords->held = kButtonStart;
  // All bits set means that every button was up before, so a button in held counts as newly
  // pressed.
  MenuButtonWords->up_before = ~0u;
  Check(0, 0x80, 0x80);
  EXPECT_EQ(GameModeFlags->pause_stage, 0);
  MenuButtonWords->held = kButtonCross;
  Check(0, 0x80, 0x80);
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(GameModeFlags->match_state, 5);
  // Cutting the replay short ends the match at state 5 but still answers 0; it also drops the
  // running fade timer and resets the HUD.
  EXPECT_EQ(GameModeFlags->replay_cut, 1);
  EXPECT_EQ(GameModeFlags->fade_timer, 0);
  EXPECT_THAT(StubCallNames(), Contains("HudReset"));
}

TEST_F(VersusPauseCheckTest, ARequestWaitsWhileTheBattleIsDecidedAndTakesNoSecondStart) {
  MenuButtonWords->held = kButtonStart;
  MenuButtonWords->up_before = ~0u;
  GameModeFlags->hud_hidden = 0;
  Check(0, 0x80, 0x80);
  EXPECT_EQ(GameModeFlags->pause_stage, 2);
  EXPECT_EQ(GameModeFlags->hud_hidden, 1);
  // In state 3 the request is kept as it was, with the HUD still hidden. Start still reads as
  // newly pressed in this call and must not begin a second request.
  GameModeFlags->match_state = 3;
  Check(0, 0x80, 0x80);
  EXPECT_EQ(GameModeFlags->pause_stage, 2);
  EXPECT_EQ(GameModeFlags->hud_hidden, 1);
  GameModeFlags->match_state = 0;
  Check(0, 0x80, 0x80);
  // Once the state is 0 again the waiting request is served: the answer is 2, the stage returns to
  // 0 and the HUD comes back.
  EXPECT_EQ(answer, 2);
  EXPECT_EQ(GameModeFlags->pause_stage, 0);
  EXPECT_EQ(GameModeFlags->hud_hidden, 0);
}

}  // namespace
}  // namespace lifted
