// The character picker of the text entry screen: character boxes, the grids they make up under
// one shared cursor, and the picker panel that opens its keyboard row by row and then enters
// and erases two-byte characters in its owner's text.
#include "lifted/library/strings/routines.h"
#include "lifted/menu/element_menus/routines.h"
#include "lifted/menu/prompt_screens/input.h"
#include "lifted/menu/prompt_screens/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {
namespace {

using namespace element_screens;

// ---- The character box.

constexpr i32 kCharBoxStyle = 6;
constexpr i32 kPictureBoxStyle = 7;
constexpr i32 kBoxColour = 0x26377;
constexpr i32 kBoxDepth = 1000000;
// One past the frame's depth, so a box's content and its frame do not share a depth.
constexpr u32 kContentDepth = 1000001;
constexpr u32 kTextWidth = 210;
constexpr u32 kPictureColour = 210;
constexpr u8 kCharStyle = 4;
// The ceiling for alpha here is 128, not 255. Both picture fades in the box update clamp to the
// range from 0 to this value.
constexpr i32 kOpaque = 128;
constexpr u32 kSpriteTemplateBytes = 28;
constexpr F32 kCharBoxSide = 32.0f;
// A picture box covers two cells of the grid: one pitch of 36 plus one box side of 32 makes 68.
constexpr F32 kPictureBoxWidth = 68.0f;

// ---- The grid.

constexpr i32 kCellPitch = 36;
// One row is 36 units, so a vertical slide takes nine passes at 4 units a pass.
constexpr i16 kSlideStep = 4;

// There is no range test here. The index must lie below kGridBoxes, and a box that could not be
// made reads as null.
Ptr<Menu2DCharBox> GridBox(Ptr<Menu2DCharGrid> grid, i32 n) { return grid->boxes[n]; }

// ---- The picker.

constexpr u32 kMaxCharacters = 12;
constexpr i32 kFieldX = 296;
constexpr i32 kFieldY = 56;
constexpr i32 kSecondFieldY = 112;
constexpr F32 kQuestionRaise = 16.0f;

// The values are indices into Menu2DButtons, in the same numbering as the Menu2DButton values that
// Repeats takes.
enum PickerButton : i32 {
  kSquare = 6,
  kL1 = 8,
  kR1 = 11,
  kStart = 14,
};

bool Fires(i32 button) { return Repeats(static_cast<Menu2DButton>(button)); }
// Only the value 1 counts as a press; any other nonzero value in the table is ignored.
bool IsPressed(i32 button) { return Menu2DButtons[button] == 1; }

// The origins place a grid on the one keyboard that the shared cursor moves over, so they must add
// up without overlap: the first layout's columns start at 0, 5 and 10 for widths of 5, 5 and 6. A
// nonzero generated only selects the run of codes starting at lead and trail; the number of boxes
// comes from columns times rows.
struct GridSpec {
  i32 slot, x, y, columns, rows, column_origin, row_origin, generated;
  u8 lead, trail;  // The first code of a generated grid.
};

// The first layout: twelve grids in four rows of three, some of them generated runs of codes.
constexpr GridSpec kLayout0[12] = {
    {0, 30, 116, 5, 2, 0, 0, 0, 0, 0},          {1, 214, 116, 5, 2, 5, 0, 0, 0, 0},
    {2, 398, 116, 6, 2, 10, 0, 12, 0x83, 0x9F}, {3, 30, 188, 5, 2, 0, 2, 10, 0x87, 0x54},
    {4, 214, 188, 5, 2, 5, 2, 0, 0, 0},         {5, 398, 188, 6, 2, 10, 2, 12, 0x83, 0xAB},
    {6, 30, 260, 5, 3, 0, 4, 0, 0, 0},          {7, 214, 260, 5, 3, 5, 4, 0, 0, 0},
    {8, 398, 260, 6, 3, 10, 4, 18, 0x83, 0xBF}, {9, 30, 368, 5, 1, 0, 7, 0, 0, 0},
    {10, 214, 368, 3, 1, 5, 7, 0, 0, 0},        {11, 398, 368, 6, 1, 10, 7, 18, 0x83, 0xD1},
};

// The slots that give null are the ones whose layout entry has a nonzero generated, and
// BuildLayout0Grid puts the picker's own buffer in place of the null. A new slot without generated
// codes needs a case here, because the grid's creator reads the text's first bytes at once.
Ptr<u8> Layout0Text(i32 slot) {
  switch (slot) {
    case 0: return Ptr<char>(PickerKeys0).As<u8>();
    case 1: return Ptr<char>(PickerKeys1).As<u8>();
    case 4: return Ptr<char>(PickerKeys4).As<u8>();
    case 6: return Ptr<char>(PickerKeys6).As<u8>();
    case 7: return Ptr<char>(PickerKeys7).As<u8>();
    case 9: return Ptr<char>(PickerKeys9).As<u8>();
    case 10: return Ptr<char>(PickerKeys10).As<u8>();
    default: return nullptr;
  }
}

// The second layout: four grids in a column.
struct WideSpec {
  // The grids stack without gaps: 124 plus two rows of 36 gives 196, then 268, then 304. The row
  // origins follow the same sum, 0, 2, 4 and 5. The last grid has ten columns, which leaves
  // columns 10 and 11 of row 5 to the end key.
  i32 y, columns, rows, row_origin;
};
constexpr WideSpec kLayout1[4] = {
    {124, 12, 2, 0}, {196, 12, 2, 2}, {268, 12, 1, 4}, {304, 10, 1, 5}};
constexpr i32 kWideX = 114;

Ptr<u8> Layout1Text(i32 slot) {
  switch (slot) {
    case 0: return Ptr<char>(PickerWideKeys0).As<u8>();
    case 1: return Ptr<char>(PickerWideKeys1).As<u8>();
    case 2: return Ptr<char>(PickerWideKeys2).As<u8>();
    default: return Ptr<char>(PickerWideKeys3).As<u8>();
  }
}

// The end key stands exactly in the gap of its layout's last row. In the first layout slot 10
// starts at 214 and has three columns, so 214 + 3 * 36 = 322; in the second the last grid has ten,
// so 114 + 10 * 36 = 474.
constexpr i32 kEndKeyX0 = 322;
constexpr i32 kEndKeyY0 = 368;
constexpr i32 kEndKeyX1 = 474;
constexpr i32 kEndKeyY1 = 304;

// The two Build routines are handed an address 16 bytes into the picker, and this steps back to
// its start. The 16 here and the 16 added in CreateMenu2DCharPicker must change together.
Ptr<Menu2DCharPicker> PickerOf(Ptr<u8> data) { return (data - 16).As<Menu2DCharPicker>(); }

// A grid of the first layout; a generated grid's first code is set in the picker's buffer first.
Ptr<Menu2DCharGrid> BuildLayout0Grid(Ptr<Menu2DCharPicker> picker, const GridSpec& g) {
  Ptr<u8> text = Layout0Text(g.slot);
  if (g.generated != 0) {
    // All generated grids use this one buffer, and making a grid moves the code on by one for each
    // box, so it is set anew before each grid. Slot 2 starts at 0x83 0x9F and its twelve boxes
    // leave the buffer at 0x83 0xAB. Reuse does no harm, since each box keeps its own copy of its
    // two bytes.
    picker->start_code[1] = g.trail;
    picker->start_code[0] = g.lead;
    text = picker->start_code;
  }
  // The grid gets the addresses of the picker's cursor fields, not their values. Moving the cursor
  // in the picker is therefore enough to move the highlight in the grids, and the picker's record
  // has to outlast them.
  const Ptr<Menu2DCharGrid> grid =
      CreateMenu2DCharGrid(g.x, g.y, g.columns, g.rows, g.column_origin, g.row_origin,
                           &picker->cursor_column, &picker->cursor_row, g.generated, text);
  picker->grids[g.slot] = grid;
  return grid;
}

Ptr<Menu2DCharGrid> BuildLayout1Grid(Ptr<Menu2DCharPicker> picker, i32 slot) {
  const WideSpec& g = kLayout1[slot];
  const Ptr<Menu2DCharGrid> grid =
      CreateMenu2DCharGrid(kWideX, g.y, g.columns, g.rows, 0, g.row_origin, &picker->cursor_column,
                           &picker->cursor_row, 0, Layout1Text(slot));
  picker->grids[slot] = grid;
  return grid;
}

// A grid that has not been built counts as not shown, so the opening routines can ask about a slot
// before it is filled.
bool GridShown(Ptr<Menu2DCharPicker> picker, i32 slot) {
  const Ptr<Menu2DCharGrid> grid = picker->grids[slot];
  return grid && grid->state == kGridShown;
}

void HandOver(Ptr<Menu2DCharPicker> picker) {
  // Replacing the update routine ends the opening for good: from the next pass
  // Menu2DCharPickerUpdate runs and finds the entry state.
  picker->state = kPickerEntry;
  picker->update = Menu2DElementRoutine(Menu2DCharPickerUpdate.pc);
}

// The question over the picker: the layout's last word rises by 16.
void OpenQuestion(Ptr<Menu2DCharPicker> picker, Ptr<Menu2DDialogLayout> layout,
                  Ptr<Menu2DDialogLine> line, Ptr<char> text) {
  // The caller passes its own local copy of the layout, filled afresh on each pass. The
  // subtraction therefore does not pile up over several questions.
  layout->bottom = layout->bottom - kQuestionRaise;
  line->x = kCentredLine;
  line->text = text;
  picker->question = CreateMenu2DChoiceBox(layout, 1, line, 0);
}

// With no question this does nothing, so the branches that handle an answer can call it even when
// the box could not be made.
void ReleaseQuestion(Ptr<Menu2DCharPicker> picker) {
  if (const Ptr<Menu2DChoiceBox> question = picker->question) {
    question->remove = 1;
    picker->question = nullptr;
  }
}

// The cursor wraps within the keyboard; a step below the first column or row goes to the last.
i16 StepBack(i16 value, i32 first, i32 count) {
  // With 16 columns and first at 0, a step back from 0 gives -1, which is below first, so the
  // result is 16 + 0 - 1 = 15. The picker sets both first_column and first_row to 0.
  const i16 stepped = static_cast<i16>(value - 1);
  return stepped < first ? static_cast<i16>(static_cast<i16>(count) + value - 1) : stepped;
}

i16 StepOn(i16 value, i32 first, i32 count) {
  // The count is an exclusive end: from 15 with 16 columns the step gives 16, and the cursor goes
  // to first.
  const i16 stepped = static_cast<i16>(value + 1);
  return stepped >= count ? static_cast<i16>(first) : stepped;
}

// R1 wraps past the last layout only and L1 before the first only; a byte outside the two
// layouts keeps the other direction's value.
void ChangeLayout(Ptr<Menu2DCharPicker> picker, i32 step) {
  PlaySound(kMenuCursorSound);
  // The choice is written through the pointer into the owner's byte, while picker->layout keeps
  // the layout this picker was built with. The picker does not rebuild itself; it only asks to be
  // closed.
  const Ptr<i8> layout = picker->layout_byte;
  const i8 next = static_cast<i8>(*layout + step);
  if (step > 0) {
    *layout = next > 1 ? i8{0} : next;
  } else {
    *layout = next < 0 ? i8{1} : next;
  }
  // Both flags are needed. The request makes the next pass in the entry state call StartClosing,
  // and layout_change tells StartClosing to leave the entry field where it is and in focus.
  picker->layout_change = 1;
  picker->close_request = 1;
}

// Every grid and the end key are told to close; the field goes back to its place unless only the
// layout changes.
void StartClosing(Ptr<Menu2DCharPicker> picker) {
  for (i32 i = 0; i < kPickerGrids; ++i) {
    LoopHead();
    // The request is a flag that a grid looks at only once it is shown. A grid whose rows are
    // still appearing finishes opening first and then closes.
    if (const Ptr<Menu2DCharGrid> grid = picker->grids[i]) grid->close_request = 1;
  }
  if (const Ptr<Menu2DCharBox> key = picker->end_key) key->close_request = 1;
  const Ptr<Menu2DEntryField> field = picker->field;
  if (picker->layout_change == 0 && field) {
    field->focus = 0;
    // There are three endings for the field. Without a finished entry it returns to (296, 56).
    // After a finished one it goes to the line of its slot, 56 for slot 0 and 112 for the other,
    // unless commit_mode is 1, in which case the field itself closes.
    if (picker->entry_finished == 0) {
      StartMenu2DEntryFieldSlide(field, kFieldX, kFieldY);
    } else if (picker->commit_mode != 1) {
      StartMenu2DEntryFieldSlide(field, kFieldX, *picker->slot == 0 ? kFieldY : kSecondFieldY);
    } else {
      field->close_request = 1;
    }
  }
  picker->state = kPickerClosing;
}

void Erase(Ptr<Menu2DCharPicker> picker) {
  // The length counts characters of two bytes and is only read in the picker's code, so whoever
  // owns it has to keep it in step with the text. The zero test must stay ahead of the writes:
  // with length 0 their indices would be -1 and -2.
  const u8 length = *picker->length;
  if (length == 0) {
    PlaySound(kMenuCancelSound);
    return;
  }
  // With length 3 this clears byte 5 and then byte 4, the two halves of the third character.
  picker->text[2 * length - 1] = 0;
  picker->text[2 * *picker->length - 2] = 0;
  *picker->changed = 1;
  PlaySound(kMenuSwitchSound);
}

// False when the pass is to end here.
bool Enter(Ptr<Menu2DCharPicker> picker) {
  // A full text still returns true, because the press has been dealt with and the rest of the
  // pass, such as a move up or down, may go on. Twelve characters need 24 bytes and a terminator
  // in the owner's buffer.
  if (*picker->length >= kMaxCharacters) {
    PlaySound(kMenuCancelSound);
    return true;
  }
  // This is null when no grid has a box under the cursor; nothing is appended then and the caller
  // ends its pass.
  const Ptr<char> character = GetMenu2DCharPickerChar(picker);
  if (!character) return false;
  PlaySound(kMenuSwitchSound);
  // The append relies on two terminators: the one the text already has, and the zero that each box
  // keeps as the third byte of its character.
  StringAppend(picker->text, character);
  *picker->changed = 1;
  return true;
}

}  // namespace

