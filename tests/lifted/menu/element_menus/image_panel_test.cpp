// The image editor panel: its parts, its opening and closing, the view point over the image, the
// scroll at its edges and the scroll edge sprites.
#include <string>
#include <vector>

#include "elements_fixture.h"
#include "lifted/menu/list_overlays/records.h"
#include "lifted/menu/list_overlays/routines.h"

namespace lifted {
namespace {

using testing::IsEmpty;

constexpr i32 kUp = 0, kDown = 1, kRight = 3, kCross = 5;

// The tables in the order of the code they lead to.
constexpr u32 kPlacements[8] = {0x26D3C0, 0x26D3CC, 0x26D3F0, 0x26D414,
                                0x26D450, 0x26D478, 0x26D4AC, 0x26D4D4};

// Tests work in two ways here: some build a panel through CreateImageEditorPanel and the element
// lists, while most take one from Panel() and drive a single step routine on it. Panel() claims no
// list slots, so its parts sit outside the lists. The data members are initialised before the
// constructor's body runs, which is why palette can already be handed to the game there.
class ImagePanel : public ElementListsTest {
 public:
  ImagePanel() {
    PlantImagePanelTables();
    Menu2DPointerPtr = New<Menu2DPointerState>();
    Menu2DPalettePtr = palette;
    // The stub reaches pixel through this, so a test can swap the picture halfway and the next
    // read sees it. Coordinates are logged in call order, repeats included.
    Stub(GetGridByte, [this](i32 column, i32 row) {
      samples.emplace_back(column, row);
      return pixel(column, row);
    });
    StubPending();
  }

  // A panel as its creator leaves it: frame (40, 30)-(328, 318), square (56, 46)-(312, 302),
  // view words (0, 0, 32, 32), scale 4 with cells of 2.
  Ptr<Menu2DImageEditorPanel> Panel() {
    const Ptr<Menu2DImageEditorPanel> panel = New<Menu2DImageEditorPanel>();
    panel->in_use = 1;
    // Eight floats are planted from the square's address: the first four are the square and the
    // next four run on into frame_rect, which directly follows it.
    PlantFloats(panel->square, {56, 46, 312, 302, 40, 30, 328, 318});
    panel->frame = Part<Menu2DPopupFrame>();
    PlantFloats(panel->frame->rect, {40, 30, 328, 318});
    for (i32 n = 0; n < 8; ++n) panel->pieces[n] = Part<Menu2DSpriteElement>();
    panel->backing = Part<Menu2DRectElement>();
    panel->image_sprite = Part<Menu2DSpriteElement>();
    panel->grid = Part<Menu2DGridElement>();
    // One image pixel measures cell size times scale on screen, here 2 * 4 = 8 units, so the 256
    // unit square shows exactly the 32 pixels given by view[2] and view[3].
    panel->grid->cell_width = 2;
    panel->grid->cell_height = 2;
    panel->grid->scale = 4;
    panel->cursor = Part<Menu2DOutlineElement>();
    panel->pointer_sprite = Part<Menu2DSpriteElement>();
    panel->view = view;
    view[2] = 32;
    view[3] = 32;
    // The panel writes its column and row through these two pointers, so tests read the result
    // from cursor and not from the panel.
    panel->column_word = &cursor[0];
    panel->row_word = &cursor[1];
    // The point is the middle of the square: 56 + 128 = 184 and 46 + 128 = 174.
    panel->point_x = 184.0f;
    panel->point_y = 174.0f;
    panel->motion_speed = 0.5f;
    // -1 means no scroll zone; the zones themselves are numbered 0 to 7.
    panel->scroll_direction = -1;
    panel->free_move = 0;
    return panel;
  }

  template <class T>
  Ptr<T> Part() {
    // A whole Menu2DElement is allocated and then viewed as T, so the common element fields have
    // room whichever part type is asked for.
    const Ptr<T> part = New<Menu2DElement>().As<T>();
    part->in_use = 1;
    return part;
  }

  static std::vector<i32> Box(Ptr<Menu2DOutlineElement> box) {
    return {box->x0, box->y0, box->x1, box->y1};
  }

