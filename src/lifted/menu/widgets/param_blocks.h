// Filling the parameter blocks that the screens keep for their widgets: a window of the standard
// texture, a label, a sprite or cursor, and an alternative window. The fields that every screen
// gives the same value are set here; the order of the stores does not matter, as nothing reads a
// block before its creator does.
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

// A window with caps of 16, opening in five frames, opaque, of texture 1.
struct WindowBlock {
  F32 left, top, right, bottom;
  BlockColour colour;
  F32 band_top, band_bottom;
  i32 item, highlight, slot, follows;  // follows: the option word, -1 for none
  i8 style;
};

inline void FillWindowBlock(Ptr<MenuWindowParams> block, const WindowBlock& window) {
  block->left = window.left;
  block->top = window.top;
  block->right = window.right;
  block->bottom = window.bottom;
  block->left_cap_width = 16.0f;
  block->right_cap_width = 16.0f;
  block->opening_frames = 5.0f;
  block->opening_factor = 50.0f;
  block->colour[0] = window.colour.red;
  block->colour[1] = window.colour.green;
  block->colour[2] = window.colour.blue;
  block->alpha = 128.0f;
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
  block->left = window.left;
  block->top = window.top;
  block->right = window.right;
  block->bottom = window.bottom;
  block->left_cap_width = 16.0f;
  block->right_cap_width = 16.0f;
  block->u0 = window.u0;
  block->v0 = window.v0;
  block->u1 = window.u1;
  block->v1 = window.v1;
  block->opening_frames = 5.0f;
  block->opening_factor = 50.0f;
  block->colour[0] = window.colour.red;
  block->colour[1] = window.colour.green;
  block->colour[2] = window.colour.blue;
  block->alpha = 128.0f;
  block->unk40 = F32::FromBits(0);
  block->unk44 = F32::FromBits(0);
  block->slot_request = window.slot;
  block->texture = window.texture;
}

}  // namespace lifted
