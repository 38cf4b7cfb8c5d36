// The shift panel: one-pixel rotations that wrap, the arrows' glow, and keeping or restoring.
#include <vector>

#include "lifted/menu/image_editor/routines.h"
#include "lifted/records/work_buffers.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"
#include "support/game/menu_frames.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// The shift panel is run on an image whose header, pixels and palette are filled with a pattern,
// so whole records can be compared byte by byte. The fixture makes the panel over a backup area
// and a scratch buffer, both of which must be set first. Shown then marks the arrows as ready and
// moves the panel on to its main update, and Press runs one frame with a button at a given count.
// Some tests call the rotation directly to check its wrapping without the panel's input handling.
class ShiftPanel : public GameTest {
 protected:
  ShiftPanel() {
    Menu2DImagePtr = image;
    Menu2DAreaTable[7] = backup.As<u8>();
    LoadBuffer = NewBytes(256);
    Menu2DPointerPtr = New<Menu2DPointerState>();
    Menu2DShiftPulseStep = GuestFloat(40.0);
    // The 32 header bytes get values of their own, so a rotation that starts too early in the
    // record would show up.
    for (i32 n = 0; n < 32; ++n) image.As<u8>()[n] = static_cast<u8>(0xA0 + n);
    // Cell (x, y) holds 5x + 129y modulo 256. No two cells in a row or in a column are equal, so a
    // step in the wrong direction or without its wrap cannot pass unnoticed.
    for (i32 n = 0; n < 128 * 128; ++n) image->pixels[n] = static_cast<u8>(n * 5 + n / 128);
    for (i32 n = 0; n < 256; ++n) image->palette[n] = 0x01020304u * static_cast<u32>(n);
    Stub(AllocMenu2DElement, [this](u32) { return New<Menu2DElement>(); });
    Stub(CreateGlowCursorElement, [this](i32 sprite, i32, i32) {
      arrows.push_back(sprite);
      const Ptr<GlowCursorElement> arrow = New<GlowCursorElement>();
      made.push_back(arrow);
      return arrow;
    });
    levels = &Stub(SetGlowCursorLevel);
    // This copies the record that the image pointer leads to during the call, which is what the
    // history would receive. Raising count matters too, as the closing prompt depends on it.
    snapshots = &Stub(SaveMenu2DImageCopy, [this](Ptr<i32> count, Ptr<i32>) {
      snapshot = HostBytes(Menu2DImagePtr.Load(), SizeOf<Menu2DImageRecord>());
      *count = *count + 1;
    });
    guides = &Stub(SetRowBarEntries);
    Stub(ShowCellEntry);
    Stub(FlushCache);
    sounds = &Stub(PlaySoundEffect);
    // The bytes must be taken after the pattern is written and before the panel is made, so that
    // they can be compared with its backup.
    opened = Bytes();
    panel = CreateMenu2DShiftPanel(guide, messages, count, pending);
    tool = ToolOf<Menu2DShiftTool>(panel);
  }

  std::vector<u8> Bytes() const { return HostBytes(image, SizeOf<Menu2DImageRecord>()); }
  u8 Pixel(i32 x, i32 y) const { return image->pixels[y * 128 + x]; }

  // The arrows' state is written by hand; the frame that follows is the one where the panel finds
  // them ready and replaces its update routine.
  void Shown() {
    for (const Ptr<GlowCursorElement> arrow : made) arrow->state = 1;
    panel->update(panel);
  }

  // A count of 1 is a new press; higher counts stand for a button held that long.
  void Press(Menu2DButton button, u8 count = 1) {
    HoldMenu2DButton(button, count, [this] { panel->update(panel); });
  }

  Ptr<Menu2DImageRecord> image = New<Menu2DImageRecord>();
  Ptr<Menu2DImageRecord> backup = New<Menu2DImageRecord>();
  Ptr<Menu2DRowBar> guide = New<Menu2DRowBar>();
  Ptr<CellDisplayElement> messages = New<CellDisplayElement>();
  Ptr<i32> count = New<i32>();
  Ptr<i32> pending = New<i32>();
  Ptr<Menu2DElement> panel;
  Ptr<Menu2DShiftTool> tool;
  std::vector<i32> arrows;
  std::vector<Ptr<GlowCursorElement>> made;
  std::vector<u8> opened;
  std::vector<u8> snapshot;
  const Calls<Ptr<GlowCursorElement>, F32>* levels;
  const Calls<Ptr<i32>, Ptr<i32>>* snapshots;
  const Calls<Ptr<Menu2DRowBar>, i32, i32, i32, i32, i32>* guides;
  const Calls<i32, i32>* sounds;
};

