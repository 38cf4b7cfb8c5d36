// The forms of row that the stat lists share: a number, a text of the menus' text table, a fixed
// text, and the values that the lists read from a part's spec entry.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/library/format/routines.h"
#include "lifted/library/strings/routines.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/text/part_records.h"
#include "lifted/records/common_data.h"
#include "lifted/records/menu.h"

namespace lifted {

GLOBAL(0x4D9A18, StatLineTextFormat, char[]);  // one text
GLOBAL(0x4D9A20, StatLinePlaceholder, char[]);

// A part's spec entry, of the table that PartStatistics points to.
struct StatSpecRecord : Record {
  SIZE(128);
  FIELD(0x01, definition, u8);  // read by GetDefinitionRecord
  FIELD(0x04, stat4, u16);
  FIELD(0x06, stat6, u16);
  FIELD(0x08, text8, u8);
  FIELD(0x0A, stat10, u8);
  FIELD(0x0C, stat12, u8);
  FIELD(0x10, stat16, u8);
  FIELD(0x11, stat17, u8);
  FIELD(0x18, flags, u16);
  FIELD(0x1A, stat26, u16);
  FIELD(0x1C, stat28, u16);
};
inline constexpr u16 kSpecFlagBit = 0x10;

inline void PrintStat(Ptr<char> text, i32 value) { FormatString(text, StatLineFormat, {value}); }
inline void PrintStatText(Ptr<char> text, Ptr<char> shown) {
  FormatString(text, StatLineTextFormat, {shown});
}
inline void PrintPlaceholder(Ptr<char> text) { PrintStatText(text, StatLinePlaceholder); }

// The n-th text of a group of the menus' text table; n is not checked against the table.
inline void CopyGroupText(Ptr<char> text, i64 group, i32 n) {
  const i32 first = FindTable3300Record(group);
  StringCopy(text, MenuTexts3300[first + n]->text);
}

// The spec entry that a part's index names; the index is not checked against the table.
inline Ptr<StatSpecRecord> SpecEntry(u32 index) {
  return Ptr<StatSpecRecord>(PartStatistics.Load().address + (index << 7));
}

// A spec entry at address 0 has no flag, and is not read for it.
inline bool SpecFlag(Ptr<StatSpecRecord> spec) {
  return spec.address != 0 && (spec->flags & kSpecFlagBit) != 0;
}

// The first text of group 16 for a flagged spec entry, the second for any other.
inline void CopyGroup16Text(Ptr<char> text, bool flag) { CopyGroupText(text, 16, flag ? 0 : 1); }
inline void CopySpecFlagText(Ptr<char> text, Ptr<StatSpecRecord> spec) {
  CopyGroup16Text(text, SpecFlag(spec));
}

// The entry's halfword +6 where the flag is as asked; the placeholder where it is not.
inline void PrintSpec6IfFlag(Ptr<char> text, Ptr<StatSpecRecord> spec, bool flag) {
  if (SpecFlag(spec) == flag) {
    PrintStat(text, spec->stat6);
  } else {
    PrintPlaceholder(text);
  }
}

// A value that the list shows only where it is not 0; the placeholder where it is.
inline void PrintUnlessZero(Ptr<char> text, i32 value) {
  if (value != 0) {
    PrintStat(text, value);
  } else {
    PrintPlaceholder(text);
  }
}

// The number that the entry's definition carries.
inline void PrintDefinitionNumber(Ptr<char> text, Ptr<StatSpecRecord> spec) {
  const F32 number = GetDefinitionRecord(spec);
  PrintStat(text, Trunc(number));
}

// The record of a slot in a kind's pair; the slot is not checked.
template <class T>
Ptr<T> SlotRecord(u32 pair, i32 slot) {
  return Ptr<T>(pair + static_cast<u32>(slot) * SizeOf<T>());
}

// The kind-10 or kind-11 record of the slot in the pair that the panel names.
inline Ptr<PartRecord> PairItem(Ptr<u8> pair, i32 slot) {
  constexpr u32 kPairRecordBytes = 160;
  return Ptr<PartRecord>(pair.address + static_cast<u32>(slot) * kPairRecordBytes);
}

// What the step of a row reads: the formatter's slot, subject, row buffer and, for lists 16 to 23,
// the pair that the panel passes.
struct StatRow {
  i32 slot;
  Ptr<PartRecord> record;
  Ptr<char> text;
  Ptr<u8> pair;
};

// A case of a formatter's jump table: its entry in the game's code and the step that writes its
// row. The end of a list has no step.
using StatStep = void (*)(const StatRow& row);
struct StatCase {
  u32 entry;
  StatStep step;
};
inline constexpr StatStep kEndOfList = nullptr;

// The rows of the subject's own halfwords and its name, which most lists show.
inline void PrintSubject114(const StatRow& row) { PrintStat(row.text, row.record->stat114); }
inline void PrintSubject116(const StatRow& row) { PrintStat(row.text, row.record->stat116); }
inline void PrintSubject128(const StatRow& row) { PrintStat(row.text, row.record->stat128); }
inline void PrintSubject130(const StatRow& row) { PrintStat(row.text, row.record->stat130); }
inline void PrintSubject132(const StatRow& row) { PrintStat(row.text, row.record->stat132); }
inline void PrintSubject134(const StatRow& row) { PrintStat(row.text, row.record->stat134); }
inline void CopySubjectName(const StatRow& row) {
  constexpr i32 kNameGroup = 9;
  CopyGroupText(row.text, kNameGroup, row.record->name_offset);
}

// Every formatter with a table takes the same steps, and only its table and cases differ: a row
// at or past the table's words writes nothing and gives 1; otherwise the table's word is the case,
// whose step writes the row and gives 1, or the end, which gives 0. A word that is no case goes on
// at that address with the formatter's own arguments, the row index among them.
template <class Formatter, class T, Location kWhere, size_t kCases, class... Pair>
i32 FormatTableRow(const Formatter& self, const Place<T, kWhere>& table,
                   const StatCase (&cases)[kCases], i64 row, i32 slot, Ptr<PartRecord> record,
                   Ptr<char> text, Pair... pair) {
  if (static_cast<u64>(row) >= static_cast<u64>(Place<T, kWhere>::kCount)) return 1;
  const u32 line = table[static_cast<i32>(row)];
  for (const StatCase& known : cases) {
    if (known.entry != line) continue;
    if (known.step == kEndOfList) return 0;
    known.step(StatRow{slot, record, text, pair...});
    return 1;
  }
  return self.JumpTo(line, row, slot, record, text, pair...);
}

// A rate over a part's divisor. A divisor of 0 would stop the game; its row shows 0 instead.
inline i32 QuotientOrZero(i32 dividend, u16 divisor) {
  return divisor == 0 ? 0 : Div(dividend, divisor);
}

}  // namespace lifted
