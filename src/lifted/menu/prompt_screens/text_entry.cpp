// The two-string text entry screen: its own frame loop, and the controller whose steps open,
// poll and close its three pages. Page 0 chooses the string, page 1 asks what to do with it and
// page 2 edits it with the character picker.
#include "lifted/library/strings/routines.h"
#include "lifted/menu/element_menus/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/prompt_screens/input.h"
#include "lifted/menu/prompt_screens/routines.h"
#include "lifted/menu/prompt_screens/screen_frame.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {
namespace {

using namespace element_screens;

constexpr i32 kFrameColour = 0x57D96;
constexpr i32 kWindowDepth = 1000000;
constexpr F32 kMessageRaise = 16.0f;
constexpr i32 kWriteBackAll = 0;

// The header picture of mode 0.
constexpr u32 kSpriteTemplateBytes = 28;
constexpr u16 kHeaderX = 240;
constexpr u16 kHeaderY = 384;
constexpr i32 kOpaque = 128;
constexpr u32 kHeaderColour = 0x57D96;
constexpr u32 kHeaderDepth = 1001024;

// The button guide's layouts and the prompts it shows on each page.
constexpr i32 kGuideModeZero = 1;
constexpr i32 kGuideOtherModes = 2;
struct GuidePrompts {
  i32 a1, a2, a3, t0, t1;
};
constexpr GuidePrompts kChoosePrompts{-1, -1, 0, 3, -1};   // L1
constexpr GuidePrompts kEditPrompts{-1, 13, 0, 3, 7};      // L2
constexpr GuidePrompts kLeavePrompts{-1, -1, -1, -1, 11};  // L3

void Relabel(Ptr<Menu2DTextEntry> entry, const GuidePrompts& p) {
  SetRowBarEntries(entry->guide.Load().As<Menu2DRowBar>(), p.a1, p.a2, p.a3, p.t0, p.t1);
}

bool GuideBusy(Ptr<Menu2DTextEntry> entry) {
  return static_cast<u8>(entry->guide->window->box_state.Load()) > 1;
}

i8 GuideWindowState(Ptr<Menu2DTextEntry> entry) { return entry->guide->window->box_state; }

Ptr<char> ActiveString(Ptr<Menu2DTextEntry> entry) {
  return entry->active == 0 ? entry->strings[0] : entry->strings[1];
}

Ptr<i8> ActiveFlag(Ptr<Menu2DTextEntry> entry) {
  return entry->active == 0 ? entry->flags + 0 : entry->flags + 1;
}

Ptr<Menu2DBoxElement> OpenFrameWindow(Ptr<Menu2DBoxRect> rect) {
  const Ptr<Menu2DBoxElement> window =
      CreateMenu2DBox(0, 0, 0, rect, kFrameColour, kWindowDepth, 0);
  if (window) OpenMenu2DBox(window);
  return window;
}

// Lays a copy of a caller's string into a working buffer. The buffers hold 31 bytes and the NUL;
// a longer string is cut there rather than written over the next field.
void TakeString(Ptr<char> to, Ptr<char> from) {
  StringCopyN(to, from, kMenu2DStringBytes - 1);
  to[kMenu2DStringBytes - 1] = 0;
}

// Whether the frame window stands open; it is made when missing (where the page makes it), and
// opened again when it has closed.
bool FrameWindowStands(Ptr<Menu2DTextEntry> entry, Ptr<Menu2DBoxRect> rect) {
  const Ptr<Menu2DBoxElement> frame = entry->frame;
  if (!frame) {
    if (rect) entry->frame = OpenFrameWindow(rect);
    return false;
  }
  const i8 state = frame->box_state;
  if (state == kBoxClosed) {
    OpenMenu2DBox(frame);
    return false;
  }
  return state == kBoxStanding;
}

// The edit of the active string ends: the working copy goes back to the caller's string, or is
// restored from it.
void EndEdit(Ptr<Menu2DTextEntry> entry, u8 keep) {
  const i32 n = entry->active == 0 ? 0 : 1;
  if (keep != 0) {
    StringCopy(entry->originals[n], entry->strings[n]);
  } else {
    TakeString(entry->strings[n], entry->originals[n]);
  }
  entry->flags[n] = 0;
}

void Remove(Ptr<Ptr<Menu2DElement>> word) {
  if (const Ptr<Menu2DElement> element = *word) {
    element->remove = 1;
    *word = nullptr;
  }
}

template <class T>
void Remove(Ptr<Ptr<T>> word) {
  Remove(word.template As<Ptr<Menu2DElement>>());
}

void Install(Ptr<Menu2DTextEntry> entry, Routine<void(Ptr<Menu2DTextEntry>)> step) {
  entry->update = Menu2DElementRoutine(step.pc);
}

}  // namespace

