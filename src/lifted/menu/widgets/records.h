// The records and globals of the menus' widgets.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

// ---- The tick counter: timer 0's count below, the periods of 60000 counts above.

inline constexpr i32 kTimerCountsPerPeriod = 60000;
inline constexpr u32 kTimerEqualFlag = 0x400;  // in the mode word; written as 1 to clear it

GLOBAL(0x4D92A8, TickOverflowCount, i32);

// ---- A data pack: a header, then 16-byte entries that give where each piece of the file lies.

struct DataPackEntry : Record {
  SIZE(16);
  FIELD(0x4, offset, i32);  // from the start of the pack
};

struct DataPack : Record {
  FIELD(0x0C, count, i32);
  FIELD(0x10, entries, DataPackEntry[]);
};

// ---- The menu's 3D view: a camera turned by three angles about an offset, and its projection.

GLOBAL(0x45FFB0, MenuProjectionMatrix, Matrix4);
GLOBAL(0x45FFF0, MenuViewProjectionMatrix, Matrix4);
GLOBAL(0x460030, MenuViewMatrix, Matrix4);
GLOBAL(0x490510, MenuCameraAngles, Vec4);
GLOBAL(0x490520, MenuCameraOffset, Vec4);
GLOBAL(0x490530, MenuCameraBaseOffset, Vec4);  // Where each screen puts the offset back.
GLOBAL(0x490570, MenuCameraVector, Vec4);      // The spot screen's scene offsets are taken from it.

// ---- One textured sprite of a menu widget, as the sprite packet reads it. Both corners get the
// same colour; x is in pixels, y in frame lines, z a depth.

struct MenuSpriteRecord : Record {
  SIZE(96);
  FIELD(0x00, u0, i32);  // texels of the first corner
  FIELD(0x04, v0, i32);
  FIELD(0x08, u1, i32);  // and of the second
  FIELD(0x0C, v1, i32);
  FIELD(0x10, x0, F32);
  FIELD(0x14, y0, F32);
  FIELD(0x18, z0, F32);
  FIELD(0x20, x1, F32);
  FIELD(0x24, y1, F32);
  FIELD(0x28, z1, F32);
  FIELD(0x30, red, F32);  // 0..255; the low 8 bits of the whole part are sent
  FIELD(0x34, green, F32);
  FIELD(0x38, blue, F32);
  FIELD(0x3C, alpha, F32);
  FIELD(0x40, blend, u64);  // ALPHA_1: its selectors in the low byte
  FIELD(0x40, blend_selectors, u8);
  FIELD(0x44, blend_fix, u8);  // ALPHA_1's FIX
  FIELD(0x48, blended, u8);    // non-zero: drawn with alpha blending
};

// ---- Window widgets: a panel of three sprites side by side, a middle piece that opens sideways
// from its centre and two caps of fixed widths placed against it.

