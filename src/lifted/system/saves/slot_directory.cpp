// The directory of the save slots on the card looked at last: eight entries, the first of them in
// use as the card's record counts them.
#include "lifted/library/strings/routines.h"
#include "lifted/system/saves/routines.h"

namespace lifted {
namespace {

constexpr i32 kSlotEntries = 8;
constexpr u32 kSlotDataAreaBytes = 0x4420;

u32 SlotIdOf(u32 flags) { return (flags >> 4) & 0xF; }

}  // namespace

// Records the card's kind in every entry.
void ResetSlotDirectory::Body(i32 kind) {
  for (i32 i = 0; i < kSlotEntries; ++i) {
    const Ptr<SlotEntry> entry = SaveEntryTable.Load() + i;
    entry->flags = entry->flags & 0xFFFFFF02;
    entry->name[0] = 0;
    entry->value = 0;
    entry->number = 0;
    entry->flags = (entry->flags & ~SlotEntry::kKindBit) + (u32(kind & 1) << 1);
  }
}

// With `create` 1, a slot id without an entry claims the next one, which is not yet marked present
// nor counted. An entry with the id but without the present mark is passed over.
Ptr<SlotEntry> FindSlotEntry::Body(i32 port, i32 slot_id, i32 create) {
  const Ptr<SlotEntry> entries = SaveEntryTable;
  const Ptr<CardSlotRecord> record = CardSlotRecords[port];
  i32 i = 0;
  bool found = false;
  if (record->save_count >= 1) {
    for (;;) {
      const u32 flags = entries[i]->flags;
      if (i32(SlotIdOf(flags)) == slot_id && (flags & SlotEntry::kPresent) != 0) {
        found = true;
        break;
      }
      ++i;
      if (i >= record->save_count || i >= kSlotEntries) break;
    }
  }
  if (i >= kSlotEntries) return nullptr;
  if (found) return entries + i;
  if (create != 1) return nullptr;
  const Ptr<SlotEntry> entry = entries + i;
  entry->flags = (entry->flags & ~0xF0u) | (u32(slot_id & 0xF) << 4);
  return entry;
}

// 0 when the item is filled, -1 when there is no such entry, -2 when the entry is marked damaged.
i32 FillSlotListItem::Body(Ptr<SlotListItem> item, i32 card, u32 slot_id) {
  const Ptr<Ptr<CardSlotRecord>> records = CardSlotRecords;
  const Ptr<CardSlotRecord> record = records[card - 1];
  if (!item || slot_id >= u32(kSlotEntries)) return -1;
  const Ptr<SlotEntry> entry = FindSlotEntry(card - 1, i32(slot_id), 0);
  if (!entry) {
    item->area = nullptr;
    return -1;
  }
  item->slot_id = entry.As<u8>()[0] >> 4;
  if (entry->flags & SlotEntry::kErrorMarks) {
    StringCopy(item->name, entry->name);
    item->area = nullptr;
    return -2;
  }
  if (record->kind != 0) {
    item->area = EmblemImages.Load().As<u8>() + kSlotDataAreaBytes * SlotIdOf(entry->flags);
    return 0;
  }
  StringCopy(item->name, entry->name);
  item->number = entry->number;
  item->value = entry->value;
  return 0;
}

}  // namespace lifted
