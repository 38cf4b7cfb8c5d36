// The menu overrides around the game's own window drawing and menu projection.
#include <gmock/gmock.h>

#include "base/settings.h"
#include "game/widescreen/menu_capture.h"
#include "game/widescreen/menus.h"
#include "game/widescreen/projection.h"
#include "runtime/core/function_table.h"
#include "support/files/scratch.h"
#include "support/game/menu_windows.h"

namespace gv2 {
namespace {

using lifted::GuestFloat;
using ps2host::Settings;

// Each test calls a routine at the game's own address, where the override registered by the
// constructor runs around the game's body, and then reads what the capture recorded. The first
// drawing lands at sub_chain_, so ranges are checked as byte offsets from it.
class MenuBodies : public lifted::WindowTest {
 protected:
  MenuBodies() {
    Settings::Load(directory_ / "pc_settings.ini");
    // Both captures live outside the fixture, so they are emptied here; ranges left by an earlier
    // test would otherwise add to the counts.
    EeMenuFrameCapture().Reset(true);
    GetMenuProjectionCapture() = {};
    for (const OverrideAt& entry : MenuOverrides()) {
      ps2host::RegisterOverride(entry.pc, entry.body, "menu");
    }
    for (const OverrideAt& entry : ProjectionOverrides()) {
      ps2host::RegisterOverride(entry.pc, entry.body, "projection");
    }
  }

  const test::ScratchDirectory directory_;
};

TEST_F(MenuBodies, TheWindowOverrideTakesTheSpritesTheGamesDrawingAppended) {
  const i32 id = lifted::CreateMenuWindow(Params(12));
  const lifted::Ptr<lifted::MenuWindowRecord> window = Window(id);
  window->middle->x0 = 150.0f;
  window->middle->x1 = 250.0f;
  // The split points are the middle piece's edges in the GS's sixteenths of a pixel: 150 gives
  // 0x6C00 + 2400 and 250 gives 0x6C00 + 4000.
  lifted::Menu3SliceWindow(id);  // through the override, onto the game's body

  const MenuFrameCapture& capture = EeMenuFrameCapture();
  ASSERT_EQ(capture.ranges.size(), 1u);
  EXPECT_EQ(capture.ranges[0].begin, sub_chain_.address);
  EXPECT_EQ(capture.ranges[0].end, sub_chain_.address + 736);
  EXPECT_EQ(capture.ranges[0].split_left, 0x6C00 + 150 * 16);
  EXPECT_EQ(capture.ranges[0].split_right, 0x6C00 + 250 * 16);
  // Offset 720 is the last quadword of the 736 bytes, so the range must reach to the very end of
  // what was appended.
  EXPECT_EQ(*sub_chain_.As<u32>(720), 0x60000000u);
  EXPECT_EQ(window->left_cap->x0, GuestFloat(134));  // the game's caps, against the edges

  lifted::HideMenuWindow(id);
  lifted::Menu3SliceWindow(id);
  EXPECT_EQ(capture.ranges.size(), 1u);  // a hidden window drew nothing, and is not taken
}

TEST_F(MenuBodies, TheBorderedAndAlternativeOverridesTakeTheirWindowsWholeRuns) {
  const i32 bordered = lifted::CreateBorderedWindow(Params(20, 2));
  const lifted::Ptr<lifted::AltWindowParams> alt = NewBytes(0x50).As<lifted::AltWindowParams>();
  PlantFloats(alt, {84, 40, 324, 72, 16, 24, 0, 0, 96, 32, 4, 1, 30, 60, 90, 128});
  alt->slot_request = 21;
  const i32 alternative = lifted::CreateAltWindow(alt);
  lifted::MenuBorderedWindow(bordered);
  lifted::MenuAltWindow(alternative);

  const MenuFrameCapture& capture = EeMenuFrameCapture();
  ASSERT_EQ(capture.ranges.size(), 2u);
  // The two ranges meet without a gap: the second begins at 1216, where the first ends, and runs
  // to 1952.
  EXPECT_EQ(capture.ranges[0].begin, sub_chain_.address);
  EXPECT_EQ(capture.ranges[0].end, sub_chain_.address + 1216);  // two strips, three pieces
  EXPECT_EQ(capture.ranges[1].begin, sub_chain_.address + 1216);
  EXPECT_EQ(capture.ranges[1].end, sub_chain_.address + 1216 + 736);
  EXPECT_EQ(capture.ranges[1].split_left, 0x6C00 + 200 * 16);  // both edges at the centre
  EXPECT_EQ(capture.ranges[1].split_right, 0x6C00 + 200 * 16);
}

TEST_F(MenuBodies, TheProjectionOverrideWidensTheGamesMenuMatrix) {
  Settings::Set("aspect", "16:9");
  // At 16:9 the x scale shrinks by (4/3) / (16/9) = 3/4, while the y scale and the centre at 2048
  // stay as they are.
  lifted::Menu3DProjection.From(0x00200000, lifted::MenuProjectionMatrix, 500.0f, 2.0f, 1.0f,
                                2048.0f, 2048.0f, 0.0f, 8.0f, 2.0f, 10.0f);
  const auto words = HostFloats(lifted::MenuProjectionMatrix, 16);
  EXPECT_FLOAT_EQ(words[0], 750.0f);  // 500 * 2, at three quarters the width
  EXPECT_FLOAT_EQ(words[5], 500.0f);
  EXPECT_FLOAT_EQ(words[8], 2048.0f);
  // With w equal to z, a depth z maps to (20 - 2z) / z: the near 2 gives 8 and the far 10 gives 0.
  EXPECT_FLOAT_EQ(words[10], -2.0f);  // the depth as the game maps it
  EXPECT_FLOAT_EQ(words[14], 20.0f);
  EXPECT_FLOAT_EQ(words[11], 1.0f);
  EXPECT_TRUE(GetMenuProjectionCapture().captured);
  // The capture keeps the x scale from before the narrowing, 500 * 2, and not the 750 in the
  // matrix.
  EXPECT_FLOAT_EQ(GetMenuProjectionCapture().base_x, 1000.0f);
}

TEST_F(MenuBodies, TheTextOverrideTakesTheGlyphsAndTheLinesExtentFromTheGamesDrawing) {
  for (i32 i = 0; i < 93; ++i) lifted::GlyphRemapTable[i] = 0x1CF040;  // each byte its own glyph
  const lifted::Ptr<lifted::MenuStringParams> params =
      NewBytes(0x40).As<lifted::MenuStringParams>();
  params->x = 300.0f;
  params->text = NewString("A B").As<u8>();
  // The space adds to the returned width but appends no sprite: the range holds two glyphs of 240
  // bytes, and its right end is 300 + 28.
  EXPECT_EQ(lifted::MenuStringSpanGrouping(params), 28);

  const MenuFrameCapture& capture = EeMenuFrameCapture();
  ASSERT_EQ(capture.ranges.size(), 1u);
  EXPECT_EQ(capture.ranges[0].kind, PacketRange::kByPosition);
  EXPECT_EQ(capture.ranges[0].begin, sub_chain_.address);
  EXPECT_EQ(capture.ranges[0].end, sub_chain_.address + 2 * 240);
  EXPECT_FLOAT_EQ(capture.ranges[0].x_min, 300.0f);
  EXPECT_FLOAT_EQ(capture.ranges[0].x_max, 328.0f);
}

}  // namespace
}  // namespace gv2
