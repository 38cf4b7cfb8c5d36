#include "game/widescreen/hud_editor.h"

#include <gmock/gmock.h>

#include <set>

#include "base/clock.h"
#include "base/settings.h"
#include "game/widescreen/geometry.h"
#include "gpu/display/window/window.h"
#include "runtime/services/pad/input_script.h"
#include "support/files/scratch.h"
#include "support/files/wall_clock.h"
#include "support/log/log_capture.h"

namespace gv2 {
namespace {

using ps2host::Settings;
using testing::ElementsAre;

constexpr u32 kF10 = 0x79, kPgDn = 0x22, kPgUp = 0x21, kHome = 0x24, kEnd = 0x23, kDelete = 0x2E;
constexpr u32 kKeypad5 = 0x65;

constexpr u32 kMission = 0x116628;
const HudElementKey kRadar = MakeHudElementKey(kMission, 0x1173F8, "TR");
const HudElementKey kAp = MakeHudElementKey(kMission, 0x117830, "TL");
const HudElementKey kEnergy = MakeHudElementKey(kMission, 0x118058, "ML");

std::set<u32> held;

class HudEditorTest : public testing::Test {
 protected:
  HudEditorTest() {
    Settings::Load(directory_ / "pc_settings.ini");
    Settings::Set("aspect", "16:9");
    ResetHudEditorForTest();
    RefreshHudLayoutProvider(true);
    held.clear();
    ps2host::GetInputScript() = {};
    ps2host::GetWindowHooks().scripted_key = [](u32 key) -> std::optional<bool> {
      return held.contains(key);
    };
  }
  ~HudEditorTest() override { ps2host::GetWindowHooks().scripted_key = nullptr; }

  // A script of keys gives the editor the keyboard without the window's focus.
  static void Script() { ps2host::GetInputScript().AddKey("0x07", {1u << 30, 1u << 30}); }

  // One frame with these keys down.
  static void Frame(std::initializer_list<u32> keys = {}) {
    held = keys;
    HudEditorUpdate();
  }
  static void Open() {
    Frame({kF10});
    Frame();
  }
  static void DrawAll() {
    for (const HudElementKey& key : {kRadar, kAp, kEnergy}) HudEditorMarkDrawn(key);
  }
  static std::vector<std::string> ElementLines() {
    const std::vector<std::string> lines = HudEditorLines();
    return {lines.begin() + 3, lines.end()};
  }

