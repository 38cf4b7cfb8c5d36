// The composite panels: sprite rows and the row bar, the subtractive state, the clipped quadrant
// group, the dialog, the titled box and the canvas panel.
#include <string>
#include <vector>

#include "elements_fixture.h"
#include "lifted/records/menu.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Tests here call the elements' update routines directly, one call standing for one frame, and set
// a child's state by hand where nothing in the test would advance it. Record fields are read back
// after each call, so the order of the calls is part of what is checked.
class Panels : public ElementListsTest {
 public:
  // The widths are planted so that packed positions can be worked out by hand: entries 4 and 7,
  // 100 and 60 wide, end at 628 when they start at 468 and 568.
  Panels() {
    Menu2DPointerPtr = New<Menu2DPointerState>();
    Entry(4, 2, 100);
    Entry(7, 1, 60);
    Entry(0, 5, 96);
    Entry(3, 0, 64);
    Entry(11, 1, 40);
    Entry(12, 1, 40);
    StubPending();
  }

  // Plants one table entry. The count sets how many sprites a row asks for and the width sets how
  // far the bar's packing moves left for it; the two are independent, as entry 0 with five sprites
  // and width 96 shows.
  void Entry(i32 n, i16 count, i32 width) {
    const Ptr<SpriteRowEntry> entry = SpriteRowTable + n;
    entry->sprite_count = count;
    entry->width = width;
    entry->template_rows[0] = 1;
    entry->template_rows[1] = 2;
  }

  // Reads where the rows are heading, not where they are now, so a layout can be checked before
  // any slide has run. An empty slot gives -1, which keeps the slot numbers visible in the
  // expected lists.
  std::vector<float> Xs(Ptr<Menu2DRowBar> bar) {
    std::vector<float> xs;
    for (i32 n = 0; n < kRowBarSlots; ++n) {
      const Ptr<Menu2DSpriteRowElement> row = bar->rows[n];
      xs.push_back(row ? HostFloat(row->target_x) : -1.0f);
    }
    return xs;
  }

  // Makes a bare element for a stubbed create routine to hand out. The storage is that of a
  // Menu2DElement viewed as T, so T must fit within that record.
  template <class T>
  Ptr<T> Part() {
    const Ptr<T> part = New<Menu2DElement>().As<T>();
    part->in_use = 1;
    return part;
  }
};

TEST_F(Panels, ASpriteRowSlidesAFifteenthOfTheWayAndSettlesExactlyOnItsTarget) {
  // The arguments are the table entry, the target x and the starting x. Start and target differ
  // here, so the row is created already sliding, in state 6.
  const Ptr<Menu2DSpriteRowElement> row = CreateSpriteRowElement(0, 500.0f, 628.0f);
  ASSERT_EQ(row, Menu2DListBase[0].As<Menu2DSpriteRowElement>());
  EXPECT_EQ(row->update.Load().pc, UpdateSpriteRowElement.pc);
  EXPECT_EQ(row->row_state, 6);
  // Five sprites asked for, three made, 20 pixels apart; the text after all five.
  for (i32 n = 0; n < 3; ++n) {
    EXPECT_EQ(row->sprites[n]->x, 16 * 628 + 320 * n);
    EXPECT_EQ(row->sprites[n]->y, 384);
    EXPECT_EQ((Menu2DListBase[3] + n)->kind, kMenu2DSpriteKind);
  }
  // 628 + 5 * 20 = 728: the text's offset comes from the count in the table, not from the number
  // of sprites made.
  EXPECT_EQ(row->text->x, 728);
  EXPECT_EQ(row->text->y, 32);
  EXPECT_EQ(row->text->fade_state, kMenu2DShown);
  EXPECT_EQ(*(row->text.Load().As<u8>() + 0x14).As<u32>(), (SpriteRowTable + 0).address);
  i32 calls = 0;
  // The limit of 20 calls keeps a row that never settles from hanging the test; the count check
  // below then fails instead.
  while (row->row_state == 6 && calls < 20) {
    UpdateSpriteRowElement(row);
    ++calls;
  }
  EXPECT_EQ(calls, 15);
  EXPECT_EQ(HostFloat(row->x), 500.0f);
  EXPECT_EQ(row->sprites[1]->x, 16 * 500 + 320);
  EXPECT_EQ(row->text->x, 600);

  const Ptr<Menu2DSpriteRowElement> up = CreateSpriteRowElement(3, 200.0f, 100.0f);
  EXPECT_EQ(up->sprites[0].Load(), Ptr<Menu2DSpriteElement>());
  EXPECT_EQ(up->text->x, 100);
  calls = 0;
  while (up->row_state == 6 && calls < 20) {
    UpdateSpriteRowElement(up);
    ++calls;
  }
  // The rightward slide needs one call more than the leftward one above, yet it too must end on
  // exactly 200, without overshoot.
  EXPECT_EQ(calls, 16);
  EXPECT_EQ(HostFloat(up->x), 200.0f);

  // A new target starts a slide; the same target does nothing.
  UpdateSpriteRowElement(up);
  EXPECT_EQ(up->row_state, 1);
  up->target_x = 170.0f;
  UpdateSpriteRowElement(up);
  EXPECT_EQ(up->row_state, 6);
  // The call that notices the new target also takes the first step: (170 - 200) / 15 = -2, so x is
  // 198 at once.
  EXPECT_EQ(HostFloat(up->x), 198.0f);
}