struct MenuWindowRecord : Record {
  SIZE(432);
  FIELD(0, id, i32);   // the menu slot it holds
  FIELD(4, age, u32);  // frames since it was made, up to kMaximumWindowAge
  FIELD(8, closing_frames, i32);
  FIELD(12, texture, i32);      // of the menu texture list, for all three pieces
  FIELD(16, target_left, F32);  // of the middle piece at full size
  FIELD(20, target_top, F32);
  FIELD(24, target_right, F32);
  FIELD(28, target_bottom, F32);
  FIELD(48, opening_step, F32);    // each side's growth per opening frame
  FIELD(52, opening_excess, F32);  // how far the top and bottom stood out last
  FIELD(56, closing_line, F32);    // the y to which a closing window collapses
  FIELD(60, spread, F32);          // opening: the sum of the steps; closing: the sideways speed
  FIELD(64, collapse_speed, F32);
  FIELD(68, excess_numerator, F32);
  FIELD(72, left_cap_width, F32);
  FIELD(76, right_cap_width, F32);
  FIELD(80, fade_step, F32);
  FIELD(84, highlight_steps, F32[3]);  // red, green, blue
  FIELD(100, base_colour, F32[3]);
  FIELD(112, target_alpha, F32);
  FIELD(116, unk116, i32);
  FIELD(120, highlight_group, i32);  // kNoHighlight: not lit in highlight mode 2
  FIELD(124, cursor_entry, i32);     // of MenuCursorTable
  FIELD(128, close_mode, i8);        // what the final routine returns when it frees the window
  FIELD(129, hidden, u8);
  FIELD(130, visible, u8);  // 0: the standard window will not close
  FIELD(131, follows_cursor, u8);
  FIELD(132, unk132, u8);
  FIELD(133, unk133, u8);
  FIELD(134, style, u8);
  FIELD(135, item, i8);  // lit while the cursor entry holds it
  FIELD(136, unk136, u8);
  FIELD(137, in_use, i8);
  FIELD(138, close_requested, u8);
  FIELD(139, finished, u8);
  FIELD(144, middle, MenuSpriteRecord);
  FIELD(240, left_cap, MenuSpriteRecord);
  FIELD(336, right_cap, MenuSpriteRecord);
};

inline constexpr i32 kMenuWindows = 192;
inline constexpr u32 kMaximumWindowAge = 100000;
inline constexpr i32 kNoHighlight = -1;

GLOBAL(0x1CD1680, MenuWindowPool, Ptr<MenuWindowRecord>[kMenuWindows]);

// How each window style closes: the spread grows by K1 * (t + 2)^2, the collapse by K2 and the
// alpha falls by K3 each frame.
struct WindowClosing : Record {
  SIZE(12);
  FIELD(0, spread_factor, F32);
  FIELD(4, collapse_step, F32);
  FIELD(8, fade_step, F32);
};
GLOBAL(0x4D8860, StandardWindowClosing, WindowClosing);
GLOBAL(0x4D886C, BorderedWindowClosing, WindowClosing);
GLOBAL(0x4D8878, AltWindowClosing, WindowClosing);

// The parameters of a window as the screens keep them in their layouts.
struct MenuWindowParams : Record {
  SIZE(80);
  FIELD(0, left, F32);  // outer edges, caps included
  FIELD(4, top, F32);
  FIELD(8, right, F32);
  FIELD(12, bottom, F32);
  FIELD(16, left_cap_width, F32);
  FIELD(20, right_cap_width, F32);
  FIELD(24, opening_frames, F32);
  FIELD(28, opening_factor, F32);
  FIELD(32, colour, F32[3]);
  FIELD(44, alpha, F32);
  FIELD(48, top_row_offset, F32);  // of the texture band, in layout C only
  FIELD(52, bottom_row_offset, F32);
  FIELD(56, item, u8);
  FIELD(56, item_word, i32);  // What some creators fill; the window keeps its low byte.
  FIELD(60, highlight_group, i32);
  FIELD(64, slot_request, i32);  // for FindFreeMenuSlot
  FIELD(68, texture, i32);
  FIELD(72, cursor_entry, i32);
  FIELD(76, style, i8);   // 0..4 choose a texture layout, others none
  FIELD(77, extra, u8);   // kept by the bordered window only
  FIELD(78, in_use, u8);  // A spare block is marked while a window is put under its id.

  // The submenus' bars: teal, with caps of 16, opening in five frames; words 78 and 79 stay.
  void SetSubmenuBar(F32 left_edge, F32 top_edge, F32 right_edge, F32 bottom_edge, i32 slot) const {
    left = left_edge;
    top = top_edge;
    right = right_edge;
    bottom = bottom_edge;
    left_cap_width = 16.0f;
    right_cap_width = 16.0f;
    opening_frames = 5.0f;
    opening_factor = 50.0f;
    colour[0] = 5.0f;
    colour[1] = 125.0f;
    colour[2] = 150.0f;
    alpha = 128.0f;
    top_row_offset = 0.0f;
    bottom_row_offset = 0.0f;
    item_word = -1;
    highlight_group = -1;
    slot_request = slot;
    texture = 1;
    cursor_entry = -1;
    style = 0;
    extra = 0xFF;
  }
};

