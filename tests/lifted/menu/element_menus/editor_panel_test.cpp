// The editor while it opens: its creation, the groups it makes walk by walk, and its fade-in.
#include <string>
#include <vector>

#include "elements_fixture.h"
#include "lifted/menu/image_editor/routines.h"
#include "lifted/menu/list_overlays/records.h"
#include "lifted/menu/list_overlays/routines.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Drives BuildEditorPanel one call at a time against stubbed creators and checks what each walk
// makes, with which arguments, and when the opening ends. The constructor plants the window
// rectangles, a usable frame and stubs that hand out blank parts; CreateEditorPanel then gives the
// editor, and each walk adds one group. The first 16 walks make the cells, the 17th the palette
// grid and canvas panel, the 18th the windows and swatch, the 19th the message box. Further walks
// fade the swatch in until the zoom window's state is 1. A test that needs a call's arguments
// replaces the stub before the walk that makes the call.
class EditorPanel : public ElementListsTest {
 public:
  EditorPanel() {
    // Three rectangles of four floats. The window made first is expected to take the second, the
    // next window the first, and the swatch box the third.
    PlantFloats(Menu2DEditorWindowRects, {10, 20, 30, 40, 50, 60, 70, 80, 100, 50, 300, 200});
    Stub(CreateRowBarElement, [this](i32) { return frame; });
    frame->in_use = 1;
    // The frame has no box here, so this state is what lets the walks go ahead; with 0 and no box
    // they make nothing.
    frame->frame_state = 1;
    Stub(CreateImageEditorPanel,
         [this](Ptr<i32>, Ptr<i32>, Ptr<i32>, i32, i32) { return Made<Menu2DImageEditorPanel>(); });
    Stub(CreateGridCellElement, [this](i32, i32) { return Made<GridCellElement>(); });
    Stub(CreatePaletteGrid,
         [this](Ptr<Menu2DRowBar>, Ptr<i32>, Ptr<i32>) { return Made<Menu2DPaletteGrid>(); });
    Stub(CreateCanvasPanel, [this](Ptr<Menu2DImageEditorPanel>, Ptr<i32>, Ptr<i32>, Ptr<i32>) {
      return Made<Menu2DCanvasPanel>();
    });
    Stub(CreateLabelledWindow,
         [this](i32, Ptr<Menu2DBoxRect> rect, i32, i32, i32, Ptr<char>, i32, i32) {
           const Ptr<LabelledWindowElement> window = Made<LabelledWindowElement>();
           window->window = Made<Menu2DBoxElement>();
           // Copied while the call runs, so the tests compare the values as they were passed.
           window_rects.push_back(HostFloats(rect));
           return window;
         });
    Stub(ShowLabelledWindow);
    Stub(CreateCellDisplayElement, [this] { return Made<CellDisplayElement>(); });
    // Keeps the index readable in the result: index 0x42 gives 0x142.
    Stub(GetPaletteRgb, [](i32 index) { return 0x100u + static_cast<u32>(index); });
    StubPending();
  }

  template <class T>
  Ptr<T> Made() {
    // Each part takes a whole Menu2DElement slot whatever T is, so a T must fit in one. The real
    // creators are stubbed, so in_use has to be set by hand.
    const Ptr<T> part = New<Menu2DElement>().As<T>();
    part->in_use = 1;
    return part;
  }

  // The editor as the creator leaves it, at the walk that has made everything.
  Ptr<Menu2DEditor> Built(i8 level = 4, i8 mode = 1) {
    // The creator sets level 4 and mode 1 itself, so other values must be written after it, and
    // before the walks that pass them on to the panel and the header numbers. The count of 19 is
    // 16 cells plus three walks for the other groups.
    const Ptr<Menu2DEditor> editor = CreateEditorPanel(image);
    editor->level = level;
    editor->mode = mode;
    for (i32 walk = 0; walk < 19; ++walk) BuildEditorPanel(editor);
    return editor;
  }

  // Default member initialisers run before the constructor body, so the frame can be written to
  // there.
  const Ptr<Menu2DRowBar> frame = (Menu2DListBase[2] + 0).As<Menu2DRowBar>();
  const Ptr<Menu2DImageRecord> image = New<Menu2DImageRecord>();
  // Rectangles in the order the windows were made. They pile up over several builds, so a test
  // that builds more than once clears them first.
  std::vector<std::vector<float>> window_rects;
};

