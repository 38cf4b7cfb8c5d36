// Menu screen M: three pages that edit a player profile's options, choice and texts, run in the
// screen's own frame loop; and the small sub-screen that shows the machine view until its model
// has loaded, run in a frame loop of its own.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/records.h"
#include "lifted/records/profile.h"

namespace lifted {

// Both records lie in work area slot 9; the screen and its sub-screen never run together.
inline constexpr i32 kScreenMWorkArea = 9;

inline constexpr i32 kScreenMWindows = 45;
inline constexpr i32 kScreenMLists = 9;
inline constexpr i32 kKeypadColumns = 3;
inline constexpr i32 kScreenMLabels = 42;
inline constexpr i32 kScreenMTextBoxes = 5;
inline constexpr i32 kScreenMSprites = 4;
inline constexpr i32 kScreenMTexts = 10;
inline constexpr i32 kScreenMTextSlot = 33;   // 32 characters and the end
inline constexpr i32 kScreenMShortSlot = 11;  // 10 characters and the end

struct ScreenMList : MenuListParams {
  SIZE(72);
};
struct ScreenMLabel : MenuLabelParams {
  SIZE(48);
};
struct ScreenMTextBox : MenuTextBoxParams {
  SIZE(64);
};

// The keypad column list's row: as this step asks for it, and as the last step left it (-1: the
// column has no open list).
struct ScreenMKeypadRow : Record {
  SIZE(8);
  FIELD(0x0, requested, i32);
  FIELD(0x4, shown, i32);
};

// A sprite beside the choice box.
struct ScreenMSpriteRecord : Record {
  SIZE(96);
  FIELD(0x00, left, F32);
  FIELD(0x04, top, F32);
  FIELD(0x10, right, F32);
  FIELD(0x14, bottom, F32);
  FIELD(0x20, colour, F32[3]);
  FIELD(0x30, blend, u64);  // ALPHA_1: its selectors in the low byte
  FIELD(0x34, blend_fix, u8);
  FIELD(0x38, texels, i32[4]);  // left u, top v, right u, bottom v
  FIELD(0x48, unk48, i32);
  FIELD(0x4C, unk4C, i32);
  FIELD(0x50, unk50, u8);
  FIELD(0x51, unk51, u8);
};

// The page screen's work record.
struct ScreenMWork : Record {
  SIZE(0x2782);
  FIELD(0x0000, profile, Ptr<PlayerProfileRecord>);
  FIELD(0x0010, windows, MenuWindowParams[kScreenMWindows]);
  FIELD(0x12D0, lists, ScreenMList[kScreenMLists]);  // 6 to 8: the keypad's columns
  FIELD(0x1560, selector, MenuSelectorParams);       // its first three texts are the offered items
  FIELD(0x1600, labels, ScreenMLabel[kScreenMLabels]);
  FIELD(0x2140, text_boxes, ScreenMTextBox[kScreenMTextBoxes]);
  FIELD(0x22C0, sprites, ScreenMSpriteRecord[kScreenMSprites]);
  FIELD(0x2440, options, u32);         // bit j: item j is offered
  FIELD(0x2444, offered_items, i32);   // how many of items 0 to 2 are offered
  FIELD(0x2448, page1_saved, i32[4]);  // the first page's cursor and options, between visits
  FIELD(0x2458, page1_row_flags, i32[6]);
  FIELD(0x2470, keypad_rows, ScreenMKeypadRow[kKeypadColumns]);
  FIELD(0x2488, last_list_column, i32);      // of the list made last
  FIELD(0x248C, previous_list_column, i32);  // of the one made before it
  FIELD(0x2490, page_changed, i32);          // a one-frame request, taken by the page dispatch
  FIELD(0x2494, page, i32);                  // 0, 1 or 2
  FIELD(0x2498, outcome, i32);               // -1: write back and end; else the page to go to
  FIELD(0x249C, cursor_delay, i32);
  FIELD(0x24A0, keypad_state, i32);  // 0 closed, 1 open, 2 open and the text changed
  FIELD(0x24A4, page2_saved_cursor, i32);
  FIELD(0x24A8, header_text, char[kScreenMTextSlot]);
  FIELD(0x24C9, row_texts, char[kScreenMTexts][kScreenMTextSlot]);
  FIELD(0x2613, texts, char[kScreenMTexts][kScreenMTextSlot]);  // working copies
  FIELD(0x275D, short_text, char[kScreenMShortSlot]);           // working copy
  FIELD(0x2768, text_length, i32);
  FIELD(0x276C, text_changed, i32);  // by this frame's keypad step
  FIELD(0x2770, cursor, i32);        // the chosen item among the offered ones
  FIELD(0x2774, task, i32);
  FIELD(0x2778, build_step, i32);  // the pages build their widgets by it
  FIELD(0x277C, hand_over_frames, i32);
  FIELD(0x2780, handed_over, u8);  // set by a page when it hands over
  FIELD(0x2781, ended, i8);        // not 0: the frame loop returns
};

// The machine view sub-screen's work record.
struct ScreenMViewWork : Record {
  SIZE(0xB3);
  FIELD(0x00, windows, MenuWindowParams[2]);  // top and bottom
  FIELD(0xA0, task, i32);
  FIELD(0xA4, frames, u32);
  FIELD(0xA8, closing_frames, i32);
  FIELD(0xAC, view_open_before, u32);  // the view-open byte as it stood at set-up
  FIELD(0xB0, leaving, u8);
  FIELD(0xB1, done, u8);
  FIELD(0xB2, unkB2, u8);
};

GLOBAL(0x4D9A00, ScreenMWorkPointer, Ptr<ScreenMWork>);

// The three offered items' texts, 18 bytes apart.
GLOBAL(0x496C18, ScreenMItemTexts, char[3][18]);
// The first page's captions, 15 bytes apart, and the texts of its option rows.
GLOBAL(0x496A90, ScreenMRowCaptions, char[5][15]);
GLOBAL(0x496AE0, ScreenMFirstOptionOn, char[]);
GLOBAL(0x496AE6, ScreenMFirstOptionOff, char[]);
GLOBAL(0x496AF0, ScreenMOptionOn, char[]);
GLOBAL(0x496AF4, ScreenMOptionOff, char[]);
// Where the option rows' first texts and the short text stand across.
GLOBAL(0x4D8D6C, ScreenMSecondRowX, F32);
GLOBAL(0x4D8D70, ScreenMThirdRowX, F32);
GLOBAL(0x4D8D74, ScreenMShortTextX, F32);
// The keypad's key captions: two bytes each, three to a row.
GLOBAL(0x496AF8, ScreenMKeyCaptions, char[5][3][2]);
// The right edges of the first page's option lists.
GLOBAL(0x4D8D78, ScreenMOptionListRights, F32[3]);
// The first page's build groups: the case each of the first ten groups runs.
GLOBAL(0x4CEF80, ScreenMBuildCaseTable, u32[10]);
// The short text page's build stages: the case each runs.
GLOBAL(0x4CEFB0, ScreenMPage3CaseTable, u32[7]);

#include "lifted/menu/profile_editor/routines.def"

}  // namespace lifted
