// The work records of the list screens' overlays: the readouts of the profile's credits and of the
// caption's value, the caption line and the column of comparison marks.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/menu/element_menus/records.h"
#include "lifted/menu/shared_dialogs/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/records.h"
#include "lifted/records/menu.h"

namespace lifted {

// The text that an overlay draws, laid out as the string drawer reads it; the drawer reads the
// first 32 bytes as two quadwords, so the record stays 16-byte aligned.
struct OverlayText : Record {
  SIZE(0x32);
  FIELD(0x00, x, F32);
  FIELD(0x04, y, F32);
  FIELD(0x08, z, F32);
  FIELD(0x10, red, F32);
  FIELD(0x14, green, F32);
  FIELD(0x18, blue, F32);
  FIELD(0x1C, alpha, F32);
  FIELD(0x20, blend, u64);  // ALPHA_1: its selectors in the low byte
  FIELD(0x24, blend_fix, u8);
  FIELD(0x28, inset, F32);
  FIELD(0x2C, text, Ptr<char>);
  FIELD(0x30, font, u8);
  FIELD(0x31, blended, u8);
};

// The profile's credits, right-aligned: a resting copy and one that fades in while it opens.
struct ProfileValueReadoutRecord : OverlayText {
  SIZE(0x60);
  FIELD(0x40, frames, i32);
  FIELD(0x44, slot, i32);
  FIELD(0x4C, text_y, F32);
  FIELD(0x50, resting_alpha, F32);
  FIELD(0x54, incoming_alpha, F32);
  FIELD(0x58, close_request, i8);
  FIELD(0x59, finished, i8);
  FIELD(0x5A, opening, u8);
};

// The caption of a list screen: the current text and the next, which cross-fade.
struct CaptionLineRecord : OverlayText {
  SIZE(0x90);
  FIELD(0x50, frames, u32);
  FIELD(0x54, slot, i32);
  FIELD(0x58, current_shown, i32);  // -1 hides the current caption.
  FIELD(0x5C, incoming_shown, i32);
  FIELD(0x64, current_alpha, F32);
  FIELD(0x68, incoming_alpha, F32);
  FIELD(0x6C, incoming_x, F32);
  FIELD(0x70, caption_y, F32);
  FIELD(0x74, kind, i16);
  FIELD(0x76, change_request, i8);
  FIELD(0x77, shoulders_change, i8);  // L1 and R1 ask for a change too.
  FIELD(0x78, finished, i8);
  FIELD(0x79, crossfading, u8);
  FIELD(0x7C, current_table_entry, Ptr<void>);
  FIELD(0x80, next_table_entry, Ptr<void>);
};

// The value of the caption, right-aligned beside it.
struct CaptionValueReadoutRecord : OverlayText {
  SIZE(0x80);
  FIELD(0x50, frames, u32);
  FIELD(0x54, slot, i32);
  FIELD(0x58, current_shown, i32);
  FIELD(0x5C, incoming_shown, i32);
  FIELD(0x60, right_x, F32);
  FIELD(0x68, current_alpha, F32);
  FIELD(0x6C, incoming_alpha, F32);
  FIELD(0x70, kind, i16);
  FIELD(0x72, change_request, i8);
  FIELD(0x73, finished, i8);
  FIELD(0x74, crossfading, u8);
};

inline constexpr i32 kStatRows = 6;

// Six marks, one a stat row: 1 the compared record is higher, -1 lower, 0 neither.
struct StatCompareMarksRecord : Record {
  SIZE(0xA0);
  FIELD(0x00, icon, MenuSpriteRecord);
  FIELD(0x60, frames, u32);
  FIELD(0x64, slot, i32);
  FIELD(0x6C, resting_id, i32);  // -1 leaves the resting set out.
  FIELD(0x70, incoming_id, i32);
  FIELD(0x74, first_row_y, F32);
  FIELD(0x78, strip_u, F32);  // Where the two icons lie in the texture.
  FIELD(0x7C, resting_alpha, F32);
  FIELD(0x80, incoming_alpha, F32);
  FIELD(0x84, recompute_request, i8);
  FIELD(0x85, category, i8);
  FIELD(0x86, resting_marks, i8[kStatRows]);
  FIELD(0x8C, incoming_marks, i8[kStatRows]);
  FIELD(0x92, crossfading, i8);
  FIELD(0x93, finished, i8);
};

// What the stat marks compare against: a record of the dialog buffer, named by its id.
struct DialogBufferEntry : Record {
  FIELD(0x06, kinds, i8[10]);
  FIELD(0x34, offsets, i32[10]);
  FIELD(0x54, id, i32);
  FIELD(0x58, text_entry, i32);  // The entry of the part's description text.
};

// Where a row that enters the shop's list in a page scroll is made: its window's edges, twice,
// and its label's height.
struct EnteringRowPlace : Record {
  SIZE(20);
  FIELD(0x00, top, F32);
  FIELD(0x04, bottom, F32);
  FIELD(0x08, top_again, F32);
  FIELD(0x0C, bottom_again, F32);
  FIELD(0x10, label_y, F32);
};

// The main work record of the shop's list screen, as far as its dialogs' callbacks read it.
struct ScreenQItemWork : Record {
  SIZE(0xD3540);
  FIELD(0x0000, entering_places, EnteringRowPlace[64]);
  FIELD(0x500, windows, MenuWindowParams[100]);
  FIELD(0x2440, list, MenuListParams);
  FIELD(0x2490, sprites, MenuSpriteParams[4]);
  FIELD(0x2610, cursors, MenuSpriteParams[4]);
  FIELD(0x2790, labels, MenuLabelParams[65]);
  FIELD(0x33C0, dialog_args, u8[0x5C]);
  FIELD(0x33C0, question_dialog, ChoiceDialogLayout);
  FIELD(0x3428, message_dialog, ChoiceDialogLayout);
  FIELD(0x3490, task, i32);
  FIELD(0x3494, frames, u32);        // Of the main phase; stops at 100000.
  FIELD(0x3498, leave_frames, i32);  // Counted from the leave press on.
  FIELD(0x349C, visited, i32);       // The first-visit byte as the page found it.
  FIELD(0x34A0, requested_group, i32);
  FIELD(0x34A4, category, i32);  // The group listed: group 11 has no row.
  // The rows that enter in a page scroll: how many are made, the first one's row and running
  // line, and the last one's index (negative: none).
  FIELD(0x34A8, rows_entered, i32);
  FIELD(0x34AC, first_entering_row, i32);
  FIELD(0x34B0, first_entering_line, i32);
  FIELD(0x34B4, last_entering_index, i32);
  FIELD(0x34B8, list_selection, i32[2]);  // The list page's selection and its row.
  FIELD(0x34C0, places, F32[10]);
  FIELD(0x34E8, scroll_step, F32);          // What the moving rows travel in each animation pass.
  FIELD(0x34EC, rows_entering, u8);         // While rows of a page scroll are still to be made.
  FIELD(0x34F0, group_images, Ptr<u8>[8]);  // Saved by the group steps; 0: empty.
  FIELD(0x3510, group_texts, Ptr<u8>[2]);
  FIELD(0x3520, image_buffers, u8[2][4][0x18000]);
  FIELD(0xC3520, text_buffers, u8[2][0x8000]);
  FIELD(0xD3520, scroll_passes, u16);  // Of the list's scroll animation.
  FIELD(0xD3522, item_count, i16);
  FIELD(0xD3524, visible_count, i16);  // At most 12.
  FIELD(0xD3526, load_group, u8);      // The group of the next group step.

