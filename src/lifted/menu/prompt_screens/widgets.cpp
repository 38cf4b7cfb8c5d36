// The widgets of the 2D element screens: the entry field, the choice box, the two-choice panel and
// the field chooser. Each is a controller element that is never drawn; its update routine runs
// once a frame in the element pass and drives the elements it made.
#include "lifted/menu/element_menus/routines.h"
#include "lifted/menu/list_overlays/routines.h"
#include "lifted/menu/prompt_screens/input.h"
#include "lifted/menu/prompt_screens/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {
namespace {

using namespace element_screens;

// ---- The entry field.

constexpr i32 kFieldWindowStyle = 5;
constexpr i32 kFieldColour = 0x26377;
// The depths rise from the window through the caption and the value to the cursor; keep that order
// when changing one of them.
constexpr i32 kWindowDepth = 1000000;
constexpr u32 kTextWidth = 210;
constexpr u32 kCaptionDepth = 1000001;
constexpr u32 kValueDepth = 1000010;
constexpr u8 kCaptionStyle = 1;
constexpr u8 kValueStyle = 4;
constexpr i32 kCursorAlpha = 127;
constexpr u32 kCursorColour = 0xC86438;
constexpr u32 kCursorDepth = 1000020;
constexpr i32 kClosingCursorAlpha = 25;
constexpr i32 kOpaque = 128;
constexpr u32 kSpriteTemplateBytes = 28;

// The cursor stands on one of twelve cells of 24 pixels.
constexpr i32 kCellWidth = 24;
// Cells count from 0, so the last of twelve is 11, whose cursor stands 264 pixels to the right of
// cell 0.
constexpr u8 kLastCell = 11;
constexpr i32 kBlinkFrames = 60;
// The cursor shows for blink counts 0 to 39 and is hidden for 40 to 59.
constexpr i32 kBlinkShownFrames = 40;
constexpr i32 kSlideFrames = 12;
// A slide rebuilds the window's right and bottom edges from its left and top with this size,
// whatever rectangle the layout gave it at creation.
constexpr F32 kFieldWidth = 304.0f;
constexpr F32 kFieldHeight = 52.0f;

// Where the cursor stands, in 1/16 pixel, for a cell.
i16 CursorX(Ptr<Menu2DEntryField> field, i32 cell) {
  // The 64 taken off is 4 pixels: with cursor_left at 304, cell 2 gives (304 + 48) * 16 - 64 =
  // 5568, which is pixel 348.
  return static_cast<i16>((static_cast<i16>(field->cursor_left.Load()) + kCellWidth * cell) * 16 -
                          64);
}

// 288 is 18 pixels in sixteenths, so a field at y 56 has its cursor at 1184, pixel 74.
i16 CursorY(i32 y) { return static_cast<i16>(static_cast<i16>(y) * 16 + 288); }

// One step of a slide on one axis. A step of 0 lands on the target at once: the division by the
// slide's twelve frames gives 0 for a distance of 1 to 11 pixels, and the field would never
// arrive.
i32 SlideAxis(i32 position, i32 step, i32 target) {
  // From 100 with step 5 towards 163, twelve steps reach 160 and the thirteenth, 165, is cut to
  // 163. An axis that has already arrived overshoots again and is cut back, so it stays put while
  // the other one finishes.
  const i32 next = position + step;
  if (step < 0) return next < target ? target : next;
  if (step == 0 || target < next) return target;
  return next;
}

// Moves the group one step and lays out the children that exist from the new corner. The offsets
// of 8, 4 and 22 pixels are the ones used at creation; change both places together, or the texts
// jump when a slide starts.
void SlideField(Ptr<Menu2DEntryField> field) {
  const i32 x = SlideAxis(field->x, field->step_x, field->target_x);
  field->x = x;
  const i32 y = SlideAxis(field->y, field->step_y, field->target_y);
  field->y = y;
  if (const Ptr<Menu2DBoxElement> window = field->window) {
    window->rect->x0 = ToFloat(x);
    window->rect->y0 = ToFloat(y);
    window->rect->x1 = ToFloat(x) + kFieldWidth;
    window->rect->y1 = ToFloat(y) + kFieldHeight;
  }
  // This has to be stored before the cursor is placed below, because CursorX reads it back from
  // the field.
  field->cursor_left = x + 8;
  if (const Ptr<Menu2DHeaderTextElement> caption = field->caption) {
    caption->x = static_cast<i16>(static_cast<i16>(x) + 8);
    caption->y = static_cast<i16>(static_cast<i16>(y) + 4);
  }
  if (const Ptr<Menu2DHeaderTextElement> value = field->value) {
    value->x = static_cast<i16>(static_cast<i16>(x) + 8);
    value->y = static_cast<i16>(static_cast<i16>(y) + 22);
  }
  if (const Ptr<Menu2DPictureElement> cursor = field->cursor) {
    cursor->x = CursorX(field, *field->index);  // Here the cell is not limited.
    cursor->y = CursorY(y);
  }
  // Both axes must have arrived. The two-choice panel and the field chooser wait for this state to
  // learn that the slide is over.
  if (x == field->target_x && y == field->target_y) field->state = kFieldShown;
}

// ---- The two-choice panel.

constexpr i32 kItemStyle = 2;
constexpr i32 kItemTextX = 8;
constexpr i32 kItemTextY = 4;
constexpr i32 kItemTextStyle = 4;
constexpr i32 kItemPitch = 40;
// The item texts, and likewise the pair of second questions, are found by stepping this many bytes
// from the first string.
constexpr u32 kItemTextBytes = 32;
constexpr F32 kQuestionRaise = 16.0f;

// A question over the panel: the block's last word rises by 16 in this frame's copy.
void OpenPanelQuestion(Ptr<Menu2DTwoChoicePanel> panel, Ptr<Menu2DDialogLayout> layout,
                       Ptr<Menu2DDialogLine> line, Ptr<char> text) {
  layout->bottom = layout->bottom - kQuestionRaise;
  line->x = kCentredLine;
  line->text = text;
  // A starting choice of 0, rather than -1, makes this a two-way box. In the answer, 1 sends the
  // panel back at the first question, while 0 goes ahead.
  panel->question = CreateMenu2DChoiceBox(layout, 1, line, 0);
  PlaySound(kMenuWarningSound);
}

// The test is for exactly 1, so a byte holding 2 or -1 counts as not set, unlike the places that
// only compare with 0.
bool Holds1(Ptr<i8> flag) { return *flag == 1; }

// ---- The field chooser.

constexpr i32 kChooserItemStyle = 1;
constexpr i32 kChooserTextY = 5;
// This is also where the two-choice panel sends its field on a cancel outside mode 1 when byte_a
// is 0.
constexpr i32 kChosenX = 296;
constexpr i32 kChosenY = 56;

// Entry fields and chooser items both take their caption from here, so an item and the field it
// stands for carry the same text. Any n other than 0 gives the second caption.
Ptr<char> StringCaption(i32 n) {
  return n == 0 ? Ptr<char>(FirstStringCaption) : Ptr<char>(SecondStringCaption);
}

}  // namespace

