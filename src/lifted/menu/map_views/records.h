// The spot screen's records: the table of spots that the map shows, the navigation state of the
// move between spots, the screen's work block and the models that it moves.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/menu/widgets/records.h"
#include "lifted/records/profile.h"

namespace lifted {

// -1 in any word: the condition is absent (in `entry_id`, the row is empty).
struct SpotEntry : Record {
  SIZE(16);
  FIELD(0x0, entry_id, i32);         // Its byte in the profile's entry flags.
  FIELD(0x4, min_percent, i32);      // The completion percentage must reach this.
  FIELD(0x8, prerequisite_id, i32);  // This entry must be marked.
  FIELD(0xC, min_marked_rows, i32);  // So many rows of the same spot must be marked.
};

inline constexpr i32 kSpotEntries = 16;
inline constexpr i32 kEntryIds = 100;

// The first profile keeps a flag byte for each entry id; bit 0x02 marks the entry. The ids come
// from the spot table's file, so one outside the hundred bytes counts as not marked rather than
// reading whatever lies beyond them.
inline bool EntryMarked(i32 id) {
  if (id < 0 || id >= kEntryIds) return false;
  const Ptr<u8> flags = PlayerProfiles[0]->mission_marks;
  return (flags[id] & 0x02) != 0;
}
inline constexpr i32 kSpotPoints = 15;
inline constexpr i32 kSlotKinds = 7;
inline constexpr i32 kSlotsPerKind = 3;

struct Spot : Record {
  SIZE(560);
  FIELD(0x000, entries, SpotEntry[kSpotEntries]);
  // 0: the position; 1: the angles; 2: the colour; 3 + 3 (k - 1) + l: slot l of kind k.
  FIELD(0x100, points, Vec4[kSpotPoints]);
  FIELD(0x100, position, Vec4);
  FIELD(0x1F0, text, char[32]);
  // Not 0: slot l of kind k is marked, at 3 (k - 1) + l.
  FIELD(0x210, slot_flags, u8[kSlotKinds * kSlotsPerKind]);
  FIELD(0x228, draw_kind, i8);  // 0 normal, 1 additive, 2 subtractive
  FIELD(0x229, key, u8);
  FIELD(0x22A, number, i8);  // Shown as two digits.
};

inline constexpr i32 kSpotsPerGroup = 8;
inline constexpr i32 kSpotGroups = 16;

// A model of the map that a widget of family A shows; the widget fades the colour's w in place.
struct MenuModelEntryA : Record {
  SIZE(64);
  FIELD(0x00, position, Vec4);
  FIELD(0x10, angles, Vec4);
  FIELD(0x20, colour, Vec4);
  FIELD(0x30, blend, i8);  // 0, 1 or 2
  FIELD(0x31, active, u8);
  FIELD(0x32, model, u8);  // its entry in the menu data pack
};

inline constexpr i32 kGroupModels = 10;

struct SpotGroup : Record {
  SIZE(5168);
  FIELD(0x0000, spots, Spot[kSpotsPerGroup]);
  FIELD(0x1180, models, MenuModelEntryA[kGroupModels]);
  FIELD(0x1420, threshold, i8);  // The marked total needed to enter the group.
};

// The working table, and the image of its file from which every re-entry restores it.
GLOBAL(0x1CD92E0, SpotTable, SpotGroup[kSpotGroups]);
GLOBAL(0x1CEE290, SpotTableCopy, SpotGroup[kSpotGroups]);
inline constexpr u32 kSpotTableBytes = kSpotGroups * 5168;

// One of the screen's models, as its element file lists them.
struct SpotScreenObject : Record {
  SIZE(64);
  FIELD(0x00, kind, i8);   // 15 to 20: a model of model view A; 3 the marker, 1 its companion
  FIELD(0x01, blend, i8);  // 0, 1 or 2
  FIELD(0x10, position, Vec4);
  FIELD(0x20, angles, Vec4);
  FIELD(0x30, colour, Vec4);
};

// The element file's header, fixed block and up to 50 objects, in the work block and in its copy.
inline constexpr i32 kSpotScreenObjects = 50;
inline constexpr i32 kSpotScreenFileBytes = 0x30 + kSpotScreenObjects * 64;

// One bar of the screen's information panel.
struct SpotScreenBar : Record {
  SIZE(100);
  FIELD(0x00, x0, F32);
  FIELD(0x04, y0, F32);
  FIELD(0x08, x1, F32);
  FIELD(0x0C, y1, F32);
  FIELD(0x10, unk10, F32);
  FIELD(0x14, unk14, F32);
  FIELD(0x18, unk18, F32);
  FIELD(0x1C, unk1C, F32);
  FIELD(0x20, colour, Vec4);
  FIELD(0x30, second_colour, Vec4);
  FIELD(0x40, unk40, F32);
  FIELD(0x44, unk44, F32);
  FIELD(0x48, unk48, i32);
  FIELD(0x4C, unk4C, i32);
  FIELD(0x50, id, i32);
  FIELD(0x54, unk54, i32);
  FIELD(0x58, unk58, i32);
  FIELD(0x5C, unk5C, u8);
  FIELD(0x5D, kind, u8);  // 1 blue, 2 grey
  FIELD(0x5E, unk5E, u8);
};

// One text of the panel.
struct SpotScreenLabel : Record {
  SIZE(64);
  FIELD(0x00, red, F32);
  FIELD(0x04, green, F32);
  FIELD(0x08, blue, F32);
  FIELD(0x18, id, i32);
  FIELD(0x1C, unk1C, i32);
  FIELD(0x20, x, F32);
  FIELD(0x24, y, F32);
  FIELD(0x28, text, Ptr<char>);
  FIELD(0x2C, style, u8);
};

inline constexpr i32 kSpotScreenBars = 8;
inline constexpr i32 kSpotScreenLabels = 13;

struct SpotScreenWork : Record {
  SIZE(5168);
  FIELD(0x0004, object_count, i32);
  FIELD(0x0010, view_vector, Vec4);  // of the file's fixed block, as are the angles
  FIELD(0x0020, view_angles, Vec4);
  FIELD(0x0030, objects, SpotScreenObject[kSpotScreenObjects]);
  FIELD(0x0CB0, bars, SpotScreenBar[kSpotScreenBars]);
  FIELD(0x0FD0, labels, SpotScreenLabel[kSpotScreenLabels]);
  FIELD(0x13B0, unk13B0, i32);
  FIELD(0x13B4, unk13B4, i32);
  FIELD(0x13B8, unk13B8, i32);
  FIELD(0x13C0, main_slot, i32);  // The menu slot of the screen's main logic.
  FIELD(0x13C4, unk13C4, i32);
  FIELD(0x13C8, available_entries, i32);  // Of the current spot.
  FIELD(0x13CC, marked_total, i32);       // Of entry ids 0 to 99.
  FIELD(0x13D0, marked_rows, i32);        // Of the current spot.
  FIELD(0x13D4, completion_percent, i32);
  FIELD(0x13D8, unk13D8, i32);
  FIELD(0x13DC, unk13DC, i32);
  FIELD(0x13E0, frames, i32);       // Counted by the main logic while `counting` is set,
  FIELD(0x13E4, frames_goal, i32);  // up to this.
  FIELD(0x13F8, file3106_buffer, Ptr<void>);
  FIELD(0x1404, unk1404, u8);
  FIELD(0x1405, unk1405, u8);
  FIELD(0x1406, number_text, char[5]);
  FIELD(0x140B, available_text, char[5]);
  FIELD(0x1412, marked_text, char[5]);
  FIELD(0x1419, percent_text, char[7]);
  FIELD(0x1420, unk1420, u8);
  FIELD(0x1421, counting, u8);
  FIELD(0x1422, unk1422, u8);
  FIELD(0x1423, leaving,
        u8);  // Set by the main logic as it leaves; the final routine then ends it.
};

// Ten texts of two characters and a NUL: the digits 0 to 9 in the menus' character set.
GLOBAL(0x4CE9C0, PaddedDigitTexts, char[30]);

GLOBAL(0x1CED5E0, SpotScreenWorkCopy, u8[kSpotScreenFileBytes]);
GLOBAL(0x4D9978, SpotScreenWorkPointer, Ptr<SpotScreenWork>);
GLOBAL(0x4DA100, SpotScreenSavedHighlight, i32);  // The highlighted entry as the screen left.
GLOBAL(0x4D8BC8, SpotPanelAvailableX, F32);       // Where the panel shows the available count.

// Where the screen is on the map and where the move under way is heading.
struct SpotNavState : Record {
  SIZE(68);
  FIELD(0x00, group, i32);
  FIELD(0x04, spot, i32);
  FIELD(0x10, reference_vector, Vec4);  // Point 0 of the table's first spot.
  FIELD(0x20, scene_offset, Vec4);
  FIELD(0x30, move_vector, Vec4);
  FIELD(0x40, move_kind, u8);  // 1 to 4 while a move is under way
  FIELD(0x41, model_view_flag, u8);
  FIELD(0x42, destination_key, i8);
  FIELD(0x43, slot_index, i8);  // One past the slot last chosen.
};

GLOBAL(0x4969C0, SpotNav, SpotNavState);

// The twelve models of model view A: entry r % 4 of band r / 4.
struct ModelViewARow : Record {
  SIZE(24);
  FIELD(0x08, alpha, u64);  // GS ALPHA; its byte +12 is the FIX field
  FIELD(0x10, mesh, Ptr<MenuModel>);
  FIELD(0x14, object, Ptr<SpotScreenObject>);
};

inline constexpr i32 kModelViewARows = 12;
inline constexpr i32 kModelViewAEntries = 4;
inline constexpr i32 kModelViewABands = 3;
// 0: the highlighted entry; 1: any other; 2: every entry while the navigation's flag is set.
inline constexpr i32 kModelViewAStates = 3;

struct ModelViewAState : Record {
  SIZE(944);
  FIELD(0x000, rows, ModelViewARow[kModelViewARows]);
  FIELD(0x120, first, Matrix4);   // multiplied with each model matrix
  FIELD(0x160, second, Matrix4);  // sent to VU1 as it is
  // Preset 3b + s: band b in state s; w is the level up to which the colour's w grows.
  FIELD(0x1A0, presets, Vec4[kModelViewABands * kModelViewAStates]);
  // Row i's target is i, row 4 + i's is 8 + i and row 8 + i's is 4 + i.
  FIELD(0x230, targets, Vec4[kModelViewARows]);
  FIELD(0x2F0, slot, i32);
  FIELD(0x2F4, exit_frames, i32);
  FIELD(0x2F8, start_frames, u32[kModelViewAEntries]);  // from which each entry grows
  FIELD(0x308, frames, u32);
  FIELD(0x30C, scales, F32[kModelViewAEntries]);
  // Four per preset: the step of entry i's colour w in the preset's band and state.
  FIELD(0x31C, steps, F32[kModelViewABands * kModelViewAStates * kModelViewAEntries]);
  FIELD(0x3AC, finished, i8);
};

GLOBAL(0x1D02590, ModelViewA, ModelViewAState);
GLOBAL(0x4D8BCC, ModelViewAAxisScale, F32);   // the first matrix's first two rows
GLOBAL(0x4D8BD0, ModelViewADepthScale, F32);  // and its third
GLOBAL(0x4D8BD4, ModelViewAShiftX, F32);      // added to every model's x at creation
GLOBAL(0x4D8BD8, ModelViewAGrowthStep, F32);
// The near-plane depths of bands 2, 0 and 1, in the order they are drawn.
GLOBAL(0x4D8BDC, ModelViewANearDepths, F32[kModelViewABands]);
// By kind - 15: where the creator goes on for each kind of model.
GLOBAL(0x4CEA20, ModelViewAKindHandlers, u32[6]);

// Model view B: one model at a spot, its intensity (the colour's w) pulsing while it is shown.
struct ModelViewBRecord : Record {
  SIZE(224);
  FIELD(0x00, first, Matrix4);   // all 0 but -1.0 at the third row's x
  FIELD(0x40, second, Matrix4);  // sent to VU1 as it is
  FIELD(0x80, position, Vec4);
  FIELD(0x90, angles, Vec4);
  FIELD(0xA0, colour, Vec4);
  FIELD(0xB0, alpha, u64);
  FIELD(0xB8, slot, i32);
  FIELD(0xBC, frames, i32);
  FIELD(0xC0, exit_frames, i32);
  FIELD(0xC4, pulse_step, F32);
  FIELD(0xC8, fade_step, F32);
  FIELD(0xCC, pulse_limit, F32);
  FIELD(0xD0, mesh, Ptr<MenuModel>);
  FIELD(0xD4, direction, i8);  // 1 while the intensity falls
  FIELD(0xD5, finished, i8);
};

GLOBAL(0x4DA104, ModelViewBPointer, Ptr<ModelViewBRecord>);
GLOBAL(0x4CE9E0, ModelViewMatrixTemplate, Matrix4);  // The model views send it to VU1 unchanged.
GLOBAL(0x4D8BE8, ModelViewBPulseStep, F32);
GLOBAL(0x4D8BEC, ModelViewBFadeStep, F32);
GLOBAL(0x4D8BF0, ModelViewBNearDepth, F32);

// Model view C n: a model on a spot, drawn twice, in the spot's colour and in a tint, in slot
// n + 30. The spot's colour w fades in and out with the view.
struct ModelViewCRecord : Record {
  SIZE(224);
  FIELD(0x00, direction, Matrix4);  // all 0 but -1.0 at the third row's x
  FIELD(0x40, second, Matrix4);     // sent to VU1 as it is
  FIELD(0x80, tint, Vec4);          // w climbs to `tint_limit`
  FIELD(0x90, alpha, u64);          // of the spot's colour; its byte +4 is the FIX field
  FIELD(0x98, tint_alpha, u64);
  FIELD(0xA0, slot, i32);  // by which the slot routines find the record
  FIELD(0xA4, number, i32);
  FIELD(0xA8, frames, i32);
  FIELD(0xAC, exit_frames, i32);
  FIELD(0xB0, scale, F32);
  FIELD(0xB4, colour_limit, F32);  // the spot's colour w at creation
  FIELD(0xB8, tint_limit, F32);
  FIELD(0xBC, colour_step, F32);
  FIELD(0xC0, tint_step, F32);
  FIELD(0xC4, unkC4, F32);
  FIELD(0xCC, mesh, Ptr<MenuModel>);
  FIELD(0xD0, spot, Ptr<Spot>);
  FIELD(0xD4, second_tint, u8);  // not 0: the second of the two bright tints
  FIELD(0xD5, finished, u8);
};

inline constexpr i32 kModelViewsC = 25;
GLOBAL(0x1D02940, ModelViewCTable, ModelViewCRecord[kModelViewsC]);
GLOBAL(0x4D8BF4, ModelViewCTintStep, F32);
GLOBAL(0x4D8BF8, ModelViewCScaleStep, F32);
GLOBAL(0x4D8BFC, ModelViewCNearDepth, F32);
GLOBAL(0x4D8C00, ModelViewCTintZ, F32);  // where the tinted copy stands

// A model widget of the first family: a map model in slot 55 + its number, drawn in its own
// colour and again at a fixed depth in an additive tint.
struct MenuModelWidgetA : Record {
  SIZE(224);
  FIELD(0x00, direction, Matrix4);  // all 0 but -1.0 at the third row's x
  FIELD(0x40, second, Matrix4);     // sent to VU1 as it is
  FIELD(0x80, tint, Vec4);          // w climbs to `tint_limit`
  FIELD(0x90, alpha, u64);
  FIELD(0x98, tint_alpha, u64);
  FIELD(0xA0, slot, i32);
  FIELD(0xA4, number, i32);
  FIELD(0xA8, frames, i32);
  FIELD(0xAC, exit_frames, i32);
  FIELD(0xB0, alpha_target, F32);  // the entry's colour w at creation
  FIELD(0xB4, tint_limit, F32);
  FIELD(0xB8, unkB8, F32);
  FIELD(0xC0, alpha_step, F32);
  FIELD(0xC4, tint_step, F32);
  FIELD(0xC8, mesh, Ptr<MenuModel>);
  FIELD(0xCC, entry, Ptr<MenuModelEntryA>);
  FIELD(0xD0, finished, u8);
};

inline constexpr i32 kMenuModelWidgetsA = 25;
GLOBAL(0x1D03F20, MenuModelWidgetsA, MenuModelWidgetA[kMenuModelWidgetsA]);
GLOBAL(0x4D8C04, MenuModelWidgetATintStep, F32);
GLOBAL(0x4D8C08, MenuModelWidgetANearDepth, F32);
GLOBAL(0x4D8C0C, MenuModelWidgetATintZ, F32);  // where the tinted copy stands

// A model widget of the second family: one of the screen's objects in slot 20 + its number; the
// map's marker and its companion are two of them.
struct MenuModelWidgetB : Record {
  SIZE(0x120);
  FIELD(0x000, direction, Matrix4);  // all 0 but -1.0 at the third row's x
  FIELD(0x040, second, Matrix4);     // sent to VU1 as it is
  FIELD(0x080, target, Vec4);        // The marker's alone.
  FIELD(0x0A0, colour, Vec4);        // w is the alpha, climbing to `alpha_target`
  FIELD(0x0BC, alpha_target, F32);
  FIELD(0x0C0, start_colour, Vec4);  // Preset by screen F2's entry.
  FIELD(0x0E0, alpha, u64);
  FIELD(0x0E8, slot, i32);
  FIELD(0x0EC, number, i32);
  FIELD(0x0F0, frames, i32);
  FIELD(0x0F4, exit_frames, i32);
  FIELD(0x104, alpha_step, F32);
  FIELD(0x108, element, Ptr<SpotScreenObject>);
  FIELD(0x10C, mesh, Ptr<MenuModel>);
  FIELD(0x112, finished, u8);
};

GLOBAL(0x4D8C10, MarkerShiftX, F32);  // of the marker from its spot
GLOBAL(0x4D8C14, MarkerCompanionZ, F32);
GLOBAL(0x4D8C1C, MenuModelWidgetBNearDepth, F32);

inline constexpr i32 kMenuModelWidgetsB = 50;
GLOBAL(0x1D05500, MenuModelWidgetsB, MenuModelWidgetB[kMenuModelWidgetsB]);

}  // namespace lifted