// Mode 0 starts on page 0 under a header picture; any other mode on page 1.
Ptr<Menu2DTextEntry> CreateMenu2DTextEntry::Body(i32 mode, Ptr<char> first, Ptr<char> second) {
  const Ptr<Menu2DTextEntry> entry = AllocMenu2DElement(0).As<Menu2DTextEntry>();
  if (!entry) return entry;
  TakeString(entry->strings[0], first);
  TakeString(entry->strings[1], second);
  entry->originals[0] = first;
  entry->originals[1] = second;
  entry->picker = nullptr;
  entry->frame = nullptr;
  entry->field = nullptr;
  entry->message = nullptr;
  const i8 mode_byte = static_cast<i8>(mode);
  entry->mode = mode_byte;
  entry->active = 0;
  entry->choice = 0;
  entry->step = kEntryOpening;
  entry->exit = 0;
  entry->unk78 = 0;
  entry->unk7A = 0;
  entry->flags[0] = 0;
  entry->flags[1] = 0;
  entry->message_once = 1;
  if (mode_byte != 0) {
    entry->header = nullptr;
    entry->panel = nullptr;
    entry->chooser = nullptr;
    entry->picker = nullptr;
    entry->guide = CreateRowBarElement(kGuideOtherModes).As<Menu2DButtonGuide>();
    const i32 length = StringLength(entry->strings[0]);
    entry->page = 1;
    entry->length = static_cast<u8>(length >> 1);
    Install(entry, Menu2DTextEntryOpenPage1);
  } else {
    const Local<Menu2DSprite> sprite;
    MoveBlock(sprite, Menu2DImageSpriteSource, kSpriteTemplateBytes);
    sprite->x = kHeaderX;
    sprite->y = kHeaderY;
    sprite->alpha = kOpaque;
    sprite->colour = kHeaderColour;
    sprite->depth = kHeaderDepth;
    sprite->blend_mode = 0;
    entry->header = CreateMenu2DSprite(0, sprite);
    entry->guide = CreateRowBarElement(kGuideModeZero).As<Menu2DButtonGuide>();
    entry->panel = nullptr;
    entry->chooser = nullptr;
    entry->picker = nullptr;
    const i32 length = StringLength(entry->strings[0]);
    entry->length = static_cast<u8>(length >> 1);
    entry->page = 0;
    Install(entry, Menu2DTextEntryOpenPage0);
  }
  return entry;
}

// Page 0: the field chooser, under the frame window.
void Menu2DTextEntryOpenPage0::Body(Ptr<Menu2DTextEntry> entry) {
  const Local<Menu2DBoxRect> rect;
  MoveRecord<Menu2DBoxRect>(rect, TextEntryFrameRect);
  if (GuideBusy(entry)) return;
  if (!entry->chooser) {
    entry->chooser =
        CreateMenu2DFieldChooser(&entry->active, entry->field, &entry->choice, entry->strings[0],
                                 entry->strings[1], &entry->length, &entry->step);
    return;
  }
  if (entry->chooser->state != kChooserChoosing) return;
  if (!FrameWindowStands(entry, rect)) return;
  entry->step = kEntryOpen;
  Install(entry, Menu2DTextEntryPollPage);
}

