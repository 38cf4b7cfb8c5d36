// Copy and stamp: the copied rectangle, the stamp cut at the image's edge, and the panel's steps.
#include "lifted/menu/image_editor/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"
#include "support/game/menu_frames.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Drives the copy panel over a 128 by 128 image and checks which pixels move, which guide entries
// and sounds are asked for, and how the tool goes from page to page. The fixture points the global
// image and area slot 4 at its own memory, puts recording stubs in place of the outline, snapshot,
// guide and sound routines, and then opens the panel. The tests advance it with Frame, then read
// the tool, the buffer, the image and the recorded calls.
class CopyPanel : public GameTest {
 protected:
  CopyPanel() {
    Menu2DImagePtr = image;
    Menu2DAreaTable[4] = buffer;
    Menu2DPointerPtr = New<Menu2DPointerState>();
    view->grid = New<Menu2DGridElement>();
    view->column_word = New<i32>();
    view->row_word = New<i32>();
    // A pixel holds x + 3y cut to a byte, so the six cells copied below all differ: (10, 8) is 34
    // and (12, 9) is 39.
    for (i32 n = 0; n < 128 * 128; ++n) image->pixels[n] = static_cast<u8>(n % 128 + n / 128 * 3);
    Stub(AllocMenu2DElement, [this](u32) { return New<Menu2DElement>(); });
    Stub(CreateMenu2DMaskElement,
         [this](u32, Ptr<u8>, Ptr<void>, i32, i32, i32, i32, i32, i32) { return mask; });
    outlines = &Stub(DrawMaskDottedRect);
    Stub(ClearMaskBitmap);
    snapshots = &Stub(SaveMenu2DImageCopy);
    guides = &Stub(SetRowBarEntries);
    shown = &Stub(ShowCellEntry);
    sounds = &Stub(PlaySoundEffect);
    // Area slot 4 has to be set before this call, because the tool takes its buffer from there.
    panel = OpenMenu2DCopyPanel(guide, messages, count, pending, view);
    tool = ToolOf<Menu2DCopyTool>(panel);
    // Set by hand so that the first frame of a test can already act on a press.
    tool->state = kToolActive;
  }

  u8 Pixel(i32 x, i32 y) const { return image->pixels[y * 128 + x]; }

  void Frame(i32 x, i32 y, std::optional<Menu2DButton> pressed = std::nullopt) {
    RunMenu2DPanel(view, x, y, pressed, [this] { UpdateMenu2DCopyPanel(panel); });
  }

  Ptr<Menu2DImageRecord> image = New<Menu2DImageRecord>();
  Ptr<u8> buffer = New<u8>(128 * 128);
  Ptr<Menu2DElement> mask = New<Menu2DElement>();
  Ptr<Menu2DRowBar> guide = New<Menu2DRowBar>();
  Ptr<CellDisplayElement> messages = New<CellDisplayElement>();
  Ptr<Menu2DImageEditorPanel> view = New<Menu2DImageEditorPanel>();
  Ptr<i32> count = New<i32>();
  Ptr<i32> pending = New<i32>();
  Ptr<Menu2DElement> panel;
  Ptr<Menu2DCopyTool> tool;
  const Calls<Ptr<Menu2DMask>, i32, i32, i32, i32>* outlines;
  const Calls<Ptr<i32>, Ptr<i32>>* snapshots;
  const Calls<Ptr<Menu2DRowBar>, i32, i32, i32, i32, i32>* guides;
  const Calls<Ptr<CellDisplayElement>, i32, i32>* shown;
  const Calls<i32, i32>* sounds;
};

TEST_F(CopyPanel, TwoCornersCopyARectangleThatEachCrossStamps) {
  EXPECT_EQ(tool->panel, 10);
  EXPECT_EQ(tool->suspendable, 0);
  EXPECT_EQ(tool->buffer.Load(), buffer);
  Frame(12, 8, kMenu2DHeldCross);
  Frame(10, 9);
  EXPECT_THAT(outlines->back(), FieldsAre(mask->data.As<Menu2DMask>(), 12, 8, 10, 9));
  Frame(10, 9, kMenu2DHeldCross);  // Corners given right to left: the same rectangle.
  // Both corners count: columns 10 to 12 give 3, rows 8 to 9 give 2.
  EXPECT_EQ(tool->width, 3);
  EXPECT_EQ(tool->height, 2);
  // The buffer is packed at the rectangle's width, not the image's 128, so the second row starts
  // at index 3.
  EXPECT_THAT((std::vector<u8>{buffer[0], buffer[2], buffer[3], buffer[5]}),
              ElementsAre(Pixel(10, 8), Pixel(12, 8), Pixel(10, 9), Pixel(12, 9)));
  const std::vector<u8> copied = {buffer[0], buffer[1], buffer[2], buffer[3], buffer[4], buffer[5]};
  Frame(50, 60);
  // The cursor is the stamp's top left corner: 50 + 3 - 1 = 52 and 60 + 2 - 1 = 61.
  EXPECT_THAT(outlines->back(), FieldsAre(testing::_, 50, 60, 52, 61));
  Frame(50, 60, kMenu2DHeldCross);
  Frame(126, 127, kMenu2DHeldCross);  // Cut at the image's edge: two columns of one row.
  EXPECT_THAT((std::vector<u8>{Pixel(50, 60), Pixel(51, 60), Pixel(52, 60), Pixel(50, 61),
                               Pixel(51, 61), Pixel(52, 61)}),
              testing::ElementsAreArray(copied));
  EXPECT_THAT((std::vector<u8>{Pixel(126, 127), Pixel(127, 127)}),
              ElementsAre(copied[0], copied[1]));
  // Four presses but two snapshots: setting corners only reads the image, while each stamp changes
  // it.
  EXPECT_EQ(snapshots->size(), 2u);
  EXPECT_THAT(guides->back(), FieldsAre(guide, -1, 1, 3, -1, 5));
  EXPECT_EQ(sounds->size(), 4u);
  EXPECT_EQ(tool->page, 2);
}

TEST_F(CopyPanel, CircleGoesBackAStepThenCloses) {
  Frame(12, 8, kMenu2DHeldCross);
  Frame(12, 8, kMenu2DHeldCircle);
  // With one corner set, Circle only drops that corner; closing takes a second press.
  EXPECT_EQ(tool->page, 0);
  EXPECT_THAT(guides->back(), FieldsAre(guide, -1, -1, 0, 3, -1));
  EXPECT_EQ(tool->close_request, 0);
  Frame(12, 8, kMenu2DHeldCircle);
  EXPECT_EQ(tool->close_request, 1);
  EXPECT_EQ(tool->state, kToolClosed);
  EXPECT_EQ(mask->remove, 1);
  EXPECT_EQ(tool->mask.Load(), nullptr);
  EXPECT_THAT(guides->back(), FieldsAre(guide, 6, 0, 3, -1, -1));
  EXPECT_THAT(*sounds,
              ElementsAre(FieldsAre(1006, 127), FieldsAre(1003, 127), FieldsAre(1003, 127)));
  EXPECT_THAT(*snapshots, IsEmpty());
}

}  // namespace
}  // namespace lifted
