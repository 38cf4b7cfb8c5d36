// What the submenu's pages share: the menu events they read, their sounds, and the tests of a
// window's animation.
#pragma once

#include "lifted/menu/card_pages/routines.h"
#include "lifted/menu/option_pages/routines.h"
#include "lifted/menu/prompt_screens/records.h"
#include "lifted/menu/widgets/records.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"

namespace lifted::screen_r {

inline constexpr i32 kSoundParameter = 127;
inline constexpr i32 kTitleBar = 10, kBottomBar = 11, kBarsClosing = 1;
inline constexpr u8 kOpening = 1, kClosing = 2;
inline constexpr u8 kCloseTimerLimit = 255;
inline constexpr u8 kCloseFrames = 16;
inline constexpr u32 kCancelAfterFrames = 16;  // Of the page's logic, compared unsigned.
inline constexpr i32 kCardLists = 32;
inline constexpr i8 kNoStatus = -1;
inline constexpr i32 kCardFlowInput = -1, kCardFlowWindows = 0;  // What the card flow answers.
inline constexpr i32 kCardStepIdle = -1;                         // The message step's "nothing".

inline constexpr i32 kNoEntry = -1;  // The entry word of an absent save entry.

inline Ptr<SubmenuScreenBlock> Block() {
  return SubmenuPagePointer.Load().As<SubmenuScreenBlock>();
}

// The save entry list numbers its rows from 1: row k + 1 lists the entry of file window k.
inline i32 ListedEntry(i32 row) { return Block()->entry_list[row]->number; }

// Each test reads the event word afresh.
inline bool Event(u64 mask) { return (MenuInputBlock[0]->all & mask) != 0; }

// The card pages keep their port-chosen flag where the main page keeps its next page.
inline Ptr<u8> PortChosen() { return &Block()->next_page; }

inline Ptr<ListWindow> CardList(i32 i) { return Block()->dialog_windows + i; }

inline bool CancelTaken() {
  return static_cast<u32>(Block()->ready_frames.Load()) >= kCancelAfterFrames &&
         Event(MenuNewPress(kMenuCircle));
}

// The card pages lay out the bars as the submenu's set-up does.
inline void SetCardPageBars() {
  const Ptr<SubmenuWork> work = SubmenuWorkPointer;
  work->bars[0]->SetSubmenuBar(Block()->title_left, 24.0f, 464.0f, 40.0f, kTitleBar);
  work->bars[1]->SetSubmenuBar(16.0f, 408.0f, 624.0f, 424.0f, kBottomBar);
}

// The bars of the card pages open on page frames 5 and 11. The game tests eleven frames, of which
// only the first two can open a bar.
inline void CreateBarsOnFrames() {
  for (i32 i = 0; i < 11; ++i) {
    LoopHead();
    if (Block()->page_frames == 5 + 6 * i && i < 2) {
      CreateMenuWindow(SubmenuWorkPointer.Load()->bars[i]);
    }
  }
}

// Whether a window, list window or panel has finished the animation of the given state.
template <class Window>
bool Finished(Ptr<Window> window, u8 state) {
  return window->state == state && window->settled != 0;
}

// The close timer counts the frames of a close and stays at its limit.
inline u8 CountCloseFrame(Ptr<SubmenuPageRecord> block) {
  const u8 timer = block->close_timer;
  const u8 next = timer == kCloseTimerLimit ? timer : static_cast<u8>(timer + 1);
  block->close_timer = next;
  return next;
}

}  // namespace lifted::screen_r
