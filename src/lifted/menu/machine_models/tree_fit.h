// Whether a menu model's node tree fits the block of matrices that its walk is given. The preview
// walks stop at 32 nodes, the largest block that a caller gives them; a caller whose block is
// smaller asks this first, and neither walks nor draws a tree that does not fit.
#pragma once

#include "lifted/menu/prompt_screens/records.h"

namespace lifted {

// Counts the nodes that a walk from `node` visits (the node, its children's subtrees, its later
// siblings), giving up once the count passes `limit`, so that a tree whose offsets lead back into
// itself ends too.
inline void CountTreeNodes(Ptr<u8> model, Ptr<MenuModelNode> node, i32 limit, i32& count) {
  if (++count > limit) return;
  if (const i32 child = node->first_child) {
    CountTreeNodes(model, (model + child).As<MenuModelNode>(), limit, count);
  }
  if (count > limit) return;
  if (const i32 sibling = node->next_sibling) {
    CountTreeNodes(model, (model + sibling).As<MenuModelNode>(), limit, count);
  }
}

// Whether the tree of `model`, from its first node behind the 16-byte header, has at most `slots`
// nodes.
inline bool TreeFits(Ptr<u8> model, i32 slots) {
  constexpr u32 kFirstNode = 16;
  i32 count = 0;
  CountTreeNodes(model, (model + kFirstNode).As<MenuModelNode>(), slots, count);
  return count <= slots;
}

}  // namespace lifted