// The parameters of an alternative window: its pieces cut from one rectangle of the texture.
struct AltWindowParams : Record {
  SIZE(80);
  FIELD(0, left, F32);  // outer edges, caps included
  FIELD(4, top, F32);
  FIELD(8, right, F32);
  FIELD(12, bottom, F32);
  FIELD(16, left_cap_width, F32);  // in screen units and texels alike
  FIELD(20, right_cap_width, F32);
  FIELD(24, u0, F32);  // the texture rectangle of the three pieces
  FIELD(28, v0, F32);
  FIELD(32, u1, F32);
  FIELD(36, v1, F32);
  FIELD(40, opening_frames, F32);
  FIELD(44, opening_factor, F32);
  FIELD(48, colour, F32[3]);
  FIELD(60, alpha, F32);
  FIELD(64, unk40, F32);
  FIELD(68, unk44, F32);
  FIELD(72, slot_request, i32);
  FIELD(76, texture, i32);
};

// The texture layout of each style, as the places in CreateMenuWindow at which each begins.
GLOBAL(0x4CDF20, WindowStyleLayouts, u32[5]);

// ---- The menu list: up to 12 glowing bars, the one that the screen's selection names lit.

inline constexpr i32 kListEntries = 12;
inline constexpr i32 kMenuLists = 5;

struct MenuListRecord : Record {
  SIZE(0x4D0);
  FIELD(0x000, id, i32);
  FIELD(0x004, frames, u32);  // up to kMaximumWindowAge
  FIELD(0x00C, highlight_step, F32);
  FIELD(0x020, count, i32);
  FIELD(0x024, last_selection, i32);
  FIELD(0x028, first_gap_index, i32);
  FIELD(0x02C, second_gap_index, i32);
  FIELD(0x030, bars, MenuSpriteRecord[kListEntries]);
  FIELD(0x4B0, hidden, u8);
  FIELD(0x4B1, lit, u8[kListEntries]);  // only lit bars are drawn
  FIELD(0x4BD, closing, u8);
  FIELD(0x4BE, unk4BE, u8);
  FIELD(0x4BF, full_strength, u8);  // the selected bar has reached 128 since the selection moved
  FIELD(0x4C0, in_use, u8);
  FIELD(0x4C1, pulse_rising, u8);
  FIELD(0x4C2, group, u8);  // of MenuCursorTable
  FIELD(0x4C3, layout, u8);
  FIELD(0x4C4, done, u8);
  FIELD(0x4C5, fading_for_good, u8);
};

struct MenuListParams : Record {
  SIZE(72);
  FIELD(0x00, left, F32);  // the first bar, caps included
  FIELD(0x04, top, F32);
  FIELD(0x08, right, F32);
  FIELD(0x0C, bottom, F32);
  FIELD(0x10, step, F32);  // from one bar to the next
  FIELD(0x20, first_gap, F32);
  FIELD(0x24, second_gap, F32);
  FIELD(0x28, count, i32);
  FIELD(0x2C, first_gap_index, i32);  // the bar in front of which the gap goes
  FIELD(0x30, second_gap_index, i32);
  FIELD(0x34, slot_request, i32);
  FIELD(0x38, group, u8);
  FIELD(0x39, layout, u8);
};

GLOBAL(0x1CD1980, MenuListPool, Ptr<MenuListRecord>[kMenuLists]);
GLOBAL(0x4D8884, MenuListFadeStep, F32);
GLOBAL(0x4D8888, MenuListPulseStep, F32);

// ---- The large list: a column of up to 64 marks, any of which the screen may switch on; the marks
// that are on pulse in step, and only rows inside the drawing window are drawn.

inline constexpr i32 kLargeListRows = 64;
inline constexpr i32 kLargeLists = 3;

