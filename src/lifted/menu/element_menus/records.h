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
struct Menu2DSpriteElement;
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
  SIZE(kMenu2DHeaderTextBytes);
  FIELD(0x00, x, i16);
  FIELD(0x02, y, i16);
  FIELD(0x04, text, Ptr<u8>);
  FIELD(0x08, colour, i32);
  FIELD(0x0C, alpha, i32);
  FIELD(0x10, depth, u32);
  FIELD(0x14, font, i8);  // 0 large, 1 small.
  FIELD(0x16, fade_state, i8);
};

// What the header number drawer reads: a number, shown as text in the same way.
struct Menu2DHeaderNumber : Record {
  SIZE(kMenu2DHeaderNumberBytes);
  FIELD(0x00, x, u16);
  FIELD(0x02, y, u16);
  FIELD(0x04, value, i32);
  FIELD(0x08, show_sign, u32);
  FIELD(0x0C, width, i32);
  FIELD(0x10, colour, u32);
  FIELD(0x14, alpha, i32);
  FIELD(0x18, depth, u32);
  FIELD(0x1C, font, u8);
  FIELD(0x1E, fade_state, i8);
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
  FIELD(0x20, colour, u32);
  FIELD(0x24, alpha, i32);
  FIELD(0x28, depth, u32);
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

// ---- Elements of the editor's panels that the dialogs' helpers make.

struct GridCellElement;        // A command cell of the editor's 4 x 4 grid.
struct CornerFrameElement;     // A backdrop window with four corner pieces.
struct LabelledWindowElement;  // A window with a box and a title.
struct CellDisplayElement;     // The text that shows one entry of its message table.

// A rectangle (kind 5) as its payload lies in the element.
struct Menu2DRectElement : Menu2DElement {
  FIELD(0x10, corners, IntVec4);
  FIELD(0x10, x0, i32);
  FIELD(0x14, y0, i32);
  FIELD(0x18, x1, i32);
  FIELD(0x1C, y1, i32);
  FIELD(0x24, alpha, i32);
  FIELD(0x28, colour, u32);
};

// A dialog that a command of the editor opens.
struct Menu2DEditorDialog : Menu2DElement {
  FIELD(0x14, message_box, Ptr<CellDisplayElement>);
  FIELD(0x20, result_word, u32);  // `result` and `result_arg` as one word.
  FIELD(0x20, result, i16);
  FIELD(0x22, result_arg, i16);
  FIELD(0x24, dialog_mode, i8);  // 1 taking input, 7 while the palette grid runs its mode.
  FIELD(0x25, finished, u8);
  FIELD(0x27, allow_mode_switch, u8);
  FIELD(0x28, allow_buffer_switch, u8);
  FIELD(0x58, unk58, i8);
};

// ---- The editor's own panels.

// A row of up to three sprites and a text, side by side, that slides to its target x. The
// sprites go at once on a close request; the text fades out and then the row goes.
struct Menu2DSpriteRowElement : Menu2DElement {
  FIELD(0x10, sprites, Ptr<Menu2DSpriteElement>[3]);
  FIELD(0x1C, text, Ptr<Menu2DHeaderTextElement>);
  FIELD(0x20, x, F32);
  FIELD(0x24, target_x, F32);
  FIELD(0x28, step, F32);
  FIELD(0x2C, entry, i8);
  FIELD(0x2D, close_request, u8);
  FIELD(0x2E, row_state, i8);  // 1 settled, 6 sliding, 2 closing.
};

// An entry of the sprite row table; its address is also the row's text.
struct SpriteRowEntry : Record {
  SIZE(24);
  FIELD(0x10, sprite_count, i16);
  FIELD(0x12, template_rows, i8[3]);
  FIELD(0x14, width, i32);  // In pixels; its low byte is also the third template row.
};

inline constexpr i32 kRowBarSlots = 5;

// The row bar: up to five sprite rows side by side, ending at x 628, beside a box whose right edge
// stays 4 pixels left of the first row. The editor's frame and its prompts.
struct Menu2DRowBar : Menu2DElement {
  FIELD(0x10, rows, Ptr<Menu2DSpriteRowElement>[kRowBarSlots]);
  FIELD(0x24, entries, i8[kRowBarSlots]);  // -1 for an empty slot.
  FIELD(0x2C, box, Ptr<Menu2DBoxElement>);
  FIELD(0x30, close_request, u8);
  FIELD(0x31, frame_state, i8);  // 1 once its box is seen open, 0 while it changes, 3 ended.
};

// A sprite (kind 1) as its payload lies in the element.
struct Menu2DSpriteElement : Menu2DElement {
  FIELD(0x1C, tex_left, i32);
  FIELD(0x20, tex_top, i32);
  FIELD(0x24, tex_right, i32);
  FIELD(0x28, tex_bottom, i32);
  FIELD(0x2C, x, u16);
  FIELD(0x2E, y, u16);
  FIELD(0x30, alpha, i32);
  FIELD(0x34, colour, u32);
};

// A grid of lines (kind 7) over a rectangle, as its payload lies in the element.
struct Menu2DGridElement : Menu2DElement {
  FIELD(0x10, corners, Vec4);
  FIELD(0x20, spacing, i32);
  FIELD(0x24, cell_width, i32);
  FIELD(0x28, cell_height, i32);
  FIELD(0x2C, scale, i32);
  FIELD(0x30, offset_x, i32);
  FIELD(0x34, offset_y, i32);
  FIELD(0x3C, alpha, i32);
};

// An outlined box (kind 8) in whole pixels, as its payload lies in the element.
struct Menu2DOutlineElement : Menu2DElement {
  FIELD(0x10, x0, i32);
  FIELD(0x14, y0, i32);
  FIELD(0x18, x1, i32);
  FIELD(0x1C, y1, i32);
  FIELD(0x20, shade, i32);
  FIELD(0x24, alpha, i32);
};

// What the creator of a grid of lines copies.
struct Menu2DGridDesc : Record {
  SIZE(64);
  FIELD(0x00, corners, F32[4]);
  FIELD(0x00, x0, F32);
  FIELD(0x04, y0, F32);
  FIELD(0x08, x1, F32);
  FIELD(0x0C, y1, F32);
  FIELD(0x10, spacing, i32);
  FIELD(0x14, cell_width, i32);
  FIELD(0x18, cell_height, i32);
  FIELD(0x1C, scale, i32);
  FIELD(0x20, offset_x, i32);
  FIELD(0x24, offset_y, i32);
  FIELD(0x28, unk28, i32);
  FIELD(0x2C, alpha, i32);
  FIELD(0x30, depth, u32);
};

// What the creator of an outlined box copies.
struct Menu2DOutlineDesc : Record {
  SIZE(48);
  FIELD(0x00, x0, i32);
  FIELD(0x04, y0, i32);
  FIELD(0x08, x1, i32);
  FIELD(0x0C, y1, i32);
  FIELD(0x10, shade, i32);
  FIELD(0x14, alpha, i32);
  FIELD(0x1C, depth, u32);
};

// The animated frame (kind 6) that a popup box draws, as far as the panels in it read it.
struct Menu2DPopupFrame : Menu2DElement {
  FIELD(0x10, rect, Menu2DBoxRect);
  FIELD(0x20, target, Menu2DBoxRect);
  FIELD(0x40, alpha, F32);
  FIELD(0x5C, close_request, u8);
  FIELD(0x5D, frame_state, i8);  // 0 opening, 1 open, 2 closing, 3 closed.
  FIELD(0x5F, scroll_direction, i8);
};

// A titled box: a popup frame with a title bar across its top edge and a title on the bar. The
// owner moves it by its position while it is shown.
struct Menu2DTitledBox : Menu2DElement {
  FIELD(0x10, frame, Ptr<Menu2DPopupFrame>);
  FIELD(0x14, bar, Ptr<Menu2DBoxElement>);
  FIELD(0x18, title, Ptr<Menu2DHeaderTextElement>);
  FIELD(0x1C, x, u16);  // The bar's top-left corner.
  FIELD(0x1E, y, u16);
  FIELD(0x20, close_request, u8);
  FIELD(0x21, box_state, i8);  // 0 opening, 1 shown, 2 closing, 3 closed.
};

// The four screen quadrants' sprites, shown only inside a rectangle that another element moves.
struct Menu2DQuadrantGroup : Menu2DElement {
  FIELD(0x10, rect, Ptr<Menu2DBoxRect>);
  FIELD(0x14, sprites, Ptr<Menu2DSpriteElement>[4]);
  FIELD(0x24, close_request, u8);
};

// A line of a dialog: its x from the dialog's left, -1 to centre it, and its text.
struct Menu2DDialogLine : Record {
  SIZE(8);
  FIELD(0x0, x, i32);
  FIELD(0x4, text, Ptr<char>);
};

inline constexpr i32 kDialogLines = 8;

// A message box with a title, up to eight lines and two choice buttons, the selected one
// pulsing. The owner writes `selection` and `close_request` and removes it once it is closed.
struct Menu2DDialogElement : Menu2DElement {
  FIELD(0x10, backing, Ptr<Menu2DRectElement>);
  FIELD(0x14, window, Ptr<Menu2DBoxElement>);
  FIELD(0x18, title, Ptr<Menu2DHeaderTextElement>);
  FIELD(0x1C, lines, Ptr<Menu2DHeaderTextElement>[kDialogLines]);
  FIELD(0x3C, buttons, Ptr<Menu2DSpriteElement>[2]);
  FIELD(0x44, group, Ptr<Menu2DQuadrantGroup>);
  FIELD(0x48, pulse, F32);
  FIELD(0x4C, pulse_step, F32);
  FIELD(0x50, line_count, u8);
  FIELD(0x51, pulse_falling, u8);
  FIELD(0x52, has_buttons, u8);
  FIELD(0x53, selection, u8);
  FIELD(0x54, close_request, u8);
  FIELD(0x55, dialog_state, i8);  // 0 opening, 1 open, 2 closing, 3 closed.
};

// A mask element (kind 9) as its payload lies in the element.
struct Menu2DMaskElement : Menu2DElement {
  FIELD(0x1C, x, i32);
  FIELD(0x20, y, i32);
};

// The colour chooser: the 256 colours of the palette as a 16 x 16 grid of 8-pixel cells, with a
// cursor box on the cell of the colour index it edits. Its position is that of its top-left
// corner; the first cell lies at (8, 24) from it.
struct Menu2DPaletteGrid : Menu2DElement {
  FIELD(0x10, frame, Ptr<Menu2DTitledBox>);
  FIELD(0x14, backing, Ptr<Menu2DRectElement>);
  FIELD(0x18, sprite, Ptr<Menu2DSpriteElement>);
  FIELD(0x1C, lines, Ptr<Menu2DGridElement>);
  FIELD(0x20, cursor, Ptr<Menu2DOutlineElement>);
  FIELD(0x24, backdrop, Ptr<CornerFrameElement>);
  FIELD(0x28, owner_frame, Ptr<Menu2DRowBar>);
  FIELD(0x2C, index, Ptr<i32>);  // The colour index it edits.
  FIELD(0x30, prompt_option, Ptr<i32>);
  FIELD(0x34, saved_index, i32);  // -1: none.
  FIELD(0x38, cursor_column, F32);
  FIELD(0x3C, cursor_row, F32);
  FIELD(0x40, target_xy, u32);  // `target_x` and `target_y` as one word.
  FIELD(0x40, target_x, i16);
  FIELD(0x42, target_y, i16);
  FIELD(0x44, position_xy, u32);
  FIELD(0x44, x, i16);
  FIELD(0x46, y, i16);
  FIELD(0x48, step_x, i16);
  FIELD(0x4A, step_y, i16);
  FIELD(0x4C, prompt_mode, i16);
  FIELD(0x4E, prompt_flag, i16);
  FIELD(0x50, close_request, u8);
  FIELD(0x51, skip_zero, u8);  // The cursor may not rest on cell (0, 0).
  FIELD(0x52, confirm, u8);    // Accept and cancel end the choice.
  FIELD(0x53, grid_state, i8);
};

// What the palette grid is doing.
inline constexpr i8 kPaletteGridChoosing = 1;
inline constexpr i8 kPaletteGridClosing = 2;
inline constexpr i8 kPaletteGridClosed = 3;
inline constexpr i8 kPaletteGridSliding = 6;
inline constexpr i8 kPaletteGridIdle = 7;

// Where the palette grid stands and the titled box round it.
struct PaletteGridLayoutBlock : Record {
  SIZE(32);
  FIELD(0x00, rect, Menu2DBoxRect);
  FIELD(0x10, position, F32[4]);  // The grid's corner, and with it its title bar.
  FIELD(0x10, bar, Menu2DBoxRect);
};

// A row of the sprite tables: the first 28 bytes of a sprite's descriptor.
struct Menu2DSpriteRow : Record {
  SIZE(32);
  FIELD(0x00, tex0, u64);
  FIELD(0x08, size_and_left, u64);
  FIELD(0x10, top_and_right, u64);
  FIELD(0x18, tex_bottom, i32);
};

inline constexpr i32 kImageEditorFramePieces = 8;
inline constexpr i32 kImageEditorEdgeSprites = 5;

// The image editor panel: a part of the image in a 256 x 256 square inside an animated frame,
// with a grid overlay and a cursor, the view point, that picks the image pixel under it. Outside
// the square the view point moves freely and the view scrolls toward the side it has left by.
struct Menu2DImageEditorPanel : Menu2DElement {
  FIELD(0x10, square, Menu2DBoxRect);
  FIELD(0x20, frame_rect, Menu2DBoxRect);
  FIELD(0x30, frame, Ptr<Menu2DPopupFrame>);
  FIELD(0x34, pieces, Ptr<Menu2DSpriteElement>[kImageEditorFramePieces]);
  FIELD(0x54, edge_sprites, Ptr<Menu2DSpriteElement>[kImageEditorEdgeSprites]);
  FIELD(0x68, backing, Ptr<Menu2DRectElement>);
  FIELD(0x6C, image_sprite, Ptr<Menu2DSpriteElement>);
  FIELD(0x70, grid, Ptr<Menu2DGridElement>);
  FIELD(0x74, cursor, Ptr<Menu2DOutlineElement>);
  FIELD(0x78, pointer_sprite, Ptr<Menu2DSpriteElement>);  // The cursor outside the image.
  FIELD(0x7C, backdrop, Ptr<CornerFrameElement>);
  FIELD(0x80, view, Ptr<i32>);         // The editor's view words.
  FIELD(0x84, column_word, Ptr<i32>);  // The image pixel under the cursor.
  FIELD(0x88, row_word, Ptr<i32>);
  FIELD(0x8C, point_x, F32);
  FIELD(0x90, point_y, F32);
  FIELD(0x94, motion_speed, F32);
  FIELD(0x98, scroll_direction, i8);  // 0 to 7, -1 for none.
  FIELD(0x99, close_request, u8);
  FIELD(0x9A, input_enable, u8);
  FIELD(0x9B, free_move, i8);  // While set the pick is refused.
  FIELD(0x9C, pulse_falling, u8);
  FIELD(0x9D, panel_state, i8);  // 0 opening, 1 open, 2 closing, 3 closed.
  FIELD(0x9E, previous_directions, u8);
  FIELD(0x9F, directions, u8);  // 1 up, 2 left, 4 down, 8 right.
  FIELD(0xA0, repeat_count, u8);
};

// The navigator, a canvas panel: the whole image in a titled box with the part the editor shows
// framed, a one-pixel cursor whose colour pulses, and a mask over it.
struct Menu2DCanvasPanel : Menu2DElement {
  FIELD(0x10, mask_view, i32[4]);
  FIELD(0x20, titled, Ptr<Menu2DTitledBox>);
  FIELD(0x24, frame_rect, Ptr<Menu2DRectElement>);
  FIELD(0x28, image, Ptr<Menu2DSpriteElement>);
  FIELD(0x2C, selection, Ptr<Menu2DOutlineElement>);
  FIELD(0x30, cursor, Ptr<Menu2DRectElement>);
  FIELD(0x34, mask, Ptr<Menu2DMaskElement>);
  FIELD(0x38, owner, Ptr<Menu2DImageEditorPanel>);
  FIELD(0x3C, selection_rect, Ptr<i32>);  // x, y, width, height in image pixels.
  FIELD(0x40, cursor_x, Ptr<i32>);
  FIELD(0x44, cursor_y, Ptr<i32>);
  FIELD(0x48, cursor_colour, u32);
  FIELD(0x4C, target_xy, u32);
  FIELD(0x4C, target_x, i16);
  FIELD(0x4E, target_y, i16);
  FIELD(0x50, position_xy, u32);
  FIELD(0x50, x, i16);
  FIELD(0x52, y, i16);
  FIELD(0x54, step_x, i16);
  FIELD(0x56, step_y, i16);
  FIELD(0x58, close_request, u8);
  FIELD(0x59, panel_state, i8);  // 0 opening, 1 active, 6 gliding, 2 closing, 3 closed.
  FIELD(0x5A, pulse_rising, u8);
};

// The editor: a container (kind 0) of list 0 that builds its elements over its first walks and then
// takes the editor's input. Its view words are the image column and row at the image editor
// panel's top-left corner and the size of the view; its column and row words are the image pixel
// under the view point.
struct Menu2DEditor : Menu2DElement {
  FIELD(0x10, view, i32[4]);
  FIELD(0x10, view_column, i32);
  FIELD(0x14, view_row, i32);
  FIELD(0x18, view_width, i32);
  FIELD(0x1C, view_height, i32);
  FIELD(0x20, cells, Ptr<GridCellElement>[16]);
  FIELD(0x60, grid_frame, Ptr<CornerFrameElement>);
  FIELD(0x64, editor_frame, Ptr<Menu2DRowBar>);
  FIELD(0x68, message_box, Ptr<CellDisplayElement>);
  FIELD(0x6C, palette_grid, Ptr<Menu2DPaletteGrid>);  // The mode panel.
  FIELD(0x70, navigator, Ptr<Menu2DCanvasPanel>);
  FIELD(0x74, image_panel, Ptr<Menu2DImageEditorPanel>);  // The canvas with its cursor.
  FIELD(0x78, grid_window, Ptr<LabelledWindowElement>);
  FIELD(0x7C, grid_label, Ptr<Menu2DHeaderTextElement>);
  FIELD(0x80, spacing_number, Ptr<Menu2DHeaderNumberElement>);
  FIELD(0x84, spacing_number_2, Ptr<Menu2DHeaderNumberElement>);
  FIELD(0x88, zoom_window, Ptr<LabelledWindowElement>);
  FIELD(0x8C, zoom_number, Ptr<Menu2DHeaderNumberElement>);
  FIELD(0x90, swatch_box, Ptr<Menu2DBoxElement>);
  FIELD(0x94, swatch, Ptr<Menu2DRectElement>);
  FIELD(0x98, dialog, Ptr<Menu2DEditorDialog>);
  FIELD(0x9C, image_record, Ptr<Menu2DImageRecord>);
  FIELD(0xA0, buffer_count, i32);  // Also the palette grid's prompt option.
  FIELD(0xA4, buffer_step, i32);
  FIELD(0xA8, column, i32);
  FIELD(0xAC, row, i32);
  FIELD(0xB0, colour_index, i32);
  FIELD(0xB4, level, i8);  // The zoom: the grid overlay's scale.
  FIELD(0xB5, mode, i8);   // The grid spacing.
  FIELD(0xB6, selected_cell, i8);
  FIELD(0xB7, exit_request, u8);  // 1 once leaving the editor was asked for.
  FIELD(0xB8, fold_all, u8);
  FIELD(0xB9, editor_state, u8);
};

// What the editor is doing.
inline constexpr u8 kMenu2DEditorOpening = 0;
inline constexpr u8 kMenu2DEditorStanding = 1;
inline constexpr u8 kMenu2DEditorClosing = 2;
inline constexpr u8 kMenu2DEditorStopped = 3;
inline constexpr u8 kMenu2DEditorWaiting = 7;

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
GLOBAL(0x496C50, SpriteRowTable, SpriteRowEntry[]);
GLOBAL(0x496DA0, Menu2DAreaTable, Ptr<u8>[9]);
// The start of the system's state block, which a send names as the next tag's address.
inline constexpr u32 kMenu2DStateStart = 0x496DD0;
GLOBAL(0x496DE0, Menu2DButtons, u8[16]);  // How many frames each button has been held.
GLOBAL(0x496E00, Menu2DListBase, Ptr<Menu2DElement>[kMenu2DLists]);
GLOBAL(0x496E18, PaletteGridTitle, char[]);
// The titles and the label of the editor's windows.
GLOBAL(0x496E38, CanvasPanelTitle, char[]);
GLOBAL(0x496E58, Menu2DZoomWindowTitle, char[]);
GLOBAL(0x496E78, Menu2DGridWindowTitle, char[]);
GLOBAL(0x496E7D, Menu2DGridWindowLabel, char[]);
// Only its first 28 bytes are read: the image screen's sprite.
GLOBAL(0x496ED8, DialogTitleRecord, char[]);
// The sprites' templates, rows of 32 bytes: the first 28 bytes of a sprite's descriptor in each;
// the image screen's sprite is row 0.
GLOBAL(0x496FF8, Menu2DImageSpriteSource, Menu2DSprite);
// The popup border's eight pieces, in two styles; only the first 28 bytes of each are a sprite.
struct Menu2DBorderPiece : Record {
  SIZE(0x20);
  FIELD(0x00, sprite, u8[28]);
};
GLOBAL(0x497138, Menu2DBorderPieces, Menu2DBorderPiece[16]);  // Style 1, then any other.
// The templates from row 26 on.
GLOBAL(0x497338, PanelSpriteTable, Menu2DSpriteRow[]);
GLOBAL(0x4CF9D0, RowBarWindowRect, Menu2DBoxRect);
GLOBAL(0x4CF9E0, CanvasPanelLayout, Menu2DBoxRect[2]);  // The box and its title bar.
GLOBAL(0x4CFA00, PaletteGridLayout, PaletteGridLayoutBlock);
GLOBAL(0x4CFA20, ImageEditorFrameRect, Menu2DBoxRect);
// Where the image editor panel goes for the place of each frame piece.
GLOBAL(0x4CFA30, PlacementTable, u32[kImageEditorFramePieces]);
// Where the scroll edge sprites go for the layout of each scroll direction, and for each piece
// of the four corner layouts, one table of five every 32 bytes.
GLOBAL(0x4CFA50, EdgeLayoutTable, u32[8]);
GLOBAL(0x4CFA70, EdgePieceTables, u32[32]);
// Where the open panel goes for the step of each scroll direction.
GLOBAL(0x4CFAF0, ScrollStepTable, u32[8]);
// The editor's grid window, zoom window and swatch box, in pixels.
GLOBAL(0x4CFB10, Menu2DEditorWindowRects, Menu2DBoxRect[3]);
// Where the editor goes for each result of a dialog that takes input again.
GLOBAL(0x4CFB40, Menu2DEditorResultTable, u32[10]);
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
GLOBAL(0x4D8E68, DialogPulseStep, F32);
// How far the pointer's motion moves the palette grid's cursor.
GLOBAL(0x4D8E6C, PaletteGridMotionScaleX, F32);
GLOBAL(0x4D8E70, PaletteGridMotionScaleY, F32);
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
