// The records of the submenus' widgets, kept in the work areas of the screens that own them, and
// the game's data the drawers read.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/render/primitives/records.h"

namespace lifted {

// States of a window's or a text box's state byte. The owner stores kClosing; values above it are
// left alone by the updates.
inline constexpr u8 kSubmenuNew = 0;
inline constexpr u8 kSubmenuOpening = 1;
inline constexpr u8 kSubmenuClosing = 2;

// Two texture-coordinate quadwords in PACKED UV form: the top-left and the bottom-right vertex.
// The GS reads only their first two words; an icon's keeps its size and anchor in the others.
struct SubmenuSpriteDef : Record {
  SIZE(32);
  FIELD(0x00, top_left, Quadword);
  FIELD(0x08, width, i32);
  FIELD(0x0C, height, i32);
  FIELD(0x10, bottom_right, Quadword);
  FIELD(0x18, anchor_x, i32);
  FIELD(0x1C, anchor_y, i32);
};

// An icon's plain sprite and the anchored one drawn over it from the second page.
struct SubmenuIconSprites : Record {
  SIZE(64);
  FIELD(0x00, plain, SubmenuSpriteDef);
  FIELD(0x20, anchored, SubmenuSpriteDef);
};

// Where a window, text box or number window stands and the place and size it moves toward.
struct SubmenuBox : Record {
  FIELD(0x00, x, F32);
  FIELD(0x04, y, F32);
  FIELD(0x08, width, F32);
  FIELD(0x0C, height, F32);
  FIELD(0x10, target_x, F32);
  FIELD(0x14, target_y, F32);
  FIELD(0x18, target_width, F32);
  FIELD(0x1C, target_height, F32);
};

struct SubmenuWindow : SubmenuBox {
  SIZE(160);  // the stride of the screens' window arrays
  FIELD(0x20, state, u8);
  // The state with the settled count above it: 1 or 2 only while an animation runs.
  FIELD(0x20, state_and_settled, u16);
  FIELD(0x21, settled, u8);
  FIELD(0x22, glow_phase, u8);
  FIELD(0x23, hold, u8);
  FIELD(0x24, glow, F32);
  FIELD(0x28, glide_step, F32);  // a settled window follows a moved target by this much
  FIELD(0x2C, ornaments, u8);
  FIELD(0x2D, translucent, u8);
  FIELD(0x2E, ornament_style, u8);
  FIELD(0x2F, shadowed, u8);
  FIELD(0x30, unk30, u8);
  FIELD(0x34, unk34, i32);
  // Colour set A at 0x40 and set B at 0x50; the alpha is set A's fourth word.
  FIELD(0x40, red, i32);
  FIELD(0x44, green, i32);
  FIELD(0x48, blue, i32);
  FIELD(0x4C, alpha, i32);
  FIELD(0x50, red_b, i32);
  FIELD(0x54, green_b, i32);
  FIELD(0x58, blue_b, i32);
  FIELD(0x5C, alpha_b, i32);  // always the alpha's value
  FIELD(0x60, shadow_red, i32);
  FIELD(0x64, shadow_green, i32);
  FIELD(0x68, shadow_blue, i32);
  FIELD(0x70, unk70, i32[3]);
  FIELD(0x7C, unk7C, i32);
  // The animation's own words.
  FIELD(0x80, closing_updates, i32);
  FIELD(0x84, opening_step, F32);       // the left edge's step while it opens
  FIELD(0x88, opening_rise, F32);       // the top edge above the target at the last step
  FIELD(0x8C, edge_offset, F32);        // the left edge's summed steps
  FIELD(0x90, closing_speed, F32);      // the top edge's step while it closes
  FIELD(0x94, opening_numerator, F32);  // the rise is this over the summed steps
};

struct SubmenuTextBox : SubmenuBox {
  SIZE(0x88);
  FIELD(0x20, state, u8);
  FIELD(0x20, state_and_settled, u16);
  FIELD(0x21, settled, u8);
  FIELD(0x22, delay, u8);
  FIELD(0x23, mark_top_left, u8);
  FIELD(0x24, mark_bottom_left, u8);
  FIELD(0x25, mark_bottom_right, u8);
  FIELD(0x26, translucent, u8);
  FIELD(0x30, caption, char[16]);
  FIELD(0x40, header_height, F32);
  FIELD(0x50, header_red, i32);
  FIELD(0x54, header_green, i32);
  FIELD(0x58, header_blue, i32);
  FIELD(0x5C, alpha, i32);
  FIELD(0x60, body_red, i32);
  FIELD(0x64, body_green, i32);
  FIELD(0x68, body_blue, i32);
  FIELD(0x6C, alpha_copy, i32);
  FIELD(0x70, closing_frames, i32);
  FIELD(0x74, opening_step, F32);
  FIELD(0x78, overshoot, F32);
  // Opening: the horizontal travel so far; closing: the horizontal speed.
  FIELD(0x7C, travel, F32);
  FIELD(0x80, fall_speed, F32);
  FIELD(0x84, overshoot_numerator, F32);
};

// A large textured panel that grows out of its centre and fades out, with a frame of eight pieces
// when asked for. States: kSubmenuNew, kSubmenuOpening, kSubmenuClosing, kZoomPanelHidden; any
// other is drawn as it stands and not animated.
inline constexpr u8 kZoomPanelHidden = 3;

struct SubmenuZoomPanel : Record {
  SIZE(128);
  FIELD(0x00, x, F32);
  FIELD(0x04, y, F32);
  FIELD(0x08, width, F32);
  FIELD(0x0C, height, F32);
  FIELD(0x10, target_x, F32);
  FIELD(0x14, target_y, F32);
  FIELD(0x18, depth, F32);
  FIELD(0x1C, target_width, F32);
  FIELD(0x20, target_height, F32);
  FIELD(0x24, sprite, Ptr<SubmenuSpriteDef>);
  FIELD(0x28, tex0, u64);
  FIELD(0x30, tex1, u64);
  FIELD(0x38, test, u64);
  FIELD(0x40, blend, u64);
  FIELD(0x48, state, u8);
  FIELD(0x49, settled, u8);
  FIELD(0x4B, delay, u8);
  FIELD(0x4C, framed, u8);
  FIELD(0x4E, prim, u16);
  FIELD(0x50, opening_rate, F32);
  FIELD(0x54, opening_sound, i16);
  FIELD(0x60, colour, FlatColourWords);
  FIELD(0x70, frame_colour, FlatColourWords);
};

// A two-way list window's marks: the first choice's at the left, the second's at the right.
struct ListWindowMarkSprites : Record {
  SIZE(0x40);
  FIELD(0x00, left, SubmenuSpriteDef);
  FIELD(0x20, right, SubmenuSpriteDef);
};

// The frame's pieces in the order they are drawn.
struct ZoomPanelFrameSprites : Record {
  SIZE(0x100);
  FIELD(0x00, top_left, SubmenuSpriteDef);
  FIELD(0x20, top, SubmenuSpriteDef);
  FIELD(0x40, top_right, SubmenuSpriteDef);
  FIELD(0x60, bottom_left, SubmenuSpriteDef);
  FIELD(0x80, bottom, SubmenuSpriteDef);
  FIELD(0xA0, bottom_right, SubmenuSpriteDef);
  FIELD(0xC0, left, SubmenuSpriteDef);
  FIELD(0xE0, right, SubmenuSpriteDef);
};

// A window of two or three colour bands with a title, a body text and a drop shadow; some kinds
// ask a question, answered from the menu input. It opens and closes like the ruled panel.
inline constexpr u8 kListWindowChoice = 1;  // a two-way choice; kinds 3 to 5 confirm or cancel
inline constexpr u8 kListWindowKinds = 6;
inline constexpr u8 kNoAnswer = 0, kFirstAnswer = 1, kSecondAnswer = 2;

struct ListWindow : SubmenuBox {
  SIZE(0x180);
  FIELD(0x20, shadow, SubmenuBox);  // its current rectangle, then the one it moves toward
  FIELD(0x40, state, u8);
  // The state with the settled count above it: 1 or 2 only while an animation runs.
  FIELD(0x40, state_and_settled, u16);
  FIELD(0x41, settled, u8);
  FIELD(0x42, delay, u8);
  FIELD(0x43, kind, u8);
  FIELD(0x44, choice, u8);
  FIELD(0x45, answer, u8);  // of this frame only
  FIELD(0x46, title, char[18]);
  FIELD(0x58, pulse, i8);
  FIELD(0x59, input_enabled, u8);
  FIELD(0x5A, shown, u8);  // the owner's: it steps and draws the window while this is set
  FIELD(0x5B, opening_sound, u8);
  FIELD(0x5C, unk5C, u8);
  FIELD(0x60, title_band_height, F32);
  FIELD(0x64, bottom_band_height, F32);
  FIELD(0x70, colour, FlatColourWords);       // the top and bottom bands; the texts' alpha
  FIELD(0x80, band_colour, FlatColourWords);  // the middle band
  FIELD(0x90, body, char[216]);
  FIELD(0x168, closing_frames, i32);
  FIELD(0x16C, opening_step, F32);
  FIELD(0x170, overshoot, F32);
  // Opening: the horizontal travel so far; closing: the horizontal speed.
  FIELD(0x174, travel, F32);
  FIELD(0x178, fall_speed, F32);
  FIELD(0x17C, overshoot_numerator, F32);
};

// Each kind's place in the set-up for its colours and its opening sound.
GLOBAL(0x4D0270, ListWindowColourCases, u32[kListWindowKinds]);
GLOBAL(0x4D0290, ListWindowSoundCases, u32[kListWindowKinds]);
// Each kind's place in the drawer for the placement of its body text.
GLOBAL(0x4D02B0, ListWindowPlacementCases, u32[kListWindowKinds]);

// A framed rectangle of rows of one height drawn alternately in its two colours; it opens and
// closes like a text box.
struct RuledPanel : SubmenuBox {
  SIZE(0x68);
  FIELD(0x20, state, u8);
  // The state with the settled count above it: 1 or 2 only while an animation runs.
  FIELD(0x20, state_and_settled, u16);
  FIELD(0x21, settled, u8);
  FIELD(0x22, delay, u8);
  FIELD(0x23, mode, u8);  // the owner's own
  FIELD(0x24, row_height, F32);
  FIELD(0x30, colour, FlatColourWords);      // the even rows
  FIELD(0x40, odd_colour, FlatColourWords);  // the odd rows
  FIELD(0x50, closing_frames, i32);
  FIELD(0x54, opening_step, F32);
  FIELD(0x58, overshoot, F32);
  // Opening: the horizontal travel so far; closing: the horizontal speed.
  FIELD(0x5C, travel, F32);
  FIELD(0x60, fall_speed, F32);
  FIELD(0x64, overshoot_numerator, F32);
};

// A framed label box with a column of marks at its right that counts up to a target once the
// window is open; it opens and closes like the ruled panel.
struct GaugeWindow : SubmenuBox {
  SIZE(0x88);
  FIELD(0x20, state, u8);
  // The state with the settled count above it: 1 or 2 only while an animation runs.
  FIELD(0x20, state_and_settled, u16);
  FIELD(0x21, settled, u8);
  FIELD(0x22, delay, u8);
  FIELD(0x23, mark_mode, u8);  // 0: a large mark for each full group; others: a colour ramp
  FIELD(0x24, shown, i32);
  FIELD(0x28, count, i32);
  FIELD(0x2C, group, i32);  // units to a group
  FIELD(0x30, label, char[32]);
  FIELD(0x50, colour, FlatColourWords);       // the box, the column and the label's alpha
  FIELD(0x60, mark_colour, FlatColourWords);  // the marks, and the shadow bar's alpha
  FIELD(0x70, closing_frames, i32);
  FIELD(0x74, opening_step, F32);
  FIELD(0x78, overshoot, F32);
  // Opening: the horizontal travel so far; closing: the horizontal speed.
  FIELD(0x7C, travel, F32);
  FIELD(0x80, fall_speed, F32);
  FIELD(0x84, overshoot_numerator, F32);
};

// A framed rectangle carrying one number, animated like a text box.
struct NumberWindow : SubmenuBox {
  SIZE(0x68);
  // The inner box, in units of the target's size, and the least height at which it shows.
  FIELD(0x20, inner_left, F32);
  FIELD(0x24, inner_margin, F32);
  FIELD(0x28, inner_width, F32);
  FIELD(0x2C, inner_least_height, F32);
  FIELD(0x30, state, u8);
  // The state with the settled count above it: 1 or 2 only while an animation runs.
  FIELD(0x30, state_and_settled, u16);
  FIELD(0x31, settled, u8);
  FIELD(0x32, delay, u8);
  FIELD(0x34, number, i32);
  FIELD(0x40, red, i32);
  FIELD(0x44, green, i32);
  FIELD(0x48, blue, i32);
  FIELD(0x4C, alpha, i32);
  FIELD(0x50, closing_frames, i32);
  FIELD(0x54, opening_step, F32);
  FIELD(0x58, overshoot, F32);
  // Opening: the horizontal travel so far; closing: the horizontal speed.
  FIELD(0x5C, travel, F32);
  FIELD(0x60, fall_speed, F32);
  FIELD(0x64, overshoot_numerator, F32);
};

struct SubmenuMessageRecord : Record {
  SIZE(0x50);
  FIELD(0x00, text, Ptr<u8>);
  FIELD(0x04, page_start, Ptr<u8>);
  // Where the reveal goes on; once a page is complete, the start of the next or the text's end.
  FIELD(0x08, reveal_end, Ptr<u8>);
  FIELD(0x0C, finished, u8);
  FIELD(0x0D, reveal_period, u8);
  FIELD(0x10, pages_before, u8);
  FIELD(0x11, pages_after, u8);  // revealed already
  FIELD(0x10, page_words, u32);  // the three bytes above and the one below as one word
  FIELD(0x12, at_page_break, u8);
  FIELD(0x13, acknowledged, u8);
  FIELD(0x14, w_code_bits, u8);
  FIELD(0x15, g_code_bits, u8);
  FIELD(0x16, pulse_state, u8);
  // The last page turn: 0 none, 1 back, 2 forward, 3 on past a page break; a marked text box
  // highlights its mark of that number.
  FIELD(0x17, page_turn, u8);
  FIELD(0x18, pulse, F32);
  // Where the page text goes on after the substituted text being revealed; null when none.
  FIELD(0x1C, resume, Ptr<u8>);
  FIELD(0x20, substitution, char[28]);
  FIELD(0x3C, substitute, Fn<void(i32 code, Ptr<char> buffer)>);
  FIELD(0x40, page_started, Fn<void(i32 page, u32 self)>);
  FIELD(0x44, revealed, i32);
  FIELD(0x48, frames, i32);
};

// A message's two colours; their alphas are the drawer's own.
GLOBAL(0x497ED0, SubmenuMessageColours, FlatColourWords[2]);
GLOBAL(0x497EF0, TextBoxCaptionColour, i32[3]);

// The window's pieces: its four edge lines and its fill, which also serves the shadow.
struct SubmenuWindowSprites : Record {
  SIZE(0xA0);
  FIELD(0x00, top_line, SubmenuSpriteDef);
  FIELD(0x20, bottom_line, SubmenuSpriteDef);
  FIELD(0x40, left_line, SubmenuSpriteDef);
  FIELD(0x60, right_line, SubmenuSpriteDef);
  FIELD(0x80, fill, SubmenuSpriteDef);
};
GLOBAL(0x4981A0, WindowSprites, SubmenuWindowSprites);

// A window's glow band: four edges, four corners and the centre.
struct WindowGlowSprites : Record {
  SIZE(0x120);
  FIELD(0x000, top, SubmenuSpriteDef);
  FIELD(0x020, bottom, SubmenuSpriteDef);
  FIELD(0x040, left, SubmenuSpriteDef);
  FIELD(0x060, right, SubmenuSpriteDef);
  FIELD(0x080, top_left, SubmenuSpriteDef);
  FIELD(0x0A0, top_right, SubmenuSpriteDef);
  FIELD(0x0C0, bottom_left, SubmenuSpriteDef);
  FIELD(0x0E0, bottom_right, SubmenuSpriteDef);
  FIELD(0x100, centre, SubmenuSpriteDef);
};
GLOBAL(0x498240, WindowGlow, WindowGlowSprites);

// Icons 0 to 4; the callers name no others.
GLOBAL(0x498360, SubmenuIcons, SubmenuIconSprites[]);

GLOBAL(0x4984C0, ZoomPanelFrame, ZoomPanelFrameSprites);
GLOBAL(0x4985C0, ListWindowMarks, ListWindowMarkSprites);
// The gauge window's column, marks and shadow bar.
struct GaugeSprites : Record {
  SIZE(0x120);
  FIELD(0x000, column_cap, SubmenuSpriteDef);
  FIELD(0x020, column_body, SubmenuSpriteDef);
  FIELD(0x040, small_mark, SubmenuSpriteDef);  // also the ramp's end piece
  FIELD(0x060, large_mark, SubmenuSpriteDef);
  FIELD(0x080, large_mark_of_twenty, SubmenuSpriteDef);
  FIELD(0x0A0, ramp_mark, SubmenuSpriteDef);
  FIELD(0x0C0, bar_top, SubmenuSpriteDef);
  FIELD(0x0E0, bar_middle, SubmenuSpriteDef);
  FIELD(0x100, bar_base, SubmenuSpriteDef);
};
GLOBAL(0x498620, GaugeWindowSprites, GaugeSprites);
GLOBAL(0x498740, NumberWindowInnerFill, SubmenuSpriteDef);

// A window's large corner pieces.
struct WindowCornerSprites : Record {
  SIZE(0x80);
  FIELD(0x00, top_left, SubmenuSpriteDef);
  FIELD(0x20, top_right, SubmenuSpriteDef);
  FIELD(0x40, bottom_left, SubmenuSpriteDef);
  FIELD(0x60, bottom_right, SubmenuSpriteDef);
};
GLOBAL(0x498760, WindowCorners, WindowCornerSprites);

// For each character from 'I' to 't', the place in the message drawer that gives its advance.
inline constexpr u32 kNarrowestAdvanced = 'I';
inline constexpr u32 kAdvancedCharacters = 44;
GLOBAL(0x4D02D0, SubstitutedAdvanceTable, u32[kAdvancedCharacters]);
GLOBAL(0x4D0380, PageAdvanceTable, u32[kAdvancedCharacters]);

GLOBAL(0x4D8FC4, WindowShadowDepth, F32);
GLOBAL(0x4D8FC8, WindowDepth, F32);
GLOBAL(0x4D8FCC, ZoomPanelFadeStep, F32);
GLOBAL(0x4D8FD0, TextBoxWidenFactor, F32);
GLOBAL(0x4D8FD4, TextBoxFallAcceleration, F32);
GLOBAL(0x4D8FD8, TextBoxFadeOutStep, F32);
GLOBAL(0x4D8FDC, TextBoxHeaderDepth, F32);
GLOBAL(0x4D8FE0, TextBoxBodyDepth, F32);
GLOBAL(0x4D8FE4, TextBoxCaptionDepth, F32);
GLOBAL(0x4D8FE8, TextBoxMarkDepths, F32[3]);
GLOBAL(0x4D8FF4, ListWindowWidenFactor, F32);
GLOBAL(0x4D8FF8, ListWindowFallAcceleration, F32);
GLOBAL(0x4D8FFC, ListWindowFadeOutStep, F32);
struct ListWindowDepthWords : Record {
  SIZE(24);
  FIELD(0x00, top_band, F32);
  FIELD(0x04, two_band_bottom, F32);
  FIELD(0x08, middle_band, F32);
  FIELD(0x0C, bottom_band, F32);
  FIELD(0x10, title, F32);
  FIELD(0x14, body, F32);
};
GLOBAL(0x4D9000, ListWindowDepths, ListWindowDepthWords);
GLOBAL(0x4D9018, ListWindowMarkDepths, F32[2]);
GLOBAL(0x4D9020, RuledPanelWidenFactor, F32);
GLOBAL(0x4D9024, RuledPanelFallAcceleration, F32);
GLOBAL(0x4D9028, RuledPanelFadeOutStep, F32);
GLOBAL(0x4D902C, RuledPanelDepth, F32);
GLOBAL(0x4D9030, GaugeCountLimitWide, F32);
GLOBAL(0x4D9034, GaugeCountLimitNarrow, F32);
GLOBAL(0x4D9038, GaugeWidenFactor, F32);
GLOBAL(0x4D903C, GaugeFallAcceleration, F32);
GLOBAL(0x4D9040, GaugeFadeOutStep, F32);
struct GaugeDepthWords : Record {
  SIZE(32);
  FIELD(0x00, box_edges, F32);
  FIELD(0x04, box_fill, F32);
  FIELD(0x08, column, F32);  // and the shadow bar's base
  FIELD(0x0C, label, F32);
  FIELD(0x10, bar, F32);
  FIELD(0x14, large_marks, F32);
  FIELD(0x18, small_marks, F32);
  FIELD(0x1C, end_piece, F32);
};
GLOBAL(0x4D9044, GaugeDepths, GaugeDepthWords);
GLOBAL(0x4D9064, NumberWindowWidenFactor, F32);
GLOBAL(0x4D9068, NumberWindowFallAcceleration, F32);
GLOBAL(0x4D906C, NumberWindowFadeOutStep, F32);
GLOBAL(0x4D9070, NumberWindowDepth, F32);
GLOBAL(0x4D9074, GaugeFillDepth, F32);
GLOBAL(0x4D9078, MessagePulseRise, F32);
GLOBAL(0x4D907C, MessagePulseFall, F32);
// The depths of a message's glyphs by kind, each settled and while it fades in.
struct MessageDepthWords : Record {
  SIZE(24);
  FIELD(0x00, substituted, F32);
  FIELD(0x04, substituted_fading, F32);
  FIELD(0x08, wide, F32);
  FIELD(0x0C, wide_fading, F32);
  FIELD(0x10, narrow, F32);
  FIELD(0x14, narrow_fading, F32);
};
GLOBAL(0x4D9080, MessageDepths, MessageDepthWords);
GLOBAL(0x4D9B90, TextBoxCaptionFormat, char[]);
GLOBAL(0x4D9B98, NumberWindowFormat, char[]);

// ---- The submenus' text renderer: glyphs staged one at a time and drawn as sprites.

GLOBAL(0x497E50, SubmenuTextIconUv, SubmenuSpriteDef[4]);
GLOBAL(0x4D0060, SubmenuGlyphShiftCases, u32[44]);    // by character from 'I': its pre-shift
GLOBAL(0x4D0110, SubmenuGlyphAdvanceCases, u32[44]);  // and its advance
GLOBAL(0x4D9B80, SubmenuGlyphStaging, Ptr<u8>[2]);    // two 32 x 32 images of 4 bits

// ---- The submenus' bitmap fonts.

// One character of a font; the code 0x20 ends a table, and entry 0's width is a space's advance.
struct SubmenuGlyph : Record {
  SIZE(5);
  FIELD(0x0, code, u8);
  FIELD(0x1, u, u8);  // texels of the top-left corner in the font texture
  FIELD(0x2, v, u8);
  FIELD(0x3, width, u8);  // also the advance before spacing
  FIELD(0x4, height, u8);
};

GLOBAL(0x497F00, SubmenuGlyphsAlt, SubmenuGlyph[48]);
GLOBAL(0x497FF0, SubmenuGlyphs, SubmenuGlyph[]);
GLOBAL(0x4980D8, SubmenuGlyphsShadowed, SubmenuGlyph[]);
GLOBAL(0x4D01C0, SubmenuWidthCaseTable, u32[44]);  // by character from 'I'
GLOBAL(0x4D8F4C, SubmenuGlyphShrinkAlt, F32);      // taken from a glyph's size on screen
GLOBAL(0x4D8F50, SubmenuGlyphShrink, F32);
GLOBAL(0x4D9B78, SubmenuTextSpacing, i32);  // extra advance for the next string only

}  // namespace lifted