TEST_F(EditorPanel, TheEditorStartsWithOnlyItsFrameAndItsStartingView) {
  // Fills the slot with non-zero bytes first, so a field the creator failed to clear would show up
  // in the checks below.
  Plant(Menu2DListBase[0]->data, std::vector<u8>(240, 0xEE));
  const Ptr<Menu2DEditor> editor = CreateEditorPanel(image);
  ASSERT_EQ(editor, Menu2DListBase[0].As<Menu2DEditor>());
  EXPECT_EQ(editor->kind, 0);
  EXPECT_EQ(editor->update.Load().pc, BuildEditorPanel.pc);
  EXPECT_EQ(editor->editor_frame, frame);
  EXPECT_EQ(editor->image_record, image);
  // Four little-endian words: 0, 0, 32, 32.
  EXPECT_THAT(HostBytes(editor->view, 16),
              ElementsAre(0, 0, 0, 0, 0, 0, 0, 0, 32, 0, 0, 0, 32, 0, 0, 0));
  // The two skipped words are not expected to be zero; all the others in this range must be
  // cleared.
  for (u32 offset = 0x20; offset < 0xA8; offset += 4) {
    if (offset == 0x64 || offset == 0x9C) continue;
    EXPECT_EQ(*(editor.As<u8>() + offset).As<u32>(), 0u) << offset;
  }
  EXPECT_EQ(editor->column, 16);
  EXPECT_EQ(editor->row, 16);
  EXPECT_EQ(editor->colour_index, 0);
  EXPECT_EQ(editor->level, 4);
  EXPECT_EQ(editor->mode, 1);
  EXPECT_EQ(editor->selected_cell, 4);
  EXPECT_THAT(HostBytes(&editor->exit_request, 3), ElementsAre(0, 0, 0));

  // A full list gives 0, writes nothing and makes no frame.
  for (i32 n = 1; n < 608; ++n) (Menu2DListBase[0] + n)->in_use = 1;
  // The editor made above still holds slot 0, so marking 1 to 607 fills all 608 slots. The
  // snapshot spans the whole list, so a stray write to any slot would be caught.
  const std::vector<u8> before = HostBytes(Menu2DListBase[0], 608 * 256);
  ForgetStubCalls();
  EXPECT_EQ(CreateEditorPanel(image), Ptr<Menu2DEditor>());
  EXPECT_EQ(HostBytes(Menu2DListBase[0], 608 * 256), before);
  EXPECT_THAT(StubCallNames(), IsEmpty());
}

