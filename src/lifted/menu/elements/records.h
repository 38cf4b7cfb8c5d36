// The 2D element menus' records: the 256-byte element, the payloads of its simple kinds and the
// state block with the six element lists.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

inline constexpr i32 kMenu2DLists = 6;
inline constexpr u32 kMenu2DElementBytes = 256;

// What the allocator leaves in `kind` until a creator says what the element is.
inline constexpr u8 kMenu2DNoKind = 0xFF;
inline constexpr u8 kMenu2DSpriteKind = 1;
inline constexpr u8 kMenu2DHeaderTextKind = 2;
inline constexpr u8 kMenu2DHeaderNumberKind = 3;
inline constexpr u8 kMenu2DRectKind = 5;

// A drawer is given an element's payload, which starts here.
inline constexpr i32 kMenu2DPayloadOffset = 0x10;

struct Menu2DElement;
using Menu2DElementRoutine = Fn<void(Ptr<Menu2DElement>)>;

// One slot of an element list. The draw pass runs `update`, the drawer of `kind` (when `visible`)
// and `post`; a set `remove` frees the slot at the next pass over its list.
struct Menu2DElement : Record {
  SIZE(kMenu2DElementBytes);
  FIELD(0x00, kind, u8);
  FIELD(0x01, in_use, i8);
  FIELD(0x02, remove, u8);
  FIELD(0x03, visible, u8);
  FIELD(0x04, update, Menu2DElementRoutine);
  FIELD(0x08, post, Menu2DElementRoutine);
  FIELD(0x10, data, u8[240]);  // What the drawer of `kind` reads.
};

// The element whose payload a drawer was given.
template <class Element>
Ptr<Element> ElementOfPayload(Ptr<void> payload) {
  return (payload.As<u8>() - kMenu2DPayloadOffset).As<Element>();
}

// A textured rectangle (kind 1), as its creator's descriptor gives it and as the element holds it
// from +16. Sizes and positions are in 1/16 pixel of the 448-line screen.
struct Menu2DSprite : Record {
  SIZE(48);
  FIELD(0x00, tex0, u64);
  FIELD(0x08, size_and_left, u64);  // `width`, `height` and `tex_left`, copied as one.
  FIELD(0x08, width, i16);
  FIELD(0x0A, height, i16);
  FIELD(0x0C, tex_left, i32);
  FIELD(0x10, top_and_right, u64);  // `tex_top` and `tex_right`, copied as one.
  FIELD(0x10, tex_top, i32);
  FIELD(0x14, tex_right, i32);
  FIELD(0x18, tex_bottom, i32);
  FIELD(0x1C, x, u16);
  FIELD(0x1E, y, u16);
  FIELD(0x20, alpha, i32);
  FIELD(0x24, colour, u32);
  FIELD(0x24, colour_blue, u8);
  FIELD(0x25, colour_green, u8);
  FIELD(0x28, depth, u32);
  FIELD(0x2C, blend_mode, i8);
};

// A filled rectangle (kind 5): corners, then whether it is a gradient, its alpha, two colours and
// its depth.
struct Menu2DRect : Record {
  SIZE(48);
  FIELD(0x00, corners, Quadword);
  FIELD(0x00, x0, i32);
  FIELD(0x04, y0, i32);
  FIELD(0x08, x1, i32);
  FIELD(0x0C, y1, i32);
  FIELD(0x10, gradient, u32);
  FIELD(0x14, alpha, i32);
  FIELD(0x18, colour, u32);  // The left colour of a gradient.
  FIELD(0x18, colour_blue, u8);
  FIELD(0x19, colour_green, u8);
  FIELD(0x1A, colour_red, i16);     // With whatever stands above the red byte.
  FIELD(0x1C, second_colour, u32);  // The right colour of a gradient.
  FIELD(0x20, depth, u32);
  FIELD(0x00, words, u64[6]);
};