// Directions 0 to 3 are up, down, left and right. A pixel leaving one edge enters at the opposite
// edge of the same row or column: after a step right, (127, 40) is at (0, 40).
TEST_F(ShiftPanel, EachStepRotatesTheImageAPixelAndWraps) {
  const u8 corner = Pixel(0, 0);
  const u8 last = Pixel(127, 127);
  const u8 right_edge = Pixel(127, 40);
  const u8 bottom = Pixel(17, 127);
  RotateMenu2DImage(tool, 3);  // Right.
  EXPECT_EQ(Pixel(1, 0), corner);
  EXPECT_EQ(Pixel(0, 40), right_edge);
  EXPECT_EQ(Pixel(0, 127), last);
  RotateMenu2DImage(tool, 2);
  EXPECT_EQ(Bytes(), opened);
  RotateMenu2DImage(tool, 1);  // Down.
  EXPECT_EQ(Pixel(17, 0), bottom);
  EXPECT_EQ(Pixel(0, 1), corner);
  RotateMenu2DImage(tool, 0);
  EXPECT_EQ(Bytes(), opened);
  // 128 steps to the left bring every column back to its place.
  for (i32 n = 0; n < 128; ++n) RotateMenu2DImage(tool, 2);
  EXPECT_EQ(Bytes(), opened);  // Header and palette untouched throughout.
  EXPECT_EQ(tool->own_flag, 1);
}

// Direction 4 still sets own_flag and flushes. Without the scratch buffer the routine leaves
// before either of those.
TEST_F(ShiftPanel, AnUnknownDirectionMarksButMovesNothingAndNoScratchDoesNothing) {
  const auto& flushes = Stub(FlushCache);
  RotateMenu2DImage(tool, 4);
  EXPECT_EQ(tool->own_flag, 1);
  EXPECT_EQ(flushes.size(), 1u);
  EXPECT_EQ(Bytes(), opened);
  tool->own_flag = 0;
  LoadBuffer = nullptr;
  RotateMenu2DImage(tool, 0);
  EXPECT_EQ(tool->own_flag, 0);
  EXPECT_EQ(flushes.size(), 1u);
  EXPECT_EQ(Bytes(), opened);
}

// The sprites are made in the order of the directions, 36 for up to 39 for right.
TEST_F(ShiftPanel, ItOpensWithABackupAndWaitsForTheArrows) {
  EXPECT_THAT(arrows, ElementsAre(36, 37, 38, 39));
  EXPECT_EQ(HostBytes(backup, SizeOf<Menu2DImageRecord>()), opened);
  EXPECT_THAT(guides->back(), FieldsAre(guide, -1, 1, 3, -1, -1));
  Press(kMenu2DHeldRight);
  Press(kMenu2DHeldCircle);
  EXPECT_EQ(Bytes(), opened);  // Nothing is read until the arrows have shown.
  EXPECT_EQ(tool->close_request, 0);
  Shown();
  EXPECT_EQ(panel->update.Load().pc, Menu2DShiftPanelUpdate.pc);
  EXPECT_EQ(tool->state, 1);
}

// A held direction acts on its first count and then at intervals. Of the counts tried, 1, 24, 30
// and 252 make a step, while 2, 23, 29 and 250 do not; the repeats that act are multiples of 6.
TEST_F(ShiftPanel, HeldDirectionsRepeatAndOnlyTheFirstInOrderActs) {
  Shown();
  const i32 counts[] = {1, 2, 23, 24, 29, 30, 250, 252};
  for (const i32 held : counts) Press(kMenu2DHeldLeft, static_cast<u8>(held));
  const u8 column = Pixel(4, 9);
  Menu2DButtons[kMenu2DHeldRight] = 1;
  // Both Down and Right are at 1 here. The pixel moves from (4, 9) to (4, 10) and keeps its
  // column, so Right did nothing.
  Press(kMenu2DHeldDown);  // Down comes before right.
  Menu2DButtons[kMenu2DHeldRight] = 0;
  EXPECT_EQ(Pixel(4, 10), column);
  EXPECT_EQ(tool->highlight, 1);
  // Left on counts 1, 24, 30 and 252, then down: five steps.
  EXPECT_EQ(sounds->size(), 5u);
  EXPECT_THAT(sounds->back(), FieldsAre(1012, 127));
  // The step down brought the bottom row to the top, and the four steps left moved it along:
  // column 0 now holds what was in column 4, and column 124 what was in column 0. The 32 skips the
  // header.
  EXPECT_EQ(HostBytes(image->pixels, 128), [&] {
    std::vector<u8> row(128);
    for (i32 x = 0; x < 128; ++x) row[x] = opened[32 + 127 * 128 + (x + 4) % 128];
    return row;
  }());
}

// The snapshot must hold the image from before the first step, although the screen already shows
// the shifted one. After the call the image pointer has to lead to the shifted record again.
TEST_F(ShiftPanel, CrossKeepsTheResultAndTheHistoryTakesTheImageAtTheOpening) {
  Shown();
  Press(kMenu2DHeldUp);
  Press(kMenu2DHeldUp);
  const std::vector<u8> shifted = Bytes();
  Menu2DButtons[kMenu2DHeldCircle] = 1;
  Press(kMenu2DHeldCross);  // Cross wins over Circle.
  EXPECT_EQ(snapshots->size(), 1u);
  EXPECT_EQ(snapshot, opened);
  EXPECT_EQ(Menu2DImagePtr.Load(), image);
  EXPECT_EQ(Bytes(), shifted);
  EXPECT_THAT(sounds->back(), FieldsAre(1006, 127));
  // The snapshot stub raised count to 1, so the prompt set afterwards ends in 5.
  EXPECT_THAT(guides->back(), FieldsAre(testing::_, 6, 0, 3, -1, 5));
  for (const Ptr<GlowCursorElement> arrow : made) EXPECT_EQ(arrow->close_request, 1);
  EXPECT_EQ(tool->close_request, 1);
}

