// The stat lists of part kinds 6 to 9: panel A's short list and panel B's long one of each. The
// subject's own halfwords are read through the record given; the rest through the record of the
// slot and the spec entry that it names.
#include "lifted/menu/text/routines.h"
#include "lifted/menu/text/stat_line_rows.h"

namespace lifted {
namespace {

constexpr i32 kNameGroup = 9, kItemGroup = 7, kSpecGroup = 15;

struct StatKind6Record : Record {
  SIZE(144);
  FIELD(0x80, stat128, u16);
  FIELD(0x82, stat130, u16);
  FIELD(0x84, stat132, u16);
  FIELD(0x86, stat134, u16);
};
constexpr u32 kKind6Pair = 0x48F9E8;

struct StatKind7Record : Record {
  SIZE(144);
  FIELD(0x80, stat128, u16);
  FIELD(0x82, stat130, u16);
};
constexpr u32 kKind7Pair = 0x48FB08;

struct StatKind8Record : Record {
  SIZE(144);
  FIELD(0x82, item, u16);  // of the item texts
  FIELD(0x84, spec, u16);
};
constexpr u32 kKind8Pair = 0x48FC28;

struct StatKind9Record : Record {
  SIZE(160);
  FIELD(0x88, item, u16);  // of the item texts
  FIELD(0x8A, spec, u16);
  FIELD(0x8C, stat140, u8);
  FIELD(0x90, stat144, i16);
};
constexpr u32 kKind9Pair = 0x48FD48;

GLOBAL(0x4CF150, StatLine09Rows, u32[6]);
GLOBAL(0x4CF4E0, StatLineB09Rows, u32[7]);
GLOBAL(0x4CF130, StatLine10Rows, u32[5]);
GLOBAL(0x4CF4C0, StatLineB10Rows, u32[6]);
GLOBAL(0x4CF110, StatLine11Rows, u32[7]);
GLOBAL(0x4CF480, StatLineB11Rows, u32[16]);
GLOBAL(0x4CF0F0, StatLine12Rows, u32[7]);
GLOBAL(0x4CF440, StatLineB12Rows, u32[15]);
GLOBAL(0x4CF0D0, StatLine13Rows, u32[7]);
GLOBAL(0x4CF400, StatLineB13Rows, u32[14]);

Ptr<StatKind8Record> Kind8(i32 slot) { return SlotRecord<StatKind8Record>(kKind8Pair, slot); }
Ptr<StatKind9Record> Kind9(i32 slot) { return SlotRecord<StatKind9Record>(kKind9Pair, slot); }
Ptr<StatSpecRecord> Kind8Spec(i32 slot) { return SpecEntry(Kind8(slot)->spec); }
Ptr<StatSpecRecord> Kind9Spec(i32 slot) { return SpecEntry(Kind9(slot)->spec); }

}  // namespace

i32 FormatStatLine09::Body(i64 row, i32 slot, Ptr<PartRecord> record, Ptr<char> text) {
  constexpr u32 k114 = 0x24B6D4, k128 = 0x24B6F0, k130 = 0x24B720, k132 = 0x24B750, k134 = 0x24B780,
                kEnd = 0x24B7B0;
  if (static_cast<u64>(row) >= 6) return 1;
  const u32 line = StatLine09Rows[static_cast<i32>(row)];
  const Ptr<StatKind6Record> part = SlotRecord<StatKind6Record>(kKind6Pair, slot);
  switch (line) {
    case k114: PrintStat(text, record->stat114); return 1;
    case k128: PrintStat(text, part->stat128); return 1;
    case k130: PrintStat(text, part->stat130); return 1;
    case k132: PrintStat(text, part->stat132); return 1;
    case k134: PrintStat(text, part->stat134); return 1;
    case kEnd: return 0;
    default: return Self.JumpTo(line, static_cast<i64>(line), slot, record, text);
  }
}

i32 FormatStatLineB09::Body(i64 row, i32 slot, Ptr<PartRecord> record, Ptr<char> text) {
  constexpr u32 kName = 0x24E47C, k114 = 0x24E4B0, k128 = 0x24E4CC, k130 = 0x24E4FC,
                k132 = 0x24E52C, k134 = 0x24E55C, kEnd = 0x24E58C;
  if (static_cast<u64>(row) >= 7) return 1;
  const u32 line = StatLineB09Rows[static_cast<i32>(row)];
  const Ptr<StatKind6Record> part = SlotRecord<StatKind6Record>(kKind6Pair, slot);
  switch (line) {
    case kName: CopyGroupText(text, kNameGroup, record->name_offset); return 1;
    case k114: PrintStat(text, record->stat114); return 1;
    case k128: PrintStat(text, part->stat128); return 1;
    case k130: PrintStat(text, part->stat130); return 1;
    case k132: PrintStat(text, part->stat132); return 1;
    case k134: PrintStat(text, part->stat134); return 1;
    case kEnd: return 0;
    default: return Self.JumpTo(line, static_cast<i64>(line), slot, record, text);
  }
}

i32 FormatStatLine10::Body(i64 row, i32 slot, Ptr<PartRecord> record, Ptr<char> text) {
  constexpr u32 k114 = 0x24B604, k116 = 0x24B610, k128 = 0x24B62C, k130 = 0x24B65C, kEnd = 0x24B68C;
  if (static_cast<u64>(row) >= 5) return 1;
  const u32 line = StatLine10Rows[static_cast<i32>(row)];
  const Ptr<StatKind7Record> part = SlotRecord<StatKind7Record>(kKind7Pair, slot);
  switch (line) {
    case k114: PrintStat(text, record->stat114); return 1;
    case k116: PrintStat(text, record->stat116); return 1;
    case k128: PrintStat(text, part->stat128); return 1;
    case k130: PrintStat(text, part->stat130); return 1;
    case kEnd: return 0;
    default: return Self.JumpTo(line, static_cast<i64>(line), slot, record, text);
  }
}

i32 FormatStatLineB10::Body(i64 row, i32 slot, Ptr<PartRecord> record, Ptr<char> text) {
  constexpr u32 kName = 0x24E364, k114 = 0x24E398, k116 = 0x24E3A4, k128 = 0x24E3C0,
                k130 = 0x24E3F0, kEnd = 0x24E420;
  if (static_cast<u64>(row) >= 6) return 1;
  const u32 line = StatLineB10Rows[static_cast<i32>(row)];
  const Ptr<StatKind7Record> part = SlotRecord<StatKind7Record>(kKind7Pair, slot);
  switch (line) {
    case kName: CopyGroupText(text, kNameGroup, record->name_offset); return 1;
    case k114: PrintStat(text, record->stat114); return 1;
    case k116: PrintStat(text, record->stat116); return 1;
    case k128: PrintStat(text, part->stat128); return 1;
    case k130: PrintStat(text, part->stat130); return 1;
    case kEnd: return 0;
    default: return Self.JumpTo(line, static_cast<i64>(line), slot, record, text);
  }
}

i32 FormatStatLine11::Body(i64 row, i32 slot, Ptr<PartRecord> record, Ptr<char> text) {
  constexpr u32 k114 = 0x24B428, k116 = 0x24B434, kSpec26 = 0x24B440, kSpec4 = 0x24B4A4,
                kSpecFlag = 0x24B4E4, kDefinition = 0x24B56C, kEnd = 0x24B5B8;
  if (static_cast<u64>(row) >= 7) return 1;
  const u32 line = StatLine11Rows[static_cast<i32>(row)];
  switch (line) {
    case k114: PrintStat(text, record->stat114); return 1;
    case k116: PrintStat(text, record->stat116); return 1;
    case kSpec26: PrintUnlessZero(text, Kind8Spec(slot)->stat26); return 1;
    case kSpec4: PrintStat(text, Kind8Spec(slot)->stat4); return 1;
    case kSpecFlag: CopySpecFlagText(text, Kind8Spec(slot)); return 1;
    case kDefinition: PrintDefinitionNumber(text, Kind8Spec(slot)); return 1;
    case kEnd: return 0;
    default: return Self.JumpTo(line, static_cast<i64>(line), slot, record, text);
  }
}

i32 FormatStatLineB11::Body(i64 row, i32 slot, Ptr<PartRecord> record, Ptr<char> text) {
  constexpr u32 kName = 0x24DEFC, kItem = 0x24DF24, k114 = 0x24DF60, k116 = 0x24DF6C,
                kSpecText = 0x24DF78, kSpec26 = 0x24DFC0, kSpec4 = 0x24DFF8, kSpecFlag = 0x24E038,
                kFlaggedSpec6 = 0x24E0C0, kSpec28 = 0x24E114, kDefinition = 0x24E154,
                kSpec10 = 0x24E1A0, kUnflaggedSpec6 = 0x24E1E0, kSpec16 = 0x24E25C,
                kSpec17 = 0x24E29C, kEnd = 0x24E304;
  if (static_cast<u64>(row) >= 16) return 1;
  const u32 line = StatLineB11Rows[static_cast<i32>(row)];
  switch (line) {
    case kName: CopyGroupText(text, kNameGroup, record->name_offset); return 1;
    case kItem: CopyGroupText(text, kItemGroup, Kind8(slot)->item); return 1;
    case k114: PrintStat(text, record->stat114); return 1;
    case k116: PrintStat(text, record->stat116); return 1;
    case kSpecText: CopyGroupText(text, kSpecGroup, Kind8Spec(slot)->text8); return 1;
    case kSpec26: PrintUnlessZero(text, Kind8Spec(slot)->stat26); return 1;
    case kSpec4: PrintStat(text, Kind8Spec(slot)->stat4); return 1;
    case kSpecFlag: CopySpecFlagText(text, Kind8Spec(slot)); return 1;
    case kFlaggedSpec6: PrintSpec6IfFlag(text, Kind8Spec(slot), true); return 1;
    case kSpec28: PrintStat(text, Kind8Spec(slot)->stat28); return 1;
    case kDefinition: PrintDefinitionNumber(text, Kind8Spec(slot)); return 1;
    case kSpec10: PrintStat(text, Kind8Spec(slot)->stat10); return 1;
    case kUnflaggedSpec6: PrintSpec6IfFlag(text, Kind8Spec(slot), false); return 1;
    case kSpec16: PrintStat(text, Kind8Spec(slot)->stat16); return 1;
    case kSpec17: PrintUnlessZero(text, Kind8Spec(slot)->stat17); return 1;
    case kEnd: return 0;
    default: return Self.JumpTo(line, static_cast<i64>(line), slot, record, text);
  }
}

i32 FormatStatLine12::Body(i64 row, i32 slot, Ptr<PartRecord> record, Ptr<char> text) {
  constexpr u32 k114 = 0x24B198, k116 = 0x24B1A4, kSpec26 = 0x24B1C0, kSpec4 = 0x24B200,
                kSpecFlag = 0x24B240, kDefinition = 0x24B2C8, kEnd = 0x24B314;
  if (static_cast<u64>(row) >= 7) return 1;
  const u32 line = StatLine12Rows[static_cast<i32>(row)];
  switch (line) {
    case k114: PrintStat(text, record->stat114); return 1;
    case k116: PrintStat(text, record->stat116); return 1;
    case kSpec26: PrintStat(text, Kind9Spec(slot)->stat26); return 1;
    case kSpec4: PrintStat(text, Kind9Spec(slot)->stat4); return 1;
    case kSpecFlag: CopySpecFlagText(text, Kind9Spec(slot)); return 1;
    case kDefinition: PrintDefinitionNumber(text, Kind9Spec(slot)); return 1;
    case kEnd: return 0;
    default: return Self.JumpTo(line, static_cast<i64>(line), slot, record, text);
  }
}

i32 FormatStatLineB12::Body(i64 row, i32 slot, Ptr<PartRecord> record, Ptr<char> text) {
  constexpr u32 kName = 0x24DADC, kItem = 0x24DB04, k114 = 0x24DB40, k116 = 0x24DB4C,
                kSpec26 = 0x24DB58, kSpec4 = 0x24DB98, kSpecFlag = 0x24DBD8,
                kFlaggedSpec6 = 0x24DC60, kSpec28 = 0x24DCA4, kDefinition = 0x24DCE4,
                kUnflaggedSpec6 = 0x24DD30, kSpec12 = 0x24DDAC, kSpec16 = 0x24DDEC,
                kSpec17 = 0x24DE2C, kEnd = 0x24DE90;
  if (static_cast<u64>(row) >= 15) return 1;
  const u32 line = StatLineB12Rows[static_cast<i32>(row)];
  switch (line) {
    case kName: CopyGroupText(text, kNameGroup, record->name_offset); return 1;
    case kItem: CopyGroupText(text, kItemGroup, Kind9(slot)->item); return 1;
    case k114: PrintStat(text, record->stat114); return 1;
    case k116: PrintStat(text, record->stat116); return 1;
    case kSpec26: PrintStat(text, Kind9Spec(slot)->stat26); return 1;
    case kSpec4: PrintStat(text, Kind9Spec(slot)->stat4); return 1;
    case kSpecFlag: CopySpecFlagText(text, Kind9Spec(slot)); return 1;
    case kFlaggedSpec6: PrintSpec6IfFlag(text, Kind9Spec(slot), true); return 1;
    case kSpec28: PrintStat(text, Kind9Spec(slot)->stat28); return 1;
    case kDefinition: PrintDefinitionNumber(text, Kind9Spec(slot)); return 1;
    case kUnflaggedSpec6: PrintSpec6IfFlag(text, Kind9Spec(slot), false); return 1;
    case kSpec12: PrintStat(text, Kind9Spec(slot)->stat12); return 1;
    case kSpec16: PrintStat(text, Kind9Spec(slot)->stat16); return 1;
    case kSpec17: PrintUnlessZero(text, Kind9Spec(slot)->stat17); return 1;
    case kEnd: return 0;
    default: return Self.JumpTo(line, static_cast<i64>(line), slot, record, text);
  }
}

i32 FormatStatLine13::Body(i64 row, i32 slot, Ptr<PartRecord> record, Ptr<char> text) {
  constexpr u32 k114 = 0x24AFF4, k116 = 0x24B000, kSpec4 = 0x24B01C, kSpecFlag = 0x24B05C,
                k144 = 0x24B0E4, k140 = 0x24B114, kEnd = 0x24B144;
  if (static_cast<u64>(row) >= 7) return 1;
  const u32 line = StatLine13Rows[static_cast<i32>(row)];
  switch (line) {
    case k114: PrintStat(text, record->stat114); return 1;
    case k116: PrintStat(text, record->stat116); return 1;
    case kSpec4: PrintStat(text, Kind9Spec(slot)->stat4); return 1;
    case kSpecFlag: CopySpecFlagText(text, Kind9Spec(slot)); return 1;
    case k144: PrintStat(text, Kind9(slot)->stat144); return 1;
    case k140: PrintStat(text, Kind9(slot)->stat140); return 1;
    case kEnd: return 0;
    default: return Self.JumpTo(line, static_cast<i64>(line), slot, record, text);
  }
}

i32 FormatStatLineB13::Body(i64 row, i32 slot, Ptr<PartRecord> record, Ptr<char> text) {
  constexpr u32 kName = 0x24D72C, kItem = 0x24D754, k114 = 0x24D790, k116 = 0x24D79C,
                kSpec4 = 0x24D7A8, kSpecFlag = 0x24D7E8, kFlaggedSpec6 = 0x24D870,
                kSpec28 = 0x24D8B4, k144 = 0x24D8F4, k140 = 0x24D924, kUnflaggedSpec6 = 0x24D954,
                kSpec16 = 0x24D9D0, kSpec17 = 0x24DA10, kEnd = 0x24DA74;
  if (static_cast<u64>(row) >= 14) return 1;
  const u32 line = StatLineB13Rows[static_cast<i32>(row)];
  switch (line) {
    case kName: CopyGroupText(text, kNameGroup, record->name_offset); return 1;
    case kItem: CopyGroupText(text, kItemGroup, Kind9(slot)->item); return 1;
    case k114: PrintStat(text, record->stat114); return 1;
    case k116: PrintStat(text, record->stat116); return 1;
    case kSpec4: PrintStat(text, Kind9Spec(slot)->stat4); return 1;
    case kSpecFlag: CopySpecFlagText(text, Kind9Spec(slot)); return 1;
    case kFlaggedSpec6: PrintSpec6IfFlag(text, Kind9Spec(slot), true); return 1;
    case kSpec28: PrintStat(text, Kind9Spec(slot)->stat28); return 1;
    case k144: PrintStat(text, Kind9(slot)->stat144); return 1;
    case k140: PrintStat(text, Kind9(slot)->stat140); return 1;
    case kUnflaggedSpec6: PrintSpec6IfFlag(text, Kind9Spec(slot), false); return 1;
    case kSpec16: PrintStat(text, Kind9Spec(slot)->stat16); return 1;
    case kSpec17: PrintUnlessZero(text, Kind9Spec(slot)->stat17); return 1;
    case kEnd: return 0;
    default: return Self.JumpTo(line, static_cast<i64>(line), slot, record, text);
  }
}

}  // namespace lifted