// The fade of a header text or number: 0 fading in, 1 shown, 2 fading out, 3 faded out.
inline constexpr i8 kMenu2DFadingIn = 0;
inline constexpr i8 kMenu2DShown = 1;
inline constexpr i8 kMenu2DFadingOut = 2;
inline constexpr i8 kMenu2DFadedOut = 3;

inline constexpr u32 kMenu2DHeaderTextBytes = 24;
inline constexpr u32 kMenu2DHeaderNumberBytes = 32;

// What the header text drawer reads: one line of text from `x` rightward, in the font page's
// glyphs. Its place is in whole pixels of the 448-line screen.
struct Menu2DHeaderText : Record {
  SIZE(24);
  FIELD(0x00, x, i16);
  FIELD(0x02, y, i16);
  FIELD(0x04, text, Ptr<u8>);
  FIELD(0x08, colour, i32);
  FIELD(0x0C, alpha, i32);
  FIELD(0x10, depth, u32);
  FIELD(0x14, font, i8);  // 0 large, 1 small.
};

// What the header number drawer reads: a number, shown as text in the same way.
struct Menu2DHeaderNumber : Record {
  SIZE(32);
  FIELD(0x00, x, u16);
  FIELD(0x02, y, u16);
  FIELD(0x04, value, i32);
  FIELD(0x08, show_sign, u32);
  FIELD(0x0C, width, i32);
  FIELD(0x10, colour, u32);
  FIELD(0x14, alpha, i32);
  FIELD(0x18, depth, u32);
  FIELD(0x1C, font, u8);
};

// A line of header text (kind 2); its 24 bytes of descriptor lie from +16.
struct Menu2DHeaderTextElement : Menu2DElement {
  FIELD(0x10, x, i16);  // In whole pixels.
  FIELD(0x12, y, i16);
  FIELD(0x14, text, Ptr<char>);
  FIELD(0x18, colour, u32);
  FIELD(0x1C, alpha, i32);
  FIELD(0x20, depth, u32);
  FIELD(0x24, font, u8);
  FIELD(0x25, close_request, u8);  // Set by a screen: fade out and go.
  FIELD(0x26, fade_state, i8);
};

// A number in header digits (kind 3); its 32 bytes of descriptor lie from +16.
struct Menu2DHeaderNumberElement : Menu2DElement {
  FIELD(0x14, value, i32);
  FIELD(0x24, alpha, i32);
  FIELD(0x2C, font, u8);
  FIELD(0x2D, close_request, u8);
  FIELD(0x2E, fade_state, i8);
};

// ---- The animated box (kind 4): it opens from a strip at its middle, stands while its owner
// writes `selection`, and closes onto its centre line.

inline constexpr u8 kMenu2DBoxKind = 4;

struct Menu2DBoxRect : Record {
  SIZE(16);
  FIELD(0x0, x0, F32);
  FIELD(0x4, y0, F32);
  FIELD(0x8, x1, F32);
  FIELD(0xC, y1, F32);
};

// What a box is doing; its update routine changes with it.
inline constexpr i8 kBoxOpening = 0;
inline constexpr i8 kBoxStanding = 1;
inline constexpr i8 kBoxClosing = 2;
inline constexpr i8 kBoxClosed = 3;
inline constexpr i8 kBoxSelected = 4;
inline constexpr i8 kBoxConfirmed = 5;
inline constexpr i8 kBoxHeld = 7;  // Set by the owner; kept while nothing is selected.