  const Ptr<i32> view = New<i32>(4);
  const Ptr<i32> cursor = New<i32>(2);
  const Ptr<u32> palette = New<u32>(256);
  std::function<u32(i32, i32)> pixel = [](i32, i32) { return 0u; };
  std::vector<std::tuple<i32, i32>> samples;
};

TEST_F(ImagePanel, ThePanelIsMadeWholeInOneCallWithTheCursorOnTheMiddlePixel) {
  // The half in the left edge tells the fields that keep fractions from those that drop them: the
  // square and the grid stay at 56.5, while the backing and the image sprite land on 56.
  PlantFloats(ImageEditorFrameRect, {40.5, 30, 328, 318});
  // Because 7 is odd, the byte pattern repeats only after 256 bytes, so a piece copied from a
  // neighbouring table entry would not match.
  for (u32 n = 0; n < 32 * 20; ++n) PanelSpriteTable.As<u8>()[n] = static_cast<u8>(n * 7 + 1);
  // The rectangle is checked inside the stub because the call record holds its address and not its
  // contents. The returned part comes from outside the lists, so the slots checked below belong to
  // the elements the creator makes itself.
  const auto& frames = Stub(CreateMenu2DPopupBox, [this](u32, Ptr<Menu2DBoxRect> rect, i32) {
    EXPECT_THAT(HostFloats(rect), ElementsAre(40.5, 30, 328, 318));
    return Part<Menu2DElement>();
  });
  view[0] = 3;
  view[1] = 5;
  view[2] = 32;
  view[3] = 32;
  const Ptr<Menu2DImageEditorPanel> panel =
      CreateImageEditorPanel(view, &cursor[0], &cursor[1], 4, 2);
  ASSERT_EQ(panel, Menu2DListBase[1].As<Menu2DImageEditorPanel>());
  EXPECT_THAT(frames, ElementsAre(FieldsAre(0u, testing::_, 0)));
  EXPECT_EQ(panel->update.Load().pc, StepImageEditorPanelOpening.pc);
  EXPECT_THAT(HostFloats(panel->square), ElementsAre(56.5, 46, 312.5, 302));
  EXPECT_THAT(HostFloats(panel->frame_rect), ElementsAre(40.5, 30, 328, 318));
  // The pieces take slots 0 to 7 of list 3 in order. They start at position 0 and alpha 0, since
  // placing them on the frame is left to the opening step.
  for (i32 n = 0; n < 8; ++n) {
    const Ptr<Menu2DSpriteElement> piece = panel->pieces[n];
    EXPECT_EQ(piece, (Menu2DListBase[3] + n).As<Menu2DSpriteElement>());
    EXPECT_EQ(HostBytes(piece->data, 28), HostBytes(PanelSpriteTable + n, 28));
    EXPECT_EQ(piece->x, 0);
    EXPECT_EQ(piece->alpha, 0);
  }
  const Ptr<Menu2DRectElement> backing = panel->backing;
  EXPECT_EQ(backing, (Menu2DListBase[5] + 0).As<Menu2DRectElement>());
  EXPECT_THAT(std::vector<i32>({backing->x0, backing->y0, backing->x1, backing->y1}),
              ElementsAre(56 * 16, 46 * 16, 312 * 16, 302 * 16));
  const Ptr<Menu2DSpriteElement> image = panel->image_sprite;
  EXPECT_EQ((image.As<u8>() + 0x10).As<u64>()[0], 0x80079385DD309FD0u);
  // The creator copies the four view words as they are, so right and bottom hold the size 32 at
  // this stage. The open step later writes position plus size there.
  EXPECT_THAT(
      std::vector<i32>({image->tex_left, image->tex_top, image->tex_right, image->tex_bottom}),
      ElementsAre(3, 5, 32, 32));
  // The left edge 40.5 is cut to 40 before it is turned into sixteenths, and the 256 added is the
  // 16 unit border: 40 * 16 + 256 = 56 * 16.
  EXPECT_EQ(image->x, 40 * 16 + 256);
  EXPECT_EQ(image->y, 30 * 16 + 256);
  EXPECT_EQ(image->alpha, 0);
  const Ptr<Menu2DGridElement> grid = panel->grid;
  EXPECT_THAT(HostFloats(grid->corners), ElementsAre(56.5, 46, 312.5, 302));
  EXPECT_EQ(grid->spacing, 2);
  EXPECT_EQ(grid->scale, 4);
  EXPECT_EQ(grid->cell_width, 2);
  EXPECT_EQ(grid->alpha, 128);
  EXPECT_EQ(grid->visible, 1);
  const Ptr<Menu2DSpriteElement> pointer = panel->pointer_sprite;
  EXPECT_EQ(HostBytes(pointer->data, 28), HostBytes(PanelSpriteTable + 19, 28));
  EXPECT_EQ(pointer->alpha, 0x80);
  // The view point starts at the square's middle: pixel 16 of the view across and down.
  EXPECT_EQ(HostFloat(panel->point_x), 184.5f);
  EXPECT_EQ(HostFloat(panel->point_y), 174.0f);
  // The point lies 128 units into the square at 8 units a pixel, which is 16 pixels on from the
  // view's own start.
  EXPECT_EQ(cursor[0], 3 + 16);
  EXPECT_EQ(cursor[1], 5 + 16);
  EXPECT_EQ(panel->free_move, 0);
  // A view point over the image shows the outline and hides the pointer sprite; the two change
  // places once it leaves the square.
  EXPECT_EQ(panel->cursor->visible, 1);
  EXPECT_EQ(pointer->visible, 0);
  EXPECT_EQ(HostFloat(panel->motion_speed), 0.5f);
  EXPECT_EQ(panel->scroll_direction, -1);
  // The state follows the panel's life: 0 while opening, 1 once open, 2 after a close request and
  // 3 when the closing has let its parts go.
  EXPECT_EQ(panel->panel_state, 0);

  // A full list 1 gives 0 and makes nothing.
  for (i32 n = 0; n < 128; ++n) (Menu2DListBase[1] + n)->in_use = 1;
  // Calls recorded by the first creation are dropped, so the empty list below proves that the
  // second one stopped before even asking for a frame.
  ForgetStubCalls();
  EXPECT_EQ(CreateImageEditorPanel(view, &cursor[0], &cursor[1], 4, 2),
            Ptr<Menu2DImageEditorPanel>());
  EXPECT_THAT(StubCallNames(), IsEmpty());
}

// Mode 0 hides the grid at both levels tried, mode 1 needs the level to reach 3, and mode 2 shows
// it even at level 1.
TEST_F(ImagePanel, TheGridOverlayStartsHiddenExactlyWhenItsLinesWouldBeTooClose) {
  const struct {
    i32 level, mode;
    u8 visible;
  } kCases[] = {{2, 1, 0}, {3, 1, 1}, {8, 0, 0}, {1, 0, 0}, {1, 2, 1}, {8, 2, 1}};
  for (const auto& c : kCases) {
    const Ptr<Menu2DImageEditorPanel> panel =
        CreateImageEditorPanel(view, &cursor[0], &cursor[1], c.level, c.mode);
    EXPECT_EQ(panel->grid->visible, c.visible) << c.level << " " << c.mode;
  }
}

TEST_F(ImagePanel, TheOpeningRaisesThreeFadesUntilTheFrameIsOpen) {
  const Ptr<Menu2DImageEditorPanel> panel = Panel();
  panel->grid->alpha = 128;
  panel->update = Menu2DElementRoutine(StepImageEditorPanelOpening.pc);
  const auto& placed = Stub(PlaceFramePieces);
  // Every call adds 16 to the three fades without a cap: ten calls take 0 to 160 and the grid from
  // 128 to 288. The cursor outline is not part of the fade.
  for (i32 call = 0; call < 10; ++call) StepImageEditorPanelOpening(panel);
  EXPECT_EQ(placed.size(), 10u);
  EXPECT_EQ(panel->backing->alpha, 160);
  EXPECT_EQ(panel->image_sprite->alpha, 160);
  EXPECT_EQ(panel->grid->alpha, 288);
  EXPECT_EQ(panel->cursor->alpha, 0);
  // State 3 does not count as open, so the panel keeps its opening routine. Only state 1 ends it,
  // and the fades, by then well above 0x80, are set back to exactly 0x80.
  panel->frame->frame_state = 3;
  StepImageEditorPanelOpening(panel);
  EXPECT_EQ(panel->update.Load().pc, StepImageEditorPanelOpening.pc);
  panel->frame->frame_state = 1;
  StepImageEditorPanelOpening(panel);
  EXPECT_EQ(panel->backing->alpha, 0x80);
  EXPECT_EQ(panel->image_sprite->alpha, 0x80);
  EXPECT_EQ(panel->grid->alpha, 0x80);
  EXPECT_EQ(panel->update.Load().pc, StepImageEditorPanelOpen.pc);
  EXPECT_EQ(panel->panel_state, 1);
}

TEST_F(ImagePanel, TheFramePiecesGoToTheCornersAndMidpointsAtTheFramesAlpha) {
  const Ptr<Menu2DImageEditorPanel> panel = Panel();
  // The numbers expose each rounding: the middle pieces sit at cx - 8 = 190.375, cut to 190, and
  // cy - 8 = 1039. The bottom row at 2048 * 16 = 0x8000 needs the top bit of the unsigned
  // halfword.
  PlantFloats(panel->frame->rect, {100.75, 30, 296, 2064});
  PlantFloats(&panel->frame->alpha, {127.9});
  // The table decides which piece goes where: here the first piece goes to the right edge.
  PlacementTable[0] = kPlacements[7];
  // Entries 0 and 7 are swapped, so piece 7 takes the top left corner that piece 0 would otherwise
  // have had.
  PlacementTable[7] = kPlacements[0];
  PlaceFramePieces(panel);
  // cx = 198.375, cy = 1047; pieces at x1 - 16 = 280, y1 - 16 = 2048.
  const u16 kExpected[8][2] = {{280 * 16, 1039 * 16}, {280 * 16, 30 * 16}, {100 * 16, 0x8000},
                               {280 * 16, 0x8000},    {190 * 16, 30 * 16}, {190 * 16, 0x8000},
                               {100 * 16, 1039 * 16}, {100 * 16, 30 * 16}};
  for (i32 n = 0; n < 8; ++n) {
    const Ptr<Menu2DSpriteElement> piece = panel->pieces[n];
    EXPECT_EQ(piece->x, kExpected[n][0]) << n;
    EXPECT_EQ(piece->y, kExpected[n][1]) << n;
    EXPECT_EQ(piece->alpha, 127) << n;
  }
  // Piece 1 sits at the right edge less 16, which is 12.5 - 16 = -3.5. Cut towards zero that is -3
  // * 16 = -48, or 0xFFD0 as a halfword; rounding down would give 0xFFC0.
  PlantFloats(panel->frame->rect, {-3.5, 30, 12.5, 100});
  PlaceFramePieces(panel);
  EXPECT_EQ(panel->pieces[1]->x, 0xFFD0);  // -3.5 truncates to -3.

  // A table word that is no place in the routine goes on there.
  PlacementTable[3] = 0x100400;
  const auto& elsewhere = Stub(Fn<void(Ptr<Menu2DImageEditorPanel>)>(0x100400));
  PlaceFramePieces(panel);
  EXPECT_THAT(elsewhere, ElementsAre(FieldsAre(panel)));
}

TEST_F(ImagePanel, TheClosingFadesEverythingAndLetsItAllGoOnceTheFrameHasClosed) {
  const Ptr<Menu2DImageEditorPanel> panel = Panel();
  Stub(PlaceFramePieces);
  // A closing step takes 25 from each alpha and stops at 0. The values cover an exact landing
  // (25), a fall below zero (10), a start at zero, a negative start (-5) that is lifted to 0, and
  // plain steps such as 128 to 103.
  panel->backing->alpha = 25;
  panel->image_sprite->alpha = 10;
  panel->grid->alpha = 0;
  panel->cursor->alpha = -5;
  panel->pointer_sprite->alpha = 128;
  const Ptr<Menu2DSpriteElement> edge = Part<Menu2DSpriteElement>();
  edge->alpha = 60;
  // Only slot 2 is filled, so the closing also meets empty edge slots before and after a full one.
  panel->edge_sprites[2] = edge;
  const Ptr<CornerFrameElement> backdrop = Part<CornerFrameElement>();
  panel->backdrop = backdrop;
  panel->update = Menu2DElementRoutine(StepImageEditorPanelClosing.pc);
  panel->frame->frame_state = 2;
  StepImageEditorPanelClosing(panel);
  EXPECT_EQ(panel->backing->alpha, 0);
  EXPECT_EQ(panel->image_sprite->alpha, 0);
  EXPECT_EQ(panel->grid->alpha, 0);
  EXPECT_EQ(panel->cursor->alpha, 0);
  EXPECT_EQ(panel->pointer_sprite->alpha, 103);
  EXPECT_EQ(edge->alpha, 35);
  EXPECT_EQ(panel->update.Load().pc, StepImageEditorPanelClosing.pc);

  // The parts are gathered before the last step, because that step clears the panel's own pointers
  // to them.
  std::vector<Ptr<Menu2DElement>> parts = {panel->frame.Load(),
                                           panel->backing.Load(),
                                           panel->image_sprite.Load(),
                                           panel->grid.Load(),
                                           panel->cursor.Load(),
                                           panel->pointer_sprite.Load(),
                                           edge};
  for (i32 n = 0; n < 8; ++n) parts.push_back(panel->pieces[n].Load());
  panel->frame->frame_state = 3;
  StepImageEditorPanelClosing(panel);
  for (const Ptr<Menu2DElement> part : parts) EXPECT_EQ(part->remove, 1);
  // 0x4C bytes are 19 pointers of four bytes: the frame, eight pieces, five single parts and five
  // edge sprites.
  EXPECT_THAT(HostBytes(&panel->frame, 0x4C), testing::Each(0));
  EXPECT_EQ(panel->backdrop, backdrop);  // The closing leaves the backdrop to the open panel.
  EXPECT_EQ(backdrop->remove, 0);
  EXPECT_FALSE(panel->update.Load());
  EXPECT_EQ(panel->panel_state, 3);
}

// The view covers 32 pixels of a 128 pixel image, so its position runs from 0 to 96. Each axis is
// limited on its own: in zone 0 a view at (0, 5) cannot go further left but still moves up to (0,
// 4).
TEST_F(ImagePanel, HoldingCrossOutsideTheSquareScrollsTheViewWithinTheImage) {
  const struct {
    i8 direction;
    i32 x, y;
    i32 to_x, to_y;
  } kCases[] = {{7, 96, 0, 96, 0},   {7, 95, 0, 96, 0}, {0, 0, 0, 0, 0}, {0, 5, 0, 4, 0},
                {3, 96, 40, 96, 41}, {4, 9, 9, 9, 8},   {6, 9, 9, 8, 9}, {5, 9, 96, 9, 96}};
  // The real cursor update would work out free_move and the zone again from the view point, which
  // Panel() puts in the middle of the square, and so undo what each case plants.
  Stub(UpdateImageEditorCursor);
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << +c.direction << " " << c.x << " " << c.y);
    const Ptr<Menu2DImageEditorPanel> panel = Panel();
    panel->free_move = 1;
    panel->input_enable = 1;
    panel->scroll_direction = c.direction;
    view[0] = c.x;
    view[1] = c.y;
    HoldMenu2DButtons({kCross}, 30);
    StepImageEditorPanelOpen(panel);
    EXPECT_EQ(view[0], c.to_x);
    EXPECT_EQ(view[1], c.to_y);
  }
  // The pointer's first button stands for cross; without either, or with the view point over the
  // image, or without input, there is no step.
  const Ptr<Menu2DImageEditorPanel> panel = Panel();
  panel->free_move = 1;
  panel->input_enable = 1;
  panel->scroll_direction = 7;
  view[0] = 10;
  view[1] = 10;
  HoldMenu2DButtons({});
  StepImageEditorPanelOpen(panel);
  EXPECT_EQ(view[0], 10);
  Menu2DPointerPtr->held[0] = 2;
  StepImageEditorPanelOpen(panel);
  EXPECT_EQ(view[0], 11);
  // From here the button stays held while one condition at a time is broken and then put back, so
  // each of the three is enough to stop the scroll. One check at the end covers them all, since
  // any step would have moved the view past 11.
  panel->free_move = 0;
  StepImageEditorPanelOpen(panel);
  panel->free_move = 1;
  panel->input_enable = 0;
  StepImageEditorPanelOpen(panel);
  panel->input_enable = 1;
  panel->scroll_direction = -1;
  StepImageEditorPanelOpen(panel);
  EXPECT_EQ(view[0], 11);
}

