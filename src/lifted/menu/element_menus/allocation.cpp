// Taking a slot of an element list.
#include "lifted/menu/element_menus/routines.h"

namespace lifted {
namespace {

// The cases of the allocator's table: each sets the number of slots of the list.
constexpr u32 kLargeListCase = 0x270D80;
constexpr u32 kSmallListCase = 0x270D88;
constexpr u32 kMiddleListCase = 0x270DBC;

constexpr i32 kLargeListSlots = 608;
constexpr i32 kSmallListSlots = 16;
constexpr i32 kMiddleListSlots = 128;

}  // namespace

// The first free slot from the list's base up; a freed slot is therefore reused before any higher
// one. A full list gives 0 and is left as it is.
Ptr<Menu2DElement> AllocMenu2DElement::Body(u32 list) {
  // Past the six lists there is no base to read: such a list has no slot to give.
  if (list >= kMenu2DLists) return Ptr<Menu2DElement>();
  i32 slots = 0;
  const u32 size_case = Menu2DListJumpTable[list];
  switch (size_case) {
    case kLargeListCase: slots = kLargeListSlots; break;
    case kSmallListCase: slots = kSmallListSlots; break;
    case kMiddleListCase: slots = kMiddleListSlots; break;
    default: return Self.JumpTo(size_case, list);
  }
  const Ptr<Menu2DElement> base = Menu2DListBase[list];
  for (i32 n = 0; n < slots; ++n) {
    LoopHead();
    const Ptr<Menu2DElement> element = base + n;
    if (element->in_use != 0) continue;
    element->kind = kMenu2DNoKind;
    element->in_use = 1;
    element->remove = 0;
    element->visible = 1;
    element->update = nullptr;
    element->post = nullptr;
    return element;
  }
  return Ptr<Menu2DElement>();
}

}  // namespace lifted