// ---- The entry field.

// The caption and the value are texts of list 0, the cursor a picture of list 4; the group's own
// controller is in list 1, so what it writes into the window and the texts shows a frame later.
Ptr<Menu2DEntryField> CreateMenu2DEntryField::Body(i32 layout, Ptr<char> value, Ptr<u8> index,
                                                   i32 focus) {
  const Local<Menu2DBoxRect[2]> layouts;
  MoveQuads(layouts, EntryFieldLayouts, 2);
  const Ptr<Menu2DEntryField> field = AllocMenu2DElement(1).As<Menu2DEntryField>();
  // Without the controller nothing else is made, and the caller gets the null pointer back.
  if (!field) return field;
  field->kind = 0;
  field->update = Menu2DElementRoutine(UpdateMenu2DEntryField.pc);
  // Only the pointer is kept: the update reads the byte behind it on later frames, so the owner's
  // storage must outlive the group, and changing the byte moves the cursor.
  field->index = index;
  const Local<Menu2DBoxRect> rect;
  // Any layout other than 0 takes the second rectangle, matching the second caption chosen further
  // down.
  VectorCopy(rect, layout != 0 ? layouts + 1 : Ptr<Menu2DBoxRect>(layouts));
  const Ptr<Menu2DBoxElement> window =
      CreateMenu2DBox(0, 0, kFieldWindowStyle, rect, kFieldColour, kWindowDepth, 0);
  field->window = window;
  if (window) OpenMenu2DBox(window);
  const i32 x = Trunc(rect->x0);
  const i32 y = Trunc(rect->y0);

  const Local<Menu2DTextParams> text;
  // One parameter block serves both texts. The value below changes only the y, text, depth and
  // style, and keeps the x, width, alpha and fade state set here.
  text->x = static_cast<i16>(x + 8);
  text->y = static_cast<i16>(y + 4);
  text->text = StringCaption(layout != 0 ? 1 : 0);
  text->width = kTextWidth;
  text->alpha = 0;
  text->depth = kCaptionDepth;
  text->style = kCaptionStyle;
  text->fade_state = kMenu2DFadingIn;
  field->caption = CreateMenu2DHeaderText(0, text).As<Menu2DHeaderTextElement>();

  const Local<Menu2DSprite> sprite;
  MoveBlock(sprite, EntryFieldCursorSource, kSpriteTemplateBytes);
  // CursorX takes the left edge from the field, so it must be set before the sprite is placed.
  field->cursor_left = x + 8;
  sprite->x = static_cast<u16>(CursorX(field, *index));
  sprite->y = static_cast<u16>(CursorY(y));
  sprite->alpha = kCursorAlpha;
  sprite->colour = kCursorColour;
  sprite->depth = kCursorDepth;
  sprite->blend_mode = 0;
  const Ptr<Menu2DPictureElement> cursor = CreateMenu2DSprite(4, sprite).As<Menu2DPictureElement>();
  field->cursor = cursor;
  if (cursor) cursor->visible = static_cast<u8>(focus);

  text->y = static_cast<i16>(y + 22);
  text->text = value;
  text->depth = kValueDepth;
  text->style = kValueStyle;
  field->value = CreateMenu2DHeaderText(0, text).As<Menu2DHeaderTextElement>();

  field->focus = static_cast<u8>(focus);
  field->close_request = 0;
  field->x = x;
  field->y = y;
  // With the target equal to the position and both steps 0, the group counts as being at rest
  // until StartMenu2DEntryFieldSlide gives it somewhere to go.
  field->target_x = x;
  field->target_y = y;
  field->step_y = 0;
  field->step_x = 0;
  field->state = kFieldAppearing;
  return field;
}

