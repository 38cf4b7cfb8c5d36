#include "game/high_fps/pacing.h"

#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

#include "base/settings.h"
#include "base/timing.h"
#include "game/high_fps/blend.h"
#include "game/high_fps/driver.h"
#include "lifted/flow/match/routines.h"
#include "lifted/flow/memory/routines.h"
#include "lifted/hud/message_box/routines.h"
#include "lifted/hud/widgets/routines.h"
#include "lifted/records/camera.h"
#include "lifted/render/chains/routines.h"
#include "lifted/render/entries/routines.h"
#include "lifted/render/scene/routines.h"
#include "lifted/system/pads/routines.h"
#include "lifted/system/sound/routines.h"
#include "runtime/core/bus.h"
#include "runtime/core/function_table.h"
#include "runtime/core/guest_memory.h"
#include "support/game/game_test.h"
#include "ui/settings/pc_menu/hooks.h"

namespace gv2 {
namespace {

using lifted::F32;
using lifted::Ptr;
using testing::ElementsAre;
using testing::FieldsAre;

// The mission loop's flip, and the game words that a picture which only draws keeps still.
constexpr u32 kFromLoopFlip = 0x00108480;
constexpr u32 kHoldWord = lifted::GuestTest::kGlobalPointer - 0x5864;
constexpr u32 kLoopCounter = 0x002FD41C;
constexpr u32 kGameMode = 0x002FD422;
constexpr u32 kBuildChain = lifted::GuestTest::kGlobalPointer - 0x57F0;
constexpr u32 kElsewhere = 0x00200004;
constexpr u32 kBgmStartPending = 0x01C4DA60;

bool menu_open = false;

class PacingTest : public lifted::GameTest {
 protected:
  PacingTest() {
    ResetHighFpsForTest();
    ResetHighFpsLoopStateForTest();
    ps2host::Settings::SetUnsaved("frame_rate", "60");
    menu_open = false;
    ui::OverlayOpenQuery = [] { return menu_open; };
    RegisterHighFpsOverrides();
    // Everything that the game's own code calls records its call and returns.
    StubAllBut();
  }
  ~PacingTest() override { ui::OverlayOpenQuery = nullptr; }

  static u32 Word(u32 address) { return static_cast<u32>(ps2host::GetBus().Read(address, 4)); }
  static void SetWord(u32 address, u32 value) { ps2host::GetBus().Write(address, value, 4); }

  // Whether `call` reached the game's code: its callees were called, or it is not written yet.
  bool RanGame(const std::function<void()>& call) {
    ForgetStubCalls();
    const std::string stop = StopTextOf(call);
    return !stub_calls().empty() || !stop.empty();
  }

  void LoopFlip() { lifted::FlipFramePaced.From(kFromLoopFlip); }

