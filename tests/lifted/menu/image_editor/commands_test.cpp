// The command controller and the editor's immediate operations.
#include "lifted/menu/image_editor/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::ElementsAreArray;
using testing::IsEmpty;

// Entry c is the guest address for command c. The fixture copies them into the command table,
// through which RunMenu2DCommand picks its block.
constexpr u32 kCases[16] = {0x276238, 0x27628C, 0x2762B0, 0x2762D4, 0x2762F8, 0x276340,
                            0x276388, 0x2763CC, 0x27641C, 0x27646C, 0x2764B0, 0x2764F0,
                            0x276534, 0x276574, 0x2765B0, 0x2765D4};

// Gives the editor each element that its commands reach through a pointer: row bar, message box,
// image panel with its grid, texts and sixteen cells. A test then changes the fields that matter
// to it and calls one operation on the shared screen.
class EditorCommands : public GameTest {
 protected:
  EditorCommands() {
    for (i32 c = 0; c < 16; ++c) Menu2DCommandTable[c] = kCases[c];
    screen->editor_frame = New<Menu2DRowBar>();
    screen->message_box = New<CellDisplayElement>();
    screen->image_panel = New<Menu2DImageEditorPanel>();
    screen->image_panel->grid = New<Menu2DGridElement>();
    screen->grid_window = New<LabelledWindowElement>();
    screen->grid_label = New<Menu2DHeaderTextElement>();
    screen->spacing_number = New<Menu2DHeaderNumberElement>();
    screen->spacing_number_2 = New<Menu2DHeaderNumberElement>();
    screen->zoom_number = New<Menu2DHeaderNumberElement>();
    for (i32 c = 0; c < 16; ++c) screen->cells[c] = New<GridCellElement>();
  }

  Ptr<Menu2DEditor> screen = New<Menu2DEditor>();
};

TEST_F(EditorCommands, EachCommandRunsItsBlockThenItsSound) {
  struct Case {
    i8 command;
    const char* call;
    i32 sound;
    u8 state;  // 7 for a panel that the screen waits on; 2 where the fold's state stays.
  };
  const Case cases[] = {
      {0, "OpenMenu2DPalettePanel", 1002, 7}, {1, "CycleMenu2DZoom", 1006, 0},
      {2, "StepMenu2DUndo", 1006, 0},         {3, "CycleMenu2DGridMode", 1006, 0},
      {4, "OpenMenu2DPenPanel", 1002, 7},     {5, "OpenMenu2DPenPanel", 1002, 7},
      {6, "OpenMenu2DLinePanel", 1002, 7},    {7, "OpenMenu2DShapePanel", 1002, 2},
      {8, "OpenMenu2DShapePanel", 1002, 2},   {9, "OpenMenu2DFillPanel", 1002, 7},
      {10, "OpenMenu2DCopyPanel", 1002, 7},   {11, "CreateMenu2DPickPanel", 1002, 7},
      {12, "OpenMenu2DFlipPanel", 1002, 7},   {13, "CreateMenu2DShiftPanel", 1002, 7},
      {14, "ClearMenu2DImage", 1009, 0},      {15, "CreateMenu2DImageGallery", 1002, 2},
  };
  const Ptr<Menu2DElement> opened = New<Menu2DElement>();
  // With everything else stubbed, the recorded names are the calls this one routine makes, in
  // order: its own block's first and the sound last.
  StubAllBut(RunMenu2DCommand);
  const auto& sounds = Stub(PlaySoundEffect);
  // The fold leaves state 2 behind, as a marker. A command that ends in 7 has set the state after
  // folding, one that ends in 2 has left it, and one that ends in 0 has not folded.
  Stub(FoldMenu2DEditorGrid, [this](Ptr<Menu2DEditor>, i32) { screen->editor_state = 2; });
  Stub(OpenMenu2DPenPanel, [&](Ptr<Menu2DRowBar>, Ptr<CellDisplayElement>, Ptr<i32>, Ptr<i32>,
                               Ptr<Menu2DImageEditorPanel>, Ptr<i32>, i32) { return opened; });
  for (const Case& c : cases) {
    // The names are cleared for each command, but the sounds keep adding up, so sixteen are
    // expected at the end.
    ForgetStubCalls();
    screen->editor_state = 0;
    screen->dialog = nullptr;
    screen->selected_cell = c.command;
    RunMenu2DCommand(screen);
    const std::vector<std::string> names = StubCallNames();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), c.call) << int{c.command};
    EXPECT_EQ(names.back(), "PlaySoundEffect");
    EXPECT_EQ(std::get<0>(sounds.back()), c.sound) << int{c.command};
    EXPECT_EQ(std::get<1>(sounds.back()), 127);
    EXPECT_EQ(screen->editor_state, c.state) << int{c.command};
  }
  EXPECT_EQ(sounds.size(), 16u);
}