// From whatever state the field is in.
i32 StartMenu2DEntryFieldSlide::Body(Ptr<Menu2DEntryField> field, i32 x, i32 y) {
  field->target_x = x;
  field->target_y = y;
  // The division drops the remainder: a distance of 128 gives a step of 10, and the last 8 pixels
  // take a thirteenth frame. The returned 12 is therefore the nominal length, and kFieldShown is
  // what tells of the arrival.
  field->step_x = (x - field->x) / kSlideFrames;
  field->step_y = (y - field->y) / kSlideFrames;
  field->state = kFieldSliding;
  return kSlideFrames;
}

// A child that could not be made is left out of everything the group does to its children.
void UpdateMenu2DEntryField::Body(Ptr<Menu2DEntryField> field) {
  // The children are read once here. The closing branch clears the field's own pointers but still
  // needs these copies to mark the elements for removal.
  const Ptr<Menu2DBoxElement> window = field->window;
  const Ptr<Menu2DHeaderTextElement> caption = field->caption;
  const Ptr<Menu2DHeaderTextElement> value = field->value;
  const Ptr<Menu2DPictureElement> cursor = field->cursor;
  if (cursor) {
    // Only a shown flag of exactly 1 is taken down.
    if (field->focus != 0 && cursor->visible == 0) {
      // Restarting the blink count puts a cursor that gains focus at the start of its shown
      // stretch, not somewhere in the hidden one.
      cursor->visible = 1;
      field->blink = 0;
    }
    if (field->focus == 0 && cursor->visible == 1) cursor->visible = 0;
  }
  switch (field->state) {
    case kFieldAppearing:
      if (cursor) {
        // The alpha climbs by 16 a frame and is held at 128: from 127 the sum of 143 is cut to 128
        // and the field counts as shown. Without a cursor there is nothing to wait for.
        const i32 alpha = cursor->alpha + 16;
        cursor->alpha = alpha;
        if (alpha >= kOpaque) {
          cursor->alpha = kOpaque;
          field->state = kFieldShown;
        }
      } else {
        field->state = kFieldShown;
      }
      break;
    case kFieldShown: {
      // A close request is looked at only in this state, so one that arrives while the field
      // appears or slides stays pending until it is shown.
      if (field->close_request != 0) {
        if (window) window->close_request = 1;
        if (caption) caption->close_request = 1;
        if (value) value->close_request = 1;
        field->state = kFieldClosing;
      }
      u8 cell = *field->index;
      // The index may run past the last cell, for example to 12 after twelve characters; the
      // cursor then waits on cell 11. The byte itself is left alone because it belongs to the
      // owner.
      if (cell > kLastCell) cell = kLastCell;
      if (cursor) cursor->x = CursorX(field, cell);
      if (field->focus != 0) {
        // The count runs from 0 to 59. Dividing by 40 gives 0 up to 39, when the cursor has alpha
        // 127, and 1 from there on, when it has 0.
        const i32 blink = (field->blink + 1) % kBlinkFrames;
        field->blink = blink;
        if (cursor) cursor->alpha = blink / kBlinkShownFrames == 0 ? kCursorAlpha : 0;
      }
      break;
    }
    case kFieldClosing:
      if (cursor) cursor->alpha = kClosingCursorAlpha;
      // The window's closing sets the pace; a group that has no window finishes on its first frame
      // in this state.
      if (!window || window->box_state == kBoxClosed) {
        if (field->cursor) {
          cursor->remove = 1;
          field->cursor = nullptr;
        }
        if (field->window) {
          window->remove = 1;
          // The two-choice panel takes a null window here as the sign that the field has closed.
          field->window = nullptr;
        }
        // With no routine left, the controller does no more work between now and its removal.
        field->update = nullptr;
        field->state = kFieldClosed;
        // The texts go by themselves once faded out.
        field->remove = 1;
      }
      break;
    case kFieldSliding: SlideField(field); break;
    default: break;
  }
}

