// The composite panels of the 2D element screens: sprite rows and the row bar that holds them, a
// dialog with its clipped quadrant sprites, the titled box and the canvas panel in it.
#include "lifted/library/strings/routines.h"
#include "lifted/menu/element_menus/parts.h"
#include "lifted/menu/element_menus/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {
namespace {

// Builds and steps the composite elements of the 2D menu screens. A creator allocates the parent,
// makes its parts and stores an update routine in it; that routine then moves the parent through
// its states and copies position, alpha or visibility down to the parts. Endings are asked for
// through close_request: the parent passes the request on or marks parts for removal, waits for a
// fade or a closing box, then stops its own updates. Sprites and rectangles take sixteenths of a
// pixel while texts, boxes, outlines and masks take whole pixels, hence the factor 16 throughout.
constexpr u32 kControllerList = 0;
constexpr u32 kBarList = 1;
constexpr u32 kRowPartsList = 3;
constexpr u32 kPartsList = 5;
// Used as full alpha and also as the plain value of a sprite's colour field.
constexpr i32 kOpaque = 128;
// Added per update while the canvas panel opens, so a part that starts at 0 reaches 128 after
// eight updates.
constexpr i32 kFadeInStep = 16;
constexpr u32 kTextGrey = 210;
constexpr i32 kNoEntry = -1;

// A sprite row: sprites 20 pixels apart at y 24, the text after them at y 32.
constexpr i32 kRowSprites = 3;
// Spaces the sprites and also places the text after the last one: two sprites in a row at x 100
// stand at 100 and 120, and the text begins at 140.
constexpr i32 kRowSpritePitch = 20;
// In sixteenths, 24 * 16, whereas the text's y below is in whole pixels.
constexpr u16 kRowSpriteY = 384;
constexpr i16 kRowTextY = 32;
constexpr u32 kRowTextColour = 0x49DB9;
constexpr u32 kRowDepth = 0xF5240;
constexpr i32 kSlideFrames = 15;
constexpr i8 kRowSettled = 1;
constexpr i8 kRowClosing = 2;
// A row leaves this state for kRowSettled on reaching its target, which is what the row bar waits
// for before it opens its box.
constexpr i8 kRowSliding = 6;

// The row bar ends at x 628; its box stands 4 pixels left of the first row.
constexpr i32 kBarRight = 628;
constexpr i32 kBarBoxGap = 4;
constexpr i32 kBarBoxColour = 0x57D96;
constexpr i32 kBarBoxDepth = 0xF4240;
constexpr i32 kHiddenRowEntry = 11;
// Written by the bar into the box's own state field. It replaces kBoxClosed while the rows move,
// so the rows are arranged once and not again on the next update.
constexpr i8 kBoxArranging = 7;

// The subtractive state: bilinear filtering, (0 - Cs) * As + Cd, colour written and depth not.
constexpr u64 kTex1 = 0x14;
constexpr u64 kAlpha1 = 0x42;
constexpr u64 kTest1 = 0x47;
constexpr u64 kBilinear = 0x60;
// Equal in number to kAlpha1, but this is the value written and that is the register it goes to;
// the two change independently.
constexpr u64 kSubtractBlend = 0x42;
constexpr u64 kColourOnly = 0x31001;

constexpr i32 kQuadrants = 4;
// In sixteenths: 0x1400 is x 320 and 0xE00 below is y 224, the point where the four quadrants
// meet.
constexpr u16 kRightQuadrantX = 0x1400;
constexpr u16 kLowerQuadrantY = 0xE00;
constexpr i32 kQuadrantAlpha = 64;
constexpr u32 kQuadrantDepth = 0xF6955;

// The dialog's parts and their colours.
constexpr i32 kDialogBoxVariant = 5;
constexpr i32 kDialogBoxColour = 0x113455;
// The depths rise from backing to box to text and buttons, with the quadrant sprites above them at
// 0xF6955. A new part has to fit into this order to be drawn over or under the right neighbours.
constexpr i32 kDialogBackingDepth = 0xF6950;
constexpr i32 kDialogBoxDepth = 0xF6951;
constexpr u32 kDialogTextDepth = 0xF6952;
constexpr i32 kLinePitch = 24;
constexpr i32 kGlyphWidth = 12;
constexpr i32 kFirstButtonRow = 50;
// The first index is the button, the second is 1 for the selected colour and 0 for the other.
constexpr u32 kButtonColours[2][2] = {{0x403028, 0xFFA090}, {0x304040, 0x80B4C8}};

// The titled box's bar and title.
constexpr i32 kBarColour = 0x57D96;
constexpr i32 kBarDepth = 0xF4340;
constexpr u32 kTitleDepth = 0xF5240;

// The canvas panel's parts over its 128 x 128 pixels.
constexpr i32 kCanvasInset = 8;
constexpr i32 kCanvasSide = 128;
constexpr i32 kCanvasSpriteRow = 34;
// Four consecutive depths stack the parts: frame square, image, selection frame, cursor.
constexpr u32 kCanvasFrameDepth = 0xF5240;
constexpr u32 kCanvasImageDepth = 0xF5241;
constexpr u32 kCanvasSelectionDepth = 0xF5242;
constexpr u32 kCanvasCursorDepth = 0xF5243;
constexpr u32 kCursorDim = 0x804010;
constexpr u32 kCursorBright = 0xFF8010;
// Adds 2 to the highest colour byte and 1 to the middle one. From kCursorDim, 63 steps give
// 0xFE7F10 and the 64th would pass kCursorBright, so it is held there and the pulse turns.
constexpr u32 kCursorPulseStep = 0x20100;
constexpr i32 kGlideFrames = 12;
constexpr i8 kCanvasActive = 1;
constexpr i8 kCanvasClosing = 2;
constexpr i8 kCanvasClosed = 3;
constexpr i8 kCanvasGliding = 6;

constexpr i8 kFrameOpenState = 1;
constexpr i8 kFrameClosedState = 3;

// The same three writes wherever the subtractive state is set.
void WriteSubtractiveState() {
  MenuGsRegisterWrite(kTex1, kBilinear);
  MenuGsRegisterWrite(kAlpha1, kSubtractBlend);
  MenuGsRegisterWrite(kTest1, kColourOnly);
}

void CopyTemplate(Ptr<Menu2DSprite> sprite, i32 row) {
  CopySpriteTemplate(sprite, SpriteTemplateRow(row));
}

F32 RowWidth(i32 entry) { return ToFloat((SpriteRowTable + entry)->width); }

// Moves the parts in x alone; their y stays as created. The loop may stop at the first null
// because the creator puts the unused slots after the used ones.
void PlaceRowParts(Ptr<Menu2DSpriteRowElement> row) {
  const i32 x = Trunc(row->x);
  for (i32 n = 0; n < kRowSprites; ++n) {
    const Ptr<Menu2DSpriteElement> sprite = row->sprites[n];
    if (!sprite) break;
    // For a row at x 100 the third sprite gets 1600 + 640 = 2240, which is pixel 140.
    sprite->x = static_cast<u16>(16 * x + 16 * kRowSpritePitch * n);
  }
  // The count comes from the table and not from the sprites found, so the text keeps its place
  // even when the sprites have been released.
  const i32 count = (SpriteRowTable + row->entry)->sprite_count;
  if (row->text) row->text->x = static_cast<i16>(kRowSpritePitch * count + x);
}

// Marks the sprites for removal and forgets them at once. A second call finds nulls and does
// nothing, which the closing path of UpdateSpriteRowElement relies on.
void ReleaseRowSprites(Ptr<Menu2DSpriteRowElement> row) {
  for (i32 n = 0; n < kRowSprites; ++n) {
    const Ptr<Menu2DSpriteElement> sprite = row->sprites[n];
    if (!sprite) continue;
    sprite->remove = 1;
    row->sprites[n] = nullptr;
  }
}

Ptr<Menu2DSpriteRowElement> NewRow(i32 entry, F32 target, F32 start) {
  return CreateSpriteRowElement(entry, target, start);
}

// Overwrites the descriptor's fields for the next text, so one local can serve the title and the
// lines in turn. Alpha and fade state start at 0, unlike a row's text, which is created fully
// shown.
void FillDialogText(Ptr<Menu2DHeaderText> text, i32 x, i32 y, Ptr<char> string, u8 font) {
  text->x = static_cast<i16>(x);
  text->y = static_cast<i16>(y);
  text->text = string.As<u8>();
  text->colour = kTextGrey;
  text->alpha = 0;
  text->depth = kDialogTextDepth;
  text->font = font;
  text->fade_state = 0;
}

}  // namespace

