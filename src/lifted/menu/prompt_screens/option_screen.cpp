// The two-option screen: its own frame loop over a controller that lays out two rows of items,
// shows a message, lets the player flip two option bytes of the first profile and asks before it
// leaves.
#include "lifted/menu/element_menus/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/list_overlays/routines.h"
#include "lifted/menu/prompt_screens/input.h"
#include "lifted/menu/prompt_screens/routines.h"
#include "lifted/menu/prompt_screens/screen_frame.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {
namespace {

using namespace element_screens;

constexpr i32 kGuideLayout = 3;
constexpr i32 kItemStyle = 1;
constexpr i32 kItemTextY = 5;
constexpr i32 kWindowColour = 0x57D96;
constexpr i32 kWindowDepth = 1000000;
constexpr F32 kRowPitch = 32.0f;
constexpr i32 kWriteBackAll = 0;

// Where the layout's rectangles are used.
constexpr i32 kBackground = 0;
constexpr i32 kTitles = 1;
constexpr i32 kValues = 3;
constexpr i32 kMessage = 4;

// The controller's states.
constexpr i8 kEditing = 1;
constexpr i8 kClosing = 2;
constexpr i8 kAsking = 7;  // A message or a question is up.

// The item modes: the cursor row's title and chosen value are lit, the other row's chosen value
// is in the second colour.
constexpr u8 kPlain = 0;
constexpr u8 kLit = 1;
constexpr u8 kChosen = 2;

Ptr<LabelledWindowElement> NewItem(Ptr<Menu2DBoxRect> rect, i32 text_x, Ptr<char> text, i32 mode) {
  const Ptr<LabelledWindowElement> item =
      CreateLabelledWindow(0, rect, kItemStyle, text_x, kItemTextY, text, 0, mode)
          .As<LabelledWindowElement>();
  if (item) ShowLabelledWindow(item);
  return item;
}

void PlaceColumn(Ptr<Menu2DBoxRect> rect, F32 x0, F32 x1) {
  rect->x0 = x0;
  rect->x1 = x1;
}

// The option that row 0 or row 1 edits.
Ptr<i8> OptionOfRow(i32 row) {
  return row == 0 ? &PlayerProfiles[0]->uses_profile_factor
                  : (&PlayerProfiles[0]->options->vibration).As<i8>();
}

void SetMode(Ptr<LabelledWindowElement> item, u8 mode) {
  if (item) item->variant = mode;
}

void TellToClose(Ptr<LabelledWindowElement> item) {
  if (item) item->close_request = 1;
}

}  // namespace

Ptr<Menu2DOptionScreen> CreateMenu2DOptionScreen::Body() {
  const Ptr<Menu2DOptionScreen> screen = AllocMenu2DElement(0).As<Menu2DOptionScreen>();
  if (!screen) return screen;
  screen->kind = 0;
  screen->update = Menu2DElementRoutine(Menu2DOptionScreenOpen.pc);
  screen->row = 0;
  screen->state = 0;
  screen->exit = 0;
  screen->first_message = 1;
  screen->guide = CreateRowBarElement(kGuideLayout).As<Menu2DButtonGuide>();
  screen->window = nullptr;
  for (i32 k = 0; k < 2; ++k) {
    LoopHead();
    screen->titles[k] = nullptr;
    screen->row0_values[k] = nullptr;
    screen->row1_values[k] = nullptr;
    screen->unk34[k] = 0;
  }
  screen->unk20 = 0;
  return screen;
}

// One step a frame while the guide stands: row 0, row 1, the background window; once that window
// is open, the opening message, and the editing routine takes over.
void Menu2DOptionScreenOpen::Body(Ptr<Menu2DOptionScreen> screen) {
  const Local<Menu2DBoxRect[5]> layout;
  MoveQuads(layout, OptionScreenLayout, 5);
  if (static_cast<u8>(screen->guide->window->box_state.Load()) > 1) return;
  const Ptr<Menu2DBoxRect> titles = layout + kTitles;
  const Ptr<Menu2DBoxRect> values = layout + kValues;
  if (!screen->titles[0]) {
    screen->titles[0] = NewItem(titles, 8, OptionRow0Title, kLit);
    screen->row0_values[0] = NewItem(values, 15, OptionRow0Value0, kLit);
    PlaceColumn(values, 310.0f, 412.0f);
    screen->row0_values[1] = NewItem(values, 27, OptionRow0Value1, kPlain);
    PlaceColumn(values, 310.0f, 412.0f);
    return;
  }
  if (!screen->titles[1]) {
    titles->y0 = titles->y0 + kRowPitch;
    titles->y1 = titles->y1 + kRowPitch;
    screen->titles[1] = NewItem(titles, 8, OptionRow1Title, kPlain);
    values->y0 = values->y0 + kRowPitch;
    values->y1 = values->y1 + kRowPitch;
    PlaceColumn(values, 310.0f, 412.0f);
    screen->row1_values[1] = NewItem(values, 33, OptionRow1Value0, kChosen);
    PlaceColumn(values, 204.0f, 306.0f);
    screen->row1_values[0] = NewItem(values, 39, OptionRow1Value1, kPlain);
    PlaceColumn(values, 204.0f, 306.0f);
    return;
  }
  if (!screen->window) {
    const Ptr<Menu2DBoxElement> window =
        CreateMenu2DBox(0, 0, 0, layout + kBackground, kWindowColour, kWindowDepth, 0);
    screen->window = window;
    if (window) OpenMenu2DBox(window);
    return;
  }
  if (screen->window->box_state != kBoxStanding) return;
  PlaySound(kMenuWarningSound);
  const Local<Menu2DDialogLine[2]> lines;
  (lines + 1)->x = kCentredLine;
  lines->x = kCentredLine;
  (lines + 1)->text = OptionMessageLine1;
  lines->text = OptionMessageLine0;
  const Ptr<Menu2DChoiceBox> message =
      CreateMenu2DChoiceBox((layout + kMessage).As<Menu2DDialogLayout>(), 2, lines, -1);
  screen->state = kAsking;
  screen->update = Menu2DElementRoutine(Menu2DOptionScreenUpdate.pc);
  screen->message = message;
}