TEST_F(EditorCommands, ThePenAndTheEraserShareTheirOpenerAndNumbersOutsideTheTableDoNothing) {
  // Both commands call the same opener and differ in the last two arguments: the pen passes the
  // colour index and 0, the eraser no colour pointer and 1.
  const auto& pens = Stub(OpenMenu2DPenPanel);
  const auto& sounds = Stub(PlaySoundEffect);
  screen->selected_cell = 4;
  RunMenu2DCommand(screen);
  screen->selected_cell = 5;
  RunMenu2DCommand(screen);
  EXPECT_THAT(pens, ElementsAre(FieldsAre(screen->editor_frame.Load(), screen->message_box.Load(),
                                          &screen->buffer_count, &screen->buffer_step,
                                          screen->image_panel.Load(), &screen->colour_index, 0),
                                FieldsAre(testing::_, testing::_, testing::_, testing::_,
                                          testing::_, nullptr, 1)));
  // 16 is the first number past the table, and the other two check that a negative signed byte is
  // not taken as an index. The sound count stays at two, so they did not even reach the sound.
  for (const i8 command : {i8{16}, i8{-128}, i8{-1}}) {
    screen->selected_cell = command;
    RunMenu2DCommand(screen);
  }
  EXPECT_EQ(sounds.size(), 2u);
}

TEST_F(EditorCommands, ThePalettePanelIsKeptBeforeTheFoldAndTheGalleryFoldsEverything) {
  const Ptr<Menu2DElement> opened = New<Menu2DElement>();
  Stub(PlaySoundEffect);
  Stub(OpenMenu2DPalettePanel,
       [&](Ptr<Menu2DRowBar>, Ptr<Menu2DElement>, Ptr<i32>, Ptr<i32>, Ptr<i32>,
           Ptr<Menu2DElement> panel, Ptr<Menu2DElement>, Ptr<Menu2DElement>) {
         EXPECT_EQ(panel, screen->cells[0].Load());
         return opened;
       });
  std::vector<Ptr<Menu2DElement>> kept;
  // Looks at the screen in the middle of the command: at the palette's fold the dialog must
  // already hold the new panel. The second argument tells the folds apart, 0 for the palette's own
  // cell and -1 for the gallery.
  const auto& folds = Stub(FoldMenu2DEditorGrid, [&](Ptr<Menu2DEditor>, i32) {
    kept.push_back(screen->dialog);
    screen->editor_state = 2;
  });
  Stub(CreateMenu2DImageGallery, [&](Ptr<Menu2DEditor>) { return opened; });
  screen->selected_cell = 0;
  RunMenu2DCommand(screen);
  screen->selected_cell = 15;
  RunMenu2DCommand(screen);
  EXPECT_THAT(kept, ElementsAre(opened, opened));
  EXPECT_THAT(folds, ElementsAre(FieldsAre(screen, 0), FieldsAre(screen, -1)));
  // The gallery ran last and keeps the state that the fold left, where the palette would have put
  // 7.
  EXPECT_EQ(screen->editor_state, 2);
}