struct MenuListLarge : Record {
  SIZE(0x1910);
  FIELD(0x0000, id, i32);
  FIELD(0x0004, frames, u32);
  FIELD(0x000C, fade_step, F32);
  FIELD(0x001C, unk1C, u32);
  FIELD(0x0020, unk20, u32);
  FIELD(0x0028, count, u32);
  FIELD(0x0030, first_gap_row, i32);
  FIELD(0x0034, second_gap_row, i32);
  FIELD(0x0040, rows, MenuSpriteRecord[kLargeListRows]);
  FIELD(0x1840, marked, u8[kLargeListRows]);
  FIELD(0x1880, pulse_rising, u8[kLargeListRows]);
  FIELD(0x18C0, full_strength, u8[kLargeListRows]);
  FIELD(0x1900, in_use, i8);
  FIELD(0x1900, state_bytes, u64);  // in use, restart, closing, ..., the fade-all latch
  FIELD(0x1901, restart_pulse, u8);
  FIELD(0x1902, closing, u8);
  FIELD(0x1903, unk1903, u8);
  FIELD(0x1904, layout, u8);
  FIELD(0x1905, done, u8);
  FIELD(0x1906, fading_for_good, u8);
};

struct MenuListLargeParams : Record {
  FIELD(0x00, left, F32);  // the first row
  FIELD(0x04, top, F32);
  FIELD(0x08, right, F32);
  FIELD(0x0C, bottom, F32);
  FIELD(0x10, step, F32);  // from one row to the next, and again at a gap row
  FIELD(0x28, count, u32);
  FIELD(0x2C, first_gap_row, i32);
  FIELD(0x30, second_gap_row, i32);
  FIELD(0x34, slot_request, i32);
  FIELD(0x38, unk38, u8);
  FIELD(0x39, layout, u8);
};

GLOBAL(0x1CD1998, MenuListLargePool, Ptr<MenuListLarge>[kLargeLists]);
GLOBAL(0x4D888C, LargeListFadeStep, F32);
GLOBAL(0x4D8890, LargeListPulseStep, F32);

// ---- One textured quad whose left and right edges take their own colours: a horizontal gradient.

struct MenuQuadParams : Record {
  FIELD(0x00, x0, F32);
  FIELD(0x04, y0, F32);
  FIELD(0x08, z0, F32);  // of the top-left vertex only
  FIELD(0x10, x1, F32);
  FIELD(0x14, y1, F32);
  FIELD(0x18, z1, F32);  // of the other three
  FIELD(0x20, left_colour, F32[4]);
  FIELD(0x2C, left_alpha, F32);
  FIELD(0x30, right_colour, F32[4]);
  FIELD(0x3C, right_alpha, F32);
  FIELD(0x40, blend, u64);  // ALPHA_1: its selectors in the low byte
  FIELD(0x40, blend_selectors, u8);
  FIELD(0x44, blend_fix, u8);
  FIELD(0x48, u0, i32);  // of the top-left vertex
  FIELD(0x4C, v0, i32);
  FIELD(0x50, u1, i32);  // of the other three
  FIELD(0x54, v1, i32);
  FIELD(0x58, blended, u8);
};

// ---- The gradient bar: such a quad that opens from its centre and closes to its middle line.

inline constexpr i32 kGradientBars = 8;

