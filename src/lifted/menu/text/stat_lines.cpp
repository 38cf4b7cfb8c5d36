// The stat lists of the garage's panels and of the part screen: a formatter writes one row of its
// list into the row buffer and answers whether the list goes on.
#include "lifted/library/format/routines.h"
#include "lifted/library/strings/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/text/stat_line_rows.h"
#include "lifted/records/common_data.h"
#include "lifted/records/menu.h"

namespace lifted {
namespace {

GLOBAL(0x4D8D88, StatLine01Factor, F32);

// A kind-0 part as its list reads it.
struct StatKind0Record : Record {
  SIZE(160);
  FIELD(0x88, stat136, u16);
  FIELD(0x8A, stat138, u16);
  FIELD(0x8C, word140, u32);
  FIELD(0x8C, shape, u8);       // low four bits: which text of group 10
  FIELD(0x8D, class_byte, u8);  // 0 for the lower base of the combined flag value
  FIELD(0x8E, stat142, u8);
  FIELD(0x8F, flags, u8);  // bits 0 to 2 each raise the combined flag value
  FIELD(0x90, stat144, F32);
  FIELD(0x98, stat152, u16);
  FIELD(0x9A, stat154, u16);
  FIELD(0x9D, text157, u8);
};

GLOBAL(0x48F168, StatKind0Pair, StatKind0Record[2]);

constexpr i32 kItemGroup = 7;
constexpr i32 kFixedValue = 999;

// The rows of lists 18 and 19 in panel B, in the order of their code.
constexpr u32 kB18Name = 0x24D1BC, kB18Item = 0x24D1E4, kB18Stat114 = 0x24D224,
              kB18Stat116 = 0x24D230, kB18Stat134 = 0x24D24C, kB18End = 0x24D274;
constexpr u32 kB19Name = 0x24D2EC, kB19Item = 0x24D314, kB19Stat114 = 0x24D354,
              kB19Stat116 = 0x24D360, kB19Fixed = 0x24D37C, kB19Spec = 0x24D398, kB19End = 0x24D3D0;

constexpr i32 kNameGroup = 9, kShapeGroup = 10, kBit4Group = 11, kClassGroup = 12, kFlagGroup = 13,
              kFlaggedGroup = 14;

i32 Bit(u32 value, i32 bit) { return static_cast<i32>(value >> bit & 1); }

// The rows of list 1, in the order of their code; the last ends the list.
constexpr u32 kRow114 = 0x24BBC4, kRow116 = 0x24BBD0, kRow128 = 0x24BBDC, kRow130And132 = 0x24BBF8,
              kRowScaled = 0x24BC1C, kRowFlags = 0x24BC74, kRowEnd = 0x24BD3C;

// The rows of list 1 in panel B, in the order of their code.
constexpr u32 kB01Name = 0x24ED38, kB01Stat114 = 0x24ED48, kB01Stat116 = 0x24ED54,
              kB01Stat128 = 0x24ED60, kB01Stat130 = 0x24ED6C, kB01Stat132 = 0x24ED78,
              kB01Shape = 0x24ED84, kB01Bit4 = 0x24EDC4, kB01Stat136 = 0x24EE08,
              kB01Stat138 = 0x24EE38, kB01Stat142 = 0x24EE68, kB01Class = 0x24EE98,
              kB01Flag1 = 0x24EEF8, kB01Flag2 = 0x24EF3C, kB01Stat154 = 0x24EF80,
              kB01Flag0 = 0x24EFB0, kB01Flagged144 = 0x24EFF0, kB01Flagged157 = 0x24F038,
              kB01Flagged152 = 0x24F090, kB01Placeholder = 0x24F0BC, kB01Stat134 = 0x24F0DC,
              kB01End = 0x24F0F8;

}  // namespace

// Rows 0 to 3 come from the record given; the combined rows from the kind-0 record of the slot,
// which on the part screen need not be the same part.
i32 FormatStatLine01::Body(i64 row, i32 slot, Ptr<PartRecord> record, Ptr<char> text) {
  if (static_cast<u64>(row) >= 7) return 1;
  const u32 line = StatLine01Rows[static_cast<i32>(row)];
  const Ptr<StatKind0Record> part = StatKind0Pair[slot];
  switch (line) {
    case kRow114: PrintStat(text, record->stat114); return 1;
    case kRow116: PrintStat(text, record->stat116); return 1;
    case kRow128: PrintStat(text, record->stat128); return 1;
    case kRow130And132: PrintStat(text, record->stat132 + record->stat130); return 1;
    case kRowScaled: {
      const F32 scaled = ToFloat(part->stat136) * StatLine01Factor;
      PrintStat(text, Trunc(scaled + ToFloat(part->stat138)));
      return 1;
    }
    case kRowFlags: {
      i32 n = part->class_byte == 0 ? 10 : 50;
      const u8 flags = part->flags;
      for (i32 bit = 0; bit < 3; ++bit) n += (flags >> bit & 1) != 0 ? 50 : 10;
      PrintStat(text, Trunc(ToFloat(n) + part->stat144));
      return 1;
    }
    case kRowEnd: return 0;
    default: return Self.JumpTo(line, static_cast<i64>(line), slot, record, text);
  }
}

// Panel B shows what panel A combines one by one, the texts that the record's bits choose, and
// three rows that only a part with flag bit 0 fills.
i32 FormatStatLineB01::Body(i64 row, i32 slot, Ptr<PartRecord> record, Ptr<char> text) {
  if (static_cast<u64>(row) >= 21) return 1;
  const u32 line = StatLineB01Rows[static_cast<i32>(row)];
  const Ptr<StatKind0Record> part = StatKind0Pair[slot];
  switch (line) {
    case kB01Name: CopyGroupText(text, kNameGroup, record->name_offset); return 1;
    case kB01Stat114: PrintStat(text, record->stat114); return 1;
    case kB01Stat116: PrintStat(text, record->stat116); return 1;
    case kB01Stat128: PrintStat(text, record->stat128); return 1;
    case kB01Stat130: PrintStat(text, record->stat130); return 1;
    case kB01Stat132: PrintStat(text, record->stat132); return 1;
    case kB01Shape: CopyGroupText(text, kShapeGroup, part->shape & 0x0F); return 1;
    case kB01Bit4: CopyGroupText(text, kBit4Group, Bit(part->word140, 4)); return 1;
    case kB01Stat136: PrintStat(text, part->stat136); return 1;
    case kB01Stat138: PrintStat(text, part->stat138); return 1;
    case kB01Stat142: PrintStat(text, part->stat142); return 1;
    case kB01Class: {
      const u8 class_byte = part->class_byte;
      CopyGroupText(text, kClassGroup, 2 * Bit(class_byte, 0) + Bit(class_byte, 1));
      return 1;
    }
    case kB01Flag1: CopyGroupText(text, kFlagGroup, Bit(part->flags, 1)); return 1;
    case kB01Flag2: CopyGroupText(text, kFlagGroup, Bit(part->flags, 2)); return 1;
    case kB01Stat154: PrintStat(text, part->stat154); return 1;
    case kB01Flag0: CopyGroupText(text, kFlagGroup, Bit(part->flags, 0)); return 1;
    case kB01Flagged144:
      if (Bit(part->flags, 0) == 0) break;
      PrintStat(text, Trunc(part->stat144));
      return 1;
    case kB01Flagged157:
      if (Bit(part->flags, 0) == 0) break;
      CopyGroupText(text, kFlaggedGroup, part->text157);
      return 1;
    case kB01Flagged152:
      if (Bit(part->flags, 0) == 0) break;
      PrintStat(text, part->stat152);
      return 1;
    case kB01Placeholder: break;
    case kB01Stat134: PrintStat(text, record->stat134); return 1;
    case kB01End: return 0;
    default: return Self.JumpTo(line, static_cast<i64>(line), slot, record, text);
  }
  // The placeholder row, also that of a flagged row of a part without the flag.
  PrintPlaceholder(text);
  return 1;
}

// One row, from the kind-14 record of the slot; the record given is not read.
i32 FormatStatLine27::Body(i64 row, i32 slot, Ptr<PartRecord>, Ptr<char> text) {
  if (row == 0) {
    PrintStat(text, StatKind14Pair[slot]->stat128);
    return 1;
  }
  return row >= 1 && row <= 5 ? 0 : 1;
}

i32 FormatStatLine18::Body(i64 row, i32, Ptr<PartRecord> record, Ptr<char> text) {
  if (row == 0) {
    PrintStat(text, record->stat114);
    return 1;
  }
  if (row == 1) {
    PrintStat(text, record->stat116);
    return 1;
  }
  return row == 2 ? 0 : 1;
}

i32 FormatStatLineB18::Body(i64 row, i32 slot, Ptr<PartRecord> record, Ptr<char> text,
                            Ptr<u8> pair) {
  if (static_cast<u64>(row) >= 6) return 1;
  const u32 line = StatLineB18Rows[static_cast<i32>(row)];
  switch (line) {
    case kB18Name: CopyGroupText(text, kNameGroup, record->name_offset); return 1;
    case kB18Item: CopyGroupText(text, kItemGroup, PairItem(pair, slot)->stat130); return 1;
    case kB18Stat114: PrintStat(text, record->stat114); return 1;
    case kB18Stat116: PrintStat(text, record->stat116); return 1;
    case kB18Stat134:
      PrintStat(text, static_cast<i16>(PairItem(pair, slot)->stat134.Load()));
      return 1;
    case kB18End: return 0;
    default: return Self.JumpTo(line, static_cast<i64>(line), slot, record, text, pair);
  }
}

i32 FormatStatLineB19::Body(i64 row, i32 slot, Ptr<PartRecord> record, Ptr<char> text,
                            Ptr<u8> pair) {
  if (static_cast<u64>(row) >= 7) return 1;
  const u32 line = StatLineB19Rows[static_cast<i32>(row)];
  switch (line) {
    case kB19Name: CopyGroupText(text, kNameGroup, record->name_offset); return 1;
    case kB19Item: CopyGroupText(text, kItemGroup, PairItem(pair, slot)->stat130); return 1;
    case kB19Stat114: PrintStat(text, record->stat114); return 1;
    case kB19Stat116: PrintStat(text, record->stat116); return 1;
    case kB19Fixed: PrintStat(text, kFixedValue); return 1;
    case kB19Spec: {
      const u32 index = PairItem(pair, slot)->stat132;
      PrintStat(text, SpecEntry(index)->stat4);
      return 1;
    }
    case kB19End: return 0;
    default: return Self.JumpTo(line, static_cast<i64>(line), slot, record, text, pair);
  }
}

}  // namespace lifted
