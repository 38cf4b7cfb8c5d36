// The menus' machine view and their graphics helpers: values that glide toward a target and angle
// folding.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/submenus/records.h"
#include "lifted/menu/widgets/records.h"
#include "lifted/render/textures/records.h"
#include "lifted/sdk/gs/records.h"

namespace lifted {

// ---- The machine view's sub-screens: the work record's header, which the driver keeps, and a row
// of six routines for each sub-screen.

struct MachineViewListSlot : Record {
  SIZE(4);
  FIELD(0x0, in_use, u8);
  FIELD(0x1, entry, u8);
};

// The head of an item's file: the caption entries name the cells of the marks.
struct ItemCaption : Record {
  SIZE(0x30);
  FIELD(0x00, column, i16);
  FIELD(0x02, row, i16);
  FIELD(0x06, name, char[32]);
  FIELD(0x25, pulses, u8);  // in the name's last byte: not 0 makes the mark pulse
};
struct ItemFileHeader : Record {
  FIELD(0x00, zoom_x, i32);  // the point that the intro's zoom closes in on, in picture texels
  FIELD(0x04, zoom_y, i32);
  FIELD(0x08, large_zoom, u8);  // not 0: the zoom ends on the larger window
  FIELD(0x10, captions, ItemCaption[8]);
};

struct MachineViewWork : Record {
  SIZE(0x5E50);
  FIELD(0x00, current_screen, u8);  // the row of MachineViewScreenTable; 0 = none
  FIELD(0x01, requested_screen, u8);
  FIELD(0x02, setup_done, u8);
  FIELD(0x03, close_countdown, u8);
  FIELD(0x04, leave_flag, u8);
  FIELD(0x05, setup_count, u8);
  FIELD(0x06, load_started, u8);
  FIELD(0x07, load_pending, u8);    // wait for the disc loader before the set-up
  FIELD(0x08, frame_count, i32);    // updates since the set-up; stays at -1
  FIELD(0x0C, driver_frames, i32);  // steps since the record was cleared
  FIELD(0x10, go_to_item_screen, u8);
  FIELD(0x11, skip_entry_list, u8);
  FIELD(0x12, load_entry_table, u8);
  FIELD(0x13, item_index, i8);           // -1: none
  FIELD(0x14, window_step_frames, i32);  // stays at -1
  FIELD(0x20, cursor_row, i16);          // of the nine rows shown
  FIELD(0x22, cursor_entry, i16);        // the list slot, from 1
  FIELD(0x24, rows_settled, u8);
  FIELD(0x25, first_update, u8);
  FIELD(0x28, page_markers, u8[4]);
  FIELD(0x28, upper_marker_shown, u8);
  FIELD(0x29, lower_marker_shown, u8);
  FIELD(0x28, markers_shown, u16);  // both at once
  FIELD(0x2A, marker_pulse, u8);
  FIELD(0x2B, marker_highlight, u8);
  FIELD(0x2C, marker_alpha, F32);
  FIELD(0x30, entry_windows, SubmenuWindow[100]);  // window i shows slot i + 1
  FIELD(0x3EB0, list_slots, MachineViewListSlot[122]);
  FIELD(0x40A0, intro_started, u8);
  FIELD(0x40A1, clip_playing, u8);  // the item text's page hook started a voice clip
  FIELD(0x40A2, phase, u8);
  FIELD(0x40A4, phase_result, u8);  // the asking window's last answer
  FIELD(0x40A5, intro_done, u8);
  FIELD(0x40A6, caption_reveal, u8[8]);
  FIELD(0x40B0, panel_shown, u8[4]);
  FIELD(0x40B4, mark_shown, u8[8]);
  FIELD(0x40BC, unk40BC, u32);
  FIELD(0x40C4, confirm_text, Ptr<char>);  // what the third window says; 0 when it has no text
  FIELD(0x40D0, zoom_coordinates, SubmenuSpriteDef);  // layer sprite 1's own copy
  FIELD(0x40F0, layer_sprites, SubmenuZoomPanel[4]);
  FIELD(0x42F0, panel_sprites, SubmenuZoomPanel[4]);
  FIELD(0x44F0, mark_sprites, SubmenuZoomPanel[8]);
  FIELD(0x48F0, text_box, SubmenuTextBox);
  FIELD(0x4980, list_windows, ListWindow[3]);
  FIELD(0x4E00, item_text, SubmenuMessageRecord);
  FIELD(0x4E50, item_text_block, u8[4096]);
};

// The routines of a sub-screen. The driver steps it; the draw routines are MachineViewDraw's.
struct MachineViewScreenRow : Record {
  SIZE(24);
  FIELD(0x00, load_step, Fn<i32()>);  // may be 0; not 0: wait for the disc loader
  FIELD(0x04, setup, Fn<i32()>);      // not 0: set up
  FIELD(0x08, window_step, Fn<i32()>);
  FIELD(0x0C, update, Fn<i32()>);  // the sub-screen to run next
  FIELD(0x10, draw, Fn<i32()>);
  FIELD(0x14, draw_overlay, Fn<i32()>);
};

// The parts that a machine is built of, one part number a kind.
struct PartSelectionRecord : Record {
  FIELD(0x30, part_ids, i16[15]);
  FIELD(0x50, colour_sets, u8[5][15]);  // five colours of three components each
};

// ---- The 3D view of the machine: a view record with fifteen slots, each a set of at most two
// parts, each part drawn once for each of its instances.

// The arrays of one part, 16 bytes an entry.
struct MachineViewPartArrays : Record {
  FIELD(0x00, screen, Ptr<IntVec4>);  // 12.4 window coordinates; bit 15 of w: starts no drawing
  FIELD(0x04, colours, Ptr<IntVec4>);
  FIELD(0x08, q, Ptr<Vec4>);  // 1 / w in z
  FIELD(0x0C, first_group, Ptr<struct MachineViewPrimGroup>);
  FIELD(0x10, vertices, Ptr<Vec4>);
  FIELD(0x14, normals, Ptr<Vec4>);
};

struct MachineViewPartHeader : Record {
  FIELD(0x30, group_count, u16);
  FIELD(0x38, vertex_count, u16);
  FIELD(0x40, normal_count, u16);
};

struct MachineViewPart : Record {
  FIELD(0x10, header, MachineViewPartHeader);
};

struct MachineViewModelSet : Record {
  FIELD(0x00, instance_counts, i32[2]);
  FIELD(0x08, parts, Ptr<MachineViewPart>[2]);  // 0 ends the set
  FIELD(0x28, arrays, Ptr<MachineViewPartArrays>[2]);
};

struct MachineViewSlotEntry : Record {
  SIZE(16);
  FIELD(0x0, models, Ptr<MachineViewModelSet>);
};

// A part of the machine that the view shows, one for each kind.
struct PartSlot : Record {
  SIZE(64);
  FIELD(0x00, group_counts, u32[2]);
  FIELD(0x08, models, Ptr<MenuModelData>[2]);  // A and B; the markers are on A
  FIELD(0x10, node_models, Ptr<u8>[2]);        // the node tree of each variant
  FIELD(0x20, data, Ptr<u8>[2]);               // the first is the part's data record
  FIELD(0x28, group_draws, Ptr<void>[2]);
  FIELD(0x30, part_id, i16);  // -1: no part
};

// What the view draws a group of a part's model from: the three work buffers, then the group's
// strip list and its two vector arrays.
struct GroupDrawRecord : Record {
  SIZE(32);
  FIELD(0x00, buffers, Ptr<u8>[3]);
  FIELD(0x0C, strips, Ptr<u8>);
  FIELD(0x10, positions, Ptr<u8>);
  FIELD(0x14, normals, Ptr<u8>);
};

// A part as its file holds it: a header, then eight entries of the kinds it lists.
struct PartBlock : Record {
  FIELD(0x06, kinds, i8[8]);   // 0 model, 1 image, 2 node tree, 3 data record
  FIELD(0x14, sizes, i32[8]);  // of the entries that are copied
  FIELD(0x60, entries, u8[]);
};

// The view's record of the machine: its parts, the view's slots and placement, and the matrices
// that the parts are hung on.
struct MachineViewRecord : Record {
  FIELD(0x000, part_slots, PartSlot[15]);
  FIELD(0x400, slots, MachineViewSlotEntry[15]);
  FIELD(0x500, translation, Vec4);
  FIELD(0x510, angles, Vec4);  // about x, y and z
  FIELD(0x520, scale, Vec4);
  FIELD(0x530, base_colour, Vec4);
  FIELD(0x540, model_matrix, Matrix4);
  FIELD(0x580, stored_matrices, Matrix4[]);  // a kind's from its index table word on
  FIELD(0x640, carrier_matrix, Matrix4);     // the fourth of them, which tilted parts hang on
  FIELD(0x780, stored_set_a, Matrix4[2]);    // kind 4, by its part number
  FIELD(0x800, stored_set_b, Matrix4[]);
  FIELD(0x8C0, marker_matrix_b, Matrix4);
  FIELD(0x940, marker_matrix_c5, Matrix4);
  FIELD(0x9C0, marker_matrix_a, Matrix4);
  FIELD(0xA80, marker_matrix_c4, Matrix4);
};

// A vertex of a primitive group: which screen point, Q and colour it takes.
struct MachineViewVertexEntry : Record {
  SIZE(32);
  FIELD(0x00, position, u16);
  FIELD(0x02, colour, u16);
  FIELD(0x08, s, F32);
  FIELD(0x0C, t, F32);
  FIELD(0x1C, strip_flag, F32);  // 255.0: the vertex starts no drawing
};

// A primitive group; the next one follows its last vertex.
struct MachineViewPrimGroup : Record {
  FIELD(0x00, vertex_count, u16);
  FIELD(0x06, prim, u16);  // only textured groups are drawn
  FIELD(0x08, tex0, u64);
  FIELD(0x18, tex1, u64);
  FIELD(0x20, vertices, MachineViewVertexEntry[]);
};

// ---- The machine view's model data, as far as its textures go: parts of 80 bytes, each with a run
// of texture blocks of 32 + 32 n bytes that carry a TEX0 word.

struct MenuModelTextureBlock : Record {
  FIELD(0x00, extra_quads, u16);  // n
  FIELD(0x08, tex0, u64);
};

// The parts of the model data (MenuModelData) are read here for their runs of texture blocks.

#include "lifted/menu/machine_view/routines.def"

GLOBAL(0x497AA0, MachineViewColourLimit, Vec4);
GLOBAL(0x497AB0, MachineViewBaseMatrix, Matrix4);
GLOBAL(0x497AF0, MachineViewLightDirections, Vec4[3]);
GLOBAL(0x497B30, MachineViewLightColours, Matrix4);  // three lights, then the ambient colour
// By kind, four words for its block's image entries in turn: 0 not sent, 1 a 256-colour palette,
// else a 64-colour one; the first not 0 also rebases its models' textures.
GLOBAL(0x497BB0, PartImageTable, i32[15][4]);
GLOBAL(0x497CA0, PartFileBaseTable, i32[15]);     // a part's file is its base + part number % 100
GLOBAL(0x497CE0, MachineViewSetupCounts, i32[]);  // set-up calls a sub-screen wants
GLOBAL(0x497D20, ItemLayerCoordinates, SubmenuSpriteDef);
GLOBAL(0x497D40, ItemPanelCoordinates, SubmenuSpriteDef);
GLOBAL(0x497D60, ItemMarkCoordinates, SubmenuSpriteDef);
GLOBAL(0x497CF0, ItemIntroFrames, u32[8]);  // the lengths of the item screen's intro segments
GLOBAL(0x497D80, MachineViewScreenTable, MachineViewScreenRow[]);
GLOBAL(0x497DC8, MachineViewSelectedBlock, u32[32]);  // where a fourth row would be
GLOBAL(0x4CFF40, MachinePartCaseTable, u32[5]);       // the computed kinds' cases, from kind 9
GLOBAL(0x4CFF60, PartNodeCaseTable, u32[5]);          // the node trees of kinds 9 to 13
GLOBAL(0x4CFF80, PartKindCaseTable, u32[15]);
GLOBAL(0x4CFFC0, EntryOptionalLabel, char[]);
GLOBAL(0x4CFFD0, ItemTextBoxText, char[]);
GLOBAL(0x4CFFE0, ItemCreditQuestion, char[]);
GLOBAL(0x4CFFF0, ItemAcceptQuestion, char[]);
GLOBAL(0x4D0010, ItemIntroCases, u32[8]);  // each intro segment's place in the item screen's update
GLOBAL(0x4D8EB0, MachineViewVerticalScale, F32);
GLOBAL(0x4D8EB4, MachineViewNearDepth, F32);
GLOBAL(0x4D8EB8, PartTiltAngles, F32[8]);  // two for each of the tilted cases' four blocks
GLOBAL(0x4D8ED8, EntryMarkerRise, F32);
GLOBAL(0x4D8EDC, EntryMarkerFall, F32);
GLOBAL(0x4D8EE0, EntryListDepths, F32[13]);   // one for each of the list's drawing calls
GLOBAL(0x4D8F14, ItemSpriteFloats, F32[12]);  // the sprites' depths and second floats
GLOBAL(0x4D8F44, ItemMarkPulseStep, F32);     // the marks' pulse angle per frame
GLOBAL(0x4D8F48, ItemCaptionDepth, F32);
GLOBAL(0x4D9A04, MenuWindowParamArea, Ptr<MenuWindowParams>);  // blocks of 80 bytes
GLOBAL(0x4D9AF8, EntryFirstLabel, char[]);
GLOBAL(0x4D9B00, EntryNumberFormat, char[]);
GLOBAL(0x4D9B08, EntrySecondLabel, char[]);
GLOBAL(0x4D9B10, ItemQuestionTitle, char[]);
GLOBAL(0x4D9B64, MachineViewReady, i32);  // 0: the next step lays the view out afresh
GLOBAL(0x4D9B68, MachineViewWorkPointer, Ptr<MachineViewWork>);
GLOBAL(0x4D9B6C, ItemScreenLeftByConfirm, u32);  // 1: the player left the item screen by confirm
GLOBAL(0x4D9B88, MachineViewLineOffset, u32);
GLOBAL(0x4DA2E4, ItemEntryTablePointer, Ptr<u8>);  // 128-byte records, two item entries each
GLOBAL(0x4DA2E8, MachineViewAreaEnd, Ptr<u8>);
GLOBAL(0x4DA2EC, EntryListCount, i32);               // the 3D view's picture, lower by half lines
GLOBAL(0x01D09A90, MachineViewBuffers, Ptr<u8>[3]);  // 64 KB each
GLOBAL(0x01D09AA0, PartColourWords, u32[5][3]);      // a kind's five colours
GLOBAL(0x01D09BA0, PartPaletteArea, u8[0x1400]);     // the ramps built from them

// ---- Item texts.

GLOBAL(0x4D0030, DigitStrings, Ptr<char>[10]);  // the first byte of each is its digit

// ---- The fixed descriptors of the submenus' image transfers.

GLOBAL(0x01D0AFA0, SubmenuImageUpload, ImageUploadPacket);
GLOBAL(0x01D0B000, SubmenuImageUploadAt, ImageUploadPacket);
GLOBAL(0x01D0B060, SubmenuRectUpload, ImageUploadPacket);
GLOBAL(0x01D0B0C0, SubmenuRectReadback, ImageReadbackPacket);

// ---- Item entries.

// The entries of the item table, two to a row of its file.
struct ItemEntry : Record {
  SIZE(64);
  FIELD(0x24, numbers, i32[2]);  // what the item text's number codes 0 and 1 show; 0 is credited
  FIELD(0x2C, flag_code, i16);   // the item flag its credit sets: group * 100 + flag; -1 none
};

// ---- The angle words of the approach routines. The thresholds are half a turn, the shifts a
// whole turn, in the unit that MenuWrapAngle folds into.

// One angle form's words: the shorter way across the wrap point moves the target by a turn.
struct AngleShiftWords : Record {
  SIZE(16);
  FIELD(0x0, positive_threshold, F32);  // for a target ahead of the angle
  FIELD(0x4, negative_threshold, F32);  // for a target behind it
  FIELD(0x8, turn_back, F32);           // subtracted from a target ahead
  FIELD(0xC, turn_on, F32);             // added to a target behind
};

// One angle-triple form's words.
struct TripleShiftWords : Record {
  SIZE(8);
  FIELD(0x0, threshold, F32);
  FIELD(0x4, turn, F32);
};

GLOBAL(0x4D8F54, ApproachAngleWords, AngleShiftWords);
GLOBAL(0x4D8F64, ApproachAngleProportionalWords, AngleShiftWords);
GLOBAL(0x4D8F74, ApproachAngleProportionalClampedWords, AngleShiftWords);
GLOBAL(0x4D8F84, ApproachAngleTripleWords, TripleShiftWords);
GLOBAL(0x4D8F8C, ApproachAngleTripleProportionalWords, TripleShiftWords);
GLOBAL(0x4D8F94, ApproachAngleTripleProportionalClampedWords, TripleShiftWords);

// ---- The menus' angle range: folded into (lowest, highest].

GLOBAL(0x4D8F9C, MenuAngleHighest, F32);
GLOBAL(0x4D8FA0, MenuAnglePeriodAbove, F32);  // removed from an angle above the range
GLOBAL(0x4D8FA4, MenuAngleLowest, F32);
GLOBAL(0x4D8FA8, MenuAnglePeriodBelow, F32);  // added to an angle at or below it

// ---- The submenu windows' animation.

GLOBAL(0x4D8FAC, WindowGlowRise, F32);
GLOBAL(0x4D8FB0, WindowGlowFall, F32);
GLOBAL(0x4D8FB4, WindowClosingWidening, F32);  // the left edge's offset grows by this n^2
GLOBAL(0x4D8FB8, WindowClosingFall, F32);      // the top edge's speed grows by this
GLOBAL(0x4D8FBC, WindowClosingFade, F32);
GLOBAL(0x4D8FC0, WindowClosingGlowFade, F32);

}  // namespace lifted
