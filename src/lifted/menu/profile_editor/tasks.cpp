// Screen M's task pair: the clock that builds the pages step by step, the twenty-frame hand-over
// between pages, and the write-back of everything edited when the screen is left.
#include "lifted/menu/profile_editor/guards.h"
#include "lifted/menu/profile_editor/routines.h"
#include "lifted/records/menu.h"

namespace lifted {
namespace {

constexpr i32 kHandOver = 5;  // the request a page makes when it hands over
constexpr i32 kHandOverFrames = 20;
constexpr i32 kLeaveScreen = -1;
constexpr i32 kBuildLimit = 100000;
constexpr i32 kOfferedItems = 3;
constexpr i8 kNothingOffered = 4;

constexpr i32 kFirstPageMode = 7;
constexpr i32 kTextPageMode = 10;

// The working copies keep '^' and ';' for the keypad's symbol keys; the profile keeps '*' and '#'.
void CopyBackText(Ptr<char> to, Ptr<char> from, i32 slot) {
  CopyWithinSlot(to, from, slot);
  for (i32 k = 0; k < slot; ++k) {
    LoopHead();
    const u8 c = static_cast<u8>(to[k]);
    if (c == '^') to[k] = '*';
    if (c == ';') to[k] = '#';
  }
}

void WriteBack(Ptr<ScreenMWork> work) {
  const Ptr<PlayerProfileRecord> profile = work->profile;
  for (i32 j = 0; j < kScreenMTexts; ++j) {
    LoopHead();
    CopyBackText(profile->link_texts[j], ScreenMWorkPointer.Load()->texts[j], kScreenMTextSlot);
  }
  CopyBackText(profile->link_short_text, ScreenMWorkPointer.Load()->short_text, kScreenMShortSlot);
  // The cursor counts offered items; the profile keeps the item's own number.
  work = ScreenMWorkPointer;
  i32 n = work->cursor;
  for (i32 b = 0; b < kOfferedItems; ++b) {
    LoopHead();
    if ((work->options >> b) & 1) {
      --n;
      if (n < 0) {
        profile->link_choice = static_cast<i8>(b);
        break;
      }
    }
  }
  if (work->options == 0) profile->link_choice = kNothingOffered;
  for (i32 k = 0; k < 3; ++k) profile->link_settings[k] = static_cast<i8>(work->page1_saved[1 + k]);
  profile->link_settings[3] = static_cast<i8>(work->page2_saved_cursor);
}

void SwitchPage(Ptr<ScreenMWork> work) {
  work->handed_over = 0;
  work->build_step = 0;
  work->hand_over_frames = 0;
  work->ended = 0;
  const i32 page = work->outcome;
  work->page_changed = 1;
  work->page = page;
  if (page == 0) {
    MenuFrameReport = 1;
    MenuUnk4685C4 = kFirstPageMode;
  } else if (static_cast<u32>(page - 1) <= 1) {
    MenuFrameReport = 1;
    MenuUnk4685C4 = kTextPageMode;
  }
}

}  // namespace

// Twenty frames after a page handed over, either the screen is left with everything written back
// into the profile, or the requested page is entered afresh. The build step counts every frame.
i32 ScreenMTask::Body(i32) {
  if (MenuLeaveRequest == kHandOver) {
    const Ptr<ScreenMWork> work = ScreenMWorkPointer;
    const i32 counted = work->hand_over_frames + 1;
    work->hand_over_frames = counted;
    if (counted == kHandOverFrames) {
      MenuLeaveRequest = 0;
      if (ScreenMWorkPointer.Load()->outcome == kLeaveScreen) {
        ScreenMWorkPointer.Load()->ended = 1;
        WriteBack(ScreenMWorkPointer);
      } else {
        SwitchPage(ScreenMWorkPointer);
      }
    }
  }
  const Ptr<ScreenMWork> work = ScreenMWorkPointer;
  const i32 step = work->build_step;
  if (step >= kBuildLimit) return 1;
  work->build_step = step + 1;
  return step + 1;
}

// Once the screen is left its task pair goes.
void ScreenMPostTask::Body(i32) {
  const Ptr<ScreenMWork> work = ScreenMWorkPointer;
  if (work->ended == 0) return;
  const i32 task = work->task;
  MenuSlotTables->screen_tasks[task] = nullptr;
  MenuSlotTables->screen_post_tasks[task] = nullptr;
}

}  // namespace lifted
