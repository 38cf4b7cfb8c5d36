// The whole editor through the element walk: it builds itself, opens, stands, and closes again,
// with the other parts of the system standing in as small elements that open and close at once.
#include <string>
#include <vector>

#include "elements_fixture.h"
#include "lifted/menu/image_editor/routines.h"
#include "lifted/menu/list_overlays/records.h"
#include "lifted/menu/list_overlays/routines.h"

namespace lifted {
namespace {

constexpr u32 kKindCases[9] = {0x27239C, 0x2723DC, 0x272414, 0x272424, 0x2723AC,
                               0x272474, 0x272484, 0x272494, 0x2724A4};

// Routines of the stand-ins, at addresses of no routine of the game.
const Fn<void(Ptr<Menu2DPopupFrame>)> kFrameRoutine{0x100500};
const Fn<void(Ptr<GridCellElement>)> kCellRoutine{0x100510};
const Fn<void(Ptr<CornerFrameElement>)> kCornerRoutine{0x100520};

class EditorWalk : public ElementListsTest {
 public:
  EditorWalk() {
    for (i32 n = 0; n < 9; ++n) Menu2DKindTable[n] = kKindCases[n];
    PlantImagePanelTables();
    Menu2DPointerPtr = New<Menu2DPointerState>();
    Menu2DMaskPtr = New<u8>(2048);
    Stub(kFrameRoutine, [](Ptr<Menu2DPopupFrame> frame) {
      if (frame->close_request != 0) frame->frame_state = 3;
    });
    Stub(kCellRoutine, [](Ptr<GridCellElement> cell) {
      if (cell->close_request != 0) cell->state = 3;
    });
    Stub(kCornerRoutine, [](Ptr<CornerFrameElement> corner) {
      if (corner->close_request != 0) corner->remove = 1;
    });
    Stub(CreateMenu2DPopupBox, [](u32 list, Ptr<Menu2DBoxRect> rect, i32) {
      const Ptr<Menu2DPopupFrame> frame = AllocMenu2DElement(list).As<Menu2DPopupFrame>();
      frame->kind = 0;
      MoveRecord<Menu2DBoxRect>(frame->rect, rect);
      MoveRecord<Menu2DBoxRect>(frame->target, rect);
      PlantFloats(&frame->alpha, {128});
      frame->frame_state = 1;
      frame->update = Menu2DElementRoutine(kFrameRoutine.pc);
      return frame.As<Menu2DElement>();
    });
    Stub(CreateGridCellElement, [](i32 slot, i32 selected) {
      const Ptr<GridCellElement> cell = AllocMenu2DElement(0).As<GridCellElement>();
      cell->kind = 0;
      cell->index = static_cast<i8>(slot);
      cell->lit = static_cast<u8>(selected);
      cell->update = Menu2DElementRoutine(kCellRoutine.pc);
      return cell;
    });
    Stub(CreateCornerFrameElement, [](i32, i32, i32, i32, i32) {
      const Ptr<CornerFrameElement> corner = AllocMenu2DElement(0).As<CornerFrameElement>();
      corner->kind = 0;
      corner->state = 1;
      corner->update = Menu2DElementRoutine(kCornerRoutine.pc);
      return corner;
    });
    Stub(CreateLabelledWindow, [](i32, Ptr<Menu2DBoxRect>, i32, i32, i32, Ptr<char>, i32, i32) {
      const Ptr<LabelledWindowElement> window = AllocMenu2DElement(0).As<LabelledWindowElement>();
      window->kind = 0;
      return window;
    });
    Stub(ShowLabelledWindow, [](Ptr<LabelledWindowElement> window) { window->state = 1; });
    Stub(CreateCellDisplayElement, [] {
      const Ptr<Menu2DElement> text = AllocMenu2DElement(1);
      text->kind = 0;
      return text.As<CellDisplayElement>();
    });
    // The drawers run; what they send goes nowhere.
    Stub(MenuGsRegisterWrite);
    Stub(MenuGifPath3);
    StubPending();
  }

  void Frame() {
    for (i32 list = 0; list < kMenu2DLists; ++list) {
      DrawMenu2DElements(Menu2DListBase[list], kListSlots[list]);
    }
  }

  // Walks until `done` holds, at most `limit` frames; the frames it took.
  i32 WalkUntil(const std::function<bool()>& done, i32 limit) {
    for (i32 frame = 1; frame <= limit; ++frame) {
      Frame();
      if (done()) return frame;
    }
    return -1;
  }
};

TEST_F(EditorWalk, TheEditorBuildsItselfStandsTakesInputAndClosesEverythingItMade) {
  const Ptr<Menu2DEditor> editor = CreateEditorPanel(New<Menu2DImageRecord>());
  ASSERT_EQ(editor, Menu2DListBase[0].As<Menu2DEditor>());
  const i32 opened = WalkUntil([&] { return editor->editor_state == kMenu2DEditorStanding; }, 300);
  ASSERT_GT(opened, 0);
  for (i32 n = 0; n < 16; ++n) EXPECT_NE(editor->cells[n].Load(), Ptr<GridCellElement>()) << n;
  EXPECT_EQ(editor->update.Load().pc, UpdateMenu2DEditor.pc);
  EXPECT_EQ(editor->swatch->alpha, 128);
  EXPECT_EQ(editor->editor_frame->frame_state, 1);
  EXPECT_EQ(editor->image_panel->panel_state, 1);
  EXPECT_EQ(editor->palette_grid->grid_state, kPaletteGridIdle);
  EXPECT_EQ(editor->navigator->panel_state, 1);
  // The image panel's cursor names the image pixel under the middle of the square.
  EXPECT_EQ(editor->column, 16);
  EXPECT_EQ(editor->row, 16);

  // A press of right moves the selection once the grid frame stands.
  WalkUntil([&] { return editor->grid_frame && editor->grid_frame->state == 1; }, 5);
  Menu2DButtons[3] = 1;
  Frame();
  Menu2DButtons[3] = 0;
  EXPECT_EQ(editor->selected_cell, 5);
  EXPECT_EQ(editor->cells[5]->lit, 1);
  EXPECT_EQ(editor->cells[4]->lit, 0);

  const std::vector<Ptr<Menu2DElement>> parts = {
      editor->image_panel->pieces[0].Load(),   editor->image_panel->image_sprite.Load(),
      editor->palette_grid->backing.Load(),    editor->navigator->image.Load(),
      editor->navigator->titled->frame.Load(), editor->swatch.Load()};
  editor->exit_request = 1;
  const i32 closed = WalkUntil([&] { return editor->editor_state == kMenu2DEditorStopped; }, 300);
  ASSERT_GT(closed, 0);
  EXPECT_FALSE(editor->update.Load());
  EXPECT_THAT(HostBytes(editor->cells, 0x40), testing::Each(0));
  // The grid frame was only asked to close; it goes by itself.
  EXPECT_THAT(HostBytes(&editor->editor_frame, 0x34), testing::Each(0));
  Frame();
  // What the editor's parts made is freed by the walk.
  for (const Ptr<Menu2DElement> part : parts) EXPECT_EQ(part->in_use, 0);
}

}  // namespace
}  // namespace lifted