  const test::ScratchDirectory directory_;
  test::LogCapture log_;
};

TEST_F(HudEditorTest, OpensWithF10OnlyInAWidePicture) {
  Script();
  Settings::Set("aspect", "4:3");
  Frame({kF10});
  EXPECT_EQ(log_.Take(), "[hud] editor off (a 4:3 picture)\n");
  EXPECT_EQ(GetHudEditorState().open, 0);

  Settings::Set("aspect", "16:9");
  Frame();
  Frame({kF10});
  EXPECT_EQ(log_.Take(), "[hud] editor on\n");
  EXPECT_EQ(GetHudEditorState().open, 1);
  EXPECT_THAT(HudEditorLines(),
              ElementsAre("HUD EDITOR  (F10 closes)",
                          "PgUp/PgDn choose   Home left   Insert centre   End right   Delete "
                          "stretch",
                          "", "  (no HUD drawn)"));
  EXPECT_EQ(HudEditorTitleSuffix(), "HUD EDIT 0/0");
  Frame({kF10});  // held: no second toggle
  EXPECT_EQ(GetHudEditorState().open, 1);
  Frame();
  Frame({kF10});
  EXPECT_EQ(log_.Take(), "[hud] editor off\n");
  EXPECT_EQ(GetHudEditorState().open, 0);
}

TEST_F(HudEditorTest, ListsTheHudTopToBottomAndStepsThroughIt) {
  Script();
  HudEditorMarkDrawn(kRadar);  // closed: not listed
  Open();
  EXPECT_TRUE(GetHudEditorState().last_seen.empty());
  DrawAll();
  HudEditorMarkDrawn(MakeHudElementKey(0x00272731, 0, "??"));  // menus are not HUD
  Frame();
  EXPECT_THAT(ElementLines(), ElementsAre("  top left      AP         117830/116628   left",
                                          "  top right     RADAR      1173F8/116628   right",
                                          "  middle left   ENERGY     118058/116628   left"));

  Frame({kPgDn});  // nothing chosen: the first
  EXPECT_EQ(GetHudEditorState().selected, kAp);
  EXPECT_EQ(ElementLines()[0], "> top left      AP         117830/116628   left");
  EXPECT_EQ(HudEditorTitleSuffix(), "HUD EDIT 1/3");
  Frame({kPgDn});  // held: moves once
  EXPECT_EQ(GetHudEditorState().selected, kAp);
  Frame({kPgUp});  // from the first, around to the last
  EXPECT_EQ(GetHudEditorState().selected, kEnergy);
  Frame();
  Frame({kPgDn});  // from the last, around to the first
  EXPECT_EQ(GetHudEditorState().selected, kAp);
  Frame();
  Frame({kPgDn, kPgUp});  // both at once: the next
  EXPECT_EQ(GetHudEditorState().selected, kRadar);
  EXPECT_EQ(HudEditorTitleSuffix(), "HUD EDIT 2/3");

  ResetHudEditorForTest();
  Open();
  DrawAll();
  Frame({kPgUp});  // nothing chosen: the last
  EXPECT_EQ(GetHudEditorState().selected, kEnergy);
}

TEST_F(HudEditorTest, StoresTheChosenAnchorAtOnce) {
  Script();
  Open();
  DrawAll();
  Frame({kHome});  // nothing selected: nothing stored
  EXPECT_EQ(Settings::Get("hud.116628.117830.TL", ""), "");
  log_.Take();

  Frame({kPgDn});
  Frame({kHome, kDelete});  // the last of left, centre, right, stretch wins
  EXPECT_EQ(Settings::Get("hud.116628.117830.TL", ""), "stretch");
  EXPECT_EQ(log_.Take(), "[hud] hud.116628.117830.TL anchored stretch\n");
  EXPECT_EQ(HudAnchorFor(kAp).anchor, kAnchorStretch);
  EXPECT_EQ(ElementLines()[0], "> top left      AP         117830/116628   stretch");

  Frame({kEnd});
  EXPECT_EQ(Settings::Get("hud.116628.117830.TL", ""), "right");
  Frame({kKeypad5});  // the keypad's centre
  EXPECT_EQ(Settings::Get("hud.116628.117830.TL", ""), "centre");
  EXPECT_EQ(log_.Take(),
            "[hud] hud.116628.117830.TL anchored right\n[hud] hud.116628.117830.TL anchored "
            "centre\n");
  // Kept in the settings file, and read again after a layout change.
  RefreshHudLayoutProvider(true);
  EXPECT_EQ(HudAnchorFor(kAp).anchor, kAnchorCentre);
  EXPECT_EQ(HudAnchorFor(kAp).chosen, 1);
}

// An element last drawn 400 ms before a frame is kept, but a frame that a busy machine holds back
// for 100 ms more finds it too old as well, and shows nothing: then the ages are set again, and the
// frames are made again.
TEST_F(HudEditorTest, ForgetsElementsNotDrawnForHalfASecond) {
  constexpr i64 kMs = 1'000'000;
  const auto clock = [] { return static_cast<i64>(ps2host::MonotonicNanoseconds()); };
  Script();
  Open();
  DrawAll();
  Frame({kPgDn});
  auto& list = GetHudEditorState().last_seen;
  const i64 give_up = clock() + test::WallClockLimit(std::chrono::minutes(1)).count() * kMs;
  bool shown = false;
  while (!shown && clock() < give_up) {
    GetHudEditorState().selected = kAp;
    const i64 now = clock();
    list[kAp] = now - 600 * kMs;
    list[kRadar] = now - 400 * kMs;
    list[kEnergy] = now;
    Frame();
    const size_t listed = list.size();
    const bool forgotten = !list.contains(kAp);
    const HudElementKey kept_selection = GetHudEditorState().selected;
    const std::string title = HudEditorTitleSuffix();
    Frame({kPgDn});
    if (clock() - now >= 100 * kMs) continue;
    shown = true;
    EXPECT_EQ(listed, 2u);
    EXPECT_TRUE(forgotten);
    // The selection stays, though no longer listed; PgDn starts again from the first.
    EXPECT_EQ(kept_selection, kAp);
    EXPECT_EQ(title, "HUD EDIT 0/2");
    EXPECT_EQ(GetHudEditorState().selected, kRadar);
  }
  EXPECT_TRUE(shown) << "no frame came within 100 ms of the ages being set";
}

TEST_F(HudEditorTest, TakesNoKeysWithoutTheWindowsFocus) {
  Frame({kF10});  // no window, no script
  EXPECT_EQ(GetHudEditorState().open, 0);
  Script();
  Frame({kF10});
  EXPECT_EQ(GetHudEditorState().open, 1);
  // The keyboard goes away with F10 still down, and comes back: that counts as a new press.
  ps2host::GetInputScript() = {};
  Frame({kF10});
  EXPECT_EQ(GetHudEditorState().open, 1);
  Script();
  Frame({kF10});
  EXPECT_EQ(GetHudEditorState().open, 0);
}

TEST_F(HudEditorTest, NamesPositions) {
  EXPECT_STREQ(HudEditorPositionText("BC"), "bottom centre");
  EXPECT_STREQ(HudEditorPositionText("MR"), "middle right");
  EXPECT_STREQ(HudEditorPositionText("??"), "? ?");
}

}  // namespace
}  // namespace gv2