// Up to three sprites of the entry's template rows, then its text; the row slides from its start
// to its target in steps of a fifteenth of the way.
Ptr<Menu2DSpriteRowElement> CreateSpriteRowElement::Body(i32 entry, F32 target_x, F32 start_x) {
  // A failed allocation goes back as null. ArrangeRowBar stores that null, and its next pass sees
  // a slot with an entry but no row and tries again.
  const Ptr<Menu2DSpriteRowElement> row =
      AllocMenu2DElement(kControllerList).As<Menu2DSpriteRowElement>();
  if (!row) return row;
  row->update = RoutineOf(UpdateSpriteRowElement);
  row->kind = 0;
  row->target_x = target_x;
  row->x = start_x;
  // Kept in the same narrow type as the bar's entries, since ArrangeRowBar compares the two to
  // decide whether a row can stay.
  row->entry = static_cast<i8>(entry);
  const Ptr<SpriteRowEntry> table_entry = SpriteRowTable + entry;
  const i32 count = table_entry->sprite_count;
  const i32 start = Trunc(start_x);
  const Local<Menu2DSprite> sprite;
  for (i32 n = 0; n < kRowSprites; ++n) {
    if (n >= count) {
      // The null also ends the loops that walk the sprites later, so it must be written for the
      // slots beyond the count.
      row->sprites[n] = nullptr;
      continue;
    }
    CopyTemplate(sprite, table_entry->template_rows[n]);
    sprite->x = static_cast<u16>(16 * start + 16 * kRowSpritePitch * n);
    sprite->y = kRowSpriteY;
    sprite->alpha = kOpaque;
    sprite->colour = kOpaque;
    sprite->depth = kRowDepth;
    sprite->blend_mode = 0;
    row->sprites[n] = CreateMenu2DSprite(kRowPartsList, sprite).As<Menu2DSpriteElement>();
  }
  const Local<Menu2DHeaderText> text;
  text->x = static_cast<i16>(kRowSpritePitch * count + Trunc(row->x));
  text->y = kRowTextY;
  // The string begins at the table entry's own first byte, so the entry's address doubles as the
  // text pointer. The table's layout has to keep the string in front.
  text->text = table_entry.As<u8>();
  text->colour = kRowTextColour;
  text->alpha = kOpaque;
  text->depth = kRowDepth;
  text->font = 1;
  text->fade_state = kMenu2DShown;
  row->text = CreateMenu2DHeaderText(kRowPartsList, text).As<Menu2DHeaderTextElement>();
  row->close_request = 0;
  // Exact comparison of floats is enough here: a row made at rest is given the same value twice,
  // and an arriving row has its target assigned to x.
  if (row->target_x == row->x) {
    row->row_state = kRowSettled;
    row->step = 0.0f;
  } else {
    row->row_state = kRowSliding;
    // From 628 to 478 the step is -150 / 15 = -10, and the row arrives on its fifteenth update.
    row->step = (row->target_x - row->x) / ToFloat(kSlideFrames);
  }
  return row;
}

// The parts show while the row does; a closing row goes once its text has faded out.
void UpdateSpriteRowElement::Body(Ptr<Menu2DSpriteRowElement> row) {
  const Ptr<Menu2DHeaderTextElement> text = row->text;
  // Runs before the state is looked at, so hiding a row hides its parts in whatever state it is.
  if (text) text->visible = row->visible;
  for (i32 n = 0; n < kRowSprites; ++n) {
    const Ptr<Menu2DSpriteElement> sprite = row->sprites[n];
    if (!sprite) break;
    sprite->visible = row->visible;
  }
  // Done once, on the first update after the request: the sprites go immediately while the text
  // starts to fade. The state test keeps later updates from lowering the text's depth again.
  if (row->close_request != 0 && row->row_state != kRowClosing) {
    ReleaseRowSprites(row);
    if (text) {
      text->close_request = 1;
      // One step lower, so the fading text no longer shares a depth with the row that may be
      // sliding into its slot.
      text->depth = text->depth - 1;
    }
    row->row_state = kRowClosing;
  }
  // Entered in the same update as the request. The row stays alive until the text's alpha reads 0,
  // because it is the row that marks the text for removal.
  if (row->row_state == kRowClosing) {
    // Without a text there is nothing to wait for.
    if (text && text->alpha != 0) return;
    ReleaseRowSprites(row);
    if (text) {
      text->remove = 1;
      row->text = nullptr;
    }
    row->remove = 1;
    return;
  }
  if (row->row_state == kRowSettled) {
    // A resting row starts moving as soon as its target differs. ArrangeRowBar therefore needs to
    // change target_x alone; the step is derived here and the first move made in the same update.
    if (row->target_x == row->x) return;
    row->row_state = kRowSliding;
    row->step = (row->target_x - row->x) / ToFloat(kSlideFrames);
  } else if (row->row_state != kRowSliding) {
    return;
  }
  const F32 step = row->step;
  row->x = row->x + step;
  // The sign of the step tells which side the target is on. With step -10, x 480 and target 478,
  // the move gives 470, which counts as arrived, and x is set to 478.
  const bool arrived = step >= 0.0f ? row->x >= row->target_x : row->target_x >= row->x;
  if (arrived) {
    row->x = row->target_x;
    row->row_state = kRowSettled;
    row->step = 0.0f;
  }
  PlaceRowParts(row);
}