// ---- The character box.

// The box draws nothing itself: its frame and its character or picture do.
Ptr<Menu2DCharBox> CreateMenu2DCharBox::Body(i32 variant, i32 x, i32 y, Ptr<u8> character,
                                             i32 highlight) {
  const Ptr<Menu2DCharBox> box = AllocMenu2DElement(0).As<Menu2DCharBox>();
  if (!box) return box;
  box->kind = 0;
  box->update = Menu2DElementRoutine(Menu2DCharBoxUpdate.pc);
  const Local<Menu2DBoxRect> rect;
  rect->x0 = ToFloat(x);
  rect->y0 = ToFloat(y);
  // The bytes are copied because the grid passes the same small buffer for each of its boxes and
  // overwrites it for the next one.
  box->character[0] = static_cast<char>(character[0].Load());
  box->character[1] = static_cast<char>(character[1].Load());
  box->variant = static_cast<i8>(variant);
  box->highlight = static_cast<u8>(highlight & 1);
  // A new box starts out as shown, with its content at full alpha. The fade-in happens only if
  // ReopenMenu2DCharBox is called afterwards, as the grid does for its rows; the end key skips it.
  box->state = kCharBoxShown;
  box->character[2] = 0;
  box->close_request = 0;
  box->x = x;
  box->y = y;
  i32 style = kCharBoxStyle;
  if (box->variant != 0) {
    rect->x1 = ToFloat(x) + kPictureBoxWidth;
    rect->y1 = ToFloat(y) + kCharBoxSide;
    style = kPictureBoxStyle;
  } else {
    rect->x1 = ToFloat(x) + kCharBoxSide;
    rect->y1 = ToFloat(y) + kCharBoxSide;
  }
  // The frame, the picture and the text may each come back null. The box is returned all the same,
  // and its update tests each child before using it.
  box->frame = CreateMenu2DBox(0, 0, style, rect, kBoxColour, kBoxDepth, box->highlight);
  if (box->variant != 0) {
    const Local<Menu2DSprite> picture;
    // The template goes in first and the fields below then replace parts of it; the other order
    // would lose them.
    MoveBlock(picture, CharBoxPictureSource, kSpriteTemplateBytes);
    // Positions are in sixteenths of a unit, so 256 moves the picture 16 units right of the box's
    // corner and 128 on the next line moves it 8 down. For x = 322 the result is 322 * 16 + 256 =
    // 5408, which is 338 * 16.
    picture->x = static_cast<u16>(static_cast<i16>(box->x.Load()) * 16 + 256);
    picture->y = static_cast<u16>(static_cast<i16>(box->y.Load()) * 16 + 128);
    picture->alpha = kOpaque;
    picture->colour = kPictureColour;
    picture->depth = kContentDepth;
    box->picture = CreateMenu2DSprite(0, picture).As<Menu2DPictureElement>();
    // A box has a picture or a text, not both. The unused pointer is cleared here because the
    // update chooses by which one is set.
    box->text = nullptr;
  } else {
    const Local<Menu2DTextParams> text;
    text->x = static_cast<i16>(static_cast<i16>(box->x.Load()) + 4);
    text->y = static_cast<i16>(static_cast<i16>(box->y.Load()) + 4);
    // This is the address of the box's own copy, which stays the same after the caller reuses its
    // buffer.
    text->text = box->character;
    text->width = kTextWidth;
    text->alpha = kOpaque;
    text->depth = kContentDepth;
    text->style = kCharStyle;
    text->fade_state = kMenu2DShown;
    box->text = CreateMenu2DHeaderText(0, text).As<Menu2DHeaderTextElement>();
    box->picture = nullptr;
  }
  return box;
}

