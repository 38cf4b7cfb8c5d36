// The three tables of item flags, by group: one byte for each item, 0 while it is not set.
#include "lifted/menu/frame/routines.h"

namespace lifted {
namespace {

constexpr i32 kItemsInGroup = 64;
constexpr i32 kPairedFirst = 10;
constexpr i32 kPairedSecond = 11;
constexpr i32 kDoubledItems = 34;  // The first items of the paired groups count twice.

// The table that `mode` writes; none for any other mode.
Ptr<u8> TableOf(i32 mode) {
  switch (mode) {
    case 0: return ItemFlagTable0;
    case 1: return ItemFlagTable1;
    case 2: return ItemFlagTable2;
    default: return nullptr;
  }
}

void AddTo(i32 mode, i32 index, i32 count) {
  for (i32 i = 0; i < count; ++i) {
    const Ptr<u8> table = TableOf(mode);
    if (table) table[index] = static_cast<u8>(table[index] + 1);
  }
}

}  // namespace

// Sets an item that no table has yet; an item of group 10 or 11 also adds to the same item of the
// other, whatever that one holds.
void UpdateItemFlags::Body(i32 mode_word, i32 group_word, i32 item_word) {
  const i32 mode = static_cast<i8>(mode_word);
  const i32 group = static_cast<i8>(group_word);
  const i32 item = static_cast<i8>(item_word);
  const i32 index = group * kItemsInGroup + item;
  if (ItemFlagTable0.Load()[index] != 0) return;
  if (ItemFlagTable1.Load()[index] != 0) return;
  if (ItemFlagTable2.Load()[index] != 0) return;
  const bool paired = group == kPairedFirst || group == kPairedSecond;
  const i32 count = paired && static_cast<u8>(item) < kDoubledItems ? 2 : 1;
  AddTo(mode, index, count);
  if (!paired) return;
  const i32 partner = group == kPairedFirst ? kPairedSecond : kPairedFirst;
  AddTo(mode, partner * kItemsInGroup + item, count);
}

}  // namespace lifted