// The element parameter is there to fit the routine signature and is not read.
void SetSubtractiveDrawState::Body(Ptr<Menu2DElement>) { WriteSubtractiveState(); }

// The last sprite puts the GS state back after the group has been drawn.
Ptr<Menu2DQuadrantGroup> CreateClippedQuadrantGroup::Body(Ptr<Menu2DBoxRect> rect) {
  const Ptr<Menu2DQuadrantGroup> group = AllocMenu2DElement(kPartsList).As<Menu2DQuadrantGroup>();
  if (!group) return group;
  group->kind = 0;
  group->update = RoutineOf(ClippedQuadrantGroupRoutine);
  group->close_request = 0;
  // Keeps the pointer, not a copy, so the clip can follow a rectangle that changes. The rectangle
  // has to live until the group has been asked to close.
  group->rect = rect;
  const Local<Menu2DSprite> sprite;
  for (i32 n = 0; n < kQuadrants; ++n) {
    LoopHead();
    // Quadrant n uses template row n + 1. The order runs down the left side and then the right: 0
    // upper left, 1 lower left, 2 upper right, 3 lower right.
    CopyTemplate(sprite, n + 1);
    sprite->x = n > 1 ? kRightQuadrantX : 0;
    sprite->y = (n & 1) ? kLowerQuadrantY : 0;
    sprite->alpha = kQuadrantAlpha;
    sprite->colour = kOpaque;
    sprite->depth = kQuadrantDepth;
    sprite->blend_mode = 0;
    group->sprites[n] = CreateMenu2DSprite(kPartsList, sprite).As<Menu2DSpriteElement>();
  }
  // The restore hangs on the sprite made last; if another sprite is added to the group after it,
  // the hook has to move there.
  const Ptr<Menu2DSpriteElement> last = group->sprites[kQuadrants - 1];
  if (last) last->post = Menu2DElementRoutine(MenuGsStateRestore.pc);
  return group;
}

// The scissor follows the rectangle, whose y is halved for the field.
void ClippedQuadrantGroupRoutine::Body(Ptr<Menu2DQuadrantGroup> group) {
  // Tested before the rectangle is read, since the dialog releases the window that holds it in the
  // same update as it sets this request.
  if (group->close_request != 0) {
    for (i32 n = 0; n < kQuadrants; ++n) {
      const Ptr<Menu2DSpriteElement> sprite = group->sprites[n];
      if (!sprite) continue;
      sprite->remove = 1;
      group->sprites[n] = nullptr;
    }
    group->remove = 1;
    return;
  }
  const Ptr<Menu2DBoxRect> rect = group->rect;
  const i64 x0 = Trunc(rect->x0);
  const i64 y0 = Trunc(rect->y0);
  const i64 x1 = Trunc(rect->x1);
  const i64 y1 = Trunc(rect->y1);
  WriteSubtractiveState();
  // Packs left, right, top and bottom into 16-bit fields from the lowest bits up. A rectangle from
  // (100, 80) to (300, 200) gives 100, 300, 40 and 100. The coordinates must not be negative:
  // widened to 64 bits, a negative one would fill the fields above its own.
  const u64 scissor = static_cast<u64>(x0) | static_cast<u64>(x1) << 16 |
                      static_cast<u64>(y0 >> 1) << 32 | static_cast<u64>(y1 >> 1) << 48;
  // The same clip goes to the scissor register named by either display buffer's packet, so it does
  // not matter which of the two is being drawn.
  MenuGsRegisterWrite(MenuDisplayBuffers->packets[0]->draw->scissor->reg, scissor);
  MenuGsRegisterWrite(MenuDisplayBuffers->packets[1]->draw->scissor->reg, scissor);
}

// Rows made at rest for the layout, then the box, hidden; most layouts then ask for their list.
Ptr<Menu2DRowBar> CreateRowBarElement::Body(i32 layout) {
  const Ptr<Menu2DRowBar> bar = AllocMenu2DElement(kControllerList).As<Menu2DRowBar>();
  const Local<Menu2DBoxRect> rect;
  // A working copy, so that the left edge can be changed below without touching the shared
  // rectangle.
  MoveRecord<Menu2DBoxRect>(rect, RowBarWindowRect);
  if (!bar) return bar;
  bar->kind = 0;
  bar->update = RoutineOf(UpdateRowBarElement);
  // An entry and the x where its row rests. The slot number matters too, because ArrangeRowBar
  // later compares old and new entries slot by slot.
  struct Slot {
    i8 entry;
    F32 x;
  };
  const auto fill = [bar](std::initializer_list<Slot> slots) {
    i32 n = 0;
    for (const Slot& slot : slots) {
      // Start and target are the same, so the row is created settled and the parts do not slide.
      bar->rows[n] = slot.entry == kNoEntry ? Ptr<Menu2DSpriteRowElement>()
                                            : NewRow(slot.entry, slot.x, slot.x);
      bar->entries[n] = slot.entry;
      ++n;
    }
  };
  const F32 none = 0.0f;
  if (layout == 0 || layout == 1) {
    // In layout 0 the list set below is 6, 0, 3 and two empty slots. Slots 1 and 2 then keep their
    // rows, slot 0 gains one and the row of entry 12 in slot 4 closes.
    fill({{kNoEntry, none}, {0, 324.0f}, {3, 420.0f}, {kNoEntry, none}, {12, 484.0f}});
  } else if (layout == 3) {
    fill(
        {{kNoEntry, none}, {kNoEntry, none}, {kNoEntry, none}, {kNoEntry, none}, {kNoEntry, none}});
  } else {
    fill({{kNoEntry, none}, {kNoEntry, none}, {0, 468.0f}, {3, 564.0f}, {kNoEntry, none}});
  }
  // The box's left edge moves to 16 for the layouts from 2 up; its right edge is set later, from
  // the first row.
  if (layout >= 2) rect->x0 = 16.0f;
  const Ptr<Menu2DBoxElement> box =
      CreateMenu2DBox(kControllerList, 0, 0, rect, kBarBoxColour, kBarBoxDepth, 0);
  bar->box = box;
  // Stays hidden until UpdateRowBarElement opens it beside a settled row.
  if (box) box->visible = 0;
  // Layout 2 matches none of these cases and keeps the entries stored by fill.
  if (layout == 1) {
    SetRowBarEntries(bar, kNoEntry, kNoEntry, 0, 3, kNoEntry);
  } else if (layout == 0) {
    SetRowBarEntries(bar, 6, 0, 3, kNoEntry, kNoEntry);
  } else if (layout == 3) {
    SetRowBarEntries(bar, kNoEntry, kNoEntry, 10, kNoEntry, kNoEntry);
  }
  bar->close_request = 0;
  return bar;
}