// Takes a box that stands complete and starts it again from invisible content. The text then fades
// in by its own fade state, while the picture's alpha is raised by the box's update.
void ReopenMenu2DCharBox::Body(Ptr<Menu2DCharBox> box) {
  if (const Ptr<Menu2DBoxElement> frame = box->frame) OpenMenu2DBox(frame);
  if (box->variant != 0) {
    if (const Ptr<Menu2DPictureElement> picture = box->picture) picture->alpha = 0;
  } else if (const Ptr<Menu2DHeaderTextElement> text = box->text) {
    text->alpha = 0;
    text->fade_state = kMenu2DFadingIn;
  }
  box->state = kCharBoxOpening;
}

// A child whose word is 0 is left out. The text goes by itself once it has faded out, so the box
// forgets it when it tells it to close and never touches its record again.
void Menu2DCharBoxUpdate::Body(Ptr<Menu2DCharBox> box) {
  const Ptr<Menu2DBoxElement> frame = box->frame;
  // Visibility is passed on each pass, so an owner only sets it on the box and does not need to
  // know the children.
  if (frame) frame->visible = box->visible;
  const Ptr<Menu2DPictureElement> picture = box->picture;
  const Ptr<Menu2DHeaderTextElement> text = box->text;
  if (picture) {
    picture->visible = box->visible;
  } else if (text) {
    text->visible = box->visible;
  }
  switch (box->state) {
    case kCharBoxShown:
      if (box->close_request != 0) {
        if (frame) frame->close_request = 1;
        if (box->variant == 0 && text) {
          text->close_request = 1;
          box->text = nullptr;
        }
        // The highlight is cleared before the frame's selection is copied from it below, so a
        // closing frame loses its selection in this same pass.
        box->highlight = 0;
        box->state = kCharBoxClosing;
      }
      if (frame) frame->selection = box->highlight;
      // Only character boxes follow x and y from pass to pass, which is what carries them along
      // when their grid slides. A picture box keeps the place it was made at.
      if (box->variant == 0) {
        const i32 x = box->x;
        const i32 y = box->y;
        if (frame) {
          frame->rect->x0 = ToFloat(x);
          frame->rect->y0 = ToFloat(y);
          frame->rect->x1 = ToFloat(x) + kCharBoxSide;
          frame->rect->y1 = ToFloat(y) + kCharBoxSide;
        }
        // The pointer is read again from the box because the closing branch above may have just
        // cleared it; the local taken at the top would still point at the text that was told to
        // go.
        if (const Ptr<Menu2DHeaderTextElement> shown = box->text) {
          shown->x = static_cast<i16>(static_cast<i16>(x) + 4);
          shown->y = static_cast<i16>(static_cast<i16>(y) + 4);
        }
      }
      break;
    case kCharBoxOpening:
      if (box->variant == 1 && picture) {
        // From 0 the picture reaches 128 in eight passes. The end of the opening depends on the
        // frame alone, and a box without a frame is shown at once.
        const i32 alpha = picture->alpha + 16;
        picture->alpha = alpha >= kOpaque ? kOpaque : alpha;
      }
      if (!frame || frame->box_state == kBoxStanding) box->state = kCharBoxShown;
      break;
    case kCharBoxClosing:
      if (box->variant == 1 && picture) {
        // From 128 the values are 103, 78, 53, 28, 3 and then 0, the last one clamped because the
        // step would give -22.
        const i32 alpha = picture->alpha - 25;
        picture->alpha = alpha <= 0 ? 0 : alpha;
      }
      // The children are taken out only after the frame has finished closing, and each pointer is
      // cleared along with it.
      if (!frame || frame->box_state == kBoxClosed) {
        if (frame) {
          frame->remove = 1;
          box->frame = nullptr;
        }
        if (picture) {
          picture->remove = 1;
          box->picture = nullptr;
        }
        // The box does not remove itself. It stops updating and waits in this state, which its
        // owner, the grid or the picker, looks for before setting remove.
        box->state = kCharBoxClosed;
        box->update = nullptr;
      }
      break;
    default: break;
  }
}

