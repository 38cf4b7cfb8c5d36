// The stat lists of part kinds 9 to 13 that the other lists leave: lists 14 and 15 of kind 9, 16
// and 17 of the kind-10 or kind-11 pair that the panel passes, 24 of kind 12, 25 and panel B's 26
// of kind 13. The subject's own halfwords are read through the record given; the rest through
// the record of the slot, and the spec entry that it names.
#include "lifted/menu/text/routines.h"
#include "lifted/menu/text/stat_line_rows.h"

namespace lifted {
namespace {

// Group numbers for CopyGroupText, whose third argument picks one text inside the group. Group 7
// is indexed by a field of the slot's record or by one of the two fixed numbers below, group 13 by
// a single flag bit, group 14 by text157 and group 15 by a spec entry's text8.
constexpr i32 kItemGroup = 7, kBitGroup = 13, kItemTextGroup = 14, kSpecGroup = 15;

// An overlay on the game's memory, so offsets and widths have to stay as they are. A number in a
// field's name is its byte offset in decimal: 0x82 is 130, 0x8C is 140.
struct StatKind9Record : Record {
  SIZE(160);
  FIELD(0x82, stat130, u16);
  FIELD(0x84, stat132, u16);
  FIELD(0x88, item, u16);  // of the item texts
  FIELD(0x8C, stat140, u8);
};
constexpr u32 kKind9Pair = 0x48FD48;

// Offsets 0x82 and 0x84 hold indices here, a text of group 7 and a spec entry, where kinds 9 and
// 13 keep numbers that are printed as they stand.
struct StatKind12Record : Record {
  SIZE(144);
  FIELD(0x82, item, u16);  // of the item texts
  FIELD(0x84, spec, u16);
};
// Two records of 144 bytes take 0x120 bytes and end at 0x490228, the base of the kind-13 pair, so
// a slot above 1 would land in the kind-13 records.
constexpr u32 kKind12Pair = 0x490108;

struct StatKind13Record : Record {
  SIZE(176);
  FIELD(0x82, stat130, u16);  // also the divisor of the rate
  FIELD(0x84, stat132, u16);
  FIELD(0x8A, stat138, u16);
  FIELD(0x8C, stat140, u16);
  FIELD(0xA0, stat160, u16);
  FIELD(0xA2, stat162, u16);
  // Signed, unlike the other halfwords of this record: read as u16, a stored -1 would enter the
  // half sum as 65535.
  FIELD(0xA6, stat166, i16);
  FIELD(0xA8, stat168, i16);
  FIELD(0xAC, stat172, F32);
};
// FormatStatLine26 reaches the same records with its own constants, as base + 176 * copy, which
// puts slot 1 at 0x4902D8. A change of base or size has to be made in both places.
constexpr u32 kKind13Pair = 0x490228;

// Read from game memory each time the row is printed. Only panel A's list 17 applies it; panel B
// prints the same field unscaled.
GLOBAL(0x4D8D84, StatLine17Factor, F32);

// The dividend of the rate row; stat130 divides it, so a larger stat130 gives a smaller rate. At
// 120 the row shows 3201.
constexpr i32 kKind13Rate = 384120;
constexpr i32 kKind13GroupText = 16;  // of group 7, in list 25
constexpr i32 kKind13FixedText = 15;  // of group 7, in list 26
// Bits 0, 2 and 3 of flags156, the ones that list 17 adds up on panel A. Panel B's list 17 shows
// bits 4, 2 and 3 as texts instead, so bit 0 has no row there and bit 4 does not count here.
constexpr u8 kBit01 = 0x01, kBit04 = 0x04, kBit08 = 0x08;

// The three lookups take the slot as it comes, with no range test of their own, and use the fixed
// base of their kind.
Ptr<StatKind9Record> Kind9(i32 slot) { return SlotRecord<StatKind9Record>(kKind9Pair, slot); }
Ptr<StatKind12Record> Kind12(i32 slot) { return SlotRecord<StatKind12Record>(kKind12Pair, slot); }
Ptr<StatKind13Record> Kind13(i32 slot) { return SlotRecord<StatKind13Record>(kKind13Pair, slot); }
// Two steps: the slot's record in the given pair, then the spec entry that its stat132 names.
// Since the base is an argument, the same rows serve kind 10 and kind 11.
Ptr<StatSpecRecord> ItemSpec(Ptr<u8> pair, i32 slot) {
  return SpecEntry(PairItem(pair, slot)->stat132);
}
Ptr<StatSpecRecord> Kind12Spec(i32 slot) { return SpecEntry(Kind12(slot)->spec); }

// The first text of group 13 for a clear bit of the item's flags, the second for a set one.
void CopyBitText(Ptr<char> text, Ptr<PartRecord> item, i32 shift) {
  // The shift binds before the mask, so this is (flags >> shift) & 1. With flags 0x14, shift 4
  // gives 1 and shift 3 gives 2 & 1 = 0. The result is used directly as the index of the text.
  const i32 bit = item->flags156 >> shift & 1;
  CopyGroupText(text, kBitGroup, bit);
}

// Half the sum of two halfwords, through a float.
i32 HalfSum(Ptr<StatKind13Record> part) {
  // Both halfwords widen to i32 before the addition, so the sum cannot wrap, and it is small
  // enough for a float to hold exactly.
  const i32 sum = part->stat168 + part->stat166;
  // An odd sum loses its half in the truncation: 3 + 4 gives 3.5 and prints 3. A right shift would
  // differ below zero, where -7 gives -3 here but -4 by shifting.
  return Trunc(ToFloat(sum) * 0.5f);
}

// The rows that several of these lists share.
void PrintKind9At130(const StatRow& row) { PrintStat(row.text, Kind9(row.slot)->stat130); }
void PrintKind9At132(const StatRow& row) { PrintStat(row.text, Kind9(row.slot)->stat132); }
void CopyKind9Item(const StatRow& row) {
  CopyGroupText(row.text, kItemGroup, Kind9(row.slot)->item);
}
// In a kind-10 or kind-11 record stat130 is the index of a text, not a number to print. This row
// and the item rows after it need row.pair, which only the bodies of lists 16 and 17 hand on, so
// they cannot be used in another list's table.
void CopyPairItem(const StatRow& row) {
  CopyGroupText(row.text, kItemGroup, PairItem(row.pair, row.slot)->stat130);
}
void PrintItemSpec26(const StatRow& row) {
  PrintStat(row.text, ItemSpec(row.pair, row.slot)->stat26);
}
void PrintItemSpec4(const StatRow& row) {
  PrintStat(row.text, ItemSpec(row.pair, row.slot)->stat4);
}
void PrintItemDefinition(const StatRow& row) {
  PrintDefinitionNumber(row.text, ItemSpec(row.pair, row.slot));
}
void PrintKind12Spec26(const StatRow& row) { PrintStat(row.text, Kind12Spec(row.slot)->stat26); }
void PrintKind12Spec4(const StatRow& row) { PrintStat(row.text, Kind12Spec(row.slot)->stat4); }
void CopyKind12SpecFlag(const StatRow& row) { CopySpecFlagText(row.text, Kind12Spec(row.slot)); }
void PrintKind12Definition(const StatRow& row) {
  PrintDefinitionNumber(row.text, Kind12Spec(row.slot));
}
void PrintKind13At130(const StatRow& row) { PrintStat(row.text, Kind13(row.slot)->stat130); }
void PrintKind13At132(const StatRow& row) { PrintStat(row.text, Kind13(row.slot)->stat132); }
void PrintKind13HalfSum(const StatRow& row) { PrintStat(row.text, HalfSum(Kind13(row.slot))); }
// The divisor is a halfword of the record and can be 0, which is left to QuotientOrZero; nothing
// tests it here.
void PrintKind13Rate(const StatRow& row) {
  PrintStat(row.text, QuotientOrZero(kKind13Rate, Kind13(row.slot)->stat130));
}

// Each case ties the address of a row to the code that fills it, and kEndOfList marks the address
// that closes the list. FormatStatLine26 spells the same scheme out by hand: row number to
// address, address to text. The addresses are therefore keys and cannot be renumbered.
constexpr StatCase kLine14[] = {
    {0x24AF1C, PrintSubject114}, {0x24AF28, PrintSubject116}, {0x24AF44, PrintKind9At130},
    {0x24AF74, PrintKind9At132}, {0x24AFA4, kEndOfList},
};

constexpr StatCase kLineB14[] = {
    {0x24D59C, CopySubjectName},
    {0x24D5C4, CopyKind9Item},
    {0x24D60C, PrintSubject114},
    {0x24D618, PrintSubject116},
    {0x24D634, PrintKind9At130},
    {0x24D664, PrintKind9At132},
    {0x24D694, [](const StatRow& row) { PrintStat(row.text, Kind9(row.slot)->stat140); }},
    {0x24D6C4, kEndOfList},
};

// The rows of panel B's list 14 without stat140. Here stat130 and stat132 have a row each, while
// panel A's list 15 prints their sum.
constexpr StatCase kLineB15[] = {
    {0x24D43C, CopySubjectName}, {0x24D464, CopyKind9Item},   {0x24D4AC, PrintSubject114},
    {0x24D4B8, PrintSubject116}, {0x24D4D4, PrintKind9At130}, {0x24D504, PrintKind9At132},
    {0x24D534, kEndOfList},
};

// Panel A tests the spec entry's flag without looking at its address.
constexpr StatCase kLine16[] = {
    {0x24AC9C, PrintSubject114},
    {0x24ACA8, PrintSubject116},
    {0x24ACC4, PrintItemSpec26},
    {0x24ACF8, PrintItemSpec4},
    {0x24AD2C,
     [](const StatRow& row) {
       // The comparison reduces the masked bit to 0 or 1, whatever its position, before it chooses
       // the text. The other flag rows go through CopySpecFlagText instead.
       const bool flag = (ItemSpec(row.pair, row.slot)->flags & kSpecFlagBit) != 0;
       CopyGroup16Text(row.text, flag);
     }},
    {0x24AD9C, PrintItemDefinition},
    {0x24ADDC, kEndOfList},
};

// Two rows hand the same spec entry to PrintSpec6IfFlag and differ only in the last argument, true
// in the earlier one and false in the later, so the two must not be merged or swapped.
constexpr StatCase kLineB16[] = {
    {0x24CD9C, CopySubjectName},
    {0x24CDC4, CopyPairItem},
    {0x24CDF8, PrintSubject114},
    {0x24CE04, PrintSubject116},
    {0x24CE10,
     [](const StatRow& row) {
       CopyGroupText(row.text, kSpecGroup, ItemSpec(row.pair, row.slot)->text8);
     }},
    {0x24CE50, PrintItemSpec26},
    {0x24CE88, PrintItemSpec4},
    {0x24CEC0,
     [](const StatRow& row) { CopySpecFlagText(row.text, ItemSpec(row.pair, row.slot)); }},
    {0x24CF40,
     [](const StatRow& row) { PrintSpec6IfFlag(row.text, ItemSpec(row.pair, row.slot), true); }},
    {0x24CF8C,
     [](const StatRow& row) { PrintStat(row.text, ItemSpec(row.pair, row.slot)->stat28); }},
    {0x24CFC4, PrintItemDefinition},
    {0x24D008,
     [](const StatRow& row) { PrintStat(row.text, ItemSpec(row.pair, row.slot)->stat10); }},
    {0x24D040,
     [](const StatRow& row) { PrintSpec6IfFlag(row.text, ItemSpec(row.pair, row.slot), false); }},
    {0x24D0AC,
     [](const StatRow& row) { PrintStat(row.text, ItemSpec(row.pair, row.slot)->stat16); }},
    {0x24D0E4,
     [](const StatRow& row) { PrintUnlessZero(row.text, ItemSpec(row.pair, row.slot)->stat17); }},
    {0x24D144, kEndOfList},
};

constexpr StatCase kLine17[] = {
    {0x24AB88, PrintSubject114},
    {0x24AB94, PrintSubject116},
    {0x24ABA0,
     [](const StatRow& row) {
       // 100 for each of three flag bits that is set, 10 for each that is clear; the byte is
       // read once for the first two bits and again for the third.
       const Ptr<PartRecord> item = PairItem(row.pair, row.slot);
       const u8 flags = item->flags156;
       // The sum can only be 30, 120, 210 or 300. Flags of 0x05 set the first two bits and give
       // 100 + 100 + 10 = 210.
       i32 sum = (flags & kBit01) != 0 ? 100 : 10;
       sum += (flags & kBit04) != 0 ? 100 : 10;
       sum += (item->flags156 & kBit08) != 0 ? 100 : 10;
       PrintStat(row.text, sum);
     }},
    {0x24AC0C,
     [](const StatRow& row) {
       // Scaled first and truncated after, so a fraction in stat144f still counts: with a factor
       // of 2, 10.5 would give 21 rather than 20.
       PrintStat(row.text, Trunc(PairItem(row.pair, row.slot)->stat144f * StatLine17Factor));
     }},
    {0x24AC44, kEndOfList},
};

constexpr StatCase kLineB17[] = {
    {0x24CBBC, CopySubjectName},
    {0x24CBE4, CopyPairItem},
    {0x24CC18, PrintSubject114},
    {0x24CC24, PrintSubject116},
    {0x24CC40, [](const StatRow& row) { CopyBitText(row.text, PairItem(row.pair, row.slot), 4); }},
    {0x24CC5C, [](const StatRow& row) { CopyBitText(row.text, PairItem(row.pair, row.slot), 2); }},
    {0x24CC78,
     [](const StatRow& row) {
       PrintStat(row.text, Trunc(PairItem(row.pair, row.slot)->stat144f));
     }},
    {0x24CCA8,
     [](const StatRow& row) {
       CopyGroupText(row.text, kItemTextGroup, PairItem(row.pair, row.slot)->text157);
     }},
    {0x24CCDC, [](const StatRow& row) { CopyBitText(row.text, PairItem(row.pair, row.slot), 3); }},
    {0x24CD24, kEndOfList},
};

// Row for row the same as list 16, but the spec entry comes from the kind-12 record's own index,
// so no pair is needed.
constexpr StatCase kLine24[] = {
    {0x24A9B8, PrintSubject114},  {0x24A9C4, PrintSubject116},    {0x24A9E0, PrintKind12Spec26},
    {0x24AA20, PrintKind12Spec4}, {0x24AA60, CopyKind12SpecFlag}, {0x24AAE8, PrintKind12Definition},
    {0x24AB34, kEndOfList},
};

// Follows the row order of panel B's list 16, with the kind-12 record in place of the pair's.
constexpr StatCase kLineB24[] = {
    {0x24C73C, CopySubjectName},
    {0x24C764,
     [](const StatRow& row) { CopyGroupText(row.text, kItemGroup, Kind12(row.slot)->item); }},
    {0x24C7A0, PrintSubject114},
    {0x24C7AC, PrintSubject116},
    {0x24C7B8,
     [](const StatRow& row) {
       const u8 offset = Kind12Spec(row.slot)->text8;  // read before the text's group is found
       CopyGroupText(row.text, kSpecGroup, offset);
     }},
    {0x24C800, PrintKind12Spec26},
    {0x24C840, PrintKind12Spec4},
    {0x24C880, CopyKind12SpecFlag},
    {0x24C908, [](const StatRow& row) { PrintSpec6IfFlag(row.text, Kind12Spec(row.slot), true); }},
    {0x24C95C, [](const StatRow& row) { PrintStat(row.text, Kind12Spec(row.slot)->stat28); }},
    {0x24C99C, PrintKind12Definition},
    {0x24C9E8, [](const StatRow& row) { PrintStat(row.text, Kind12Spec(row.slot)->stat10); }},
    {0x24CA28, [](const StatRow& row) { PrintSpec6IfFlag(row.text, Kind12Spec(row.slot), false); }},
    {0x24CAA4, [](const StatRow& row) { PrintStat(row.text, Kind12Spec(row.slot)->stat16); }},
    {0x24CAE4, [](const StatRow& row) { PrintUnlessZero(row.text, Kind12Spec(row.slot)->stat17); }},
    {0x24CB4C, kEndOfList},
};

constexpr StatCase kLine25[] = {
    {0x24A884, PrintSubject114},
    {0x24A890, PrintSubject116},
    {0x24A8AC,
     [](const StatRow& row) {
       const Ptr<StatKind13Record> part = Kind13(row.slot);
       // Added as i32, so the sum may pass 65535: 40000 + 30000 prints 70000, where a halfword
       // would wrap to 4464. Panel B's list 25 prints the two parts in separate rows.
       PrintStat(row.text, part->stat162 + part->stat160);
     }},
    {0x24A8E4, PrintKind13At130},
    {0x24A914, PrintKind13HalfSum},
    {0x24A968, kEndOfList},
};

constexpr StatCase kLineB25[] = {
    {0x24C4FC, CopySubjectName},
    {0x24C524, [](const StatRow& row) { CopyGroupText(row.text, kItemGroup, kKind13GroupText); }},
    {0x24C550, PrintSubject114},
    {0x24C55C, PrintSubject116},
    {0x24C578, PrintKind13At130},
    {0x24C5A8, PrintKind13At132},
    {0x24C5D8, [](const StatRow& row) { PrintStat(row.text, Kind13(row.slot)->stat160); }},
    {0x24C608, [](const StatRow& row) { PrintStat(row.text, Kind13(row.slot)->stat162); }},
    {0x24C638, PrintKind13HalfSum},
    {0x24C68C, PrintKind13Rate},
    {0x24C6D4, kEndOfList},
};

// Panel A's counterpart is FormatStatLine26, which shows stat138, stat130 and the truncated
// stat172. This list adds stat140, stat132 and the rate, and puts stat130 ahead of stat138.
constexpr StatCase kLineB26[] = {
    {0x24C2E4, CopySubjectName},
    {0x24C30C, [](const StatRow& row) { CopyGroupText(row.text, kItemGroup, kKind13FixedText); }},
    {0x24C338, PrintSubject114},
    {0x24C344, PrintSubject116},
    {0x24C360, PrintKind13At130},
    {0x24C390, [](const StatRow& row) { PrintStat(row.text, Kind13(row.slot)->stat138); }},
    {0x24C3C0, [](const StatRow& row) { PrintStat(row.text, Kind13(row.slot)->stat140); }},
    {0x24C3F0, PrintKind13At132},
    {0x24C420, [](const StatRow& row) { PrintStat(row.text, Trunc(Kind13(row.slot)->stat172)); }},
    {0x24C458, PrintKind13Rate},
    {0x24C4A0, kEndOfList},
};

}  // namespace

i32 FormatStatLine14::Body(i64 row, i32 slot, Ptr<PartRecord> record, Ptr<char> text) {
  return FormatTableRow(Self, StatLine14Rows, kLine14, row, slot, record, text);
}

i32 FormatStatLineB14::Body(i64 row, i32 slot, Ptr<PartRecord> record, Ptr<char> text) {
  return FormatTableRow(Self, StatLineB14Rows, kLineB14, row, slot, record, text);
}

// No table: three rows and the end, any other row goes on without a row.
i32 FormatStatLine15::Body(i64 row, i32 slot, Ptr<PartRecord> record, Ptr<char> text) {
  // Rows 0 and 1 read the record given and ignore the slot; only row 2 looks up the kind-9 record
  // by slot.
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
  // 0 is the end mark, given for row 3 alone. A negative row or one past 3 answers 1 and leaves
  // the text buffer as it was, so a caller has to stop at the first 0 and not count on a later
  // one.
  return row == 3 ? 0 : 1;
}

i32 FormatStatLineB15::Body(i64 row, i32 slot, Ptr<PartRecord> record, Ptr<char> text) {
  return FormatTableRow(Self, StatLineB15Rows, kLineB15, row, slot, record, text);
}

i32 FormatStatLine16::Body(i64 row, i32 slot, Ptr<PartRecord> record, Ptr<char> text,
                           Ptr<u8> pair) {
  // The pair must be passed on here, since the item rows of the table find their record through
  // row.pair.
  return FormatTableRow(Self, StatLine16Rows, kLine16, row, slot, record, text, pair);
}

i32 FormatStatLineB16::Body(i64 row, i32 slot, Ptr<PartRecord> record, Ptr<char> text,
                            Ptr<u8> pair) {
  return FormatTableRow(Self, StatLineB16Rows, kLineB16, row, slot, record, text, pair);
}

i32 FormatStatLine17::Body(i64 row, i32 slot, Ptr<PartRecord> record, Ptr<char> text,
                           Ptr<u8> pair) {
  return FormatTableRow(Self, StatLine17Rows, kLine17, row, slot, record, text, pair);
}

i32 FormatStatLineB17::Body(i64 row, i32 slot, Ptr<PartRecord> record, Ptr<char> text,
                            Ptr<u8> pair) {
  return FormatTableRow(Self, StatLineB17Rows, kLineB17, row, slot, record, text, pair);
}

i32 FormatStatLine24::Body(i64 row, i32 slot, Ptr<PartRecord> record, Ptr<char> text) {
  // No pair is passed: the kind-12 rows start from the fixed base kKind12Pair.
  return FormatTableRow(Self, StatLine24Rows, kLine24, row, slot, record, text);
}

i32 FormatStatLineB24::Body(i64 row, i32 slot, Ptr<PartRecord> record, Ptr<char> text) {
  return FormatTableRow(Self, StatLineB24Rows, kLineB24, row, slot, record, text);
}

i32 FormatStatLine25::Body(i64 row, i32 slot, Ptr<PartRecord> record, Ptr<char> text) {
  return FormatTableRow(Self, StatLine25Rows, kLine25, row, slot, record, text);
}

i32 FormatStatLineB25::Body(i64 row, i32 slot, Ptr<PartRecord> record, Ptr<char> text) {
  return FormatTableRow(Self, StatLineB25Rows, kLineB25, row, slot, record, text);
}

i32 FormatStatLineB26::Body(i64 row, i32 slot, Ptr<PartRecord> record, Ptr<char> text) {
  return FormatTableRow(Self, StatLineB26Rows, kLineB26, row, slot, record, text);
}

}  // namespace lifted