TEST_F(Panels, AClosingRowLetsItsSpritesGoAtOnceAndItselfOnceItsTextHasFaded) {
  // Start and target are equal, so the row is created at rest in state 1 and no slide has to run
  // before the close.
  const Ptr<Menu2DSpriteRowElement> row = CreateSpriteRowElement(4, 300.0f, 300.0f);
  EXPECT_EQ(row->row_state, 1);
  // The row clears its sprite links when it closes, so the parts are held here to be looked at
  // afterwards.
  const Ptr<Menu2DSpriteElement> first = row->sprites[0];
  const Ptr<Menu2DHeaderTextElement> text = row->text;
  row->visible = 0;
  UpdateSpriteRowElement(row);
  EXPECT_EQ(first->visible, 0);
  EXPECT_EQ(text->visible, 0);
  row->close_request = 1;
  // The new target comes together with the close request to show that the close wins: x stays at
  // 300 and the state becomes 2, not 6.
  row->target_x = 10.0f;
  UpdateSpriteRowElement(row);
  EXPECT_EQ(first->remove, 1);
  EXPECT_EQ(row->sprites[0].Load(), Ptr<Menu2DSpriteElement>());
  EXPECT_EQ(text->close_request, 1);
  EXPECT_EQ(text->depth, 0xF5240u - 1);
  EXPECT_EQ(row->row_state, 2);
  EXPECT_EQ(HostFloat(row->x), 300.0f);
  // A second closing frame must wait for the text and must not lower its depth again; the step
  // down by one belongs to the first closing frame.
  UpdateSpriteRowElement(row);
  EXPECT_EQ(row->remove, 0);
  EXPECT_EQ(text->depth, 0xF5240u - 1);
  // Zero alpha is what the row waits for. Text and row are then marked for removal in the same
  // call.
  text->alpha = 0;
  UpdateSpriteRowElement(row);
  EXPECT_EQ(text->remove, 1);
  EXPECT_EQ(row->remove, 1);
}

TEST_F(Panels, TheBarPacksItsRowsToEndAt628AndOpensItsBoxBesideTheFirst) {
  // With the open and close routines stubbed, the box never changes state by itself. The test
  // moves box_state on by hand, and the bar reacts to it at its next update.
  Stub(CloseMenu2DBox);
  const auto& opens = Stub(OpenMenu2DBox);
  const Ptr<Menu2DRowBar> bar = CreateRowBarElement(3);
  ASSERT_NE(bar, Ptr<Menu2DRowBar>());
  const Ptr<Menu2DBoxElement> box = bar->box;
  EXPECT_EQ(box->visible, 0);
  EXPECT_EQ(HostFloat(box->rect->x0), 16.0f);
  // The five values are the entries for slots 0 to 4, with -1 for an empty slot. The bar does not
  // swap its rows yet: it first waits for the box to be closed.
  SetRowBarEntries(bar, -1, 4, -1, -1, 7);
  EXPECT_EQ(bar->frame_state, 0);
  box->box_state = kBoxClosed;
  UpdateRowBarElement(bar);
  // Packing runs from the right edge without gaps: slot 4 gets 628 - 60 = 568, then slot 1 gets
  // 568 - 100 = 468. Empty slots take no room.
  EXPECT_THAT(Xs(bar), ElementsAre(-1, 468, -1, -1, 568));
  // New rows start at the right edge, x 628, and slide left to their targets.
  EXPECT_EQ(HostFloat(bar->rows[1]->x), 628.0f);
  EXPECT_EQ(box->box_state, 7);
  UpdateRowBarElement(bar);
  // The box must not open while the rows are still on their way, hence no call until the fifteen
  // frames of sliding below have run.
  EXPECT_THAT(opens, IsEmpty());
  for (i32 frame = 0; frame < 15; ++frame) {
    UpdateSpriteRowElement(bar->rows[1]);
    UpdateSpriteRowElement(bar->rows[4]);
  }
  UpdateRowBarElement(bar);
  EXPECT_THAT(opens, ElementsAre(FieldsAre(box)));
  // The box ends 4 pixels left of the first row: 468 - 4 = 464.
  EXPECT_EQ(HostFloat(box->target->x1), 464.0f);
  EXPECT_EQ(box->visible, 1);
  box->box_state = kBoxStanding;
  UpdateRowBarElement(bar);
  EXPECT_EQ(bar->frame_state, 1);

  // A kept entry slides to its new place, a changed one fades out while the new one comes in.
  const Ptr<Menu2DSpriteRowElement> kept = bar->rows[1];
  const Ptr<Menu2DSpriteRowElement> changed = bar->rows[4];
  SetRowBarEntries(bar, 11, 4, -1, -1, 3);
  box->box_state = kBoxClosed;
  UpdateRowBarElement(bar);
  EXPECT_EQ(bar->rows[1], kept);
  // Entry 3 is 64 wide where entry 7 was 60, so the kept row moves 4 pixels left: 628 - 64 - 100 =
  // 464. Entry 11 then lands at 464 - 40 = 424.
  EXPECT_EQ(HostFloat(kept->target_x), 464.0f);
  EXPECT_EQ(changed->close_request, 1);
  EXPECT_EQ(bar->rows[0]->visible, 0);  // Entry 11 is made hidden.
  EXPECT_EQ(bar->rows[4]->visible, 1);
  EXPECT_THAT(Xs(bar), ElementsAre(424, 464, -1, -1, 564));

  // The close takes the box down and then the bar stops.
  box->box_state = kBoxStanding;
  UpdateRowBarElement(bar);
  // The close takes two steps: the first update returns the bar to state 0 while the box goes
  // down, and the next one, seeing the box closed, sets state 3 and clears the update routine.
  bar->close_request = 1;
  UpdateRowBarElement(bar);
  EXPECT_EQ(bar->frame_state, 0);
  box->box_state = kBoxClosed;
  UpdateRowBarElement(bar);
  EXPECT_EQ(bar->frame_state, 3);
  EXPECT_FALSE(bar->update.Load());
}