// Shift JIS order: 0x7F is no trail byte, 0xFC is the last of a lead's row, and an even lead's
// row starts at 0xA0 past 0x9E.
void NextSjisCharCode::Body(Ptr<u8> code) {
  // The code is advanced in place, so a caller can step through a run with a single two-byte
  // buffer. In the plain case only the trail byte grows, as from 0x83 0xBF to 0x83 0xC0.
  const u8 trail = code[1];
  switch (trail) {
    case 0x7E: code[1] = 0x80; return;
    case 0xFC: {
      const u8 lead = code[0];
      code[1] = 0x40;
      code[0] = static_cast<u8>(lead + 1);
      return;
    }
    case 0x9E: code[1] = (code[0] & 1) != 0 ? 0x9F : 0xA0; return;
    default: code[1] = static_cast<u8>(trail + 1); return;
  }
}

// ---- The grid.

// The boxes are made hidden, 36 units apart row by row; the table holds 48, and a grid of more
// cells gets no boxes past them rather than writing over its own fields.
Ptr<Menu2DCharGrid> CreateMenu2DCharGrid::Body(i32 x, i32 y, i32 columns, i32 rows,
                                               i32 column_origin, i32 row_origin,
                                               Ptr<i16> cursor_column, Ptr<i16> cursor_row,
                                               i32 generated, Ptr<u8> text) {
  const Local<char[4]> character;
  const Ptr<Menu2DCharGrid> grid = AllocMenu2DElement(0).As<Menu2DCharGrid>();
  if (!grid) return grid;
  grid->kind = 0;
  grid->update = Menu2DElementRoutine(Menu2DCharGridUpdate.pc);
  grid->x = static_cast<i16>(x);
  grid->y = static_cast<i16>(y);
  grid->column_limit = static_cast<i16>(column_origin + columns);
  // The product is kept in an i8, so a grid must have at most 127 cells.
  grid->count = static_cast<i8>(static_cast<i16>(rows) * static_cast<i16>(columns));
  grid->row_limit = static_cast<i16>(row_origin + rows);
  grid->cursor_column = cursor_column;
  // Together with last_column this means that no cell has been highlighted yet; the update clears
  // an old highlight only when neither is -1.
  grid->last_row = -1;
  grid->highlighted = nullptr;
  // The target starts equal to the position, so a new grid has no distance to slide.
  grid->target_x = static_cast<i16>(x);
  grid->target_y = static_cast<i16>(y);
  grid->step_x = 0;
  grid->step_y = 0;
  grid->columns = static_cast<i16>(columns);
  grid->rows = static_cast<i16>(rows);
  grid->column_origin = static_cast<i16>(column_origin);
  grid->row_origin = static_cast<i16>(row_origin);
  grid->last_column = -1;
  grid->close_request = 0;
  grid->state = kGridAppearing;
  grid->cursor_row = cursor_row;
  // Set once for all the boxes: each copy in the loop writes only the first two bytes, so the
  // terminator survives.
  character[2] = 0;
  if (generated == 0 && text[0] == 0x83 && text[1] == 0x41) {
    // A text that starts with the katakana a gets so as its fifteenth character, in place.
    text[28] = 0x83;
    text[29] = 0x5C;
  }
  const i32 count = grid->count;
  for (i32 i = 0; i < count && i < kGridBoxes; ++i) {
    LoopHead();
    // A fixed text gives cell i the bytes 2 * i and 2 * i + 1. A generated run is read at its
    // start each time, because the code there is moved on after each box.
    StringCopyN(character, (generated == 0 ? text + 2 * i : text).As<char>(), 2);
    const i32 n = grid->columns;
    const Ptr<Menu2DCharBox> box =
        CreateMenu2DCharBox(0, grid->target_x + i % n * kCellPitch,
                            grid->target_y + i / n * kCellPitch, character.As<u8>(), 0);
    grid->boxes[i] = box;
    // Being hidden is also the mark of a row that has yet to open: the appearing state looks for
    // the first row whose first box is not visible.
    if (box) box->visible = 0;
    if (generated != 0) NextSjisCharCode(text);
  }
  return grid;
}