// The new list shows once the box has closed and opened again.
void SetRowBarEntries::Body(Ptr<Menu2DRowBar> bar, i32 first, i32 second, i32 third, i32 fourth,
                            i32 fifth) {
  // Narrowing leaves -1 as -1, so kNoEntry still compares equal in the stored form.
  bar->entries[0] = static_cast<i8>(first);
  bar->entries[1] = static_cast<i8>(second);
  bar->entries[2] = static_cast<i8>(third);
  bar->entries[3] = static_cast<i8>(fourth);
  bar->entries[4] = static_cast<i8>(fifth);
  // The rows are not touched yet. State 0 makes UpdateRowBarElement watch the box again, and it
  // calls ArrangeRowBar when the box reads closed.
  if (bar->box) CloseMenu2DBox(bar->box);
  bar->frame_state = 0;
}

// The rows packed from the left so that the last ends at 628; a kept row slides to its place and
// a new one slides in from the right edge.
void ArrangeRowBar::Body(Ptr<Menu2DRowBar> bar) {
  const F32 right = ToFloat(kBarRight);
  // The first pass subtracts the widths to find the left end, the second walks right from there.
  // Rows 96 and 64 wide start at 628 - 160 = 468 and at 564, and the last ends at 628.
  F32 x = right;
  for (i32 n = 0; n < kRowBarSlots; ++n) {
    const i8 entry = bar->entries[n];
    if (entry != kNoEntry) x = x - RowWidth(entry);
  }
  for (i32 n = 0; n < kRowBarSlots; ++n) {
    LoopHead();
    const i8 entry = bar->entries[n];
    const Ptr<Menu2DSpriteRowElement> row = bar->rows[n];
    if (!row && entry == kNoEntry) continue;
    // The bar lets go of the row straight away; the row finishes its fade and removes itself
    // through its own update routine.
    if (row && entry == kNoEntry) {
      row->close_request = 1;
      bar->rows[n] = nullptr;
      continue;
    }
    // The row is reused with a new target; if that equals its present x, its update leaves it
    // resting.
    if (row && row->entry == entry) {
      row->target_x = x;
      x = x + RowWidth(entry);
      continue;
    }
    // Made before the old row is asked to close, so for a while the old text fades as the new row
    // slides in from 628.
    const Ptr<Menu2DSpriteRowElement> made = NewRow(entry, x, right);
    bar->rows[n] = made;
    if (row) row->close_request = 1;
    // A hidden row still takes its width in the packing; its first update passes the flag on to
    // the sprites and the text.
    if (made && made->entry == kHiddenRowEntry) made->visible = 0;
    x = x + RowWidth(entry);
  }
}

// Follows the box: closed, the rows are arranged; while they move the box waits; once the first
// row rests the box opens beside it.
void UpdateRowBarElement::Body(Ptr<Menu2DRowBar> bar) {
  const Ptr<Menu2DBoxElement> box = bar->box;
  // Once the box stands open the bar does nothing but wait for a close request; state 0 then
  // returns it to watching the box.
  if (bar->frame_state == 1) {
    if (bar->close_request != 0) {
      if (box) CloseMenu2DBox(box);
      bar->frame_state = 0;
    }
    return;
  }
  if (!box) return;
  const i8 state = box->box_state;
  if (state == kBoxClosed) {
    // A closed box means one of two things: a new list is due, or the bar is to end. The request
    // tells them apart.
    if (bar->close_request == 0) {
      ArrangeRowBar(bar);
      box->box_state = kBoxArranging;
    } else {
      // The end state, with no further updates; the box and the rows are left as they are here.
      bar->frame_state = 3;
      bar->update = nullptr;
    }
  } else if (state == kBoxStanding) {
    bar->frame_state = 1;
  } else if (state == kBoxArranging) {
    // With every slot empty there is no row to wait for.
    for (i32 n = 0; n < kRowBarSlots; ++n) {
      // Returns at the first occupied slot, so it is the leftmost row that decides; rows further
      // right may still be sliding when the box opens. With that row at 468 the box's right edge
      // becomes 464.
      const Ptr<Menu2DSpriteRowElement> row = bar->rows[n];
      if (!row) continue;
      if (row->row_state != kRowSettled) return;
      box->target->x1 = row->target_x - ToFloat(kBarBoxGap);
      OpenMenu2DBox(box);
      box->visible = 1;
      return;
    }
  }
}

