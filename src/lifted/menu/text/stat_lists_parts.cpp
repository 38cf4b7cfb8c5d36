// The stat lists of the body parts, kinds 1 to 5: panel A's short list and panel B's long one of
// each. The subject's own halfwords are read through the record given; the rest through the
// record of the slot, which on the part screen need not be the same part.
#include "lifted/menu/text/routines.h"
#include "lifted/menu/text/stat_line_rows.h"

namespace lifted {
namespace {

// The last two groups are both indexed by the kind-5 record's text128: panel A takes its text from
// group 23 and panel B from group 17.
constexpr i32 kFlagGroup = 13, kSpecGroup = 15, kKind5GroupA = 23, kKind5GroupB = 17;

// Two fields, stat162 and stat174, are signed and can show a negative number; the others are
// unsigned.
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
// Two records of 176 bytes take 0x160 bytes and end where the kind-2 pair starts. The pairs of
// kinds 1 to 5 follow one another in this way without a gap, so a wrong SIZE would make slot 1
// read across two records.
constexpr u32 kKind1Pair = 0x48F2A8;

// Serves three pairs of lists, each with its own part of the fields: lists 3 read the halfwords
// from 0x8A to 0x90, lists 4 go through spec, and lists 5 mostly read the fields from 0x9E on.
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

// The field stat158 enters the two panels differently: panel A adds it once to stat140, and panel
// B prints it times four in a row of its own.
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

// One of the four entries that a kind-5 record carries. The lists show no entry by itself, only
// means over all four.
struct StatKind5Entry : Record {
  SIZE(16);
  FIELD(0x0, value, F32);
  FIELD(0x4, first, i16);
  FIELD(0x6, second, i16);
  FIELD(0xC, weight, i16);
};

// The four entries of 16 bytes start at 0x90 and fill the record up to its size: 144 + 64 = 208.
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

// Multiplies a sum of two halfwords in list 2 before the result is cut to a whole number.
GLOBAL(0x4D8D8C, StatLine02Factor, F32);
// The two texts between which list B08 chooses; they are printed through the text format rather
// than looked up in a group.
GLOBAL(0x4D9A28, StatLineFlaggedText, char[]);
GLOBAL(0x4D9A30, StatLineUnflaggedText, char[]);

// Dividends of rates whose divisor comes from the record, so a larger stored value shows a smaller
// rate. The second is ten times the first, so for equal divisors its rate is about ten times as
// high.
constexpr i32 kKind2RateA = 384120;
constexpr i32 kKind4Rate = 3841200;

// The spec entry of the slot's kind-2 record.
Ptr<StatSpecRecord> Kind2Spec(i32 slot) {
  // The shown index counts entries of 128 bytes; index 2 names the entry 256 bytes into the table.
  return SpecEntry(SlotRecord<StatKind2Record>(kKind2Pair, slot)->spec);
}

// A quarter of a sum, truncated toward zero.
i32 Quarter(i32 sum) { return (sum < 0 ? sum + 3 : sum) >> 2; }

// The weights are signed halfwords, and four of them can't overflow the i32 sum. Weights of 10,
// 11, 12 and 14 add up to 47 and give 11. A sum of -5 gives -1, since Quarter adds 3 before the
// shift; a bare shift would give -2.
i32 HalfwordMean(Ptr<StatKind5Record> part) {
  i32 sum = 0;
  for (i32 j = 0; j < 4; ++j) sum += part->entries[j]->weight;
  return Quarter(sum);
}

// Each mean is cut to a whole number before it is weighted by 10 or by 4, so the order of the
// steps shows in the result. Firsts of 5, 5, 5, 6 sum to 21 and give 5; seconds of 3, 3, 3, 2 sum
// to 11 and give 2; the row shows 50 + 8 = 58. Weighting the exact means would give 63.5.
i32 WeightedSum(Ptr<StatKind5Record> part) {
  i32 first = 0, second = 0;
  for (i32 j = 0; j < 4; ++j) first += part->entries[j]->first;
  for (i32 j = 0; j < 4; ++j) second += part->entries[j]->second;
  return 10 * Quarter(first) + (Quarter(second) << 2);
}

// Adds the four floats first and cuts once at the end: a sum of 10 gives 2.5 and shows 2. The
// additions run from entry 0 to entry 3, and another order could round differently.
i32 FloatMean(Ptr<StatKind5Record> part) {
  const F32 sum = part->entries[0]->value + part->entries[1]->value + part->entries[2]->value +
                  part->entries[3]->value;
  return Trunc(sum * 0.25f);
}

// Each of these helpers steps by the size of its own record type. For kind 5, slot 1 is 208 bytes
// past the pair, at 0x48F918.
Ptr<StatKind1Record> Kind1(i32 slot) { return SlotRecord<StatKind1Record>(kKind1Pair, slot); }
Ptr<StatKind2Record> Kind2(i32 slot) { return SlotRecord<StatKind2Record>(kKind2Pair, slot); }
Ptr<StatKind3Record> Kind3(i32 slot) { return SlotRecord<StatKind3Record>(kKind3Pair, slot); }
Ptr<StatKind4Record> Kind4(i32 slot) { return SlotRecord<StatKind4Record>(kKind4Pair, slot); }
Ptr<StatKind5Record> Kind5(i32 slot) { return SlotRecord<StatKind5Record>(kKind5Pair, slot); }

// The rows that several of these lists share.
void PrintSubjectSum(const StatRow& row) {
  // Panel A joins in one row what the long lists show in two, through PrintSubject130 and
  // PrintSubject132.
  PrintStat(row.text, row.record->stat132 + row.record->stat130);
}
void PrintKind1At136(const StatRow& row) { PrintStat(row.text, Kind1(row.slot)->stat136); }
void PrintKind2At138(const StatRow& row) { PrintStat(row.text, Kind2(row.slot)->stat138); }
void PrintKind2At142(const StatRow& row) { PrintStat(row.text, Kind2(row.slot)->stat142); }
void PrintKind2At166(const StatRow& row) { PrintStat(row.text, Kind2(row.slot)->stat166); }
// The float is cut and not rounded, so 7.9 shows as 7.
void PrintKind2Float(const StatRow& row) { PrintStat(row.text, Trunc(Kind2(row.slot)->stat188)); }
// The mask leaves 0 or 1, so the other bits of the byte can't move the lookup beyond the group's
// second text.
void CopyKind2Flag(const StatRow& row) {
  CopyGroupText(row.text, kFlagGroup, Kind2(row.slot)->flags137 & 1);
}
// An entry with 0 here shows the number 0, as in the kind-9 lists; the kind-8 lists show the
// placeholder instead.
void PrintKind2Spec26(const StatRow& row) { PrintStat(row.text, Kind2Spec(row.slot)->stat26); }
void PrintKind2Spec4(const StatRow& row) { PrintStat(row.text, Kind2Spec(row.slot)->stat4); }
void CopyKind2SpecFlag(const StatRow& row) { CopySpecFlagText(row.text, Kind2Spec(row.slot)); }
void PrintKind3At138(const StatRow& row) { PrintStat(row.text, Kind3(row.slot)->stat138); }
void PrintKind4At128(const StatRow& row) { PrintStat(row.text, Kind4(row.slot)->stat128); }
void PrintKind4At130(const StatRow& row) { PrintStat(row.text, Kind4(row.slot)->stat130); }
void PrintKind5At130(const StatRow& row) { PrintStat(row.text, Kind5(row.slot)->stat130); }
void PrintKind5Mean(const StatRow& row) { PrintStat(row.text, HalfwordMean(Kind5(row.slot))); }
void PrintKind5Weighted(const StatRow& row) { PrintStat(row.text, WeightedSum(Kind5(row.slot))); }

// The list number is one above the kind: lists 2 read the kind-1 pair. From list 4 on this no
// longer holds, because lists 3, 4 and 5 share the kind-2 pair.
constexpr StatCase kLine02[] = {
    {0x24BD88, PrintSubject114},
    {0x24BD94, PrintSubject116},
    {0x24BDA0, PrintSubject128},
    {0x24BDBC, PrintSubjectSum},
    {0x24BDE0, PrintKind1At136},
    {0x24BE10,
     [](const StatRow& row) {
       const Ptr<StatKind1Record> part = Kind1(row.slot);
       // Both halfwords widen before they are added, so 40000 + 30000 gives 70000 and doesn't wrap
       // at 65536. The sum becomes a float for the factor, and only the product is cut.
       const i32 sum = part->stat146 + part->stat142;
       PrintStat(row.text, Trunc(ToFloat(sum) * StatLine02Factor));
     }},
    {0x24BE60, kEndOfList},
};

// Of the two halfwords that panel A's last value combines, this list shows stat142 but has no row
// for stat146, so that value can't be worked out from panel B.
constexpr StatCase kLineB02[] = {
    {0x24F160, CopySubjectName},
    {0x24F194, PrintSubject114},
    {0x24F1A0, PrintSubject116},
    {0x24F1AC, PrintSubject128},
    {0x24F1B8, PrintSubject130},
    {0x24F1C4, PrintSubject132},
    {0x24F1D0, PrintKind1At136},
    {0x24F200, [](const StatRow& row) { PrintStat(row.text, Kind1(row.slot)->stat161); }},
    {0x24F230, [](const StatRow& row) { PrintStat(row.text, Kind1(row.slot)->stat162); }},
    {0x24F260, [](const StatRow& row) { PrintStat(row.text, Kind1(row.slot)->stat140); }},
    {0x24F290, [](const StatRow& row) { PrintStat(row.text, Kind1(row.slot)->stat142); }},
    {0x24F2C0, [](const StatRow& row) { PrintStat(row.text, Kind1(row.slot)->stat144); }},
    {0x24F2F0, [](const StatRow& row) { PrintStat(row.text, Kind1(row.slot)->stat174); }},
    {0x24F320, [](const StatRow& row) { PrintStat(row.text, Kind1(row.slot)->stat156); }},
    {0x24F350, PrintSubject134},
    {0x24F36C, kEndOfList},
};

constexpr StatCase kLine03[] = {
    {0x24BEA8, PrintSubject114},
    {0x24BEB4, PrintSubject116},
    {0x24BEC0, PrintSubject128},
    {0x24BEDC, PrintSubjectSum},
    {0x24BF00, PrintKind2At138},
    {0x24BF30,
     [](const StatRow& row) {
       const Ptr<StatKind2Record> part = Kind2(row.slot);
       // Weights stat144 by four: 30 and 50 give 120 + 50 = 170. Even the largest halfwords give
       // 327675, which fits the i32.
       PrintStat(row.text, (part->stat144 << 2) + part->stat142);
     }},
    {0x24BF6C, kEndOfList},
};

// Prints stat142 and stat144 as they are stored, without the weight of four that panel A's
// combined row applies.
constexpr StatCase kLineB03[] = {
    {0x24F3D0, CopySubjectName},
    {0x24F3F8, PrintSubject114},
    {0x24F404, PrintSubject116},
    {0x24F410, PrintSubject128},
    {0x24F41C, PrintSubject130},
    {0x24F428, PrintSubject132},
    {0x24F434, CopyKind2Flag},
    {0x24F480, PrintKind2At138},
    {0x24F4B0, PrintKind2At142},
    {0x24F4E0, [](const StatRow& row) { PrintStat(row.text, Kind2(row.slot)->stat144); }},
    {0x24F510, PrintSubject134},
    {0x24F52C, kEndOfList},
};

// The last three rows before the end come from the spec entry that the slot's record names, not
// from the record itself.
constexpr StatCase kLine04[] = {
    {0x24BFC0, PrintSubject114},  {0x24BFCC, PrintSubject116}, {0x24BFD8, PrintSubject128},
    {0x24BFF4, PrintKind2Spec26}, {0x24C034, PrintKind2Spec4}, {0x24C074, CopyKind2SpecFlag},
    {0x24C0FC, kEndOfList},
};

// As in the equipment lists, stat6 has two rows, 0x24F704 for entries with the flag and 0x24F854
// for entries without it; one of the two shows the placeholder.
constexpr StatCase kLineB04[] = {
    {0x24F594, CopySubjectName},
    {0x24F5BC, PrintSubject114},
    {0x24F5C8, PrintSubject116},
    {0x24F5D4, PrintSubject128},
    {0x24F5E0,
     [](const StatRow& row) { CopyGroupText(row.text, kSpecGroup, Kind2Spec(row.slot)->text8); }},
    {0x24F610, PrintKind2Spec26},
    {0x24F650, PrintKind2Spec4},
    {0x24F690, CopyKind2SpecFlag},
    {0x24F704, [](const StatRow& row) { PrintSpec6IfFlag(row.text, Kind2Spec(row.slot), true); }},
    {0x24F748, [](const StatRow& row) { PrintStat(row.text, Kind2Spec(row.slot)->stat28); }},
    {0x24F788, [](const StatRow& row) { PrintDefinitionNumber(row.text, Kind2Spec(row.slot)); }},
    {0x24F7D4, [](const StatRow& row) { PrintStat(row.text, Kind2Spec(row.slot)->stat10); }},
    {0x24F814, [](const StatRow& row) { PrintStat(row.text, Kind2Spec(row.slot)->stat16); }},
    {0x24F854, [](const StatRow& row) { PrintSpec6IfFlag(row.text, Kind2Spec(row.slot), false); }},
    {0x24F8EC,
     [](const StatRow& row) {
       // Gives the same text as CopyKind2Flag: bit 0 of the record's own byte, which is separate
       // from the spec entry's flag shown further up the list.
       const i32 bit = Kind2(row.slot)->flags137 & 1;
       CopyGroupText(row.text, kFlagGroup, bit);
     }},
    {0x24F93C, PrintSubject134},
    {0x24F958, kEndOfList},
};

constexpr StatCase kLine05[] = {
    {0x24C14C, PrintSubject114},
    {0x24C158, PrintSubject116},
    {0x24C164, PrintSubject128},
    {0x24C180, PrintKind2At166},
    {0x24C1B0, PrintKind2Float},
    {0x24C1E8,
     [](const StatRow& row) {
       // A stat158 of 100 shows 3841, the fraction of 3841.2 being dropped, and one of 200 shows
       // 1920. A stored 0 shows 0 and isn't divided by.
       PrintStat(row.text, QuotientOrZero(kKind2RateA, Kind2(row.slot)->stat158));
     }},
    {0x24C230, kEndOfList},
};

// Panel B prints the divisor of panel A's rate itself.
constexpr StatCase kLineB05[] = {
    {0x24F9B8, CopySubjectName},
    {0x24F9E0, PrintSubject114},
    {0x24F9EC, PrintSubject116},
    {0x24F9F8, PrintSubject128},
    {0x24FA04, PrintKind2At166},
    {0x24FA34, PrintKind2Float},
    {0x24FA6C, [](const StatRow& row) { PrintStat(row.text, Kind2(row.slot)->stat158); }},
    {0x24FA9C, [](const StatRow& row) { PrintStat(row.text, Kind2(row.slot)->stat160); }},
    {0x24FACC, CopyKind2Flag},
    {0x24FB18, PrintKind2At138},
    {0x24FB48, PrintKind2At142},
    {0x24FB78, PrintSubject134},
    {0x24FB94, kEndOfList},
};

// Besides the subject's rows, two rows read the kind-3 pair: stat138 by itself and a sum of two
// halfwords.
constexpr StatCase kLine06[] = {
    {0x24BAB8, PrintSubject114},
    {0x24BAC4, PrintSubject116},
    {0x24BAD0, PrintSubject128},
    {0x24BAEC, PrintSubjectSum},
    {0x24BB10, PrintKind3At138},
    {0x24BB40,
     [](const StatRow& row) {
       const Ptr<StatKind3Record> part = Kind3(row.slot);
       // With a stat140 of 100 and a stat158 of 5 this row shows 105, while panel B shows 100 and
       // 20 for the same record.
       PrintStat(row.text, part->stat158 + part->stat140);
     }},
    {0x24BB78, kEndOfList},
};

constexpr StatCase kLineB06[] = {
    {0x24EAA0, CopySubjectName},
    {0x24EAC8, PrintSubject114},
    {0x24EAD4, PrintSubject116},
    {0x24EAE0, PrintSubject128},
    {0x24EAEC, PrintSubject130},
    {0x24EAF8, PrintSubject132},
    {0x24EB04, PrintKind3At138},
    {0x24EB34, [](const StatRow& row) { PrintStat(row.text, Kind3(row.slot)->stat140); }},
    {0x24EB64, [](const StatRow& row) { PrintStat(row.text, Kind3(row.slot)->stat144); }},
    {0x24EB94, [](const StatRow& row) { PrintStat(row.text, Kind3(row.slot)->stat146); }},
    {0x24EBC4, [](const StatRow& row) { PrintStat(row.text, Kind3(row.slot)->stat158 << 2); }},
    {0x24EBF8, [](const StatRow& row) { PrintStat(row.text, Kind3(row.slot)->stat150); }},
    {0x24EC28,
     [](const StatRow& row) {
       // The first text for types 3 and 4, the second for any other.
       const u8 type = Kind3(row.slot)->type_code;
       // One unsigned comparison covers both bounds: 3 gives 0 and 4 gives 1, which are below 2,
       // while 5 gives 2. Type 2 wraps round to a huge value and fails too. Without the cast to
       // u64 the difference would be a signed -1, and types 0 to 2 would wrongly get the first
       // text.
       CopyGroupText(row.text, kFlagGroup, static_cast<u64>(type) - 3 < 2 ? 0 : 1);
     }},
    {0x24EC7C, [](const StatRow& row) { PrintStat(row.text, Kind3(row.slot)->stat142); }},
    {0x24ECAC, PrintSubject134},
    {0x24ECC8, kEndOfList},
};

// The stat128 and stat130 rows here read the kind-4 record of the slot, not the subject's
// halfwords at the like-named fields, which PrintSubject128 and PrintSubject130 would print.
constexpr StatCase kLine07[] = {
    {0x24B9E4, PrintSubject114}, {0x24B9F0, PrintSubject116}, {0x24BA0C, PrintKind4At128},
    {0x24BA3C, PrintKind4At130}, {0x24BA6C, kEndOfList},
};

constexpr StatCase kLineB07[] = {
    {0x24E934, CopySubjectName},
    {0x24E968, PrintSubject114},
    {0x24E974, PrintSubject116},
    {0x24E990, PrintKind4At128},
    {0x24E9C0, PrintKind4At130},
    {0x24E9F0,
     [](const StatRow& row) {
       // Prints as a rate the same stat130 that the row at 0x24E9C0 shows as stored: 1000 gives
       // 3841, and 0 gives 0.
       PrintStat(row.text, QuotientOrZero(kKind4Rate, Kind4(row.slot)->stat130));
     }},
    {0x24EA38, kEndOfList},
};

// Two rows are worked out from the four entries: the mean of the weights and the weighted sum of
// the firsts and seconds. The float mean is shown in panel B alone.
constexpr StatCase kLine08[] = {
    {0x24B804, PrintSubject114},
    {0x24B810, PrintSubject116},
    {0x24B82C, PrintKind5At130},
    {0x24B85C, PrintKind5Mean},
    {0x24B8B8,
     [](const StatRow& row) { CopyGroupText(row.text, kKind5GroupA, Kind5(row.slot)->text128); }},
    {0x24B900, PrintKind5Weighted},
    {0x24B998, kEndOfList},
};

constexpr StatCase kLineB08[] = {
    {0x24E5F4, CopySubjectName},
    {0x24E61C, PrintSubject114},
    {0x24E628, PrintSubject116},
    {0x24E644, PrintKind5At130},
    {0x24E674, PrintKind5Mean},
    {0x24E6D0,
     [](const StatRow& row) {
       // A byte of 0x0F counts as unflagged and 0x10 as flagged; any one of the four high bits is
       // enough.
       const bool flagged = (Kind5(row.slot)->flags129 & 0xF0) != 0;
       // The cast gives both arms of the choice a common type, Ptr<char>, which PrintStatText
       // takes.
       PrintStatText(row.text, flagged ? Ptr<char>(StatLineFlaggedText) : StatLineUnflaggedText);
     }},
    {0x24E72C,
     [](const StatRow& row) { CopyGroupText(row.text, kKind5GroupB, Kind5(row.slot)->text128); }},
    {0x24E774, [](const StatRow& row) { PrintStat(row.text, FloatMean(Kind5(row.slot))); }},
    {0x24E7DC, PrintKind5Weighted},
    {0x24E874, [](const StatRow& row) { PrintStat(row.text, Kind5(row.slot)->stat132); }},
    {0x24E8A4, [](const StatRow& row) { PrintStat(row.text, Kind5(row.slot)->stat131); }},
    {0x24E8D4, kEndOfList},
};

}  // namespace

// The record and the slot are passed on side by side and not compared: a step picks whichever it
// needs, so both must be valid even for a list that mixes them.
i32 FormatStatLine02::Body(i64 row, i32 slot, Ptr<PartRecord> record, Ptr<char> text) {
  return FormatTableRow(Self, StatLine02Rows, kLine02, row, slot, record, text);
}

i32 FormatStatLineB02::Body(i64 row, i32 slot, Ptr<PartRecord> record, Ptr<char> text) {
  return FormatTableRow(Self, StatLineB02Rows, kLineB02, row, slot, record, text);
}

i32 FormatStatLine03::Body(i64 row, i32 slot, Ptr<PartRecord> record, Ptr<char> text) {
  return FormatTableRow(Self, StatLine03Rows, kLine03, row, slot, record, text);
}

i32 FormatStatLineB03::Body(i64 row, i32 slot, Ptr<PartRecord> record, Ptr<char> text) {
  return FormatTableRow(Self, StatLineB03Rows, kLineB03, row, slot, record, text);
}

// Differs from list 3 in its table and cases alone; the slot leads to the same kind-2 pair.
i32 FormatStatLine04::Body(i64 row, i32 slot, Ptr<PartRecord> record, Ptr<char> text) {
  return FormatTableRow(Self, StatLine04Rows, kLine04, row, slot, record, text);
}

i32 FormatStatLineB04::Body(i64 row, i32 slot, Ptr<PartRecord> record, Ptr<char> text) {
  return FormatTableRow(Self, StatLineB04Rows, kLineB04, row, slot, record, text);
}

i32 FormatStatLine05::Body(i64 row, i32 slot, Ptr<PartRecord> record, Ptr<char> text) {
  return FormatTableRow(Self, StatLine05Rows, kLine05, row, slot, record, text);
}

i32 FormatStatLineB05::Body(i64 row, i32 slot, Ptr<PartRecord> record, Ptr<char> text) {
  return FormatTableRow(Self, StatLineB05Rows, kLineB05, row, slot, record, text);
}

i32 FormatStatLine06::Body(i64 row, i32 slot, Ptr<PartRecord> record, Ptr<char> text) {
  return FormatTableRow(Self, StatLine06Rows, kLine06, row, slot, record, text);
}

i32 FormatStatLineB06::Body(i64 row, i32 slot, Ptr<PartRecord> record, Ptr<char> text) {
  return FormatTableRow(Self, StatLineB06Rows, kLineB06, row, slot, record, text);
}

i32 FormatStatLine07::Body(i64 row, i32 slot, Ptr<PartRecord> record, Ptr<char> text) {
  return FormatTableRow(Self, StatLine07Rows, kLine07, row, slot, record, text);
}

i32 FormatStatLineB07::Body(i64 row, i32 slot, Ptr<PartRecord> record, Ptr<char> text) {
  return FormatTableRow(Self, StatLineB07Rows, kLineB07, row, slot, record, text);
}

i32 FormatStatLine08::Body(i64 row, i32 slot, Ptr<PartRecord> record, Ptr<char> text) {
  return FormatTableRow(Self, StatLine08Rows, kLine08, row, slot, record, text);
}

// Gives 0 only when the table's word is 0x24E8D4, the key of the end; a row past the table gives
// 1, so a caller that counts on the 0 has to reach the end row itself.
i32 FormatStatLineB08::Body(i64 row, i32 slot, Ptr<PartRecord> record, Ptr<char> text) {
  return FormatTableRow(Self, StatLineB08Rows, kLineB08, row, slot, record, text);
}

}  // namespace lifted
