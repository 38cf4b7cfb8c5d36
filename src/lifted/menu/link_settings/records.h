// Menu screens G: the versus link's settings screen (G1) and the machine entry screen (G2), with
// the places that the work area gives them.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/records.h"

namespace lifted {

struct DataPack;

struct ScreenGLabelParams : MenuLabelParams {
  SIZE(48);
};
struct ScreenGNumberParams : MenuNumberParams {
  SIZE(48);
  FIELD(0x24, font_word, i32);  // The creator reads its low byte.
};

inline constexpr i32 kScreenG1Windows = 20;
inline constexpr i32 kScreenG1Labels = 16;
inline constexpr i32 kScreenG1Pictures = 21;

// Screen G1's record: the parameter blocks of its widgets, then its state words.
struct ScreenG1Record : Record {
  SIZE(0xE40);
  FIELD(0x000, windows, MenuWindowParams[kScreenG1Windows]);  // W0 to W19
  FIELD(0x640, title_strip, AltWindowParams);                 // W20, only on a first visit
  FIELD(0x690, preview, AltWindowParams);                     // W21
  FIELD(0x6E0, labels, ScreenGLabelParams[kScreenG1Labels]);  // L1 to L16
  FIELD(0xA40, list, MenuListParams);
  FIELD(0xA88, row3_list, MenuListParams);
  FIELD(0xAD0, row4_list, MenuListParams);
  FIELD(0xB20, selector, MenuSelectorParams);
  FIELD(0xBC0, left_text, MenuTextBoxParams);
  FIELD(0xC00, right_text, MenuTextBoxParams);
  FIELD(0xC40, numbers, ScreenGNumberParams[2]);
  FIELD(0xCA0, arrows, MenuSpriteParams[2]);
  FIELD(0xD60, cursors, MenuSpriteParams[2]);
  FIELD(0xE20, task, i32);  // Its entry in both screen task tables.
  FIELD(0xE24, frames, u32);
  FIELD(0xE28, leave_frames, i32);
  FIELD(0xE2C, visited, i32);  // 0 on the first visit since the menus were reset.
  FIELD(0xE30, picture, i32);  // 0 to 20
  FIELD(0xE34, picture_image, Ptr<void>);
  FIELD(0xE38, on_row3, u8);
  FIELD(0xE38, row_flags, u16);      // on_row3 and was_on_row3 as one
  FIELD(0xE38, all_row_flags, u64);  // and the row-4 pair above them
  FIELD(0xE39, was_on_row3, u8);
  FIELD(0xE3A, on_row4, u8);
  FIELD(0xE3B, was_on_row4, u8);
  FIELD(0xE3C, upload_state, i8);  // 1: the preview is uploaded; then 2
  FIELD(0xE3D, leaving, u8);       // Not 0: the post task ends the screen.
};

inline constexpr i32 kScreenG2Rows = 5;

// Screen G2's record.
struct ScreenG2Work : Record {
  SIZE(0x3C0);
  FIELD(0x000, windows, MenuWindowParams[kScreenG2Rows + 2]);  // the top strip, the rows, the foot
  FIELD(0x230, labels, ScreenGLabelParams[kScreenG2Rows]);
  FIELD(0x320, list, MenuListParams);
  FIELD(0x368, pending_entry, i32[14]);  // The entry being loaded after an entry change.
  FIELD(0x3A0, task_index, i32);
  FIELD(0x3A4, frame_count, u32);     // Stops at 100000.
  FIELD(0x3A8, handover_count, i32);  // The frames since a confirmed item or a back request.
  FIELD(0x3AC, returning, i32);       // Not 0: opened again on the way back; no first-frame set-up.
  FIELD(0x3B0, variant, i8);          // 0: back to screen G1; 1: to screen K
  FIELD(0x3B1, model_enabled, u8);
  FIELD(0x3B2, pack_ready, u8);
  FIELD(0x3B3, model_shown, u8);
  FIELD(0x3B4, back_requested, u8);
  FIELD(0x3B5, handed_over, u8);  // Not 0: the post task ends the screen.
};

inline constexpr u32 kScreenG1PicturesBytes = 0xB4000;
inline constexpr u32 kScreenG2BufferBytes = 0x48000;

GLOBAL(0x2FD430, VersusNodeNumber, i32);  // This machine's node on the versus link.
// The screen G1 build-up's steps, as places in MenuScreenG1Task.
GLOBAL(0x4CEBF0, G1BuildCaseTable, u32[10]);
// Each class's case of the screen G2 loader, as places in ScreenG2LoadStep.
GLOBAL(0x4CEC20, G2CaseTable, u32[14]);
// Screen G2's actions of the five items, and the hand-overs that follow them, as places in
// ScreenG2Logic.
GLOBAL(0x4CEC60, ScreenG2ItemActions, u32[kScreenG2Rows]);
GLOBAL(0x4CEC80, ScreenG2Handovers, u32[kScreenG2Rows]);
// Where screen G1's two numbers stand.
GLOBAL(0x4D8CCC, ScreenG1NumberY, F32);
GLOBAL(0x4D8CD0, ScreenG1NumberX, F32[2]);
// The glide that screen G2's model starts with.
GLOBAL(0x4D8CD8, ScreenG2GlideTarget, F32);
GLOBAL(0x4D8CDC, ScreenG2GlideStep, F32);
GLOBAL(0x4D9884, ScreenG2BlockCountB, i32);  // the next block row from +0x8100
GLOBAL(0x4D9888, ScreenG2BlockCountA, i32);  // the next of the four from +0x8330
GLOBAL(0x4D99A0, ScreenG2RecordPointer, Ptr<ScreenG2Work>);
GLOBAL(0x4D99A4, ScreenG2LoadIssued, u32);          // 1 once the step's read has been started
GLOBAL(0x4D99A8, ScreenG2MessageStyle, char[]);     // The style of screen G2's message dialog.
GLOBAL(0x4D99C0, ScreenG1Pictures, Ptr<DataPack>);  // The 21 preview pictures, file 3103.
GLOBAL(0x4DA110, ScreenG2RebuildPending, u8);       // Not 0: the screen's pages are built again.
GLOBAL(0x4DA111, ScreenG2EntryLoading, u8);         // Not 0 while a changed entry loads.
GLOBAL(0x4DA114, ScreenG2PreviousEntry, i32);
GLOBAL(0x4DA118, ScreenG1RecordPointer, Ptr<ScreenG1Record>);
GLOBAL(0x4DA11C, ScreenG2TableBuffer, Ptr<u8>);
GLOBAL(0x4DA120, ScreenG2FileBuffer, Ptr<u8>);  // Where the step loader reads each file.

}  // namespace lifted
