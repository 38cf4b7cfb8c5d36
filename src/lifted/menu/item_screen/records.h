// The item screen's work record and the words it shares with the menu's model and text views.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/kit/vector.h"
#include "lifted/menu/list_overlays/records.h"
#include "lifted/menu/machine_models/records.h"
#include "lifted/menu/shared_dialogs/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/records.h"
#include "lifted/records/menu.h"

namespace lifted {

// The parameter blocks that the entry lays out and the frame task creates its widgets from, and
// the screen's state.
struct ScreenNWorkRecord : Record {
  SIZE(0x1F60);
  static constexpr i32 kWindows = 75;
  static constexpr i32 kLabels = 27;
  static constexpr i32 kSlideWindowSlots = 10;  // In byte 78 of window blocks 65..74.
  static constexpr i32 kSlideLabelSlots = 5;    // In byte 39 of label blocks 22..26.
  FIELD(0x0000, window_params, MenuWindowParams[kWindows]);
  FIELD(0x1770, label_params, MenuLabelParams[kLabels]);
  FIELD(0x1C80, list_params, MenuListParams);
  FIELD(0x1CC8, large_list_params, MenuListLargeParams);
  FIELD(0x1D10, scroll_sprite_params, MenuSpriteParams[2]);
  FIELD(0x1DD0, scroll_cursor_params, MenuSpriteParams[2]);
  FIELD(0x1ED0, capacity_dialog_params, ChoiceDialogLayout);
  FIELD(0x1F38, task_index, i32);
  FIELD(0x1F3C, return_screen, i32);  // Who opened the screen, and so where it returns.
  FIELD(0x1F40, frame_count, u32);
  FIELD(0x1F44, exit_delay, i32);
  FIELD(0x1F48, unk1F48, i16);
  FIELD(0x1F4A, entry_count, i16);   // The items offered.
  FIELD(0x1F4C, visible_rows, i16);  // At most twelve.
  FIELD(0x1F4E, selected_entry, i16);
  FIELD(0x1F50, top_entry, i16);
  FIELD(0x1F52, bottom_entry, i16);
  FIELD(0x1F54, slide_frame, u16);
  FIELD(0x1F56, unk1F56, u8);
  FIELD(0x1F57, list_built, u8);  // From the lists' creation until the input first opens.
  FIELD(0x1F58, selection_moved, u8);
  FIELD(0x1F59, unk1F59, u8);
  FIELD(0x1F5A, close_requested, i8);
  FIELD(0x1F5C, exit_requested, u8);

