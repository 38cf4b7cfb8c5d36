// The flip panel: the mirror of a rectangle, and the panel's two stages.
#include "lifted/library/support/routines.h"
#include "lifted/menu/image_editor/routines.h"
#include "lifted/records/work_buffers.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"
#include "support/game/menu_frames.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Checks the mirroring of a rectangle by itself and then the whole flip panel, which first takes
// two corners and then mirrors until Cross keeps the result or Circle drops it. The fixture
// supplies the edited image, two image copies in area slots 5 and 6 and a scratch row, and stubs
// the drawing, sound and element routines. Panel tests go through Frame, and their first frame is
// needed to make the tool active. The recorded calls and the pixels show the outcome.
class FlipPanel : public GameTest {
 protected:
  FlipPanel() {
    Menu2DImagePtr = image;
    Menu2DAreaTable[5] = open_copy.As<u8>();
    Menu2DAreaTable[6] = select_copy.As<u8>();
    LoadBuffer = New<u8>(256);
    Menu2DFlipPulseStep = GuestFloat(25);
    Menu2DPointerPtr = New<Menu2DPointerState>();
    view->grid = New<Menu2DGridElement>();
    view->column_word = New<i32>();
    view->row_word = New<i32>();
    Paint();
    Stub(AllocMenu2DElement, [this](u32) { return New<Menu2DElement>(); });
    Stub(CreateMenu2DMaskElement,
         [this](u32, Ptr<u8>, Ptr<void>, i32, i32, i32, i32, i32, i32) { return mask; });
    Stub(ClearMaskBitmap);
    outlines = &Stub(DrawMaskDottedRect);
    Stub(FlushCache);
    // The arguments don't tell which image is saved, so the stub notes where the global image
    // pointer points at the time of the call.
    snapshots = &Stub(SaveMenu2DImageCopy,
                      [this](Ptr<i32>, Ptr<i32>) { snapshot_of.push_back(Menu2DImagePtr.Load()); });
    guides = &Stub(SetRowBarEntries);
    Stub(ShowCellEntry);
    sounds = &Stub(PlaySoundEffect);
    arrows = &Stub(CreateGlowCursorElement, [this](i32, i32, i32) {
      const Ptr<GlowCursorElement> arrow = New<GlowCursorElement>();
      // The arrows are made already in state 1, so the panel's wait for them can end without their
      // own update running.
      arrow->state = 1;
      made_arrows.push_back(arrow);
      return arrow;
    });
    levels = &Stub(SetGlowCursorLevel);
    guide->frame_state = 1;
    panel = OpenMenu2DFlipPanel(guide, messages, count, pending, view);
    tool = ToolOf<Menu2DFlipTool>(panel);
  }

  void Paint() {
    for (i32 n = 0; n < 128 * 128; ++n) image->pixels[n] = static_cast<u8>(n % 128 + n / 128 * 3);
  }
  u8 Pixel(Ptr<Menu2DImageRecord> record, i32 x, i32 y) const {
    return record->pixels[y * 128 + x];
  }

  void Frame(i32 x, i32 y, std::optional<Menu2DButton> pressed = std::nullopt) {
    RunMenu2DPanel(view, x, y, pressed, [this] {
      // Read afresh each frame, because the panel swaps its update routine when it changes stage.
      const Menu2DElementRoutine update = panel->update;
      update(panel);
    });
  }

  Ptr<Menu2DImageRecord> image = New<Menu2DImageRecord>();
  Ptr<Menu2DImageRecord> open_copy = New<Menu2DImageRecord>();
  Ptr<Menu2DImageRecord> select_copy = New<Menu2DImageRecord>();
  Ptr<Menu2DElement> mask = New<Menu2DElement>();
  Ptr<Menu2DRowBar> guide = New<Menu2DRowBar>();
  Ptr<CellDisplayElement> messages = New<CellDisplayElement>();
  Ptr<Menu2DImageEditorPanel> view = New<Menu2DImageEditorPanel>();
  Ptr<i32> count = New<i32>();
  Ptr<i32> pending = New<i32>();
  Ptr<Menu2DElement> panel;
  Ptr<Menu2DFlipTool> tool;
  std::vector<Ptr<GlowCursorElement>> made_arrows;
  std::vector<Ptr<Menu2DImageRecord>> snapshot_of;
  const Calls<Ptr<Menu2DMask>, i32, i32, i32, i32>* outlines;
  const Calls<Ptr<i32>, Ptr<i32>>* snapshots;
  const Calls<Ptr<Menu2DRowBar>, i32, i32, i32, i32, i32>* guides;
  const Calls<i32, i32>* sounds;
  const Calls<i32, i32, i32>* arrows;
  const Calls<Ptr<GlowCursorElement>, F32>* levels;
};