// One step on each axis is undone by a single Circle, and count stays 0, which leaves -1 in the
// prompt.
TEST_F(ShiftPanel, CircleRestoresTheImageAndCrossWithoutAStepTakesNoSnapshot) {
  Shown();
  Press(kMenu2DHeldRight);
  Press(kMenu2DHeldDown);
  Press(kMenu2DHeldCircle);
  EXPECT_EQ(Bytes(), opened);
  EXPECT_THAT(sounds->back(), FieldsAre(1003, 127));
  EXPECT_THAT(guides->back(), FieldsAre(testing::_, 6, 0, 3, -1, -1));
  tool->own_flag = 0;
  Press(kMenu2DHeldCross);
  EXPECT_THAT(*snapshots, IsEmpty());
}

// The pulse moves by 40 a frame and is held between 28 and 128: 28, 68, 108, 128, 88, 48, 28. An
// arrow lit by a step keeps the pulse to itself until it is back at 28; then highlight returns to
// 4, which stands for all four.
TEST_F(ShiftPanel, TheArrowsFollowThePulseAndAfterAStepOnlyItsArrow) {
  Shown();
  panel->update(panel);  // 28: all four at the pulse.
  EXPECT_EQ(tool->highlight, 4);
  Press(kMenu2DHeldLeft);  // 68: only the left arrow.
  // Two frames of four levels each, so the frame inside Shown set none. Entries 4 to 7 are up,
  // down, left and right after the step, and 68 is at left.
  ASSERT_EQ(levels->size(), 8u);
  std::vector<float> last;
  for (size_t n = 4; n < 8; ++n) last.push_back(HostFloat(std::get<1>((*levels)[n])));
  EXPECT_THAT(last, ElementsAre(28.0f, 28.0f, 68.0f, 28.0f));
  panel->update(panel);  // 108
  panel->update(panel);  // 128, then falling
  panel->update(panel);  // 88
  panel->update(panel);  // 48
  panel->update(panel);  // 28: all four again.
  EXPECT_EQ(tool->pulse, GuestFloat(28.0));
  EXPECT_EQ(tool->highlight, 4);
}

TEST_F(ShiftPanel, ArrowsThatCouldNotBeMadeCountAsShownAndAreNotTouched) {
  // The new stub takes effect for a second panel made here; the fixture's arrows belong to the
  // first one and play no part.
  Stub(CreateGlowCursorElement, [](i32, i32, i32) { return Ptr<GlowCursorElement>(nullptr); });
  panel = CreateMenu2DShiftPanel(guide, messages, count, pending);
  tool = ToolOf<Menu2DShiftTool>(panel);
  panel->update(panel);
  ASSERT_EQ(panel->update.Load().pc, Menu2DShiftPanelUpdate.pc);
  const size_t glows = levels->size();
  Press(kMenu2DHeldRight);
  EXPECT_EQ(levels->size(), glows);
  Press(kMenu2DHeldCross);
  EXPECT_EQ(tool->close_request, 1);
  // A write through a null arrow would land at the start of guest memory, so those bytes must
  // still be zero.
  EXPECT_EQ(HostBytes(Ptr<void>(0u), 0x40), std::vector<u8>(0x40, 0));
}

TEST_F(ShiftPanel, WithoutABackupThereIsNoPanelAndItsAnswersLeaveTheImage) {
  Menu2DAreaTable[7] = nullptr;
  Ptr<Menu2DElement> orphan;
  // The element is caught as it is handed out, since the create routine returns null and the test
  // still wants to run it.
  Stub(AllocMenu2DElement, [&](u32) { return orphan = New<Menu2DElement>(); });
  const size_t prompts = guides->size();
  EXPECT_EQ(CreateMenu2DShiftPanel(guide, messages, count, pending).address, 0u);
  EXPECT_EQ(guides->size(), prompts);
  // The element left behind still runs: neither answer copies from the missing backup.
  panel = orphan;
  Shown();
  ASSERT_EQ(panel->update.Load().pc, Menu2DShiftPanelUpdate.pc);
  Press(kMenu2DHeldLeft);
  const std::vector<u8> shifted = Bytes();
  ASSERT_NE(shifted, opened);
  // With a backup this would bring the opening image back; without one the shifted pixels stay.
  Press(kMenu2DHeldCircle);
  EXPECT_EQ(Bytes(), shifted);
  Press(kMenu2DHeldCross);
  EXPECT_THAT(*snapshots, IsEmpty());
}

}  // namespace
}  // namespace lifted
