// The assignment page drawn by the software GS inside the submenu's own frames: the title and
// bottom bars through the menu chain, and the page's rows through path 3, each label with its
// entry, two rows that hold the same entry in the clash colour. The submenus' page of window and
// glyph texels is a made-up one: every texel index 0, its palette's first colour the flat 0x80.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "lifted/menu/element_screens/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/screen_r/routines.h"
#include "lifted/menu/screen_s/routines.h"
#include "lifted/menu/submenus/records.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/render/primitives/records.h"
#include "lifted/render/primitives/routines.h"
#include "support/menu_data/menu_screen_test.h"
#include "support/runtime/gs_path3.h"

namespace lifted {
namespace {

constexpr u32 kPageBlock = 0x2A40, kPaletteBlock = 0x3C84;
constexpr u32 kPageSize = 256;
constexpr i32 kAssignmentPage = 1;
constexpr i32 kFramesShown = 90;
constexpr u8 kGlyphWidth = 10, kGlyphHeight = 16;
constexpr u8 kTableEnd = 0x20;
constexpr u32 kTealOnBlue = 0x28FCA4, kSilentOpening = 0x28FD7C;
// The windows' teal, shared by the bars and the rows. A text is drawn as its shadow taken away and
// then itself added, so over the teal each channel is the brighter of the two: the caption grey,
// or the clash red.
constexpr u32 kTeal = 0x057D96, kText = 0xC8C8C8, kClash = 0xF07D96;

// The space first, then a glyph for each capital letter, every one at the page's first texel.
void PlantGlyphs() {
  const Ptr<SubmenuGlyph> glyphs = SubmenuGlyphsAlt;
  glyphs[0]->code = ' ';
  glyphs[0]->width = 6;
  for (u8 k = 0; k < 26; ++k) {
    glyphs[1 + k]->code = static_cast<u8>('A' + k);
    glyphs[1 + k]->width = kGlyphWidth;
    glyphs[1 + k]->height = kGlyphHeight;
  }
  glyphs[27]->code = kTableEnd;
  SubmenuGlyphShrinkAlt = 0.0f;
}

class AssignmentPageFrame : public MenuScreenFrame {
 protected:
  Ptr<char> Text(std::string_view text) {
    const Ptr<char> at = NewBytes(static_cast<u32>(text.size()) + 1).As<char>();
    PlantString(at, std::string(text));
    return at;
  }
};

TEST_F(AssignmentPageFrame, ItsRowsStandInTheirPlacesAndTwoEqualRowsShowTheClash) {
  SetUpMenus();
  PlantGlyphs();
  TextBoxCaptionColour[0] = 200, TextBoxCaptionColour[1] = 200, TextBoxCaptionColour[2] = 200;
  for (i32 k = 0; k < 16; ++k) AssignmentHeadings[k] = Text(k == 15 ? "RESET" : "KEY");
  const Ptr<Ptr<char>> names = AssignmentEntryNames;
  for (i32 k = 0; k < 16; ++k) names[k] = Text("ACT");
  // Every kind of list window in the bars' teal on blue, opening without a sound.
  for (i32 k = 0; k < kListWindowKinds; ++k) {
    ListWindowColourCases[k] = kTealOnBlue;
    ListWindowSoundCases[k] = kSilentOpening;
  }
  PlantFloats(AssignmentTextDepths, {1, 1, 1, 1, 1});
  AssignmentPulseRise = 8.0f;
  AssignmentPulseFall = 8.0f;
  const Ptr<SubmenuPageRow> row = SubmenuPageTable[kAssignmentPage];
  row->finish_step = Fn<i32(Ptr<SubmenuPageRecord>)>(AssignmentScreenSetUp.pc);
  row->frame = Fn<void()>(AssignmentScreenCreateTopBottomWindows.pc);
  row->logic = Fn<i32(Ptr<SubmenuPageRecord>, i32)>(AssignmentScreenUpdate.pc);
  row->draw = Fn<i32()>(AssignmentScreenDraw.pc);
  row->overlay = Fn<i32()>(AssignmentScreenDrawOverlay.pc);
  // The game keeps the 2D packets in the scratchpad; here they lie in main memory.
  Packet2dBuffers[0] = NewBytes(2048);
  Packet2dBuffers[1] = NewBytes(2048);
  Stub(KickGifScratchpadPacket, path3::SendFromMemory);
  // The main page, which opens this one, leaves the cursor on the first row; the picture is taken
  // as the display shows it after the page has stood a while, and then the submenu is asked to
  // close.
  Picture shown;
  i32 frames = 0;
  Stub(SetupMenuViewMatrix, [&] {
    ++frames;
    if (frames == 2) SubmenuPagePointer.Load().As<SubmenuScreenBlock>()->cursor_row = 1;
    if (frames == kFramesShown) {
      shown = Screen();
      SubmenuCloseRequest = 1;
    }
    SetupMenuViewMatrix::Body();
  });
  StubPending();
  EnterMenus([&] {
    path3::Upload(NewBytes(path3::UploadRoom(std::vector<u32>(kPageSize * kPageSize / 8))),
                  kPageBlock, kPageSize / 64, gs::Psm::kT4, kPageSize, kPageSize,
                  std::vector<u32>(kPageSize * kPageSize / 8, 0));
    path3::Upload(NewBytes(path3::UploadRoom(std::vector<u32>(16))), kPaletteBlock, 1,
                  gs::Psm::kCt32, 8, 2, std::vector<u32>(16, 0x80808080));
    SubmenuProfile = PlayerProfiles[0];
    ResetAssignmentTable(&SubmenuProfile.Load()->options);
    // The second row holds the first row's entry.
    SubmenuProfile.Load()->options->button_actions[1] =
        SubmenuProfile.Load()->options->button_actions[0].Load();
    SubmenuEnter(0);
    SubmenuFrameLoop(1);
  });
  ASSERT_FALSE(shown.pixels.empty());
  shown.SavePng("assignment_page.png");
  // The title bar from 164 to 464 across, the bottom bar from 408 down.
  EXPECT_EQ(shown.At(168, 32), kTeal);
  EXPECT_EQ(shown.At(460, 32), kTeal);
  EXPECT_EQ(shown.At(468, 32), kClear);
  EXPECT_EQ(shown.At(20, 416), kTeal);
  // Twelve lines from 56 down, 28 apart and 24 high: the label from 16 to 64 across, the entry
  // from 68 to 248 with its name from 76 across and 5 down. The first two rows clash.
  EXPECT_EQ(shown.At(80, 68), kClash);
  EXPECT_EQ(shown.At(80, 96), kClash);
  EXPECT_EQ(shown.At(80, 124), kText);
  EXPECT_EQ(shown.At(200, 124), kTeal);
  EXPECT_EQ(shown.At(244, 124), kTeal);
  EXPECT_EQ(shown.At(252, 124), kClear);
  EXPECT_EQ(shown.At(40, 124), kText);
  EXPECT_EQ(shown.At(18, 124), kTeal);
  EXPECT_EQ(shown.At(66, 124), kClear);
  EXPECT_EQ(shown.At(100, 82), kClear);
  EXPECT_EQ(shown.At(80, 376), kText);
  EXPECT_EQ(shown.At(100, 396), kClear);
  // The cursor's row glows in its own colour.
  EXPECT_NE(shown.At(18, 68), kTeal);
  EXPECT_NE(shown.At(18, 68), kClear);
}

}  // namespace
}  // namespace lifted