struct MenuGradientBar : Record {
  SIZE(0x110);
  FIELD(0x00, id, i32);
  FIELD(0x04, frames, u32);
  FIELD(0x08, closing_frames, u32);
  FIELD(0x0C, texture, u32);
  FIELD(0x10, target_left, F32);
  FIELD(0x14, target_top, F32);
  FIELD(0x18, target_right, F32);
  FIELD(0x1C, target_bottom, F32);
  FIELD(0x30, opening_step, F32);
  FIELD(0x34, overshoot, F32);
  FIELD(0x38, closing_line, F32);
  FIELD(0x3C, spread, F32);  // opening: the distance opened; closing: the sideways speed
  FIELD(0x40, collapse_speed, F32);
  FIELD(0x44, easing, F32);
  FIELD(0x48, left_inset, F32);
  FIELD(0x4C, right_inset, F32);
  FIELD(0x50, left_alpha_step, F32);
  FIELD(0x54, right_alpha_step, F32);
  FIELD(0x58, lit_steps, F32[3]);
  FIELD(0x68, left_colour, F32[3]);
  FIELD(0x74, left_target_alpha, F32);
  FIELD(0x78, right_colour, F32[3]);
  FIELD(0x84, right_target_alpha, F32);
  FIELD(0x88, unk88, u32);
  FIELD(0x8C, unk8C, u32);
  FIELD(0x90, unk90, u32);
  FIELD(0x94, unk94, u8);
  FIELD(0x95, hidden, u8);
  FIELD(0x96, closes, u8);  // 0: the bar does not close
  FIELD(0x97, unk97, u8);
  FIELD(0x98, unk98, u8);
  FIELD(0x9A, inset_mode, u8);
  FIELD(0x9B, unk9B, u8);
  FIELD(0x9C, unk9C, u8);
  FIELD(0x9D, in_use, u8);
  FIELD(0x9E, close_requested, u8);
  FIELD(0x9F, released, u8);
  FIELD(0xA0, quad, MenuQuadParams);
};

struct MenuGradientBarParams : Record {
  FIELD(0x00, left, F32);
  FIELD(0x04, top, F32);
  FIELD(0x08, right, F32);
  FIELD(0x0C, bottom, F32);
  FIELD(0x18, fade_frames, F32);
  FIELD(0x1C, easing_factor, F32);
  FIELD(0x20, left_colour, F32[3]);
  FIELD(0x2C, left_alpha, F32);
  FIELD(0x30, right_colour, F32[3]);
  FIELD(0x3C, right_alpha, F32);
  FIELD(0x48, unk48, u8);
  FIELD(0x4C, unk4C, u32);
  FIELD(0x50, slot_request, i32);
  FIELD(0x54, texture, u32);
  FIELD(0x58, unk58, u32);
  FIELD(0x5C, inset_mode, i8);  // 0..4 clear the insets
  FIELD(0x5D, blend_mode, i8);  // 0 or less normal, 1 additive, 2 subtractive, others as it was
};

GLOBAL(0x1CD19A8, MenuGradientBarPool, Ptr<MenuGradientBar>[kGradientBars]);
// Closing: the collapse speed grows by K1, the spread by K2 * (n + 2)^2, the left alpha falls by
// K3.
GLOBAL(0x4D8894, GradientBarSpreadFactor, F32);
GLOBAL(0x4D8898, GradientBarCollapseStep, F32);
GLOBAL(0x4D889C, GradientBarFadeStep, F32);

// ---- Menu 3D models: meshes of batches of vertices, each vertex naming a position and a second
// vector in the mesh's tables. The VU1 model program turns them into GS primitives.

struct MenuMeshVertex : Record {
  SIZE(32);
  FIELD(0x00, position, u16);  // entries of the mesh's two vector tables
  FIELD(0x02, vector, u16);
  FIELD(0x08, s, F32);
  FIELD(0x0C, t, F32);
  FIELD(0x1C, kick_select, F32);  // of a batch's first vertex: 254 and above kick with XYZF3
};

struct MenuMeshBatch : Record {
  FIELD(0x00, vertex_count, u16);
  FIELD(0x04, alpha_selectors, u8);
  FIELD(0x05, alpha_fix, u8);
  FIELD(0x06, prim, u16);
  FIELD(0x08, tex0, u64);
  FIELD(0x18, tex1, u64);
  FIELD(0x20, vertices, MenuMeshVertex[]);
};

struct MenuModelMesh : Record {
  SIZE(0x50);
  FIELD(0x30, batch_count, u16);
  FIELD(0x34, batches_offset, u32);  // from the model
  FIELD(0x3C, positions_offset, u32);
  FIELD(0x44, vectors_offset, u32);
};