TEST_F(ImagePanel, TheOpenPanelShowsTheViewsPartAndKeepsTheGridOnItsPixels) {
  const auto& cursors = Stub(UpdateImageEditorCursor);
  const Ptr<Menu2DImageEditorPanel> panel = Panel();
  view[0] = 10;
  view[1] = 20;
  const struct {
    i32 spacing;
    i32 x, y;
    i32 offset_x, offset_y;
  } kCases[] = {{4, 6, 8, 2, 0}, {4, 0, 3, 0, 1}, {1, 7, 9, 0, 0}, {3, 10, 20, 2, 1}};
  // The offset is the distance from the view's first pixel to the next grid line, counted in image
  // pixels. With spacing 4 and x = 6 the next line is at 8, so it is 2; with spacing 3 and x = 10
  // it is at 12, again 2. A view that starts on a line gives 0.
  for (const auto& c : kCases) {
    view[0] = c.x;
    view[1] = c.y;
    panel->grid->spacing = c.spacing;
    StepImageEditorPanelOpen(panel);
    EXPECT_EQ(panel->grid->offset_x, c.offset_x) << c.spacing << " " << c.x;
    EXPECT_EQ(panel->grid->offset_y, c.offset_y) << c.spacing << " " << c.y;
  }
  const Ptr<Menu2DSpriteElement> image = panel->image_sprite;
  EXPECT_THAT(
      std::vector<i32>({image->tex_left, image->tex_top, image->tex_right, image->tex_bottom}),
      ElementsAre(10, 20, 42, 52));
  panel->grid->spacing = 0;
  // With spacing 0 there is no remainder to take, so the old offset must stay. 77 is a value the
  // calculation would not give.
  panel->grid->offset_x = 77;
  StepImageEditorPanelOpen(panel);
  EXPECT_EQ(panel->grid->offset_x, 77);
  EXPECT_EQ(cursors.size(), 5u);
}

