// The total of a set of entries' values, each raised by the percentages that modifier records
// bring.
#include "lifted/hud/message_box/routines.h"
#include "lifted/records/common_data.h"

namespace lifted {
namespace {

enum EntryFlags : u16 { kFirstApplies = 0x10, kSecondApplies = 0x20 };

// Rounds the increase up for a gain; for a loss it is still the truncated quotient.
i32 Raised(i32 value, i32 percentage) { return value + (percentage * value + 99) / 100; }

}  // namespace

i32 GetModifiedEntryValue::Body(u32 entry, i32 first_percentage, i32 second_percentage) {
  if (entry == 0) return 0;
  const Ptr<ValueEntry> values = PartStatistics.Load().As<ValueEntry>() + static_cast<i32>(entry);
  i32 value = values->base_value;
  const u16 flags = values->flags;
  if ((flags & kFirstApplies) != 0) value = Raised(value, first_percentage);
  if ((flags & kSecondApplies) != 0) value = Raised(value, second_percentage);
  return value;
}

i32 AccumulateEntryModifier::Body(Ptr<ModifierRecord> record, Ptr<i32> first_sum,
                                  Ptr<i32> second_sum) {
  if (record == nullptr) return 0;
  const u8 kind = record->kind;
  const i32 modifier = record->modifier;
  if (kind == ModifierRecord::kRaisesFirst) {
    *first_sum = *first_sum + modifier;
    return 1;
  }
  if (kind == ModifierRecord::kRaisesBoth) {
    *first_sum = *first_sum + modifier;
    *second_sum = *second_sum + modifier;
    return 1;
  }
  return 0;
}

// The first record's entry, or else the fourth's, then the modifier records' own entries and the
// fifth's, all raised by the same sums.
i32 SumModifiedEntryValues::Body(Ptr<BaseEntryRecord> first, Ptr<ModifierRecord> second,
                                 Ptr<ModifierRecord> third, Ptr<ModifierRecord> fourth,
                                 Ptr<ExtraEntryRecord> fifth) {
  Local<i32> first_sum, second_sum;
  *first_sum = 0;
  *second_sum = 0;
  AccumulateEntryModifier(second, first_sum, second_sum);
  AccumulateEntryModifier(third, first_sum, second_sum);
  i32 total = 0;
  if (first != nullptr && first->kind == BaseEntryRecord::kNamesEntry) {
    total = GetModifiedEntryValue(first->entry, *first_sum, *second_sum);
  } else if (fourth != nullptr) {
    total = GetModifiedEntryValue(fourth->entry, *first_sum, *second_sum);
  }
  for (const Ptr<ModifierRecord> record : {second, third}) {
    if (record != nullptr && record->kind == ModifierRecord::kNamesEntry) {
      total += GetModifiedEntryValue(record->entry, *first_sum, *second_sum);
    }
  }
  if (fifth != nullptr && fifth->kind != 0 && fifth->kind != 1) {
    total += GetModifiedEntryValue(fifth->entry, *first_sum, *second_sum);
  }
  return total;
}

}  // namespace lifted
