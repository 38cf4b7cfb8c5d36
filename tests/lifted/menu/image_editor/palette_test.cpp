// The palette panel: its choice page, the colour page's component changes, the gradient page, and
// what leaving the panel puts into the undo history.
#include <vector>

#include "lifted/menu/image_editor/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"
#include "support/game/menu_frames.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Where palette entry i stands: i with bits 3 and 4 exchanged.
i32 Slot(i32 entry) {
  // Entry 20 (bit 4 set, bit 3 clear) stands at 12, and entry 40 at 48. Entries with the two bits
  // equal, such as 3, stay in place, and applying the exchange twice gives the entry back.
  const i32 b3 = (entry >> 3) & 1;
  const i32 b4 = (entry >> 4) & 1;
  return (entry & ~0x18) | b3 << 4 | b4 << 3;
}

// Opens the palette panel in its constructor and lets tests step it through its pages. The
// windows, row, grid and dialog are plain records whose state the tests set by hand, since the
// panel waits on those states before each next step. The commit is imitated closely enough to see
// which palette the earlier image ends up with.
class PalettePanel : public GameTest {
 protected:
  PalettePanel() {
    Menu2DImagePtr = image;
    Menu2DSpareImagePtr = spare;
    Menu2DPalettePtr = shown;
    Menu2DAreaTable[2] = backup.As<u8>();
    // 32 bytes give the gradient page's mask one bit for each of the 256 entries.
    Menu2DAreaTable[3] = New<u8>(32);
    Menu2DPointerPtr = New<Menu2DPointerState>();
    for (i32 n = 0; n < 256; ++n) {
      // Gives each entry its own colour, so an entry read from or written to the wrong slot shows.
      image->palette[n] = 0x80000000u | static_cast<u32>(n * 0x010203);
      shown[n] = image->palette[n].Load();
    }
    Stub(AllocMenu2DElement, [this](u32) { return New<Menu2DElement>(); });
    guides = &Stub(SetRowBarEntries);
    texts = &Stub(ShowCellEntry);
    sounds = &Stub(PlaySoundEffect);
    // Windows are kept in the order of creation: 0 and 1 belong to the first opening of the choice
    // page, and a second opening adds two more.
    Stub(CreateLabelledWindow, [this](i32, Ptr<Menu2DBoxRect>, i32, i32, i32, Ptr<char>, i32, i32) {
      windows.push_back(New<LabelledWindowElement>());
      return windows.back();
    });
    Stub(ShowLabelledWindow);
    Stub(CreateCornerFrameElement,
         [this](i32, i32, i32, i32, i32) { return row = New<CornerFrameElement>(); });
    hides = &Stub(CloseGridCellElement);
    Stub(OpenGridCellElement);
    slides = &Stub(SlidePaletteGrid);
    Stub(ClearMaskBitmap);
    Stub(MoveCanvasPanel);
    Stub(ActivatePaletteGrid);
    Stub(CreateMenu2DMaskElement,
         [this](u32, Ptr<u8>, Ptr<void>, i32, i32, i32, i32, i32, i32) { return mask; });
    Stub(CreatePaletteColorPanel, [this](Ptr<i32>, Ptr<i32>) { return dialog; });
    // Copies the edited image to the spare one as it stands at the call, new palette included, so
    // the old palette can be in the spare image afterwards only if the panel sees to it.
    commits = &Stub(SaveMenu2DImageCopy, [this](Ptr<i32> count, Ptr<i32>) {
      MoveRecord<Menu2DImageRecord>(spare, image);
      *count = *count + 1;
    });
    panel = OpenMenu2DPalettePanel(guide, messages, count, pending, colour, popup, grid, slider);
    tool = ToolOf<Menu2DPaletteTool>(panel);
  }

  // Runs the routine that the panel holds now, so a change of page takes effect on the next pass.
  void Pass() { panel->update(panel); }
  void Press(Menu2DButton button, u8 held = 1) {
    HoldMenu2DButton(button, held, [this] { Pass(); });
  }

  // Through the choice page's opening, to its choices.
  void Choosing() {
    // Each pass stops at the next thing to wait for: the first makes the windows, the second makes
    // the row once window 0 is open, and the third reaches state 1 once the row is open.
    Pass();
    windows[0]->state = 1;
    Pass();
    row->state = 1;
    Pass();
    ASSERT_EQ(tool->state, 1);
  }

