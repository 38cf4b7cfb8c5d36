// The garage's work record, the parameter blocks it keeps its widgets in, and the words that its
// steps and widgets share.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/menu/list_overlays/records.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/records.h"
#include "lifted/records/menu.h"

namespace lifted {

inline constexpr i32 kPartSlots = 14;
inline constexpr i32 kEmptySlot = -1;
inline constexpr i32 kEmptySlotPosition = 270;  // The list position of an empty slot.

// A text list: a column of lines that fades in.
struct TextListParams : Record {
  SIZE(140);
  FIELD(0x00, red, F32);
  FIELD(0x04, green, F32);
  FIELD(0x08, blue, F32);
  FIELD(0x10, x, F32);
  FIELD(0x14, y, F32);
  FIELD(0x18, fade_frames, F32);
  FIELD(0x1C, line_count, i32);
  FIELD(0x20, id, i32);
  FIELD(0x24, text, Ptr<char>[25]);
  FIELD(0x88, unk88, u8);
  FIELD(0x89, gate_index, i8);  // -1: the list always reads the pad
  FIELD(0x8A, gate_value, i8);
  FIELD(0x8B, unk8B, u8);
};

struct GarageWork : Record {
  static constexpr i32 kWindows = 26;
  static constexpr i32 kSprites = 18;
  static constexpr i32 kInfoRows = 20;
  static constexpr i32 kFirstInfoRow = 5;
  SIZE(0x1060);
  FIELD(0x000, windows, MenuWindowParams[kWindows]);
  FIELD(0x820, slot_list, TextListParams);
  FIELD(0x8C0, sprites, MenuSpriteParams[kSprites]);
  FIELD(0xF80, message_window, MessageWindowParams);
  FIELD(0xFE8, task_slot, i32);
  FIELD(0xFEC, frame_count, i32);
  FIELD(0xFF0, exit_frame_count, i32);
  // What the slot under the cursor, and slots 10 and 11, held when the cursor came to it or at
  // the last commit; put back when the cursor leaves without a commit.
  FIELD(0xFF4, saved_slot_part, i32);
  FIELD(0xFF8, saved_slot10_part, i32);
  FIELD(0xFFC, saved_slot11_part, i32);
  FIELD(0x1000, saved_list_position, i32);
  FIELD(0x1004, mode, i32);  // Which screen opened the garage, and gets it back.
  FIELD(0x1008, last_slot, i32);
  FIELD(0x100C, mark_a, i32[8]);
  FIELD(0x102C, mark_b, i32[8]);
  FIELD(0x104C, state, i8);
  FIELD(0x104D, unk104D, u8);
  FIELD(0x104E, unk104E, u8);
  FIELD(0x104F, notice_flags, u8);
  FIELD(0x1050, warning_shown, u8[4]);
  FIELD(0x1054, unk1054, u8);
  FIELD(0x1055, alt_text_set, i8);
  FIELD(0x1056, skip_opening, i8);
  FIELD(0x1057, close_request, u8);
};

// A cursor: a sprite that blinks, and flashes while its direction is pressed.
struct MenuCursorRecord : MenuSpriteRecord {
  SIZE(128);
  FIELD(0x60, frames, i32);
  FIELD(0x64, slot, i32);
  FIELD(0x68, texture, i32);
  FIELD(0x6C, unk6C, i32);
  FIELD(0x71, in_use, i8);
  FIELD(0x72, direction, u8);  // 0 up, 1 down, 2 right, 3 left
  FIELD(0x73, flashing, i8);
  FIELD(0x74, unk74, u8);
  FIELD(0x75, rising, i8);
  FIELD(0x76, closed, i8);
  FIELD(0x77, hidden, i8);
  FIELD(0x78, input_off, i8);
  FIELD(0x79, finished, i8);
};
inline constexpr i32 kMenuCursors = 5;

// The notice bits that the slot fill gathers.
inline constexpr u8 kNoticeSlotFilled = 0x1;
inline constexpr u8 kNoticeSlot4Blocked = 0x2;
inline constexpr u8 kNoticeSlot12Emptied = 0x4;

// The two buffers that the preview files load into by turns, and the pack in use.
struct GaragePreviewFileBuffers : Record {
  FIELD(0x04, pack, Ptr<u8>);
  FIELD(0x0C, last_load, Ptr<u8>);
  FIELD(0x10, buffer_a, Ptr<u8>);
  FIELD(0x14, buffer_b, Ptr<u8>);
  FIELD(0x22, next_buffer, i8);  // 0: A
};
inline constexpr u32 kPreviewFileBytes = 0x48000;

// The parts panel's work record, as the preview files fill it.
struct GaragePartsPanelWork : Record {
  static constexpr i32 kImages = 4;
  static constexpr u32 kImageBytes = 0x18000;
  static constexpr i32 kNodeMatrices = 32, kSecondNodeMatrices = 5;
  SIZE(0x60A90);
  FIELD(0x000, matrices, Quadword[8]);  // two 4x4 matrices
  // The preview's models: the origin matrix, which the root node's takes over, then the other
  // nodes' matrices.
  FIELD(0x080, node_matrices, Matrix4[kNodeMatrices]);
  FIELD(0x880, second_node_matrices, Matrix4[kSecondNodeMatrices]);
  FIELD(0x9C0, colour, F32[4]);  // the last is the preview's alpha
  FIELD(0x9D0, unk9D0, F32[4]);
  FIELD(0x9E0, unk9E0, F32);
  FIELD(0x9E4, unk9E4, F32);
  FIELD(0x9E8, translation_z, F32);  // the preview's depth, each frame
  FIELD(0x9EC, unk9EC, F32);
  FIELD(0x9F0, blend_fitted, u64);  // ALPHA_1 while the shown slot holds a part
  FIELD(0x9F8, blend_empty, u64);
  FIELD(0xA00, x, F32);
  FIELD(0xA04, y, F32);
  FIELD(0xA08, unkA08, F32);
  FIELD(0xA0C, centre_x, F32);
  FIELD(0xA10, centre_y, F32);
  FIELD(0xA14, slide_positions, F32[6]);  // x at rest, left and right; y at rest, up and down
  FIELD(0xA2C, slot, i32);
  FIELD(0xA30, frames, i32);
  FIELD(0xA34, part_index, i32);
  FIELD(0xA38, node_counter, i32);
  FIELD(0xA3C, upload_offset, i32);
  FIELD(0xA40, upload_rows, i32);
  FIELD(0xA44, model, Ptr<u8>);
  FIELD(0xA48, category_model, Ptr<u8>);
  FIELD(0xA4C, unkA4C, u32);
  FIELD(0xA50, images, Ptr<u8>[kImages]);  // 0 for none
  FIELD(0xA60, unkA60, u32);
  FIELD(0xA64, unkA64, u32);
  FIELD(0xA68, unkA68, u8);
  FIELD(0xA69, slide_state, u8);  // 1 in, 0 out, 0xFF at rest
  FIELD(0xA6A, category, u8);
  FIELD(0xA6B, unkA6B, u8);
  FIELD(0xA6C, slide_direction, u8);
  FIELD(0xA6D, committed_part, u8);
  FIELD(0xA6E, closing, u8);
  FIELD(0xA6F, unkA6F, u8);
  FIELD(0xA70, unkA70, u8);
  FIELD(0xA71, unkA71, u8);
  FIELD(0xA72, slid_in, u8);
  FIELD(0xA73, load_requested, u8);
  FIELD(0xA90, image_buffers, u8[kImages][kImageBytes]);
};

// The sizes of the part slots' records. Each record set holds them packed in slot order; the pairs
// hold a lower and an upper copy of each, the lower first.
inline constexpr u32 kPartRecordBytes[kPartSlots] = {0xA0, 0xB0, 0xC0, 0xD0, 0x90, 0xD0, 0x90,
                                                     0x90, 0x90, 0xA0, 0xA0, 0xA0, 0x90, 0xB0};
constexpr u32 PartRecordOffset(i32 slot) {
  u32 offset = 0;
  for (i32 k = 0; k < slot; ++k) offset += kPartRecordBytes[k];
  return offset;
}
// The pairs' area, whose first pair the stat lines name as well.
inline constexpr u32 kPartRecordPairs = 0x48F168;
inline constexpr u32 UpperPartRecord(i32 slot) {
  return kPartRecordPairs + 2 * PartRecordOffset(slot) + kPartRecordBytes[slot];
}
inline constexpr i32 kLinkByte = 0x80;  // Of the records of slots 10 and 11: the part takes both.
inline constexpr i32 kTypeByte = 0x88;

// The record of garage panels 1 to 3: a line of text over a shown and an incoming layer, each with
// its alpha, that cross-fade when the part changes.
struct GaragePanelRecord : MenuStringParams {
  SIZE(112);
  FIELD(0x20, style_bits, u64);  // the low byte holds the blend selectors
  FIELD(0x40, frame_count, u32);
  FIELD(0x44, slot, i32);
  FIELD(0x48, shown_selection, i32);
  FIELD(0x4C, shown_entry, i32);  // -1: the layer has nothing to show
  FIELD(0x50, next_entry, i32);
  FIELD(0x54, shown_category, i32);
  FIELD(0x58, next_category, i32);
  FIELD(0x5C, base_y, F32);
  FIELD(0x60, text_alpha, F32);      // of the shown layer
  FIELD(0x64, fade_level, F32);      // of the incoming layer
  FIELD(0x68, refresh_request, u8);  // 2: at the next run; 1: once the preview has loaded
  FIELD(0x69, close_request, u8);
  FIELD(0x6A, release, u8);
  FIELD(0x6B, cross_fade_running, u8);
};
inline constexpr u32 kGaragePanelFrameLimit = 1000000;

// The record of garage panel 4, the list of slots: items that fade from one to the next.
struct GarageSlotListRecord : Record {
  static constexpr i32 kItems = 20;
  SIZE(144);
  FIELD(0x00, colour, F32[3]);
  FIELD(0x0C, unk0C, u32);
  FIELD(0x10, frame_count, u32);
  FIELD(0x14, slot, i32);
  FIELD(0x18, item_count, i32);
  FIELD(0x1C, text_alpha, F32);  // of the shown item
  FIELD(0x20, fade_level, F32);  // of the target item
  FIELD(0x24, fade_step, F32);
  FIELD(0x28, x, F32);
  FIELD(0x2C, y, F32);
  FIELD(0x30, step_request, u8);
  FIELD(0x31, unk31, u8);
  FIELD(0x32, page_slot, i8);
  FIELD(0x33, page_value, i8);
  FIELD(0x34, unk34, u8);
  FIELD(0x35, closing, u8);
  FIELD(0x36, release, u8);
  FIELD(0x38, items, Ptr<char>[kItems]);
  FIELD(0x88, unk88, u8);
  FIELD(0x89, cross_fade_running, u8);
  FIELD(0x8A, shown_item, u8);
  FIELD(0x8B, target_item, u8);
  FIELD(0x8C, unk8C, u8);
};

// The record of garage panel 5, the name of the part: a shown and an incoming text.
struct GaragePartNamePanelRecord : MenuStringParams {
  SIZE(128);
  FIELD(0x50, frame_count, u32);
  FIELD(0x54, slot, i32);
  FIELD(0x58, shown_selection, i32);
  FIELD(0x5C, shown_entry, i32);
  FIELD(0x60, next_entry, i32);
  FIELD(0x68, text_alpha, F32);
  FIELD(0x6C, fade_level, F32);
  FIELD(0x70, refresh_request, u8);
  FIELD(0x74, shown_text, Ptr<CaptionTextBlock>);
  FIELD(0x78, next_text, Ptr<CaptionTextBlock>);
  FIELD(0x7C, release, u8);
  FIELD(0x7D, cross_fade_running, u8);
};

// The record of garage panel 6: the window behind the totals, and the alpha of its labels.
struct GarageTotalsBoxRecord : MenuStringParams {
  SIZE(176);
  FIELD(0x40, window, MenuWindowParams);
  FIELD(0x90, frame_count, u32);
  FIELD(0x94, slot, i32);
  FIELD(0x98, closing, i32);
  FIELD(0x9C, base_y, F32);
  FIELD(0xA0, release, u8);
  FIELD(0xA1, fade_in_running, u8);
};

// The record of garage panel 7, the totals of the machine: two pages of eleven totals that
// cross-fade.
struct GarageStatsPanelRecord : MenuStringParams {
  SIZE(192);
  FIELD(0x20, style_bits, u64);
  FIELD(0x40, shown_totals, i32[11]);
  FIELD(0x6C, next_totals, i32[11]);
  FIELD(0x98, frame_count, u32);
  FIELD(0x9C, slot, i32);
  FIELD(0xA0, shown_selection, i32);
  FIELD(0xA4, closing, i32);
  FIELD(0xA8, base_y, F32);
  FIELD(0xAC, text_alpha, F32);
  FIELD(0xB0, fade_level, F32);
  FIELD(0xB4, refresh_request, u8);
  FIELD(0xB5, release, u8);
  FIELD(0xB6, cross_fade_running, u8);
};

// The 3D preview of the machine: its shade tables, its slots, the matrices of the posed machine
// and of its separate parts, the colours of its passes, and the buffers in which it stages the
// part's models before handing them over to the player's record.
struct GaragePreviewRecord : Record {
  static constexpr i32 kShadeTableBytes = 0x500;
  static constexpr i32 kMachineNodes = 50;
  static constexpr i32 kSeparateModels = 6;
  static constexpr i32 kSeparateNodes = 20;
  static constexpr i32 kSelectedMeshEntry = 170;
  static constexpr u32 kModelBytes = 0x8000;
  SIZE(0x69530);
  FIELD(0x0000, shade_tables, u8[5][kShadeTableBytes]);  // the last is the working one
  FIELD(0x1900, slot, i32);
  FIELD(0x1904, second_slot, i32);  // -1 when it was taken
  FIELD(0x1910, lighting_matrix, Matrix4);
  FIELD(0x1950, constants, Quadword[4]);
  FIELD(0x1990, nodes, Matrix4[171]);
  FIELD(0x4450, plain_part_colour, Vec4);
  FIELD(0x4460, highlight_colour, Vec4);
  FIELD(0x4470, body_colour, Vec4);  // slot 1 while slots 5 to 8 are chosen
  FIELD(0x4480, chosen_mesh_colour, Vec4);
  FIELD(0x4490, plain_colour, Vec4);
  FIELD(0x44A0, slot2_alpha, u64);
  FIELD(0x44A8, frame_count, u32);
  FIELD(0x44AC, loading_count, u32);
  FIELD(0x44B0, closing_count, u32);
  FIELD(0x44B4, closing_bias, u32);
  FIELD(0x44B8, parts, i32[kPartSlots]);
  FIELD(0x44F0, model_class, i32);
  FIELD(0x44F4, node_counter, u32);
  FIELD(0x44FC, list_cursor, i32);
  FIELD(0x4500, slot_at_creation, i32);
  FIELD(0x4504, model_pack, Ptr<u8>);
  FIELD(0x4508, second_model_pack, Ptr<u8>);
  FIELD(0x450C, staged_model, Ptr<u8>);
  FIELD(0x4510, second_staged_model, Ptr<u8>);
  FIELD(0x4514, unk4514, u8);
  FIELD(0x4520, model_pack_buffer, u8[0x2A800]);
  FIELD(0x2ED20, second_model_pack_buffer, u8[0x2A800]);
  FIELD(0x59520, staging_buffer, u8[kModelBytes]);
  FIELD(0x61520, second_staging_buffer, u8[kModelBytes]);
  FIELD(0x69520, first_frame, i8);
  FIELD(0x69521, opening_state, i8);
  FIELD(0x69522, close_request, u8);
  FIELD(0x69523, unk69523, u8);
  FIELD(0x69524, loading_state, u8);  // 0 idle, 1 asked for, 2 running
  FIELD(0x69525, unk69525, u8);
  FIELD(0x69526, held_slot, i8);  // whose model packs the record holds
  FIELD(0x69527, unk69527, u8);
};
inline constexpr i32 SeparateEntry(i32 model) {
  return GaragePreviewRecord::kMachineNodes + GaragePreviewRecord::kSeparateNodes * model;
}

// Of each machine class, ten ranges of nodes whose meshes a part slot's model gives.
struct MachineNodeRange : Record {
  SIZE(4);
  FIELD(0, first, i8);  // negative: no range
  FIELD(1, last, i8);
  FIELD(2, mesh_offset, i8);
  FIELD(3, slot, i8);
};
struct MachineNodeRanges : Record {
  SIZE(48);
  FIELD(0, ranges, MachineNodeRange[10]);
};

// A node's key block: the first and second values and tangents of its angles and position.
struct PreviewKeyBlock : Record {
  FIELD(0x40, angles, Vec4);
  FIELD(0x50, position, Vec4);
  FIELD(0x60, angles_leaving, Vec4);
  FIELD(0x90, position_leaving, Vec4);
  FIELD(0xC0, next_angles, Vec4);
  FIELD(0xD0, next_angles_entering, Vec4);
  FIELD(0x150, next_position, Vec4);
  FIELD(0x170, next_position_entering, Vec4);
};

// The state of the item of slots 10 and 11.
struct GarageSlotItemState : Record {
  FIELD(0x0, state, u8);
  FIELD(0x4, item_row, u16);
};

// Part k of a slot's own list; -1 for none.
using PartSlotTable = i32[kPartSlots];

// The line buffers of the two statistics lists and of the totals panel.
GLOBAL(0x1CD29A0, StatLineBuffer, char[32]);
GLOBAL(0x1CD29C0, StatLineBufferB, char[32]);
GLOBAL(0x1CD29E0, GarageStatsText, char[32]);
GLOBAL(0x1CD2A00, GarageMountScratch, u8[80]);  // A mount point's matrix, from its +16.
GLOBAL(0x1CD2A60, PartSlotTables, PartSlotTable[4]);
GLOBAL(0x1CD2B40, SlotFilledFlags, i32[8]);
GLOBAL(0x1CD2B60, GaragePreviewFiles, GaragePreviewFileBuffers);
GLOBAL(0x1CD2B88, GaragePartRecords, u8[0x910]);
// Not 1: the extra image of category 10 goes back to GS memory with the held ones.
GLOBAL(0x1CD3298, GarageUnk1CD3298, u8);
GLOBAL(0x1CD34A0, MenuCursorPool, MenuCursorRecord[kMenuCursors]);
// Of each part slot: the garage's record, and the one the preview shows.
GLOBAL(0x45EB10, GarageRecordPtrs, Ptr<PartRecord>[kPartSlots]);
// The preview's lighting matrix and its VU1 constants, and the node ranges of each class.
GLOBAL(0x45ECA0, GaragePreviewLighting, Matrix4);
GLOBAL(0x45ECE0, GaragePreviewConstants, Quadword[4]);

GLOBAL(0x45EEB8, GarageTopWindowLeft, F32[]);  // By the mode.
// Of each category, ten part numbers at which its groups begin; -1 and -2 mark no group.
GLOBAL(0x45EED0, GaragePartGroups, i8[]);
GLOBAL(0x45EF90, GarageMachineNodeRanges, MachineNodeRanges[]);  // By class.
GLOBAL(0x4CE0C0, GarageHandOverBlocks, u32[5]);
GLOBAL(0x4CE0E0, GaragePanelMatrices, Quadword[8]);  // The parts panel's first two matrices.
// Of each category, where the draw routines of the two statistics lists take it up.
GLOBAL(0x4CE170, StatListCaseTable, u32[14]);
GLOBAL(0x4CE1B0, StatListCaseTableB, u32[15]);
// The cursors' alpha steps: blinking up and down, fading when closed or hidden, and on a close.
GLOBAL(0x4D88D4, MenuCursorRiseStep, F32);
GLOBAL(0x4D88D8, MenuCursorFallStep, F32);
GLOBAL(0x4D88DC, MenuCursorHideStep, F32);
GLOBAL(0x4D88E0, MenuCursorCloseStep, F32);
// The parts panel's step floats: the fade in and out of a slide, the spin and its wraps, and the
// fade of the closing screen.
GLOBAL(0x4D88E4, GaragePreviewFadeInStep, F32);
GLOBAL(0x4D88E8, GaragePreviewFadeOutStep, F32);
GLOBAL(0x4D88EC, GaragePreviewSpinStep, F32);
GLOBAL(0x4D88F0, GaragePreviewSpinUpperBound, F32);
GLOBAL(0x4D88F4, GaragePreviewSpinWrapDown, F32);
GLOBAL(0x4D88F8, GaragePreviewSpinLowerBound, F32);
GLOBAL(0x4D88FC, GaragePreviewSpinWrapUp, F32);
GLOBAL(0x4D8900, GaragePreviewEmptySpinLimit, F32);
GLOBAL(0x4D8904, GaragePreviewEmptySpinCorrection, F32);
GLOBAL(0x4D8908, GaragePreviewClosingStep, F32);
// The far depth values of the parts panel's preview and of the full screen.
GLOBAL(0x4D890C, PartsPreviewFarDepth, F32);
GLOBAL(0x4D8910, FullScreenFarDepth, F32);
// The alpha steps of panels 1 to 3 and of the other screen's panels 1 and 3: closing, and the
// shown and incoming layers of a cross-fade.
GLOBAL(0x4D8938, GaragePanel1FadeOutStep, F32);
GLOBAL(0x4D893C, GaragePanel1OutgoingStep, F32);
GLOBAL(0x4D8940, GaragePanel1IncomingStep, F32);
GLOBAL(0x4D8944, GaragePanel1AltFadeOutStep, F32);
GLOBAL(0x4D8948, GaragePanel1AltOutgoingStep, F32);
GLOBAL(0x4D894C, GaragePanel1AltIncomingStep, F32);
GLOBAL(0x4D8950, GaragePanel2FadeOutStep, F32);
GLOBAL(0x4D8954, GaragePanel2OutgoingStep, F32);
GLOBAL(0x4D8958, GaragePanel2IncomingStep, F32);
GLOBAL(0x4D895C, StatRightEdgeX, F32);  // where the first list's lines end
GLOBAL(0x4D8960, GaragePanel3FadeOutStep, F32);
GLOBAL(0x4D8964, GaragePanel3OutgoingStep, F32);
GLOBAL(0x4D8968, GaragePanel3IncomingStep, F32);
GLOBAL(0x4D896C, GaragePanel3AltFadeOutStep, F32);
GLOBAL(0x4D8970, GaragePanel3AltOutgoingStep, F32);
GLOBAL(0x4D8974, GaragePanel3AltIncomingStep, F32);
GLOBAL(0x4D8978, StatRightEdgeXB, F32);  // and the second's
// Panel 4's closing step; panel 5's closing, outgoing and incoming steps.
GLOBAL(0x4D897C, GaragePanel4FadeOutStep, F32);
GLOBAL(0x4D8980, GaragePanel5FadeOutStep, F32);
GLOBAL(0x4D8984, GaragePanel5OutgoingStep, F32);
GLOBAL(0x4D8988, GaragePanel5IncomingStep, F32);
// Panel 6's alpha steps, closing and opening.
GLOBAL(0x4D898C, GaragePanel6FadeOutStep, F32);
GLOBAL(0x4D8990, GaragePanel6FadeInStep, F32);
GLOBAL(0x4D8994, GaragePanel6SecondTextX, F32);
// Panel 7's alpha steps, as panel 2's.
GLOBAL(0x4D8998, GaragePanel7FadeOutStep, F32);
GLOBAL(0x4D899C, GaragePanel7OutgoingStep, F32);
GLOBAL(0x4D89A0, GaragePanel7IncomingStep, F32);
// The totals' column edges: page A's first column, then 70.0 right of its three second-column
// lines; then the same for page B.
GLOBAL(0x4D89A4, GarageStatsColumnAnchors, F32[8]);
// The preview's turntable: its slide along x up to a limit, and its spin with the band it wraps
// back into.
GLOBAL(0x4D89C4, PreviewSlideStep, F32);
GLOBAL(0x4D89C8, PreviewSlideLimit, F32);
GLOBAL(0x4D89CC, PreviewSpinStep, F32);
GLOBAL(0x4D89D0, PreviewSpinUpperLimit, F32);
GLOBAL(0x4D89D4, PreviewSpinUpperWrap, F32);
GLOBAL(0x4D89D8, PreviewSpinLowerLimit, F32);
GLOBAL(0x4D89DC, PreviewSpinLowerWrap, F32);
// The pose's angle band and the extra turn of two nodes of shape 1.
GLOBAL(0x4D89E0, PreviewAngleUpperLimit, F32);
GLOBAL(0x4D89E4, PreviewAngleWrap, F32);
GLOBAL(0x4D89E8, PreviewAngleLowerLimit, F32);
GLOBAL(0x4D89EC, PreviewShapeTurn, F32);
GLOBAL(0x4D89F0, PreviewClosingFloatA, F32);
GLOBAL(0x4D89F4, PreviewClosingFloatB, F32);
// The tilts of the parts of slots 10 and 11.
GLOBAL(0x4D89F8, PreviewSlot10Tilts, F32[3]);
GLOBAL(0x4D8A04, PreviewSlot11Tilts, F32[3]);
GLOBAL(0x4D9790, GarageNoticeTitle, char[]);
GLOBAL(0x4D979C, GaragePanel4Record, Ptr<GarageSlotListRecord>);
GLOBAL(0x4D97A0, GaragePanel6SecondText, char[]);  // beside panel 6's rows 2 to 4
GLOBAL(0x4D97A8, GarageStatsNumberFormat, char[]);
GLOBAL(0x4D989C, GaragePreviewLoadStatus, u8);
GLOBAL(0x4D989E, GarageEditPhase, u8);  // 1: a preview refresh is asked for; 2: done.
GLOBAL(0x4DA038, GarageCursorSlot, i32);
GLOBAL(0x4DA03C, GarageRefreshedSlot, i32);
GLOBAL(0x4DA040, GaragePartIndex, i32);       // The list position of the cursor slot's part.
GLOBAL(0x4DA044, GarageCommittedIndex, i32);  // And of the part it held before browsing.
GLOBAL(0x4DA048, GarageInfoPanelState, i32);  // 0 closed, 1 the part's stats, 2 the totals.
GLOBAL(0x4DA04C, GarageInfoPanelBlock, i32);
GLOBAL(0x4DA050, GarageRefreshDone, i32);
GLOBAL(0x4DA054, GaragePanelCloseRequest, i32);
GLOBAL(0x4DA058, GaragePairFlag, u8);
GLOBAL(0x4DA059, GaragePairFlagBefore, u8);
GLOBAL(0x4DA05A, GarageRuleWarningShown, u8);
GLOBAL(0x4DA05B, GarageNoticeByte, u8);
GLOBAL(0x4DA05C, GarageLeaveCommitted, u8);
GLOBAL(0x4DA060, GarageCommittedSlot10Part, i32);
GLOBAL(0x4DA064, GarageCommittedSlot11Part, i32);
GLOBAL(0x4DA068, GarageWorkPointer, Ptr<GarageWork>);
GLOBAL(0x4DA06C, GarageTextRecordFile, Ptr<void>);  // The end of the garage's work area.
GLOBAL(0x4DA070, GaragePartsPanelWorkPointer, Ptr<GaragePartsPanelWork>);
GLOBAL(0x4DA07C, GaragePanel1Record, Ptr<GaragePanelRecord>);
GLOBAL(0x4DA080, GaragePanel2Record, Ptr<GaragePanelRecord>);
GLOBAL(0x4DA084, GaragePanel3Record, Ptr<GaragePanelRecord>);
GLOBAL(0x4DA088, GaragePanel5Record, Ptr<GaragePartNamePanelRecord>);
GLOBAL(0x4DA08C, GaragePanel6Record, Ptr<GarageTotalsBoxRecord>);
GLOBAL(0x4DA090, GarageStatsPanelPointer, Ptr<GarageStatsPanelRecord>);
GLOBAL(0x4DA094, GaragePreviewPointer, Ptr<GaragePreviewRecord>);

// Of each part slot, the record that the preview shows: the table that the caption code reads as
// its next captions.
inline PartRecords PreviewRecordPtrs() { return (&NextCaptionTable).As<Ptr<PartRecord>>(); }

}  // namespace lifted
