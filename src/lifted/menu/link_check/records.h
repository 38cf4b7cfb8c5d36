// Menu screen L, the versus link's option screen: its work record, the messages it trades with the
// other console, and the game's tables that its task and dialogs jump through.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/records.h"

namespace lifted {

// What the two screens send each other, eight bytes as they lie in memory.
struct LinkMessage : Record {
  SIZE(8);
  FIELD(0, code, i32);  // kNoMessage for none
  FIELD(4, argument, i32);
};

inline constexpr i32 kNoMessage = -1;
inline constexpr i32 kConfirmMessage = 8;  // the question that a confirmed row puts on screen
inline constexpr i32 kEndMessage = 16;     // received, the phase ends; sent, this screen ends
inline constexpr i32 kResumeMessage = 17;  // shown, the input opens again
inline constexpr i32 kSilentLinkMessage = 18;
inline constexpr i32 kBrokenLinkMessage = 19;

inline constexpr i32 kScreenLRows = 9;
inline constexpr i32 kScreenLItems = 11;  // built one every three frames
inline constexpr i32 kScreenLChoiceLists = 3;

// A list that the cursor opens by arriving on its row: this frame's request and the last one's.
struct ChoiceListRequest : Record {
  SIZE(2);
  FIELD(0, now, u8);
  FIELD(1, before, u8);
};

// Link status.
inline constexpr u8 kLinkWell = 0;
inline constexpr u8 kLinkBroken = 1;
inline constexpr u8 kLinkSilent = 2;
inline constexpr u8 kLinkLossShown = 3;

// Ending state.
inline constexpr i8 kRunning = 0;
inline constexpr i8 kEnding = 1;
inline constexpr i8 kEndingLinkLost = 2;

struct ScreenLWork : Record {
  SIZE(4096);
  FIELD(0x000, outgoing, LinkMessage);  // sent at the next frame's start, once
  FIELD(0x080, pending, LinkMessage);   // received, not yet shown
  FIELD(0x088, shown, LinkMessage);     // the message whose dialog is up
  FIELD(0x090, windows, MenuWindowParams[20]);
  FIELD(0x6D0, title_strip, AltWindowParams);                       // widget 4
  FIELD(0x720, panel, AltWindowParams);                             // widget 66
  FIELD(0x770, labels, MenuLabelParams[20]);                        // rows 0 to 16 are filled
  FIELD(0xB30, rows_list, MenuListParams);                          // widget 410
  FIELD(0xB78, choice_lists, MenuListParams[kScreenLChoiceLists]);  // widgets 411 to 413
  FIELD(0xC50, pictures, MenuSelectorParams);
  FIELD(0xCF0, arrows, MenuSpriteParams[2]);   // widgets 80 and 81
  FIELD(0xDB0, cursors, MenuSpriteParams[2]);  // widgets 415 and 416
  FIELD(0xE70, row_texts, ValueTextParams);
  FIELD(0xFB0, task, i32);
  FIELD(0xFB4, frames, u32);  // up to kScreenLFrameLimit
  FIELD(0xFB8, leave_frames, i32);
  FIELD(0xFBC, unkFBC, i32);
  FIELD(0xFC0, idle_frames, i32);  // without an accepted message
  FIELD(0xFC4, picture_image, Ptr<void>);
  FIELD(0xFC8, link_status, u8);
  FIELD(0xFC9, close_link, u8);  // the exit closes the link
  FIELD(0xFCA, phase, i8);       // 1 to 4: the end step that the peer's end message runs
  FIELD(0xFCB, built, i8);
  FIELD(0xFCC, ending, i8);
  FIELD(0xFCD, list_requests, ChoiceListRequest[kScreenLChoiceLists]);
  FIELD(0xFD3, left, u8);  // the leave has run its frames: the exit removes the tasks
};

GLOBAL(0x4CEED0, ScreenLItemTable, u32[kScreenLItems]);  // where each build item goes on
GLOBAL(0x4CEF00, ScreenLRowTable, u32[kScreenLRows]);    // where each row's confirm goes on
GLOBAL(0x4CEF30, ScreenLDialogTable, u32[20]);           // where each kind's dialog is filled
GLOBAL(0x4D8D60, ScreenLChoiceLabelY, F32[3]);           // of the choices of rows 6, 7 and 8
GLOBAL(0x4D99F8, LinkKeepAliveCounter, i32);        // frames since the screen last sent anything
GLOBAL(0x4DA220, ScreenKLPictures, Ptr<DataPack>);  // file 3103 in the buffer screens K and L share
GLOBAL(0x4DA280, ScreenLWorkPointer, Ptr<ScreenLWork>);

}  // namespace lifted