// ---- The choice box.

Ptr<Menu2DChoiceBox> CreateMenu2DChoiceBox::Body(Ptr<Menu2DDialogLayout> layout, i32 lines,
                                                 Ptr<Menu2DDialogLine> entries, i32 choice) {
  const Ptr<Menu2DChoiceBox> box = AllocMenu2DElement(0).As<Menu2DChoiceBox>();
  // The owner gets null here and has to cope; a box whose window alone failed is still returned,
  // and its update reports a cancel.
  if (!box) return box;
  box->kind = 0;
  box->update = Menu2DElementRoutine(UpdateMenu2DChoiceBox.pc);
  box->window = CreateMenu2DDialogElement(layout.As<Menu2DBoxRect>(), lines, entries, choice)
                    .As<Menu2DDialogWindow>();
  // A choice of -1 asks for a plain message; another value is the starting side of a two-way
  // question.
  box->two_way = choice == -1 ? 0 : 1;
  box->choice = static_cast<i8>(choice);
  box->state = kChoiceOpening;
  box->close_request = 0;
  return box;
}

// A box whose window could not be made closes at once as cancelled, so that its owner goes on.
void UpdateMenu2DChoiceBox::Body(Ptr<Menu2DChoiceBox> box) {
  const Ptr<Menu2DDialogWindow> window = box->window;
  const i8 state = box->state;
  if (!window && state >= kChoiceOpening && state <= kChoiceClosing) {
    box->choice = kChoiceCancelled;
    box->state = kChoiceClosed;
    return;
  }
  // The cases below use the window without testing it, relying on the range test above to have
  // returned. A new state that touches the window must lie between kChoiceOpening and
  // kChoiceClosing.
  switch (state) {
    case kChoiceOpening:
      if (window->state == kDialogOpen) box->state = kChoiceOpen;
      break;
    case kChoiceOpen:
      if (box->two_way == 1) {
        if (Repeats(kLeft) || Repeats(kRight)) {
          // Left and right do the same, since with two sides either one means the other: 1 - 0 is
          // 1 and 1 - 1 is 0.
          box->choice = static_cast<i8>(1 - box->choice);
          PlaySound(kMenuCursorSound);
        }
        // The window is told the side before the buttons are tested, so a cancel, which overwrites
        // box->choice below, never reaches it as a side to show.
        window->choice = static_cast<u8>(box->choice.Load());
        // Circle is tested first, so pressing both buttons in one frame cancels.
        if (Pressed(kCircle)) {
          PlaySound(kMenuCancelSound);
          window->close_request = 1;
          box->choice = kChoiceCancelled;
          box->state = kChoiceClosing;
        } else if (Pressed(kCross)) {
          PlaySound(kMenuConfirmSound);
          window->close_request = 1;
          box->state = kChoiceClosing;
        }
      } else {
        // A plain message: either button, or the owner, closes it without a sound.
        if (Pressed(kCross) || Pressed(kCircle)) box->close_request = 1;
        // The owner's close request counts only for a plain message; a two-way box ignores it and
        // waits for a button.
        if (box->close_request != 0) {
          window->close_request = 1;
          box->state = kChoiceClosing;
        }
      }
      break;
    case kChoiceClosing:
      // The box reports kChoiceClosed only after its window has closed and been given up. The
      // owner can then read the choice and remove the box without leaving a window behind.
      if (window->state == kDialogClosed) {
        window->remove = 1;
        box->window = nullptr;
        box->state = kChoiceClosed;
      }
      break;
    default: break;
  }
}

