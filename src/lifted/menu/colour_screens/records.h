// Menu screen D: the work records of the two-choice prompt and the colour screen, the colour
// settings that the module's screens share, and the game's tables that the two screens read.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/records.h"
#include "lifted/records/menu.h"

namespace lifted {

// ---- Colours: four groups (one per part), each of five colour slots of three components.

inline constexpr i32 kColourGroups = 4;
inline constexpr i32 kColourSlots = 5;
inline constexpr i32 kColourComponents = 3;

// A group is 64 bytes; its last word lies after the fifteen components and is never touched.
struct ColourValues : Record {
  SIZE(256);
  FIELD(0, groups, i32[kColourGroups][16]);  // slot s, component c at 3s + c

  Ptr<i32> At(i32 group, i32 slot, i32 component) const {
    return groups[group] + (kColourComponents * slot + component);
  }
};

struct ColourSettingsRecord : Record {
  SIZE(0x220);
  FIELD(0x00, unk00, u32[4]);  // cleared when the prompt is left with back
  FIELD(0x10, component, i32);
  FIELD(0x14, part_cursor, i32);  // 0: all four groups, 1-4: group 0-3, 5: finish
  FIELD(0x18, colour_slot, i32);
  FIELD(0x20, values, ColourValues);         // being edited
  FIELD(0x120, table_values, ColourValues);  // from text table 3301
};

// ---- Screen D1, the two-choice prompt.

struct TwoChoiceScreenWork : Record {
  SIZE(512);
  FIELD(0x000, windows, MenuWindowParams[4]);  // header, option 0, option 1, bottom bar
  FIELD(0x140, labels, MenuLabelParams[2]);
  FIELD(0x1A0, list, MenuListParams);
  FIELD(0x1E8, task, i32);
  FIELD(0x1EC, follow_up, i32);  // 0..4: the header's place, and where back returns to
  FIELD(0x1F0, frames, u32);     // up to kScreenFrameLimit
  FIELD(0x1F4, close_delay, i32);
  FIELD(0x1F8, close_request, u8);
  FIELD(0x1F9, clear_shared_words, u8);
  FIELD(0x1FA, shown_before, u8);
};

// ---- Screen D2, the colour screen: page A picks the part, page B edits its colours.

inline constexpr u8 kStatePageA = 0;
inline constexpr u8 kStateToPageB = 1;
inline constexpr u8 kStatePageB = 2;
inline constexpr u8 kStateToPageA = 3;

struct TwoPageScreenWork : Record {
  SIZE(0xAE0);
  FIELD(0x000, page_a_windows, MenuWindowParams[8]);  // header, six item rows, bottom bar
  FIELD(0x280, page_b_windows, MenuWindowParams[12]);
  FIELD(0x640, page_a_labels, MenuLabelParams[6]);
  FIELD(0x760, page_b_labels, MenuLabelParams[4]);  // the part's name, then three components
  FIELD(0x820, list, MenuListParams);
  FIELD(0x868, component_list, MenuListParams);
  FIELD(0x8B0, selector, MenuSelectorParams);
  FIELD(0x9C0, saved_values, ColourValues);  // as page B opened
  FIELD(0xAC0, task, i32);
  FIELD(0xAC4, text_record, i32);  // of table 3300: the first of the screen's texts
  FIELD(0xACC, frames, u32);       // up to kScreenFrameLimit
  FIELD(0xAD0, state_frame, u32);  // frames of a page change
  FIELD(0xAD4, close_delay, i32);
  FIELD(0xAD8, unkAD8, u8);
  FIELD(0xAD9, state, u8);
  FIELD(0xADA, unkADA, u8);
  FIELD(0xADB, closing, i8);  // left with back: the first build of page A stops
  FIELD(0xADC, close_request, u8);
};

// A colour bank of the game data: the colours in use, the ones the preset screen found on
// opening, and a further copy.
struct ColourBank : Record {
  SIZE(0x300);
  FIELD(0x000, working, ColourValues);
  FIELD(0x100, backup, ColourValues);
  FIELD(0x200, copy, ColourValues);
};

// The current bank; the bank number is read anew at each use.
inline Ptr<ColourBank> CurrentColourBank() {
  const Ptr<SharedScreenRecord> data = SharedScreenRecordPointer;
  return data->entries[data->class_file_row].As<ColourBank>();
}

// The colours stored in the current bank, in the layout of ColourValues.
inline Ptr<ColourValues> StoredColours() { return CurrentColourBank()->working; }

// ---- The colour preset screen: a twelve-row list of the bank's colours on opening and eleven
// presets of table 3301.

inline constexpr i32 kColourPresetRows = 12;
inline constexpr i32 kColourPresetWindows = 14;

struct ColourPresetWork : Record {
  SIZE(0x700);
  FIELD(0x000, windows, MenuWindowParams[kColourPresetWindows]);
  FIELD(0x460, labels, MenuLabelParams[kColourPresetRows]);
  FIELD(0x6A0, list, MenuListParams);
  FIELD(0x6E8, task, i32);
  FIELD(0x6EC, frames, u32);  // up to kScreenFrameLimit
  FIELD(0x6F0, close_delay, i32);
  FIELD(0x6F4, unk6F4, u8);
  FIELD(0x6F5, opening_stopped, u8);  // back was taken
  FIELD(0x6F6, finished, i8);
};

inline constexpr u32 kScreenFrameLimit = 100000;
inline constexpr i32 kCloseDelayFrames = 20;

GLOBAL(0x1CD3B20, ColourPresetImages, u8[5120]);     // four groups of five 256-byte images
GLOBAL(0x1CD4F20, ColourPresetBlock, ColourValues);  // the preset that goes to the GS
GLOBAL(0x1CD5020, ColourSettings, ColourSettingsRecord);
GLOBAL(0x45EB90, ScreenD2RowTexts, char[10][20]);  // the ten rows' texts
GLOBAL(0x4CE2B0, FollowUpTable, u32[5]);           // where back on the prompt goes on, by FollowUp
GLOBAL(0x4CE2D0, PartNameCases, u32[5]);           // where page B's build names the part
GLOBAL(0x4CE370, ScreenD2ConfirmTable, u32[10]);   // where the confirm of each row goes on
GLOBAL(0x4CE3A0, ScreenD2ActionTable, u32[10]);    // where the action of each row goes on
GLOBAL(0x4D8A20, ColourViewGlide, F32[3]);         // the model view's three parameters
GLOBAL(0x4D8AC0, ScreenD2Glide,
       F32[2]);  // where the model glides to on the first opening, and how fast
GLOBAL(0x4D97B0, ColourPartTitle, char[]);  // page B's first label until the part is named
GLOBAL(0x4D97B8, ColourDialogTitle, char[]);
GLOBAL(0x4D97D0, ScreenD2DialogTitle, char[]);
GLOBAL(0x4DA09C, TwoChoiceWorkPointer, Ptr<TwoChoiceScreenWork>);
GLOBAL(0x4DA0A0, TwoPageWorkPointer, Ptr<TwoPageScreenWork>);
// The records of the colour screen's widgets, which slot 6's layout places.
GLOBAL(0x4DA0A4, SwatchMarkersPointer, Ptr<void>);
GLOBAL(0x4DA0A8, ComponentMarkerPointer, Ptr<void>);
GLOBAL(0x4DA0AC, SwatchRowPointer, Ptr<void>);
GLOBAL(0x4DA0B0, ComponentBarsPointer, Ptr<void>);
GLOBAL(0x4DA0B4, ComponentValuesPointer, Ptr<void>);
GLOBAL(0x4DA0B8, ItemModelViewPointer, Ptr<void>);
GLOBAL(0x4DA0BC, MachineModelViewPointer, Ptr<void>);
GLOBAL(0x4DA0C0, ColourPresetWorkPointer, Ptr<ColourPresetWork>);
GLOBAL(0x4DA0C8, ScreenD2OldBank, i32);       // the bank before a bank switch
GLOBAL(0x4DA0CC, ScreenD2BankSwitching, u8);  // until the new bank's parts are loaded

}  // namespace lifted