TEST_F(EditorPanel, EachWalkMakesOneGroupAndTheImagePanelComesWithTheFirstCell) {
  // Stub returns a reference to its call log, so the log keeps growing as later walks run and can
  // be read at the end.
  const auto& panels = Stub(CreateImageEditorPanel, [this](Ptr<i32>, Ptr<i32>, Ptr<i32>, i32, i32) {
    return Made<Menu2DImageEditorPanel>();
  });
  const auto& cells =
      Stub(CreateGridCellElement, [this](i32, i32) { return Made<GridCellElement>(); });
  const Ptr<Menu2DEditor> editor = CreateEditorPanel(image);
  BuildEditorPanel(editor);
  // View, column and row go in as addresses inside the editor, so the panel shares them with it;
  // the last two arguments are plain values.
  ASSERT_THAT(panels,
              ElementsAre(FieldsAre(editor->view.As<i32>(), &editor->column, &editor->row, 4, 1)));
  EXPECT_EQ(cells.size(), 1u);
  for (i32 walk = 0; walk < 15; ++walk) BuildEditorPanel(editor);
  // One walk above and 15 here make cells 0 to 15 in order. Cell 4 alone gets a 1, which matches
  // the starting selected_cell.
  std::vector<std::tuple<i32, i32>> expected;
  for (i32 n = 0; n < 16; ++n) expected.emplace_back(n, n == 4 ? 1 : 0);
  EXPECT_EQ(cells, expected);
  EXPECT_EQ(panels.size(), 1u);

  ForgetStubCalls();
  const auto& grids = Stub(CreatePaletteGrid, [this](Ptr<Menu2DRowBar>, Ptr<i32>, Ptr<i32>) {
    return Made<Menu2DPaletteGrid>();
  });
  const auto& navigators =
      Stub(CreateCanvasPanel, [this](Ptr<Menu2DImageEditorPanel>, Ptr<i32>, Ptr<i32>, Ptr<i32>) {
        return Made<Menu2DCanvasPanel>();
      });
  // The 17th walk: all cells exist, so the build moves on to the next group.
  BuildEditorPanel(editor);
  EXPECT_THAT(grids, ElementsAre(FieldsAre(frame, &editor->colour_index, &editor->buffer_count)));
  EXPECT_THAT(navigators, ElementsAre(FieldsAre(editor->image_panel.Load(), editor->view.As<i32>(),
                                                &editor->column, &editor->row)));
  EXPECT_THAT(StubCallNames(), ElementsAre("CreatePaletteGrid", "CreateCanvasPanel"));

  Stub(CreateMenu2DHeaderNumber, [this](u32, Ptr<void>) { return Made<Menu2DElement>(); });
  Stub(CreateMenu2DHeaderText, [this](u32, Ptr<void>) { return Made<Menu2DElement>(); });
  Stub(CreateMenu2DBox, [this](u32, i32, i32, Ptr<Menu2DBoxRect>, i32, i32, i32) {
    return Made<Menu2DBoxElement>();
  });
  Stub(OpenMenu2DBox);
  Stub(CreateMenu2DRect, [this](u32, Ptr<Menu2DRect>) { return Made<Menu2DElement>(); });
  ForgetStubCalls();
  // The 18th walk makes both windows with their header items, then the swatch. The palette colour
  // is fetched before the rectangle because it goes into the rectangle's descriptor.
  BuildEditorPanel(editor);
  EXPECT_THAT(StubCallNames(),
              ElementsAre("CreateLabelledWindow", "ShowLabelledWindow", "CreateMenu2DHeaderNumber",
                          "CreateLabelledWindow", "ShowLabelledWindow", "CreateMenu2DHeaderText",
                          "CreateMenu2DHeaderNumber", "CreateMenu2DHeaderNumber", "CreateMenu2DBox",
                          "OpenMenu2DBox", "GetPaletteRgb", "CreateMenu2DRect"));
  ForgetStubCalls();
  BuildEditorPanel(editor);
  EXPECT_THAT(StubCallNames(), ElementsAre("CreateCellDisplayElement"));
  EXPECT_NE(editor->message_box.Load(), Ptr<CellDisplayElement>());
}

TEST_F(EditorPanel, OnlyTheFirstMissingCellIsMadeAgain) {
  const Ptr<Menu2DEditor> editor = Built();
  // Two gaps from different groups: the walk must fill the cell and leave the palette grid for a
  // later one. Cell 7 is not the selected one, so its second argument is 0.
  editor->cells[7] = nullptr;
  editor->palette_grid = nullptr;
  ForgetStubCalls();
  const auto& cells =
      Stub(CreateGridCellElement, [this](i32, i32) { return Made<GridCellElement>(); });
  BuildEditorPanel(editor);
  EXPECT_THAT(cells, ElementsAre(FieldsAre(7, 0)));
  EXPECT_THAT(StubCallNames(), ElementsAre("CreateGridCellElement"));
}

TEST_F(EditorPanel, NothingIsMadeWhileTheFramesBoxIsMissingOrClosing) {
  const Ptr<Menu2DEditor> editor = CreateEditorPanel(image);
  // With frame_state 0 the box alone decides: no box stops the walk, and so do box states 2, 3 and
  // 7.
  frame->frame_state = 0;
  ForgetStubCalls();
  BuildEditorPanel(editor);
  const Ptr<Menu2DBoxElement> box = Made<Menu2DBoxElement>();
  frame->box = box;
  for (const i8 state : {2, 3, 7}) {
    box->box_state = state;
    BuildEditorPanel(editor);
  }
  EXPECT_THAT(StubCallNames(), IsEmpty());
  // Box state 1 is enough even though frame_state is still 0.
  box->box_state = 1;
  BuildEditorPanel(editor);
  EXPECT_THAT(StubCallNames(), ElementsAre("CreateImageEditorPanel", "CreateGridCellElement"));
}