void StartMenu2DCharGridSlide::Body(Ptr<Menu2DCharGrid> grid, i64 forward) {
  const i16 d = forward != 0 ? 1 : -1;
  // The origin and the limit move by one row together with the picture, so after the slide the
  // grid answers to the cursor row that matches its new place. Forward gives d = 1, a target 36
  // units further down and a step of 4; otherwise all three have the opposite sign.
  grid->row_origin = static_cast<i16>(grid->row_origin + d);
  grid->row_limit = static_cast<i16>(grid->row_limit + d);
  grid->target_y = static_cast<i16>(grid->y + kCellPitch * d);
  grid->step_y = static_cast<i16>(kSlideStep * d);
  grid->step_x = static_cast<i16>((grid->target_x - grid->x) / 12);
  // The highlight is dropped at the start because the sliding state does not look at the cursor,
  // and the picker must not find a character here meanwhile.
  if (const Ptr<Menu2DCharBox> box = grid->highlighted) {
    box->highlight = 0;
    grid->highlighted = nullptr;
  }
  grid->state = kGridSliding;
}

// A missing box counts as shown, closed and never highlighted.
void Menu2DCharGridUpdate::Body(Ptr<Menu2DCharGrid> grid) {
  const i32 columns = grid->columns;
  const i32 rows = grid->rows;
  const i32 count = grid->count;
  switch (grid->state) {
    case kGridAppearing: {
      // Each pass opens the first row that is still hidden and returns. A grid of two rows thus
      // opens them in two passes and becomes shown in the third, when the search finds nothing
      // left.
      for (i32 r = 0; r < rows; ++r) {
        LoopHead();
        const Ptr<Menu2DCharBox> first =
            r * columns < kGridBoxes ? GridBox(grid, r * columns) : Ptr<Menu2DCharBox>();
        if (!first || static_cast<i8>(first->visible.Load()) != 0) continue;
        for (i32 c = 0; c < columns; ++c) {
          LoopHead();
          const i32 n = r * columns + c;
          if (n >= kGridBoxes) break;
          if (const Ptr<Menu2DCharBox> box = GridBox(grid, n)) {
            box->visible = 1;
            ReopenMenu2DCharBox(box);
          }
        }
        return;
      }
      grid->state = kGridShown;
      return;
    }
    case kGridShown: {
      // This request is handled before the cursor, so a grid that starts closing no longer moves
      // its highlight.
      if (grid->close_request != 0) {
        for (i32 i = 0; i < count && i < kGridBoxes; ++i) {
          LoopHead();
          if (const Ptr<Menu2DCharBox> box = GridBox(grid, i)) box->close_request = 1;
        }
        grid->state = kGridClosing;
        return;
      }
      // The shared cursor is turned into a cell of this grid. With the cursor at column 12 and row
      // 3, the grid with origins 10 and 2 gets column 2 and row 1, which in six columns is box 1 *
      // 6 + 2 = 8.
      const i32 column = *grid->cursor_column - grid->column_origin;
      const i32 row = *grid->cursor_row - grid->row_origin;
      const i32 last_column = grid->last_column;
      const i32 last_row = grid->last_row;
      // The old cell is unlit before the new one is lit. This also runs when the cursor has moved
      // to another grid, which is how the highlight leaves this one.
      if ((column != last_column || row != last_row) && last_column != -1 && last_row != -1) {
        const i32 n = last_row * columns + last_column;
        if (n >= 0 && n < kGridBoxes) {
          if (const Ptr<Menu2DCharBox> box = GridBox(grid, n)) box->highlight = 0;
        }
      }
      if (column >= 0 && column < columns && row >= 0 && row < rows) {
        const Ptr<Menu2DCharBox> box = GridBox(grid, row * columns + column);
        grid->highlighted = box;
        if (box) box->highlight = 1;
        grid->last_row = static_cast<i16>(row);
        grid->last_column = static_cast<i16>(column);
      } else {
        // Must be cleared whenever the cursor is outside, since GetMenu2DCharPickerChar takes the
        // first grid that still has a highlighted box.
        grid->highlighted = nullptr;
      }
      return;
    }
    case kGridClosing: {
      for (i32 i = 0; i < count && i < kGridBoxes; ++i) {
        LoopHead();
        const Ptr<Menu2DCharBox> box = GridBox(grid, i);
        if (!box) continue;
        // Waits at the first box that is not closed yet. The boxes before it are already removed
        // and null, so the next pass skips them and goes on from here.
        if (box->state != kCharBoxClosed) return;
        box->remove = 1;
        grid->boxes[i] = nullptr;
      }
      grid->state = kGridClosed;
      return;
    }
    case kGridSliding: {
      const i16 x = static_cast<i16>(grid->x + grid->step_x);
      grid->x = x;
      // The comparison follows the direction of the step, so a last step that goes past the target
      // is pulled back to it. A step of zero uses the second test.
      if (grid->step_x < 0 ? x < grid->target_x : grid->target_x < x) grid->x = grid->target_x;
      const i16 y = static_cast<i16>(grid->y + grid->step_y);
      grid->y = y;
      if (grid->step_y < 0 ? y < grid->target_y : grid->target_y < y) grid->y = grid->target_y;
      for (i32 i = 0; i < count && i < kGridBoxes; ++i) {
        LoopHead();
        if (const Ptr<Menu2DCharBox> box = GridBox(grid, i)) {
          // Only the box's position is written here; the box's own update then moves its frame and
          // text.
          box->x = grid->x + i % columns * kCellPitch;
          box->y = grid->y + i / columns * kCellPitch;
        }
      }
      if (grid->position == grid->target) grid->state = kGridShown;
      return;
    }
    default: return;
  }
}