// ---- The two-choice panel.

Ptr<Menu2DTwoChoicePanel> CreateMenu2DTwoChoicePanel::Body(i32 mode, Ptr<Menu2DEntryField> field,
                                                           Ptr<i8> byte_a, Ptr<i8> cursor,
                                                           Ptr<char> text, Ptr<u8> count,
                                                           Ptr<i8> byte_b, Ptr<i8> input_enable) {
  const Ptr<Menu2DTwoChoicePanel> panel = AllocMenu2DElement(0).As<Menu2DTwoChoicePanel>();
  if (!panel) return panel;
  // The field is borrowed, not made here: the panel only slides it or asks it to close, and uses
  // it without a null test, so the caller must pass one.
  panel->field = field;
  panel->kind = 0;
  panel->update = Menu2DElementRoutine(UpdateMenu2DTwoChoicePanel.pc);
  panel->unk24 = 0;
  panel->unk20 = 0;
  panel->unk1C = 0;
  panel->items[1] = nullptr;
  panel->items[0] = nullptr;
  panel->mode = static_cast<u8>(mode);
  panel->byte_a = byte_a;
  panel->cursor = cursor;
  panel->text = text;
  panel->count = count;
  panel->byte_b = byte_b;
  panel->input_enable = input_enable;
  panel->result = 0;
  panel->question = nullptr;
  panel->state = kPanelCreating;
  panel->finished = 0;
  panel->cancelled = 0;
  panel->stage = 0;
  return panel;
}