TEST_F(EditorPanel, TheWindowsTakeTheirRectanglesAndTheGridOnesAreDimWhileTheGridIsHidden) {
  const struct {
    i8 level;
    i8 mode;
    bool dim;
  } kCases[] = {{2, 1, true}, {8, 0, true}, {4, 1, false}, {1, 2, false}, {3, 1, false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << +c.level << " " << +c.mode);
    std::vector<std::vector<u8>> numbers;
    std::vector<std::vector<u8>> labels;
    // Stubbed afresh for each case because the lambda refers to vectors that live for one pass of
    // the loop.
    Stub(CreateMenu2DHeaderNumber, [&](u32 list, Ptr<void> descriptor) {
      EXPECT_EQ(list, 1u);
      numbers.push_back(HostBytes(descriptor, 32));
      return Made<Menu2DElement>();
    });
    Stub(CreateMenu2DHeaderText, [&](u32 list, Ptr<void> descriptor) {
      EXPECT_EQ(list, 1u);
      labels.push_back(HostBytes(descriptor, 24));
      return Made<Menu2DElement>();
    });
    window_rects.clear();
    const Ptr<Menu2DEditor> editor = Built(c.level, c.mode);
    EXPECT_THAT(window_rects,
                ElementsAre(ElementsAre(50, 60, 70, 80), ElementsAre(10, 20, 30, 40)));
    const i32 grey = c.dim ? 0x90 : 0xD2;
    // Builds the expected 32-byte descriptor, low byte first: x 0x25C becomes 5C 02. Its own grey
    // parameter hides the outer one, so the level number can ask for 0xD2 in every case.
    const auto number = [](i16 x, i32 value, i32 grey) {
      std::vector<u8> bytes(32, 0);
      const auto put = [&](u32 at, u32 word, u32 size) {
        for (u32 n = 0; n < size; ++n) bytes[at + n] = static_cast<u8>(word >> (8 * n));
      };
      put(0, static_cast<u16>(x), 2);
      put(2, 0x165, 2);
      put(4, static_cast<u32>(value), 4);
      put(0xC, 1, 4);
      put(0x10, static_cast<u32>(grey), 4);
      put(0x18, 0xF5240, 4);
      return bytes;
    };
    ASSERT_EQ(numbers.size(), 3u);
    // The level number keeps full grey even in the dim cases; the mode is shown twice, and both
    // copies dim with the label.
    EXPECT_EQ(numbers[0], number(0x25C, c.level, 0xD2));
    EXPECT_EQ(numbers[1], number(0x1E4, c.mode, grey));
    EXPECT_EQ(numbers[2], number(0x1FC, c.mode, grey));
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_THAT(labels[0], ElementsAre(0xF0, 0x01, 0x6A, 0x01, 0x7D, 0x6E, 0x49, 0x00, grey, 0, 0,
                                       0, 0, 0, 0, 0, 0x40, 0x52, 0x0F, 0x00, 1, 0, 0, 0));
    EXPECT_EQ(editor->grid_window->window->colour, c.dim ? 0x023B45 : 0);
    EXPECT_EQ(editor->zoom_window->window->colour, 0);
  }
}

