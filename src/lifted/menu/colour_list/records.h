// Menu screen D's colour editing: the colour ramps in guest memory and on the GS, the work blocks
// of the colour list task and of the colour editor's widgets and model views, and the game's
// constants that they read.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/menu/colour_screens/records.h"
#include "lifted/menu/garage/records.h"
#include "lifted/menu/machine_models/records.h"
#include "lifted/menu/prompt_screens/records.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/records.h"

namespace lifted {

// ---- Colour ramps. Every colour of a set becomes 64 RGBA entries from near black through the
// colour to a lighter one, stored in the order in which the GS keeps a 256-colour palette.

inline constexpr i32 kRampEntries = 64;
inline constexpr u8 kRampAlpha = 0x80;

struct RampEntry : Record {
  SIZE(4);
  FIELD(0, red, u8);
  FIELD(1, green, u8);
  FIELD(2, blue, u8);
  FIELD(3, alpha, u8);
};

struct ColourRamp : Record {
  SIZE(256);
  FIELD(0, entries, RampEntry[kRampEntries]);  // by storage position
};

// A group's five ramps: the first four fill a 16 x 16 block, the fifth another.
struct ColourRampGroup : Record {
  SIZE(1280);
  FIELD(0, ramps, ColourRamp[kColourSlots]);
};

// The entries of a fifth ramp's block behind the ramp itself.
inline constexpr i32 kStagingPadEntries = 192;

GLOBAL(0x1CD3720, RampStagingBlock, ColourRamp[4]);  // a fifth ramp padded to a full block
GLOBAL(0x1CD5240, ColourRampBuffer, ColourRampGroup[kColourGroups]);

// ---- The swatch selection markers: two corner markers, each with a glow, for each colour.

struct SwatchMarkerBlock : Record {
  SIZE(1232);
  FIELD(0x000, upper_markers, MenuSpriteRecord[kColourSlots]);
  FIELD(0x1E0, lower_markers, MenuSpriteRecord[kColourSlots]);
  FIELD(0x3C0, upper_glow, MenuSpriteRecord);  // moved to each visible colour when drawn
  FIELD(0x420, lower_glow, MenuSpriteRecord);
  FIELD(0x480, slot, i32);
  FIELD(0x488, glow_alpha, F32[kColourSlots]);
  FIELD(0x49C, marker_fade_step, F32[kColourSlots]);  // once a colour lost the selection
  FIELD(0x4B0, glow_fade_step, F32[kColourSlots]);
  FIELD(0x4C4, visible, u8[kColourSlots]);
  FIELD(0x4C9, finished, u8);
  FIELD(0x4CA, closing, u8);
  FIELD(0x4CB, previous_index, i8);  // the selection at the end of the last update
  FIELD(0x4CC, rising, u8);
};

// ---- The colour component marker: a marker and its glow on the row of the changed component.

inline constexpr u32 kComponentMarkerRows = 10;

struct ComponentMarkerBlock : Record {
  SIZE(0x4B2);
  FIELD(0x000, row_markers, MenuSpriteRecord[kComponentMarkerRows]);
  FIELD(0x3C0, row_glow, MenuSpriteRecord);  // moved to each visible row when drawn
  FIELD(0x420, slot, i32);
  FIELD(0x428, row_count, u32);
  FIELD(0x42C, glow_alpha, F32[kComponentMarkerRows]);
  FIELD(0x454, marker_fade_step, F32[kComponentMarkerRows]);
  FIELD(0x47C, glow_fade_step, F32[kComponentMarkerRows]);
  FIELD(0x4A4, visible, u8[kComponentMarkerRows]);
  FIELD(0x4AE, previous_row, i8);
  FIELD(0x4AF, rising, u8);
  FIELD(0x4B0, finished, u8);
  FIELD(0x4B1, closing, u8);
};

// ---- The colour swatch row and the component bars: one sprite or quad drawn several times, and
// the widget's state behind it.

struct SwatchRowBlock : MenuSpriteRecord {
  SIZE(112);
  FIELD(0x60, slot, i32);
  FIELD(0x64, group, i32);
  FIELD(0x6C, closing, u8);
  FIELD(0x6D, finished, u8);
};

struct ComponentBarsBlock : MenuQuadParams {
  SIZE(224);
  FIELD(0x70, palette, Vec4[6]);  // the left ends of the three bars, then their right ends
  FIELD(0xD0, slot, i32);
  FIELD(0xD8, group, i32);
  FIELD(0xDC, closing, u8);
  FIELD(0xDD, finished, u8);
};

// ---- The colour component values: three lines of numbers, cross-faded on a change of colour.

struct ComponentValuesBlock : MenuStringParams {
  SIZE(496);
  FIELD(0x20, blend, u64);  // ALPHA_1: its selectors in the low byte, its FIX in the fifth
  FIELD(0x1D4, slot, i32);
  FIELD(0x1D8, shown_index, i32);
  FIELD(0x1DC, group, i32);
  FIELD(0x1E0, first_line_y, F32);
  FIELD(0x1E4, shown_alpha, F32);
  FIELD(0x1E8, incoming_alpha, F32);
  FIELD(0x1EC, closing, u8);
  FIELD(0x1ED, finished, u8);
  FIELD(0x1EE, changing, u8);
};

// A printed value; the format prints one word into at most this many bytes.
inline constexpr u32 kValueTextBytes = 160;

// ---- The spinning item model view.

inline constexpr i32 kItemViewNodes = 32;

struct ItemModelViewWork : Record {
  SIZE(2272);
  FIELD(0x000, shading_a, Matrix4);
  FIELD(0x040, shading_b, Matrix4);
  FIELD(0x080, node_matrices, Matrix4[kItemViewNodes]);  // entry 0 is first the base matrix
  FIELD(0x880, colour, Vec4);                            // its w is the fade level
  FIELD(0x890, spin_angles, Vec4);
  FIELD(0x8A0, view_offset, Vec4);
  FIELD(0x8B0, blend, u64);
  FIELD(0x8B8, slot, i32);
  FIELD(0x8BC, spare, i32);
  FIELD(0x8C0, catalog_index, i32);
  FIELD(0x8C4, category, i32);
  FIELD(0x8C8, item, i32);
  FIELD(0x8CC, centre_x, F32);
  FIELD(0x8D0, centre_y, F32);
  FIELD(0x8D4, present, u8);
  FIELD(0x8D5, closing, u8);
  FIELD(0x8D6, finished, u8);
};

// ---- The machine model view.

inline constexpr i32 kMachineViewNodes = 50;

struct MachineModelViewWork : Record {
  SIZE(3488);
  FIELD(0x000, slot, i32);
  FIELD(0x010, shading_a, Matrix4);
  FIELD(0x050, shading_b, Matrix4);
  FIELD(0x090, node_matrices, Matrix4[kMachineViewNodes]);
  FIELD(0xD10, colour, Vec4);
  FIELD(0xD20, spin_angles, Vec4);
  FIELD(0xD30, view_offset, Vec4);
  FIELD(0xD40, blend, u64);
  FIELD(0xD88, node_counter, i32);
  FIELD(0xD90, closing, u8);
  FIELD(0xD94, tree, Ptr<u8>);
};

// A node's keys: its start and end points and tangents, of the angles and of the position. At
// parameter 0 only the start points count.
struct MenuModelKeys : Record {
  FIELD(0x10, position, Vec4);
  FIELD(0x30, position_leaving, Vec4);
  FIELD(0x40, angles, Vec4);
  FIELD(0x60, angles_leaving, Vec4);
  FIELD(0x90, next_position, Vec4);
  FIELD(0xA0, next_position_entering, Vec4);
  FIELD(0xC0, next_angles, Vec4);
  FIELD(0xD0, next_angles_entering, Vec4);
};

// ---- The words.

GLOBAL(0x4CE2F0, ItemViewShading, Matrix4[2]);
GLOBAL(0x4D8A2C, SwatchMarkerCloseStep, F32);
GLOBAL(0x4D8A30, SwatchMarkerRiseStep, F32);
GLOBAL(0x4D8A34, SwatchMarkerFallStep, F32);
GLOBAL(0x4D8A38, ComponentMarkerCloseStep, F32);
GLOBAL(0x4D8A3C, ComponentMarkerRiseStep, F32);
GLOBAL(0x4D8A40, ComponentMarkerFallStep, F32);
GLOBAL(0x4D8A44, SwatchRowFadeOutStep, F32);
GLOBAL(0x4D8A48, SwatchRowFadeInStep, F32);
GLOBAL(0x4D8A4C, SwatchColourScale, F32);  // from a stored component to a GS colour
GLOBAL(0x4D8A50, ComponentBarsTop, F32);
GLOBAL(0x4D8A54, ComponentBarsFadeOutStep, F32);
GLOBAL(0x4D8A58, ComponentBarsFadeInStep, F32);
GLOBAL(0x4D8A5C, ComponentValuesFadeOutStep, F32);
GLOBAL(0x4D8A60, ComponentValuesShownStep, F32);     // by which the shown lines fade out
GLOBAL(0x4D8A64, ComponentValuesIncomingStep, F32);  // by which the new lines fade in
GLOBAL(0x4D8A68, ComponentValuesShownRight, F32);    // where the shown lines end
GLOBAL(0x4D8A6C, ComponentValuesIncomingRight, F32);
GLOBAL(0x4D8A70, ItemViewFadeOutStep, F32);
GLOBAL(0x4D8A74, ItemViewFadeInStep, F32);
GLOBAL(0x4D8A78, ItemViewSpin, ModelSpinTuning);
GLOBAL(0x4D8A8C, ItemViewNearDepth, F32);
GLOBAL(0x4D8A90, MachineModelSpin, ModelSpinTuning);
GLOBAL(0x4D8AA4, MachineModelNearDepth, F32);
GLOBAL(0x4D8AA8, MachineModelCentreX, F32);
GLOBAL(0x4D8AAC, MachineModelCentreY, F32);
GLOBAL(0x4D8AB0, MachineModelNodeWalk, NodeWalkTuning);  // its tilt: of nodes 13 and 17
GLOBAL(0x4D97C0, ComponentValueFormat, char[]);

// The work blocks at the pointer words that work area slot 6's layout fills.
inline Ptr<SwatchMarkerBlock> CurrentSwatchMarkers() {
  return SwatchMarkersPointer.As<SwatchMarkerBlock>();
}
inline Ptr<ComponentMarkerBlock> CurrentComponentMarker() {
  return ComponentMarkerPointer.As<ComponentMarkerBlock>();
}
inline Ptr<SwatchRowBlock> CurrentSwatchRow() { return SwatchRowPointer.As<SwatchRowBlock>(); }
inline Ptr<ComponentBarsBlock> CurrentComponentBars() {
  return ComponentBarsPointer.As<ComponentBarsBlock>();
}
inline Ptr<ComponentValuesBlock> CurrentComponentValues() {
  return ComponentValuesPointer.As<ComponentValuesBlock>();
}
inline Ptr<ItemModelViewWork> CurrentItemModelView() {
  return ItemModelViewPointer.As<ItemModelViewWork>();
}
inline Ptr<MachineModelViewWork> CurrentMachineModelView() {
  return MachineModelViewPointer.As<MachineModelViewWork>();
}

}  // namespace lifted