  u32 Colour(Ptr<Menu2DImageRecord> record, i32 entry) { return record->palette[Slot(entry)]; }

  Ptr<Menu2DImageRecord> image = New<Menu2DImageRecord>();
  Ptr<Menu2DImageRecord> spare = New<Menu2DImageRecord>();
  Ptr<u32> shown = New<u32>(256);
  Ptr<u32> backup = New<u32>(256);
  Ptr<Menu2DRowBar> guide = New<Menu2DRowBar>();
  Ptr<CellDisplayElement> messages = New<CellDisplayElement>();
  Ptr<Menu2DElement> popup = New<Menu2DElement>();
  Ptr<Menu2DPaletteGrid> grid = New<Menu2DPaletteGrid>();
  Ptr<Menu2DElement> slider = New<Menu2DElement>();
  Ptr<Menu2DElement> mask = New<Menu2DElement>();
  Ptr<PaletteColorPanel> dialog = New<PaletteColorPanel>();
  Ptr<i32> count = New<i32>();
  Ptr<i32> pending = New<i32>();
  Ptr<i32> colour = New<i32>();
  Ptr<Menu2DElement> panel;
  Ptr<Menu2DPaletteTool> tool;
  std::vector<Ptr<LabelledWindowElement>> windows;
  Ptr<CornerFrameElement> row = nullptr;
  const Calls<Ptr<Menu2DRowBar>, i32, i32, i32, i32, i32>* guides;
  const Calls<Ptr<CellDisplayElement>, i32, i32>* texts;
  const Calls<i32, i32>* sounds;
  const Calls<Ptr<GridCellElement>>* hides;
  const Calls<Ptr<Menu2DPaletteGrid>, i32, i32>* slides;
  const Calls<Ptr<i32>, Ptr<i32>>* commits;
};

TEST_F(PalettePanel, TheOpeningKeepsThePaletteAndTheChoicePageOpensStepByStep) {
  // The palette is saved when the panel opens, because leaving without a change puts it back from
  // there.
  EXPECT_EQ(HostBytes(backup, 1024), HostBytes(image->palette, 1024));
  EXPECT_THAT(*guides, ElementsAre(FieldsAre(guide, -1, 0, 3, -1, -1)));
  popup.As<GridCellElement>()->state = 6;
  Pass();
  EXPECT_TRUE(windows.empty());  // The command's element is still moving.
  popup.As<GridCellElement>()->state = 0;
  Pass();
  ASSERT_EQ(windows.size(), 2u);
  Pass();
  EXPECT_FALSE(row);  // The first window is not open yet.
  windows[0]->state = 1;
  Pass();
  ASSERT_TRUE(row);
  EXPECT_THAT(texts->back(), FieldsAre(messages, 0, 1));
  row->state = 1;
  Pass();
  EXPECT_EQ(tool->state, 1);
}

TEST_F(PalettePanel, UpDownAndTheWheelToggleTheChoiceOncePerFrame) {
  Choosing();
  const i32 counts[] = {1, 2, 24, 25, 30};
  for (const i32 held : counts) Press(kMenu2DHeldUp, static_cast<u8>(held));
  EXPECT_EQ(tool->choice, 1);  // Toggled on 1, 24 and 30.
  EXPECT_EQ(sounds->size(), 3u);
  // The chosen window has variant 1 and the other 0.
  EXPECT_EQ(windows[1]->variant, 1);
  EXPECT_EQ(windows[0]->variant, 0);
  Menu2DPointerPtr.Load()->motion3 = 3;
  Press(kMenu2DHeldDown);  // Down and the wheel together: one toggle.
  EXPECT_EQ(tool->choice, 0);
  // The wheel's motion is still 3 from above, so this pass toggles again and the Cross in it is
  // not acted on.
  Menu2DButtons[kMenu2DHeldCross] = 1;
  Pass();  // A toggle wins over Cross.
  EXPECT_EQ(tool->choice, 1);
  EXPECT_EQ(panel->update.Load().pc, UpdateMenu2DPalettePanel.pc);
}