TEST_F(EditorCommands, UndoAndRedoAlternateByTradingTheImageAndItsCopy) {
  const Ptr<Menu2DImageRecord> shown = New<Menu2DImageRecord>();
  const Ptr<Menu2DImageRecord> copy = New<Menu2DImageRecord>();
  Menu2DImagePtr = shown;
  Menu2DSpareImagePtr = copy;
  screen->buffer_count = 1;
  std::vector<i32> steps;
  std::vector<bool> showing_copy;
  for (i32 n = 0; n < 4; ++n) {
    // Each step swaps the two image pointers and moves no pixels, so an odd number of steps shows
    // the copy and an even number the first image again.
    StepMenu2DUndo(screen);
    steps.push_back(screen->buffer_step);
    showing_copy.push_back(Menu2DImagePtr.Load() == copy);
  }
  EXPECT_THAT(steps, ElementsAre(1, 2, 1, 2));
  EXPECT_THAT(showing_copy, ElementsAre(true, false, true, false));

  // With no saved copy to trade, the step is put back to 0 and the image pointer stays where it
  // is.
  screen->buffer_count = 0;
  screen->buffer_step = 3;
  StepMenu2DUndo(screen);
  EXPECT_EQ(screen->buffer_step, 0);
  EXPECT_EQ(Menu2DImagePtr.Load(), shown);
}

// Adds stubs for making a number text and for placing the view. The maker notes the number it was
// asked to show, the second word of its block, and hands out the element in next, which a test can
// set to null to make creation fail.
class EditorZoom : public EditorCommands {
 protected:
  EditorZoom() {
    made = &Stub(CreateMenu2DHeaderNumber, [this](u32, Ptr<void> block) {
      values.push_back(block.As<i32>()[1]);
      return next;
    });
    places = &Stub(PlaceImageEditorViewPoint);
  }

  Ptr<Menu2DElement> next = New<Menu2DHeaderNumberElement>();
  std::vector<i32> values;
  const Calls<u32, Ptr<void>>* made;
  const Calls<Ptr<Menu2DImageEditorPanel>, i32>* places;
};

TEST_F(EditorZoom, AZoomStepHalvesTheViewAboutTheCursorAndRemakesItsText) {
  screen->level = 1;
  screen->view_width = 128;
  screen->view_height = 128;
  // The view is centred on the cursor and then kept inside the image. Column 10 - 32 falls below
  // zero and becomes 0; row 120 - 32 = 88 is past the last start, 128 - 64, and becomes 64.
  screen->column = 10;
  screen->row = 120;
  const Ptr<Menu2DHeaderNumberElement> old = screen->zoom_number;
  old->depth = 50;
  old->value = 1;
  CycleMenu2DZoom(screen);
  EXPECT_EQ(screen->level, 2);
  EXPECT_EQ(screen->view_width, 64);
  EXPECT_EQ(screen->view_height, 64);
  EXPECT_EQ(screen->view_column, 0);
  EXPECT_EQ(screen->view_row, 64);
  EXPECT_THAT(values, ElementsAre(2));
  EXPECT_EQ(std::get<0>((*made)[0]), 1u);
  EXPECT_EQ(screen->zoom_number.Load(), next.As<Menu2DHeaderNumberElement>());
  EXPECT_THAT(*places, ElementsAre(FieldsAre(screen->image_panel.Load(), 2)));
  // The old text is not freed here: it is asked to close and moved down one in depth, while the
  // new one takes its place on the screen.
  EXPECT_EQ(old->close_request, 1);
  EXPECT_EQ(old->depth, 49);

  // From 8 it goes back to the whole image.
  screen->level = 8;
  screen->view_width = 16;
  screen->view_height = 16;
  // A view as wide as the image can start nowhere but at 0, so even a cursor at column 100 leaves
  // both starts there.
  screen->column = 100;
  CycleMenu2DZoom(screen);
  EXPECT_EQ(screen->level, 1);
  EXPECT_EQ(screen->view_width, 128);
  EXPECT_EQ(screen->view_column, 0);
  EXPECT_EQ(screen->view_row, 0);
}