TEST_F(ImagePanel, TheBackdropStandsWhileInputIsTakenAndACloseRequestTakesItAlong) {
  Stub(UpdateImageEditorCursor);
  const Ptr<CornerFrameElement> window = Part<CornerFrameElement>();
  const auto& windows =
      Stub(CreateCornerFrameElement, [&](i32, i32, i32, i32, i32) { return window; });
  const Ptr<Menu2DImageEditorPanel> panel = Panel();
  StepImageEditorPanelOpen(panel);
  EXPECT_THAT(windows, IsEmpty());
  panel->input_enable = 1;
  // Two steps with input on must still make a single window, because the second finds the backdrop
  // slot filled.
  StepImageEditorPanelOpen(panel);
  StepImageEditorPanelOpen(panel);
  EXPECT_THAT(windows, ElementsAre(FieldsAre(336, 56, 288, 288, 0)));
  EXPECT_EQ(panel->backdrop, window);
  panel->input_enable = 0;
  StepImageEditorPanelOpen(panel);
  // Turning input off asks the window to close by itself and does not mark it for removal, and the
  // panel drops its pointer at once.
  EXPECT_EQ(window->close_request, 1);
  EXPECT_EQ(panel->backdrop.Load(), Ptr<CornerFrameElement>());

  // A close request: only the close, and the backdrop goes too.
  window->close_request = 0;
  panel->backdrop = window;
  panel->close_request = 1;
  panel->input_enable = 1;
  panel->free_move = 1;
  // Everything a scroll needs is in place here, so a view that stays at 0 shows that the close
  // request is handled first and ends the step.
  panel->scroll_direction = 7;
  HoldMenu2DButtons({kCross});
  ForgetStubCalls();
  StepImageEditorPanelOpen(panel);
  EXPECT_THAT(StubCallNames(), IsEmpty());
  EXPECT_EQ(view[0], 0);
  EXPECT_EQ(panel->frame->close_request, 1);
  EXPECT_EQ(panel->update.Load().pc, StepImageEditorPanelClosing.pc);
  EXPECT_EQ(panel->panel_state, 2);
  EXPECT_EQ(window->close_request, 1);
  EXPECT_EQ(panel->backdrop.Load(), Ptr<CornerFrameElement>());
}