TEST_F(Panels, EachLayoutStartsWithItsRowsAndItsList) {
  const auto& closes = Stub(CloseMenu2DBox);
  // The planted left edge of 100 tells the two sources of the box's rectangle apart: layout 2
  // starts at 16, while layouts 0 and -1 take this one.
  PlantFloats(RowBarWindowRect, {100, 20, 300, 40});
  const Ptr<Menu2DRowBar> quiet = CreateRowBarElement(2);
  EXPECT_THAT(Xs(quiet), ElementsAre(-1, -1, 468, 564, -1));
  // Entries are stored as bytes, so an empty slot reads back as 0xFF.
  EXPECT_EQ(HostBytes(quiet->entries, 5), std::vector<u8>({0xFF, 0xFF, 0, 3, 0xFF}));
  EXPECT_EQ(HostFloat(quiet->box->rect->x0), 16.0f);
  EXPECT_THAT(closes, IsEmpty());
  const Ptr<Menu2DRowBar> first = CreateRowBarElement(0);
  // The rows on show differ from the entry list checked next: slot 4 has a row though its entry is
  // empty, and slot 0 has none though its entry is 6. This layout also asks for its box to be
  // closed at creation, which layout 2 does not.
  EXPECT_THAT(Xs(first), ElementsAre(-1, 324, 420, -1, 484));
  EXPECT_EQ(HostBytes(first->entries, 5), std::vector<u8>({6, 0, 3, 0xFF, 0xFF}));
  EXPECT_EQ(HostFloat(first->box->rect->x0), 100.0f);
  EXPECT_THAT(closes, ElementsAre(FieldsAre(first->box.Load())));
  const Ptr<Menu2DRowBar> other = CreateRowBarElement(-1);
  EXPECT_EQ(HostFloat(other->box->rect->x0), 100.0f);
  EXPECT_THAT(Xs(other), ElementsAre(-1, -1, 468, 564, -1));
}

TEST_F(Panels, TheSubtractiveStateAndTheQuadrantsScissorAreWrittenBeforeTheSprites) {
  const auto& writes = Stub(MenuGsRegisterWrite);
  // The state is first checked alone, so that the same three writes can be recognised ahead of the
  // scissor writes further down.
  SetSubtractiveDrawState(New<Menu2DElement>());
  EXPECT_THAT(writes,
              ElementsAre(FieldsAre(0x14, 0x60), FieldsAre(0x42, 0x42), FieldsAre(0x47, 0x31001)));

  // The register number of each scissor write is taken from these two records, so they must be
  // planted before the group's routine runs.
  Ptr<GsRegisterPair>(0x45FDA0)->reg = 0x40;
  Ptr<GsRegisterPair>(0x45FE90)->reg = 0x41;
  const Ptr<Menu2DBoxRect> rect = New<Menu2DBoxRect>();
  // The fractions are chosen to show how the edges are rounded in the scissor value below.
  PlantFloats(rect, {8.9, 15.9, 631.2, 431.0});
  const Ptr<Menu2DQuadrantGroup> group = CreateClippedQuadrantGroup(rect);
  ASSERT_EQ(group, Menu2DListBase[5].As<Menu2DQuadrantGroup>());
  // The places are in sixteenths of a pixel: 0x1400 is 320 pixels and 0xE00 is 224 lines, giving
  // four quadrants ordered down the left column and then down the right.
  const u16 kPlaces[4][2] = {{0, 0}, {0, 0xE00}, {0x1400, 0}, {0x1400, 0xE00}};
  for (i32 n = 0; n < 4; ++n) {
    EXPECT_EQ(group->sprites[n]->x, kPlaces[n][0]);
    EXPECT_EQ(group->sprites[n]->y, kPlaces[n][1]);
    EXPECT_EQ(group->sprites[n]->alpha, 64);
  }
  // The restore hangs on the last sprite, so the changed drawing state stays in force until the
  // whole group has been drawn.
  EXPECT_EQ(group->sprites[3]->post.Load().pc, MenuGsStateRestore.pc);
  EXPECT_FALSE(group->sprites[2]->post.Load());
  ForgetStubCalls();
  ClippedQuadrantGroupRoutine(group);
  // The x edges are cut to whole pixels, 8.9 to 8 and 631.2 to 631. The y edges are halved as
  // well: 15.9 gives 7 and 431 gives 215.
  const u64 scissor = 8 | u64{631} << 16 | u64{7} << 32 | u64{215} << 48;
  EXPECT_THAT(std::vector(writes.end() - 5, writes.end()),
              ElementsAre(FieldsAre(0x14, 0x60), FieldsAre(0x42, 0x42), FieldsAre(0x47, 0x31001),
                          FieldsAre(0x40, scissor), FieldsAre(0x41, scissor)));
  EXPECT_THAT(StubCallNames(), testing::Each("MenuGsRegisterWrite"));

  // A closing group must not write the drawing state again: its sprites are going away, so the
  // number of writes has to stay as it was.
  const size_t before = writes.size();
  const Ptr<Menu2DSpriteElement> last = group->sprites[3];
  group->close_request = 1;
  ClippedQuadrantGroupRoutine(group);
  EXPECT_EQ(writes.size(), before);
  EXPECT_EQ(last->remove, 1);
  EXPECT_EQ(group->remove, 1);
  EXPECT_THAT(HostBytes(group->sprites, 16), testing::Each(0));
}

