// Screen K2, the two-row choice of how to start the versus link: its entry, its frame with the
// link's start-up and the dialogs that follow it, the link's set-up, and the hand-over to the
// confirmation page or back to screen K.
#include "lifted/flow/boot/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/frame/screen_queues.h"
#include "lifted/menu/frame/versus.h"
#include "lifted/menu/link_pictures/records.h"
#include "lifted/menu/link_pictures/routines.h"
#include "lifted/menu/link_settings/records.h"
#include "lifted/menu/link_settings/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/shared_dialogs/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/param_blocks.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/network/comm/routines.h"
#include "lifted/network/link/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/system/pads/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {

namespace {

inline constexpr u32 kFrameLimit = 100000;
inline constexpr u32 kListFrame = 15;
inline constexpr i32 kLeaveFrames = 20;
inline constexpr i32 kNoAction = -1;
inline constexpr i32 kActions = 5;
inline constexpr i32 kRowWord = 4;  // the option word that the two rows follow

// new presses

// The leave's phases, in the menu's leave word.
inline constexpr i32 kToConfirmPage = 1;
inline constexpr i32 kBackToScreenK = 5;

// Where each pending action goes on.
inline constexpr u32 kActionDialog3 = 0x23F434;
inline constexpr u32 kActionDialog5 = 0x23F444;
inline constexpr u32 kActionCloseLink = 0x23F454;
inline constexpr u32 kActionDialog9 = 0x23F474;
inline constexpr u32 kActionDialog10 = 0x23F484;

// The dialogs that the checks open.
inline constexpr i32 kNoInterfaceDialog = 11;
inline constexpr i32 kStartingDialog = 2;
inline constexpr i32 kInterfacesAction = 3;  // more or fewer interfaces than one
inline constexpr i32 kNoAddressAction = 4;   // the chosen address is empty

inline constexpr i32 kFirstPictureMission = 170;

Ptr<ScreenK2Work> Work() { return MenuScreenK2Work; }

void FillWindow(i32 k, F32 left, F32 top, F32 right, F32 bottom, i32 item, i32 highlight,
                i32 follows, i8 style) {
  const Ptr<MenuWindowParams> block = Work()->windows + k;
  FillWindowBlock(block, {left, top, right, bottom, kWindowTeal, F32::FromBits(0), F32::FromBits(0),
                          item, highlight, 15 + k, follows, style});
}

void FillLabel(i32 k, F32 y, i32 text) {
  const Ptr<MenuLabelParams> label = Work()->labels + k;
  FillLabelBlock(label, {24.0f, y, 10.0f, 40 + k, (MenuTexts3300 + text)->text.As<u8>(), 1});
}

}  // namespace

// With every task entry taken the screen is not registered and nothing of it is set up, where the
// game stored its two tasks in front of both tables.
void MenuScreenK2Entry::Body(i32) {
  const i32 task = FindFreeScreenTask();
  if (!RegisterScreenTasks(task, MenuScreenK2Frame.pc, MenuScreenK2Finish.pc)) return;
  const Ptr<ScreenK2Work> work = Work();
  work->action_armed = 0;
  work->task = task;
  work->setup_request = 0;
  work->finished = 0;
  work->pending_action = kNoAction;
  work->frames = 0;
  work->leave_frames = 0;
  FillWindow(0, 168.0f, 24.0f, 464.0f, 40.0f, -1, -1, -1, 0);
  FillWindow(1, 16.0f, 52.0f, 196.0f, 76.0f, 0, 15, kRowWord, 1);
  FillWindow(2, 16.0f, 88.0f, 196.0f, 112.0f, 1, 10, kRowWord, 1);
  FillWindow(3, 16.0f, 392.0f, 624.0f, 424.0f, -1, -1, -1, 2);
  const Ptr<MenuListParams> list = Work()->rows_list;
  list->left = 12.0f;
  list->top = 48.0f;
  list->right = 200.0f;
  list->bottom = 80.0f;
  list->step = 36.0f;
  list->first_gap = -1.0f;
  list->second_gap = -1.0f;
  list->count = 2;
  list->first_gap_index = -1;
  list->second_gap_index = -1;
  list->slot_request = 410;
  list->group = kRowWord;
  list->layout = 1;
  const i32 names = FindTable3300Record(28);
  FillLabel(0, 57.0f, names + 7);
  FillLabel(1, 93.0f, names + 8);
  const Ptr<ValueTextParams> description = Work()->description;
  description->red = 128.0f;
  description->green = 128.0f;
  description->blue = 128.0f;
  description->slot_request = 42;
  description->texts = 2;
  description->value = kRowWord;
  description->left = 32.0f;
  description->top = 396.0f;
  description->cell_width = 12.0f;
  description->cell_height = 24.0f;
  const i32 first = FindTable3302Record(12);
  for (i32 k = 0; k < 2; ++k) {
    LoopHead();
    Work()->description->text_list[k] = (MenuTexts3302 + (first + 1 + k))->text.As<u8>();
  }
  PadSetRepeat(0, 0, 0x10, 20, 10);
  PadSetRepeat(0, 0, 0x40, 20, 10);
}