TEST_F(ImagePanel, TheCursorStepsAWholePixelEveryScaleThFrameOverTheImage) {
  // A step is one image pixel, 2 * scale units, taken every scale frames, so the average speed on
  // screen is the same at each zoom. Scale 4 moves 8 units on frames 0, 4 and 8, and scale 1 moves
  // 2 units on each frame. A new panel per scale makes frame 0 the first step.
  for (const i32 scale : {1, 2, 4}) {
    SCOPED_TRACE(scale);
    const Ptr<Menu2DImageEditorPanel> panel = Panel();
    panel->grid->scale = scale;
    panel->input_enable = 1;
    panel->point_x = 60.0f;
    HoldMenu2DButtons({kRight}, 5);
    std::vector<i32> steps;
    for (i32 frame = 0; frame < 9; ++frame) {
      const float before = HostFloat(panel->point_x);
      UpdateImageEditorCursor(panel);
      if (HostFloat(panel->point_x) != before) {
        steps.push_back(frame);
        EXPECT_EQ(HostFloat(panel->point_x) - before, 2.0f * scale);
      }
    }
    std::vector<i32> expected;
    for (i32 frame = 0; frame < 9; frame += scale) expected.push_back(frame);
    EXPECT_EQ(steps, expected);
  }
}

TEST_F(ImagePanel, OutsideTheSquareTheViewPointMovesFreelyWithinTheFrame) {
  const Ptr<Menu2DImageEditorPanel> panel = Panel();
  panel->input_enable = 1;
  panel->free_move = 1;
  panel->point_x = 45.0f;
  panel->point_y = 40.0f;
  Menu2DPointerPtr->motion1 = 4;  // Half a unit for each.
  // Up and down held together cancel, so the height stays at 40 while the pointer's motion of 4 *
  // 0.5 moves the point from 45 to 47.
  HoldMenu2DButtons({kUp, kDown});
  UpdateImageEditorCursor(panel);
  EXPECT_EQ(HostFloat(panel->point_x), 47.0f);
  EXPECT_EQ(HostFloat(panel->point_y), 40.0f);
  EXPECT_EQ(panel->free_move, 1);
  EXPECT_EQ(panel->pointer_sprite->visible, 1);
  EXPECT_EQ(panel->cursor->visible, 0);
  EXPECT_EQ(panel->pointer_sprite->x, 47 * 16);
  EXPECT_EQ(panel->pointer_sprite->y, 40 * 16);
  // The box is one pixel at the view point; column and row still take the mapping.
  EXPECT_THAT(Box(panel->cursor), ElementsAre(47, 40, 54, 47));
  // The mapping cuts towards zero: (47 - 56) / 8 = -1.125 gives column -1, and (40 - 46) / 8 =
  // -0.75 gives row 0. Rounding down would give -2 and -1.
  EXPECT_EQ(cursor[0], -1);
  EXPECT_EQ(cursor[1], -0);

  // Limited to the frame less 12 at the right and bottom.
  Menu2DPointerPtr->motion1 = static_cast<u16>(-100);
  // Motion is read as a signed halfword: -100 * 0.5 would take 47 to -3, which is held at the
  // frame's left edge 40. Downwards 40 + 500 is held at 318 - 12 = 306.
  Menu2DPointerPtr->motion2 = 1000;
  HoldMenu2DButtons({});
  UpdateImageEditorCursor(panel);
  EXPECT_EQ(HostFloat(panel->point_x), 40.0f);
  EXPECT_EQ(HostFloat(panel->point_y), 306.0f);
  // While the point moves freely no image pixel is read, as there is none under it to contrast
  // with.
  EXPECT_TRUE(samples.empty());
}