TEST_F(EditorPanel, TheSwatchLiesInsideItsOpenedBoxAndTakesTheCurrentColour) {
  const auto& boxes =
      Stub(CreateMenu2DBox, [this](u32, i32, i32, Ptr<Menu2DBoxRect> rect, i32, i32, i32) {
        EXPECT_THAT(HostFloats(rect), ElementsAre(100, 50, 300, 200));
        return Made<Menu2DBoxElement>();
      });
  const auto& opened = Stub(OpenMenu2DBox);
  std::vector<u8> swatch;
  Stub(CreateMenu2DRect, [&](u32 list, Ptr<Menu2DRect> descriptor) {
    EXPECT_EQ(list, 5u);
    // Copied during the call, 36 bytes, so that the last word read below, at 0x20, is included.
    swatch = HostBytes(descriptor, 36);
    return Made<Menu2DElement>();
  });
  const Ptr<Menu2DEditor> editor = CreateEditorPanel(image);
  // Set after creation, which clears it, and before the 18th walk, which looks the colour up.
  editor->colour_index = 0x42;
  for (i32 walk = 0; walk < 18; ++walk) BuildEditorPanel(editor);
  // The rectangle argument is matched loosely here because the stub has already compared its
  // floats.
  EXPECT_THAT(boxes, ElementsAre(FieldsAre(0u, 0, 3, testing::_, 0x26377, 0xF4640, 0)));
  EXPECT_THAT(opened, ElementsAre(FieldsAre(editor->swatch_box.Load())));
  const auto word = [&](u32 at) {
    return static_cast<u32>(swatch[at] | swatch[at + 1] << 8 | swatch[at + 2] << 16 |
                            swatch[at + 3] << 24);
  };
  // The corners are in sixteenths: 1680, 864, 4736 and 3120 are 105, 54, 296 and 195. Against the
  // box's 100, 50, 300 and 200 that is an inset of 5 at the left, 4 at the top, 4 at the right and
  // 5 at the bottom.
  EXPECT_EQ(word(0x00), 1680u);
  EXPECT_EQ(word(0x04), 864u);
  EXPECT_EQ(word(0x08), 4736u);
  EXPECT_EQ(word(0x0C), 3120u);
  EXPECT_EQ(word(0x10), 0u);
  EXPECT_EQ(word(0x14), 16u);
  EXPECT_EQ(word(0x18), 0x142u);
  EXPECT_EQ(word(0x20), 0xF5240u);
}

TEST_F(EditorPanel, TheSwatchFadesInUntilTheZoomWindowIsOpenThenTheEditorStands) {
  const Ptr<Menu2DEditor> editor = Built();
  // A swatch put in by hand gives the fade a known starting alpha.
  const Ptr<Menu2DRectElement> swatch = Made<Menu2DRectElement>();
  swatch->alpha = 16;
  editor->swatch = swatch;
  std::vector<i32> alphas;
  for (i32 walk = 0; walk < 3; ++walk) {
    BuildEditorPanel(editor);
    alphas.push_back(swatch->alpha);
  }
  // Each walk adds 16, and the build stays the update routine while the zoom window is not open.
  EXPECT_THAT(alphas, ElementsAre(32, 48, 64));
  EXPECT_EQ(editor->update.Load().pc, BuildEditorPanel.pc);
  const auto& grid_states = Stub(UpdateMenu2DGridState);
  editor->zoom_window->state = 1;
  BuildEditorPanel(editor);
  // The alpha jumps from 64 straight to 0x80 instead of taking another step of 16, and the same
  // walk hands the editor over to UpdateMenu2DEditor.
  EXPECT_EQ(swatch->alpha, 0x80);
  EXPECT_EQ(editor->editor_state, kMenu2DEditorStanding);
  EXPECT_EQ(editor->update.Load().pc, UpdateMenu2DEditor.pc);
  EXPECT_THAT(grid_states, ElementsAre(FieldsAre(editor)));
}

TEST_F(EditorPanel, AResumeMarksItsCellAndOpensTheEditorAgain) {
  const Ptr<Menu2DEditor> editor = Built();
  const auto& moves = Stub(MoveGridCellElement);
  for (const i32 cell : {15, -1, 16, 0, 14}) {
    // Put back to standing before every resume, so each pass proves that the resume itself reopens
    // the editor.
    editor->editor_state = kMenu2DEditorStanding;
    editor->update = Menu2DElementRoutine(UpdateMenu2DEditor.pc);
    EXPECT_EQ(ResumeEditorPanel(editor, cell), 0x26F040u);
    EXPECT_EQ(editor->editor_state, kMenu2DEditorOpening);
    EXPECT_EQ(editor->update.Load().pc, BuildEditorPanel.pc);
  }
  // Five resumes give two moves: 0 and 14 are marked, while -1, 15 and 16 mark nothing but still
  // reopen the editor and return the same value.
  EXPECT_THAT(moves, ElementsAre(FieldsAre(editor->cells[0].Load(), 1),
                                 FieldsAre(editor->cells[14].Load(), 1)));

  // With the zoom window still open the next walk stands at once.
  editor->zoom_window->state = 1;
  // Every part is still there, so the walk has nothing to make and goes straight to the check on
  // the zoom window.
  BuildEditorPanel(editor);
  EXPECT_EQ(editor->editor_state, kMenu2DEditorStanding);
  EXPECT_EQ(editor->swatch->alpha, 0x80);
}

}  // namespace
}  // namespace lifted