struct Menu2DBoxElement : Menu2DElement {
  FIELD(0x10, linked, Ptr<Menu2DBoxElement>);  // The highlight box that follows this one.
  FIELD(0x20, rect, Menu2DBoxRect);
  FIELD(0x30, target, Menu2DBoxRect);
  FIELD(0x40, open_step, F32);
  FIELD(0x44, unk44, u32);
  FIELD(0x48, spread, F32);
  FIELD(0x4C, close_speed, F32);
  FIELD(0x50, overshoot, F32);
  FIELD(0x54, centre_y, F32);
  FIELD(0x58, colour, i32);
  FIELD(0x5C, depth, i32);
  FIELD(0x60, alpha, i32);
  FIELD(0x64, alpha_step, i32);
  FIELD(0x68, close_frame, i32);
  FIELD(0x6C, pulse, u8);
  FIELD(0x6D, variant, u8);
  FIELD(0x6E, selection, u8);
  FIELD(0x6F, pulse_down, u8);
  FIELD(0x70, box_state, i8);
  FIELD(0x71, close_request, u8);
};

// ---- The popup box (kind 6): it opens from a strip at its centre, overshooting in height, and
// closes onto its centre line. Its border drawer reads the box from +16.

inline constexpr u8 kMenu2DPopupBoxKind = 6;

inline constexpr i8 kPopupOpening = 0;
inline constexpr i8 kPopupShown = 1;
inline constexpr i8 kPopupClosing = 2;
inline constexpr i8 kPopupClosed = 3;

struct Menu2DPopupBoxElement : Menu2DElement {
  FIELD(0x10, rect, Menu2DBoxRect);
  FIELD(0x20, target, Menu2DBoxRect);
  FIELD(0x30, open_step, F32);
  FIELD(0x34, unk34, u32);
  FIELD(0x38, spread, F32);
  FIELD(0x3C, close_speed, F32);
  FIELD(0x40, alpha, F32);
  FIELD(0x44, alpha_step, F32);
  FIELD(0x48, depth, u32);
  FIELD(0x4C, overshoot, F32);
  FIELD(0x50, centre_y, F32);
  FIELD(0x54, strip_half_width, F32);  // Also the width of the border's pieces.
  FIELD(0x58, close_frame, i32);
  FIELD(0x5C, close_request, u8);
  FIELD(0x5D, box_state, i8);
  FIELD(0x5E, strip_mode, u8);  // Also the border's style.
  FIELD(0x5F, highlight, i8);   // The border piece drawn highlighted; none outside 0 to 7.
};

// ---- The pointing device: its replies land at the start of the record; the rest is this frame's
// reading.

struct Menu2DPointerState : Record {
  SIZE(84);
  FIELD(0x00, reply, u8[64]);
  FIELD(0x00, query_reply, i32);  // Negative: no device on the port asked.
  FIELD(0x00, reply_handle, u8);
  FIELD(0x0A, report_new, i8);  // Above 0: the reply carries a new report.
  FIELD(0x0B, report_buttons, u8);
  FIELD(0x0C, report_motion1, u16);
  FIELD(0x10, report_motion2, u16);
  FIELD(0x14, report_motion3, u16);
  FIELD(0x40, buttons, u32);
  FIELD(0x44, unk44, u32);
  FIELD(0x48, motion1, u16);
  FIELD(0x4A, motion2, u16);
  FIELD(0x4C, motion3, u16);
  FIELD(0x4E, port, i8);
  FIELD(0x4F, handle, u8);
  FIELD(0x50, held, u8[3]);  // Frames for which each button has been down, up to 255.
  FIELD(0x53, new_report, u8);
};

// ---- The image screen: a 128 x 128 image of colour indices with its palette, edited in a copy.

inline constexpr i32 kMenu2DImageSide = 128;
inline constexpr i32 kMenu2DPaletteColours = 256;

// The palette is in the order the GS reads colour tables: the colour of index i stands at i with
// bits 3 and 4 exchanged.
struct Menu2DImageRecord : Record {
  SIZE(0x4420);
  FIELD(0x0020, pixels, u8[kMenu2DImageSide * kMenu2DImageSide]);
  FIELD(0x4020, palette, u32[kMenu2DPaletteColours]);
};

// ---- The editor's guide bar and view, as its panels use them.

// The bar of button hints under the image. Setting its entries clears `ready` until they are in
// place.
struct Menu2DGuideElement : Menu2DElement {
  FIELD(0x31, ready, u8);
};