  // Brings the driver to 120 pictures a second, as the scene render's picture would.
  static void RaiseRate() {
    ps2host::Settings::SetUnsaved("frame_rate", "120");
    for (u32 step = 1; step < 4; ++step) {
      HighFpsBeginPicture(step, 1);
      HighFpsDrivePicture();
    }
    ASSERT_GT(HighFpsPublished().rate, 0);
  }
};

TEST_F(PacingTest, ThePassesThatOnlyDrawSkipTheLoopsPadSoundAndPauseCallsAndNoOneElses) {
  struct Case {
    const char* name;
    u32 from;
    std::function<void(u32)> call;
  };
  const Ptr<u32> pads = New<u32>(4);
  const std::vector<Case> cases = {
      {"UpdatePads", 0x00108538, [](u32 from) { lifted::UpdatePads.From(from); }},
      {"PadPoll", 0x00108530,
       [](u32 from) {
         lifted::PadSlotMask[0] = 1;  // One pad to poll.
         lifted::PadPoll.From(from);
       }},
      {"PauseCheck", 0x00108638, [&](u32 from) { lifted::PauseCheck.From(from, pads, pads + 2); }},
      {"SoundTick", 0x001087E4, [](u32 from) { lifted::SoundTick.From(from); }},
      {"BgmPoll", 0x001087EC,
       [](u32 from) {
         ps2host::GetBus().Write(kBgmStartPending, 1, 1);  // A looped track waits to start.
         lifted::BgmPoll.From(from);
       }},
  };
  for (const Case& c : cases) {
    GetHighFpsLoopState().non_step = false;
    EXPECT_TRUE(RanGame([&] { c.call(c.from); })) << c.name << " on a step picture";
    GetHighFpsLoopState().non_step = true;
    EXPECT_FALSE(RanGame([&] { c.call(c.from); })) << c.name << " from the loop";
    EXPECT_TRUE(RanGame([&] { c.call(kElsewhere); })) << c.name << " from elsewhere";
  }
}

TEST_F(PacingTest, APauseCheckThatDidNotRunAnswersThatNothingHappened) {
  const Ptr<u32> pads = New<u32>(4);
  GetHighFpsLoopState().non_step = true;
  for (const i32 left_over : {1, 2, 3}) {  // Leave the mission, frames taken, mission over.
    lifted::RunningContext().SetWord(lifted::reg::v0, static_cast<u32>(left_over));
    EXPECT_EQ(lifted::PauseCheck.From(0x00108638, pads, pads + 2), 0) << left_over;
  }
}

TEST_F(PacingTest, EveryFlipRunsTheFrameSyncBeforeTheGamesOwnFlip) {
  std::vector<bool> game_ran_first;
  GetHighFpsHooks().frame_sync = [&] { game_ran_first.push_back(!stub_calls().empty()); };
  for (const u32 from : {kFromLoopFlip, kElsewhere}) {
    ForgetStubCalls();
    lifted::FlipFramePaced.From(from);
  }
  GetHighFpsHooks().frame_sync = nullptr;
  EXPECT_THAT(game_ran_first, ElementsAre(false, false));
}

TEST_F(PacingTest, AtTheBaseRateWithNoMenuEveryPassStepsAndTheCountersAreLeftAlone) {
  SetWord(kHoldWord, 0);
  SetWord(kLoopCounter, 41);
  for (int pass = 0; pass < 3; ++pass) {
    LoopFlip();
    EXPECT_TRUE(GetHighFpsLoopState().loop_active);
    EXPECT_FALSE(GetHighFpsLoopState().non_step);
  }
  EXPECT_EQ(Word(kHoldWord), 0u);
  EXPECT_EQ(Word(kLoopCounter), 41u);
}

TEST_F(PacingTest, AnOpenMenuHoldsTheGameAndTheGamesOwnHoldAndPassCountSurviveIt) {
  SetWord(kHoldWord, 3);  // The game's own hold of three steps.
  SetWord(kLoopCounter, 41);
  menu_open = true;
  LoopFlip();
  EXPECT_TRUE(GetHighFpsLoopState().non_step);
  EXPECT_TRUE(GetHighFpsLoopState().held);
  EXPECT_EQ(Word(kHoldWord), 1u);

  // The loop's body counts the hold down and its pass counter up; neither counts for the game.
  SetWord(kHoldWord, 0);
  SetWord(kLoopCounter, 42);
  LoopFlip();
  EXPECT_TRUE(GetHighFpsLoopState().non_step);
  EXPECT_EQ(Word(kHoldWord), 1u);

  menu_open = false;
  LoopFlip();
  EXPECT_FALSE(GetHighFpsLoopState().non_step);
  EXPECT_EQ(Word(kHoldWord), 3u);
  EXPECT_EQ(Word(kLoopCounter), 41u);
}

TEST_F(PacingTest, AFlipFromAnyOtherCallerOrInLinkPlayEndsThePacingWithTheWordsPutBack) {
  SetWord(kHoldWord, 5);
  SetWord(kLoopCounter, 7);
  menu_open = true;
  LoopFlip();
  ASSERT_EQ(Word(kHoldWord), 1u);

  lifted::FlipFramePaced.From(kElsewhere);  // A loading screen.
  EXPECT_FALSE(GetHighFpsLoopState().loop_active);
  EXPECT_FALSE(GetHighFpsLoopState().non_step);
  EXPECT_EQ(Word(kHoldWord), 5u);
  EXPECT_EQ(Word(kLoopCounter), 7u);

  for (const u8 link_mode : {1, 5}) {
    ps2host::GetBus().Write(kGameMode, link_mode, 1);
    LoopFlip();
    EXPECT_FALSE(GetHighFpsLoopState().loop_active) << int{link_mode};
    EXPECT_EQ(Word(kHoldWord), 5u);
  }
}

TEST_F(PacingTest, AtAHighRateTheLoopsSortCameraKickAndBuildWaitForTheSceneRender) {
  RaiseRate();
  LoopFlip();
  ASSERT_TRUE(GetHighFpsLoopState().loop_active);
  SetWord(kBuildChain, 0x1234);

  EXPECT_FALSE(RanGame([] { lifted::KickVif1Chain.From(0x001084DC, Ptr<void>(0x5000)); }));
  EXPECT_FALSE(RanGame([] { lifted::BuildScene3dPackets.From(0x001084E8, 1, 2); }));
  EXPECT_FALSE(RanGame([] { lifted::SortDynamicObjects.From(0x00108504); }));
  EXPECT_EQ(Word(kBuildChain), 0u);  // The loop's own kick of the chain is skipped.
  EXPECT_TRUE(GetHighFpsLoopState().build_deferred);
  EXPECT_EQ(GetHighFpsLoopState().build_a0, 1u);
  EXPECT_EQ(GetHighFpsLoopState().build_a1, 2u);

  // Other callers are never held back.
  EXPECT_TRUE(RanGame([] { lifted::SortDynamicObjects.From(kElsewhere); }));

  // The scene render replays them, in the game's order, before it draws.
  Stub(lifted::SortDynamicObjects);
  Stub(lifted::KickVif1Chain);
  Stub(lifted::BuildScene3dPackets);
  ForgetStubCalls();
  EXPECT_EQ(StopTextOf([] { lifted::SceneRender.From(0x00108820, 0); }), "");
  std::vector<std::string> replayed;
  for (const auto& call : stub_calls()) {
    if (call.pc == 0x00133E30 || call.pc == 0x0010EEC0 || call.pc == 0x00134170) {
      replayed.push_back(call.name);
    }
  }
  // No camera chain is waiting here, so the one kick is the build's chain's.
  EXPECT_THAT(replayed, ElementsAre("SortDynamicObjects", "BuildScene3dPackets", "KickVif1Chain"));
  EXPECT_FALSE(GetHighFpsLoopState().sort_deferred);
  EXPECT_FALSE(GetHighFpsLoopState().build_deferred);
}

TEST_F(PacingTest, TheSceneRenderDrawsTheCameraBetweenTheStepsAndTheGameGetsItsOwnBack) {
  const auto camera_at = [](float x) {
    return std::vector<float>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -x, 0, 0, 1};
  };
  const auto put_camera = [](const std::vector<float>& view) {
    std::memcpy(ps2host::RdramBase + (&lifted::SceneMatrix).address, view.data(), 64);
  };
  const auto camera_x = [] { return -lifted::HostFloats(lifted::SceneMatrix, 16)[12]; };
  std::vector<float> drawn_from;
  Stub(lifted::UpdateSceneEntryMatrices, [&] { drawn_from.push_back(camera_x()); });
  Stub(lifted::KickVif1Chain);  // No VIF1 to run the chain.
  RaiseRate();
  HighFpsLoopState& loop = GetHighFpsLoopState();
  LoopFlip();

