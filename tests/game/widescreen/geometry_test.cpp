/*
 * Checks how the aspect and layout settings become scale factors, and how those factors are
 * written into the game's matrices in guest memory. Most tests follow one path: plant a captured
 * projection and a setting, call WidescreenFrameSync, then read the matrix back over the bus. The
 * captures and the settings are shared state outside the tests, so the fixture resets them before
 * each test. The sync also remembers what it last applied, so the order of setting changes and
 * sync calls within a test matters.
 */
#include "game/widescreen/geometry.h"

#include <gmock/gmock.h>

#include <bit>

#include "base/settings.h"
#include "runtime/core/bus.h"
#include "support/files/scratch.h"
#include "ui/settings/pc_menu/registry.h"

namespace gv2 {
namespace {

using ps2host::Settings;

float Guest(u32 address) {
  return std::bit_cast<float>(static_cast<u32>(ps2host::GetBus().Read(address, 4)));
}
void PutGuest(u32 address, float value) {
  ps2host::GetBus().Write(address, std::bit_cast<u32>(value), 4);
}

class Widescreen : public testing::Test {
 protected:
  // The scratch directory is already built when this body runs, though it is declared below, so
  // the settings load from a path private to the test.
  Widescreen() {
    Settings::Load(directory_ / "pc_settings.ini");
    GetProjectionCapture() = {};
    GetMenuProjectionCapture() = {};
  }
  const test::ScratchDirectory directory_;
};

TEST_F(Widescreen, ScalesByTheAspectSetting) {
  struct Case {
    const char* aspect;
    float x;
    float y;
    bool active;
  };
  // Each factor is the ratio of 4:3 to the new shape, put on the axis that has to shrink: 16:9
  // gives 36/48 = 0.75 across, and 3:4 gives 9/16 = 0.5625 down. A shape as narrow as 1:3, or text
  // that is no ratio, gives the unscaled picture.
  const Case cases[] = {
      {"4:3", 1, 1, false},           {"16:9", 0.75f, 1, true},
      {"21:9", 0.5714286f, 1, true},  {"32:9", 0.375f, 1, true},
      {"16:10", 0.8333334f, 1, true}, {"3:4", 1, 0.5625f, true},
      {"1:3", 1, 1, false},           {"wide", 1, 1, false},
      {"auto", 1, 1, false},  // no display
  };
  for (const Case& c : cases) {
    Settings::Set("aspect", c.aspect);
    const AspectScale scale = CurrentAspectScale();
    EXPECT_FLOAT_EQ(scale.x_scale, c.x) << c.aspect;
    EXPECT_FLOAT_EQ(scale.y_scale, c.y) << c.aspect;
    EXPECT_EQ(scale.active, c.active) << c.aspect;
    EXPECT_EQ(IsWidescreenActive(), c.active) << c.aspect;
  }
}

TEST_F(Widescreen, ChoosesAndShowsTheLayoutSettings) {
  Settings::Set("aspect", "5:4");
  EXPECT_EQ(AspectChoiceIndex(), 5);
  SetAspectByIndex(2);
  EXPECT_EQ(Settings::Get("aspect", ""), "16:9");
  // Indices outside the choices are ignored, so the selection stays at 2.
  SetAspectByIndex(6);
  SetAspectByIndex(-1);
  EXPECT_EQ(AspectChoiceIndex(), 2);

  // None of these is the exact lower-case "centered", so both layouts stay at their default.
  for (const char* spelling : {"Centered", "center", "corners"}) {
    Settings::Set("hud_layout", spelling);
    Settings::Set("menu_layout", spelling);
    EXPECT_TRUE(HudLayoutCorners()) << spelling;
    EXPECT_TRUE(MenuLayoutExtended()) << spelling;
  }
  SetHudLayoutByIndex(1);
  EXPECT_EQ(Settings::Get("hud_layout", ""), "centered");
  EXPECT_EQ(HudLayoutIndex(), 1);
  // The setter applies the layout at once, whereas a direct Settings::Set waits for the next sync.
  EXPECT_FALSE(AppliedHudLayoutCorners());
  SetMenuLayoutByIndex(1);
  EXPECT_EQ(MenuLayoutIndex(), 1);
  SetMenuLayoutByIndex(0);
  EXPECT_EQ(Settings::Get("menu_layout", ""), "extended");

  // A change made elsewhere is caught at the next picture.
  Settings::Set("hud_layout", "corners");
  WidescreenFrameSync();
  EXPECT_TRUE(AppliedHudLayoutCorners());
}

TEST_F(Widescreen, RewritesTheGamesMatrixForANewShape) {
  // A view matrix that turns a quarter about Y, and a projection of scale 2 x 3.
  const float view[16] = {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 5, 6, 7, 1};
  for (u32 i = 0; i < 16; ++i) {
    PutGuest(0x002FC180 + 4 * i, view[i]);
    PutGuest(0x002FBF80 + 4 * i, i == 10 || i == 15 ? 1.0f : 0.0f);
  }
  // The sync scales from these captured bases and not from the matrix in memory: 2 x 0.75 = 1.5
  // across, 3 down. The product with the view then has 5 x 1.5 = 7.5 as its X translation.
  GetProjectionCapture() = {.captured = true, .base_x = 2, .base_y = 3};
  Settings::Set("aspect", "16:9");
  WidescreenFrameSync();
  EXPECT_FLOAT_EQ(Guest(0x002FBF80), 1.5f);
  EXPECT_FLOAT_EQ(Guest(0x002FBF94), 3.0f);
  for (u32 base : {0x002FC380u, 0x002FC500u}) {
    EXPECT_FLOAT_EQ(Guest(base + 4 * 8), 1.5f);  // row 2 of V takes P's X scale
    EXPECT_FLOAT_EQ(Guest(base + 4 * 5), 3.0f);
    EXPECT_FLOAT_EQ(Guest(base + 4 * 12), 7.5f);  // the translation's X
    EXPECT_FLOAT_EQ(Guest(base + 4 * 2), -1.0f);
  }

  // A view matrix that is no rotation leaves the world-screen matrices alone.
  PutGuest(0x002FC380 + 4 * 8, 99);
  PutGuest(0x002FC180, 1.0247f);  // row 0 now has length squared 1.05
  Settings::Set("aspect", "21:9");
  WidescreenFrameSync();
  // The projection still follows the new aspect; only the matrices derived from the view keep
  // their old contents.
  EXPECT_FLOAT_EQ(Guest(0x002FBF80), 2 * 0.5714286f);
  EXPECT_FLOAT_EQ(Guest(0x002FC380 + 4 * 8), 99);

  // Unchanged factors write nothing.
  PutGuest(0x002FBF80, 42);
  WidescreenFrameSync();
  EXPECT_FLOAT_EQ(Guest(0x002FBF80), 42);
}

TEST_F(Widescreen, AnchorsTheMenuToTheScreensEdges) {
  Settings::Set("aspect", "16:9");
  struct Case {
    float centre;
    const char* layout;
    float written;
  };
  // At 0.75, a centre of 1900 is pulled towards the left edge, 1728 + 172 x 0.75 = 1857, and 2200
  // towards the right, 2368 - 168 x 0.75 = 2242. 2050 is scaled about the middle, 2048, and 2048.3
  // is close enough to it to be left as it is. The centered layout scales 1900 about 2048 too,
  // giving 1937.
  const Case cases[] = {{1900, "extended", 1857},
                        {2200, "extended", 2242},
                        {2050, "extended", 2049.5f},
                        {2048.3f, "extended", 2048.3f},
                        {1900, "centered", 1937}};
  for (const Case& c : cases) {
    Settings::Set("menu_layout", c.layout);
    GetMenuProjectionCapture() = {.captured = true,
                                  .base_x = 4,
                                  .base_y = 8,
                                  .centre_x = c.centre,
                                  .centre_y = 2000,
                                  .edge_anchor = true};
    WidescreenFrameSync();
    EXPECT_FLOAT_EQ(Guest(0x0045FFD0), c.written) << c.centre << c.layout;
    EXPECT_FLOAT_EQ(Guest(0x0045FFB0), 3);
    EXPECT_FLOAT_EQ(Guest(0x0045FFC4), 8);
    EXPECT_FLOAT_EQ(Guest(0x0045FFD4), 2000);
  }

  // At 4:3 a change of the menu layout alone still rewrites the matrix once.
  Settings::Set("aspect", "4:3");
  // This sync takes up the aspect change, so that the zero planted next can only be overwritten by
  // a later change.
  WidescreenFrameSync();
  PutGuest(0x0045FFB0, 0);
  WidescreenFrameSync();
  EXPECT_FLOAT_EQ(Guest(0x0045FFB0), 0);
  Settings::Set("menu_layout", "extended");
  WidescreenFrameSync();
  EXPECT_FLOAT_EQ(Guest(0x0045FFB0), 4);
}

TEST_F(Widescreen, PutsItsSettingsOnTheDisplayTab) {
  // Positions are counted from the list's length beforehand, because the menu list is shared and
  // may already hold items.
  const size_t before = ui::MenuItemList().size();
  RegisterWidescreenSettings();
  ASSERT_EQ(ui::MenuItemList().size(), before + 3);
  const ui::MenuItem& aspect = ui::MenuItemList()[before];
  EXPECT_EQ(aspect.tab, "DISPLAY");
  EXPECT_EQ(aspect.choices.back(), "AUTO (FILL)");
  aspect.set(4);
  EXPECT_EQ(aspect.get(), 4);
  EXPECT_EQ(ui::MenuItemList()[before + 2].label, "MENU LAYOUT");
}

}  // namespace
}  // namespace gv2
