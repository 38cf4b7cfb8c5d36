// Screen F's own records: the state fields that its per-frame update keeps beside the spot
// screen's, the parameter blocks of its location panel, the buffers that its work-area lay-outs
// place, and the game's data that its entry reads. Used on the menus' thread only.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/menu/map_views/records.h"
#include "lifted/menu/widgets/records.h"

namespace lifted {

// The screen's state record with the fields of its update's sequences and of the approach motion.
struct ScreenFState : SpotScreenWork {
  // Added to the moving view position each frame of a flight; the increment is added to it first.
  FIELD(0x1390, approach_step, Vec4);
  FIELD(0x13A0, approach_increment, Vec4);
  // The current location's position less the origin's, as at set-up; the element models' offset.
  FIELD(0x13B0, location_offset, Vec4);
  FIELD(0x13E8, notice_read_index, i32);  // Into the item notice queue.
  FIELD(0x13FC, notice_image_buffer, Ptr<void>);
  FIELD(0x1400, notice_index, u8);
  FIELD(0x1401, load_step, u8);    // 0, 1, 2, then 3 once the panel is built
  FIELD(0x1402, notice_step, u8);  // 0 idle, 1 picture loading, 2 loaded, 3 shown
  FIELD(0x1403, load_phase, i8);   // 1 loading, 2 loaded, 3 the opening is over
};

inline Ptr<ScreenFState> CurrentScreenF() {
  return SpotScreenWorkPointer.Load().As<ScreenFState>();
}

// The pending message kind when there is none.
inline constexpr u8 kNoPendingMessage = 0xFF;

// A location as the map input reads it: the location id of each of its twelve neighbour slots.
// Slot n belongs to direction n / 3 + 1 (up, down, left, right); its point is points[3 + n].
struct MapLocation : Spot {
  FIELD(0x12C, model_value, F32);  // Handed to the location's entry model, which clears it.
  FIELD(0x21C, neighbour_ids, i8[12]);
  FIELD(0x22B, notice_group, u8);  // The notice that completing the location gives.
  FIELD(0x22C, notice_item, u8);
};

// One of a row's ten items, each with a model of the menu data pack.
struct LocationItem : Record {
  SIZE(64);
  FIELD(0x2C, model_value, F32);  // Handed to the item's model, which clears it.
  FIELD(0x30, draw_kind, u8);
  FIELD(0x31, shown, i8);
  FIELD(0x32, model, u8);
};

inline constexpr i32 kLocationItems = 10;

struct LocationRow : SpotGroup {
  FIELD(0x1180, items, LocationItem[kLocationItems]);
};

inline Ptr<LocationRow> LocationRowAt(i32 row) { return (&SpotTable[row]).As<LocationRow>(); }
inline Ptr<MapLocation> LocationAt(i32 row, i32 column) {
  return (&SpotTable[row]->spots[column]).As<MapLocation>();
}

// A location is shown when its title is not empty.
inline bool LocationShown(Ptr<Spot> spot) { return spot->text[0] != 0; }

// Handed to every location model that the content build creates.
GLOBAL(0x4D8CC8, LocationModelValue, F32);

inline constexpr i32 kNeighbourSlotsPerDirection = 3;
inline constexpr i32 kNeighbourPointBase = 3;  // In `Spot::points`.
inline constexpr i32 kInfoParameters = 1;      // Of `Spot::points`: what the info widget gets.

// The done entries among a location's sixteen.
inline i32 CountDoneEntriesOf(Ptr<Spot> spot) {
  i32 done = 0;
  for (i32 j = 0; j < kSpotEntries; ++j) {
    LoopHead();
    const i32 id = spot->entries[j]->entry_id;
    if (id != -1 && EntryMarked(id)) done += 1;
  }
  return done;
}

// The pictures of the item notices: picture file 3150 + k shows entry k's item; the flag chooses
// the notice's text and how the item is marked.
struct ItemNoticeImage : Record {
  SIZE(3);
  FIELD(0x0, group, i8);
  FIELD(0x1, item, i8);
  FIELD(0x2, flag, i8);
};
inline constexpr i32 kItemNoticeImages = 32;
GLOBAL(0x4967E0, ItemNoticeImageTable, ItemNoticeImage[kItemNoticeImages]);

// The highlight boxes of the screen's four-entry list, one a choice: the chosen one opens from its
// centre and fades in, one that loses the choice closes and fades out, and all collapse while the
// screen closes or its map has the pad.
inline constexpr i32 kHighlightBoxes = 4;
inline constexpr i32 kHighlightIdle = 0, kHighlightChosen = 1, kHighlightLeaving = -1;

struct HighlightBoxWork : Record {
  SIZE(880);
  FIELD(0x000, slot, i32);
  FIELD(0x010, boxes, MenuSpriteRecord[kHighlightBoxes]);
  FIELD(0x190, frames, u32);
  FIELD(0x194, unk194, u32);
  FIELD(0x198, fade, F32[kHighlightBoxes]);
  FIELD(0x1A8, state, i32[kHighlightBoxes]);
  FIELD(0x1B8, full, IntVec4[kHighlightBoxes]);  // Each box's rectangle: x0, y0, x1, y1.
  FIELD(0x258, zoom, F32[kHighlightBoxes]);      // 0.0 collapsed to the centre, 1.0 full
  FIELD(0x268, unk268, u32);
  FIELD(0x334, unk334, u32);
  FIELD(0x338, unk338, u32);
  FIELD(0x340, unk340, F32[4]);
  FIELD(0x350, unk350, F32[4]);
  FIELD(0x360, unk360, u8);
  FIELD(0x361, closed, u8);  // Set once the chosen box has collapsed: the widget then ends.
};

// The boxes' texels (u0, v0, u1, v1) and rectangles, one row of four words each.
struct HighlightBoxTables : Record {
  SIZE(128);
  FIELD(0x00, texels, IntVec4[kHighlightBoxes]);
  FIELD(0x40, rectangles, IntVec4[kHighlightBoxes]);
};
GLOBAL(0x4CEAB8, HighlightBoxLayout, HighlightBoxTables);
GLOBAL(0x4D8C24, HighlightBoxConstants, F32[3]);
GLOBAL(0x4D8C30, HighlightFadeStep, F32);
GLOBAL(0x4D8C34, HighlightZoomStep, F32);
GLOBAL(0x4D8C38, HighlightZoomEnd, F32);
GLOBAL(0x4D8C3C, HighlightZoomFloor, F32);
GLOBAL(0x4D8C40, HighlightCollapseFloor, F32);
GLOBAL(0x4D8C44, HighlightCollapseStep, F32);

GLOBAL(0x4D997C, HighlightBoxWorkPointer, Ptr<HighlightBoxWork>);

// The element types that the screen's tables know.
inline constexpr i32 kElementTypes = 30;

// ---- The screen's model objects: six kinds, each object in one menu slot.

// A scenery model: a record of the element widget array, placed and turned by its element.
// A model widget B as the screen's scenery: the fields that the widget's own record leaves unnamed.
struct SceneryModel : MenuModelWidgetB {
  FIELD(0x0B0, target_colour, Vec4);  // The element's.
  FIELD(0x0D0, colour_step, Vec4);    // A hundredth of the way from the start to the target.
  FIELD(0x0E0, blend_selectors, u8);
  FIELD(0x0E4, blend_fix, u8);
  FIELD(0x0F8, x_scale, F32);        // The projection's horizontal factor: 0.0 widens to 1.0.
  FIELD(0x100, widening_step, F32);  // Shrinks by the widening factor each frame.
};

// Where a scenery model's update goes on for each element type, and the values of its creation.
GLOBAL(0x4CEB40, SceneryAnimationCases, u32[kElementTypes]);
GLOBAL(0x4D8C48, SceneryFirstWideningStep, F32);
GLOBAL(0x4D8C4C, MarkerPlacementX, F32);
GLOBAL(0x4D8C50, CompanionPlacementZ, F32);
GLOBAL(0x4D8C54, TrailStartPlacementX, F32);
GLOBAL(0x4D8C58, SceneryWideningFactor, F32);

// What the sweep, burst, intro and glow models share.
struct ModelObject : Record {
  SIZE(320);
  FIELD(0x000, matrix_a, Matrix4);
  FIELD(0x040, matrix_b, Matrix4);
  FIELD(0x080, position, Vec4);
  FIELD(0x0A0, rotation, Vec4);
  FIELD(0x0B0, colour, Vec4);
  FIELD(0x0F0, offset, F32[2]);  // The creator's offset pair, handed on to the next model.
  FIELD(0x100, slot, i32);
  FIELD(0x104, age, i32);
  FIELD(0x108, element, i32);  // The layout entry's number.
  FIELD(0x118, blend, u64);
  FIELD(0x118, blend_selectors, u8);
  FIELD(0x11C, blend_fix, u8);
  FIELD(0x128, model, Ptr<MenuModel>);
  FIELD(0x130, index, u8);  // Of the sweep, and of the burst and glow that follow it.
  FIELD(0x134, finished, i8);
};

struct SweepModel : ModelObject {
  FIELD(0x0D0, target_x, F32);
  FIELD(0x0EC, full_alpha, F32);
  FIELD(0x110, velocity, F32);  // Along x.
  FIELD(0x131, passed, u8);     // Set once it passes its target.
  FIELD(0x132, delay, u8);      // Frames before it starts.
};

struct BurstModel : ModelObject {
  FIELD(0x0C0, colour_step, Vec4);
  FIELD(0x0E0, target_colour, Vec4);
  FIELD(0x0EC, full_alpha, F32);
  FIELD(0x110, scale, F32);  // All three axes.
};

struct IntroModel : ModelObject {
  FIELD(0x0EC, target_alpha, F32);
  FIELD(0x10C, angle, F32);  // In degrees.
  FIELD(0x110, x_scale, F32);
  FIELD(0x114, z_scale, F32);
};

// The glow draws a dark copy of itself too.
struct GlowModel : ModelObject {
  FIELD(0x090, dark_position, Vec4);
  FIELD(0x0C0, dark_colour, Vec4);
  FIELD(0x110, scale, F32);
  FIELD(0x120, dark_blend, u64);
  FIELD(0x120, dark_blend_selectors, u8);
  FIELD(0x124, dark_blend_fix, u8);
  FIELD(0x12C, dark_model, Ptr<MenuModel>);
  FIELD(0x133, fading, i8);  // Set for every glow at the intro's frame 80.
};

// The object of a slot: the first of the kind's entries whose record holds it; none when no entry
// does, which the creators never leave.
template <class T, class Table>
Ptr<T> FindModelObject(const Table& table, i32 count, i32 slot) {
  for (i32 i = 0; i < count; ++i) {
    LoopHead();
    const Ptr<T> object = table[i];
    if (object->slot == slot) return object;
  }
  return nullptr;
}

// The matrix B of every model object, and what the objects read of the game's data.
inline constexpr i32 kSweepTableEntries = 19;
GLOBAL(0x4CEBB8, SweepDirections, i8[kSweepTableEntries]);  // 1: from below its target
GLOBAL(0x4CEBD0, SweepDelays, i8[kSweepTableEntries]);      // In fours of frames.
GLOBAL(0x4D8C68, SweepTargetX, F32);
GLOBAL(0x4D8C70, BurstX, F32);
GLOBAL(0x4D8C74, BurstColourSteps, F32[3]);
GLOBAL(0x4D8C80, BurstStartScale, F32);
GLOBAL(0x4D8C84, BurstScaleStep, F32);
GLOBAL(0x4D8C8C, IntroX, F32);
GLOBAL(0x4D8C90, IntroAppearStep, F32);  // Degrees a frame.
GLOBAL(0x4D8C94, IntroAppearFactor, F32);
GLOBAL(0x4D8C98, IntroFadeStep, F32);
GLOBAL(0x4D8C9C, IntroFadeFactor, F32);
GLOBAL(0x4D8CA0, IntroFadeZScale, F32);
GLOBAL(0x4D8CA8, GlowStartScale, F32);
GLOBAL(0x4D8CAC, GlowX, F32);
GLOBAL(0x4D8CB0, GlowDarkZ, F32);
GLOBAL(0x4D8CB4, GlowScaleStep, F32);
GLOBAL(0x4D8CBC, TrailStartX, F32);
GLOBAL(0x4D8CC0, TrailTargetX, F32);

// The trail model: four column heads and five rows of their trailing copies.
inline constexpr i32 kTrailRows = 6;
inline constexpr i32 kTrailColumns = 4;

struct TrailCell : Record {
  SIZE(48);
  FIELD(0x00, position, Vec4);
  FIELD(0x10, colour, Vec4);  // Of the trailing copies; the heads have their own.
  // A head's: where it flies, in 20 equal steps.
  FIELD(0x10, target_x, F32);
  FIELD(0x14, target_y, F32);
  FIELD(0x20, step_x, F32);
  FIELD(0x24, step_y, F32);
  FIELD(0x28, arrived, i8);
};

struct TrailRow : Record {
  SIZE(0xC0);
  FIELD(0x00, cells, TrailCell[kTrailColumns]);
};

struct TrailModel : Record {
  SIZE(1440);
  FIELD(0x000, rows, TrailRow[kTrailRows]);
  FIELD(0x480, matrix_a, Matrix4);
  FIELD(0x4C0, rotation, Vec4);
  FIELD(0x4D0, head_colours, Vec4[kTrailColumns]);
  FIELD(0x510, matrix_b, Matrix4);
  FIELD(0x55C, alpha_ceiling, F32);
  FIELD(0x560, head_blend, u64);
  FIELD(0x560, head_blend_selectors, u8);
  FIELD(0x564, head_blend_fix, u8);
  FIELD(0x568, blend, u64);
  FIELD(0x568, blend_selectors, u8);
  FIELD(0x56C, blend_fix, u8);
  FIELD(0x570, slot, i32);
  FIELD(0x574, frames, i32);
  FIELD(0x578, model, Ptr<MenuModel>);
  // Byte 4r + j: column j's start frame for r = 0, else cell (r, j)'s settled flag.
  FIELD(0x57C, cell_flags, i8[kTrailRows][kTrailColumns]);
  FIELD(0x594, pair_model_created, i8);
  FIELD(0x595, unk595, i8);
  FIELD(0x596, finished, i8);
};

// Buffers that the full lay-out places for the screen's model objects. In each record of tables B,
// C and D the word at +256 is its key; table D has a record fewer than the other two.
inline constexpr i32 kScreenFBuffersA = 64;
inline constexpr i32 kScreenFBuffersB = 20;
inline constexpr i32 kScreenFBuffersC = 20;
inline constexpr i32 kScreenFBuffersD = 19;
inline constexpr u32 kScreenFBufferABytes = 0x120;
inline constexpr u32 kScreenFKeyedRecordBytes = 0x140;

GLOBAL(0x1D08D40, ScreenFBufferTableA, Ptr<void>[kScreenFBuffersA]);
GLOBAL(0x1D08E40, SweepModels, Ptr<SweepModel>[kScreenFBuffersB]);
GLOBAL(0x1D08E90, BurstModels, Ptr<BurstModel>[kScreenFBuffersC]);
GLOBAL(0x1D08EE0, GlowModels, Ptr<GlowModel>[kScreenFBuffersD]);
GLOBAL(0x4DA108, IntroModelWork, Ptr<IntroModel>);
GLOBAL(0x4DA10C, TrailModelWork, Ptr<TrailModel>);

// The near depths of the kinds' projections.
GLOBAL(0x4D8C64, SceneryNearDepth, F32);
GLOBAL(0x4D8C6C, SweepNearDepth, F32);
GLOBAL(0x4D8C88, BurstNearDepth, F32);
GLOBAL(0x4D8CA4, IntroNearDepth, F32);
GLOBAL(0x4D8CB8, GlowNearDepth, F32);
GLOBAL(0x4D8CC4, TrailNearDepth, F32);

// Where the location panel shows the unlocked entry count.
GLOBAL(0x4D8C20, ScreenFUnlockedCountX, F32);

// Where the entry's preset pass goes on for each of the thirty element types.
GLOBAL(0x4CEA40, ElementPresetCases, u32[kElementTypes]);

// The mission that the menus last chose, which the quit routine hands to the first assembly.
GLOBAL(0x497DEA, MenuChosenMission, u8);

}  // namespace lifted
