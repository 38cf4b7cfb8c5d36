// The stat lists of part kinds 9 to 13 that the other lists leave: lists 14 and 15 of kind 9, 16
// and 17 of the kind-10 or kind-11 pair that the panel passes, 24 of kind 12, 25 and panel B's 26
// of kind 13. The subject's own halfwords are read through the record given; the rest through
// the record of the slot, and the spec entry that it names.
#include "lifted/menu/text/routines.h"
#include "lifted/menu/text/stat_line_rows.h"

namespace lifted {
namespace {

constexpr i32 kNameGroup = 9, kItemGroup = 7, kBitGroup = 13, kItemTextGroup = 14, kSpecGroup = 15;

struct StatKind9Record : Record {
  SIZE(160);
  FIELD(0x82, stat130, u16);
  FIELD(0x84, stat132, u16);
  FIELD(0x88, item, u16);  // of the item texts
  FIELD(0x8C, stat140, u8);
};
constexpr u32 kKind9Pair = 0x48FD48;

struct StatKind12Record : Record {
  SIZE(144);
  FIELD(0x82, item, u16);  // of the item texts
  FIELD(0x84, spec, u16);
};
constexpr u32 kKind12Pair = 0x490108;

struct StatKind13Record : Record {
  SIZE(176);
  FIELD(0x82, stat130, u16);  // also the divisor of the rate
  FIELD(0x84, stat132, u16);
  FIELD(0x8A, stat138, u16);
  FIELD(0x8C, stat140, u16);
  FIELD(0xA0, stat160, u16);
  FIELD(0xA2, stat162, u16);
  FIELD(0xA6, stat166, i16);
  FIELD(0xA8, stat168, i16);
  FIELD(0xAC, stat172, F32);
};
constexpr u32 kKind13Pair = 0x490228;

GLOBAL(0x4D8D84, StatLine17Factor, F32);
GLOBAL(0x4CF0B0, StatLine14Rows, u32[5]);
GLOBAL(0x4CF3E0, StatLineB14Rows, u32[8]);
GLOBAL(0x4CF3C0, StatLineB15Rows, u32[7]);
GLOBAL(0x4CF090, StatLine16Rows, u32[7]);
GLOBAL(0x4CF340, StatLineB16Rows, u32[16]);
GLOBAL(0x4CF070, StatLine17Rows, u32[5]);
GLOBAL(0x4CF310, StatLineB17Rows, u32[10]);
GLOBAL(0x4CF050, StatLine24Rows, u32[7]);
GLOBAL(0x4CF2D0, StatLineB24Rows, u32[16]);
GLOBAL(0x4CF030, StatLine25Rows, u32[6]);
GLOBAL(0x4CF2A0, StatLineB25Rows, u32[11]);
GLOBAL(0x4CF270, StatLineB26Rows, u32[11]);

constexpr i32 kKind13Rate = 384120;
constexpr i32 kKind13GroupText = 16;  // of group 7, in list 25
constexpr i32 kKind13FixedText = 15;  // of group 7, in list 26
constexpr u8 kBit01 = 0x01, kBit04 = 0x04, kBit08 = 0x08;

Ptr<StatKind9Record> Kind9(i32 slot) { return SlotRecord<StatKind9Record>(kKind9Pair, slot); }
Ptr<StatKind12Record> Kind12(i32 slot) { return SlotRecord<StatKind12Record>(kKind12Pair, slot); }
Ptr<StatKind13Record> Kind13(i32 slot) { return SlotRecord<StatKind13Record>(kKind13Pair, slot); }
Ptr<StatSpecRecord> ItemSpec(Ptr<u8> pair, i32 slot) {
  return SpecEntry(PairItem(pair, slot)->stat132);
}
Ptr<StatSpecRecord> Kind12Spec(i32 slot) { return SpecEntry(Kind12(slot)->spec); }

// The first text of group 13 for a clear bit of the item's flags, the second for a set one.
void CopyBitText(Ptr<char> text, Ptr<PartRecord> item, i32 shift) {
  const i32 bit = item->flags156 >> shift & 1;
  CopyGroupText(text, kBitGroup, bit);
}

// Half the sum of two halfwords, through a float.
i32 HalfSum(Ptr<StatKind13Record> part) {
  const i32 sum = part->stat168 + part->stat166;
  return Trunc(ToFloat(sum) * 0.5f);
}

}  // namespace

i32 FormatStatLine14::Body(i64 row, i32 slot, Ptr<PartRecord> record, Ptr<char> text) {
  constexpr u32 k114 = 0x24AF1C, k116 = 0x24AF28, k130 = 0x24AF44, k132 = 0x24AF74, kEnd = 0x24AFA4;
  if (static_cast<u64>(row) >= 5) return 1;
  const u32 line = StatLine14Rows[static_cast<i32>(row)];
  switch (line) {
    case k114: PrintStat(text, record->stat114); return 1;
    case k116: PrintStat(text, record->stat116); return 1;
    case k130: PrintStat(text, Kind9(slot)->stat130); return 1;
    case k132: PrintStat(text, Kind9(slot)->stat132); return 1;
    case kEnd: return 0;
    default: return Self.JumpTo(line, static_cast<i64>(line), slot, record, text);
  }
}

i32 FormatStatLineB14::Body(i64 row, i32 slot, Ptr<PartRecord> record, Ptr<char> text) {
  constexpr u32 kName = 0x24D59C, kItem = 0x24D5C4, k114 = 0x24D60C, k116 = 0x24D618,
                k130 = 0x24D634, k132 = 0x24D664, k140 = 0x24D694, kEnd = 0x24D6C4;
  if (static_cast<u64>(row) >= 8) return 1;
  const u32 line = StatLineB14Rows[static_cast<i32>(row)];
  switch (line) {
    case kName: CopyGroupText(text, kNameGroup, record->name_offset); return 1;
    case kItem: CopyGroupText(text, kItemGroup, Kind9(slot)->item); return 1;
    case k114: PrintStat(text, record->stat114); return 1;
    case k116: PrintStat(text, record->stat116); return 1;
    case k130: PrintStat(text, Kind9(slot)->stat130); return 1;
    case k132: PrintStat(text, Kind9(slot)->stat132); return 1;
    case k140: PrintStat(text, Kind9(slot)->stat140); return 1;
    case kEnd: return 0;
    default: return Self.JumpTo(line, static_cast<i64>(line), slot, record, text);
  }
}

// No table: three rows and the end, any other row goes on without a row.
i32 FormatStatLine15::Body(i64 row, i32 slot, Ptr<PartRecord> record, Ptr<char> text) {
  if (row == 0) {
    PrintStat(text, record->stat114);
    return 1;
  }
  if (row == 1) {
    PrintStat(text, record->stat116);
    return 1;
  }
  if (row == 2) {
    const Ptr<StatKind9Record> part = Kind9(slot);
    PrintStat(text, part->stat130 + part->stat132);
    return 1;
  }
  return row == 3 ? 0 : 1;
}

i32 FormatStatLineB15::Body(i64 row, i32 slot, Ptr<PartRecord> record, Ptr<char> text) {
  constexpr u32 kName = 0x24D43C, kItem = 0x24D464, k114 = 0x24D4AC, k116 = 0x24D4B8,
                k130 = 0x24D4D4, k132 = 0x24D504, kEnd = 0x24D534;
  if (static_cast<u64>(row) >= 7) return 1;
  const u32 line = StatLineB15Rows[static_cast<i32>(row)];
  switch (line) {
    case kName: CopyGroupText(text, kNameGroup, record->name_offset); return 1;
    case kItem: CopyGroupText(text, kItemGroup, Kind9(slot)->item); return 1;
    case k114: PrintStat(text, record->stat114); return 1;
    case k116: PrintStat(text, record->stat116); return 1;
    case k130: PrintStat(text, Kind9(slot)->stat130); return 1;
    case k132: PrintStat(text, Kind9(slot)->stat132); return 1;
    case kEnd: return 0;
    default: return Self.JumpTo(line, static_cast<i64>(line), slot, record, text);
  }
}

// Panel A tests the spec entry's flag without looking at its address.
i32 FormatStatLine16::Body(i64 row, i32 slot, Ptr<PartRecord> record, Ptr<char> text,
                           Ptr<u8> pair) {
  constexpr u32 k114 = 0x24AC9C, k116 = 0x24ACA8, kSpec26 = 0x24ACC4, kSpec4 = 0x24ACF8,
                kSpecFlag = 0x24AD2C, kDefinition = 0x24AD9C, kEnd = 0x24ADDC;
  if (static_cast<u64>(row) >= 7) return 1;
  const u32 line = StatLine16Rows[static_cast<i32>(row)];
  switch (line) {
    case k114: PrintStat(text, record->stat114); return 1;
    case k116: PrintStat(text, record->stat116); return 1;
    case kSpec26: PrintStat(text, ItemSpec(pair, slot)->stat26); return 1;
    case kSpec4: PrintStat(text, ItemSpec(pair, slot)->stat4); return 1;
    case kSpecFlag: {
      const bool flag = (ItemSpec(pair, slot)->flags & kSpecFlagBit) != 0;
      CopyGroup16Text(text, flag);
      return 1;
    }
    case kDefinition: PrintDefinitionNumber(text, ItemSpec(pair, slot)); return 1;
    case kEnd: return 0;
    default: return Self.JumpTo(line, static_cast<i64>(line), slot, record, text, pair);
  }
}

i32 FormatStatLineB16::Body(i64 row, i32 slot, Ptr<PartRecord> record, Ptr<char> text,
                            Ptr<u8> pair) {
  constexpr u32 kName = 0x24CD9C, kItem = 0x24CDC4, k114 = 0x24CDF8, k116 = 0x24CE04,
                kSpecText = 0x24CE10, kSpec26 = 0x24CE50, kSpec4 = 0x24CE88, kSpecFlag = 0x24CEC0,
                kFlaggedSpec6 = 0x24CF40, kSpec28 = 0x24CF8C, kDefinition = 0x24CFC4,
                kSpec10 = 0x24D008, kUnflaggedSpec6 = 0x24D040, kSpec16 = 0x24D0AC,
                kSpec17 = 0x24D0E4, kEnd = 0x24D144;
  if (static_cast<u64>(row) >= 16) return 1;
  const u32 line = StatLineB16Rows[static_cast<i32>(row)];
  switch (line) {
    case kName: CopyGroupText(text, kNameGroup, record->name_offset); return 1;
    case kItem: CopyGroupText(text, kItemGroup, PairItem(pair, slot)->stat130); return 1;
    case k114: PrintStat(text, record->stat114); return 1;
    case k116: PrintStat(text, record->stat116); return 1;
    case kSpecText: CopyGroupText(text, kSpecGroup, ItemSpec(pair, slot)->text8); return 1;
    case kSpec26: PrintStat(text, ItemSpec(pair, slot)->stat26); return 1;
    case kSpec4: PrintStat(text, ItemSpec(pair, slot)->stat4); return 1;
    case kSpecFlag: CopySpecFlagText(text, ItemSpec(pair, slot)); return 1;
    case kFlaggedSpec6: PrintSpec6IfFlag(text, ItemSpec(pair, slot), true); return 1;
    case kSpec28: PrintStat(text, ItemSpec(pair, slot)->stat28); return 1;
    case kDefinition: PrintDefinitionNumber(text, ItemSpec(pair, slot)); return 1;
    case kSpec10: PrintStat(text, ItemSpec(pair, slot)->stat10); return 1;
    case kUnflaggedSpec6: PrintSpec6IfFlag(text, ItemSpec(pair, slot), false); return 1;
    case kSpec16: PrintStat(text, ItemSpec(pair, slot)->stat16); return 1;
    case kSpec17: PrintUnlessZero(text, ItemSpec(pair, slot)->stat17); return 1;
    case kEnd: return 0;
    default: return Self.JumpTo(line, static_cast<i64>(line), slot, record, text, pair);
  }
}

i32 FormatStatLine17::Body(i64 row, i32 slot, Ptr<PartRecord> record, Ptr<char> text,
                           Ptr<u8> pair) {
  constexpr u32 k114 = 0x24AB88, k116 = 0x24AB94, kFlagSum = 0x24ABA0, kScaled = 0x24AC0C,
                kEnd = 0x24AC44;
  if (static_cast<u64>(row) >= 5) return 1;
  const u32 line = StatLine17Rows[static_cast<i32>(row)];
  switch (line) {
    case k114: PrintStat(text, record->stat114); return 1;
    case k116: PrintStat(text, record->stat116); return 1;
    case kFlagSum: {
      // 100 for each of three flag bits that is set, 10 for each that is clear; the byte is
      // read once for the first two bits and again for the third.
      const Ptr<PartRecord> item = PairItem(pair, slot);
      const u8 flags = item->flags156;
      i32 sum = (flags & kBit01) != 0 ? 100 : 10;
      sum += (flags & kBit04) != 0 ? 100 : 10;
      sum += (item->flags156 & kBit08) != 0 ? 100 : 10;
      PrintStat(text, sum);
      return 1;
    }
    case kScaled:
      PrintStat(text, Trunc(PairItem(pair, slot)->stat144f * StatLine17Factor));
      return 1;
    case kEnd: return 0;
    default: return Self.JumpTo(line, static_cast<i64>(line), slot, record, text, pair);
  }
}

i32 FormatStatLineB17::Body(i64 row, i32 slot, Ptr<PartRecord> record, Ptr<char> text,
                            Ptr<u8> pair) {
  constexpr u32 kName = 0x24CBBC, kItem = 0x24CBE4, k114 = 0x24CC18, k116 = 0x24CC24,
                kBit10 = 0x24CC40, kBit04 = 0x24CC5C, kFloat = 0x24CC78, kItemText = 0x24CCA8,
                kBit08 = 0x24CCDC, kEnd = 0x24CD24;
  if (static_cast<u64>(row) >= 10) return 1;
  const u32 line = StatLineB17Rows[static_cast<i32>(row)];
  switch (line) {
    case kName: CopyGroupText(text, kNameGroup, record->name_offset); return 1;
    case kItem: CopyGroupText(text, kItemGroup, PairItem(pair, slot)->stat130); return 1;
    case k114: PrintStat(text, record->stat114); return 1;
    case k116: PrintStat(text, record->stat116); return 1;
    case kBit10: CopyBitText(text, PairItem(pair, slot), 4); return 1;
    case kBit04: CopyBitText(text, PairItem(pair, slot), 2); return 1;
    case kFloat: PrintStat(text, Trunc(PairItem(pair, slot)->stat144f)); return 1;
    case kItemText: CopyGroupText(text, kItemTextGroup, PairItem(pair, slot)->text157); return 1;
    case kBit08: CopyBitText(text, PairItem(pair, slot), 3); return 1;
    case kEnd: return 0;
    default: return Self.JumpTo(line, static_cast<i64>(line), slot, record, text, pair);
  }
}

i32 FormatStatLine24::Body(i64 row, i32 slot, Ptr<PartRecord> record, Ptr<char> text) {
  constexpr u32 k114 = 0x24A9B8, k116 = 0x24A9C4, kSpec26 = 0x24A9E0, kSpec4 = 0x24AA20,
                kSpecFlag = 0x24AA60, kDefinition = 0x24AAE8, kEnd = 0x24AB34;
  if (static_cast<u64>(row) >= 7) return 1;
  const u32 line = StatLine24Rows[static_cast<i32>(row)];
  switch (line) {
    case k114: PrintStat(text, record->stat114); return 1;
    case k116: PrintStat(text, record->stat116); return 1;
    case kSpec26: PrintStat(text, Kind12Spec(slot)->stat26); return 1;
    case kSpec4: PrintStat(text, Kind12Spec(slot)->stat4); return 1;
    case kSpecFlag: CopySpecFlagText(text, Kind12Spec(slot)); return 1;
    case kDefinition: PrintDefinitionNumber(text, Kind12Spec(slot)); return 1;
    case kEnd: return 0;
    default: return Self.JumpTo(line, static_cast<i64>(line), slot, record, text);
  }
}

i32 FormatStatLineB24::Body(i64 row, i32 slot, Ptr<PartRecord> record, Ptr<char> text) {
  constexpr u32 kName = 0x24C73C, kItem = 0x24C764, k114 = 0x24C7A0, k116 = 0x24C7AC,
                kSpecText = 0x24C7B8, kSpec26 = 0x24C800, kSpec4 = 0x24C840, kSpecFlag = 0x24C880,
                kFlaggedSpec6 = 0x24C908, kSpec28 = 0x24C95C, kDefinition = 0x24C99C,
                kSpec10 = 0x24C9E8, kUnflaggedSpec6 = 0x24CA28, kSpec16 = 0x24CAA4,
                kSpec17 = 0x24CAE4, kEnd = 0x24CB4C;
  if (static_cast<u64>(row) >= 16) return 1;
  const u32 line = StatLineB24Rows[static_cast<i32>(row)];
  switch (line) {
    case kName: CopyGroupText(text, kNameGroup, record->name_offset); return 1;
    case kItem: CopyGroupText(text, kItemGroup, Kind12(slot)->item); return 1;
    case k114: PrintStat(text, record->stat114); return 1;
    case k116: PrintStat(text, record->stat116); return 1;
    case kSpecText: {
      const u8 offset = Kind12Spec(slot)->text8;  // read before the text's group is found
      CopyGroupText(text, kSpecGroup, offset);
      return 1;
    }
    case kSpec26: PrintStat(text, Kind12Spec(slot)->stat26); return 1;
    case kSpec4: PrintStat(text, Kind12Spec(slot)->stat4); return 1;
    case kSpecFlag: CopySpecFlagText(text, Kind12Spec(slot)); return 1;
    case kFlaggedSpec6: PrintSpec6IfFlag(text, Kind12Spec(slot), true); return 1;
    case kSpec28: PrintStat(text, Kind12Spec(slot)->stat28); return 1;
    case kDefinition: PrintDefinitionNumber(text, Kind12Spec(slot)); return 1;
    case kSpec10: PrintStat(text, Kind12Spec(slot)->stat10); return 1;
    case kUnflaggedSpec6: PrintSpec6IfFlag(text, Kind12Spec(slot), false); return 1;
    case kSpec16: PrintStat(text, Kind12Spec(slot)->stat16); return 1;
    case kSpec17: PrintUnlessZero(text, Kind12Spec(slot)->stat17); return 1;
    case kEnd: return 0;
    default: return Self.JumpTo(line, static_cast<i64>(line), slot, record, text);
  }
}

i32 FormatStatLine25::Body(i64 row, i32 slot, Ptr<PartRecord> record, Ptr<char> text) {
  constexpr u32 k114 = 0x24A884, k116 = 0x24A890, k160And162 = 0x24A8AC, k130 = 0x24A8E4,
                kHalfSum = 0x24A914, kEnd = 0x24A968;
  if (static_cast<u64>(row) >= 6) return 1;
  const u32 line = StatLine25Rows[static_cast<i32>(row)];
  switch (line) {
    case k114: PrintStat(text, record->stat114); return 1;
    case k116: PrintStat(text, record->stat116); return 1;
    case k160And162: {
      const Ptr<StatKind13Record> part = Kind13(slot);
      PrintStat(text, part->stat162 + part->stat160);
      return 1;
    }
    case k130: PrintStat(text, Kind13(slot)->stat130); return 1;
    case kHalfSum: PrintStat(text, HalfSum(Kind13(slot))); return 1;
    case kEnd: return 0;
    default: return Self.JumpTo(line, static_cast<i64>(line), slot, record, text);
  }
}

i32 FormatStatLineB25::Body(i64 row, i32 slot, Ptr<PartRecord> record, Ptr<char> text) {
  constexpr u32 kName = 0x24C4FC, kGroupText = 0x24C524, k114 = 0x24C550, k116 = 0x24C55C,
                k130 = 0x24C578, k132 = 0x24C5A8, k160 = 0x24C5D8, k162 = 0x24C608,
                kHalfSum = 0x24C638, kRate = 0x24C68C, kEnd = 0x24C6D4;
  if (static_cast<u64>(row) >= 11) return 1;
  const u32 line = StatLineB25Rows[static_cast<i32>(row)];
  switch (line) {
    case kName: CopyGroupText(text, kNameGroup, record->name_offset); return 1;
    case kGroupText: CopyGroupText(text, kItemGroup, kKind13GroupText); return 1;
    case k114: PrintStat(text, record->stat114); return 1;
    case k116: PrintStat(text, record->stat116); return 1;
    case k130: PrintStat(text, Kind13(slot)->stat130); return 1;
    case k132: PrintStat(text, Kind13(slot)->stat132); return 1;
    case k160: PrintStat(text, Kind13(slot)->stat160); return 1;
    case k162: PrintStat(text, Kind13(slot)->stat162); return 1;
    case kHalfSum: PrintStat(text, HalfSum(Kind13(slot))); return 1;
    case kRate: PrintStat(text, QuotientOrZero(kKind13Rate, Kind13(slot)->stat130)); return 1;
    case kEnd: return 0;
    default: return Self.JumpTo(line, static_cast<i64>(line), slot, record, text);
  }
}

i32 FormatStatLineB26::Body(i64 row, i32 slot, Ptr<PartRecord> record, Ptr<char> text) {
  constexpr u32 kName = 0x24C2E4, kFixedText = 0x24C30C, k114 = 0x24C338, k116 = 0x24C344,
                k130 = 0x24C360, k138 = 0x24C390, k140 = 0x24C3C0, k132 = 0x24C3F0,
                kFloat = 0x24C420, kRate = 0x24C458, kEnd = 0x24C4A0;
  if (static_cast<u64>(row) >= 11) return 1;
  const u32 line = StatLineB26Rows[static_cast<i32>(row)];
  switch (line) {
    case kName: CopyGroupText(text, kNameGroup, record->name_offset); return 1;
    case kFixedText: CopyGroupText(text, kItemGroup, kKind13FixedText); return 1;
    case k114: PrintStat(text, record->stat114); return 1;
    case k116: PrintStat(text, record->stat116); return 1;
    case k130: PrintStat(text, Kind13(slot)->stat130); return 1;
    case k138: PrintStat(text, Kind13(slot)->stat138); return 1;
    case k140: PrintStat(text, Kind13(slot)->stat140); return 1;
    case k132: PrintStat(text, Kind13(slot)->stat132); return 1;
    case kFloat: PrintStat(text, Trunc(Kind13(slot)->stat172)); return 1;
    case kRate: PrintStat(text, QuotientOrZero(kKind13Rate, Kind13(slot)->stat130)); return 1;
    case kEnd: return 0;
    default: return Self.JumpTo(line, static_cast<i64>(line), slot, record, text);
  }
}

}  // namespace lifted