// The states run from creating through input to finishing and done, with confirming as a detour.
// Confirming hands its verdict back through finished and cancelled and returns to input, where the
// finish test acts on it at a later call.
void UpdateMenu2DTwoChoicePanel::Body(Ptr<Menu2DTwoChoicePanel> panel) {
  const Local<Menu2DBoxRect> rect;
  // The rectangle and the layout are fresh copies at each call, because the code below shifts them
  // in place; shifting the originals would move the items and questions further every time.
  MoveRecord<Menu2DBoxRect>(rect, TwoChoiceItemRect);
  const Local<Menu2DDialogLayout> layout;
  MoveRecord<Menu2DDialogLayout>(layout, TwoChoiceQuestionLayout);
  const Local<Menu2DDialogLine> line;
  const Ptr<Menu2DEntryField> field = panel->field;
  const Ptr<i8> cursor = panel->cursor;

  switch (panel->state) {
    case kPanelCreating:
      // One item a call: input is read from the fourth call on.
      for (i32 i = 0; i < 2; ++i) {
        // An item that could not be made is still null, so it is tried again at the next call and
        // the panel does not go on to input without it.
        if (panel->items[i]) continue;
        // The return after each item means the copy is shifted once at most: item 0 keeps the
        // template's place and item 1 stands 40 pixels lower.
        rect->y0 = rect->y0 + ToFloat(kItemPitch * i);
        rect->y1 = rect->y1 + ToFloat(kItemPitch * i);
        const Ptr<LabelledWindowElement> item =
            CreateLabelledWindow(0, rect, kItemStyle, kItemTextX, kItemTextY,
                                 Ptr<char>(TwoChoiceItemTexts) + kItemTextBytes * i, kItemTextStyle,
                                 *cursor == i ? 1 : 0)
                .As<LabelledWindowElement>();
        panel->items[i] = item;
        if (item) ShowLabelledWindow(item);
        return;
      }
      panel->state = kPanelInput;
      return;

    case kPanelInput: {
      // One button counts per frame, in this order, so down hides an up, and cross hides a circle,
      // pressed with it. Moving does not need input_enable; cross and circle do.
      if (Repeats(kDown)) {
        PlaySound(kMenuCursorSound);
        *cursor = static_cast<i8>(*cursor + 1);
        // The cursor wraps at both ends: 2 becomes 0 here, and -1 becomes 1 on the way up.
        if (*cursor >= 2) *cursor = 0;
      } else if (Repeats(kUp)) {
        PlaySound(kMenuCursorSound);
        *cursor = static_cast<i8>(*cursor - 1);
        if (*cursor < 0) *cursor = 1;
      } else if (Pressed(kCross)) {
        if (!Holds1(panel->input_enable)) return;
        PlaySound(kMenuConfirmSound);
        panel->finished = 1;
        panel->cancelled = 0;
      } else if (Pressed(kCircle)) {
        if (!Holds1(panel->input_enable)) return;
        if (panel->mode == 1) {
          OpenPanelQuestion(panel, layout, line, TwoChoiceModeQuestion);
          // The stage must go back to 0 with each first question, since a circle on the second
          // question returns to input with the stage still at 1.
          panel->stage = 0;
          panel->state = kPanelConfirming;
          return;
        }
        if (Holds1(panel->byte_b)) {
          // The finish test below still runs in this frame.
          OpenPanelQuestion(panel, layout, line, TwoChoiceCancelQuestion);
          panel->stage = 0;
          panel->state = kPanelConfirming;
        } else {
          // With nothing to ask, a cancel finishes the panel in this same frame through the test
          // below.
          panel->cancelled = 1;
          panel->finished = 1;
          PlaySound(kMenuCancelSound);
        }
      }
      for (i32 i = 0; i < 2; ++i) {
        if (const Ptr<LabelledWindowElement> item = panel->items[i])
          item->variant = *cursor == i ? 1 : 0;
      }
      // This picks up a press from this frame as well as a verdict left by the confirming state,
      // and starts the field's exit and the items' closing once.
      if (panel->finished != 0) {
        if (panel->cancelled == 0) {
          StartMenu2DEntryFieldSlide(field, 168, 56);
        } else if (panel->mode == 1) {
          field->close_request = 1;
        } else {
          // The row the field returns to depends on byte_a: y 112 when it is set, 56 when it is 0.
          StartMenu2DEntryFieldSlide(field, 296, *panel->byte_a != 0 ? 112 : 56);
        }
        panel->state = kPanelFinishing;
        for (i32 i = 0; i < 2; ++i) {
          if (const Ptr<LabelledWindowElement> item = panel->items[i]) item->close_request = 1;
        }
      }
      return;
    }

    case kPanelFinishing:
      if (panel->mode == 1 && panel->cancelled != 0) {
        // The group lets its window go once closed: then it has closed.
        const Ptr<Menu2DBoxElement> window = field->window;
        if (window && window->box_state != kBoxClosed) return;
      } else if (field->state != kFieldShown) {
        return;
      }
      panel->state = kPanelDone;
      // The panel stops updating but does not remove itself; finished, cancelled and result stay
      // in it for the owner to read.
      panel->update = nullptr;
      return;

    case kPanelConfirming: {
      // Without a question the panel waits: that is how the text entry screen holds it while
      // its own message is up.
      const Ptr<Menu2DChoiceBox> question = panel->question;
      if (!question || question->state != kChoiceClosed) return;
      const i8 choice = question->choice;
      // A circle at either question drops it and goes back to the items with nothing decided.
      if (choice == kChoiceCancelled) {
        question->remove = 1;
        panel->state = kPanelInput;
        panel->question = nullptr;
      } else if (panel->stage == 0) {
        question->remove = 1;
        if (choice == 1) {
          panel->state = kPanelInput;
          panel->question = nullptr;
        } else {
          panel->question = nullptr;
          // In mode 1 one agreement is enough: the result is set, byte_b is cleared, and the panel
          // leaves as cancelled.
          if (panel->mode == 1) {
            MenuInputLock = 1;
            RequestMenuModelFade();
            panel->result = 1;
            panel->finished = 1;
            panel->cancelled = 1;
            panel->state = kPanelInput;
            *panel->byte_b = 0;
          } else if (*panel->byte_b == 0) {
            // With byte_b at 0 the panel leaves as cancelled without a second question, and result
            // keeps its value.
            panel->state = kPanelInput;
            panel->finished = 1;
            panel->cancelled = 1;
          } else {
            // Both questions share this state, so the stage alone tells the next call which of
            // them was answered.
            panel->stage = static_cast<u8>(panel->stage + 1);
            OpenPanelQuestion(
                panel, layout, line,
                Ptr<char>(TwoChoiceSecondQuestions) + (*panel->byte_a != 0 ? kItemTextBytes : 0));
          }
        }
      } else {
        // Here both answers end the panel as cancelled and clear byte_b; they differ only in
        // result, which an answer of 1 leaves unset.
        if (choice != 1) panel->result = 1;
        *panel->byte_b = 0;
        if (const Ptr<Menu2DChoiceBox> shown = panel->question) {
          shown->remove = 1;
          panel->question = nullptr;
        }
        panel->cancelled = 1;
        panel->state = kPanelInput;
        panel->finished = 1;
      }
      return;
    }

    default: return;
  }
}

