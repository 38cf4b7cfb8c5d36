// Totals over a machine's chosen parts. A kind counts when a part is chosen for it and no rule of
// the total leaves it out; each total has its own kinds and its own rules.
#include "lifted/menu/part_rules/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/records/common_data.h"

namespace lifted {
namespace {

struct ItemEntry : Record {
  SIZE(128);
  FIELD(0x1A, stat26, u16);
};

constexpr i32 kBody = 1, kFrame = 2, kCore = 3, kBooster = 4, kLegs = 9, kFirstPartner = 10,
              kSecondPartner = 11, kSlotTwelve = 12, kSlotThirteen = 13;
constexpr i32 kMaskedKinds = 8;  // the empty-slot mask covers kinds 0 to 7

enum Rule : u32 {
  kBoosterNeedsCore = 1 << 0,    // kind 4 only with a kind 3 of a type other than 3 and 4
  kBoosterBelowCore24 = 1 << 1,  // kind 4 only while kind 3's part is below 24
  kPartnerInFirst = 1 << 2,      // kind 11 not when kind 10's record carries it
  kFrameTypeZero = 1 << 3,       // kinds 12 and 13 only with a kind-2 type of 0
  kExcludedPairs = 1 << 4,       // kind 12 not with the pairs that exclude it
  kCoreSwitch = 1 << 5,          // kind 3 only when asked for
  kLegsNine = 1 << 6,            // kind 9 only for part 9
};

bool CoreTypeExcludesBooster(u8 type) { return type == 3 || type == 4; }

// The pairs (kind-12 part, kind-3 part) that cannot stand together.
bool ExcludedPair(PartChoices choices) {
  if (choices[kSlotTwelve] == 22 && (choices[kCore] == 25 || choices[kCore] == 26)) return true;
  return choices[kSlotTwelve] == 16 && choices[kCore] == 26;
}

struct SumRules {
  u32 rules;
  bool with_core = true;  // the core switch
};

// Whether kind k counts. The type codes are those read at the start of the total.
bool Counts(i32 k, PartChoices choices, PartRecords records, const SumRules& sum, u8 core_type,
            u8 frame_type) {
  if (choices[k] == kNoPart) return false;
  const u32 rules = sum.rules;
  if (k == kCore && (rules & kCoreSwitch) && !sum.with_core) return false;
  if (k == kBooster && (rules & kBoosterNeedsCore) &&
      (choices[kCore] == kNoPart || CoreTypeExcludesBooster(core_type))) {
    return false;
  }
  if (k == kBooster && (rules & kBoosterBelowCore24) && choices[kCore] >= 24) return false;
  if (k == kSecondPartner && (rules & kPartnerInFirst) &&
      records[kFirstPartner].Load()->partner_mark == 1) {
    return false;
  }
  if ((k == kSlotTwelve || k == kSlotThirteen) && (rules & kFrameTypeZero) && frame_type != 0) {
    return false;
  }
  if (k == kSlotTwelve && (rules & kExcludedPairs) && ExcludedPair(choices)) return false;
  if (k == kLegs && (rules & kLegsNine) && choices[kLegs] != 9) return false;
  return true;
}

// The total of `field` over `kinds`, in kind order, with 32-bit wrap.
template <class Field>
i32 Sum(PartChoices choices, PartRecords records, std::initializer_list<i32> kinds,
        const SumRules& sum, Field field) {
  const u8 frame_type = (sum.rules & kFrameTypeZero) ? records[kFrame].Load()->type_code : 0;
  const u8 core_type = (sum.rules & kBoosterNeedsCore) ? records[kCore].Load()->type_code : 0;
  u32 total = 0;
  for (const i32 k : kinds) {
    if (Counts(k, choices, records, sum, core_type, frame_type)) {
      total += static_cast<u32>(field(records[k].Load()));
    }
  }
  return static_cast<i32>(total);
}

constexpr std::initializer_list<i32> kAllKinds = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};

}  // namespace

i32 EmptySlotMask::Body(PartChoices choices, PartRecords records) {
  const u8 core_type = records[kCore].Load()->type_code;
  i32 mask = 0;
  for (i32 k = 0; k < kMaskedKinds; ++k) {
    if (k == kBooster) {
      if (choices[kBooster] == kNoPart && choices[kCore] != kNoPart &&
          !CoreTypeExcludesBooster(core_type)) {
        mask |= 1 << kBooster;
      }
    } else if (choices[k] == kNoPart) {
      mask |= 1 << k;
    }
  }
  return mask;
}