  FIELD(0xD3527, load_step, u8);
  // The panel view is shown: a purchase closes its two garage panels.
  FIELD(0xD3528, panel_view_shown, i8);
  FIELD(0xD3529, build_done, u8);    // From the last build step until the input opens.
  FIELD(0xD352A, panel_moving, u8);  // While the sliding panel group moves.
  FIELD(0xD352B, filter, i8);   // 0: the third item table; 1: the first two; others: every item.
  FIELD(0xD352C, top_row, i8);  // The rows on the list window's first and last lines.
  FIELD(0xD352D, bottom_row, i8);
  FIELD(0xD352E, cursor_row, i8);
  // The player left, or traded: the page builds and loads nothing more.
  FIELD(0xD352F, leave_requested, u8);
  FIELD(0xD3531, closing, u8);
};

// A modal submenu: the windows that its sub-screen opens, and what its two tasks count.
struct ModalSubmenuRecord : Record {
  SIZE(0xB4);
  FIELD(0x00, windows, MenuWindowParams[2]);
  FIELD(0xA0, task, i32);
  FIELD(0xA4, frames, u32);
  FIELD(0xA8, closing_frames, i32);
  FIELD(0xB0, close_started, u8);
  FIELD(0xB1, ended, u8);
  FIELD(0xB2, unkB2, u8);
};

// ---- Composite elements of the 2D element screens: they draw nothing, and drive the elements
// they hold. The owner writes a close request and reads the state.

inline constexpr i8 kPartOpening = 0, kPartShown = 1, kPartClosing = 2, kPartClosed = 3;

// A marker with a glow above and to the left of it, whose strength the owner sets.
struct GlowCursorElement : Menu2DElement {
  FIELD(0x10, base, Ptr<Menu2DElement>);  // 0 once let go.
  FIELD(0x14, glow, Ptr<Menu2DElement>);
  FIELD(0x18, x, u16);  // In whole pixels; the owner moves it.
  FIELD(0x1A, y, u16);
  FIELD(0x1C, level, F32);
  FIELD(0x20, close_request, u8);
  FIELD(0x21, state, i8);
};

// A bar filled to value / maximum of its rectangle.
struct GaugeBarElement : Menu2DElement {
  FIELD(0x10, rect, Menu2DBoxRect);
  FIELD(0x20, bar, Ptr<Menu2DElement>);
  FIELD(0x24, maximum, i32);
  FIELD(0x28, value, i32);
  FIELD(0x2C, level, i32);
  FIELD(0x30, colour_a, u32);
  FIELD(0x34, colour_b, u32);
  FIELD(0x38, direction, i8);  // 3: grows from the left edge.
  FIELD(0x39, close_request, u8);
  FIELD(0x3A, state, i8);
};

// Four corner pieces around a rectangle, pulsing on request.
struct CornerFrameElement : Menu2DElement {
  FIELD(0x10, corners, Ptr<Menu2DElement>[4]);
  FIELD(0x20, x, i32);
  FIELD(0x24, y, i32);
  FIELD(0x28, width, i32);
  FIELD(0x2C, height, i32);
  FIELD(0x30, level, i32);
  FIELD(0x34, pulse_step, i32);
  FIELD(0x38, pulse, u8);
  FIELD(0x39, falling, u8);
  FIELD(0x3A, close_request, u8);
  FIELD(0x3B, state, i8);
};

// What a header text is made from: its 24 bytes from +16 of the element.
struct HeaderTextDescriptor : Record {
  SIZE(24);
  FIELD(0x00, x, i16);
  FIELD(0x02, y, i16);
  FIELD(0x04, text, Ptr<char>);
  FIELD(0x08, colour, u32);
  FIELD(0x0C, alpha, i32);
  FIELD(0x10, depth, u32);
  FIELD(0x14, font, u8);
  FIELD(0x16, fade_state, i8);
};

// What a header number is made from: its 32 bytes from +16 of the element.
struct HeaderNumberDescriptor : Record {
  SIZE(32);
  FIELD(0x00, x, i16);
  FIELD(0x02, y, i16);
  FIELD(0x04, value, i32);
  FIELD(0x08, show_sign, u32);
  FIELD(0x0C, width, u32);
  FIELD(0x10, colour, u32);
  FIELD(0x14, alpha, i32);
  FIELD(0x18, depth, u32);
  FIELD(0x1C, font, u8);
  FIELD(0x1E, fade_state, i8);
};

inline constexpr i8 kGridCellMoving = 6;

// A picture button of a grid: a box with a cell of a picture sheet in it.
struct GridCellElement : Menu2DElement {
  FIELD(0x10, window, Ptr<Menu2DBoxElement>);
  FIELD(0x14, picture, Ptr<Menu2DElement>);
  FIELD(0x18, level_step, i32);
  FIELD(0x1C, position, u32);  // `x` and `y` as one word.
  FIELD(0x1C, x, i16);
  FIELD(0x1E, y, i16);
  FIELD(0x20, target, u32);
  FIELD(0x20, target_x, i16);
  FIELD(0x22, target_y, i16);
  FIELD(0x24, speed_x, i16);
  FIELD(0x26, speed_y, i16);
  FIELD(0x28, index, i8);
  FIELD(0x29, lit, u8);
  FIELD(0x2A, close_request, u8);
  FIELD(0x2B, state, i8);
};

// A table of texts from the disc: rows of up to fifteen cells.
struct CellRow : Record {
  SIZE(64);
  FIELD(0x00, count, u32);
  FIELD(0x04, cells, i32[15]);  // Offsets in the file until the table is relocated.
};
struct CellTable : Record {
  FIELD(0x00, format, u32);
  FIELD(0x08, row_count, u32);
  FIELD(0x10, rows, CellRow[]);
};

// A box that shows one cell of the table, cross-fading from the last.
struct CellDisplayElement : Menu2DElement {
  FIELD(0x10, window, Ptr<Menu2DBoxElement>);
  FIELD(0x14, back, Ptr<Menu2DHeaderTextElement>);
  FIELD(0x18, front, Ptr<Menu2DHeaderTextElement>);
  FIELD(0x1C, buffer, Ptr<u8>);
  FIELD(0x20, table, Ptr<CellTable>);
  FIELD(0x24, close_request, u8);
  FIELD(0x25, relocated, u8);
  FIELD(0x26, loaded, u8);
  FIELD(0x27, state, i8);
};

inline constexpr i8 kLabelledWindowDimmed = 7;

// A box with a label on it.
struct LabelledWindowElement : Menu2DElement {
  FIELD(0x10, window, Ptr<Menu2DBoxElement>);
  FIELD(0x14, label, Ptr<Menu2DHeaderTextElement>);
  FIELD(0x18, close_request, u8);
  FIELD(0x19, variant, u8);  // Not 0: highlighted.
  FIELD(0x1A, state, i8);
};

// The red, green and blue of one palette colour, each as a text, a number and a bar.
struct PaletteColorPanel : Menu2DElement {
  FIELD(0x10, window, Ptr<Menu2DBoxElement>);
  FIELD(0x14, title_bar, Ptr<Menu2DBoxElement>);
  FIELD(0x18, title, Ptr<Menu2DHeaderTextElement>);
  FIELD(0x1C, row_texts, Ptr<Menu2DHeaderTextElement>[3]);
  FIELD(0x28, row_numbers, Ptr<Menu2DHeaderNumberElement>[3]);
  FIELD(0x34, gauges, Ptr<GaugeBarElement>[3]);
  FIELD(0x40, cursor, Ptr<GlowCursorElement>);
  FIELD(0x44, selected_row, Ptr<i32>);
  FIELD(0x48, palette_index, Ptr<i32>);
  FIELD(0x4C, pulse, F32);
  FIELD(0x50, pulse_step, F32);
  FIELD(0x54, falling, u8);
  FIELD(0x55, close_request, u8);
  FIELD(0x56, state, i8);
  FIELD(0x57, title_gone, u8);        // The title has faded out and let itself go.
  FIELD(0x58, first_gauge_done, u8);  // The first bar has faded out and let itself go.
};

// ---- The words.

GLOBAL(0x45ED20, CurrentCaptionTable, Ptr<CaptionTextBlock>[]);  // By kind.
GLOBAL(0x45ED60, NextCaptionTable, Ptr<CaptionTextBlock>[]);
GLOBAL(0x48F140, SelectedItemIndex, i32);
GLOBAL(0x48F144, DialogBufferEntryA, Ptr<DialogBufferEntry>);
GLOBAL(0x48F14C, DialogBufferEntryB, Ptr<DialogBufferEntry>);
GLOBAL(0x496E98, ColorPanelTitle, char[]);
GLOBAL(0x496EB8, ColorPanelRowNames, char[]);  // Two bytes a row.
GLOBAL(0x496FB8, CellDisplayLoadingText, char[]);
GLOBAL(0x4CF950, CompareJumpTable, u32[14]);
GLOBAL(0x4CF990, CellDisplayRect, Menu2DBoxRect);
GLOBAL(0x4CF9A0, PaletteColorPanelLayout, Menu2DBoxRect[3]);
GLOBAL(0x4D8E1C, ProfileReadoutTextY, F32);
GLOBAL(0x4D8E20, ProfileReadoutCloseStep, F32);
GLOBAL(0x4D8E24, ProfileReadoutOutgoingStep, F32);
GLOBAL(0x4D8E28, ProfileReadoutIncomingStep, F32);
GLOBAL(0x4D8E2C, ProfileReadoutRestingRightX, F32);
GLOBAL(0x4D8E30, ProfileReadoutIncomingRightX, F32);
GLOBAL(0x4D8E34, CaptionFadeOutStep, F32);
GLOBAL(0x4D8E38, CaptionOutgoingStep, F32);
GLOBAL(0x4D8E3C, CaptionIncomingStep, F32);
GLOBAL(0x4D8E40, CaptionValueFadeOutStep, F32);
GLOBAL(0x4D8E44, CaptionValueOutgoingStep, F32);
GLOBAL(0x4D8E48, CaptionValueIncomingStep, F32);
GLOBAL(0x4D8E4C, CompareMarksFadeOutStep, F32);
GLOBAL(0x4D8E50, CompareMarksOutgoingStep, F32);
GLOBAL(0x4D8E54, CompareMarksIncomingStep, F32);
GLOBAL(0x4D8E58, GlowCursorFadeStep, F32);
GLOBAL(0x4D8E5C, GlowCursorLevelStep, F32);
GLOBAL(0x4D8E60, CornerFrameFadeStep, F32);
GLOBAL(0x4D8E64, ColorPanelPulseStep, F32);
GLOBAL(0x4D9A78, ScreenQChoiceWorkPtr, Ptr<u8>);
GLOBAL(0x4D9A7C, ScreenQListWorkPtr, Ptr<u8>);
GLOBAL(0x4D9A88, ScreenQItemWorkPtr, Ptr<ScreenQItemWork>);
GLOBAL(0x4D9A90, ReadoutFormat, char[]);
GLOBAL(0x4D9A94, ModalSubmenuPtrA, Ptr<ModalSubmenuRecord>);  // 0 while none is open.
GLOBAL(0x4D9A98, ModalSubmenuPtrB, Ptr<ModalSubmenuRecord>);
GLOBAL(0x4DA2BC, ScreenQWorkEnd, Ptr<u8>);
GLOBAL(0x4DA2C0, ProfileValueReadoutPointer, Ptr<ProfileValueReadoutRecord>);
GLOBAL(0x4DA2C4, CaptionLinePointer, Ptr<CaptionLineRecord>);
GLOBAL(0x4DA2C8, CaptionValueReadoutPointer, Ptr<CaptionValueReadoutRecord>);
GLOBAL(0x4DA2CC, StatCompareMarksPointer, Ptr<StatCompareMarksRecord>);
GLOBAL(0x1D09450, ProfileReadoutTextBuffer, char[32]);
GLOBAL(0x1D09470, CaptionValueTextBuffer, char[32]);

}  // namespace lifted