// The view's picture element: the image at the current zoom.
struct Menu2DViewElement : Menu2DElement {
  FIELD(0x20, grid_mode, i32);
  FIELD(0x24, cell_width, i32);
  FIELD(0x28, cell_height, i32);
  FIELD(0x2C, zoom, i32);
};

// The view of the image with the editor's cursor.
struct Menu2DViewPanel : Menu2DElement {
  FIELD(0x10, x, F32);  // Where the view stands on the screen.
  FIELD(0x14, y, F32);
  FIELD(0x70, picture, Ptr<Menu2DViewElement>);
  FIELD(0x80, origin, Ptr<void>);        // The view's origin words, which its masks follow.
  FIELD(0x84, cursor_column, Ptr<i32>);  // 0 to 127
  FIELD(0x88, cursor_row, Ptr<i32>);
  FIELD(0x9A, tool_active, u8);    // Set by the open panel in each frame in which it acts.
  FIELD(0x9B, tool_held_off, u8);  // While set, the panels ignore Cross and the left button.
};

// A text line (a header number element) of the editor, showing one value.
struct Menu2DTextLineElement : Menu2DElement {
  FIELD(0x14, value, i32);
  FIELD(0x18, level, i32);  // What the grid's frame element shows of the grid.
  FIELD(0x1A, mark, u8);    // What the grid's marker element shows of the grid.
  FIELD(0x20, colour, i32);
  FIELD(0x28, depth, i32);
  FIELD(0x2D, close_request, u8);
};

// The editor screen: the image's view with its zoom and grid, the sixteen commands, the open panel
// and the undo history's counts.
struct Menu2DEditor : Menu2DElement {
  FIELD(0x10, origin_x, i32);  // The top-left image pixel shown.
  FIELD(0x14, origin_y, i32);
  FIELD(0x18, view_width, i32);  // 128 over the zoom.
  FIELD(0x1C, view_height, i32);
  FIELD(0x20, command_panels, Ptr<Menu2DElement>[16]);
  FIELD(0x64, guide, Ptr<Menu2DGuideElement>);
  FIELD(0x68, messages, Ptr<Menu2DElement>);
  FIELD(0x6C, palette_grid, Ptr<Menu2DElement>);
  FIELD(0x70, palette_slider, Ptr<Menu2DElement>);
  FIELD(0x74, view, Ptr<Menu2DViewPanel>);
  FIELD(0x78, grid_marker, Ptr<Menu2DTextLineElement>);
  FIELD(0x7C, grid_frame, Ptr<Menu2DTextLineElement>);
  FIELD(0x80, grid_texts, Ptr<Menu2DTextLineElement>[2]);
  FIELD(0x8C, zoom_text, Ptr<Menu2DTextLineElement>);
  FIELD(0x98, panel, Ptr<Menu2DElement>);  // The panel opened last.
  FIELD(0xA0, edit_count, i32);            // Undo images there are.
  FIELD(0xA4, pending_steps, i32);         // Undo steps since the last edit.
  FIELD(0xA8, cursor_x, i32);
  FIELD(0xAC, cursor_y, i32);
  FIELD(0xB0, colour, i32);  // The palette index that the panels paint with.
  FIELD(0xB4, zoom, i8);
  FIELD(0xB5, grid_mode, i8);
  FIELD(0xB6, command, i8);       // The command under the palette cursor.
  FIELD(0xB7, exit_request, u8);  // 1 once leaving the editor was asked for.
  FIELD(0xB9, editor_state, u8);  // 3 once the editor has closed its own elements.
};

inline constexpr u8 kMenu2DEditorStopped = 3;

