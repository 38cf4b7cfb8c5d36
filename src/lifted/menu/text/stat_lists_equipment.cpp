// The stat lists of part kinds 6 to 9: panel A's short list and panel B's long one of each. The
// subject's own halfwords are read through the record given; the rest through the record of the
// slot and the spec entry that it names.
#include "lifted/menu/text/routines.h"
#include "lifted/menu/text/stat_line_rows.h"

namespace lifted {
namespace {

// Numbers of text groups for CopyGroupText, which adds the record's own value to the index of the
// group's first text. A value of 0 therefore picks the group's first text, not an empty one.
constexpr i32 kItemGroup = 7, kSpecGroup = 15;

// The stated size is also the step between the two slots, since SlotRecord multiplies the slot by
// it. Changing it moves the record that slot 1 reads, even if no field moves.
struct StatKind6Record : Record {
  SIZE(144);
  FIELD(0x80, stat128, u16);
  FIELD(0x82, stat130, u16);
  FIELD(0x84, stat132, u16);
  FIELD(0x86, stat134, u16);
};
// Slot 0 is here and slot 1 is 144 bytes on, at 0x48FA78. Two records take 0x120 bytes and end
// exactly where the kind-7 pair starts, so the slot must be 0 or 1.
constexpr u32 kKind6Pair = 0x48F9E8;

struct StatKind7Record : Record {
  SIZE(144);
  FIELD(0x80, stat128, u16);
  FIELD(0x82, stat130, u16);
};
constexpr u32 kKind7Pair = 0x48FB08;

// The record holds little of its own: most rows of lists 11 go through spec, an index into the
// table behind PartStatistics, not an address.
struct StatKind8Record : Record {
  SIZE(144);
  FIELD(0x82, item, u16);  // of the item texts
  FIELD(0x84, spec, u16);
};
constexpr u32 kKind8Pair = 0x48FC28;

// Plays the same part as the kind-8 record, but item and spec lie 6 bytes later and the record is
// 16 bytes longer, so neither type can stand in for the other.
struct StatKind9Record : Record {
  SIZE(160);
  FIELD(0x88, item, u16);  // of the item texts
  FIELD(0x8A, spec, u16);
  FIELD(0x8C, stat140, u8);
  FIELD(0x90, stat144, i16);
};
constexpr u32 kKind9Pair = 0x48FD48;

Ptr<StatKind8Record> Kind8(i32 slot) { return SlotRecord<StatKind8Record>(kKind8Pair, slot); }
Ptr<StatKind9Record> Kind9(i32 slot) { return SlotRecord<StatKind9Record>(kKind9Pair, slot); }
// Goes from the slot to its record, then from the record's index to a 128-byte entry: index 3 lies
// 384 bytes into the table. The table's address is loaded anew on each call, and index 0 names the
// first entry rather than no entry.
Ptr<StatSpecRecord> Kind8Spec(i32 slot) { return SpecEntry(Kind8(slot)->spec); }
Ptr<StatSpecRecord> Kind9Spec(i32 slot) { return SpecEntry(Kind9(slot)->spec); }

Ptr<StatKind6Record> Kind6(i32 slot) { return SlotRecord<StatKind6Record>(kKind6Pair, slot); }
Ptr<StatKind7Record> Kind7(i32 slot) { return SlotRecord<StatKind7Record>(kKind7Pair, slot); }

// The rows that several of these lists share.
void PrintKind6At128(const StatRow& row) { PrintStat(row.text, Kind6(row.slot)->stat128); }
void PrintKind6At130(const StatRow& row) { PrintStat(row.text, Kind6(row.slot)->stat130); }
void PrintKind6At132(const StatRow& row) { PrintStat(row.text, Kind6(row.slot)->stat132); }
void PrintKind6At134(const StatRow& row) { PrintStat(row.text, Kind6(row.slot)->stat134); }
void PrintKind7At128(const StatRow& row) { PrintStat(row.text, Kind7(row.slot)->stat128); }
void PrintKind7At130(const StatRow& row) { PrintStat(row.text, Kind7(row.slot)->stat130); }
// A zero shows as the placeholder here, while the kind-9 row of the same halfword prints the 0.
void PrintKind8Spec26(const StatRow& row) {
  PrintUnlessZero(row.text, Kind8Spec(row.slot)->stat26);
}
void PrintKind8Spec4(const StatRow& row) { PrintStat(row.text, Kind8Spec(row.slot)->stat4); }
void CopyKind8SpecFlag(const StatRow& row) { CopySpecFlagText(row.text, Kind8Spec(row.slot)); }
// The definition's number is a float and is cut to a whole one for the row, so 2.9 shows as 2.
void PrintKind8Definition(const StatRow& row) {
  PrintDefinitionNumber(row.text, Kind8Spec(row.slot));
}
void CopyKind9Item(const StatRow& row) {
  CopyGroupText(row.text, kItemGroup, Kind9(row.slot)->item);
}
// Prints a zero as a number, unlike PrintKind8Spec26; sharing one step between the two kinds would
// change what one of them shows.
void PrintKind9Spec26(const StatRow& row) { PrintStat(row.text, Kind9Spec(row.slot)->stat26); }
void PrintKind9Spec4(const StatRow& row) { PrintStat(row.text, Kind9Spec(row.slot)->stat4); }
void CopyKind9SpecFlag(const StatRow& row) { CopySpecFlagText(row.text, Kind9Spec(row.slot)); }
void PrintKind9Definition(const StatRow& row) {
  PrintDefinitionNumber(row.text, Kind9Spec(row.slot));
}
// Partner of PrintKind9UnflaggedSpec6: both read stat6, and for any entry exactly one of them
// prints it while the other writes the placeholder.
void PrintKind9FlaggedSpec6(const StatRow& row) {
  PrintSpec6IfFlag(row.text, Kind9Spec(row.slot), true);
}
void PrintKind9UnflaggedSpec6(const StatRow& row) {
  PrintSpec6IfFlag(row.text, Kind9Spec(row.slot), false);
}
void PrintKind9Spec28(const StatRow& row) { PrintStat(row.text, Kind9Spec(row.slot)->stat28); }
void PrintKind9Spec16(const StatRow& row) { PrintStat(row.text, Kind9Spec(row.slot)->stat16); }
void PrintKind9Spec17(const StatRow& row) {
  PrintUnlessZero(row.text, Kind9Spec(row.slot)->stat17);
}
// The field is signed, so the halfword 0xFFFF shows as -1 and not as 65535.
void PrintKind9At144(const StatRow& row) { PrintStat(row.text, Kind9(row.slot)->stat144); }
void PrintKind9At140(const StatRow& row) { PrintStat(row.text, Kind9(row.slot)->stat140); }

// The addresses are keys that FormatTableRow compares with the word found in StatLine09Rows. That
// table sets the order of the rows, so the order of the cases here has no effect on the list. A
// row whose word is 0x24B6F0 prints stat128 and gives 1; one whose word is 0x24B7B0 writes nothing
// and gives 0.
constexpr StatCase kLine09[] = {
    {0x24B6D4, PrintSubject114}, {0x24B6F0, PrintKind6At128}, {0x24B720, PrintKind6At130},
    {0x24B750, PrintKind6At132}, {0x24B780, PrintKind6At134}, {0x24B7B0, kEndOfList},
};

// Has the steps of kLine09 with the name added, but under the addresses that panel B's own table
// holds, so the two arrays can't be merged without joining both sets of keys.
constexpr StatCase kLineB09[] = {
    {0x24E47C, CopySubjectName}, {0x24E4B0, PrintSubject114}, {0x24E4CC, PrintKind6At128},
    {0x24E4FC, PrintKind6At130}, {0x24E52C, PrintKind6At132}, {0x24E55C, PrintKind6At134},
    {0x24E58C, kEndOfList},
};

constexpr StatCase kLine10[] = {
    {0x24B604, PrintSubject114}, {0x24B610, PrintSubject116}, {0x24B62C, PrintKind7At128},
    {0x24B65C, PrintKind7At130}, {0x24B68C, kEndOfList},
};

constexpr StatCase kLineB10[] = {
    {0x24E364, CopySubjectName}, {0x24E398, PrintSubject114}, {0x24E3A4, PrintSubject116},
    {0x24E3C0, PrintKind7At128}, {0x24E3F0, PrintKind7At130}, {0x24E420, kEndOfList},
};

constexpr StatCase kLine11[] = {
    {0x24B428, PrintSubject114}, {0x24B434, PrintSubject116},   {0x24B440, PrintKind8Spec26},
    {0x24B4A4, PrintKind8Spec4}, {0x24B4E4, CopyKind8SpecFlag}, {0x24B56C, PrintKind8Definition},
    {0x24B5B8, kEndOfList},
};

// Steps that no other list needs are written in place. For an entry with the flag, 0x24E0C0 prints
// stat6 and 0x24E1E0 the placeholder; without it the two change roles.
constexpr StatCase kLineB11[] = {
    {0x24DEFC, CopySubjectName},
    {0x24DF24,
     [](const StatRow& row) { CopyGroupText(row.text, kItemGroup, Kind8(row.slot)->item); }},
    {0x24DF60, PrintSubject114},
    {0x24DF6C, PrintSubject116},
    {0x24DF78,
     [](const StatRow& row) { CopyGroupText(row.text, kSpecGroup, Kind8Spec(row.slot)->text8); }},
    {0x24DFC0, PrintKind8Spec26},
    {0x24DFF8, PrintKind8Spec4},
    {0x24E038, CopyKind8SpecFlag},
    {0x24E0C0, [](const StatRow& row) { PrintSpec6IfFlag(row.text, Kind8Spec(row.slot), true); }},
    {0x24E114, [](const StatRow& row) { PrintStat(row.text, Kind8Spec(row.slot)->stat28); }},
    {0x24E154, PrintKind8Definition},
    {0x24E1A0, [](const StatRow& row) { PrintStat(row.text, Kind8Spec(row.slot)->stat10); }},
    {0x24E1E0, [](const StatRow& row) { PrintSpec6IfFlag(row.text, Kind8Spec(row.slot), false); }},
    {0x24E25C, [](const StatRow& row) { PrintStat(row.text, Kind8Spec(row.slot)->stat16); }},
    {0x24E29C, [](const StatRow& row) { PrintUnlessZero(row.text, Kind8Spec(row.slot)->stat17); }},
    {0x24E304, kEndOfList},
};

constexpr StatCase kLine12[] = {
    {0x24B198, PrintSubject114}, {0x24B1A4, PrintSubject116},   {0x24B1C0, PrintKind9Spec26},
    {0x24B200, PrintKind9Spec4}, {0x24B240, CopyKind9SpecFlag}, {0x24B2C8, PrintKind9Definition},
    {0x24B314, kEndOfList},
};

// Where list B11 has a row for stat10, this one shows stat12, and it has no row for the entry's
// text8.
constexpr StatCase kLineB12[] = {
    {0x24DADC, CopySubjectName},
    {0x24DB04, CopyKind9Item},
    {0x24DB40, PrintSubject114},
    {0x24DB4C, PrintSubject116},
    {0x24DB58, PrintKind9Spec26},
    {0x24DB98, PrintKind9Spec4},
    {0x24DBD8, CopyKind9SpecFlag},
    {0x24DC60, PrintKind9FlaggedSpec6},
    {0x24DCA4, PrintKind9Spec28},
    {0x24DCE4, PrintKind9Definition},
    {0x24DD30, PrintKind9UnflaggedSpec6},
    {0x24DDAC, [](const StatRow& row) { PrintStat(row.text, Kind9Spec(row.slot)->stat12); }},
    {0x24DDEC, PrintKind9Spec16},
    {0x24DE2C, PrintKind9Spec17},
    {0x24DE90, kEndOfList},
};

// Reads the same kind-9 pair as list 12, but shows two values of the record itself in place of the
// entry's stat26 and the definition's number.
constexpr StatCase kLine13[] = {
    {0x24AFF4, PrintSubject114},   {0x24B000, PrintSubject116}, {0x24B01C, PrintKind9Spec4},
    {0x24B05C, CopyKind9SpecFlag}, {0x24B0E4, PrintKind9At144}, {0x24B114, PrintKind9At140},
    {0x24B144, kEndOfList},
};

constexpr StatCase kLineB13[] = {
    {0x24D72C, CopySubjectName},          {0x24D754, CopyKind9Item},
    {0x24D790, PrintSubject114},          {0x24D79C, PrintSubject116},
    {0x24D7A8, PrintKind9Spec4},          {0x24D7E8, CopyKind9SpecFlag},
    {0x24D870, PrintKind9FlaggedSpec6},   {0x24D8B4, PrintKind9Spec28},
    {0x24D8F4, PrintKind9At144},          {0x24D924, PrintKind9At140},
    {0x24D954, PrintKind9UnflaggedSpec6}, {0x24D9D0, PrintKind9Spec16},
    {0x24DA10, PrintKind9Spec17},         {0x24DA74, kEndOfList},
};

}  // namespace

// Self goes along because a table word that matches no case is handed to its JumpTo. The row is
// compared unsigned, so -1 counts as past the table: the answer is 1 and the buffer keeps its old
// text. An answer of 1 thus doesn't prove that a row was written.
i32 FormatStatLine09::Body(i64 row, i32 slot, Ptr<PartRecord> record, Ptr<char> text) {
  return FormatTableRow(Self, StatLine09Rows, kLine09, row, slot, record, text);
}

// The table and the cases must belong to the same list. With the cases of list 9 here, no word of
// panel B's table would match and each row within it would go to JumpTo.
i32 FormatStatLineB09::Body(i64 row, i32 slot, Ptr<PartRecord> record, Ptr<char> text) {
  return FormatTableRow(Self, StatLineB09Rows, kLineB09, row, slot, record, text);
}

i32 FormatStatLine10::Body(i64 row, i32 slot, Ptr<PartRecord> record, Ptr<char> text) {
  return FormatTableRow(Self, StatLine10Rows, kLine10, row, slot, record, text);
}

i32 FormatStatLineB10::Body(i64 row, i32 slot, Ptr<PartRecord> record, Ptr<char> text) {
  return FormatTableRow(Self, StatLineB10Rows, kLineB10, row, slot, record, text);
}

i32 FormatStatLine11::Body(i64 row, i32 slot, Ptr<PartRecord> record, Ptr<char> text) {
  return FormatTableRow(Self, StatLine11Rows, kLine11, row, slot, record, text);
}

i32 FormatStatLineB11::Body(i64 row, i32 slot, Ptr<PartRecord> record, Ptr<char> text) {
  return FormatTableRow(Self, StatLineB11Rows, kLineB11, row, slot, record, text);
}

i32 FormatStatLine12::Body(i64 row, i32 slot, Ptr<PartRecord> record, Ptr<char> text) {
  return FormatTableRow(Self, StatLine12Rows, kLine12, row, slot, record, text);
}

i32 FormatStatLineB12::Body(i64 row, i32 slot, Ptr<PartRecord> record, Ptr<char> text) {
  return FormatTableRow(Self, StatLineB12Rows, kLineB12, row, slot, record, text);
}

i32 FormatStatLine13::Body(i64 row, i32 slot, Ptr<PartRecord> record, Ptr<char> text) {
  return FormatTableRow(Self, StatLine13Rows, kLine13, row, slot, record, text);
}

i32 FormatStatLineB13::Body(i64 row, i32 slot, Ptr<PartRecord> record, Ptr<char> text) {
  return FormatTableRow(Self, StatLineB13Rows, kLineB13, row, slot, record, text);
}

}  // namespace lifted
