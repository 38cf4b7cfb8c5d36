// What the shop's list screen does once its question has been answered: a purchase takes the price
// from the credits and moves one of the item into the stock; a sale pays for it, takes it back and
// takes it off the machines that had it. Both then have the screen's widgets leave.
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/list_overlays/records.h"
#include "lifted/menu/list_overlays/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"

namespace lifted {
namespace {

constexpr u8 kFirstChoice = 0;
constexpr i32 kCategories = 16, kItems = 64;
constexpr i32 kPairedCategory = 10;  // Sold and bought together with the next category.
constexpr i32 kBitSetCategory = 14;  // Its row word is a set of item bits.
constexpr i32 kLinkedCategory = 2;   // Clearing it clears three other categories' words too.
constexpr i32 kFirstWideItem = 34;   // From here a category 10 item fills the next category too.
constexpr i32 kMostCredits = 9999999;
constexpr u8 kCategory14Kind = 3;

constexpr i32 kWidgetsLeave = 5;
constexpr i32 kTradedMode = 7;

// The owned, spare and shop counts of one item.
Ptr<u8> Owned(i32 category, i32 item) { return ItemFlagTable1.Load() + (64 * category + item); }
Ptr<u8> Spare(i32 category, i32 item) { return ItemFlagTable2.Load() + (64 * category + item); }
Ptr<u8> InShop(i32 category, i32 item) { return ItemFlagTable0.Load() + (64 * category + item); }

void Add(Ptr<u8> count, i32 amount) { *count = static_cast<u8>(*count + amount); }

i32 Category() { return ScreenQItemWorkPtr.Load()->category; }
i32 Price(i32 category) { return NextCaptionTable[category].Load()->value; }

// The screen's words the menus' state keeps are the same after either trade.
void FinishTrade() {
  MenuInputPhase = kMenuInputOff;
  ScreenQItemWorkPtr.Load()->leave_requested = 1;
  MenuLeaveRequest = kWidgetsLeave;
  MenuUnk4685C4 = kTradedMode;
  MenuFrameReport = 1;
}

// The lists keep their category and item in range; an answer about anything else trades nothing,
// where the game would count bytes outside the tables.
bool Answered() {
  if (static_cast<i8>(DialogChoiceResult.Load()) != kFirstChoice) return false;
  const i32 category = Category();
  const i32 item = SelectedItemIndex;
  return category >= 0 && category < kCategories && item >= 0 && item < kItems;
}

void PutBack(i32 category, i32 item) {
  Add(InShop(category, item), 1);
  if (*Owned(category, item) != 0) {
    Add(Owned(category, item), -1);
  } else if (*Spare(category, item) != 0) {
    Add(Spare(category, item), -1);
  }
}

// Category 14: a row's word is a set of items, and a row's total counts the item's weight.
void UnassignBitSet(Ptr<PlayerDataRecord> records) {
  const Ptr<DialogBufferEntry> entry = DialogBufferEntryA;
  const i32 found = FindByteInList.From(0x26526C, entry.As<u8>(), 0, kCategory14Kind);
  for (i32 row = 0; row < PlayerDataRecord::kEntries; ++row) {
    LoopHead(0x2652A0);
    const Ptr<i32> word = &records->class_file_rows[row][kBitSetCategory];
    const u32 bits = static_cast<u32>(*word);
    const u32 bit = u32{1} << (SelectedItemIndex & 31);
    if ((bits & bit) == 0) continue;
    *word = static_cast<i32>(bits ^ bit);
    const Ptr<u8> weight = DialogBufferEntryA.Load().As<u8>(entry->offsets[found] + 0x80);
    records->halfwords[row] = static_cast<u16>(records->halfwords[row] - *weight);
  }
}

// Category 10: an item still owned stays where it is, unless the next category holds it too.
void UnassignPaired(Ptr<PlayerDataRecord> records) {
  for (i32 row = 0; row < PlayerDataRecord::kEntries; ++row) {
    LoopHead(0x2653A0);
    const i32 category = Category();
    const i32 item = SelectedItemIndex;
    const Ptr<i32> word = &records->class_file_rows[row][category];
    const Ptr<i32> next_word = &records->class_file_rows[row][category + 1];
    if (*word == item) {
      if (item < kFirstWideItem) {
        if (static_cast<i8>(*Owned(category, item)) > 0 && *next_word != item) continue;
      } else {
        *next_word = -1;
        records->unk8B60 = 0;
        records->unk8C00 = 0;
      }
      *word = -1;
    } else if (*next_word == item && static_cast<i8>(*Owned(category + 1, item)) < 1) {
      *next_word = -1;
    }
  }
}

void Unassign(Ptr<PlayerDataRecord> records) {
  for (i32 row = 0; row < PlayerDataRecord::kEntries; ++row) {
    LoopHead(0x265328);
    const i32 category = Category();
    const Ptr<i32> words = records->class_file_rows[row];
    if (words[category] != SelectedItemIndex) continue;
    words[category] = -1;
    if (Category() == kLinkedCategory) {
      words[13] = -1;
      words[9] = -1;
      words[12] = -1;
    }
  }
}

}  // namespace

void ApplyItemPurchase::Body() {
  if (!Answered()) return;
  const i32 category = Category();
  const i32 item = SelectedItemIndex;
  PlayerProfiles[0]->credits = PlayerProfiles[0]->credits - Price(category);
  Add(InShop(category, item), -1);
  Add(Owned(category, item), 1);
  if (category == kPairedCategory) {
    if (*Spare(kPairedCategory, item) != 0) {
      Add(Spare(kPairedCategory, item), -1);
      Add(Owned(Category(), item), 1);
    }
    if (Category() == kPairedCategory) {
      Add(InShop(kPairedCategory + 1, item), -1);
      Add(Owned(kPairedCategory + 1, item), 1);
      if (*Spare(kPairedCategory + 1, item) != 0) {
        Add(Spare(kPairedCategory + 1, item), -1);
        Add(Owned(kPairedCategory + 1, item), 1);
      }
    }
  }
  if (ScreenQItemWorkPtr.Load()->panel_view_shown != 0) {
    GaragePanel1RequestClose.From(0x2650A8);
    GaragePanel3RequestClose.From(0x2650B0);
  }
  FinishTrade();
}

void ApplyItemSale::Body() {
  if (!Answered()) return;
  const i32 category = Category();
  const i32 item = SelectedItemIndex;
  const i32 paid = static_cast<i32>(static_cast<u32>(PlayerProfiles[0]->credits) +
                                    static_cast<u32>(Price(category)));
  PlayerProfiles[0]->credits = paid >= kMostCredits + 1 ? kMostCredits : paid;
  PutBack(category, item);
  if (Category() == kPairedCategory) PutBack(kPairedCategory + 1, item);

  const Ptr<PlayerDataRecord> records = SharedScreenRecordPointer;
  const i32 sold = Category();
  if (sold == kBitSetCategory) {
    UnassignBitSet(records);
  } else if (sold == kPairedCategory) {
    UnassignPaired(records);
  } else {
    Unassign(records);
  }
  FinishTrade();
}

}  // namespace lifted