i32 SumPartStat130::Body(PartChoices choices, PartRecords records) {
  return Sum(choices, records, {0, kBody, kFrame, kCore, kLegs}, {kLegsNine},
             [](Ptr<PartRecord> r) { return u32{r->stat130} + u32{r->stat132}; });
}

i32 SumPartStat116::Body(PartChoices choices, PartRecords records) {
  return Sum(choices, records, {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13},
             {kBoosterNeedsCore | kPartnerInFirst | kFrameTypeZero | kExcludedPairs},
             [](Ptr<PartRecord> r) { return r->stat116.Load(); });
}

i32 SumPartStat128::Body(PartChoices choices, PartRecords records) {
  return Sum(choices, records, {0, kBody, kFrame, kCore}, {0},
             [](Ptr<PartRecord> r) { return r->stat128.Load(); });
}

i32 SumPartStat114::Body(PartChoices choices, PartRecords records) {
  return Sum(choices, records, {kFrame, kLegs, kSlotTwelve, kSlotThirteen},
             {kFrameTypeZero | kExcludedPairs},
             [](Ptr<PartRecord> r) { return r->stat114.Load(); });
}

// Every bit of the switch counts.
i32 SumPartStat114B::Body(PartChoices choices, PartRecords records, i64 with_kind3) {
  return Sum(choices, records, kAllKinds,
             {kCoreSwitch | kBoosterBelowCore24 | kPartnerInFirst | kFrameTypeZero | kExcludedPairs,
              with_kind3 != 0},
             [](Ptr<PartRecord> r) { return r->stat114.Load(); });
}

i32 SumPartStat36::Body(PartChoices choices, PartRecords records) {
  return Sum(choices, records, kAllKinds, {kBoosterNeedsCore | kPartnerInFirst},
             [](Ptr<PartRecord> r) { return r->stat36.Load(); });
}

// The items that kinds 8 to 12 name, kind 13's own value, and one of kind 2's by its type code;
// kinds 12 and 13 only with a type code of 0.
i32 SumItemStat26::Body(PartChoices choices, PartRecords records) {
  const u8 type = records[kFrame].Load()->type_code;
  u32 total = 0;
  if (choices[8] != kNoPart) total += GetItemStat26(records[8].Load()->stat132);
  if (choices[kLegs] != kNoPart) total += GetItemStat26(records[kLegs].Load()->stat138);
  if (choices[kFirstPartner] != kNoPart)
    total += GetItemStat26(records[kFirstPartner].Load()->stat132);
  if (choices[kSecondPartner] != kNoPart) {
    total += GetItemStat26(records[kSecondPartner].Load()->stat132);
  }
  if (choices[kSlotTwelve] != kNoPart && !ExcludedPair(choices) && type == 0) {
    total += GetItemStat26(records[kSlotTwelve].Load()->stat132);
  }
  if (type == 0 && choices[kSlotThirteen] != kNoPart) {
    total += records[kSlotThirteen].Load()->stat138;
  }
  if (type & 1) {
    total += GetItemStat26(records[kFrame].Load()->item_c);
  } else if (type & 2) {
    total += records[kFrame].Load()->stat166;
  }
  return static_cast<i32>(total);
}

i32 SumKind3Stat142::Body(PartRecords records) {
  const Ptr<PartRecord> core = records[kCore];
  return core->stat142 + core->stat144 + core->stat146;
}

i32 CountSetBits::Body(u32 value) {
  i32 count = 0;
  for (i32 bit = 0; bit < 32; ++bit) {
    LoopHead();
    count += static_cast<i32>(value >> bit & 1);
  }
  return count;
}

u32 GetItemStat26::Body(u32 item) {
  const Ptr<ItemEntry> entry(PartStatistics.Load().address + (item << 7));
  return entry->stat26;
}

i32 IsKindSelectionAllowed::Body(i64 kind, PartRecords records, PartChoices choices) {
  if (kind == kBooster) {
    if (choices[kCore] == kNoPart) return 1;
    return CoreTypeExcludesBooster(records[kCore].Load()->type_code) ? 0 : 1;
  }
  if (kind == kSlotTwelve) {
    // Each word is read again for each test, as the game does.
    if (choices[kSlotTwelve] == 22 && (choices[kCore] == 25 || choices[kCore] == 26)) return 0;
    if (choices[kSlotTwelve] != 16) return 1;
    return choices[kCore] == 26 ? 0 : 1;
  }
  return 1;
}

}  // namespace lifted
