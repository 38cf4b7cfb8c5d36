// The list blocks as the module's screens fill them: lists without gaps whose cursor keeps to
// its group.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/param_blocks.h"
#include "lifted/menu/widgets/records.h"

namespace lifted {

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