// Page 1: the two-choice panel beside the active string's field; in mode 1 a message first, once.
void Menu2DTextEntryOpenPage1::Body(Ptr<Menu2DTextEntry> entry) {
  const Local<Menu2DDialogLayout> layout;
  MoveRecord<Menu2DDialogLayout>(layout, TextEntryMessageLayout);
  const Local<Menu2DBoxRect> rect;
  MoveRecord<Menu2DBoxRect>(rect, TextEntryFrameRect);
  const Local<Menu2DDialogLine> line;
  if (GuideBusy(entry)) return;
  if (!entry->panel) {
    if (entry->mode == 1 && !entry->field) {
      entry->field = CreateMenu2DEntryField(0, ActiveString(entry), &entry->length, 0);
    }
    entry->panel = CreateMenu2DTwoChoicePanel(entry->mode, entry->field, &entry->active,
                                              &entry->choice, ActiveString(entry), &entry->length,
                                              ActiveFlag(entry), &entry->step);
    return;
  }
  // In mode 0 page 0 has made the frame window; in mode 1 it is made here. A screen of any other
  // mode, which no menu opens, would find none, and makes it here too.
  if (!FrameWindowStands(entry, rect)) return;
  if (entry->mode != 0 && entry->message_once == 1) {
    layout->bottom = layout->bottom - kMessageRaise;
    line->x = kCentredLine;
    line->text = TextEntryModeMessage;
    entry->message = CreateMenu2DChoiceBox(layout, 1, line, -1);
    PlaySound(kMenuWarningSound);
    entry->step = kEntryMessage;
    entry->panel->state = kPanelConfirming;  // The panel waits while the message is up.
    Install(entry, Menu2DTextEntryPollPage);
    entry->message_once = 0;
  } else {
    entry->step = kEntryOpen;
    Install(entry, Menu2DTextEntryPollPage);
  }
}

// Page 2: the character picker; the frame window closed when page 1 ended and opens again here.
void Menu2DTextEntryOpenPage2::Body(Ptr<Menu2DTextEntry> entry) {
  if (GuideBusy(entry)) return;
  if (!entry->picker) {
    entry->unk78 = 0;
    entry->unk7A = 0;
    const Ptr<char> text = entry->active == 0 ? entry->strings[0] : entry->strings[1];
    const Ptr<i8> flag = entry->active == 0 ? entry->flags + 0 : entry->flags + 1;
    entry->picker = CreateMenu2DCharPicker(entry->mode, entry->choice, entry->field, entry->guide,
                                           &entry->active, &entry->choice, text, &entry->length, 0,
                                           0, flag, &entry->step);
    return;
  }
  // Page 1 has made the frame window.
  if (!FrameWindowStands(entry, nullptr)) return;
  entry->step = kEntryOpen;
  Install(entry, Menu2DTextEntryPollPage);
}

// While a page is open: keeps the length of the active string and, once the page's panel has
// finished, ends the edit where it says so, relabels the guide and closes the frame window.
void Menu2DTextEntryPollPage::Body(Ptr<Menu2DTextEntry> entry) {
  if (entry->step == kEntryMessage) {
    const Ptr<Menu2DChoiceBox> message = entry->message;
    // A message that could not be put up counts as closed.
    if (message && message->state != kChoiceClosed) return;
    if (message) {
      message->remove = 1;
      entry->message = nullptr;
    }
    entry->step = kEntryOpen;
    entry->panel->state = kPanelInput;
    return;
  }
  const i32 length = StringLength(entry->active == 1 ? entry->strings[1] : entry->strings[0]);
  entry->length = static_cast<u8>(length >> 1);

  switch (entry->page) {
    case 0: {
      const Ptr<Menu2DFieldChooser> chooser = entry->chooser;
      if (chooser->finished == 0) return;
      if (chooser->cancelled == 0) entry->field = chooser->fields[entry->active];
      Relabel(entry, kChoosePrompts);
      CloseMenu2DBox(entry->frame);
      entry->step = kEntryClosing;
      Install(entry, Menu2DTextEntryClosePage0);
      return;
    }
    case 1: {
      const Ptr<Menu2DTwoChoicePanel> panel = entry->panel;
      if (panel->finished == 0) return;
      if (panel->cancelled == 0) {
        Relabel(entry, kEditPrompts);
      } else {
        EndEdit(entry, panel->result);
        Relabel(entry, entry->mode == 0 ? kChoosePrompts : kLeavePrompts);
      }
      CloseMenu2DBox(entry->frame);
      entry->step = kEntryClosing;
      Install(entry, Menu2DTextEntryClosePage1);
      return;
    }
    case 2: {
      const Ptr<Menu2DCharPicker> picker = entry->picker;
      if (picker->close_request == 0) return;
      if (picker->entry_finished == 0) {
        Relabel(entry, picker->layout_change != 0 ? kEditPrompts : kChoosePrompts);
      } else {
        EndEdit(entry, picker->keep);
        Relabel(entry, entry->mode == 0 ? kChoosePrompts : kLeavePrompts);
      }
      CloseMenu2DBox(entry->frame);
      entry->step = kEntryClosing;
      Install(entry, Menu2DTextEntryClosePage2);
      return;
    }
    default: return;
  }
}