// Once the screen has queued the next one: the auto-repeat of up and down off, and both of its
// tasks gone. An index outside the tables removes nothing.
void MenuScreenK2Finish::Body(i32) {
  if (Work()->finished == 0) return;
  PadClearRepeat(0, 0, 0x10);
  PadClearRepeat(0, 0, 0x40);
  const i32 task = Work()->task;
  if (task >= 0 && task < kScreenTasks) RemoveScreenTasks(task);
}

namespace {

// The link's set-up with the local settings, which may come back as the peer's; it ends the
// screen either way, forwards when the link is ready.
void SetUpTheLink() {
  ScreenMatchSettings->battle_timer = Assemblies[0]->battle_timer;
  ScreenMatchSettings->unk22 = Assemblies[0]->unk22;
  ScreenMatchSettings->unk70 = Assemblies[0]->unk70;
  Work()->setup_request = 0;
  const i32 result = RunCommSessionSetup(1);
  MenuLinkUnk468639 = ScreenMatchSettings->unk70;
  MenuLinkUnk468634 = u16(ScreenMatchSettings->unk22 - kFirstPictureMission);
  switch (ScreenMatchSettings->battle_timer) {
    case 7200: MenuLinkBattleTime = 0; break;
    case 18000: MenuLinkBattleTime = 1; break;
    case 0: MenuLinkBattleTime = 2; break;
    default: break;  // the choice stays as it was
  }
  MenuLeaveRequest = result == 0 ? kToConfirmPage : kBackToScreenK;
  MenuInputPhase = kMenuInputOff;
}

// The action that the start-up's result or a failed check left, once no dialog is up; false where
// its word led out of the routine.
bool RunPendingAction(i32 task) {
  Work()->action_armed = 0;
  const i32 action = Work()->pending_action;
  if (u32(action) < u32(kActions)) {
    const u32 place = ScreenK2ActionTable[action];
    switch (place) {
      case kActionDialog3: OpenScreenKDialog(3); break;
      case kActionDialog5: OpenScreenKDialog(5); break;
      case kActionCloseLink:
        CommFlushPending();
        CommClockStop();
        CommClose(0);
        break;
      case kActionDialog9: OpenScreenKDialog(9); break;
      case kActionDialog10: OpenScreenKDialog(10); break;
      default: MenuScreenK2Frame.JumpTo(place, task); return false;
    }
  }
  Work()->pending_action = kNoAction;
  return true;
}

// Confirm checks the interface, that there is exactly one, and that the chosen row has an address
// to call; then the link's start-up runs with frames of its own, and its result is the next action.
void StartTheLink() {
  PlaySoundEffect(kMenuConfirmSound, 127);
  const Ptr<PlayerProfileRecord> profile = PlayerProfiles + 2;
  if (CommFindInterface(profile->link_choice) < 0) {
    OpenScreenKDialog(kNoInterfaceDialog);
    return;
  }
  if (CommCountInterfaces() != 1) {
    Work()->pending_action = kInterfacesAction;
    return;
  }
  const i32 address = i8((PlayerProfiles + 2)->link_settings[3].Load());
  if ((PlayerProfiles + 2)->link_texts[address][0] == 0 && MenuCursorTable[kRowWord] == 0) {
    Work()->pending_action = kNoAddressAction;
    return;
  }
  MenuInputPhase = kMenuInputOff;
  OpenScreenKDialog(kStartingDialog);
  Work()->pending_action = VersusNetHandshake(MenuCursorTable[kRowWord] == 0 ? 1 : 2);
  const i32 node = LinkGetNodeId();
  VersusLocalPlayer = node;
  VersusNodeNumber = node;
}

// The first button that acts ends the input; none acts while a dialog is up.
void TakeInput() {
  if ((MenuInputBlock[0]->all & MenuNewPress(kMenuCross)) && MenuDialogOpen == 0) {
    StartTheLink();
  } else if ((MenuInputBlock[0]->all & MenuNewPress(kMenuCircle)) && MenuDialogOpen == 0) {
    PlaySoundEffect(kMenuCursorSound, 127);
    MenuLeaveRequest = kBackToScreenK;
    MenuInputPhase = kMenuInputOff;
  } else if ((MenuInputBlock[0]->all & kMenuUp) && MenuDialogOpen == 0) {
    PlaySoundEffect(kMenuCursorSound, 127);
    MenuCursorTable[kRowWord] = (MenuCursorTable[kRowWord] - 1) & 1;
  } else if ((MenuInputBlock[0]->all & kMenuDown) && MenuDialogOpen == 0) {
    PlaySoundEffect(kMenuCursorSound, 127);
    MenuCursorTable[kRowWord] = (MenuCursorTable[kRowWord] + 1) & 1;
  }
}

// Twenty frames into a leave the next screen is queued.
void CountLeave(i32 phase, u32 next, bool lay_out_slot14) {
  if (MenuLeaveRequest != phase) return;
  Work()->leave_frames = Work()->leave_frames + 1;
  if (Work()->leave_frames != kLeaveFrames) return;
  MenuLeaveRequest = 0;
  if (phase == kToConfirmPage) {
    MenuUnk4685C4 = 0x15;
    MenuFrameReport = 1;
  }
  Work()->finished = 1;
  QueueDeferredCallAt(FindFreeDeferredCall(), next, 0);
  if (lay_out_slot14) LayoutWorkAreaSlot14();
}

}  // namespace

