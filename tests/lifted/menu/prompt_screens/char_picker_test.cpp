// The character picker's parts: the code step, the character box, the grid and the picker's
// cursor and text editing.
#include <string>
#include <vector>

#include "lifted/library/strings/routines.h"
#include "screens_fixture.h"

namespace lifted {
namespace {

using CharPicker = ScreensTest;

TEST_F(CharPicker, TheCodeStepSkipsWhatShiftJisLeavesOut) {
  // A trail of 0x7E steps over 0x7F, and 0xFC carries into the next lead with trail 0x40. The lead
  // is a plain byte, so 0xFF carries to 0x00. Trail 0x9F is left out under lead 0x82 but not under
  // 0x83. The carry tests for exactly 0xFC: a trail of 0xFF just wraps to 0x00 and the lead stays.
  struct Case {
    u8 lead, trail, next_lead, next_trail;
  };
  const Ptr<u8> code = New<u8>(2);
  for (const Case c :
       {Case{0x81, 0x7E, 0x81, 0x80}, Case{0x88, 0xFC, 0x89, 0x40}, Case{0xFF, 0xFC, 0x00, 0x40},
        Case{0x83, 0x9E, 0x83, 0x9F}, Case{0x82, 0x9E, 0x82, 0xA0}, Case{0x82, 0x9F, 0x82, 0xA0},
        Case{0x82, 0xFF, 0x82, 0x00}}) {
    code[0] = c.lead;
    code[1] = c.trail;
    NextSjisCharCode(code);
    EXPECT_EQ(code[0], c.next_lead) << int{c.lead} << " " << int{c.trail};
    EXPECT_EQ(code[1], c.next_trail) << int{c.lead} << " " << int{c.trail};
  }
}

TEST_F(CharPicker, ABoxFramesItsCharacterOrItsPictureAndFadesThePicture) {
  const Ptr<u8> code = New<u8>(2);
  code[0] = 0x82;
  code[1] = 0x60;
  const Ptr<Menu2DCharBox> box = CreateMenu2DCharBox(0, 100, 50, code, 3);
  code[0] = 0;  // the box keeps its own copy
  EXPECT_EQ(HostString(box->character), "\x82\x60");
  EXPECT_EQ(box->highlight, 1);
  // The frame is 32 units square from the given corner, and the text sits 4 units inside it.
  EXPECT_EQ(HostFloats(box->frame.Load()->target), (std::vector<float>{100, 50, 132, 82}));
  EXPECT_EQ(box->text.Load()->x, 104);
  EXPECT_EQ(box->text.Load()->y, 54);

  // Once told to close, the text goes by itself: the box lets go of it.
  Run(box);
  // Fetched before the close request, since the box drops its own pointer while the test still has
  // to look at the text.
  const Ptr<Menu2DHeaderTextElement> text = box->text;
  box->close_request = 1;
  Run(box);
  EXPECT_EQ(text->close_request, 1);
  EXPECT_EQ(box->text.Load(), Ptr<Menu2DHeaderTextElement>());
  // 7 is a mark: had the box still been passing its visibility on, the text would now hold 0.
  text->visible = 7;
  box->visible = 0;
  Run(box);
  EXPECT_EQ(text->visible, 7);

  const Ptr<Menu2DCharBox> key = CreateMenu2DCharBox(1, 322, 368, code, 2);
  EXPECT_EQ(key->highlight, 0);
  // The picture kind is wider, 68 by 32 units: 322 + 68 = 390 and 368 + 32 = 400.
  EXPECT_EQ(HostFloats(key->frame.Load()->target), (std::vector<float>{322, 368, 390, 400}));
  const Ptr<Menu2DPictureElement> picture = key->picture;
  // The picture's position is kept in sixteenths of a unit, 16 right of and 8 below the box's
  // corner.
  EXPECT_EQ(picture->x, 338 * 16);
  EXPECT_EQ(picture->y, 376 * 16);
  ReopenMenu2DCharBox(key);
  std::vector<i32> alphas;
  for (i32 n = 0; n < 3; ++n) {
    Run(key);
    alphas.push_back(picture->alpha);
  }
  EXPECT_EQ(alphas[0], 16);
  // The frame's state is set by hand, because the box waits for its frame to stand before it
  // counts as shown.
  key->frame.Load()->box_state = kBoxStanding;
  Run(key);
  EXPECT_EQ(key->state, kCharBoxShown);
  picture->alpha = 128;
  key->close_request = 1;
  // This run only takes up the close request. The picture is still at 128 afterwards, as the first
  // value recorded below is 128 - 25 = 103.
  Run(key);
  alphas.clear();
  for (i32 n = 0; n < 6; ++n) {
    Run(key);
    alphas.push_back(picture->alpha);
  }
  // Each run takes off 25, and the last step from 3 stops at 0 instead of going to -22.
  EXPECT_THAT(alphas, ElementsAre(103, 78, 53, 28, 3, 0));
  // Once its frame is closed the box finishes: it marks frame and picture for removal and clears
  // its own update. The frame pointer is saved before that run.
  key->frame.Load()->box_state = kBoxClosed;
  const Ptr<Menu2DBoxElement> frame = key->frame;
  Run(key);
  EXPECT_EQ(key->state, kCharBoxClosed);
  EXPECT_EQ(frame->remove, 1);
  EXPECT_EQ(picture->remove, 1);
  EXPECT_FALSE(key->update.Load());
}

// Supplies ten two-byte characters and the cursor cells. The grids receive column and row as
// pointers, so a test moves the cursor by writing to them and running the grid again.
class Grid : public ScreensTest {
 public:
  Grid() {
    PlantString(text,
                "\x82\x60\x82\x61\x82\x62\x82\x63\x82\x64\x82\x65\x82\x66\x82\x67\x82\x68\x82\x69");
  }