// The colour word starts at 0, and entering the page moves it to 1.
TEST_F(PalettePanel, CrossEntersTheColourPageWithEntryZeroMadeOne) {
  Choosing();
  Press(kMenu2DHeldCross);
  EXPECT_EQ(*colour, 1);
  EXPECT_EQ(panel->update.Load().pc, UpdateMenu2DPaletteColor.pc);
  EXPECT_EQ(tool->page, 1);
  EXPECT_EQ(tool->state, 0);
  EXPECT_EQ(windows[0]->close_request, 1);
  EXPECT_EQ(row->close_request, 1);
  EXPECT_THAT(*hides, ElementsAre(FieldsAre(popup.As<GridCellElement>())));
  // The grid is sent to its new place on the way in; the colour page waits until it has arrived.
  EXPECT_THAT(*slides, ElementsAre(FieldsAre(grid, 0, -96)));
}

// The page number is changed, but the update routine is not. The next pass therefore starts the
// choice page afresh and makes two more windows, 2 + 2 = 4.
TEST_F(PalettePanel, WithoutTheMasksBufferTheGradientPageIsNotEntered) {
  Menu2DAreaTable[3] = nullptr;
  tool->choice = 1;
  Choosing();
  Press(kMenu2DHeldCross);
  EXPECT_EQ(panel->update.Load().pc, UpdateMenu2DPalettePanel.pc);
  EXPECT_EQ(tool->page, 2);
  Pass();
  EXPECT_EQ(windows.size(), 4u);  // The choice page opens again.
}

TEST_F(PalettePanel, LeavingUnchangedPutsTheOpeningPaletteBackAndCommitsNothing) {
  Choosing();
  // The palette is altered without own_flag being set. The flag and not a comparison decides, so
  // this counts as unchanged and is overwritten from the backup.
  image->palette[3] = 0x12345678;
  Press(kMenu2DHeldCircle);
  EXPECT_EQ(tool->close_request, 1);
  EXPECT_THAT(*commits, IsEmpty());
  EXPECT_EQ(HostBytes(image->palette, 1024), HostBytes(backup, 1024));
  EXPECT_THAT(guides->back(), FieldsAre(testing::_, 6, 0, 3, -1, -1));
  EXPECT_EQ(windows[1]->close_request, 1);
}

TEST_F(PalettePanel, LeavingChangedCommitsAndTheEarlierImageKeepsTheOldPalette) {
  Choosing();
  // Entry 3 has bits 3 and 4 equal, so its index and its slot are the same.
  const u32 before = image->palette[3];
  image->palette[3] = 0x12345678;
  tool->own_flag = 1;
  Press(kMenu2DHeldCircle);
  EXPECT_EQ(commits->size(), 1u);
  EXPECT_EQ(image->palette[3], 0x12345678u);
  // The commit copied the new palette along with the image. The earlier image must hold the old
  // one, or an undo would not bring the old colours back.
  EXPECT_EQ(spare->palette[3], before);
  EXPECT_THAT(guides->back(), FieldsAre(testing::_, 6, 0, 3, -1, 5));
}

// Takes the panel to the editing of entry 20. Cross on the choice page enters, grid state 7 lets
// an entry be picked, the second Cross picks it, grid state 0 lets the dialog be made, and dialog
// state 1 starts the editing.
class ColourPage : public PalettePanel {
 protected:
  ColourPage() {
    Choosing();
    *colour = 20;
    Press(kMenu2DHeldCross);
    grid->grid_state = 7;
    Pass();  // The grid is placed.
    Press(kMenu2DHeldCross);
    grid->grid_state = 0;
    Pass();  // The dialog is asked for.
    dialog->state = 1;
    Pass();
  }
  // Reads the byte of the component now selected, so it is red only while component is 0.
  u8 Red() { return static_cast<u8>(Colour(image, 20) >> (8 * tool->component)); }
};

