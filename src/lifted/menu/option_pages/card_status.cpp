// The memory-card screens' view of the two card slots: one step of the save task each frame, the
// slot and entry tables refreshed when it has finished something, the card status check and its
// verdict, and the list of the chosen slot's entries.
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/memory/routines.h"
#include "lifted/menu/option_pages/routines.h"
#include "lifted/system/saves/routines.h"

namespace lifted {
namespace {

inline constexpr i32 kOneStep = 1;
inline constexpr i32 kEntries = 8;
inline constexpr u8 kUsableCard = 2;  // The slot record's card type byte.
inline constexpr i32 kNoEntry = -1, kFlaggedEntry = -2;

inline constexpr i8 kStatusToAsk = 1, kStatusAsked = 2;
inline constexpr i32 kSlotUsable = 0, kSlotFull = 8;
inline constexpr u8 kVerdictUsable = 1, kVerdictFull = 2, kVerdictNoCard = 3;

inline constexpr i32 kListRows = 10;

Ptr<SubmenuScreenBlock> Block() { return SubmenuPagePointer.Load().As<SubmenuScreenBlock>(); }

void ForgetEntry(i32 slot, i32 entry) {
  Block()->entry_infos[slot][entry]->slot_id = static_cast<u32>(kNoEntry);
  Block()->entry_flags[slot][entry] = 0;
}

// A failed step leaves both slots without a card; a finished one reads the entries of each slot
// that holds a usable card.
void RefreshSlots() {
  for (i32 slot = 0; slot < 2; ++slot) {
    if (Block()->task_result < 0) {
      Block()->card_states[slot] = 0;
      for (i32 e = 0; e < kEntries; ++e) ForgetEntry(slot, e);
      continue;
    }
    const u8 card = Block()->card_slots[slot]->card_type;
    Block()->card_states[slot] = card == kUsableCard ? 1 : 0;
    if (card != kUsableCard) continue;
    for (i32 e = 0; e < kEntries; ++e) {
      const i32 read = FillSlotListItem(Block()->entry_infos[slot] + e, slot + 1, e);
      if (read == kFlaggedEntry) {
        Block()->entry_flags[slot][e] = 1;
      } else if (read == kNoEntry) {
        ForgetEntry(slot, e);
      } else {
        Block()->entry_flags[slot][e] = 0;
      }
    }
  }
}

u8 VerdictOf(i32 card) {
  const i32 check = CheckCardForSave(card);
  if (check == kSlotUsable) return kVerdictUsable;
  return check == kSlotFull ? kVerdictFull : kVerdictNoCard;
}

// 1 when a slot is usable; else -4 with no card anywhere, -3 with both full, and -1 or -2 when
// the first or the second slot is the full one.
i32 JudgeSlots() {
  for (i32 slot = 0; slot < 2; ++slot) {
    const u8 verdict = VerdictOf(slot + 1);
    if (slot == 0) {
      Block()->unk16 = verdict;
    } else {
      Block()->unk17 = verdict;
    }
  }
  const u8 first = Block()->unk16, second = Block()->unk17;
  if (first == kVerdictNoCard && second == kVerdictNoCard) return -4;
  if (first == kVerdictUsable || second == kVerdictUsable) return 1;
  if (first == kVerdictFull && second == kVerdictFull) return -3;
  if (first == kVerdictFull) return -1;
  if (second == kVerdictFull) return -2;
  return 1;
}

}  // namespace

i32 MemoryCardScreenStep::Body(i32 check_status) {
  const i32 result = SaveTaskStep(kOneStep);
  Block()->task_result = static_cast<i8>(result);
  if (Block()->polling_stopped != 0) return 0;
  if (check_status == 0) {
    if (static_cast<u8>(result) == 0) return 0;
    RefreshSlots();
    return 0;
  }
  const i8 step = static_cast<i8>(result);
  switch (static_cast<i8>(Block()->opened_for_question.Load())) {
    case kStatusToAsk:
      if (step >= 1 && RequestCardStatus() == 0) {
        Block()->opened_for_question = static_cast<u8>(kStatusAsked);
      }
      return 0;
    case kStatusAsked:
      if (step < 1) return 0;
      return JudgeSlots();
    default: return 0;
  }
}

// The save module takes its blocks from the screens' work area, aligned, and checks the cards.
i32 ResetSaveDataAndCheckCard::Body(i32 kind) {
  Block()->card_work = RoundUpMultiple(Block()->card_work, 16);
  const Ptr<void> end = ResetSaveData(&Block()->card_slots[0], &Block()->card_slots[1], kind,
                                      Ptr<void>(Block()->card_work));
  Block()->card_work = end.address;
  return RequestCardCheck();
}

i32 EndMemoryCardPolling::Body() {
  ClearSaveDataFlag();
  Block()->polling_stopped = 1;
  return 1;
}

// The chosen slot's used entries in their order, and, when asked for, its first free entry.
i32 BuildSaveEntryList::Body(i32 add_free) {
  const Ptr<SubmenuScreenBlock> block = Block();
  const i32 slot = block->unkDD6;
  for (i32 row = 0; row < kListRows; ++row) block->entry_list[row]->present = 0;
  i32 n = 1;
  for (i32 e = 0; e < kEntries; ++e) {
    if (static_cast<i32>(block->entry_infos[slot][e]->slot_id.Load()) == kNoEntry) continue;
    block->entry_list[n]->present = 1;
    block->entry_list[n]->number = static_cast<i8>(e);
    ++n;
  }
  if (add_free != 0) {
    for (i32 e = 0; e < kEntries; ++e) {
      if (static_cast<i32>(block->entry_infos[slot][e]->slot_id.Load()) != kNoEntry) continue;
      block->entry_list[n]->present = 1;
      block->entry_list[n]->number = static_cast<i8>(e);
      ++n;
      break;
    }
  }
  SaveEntryCount = n - 1;
  return n - 1;
}

}  // namespace lifted