  Ptr<char> text = New<char>(64);
  Ptr<i16> column = New<i16>();
  Ptr<i16> row = New<i16>();
};

TEST_F(Grid, BoxesStandRowByRowAndTheCursorsBoxIsHighlighted) {
  const Ptr<Menu2DCharGrid> grid =
      CreateMenu2DCharGrid(30, 116, 5, 2, 0, 0, column, row, 0, text.As<u8>());
  EXPECT_EQ(grid->count, 10);
  // Index 7 with five columns is column 2 of row 1. At 36 units a cell that is 72 right and 36
  // down, and its character is 0x82 0x60 + 7.
  const Ptr<Menu2DCharBox> seventh = grid->boxes[7];
  EXPECT_EQ(seventh->x, 30 + 72);
  EXPECT_EQ(seventh->y, 116 + 36);
  EXPECT_EQ(HostString(seventh->character), "\x82\x67");
  EXPECT_EQ(seventh->visible, 0);
  // Boxes are made hidden and each pass shows one row: box 4 ends row 0 and box 5 begins row 1.
  // The grid turns to shown only in the pass after the last row.
  Run(grid);  // row 0
  EXPECT_EQ(grid->boxes[4].Load()->visible, 1);
  EXPECT_EQ(grid->boxes[5].Load()->visible, 0);
  Run(grid);  // row 1
  EXPECT_EQ(grid->state, kGridAppearing);
  Run(grid);
  EXPECT_EQ(grid->state, kGridShown);

  *column = 3;
  *row = 1;
  Run(grid);
  // Column 3 of row 1 is box 1 * 5 + 3 = 8.
  const Ptr<Menu2DCharBox> eighth = grid->boxes[8];
  EXPECT_EQ(grid->highlighted.Load(), eighth);
  EXPECT_EQ(eighth->highlight, 1);
  *column = 4;
  Run(grid);
  EXPECT_EQ(eighth->highlight, 0);
  EXPECT_EQ(grid->boxes[9].Load()->highlight, 1);
  *column = 7;  // outside this grid's window
  Run(grid);
  EXPECT_EQ(grid->highlighted.Load(), Ptr<Menu2DCharBox>());
  EXPECT_EQ(grid->boxes[9].Load()->highlight, 0);
}

TEST_F(Grid, AGeneratedGridStepsItsCodeAndAKatakanaTextIsMended) {
  const Ptr<u8> code = New<u8>(4);
  code[0] = 0x82;
  code[1] = 0x4F;
  const Ptr<Menu2DCharGrid> grid = CreateMenu2DCharGrid(0, 0, 3, 1, 0, 0, column, row, 12, code);
  // The three cells take 0x4F, 0x50 and 0x51. The caller's code is stepped in place and ends at
  // 0x52, one past the last cell.
  EXPECT_EQ(HostString(grid->boxes[2].Load()->character), "\x82\x51");
  EXPECT_EQ(code[1], 0x52);

  text[0] = static_cast<char>(0x83);
  text[1] = 0x41;
  CreateMenu2DCharGrid(0, 0, 1, 1, 0, 0, column, row, 0, text.As<u8>());
  // A text that opens with 0x83 0x41 gets its fifteenth character, bytes 28 and 29, written as
  // 0x83 0x5C. This happens even though the grid has a single cell, so the text buffer must reach
  // that far.
  EXPECT_EQ(static_cast<u8>(text[28].Load()), 0x83);
  EXPECT_EQ(static_cast<u8>(text[29].Load()), 0x5C);
}

TEST_F(Grid, AGridOfMoreCellsThanItsTableHoldsMakesNoBoxPastIt) {
  const Ptr<Menu2DCharGrid> grid =
      CreateMenu2DCharGrid(0, 0, 10, 6, 0, 0, column, row, 12, New<u8>(4));
  // The count keeps the full 10 * 6 even though fewer boxes are made. The fields checked next must
  // still hold their starting values, which a box pointer stored past the table could overwrite.
  EXPECT_EQ(grid->count, 60);
  EXPECT_EQ(grid->highlighted.Load(), Ptr<Menu2DCharBox>());
  EXPECT_EQ(grid->column_origin, 0);
  EXPECT_EQ(grid->state, kGridAppearing);
}

TEST_F(Grid, ASlideMovesTheBoxesByARowInNinePasses) {
  const Ptr<Menu2DCharGrid> grid =
      CreateMenu2DCharGrid(30, 100, 5, 2, 0, 0, column, row, 0, text.As<u8>());
  // Skips the row-by-row appearance so the slide can start at once.
  grid->state = kGridShown;
  StartMenu2DCharGridSlide(grid, 1);
  // The origin moves as soon as the slide starts, while the boxes take nine passes to cover the 36
  // units of a row.
  EXPECT_EQ(grid->row_origin, 1);
  i32 passes = 0;
  while (grid->state == kGridSliding) {
    Run(grid);
    ++passes;
  }
  EXPECT_EQ(passes, 9);
  EXPECT_EQ(grid->y, 136);
  // Box 6 is in row 1, one cell below the grid's new y of 136.
  EXPECT_EQ(grid->boxes[6].Load()->y, 136 + 36);
}

class Picker : public ScreensTest {
 public:
  // Two bytes make one key, so the strings hold 24, 24, 12 and 10 keys. In twelve columns that
  // gives 2 + 2 + 1 + 1 = 6 rows, the last one two keys short, where the end key stands.
  Picker() {
    PlantString(PickerWideKeys0, std::string(48, 'a'));
    PlantString(PickerWideKeys1, std::string(48, 'b'));
    PlantString(PickerWideKeys2, std::string(24, 'c'));
    PlantString(PickerWideKeys3, std::string(20, 'd'));
    PlantString(text, "ABCD");
    *enable = 1;
    field = CreateMenu2DEntryField(0, text, length, 0);
    Stub(StringLength);
  }

