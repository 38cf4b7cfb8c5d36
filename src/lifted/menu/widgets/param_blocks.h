// Filling the parameter blocks that the screens keep for their widgets: a window of the standard
// texture, a label, a sprite or cursor, an alternative window, a list, a text box and a number. The
// fields that every screen gives the same value are set here; the order of the stores does not
// matter, as nothing reads a block before its creator does.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/records.h"

namespace lifted {

struct BlockColour {
  F32 red, green, blue;
};
inline constexpr BlockColour kWindowTeal{5.0f, 125.0f, 150.0f};
inline constexpr BlockColour kWindowDeepTeal{2.0f, 99.0f, 119.0f};

// The frame that both kinds of window keep in fields of the same names: the corners, the caps,
// the opening and an opaque colour.
template <typename Block>
void FillWindowFrame(Ptr<Block> block, F32 left, F32 top, F32 right, F32 bottom,
                     const BlockColour& colour, F32 caps = 16.0f, F32 opening_frames = 5.0f) {
  block->left = left;
  block->top = top;
  block->right = right;
  block->bottom = bottom;
  block->left_cap_width = caps;
  block->right_cap_width = caps;
  block->opening_frames = opening_frames;
  block->opening_factor = 50.0f;
  block->colour[0] = colour.red;
  block->colour[1] = colour.green;
  block->colour[2] = colour.blue;
  block->alpha = 128.0f;
}

// A window opening in five frames, opaque, of texture 1; most have caps of 16.
struct WindowBlock {
  F32 left, top, right, bottom;
  BlockColour colour;
  F32 band_top, band_bottom;
  i32 item, highlight, slot, follows;  // follows: the option word, -1 for none
  i8 style;
  F32 caps = 16.0f;
};

inline void FillWindowBlock(Ptr<MenuWindowParams> block, const WindowBlock& window) {
  FillWindowFrame(block, window.left, window.top, window.right, window.bottom, window.colour,
                  window.caps);
  block->top_row_offset = window.band_top;
  block->bottom_row_offset = window.band_bottom;
  block->item_word = window.item;
  block->highlight_group = window.highlight;
  block->slot_request = window.slot;
  block->texture = 1;
  block->cursor_entry = window.follows;
  block->style = window.style;
  block->extra = 0xFF;
}

// A label in the menus' grey; most fade in over ten frames.
struct LabelBlock {
  F32 x, y, fade_in_frames;
  i32 slot;
  Ptr<u8> text;
  i8 font;
};

inline void FillLabelBlock(Ptr<MenuLabelParams> block, const LabelBlock& label) {
  block->red = 210.0f;
  block->green = 210.0f;
  block->blue = 210.0f;
  block->x = label.x;
  block->y = label.y;
  block->fade_in_frames = label.fade_in_frames;
  block->slot_request = label.slot;
  block->text = label.text;
  block->font = label.font;
}

// A sprite or cursor, blended. Only the ALPHA value's low byte and its FIX byte are the block's;
// the rest keeps what it held.
struct SpriteBlock {
  F32 x0, y0, x1, y1;
  BlockColour colour;
  u8 blend;  // the four selectors of the GS ALPHA value
  i32 u0, v0, u1, v1, texture, slot;
};

inline void FillSpriteBlock(Ptr<MenuSpriteParams> block, const SpriteBlock& sprite) {
  block->x0 = sprite.x0;
  block->y0 = sprite.y0;
  block->x1 = sprite.x1;
  block->y1 = sprite.y1;
  block->red = sprite.colour.red;
  block->green = sprite.colour.green;
  block->blue = sprite.colour.blue;
  block->blend = (block->blend & ~u64{0xFF}) | sprite.blend;
  block->blend_fix = 0;
  block->u0 = sprite.u0;
  block->v0 = sprite.v0;
  block->u1 = sprite.u1;
  block->v1 = sprite.v1;
  block->texture = sprite.texture;
  block->slot_request = sprite.slot;
  block->blended = 1;
}

// An alternative window: its pieces cut from one rectangle of its texture, caps of 16, opening in
// five frames, opaque.
struct AltWindowBlock {
  F32 left, top, right, bottom, u0, v0, u1, v1;
  BlockColour colour;
  i32 slot, texture;
};

inline void FillAltWindowBlock(Ptr<AltWindowParams> block, const AltWindowBlock& window) {
  FillWindowFrame(block, window.left, window.top, window.right, window.bottom, window.colour);
  block->u0 = window.u0;
  block->v0 = window.v0;
  block->u1 = window.u1;
  block->v1 = window.v1;
  block->unk40 = F32::FromBits(0);
  block->unk44 = F32::FromBits(0);
  block->slot_request = window.slot;
  block->texture = window.texture;
}

// A list of `count` bars from the first bar's box, `step` apart. Most lists have no gaps, and a
// cursor that keeps to group 0.
struct ListBlock {
  F32 left, top, right, bottom, step;
  i32 count, slot;
  u8 group = 0, layout = 1;
  F32 first_gap = -1.0f;  // before bar first_gap_index
  i32 first_gap_index = -1;
  F32 second_gap = -1.0f;
  i32 second_gap_index = -1;
};

inline void FillListBlock(Ptr<MenuListParams> block, const ListBlock& list) {
  block->left = list.left;
  block->top = list.top;
  block->right = list.right;
  block->bottom = list.bottom;
  block->step = list.step;
  block->first_gap = list.first_gap;
  block->second_gap = list.second_gap;
  block->count = list.count;
  block->first_gap_index = list.first_gap_index;
  block->second_gap_index = list.second_gap_index;
  block->slot_request = list.slot;
  block->group = list.group;
  block->layout = list.layout;
}

// A text box in the panels' darker grey, fading in over ten frames. Its glyph size is the
// caller's: some screens leave it as it was.
inline void FillTextBoxBlock(Ptr<MenuTextBoxParams> block, F32 left, F32 top, i32 slot,
                             Ptr<u8> text) {
  block->red = 128.0f;
  block->green = 128.0f;
  block->blue = 128.0f;
  block->left = left;
  block->top = top;
  block->slot_request = slot;
  block->fade_in_frames = 10;
  block->text = text;
}

// A number in the menus' grey, fading in over ten frames. Its font is the caller's: some screens
// store it as a byte and some as a word.
inline void FillNumberBlock(Ptr<MenuNumberParams> block, F32 anchor, F32 y, i32 slot, u32 value) {
  block->red = 210.0f;
  block->green = 210.0f;
  block->blue = 210.0f;
  block->anchor = anchor;
  block->y = y;
  block->slot_request = slot;
  block->fade_in_frames = 10;
  block->value = value;
}

}  // namespace lifted