TEST_F(Panels, ADialogLaysOutItsWindowTextsAndButtonsFromItsRectangle) {
  const Ptr<Menu2DBoxRect> rect = New<Menu2DBoxRect>();
  PlantFloats(rect, {40, 100, 600, 300});
  const Ptr<Menu2DDialogLine> lines = New<Menu2DDialogLine>(2);
  // An x of 0 or more is an offset from the dialog's left edge, so 10 gives 50; -1 asks for the
  // line to be centred.
  lines[0]->x = 10;
  lines[0]->text = NewString("ONE");
  lines[1]->x = -1;
  lines[1]->text = NewString("0123456789");
  const Ptr<Menu2DDialogElement> dialog = CreateMenu2DDialogElement(rect, 2, lines, 0);
  ASSERT_NE(dialog, Ptr<Menu2DDialogElement>());
  // The window lies 8 pixels inside the rectangle on three sides. With buttons its bottom is 40
  // above the rectangle's, at 260, which leaves them a strip; without buttons it is 8 above, at
  // 292.
  EXPECT_THAT(HostFloats(dialog->window->target), ElementsAre(48, 108, 592, 260));
  EXPECT_EQ(dialog->window->box_state, kBoxOpening);
  EXPECT_EQ(dialog->title->x, 56);
  EXPECT_EQ(dialog->title->y, 112);
  EXPECT_EQ(dialog->lines[0]->x, 50);
  EXPECT_EQ(dialog->lines[0]->y, 128);
  // Ten characters of 12 pixels are 120 wide, so the line starts (560 - 120) / 2 = 220 from the
  // left edge. Lines are 24 pixels apart.
  EXPECT_EQ(dialog->lines[1]->x, 40 + (560 - 120) / 2);
  EXPECT_EQ(dialog->lines[1]->y, 152);
  EXPECT_EQ(dialog->lines[2].Load(), Ptr<Menu2DHeaderTextElement>());
  EXPECT_EQ(dialog->buttons[0]->x, 88 * 16);
  EXPECT_EQ(dialog->buttons[1]->x, 432 * 16);
  EXPECT_EQ(dialog->buttons[0]->y, 268 * 16);
  EXPECT_EQ(dialog->buttons[0]->colour, 0xFFA090u);
  EXPECT_EQ(dialog->buttons[1]->colour, 0x304040u);
  // The group holds the window's own live rectangle, not a copy, so its clipping follows the
  // window as it opens and closes.
  EXPECT_EQ(dialog->group->rect, dialog->window->rect);
  EXPECT_EQ(dialog->backing->update.Load().pc, MenuBlendNormal.pc);
  EXPECT_EQ(dialog->backing->post.Load().pc, MenuBlendAdditive.pc);

  // Fully open, the backing reaches 8 pixels round the window and 32 more below it.
  MoveRecord<Menu2DBoxRect>(dialog->window->rect, dialog->window->target);
  dialog->window->alpha = 128;
  Menu2DDialogRoutine(dialog);
  const Ptr<Menu2DRectElement> backing = dialog->backing;
  EXPECT_THAT(std::vector<i32>({backing->x0, backing->y0, backing->x1, backing->y1}),
              ElementsAre(640, 1600, 9600, 4800));
  // The backing's alpha is half the window's: 128 gives 64.
  EXPECT_EQ(backing->alpha, 64);

  // A selection of -1 makes a dialog without buttons.
  const Ptr<Menu2DDialogElement> plain = CreateMenu2DDialogElement(rect, 12, lines, -1);
  EXPECT_THAT(HostFloats(plain->window->target), ElementsAre(48, 108, 592, 292));
  EXPECT_EQ(plain->buttons[0].Load(), Ptr<Menu2DSpriteElement>());
  EXPECT_EQ(plain->line_count, 12);
}

