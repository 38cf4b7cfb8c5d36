// The end of screen F's frame: the view matrix, one frame of the closing flight while a choice is
// confirmed, and the frame counter. The flight's last frame commits the choice and acts on it:
// screens D and Q through calls queued for the frame's end, the machine sub-screen and the
// submenu through frame loops of their own, after which the menu ends or the screen comes back.
#include "lifted/flow/boot/main_data.h"
#include "lifted/menu/colour_screens/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/frame/screen_queues.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/item_groups/routines.h"
#include "lifted/menu/list_overlays/routines.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/map_screen/routines.h"
#include "lifted/menu/map_screen/update_steps.h"
#include "lifted/menu/map_views/routines.h"
#include "lifted/menu/profile_editor/routines.h"
#include "lifted/menu/prompt_screens/routines.h"
#include "lifted/menu/widgets/records.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/system/pads/routines.h"

namespace lifted::screen_f {

namespace {

constexpr i32 kFlightFrames = 30;
constexpr i32 kModelRequeueFrame = 20;
constexpr i32 kCommitFrame = 31;
constexpr i32 kScreenDChoice = 0, kMachineChoice = 1, kScreenQChoice = 2, kSubmenuChoice = 3;
constexpr i32 kScreenDHeader = 1, kOtherHeader = 7;
constexpr i32 kFirstScreenDCursor = 8;
constexpr i32 kSelfConfirmingMode = 2;
constexpr i32 kNoMachine = -1;
constexpr i32 kMachineResumeDelay = 25, kSubmenuResumeDelay = 5;
constexpr i32 kSubmenuResult = 5, kQuestionResult = 3, kQuestionEvent = 3;
constexpr i32 kChoiceEvent = 1;
constexpr i32 kSubmenuPageCursor = 7;  // Of the screens' selections: one of the submenu's pages.

void FlightStep() {
  const Ptr<ScreenFState> s = CurrentScreenF();
  s->approach_step->x = s->approach_step->x + s->approach_increment->x;
  s->approach_step->y = s->approach_step->y + s->approach_increment->y;
  s->approach_step->z = s->approach_step->z + s->approach_increment->z;
  MenuCameraOffset->x = MenuCameraOffset->x + CurrentScreenF()->approach_step->x;
  MenuCameraOffset->y = MenuCameraOffset->y + CurrentScreenF()->approach_step->y;
  MenuCameraOffset->z = MenuCameraOffset->z + CurrentScreenF()->approach_step->z;
}

// The screen's own slot leaves the frame passes before a frame loop of its own. The slot of a
// screen that could not take one is -1 and is not ours to empty.
void EmptyOwnSlot() {
  const i32 slot = CurrentScreenF()->main_slot;
  if (slot < 0 || slot >= kMenuSlots) return;
  MenuSlotTables->updates[slot] = nullptr;
  MenuSlotTables->draws[slot] = nullptr;
  MenuSlotTables->finals[slot] = nullptr;
}

void HandOverToScreenD() {
  MenuUnk4685C4 = kScreenDHeader;
  LayoutWorkAreaSlot1();
  const i32 i = FindFreeDeferredCall();
  i32 cursor = 0;
  if (MenuMode == kSelfConfirmingMode && MenuUnk4D9930 == 0) {
    MenuUnk4D9930 = 1;
    cursor = kFirstScreenDCursor;
  }
  QueueDeferredCallAt(i, MenuScreenD2Entry.pc, cursor);
}

// The game took the late call's index from the deferred queue's search; QueueLateCallAt keeps it
// inside the five late entries.
void HandOverToScreenQ() {
  MenuUnk4685C4 = kOtherHeader;
  LayoutWorkAreaSlot6B();
  const i32 i = FindFreeDeferredCall();
  QueueLateCallAt(i, MenuScreenQChoiceEntry.pc, 0, 0);
}

// The screen comes back after `delay` frames, once its image pack is loaded again.
void Resume(i32 delay) {
  const i32 i = FindFreeDeferredCall();
  QueueDeferredCallAt(i, ReenterSpotScreen.pc, delay);
  LayoutWorkAreaSlot0();
  LoadMenuFile3106();
  MenuModelViewClosing = 1;
}

void MachineSubscreenChoice() {
  MenuUnk4685C4 = kOtherHeader;
  EmptyOwnSlot();
  ScreenMViewEnter();
  ScreenMViewFrameLoop();
  if (MissionEntry == kNoMachine) {
    Resume(kMachineResumeDelay);
    return;
  }
  MenuInputLock = 1;
  Assemblies[0]->unk22 = static_cast<i16>(u16{MenuChosenMission.Load()});
  MenuResult = 0;
}

void SubmenuChoice() {
  MenuUnk4685C4 = kOtherHeader;
  PlayerProfiles[0]->saved_spot = SpotNav->spot;
  EmptyOwnSlot();
  MenuCursorTable[kSubmenuPageCursor] = 0;
  PlayerProfiles[0]->saved_group = SpotNav->group;
  SubmenuPlayerData = &PlayerData[0];
  SubmenuProfile = &PlayerProfiles[0];
  SubmenuUnk4D9BA8 = 0;
  SubmenuEnter(0);
  SubmenuFrameLoop(1);
  const i32 kind = SubmenuKind;
  const i32 answer = SubmenuQuestionAnswer;
  if (kind != 0) {
    CopySavedMenuPair();
    MenuInputLock = 1;
    MenuResult = kSubmenuResult;
    return;
  }
  if (answer == 0) {
    Resume(kSubmenuResumeDelay);
    return;
  }
  MenuInputLock = 1;
  MenuFrameReport = kQuestionEvent;
  MenuUnk4685C4 = 0;
  MenuResult = kQuestionResult;
}

// True for the four choices, after which the update returns.
bool ActOnSelection() {
  switch (MenuScreenStates->unk14.Load()) {
    case kScreenDChoice: HandOverToScreenD(); return true;
    case kMachineChoice: MachineSubscreenChoice(); return true;
    case kScreenQChoice: HandOverToScreenQ(); return true;
    case kSubmenuChoice: SubmenuChoice(); return true;
    default: return false;
  }
}

// The 31st closing frame: the choice is committed, the screen closed and the view reset.
bool CommitChoice() {
  const i32 choice = MenuUnk4685CC;
  MenuLeaveRequest = 0;
  SpotScreenSavedHighlight = choice;
  MenuFrameReport = kChoiceEvent;
  MenuScreenStates->unk14 = choice;
  MenuUnk4685CC = 0;
  CurrentScreenF()->leaving = 1;
  PadClearRepeat(0, 0, kMenuUp);
  PadClearRepeat(0, 0, kMenuDown);
  MenuCameraAngles->Set(0.0f, 0.0f, 0.0f, 1.0f);
  MenuCameraOffset->Set(0.0f, 0.0f, 0.0f, 1.0f);
  RemoveBackdropVignette();
  CreateBackdropVignette(1);
  return ActOnSelection();
}

// True: the update returns before the frame counter.
bool ClosingFrame() {
  const i32 n = CurrentScreenF()->unk13DC + 1;
  CurrentScreenF()->unk13DC = n;
  if (n <= kFlightFrames) {
    FlightStep();
    if (n == kFlightFrames) {
      MenuCameraBaseOffset->Set(MenuCameraOffset->x, MenuCameraOffset->y, MenuCameraOffset->z);
    }
  }
  if (n == kModelRequeueFrame) {
    ReleaseMenuModelViewSlot();
    QueueMenuModel();
  }
  if (n == kCommitFrame) return CommitChoice();
  return false;
}

}  // namespace

void ArrivalClosingSteps() {
  const Ptr<MapLocation> location = CurrentLocation();
  CurrentScreenF()->marked_rows = CurrentScreenF()->marked_rows + CountDoneEntriesOf(location);
  WritePaddedNumberText(CurrentScreenF()->marked_text,
                        static_cast<u32>(CurrentScreenF()->marked_rows.Load()), 2);
  CreateModelViewB(location->position, &location->points[kInfoParameters]);
}

bool FrameTail() {
  SetupMenuViewMatrix();
  if (MenuLeaveRequest == 1 && ClosingFrame()) return true;
  if (CurrentScreenF()->unk13C4 <= kCounterLimit) CurrentScreenF()->unk13C4 += 1;
  return false;
}

}  // namespace lifted::screen_f