// Never drawn: its routines watch the editor and pulse colour 0 of the display palette.
struct Menu2DImageScreenElement : Menu2DElement {
  FIELD(0x20, image, Ptr<Menu2DElement>);
  FIELD(0x24, editor, Ptr<Menu2DEditor>);
  FIELD(0x28, pulse_level, F32);  // The red of colour 0, from 0 to 48.
  FIELD(0x2C, pulse_falling, u8);
  FIELD(0x2D, finished, u8);  // Ends the screen's frame loop.
  FIELD(0x2E, unk2E, u8);
};

// ---- Elements of kinds 7 and 8, whose descriptors only their drawers give a meaning.

inline constexpr u8 kMenu2DGridKind = 7;
inline constexpr u8 kMenu2DOutlineKind = 8;

// What the kind-7 drawer reads from +16: a rectangle ruled into cells. The lines stand every
// interval x scale cells, and start a phase of cells in; a phase other than 0 drops the last line.
struct Menu2DGrid : Record {
  SIZE(0x34);
  FIELD(0x00, rect, Vec4);  // Left, top, right, bottom, in whole pixels of the 448-line screen.
  FIELD(0x10, interval, i32);
  FIELD(0x14, cell_width, i32);
  FIELD(0x18, cell_height, i32);
  FIELD(0x1C, scale, i32);
  FIELD(0x20, column_phase, i32);
  FIELD(0x24, row_phase, i32);
  FIELD(0x28, colour, i32);
  FIELD(0x2C, alpha, i32);
  FIELD(0x30, depth, i32);
};

// What the kind-8 drawer reads from +16: a rectangle that it outlines one unit outside, in whole
// pixels of the 448-line screen.
struct Menu2DOutline : Record {
  SIZE(0x20);
  FIELD(0x00, corners, Quadword);
  FIELD(0x00, x0, i32);
  FIELD(0x04, y0, i32);
  FIELD(0x08, x1, i32);
  FIELD(0x0C, y1, i32);
  FIELD(0x10, colour, i32);  // Where the ping-pong swings its value.
  FIELD(0x14, alpha, i32);
  FIELD(0x1C, depth, i32);
};

// A value that swings between 32 and 224, over the fields of a kind-8 element.
struct Menu2DPingPongElement : Menu2DElement {
  FIELD(0x20, value, i32);
  FIELD(0x28, step, i32);
  FIELD(0x30, down, u8);
};

// ---- The 1-bit mask (kind 9): bit (x, y) is bit x mod 8 of byte y * (width / 8) + x / 8, the
// lowest bit the leftmost pixel. Its bitmap belongs to whoever made the element.

inline constexpr u8 kMenu2DMaskKind = 9;

// The part of a mask that its drawer draws: the first bitmap column and row, and how many of each.
struct Menu2DMaskWindow : Record {
  SIZE(16);
  FIELD(0x0, column, i32);
  FIELD(0x4, row, i32);
  FIELD(0x8, columns, i32);
  FIELD(0xC, rows, i32);
};

// The payload, from +16 of the element. Its place and cells are in whole pixels of the 448-line
// screen.
struct Menu2DMask : Record {
  SIZE(0x32);
  FIELD(0x00, bits, Ptr<u8>);
  FIELD(0x04, byte_count, i32);
  FIELD(0x08, view, Ptr<void>);  // The bounds of the part the drawer draws.
  FIELD(0x0C, x, i32);
  FIELD(0x10, y, i32);
  FIELD(0x14, width, i32);
  FIELD(0x18, height, i32);
  FIELD(0x1C, cell_width, i32);
  FIELD(0x20, cell_height, i32);
  FIELD(0x24, colour, u32);
  FIELD(0x26, colour_high, i16);  // Where the pulse goes.
  FIELD(0x28, alpha, i32);
  FIELD(0x2C, depth, u32);
  FIELD(0x30, pulse_up, u8);
  FIELD(0x31, unk31, u8);
};

// ---- The system's state block and the tables the game's executable brings.