  // Two step pictures, the camera moving from 0 to 8 between them.
  for (const float x : {0.0f, 8.0f}) {
    put_camera(camera_at(x));
    loop.non_step = false;
    lifted::SceneRender.From(0x00108820, 0);
  }
  // A menu holds the game: the picture stands at the place of the last one.
  loop.non_step = true;
  loop.held = true;
  loop.t = 0.25f;
  lifted::SceneRender.From(0x00108820, 0);
  ASSERT_EQ(drawn_from.size(), 3u);
  EXPECT_FLOAT_EQ(drawn_from[2], 2.0f);
  EXPECT_EQ(lifted::HostFloats(lifted::SceneMatrix, 16), camera_at(8));

  // Called from elsewhere it draws the game's camera.
  drawn_from.clear();
  lifted::SceneRender.From(kElsewhere, 0);
  EXPECT_THAT(drawn_from, ElementsAre(8.0f));

  // Whatever a blend left in guest memory is back before the next flip runs.
  BlendFrameSnapshots(0.5f);
  ASSERT_FLOAT_EQ(camera_x(), 4.0f);
  LoopFlip();
  EXPECT_EQ(lifted::HostFloats(lifted::SceneMatrix, 16), camera_at(8));
}

TEST_F(PacingTest, TheMessageBoxOnAPictureThatOnlyDrawsShowsWhatTheLastStepShowed) {
  const auto& frames = Stub(lifted::MessageBoxFrame);
  const auto& texts = Stub(lifted::MessageBoxText);
  ps2host::GetBus().Write(0x0031A993, 1, 1);  // Visible.
  ps2host::GetBus().Write(0x00459EF8, 2, 2);  // Open, its text being revealed.
  SetWord(0x00459EFC, 12);
  GetHighFpsLoopState().non_step = true;
  context.SetWord(lifted::reg::a0, 0xAA);

  lifted::MessageBoxUpdate.From(0x00108920);
  EXPECT_THAT(frames, ElementsAre(FieldsAre(999)));
  EXPECT_THAT(texts, ElementsAre(FieldsAre(170, 167, Ptr<char>(0x00459E00), 12)));
  EXPECT_EQ(Word(0x00459EFC), 12u);

  // Opening and closing draw the frame at the counter, with the return address of that mode.
  for (const u16 mode : {1, 3, 0}) {
    ps2host::GetBus().Write(0x00459EF8, mode, 2);
    ForgetStubCalls();
    lifted::MessageBoxUpdate.From(0x00108920);
    if (mode == 0) {
      EXPECT_TRUE(stub_calls().empty());
    } else {
      ASSERT_EQ(stub_calls().size(), 1u) << mode;
      EXPECT_EQ(stub_calls()[0].return_address, mode == 1 ? 0x001A1794u : 0x001A18D0u);
    }
  }
  EXPECT_THAT(frames, ElementsAre(FieldsAre(999), FieldsAre(12), FieldsAre(12)));

  // Hidden: nothing.
  ps2host::GetBus().Write(0x0031A993, 0, 1);
  ps2host::GetBus().Write(0x00459EF8, 2, 2);
  ForgetStubCalls();
  lifted::MessageBoxUpdate.From(0x00108920);
  EXPECT_TRUE(stub_calls().empty());
}

TEST_F(PacingTest, TheBlankWaitGivesBackItsIdleWaitCount) {
  const i32 before = ps2host::GetTimingControls().idle_waits.load();
  VblankWaitOverride(context);
  EXPECT_EQ(ps2host::GetTimingControls().idle_waits.load(), before);
}

}  // namespace
}  // namespace gv2