TEST_F(EditorZoom, TheFinestGridShowsFromZoomFourAndTheOthersAtEveryZoom) {
  struct Case {
    i32 zoom, mode;
    bool shown;
  };
  // Spacing 1 is hidden at zoom 2 and shown from 4 on, spacings 4 and 8 show even at zoom 1, and
  // spacing 0 is hidden at the largest zoom.
  for (const Case& c : {Case{2, 1, false}, Case{4, 1, true}, Case{1, 4, true}, Case{1, 8, true},
                        Case{8, 0, false}}) {
    // Zoom and spacing are read from the number elements, not from the screen's level and mode, so
    // these have to be current before the update runs.
    screen->zoom_number->value = c.zoom;
    screen->spacing_number->value = c.mode;
    UpdateMenu2DGridState(screen);
    EXPECT_EQ(screen->image_panel->grid->visible, c.shown ? 1 : 0) << c.zoom << " " << c.mode;
    EXPECT_EQ(screen->grid_window->state, c.shown ? 1 : 7);
    EXPECT_EQ(screen->grid_label->colour, c.shown ? 210 : 144);
    EXPECT_EQ(screen->spacing_number_2->colour, c.shown ? 210 : 144);
  }
}

TEST_F(EditorZoom, TheGridModeStepsThroughItsFourAndRemakesBothTexts) {
  const Ptr<Menu2DHeaderNumberElement> first = screen->spacing_number;
  std::vector<i32> modes;
  for (const i8 mode : {0, 1, 4, 8}) {
    screen->mode = mode;
    CycleMenu2DGridMode(screen);
    modes.push_back(screen->mode);
    EXPECT_EQ(screen->image_panel->grid->spacing, screen->mode);
  }
  EXPECT_THAT(modes, ElementsAre(1, 4, 8, 0));
  // Each step makes two texts with the same number, one for each of the two spacing elements,
  // hence the pairs.
  EXPECT_THAT(values, ElementsAre(1, 1, 4, 4, 8, 8, 0, 0));
  EXPECT_EQ(first->close_request, 1);
}

TEST_F(EditorZoom, WithNoElementToBeHadTheOldTextStays) {
  // A failed creation must not cost the screen its text: the old element stays in place and is not
  // asked to close, for the zoom as for the grid.
  next = nullptr;
  const Ptr<Menu2DHeaderNumberElement> old = screen->zoom_number;
  screen->level = 1;
  CycleMenu2DZoom(screen);
  EXPECT_EQ(screen->zoom_number.Load(), old);
  EXPECT_EQ(old->close_request, 0);
  const Ptr<Menu2DHeaderNumberElement> first = screen->spacing_number;
  CycleMenu2DGridMode(screen);
  EXPECT_EQ(screen->spacing_number.Load(), first);
  EXPECT_EQ(first->close_request, 0);
}

TEST_F(EditorCommands, AClearKeepsThePictureForUndoThenEmptiesItsPixelsOnly) {
  const Ptr<Menu2DImageRecord> image = New<Menu2DImageRecord>();
  Menu2DImagePtr = image;
  for (i32 n = 0; n < 128 * 128; ++n) image->pixels[n] = 7;
  image->palette[3] = 0x123;
  std::vector<u8> at_commit;
  // Samples a pixel at the moment of the save. It still being 7 proves that the copy is taken
  // before the clear; the other way round, undo would bring back an empty image.
  const auto& commits = Stub(SaveMenu2DImageCopy,
                             [&](Ptr<i32>, Ptr<i32>) { at_commit.push_back(image->pixels[5000]); });
  const auto& guides = Stub(SetRowBarEntries);
  ClearMenu2DImage(screen);
  EXPECT_THAT(commits, ElementsAre(FieldsAre(&screen->buffer_count, &screen->buffer_step)));
  EXPECT_THAT(at_commit, ElementsAre(7));
  // Every pixel of the 128 x 128 image goes to index 0, while the palette entry set above
  // survives.
  for (i32 n = 0; n < 128 * 128; ++n) ASSERT_EQ(image->pixels[n], 0) << n;
  EXPECT_EQ(image->palette[3], 0x123u);
  EXPECT_THAT(guides, ElementsAre(FieldsAre(screen->editor_frame.Load(), 6, 0, 3, -1, 5)));
}

}  // namespace
}  // namespace lifted