TEST_F(Panels, TheSelectedButtonPulsesAndTheDialogClosesWithItsWindow) {
  PlantFloats(&DialogPulseStep, {10});
  const Ptr<Menu2DBoxRect> rect = New<Menu2DBoxRect>();
  PlantFloats(rect, {40, 100, 600, 300});
  const Ptr<Menu2DDialogLine> lines = New<Menu2DDialogLine>();
  lines->text = NewString("A");
  const Ptr<Menu2DDialogElement> dialog = CreateMenu2DDialogElement(rect, 1, lines, 1);
  const Ptr<Menu2DBoxElement> window = dialog->window;
  Stub(CloseMenu2DBox);
  std::vector<float> pulses;
  dialog->close_request = 1;  // Waits for the window to open.
  for (i32 frame = 0; frame < 14; ++frame) {
    Menu2DDialogRoutine(dialog);
    pulses.push_back(HostFloat(dialog->pulse));
  }
  // The pulse starts from 128 and moves by the planted step of 10. After 248 it is held at 255
  // instead of reaching 258, then turns and falls to 245.
  EXPECT_THAT(std::vector(pulses.begin(), pulses.begin() + 14),
              ElementsAre(138, 148, 158, 168, 178, 188, 198, 208, 218, 228, 238, 248, 255, 245));
  EXPECT_EQ(dialog->dialog_state, 0);
  window->box_state = kBoxStanding;
  window->alpha = 128;
  // The pending close is not taken in the call that finds the window standing; that call only
  // moves the dialog to state 1, and the next one starts the close.
  Menu2DDialogRoutine(dialog);
  EXPECT_EQ(dialog->dialog_state, 1);
  Menu2DDialogRoutine(dialog);
  EXPECT_EQ(dialog->dialog_state, 2);
  EXPECT_EQ(dialog->title->close_request, 1);
  EXPECT_EQ(dialog->lines[0]->close_request, 1);
  EXPECT_EQ(dialog->buttons[0]->alpha, 128);
  // The pulse went on during the last two calls, from 245 to 235 to 225, and it drives the
  // selected button's alpha. The other button stays at 128.
  EXPECT_EQ(dialog->buttons[1]->alpha, 225);
  EXPECT_EQ(dialog->buttons[1]->colour, 0x80B4C8u);
  // The dialog clears its links when it finishes, so the group and the button are held here for
  // the checks after that.
  const Ptr<Menu2DQuadrantGroup> group = dialog->group;
  const Ptr<Menu2DSpriteElement> button = dialog->buttons[0];
  window->box_state = kBoxClosed;
  Menu2DDialogRoutine(dialog);
  EXPECT_EQ(dialog->dialog_state, 3);
  EXPECT_FALSE(dialog->update.Load());
  EXPECT_EQ(window->remove, 1);
  EXPECT_EQ(button->remove, 1);
  EXPECT_EQ(group->close_request, 1);
  EXPECT_EQ(dialog->group.Load(), Ptr<Menu2DQuadrantGroup>());
}

TEST_F(Panels, ATitledBoxFollowsItsFrameAndMovesWhileShown) {
  const Ptr<Menu2DPopupFrame> frame = Part<Menu2DPopupFrame>();
  // The frame is given a current rectangle different from its target, so the checks can tell which
  // of the two a part is placed from.
  const auto& frames = Stub(CreateMenu2DPopupBox, [&](u32, Ptr<Menu2DBoxRect> rect, i32) {
    MoveRecord<Menu2DBoxRect>(frame->target, rect);
    PlantFloats(frame->rect, {100, 51, 200, 150});
    return frame.As<Menu2DElement>();
  });
  const Ptr<Menu2DBoxRect> rects = New<Menu2DBoxRect>(2);
  PlantFloats(rects, {100, 50, 300, 150, 92, 40, 308, 60});
  const Ptr<Menu2DTitledBox> titled = CreateTitledBox(rects, rects + 1, NewString("T"));
  EXPECT_THAT(frames, ElementsAre(FieldsAre(0u, rects.As<Menu2DBoxRect>(), 1)));
  const Ptr<Menu2DBoxElement> bar = titled->bar;
  // The bar is centred on the frame's current top edge, 16 pixels to each side: 51 - 16 = 35 and
  // 51 + 16 = 67. The title sits 4 below the bar's top.
  EXPECT_THAT(HostFloats(bar->rect), ElementsAre(100, 35, 200, 67));
  EXPECT_EQ(titled->title->x, 100);
  EXPECT_EQ(titled->title->y, 39);
  EXPECT_EQ(titled->update.Load().pc, TitledBoxOpening.pc);

  PlantFloats(&frame->alpha, {99.75});
  PlantFloats(frame->rect, {100.5, 99.75, 300, 150});
  TitledBoxOpening(titled);
  // The frame's alpha is a float and the bar's an integer, so 99.75 is cut to 99.
  EXPECT_EQ(bar->alpha, 99);
  EXPECT_EQ(titled->box_state, 0);
  frame->frame_state = 1;
  titled->close_request = 1;  // Taken in the first shown frame.
  TitledBoxOpening(titled);
  EXPECT_EQ(titled->box_state, 1);
  EXPECT_EQ(titled->x, 100);
  // The box's own y is the bar's top: 99.75 - 16 = 83.75, cut to 83.
  EXPECT_EQ(titled->y, 83);
  titled->x = 20;
  titled->y = 30;
  TitledBoxShown(titled);
  // The frame's top is 16 below the box's y: 30 + 16 = 46. Its size of 200 by 100 comes from the
  // frame's target, not from the current rectangle, which is only 199.5 by 50.25 here.
  EXPECT_THAT(HostFloats(frame->rect), ElementsAre(20, 46, 220, 146));
  EXPECT_EQ(titled->title->y, 34);
  EXPECT_EQ(titled->title->x, 100);
  EXPECT_EQ(frame->close_request, 1);
  EXPECT_EQ(titled->title->close_request, 1);
  EXPECT_EQ(titled->box_state, 2);
  EXPECT_EQ(titled->update.Load().pc, TitledBoxClosing.pc);
  // The closing routine waits for the frame to reach state 3, so the first call leaves everything
  // as it is.
  TitledBoxClosing(titled);
  EXPECT_EQ(titled->box_state, 2);
  frame->frame_state = 3;
  TitledBoxClosing(titled);
  EXPECT_EQ(frame->remove, 1);
  EXPECT_EQ(bar->remove, 1);
  EXPECT_EQ(titled->box_state, 3);
  EXPECT_FALSE(titled->update.Load());
  EXPECT_NE(titled->title.Load(), Ptr<Menu2DHeaderTextElement>());
}

