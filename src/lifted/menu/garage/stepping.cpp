// Settling the part of the cursor slot after the buttons moved it: back into range, on past parts
// the player may not choose, with the group jumps of the shoulder buttons and the pairing of the
// linked slots 10 and 11.
#include "lifted/menu/garage/records.h"
#include "lifted/menu/garage/routines.h"

namespace lifted {
namespace {

constexpr i32 kGroupRows = 10;
constexpr i8 kNoGroup = -1, kSkippedGroup = -2;
constexpr u16 kGroupJumpButtons = 0x0C00;  // L1 or R1 held.
constexpr i32 kPairLimit = 33;             // Partners beyond this are never doubled.
constexpr i32 kSlot10 = 10, kSlot11 = 11;

bool IsPairPart(i32 position) {
  return (position >= 165 && position <= 172) || (position >= 207 && position <= 214);
}

i32 Group(i32 category, i32 k) { return GaragePartGroups[kGroupRows * category + k]; }
u8 Flag(i32 category, i32 part) { return ItemFlagTable1.Load()[64 * category + part]; }

// Past the end the choice becomes empty (slot 1: the first part); before the start the last part
// (an empty choice stays empty but in slot 1).
void BringIntoRange(i32 category, Ptr<i32> choice, i32 count) {
  const i32 value = *choice;
  if (value >= count) {
    *choice = category == 1 ? 0 : kEmptySlot;
  } else if (value < 0 && (category == 1 || value != kEmptySlot)) {
    *choice = count - 1;
  }
}

// The shoulder buttons jump to the start of the next or previous group of parts.
void JumpToGroup(i32 category, Ptr<i32> choice, i32 count, i32 step, i32 return_point) {
  const i32 here = *choice;
  if (step > 0) {
    for (i32 k = 0; k < kGroupRows; ++k) {
      if (Group(category, k) >= here) {
        *choice = Group(category, k);
        return;
      }
    }
    *choice = category == 1 ? return_point : kEmptySlot;
    return;
  }
  i32 k = kGroupRows - 1;
  for (i32 row = kGroupRows - 1; row >= 0; --row) {
    const i32 start = Group(category, row);
    if (start <= here && start != kSkippedGroup) {
      *choice = start;
      k = row;
      break;
    }
  }
  for (i32 pass = 0; pass < kGroupRows; ++pass) {
    LoopHead();
    const i32 start = Group(category, k);
    if (category != 1 && start == kNoGroup) {
      *choice = kEmptySlot;
      return;
    }
    if (start != kNoGroup && start != kSkippedGroup) {
      const i32 end = Group(category, k + 1);
      if (start != end && start != count && start != return_point) {
        // The game stops only where the part reaches the group's end, the count or the return
        // point; a row that starts past the count would read on through the flags, so the scan
        // also ends at the count.
        for (i32 part = start; part >= 0 && part < count;) {
          LoopHead();
          if (Flag(category, part) != 0) {
            *choice = part;
            return;
          }
          ++part;
          if (part == end || part == return_point) break;
        }
      }
    }
    k = k == 0 ? kGroupRows - 1 : k - 1;
  }
  *choice = category == 1 ? return_point : kEmptySlot;
}

// A part that takes both linked slots, or one that the player keeps by going back, is passed by.
bool Excluded(i32 category, i32 step) {
  const i32 slot10 = PartSlotTables[0][kSlot10];
  const i32 slot11 = PartSlotTables[0][kSlot11];
  if ((category == kSlot10 || category == kSlot11) && slot10 == slot11 &&
      Flag(kSlot10, slot10) == 1 && slot10 <= kPairLimit) {
    return true;
  }
  if (category == kSlot10 && GaragePairFlag != 0 && step < 0 && Flag(kSlot10, slot10) == 1 &&
      slot10 == GarageCommittedSlot11Part && slot10 <= kPairLimit) {
    return true;
  }
  return category == kSlot11 && GaragePairFlag != 0 && step < 0 && Flag(kSlot11, slot11) == 1 &&
         slot11 == GarageCommittedSlot10Part && slot11 <= kPairLimit;
}

}  // namespace

i32 StepGaragePart::Body(i32 step, i32 wrap_part) {
  const i32 category = GarageCursorSlot;
  const Ptr<i32> choice = PartSlotTables[0] + category;
  const i32 count = CategoryEntryCounts[category];
  const i32 return_point = step < 0 ? *choice + 1 : wrap_part;
  BringIntoRange(category, choice, count);
  if ((MenuInputBlock[0]->held & kGroupJumpButtons) != 0 && step != 0) {
    JumpToGroup(category, choice, count, step, return_point);
  }
  if (count < 1) {
    *choice = kEmptySlot;
    GaragePartIndex = kEmptySlotPosition;
    return static_cast<i32>(choice.address);
  }
  for (i32 pass = 0; pass < count; ++pass) {
    LoopHead();
    BringIntoRange(category, choice, count);
    if (*choice != kEmptySlot) {
      i32 first = 0;  // The list position of the category's first part.
      for (i32 k = 0; k < category; ++k) first += CategoryEntryCounts[k];
      GaragePartIndex = first + *choice;
    } else {
      GaragePartIndex = kEmptySlotPosition;
      if ((category == kSlot10 || category == kSlot11) && IsPairPart(GarageCommittedIndex)) {
        if (GarageRefreshedSlot == kSlot10) PartSlotTables[0][kSlot11] = kEmptySlot;
        if (GarageRefreshedSlot == kSlot11) PartSlotTables[0][kSlot10] = kEmptySlot;
      }
    }
    if (*choice == kEmptySlot) return -1;
    if (Flag(category, *choice) == 0 || Excluded(category, step)) {
      *choice = *choice + step;
      continue;
    }
    if (IsPairPart(GaragePartIndex)) {
      if (category == kSlot10) PartSlotTables[0][kSlot11] = PartSlotTables[0][kSlot10];
      if (category == kSlot11) PartSlotTables[0][kSlot10] = PartSlotTables[0][kSlot11];
    }
    return 1;
  }
  *choice = kEmptySlot;
  GaragePartIndex = kEmptySlotPosition;
  return static_cast<i32>(choice.address);
}

}  // namespace lifted