void Menu2DTextEntryClosePage0::Body(Ptr<Menu2DTextEntry> entry) {
  const Ptr<Menu2DFieldChooser> chooser = entry->chooser;
  if (chooser->cancelled != 0) {
    const i8 guide = GuideWindowState(entry);
    if (guide != kBoxOpening && guide != kGuideRebuilding) return;
    entry->exit = 1;
    Remove(&entry->header);
    Remove(&entry->guide);
    Remove(&entry->chooser);
    Remove(&entry->frame);
    entry->update = nullptr;
    return;
  }
  if (chooser->state != kChooserDone && entry->guide->stage != 1) return;
  entry->page = 1;
  entry->step = kEntryOpening;
  Install(entry, Menu2DTextEntryOpenPage1);
  Remove(&entry->chooser);
}

void Menu2DTextEntryClosePage1::Body(Ptr<Menu2DTextEntry> entry) {
  const Ptr<Menu2DTwoChoicePanel> panel = entry->panel;
  const bool closed = panel->state == kPanelDone;
  if (entry->mode == 1 && panel->cancelled != 0) {
    if (!closed || GuideWindowState(entry) != kBoxOpening) return;
  } else if (!closed && entry->guide->stage != 1) {
    return;
  }
  if (panel->cancelled != 0 && entry->mode != 0) {
    entry->exit = 1;
    Remove(&entry->guide);
    Remove(&entry->frame);
    Remove(&entry->panel);
    entry->update = nullptr;
    return;
  }
  if (panel->cancelled != 0) {
    entry->page = 0;
    Install(entry, Menu2DTextEntryOpenPage0);
  } else {
    entry->page = 2;
    Install(entry, Menu2DTextEntryOpenPage2);
  }
  entry->step = kEntryOpening;
  Remove(&entry->panel);
}

void Menu2DTextEntryClosePage2::Body(Ptr<Menu2DTextEntry> entry) {
  const Ptr<Menu2DCharPicker> picker = entry->picker;
  const bool closed = picker->state == kPickerClosed;
  if (entry->mode == 1 && picker->entry_finished != 0) {
    if (!closed || GuideWindowState(entry) != kBoxOpening) return;
  } else if (!closed && entry->guide->stage != 1) {
    return;
  }
  if (picker->layout_change != 0) {
    entry->page = 2;
    entry->step = kEntryOpening;
    Install(entry, Menu2DTextEntryOpenPage2);
  } else if (picker->entry_finished != 0 && entry->mode != 0) {
    entry->exit = 1;
    Remove(&entry->guide);
    Remove(&entry->frame);
  } else if (picker->entry_finished != 0) {
    entry->page = 0;
    entry->step = kEntryOpening;
    Install(entry, Menu2DTextEntryOpenPage0);
  } else {
    entry->page = 1;
    entry->step = kEntryOpening;
    Install(entry, Menu2DTextEntryOpenPage1);
  }
  Remove(&entry->picker);
}

// Frames run until the controller raises its exit flag, at least one; the frame that raises it
// is drawn in full. -1 when the screen cannot start. The fourth argument is not read.
i32 Menu2DScreenLoop::Body(i32 mode, Ptr<void> first, Ptr<void> second, i32) {
  Menu2DScreenUnk4DA2E0 = 0;
  if (!first || !second) return -1;
  const Ptr<u8> area = MenuWorkAreaTable[kMenu2DScreenArea];
  if (!area) return -1;
  ResetMenu2DState(area);
  const Ptr<Menu2DTextEntry> entry =
      CreateMenu2DTextEntry(mode, first.As<char>(), second.As<char>());
  if (!entry) return -1;
  FlushCache(kWriteBackAll);
  while (true) {
    LoopHead();
    RunMenu2DScreenFrame();
    if (entry->exit != 0) break;
    MenuFrameStart();
  }
  entry->remove = 1;
  FlushCache(kWriteBackAll);
  return 0;
}

}  // namespace lifted