// ---- The picker panel.

Ptr<Menu2DCharPicker> CreateMenu2DCharPicker::Body(i32 mode, i32 variant,
                                                   Ptr<Menu2DEntryField> field,
                                                   Ptr<Menu2DButtonGuide> guide, Ptr<i8> active,
                                                   Ptr<i8> choice, Ptr<char> text, Ptr<u8> length,
                                                   i32 first, i32 second, Ptr<i8> changed,
                                                   Ptr<i8> input_enable) {
  const Ptr<Menu2DCharPicker> picker = AllocMenu2DElement(0).As<Menu2DCharPicker>();
  if (!picker) return picker;
  picker->kind = 0;
  picker->commit_mode = static_cast<u8>(mode);
  // The pointers stored here belong to the owner and are followed for as long as the picker runs:
  // text, length and input_enable are read, and the layout choice and the changed flag are also
  // written. They must stay valid until the picker has closed.
  picker->field = field;
  picker->guide = guide;
  picker->slot = active;
  picker->layout_byte = choice;
  picker->text = text;
  picker->length = length;
  // A null entry means that the slot has not been built. The opening routines depend on this to
  // tell which rows are still to come, and the closing skips such slots.
  for (i32 i = 0; i < kPickerGrids; ++i) picker->grids[i] = nullptr;
  for (i32 i = 0; i < 9; ++i) picker->unk40[i] = 0;
  picker->end_key = nullptr;
  picker->unk70 = 0;
  picker->unk74 = 0;
  picker->question = nullptr;
  picker->first_column = 0;
  picker->first_row = 0;
  // The two plain numbers are the starting column and row of the cursor, counted over the whole
  // keyboard and not within one grid.
  picker->cursor_column = static_cast<i16>(first);
  picker->cursor_row = static_cast<i16>(second);
  picker->changed = changed;
  picker->input_enable = input_enable;
  picker->layout = static_cast<u8>(variant);
  picker->state = kPickerOpening;
  picker->close_request = 0;
  picker->unkC9 = 0;
  picker->entry_finished = 0;
  picker->on_end_key = 0;
  picker->keep = 0;
  picker->layout_change = 0;
  // Only the variants 0 and 1 build grids and set an update routine. Each build makes the first
  // grids, and the matching opening routine adds the rest over the next passes.
  if (variant == 1) {
    BuildMenu2DCharPickerLayout1(picker.As<u8>() + 16);
    picker->update = Menu2DElementRoutine(OpenMenu2DCharPickerLayout1.pc);
  } else if (variant == 0) {
    BuildMenu2DCharPickerLayout0(picker.As<u8>() + 16);
    picker->update = Menu2DElementRoutine(OpenMenu2DCharPickerLayout0.pc);
  }
  return picker;
}

Ptr<Menu2DCharGrid> BuildMenu2DCharPickerLayout0::Body(Ptr<u8> picker_data) {
  const Ptr<Menu2DCharPicker> picker = PickerOf(picker_data);
  // The end key takes columns 8 and 9 of row 7, between slot 10, which ends at column 7, and slot
  // 11, which starts at column 10. The size of 16 by 8 is the sum of the grids: 5 + 5 + 6 columns
  // and 2 + 2 + 3 + 1 rows.
  picker->end_first_column = 8;
  picker->end_last_column = 9;
  picker->end_row = 7;
  picker->columns = 16;
  picker->rows = 8;
  BuildLayout0Grid(picker, kLayout0[0]);
  BuildLayout0Grid(picker, kLayout0[1]);
  picker->start_code[2] = 0;  // Only here: the opening writes the code's two bytes.
  return BuildLayout0Grid(picker, kLayout0[2]);
}