struct MenuModel : Record {
  FIELD(0x00, loaded, u32);
  FIELD(0x08, mesh_count, u32);
  FIELD(0x10, meshes, MenuModelMesh[]);
};

// ---- The menu's model view: the first four models of the menu pack, spinning in front of the
// camera, brightening while the screen shows and darkening while it closes.

inline constexpr i32 kViewModels = 4;

struct MenuModelWork : Record {
  SIZE(0x1A0);
  FIELD(0x000, slot, i32);
  FIELD(0x010, direction, Matrix4);
  FIELD(0x014, direction_01, F32);  // the two words that drift each frame
  FIELD(0x018, direction_02, F32);
  FIELD(0x050, constants, Matrix4);  // for VU1 quadwords 8 to 11
  FIELD(0x090, colours, Vec4[kViewModels]);
  FIELD(0x0D0, angles, Vec4[kViewModels]);
  FIELD(0x110, positions, Vec4[kViewModels]);
  FIELD(0x150, blends, u64[kViewModels]);  // ALPHA_1 of each model
  FIELD(0x170, frames, i32);
  FIELD(0x174, spin_steps, F32[kViewModels]);
  FIELD(0x184, distance, F32);  // of the view's projection
  FIELD(0x188, vertical, F32);
  FIELD(0x18C, one, F32);
  FIELD(0x190, minus_one, F32);
  FIELD(0x194, fade_requested, u8);
  FIELD(0x195, registered, i8);
  FIELD(0x196, finished, i8);
};

GLOBAL(0x4D9774, MenuModelWorkPointer, Ptr<MenuModelWork>);
GLOBAL(0x4CDEE0, MenuModelViewConstants, Matrix4);

// The view's steps, as the game keeps them.
struct MenuModelViewSteps : Record {
  FIELD(0x00, vertical, F32);  // the projection's vertical factor at first
  FIELD(0x04, spins, F32[kViewModels]);
  FIELD(0x14, angle_high, F32);
  FIELD(0x18, angle_period, F32);
  FIELD(0x1C, angle_low, F32);
  FIELD(0x20, direction_01_step, F32);
  FIELD(0x24, direction_02_step, F32);
  FIELD(0x28, distance_growth, F32);
  FIELD(0x2C, distance_shrink, F32);
  FIELD(0x30, vertical_shrink, F32);
  FIELD(0x34, brightening, F32[2]);  // of models 0 and 1, and of 2 and 3
  FIELD(0x3C, darkening, F32[2]);
  FIELD(0x44, unused_tangent, F32);
  FIELD(0x48, view_depth_max, F32);
  FIELD(0x4C, menu_depth_max, F32);
};
GLOBAL(0x4D8810, ModelViewSteps, MenuModelViewSteps);

// ---- A line of menu text, drawn glyph by glyph from the menu font's cells.

struct MenuStringParams : Record {
  FIELD(0x00, x, F32);  // where the pen starts
  FIELD(0x04, y, F32);  // the line's top
  FIELD(0x08, z, F32);
  FIELD(0x10, colour, F32[4]);
  FIELD(0x20, blend_selectors, u8);
  FIELD(0x24, blend_fix, u8);
  FIELD(0x28, inset, F32);  // letters and digits are drawn this much shorter at top and bottom
  FIELD(0x2C, text, Ptr<u8>);
  FIELD(0x30, font, i8);  // 0: the small font, 8 lines high; others the large one, 16
  FIELD(0x31, blended, u8);
};

// The sprite of the glyph being drawn; its left edge is the pen, where the line ended after a call.
GLOBAL(0x1CD19D0, StringSpriteBlock, MenuSpriteRecord);
// For each byte from '!' to '}', the place in MenuStringSpanGrouping that gives its glyph.
GLOBAL(0x4CDF40, GlyphRemapTable, u32[93]);

}  // namespace lifted