void MenuScreenK2Frame::Body(i32 task) {
  if (Work()->setup_request != 0 && MenuDialogOpen == 0) SetUpTheLink();
  if (Work()->pending_action != kNoAction) {
    Work()->action_armed = 1;
    CloseChoiceDialogAt1FE168();
  }
  if (MenuDialogOpen == 0 && Work()->action_armed != 0 && !RunPendingAction(task)) return;
  for (i32 i = 0; i < 4; ++i) {
    LoopHead();
    if (Work()->frames != u32(5 + 3 * i)) continue;
    CreateMenuWindow(Work()->windows + i);
    if (i == 1 || i == 2) CreateMenuLabel(Work()->labels + (i - 1));
    if (i == 3) CreateMenuValueText(Work()->description);
  }
  if (Work()->frames == kListFrame) {
    CreateMenuList(Work()->rows_list);
    MenuInputPhase = kMenuInputOpen;
  }
  if (MenuInputPhase == kMenuInputOpen) TakeInput();
  CountLeave(kToConfirmPage, BeginScreenKConfirmPage.pc, true);
  CountLeave(kBackToScreenK, MenuScreenKEntry.pc, false);
  const u32 frames = Work()->frames;
  if (frames <= kFrameLimit - 1) Work()->frames = frames + 1;
}

}  // namespace lifted