// One row of grids a pass, once the first grid of the row before shows all its boxes; the end
// key comes with the last row, and the pass after it hands over.
void OpenMenu2DCharPickerLayout0::Body(Ptr<Menu2DCharPicker> picker) {
  for (i32 row = 1; row < 4; ++row) {
    LoopHead();
    const i32 above = 3 * (row - 1);
    const i32 first = 3 * row;
    // The null test keeps a row from being built twice: once its first grid exists, the loop moves
    // on to ask about the next row.
    if (GridShown(picker, above) && !picker->grids[first]) {
      for (i32 k = 0; k < 3; ++k) BuildLayout0Grid(picker, kLayout0[first + k]);
      if (row == 3)
        picker->end_key = CreateMenu2DCharBox(1, kEndKeyX0, kEndKeyY0, PickerEndKeyCode, 0);
      return;
    }
    // This row is still waiting for the one above it, so the rows below cannot be due either.
    if (!picker->grids[first]) return;
  }
  // Reached only when the first grid of each row exists. The last row may still be appearing at
  // this point.
  HandOver(picker);
}

Ptr<Menu2DCharGrid> BuildMenu2DCharPickerLayout1::Body(Ptr<u8> picker_data) {
  const Ptr<Menu2DCharPicker> picker = PickerOf(picker_data);
  // Twelve columns by six rows, with the end key in columns 10 and 11 of the last row, where the
  // fourth grid has no cells.
  picker->rows = 6;
  picker->end_first_column = 10;
  picker->end_last_column = 11;
  picker->end_row = 5;
  picker->columns = 12;
  return BuildLayout1Grid(picker, 0);
}

void OpenMenu2DCharPickerLayout1::Body(Ptr<Menu2DCharPicker> picker) {
  if (GridShown(picker, 0) && !picker->grids[1]) {
    BuildLayout1Grid(picker, 1);
    return;
  }
  if (!picker->grids[1]) return;
  // A grid just built is still appearing, so this goes on to the next test at once.
  if (GridShown(picker, 1) && !picker->grids[2]) BuildLayout1Grid(picker, 2);
  if (!picker->grids[2]) return;
  if (GridShown(picker, 2) && !picker->grids[3]) {
    BuildLayout1Grid(picker, 3);
    picker->end_key = CreateMenu2DCharBox(1, kEndKeyX1, kEndKeyY1, PickerEndKeyCode, 0);
    return;
  }
  if (!picker->grids[3]) return;
  HandOver(picker);
}

// The character of the first grid that has a box under the cursor.
Ptr<char> GetMenu2DCharPickerChar::Body(Ptr<Menu2DCharPicker> picker) {
  for (i32 i = 0; i < kPickerGrids; ++i) {
    LoopHead();
    const Ptr<Menu2DCharGrid> grid = picker->grids[i];
    if (!grid) continue;
    // The pointer leads into the box itself, so it holds only while that box exists. Over the end
    // key no grid has a cell, and the result is null.
    if (const Ptr<Menu2DCharBox> box = grid->highlighted) return box->character;
  }
  return nullptr;
}