// The window with its backing, the title, the lines, the buttons and the quadrant sprites over
// the window.
Ptr<Menu2DDialogElement> CreateMenu2DDialogElement::Body(Ptr<Menu2DBoxRect> rect, i32 line_count,
                                                         Ptr<Menu2DDialogLine> lines,
                                                         i32 selection) {
  const Ptr<Menu2DDialogElement> dialog =
      AllocMenu2DElement(kControllerList).As<Menu2DDialogElement>();
  if (!dialog) return dialog;
  dialog->kind = 0;
  dialog->update = RoutineOf(Menu2DDialogRoutine);
  const Local<Menu2DBoxRect> inner;
  // The inset is applied to a copy, because the caller's rectangle is still needed for the text
  // and button positions.
  VectorCopy(inner, rect);
  // A selection of -1 asks for a dialog without buttons. Stored as a byte further down it becomes
  // 255, which matches neither button.
  dialog->has_buttons = selection == -1 ? 0 : 1;
  inner->x0 = inner->x0 + 8.0f;
  inner->y0 = inner->y0 + 8.0f;
  inner->x1 = inner->x1 - 8.0f;
  // With buttons the window ends 40 above the dialog's bottom instead of 8, which leaves a strip
  // of 32 for them.
  const F32 bottom_inset = dialog->has_buttons != 0 ? F32(40.0f) : F32(8.0f);
  inner->y1 = inner->y1 - bottom_inset;
  const Ptr<Menu2DBoxElement> window = CreateMenu2DBox(kPartsList, 0, kDialogBoxVariant, inner,
                                                       kDialogBoxColour, kDialogBoxDepth, 0);
  dialog->window = window;
  if (window) OpenMenu2DBox(window);

  // The corners are not set here: Menu2DDialogRoutine works them out from the window, and alpha 0
  // keeps the rectangle unseen until then.
  const Local<Menu2DRect> backing;
  backing->gradient = 0;
  backing->alpha = 0;
  backing->depth = kDialogBackingDepth;
  backing->colour = 0;
  const Ptr<Menu2DRectElement> panel =
      CreateMenu2DRect(kPartsList, backing).As<Menu2DRectElement>();
  if (panel) {
    panel->post = Menu2DElementRoutine(MenuBlendAdditive.pc);
    panel->update = Menu2DElementRoutine(MenuBlendNormal.pc);
  }
  dialog->backing = panel;

  const i32 left = Trunc(rect->x0);
  const i32 top = Trunc(rect->y0);
  const Local<Menu2DHeaderText> text;
  FillDialogText(text, left + 16, top + 12, DialogTitleRecord, 1);
  dialog->title = CreateMenu2DHeaderText(kPartsList, text).As<Menu2DHeaderTextElement>();
  for (i32 n = 0; n < kDialogLines; ++n) {
    LoopHead();
    // Unused slots are nulled, and lines beyond kDialogLines get no text since the loop ends
    // there.
    if (n >= line_count) {
      dialog->lines[n] = nullptr;
      continue;
    }
    const Ptr<Menu2DDialogLine> line = lines + n;
    const Ptr<char> string = line->text;
    // A dialog 400 wide with 20 glyphs of 12 gives (400 - 240) / 2 = 80. Either way x is relative
    // to the dialog's left edge, which is added in the next call.
    i32 x = line->x;
    // A line of -1 is centred: half of what its glyphs leave of the dialog's width.
    if (x == -1) x = (Trunc(rect->x1) - Trunc(rect->x0) - kGlyphWidth * StringLength(string)) >> 1;
    FillDialogText(text, x + left, top + 28 + kLinePitch * n, string, 4);
    dialog->lines[n] = CreateMenu2DHeaderText(kPartsList, text).As<Menu2DHeaderTextElement>();
  }
  if (dialog->has_buttons == 1) {
    const Local<Menu2DSprite> button;
    CopyTemplate(button, kFirstButtonRow);
    button->x = static_cast<u16>((left + 48) * 16);
    button->y = static_cast<u16>((Trunc(rect->y1) - 32) * 16);
    button->alpha = 0;
    button->colour = kButtonColours[0][selection == 0 ? 1 : 0];
    button->depth = kDialogTextDepth;
    button->blend_mode = 0;
    dialog->buttons[0] = CreateMenu2DSprite(kPartsList, button).As<Menu2DSpriteElement>();
    // The second button changes x and colour alone. Its y, alpha, depth and blend mode carry over
    // from the first, so the template copy must leave those fields as they are.
    CopyTemplate(button, kFirstButtonRow + 1);
    button->x = static_cast<u16>((Trunc(rect->x1) - 168) * 16);
    button->colour = kButtonColours[1][selection == 0 ? 0 : 1];
    dialog->buttons[1] = CreateMenu2DSprite(kPartsList, button).As<Menu2DSpriteElement>();
  } else {
    dialog->buttons[0] = nullptr;
    dialog->buttons[1] = nullptr;
  }
  // Takes the window's live rectangle, so the quadrants are clipped to the part of the window that
  // is open at the moment.
  dialog->group = CreateClippedQuadrantGroup(window->rect);
  dialog->pulse_step = DialogPulseStep;
  dialog->pulse = 128.0f;
  dialog->selection = static_cast<u8>(selection);
  dialog->line_count = static_cast<u8>(line_count);
  dialog->dialog_state = 0;
  dialog->pulse_falling = 0;
  dialog->close_request = 0;
  return dialog;
}

// The backing and the buttons follow the window; the selected button pulses.
void Menu2DDialogRoutine::Body(Ptr<Menu2DDialogElement> dialog) {
  const Ptr<Menu2DBoxElement> window = dialog->window;
  const Ptr<Menu2DRectElement> backing = dialog->backing;
  // Read from the current rectangle, not the final one, so the backing grows and shrinks with the
  // window.
  const i32 x0 = Trunc(window->rect->x0);
  const i32 y0 = Trunc(window->rect->y0);
  const i32 x1 = Trunc(window->rect->x1);
  const i32 y1 = Trunc(window->rect->y1);
  if (backing) {
    // 128 is 8 pixels, the inset taken off at creation; has_buttons adds 32 more below. For a
    // dialog ending at y 300 with buttons, the open window ends at 260 and the backing at 260 + 32
    // + 8 = 300.
    backing->x0 = x0 * 16 - 128;
    backing->x1 = x1 * 16 + 128;
    backing->y0 = y0 * 16 - 128;
    backing->y1 = y1 * 16 + dialog->has_buttons * 512 + 128;
    backing->alpha = window->alpha / 2;
  }
  const bool buttons = dialog->has_buttons == 1;
  if (buttons) {
    for (i32 n = 0; n < 2; ++n) {
      const Ptr<Menu2DSpriteElement> button = dialog->buttons[n];
      if (!button) continue;
      // Gives both buttons the window's alpha first; in state 1 the selected one is overwritten
      // with the pulse further down, so this order has to stay.
      button->alpha = window->alpha;
      button->colour = kButtonColours[n][dialog->selection == n ? 1 : 0];
    }
  }
  // The pulse runs back and forth between 128 and 255 in every state, and is held at either end
  // when a step would pass it. It reaches a button in state 1.
  if (dialog->pulse_falling != 0) {
    const F32 pulse = dialog->pulse - dialog->pulse_step;
    if (pulse > 128.0f) {
      dialog->pulse = pulse;
    } else {
      dialog->pulse = 128.0f;
      dialog->pulse_falling = 0;
    }
  } else {
    const F32 pulse = dialog->pulse + dialog->pulse_step;
    if (pulse < 255.0f) {
      dialog->pulse = pulse;
    } else {
      dialog->pulse = 255.0f;
      dialog->pulse_falling = 1;
    }
  }
  const i8 state = dialog->dialog_state;
  if (state == 0) {
    if (window->box_state == kBoxStanding) dialog->dialog_state = 1;
  } else if (state == 1) {
    // The title and the lines get requests of their own, while the backing and the buttons need
    // none because their alpha is copied from the window as it closes.
    if (dialog->close_request != 0) {
      if (window) CloseMenu2DBox(window);
      if (dialog->title) dialog->title->close_request = 1;
      // Only the eight slots there are.
      for (i32 n = 0; n < static_cast<i8>(dialog->line_count.Load()) && n < kDialogLines; ++n) {
        const Ptr<Menu2DHeaderTextElement> line = dialog->lines[n];
        if (line) line->close_request = 1;
      }
      dialog->dialog_state = 2;
    }
    const u8 selected = dialog->selection;
    if (buttons && selected < 2) {
      const Ptr<Menu2DSpriteElement> button = dialog->buttons[selected];
      if (button) button->alpha = Trunc(dialog->pulse);
    }
  } else if (state == 2) {
    if (window->box_state != kBoxClosed) return;
    dialog->dialog_state = 3;
    dialog->update = nullptr;
    // The request is read again at the end: if it has been taken back while the window closed, the
    // dialog finishes but keeps its parts.
    if (dialog->close_request == 0) return;
    ReleasePart(dialog->window);
    ReleasePart(dialog->backing);
    for (i32 n = 0; n < 2; ++n) {
      const Ptr<Menu2DSpriteElement> button = dialog->buttons[n];
      if (!button) continue;
      button->remove = 1;
      dialog->buttons[n] = nullptr;
    }
    // The group is told to close rather than released, so that its own update can first mark its
    // four sprites for removal.
    if (dialog->group) dialog->group->close_request = 1;
    dialog->group = nullptr;
  }
}

