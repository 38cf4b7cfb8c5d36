// Menu screen S, the options pages: the options and assignment pages of the submenu, the
// memory-card screens, and the contents of the submenu's card panels.
#pragma once

#include "lifted/flow/memory/save_image.h"
#include "lifted/kit/kit.h"
#include "lifted/menu/card_pages/routines.h"
#include "lifted/menu/submenus/records.h"
#include "lifted/menu/text/part_records.h"
#include "lifted/render/textures/records.h"
#include "lifted/system/saves/routines.h"

namespace lifted {

// An entry of a row list: whether the row is there, and its number.
struct SubmenuRowEntry : Record {
  SIZE(4);
  FIELD(0, present, i8);
  FIELD(1, number, i8);
};

// The parts of the submenu's block that the memory-card screens, the options and the assignment
// pages keep.
struct SubmenuScreenBlock : SubmenuPageRecord {
  // The memory-card screens. Of the block's own bytes, `command` is the screen's mode (1 save a
  // game, 2 load it, 3 save the image, 4 load it), `opened_with_flag` its request byte,
  // `opened_for_question` the card status check's state (0 none, 1 to be asked, 2 asked),
  // unk16 and unk17 the check's verdict of each card slot and unkDD6 the chosen card slot.
  FIELD(0x20, card_work, u32);         // The free part of the screens' work area.
  FIELD(0x30, task_result, i8);        // Of this frame's save task step.
  FIELD(0x32, card_states, i8[2]);     // -1 not known yet; 1 a usable card; 0 none.
  FIELD(0x40, entry_flags, u8[2][8]);  // 1: the save module flagged the entry.
  FIELD(0x50, card_slots, CardSlotRecord[2]);
  FIELD(0x90, entry_infos, SlotListItem[2][8]);
  FIELD(0xDD2, entry_row, i16);       // The chosen row of the entry list.
  FIELD(0xDD7, dialog_item, u8);      // The item last put up; 0 for none.
  FIELD(0xDD8, pending_request, u8);  // 1 a save, 2 a load.
  FIELD(0xDD9, polling_stopped, u8);
  FIELD(0xDDA, entry_list_ready, u8);
  FIELD(0xDDB, pending_operation2, u8);
  FIELD(0xDDC, card_error_handled, u8);
  FIELD(0xDE0, slot_fades, F32[2]);
  FIELD(0xDF0, file_windows, SubmenuWindow[8]);
  FIELD(0x12F0, dialog_windows, ListWindow[32]);   // Item i's window is window i.
  FIELD(0x42F0, entry_list, SubmenuRowEntry[10]);  // Rows 1 on; the number is signed.
  // The options page: its cursor is the block's unk4320 (index) and unk4322 (position), the kinds
  // of its items are sub_list.
  FIELD(0x4324, options_open, u8);     // Once every window of the page has opened.
  FIELD(0x4325, options_opening, u8);  // Only cancel is taken while it is set.
  FIELD(0x4326, cursor_moved, u8);     // The repeat timing is to be set for the item.
  FIELD(0x4330, item_windows, SubmenuWindow[6]);
  FIELD(0x46F0, effects_slider, NumberWindow);  // 0x70 bytes apart.
  FIELD(0x4760, music_slider, NumberWindow);
  FIELD(0x47D0, toggles, SubmenuWindow[4][2]);  // Each: the left choice, then the right.
  FIELD(0x4CD0, description_window, SubmenuWindow);
  FIELD(0x4D70, description_fades, F32[6]);
  // The assignment page.
  FIELD(0x4D90, cursor_line, i16);  // 0 to 11: the line the cursor's row is drawn on.
  FIELD(0x4D92, cursor_row, i16);   // 1-based.
  FIELD(0x4D94, at_rest, u8);       // Every window of the laid-out list stands at its place.
  FIELD(0x4D95, input_locked, u8);
  FIELD(0x4D96, chooser_row, u8);  // 0: the table is shown; else the row being assigned.
  FIELD(0x4D97, message_shown, u8);
  FIELD(0x4D98, upper_marker, u8);
  FIELD(0x4D99, lower_marker, u8);
  FIELD(0x4D9A, pulse_state, u8);
  FIELD(0x4D9B, pulse_selector, u8);  // 0: both markers pulse; 1: the upper; 2: the lower.
  FIELD(0x4D9C, pulse_alpha, F32);
  FIELD(0x4DA0, saved_line, i16);  // While the chooser is shown.
  FIELD(0x4DA2, saved_row, i16);
  FIELD(0x4DA4, fade, F32);
  FIELD(0x4DB0, row_labels, SubmenuWindow[15]);       // Group 0.
  FIELD(0x5710, assignments, SubmenuWindow[15]);      // Group 1.
  FIELD(0x6070, chooser_heading, SubmenuWindow);      // Group 2.
  FIELD(0x6110, chooser_entries, SubmenuWindow[15]);  // Group 3.
  FIELD(0x6A70, message_window, ListWindow);
  FIELD(0x6BF0, table_rows, SubmenuRowEntry[17]);
  FIELD(0x6C34, chooser_rows, SubmenuRowEntry[17]);
};

// A save of the predecessor game, as its card holds it: the parts that are taken over. Its slots
// have the inner layout of this game's image, and its parts are numbered the predecessor's way.
struct ImportSaveImage : Record {
  static constexpr u32 kBytes = 0x742A;  // Up to the end of the head block.
  FIELD(0x000, credits, i32);            // Scaled when taken over.
  FIELD(0x006, unk006, u16);
  FIELD(0x017, hud_colour, u8);
  FIELD(0x01C, unlocked_flags, u32);
  FIELD(0x030, unk030, u8[0x30]);
  FIELD(0x060, uses_profile_factor, u8);
  FIELD(0x200, settings, u8[130]);  // The options and what follows them.
  FIELD(0x212, button_actions, u16[16]);
  FIELD(0x290, entries, SaveImageEntry[3]);
  FIELD(0x710, blocks, u8[3][0x400]);  // The part stock tables.
  FIELD(0x1310, flag, u8);
  FIELD(0x1312, halfwords, u16[3]);
  FIELD(0x300A, head, u8[0x4420]);
};

// The part numbering: fifteen categories of up to 64 parts, a part's byte at 64 * category + part
// in each stock table.
inline constexpr i32 kPartCategories = 15;
inline constexpr i32 kPartsPerCategory = 64;

// The case of each category in the conversions of a loaded save, and in the grant of the parts
// that the player holds none of.
GLOBAL(0x4D1300, PartIndexCases, u32[kPartCategories]);
GLOBAL(0x4D1340, PartStockCases, u32[kPartCategories]);
GLOBAL(0x4D1380, PartGrantCases, u32[kPartCategories]);
// What a predecessor's credit counts for, into a player's profile and into profile record 2.
GLOBAL(0x4D9120, ImportCreditFactor, F32);
GLOBAL(0x4D9124, ImportCreditFactorRecord2, F32);

// The memory-card screens' dialog items: each item's text for either card slot, the case of
// each item in the set-up of its window and in the step that carries out its answer.
inline constexpr i32 kDialogItems = 32;
GLOBAL(0x498990, MemoryCardDialogTexts, Ptr<char>[kDialogItems][2]);
GLOBAL(0x4D1210, MemoryCardDialogPresets, u32[kDialogItems]);
GLOBAL(0x4D1290, MemoryCardDialogHandlers, u32[27]);  // From item 1.
GLOBAL(0x4D9D10, SubmenuShownPlayer, i32);  // Of the machine record shown, after an image load.
GLOBAL(0x4DA2FC, SaveEntryCount, i32);      // The rows of the entry list.

// What the options and assignment pages draw: the description of each item kind, the texts'
// depths, the row labels (a heading n is the label of row n - 1) and the entries' names.
GLOBAL(0x4988B0, OptionDescriptions, Ptr<u8>[14]);
GLOBAL(0x4988E4, AssignmentHeadings, Ptr<char>[16]);
GLOBAL(0x498928, AssignmentEntryNames, Ptr<char>[]);
GLOBAL(0x4D1070, OptionsDrawCases, u32[7]);
GLOBAL(0x4D1090, OptionsCornerCases, u32[7]);
// Item titles, the four toggles' choices, the descriptions.
GLOBAL(0x4D90A8, OptionsTextDepths, F32[6]);
// Left-aligned texts, centred labels, the chooser's heading, the two markers.
GLOBAL(0x4D90C8, AssignmentTextDepths, F32[5]);
GLOBAL(0x4D90DC, AssignmentMarkerDepths, F32[2]);  // Of the markers' overlays.

// The memory-card screens' panels: the number panel's sprite, text and format, the panel rows'
// labels, formats and depths, the pictures, the figure and the card icons with their strips.
GLOBAL(0x498968, ProfileRowLabels, Ptr<char>[4]);
GLOBAL(0x498978, EmptyProfileRowLabels, Ptr<char>[4]);
GLOBAL(0x498988, FlagCountLabel, Ptr<char>[1]);
GLOBAL(0x498A90, NumberPanelSprite, SubmenuSpriteDef);
GLOBAL(0x498AB0, FigureSprites, SubmenuSpriteDef[18]);
GLOBAL(0x498CF0, CardIconSprites, SubmenuSpriteDef[2]);
GLOBAL(0x498D30, ShortStripSprites, SubmenuSpriteDef[2]);
GLOBAL(0x498D70, LongStripSprites, SubmenuSpriteDef[3]);
GLOBAL(0x498DD0, PictureSprite, SubmenuSpriteDef);
GLOBAL(0x498DF0, PlaceholderSprite, SubmenuSpriteDef);
GLOBAL(0x4D10D0, OneNumberFormat, char[]);
GLOBAL(0x4D10E0, TwoNumbersFormat, char[]);
GLOBAL(0x4D10F0, FigureTextures, u64[18]);
GLOBAL(0x4D1180, FigureXs, F32[18]);
GLOBAL(0x4D11C8, FigureYs, F32[18]);
GLOBAL(0x4D90E4, NumberPanelDepth, F32);
// Label shadow, label and value of each: the profile rows, the empty rows, the flag count.
GLOBAL(0x4D90E8, PanelRowDepths, F32[3][3]);
GLOBAL(0x4D910C, FigureDepth, F32);
GLOBAL(0x4D9110, CardIconDepth, F32);
GLOBAL(0x4D9114, StripDepth, F32);
GLOBAL(0x4D9118, PictureDepth, F32);
GLOBAL(0x4D911C, PlaceholderDepth, F32);
GLOBAL(0x4D9C00, ProfileRowText, char[]);
GLOBAL(0x4D9CF0, NumberPanelFormat, char[]);
GLOBAL(0x4D9CF8, NumberPanelText, char[]);
GLOBAL(0x4D9D00, FlagCountFormat, char[]);

// The options page's case tables, one word for each kind from 7 to 13.
GLOBAL(0x4D0FF0, OptionsClosingCases, u32[7]);
GLOBAL(0x4D1010, OptionsActionCases, u32[7]);
GLOBAL(0x4D1030, OptionsControlCases, u32[7]);
GLOBAL(0x4D1050, OptionsCloseStartCases, u32[7]);
// The assignment page's message, and the steps of its markers' pulse.
GLOBAL(0x4D10B0, AssignmentMessageText, char[]);
GLOBAL(0x4D90C0, AssignmentPulseRise, F32);
GLOBAL(0x4D90C4, AssignmentPulseFall, F32);

#include "lifted/menu/option_pages/routines.def"

}  // namespace lifted
