// The stat lists of the body parts, kinds 1 to 5: panel A's short list and panel B's long one of
// each. The subject's own halfwords are read through the record given; the rest through the
// record of the slot, which on the part screen need not be the same part.
#include "lifted/menu/text/routines.h"
#include "lifted/menu/text/stat_line_rows.h"

namespace lifted {
namespace {

constexpr i32 kNameGroup = 9, kFlagGroup = 13, kSpecGroup = 15, kKind5GroupA = 23,
              kKind5GroupB = 17;

struct StatKind1Record : Record {
  SIZE(176);
  FIELD(0x88, stat136, u16);
  FIELD(0x8C, stat140, u8);
  FIELD(0x8E, stat142, u16);
  FIELD(0x90, stat144, u16);
  FIELD(0x92, stat146, u16);
  FIELD(0x9C, stat156, u16);
  FIELD(0xA1, stat161, u8);
  FIELD(0xA2, stat162, i16);
  FIELD(0xAE, stat174, i16);
};
constexpr u32 kKind1Pair = 0x48F2A8;

struct StatKind2Record : Record {
  SIZE(192);
  FIELD(0x89, flags137, u8);  // bit 0 picks the second text of group 13
  FIELD(0x8A, stat138, u16);
  FIELD(0x8E, stat142, u16);
  FIELD(0x90, stat144, u16);
  FIELD(0x9C, spec, u16);  // the index of the part's spec entry
  FIELD(0x9E, stat158, u16);
  FIELD(0xA0, stat160, u16);
  FIELD(0xA6, stat166, u16);
  FIELD(0xBC, stat188, F32);
};
constexpr u32 kKind2Pair = 0x48F408;

struct StatKind3Record : Record {
  SIZE(208);
  FIELD(0x88, type_code, u8);
  FIELD(0x8A, stat138, u16);
  FIELD(0x8C, stat140, u16);
  FIELD(0x8E, stat142, u16);
  FIELD(0x90, stat144, u16);
  FIELD(0x92, stat146, u16);
  FIELD(0x96, stat150, u16);
  FIELD(0x9E, stat158, u16);
};
constexpr u32 kKind3Pair = 0x48F588;

struct StatKind4Record : Record {
  SIZE(144);
  FIELD(0x80, stat128, u16);
  FIELD(0x82, stat130, u16);
};
constexpr u32 kKind4Pair = 0x48F728;

struct StatKind5Entry : Record {
  SIZE(16);
  FIELD(0x0, value, F32);
  FIELD(0x4, first, i16);
  FIELD(0x6, second, i16);
  FIELD(0xC, weight, i16);
};

struct StatKind5Record : Record {
  SIZE(208);
  FIELD(0x80, text128, u8);
  FIELD(0x81, flags129, u8);  // only the high four bits count
  FIELD(0x82, stat130, u8);
  FIELD(0x83, stat131, u8);
  FIELD(0x84, stat132, u8);
  FIELD(0x90, entries, StatKind5Entry[4]);
};
constexpr u32 kKind5Pair = 0x48F848;

GLOBAL(0x4D8D8C, StatLine02Factor, F32);
GLOBAL(0x4D9A28, StatLineFlaggedText, char[]);
GLOBAL(0x4D9A30, StatLineUnflaggedText, char[]);
GLOBAL(0x4CF1F0, StatLine02Rows, u32[7]);
GLOBAL(0x4CF5F0, StatLineB02Rows, u32[16]);
GLOBAL(0x4CF210, StatLine03Rows, u32[7]);
GLOBAL(0x4CF630, StatLineB03Rows, u32[12]);
GLOBAL(0x4CF230, StatLine04Rows, u32[7]);
GLOBAL(0x4CF660, StatLineB04Rows, u32[17]);
GLOBAL(0x4CF250, StatLine05Rows, u32[7]);
GLOBAL(0x4CF6B0, StatLineB05Rows, u32[14]);
GLOBAL(0x4CF1B0, StatLine06Rows, u32[7]);
GLOBAL(0x4CF550, StatLineB06Rows, u32[16]);
GLOBAL(0x4CF190, StatLine07Rows, u32[5]);
GLOBAL(0x4CF530, StatLineB07Rows, u32[7]);
GLOBAL(0x4CF170, StatLine08Rows, u32[7]);
GLOBAL(0x4CF500, StatLineB08Rows, u32[12]);

constexpr i32 kKind2RateA = 384120;
constexpr i32 kKind4Rate = 3841200;

// The spec entry of the slot's kind-2 record.
Ptr<StatSpecRecord> Kind2Spec(i32 slot) {
  return SpecEntry(SlotRecord<StatKind2Record>(kKind2Pair, slot)->spec);
}

// A quarter of a sum, truncated toward zero.
i32 Quarter(i32 sum) { return (sum < 0 ? sum + 3 : sum) >> 2; }

i32 HalfwordMean(Ptr<StatKind5Record> part) {
  i32 sum = 0;
  for (i32 j = 0; j < 4; ++j) sum += part->entries[j]->weight;
  return Quarter(sum);
}

i32 WeightedSum(Ptr<StatKind5Record> part) {
  i32 first = 0, second = 0;
  for (i32 j = 0; j < 4; ++j) first += part->entries[j]->first;
  for (i32 j = 0; j < 4; ++j) second += part->entries[j]->second;
  return 10 * Quarter(first) + (Quarter(second) << 2);
}

i32 FloatMean(Ptr<StatKind5Record> part) {
  const F32 sum = part->entries[0]->value + part->entries[1]->value + part->entries[2]->value +
                  part->entries[3]->value;
  return Trunc(sum * 0.25f);
}

}  // namespace

i32 FormatStatLine02::Body(i64 row, i32 slot, Ptr<PartRecord> record, Ptr<char> text) {
  constexpr u32 k114 = 0x24BD88, k116 = 0x24BD94, k128 = 0x24BDA0, k130And132 = 0x24BDBC,
                k136 = 0x24BDE0, kCombined = 0x24BE10, kEnd = 0x24BE60;
  if (static_cast<u64>(row) >= 7) return 1;
  const u32 line = StatLine02Rows[static_cast<i32>(row)];
  const Ptr<StatKind1Record> part = SlotRecord<StatKind1Record>(kKind1Pair, slot);
  switch (line) {
    case k114: PrintStat(text, record->stat114); return 1;
    case k116: PrintStat(text, record->stat116); return 1;
    case k128: PrintStat(text, record->stat128); return 1;
    case k130And132: PrintStat(text, record->stat132 + record->stat130); return 1;
    case k136: PrintStat(text, part->stat136); return 1;
    case kCombined: {
      const i32 sum = part->stat146 + part->stat142;
      PrintStat(text, Trunc(ToFloat(sum) * StatLine02Factor));
      return 1;
    }
    case kEnd: return 0;
    default: return Self.JumpTo(line, static_cast<i64>(line), slot, record, text);
  }
}

i32 FormatStatLineB02::Body(i64 row, i32 slot, Ptr<PartRecord> record, Ptr<char> text) {
  constexpr u32 kName = 0x24F160, k114 = 0x24F194, k116 = 0x24F1A0, k128 = 0x24F1AC,
                k130 = 0x24F1B8, k132 = 0x24F1C4, k136 = 0x24F1D0, k161 = 0x24F200, k162 = 0x24F230,
                k140 = 0x24F260, k142 = 0x24F290, k144 = 0x24F2C0, k174 = 0x24F2F0, k156 = 0x24F320,
                k134 = 0x24F350, kEnd = 0x24F36C;
  if (static_cast<u64>(row) >= 16) return 1;
  const u32 line = StatLineB02Rows[static_cast<i32>(row)];
  const Ptr<StatKind1Record> part = SlotRecord<StatKind1Record>(kKind1Pair, slot);
  switch (line) {
    case kName: CopyGroupText(text, kNameGroup, record->name_offset); return 1;
    case k114: PrintStat(text, record->stat114); return 1;
    case k116: PrintStat(text, record->stat116); return 1;
    case k128: PrintStat(text, record->stat128); return 1;
    case k130: PrintStat(text, record->stat130); return 1;
    case k132: PrintStat(text, record->stat132); return 1;
    case k136: PrintStat(text, part->stat136); return 1;
    case k161: PrintStat(text, part->stat161); return 1;
    case k162: PrintStat(text, part->stat162); return 1;
    case k140: PrintStat(text, part->stat140); return 1;
    case k142: PrintStat(text, part->stat142); return 1;
    case k144: PrintStat(text, part->stat144); return 1;
    case k174: PrintStat(text, part->stat174); return 1;
    case k156: PrintStat(text, part->stat156); return 1;
    case k134: PrintStat(text, record->stat134); return 1;
    case kEnd: return 0;
    default: return Self.JumpTo(line, static_cast<i64>(line), slot, record, text);
  }
}

i32 FormatStatLine03::Body(i64 row, i32 slot, Ptr<PartRecord> record, Ptr<char> text) {
  constexpr u32 k114 = 0x24BEA8, k116 = 0x24BEB4, k128 = 0x24BEC0, k130And132 = 0x24BEDC,
                k138 = 0x24BF00, kCombined = 0x24BF30, kEnd = 0x24BF6C;
  if (static_cast<u64>(row) >= 7) return 1;
  const u32 line = StatLine03Rows[static_cast<i32>(row)];
  const Ptr<StatKind2Record> part = SlotRecord<StatKind2Record>(kKind2Pair, slot);
  switch (line) {
    case k114: PrintStat(text, record->stat114); return 1;
    case k116: PrintStat(text, record->stat116); return 1;
    case k128: PrintStat(text, record->stat128); return 1;
    case k130And132: PrintStat(text, record->stat132 + record->stat130); return 1;
    case k138: PrintStat(text, part->stat138); return 1;
    case kCombined: PrintStat(text, (part->stat144 << 2) + part->stat142); return 1;
    case kEnd: return 0;
    default: return Self.JumpTo(line, static_cast<i64>(line), slot, record, text);
  }
}

i32 FormatStatLineB03::Body(i64 row, i32 slot, Ptr<PartRecord> record, Ptr<char> text) {
  constexpr u32 kName = 0x24F3D0, k114 = 0x24F3F8, k116 = 0x24F404, k128 = 0x24F410,
                k130 = 0x24F41C, k132 = 0x24F428, kFlag = 0x24F434, k138 = 0x24F480,
                k142 = 0x24F4B0, k144 = 0x24F4E0, k134 = 0x24F510, kEnd = 0x24F52C;
  if (static_cast<u64>(row) >= 12) return 1;
  const u32 line = StatLineB03Rows[static_cast<i32>(row)];
  const Ptr<StatKind2Record> part = SlotRecord<StatKind2Record>(kKind2Pair, slot);
  switch (line) {
    case kName: CopyGroupText(text, kNameGroup, record->name_offset); return 1;
    case k114: PrintStat(text, record->stat114); return 1;
    case k116: PrintStat(text, record->stat116); return 1;
    case k128: PrintStat(text, record->stat128); return 1;
    case k130: PrintStat(text, record->stat130); return 1;
    case k132: PrintStat(text, record->stat132); return 1;
    case kFlag: CopyGroupText(text, kFlagGroup, part->flags137 & 1); return 1;
    case k138: PrintStat(text, part->stat138); return 1;
    case k142: PrintStat(text, part->stat142); return 1;
    case k144: PrintStat(text, part->stat144); return 1;
    case k134: PrintStat(text, record->stat134); return 1;
    case kEnd: return 0;
    default: return Self.JumpTo(line, static_cast<i64>(line), slot, record, text);
  }
}

i32 FormatStatLine04::Body(i64 row, i32 slot, Ptr<PartRecord> record, Ptr<char> text) {
  constexpr u32 k114 = 0x24BFC0, k116 = 0x24BFCC, k128 = 0x24BFD8, kSpec26 = 0x24BFF4,
                kSpec4 = 0x24C034, kSpecFlag = 0x24C074, kEnd = 0x24C0FC;
  if (static_cast<u64>(row) >= 7) return 1;
  const u32 line = StatLine04Rows[static_cast<i32>(row)];
  switch (line) {
    case k114: PrintStat(text, record->stat114); return 1;
    case k116: PrintStat(text, record->stat116); return 1;
    case k128: PrintStat(text, record->stat128); return 1;
    case kSpec26: PrintStat(text, Kind2Spec(slot)->stat26); return 1;
    case kSpec4: PrintStat(text, Kind2Spec(slot)->stat4); return 1;
    case kSpecFlag: CopySpecFlagText(text, Kind2Spec(slot)); return 1;
    case kEnd: return 0;
    default: return Self.JumpTo(line, static_cast<i64>(line), slot, record, text);
  }
}

i32 FormatStatLineB04::Body(i64 row, i32 slot, Ptr<PartRecord> record, Ptr<char> text) {
  constexpr u32 kName = 0x24F594, k114 = 0x24F5BC, k116 = 0x24F5C8, k128 = 0x24F5D4,
                kSpecText = 0x24F5E0, kSpec26 = 0x24F610, kSpec4 = 0x24F650, kSpecFlag = 0x24F690,
                kFlaggedSpec6 = 0x24F704, kSpec28 = 0x24F748, kDefinition = 0x24F788,
                kSpec10 = 0x24F7D4, kSpec16 = 0x24F814, kUnflaggedSpec6 = 0x24F854,
                kFlag = 0x24F8EC, k134 = 0x24F93C, kEnd = 0x24F958;
  if (static_cast<u64>(row) >= 17) return 1;
  const u32 line = StatLineB04Rows[static_cast<i32>(row)];
  switch (line) {
    case kName: CopyGroupText(text, kNameGroup, record->name_offset); return 1;
    case k114: PrintStat(text, record->stat114); return 1;
    case k116: PrintStat(text, record->stat116); return 1;
    case k128: PrintStat(text, record->stat128); return 1;
    case kSpecText: CopyGroupText(text, kSpecGroup, Kind2Spec(slot)->text8); return 1;
    case kSpec26: PrintStat(text, Kind2Spec(slot)->stat26); return 1;
    case kSpec4: PrintStat(text, Kind2Spec(slot)->stat4); return 1;
    case kSpecFlag: CopySpecFlagText(text, Kind2Spec(slot)); return 1;
    case kFlaggedSpec6: PrintSpec6IfFlag(text, Kind2Spec(slot), true); return 1;
    case kSpec28: PrintStat(text, Kind2Spec(slot)->stat28); return 1;
    case kDefinition: PrintDefinitionNumber(text, Kind2Spec(slot)); return 1;
    case kSpec10: PrintStat(text, Kind2Spec(slot)->stat10); return 1;
    case kSpec16: PrintStat(text, Kind2Spec(slot)->stat16); return 1;
    case kUnflaggedSpec6: PrintSpec6IfFlag(text, Kind2Spec(slot), false); return 1;
    case kFlag: {
      const i32 bit = SlotRecord<StatKind2Record>(kKind2Pair, slot)->flags137 & 1;
      CopyGroupText(text, kFlagGroup, bit);
      return 1;
    }
    case k134: PrintStat(text, record->stat134); return 1;
    case kEnd: return 0;
    default: return Self.JumpTo(line, static_cast<i64>(line), slot, record, text);
  }
}

i32 FormatStatLine05::Body(i64 row, i32 slot, Ptr<PartRecord> record, Ptr<char> text) {
  constexpr u32 k114 = 0x24C14C, k116 = 0x24C158, k128 = 0x24C164, k166 = 0x24C180,
                kFloat = 0x24C1B0, kRate = 0x24C1E8, kEnd = 0x24C230;
  if (static_cast<u64>(row) >= 7) return 1;
  const u32 line = StatLine05Rows[static_cast<i32>(row)];
  const Ptr<StatKind2Record> part = SlotRecord<StatKind2Record>(kKind2Pair, slot);
  switch (line) {
    case k114: PrintStat(text, record->stat114); return 1;
    case k116: PrintStat(text, record->stat116); return 1;
    case k128: PrintStat(text, record->stat128); return 1;
    case k166: PrintStat(text, part->stat166); return 1;
    case kFloat: PrintStat(text, Trunc(part->stat188)); return 1;
    case kRate: PrintStat(text, QuotientOrZero(kKind2RateA, part->stat158)); return 1;
    case kEnd: return 0;
    default: return Self.JumpTo(line, static_cast<i64>(line), slot, record, text);
  }
}

// Panel B prints the divisor of panel A's rate itself.
i32 FormatStatLineB05::Body(i64 row, i32 slot, Ptr<PartRecord> record, Ptr<char> text) {
  constexpr u32 kName = 0x24F9B8, k114 = 0x24F9E0, k116 = 0x24F9EC, k128 = 0x24F9F8,
                k166 = 0x24FA04, kFloat = 0x24FA34, k158 = 0x24FA6C, k160 = 0x24FA9C,
                kFlag = 0x24FACC, k138 = 0x24FB18, k142 = 0x24FB48, k134 = 0x24FB78,
                kEnd = 0x24FB94;
  if (static_cast<u64>(row) >= 14) return 1;
  const u32 line = StatLineB05Rows[static_cast<i32>(row)];
  const Ptr<StatKind2Record> part = SlotRecord<StatKind2Record>(kKind2Pair, slot);
  switch (line) {
    case kName: CopyGroupText(text, kNameGroup, record->name_offset); return 1;
    case k114: PrintStat(text, record->stat114); return 1;
    case k116: PrintStat(text, record->stat116); return 1;
    case k128: PrintStat(text, record->stat128); return 1;
    case k166: PrintStat(text, part->stat166); return 1;
    case kFloat: PrintStat(text, Trunc(part->stat188)); return 1;
    case k158: PrintStat(text, part->stat158); return 1;
    case k160: PrintStat(text, part->stat160); return 1;
    case kFlag: CopyGroupText(text, kFlagGroup, part->flags137 & 1); return 1;
    case k138: PrintStat(text, part->stat138); return 1;
    case k142: PrintStat(text, part->stat142); return 1;
    case k134: PrintStat(text, record->stat134); return 1;
    case kEnd: return 0;
    default: return Self.JumpTo(line, static_cast<i64>(line), slot, record, text);
  }
}

i32 FormatStatLine06::Body(i64 row, i32 slot, Ptr<PartRecord> record, Ptr<char> text) {
  constexpr u32 k114 = 0x24BAB8, k116 = 0x24BAC4, k128 = 0x24BAD0, k130And132 = 0x24BAEC,
                k138 = 0x24BB10, k140And158 = 0x24BB40, kEnd = 0x24BB78;
  if (static_cast<u64>(row) >= 7) return 1;
  const u32 line = StatLine06Rows[static_cast<i32>(row)];
  const Ptr<StatKind3Record> part = SlotRecord<StatKind3Record>(kKind3Pair, slot);
  switch (line) {
    case k114: PrintStat(text, record->stat114); return 1;
    case k116: PrintStat(text, record->stat116); return 1;
    case k128: PrintStat(text, record->stat128); return 1;
    case k130And132: PrintStat(text, record->stat132 + record->stat130); return 1;
    case k138: PrintStat(text, part->stat138); return 1;
    case k140And158: PrintStat(text, part->stat158 + part->stat140); return 1;
    case kEnd: return 0;
    default: return Self.JumpTo(line, static_cast<i64>(line), slot, record, text);
  }
}

i32 FormatStatLineB06::Body(i64 row, i32 slot, Ptr<PartRecord> record, Ptr<char> text) {
  constexpr u32 kName = 0x24EAA0, k114 = 0x24EAC8, k116 = 0x24EAD4, k128 = 0x24EAE0,
                k130 = 0x24EAEC, k132 = 0x24EAF8, k138 = 0x24EB04, k140 = 0x24EB34, k144 = 0x24EB64,
                k146 = 0x24EB94, k158 = 0x24EBC4, k150 = 0x24EBF8, kType = 0x24EC28,
                k142 = 0x24EC7C, k134 = 0x24ECAC, kEnd = 0x24ECC8;
  if (static_cast<u64>(row) >= 16) return 1;
  const u32 line = StatLineB06Rows[static_cast<i32>(row)];
  const Ptr<StatKind3Record> part = SlotRecord<StatKind3Record>(kKind3Pair, slot);
  switch (line) {
    case kName: CopyGroupText(text, kNameGroup, record->name_offset); return 1;
    case k114: PrintStat(text, record->stat114); return 1;
    case k116: PrintStat(text, record->stat116); return 1;
    case k128: PrintStat(text, record->stat128); return 1;
    case k130: PrintStat(text, record->stat130); return 1;
    case k132: PrintStat(text, record->stat132); return 1;
    case k138: PrintStat(text, part->stat138); return 1;
    case k140: PrintStat(text, part->stat140); return 1;
    case k144: PrintStat(text, part->stat144); return 1;
    case k146: PrintStat(text, part->stat146); return 1;
    case k158: PrintStat(text, part->stat158 << 2); return 1;
    case k150: PrintStat(text, part->stat150); return 1;
    case kType: {
      // The first text for types 3 and 4, the second for any other.
      const u8 type = part->type_code;
      CopyGroupText(text, kFlagGroup, static_cast<u64>(type) - 3 < 2 ? 0 : 1);
      return 1;
    }
    case k142: PrintStat(text, part->stat142); return 1;
    case k134: PrintStat(text, record->stat134); return 1;
    case kEnd: return 0;
    default: return Self.JumpTo(line, static_cast<i64>(line), slot, record, text);
  }
}

i32 FormatStatLine07::Body(i64 row, i32 slot, Ptr<PartRecord> record, Ptr<char> text) {
  constexpr u32 k114 = 0x24B9E4, k116 = 0x24B9F0, k128 = 0x24BA0C, k130 = 0x24BA3C, kEnd = 0x24BA6C;
  if (static_cast<u64>(row) >= 5) return 1;
  const u32 line = StatLine07Rows[static_cast<i32>(row)];
  const Ptr<StatKind4Record> part = SlotRecord<StatKind4Record>(kKind4Pair, slot);
  switch (line) {
    case k114: PrintStat(text, record->stat114); return 1;
    case k116: PrintStat(text, record->stat116); return 1;
    case k128: PrintStat(text, part->stat128); return 1;
    case k130: PrintStat(text, part->stat130); return 1;
    case kEnd: return 0;
    default: return Self.JumpTo(line, static_cast<i64>(line), slot, record, text);
  }
}

i32 FormatStatLineB07::Body(i64 row, i32 slot, Ptr<PartRecord> record, Ptr<char> text) {
  constexpr u32 kName = 0x24E934, k114 = 0x24E968, k116 = 0x24E974, k128 = 0x24E990,
                k130 = 0x24E9C0, kRate = 0x24E9F0, kEnd = 0x24EA38;
  if (static_cast<u64>(row) >= 7) return 1;
  const u32 line = StatLineB07Rows[static_cast<i32>(row)];
  const Ptr<StatKind4Record> part = SlotRecord<StatKind4Record>(kKind4Pair, slot);
  switch (line) {
    case kName: CopyGroupText(text, kNameGroup, record->name_offset); return 1;
    case k114: PrintStat(text, record->stat114); return 1;
    case k116: PrintStat(text, record->stat116); return 1;
    case k128: PrintStat(text, part->stat128); return 1;
    case k130: PrintStat(text, part->stat130); return 1;
    case kRate: PrintStat(text, QuotientOrZero(kKind4Rate, part->stat130)); return 1;
    case kEnd: return 0;
    default: return Self.JumpTo(line, static_cast<i64>(line), slot, record, text);
  }
}

i32 FormatStatLine08::Body(i64 row, i32 slot, Ptr<PartRecord> record, Ptr<char> text) {
  constexpr u32 k114 = 0x24B804, k116 = 0x24B810, k130 = 0x24B82C, kMean = 0x24B85C,
                kText = 0x24B8B8, kWeighted = 0x24B900, kEnd = 0x24B998;
  if (static_cast<u64>(row) >= 7) return 1;
  const u32 line = StatLine08Rows[static_cast<i32>(row)];
  const Ptr<StatKind5Record> part = SlotRecord<StatKind5Record>(kKind5Pair, slot);
  switch (line) {
    case k114: PrintStat(text, record->stat114); return 1;
    case k116: PrintStat(text, record->stat116); return 1;
    case k130: PrintStat(text, part->stat130); return 1;
    case kMean: PrintStat(text, HalfwordMean(part)); return 1;
    case kText: CopyGroupText(text, kKind5GroupA, part->text128); return 1;
    case kWeighted: PrintStat(text, WeightedSum(part)); return 1;
    case kEnd: return 0;
    default: return Self.JumpTo(line, static_cast<i64>(line), slot, record, text);
  }
}

i32 FormatStatLineB08::Body(i64 row, i32 slot, Ptr<PartRecord> record, Ptr<char> text) {
  constexpr u32 kName = 0x24E5F4, k114 = 0x24E61C, k116 = 0x24E628, k130 = 0x24E644,
                kMean = 0x24E674, kFlagText = 0x24E6D0, kText = 0x24E72C, kFloatMean = 0x24E774,
                kWeighted = 0x24E7DC, k132 = 0x24E874, k131 = 0x24E8A4, kEnd = 0x24E8D4;
  if (static_cast<u64>(row) >= 12) return 1;
  const u32 line = StatLineB08Rows[static_cast<i32>(row)];
  const Ptr<StatKind5Record> part = SlotRecord<StatKind5Record>(kKind5Pair, slot);
  switch (line) {
    case kName: CopyGroupText(text, kNameGroup, record->name_offset); return 1;
    case k114: PrintStat(text, record->stat114); return 1;
    case k116: PrintStat(text, record->stat116); return 1;
    case k130: PrintStat(text, part->stat130); return 1;
    case kMean: PrintStat(text, HalfwordMean(part)); return 1;
    case kFlagText: {
      const bool flagged = (part->flags129 & 0xF0) != 0;
      PrintStatText(text, flagged ? Ptr<char>(StatLineFlaggedText) : StatLineUnflaggedText);
      return 1;
    }
    case kText: CopyGroupText(text, kKind5GroupB, part->text128); return 1;
    case kFloatMean: PrintStat(text, FloatMean(part)); return 1;
    case kWeighted: PrintStat(text, WeightedSum(part)); return 1;
    case k132: PrintStat(text, part->stat132); return 1;
    case k131: PrintStat(text, part->stat131); return 1;
    case kEnd: return 0;
    default: return Self.JumpTo(line, static_cast<i64>(line), slot, record, text);
  }
}

}  // namespace lifted
