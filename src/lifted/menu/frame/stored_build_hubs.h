// The steps that the two hubs over one of a player's stored builds share: screen H2 of the
// two-player battle and the two-player build menu. Their records hold the same fields at the same
// places for these steps (windows, labels, list, frame_counter, countdown); where the two screens
// differ, the step takes the difference as a parameter.
#pragma once

#include <initializer_list>

#include "lifted/kit/kit.h"
#include "lifted/menu/colour_list/routines.h"
#include "lifted/menu/colour_screens/routines.h"
#include "lifted/menu/frame/screen_queues.h"
#include "lifted/menu/frame/stored_build_keys.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/item_details/routines.h"
#include "lifted/menu/item_screen/routines.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/part_rules/routines.h"
#include "lifted/menu/shared_dialogs/group_notice.h"
#include "lifted/menu/stat_sheet/routines.h"
#include "lifted/menu/text/part_records.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/system/sound/routines.h"

namespace lifted {

inline constexpr i32 kStoredBuildHubRows = 5;
inline constexpr i32 kStoredBuildHubWaitFrames = 20;  // From a choice or a cancel to its end.

// Returns false while the menu pack is on its way; `ready` is the screen's own mark of it.
inline bool PassMenuPackGate(Ptr<u8> ready) {
  if (ready[0] != 0) return true;
  if (MenuLoadProgress == 0) {
    LoadMenuPackAsync();
    return false;
  }
  ready[0] = 1;
  return true;
}

// The shown build's class, where its model lies in the pack, and its image in GS memory.
inline void SetUpShownBuild(Ptr<i32> build) {
  StoredBuildOwner()->row_class = u8(ComputeRecordClass(build));
  StoredBuildOwner()->unkA378 =
      PackEntryAddress(MenuPack3000, StoredBuildOwner()->row_class).address;
  SendMenuImageToGs(StoredBuildOwner()->entries[StoredBuildOwner()->class_file_row]);
}

// Window i at frame 5 + 3i, the rows with their labels; the foot brings the list, after which the
// five rows keep their highlight also while the input is closed. Then the input opens: for the
// confirm alone at frame 20, whole at 45 unless the screen is already leaving.
template <typename Work>
void BuildHubWidgets(Ptr<Work> (*work)()) {
  constexpr i32 kWindows = kStoredBuildHubRows + 2;
  constexpr i32 kFirstRowWindow = 16;
  for (i32 i = 0; i < kWindows; ++i) {
    LoopHead();
    if (u32(work()->frame_counter) != u32(3 * i + 5)) continue;
    CreateMenuWindow(work()->windows + i);
    if (u32(i - 1) < u32(kStoredBuildHubRows)) CreateMenuLabel(work()->labels + i);
    if (i == kWindows - 1) {
      CreateMenuList(work()->list);
      SetWindowsHighlightFollow(kFirstRowWindow, kFirstRowWindow + kStoredBuildHubRows - 1);
    }
  }
}

template <typename Work>
void OpenHubInput(Ptr<Work> (*work)()) {
  constexpr u32 kCrossOnlyFrame = 20, kFullInputFrame = 45;
  if (u32(work()->frame_counter) == kCrossOnlyFrame) MenuInputPhase = kMenuInputCrossOnly;
  if (u32(work()->frame_counter) == kFullInputFrame && MenuLeaveRequest == 0) {
    MenuInputPhase = kMenuInputOpen;
  }
}

inline constexpr i32 kHubChosen = 1, kHubCancelled = 5;  // MenuLeaveRequest

inline void AcceptHubChoice() {
  MenuInputPhase = kMenuInputOff;
  MenuLeaveRequest = kHubChosen;
  PlaySoundEffect(kMenuConfirmSound, 127);
}

inline void RefuseHubChoice() { PlaySoundEffect(kMenuWarningSound, 127); }

// The checks that a row's confirm leads to.
enum class HubCheck {
  kNeedsFirstPart,
  kNeedsGroup14Item,
  kNeedsRequiredSlots,
  kNeedsFirstPartOrGroup1Item,
  kTakesAlways,
};

// Where the two hubs' checks differ: screen H2 shows the notice of a missing item only while no
// dialog is open, the build menu at once; and the build menu plays the confirm of the fourth check
// before it closes the input.
struct HubCheckVariant {
  Ptr<void> notice_title;
  bool notice_waits_for_dialog;
  bool fourth_sounds_first;
};

// `first_part` reads the shown build's first part, as each check comes to it.
inline void RunHubCheck(HubCheck check, i32 (*first_part)(), const HubCheckVariant& variant) {
  constexpr i32 kGroupA = 14, kGroupB = 1;
  constexpr i32 kRequiredSlotsKey = 6;  // Of table 3302.
  switch (check) {
    case HubCheck::kNeedsFirstPart:
      // The check plays the refusal itself, and so it is heard twice.
      if (Table3302PanelD(first_part(), 1) != 0) {
        AcceptHubChoice();
      } else {
        RefuseHubChoice();
      }
      return;
    case HubCheck::kNeedsGroup14Item:
      if (Table3302PanelD(first_part(), 1) == 0) {
        RefuseHubChoice();
      } else if (AnyItemFlag(ItemFlagTable1, kGroupA)) {
        AcceptHubChoice();
      } else if (!variant.notice_waits_for_dialog || MenuDialogOpen == 0) {
        ShowMissingGroupNotice(variant.notice_title);
      }
      return;
    case HubCheck::kNeedsRequiredSlots: {
      const PartRecords parts = StoredBuildOwner()->class_text_pointers.As<Ptr<PartRecord>>();
      const i32 n = FindTable3302Record(kRequiredSlotsKey);
      if (Table3302PanelC(CurrentClassFileRow, parts, n, 124.0f, 516.0f) == 1) {
        AcceptHubChoice();
      } else {
        RefuseHubChoice();
      }
      return;
    }
    case HubCheck::kNeedsFirstPartOrGroup1Item:
      if (Table3302PanelD(first_part(), 0) != 0 || AnyItemFlag(ItemFlagTable2, kGroupB)) {
        if (variant.fourth_sounds_first) {
          PlaySoundEffect(kMenuConfirmSound, 127);
          MenuInputPhase = kMenuInputOff;
          MenuLeaveRequest = kHubChosen;
        } else {
          AcceptHubChoice();
        }
      } else {
        Table3302PanelD(-1, 1);  // Its notice of the empty part slot.
        RefuseHubChoice();
      }
      return;
    case HubCheck::kTakesAlways: AcceptHubChoice(); return;
  }
}

// The places in a screen's task where each check begins, in the order of HubCheck.
using HubCheckWords = u32[5];

// A new confirm press takes the row's check through the screen's table `checks`; any other key
// goes to the stored builds' keys. A word of the table that begins no check goes to `leave`, and
// the routine has then ended (false).
template <typename Table, typename Leave>
bool TakeHubInput(const StoredBuildSwitch& keys, const Table& checks, const HubCheckWords& words,
                  i32 (*first_part)(), const HubCheckVariant& variant, Leave leave) {
  if (MenuInputPhase != kMenuInputOpen) return true;
  if ((MenuInputBlock[0]->all & MenuNewPress(kMenuCross)) == 0 || MenuDialogOpen != 0) {
    TakeStoredBuildKeys(kStoredBuildHubRows, keys);
    return true;
  }
  const i32 cursor = MenuUnk4685CC;
  if (u32(cursor) >= u32(kStoredBuildHubRows)) return true;
  const u32 word = checks[cursor];
  for (i32 k = 0; k < 5; ++k) {
    if (words[k] != word) continue;
    RunHubCheck(HubCheck(k), first_part, variant);
    return true;
  }
  leave(word);
  return false;
}

// A new cancel press without the confirm, while any input passes. `forget_bytes` of
// MenuScreenStates->unk09, from the last down, are cleared: screen H2 also forgets its visit.
inline void TakeHubCancel(Ptr<u8> leaving, std::initializer_list<i32> forget_bytes) {
  if ((MenuInputBlock[0]->all & (MenuNewPress(kMenuCircle) | MenuNewPress(kMenuCross))) !=
      MenuNewPress(kMenuCircle))
    return;
  if (MenuInputPhase == kMenuInputOff || MenuDialogOpen != 0) return;
  PlaySoundEffect(kMenuCancelSound, 127);
  MenuInputPhase = kMenuInputOff;
  leaving[0] = 1;
  MenuLeaveRequest = kHubCancelled;
  for (const i32 byte : forget_bytes) MenuScreenStates->unk09[byte] = 0;
}

// Counts a frame of the wait; true on the frame that ends it.
inline bool CountHubWait(Ptr<i32> countdown) {
  const i32 count = countdown[0] + 1;
  countdown[0] = count;
  return count == kStoredBuildHubWaitFrames;
}

// The screens that a chosen row hands over to.
enum class HubExit { kGarage, kScreenN, kScreenD, kScreenO };
// The places in a screen's task where each hand-over begins, in the order of HubExit.
using HubExitWords = u32[4];

// The chosen row's screen, queued with its work area laid out: `from` tells it which screen
// opened it, and `users` is what the layouts leave free at their slots' start.
inline void HandOverFromHub(HubExit exit, i32 from, u32 users) {
  constexpr i32 kGarageLayout = 2, kOtherScreenLayout = 7;  // MenuUnk4685C4
  switch (exit) {
    case HubExit::kGarage:
      MenuUnk4685C4 = kGarageLayout;
      QueueDeferredCallAt(FindFreeDeferredCall(), GarageScreenOpen.pc, from);
      LayoutWorkAreaSlot2(i32(users));
      return;
    case HubExit::kScreenN:
      MenuUnk4685C4 = kOtherScreenLayout;
      QueueDeferredCallAt(FindFreeDeferredCall(), ScreenNEnter.pc, from);
      LayoutWorkAreaSlot4(users);
      return;
    case HubExit::kScreenD:
      MenuUnk4685C4 = kOtherScreenLayout;
      QueueLateCallAt(FindFreeLateCall(), SetUpTwoChoiceScreen.pc, 0, from);
      LayoutWorkAreaSlot6(users);
      return;
    case HubExit::kScreenO:
      MenuUnk4685C4 = kOtherScreenLayout;
      QueueLateCallAt(FindFreeLateCall(), MenuScreenOEntry.pc, 0, from);
      MenuCursorTable[0] = 0;
      MenuCursorTable[1] = 0;
      LayoutWorkAreaSlot3(i32(users));
      return;
  }
}

// The hand-over that `word` begins; false for a word that begins none.
inline bool HandOverFromHub(u32 word, const HubExitWords& words, i32 from, u32 users) {
  for (i32 k = 0; k < 4; ++k) {
    if (words[k] != word) continue;
    HandOverFromHub(HubExit(k), from, users);
    return true;
  }
  return false;
}

// Twenty frames after a cancel the screen that opened the hub opens again on its row, with the
// first pad alone, and `layout` lays its work area out.
inline void ReturnFromHub(Ptr<u8> handed_over, u32 opener, void (*layout)()) {
  constexpr i32 kBackLayout = 21;  // MenuUnk4685C4
  MenuSecondPadMode = 1;
  MenuFrameReport = 1;
  MenuUnk4685C4 = kBackLayout;
  MenuLeaveRequest = 0;
  MenuUnk4685CC = 0;
  handed_over[0] = 1;
  QueueDeferredCallAt(FindFreeDeferredCall(), opener, MenuScreenStates->unk14);
  layout();
}

}  // namespace lifted