// A popup frame opening from a strip, a title bar across its top edge and a title on the bar.
Ptr<Menu2DTitledBox> CreateTitledBox::Body(Ptr<Menu2DBoxRect> rect, Ptr<Menu2DBoxRect> bar_rect,
                                           Ptr<char> title) {
  const Ptr<Menu2DTitledBox> titled = AllocMenu2DElement(kControllerList).As<Menu2DTitledBox>();
  if (!titled) return titled;
  titled->kind = 0;
  titled->update = RoutineOf(TitledBoxOpening);
  const Ptr<Menu2DPopupFrame> frame = CreateMenu2DPopupBox(0, rect, 1).As<Menu2DPopupFrame>();
  titled->frame = frame;
  const Ptr<Menu2DBoxElement> bar =
      CreateMenu2DBox(kBarList, 0, 2, bar_rect, kBarColour, kBarDepth, 0);
  titled->bar = bar;
  F32 bar_top = 0.0f;
  if (bar) {
    // Copies the frame's present rectangle, which is still the opening strip, and then derives the
    // bar's height from its top edge: a frame top of 100 gives a bar from 84 to 116.
    VectorCopy(bar->rect, frame->rect);
    bar->alpha = 0;
    bar_top = bar->rect->y0 - 16.0f;
    bar->rect->y0 = bar_top;
    bar->rect->y1 = bar_top + 32.0f;
  }
  const Local<Menu2DHeaderText> text;
  // The title's x is fixed here from the bar's rectangle; SyncTitledBoxParts later writes its y.
  text->x = static_cast<i16>(Trunc(bar_rect->x0) + 8);
  text->y = static_cast<i16>(Trunc(bar_top) + 4);
  text->text = title.As<u8>();
  text->colour = kTextGrey;
  text->alpha = 0;
  text->depth = kTitleDepth;
  text->font = 1;
  text->fade_state = 0;
  titled->title = CreateMenu2DHeaderText(kBarList, text).As<Menu2DHeaderTextElement>();
  // 0 is opening, 1 shown, 2 closing and 3 closed. The canvas panel polls this field, waiting for
  // 1 to become active and for 3 to release its parts.
  titled->box_state = 0;
  titled->close_request = 0;
  return titled;
}

// The bar is as wide as the frame and reaches 16 above and below its top edge; the title sits 4
// below the bar's top; the bar fades with the frame.
void SyncTitledBoxParts::Body(Ptr<Menu2DTitledBox> titled) {
  const Ptr<Menu2DPopupFrame> frame = titled->frame;
  const Ptr<Menu2DBoxElement> bar = titled->bar;
  const Ptr<Menu2DHeaderTextElement> title = titled->title;
  if (!bar || !frame) return;
  // The whole rectangle is copied first, so the width follows the frame; the two y values are then
  // replaced. The opening, shown and closing routines call this after the frame may have changed.
  VectorCopy(bar->rect, frame->rect);
  const F32 top = bar->rect->y0 - 16.0f;
  bar->rect->y0 = top;
  bar->rect->y1 = top + 32.0f;
  if (title) title->y = static_cast<i16>(Trunc(top + 4.0f));
  bar->alpha = Trunc(frame->alpha);
}

void TitledBoxOpening::Body(Ptr<Menu2DTitledBox> titled) {
  if (titled->box_state != 0) return;
  SyncTitledBoxParts(titled);
  if (titled->frame->frame_state != kFrameOpenState) return;
  titled->box_state = 1;
  titled->update = RoutineOf(TitledBoxShown);
  // The position is the bar's corner, 16 above the frame's. From here on x and y are the input:
  // whoever writes them moves the box.
  titled->y = static_cast<u16>(Trunc(titled->bar->rect->y0));
  titled->x = static_cast<u16>(Trunc(titled->bar->rect->x0));
}

// The frame stands at the position, keeping the size of its full rectangle.
void TitledBoxShown::Body(Ptr<Menu2DTitledBox> titled) {
  const Ptr<Menu2DPopupFrame> frame = titled->frame;
  // The request hands over to TitledBoxClosing from the next update; the frame is still placed
  // once more below.
  if (titled->close_request != 0) {
    frame->close_request = 1;
    titled->box_state = 2;
    if (titled->title) titled->title->close_request = 1;
    titled->update = RoutineOf(TitledBoxClosing);
  }
  // Stored unsigned but read as signed, so a box partly off the left or top edge keeps its place:
  // 0xFFF0 reads as -16. The 16 added to y leads from the bar's top back to the frame's.
  frame->rect->x0 = ToFloat(static_cast<i16>(titled->x.Load()));
  frame->rect->y0 = ToFloat(static_cast<i16>(titled->y.Load())) + 16.0f;
  // With a full rectangle from 100 to 300 and x at 40, the right edge is 40 + 300 - 100 = 240.
  frame->rect->x1 = (frame->rect->x0 + frame->target->x1) - frame->target->x0;
  frame->rect->y1 = (frame->rect->y0 + frame->target->y1) - frame->target->y0;
  SyncTitledBoxParts(titled);
}

// The title goes by itself once faded out.
void TitledBoxClosing::Body(Ptr<Menu2DTitledBox> titled) {
  if (titled->box_state != 2) return;
  SyncTitledBoxParts(titled);
  if (titled->frame->frame_state != kFrameClosedState) return;
  ReleasePart(titled->frame);
  ReleasePart(titled->bar);
  // The element itself stays, with state 3 to be seen; for the canvas panel, FadeOutNavigator sees
  // it and releases the box.
  titled->box_state = 3;
  titled->update = nullptr;
}

