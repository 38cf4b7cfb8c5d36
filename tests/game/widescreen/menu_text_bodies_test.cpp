// The menu overrides around the game's own text boxes and backdrop vignette.
#include <gmock/gmock.h>

#include "base/settings.h"
#include "game/widescreen/menu_capture.h"
#include "game/widescreen/menus.h"
#include "game/widescreen/overrides.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/memory/routines.h"
#include "lifted/menu/text/routines.h"
#include "runtime/core/function_table.h"
#include "support/files/scratch.h"
#include "support/game/menu_windows.h"

namespace gv2 {
namespace {

class MenuTextBodies : public lifted::WindowTest {
 protected:
  MenuTextBodies() {
    ps2host::Settings::Load(directory_ / "pc_settings.ini");
    EeMenuFrameCapture().Reset(true);
    for (const OverrideAt& entry : MenuOverrides()) {
      ps2host::RegisterOverride(entry.pc, entry.body, "menu");
    }
    ps2host::RegisterOverride(0x001D4658, MenuGlyphDecodeOverride, "glyph decode");
    Stub(lifted::RoundUpMultiple,
         [](u32 value, u32 multiple) { return (value + multiple - 1) / multiple * multiple; });
  }

  const test::ScratchDirectory directory_;
};

// The text box's own decode stops at the NUL through the override; any other call of the same
// routine still decodes its whole count.
TEST_F(MenuTextBodies, TheTextBoxesDecodeStopsAtTheTextsEndAndNoOtherCallDoes) {
  lifted::InitMenuTextBoxWork(NewBytes(0x1E10));
  const lifted::Ptr<lifted::MenuTextBoxRecord> box = lifted::MenuTextBoxPool[0];
  box->in_use = 1;
  box->slot = 7;
  box->text = NewString("AB").As<u8>();
  lifted::F_001D15C0(7);
  EXPECT_EQ(box->glyph_codes[1], 33);
  EXPECT_EQ(box->glyph_codes[2], -1);

  const lifted::Ptr<i32> codes = NewBytes(64 * 4).As<i32>();
  lifted::MenuTextToGlyphCodes(box->text, codes, 64);
  EXPECT_EQ(codes[2], 0xFFFF);
  EXPECT_EQ(codes[63], -1);
}

TEST_F(MenuTextBodies, TheVignetteOverrideKeepsTheSpritesTheGamesDrawingAppended) {
  lifted::InitBackdropVignetteWork(NewBytes(0x90));
  lifted::CreateBackdropVignette(1);
  lifted::MenuBackdropVignette(320);  // through the override, onto the game's body

  const MenuFrameCapture& capture = EeMenuFrameCapture();
  ASSERT_EQ(capture.ranges.size(), 1u);
  EXPECT_EQ(capture.ranges[0].begin, sub_chain_.address);
  EXPECT_EQ(capture.ranges[0].end, sub_chain_.address + 4 * 240 + 16);
  EXPECT_EQ(*sub_chain_.As<u32>(4 * 240), 0x60000000u);
}

}  // namespace
}  // namespace gv2