  // Opens the second layout: its grids one a pass as the one above shows, then the hand-over.
  Ptr<Menu2DCharPicker> Open() {
    const Ptr<Menu2DCharPicker> picker = CreateMenu2DCharPicker(
        0, 1, field, nullptr, slot, layout, text, length, 0, 0, changed, enable);
    // No button is held while the picker opens. The limit of 40 passes keeps a picker that never
    // reaches the entry state from hanging the test.
    for (i32 n = 0; n < 40 && picker->state != kPickerEntry; ++n) {
      Hold({});
      Walk();
    }
    EXPECT_EQ(picker->update.Load().pc, Menu2DCharPickerUpdate.pc);
    return picker;
  }

  // `button` held for the picker's own update, then a walk of the lists and the text's length.
  void Press(i32 button, Ptr<Menu2DCharPicker> picker) {
    // The button is released before the walk, so a further update there cannot act on the same
    // press. The length is set afterwards because StringLength is stubbed; it counts two-byte
    // characters, hence half the size.
    Hold({button});
    Run(picker);
    Hold({});
    Walk();
    *length = static_cast<u8>(HostString(text).size() / 2);
  }

  Ptr<char> text = New<char>(32);
  Ptr<u8> length = New<u8>();
  Ptr<i8> slot = New<i8>();
  Ptr<i8> layout = New<i8>();
  Ptr<i8> changed = New<i8>();
  Ptr<i8> enable = New<i8>();
  Ptr<Menu2DEntryField> field;
};

TEST_F(Picker, TheCursorWrapsEntersTheCharacterUnderItAndErases) {
  *length = 2;
  *layout = 1;
  const Ptr<Menu2DCharPicker> picker = Open();
  EXPECT_EQ(picker->columns, 12);
  EXPECT_EQ(picker->rows, 6);
  EXPECT_TRUE(picker->end_key.Load());

  // From column 0 and row 0, left wraps to column 11 and up wraps to row 5, which is the end key's
  // place.
  Press(kLeft, picker);
  EXPECT_EQ(picker->field.Load()->focus, 1);
  EXPECT_EQ(picker->cursor_column, 11);
  Press(kUp, picker);
  EXPECT_EQ(picker->cursor_row, 5);  // onto the end key
  EXPECT_EQ(picker->on_end_key, 1);
  EXPECT_EQ(picker->end_key.Load()->highlight, 1);
  Press(kRight, picker);  // past the end key's last column: round to 0
  EXPECT_EQ(picker->cursor_column, 0);
  Press(kDown, picker);
  EXPECT_EQ(picker->cursor_row, 0);
  Press(kCross, picker);
  // The cursor is back at column 0 of row 0, the first key of the 'a' string, and one key appends
  // two bytes.
  EXPECT_EQ(HostString(text), "ABCDaa");
  EXPECT_EQ(*changed, 1);
  Press(6, picker);  // square
  Press(6, picker);
  EXPECT_EQ(HostString(text), "AB");
  // Four cursor moves sound 1001; the entry and the two erasures sound 1006.
  EXPECT_THAT(sounds, ElementsAre(1001, 1001, 1001, 1001, 1006, 1006, 1006));

  // Twelve characters are the most.
  PlantString(text, std::string(24, 'z'));
  *length = 12;
  sounds.clear();
  // The length is planted along with the text, because Press refreshes it only after the picker
  // has run. The refused thirteenth character sounds 1003.
  Press(kCross, picker);
  EXPECT_EQ(HostString(text), std::string(24, 'z'));
  EXPECT_THAT(sounds, ElementsAre(1003));
}

TEST_F(Picker, R1ChangesTheLayoutAndClosesWithoutMovingTheField) {
  *layout = 1;
  const Ptr<Menu2DCharPicker> picker = Open();
  Press(11, picker);  // R1
  EXPECT_EQ(*layout, 0);
  EXPECT_EQ(picker->layout_change, 1);
  EXPECT_EQ(picker->state, kPickerClosing);
  // The field stays where it is, unlike after circle, which sends it sliding.
  EXPECT_EQ(field->state, kFieldShown);
  for (i32 n = 0; n < 60 && picker->state != kPickerClosed; ++n) Walk();
  EXPECT_EQ(picker->state, kPickerClosed);
  EXPECT_EQ(picker->end_key.Load(), Ptr<Menu2DCharBox>());
  EXPECT_EQ(picker->grids[0].Load(), Ptr<Menu2DCharGrid>());
}

// R1 tests only for a step past the last layout, L1 only for one before the first.
TEST_F(Picker, EachShoulderButtonWrapsTheLayoutByteOnlyAtItsOwnEnd) {
  struct Case {
    i32 button;
    i8 before, after;
  };
  // There are two layouts, 0 and 1. R1 turns 127 into -128 in the signed byte, which is not past
  // the last layout, so it does not become 0. L1 from 3 gives 2 without an upper check, while from
  // 0 it wraps to 1.
  for (const Case c : {Case{11, -3, -2}, Case{11, 127, -128}, Case{8, 3, 2}, Case{8, 0, 1}}) {
    *layout = 1;
    // Opened with a valid layout first; the odd value is planted only once the picker is taking
    // input.
    const Ptr<Menu2DCharPicker> picker = Open();
    *layout = c.before;
    Press(c.button, picker);
    EXPECT_EQ(*layout, c.after) << c.button << " from " << i32{c.before};
    for (i32 n = 0; n < 60 && picker->state != kPickerClosed; ++n) Walk();
    // An assertion that stops the test, since the next case needs this picker closed and gone
    // before it opens another.
    ASSERT_EQ(picker->state, kPickerClosed);
    picker->remove = 1;
    Walk();
  }
}

TEST_F(Picker, CircleClosesAtOnceAndSendsTheFieldBack) {
  *layout = 1;
  const Ptr<Menu2DCharPicker> picker = Open();
  Hold({kCircle});
  // Runs the picker alone instead of using Press, so that the states are read before a walk moves
  // the field on.
  Run(picker);
  EXPECT_EQ(picker->close_request, 1);
  EXPECT_EQ(picker->state, kPickerClosing);
  EXPECT_EQ(field->focus, 0);
  EXPECT_EQ(field->state, kFieldSliding);
  EXPECT_EQ(field->target_x, 296);
  EXPECT_EQ(field->target_y, 56);
  EXPECT_THAT(sounds, ElementsAre(1003));
}

}  // namespace
}  // namespace lifted