TEST_F(ImagePanel, TheSquaresLeftAndTopEdgesAreInsideAndItsRightAndBottomOutside) {
  const struct {
    float x, y;
    i8 free_move;
  } kCases[] = {{56, 46, 0}, {311.9f, 301.9f, 0}, {312, 100, 1}, {100, 302, 1}, {55.9f, 100, 1}};
  // Each case has a new panel with free_move at 0, so the last three show the update setting it.
  // The square takes in 56 <= x < 312 and 46 <= y < 302.
  for (const auto& c : kCases) {
    const Ptr<Menu2DImageEditorPanel> panel = Panel();
    PlantFloats(&panel->point_x, {c.x, c.y});
    UpdateImageEditorCursor(panel);
    EXPECT_EQ(panel->free_move, c.free_move) << c.x << " " << c.y;
  }
}

TEST_F(ImagePanel, TheBoxMarksThePixelAndIsLightOverBrightColours) {
  // Index i has the colour of palette word i with bits 3 and 4 exchanged.
  const auto colour = [this](u32 index, u32 rgb) {
    // Examples: index 0x08 is stored in slot 0x10, and index 0x12 in slot 0x0A. The indices used
    // below all move, so a lookup without the exchange would find other colours.
    const u32 slot = (index & ~0x18u) | (index & 8) << 1 | (index & 0x10) >> 1;
    palette[slot] = rgb;
  };
  colour(0x08, 0xFFFFFF);
  colour(0x12, 0x676767);  // Five of 103: a sum of 515, a quarter of it 128.
  colour(0x13, 0x676766);  // Five reds of 102: 510, a quarter of it 127.
  const Ptr<Menu2DImageEditorPanel> panel = Panel();
  view[0] = 10;
  view[1] = 20;
  panel->point_x = 100.0f;  // (100 - 56) / 8 = 5.5: column 15.
  panel->point_y = 90.0f;   // Row 25.
  pixel = [](i32, i32) { return 0x08u; };
  UpdateImageEditorCursor(panel);
  EXPECT_EQ(cursor[0], 15);
  EXPECT_EQ(cursor[1], 25);
  // The pixel is the sixth across and down in the view, 5 * 8 = 40 units in. Its box ends 6 units
  // further on, short of the pixel's full 8.
  EXPECT_THAT(Box(panel->cursor), ElementsAre(56 + 40, 46 + 40, 56 + 46, 46 + 46));
  EXPECT_EQ(panel->cursor->shade, 32);
  ASSERT_EQ(samples.size(), 15u);
  // Five pixels are read, the marked one and its four neighbours, three times each for the colour
  // channels, which makes 15. The one above is (15, 24), and the one to the right comes last.
  EXPECT_THAT(samples, testing::Contains(std::make_tuple(15, 24)).Times(3));
  EXPECT_EQ(samples[14], std::make_tuple(16, 25));

  // A quarter of each sum must pass 127.
  pixel = [](i32, i32) { return 0x12u; };
  UpdateImageEditorCursor(panel);
  EXPECT_EQ(panel->cursor->shade, 32);
  pixel = [](i32, i32) { return 0x13u; };
  UpdateImageEditorCursor(panel);
  // Green and blue still reach 128 with 0x676766, so red at 127 alone turns the shade: all three
  // channels have to pass.
  EXPECT_EQ(panel->cursor->shade, 224);

  // At scale 1 the box covers its whole pixel; fine lines at scale 4 or more give a fixed shade.
  panel->grid->scale = 1;
  UpdateImageEditorCursor(panel);
  // A smaller scale puts another pixel under the same point: (100 - 56) / 2 = 22 gives column 32,
  // and the row becomes 42. The box then runs from (100, 90) to (101, 91).
  EXPECT_THAT(Box(panel->cursor),
              ElementsAre(56 + 2 * (cursor[0] - 10), 46 + 2 * (cursor[1] - 20),
                          56 + 2 * (cursor[0] - 10) + 1, 46 + 2 * (cursor[1] - 20) + 1));
  panel->grid->scale = 4;
  panel->grid->spacing = 1;
  samples.clear();
  UpdateImageEditorCursor(panel);
  EXPECT_EQ(panel->cursor->shade, 224);
  // The dark colour still in place would give 224 as well, so it is the empty list of reads that
  // shows the shade was fixed without looking at the image.
  EXPECT_TRUE(samples.empty());
}

TEST_F(ImagePanel, APixelAtTheImagesEdgeIsItsOwnNeighbour) {
  const Ptr<Menu2DImageEditorPanel> panel = Panel();
  view[0] = 0;
  // With the view at its lowest position, (301 - 46) / 8 = 31.875 picks row 31 of the view, which
  // is 96 + 31 = 127, the last row of the image.
  view[1] = 96;
  panel->point_x = 57.0f;
  panel->point_y = 301.0f;
  UpdateImageEditorCursor(panel);
  ASSERT_EQ(cursor[0], 0);
  ASSERT_EQ(cursor[1], 127);
  // The order is the pixel itself, above, below, left and right. Below would be row 128 and left
  // column -1, so both fall back to the pixel itself, and the sum still has five terms.
  std::vector<std::tuple<i32, i32>> expected;
  for (const auto& at : {std::tuple(0, 127), std::tuple(0, 126), std::tuple(0, 127),
                         std::tuple(0, 127), std::tuple(1, 127)}) {
    for (i32 n = 0; n < 3; ++n) expected.push_back(at);
  }
  EXPECT_EQ(samples, expected);
}