// The buffers of the menu work area's slot 7; the second is the image screen's work area.
GLOBAL(0x496DA0, Menu2DAreaTable, Ptr<u8>[9]);
// The start of the system's state block, which a send names as the next tag's address.
inline constexpr u32 kMenu2DStateStart = 0x496DD0;
GLOBAL(0x496DE0, Menu2DButtons, u8[16]);  // How many frames each button has been held.
GLOBAL(0x496E00, Menu2DListBase, Ptr<Menu2DElement>[kMenu2DLists]);
// Only its first 28 bytes are read: the image screen's sprite.
GLOBAL(0x496FF8, Menu2DImageSpriteSource, Menu2DSprite);
// The popup border's eight pieces, in two styles; only the first 28 bytes of each are a sprite.
struct Menu2DBorderPiece : Record {
  SIZE(0x20);
  FIELD(0x00, sprite, u8[28]);
};
GLOBAL(0x497138, Menu2DBorderPieces, Menu2DBorderPiece[16]);  // Style 1, then any other.
// Where the allocator goes for each list to learn its size.
GLOBAL(0x4CFB70, Menu2DListJumpTable, u32[kMenu2DLists]);
// Where the walk goes for the drawer of each kind from 1 to 9.
GLOBAL(0x4CFB90, Menu2DKindTable, u32[9]);
// The large text's shadow colour (its alpha word is replaced), and how narrow glyphs are cut: a
// guest address for each one-byte character from 'I' to 't'.
GLOBAL(0x4CFBC0, Menu2DTextShadowColour, Quadword);
GLOBAL(0x4CFBD0, Menu2DNarrowGlyphTable, u32[44]);
// Where the border drawer goes to place each of its eight pieces.
GLOBAL(0x4CFC80, Menu2DBorderRuleTable, u32[8]);
GLOBAL(0x4D8E74, Menu2DBoxCloseAccel, F32);
GLOBAL(0x4D8E78, Menu2DBoxCloseSpread, F32);
GLOBAL(0x4D8E7C, Menu2DBoxPulseDownStep, F32);
GLOBAL(0x4D8E80, Menu2DBoxPulseUpStep, F32);
GLOBAL(0x4D8E84, Menu2DPopupCloseAlphaStep, F32);
GLOBAL(0x4D8E88, Menu2DPopupCloseAccel, F32);
GLOBAL(0x4D8E8C, Menu2DPopupCloseSpread, F32);
GLOBAL(0x4D8E90, Menu2DPanelBorderShade, F32);  // How bright a header panel's left border is.
GLOBAL(0x4D9AA0, Menu2DPalettePtr, Ptr<u32>);   // The display palette, in colour-table order.
GLOBAL(0x4D9AA8, Menu2DImagePtr, Ptr<Menu2DImageRecord>);  // The working copy.
GLOBAL(0x4D9AAC, Menu2DSpareImagePtr, Ptr<Menu2DImageRecord>);
GLOBAL(0x4D9AB0, Menu2DMaskPtr, Ptr<u8>);  // 128 x 128 bits.
GLOBAL(0x4D9AB4, Menu2DPointerPtr, Ptr<Menu2DPointerState>);
GLOBAL(0x4D9AB8, Menu2DIndexPalettePtr, Ptr<u32>);  // The display palette in index order.
// The two scratchpad buffers that packets are built in, by turns.
GLOBAL(0x4D9AC0, Menu2DPacketTable, Ptr<void>[2]);
// Two 32 x 32 glyph images of 4-bit texels, used by turns.
GLOBAL(0x4D9AC8, Menu2DGlyphBuffers, Ptr<u8>[2]);
GLOBAL(0x4DA2D4, MenuFieldHalfOffset, u32);  // 1 when the last vertical blank was of field 0.
GLOBAL(0x4DA2D8, Menu2DPacketIndex, u32);    // Which of the two packet buffers is being built.
// Where a header number is written out as text before it is drawn.
GLOBAL(0x1D09480, Menu2DNumberText, char[]);

}  // namespace lifted