TEST_F(Panels, ADialogOfMoreLinesThanItHoldsClosesOnlyItsEightLines) {
  Stub(CloseMenu2DBox);
  const Ptr<Menu2DBoxRect> rect = New<Menu2DBoxRect>();
  PlantFloats(rect, {40, 100, 600, 300});
  const Ptr<Menu2DDialogLine> lines = New<Menu2DDialogLine>(12);
  for (i32 n = 0; n < 12; ++n) lines[n]->text = NewString("L");
  const Ptr<Menu2DDialogElement> dialog = CreateMenu2DDialogElement(rect, 12, lines, 0);
  // The line count is 12 but there are eight line links. A close loop that ran to the count would
  // treat what lies past them as text elements, so copies of the button and the group are kept to
  // show any stray write.
  const std::vector<u8> first_button = HostBytes(dialog->buttons[0], 256);
  const std::vector<u8> group = HostBytes(dialog->group, 256);
  dialog->window->box_state = kBoxStanding;
  Menu2DDialogRoutine(dialog);
  dialog->close_request = 1;
  dialog->selection = 2;  // No button of that number: none pulses.
  const i32 second_alpha = dialog->buttons[1]->alpha;
  Menu2DDialogRoutine(dialog);
  EXPECT_EQ(dialog->dialog_state, 2);
  for (i32 n = 0; n < 8; ++n) EXPECT_EQ(dialog->lines[n]->close_request, 1) << n;
  std::vector<u8> expected = first_button;
  EXPECT_EQ(HostBytes(dialog->buttons[0], 0x30),
            std::vector<u8>(expected.begin(), expected.begin() + 0x30))
      << "the first button's fields below its alpha";
  EXPECT_EQ(HostBytes(dialog->group, 256), group);
  EXPECT_EQ(dialog->buttons[1]->alpha, second_alpha);
}

TEST_F(Panels, ARowWithoutItsTextClosesWithoutTouchingLowMemory) {
  // The stub returns null, as if no text could be made.
  Stub(CreateMenu2DHeaderText, [](u32, Ptr<void>) { return Ptr<Menu2DElement>(); });
  const Ptr<Menu2DSpriteRowElement> row = CreateSpriteRowElement(4, 300.0f, 300.0f);
  // A write through the null text link would land in the first bytes of the emulated memory, so
  // they are compared before and after.
  const std::vector<u8> low = HostBytes(Ptr<void>(), 0x100);
  UpdateSpriteRowElement(row);
  row->close_request = 1;
  UpdateSpriteRowElement(row);
  // With no text to wait for, the row is marked for removal in its first closing frame.
  EXPECT_EQ(row->remove, 1);
  EXPECT_EQ(HostBytes(Ptr<void>(), 0x100), low);
}

class CanvasPanel : public Panels {
 public:
  CanvasPanel() {
    // Two rectangles: the frame, then the title bar. The canvas lies 8 pixels inside the first,
    // from (208, 108), and is 128 pixels square.
    PlantFloats(CanvasPanelLayout, {200, 100, 344, 260, 200, 84, 344, 116});
    Stub(CreateTitledBox,
         [this](Ptr<Menu2DBoxRect>, Ptr<Menu2DBoxRect>, Ptr<char>) { return titled; });
    // The selection is x, y, width and height, so this one covers the whole 128 by 128 image. The
    // cursor is a pixel position within that image.
    selection[2] = 128;
    selection[3] = 128;
    cursor[0] = 5;
    cursor[1] = 6;
  }