// ---- The field chooser.

Ptr<Menu2DFieldChooser> CreateMenu2DFieldChooser::Body(Ptr<i8> choice, Ptr<Menu2DEntryField> reused,
                                                       Ptr<i8> kept, Ptr<char> first,
                                                       Ptr<char> second, Ptr<u8> index,
                                                       Ptr<i8> input_enable) {
  const Ptr<Menu2DFieldChooser> chooser = AllocMenu2DElement(0).As<Menu2DFieldChooser>();
  // As with the other widgets, a null element goes straight back to the caller.
  if (!chooser) return chooser;
  chooser->choice = choice;
  chooser->update = Menu2DElementRoutine(UpdateMenu2DFieldChooser.pc);
  chooser->kept = kept;
  chooser->texts[0] = first;
  chooser->texts[1] = second;
  chooser->index = index;
  chooser->input_enable = input_enable;
  chooser->finished = 0;
  chooser->cancelled = 0;
  chooser->state = kChooserBuilding;
  chooser->fields[0] = nullptr;
  chooser->items[0] = nullptr;
  chooser->fields[1] = nullptr;
  chooser->items[1] = nullptr;
  // The group that already shows the current string stays.
  if (reused) chooser->fields[*choice] = reused;
  return chooser;
}

void UpdateMenu2DFieldChooser::Body(Ptr<Menu2DFieldChooser> chooser) {
  const Local<Menu2DBoxRect[2]> rects;
  MoveQuads(rects, FieldChooserItemRects, 2);
  const Ptr<i8> choice = chooser->choice;

  switch (chooser->state) {
    case kChooserBuilding: {
      // Unlike the steps below, this one does not return, so the first field and the first item
      // come in the same call. A reused field fills its slot already and is not made again.
      if (!chooser->fields[0]) {
        chooser->fields[0] = CreateMenu2DEntryField(0, chooser->texts[0], chooser->index, 0);
      }
      for (i32 n = 0; n < 2; ++n) {
        // As in the two-choice panel, one item is made a call, and a failed one is tried again at
        // the next.
        if (chooser->items[n]) continue;
        const Ptr<LabelledWindowElement> item =
            CreateLabelledWindow(0, rects + n, kChooserItemStyle, kItemTextX, kChooserTextY,
                                 StringCaption(n), 0, *choice == n ? 1 : 0)
                .As<LabelledWindowElement>();
        chooser->items[n] = item;
        if (item) ShowLabelledWindow(item);
        return;
      }
      if (!chooser->fields[1]) {
        chooser->fields[1] = CreateMenu2DEntryField(1, chooser->texts[1], chooser->index, 0);
        return;
      }
      // With no field reused and nothing failing, this is reached on the fourth call, so input is
      // first read on the fifth.
      chooser->state = kChooserChoosing;
      return;
    }

    case kChooserChoosing: {
      const Ptr<LabelledWindowElement> first = chooser->items[0];
      const Ptr<LabelledWindowElement> second = chooser->items[1];
      // Up and down both flip the choice, and neither needs input_enable.
      if (Repeats(kUp) || Repeats(kDown)) {
        PlaySound(kMenuCursorSound);
        *choice = static_cast<i8>(1 - *choice);
      } else if (Pressed(kCross)) {
        if (*chooser->input_enable != 1) return;
        PlaySound(kMenuConfirmSound);
        chooser->finished = 1;
        first->close_request = 1;
        second->close_request = 1;
        const i8 n = *choice;
        // The field not chosen closes while the chosen one slides to its place; with choice 0,
        // field 1 closes and field 0 moves.
        chooser->fields[1 - n]->close_request = 1;
        StartMenu2DEntryFieldSlide(chooser->fields[n], kChosenX, kChosenY);
        chooser->state = kChooserLeaving;
      } else if (Pressed(kCircle)) {
        if (*chooser->input_enable != 1) return;
        PlaySound(kMenuCancelSound);
        chooser->cancelled = 1;
        chooser->finished = 1;
        chooser->fields[0]->close_request = 1;
        first->close_request = 1;
        chooser->fields[1]->close_request = 1;
        second->close_request = 1;
        chooser->state = kChooserLeaving;
      }
      // The highlight is also written in the frame that starts the leaving, so the closing items
      // still show the final choice.
      first->variant = *choice == 0 ? 1 : 0;
      second->variant = *choice == 1 ? 1 : 0;
      return;
    }

    case kChooserLeaving:
      if (chooser->cancelled != 0) {
        chooser->state = kChooserDone;  // The routine stays and does nothing.
        return;
      }
      // The slide started on cross took the field out of kFieldShown, so its return to that state
      // marks the arrival.
      if (chooser->fields[*choice]->state == kFieldShown) {
        chooser->state = kChooserDone;
        chooser->update = nullptr;
      }
      return;

    default: return;
  }
}

}  // namespace lifted