  // The reservation byte of slide slot k, which the window creator does not read.
  Ptr<u8> SlideWindowSlotBusy(i32 k) const { return (window_params + (65 + k)).As<u8>(78); }
  Ptr<u8> SlideLabelSlotBusy(i32 s) const { return (label_params + (22 + s)).As<u8>(39); }
};

// The menu's text view: up to six lines of a record of file 3201, cross-faded to the next record.
// Its first bytes are the text parameters that the string drawer reads.
struct MenuTextViewRecord : MenuStringParams {
  SIZE(0x80);
  FIELD(0x40, frame_count, i32);
  FIELD(0x44, slot, i32);
  FIELD(0x4C, text_index, i32);  // The record on show; -1 for none.
  FIELD(0x50, next_text_index, i32);
  FIELD(0x54, origin_x, F32);
  FIELD(0x58, origin_y, F32);
  FIELD(0x64, text_alpha, F32);
  FIELD(0x68, next_text_alpha, F32);
  FIELD(0x6C, mode, u8);  // Not 0: the shoulder buttons change the text as well.
  FIELD(0x6D, change_requested, u8);
  FIELD(0x70, release_requested, u8);
  FIELD(0x71, cross_fading, u8);
};

// The stat panel: a part's stat lines, right-aligned, cross-faded from list 0 to list 1. Its first
// bytes are the text parameters that the string drawer reads.
struct StatPanelRecord : MenuStringParams {
  SIZE(0x80);
  FIELD(0x40, frame_count, u32);
  FIELD(0x44, slot, i32);
  FIELD(0x4C, list_present, i32[2]);  // -1: the list is not drawn.
  FIELD(0x58, first_y, F32);
  FIELD(0x5C, right_x, F32);
  FIELD(0x64, alphas, F32[2]);
  FIELD(0x6C, shoulder_buttons, u8);  // Not 0: L1 and R1 ask for a switch too.
  FIELD(0x6D, switch_requested, u8);
  FIELD(0x6E, kind, i8);
  FIELD(0x6F, unk6F, u8);
  FIELD(0x70, release_requested, u8);
  FIELD(0x71, switching, u8);
};

// The menu's model view: one model of the disc beside a screen's list, which slides and fades in,
// turns, slides out for the next selection and gives its slot back when the menu leaves.
struct MenuModelViewRecord : Record {
  SIZE(1648);
  static constexpr i32 kPartMatrices = 16;
  static constexpr i32 kSecondPartMatrices = 5;
  FIELD(0x000, slot, i32);
  FIELD(0x010, matrix_a, Matrix4);  // Applied after each part's matrix in the second upload.
  FIELD(0x050, matrix_b, Matrix4);  // Uploaded as it is.
  FIELD(0x090, part_matrices, Matrix4[kPartMatrices]);
  FIELD(0x490, second_part_matrices, Matrix4[kSecondPartMatrices]);
  FIELD(0x5D0, colour, F32[4]);  // The alpha is the fade, 0 to 128.
  FIELD(0x5E0, rotation, Vec4);
  FIELD(0x5F0, position, Vec4);
  FIELD(0x600, blend, u64);  // The meshes' ALPHA register.
  FIELD(0x608, caller_value, i32);
  FIELD(0x60C, last_entry_index, i32);
  FIELD(0x610, browse_count, i32);
  FIELD(0x614, draw_part_index, i32);
  FIELD(0x618, view_x, F32);
  FIELD(0x61C, view_y, F32);
  FIELD(0x620, model_distance, F32);
  FIELD(0x624, view_offset_x, F32);
  FIELD(0x628, view_offset_y, F32);
  FIELD(0x62C, home_x, F32);
  FIELD(0x630, slide_left_x, F32);
  FIELD(0x634, slide_right_x, F32);
  FIELD(0x638, home_y, F32);
  FIELD(0x63C, slide_top_y, F32);
  FIELD(0x640, slide_bottom_y, F32);
  FIELD(0x644, scissor_left, i16);
  FIELD(0x646, scissor_right, i16);
  FIELD(0x648, reserved_word, i32);
  FIELD(0x64C, variant_code, i32);
  FIELD(0x650, model_ready, i8);
  FIELD(0x651, show_second_model, i8);
  FIELD(0x654, mesh_data, Ptr<u8>);
  FIELD(0x658, second_mesh_data, Ptr<u8>);
  FIELD(0x65C, part_tree, Ptr<u8>);
  FIELD(0x660, second_part_tree, Ptr<u8>);
  FIELD(0x664, phase, u8);            // 1 entering, 0 leaving, 255 arrived.
  FIELD(0x665, slide_direction, u8);  // 0 down, 1 up, 2 left, 3 right.
  FIELD(0x666, mode, i8);             // 2: the shoulder buttons do not browse.
  FIELD(0x667, kind, i8);
  FIELD(0x668, input_blocked, u8);
  FIELD(0x669, fading_out, u8);
  FIELD(0x66A, release_requested, u8);
  FIELD(0x66B, arrived_before, u8);
  FIELD(0x66C, reload_requested, u8);
};

GLOBAL(0x48F161, BrowseLock, i8);          // The rows' slide: 0 none, 1 down, 2 up.
GLOBAL(0x4DA28C, ItemCostTotal, i16);      // What the items set in the current slot cost.
GLOBAL(0x4DA28E, ListFileLoadIssued, u8);  // Once per opening of the screen.
GLOBAL(0x4DA290, ScreenNWorkRecordPtr, Ptr<ScreenNWorkRecord>);
GLOBAL(0x4DA294, MenuModelViewRecordPtr, Ptr<MenuModelViewRecord>);
GLOBAL(0x4DA298, MenuTextViewRecordPtr, Ptr<MenuTextViewRecord>);
GLOBAL(0x4DA29C, StatPanelRecordPtr, Ptr<StatPanelRecord>);

// The selected item's texts and cost, as its list file holds them: the list-1 record of the item
// group's stat pair.
inline Ptr<CaptionTextBlock> StagedTextRecord() { return StatKind14Pair[1]; }

// The two records of each part kind that the stat lists show, list 0's followed by list 1's, for
// the record pairs 1 to 14; they lie below the item group's pair, the last of them.
struct StatRecordPair {
  i32 offset;  // From the item group's pair.
  u32 bytes;   // Of each record.
};
inline constexpr StatRecordPair kStatRecordPairs[] = {
    {-0x1220, 160}, {-0x10E0, 176}, {-0xF80, 192}, {-0xE00, 208}, {-0xC60, 144},
    {-0xB40, 208},  {-0x9A0, 144},  {-0x880, 144}, {-0x760, 144}, {-0x640, 160},
    {-0x500, 160},  {-0x280, 144},  {-0x160, 176}, {0, 144},
};

inline Ptr<u8> StatRecord(i32 pair, i32 list) {
  const StatRecordPair& p = kStatRecordPairs[pair - 1];
  return (&StatKind14Pair).As<u8>(p.offset + static_cast<i32>(p.bytes) * list);
}

// What the three views share: their slot emptied on release, their fades held at 0, the buffer
// with the newest loaded file, and the kinds whose models have a node tree.
inline void EmptyViewSlot(i32 slot) {
  MenuSlotTables->updates[slot] = nullptr;
  MenuSlotTables->draws[slot] = nullptr;
  MenuSlotTables->finals[slot] = nullptr;
}

inline F32 FadeDownBy(F32 value, F32 step) {
  const F32 d = value - step;
  return d > F32(0.0f) ? d : F32(0.0f);
}

inline Ptr<DialogBufferEntry> NewestLoadedFile() {
  const i32 i = static_cast<i8>(DialogBufferHalfSelect.Load());
  return (&DialogBufferFirstHalf)[i].Load().As<DialogBufferEntry>();
}

inline bool KindHasNodeTree(u8 kind) { return kind <= 4 || (kind >= 9 && kind <= 13); }

}  // namespace lifted