// In a titled box: a frame square behind the image, the image, the selection frame, the cursor and
// the mask, all over the same 128 x 128 pixels.
Ptr<Menu2DCanvasPanel> CreateCanvasPanel::Body(Ptr<Menu2DImageEditorPanel> owner,
                                               Ptr<i32> selection, Ptr<i32> cursor_x,
                                               Ptr<i32> cursor_y) {
  const Local<Menu2DBoxRect[2]> layout;
  MoveBlock(layout, CanvasPanelLayout, 2 * SizeOf<Menu2DBoxRect>());
  const Ptr<Menu2DCanvasPanel> panel = AllocMenu2DElement(kControllerList).As<Menu2DCanvasPanel>();
  if (!panel) return panel;
  panel->kind = 0;
  panel->mask_view[0] = 0;
  panel->mask_view[1] = 0;
  panel->update = RoutineOf(CanvasPanelOpening);
  panel->mask_view[3] = kCanvasSide;
  panel->mask_view[2] = kCanvasSide;
  const Ptr<Menu2DBoxRect> box_rect = layout;
  const Ptr<Menu2DBoxRect> bar_rect = layout + 1;
  panel->titled = CreateTitledBox(box_rect, bar_rect, CanvasPanelTitle);
  panel->owner = owner;
  // The three pointers are kept and read again on later updates, so the caller changes the
  // selection and the cursor by writing its own values, which must outlive the panel. The
  // selection is x, y, width and height.
  panel->selection_rect = selection;
  panel->cursor_x = cursor_x;
  panel->cursor_y = cursor_y;
  const i32 left = Trunc(box_rect->x0);
  const i32 top = Trunc(box_rect->y0);

  const Local<Menu2DRect> rect;
  // With left at 100 the square runs from 108 * 16 = 1728 to 236 * 16 = 3776.
  rect->x0 = (left + kCanvasInset) * 16;
  rect->y0 = (top + kCanvasInset) * 16;
  rect->x1 = (left + kCanvasInset + kCanvasSide) * 16;
  rect->y1 = (top + kCanvasInset + kCanvasSide) * 16;
  rect->gradient = 0;
  rect->alpha = 0;
  rect->colour = 0;
  rect->depth = kCanvasFrameDepth;
  panel->frame_rect = CreateMenu2DRect(kPartsList, rect).As<Menu2DRectElement>();

  const Local<Menu2DSprite> sprite;
  CopyTemplate(sprite, kCanvasSpriteRow);
  // 128 is the inset of 8 pixels in sixteenths, which lays the image exactly on the frame square.
  sprite->x = static_cast<u16>(left * 16 + 128);
  sprite->y = static_cast<u16>(top * 16 + 128);
  sprite->alpha = 0;
  sprite->colour = kOpaque;
  sprite->depth = kCanvasImageDepth;
  sprite->blend_mode = 0;
  panel->image = CreateMenu2DSprite(kPartsList, sprite).As<Menu2DSpriteElement>();

  const Local<Menu2DOutlineDesc> frame;
  // Whole pixels here, unlike the rectangles and sprites around it.
  const i32 frame_x = left + selection[0] + kCanvasInset;
  const i32 frame_y = top + selection[1] + kCanvasInset;
  frame->x0 = frame_x;
  frame->y0 = frame_y;
  frame->x1 = frame_x + selection[2];
  frame->y1 = frame_y + selection[3];
  frame->shade = 255;
  frame->alpha = 0;
  frame->depth = kCanvasSelectionDepth;
  panel->selection = CreateMenu2DElementK8(kPartsList, frame.As<u64>()).As<Menu2DOutlineElement>();
  // The first active update steps below kCursorDim, is held there and turns the pulse upward, so
  // starting on the falling side is harmless.
  panel->pulse_rising = 0;
  panel->cursor_colour = kCursorDim;

  // The cursor is one pixel; its descriptor is the frame square's, rewritten.
  const i32 cursor_left = (left + *cursor_x + kCanvasInset) * 16;
  const i32 cursor_top = (top + *cursor_y + kCanvasInset) * 16;
  rect->x0 = cursor_left;
  rect->y0 = cursor_top;
  rect->x1 = cursor_left + 16;
  rect->y1 = cursor_top + 16;
  rect->gradient = 0;
  rect->alpha = 0;
  rect->colour = panel->cursor_colour;
  rect->depth = kCanvasCursorDepth;
  panel->cursor = CreateMenu2DRect(kPartsList, rect).As<Menu2DRectElement>();
  panel->mask =
      CreateMenu2DMaskElement(kPartsList, Menu2DMaskPtr, panel->mask_view, left + kCanvasInset,
                              top + kCanvasInset, kCanvasSide, kCanvasSide, 1, 1)
          .As<Menu2DMaskElement>();
  panel->close_request = 0;
  panel->panel_state = 0;
  // The panel's position is the bar's corner, the same point the titled box uses for its x and y.
  // Equal target and position mean that no glide is pending.
  const i16 x = static_cast<i16>(Trunc(bar_rect->x0));
  const i16 y = static_cast<i16>(Trunc(bar_rect->y0));
  panel->target_x = x;
  panel->x = x;
  panel->target_y = y;
  panel->y = y;
  return panel;
}

// Over twelve frames, the steps truncated toward zero.
void MoveCanvasPanel::Body(Ptr<Menu2DCanvasPanel> panel, i32 dx, i32 dy) {
  // The distance counts from where the panel is now, not from an earlier target. Call it once
  // CanvasPanelActive is running, since the end of the opening writes kCanvasActive over the glide
  // state.
  const i16 x = panel->x;
  const i16 y = panel->y;
  const i16 target_x = static_cast<i16>(x + dx);
  const i16 target_y = static_cast<i16>(y + dy);
  panel->target_x = target_x;
  panel->target_y = target_y;
  // A dx of 120 gives steps of 10 and arrives on the twelfth update; 30 gives steps of 2 and takes
  // fifteen.
  panel->step_x = static_cast<i16>((target_x - x) / kGlideFrames);
  panel->step_y = static_cast<i16>((target_y - y) / kGlideFrames);
  panel->panel_state = kCanvasGliding;
}