  Ptr<Menu2DCanvasPanel> Made() { return CreateCanvasPanel(owner, selection, cursor, cursor + 1); }

  // These members are set up after the Panels constructor and before the body of this class's own,
  // so the body above can already fill and capture them.
  const Ptr<Menu2DTitledBox> titled = Part<Menu2DTitledBox>();
  const Ptr<Menu2DImageEditorPanel> owner = New<Menu2DImageEditorPanel>();
  const Ptr<i32> selection = New<i32>(4);
  const Ptr<i32> cursor = New<i32>(2);
};

TEST_F(CanvasPanel, ThePanelsPartsCoverItsSquareAndOpenWithItsTitledBox) {
  const auto& masks = Stub(CreateMenu2DMaskElement);
  const Ptr<Menu2DCanvasPanel> panel = Made();
  EXPECT_EQ(panel->titled, titled);
  // The four selection words are copied into the panel, low byte first: 0, 0, 128, 128.
  EXPECT_THAT(HostBytes(panel->mask_view, 16),
              ElementsAre(0, 0, 0, 0, 0, 0, 0, 0, 128, 0, 0, 0, 128, 0, 0, 0));
  const Ptr<Menu2DRectElement> frame = panel->frame_rect;
  EXPECT_THAT(std::vector<i32>({frame->x0, frame->y0, frame->x1, frame->y1}),
              ElementsAre(208 * 16, 108 * 16, 336 * 16, 236 * 16));
  EXPECT_EQ(panel->image->x, 200 * 16 + 128);
  const Ptr<Menu2DOutlineElement> outline = panel->selection;
  EXPECT_THAT(std::vector<i32>({outline->x0, outline->y0, outline->x1, outline->y1}),
              ElementsAre(208, 108, 336, 236));
  const Ptr<Menu2DRectElement> pixel = panel->cursor;
  // The cursor covers one image pixel: 208 + 5 = 213 and 108 + 6 = 114, in sixteenths of a pixel.
  EXPECT_THAT(std::vector<i32>({pixel->x0, pixel->y0, pixel->x1, pixel->y1}),
              ElementsAre(213 * 16, 114 * 16, 213 * 16 + 16, 114 * 16 + 16));
  EXPECT_EQ(pixel->colour, 0x804010u);
  EXPECT_THAT(masks, ElementsAre(FieldsAre(5u, testing::_, panel->mask_view.As<void>(), 208, 108,
                                           128, 128, 1, 1)));
  EXPECT_EQ(panel->x, 200);
  EXPECT_EQ(panel->y, 84);
  EXPECT_EQ(panel->target_xy, panel->position_xy);

  // Alpha goes past its final value while the titled box is still opening, reaching 9 * 16 = 144.
  // Once the box is shown, it is set to 128 and the active routine takes over.
  for (i32 n = 0; n < 9; ++n) CanvasPanelOpening(panel);
  EXPECT_EQ(frame->alpha, 144);
  titled->box_state = 1;
  CanvasPanelOpening(panel);
  EXPECT_EQ(frame->alpha, 128);
  EXPECT_EQ(panel->image->alpha, 128);
  EXPECT_EQ(panel->panel_state, 1);
  EXPECT_EQ(panel->update.Load().pc, CanvasPanelActive.pc);
}

TEST_F(CanvasPanel, AGlideStepsATwelfthOfTheWayAndThePartsFollow) {
  Stub(CreateMenu2DMaskElement, [this](u32, Ptr<u8>, Ptr<void>, i32, i32, i32, i32, i32, i32) {
    return Part<Menu2DElement>();
  });
  // The step is the distance divided by 12 and cut to a whole number: 30 gives 2 and needs 15
  // frames. For 100 the step is 8; twelve frames cover 96 and the thirteenth stops at the target
  // instead of going on to 104.
  const struct {
    i32 dy;
    i16 step;
    i32 frames;
  } kCases[] = {{30, 2, 15}, {-30, -2, 15}, {96, 8, 12}, {-96, -8, 12}, {100, 8, 13}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.dy);
    const Ptr<Menu2DCanvasPanel> panel = Made();
    panel->panel_state = 1;
    MoveCanvasPanel(panel, 0, c.dy);
    EXPECT_EQ(panel->step_y, c.step);
    EXPECT_EQ(panel->step_x, 0);
    EXPECT_EQ(panel->panel_state, 6);
    i32 frames = 0;
    while (panel->panel_state == 6 && frames < 20) {
      CanvasPanelActive(panel);
      ++frames;
    }
    EXPECT_EQ(frames, c.frames);
    const i32 y = 84 + c.dy;
    EXPECT_EQ(panel->y, y);
    EXPECT_EQ(static_cast<i16>(titled->y.Load()), y);
    // The canvas starts 24 pixels below the panel's y. That is 384 in sixteenths for the frame and
    // image, while the mask uses whole pixels.
    EXPECT_EQ(panel->frame_rect->y0, y * 16 + 384);
    EXPECT_EQ(panel->image->y, y * 16 + 384);
    EXPECT_EQ(panel->mask->y, y + 24);
    EXPECT_EQ(panel->mask->x, 208);
  }
  // A move of less than twelve pixels never arrives.
  const Ptr<Menu2DCanvasPanel> stuck = Made();
  MoveCanvasPanel(stuck, 0, 5);
  for (i32 n = 0; n < 30; ++n) CanvasPanelActive(stuck);
  EXPECT_EQ(stuck->panel_state, 6);
}

