/*
 * Tests the menu elements that are built from several smaller 2D elements, such as a cursor of two
 * sprites or a panel with a window, texts and gauges. Each test creates one, calls its update
 * routines by hand, one call standing for one frame, and reads the result from the parts. The
 * usual path is opening, shown, closing and ended, where close_request starts the closing and the
 * remove flags let the records go. No other code updates the parts here, so the tests set a
 * window's box_state or a label's fade_state themselves wherever an element waits for one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "lifted/menu/element_menus/elements_fixture.h"
#include "lifted/menu/element_menus/routines.h"
#include "lifted/menu/list_overlays/records.h"
#include "lifted/menu/list_overlays/routines.h"
#include "lifted/system/files/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {
namespace {

class CompositesTest : public ElementListsTest {
 protected:
  CompositesTest() {
    // These steps can be read off the results below: the glow cursor fades out by 32 a call, its
    // level falls by 30 and the gauge bar fades out by 10. The fading in by 16 doesn't depend on
    // them.
    PlantFloats(&GlowCursorFadeStep, {32, 30, 25.5, 10});
    StubPending();
  }

  // An element's data pointer doesn't tell its kind, so the caller has to choose between this view
  // and Rect by the element it holds.
  static Ptr<Menu2DSprite> Sprite(Ptr<Menu2DElement> element) {
    return element->data.As<Menu2DSprite>();
  }
  static Ptr<Menu2DRect> Rect(Ptr<Menu2DElement> element) { return element->data.As<Menu2DRect>(); }

  // Takes elements until the list has none left to give, so the next creation that needs this list
  // fails.
  void Fill(u32 list) {
    while (AllocMenu2DElement(list)) {
    }
  }

  // The value is read after each call, so entry i is the state after i + 1 calls. The reader is
  // passed in because the elements keep their alpha in different places.
  template <class Routine, class Element>
  std::vector<i32> Run(Routine routine, Element element, i32 frames, std::function<i32()> read) {
    std::vector<i32> seen;
    for (i32 i = 0; i < frames; ++i) {
      routine(element);
      seen.push_back(read());
    }
    return seen;
  }
};

TEST_F(CompositesTest, TheGlowCursorFadesInShowsItsOwnersLevelAndLetsItselfGo) {
  const Ptr<GlowCursorElement> cursor = CreateGlowCursorElement(39, 20, 300);
  const Ptr<Menu2DElement> base = cursor->base, glow = cursor->glow;
  EXPECT_EQ(cursor->update.Load(), UpdateGlowCursorElement.As<void(Ptr<Menu2DElement>)>());
  // Sprite positions are in sixteenths of a pixel: x is 20 * 16 = 320. The glow starts 5 pixels
  // above the base, as (300 - 5) * 16 = 4720.
  EXPECT_EQ(Sprite(base)->x, 320);
  EXPECT_EQ(Sprite(glow)->y, 4720);
  EXPECT_EQ(glow->visible, 0);
  EXPECT_EQ(glow->update.Load(), MenuBlendAdditive);
  EXPECT_EQ(glow->post.Load(), MenuBlendNormal);
  EXPECT_EQ(Sprite(glow)->depth, 0xF6241u);

  const std::vector<i32> levels =
      Run(UpdateGlowCursorElement, cursor, 8, [&] { return Sprite(base)->alpha.Load(); });
  // Sixteen a call reaches 128 on the eighth. That same call moves the state to 1, shows the glow
  // and gives it the lowest level, 28.
  EXPECT_THAT(levels, ElementsAre(16, 32, 48, 64, 80, 96, 112, 128));
  EXPECT_EQ(cursor->state, 1);
  EXPECT_EQ(Sprite(base)->colour, 0xFF862Du);
  EXPECT_EQ(glow->visible, 1);
  EXPECT_EQ(Sprite(glow)->alpha, 28);

  cursor->y = 316;
  // A rise takes effect at once, while a fall is limited to a step a call. The four calls below
  // therefore go 98, 68, 38 and then 28, as 8 would be under the target.
  SetGlowCursorLevel(cursor, 128.0f);
  UpdateGlowCursorElement(cursor);
  EXPECT_EQ(Sprite(glow)->alpha, 128);
  EXPECT_EQ(Sprite(base)->y, 316 * 16);
  for (i32 i = 0; i < 4; ++i) SetGlowCursorLevel(cursor, 28.0f);  // 30 a call, then held at 28.
  EXPECT_FLOAT_EQ(HostFloat(cursor->level), 28);

  cursor->close_request = 1;
  // The first update after the request only hides the glow and changes the base's colour. The fade
  // starts with the next one, from 128 to 96.
  UpdateGlowCursorElement(cursor);
  EXPECT_EQ(glow->visible, 0);
  EXPECT_EQ(Sprite(base)->colour, 0x057D96u);
  const std::vector<i32> fading =
      Run(UpdateGlowCursorElement, cursor, 4, [&] { return Sprite(base)->alpha.Load(); });
  EXPECT_THAT(fading, ElementsAre(96, 64, 32, 0));
  // At alpha 0 the cursor marks both sprites and itself for removal and drops its pointers, so it
  // can't write to a record that has since gone to another element.
  EXPECT_EQ(base->remove, 1);
  EXPECT_EQ(glow->remove, 1);
  EXPECT_EQ(cursor->remove, 1);
  EXPECT_EQ(cursor->base.Load(), nullptr);
  EXPECT_EQ(cursor->glow.Load(), nullptr);
}

// With list 0 full there is no cursor to return. The whole sprite list is compared, since a
// half-finished creation could have left its values there.
TEST_F(CompositesTest, AGlowCursorFromFullListsMakesOrTouchesNothing) {
  Fill(0);
  const std::vector<u8> sprites = HostBytes(Menu2DListBase[5], 128 * 256);
  EXPECT_EQ(CreateGlowCursorElement(39, 20, 300), nullptr);
  EXPECT_TRUE(HostBytes(Menu2DListBase[5], 128 * 256) == sprites);
}

TEST_F(CompositesTest, AGlowCursorWithoutItsSpritesRunsWithoutThem) {
  Fill(5);
  // What writes through a missing sprite would reach.
  const u32 bottom = 0;
  // A null element pointer is address 0, so a write through it would change these first 0x100
  // bytes.
  const std::vector<u8> low = HostBytes(Ptr<void>(bottom), 0x100);
  const Ptr<GlowCursorElement> cursor = CreateGlowCursorElement(39, 20, 300);
  ASSERT_TRUE(cursor);
  EXPECT_EQ(cursor->base.Load(), nullptr);
  // With its sprites a cursor needs eight updates to fade in and five to close. Nine and six go
  // past both ends, so each state is run without sprites.
  for (i32 i = 0; i < 9; ++i) UpdateGlowCursorElement(cursor);
  cursor->close_request = 1;
  for (i32 i = 0; i < 6; ++i) UpdateGlowCursorElement(cursor);
  EXPECT_EQ(cursor->remove, 1);
  EXPECT_TRUE(HostBytes(Ptr<void>(bottom), 0x100) == low);
}

// The filled width is the value's share of the rectangle: 200 * 128 / 255 is about 100. Direction
// 3 fills from the left, to x1 = 200, and direction 0 from the right, from x0 = 200.
TEST_F(CompositesTest, TheGaugeBarFillsItsShareOfTheRectangleFromEitherEdge) {
  const Ptr<Menu2DBoxRect> rect = New<Menu2DBoxRect>();
  PlantFloats(rect, {100, 50, 300, 58});
  struct Case {
    i32 maximum, value, direction, x0, x1;
    u32 first_colour;
  };
  // The last two cases are the limits: a value of -1 gives an empty bar, not one running out to
  // the left, and a maximum of 0 gives an empty bar too.
  for (const Case c : {Case{255, 255, 3, 100, 300, 0x08A34F}, Case{255, 0, 3, 100, 100, 0x08A34F},
                       Case{255, 128, 3, 100, 200, 0x08A34F}, Case{255, 128, 0, 200, 300, 0x8BD242},
                       Case{255, -1, 3, 100, 100, 0x08A34F}, Case{0, 50, 3, 100, 100, 0x08A34F}}) {
    const Ptr<GaugeBarElement> gauge =
        CreateGaugeBarElement(rect, c.maximum, c.value, 1, c.direction);
    UpdateGaugeBarElement(gauge);
    const Ptr<Menu2DRect> bar = Rect(gauge->bar);
    EXPECT_EQ(bar->x0, c.x0) << c.value;
    EXPECT_EQ(bar->x1, c.x1) << c.value;
    EXPECT_EQ(bar->y0, 50);
    EXPECT_EQ(bar->y1, 58);
    EXPECT_EQ(bar->colour, c.first_colour);
    EXPECT_EQ(bar->gradient, 1u);
    EXPECT_EQ(bar->depth, 0xF4A40u);
  }
  const Ptr<GaugeBarElement> plain = CreateGaugeBarElement(rect, 255, 1, 5, 3);
  EXPECT_EQ(plain->colour_a, 0u);  // No pair for 5.
}

TEST_F(CompositesTest, TheGaugeBarFadesInAndOutAndLetsItselfGo) {
  const Ptr<Menu2DBoxRect> rect = New<Menu2DBoxRect>();
  const Ptr<GaugeBarElement> gauge = CreateGaugeBarElement(rect, 255, 10, 0, 3);
  // Held separately because the gauge clears its own pointer when it ends, while the checks still
  // read the bar after that.
  const Ptr<Menu2DElement> bar = gauge->bar;
  EXPECT_EQ(bar->update.Load(), MenuBlendNormal);
  EXPECT_THAT(Run(UpdateGaugeBarElement, gauge, 9, [&] { return Rect(bar)->alpha.Load(); }),
              ElementsAre(16, 32, 48, 64, 80, 96, 112, 128, 128));
  gauge->close_request = 1;
  // Ten a call from 128 leaves 8 after twelve calls. The thirteenth would go below 0, so it ends
  // the gauge and leaves the bar's alpha at 8.
  EXPECT_THAT(Run(UpdateGaugeBarElement, gauge, 13, [&] { return Rect(bar)->alpha.Load(); }),
              ElementsAre(118, 108, 98, 88, 78, 68, 58, 48, 38, 28, 18, 8, 8));
  EXPECT_EQ(gauge->state, 3);
  EXPECT_EQ(gauge->update.Load(), nullptr);
  EXPECT_EQ(bar->remove, 1);
  EXPECT_EQ(gauge->remove, 1);
  EXPECT_EQ(gauge->bar.Load(), nullptr);
}

TEST_F(CompositesTest, TheCornerFrameFadesInPulsesAndPlacesItsCorners) {
  PlantFloats(&CornerFrameFadeStep, {12.5});
  const Ptr<CornerFrameElement> frame = CreateCornerFrameElement(40, 76, 128, 128, 1);
  EXPECT_THAT(Run(UpdateCornerFrameElement, frame, 8, [&] { return frame->level.Load(); }),
              ElementsAre(16, 32, 48, 64, 80, 96, 112, 128));
  EXPECT_EQ(frame->state, 1);
  std::vector<i32> pulse =
      Run(UpdateCornerFrameElement, frame, 66, [&] { return frame->level.Load(); });
  EXPECT_THAT(std::vector(pulse.begin(), pulse.begin() + 2), ElementsAre(130, 132));
  // The level rises by 2 a call from 128, so the entry at index 62 is 130 + 2 * 62 = 254. The next
  // would be 256, is held at 255 and turns the pulse round to 253 and 251.
  EXPECT_THAT(std::vector(pulse.begin() + 62, pulse.end()), ElementsAre(254, 255, 253, 251));
  const Ptr<Menu2DElement> corners[4] = {frame->corners[0], frame->corners[1], frame->corners[2],
                                         frame->corners[3]};
  // The corners stand around the box from (40, 76) to (168, 204). The first lies 10 left of and 9
  // above the top left point, the last 21 left of and above the bottom right one.
  EXPECT_EQ(Sprite(corners[0])->x, 30 * 16);
  EXPECT_EQ(Sprite(corners[0])->y, 67 * 16);
  EXPECT_EQ(Sprite(corners[3])->x, 147 * 16);
  EXPECT_EQ(Sprite(corners[3])->y, 183 * 16);
  EXPECT_EQ(Sprite(corners[1])->alpha, 251);

  frame->close_request = 1;
  // The limit of 20 calls keeps a frame that never closes from hanging the test; the checks below
  // would then fail.
  for (i32 i = 0; i < 20 && frame->remove == 0; ++i) UpdateCornerFrameElement(frame);
  EXPECT_EQ(frame->level, 0);
  EXPECT_EQ(frame->update.Load(), nullptr);
  for (const Ptr<Menu2DElement> corner : corners) EXPECT_EQ(corner->remove, 1);
}

TEST_F(CompositesTest, AGridCellOpensGlidesAndClosesWithItsBox) {
  const Ptr<GridCellElement> cell = CreateGridCellElement(0, 0);
  const Ptr<Menu2DBoxElement> window = cell->window;
  const Ptr<Menu2DElement> picture = cell->picture;
  EXPECT_EQ(Sprite(picture)->x, 28 * 16);
  EXPECT_EQ(Sprite(picture)->tex_right, 49);
  EXPECT_EQ(window->box_state, 0);  // Opening.
  const std::vector<i32> opening =
      Run(UpdateGridCellOpening, cell, 8, [&] { return Sprite(picture)->alpha.Load(); });
  // Eighteen a call gives 126 after seven, and the eighth is held at 128. The picture is then
  // done, but the cell stays in state 0 until its box has opened as well.
  EXPECT_THAT(opening, ElementsAre(18, 36, 54, 72, 90, 108, 126, 128));
  EXPECT_EQ(cell->state, 0);  // Waits for its box.
  window->box_state = 1;
  UpdateGridCellOpening(cell);
  EXPECT_EQ(cell->state, 1);

  const u32 depth = window->depth;
  // The index decides where the cell goes, so it must be set before the move starts. Index 5 lies
  // at (96, 96).
  cell->index = 5;
  MoveGridCellElement(cell, 1);
  EXPECT_EQ(cell->speed_x, 13);
  EXPECT_EQ(cell->speed_y, 6);
  std::vector<i32> xs, ys;
  while (cell->state == kGridCellMoving && xs.size() < 10) {
    UpdateGridCellIdle(cell);
    xs.push_back(cell->x);
    ys.push_back(cell->y);
  }
  // Six full steps of 13 and 6 reach 94 and 92. The seventh would pass the target on both axes, so
  // both are held at 96 and the move ends.
  EXPECT_THAT(xs, ElementsAre(29, 42, 55, 68, 81, 94, 96));
  EXPECT_THAT(ys, ElementsAre(62, 68, 74, 80, 86, 92, 96));
  EXPECT_EQ(window->depth, depth);
  EXPECT_FLOAT_EQ(HostFloat(window->rect->x1), 168);
  EXPECT_EQ(window->selection, 1);
  EXPECT_EQ(Sprite(picture)->colour, 250u);

  cell->close_request = 1;
  UpdateGridCellIdle(cell);
  EXPECT_EQ(cell->state, 2);
  EXPECT_EQ(window->box_state, 2);
  const std::vector<i32> closing =
      Run(UpdateGridCellClosing, cell, 6, [&] { return Sprite(picture)->alpha.Load(); });
  EXPECT_THAT(closing, ElementsAre(103, 78, 53, 28, 3, 0));
  EXPECT_EQ(cell->state, 2);  // Waits for its box.
  window->box_state = 3;
  UpdateGridCellClosing(cell);
  EXPECT_EQ(cell->state, 3);
  EXPECT_EQ(window->remove, 1);
  EXPECT_EQ(picture->remove, 1);
  // The closing routine lets go of the window and the picture but not of the cell itself, unlike
  // the cursor, the gauge and the panel, which mark themselves too.
  EXPECT_EQ(cell->remove, 0);
}

TEST_F(CompositesTest, TheCellTableIsRelocatedInPlace) {
  // A header of 16 bytes and three rows of 64, each a count and fifteen cells of 4 bytes.
  const Ptr<CellTable> table = NewBytes(16 + 3 * 64).As<CellTable>();
  table->format = 16;
  table->row_count = 3;
  // An empty row, a full one and one whose count is larger than its fifteen cells. The cells hold
  // offsets from the table's start, which the relocation turns into addresses; the empty row's
  // first cell becomes 0.
  const u32 counts[3] = {0, 15, 20};
  for (i32 r = 0; r < 3; ++r) {
    (table->rows + r)->count = counts[r];
    for (i32 c = 0; c < 15; ++c) (table->rows + r)->cells[c] = 0x100 + c;
  }
  RelocateCellTable(table);
  EXPECT_EQ((table->rows + 0)->cells[0], 0);
  EXPECT_EQ((table->rows + 1)->cells[14], static_cast<i32>(table.address + 0x10E));
  EXPECT_EQ((table->rows + 2)->cells[3], static_cast<i32>(table.address + 0x103));
  // Only format 16 is relocated. If this second call went through, the table's address would be
  // added twice.
  table->format = 17;
  RelocateCellTable(table);
  EXPECT_EQ((table->rows + 2)->cells[3], static_cast<i32>(table.address + 0x103));
}

TEST_F(CompositesTest, TheCellDisplayWaitsForItsTableThenCrossFadesToEachCell) {
  const Ptr<u8> buffer = NewBytes(0x1000).As<u8>();
  Menu2DAreaTable[0] = buffer;
  const auto& loads = Stub(LoadDiscFile);
  const Ptr<CellDisplayElement> display = CreateCellDisplayElement();
  ASSERT_TRUE(display);
  EXPECT_THAT(loads, ElementsAre(std::make_tuple(3801, buffer.As<void>(), 0u, 0)));
  const Ptr<CellTable> table = display->table;
  // The load is a stub, so the file's contents are written by hand: two cells in row 4, the last
  // of five, with their texts at offsets 0x200 and 0x300.
  table->format = 16;
  table->row_count = 5;
  (table->rows + 4)->count = 2;
  (table->rows + 4)->cells[0] = 0x200;
  (table->rows + 4)->cells[1] = 0x300;
  const Ptr<Menu2DHeaderTextElement> back = display->back, front = display->front;
  EXPECT_EQ(back->visible, 0);
  EXPECT_EQ(front->depth, 0xF42D1u);

  EXPECT_EQ(CellDisplayRoutine(display), 0);  // Not loaded yet.
  // The loader reports a finished file as its number plus one, 3802 for file 3801. Until then the
  // display's routine returns 0 and shows nothing.
  DiscLoader->finished_entry = 3802;
  front->alpha = 64;
  display->window.Load()->box_state = 1;
  EXPECT_EQ(CellDisplayRoutine(display), 1);
  EXPECT_EQ(front->text.Load().address, buffer.address + 0x200);
  EXPECT_EQ(front->font, 4);
  // The cross-fade swaps roles: the back text takes over the front's alpha of 64 and fades out
  // from there, while the front starts at 0 with the new text.
  EXPECT_EQ(front->alpha, 0);
  EXPECT_EQ(back->visible, 1);
  EXPECT_EQ(back->alpha, 64);
  EXPECT_EQ(back->fade_state, 2);

  EXPECT_EQ(ShowCellEntry(display, 4, 1), static_cast<i32>(buffer.address + 0x300));
  display->close_request = 1;
  // Closing takes two calls. This one passes the request on to the window and the texts, and the
  // next one lets the display go.
  EXPECT_EQ(CellDisplayRoutine(display), 2);
  EXPECT_EQ(display->window.Load()->close_request, 1);
  EXPECT_EQ(back->close_request, 1);
  EXPECT_EQ(CellDisplayRoutine(display), 1);
  EXPECT_EQ(display->remove, 1);
  EXPECT_EQ(display->update.Load(), nullptr);
}

// No buffer is set in the area table here. The display has already taken the first record of list
// 1 by the time it finds that out, so it has to give the record back.
TEST_F(CompositesTest, ACellDisplayWithoutItsBufferIsLetGo) {
  const Ptr<CellDisplayElement> first = Menu2DListBase[1].Load().As<CellDisplayElement>();
  EXPECT_EQ(CreateCellDisplayElement(), nullptr);
  EXPECT_EQ(first->remove, 1);
  EXPECT_EQ(first->update.Load(), nullptr);
}

TEST_F(CompositesTest, ALabelledWindowShowsDimsAndClosesWithItsLabel) {
  const Ptr<Menu2DBoxRect> rect = New<Menu2DBoxRect>();
  // The label sits 8 right of and 4 below the window's corner, with fractions cut off: 108.7
  // becomes 108 and 44.2 becomes 44.
  PlantFloats(rect, {100.7, 40.2, 300, 70});
  const Ptr<LabelledWindowElement> element =
      CreateLabelledWindow(0, rect, 2, 8, 4, Ptr<char>(0x496E58u), 1, 1);
  const Ptr<Menu2DBoxElement> window = element->window;
  const Ptr<Menu2DHeaderTextElement> label = element->label;
  EXPECT_EQ(element->state, 1);
  EXPECT_EQ(label->x, 108);
  EXPECT_EQ(label->y, 44);
  EXPECT_EQ(label->alpha, 128);
  EXPECT_EQ(window->selection, 1);
  LabelledWindowShownRoutine(element);
  EXPECT_EQ(label->colour, 250u);

  element->state = kLabelledWindowDimmed;
  LabelledWindowShownRoutine(element);
  EXPECT_EQ(window->box_state, 7);
  EXPECT_EQ(label->colour, 144u);
  element->state = 1;
  // An odd colour, so the check below shows that leaving the dimmed state writes the normal one
  // again.
  window->colour = 1;
  LabelledWindowShownRoutine(element);
  EXPECT_EQ(window->box_state, 1);
  EXPECT_EQ(window->colour, 0x57D96);

  ShowLabelledWindow(element);
  EXPECT_EQ(label->alpha, 0);
  label->fade_state = 1;
  window->box_state = 1;
  // A request made during the opening isn't lost, but it has to wait: the opening routine still
  // goes to state 1 first, and the shown routine then starts the closing.
  element->close_request = 1;
  LabelledWindowOpeningRoutine(element);
  EXPECT_EQ(element->state, 1);
  element->update.Load()(element);  // The shown routine sees the request.
  EXPECT_EQ(element->state, 2);
  EXPECT_EQ(label->fade_state, 2);
  // The label has finished fading but the box is still closing. The element ends only when both
  // are done, since it lets go of both together.
  label->fade_state = 3;
  LabelledWindowClosingRoutine(element);
  EXPECT_EQ(element->state, 2);  // Its box has not closed.
  window->box_state = 3;
  LabelledWindowClosingRoutine(element);
  EXPECT_EQ(element->state, 3);
  EXPECT_EQ(window->remove, 1);
  EXPECT_EQ(label->remove, 1);
  EXPECT_EQ(element->remove, 1);
}

TEST_F(CompositesTest, ThePaletteColourPanelShowsAColoursComponentsAndFollowsTheScreen) {
  // Three rectangles of four values each: the window, the title bar and the first gauge. The gauge
  // is 255 wide, so a component of 18 fills 18 pixels, and the next two gauges follow 16 lower
  // each.
  PlantFloats(&PaletteColorPanelLayout,
              {100, 100, 400, 200, 100, 100, 400, 116, 300, 292, 555, 298});
  PlantFloats(&ColorPanelPulseStep, {10});
  Menu2DPalettePtr = New<u32>(256);
  // Colour 8 is at word 16 because the console's 256-colour palettes swap entries 8 to 15 with 16
  // to 23. The components come from the low byte up: 0x12, 0x34 and 0x56 are 18, 52 and 86.
  Menu2DPalettePtr.Load()[16] = 0x80563412u;  // Colour 8.
  const Ptr<i32> row = New<i32>(), index = New<i32>();
  *row = 1;
  *index = 8;
  // The panel keeps both pointers and reads through them later, so a change to the row or the
  // colour shows without another call to it.
  const Ptr<PaletteColorPanel> panel = CreatePaletteColorPanel(row, index);
  for (i32 r = 0; r < 3; ++r) {
    EXPECT_EQ(panel->row_numbers[r].Load()->value, (r == 0 ? 18 : r == 1 ? 52 : 86));
    EXPECT_EQ(panel->gauges[r].Load()->value, (r == 0 ? 18 : r == 1 ? 52 : 86));
    EXPECT_FLOAT_EQ(HostFloat(panel->gauges[r].Load()->rect->y0), 292 + 16 * r);
    EXPECT_EQ(panel->row_texts[r].Load()->y, 289 + 16 * r);
  }
  const Ptr<Menu2DBoxElement> window = panel->window, bar = panel->title_bar;
  PaletteColorPanelOpening(panel);
  EXPECT_EQ(panel->cursor.Load(), nullptr);  // Its window is still opening.
  PlantFloats(window->rect, {100, 100, 400, 200});
  window->alpha = 77;
  window->box_state = 1;
  PaletteColorPanelOpening(panel);
  // The bar is placed from the window's top edge, 16 above it to 16 below, and takes the window's
  // alpha. The title lies 4 below the bar's top, at 88.
  EXPECT_THAT(HostFloats(bar->rect, 4), ElementsAre(100, 84, 400, 116));
  EXPECT_EQ(bar->alpha, 77);
  EXPECT_EQ(panel->title.Load()->y, 88);
  const Ptr<GlowCursorElement> cursor = panel->cursor;
  EXPECT_EQ(cursor->y, 300);
  // Set by hand, as nothing updates the cursor here. The panel counts as open only once its cursor
  // has faded in.
  cursor->state = 1;
  PaletteColorPanelOpening(panel);
  EXPECT_EQ(panel->state, 1);

  std::vector<float> pulse;
  for (i32 i = 0; i < 12; ++i) {
    PaletteColorPanelActive(panel);
    pulse.push_back(HostFloat(panel->pulse));
  }
  // Falling at first: the first frame rests on 28 and turns.
  EXPECT_THAT(pulse, ElementsAre(28, 38, 48, 58, 68, 78, 88, 98, 108, 118, 128, 118));
  // The pulse falls by 10 a call, less than the 30 the cursor's level may fall, so the level keeps
  // up with it exactly.
  EXPECT_FLOAT_EQ(HostFloat(cursor->level), 118);
  *row = 2;
  Menu2DPalettePtr.Load()[16] = 0x00010203u;
  PaletteColorPanelActive(panel);
  // Rows are 16 apart, 300 for row 1 and 316 for row 2. The third gauge shows the new colour's
  // third byte, 1.
  EXPECT_EQ(cursor->y, 316);
  EXPECT_EQ(panel->gauges[2].Load()->value, 1);

  panel->close_request = 1;
  PaletteColorPanelActive(panel);
  EXPECT_EQ(panel->state, 2);
  EXPECT_EQ(cursor->close_request, 1);
  EXPECT_EQ(window->box_state, 2);
  // The title and the first bar fade out and let themselves go before the window has closed;
  // their records may then serve others, and the panel neither writes nor waits on them.
  const Ptr<Menu2DHeaderTextElement> title = panel->title;
  const Ptr<GaugeBarElement> first_gauge = panel->gauges[0];
  title->fade_state = 3;
  first_gauge->state = 3;
  PaletteColorPanelClosing(panel);
  EXPECT_EQ(panel->state, 2);
  // These two writes play the part of new owners of the records. The title's y must stay 7
  // although the bar still moves with the window, to 150 - 16 = 134, and the gauge's state of 0
  // must not hold up the closing.
  title->y = 7;
  first_gauge->state = 0;
  window->rect->y0 = 150.0f;
  PaletteColorPanelClosing(panel);
  EXPECT_EQ(title->y, 7);
  EXPECT_FLOAT_EQ(HostFloat(bar->rect->y0), 134);
  window->box_state = 3;
  PaletteColorPanelClosing(panel);
  EXPECT_EQ(panel->state, 3);
  EXPECT_EQ(window->remove, 1);
  EXPECT_EQ(bar->remove, 1);
  EXPECT_EQ(panel->remove, 1);
}

TEST_F(CompositesTest, APanelMadeWhereAnEndedPanelLayStartsItsTitleAndItsWaitAfresh) {
  PlantFloats(&PaletteColorPanelLayout,
              {100, 100, 400, 200, 100, 100, 400, 116, 300, 292, 555, 298});
  Menu2DPalettePtr = New<u32>(256);
  // A freed slot keeps its bytes: here those of a panel whose title and first bar had let go.
  const Ptr<PaletteColorPanel> earlier = Menu2DListBase[1].Load().As<PaletteColorPanel>();
  earlier->title_gone = 1;
  earlier->first_gauge_done = 1;
  const Ptr<PaletteColorPanel> panel = CreatePaletteColorPanel(New<i32>(), New<i32>());
  // The test means something only if the new panel really gets the slot with the old marks in it.
  ASSERT_EQ(panel.address, earlier.address);

  const Ptr<Menu2DBoxElement> window = panel->window;
  PlantFloats(window->rect, {100, 100, 400, 200});
  window->box_state = 1;
  PaletteColorPanelOpening(panel);
  // A title_gone left over from the earlier panel would have kept the title from being placed
  // here.
  EXPECT_EQ(panel->title.Load()->y, 88);

  panel->cursor.Load()->state = 1;
  PaletteColorPanelOpening(panel);
  panel->close_request = 1;
  PaletteColorPanelActive(panel);
  // The window is closed while the first gauge isn't done. A leftover first_gauge_done would end
  // the panel at once, in state 3 instead of 2.
  window->box_state = 3;
  PaletteColorPanelClosing(panel);  // The first bar is still fading.
  EXPECT_EQ(panel->state, 2);
  panel->gauges[0].Load()->state = 3;
  PaletteColorPanelClosing(panel);
  EXPECT_EQ(panel->state, 3);
}

}  // namespace
}  // namespace lifted
