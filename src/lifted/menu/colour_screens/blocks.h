// The label and list blocks as the module's screens fill them: grey labels, and lists without gaps
// whose cursor keeps to its group.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/records.h"

namespace lifted {

struct LabelBlock {
  F32 x, y, fade_in_frames;
  i32 slot;
  Ptr<u8> text;
  i8 font;
};

inline void FillLabelBlock(Ptr<MenuLabelParams> label, const LabelBlock& at) {
  label->red = 210.0f;
  label->green = 210.0f;
  label->blue = 210.0f;
  label->x = at.x;
  label->y = at.y;
  label->fade_in_frames = at.fade_in_frames;
  label->slot_request = at.slot;
  label->text = at.text;
  label->font = at.font;
}

struct ListBlock {
  F32 left, top, right, bottom, step;
  i32 count, slot;
};

inline void FillListBlock(Ptr<MenuListParams> list, const ListBlock& at) {
  list->left = at.left;
  list->top = at.top;
  list->right = at.right;
  list->bottom = at.bottom;
  list->step = at.step;
  list->first_gap = -1.0f;
  list->second_gap = -1.0f;
  list->count = at.count;
  list->first_gap_index = -1;
  list->second_gap_index = -1;
  list->slot_request = at.slot;
  list->group = 0;
  list->layout = 1;
}

}  // namespace lifted