TEST_F(FlipPanel, AMirrorTradesRowsOrColumnsOfTheRectangleAndLeavesAnOddMiddle) {
  tool->left = 10;
  tool->top = 20;
  tool->right = 14;  // Five columns: the middle one stays.
  tool->bottom = 23;
  FlipMenu2DImageRect(tool, 1);
  for (i32 y = 20; y <= 23; ++y) {
    for (i32 x = 10; x <= 14; ++x) {
      // Columns 10 and 14 add up to 24, so x takes the pixel of 24 - x: (10, 20) becomes 14 + 60 =
      // 74, and column 12 maps to itself.
      EXPECT_EQ(Pixel(image, x, y), static_cast<u8>(24 - x + y * 3)) << x << "," << y;
    }
  }
  // The right edge is inclusive, so column 15 is the first one that must stay as it was.
  EXPECT_EQ(Pixel(image, 15, 20), static_cast<u8>(15 + 60));
  Paint();
  FlipMenu2DImageRect(tool, 0);
  // Direction 0 trades rows: 20 + 23 = 43, so row 20 takes row 23 and its first pixel becomes 10 +
  // 69 = 79.
  for (i32 y = 20; y <= 23; ++y) EXPECT_EQ(Pixel(image, 10, y), static_cast<u8>(10 + (43 - y) * 3));
  EXPECT_EQ(Pixel(image, 10, 24), static_cast<u8>(10 + 72));
  LoadBuffer = nullptr;  // No scratch row: nothing moves.
  Paint();
  FlipMenu2DImageRect(tool, 0);
  EXPECT_EQ(Pixel(image, 10, 20), static_cast<u8>(70));
}

TEST_F(FlipPanel, TwoCornersFixTheRectangleAndCrossKeepsTheMirrorWithTheOpeningImageForUndo) {
  EXPECT_EQ(tool->panel, 12);
  // Opening copies the image into slot 5; that copy is what the undo snapshot is taken from later.
  EXPECT_EQ(Pixel(open_copy, 5, 5), Pixel(image, 5, 5));
  Frame(0, 0);  // The guide is ready: active from here.
  Frame(30, 40, kMenu2DHeldCross);
  Frame(20, 30, kMenu2DHeldCross);  // The corners are put in order.
  EXPECT_THAT((std::vector<i32>{tool->left, tool->top, tool->right, tool->bottom}),
              ElementsAre(20, 30, 30, 40));
  EXPECT_THAT(*arrows, ElementsAre(FieldsAre(36, 472, 52), FieldsAre(37, 472, 331),
                                   FieldsAre(38, 333, 192), FieldsAre(39, 611, 192)));
  EXPECT_EQ(panel->update.Load().pc, Menu2DFlipApplyStep.pc);
  Frame(0, 0);  // Waits a frame for the arrows and the guide.
  const u8 before = Pixel(image, 20, 30);
  Frame(0, 0, kMenu2DHeldLeft);
  // Columns 20 and 30 are the rectangle's two edges, so the mirror carries the left edge's pixel
  // to the right edge.
  EXPECT_EQ(Pixel(image, 30, 30), before);
  EXPECT_THAT(outlines->back(), FieldsAre(testing::_, 20, 30, 30, 40));
  Frame(0, 0, kMenu2DHeldCross);
  // The global pointer is on the opening copy only while the snapshot is taken; the next check
  // shows it back on the edited image.
  EXPECT_THAT(snapshot_of, ElementsAre(open_copy));
  EXPECT_EQ(Menu2DImagePtr.Load(), image);
  EXPECT_EQ(Pixel(image, 30, 30), before);  // Kept.
  for (const auto& arrow : made_arrows) EXPECT_EQ(arrow->close_request, 1);
  EXPECT_EQ(panel->update.Load().pc, Menu2DFlipSelectStep.pc);
  EXPECT_EQ(tool->page, 0);
}

TEST_F(FlipPanel, CircleThrowsTheMirrorAwayAndTheArrowsPulse) {
  Frame(0, 0);
  Frame(20, 30, kMenu2DHeldCross);
  Frame(30, 40, kMenu2DHeldCross);
  Frame(0, 0);
  const u8 before = Pixel(image, 20, 30);
  Frame(0, 0, kMenu2DHeldUp);
  // Up trades rows 30 and 40, so this pixel goes from 20 + 90 = 110 to 20 + 120 = 140.
  EXPECT_NE(Pixel(image, 20, 30), before);
  // It opens falling, so it rests at 28 before rising by 25 a frame; the arrow held glows alone.
  EXPECT_EQ(HostFloat(tool->pulse), 28.0f);
  Menu2DButtons[kMenu2DHeldRight] = 3;
  Frame(0, 0);
  Menu2DButtons[kMenu2DHeldRight] = 0;
  EXPECT_EQ(tool->highlight, 3);
  const auto& last = *levels;
  // The last four recorded levels belong to this frame, one for each arrow. Those not held stay at
  // the resting 28, while the fourth, highlight 3, gets 28 + 25 = 53.
  EXPECT_EQ(HostFloat(std::get<1>(last[last.size() - 4])), 28.0f);
  EXPECT_EQ(HostFloat(std::get<1>(last.back())), 53.0f);
  Frame(0, 0, kMenu2DHeldCircle);
  EXPECT_EQ(Pixel(image, 20, 30), before);
  // A dropped mirror leaves the image as it was, so there is nothing to save for undo.
  EXPECT_THAT(*snapshots, IsEmpty());
  EXPECT_EQ(sounds->back(), (std::tuple<i32, i32>{1003, 127}));
}

TEST_F(FlipPanel, WithoutBothImageBuffersThereIsNoPanel) {
  // Slot 5 is still set, so a single missing buffer is enough to refuse the panel.
  Menu2DAreaTable[6] = nullptr;
  EXPECT_EQ(OpenMenu2DFlipPanel(guide, messages, count, pending, view), nullptr);
}

}  // namespace
}  // namespace lifted