TEST_F(ColourPage, TheComponentCyclesAndTheValueFollowsButtonsAndMouse) {
  ASSERT_EQ(tool->state, 1);
  EXPECT_EQ(tool->page, 2);
  EXPECT_EQ(tool->suspendable, 1);
  // Up from component 0 wraps round to 2, and Down from 2 goes back to 0, so the top byte can't be
  // selected.
  Press(kMenu2DHeldUp);
  EXPECT_EQ(tool->component, 2);
  Press(kMenu2DHeldDown);
  EXPECT_EQ(tool->component, 0);
  const u32 saved = Colour(image, 20);
  const u8 red = Red();
  Press(kMenu2DHeldRight);
  Press(kMenu2DHeldRight, 2);  // Held, before the 24th frame.
  Press(kMenu2DHeldRight, 24);
  EXPECT_EQ(Red(), red + 2);
  // The results fit a step of |dx| / 8 + 1 with the sign of dx: 3 gives 1, 8 gives 2 and 16 gives
  // 3. A motion of 2 is too small to count.
  const struct {
    i16 dx;
    i32 change;
  } moves[] = {{3, 1}, {8, 2}, {-8, -2}, {16, 3}, {2, 0}, {-3, -1}};
  // Red starts at 60 for this entry, far from both ends, so no move is cut short.
  i32 expected = red + 2;
  for (const auto& move : moves) {
    Menu2DPointerPtr.Load()->motion1 = static_cast<u16>(move.dx);
    Pass();
    expected += move.change;
    EXPECT_EQ(Red(), expected) << move.dx;
  }
  // The motion is not used up by a pass; left in place it would change the colour again on the
  // next one.
  Menu2DPointerPtr.Load()->motion1 = 0;
  Press(kMenu2DHeldCircle);
  // Circle takes back all changes made since the editing began, those by button and those by
  // mouse.
  EXPECT_EQ(Colour(image, 20), saved);
  EXPECT_EQ(tool->state, 2);
  EXPECT_EQ(tool->own_flag, 0);
}

TEST_F(ColourPage, TheValueStopsAtTheEndsAndATooLongMouseStepIsDropped) {
  image->palette[Slot(20)] = 0x800000FA;  // Red 250.
  Menu2DPointerPtr.Load()->motion1 = 48;  // A step of 7.
  Pass();
  // 250 + 7 would be 257. The step is refused as a whole; the value doesn't go to 255.
  EXPECT_EQ(Red(), 250);
  Menu2DPointerPtr.Load()->motion1 = 0;
  image->palette[Slot(20)] = 0x800000FF;
  const size_t heard = sounds->size();
  Press(kMenu2DHeldRight);
  EXPECT_EQ(Red(), 255);
  EXPECT_EQ(sounds->size(), heard);
}

TEST_F(ColourPage, CrossKeepsTheColourAndTheNextFramesGoBackToTheChoice) {
  Press(kMenu2DHeldRight);
  const u32 changed = Colour(image, 20);
  // Both buttons are down in the same pass, and Cross wins: the colour is kept.
  Menu2DButtons[kMenu2DHeldCircle] = 1;
  Press(kMenu2DHeldCross);
  Menu2DButtons[kMenu2DHeldCircle] = 0;
  EXPECT_EQ(Colour(image, 20), changed);
  EXPECT_EQ(tool->own_flag, 1);
  Pass();  // Back to the entry step: the dialog goes.
  EXPECT_EQ(dialog->close_request, 1);
  EXPECT_EQ(tool->page, 1);
  EXPECT_EQ(tool->suspendable, 0);
  grid->grid_state = 7;
  Pass();
  // The leaving Circle puts the grid's saved entry into the colour word, so 33 replaces the 20
  // that was edited.
  grid->saved_index = 33;
  Press(kMenu2DHeldCircle);
  EXPECT_EQ(*colour, 33);
  Pass();
  EXPECT_EQ(tool->page, 0);
  EXPECT_EQ(panel->update.Load().pc, UpdateMenu2DPalettePanel.pc);
}

TEST_F(ColourPage, ASuspendedPageRestoresTheColour) {
  const u32 saved = Colour(image, 20);
  Press(kMenu2DHeldLeft);
  ASSERT_NE(Colour(image, 20), saved);
  // State 7 stands for the suspension here; the next pass puts the colour back without any button.
  tool->state = 7;
  Pass();
  EXPECT_EQ(Colour(image, 20), saved);
  EXPECT_EQ(tool->colour_changed, 0);
}