void CanvasPanelOpening::Body(Ptr<Menu2DCanvasPanel> panel) {
  const Ptr<Menu2DRectElement> frame = panel->frame_rect;
  const Ptr<Menu2DSpriteElement> image = panel->image;
  const Ptr<Menu2DOutlineElement> selection = panel->selection;
  const Ptr<Menu2DRectElement> cursor = panel->cursor;
  frame->alpha = frame->alpha + kFadeInStep;
  image->alpha = image->alpha + kFadeInStep;
  selection->alpha = selection->alpha + kFadeInStep;
  cursor->alpha = cursor->alpha + kFadeInStep;
  // The sums above have no upper limit; alpha is settled at 128 once the titled box is open,
  // however many updates that took.
  if (panel->titled->box_state != 1) return;
  frame->alpha = kOpaque;
  image->alpha = kOpaque;
  selection->alpha = kOpaque;
  cursor->alpha = kOpaque;
  panel->panel_state = kCanvasActive;
  panel->update = RoutineOf(CanvasPanelActive);
}

// A glide step, the cursor's pulse, and the selection frame and cursor over the image.
void CanvasPanelActive::Body(Ptr<Menu2DCanvasPanel> panel) {
  const Ptr<Menu2DTitledBox> titled = panel->titled;
  const Ptr<Menu2DRectElement> frame = panel->frame_rect;
  const Ptr<Menu2DSpriteElement> image = panel->image;
  const Ptr<Menu2DOutlineElement> selection = panel->selection;
  const Ptr<Menu2DRectElement> cursor = panel->cursor;
  const Ptr<Menu2DMaskElement> mask = panel->mask;
  if (panel->close_request != 0) {
    titled->close_request = 1;
    // Set before the glide test below, so a glide under way stops where it is. The rest of this
    // update still runs, and fading starts with the next one.
    panel->panel_state = kCanvasClosing;
    panel->update = RoutineOf(FadeOutNavigator);
  }
  if (panel->panel_state == kCanvasGliding) {
    // Holds the move at the target, judged by the direction of the step: from 95 with step 10 and
    // target 100, the sum 105 becomes 100.
    const auto glide = [](i16 position, i16 step, i16 target) {
      const i16 moved = static_cast<i16>(position + step);
      if (step < 0 && moved < target) return target;
      if (step >= 0 && target < moved) return target;
      return moved;
    };
    panel->x = glide(panel->x, panel->step_x, panel->target_x);
    panel->y = glide(panel->y, panel->step_y, panel->target_y);
    // Passes the position to the titled box, whose own update moves the frame, the bar and the
    // title's y.
    titled->x = static_cast<u16>(panel->x.Load());
    titled->y = static_cast<u16>(panel->y.Load());
    const i32 x = panel->x;
    const i32 y = panel->y;
    // The image lies 8 right of and 24 below the panel's position: 16 from the bar's top to the
    // box's, then the inset of 8. In sixteenths that is 128 and 384, and 2048 more for the far
    // edges.
    frame->x0 = x * 16 + 128;
    image->x = static_cast<u16>(x * 16 + 128);
    frame->x1 = x * 16 + 2176;
    frame->y0 = y * 16 + 384;
    frame->y1 = y * 16 + 2432;
    image->y = static_cast<u16>(y * 16 + 384);
    mask->x = x + 8;
    mask->y = y + 24;
    // Compares x and y as one pair, so the glide ends when both have arrived.
    if (panel->target_xy == panel->position_xy) panel->panel_state = kCanvasActive;
  }
  if (panel->pulse_rising != 0) {
    const u32 colour = panel->cursor_colour + kCursorPulseStep;
    if (colour < kCursorBright + 1) {
      panel->cursor_colour = colour;
    } else {
      panel->cursor_colour = kCursorBright;
      panel->pulse_rising = 0;
    }
  } else {
    const u32 colour = panel->cursor_colour - kCursorPulseStep;
    if (colour < kCursorDim) {
      panel->pulse_rising = 1;
      panel->cursor_colour = kCursorDim;
    } else {
      panel->cursor_colour = colour;
    }
  }
  // Read afresh from the caller's four values, so a changed selection shows on this update.
  const Ptr<i32> rect = panel->selection_rect;
  // Back from sixteenths to whole pixels for the outline; the signed cast keeps a position left of
  // or above the screen negative.
  const i32 image_x = static_cast<i16>(image->x.Load()) >> 4;
  const i32 image_y = static_cast<i16>(image->y.Load()) >> 4;
  selection->x0 = rect[0] + image_x;
  selection->y0 = rect[1] + image_y;
  selection->x1 = rect[2] + (rect[0] + image_x);
  selection->y1 = rect[3] + (rect[1] + image_y);
  selection->shade = static_cast<i32>(panel->cursor_colour.Load());
  // The whole image selected needs no frame.
  selection->visible = rect[0] == rect[2] - kCanvasSide ? 0 : 1;
  const i8 hidden = panel->owner->free_move;
  cursor->visible = hidden == 0 ? 1 : 0;
  // The hidden cursor is not moved; its place and colour are worked out again on the first update
  // that shows it.
  if (hidden != 0) return;
  // The cursor's pixel is scaled by 16 while the image's x already is in sixteenths.
  cursor->x0 = *panel->cursor_x * 16 + static_cast<i16>(image->x.Load());
  cursor->x1 = cursor->x0 + 16;
  cursor->y0 = *panel->cursor_y * 16 + static_cast<i16>(image->y.Load());
  cursor->y1 = cursor->y0 + 16;
  cursor->colour = panel->cursor_colour;
}

// The four drawn parts fade out with the titled box; once it has closed every part goes.
void FadeOutNavigator::Body(Ptr<Menu2DCanvasPanel> panel) {
  const Ptr<Menu2DSpriteElement> image = panel->image;
  const Ptr<Menu2DRectElement> frame = panel->frame_rect;
  const Ptr<Menu2DTitledBox> titled = panel->titled;
  const Ptr<Menu2DRectElement> cursor = panel->cursor;
  const Ptr<Menu2DOutlineElement> selection = panel->selection;
  if (frame) FadeOutAlpha(&frame->alpha);
  if (image) FadeOutAlpha(&image->alpha);
  if (selection) FadeOutAlpha(&selection->alpha);
  if (cursor) FadeOutAlpha(&cursor->alpha);
  // The titled box and the panel both use 3 for closed, so the panel's constant serves for the
  // box's state. The parts wait for this even when their alpha has already run out.
  if (titled->box_state != kCanvasClosed) return;
  ReleasePart(panel->titled);
  ReleasePart(panel->frame_rect);
  ReleasePart(panel->image);
  ReleasePart(panel->selection);
  ReleasePart(panel->cursor);
  // The mask takes no part in the fade and is released together with the others.
  ReleasePart(panel->mask);
  panel->panel_state = kCanvasClosed;
  panel->update = nullptr;
}

}  // namespace lifted