TEST_F(CanvasPanel, TheCursorPulsesOverOneHundredAndTwentyEightFrames) {
  Stub(CreateMenu2DMaskElement);
  const Ptr<Menu2DCanvasPanel> panel = Made();
  std::vector<u32> colours;
  // One frame more than the period, so that the return to the first colour is seen as well.
  for (i32 frame = 0; frame < 129; ++frame) {
    CanvasPanelActive(panel);
    colours.push_back(panel->cursor_colour);
  }
  EXPECT_EQ(colours[0], 0x804010u);
  EXPECT_EQ(colours[1], 0x824110u);
  // The top byte climbs by 2 a frame and the middle one by 1. After 64 frames 0x80 + 128 would be
  // 0x100 and is held at 0xFF, while 0x40 + 64 gives 0x80; from there both fall again.
  EXPECT_EQ(colours[64], 0xFF8010u);
  EXPECT_EQ(colours[63], 0xFE7F10u);
  EXPECT_EQ(colours[128], 0x804010u);
  EXPECT_EQ(colours[127], 0x814110u);
  EXPECT_EQ(panel->cursor->colour, 0x804010u);
}

TEST_F(CanvasPanel, TheSelectionFrameHidesOverTheWholeImageAndTheCursorWithItsOwner) {
  Stub(CreateMenu2DMaskElement);
  const Ptr<Menu2DCanvasPanel> panel = Made();
  CanvasPanelActive(panel);
  EXPECT_EQ(panel->selection->visible, 0);
  selection[0] = 10;
  selection[2] = 118;
  CanvasPanelActive(panel);
  EXPECT_EQ(panel->selection->visible, 1);
  EXPECT_EQ(panel->selection->x0, 10 + 208);
  // The right edge is the canvas's left plus the selection's x and width: 208 + 10 + 118 = 336.
  EXPECT_EQ(panel->selection->x1, 118 + 218);
  owner->free_move = 1;
  cursor[0] = 40;
  CanvasPanelActive(panel);
  EXPECT_EQ(panel->cursor->visible, 0);
  // A hidden cursor is not moved either: it keeps its old place, 213, until the owner's free_move
  // is cleared, and then jumps to the new one.
  EXPECT_EQ(panel->cursor->x0, 213 * 16);
  owner->free_move = 0;
  CanvasPanelActive(panel);
  EXPECT_EQ(panel->cursor->visible, 1);
  EXPECT_EQ(panel->cursor->x0, 40 * 16 + 208 * 16);
}

TEST_F(CanvasPanel, AClosedNavigatorLetsAllItsPartsGo) {
  const auto& masks =
      Stub(CreateMenu2DMaskElement, [this](u32, Ptr<u8>, Ptr<void>, i32, i32, i32, i32, i32, i32) {
        return Part<Menu2DElement>();
      });
  EXPECT_TRUE(masks.empty());
  const Ptr<Menu2DCanvasPanel> panel = Made();
  // Different alphas show that the parts fade separately, each stopping at 0: by 25 a call the
  // frame goes from 128 to 3 and then 0, and the image from 20 straight to 0.
  panel->frame_rect->alpha = 128;
  panel->image->alpha = 20;
  panel->close_request = 1;
  CanvasPanelActive(panel);
  EXPECT_EQ(titled->close_request, 1);
  EXPECT_EQ(panel->panel_state, 2);
  EXPECT_EQ(panel->update.Load().pc, FadeOutNavigator.pc);
  std::vector<i32> alphas;
  for (i32 n = 0; n < 6; ++n) {
    FadeOutNavigator(panel);
    alphas.push_back(panel->frame_rect->alpha);
  }
  EXPECT_THAT(alphas, ElementsAre(103, 78, 53, 28, 3, 0));
  EXPECT_EQ(panel->image->alpha, 0);
  // The panel zeroes its six links in the call that releases the parts, so they are gathered
  // before it.
  std::vector<Ptr<Menu2DElement>> parts = {panel->titled.Load(), panel->frame_rect.Load(),
                                           panel->image.Load(),  panel->selection.Load(),
                                           panel->cursor.Load(), panel->mask.Load()};
  // Being fully faded is not enough: the parts are kept until the titled box has also finished
  // closing, in state 3.
  titled->box_state = 3;
  FadeOutNavigator(panel);
  for (const Ptr<Menu2DElement> part : parts) EXPECT_EQ(part->remove, 1);
  EXPECT_THAT(HostBytes(&panel->titled, 24), testing::Each(0));
  EXPECT_EQ(panel->panel_state, 3);
  EXPECT_FALSE(panel->update.Load());
}

}  // namespace
}  // namespace lifted