void Menu2DCharPickerUpdate::Body(Ptr<Menu2DCharPicker> picker) {
  const Local<Menu2DDialogLayout> layout;
  // A new copy on each pass, because OpenQuestion changes the layout it is given and the shared
  // record must keep its values.
  MoveRecord<Menu2DDialogLayout>(layout, TwoChoiceQuestionLayout);
  const Local<Menu2DDialogLine> line;
  switch (picker->state) {
    case kPickerEntry: {
      if (const Ptr<Menu2DEntryField> field = picker->field) field->focus = 1;
      const Ptr<Menu2DCharBox> key = picker->end_key;
      // This gates only circle, start and cross. Moving the cursor, erasing and changing the
      // layout work without it, and a gated press while it is off ends the pass.
      const bool enabled = *picker->input_enable == 1;
      if (IsPressed(kCircle)) {
        if (!enabled) return;
        PlaySound(kMenuCancelSound);
        picker->close_request = 1;
        StartClosing(picker);
        return;
      }
      if (IsPressed(kStart)) {
        if (!enabled) return;
        // Start works from anywhere on the keyboard by placing the cursor on the end key first. If
        // the question is cancelled, the player is left standing there.
        picker->cursor_column = picker->end_first_column;
        picker->cursor_row = picker->end_row;
        picker->on_end_key = 1;
        // Lit by hand, since this branch returns before the lines at the end of the state that set
        // the highlight.
        if (key) key->highlight = 1;
        OpenQuestion(picker, layout, line,
                     picker->commit_mode != 0 ? Ptr<char>(TwoChoiceModeQuestion)
                                              : Ptr<char>(TwoChoiceCancelQuestion));
        PlaySound(kMenuWarningSound);
        picker->question_step = 0;
        picker->state = kPickerQuestion;
        return;
      }
      // Requests made earlier take effect here: those of ChangeLayout and of an answered question,
      // both of which leave the picker in the entry state for one more pass. Circle and start are
      // tested before it.
      if (picker->close_request != 0) {
        StartClosing(picker);
        return;
      }
      const i32 columns = picker->columns;
      // Erasing replaces the sideways move and the entering for this pass, but the up, down and
      // layout buttons below are still looked at.
      if (Fires(kSquare)) {
        Erase(picker);
      } else if (picker->on_end_key == 0) {
        if (Fires(kLeft)) {
          PlaySound(kMenuCursorSound);
          picker->cursor_column = StepBack(picker->cursor_column, picker->first_column, columns);
        } else if (Fires(kRight)) {
          PlaySound(kMenuCursorSound);
          picker->cursor_column = StepOn(picker->cursor_column, picker->first_column, columns);
        } else if (Fires(kCross)) {
          if (!enabled) return;
          if (!Enter(picker)) return;
        }
      } else {
        // The key covers two columns, so a sideways step leaves from its edge and not from the
        // cursor. Left goes to column 7 in the first layout and 9 in the second; right goes to 10
        // in the first, and in the second 11 + 1 reaches the count of 12 and wraps to 0.
        if (Fires(kLeft)) {
          PlaySound(kMenuCursorSound);
          picker->cursor_column = static_cast<i16>(picker->end_first_column - 1);
        } else if (Fires(kRight)) {
          PlaySound(kMenuCursorSound);
          picker->cursor_column = StepOn(picker->end_last_column, picker->first_column, columns);
        } else if (IsPressed(kCross)) {
          if (!enabled) return;
          OpenQuestion(picker, layout, line,
                       picker->commit_mode != 0 ? Ptr<char>(TwoChoiceModeQuestion)
                                                : Ptr<char>(TwoChoiceCancelQuestion));
          PlaySound(kMenuWarningSound);
          // Each question opened from the entry state starts at step 0. This matters after a
          // cancelled second question, which leaves the step at 1.
          picker->question_step = 0;
          picker->state = kPickerQuestion;
          return;
        }
      }
      // A separate test from the sideways one, so both directions can move in one pass. A layout
      // change is considered only when neither up nor down fires.
      if (Fires(kUp)) {
        PlaySound(kMenuCursorSound);
        picker->cursor_row = StepBack(picker->cursor_row, picker->first_row, picker->rows);
      } else if (Fires(kDown)) {
        PlaySound(kMenuCursorSound);
        picker->cursor_row = StepOn(picker->cursor_row, picker->first_row, picker->rows);
      } else if (IsPressed(kR1)) {
        ChangeLayout(picker, 1);
      } else if (IsPressed(kL1)) {
        ChangeLayout(picker, -1);
      }
      // Worked out after all the moves, because the next pass picks its sideways and cross
      // handling by on_end_key.
      const i16 column = picker->cursor_column;
      const bool on_key = picker->cursor_row == picker->end_row &&
                          column >= picker->end_first_column && column <= picker->end_last_column;
      picker->on_end_key = on_key ? 1 : 0;
      if (key) key->highlight = on_key ? 1 : 0;
      return;
    }

    case kPickerClosing: {
      // The end key goes first: while it exists each pass ends here, including the pass that drops
      // it, and only then are the grids collected.
      if (const Ptr<Menu2DCharBox> key = picker->end_key) {
        if (key->state == kCharBoxClosed) {
          key->remove = 1;
          picker->end_key = nullptr;
        }
        return;
      }
      for (i32 i = 0; i < kPickerGrids; ++i) {
        LoopHead();
        const Ptr<Menu2DCharGrid> grid = picker->grids[i];
        if (!grid) continue;
        // The grids are waited for in slot order, though all were told to close together. Those
        // already collected are null and skipped.
        if (grid->state != kGridClosed) return;
        grid->remove = 1;
        picker->grids[i] = nullptr;
      }
      // The picker only reports that it is closed; it does not set its own remove.
      picker->state = kPickerClosed;
      return;
    }

    case kPickerQuestion: {
      const Ptr<Menu2DChoiceBox> question = picker->question;
      // A question that could not be put counts as cancelled.
      if (question && question->state != kChoiceClosed) return;
      const i8 answer = question ? question->choice.Load() : kChoiceCancelled;
      if (answer == kChoiceCancelled) {
        ReleaseQuestion(picker);
        // The text and the changed flag stay as they are, so the player carries on where the
        // question came up.
        picker->state = kPickerEntry;
      } else if (picker->question_step == 0) {
        ReleaseQuestion(picker);
        // In the first question answer 1 means going back to the text. Any other answer goes on,
        // and what follows depends on commit_mode and on whether the text was changed.
        if (answer == 1) {
          picker->state = kPickerEntry;
        } else if (picker->commit_mode == 1) {
          // With commit_mode 1 there is no second question: the text is marked as kept and the
          // entry as finished. The state returns to entry so that the next pass sees the request
          // and calls StartClosing.
          picker->keep = 1;
          picker->close_request = 1;
          picker->entry_finished = 1;
          picker->state = kPickerEntry;
          *picker->changed = 0;
        } else if (*picker->changed == 0) {
          // Nothing was changed, so there is nothing to ask about keeping. The entry finishes with
          // keep still at 0.
          picker->state = kPickerEntry;
          picker->close_request = 1;
          picker->entry_finished = 1;
        } else {
          // The state stays at the question, and the step tells the next answer to be read as the
          // second one. The text for a nonzero slot lies 32 bytes after the one for slot 0.
          picker->question_step = static_cast<i16>(picker->question_step + 1);
          OpenQuestion(picker, layout, line,
                       Ptr<char>(TwoChoiceSecondQuestions) + (*picker->slot != 0 ? 32 : 0));
          PlaySound(kMenuWarningSound);
        }
      } else if (answer == 1) {
        *picker->changed = 0;
        // Answer 1 to the second question finishes without setting keep, while the other answer
        // below sets it. Apart from that, both take the same way out through the entry state.
        ReleaseQuestion(picker);
        picker->entry_finished = 1;
        picker->state = kPickerEntry;
        picker->close_request = 1;
      } else {
        picker->keep = 1;
        *picker->changed = 0;
        ReleaseQuestion(picker);
        picker->entry_finished = 1;
        picker->state = kPickerEntry;
        picker->close_request = 1;
      }
      return;
    }

    default: return;
  }
}

}  // namespace lifted