TEST_F(ImagePanel, TheScrollDirectionIsTheZoneTheViewPointHasLeftTheSquareBy) {
  Stub(BuildScrollEdgeSprites);
  const struct {
    float x, y;
    i8 zone;
  } kCases[] = {
      {110, 45, 4},  {103.9f, 45, 0}, {104, 45, 4},   {264, 45, 1}, {110, 302, 5}, {50, 302, 2},
      {300, 310, 3}, {50, 100, 6},    {50, 93.9f, 0}, {50, 254, 2}, {312, 200, 7}, {320, 40, 1},
  };
  // Zones 0 to 3 are the corners top left, top right, bottom left and bottom right; 4 to 7 are
  // top, bottom, left and right. A corner reaches 48 units along the edge: at the top, x = 103.9
  // is still zone 0 and x = 104 = 56 + 48 is zone 4, while 264 = 312 - 48 is already zone 1.
  for (const auto& c : kCases) {
    const Ptr<Menu2DImageEditorPanel> panel = Panel();
    panel->free_move = 1;
    PlantFloats(&panel->point_x, {c.x, c.y});
    // The routine is given the square but changes other fields of the panel and its frame, so it
    // has to be the square inside a panel and not a copy.
    UpdateScrollDirection(panel->square);
    EXPECT_EQ(panel->scroll_direction, c.zone) << c.x << " " << c.y;
    EXPECT_EQ(panel->frame->scroll_direction, c.zone);
    EXPECT_EQ(panel->pulse_falling, 1);
  }
}

TEST_F(ImagePanel, TheEdgeSpritesPulseInTheSameZoneAndGoOnceInside) {
  const auto& builds = Stub(BuildScrollEdgeSprites);
  const Ptr<Menu2DImageEditorPanel> panel = Panel();
  panel->free_move = 1;
  PlantFloats(&panel->point_x, {320, 200});
  UpdateScrollDirection(panel->square);
  EXPECT_EQ(builds.size(), 1u);
  const Ptr<Menu2DSpriteElement> a = Part<Menu2DSpriteElement>();
  const Ptr<Menu2DSpriteElement> b = Part<Menu2DSpriteElement>();
  // Slot 1 stays empty between two full ones, so the pulse must pass over a gap and still reach
  // slot 2.
  panel->edge_sprites[0] = a;
  panel->edge_sprites[2] = b;
  const struct {
    i32 alpha;
    u8 falling;
    i32 to;
    u8 falling_after;
  } kCases[] = {{66, 1, 65, 1}, {65, 1, 64, 0}, {127, 0, 128, 1}, {128, 0, 128, 1}};
  // The pulse moves by one a call between 64 and 128 and turns on reaching either end. It is
  // worked out from the first sprite and written to the others: b has no alpha planted, yet must
  // match a.
  for (const auto& c : kCases) {
    a->alpha = c.alpha;
    panel->pulse_falling = c.falling;
    UpdateScrollDirection(panel->square);
    EXPECT_EQ(a->alpha, c.to);
    EXPECT_EQ(b->alpha, c.to);
    EXPECT_EQ(panel->pulse_falling, c.falling_after);
  }
  // Staying in the same zone must not build the sprites again, which would put them back to their
  // first alpha on each call.
  EXPECT_EQ(builds.size(), 1u);

  panel->free_move = 0;
  UpdateScrollDirection(panel->square);
  EXPECT_EQ(a->remove, 1);
  EXPECT_EQ(b->remove, 1);
  EXPECT_THAT(HostBytes(panel->edge_sprites, 20), testing::Each(0));
  EXPECT_EQ(panel->scroll_direction, -1);
  EXPECT_EQ(panel->frame->scroll_direction, -1);
  panel->frame->scroll_direction = 5;
  UpdateScrollDirection(panel->square);
  EXPECT_EQ(panel->frame->scroll_direction, 5);  // Once none, nothing more is written.
}

TEST_F(ImagePanel, ACornerGetsABracketOfFiveAndASideABarOfThree) {
  const Ptr<Menu2DImageEditorPanel> panel = Panel();
  PlantFloats(panel->frame_rect, {100.9, 30, 388, 318});
  std::vector<std::vector<u8>> made;
  Stub(CreateMenu2DSprite, [&](u32 list, Ptr<Menu2DSprite> sprite) {
    EXPECT_EQ(list, 5u);
    // The sprite's bytes are copied during the call, because the recorded pointer alone would show
    // whatever that memory holds after the routine has finished.
    made.push_back(HostBytes(sprite, 45));
    return Part<Menu2DElement>();
  });
  const auto halfword = [](const std::vector<u8>& bytes, u32 at) {
    return static_cast<u16>(bytes[at] | bytes[at + 1] << 8);
  };
  const auto word = [](const std::vector<u8>& bytes, u32 at) {
    return static_cast<u32>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                            bytes[at + 3] << 24);
  };
  panel->scroll_direction = 0;
  BuildScrollEdgeSprites(panel->square);
  ASSERT_EQ(made.size(), 5u);
  // The top-left corner tile: 4 pixels out from the frame's corner.
  EXPECT_EQ(halfword(made[0], 0x1C), 96 * 16);
  // Positions are in sixteenths: 30 - 4 = 26 down, and across 100.9 - 4 is cut to 96. The size
  // 0x180 is 24 * 16, the same 24 that the texture corners 120 to 144 span.
  EXPECT_EQ(halfword(made[0], 0x1E), 26 * 16);
  EXPECT_EQ(halfword(made[0], 0x08), 0x180);
  EXPECT_THAT(std::vector<u32>({word(made[0], 0x0C), word(made[0], 0x10), word(made[0], 0x14),
                                word(made[0], 0x18)}),
              ElementsAre(120, 144, 144, 168));
  EXPECT_EQ(halfword(made[4], 0x1E), 82 * 16);
  EXPECT_EQ(halfword(made[4], 0x0A), 0x100);
  for (const auto& sprite : made) {
    EXPECT_EQ((u64{word(sprite, 4)} << 32) | word(sprite, 0), 0x8007910621312B40u);
    EXPECT_EQ(word(sprite, 0x20), 0x80u);
    EXPECT_EQ(word(sprite, 0x24), 0xBA8038u);
    EXPECT_EQ(word(sprite, 0x28), 0xF5244u);
  }
  // The sprites are kept here because the next build overwrites the panel's slots, and the test
  // still has to see that the old ones were marked for removal.
  std::vector<Ptr<Menu2DSpriteElement>> bracket;
  for (i32 n = 0; n < 5; ++n) {
    const Ptr<Menu2DSpriteElement> sprite = panel->edge_sprites[n];
    bracket.push_back(sprite);
    // Blending is switched to additive through update and back to normal through post, so that
    // elements after the sprite do not inherit its blend.
    EXPECT_EQ(sprite->update.Load().pc, MenuBlendAdditive.pc);
    EXPECT_EQ(sprite->post.Load().pc, MenuBlendNormal.pc);
  }

  // The right bar: three pieces down the frame's right side, and the bracket goes.
  made.clear();
  panel->scroll_direction = 7;
  BuildScrollEdgeSprites(panel->square);
  ASSERT_EQ(made.size(), 3u);
  for (const auto& sprite : bracket) EXPECT_EQ(sprite->remove, 1);
  // A bar fills three slots, so the last two must be emptied. Left alone, they would still point
  // to sprites of the removed bracket.
  EXPECT_EQ(panel->edge_sprites[3].Load(), Ptr<Menu2DSpriteElement>());
  EXPECT_EQ(panel->edge_sprites[4].Load(), Ptr<Menu2DSpriteElement>());
  EXPECT_EQ(halfword(made[0], 0x1C), 368 * 16);
  EXPECT_EQ(halfword(made[0], 0x1E), 90 * 16);
  EXPECT_EQ(halfword(made[1], 0x1E), 106 * 16);
  // The middle piece is 0x880 / 16 = 136 units tall and joins its neighbours: 90 + 16 = 106, and
  // 106 + 136 = 242.
  EXPECT_EQ(halfword(made[1], 0x0A), 0x880);
  EXPECT_EQ(halfword(made[2], 0x1E), 242 * 16);
}