// With n steps between the ends, entry k gets low + (high - low) * k / n for each component. From
// 200 to 100 in three steps the changes are -33 and -66, giving 167 (A7) and 134 (86); rounding
// down would give 166 and 133. The order of the ends makes no difference, and the top byte becomes
// 0x80.
TEST_F(PalettePanel, AGradientFillsTheEntriesBetweenTheEndsTruncatingTowardZero) {
  const struct {
    i32 first, second;
    u32 low, high;
    std::vector<u32> between;
  } cases[] = {
      {40, 43, 0x00000000, 0x000000FF, {0x80000055, 0x800000AA}},
      {43, 40, 0x00000000, 0x000000FF, {0x80000055, 0x800000AA}},
      {40, 43, 0x000000C8, 0x00000064, {0x800000A7, 0x80000086}},
      {40, 43, 0x00FF0000, 0x00000000, {0x80AA0000, 0x80550000}},
  };
  for (const auto& c : cases) {
    // The ends are read from the shown palette and the results go into the image. The 7 and 9
    // planted there prove that the image's own ends are neither used nor overwritten.
    shown[Slot(40)] = c.low;
    shown[Slot(43)] = c.high;
    image->palette[Slot(40)] = 7;
    image->palette[Slot(43)] = 9;
    MakeMenu2DPaletteGradient(c.first, c.second);
    EXPECT_THAT((std::vector<u32>{Colour(image, 41), Colour(image, 42)}),
                testing::ElementsAreArray(c.between));
    EXPECT_EQ(Colour(image, 40), 7u);
    EXPECT_EQ(Colour(image, 43), 9u);
  }
  const u32 untouched = Colour(image, 101);
  // Neighbouring entries have nothing between them, and equal ends leave no steps to divide by;
  // neither call may write.
  MakeMenu2DPaletteGradient(100, 101);
  MakeMenu2DPaletteGradient(101, 101);
  EXPECT_EQ(Colour(image, 101), untouched);
}

TEST_F(PalettePanel, TheGradientPageMarksTheRangeAndMakesAGradientOnTheSecondEntry) {
  tool->choice = 1;
  Choosing();
  Press(kMenu2DHeldCross);
  ASSERT_EQ(panel->update.Load().pc, UpdateMenu2DPaletteGradient.pc);
  // As on the line panel, -1 means that no first end is set.
  EXPECT_EQ(tool->gradient_start, -1);
  guide->frame_state = 1;
  grid->grid_state = 7;
  Pass();
  EXPECT_EQ(tool->state, 1);
  const auto& bits = Stub(SetMaskBit);
  *colour = 18;
  Press(kMenu2DHeldCross);
  EXPECT_EQ(tool->page, 3);
  // The mask is 16 entries wide, so entry 18 is column 2 of row 1.
  EXPECT_THAT(bits, ElementsAre(FieldsAre(mask->data.As<Menu2DMask>(), 2, 1)));
  *colour = 15;
  Pass();
  // One bit came from the first end and four from the range, 1 + 4 = 5. The range is marked from
  // its lower entry up, even though the cursor moved down from 18 to 15.
  EXPECT_EQ(bits.size(), 5u);  // 15 to 18, both included.
  EXPECT_THAT(bits[1], FieldsAre(testing::_, 15, 0));
  shown[Slot(15)] = 0x00000000;
  shown[Slot(18)] = 0x00000030;
  Press(kMenu2DHeldCross);
  // Three steps from 0 to 0x30 add 0x10 each.
  EXPECT_EQ(Colour(image, 16), 0x80000010u);
  EXPECT_EQ(tool->own_flag, 1);
  // Back to choosing a first end, so several gradients can be made before Circle leaves the page.
  EXPECT_EQ(tool->page, 2);
  EXPECT_THAT(sounds->back(), FieldsAre(1009, 127));
  Press(kMenu2DHeldCircle);
  Pass();
  EXPECT_EQ(mask->remove, 1);
  EXPECT_EQ(tool->page, 0);
  EXPECT_EQ(panel->update.Load().pc, UpdateMenu2DPalettePanel.pc);
}

TEST_F(PalettePanel, AFullListGivesNoPanel) {
  Stub(AllocMenu2DElement, [](u32) { return Ptr<Menu2DElement>(nullptr); });
  // The constructor's panel has already set the guide once, so only a change from this count
  // matters.
  const size_t before = guides->size();
  EXPECT_EQ(
      OpenMenu2DPalettePanel(guide, messages, count, pending, colour, popup, grid, slider).address,
      0u);
  EXPECT_EQ(guides->size(), before);
}

}  // namespace
}  // namespace lifted
