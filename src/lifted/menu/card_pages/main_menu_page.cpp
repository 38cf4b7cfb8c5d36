// The main page of the submenu: its windows and panels, set up once its file is in, and the
// two bars that open on fixed frames of a visit.
#include "lifted/menu/card_pages/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/memory/routines.h"
#include "lifted/menu/page_menus/routines.h"
#include "lifted/menu/prompt_screens/records.h"
#include "lifted/menu/submenus/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/records/work_buffers.h"

namespace lifted {
namespace {

// Where the parts of the page's file lie.
inline constexpr i32 kSecondImages = 0x10420;
inline constexpr i32 kTables = 0x20840;
inline constexpr i32 kTableWords = 0x6400;

inline constexpr i32 kTeal[3] = {5, 125, 150};
inline constexpr i32 kOrange[3] = {255, 134, 45};
inline constexpr u32 kEntryDelayStep = 3;
inline constexpr i32 kListKind = 0;
inline constexpr i32 kUpperPanelKind = 4;
inline constexpr i32 kLowerPanelKind = 1;
inline constexpr i32 kBothPorts = 0;

// The bars open on frame 5 of a visit and every third frame after it: the title bar at the first,
// the bottom bar at the one after the entries' windows.
inline constexpr i32 kBarFrames = 32;
inline constexpr i32 kFirstBarFrame = 5;
inline constexpr i32 kBarFrameStep = 3;

void TakeInFile() {
  SubmenuPagePointer.Load()->file_request = 0;
  UploadSubmenuImages(LoadBuffer.Load().As<TextureImage>());
  UploadSubmenuImages(LoadBuffer.Load().As<TextureImage>(kSecondImages));
  MenuCopyWords(SubmenuPagePointer.Load()->tables.As<u32>(), LoadBuffer.Load().As<u32>(kTables),
                kTableWords);
}

// One window for each entry of the main list, below each other, opening one after the other.
// The game stops at the window whose address is that of entry N; counting up to N is the same
// for every N from 0 on and, unlike it, ends for a negative one.
void OpenEntryWindows() {
  F32 y = 56.0f;
  u32 delay = kEntryDelayStep;
  for (i32 i = 0; i < SubmenuMainCount; ++i) {
    LoopHead();
    const Ptr<SubmenuWindow> window = SubmenuPagePointer.Load()->entry_windows + i;
    SubmenuInitWindow(window, kTeal[0], kTeal[1], kTeal[2], kOrange[0], kOrange[1], kOrange[2],
                      delay, 16.0f, y, 180.0f, 24.0f, 4.0f);
    y = y + 32.0f;
    delay += kEntryDelayStep;
  }
}

}  // namespace

// Takes in the page's file when it has just been loaded, then sets up every window of the page.
// The page is ready after one call.
i32 MainMenuPageFinishStep::Body(Ptr<SubmenuPageRecord>) {
  if (SubmenuPagePointer.Load()->file_request != 0) TakeInFile();
  SubmenuPagePointer.Load()->command = 0;
  SubmenuPagePointer.Load()->windows_open = 0;
  SubmenuPagePointer.Load()->opening = 1;
  SubmenuPagePointer.Load()->dialog_kind = 0;
  SubmenuPagePointer.Load()->unkDD6 = 0;
  OpenEntryWindows();
  SubmenuInitListWindow(&SubmenuPagePointer.Load()->profile_list, kListKind, MainMenuProfileTitle,
                        SubmenuProfile.Load()->unk010.As<char>(), 280.0f, 56.0f, 320.0f, 52.0f,
                        0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
  const Ptr<PlayerDataRecord> player = SubmenuPlayerData;
  const i32 entry = player->class_file_row;
  SubmenuInitListWindow(&SubmenuPagePointer.Load()->entry_list_window, kListKind,
                        MainMenuEntryTitle, player->tails[entry].As<char>(), 280.0f, 112.0f, 320.0f,
                        52.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
  SubmenuInitWindow(&SubmenuPagePointer.Load()->status_window, kTeal[0], kTeal[1], kTeal[2], 0, 0,
                    0, 0, 280.0f, 172.0f, 320.0f, 24.0f, 4.0f);
  SubmenuInitRuledPanel(&SubmenuPagePointer.Load()->upper_panel, kUpperPanelKind, 280.0f, 212.0f,
                        320.0f, 64.0f, 16.0f);
  SubmenuInitRuledPanel(&SubmenuPagePointer.Load()->lower_panel, kLowerPanelKind, 280.0f, 284.0f,
                        320.0f, 16.0f, 16.0f);
  SubmenuPagePointer.Load()->unk4322 = 1;
  SubmenuPagePointer.Load()->unk4320 = 0;
  MenuResetInput(kBothPorts);
  return 1;
}

// Opens the bars on their frames, unless the submenu was opened for something else or the page
// is closing; a frame passed that way is not made up for.
i32 MainMenuPageFrame::Body() {
  const Ptr<SubmenuPageRecord> block = SubmenuPagePointer;
  if (const i32 card = block->opened_for_card; card != 0) return card;
  if (const i32 flag = block->opened_with_flag; flag != 0) return flag;
  if (const i32 question = static_cast<i8>(block->opened_for_question.Load()); question != 0) {
    return question;
  }
  if (const i32 closing = block->close_timer; closing != 0) return closing;
  for (i32 i = 0; i < kBarFrames; ++i) {
    LoopHead();
    if (SubmenuPagePointer.Load()->page_frames != kFirstBarFrame + kBarFrameStep * i) continue;
    if (i == 0) {
      CreateMenuWindow(SubmenuWorkPointer.Load()->bars[0]);
    } else if (i == SubmenuMainCount + 1) {
      CreateMenuWindow(SubmenuWorkPointer.Load()->bars[1]);
    }
  }
  return 0;
}

}  // namespace lifted