TEST_F(ImagePanel, AFullListLeavesItsSlotEmptyAndTheRestAreStillMade) {
  const Ptr<Menu2DImageEditorPanel> panel = Panel();
  i32 calls = 0;
  Stub(CreateMenu2DSprite, [&](u32, Ptr<Menu2DSprite>) {
    // The second creation fails, as it would with a full list. Its slot stays empty and the later
    // sprites keep their own slots without moving up.
    return ++calls == 2 ? Ptr<Menu2DElement>() : Part<Menu2DElement>();
  });
  panel->scroll_direction = 3;
  BuildScrollEdgeSprites(panel->square);
  EXPECT_EQ(calls, 5);
  EXPECT_EQ(panel->edge_sprites[1].Load(), Ptr<Menu2DSpriteElement>());
  EXPECT_NE(panel->edge_sprites[4].Load(), Ptr<Menu2DSpriteElement>());
}

TEST_F(ImagePanel, AZoomChangePutsTheViewPointBackOnItsPixel) {
  const Ptr<Menu2DImageEditorPanel> panel = Panel();
  PlantFloats(panel->square, {40, 30});
  cursor[0] = 64;
  cursor[1] = 64;
  view[0] = 48;
  view[1] = 48;
  // At zoom 2 a pixel is 2 * 2 = 4 units, and the cursor is 64 - 48 = 16 pixels into the view, so
  // the point goes to 40 + 64 = 104 across and 30 + 64 = 94 down.
  PlaceImageEditorViewPoint(panel, 2);
  EXPECT_EQ(panel->grid->scale, 2);
  EXPECT_EQ(HostFloat(panel->point_x), 104.0f);
  EXPECT_EQ(HostFloat(panel->point_y), 94.0f);
  // A cursor left of the view is not held at the square's edge: (40 - 48) * 4 = -32 puts the point
  // at 40 - 32 = 8.
  cursor[0] = 40;
  PlaceImageEditorViewPoint(panel, 2);
  EXPECT_EQ(HostFloat(panel->point_x), 8.0f);
}

TEST_F(ImagePanel, AViewPointInsideTheSquareWhileMovingFreelyLetsTheEdgesGo) {
  const Ptr<Menu2DImageEditorPanel> panel = Panel();
  const Ptr<Menu2DSpriteElement> edge = Part<Menu2DSpriteElement>();
  panel->edge_sprites[0] = edge;
  panel->scroll_direction = 3;
  panel->free_move = 1;  // The square's middle, yet moving freely.
  UpdateScrollDirection(panel->square);
  EXPECT_EQ(edge->remove, 1);
  EXPECT_EQ(panel->scroll_direction, -1);
  EXPECT_EQ(panel->frame->scroll_direction, -1);
}

TEST_F(ImagePanel, APulseWithoutAFirstSpriteTouchesNothing) {
  const Ptr<Menu2DImageEditorPanel> panel = Panel();
  panel->free_move = 1;
  // The zone already matches the view point, so the routine goes to the pulse and does not build.
  // The first slot is empty, and without its alpha to start from the second sprite is left at 90.
  panel->scroll_direction = 7;
  PlantFloats(&panel->point_x, {320, 200});
  const Ptr<Menu2DSpriteElement> edge = Part<Menu2DSpriteElement>();
  edge->alpha = 90;
  panel->edge_sprites[1] = edge;
  // The lowest 0x100 bytes of game memory are compared before and after, since a write through the
  // empty first slot would land there.
  const std::vector<u8> low = HostBytes(Ptr<void>(), 0x100);
  UpdateScrollDirection(panel->square);
  EXPECT_EQ(edge->alpha, 90);
  EXPECT_EQ(HostBytes(Ptr<void>(), 0x100), low);
}

}  // namespace
}  // namespace lifted