void Menu2DOptionScreenUpdate::Body(Ptr<Menu2DOptionScreen> screen) {
  const Local<Menu2DDialogLayout> question_layout;
  MoveRecord<Menu2DDialogLayout>(question_layout, OptionQuestionLayout);
  switch (screen->state) {
    case kClosing: {
      const Ptr<Menu2DBoxElement> window = screen->window;
      // A window that could not be made counts as closed.
      if (!window || window->box_state == kBoxClosed) {
        screen->exit = 1;
        screen->update = nullptr;
      }
      return;
    }
    case kAsking: {
      const Ptr<Menu2DButtonGuide> guide = screen->guide;
      if (guide->stage != 1) return;
      const Ptr<Menu2DChoiceBox> message = screen->message;
      // A box that could not be put up counts as closed and cancelled.
      if (message && message->state != kChoiceClosed) return;
      if (message) {
        message->remove = 1;
        screen->message = nullptr;
      }
      if (screen->first_message == 1) {
        screen->state = kEditing;
        screen->first_message = 0;
        return;
      }
      const i8 choice = message ? message->choice.Load() : kChoiceCancelled;
      if (choice == kChoiceCancelled || choice == 1) {
        screen->state = kEditing;
        SetRowBarEntries(guide.As<Menu2DRowBar>(), -1, 10, -1, -1, -1);
        return;
      }
      guide->close_request = 1;
      for (i32 k = 0; k < 2; ++k) {
        LoopHead();
        TellToClose(screen->titles[k]);
        TellToClose(screen->row0_values[k]);
        TellToClose(screen->row1_values[k]);
      }
      if (const Ptr<Menu2DBoxElement> window = screen->window) window->close_request = 1;
      screen->state = kClosing;
      return;
    }
    case kEditing: {
      if (Repeats(kDown)) {
        PlaySound(kMenuCursorSound);
        screen->row = static_cast<i8>(screen->row + 1);
        if (screen->row > 1) screen->row = 0;
      } else if (Repeats(kUp)) {
        PlaySound(kMenuCursorSound);
        screen->row = static_cast<i8>(screen->row - 1);
        if (screen->row < 0) screen->row = 1;
      } else if (Repeats(kRight) || Repeats(kLeft)) {
        PlaySound(kMenuCursorSound);
        const i8 row = screen->row;
        // Either direction flips the byte, whatever it held.
        if (row == 0 || row == 1) {
          const Ptr<i8> option = OptionOfRow(row);
          *option = static_cast<i8>(1 - static_cast<u8>(*option));
        }
      }
      for (i32 i = 0; i < 2; ++i) {
        LoopHead();
        const bool cursor_row = screen->row == i;
        SetMode(screen->titles[i], cursor_row ? kLit : kPlain);
        const i8 value = *OptionOfRow(i);
        // Row 1's value items stand value 1 first.
        const Ptr<LabelledWindowElement> items[2] = {
            i == 0 ? screen->row0_values[0].Load() : screen->row1_values[1].Load(),
            i == 0 ? screen->row0_values[1].Load() : screen->row1_values[0].Load()};
        for (i32 j = 0; j < 2; ++j) {
          SetMode(items[j], value != j ? kPlain : cursor_row ? kLit : kChosen);
        }
      }
      if (Pressed(kCross) || Pressed(kCircle)) {
        const Local<Menu2DDialogLine> line;
        line->x = 24;
        line->text = OptionLeaveQuestion;
        screen->message = CreateMenu2DChoiceBox(question_layout, 1, line, 0);
        PlaySound(kMenuWarningSound);
        screen->state = kAsking;
        SetRowBarEntries(screen->guide.Load().As<Menu2DRowBar>(), -1, -1, 0, 3, -1);
      }
      return;
    }
    default: return;
  }
}

// Frames run until the controller raises its exit byte, at least one. -1 when the screen cannot
// start.
i32 Menu2DScreenLoopB::Body() {
  const Ptr<u8> area = MenuWorkAreaTable[kMenu2DScreenArea];
  if (!area) return -1;
  ResetMenu2DState(area);
  const Ptr<Menu2DOptionScreen> screen = CreateMenu2DOptionScreen();
  if (!screen) return -1;
  FlushCache(kWriteBackAll);
  while (true) {
    LoopHead();
    RunMenu2DScreenFrame();
    if (screen->exit != 0) break;
    MenuFrameStart();
  }
  screen->remove = 1;
  FlushCache(kWriteBackAll);
  return 0;
}

}  // namespace lifted
