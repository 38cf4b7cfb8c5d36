// The mission on the made-up disc with the port's picture overrides in place, as the product's
// install puts them: the HUD laid out for a wide picture by the HUD layout, the world projected
// for it, and the mission loop paced for a high frame rate.
#include <cmath>

#include "base/settings.h"
#include "boot/mission/mission_run.h"
#include "game/high_fps/driver.h"
#include "game/high_fps/pacing.h"
#include "game/widescreen/geometry.h"
#include "game/widescreen/menu_view.h"
#include "game/widescreen/registrar.h"
#include "runtime/core/bus.h"
#include "runtime/gs/ring/gs_threads.h"
#include "runtime/kernel/vif1/worker.h"

namespace lifted {
namespace {

using testing::StartsWith;

// The HUD in the profile's green: plates and gauges at half strength, figures at full. The blip's
// colour follows the computer's machine's height against the player's: this is the one it has in
// the run's last frame, with the computer's machine come up against the player's.
constexpr u32 kSky = 0x4060A0, kHudOverSky = 0x107820, kHudFigure = 0x20F040, kBlip = 0x70203D;
constexpr u32 kMarker = 0xFFA000;

// Which way a HUD element's x follows a picture wider than 4:3 under the layout "corners".
enum class Corner { kLeft, kRight };

// One row of a HUD element as the plain run draws it: pixels [x0, x1) in the element's colour.
struct HudRow {
  const char* element;
  u32 y;
  u32 x0, x1;
  u32 colour;
  Corner corner;
};
constexpr HudRow kHudRows[] = {
    {"the AP widget's plate", 50, 16, 176, kHudOverSky, Corner::kLeft},
    {"the AP widget's first digit", 30, 23, 55, kHudFigure, Corner::kLeft},
    {"the energy widget's gauge", 200, 16, 36, kHudOverSky, Corner::kLeft},
    {"the radar's plate", 110, 512, 624, kHudOverSky, Corner::kRight},
    {"the radar's blip", 72, 564, 572, kBlip, Corner::kRight},
    {"the plate beside the radar", 80, 446, 510, kHudOverSky, Corner::kRight},
    {"the gauge at the bottom right", 420, 462, 570, kHudOverSky, Corner::kRight},
};
// Where the opening script's marker projects, straight ahead of the chase view, and the first
// pixel of its callout on one row.
constexpr u32 kMarkerRow = 200, kMarkerX = 323;

struct Case {
  const char* aspect;
  const char* hud_layout;
  const char* frame_rate;
  // How far the 4:3 picture's x is drawn towards the anchor: 1 at 4:3, 3/4 at 16:9.
  float squeeze;
};
// The plain run's last frame. Above 60 pictures a second, from frame 600 on, the mission counts
// two frames for each of the game's steps: the run that shows the same step ends 99 frames later.
constexpr u64 kLastFrame = 700, kHighRateFrom = 600, kHighRateLastFrame = 799;

std::string CaseName(const Case& c) {
  std::string name = std::string(c.aspect) + "_" + c.hud_layout + "_" + c.frame_rate;
  for (char& letter : name) letter = letter == ':' ? 'x' : letter;
  return name;
}

class WideMissionRun : public MissionRun, public testing::WithParamInterface<Case> {
 protected:
  // The picture overrides of the port's install, and the settings of the case.
  WideMissionRun() {
    gv2::ResetHighFpsForTest();
    gv2::ResetHighFpsLoopStateForTest();
    ps2host::Settings::SetUnsaved("aspect", GetParam().aspect);
    ps2host::Settings::SetUnsaved("hud_layout", GetParam().hud_layout);
    ps2host::Settings::SetUnsaved("frame_rate", GetParam().frame_rate);
    ps2host::Settings::SetUnsaved("high_fps_from", std::to_string(kHighRateFrom));
    gv2::RegisterHighFpsOverrides();
    gv2::GetHighFpsHooks().drain = [] {
      if (ps2host::GetVif1Worker() != nullptr && !ps2host::OnVif1Worker()) {
        ps2host::Vif1Join("drain", 0);
      }
      ps2host::GetGsThreads().Drain();
    };
    gv2::GetHighFpsHooks().frame_sync = gv2::WidescreenFrameSync;
    gv2::ProvideMenuOverrides();
    gv2::RegisterWidescreenOverrides();
  }
  // The settings as a plain run has them, for the tests that follow in the same process.
  ~WideMissionRun() override {
    for (const auto& [key, value] : {std::pair{"aspect", "4:3"},
                                     {"hud_layout", "corners"},
                                     {"frame_rate", "60"},
                                     {"high_fps_from", ""}}) {
      ps2host::Settings::SetUnsaved(key, value);
    }
    gv2::ResetHighFpsLoopStateForTest();
    gv2::ResetHighFpsForTest();
  }

  // Where the overrides put an x of the 4:3 picture: towards the left edge, the right edge or,
  // under the layout "centered", the centre.
  static float Placed(float x, Corner corner) {
    const bool corners = std::string_view(GetParam().hud_layout) == "corners";
    const float anchor = !corners ? 320.0f : corner == Corner::kLeft ? 0.0f : 640.0f;
    return anchor + GetParam().squeeze * (x - anchor);
  }
};

// Down held walks the machine back with the HUD up, as in the plain run. A sprite covers the
// pixels from its left edge up to its right edge, so each row of an element lies where its edges
// go. The marker, which the world's projection places, moves towards the centre by the squeeze:
// as it stands straight ahead, it keeps its place in the middle of the wide picture, where a
// projection widened about any other x would move it.
TEST_P(WideMissionRun, TheHudAndTheMarkerLieWhereTheLayoutPutsThem) {
  options.until_frame =
      std::string_view(GetParam().frame_rate) == "60" ? kLastFrame : kHighRateLastFrame;
  options.presses.push_back({.button = "down", .from = 400, .to = 460});
  EXPECT_THAT(PlayToTheLastFrame(), StartsWith(kFrameLimitStop));
  const Picture screen = Screen();
  ASSERT_EQ(screen.width, 640u);
  screen.SavePng("mission_" + CaseName(GetParam()) + ".png");
  for (const HudRow& row : kHudRows) {
    SCOPED_TRACE(row.element);
    const u32 x0 = static_cast<u32>(std::ceil(Placed(static_cast<float>(row.x0), row.corner)));
    const u32 x1 = static_cast<u32>(std::ceil(Placed(static_cast<float>(row.x1), row.corner)));
    for (u32 x = x0; x < x1; ++x) ASSERT_EQ(screen.At(x, row.y), row.colour) << x;
    EXPECT_NE(screen.At(x0 - 1, row.y), row.colour);
    EXPECT_NE(screen.At(x1, row.y), row.colour);
  }
  u32 marker = 0;
  while (marker < 640 && screen.At(marker, kMarkerRow) != kMarker) ++marker;
  EXPECT_NEAR(marker, 320.0f + GetParam().squeeze * (kMarkerX - 320.0f), 1.0f);
  // The sky shows where nothing stands: the player's machine covers the middle below the
  // marker, so the point lies to the right of it, clear of the HUD at every layout.
  EXPECT_EQ(screen.At(500, 300), kSky);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, WideMissionRun,
    testing::Values(Case{"4:3", "corners", "60", 1.0f}, Case{"16:9", "corners", "60", 0.75f},
                    Case{"16:9", "centered", "60", 0.75f}, Case{"16:9", "corners", "120", 0.75f}),
    [](const testing::TestParamInfo<Case>& info) { return CaseName(info.param); });

}  // namespace
}  // namespace lifted
