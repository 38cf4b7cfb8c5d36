// The menu's text files and the tables that their parsers fill: texts, message lines and numbers,
// one entry for each field, each entry with the number of the record that holds it.
//
// A file is read to the start of the load buffer. Its scan ends at "END", or, where a file lacks
// it, at the end of the file's own sectors; a table takes no more entries than it has.
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/memory/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/work_buffers.h"
#include "lifted/system/files/routines.h"

namespace lifted {
namespace {

constexpr u32 kSectorBytes = 2048;
constexpr u8 kComment = ';';
constexpr u8 kRecordMark = '@';
constexpr u8 kCaret = '^';

// A position in the load buffer, which never passes the end of the file loaded there.
class TextScan {
 public:
  explicit TextScan(i32 file) : at_(LoadBuffer.Load().As<u8>()), end_(at_ + FileBytes(file)) {}

  // At "END", or past the file.
  bool AtEnd() const {
    if (Left() <= 0) return true;
    // Each byte is read only when the one before it matched.
    return at_[0] == 'E' && Left() > 1 && at_[1] == 'N' && Left() > 2 && at_[2] == 'D';
  }
  u8 Byte() const { return at_[0]; }
  bool NextIs(u8 byte) const { return Left() > 1 && at_[1] == byte; }
  Ptr<u8> Here() const { return at_; }
  void Skip(i32 bytes) { at_ += bytes; }

  // The bytes from here to the first of `a` or `b`, or -1 when the file ends before either.
  i32 RunUntil(u8 a, u8 b) const {
    for (i32 i = 0; i < Left(); ++i) {
      const u8 byte = at_[i];
      if (byte == a || byte == b) return i;
    }
    return -1;
  }

  // Whether a number starting here ends inside the file.
  bool NumberEnds() const {
    i32 i = at_[0] == '-' || at_[0] == '+' ? 1 : 0;
    for (; i < Left(); ++i) {
      const u8 byte = at_[i];
      if (byte < '0' || byte > '9') return true;
    }
    return false;
  }

 private:
  static u32 FileBytes(i32 file) { return ArchiveToc[file]->sector_count * kSectorBytes; }
  i32 Left() const { return static_cast<i32>(BytesBetween(at_, end_)); }

  Ptr<u8> at_;
  Ptr<u8> end_;
};

// A field too long for its entry keeps what fits, and its NUL: the first `room` - 1 bytes, each
// caret a space where the field is a token.
void StoreCut(Ptr<char> to, Ptr<u8> from, i32 room, bool carets) {
  for (i32 i = 0; i < room - 1; ++i) {
    const u8 byte = from[i];
    to[i] = static_cast<char>(carets && byte == kCaret ? ' ' : byte);
  }
  to[room - 1] = '\0';
}

// What a field reader did with the field at the scan.
enum class Field { kStored, kPassedOver, kEndsTheScan };

struct TextFileFormat {
  i32 file;
  bool cr_ends_lines;  // A carriage return is a separator, and ends a comment.
  i32 mark_step;       // The bytes that a record mark takes; 0 where it is an ordinary byte.
  i32 entries;         // The table's room; 0 where it is not known.
};

// The scan that the five parsers share: they differ only in the flags of their format and in how
// their field is read and stored, as each one's table says. `read` stores entry `index` from the
// field at the scan and sets the bytes that the field took.
template <class ReadField>
void ScanTextFile(const TextFileFormat& format, ReadField read) {
  TextScan scan(format.file);
  Local<i32> consumed;
  bool comment = false;
  i32 index = 0;
  i32 record = 0;
  for (;;) {
    LoopHead();
    if (scan.AtEnd()) return;
    u8 c = scan.Byte();
    if (c == kComment) {
      comment = true;
      scan.Skip(1);
      continue;
    }
    if (comment) {
      const bool line_end = c == '\n' || (format.cr_ends_lines && c == '\r');
      if (!line_end) {
        scan.Skip(1);
        continue;
      }
      if (c == '\r' && scan.NextIs('\n')) scan.Skip(1);
      comment = false;
      c = scan.Byte();  // the line's end is skipped as a separator
    }
    if (c == '\n' || c == ' ') {
      scan.Skip(1);
    } else if (format.cr_ends_lines && c == '\r') {
      scan.Skip(2);  // the line feed, or whatever follows
    } else if (format.mark_step != 0 && c == kRecordMark) {
      ++record;
      scan.Skip(format.mark_step);
    } else {
      if (format.entries != 0 && index >= format.entries) return;
      *consumed = 0;
      const Field field = read(scan, index, record, consumed);
      if (field == Field::kEndsTheScan) return;
      scan.Skip(*consumed);
      if (field == Field::kStored) ++index;
    }
  }
}

// A text field: up to the next space or line feed, a carriage return at its end dropped.
Field ReadTextField(const TextScan& scan, Ptr<char> text, i32 room, Ptr<i32> consumed) {
  const i32 length = scan.RunUntil(' ', '\n');
  if (length < 0) return Field::kEndsTheScan;  // It runs out of the file: it cannot be read.
  const i32 kept = scan.Here()[length - 1] == '\r' ? length - 1 : length;
  if (kept < room) {
    ReadTextToken(scan.Here().As<char>(), consumed, text);
  } else {
    StoreCut(text, scan.Here(), room, true);
    *consumed = length + 1;
  }
  return Field::kStored;
}

// Texts with their record numbers, in entries of `room` bytes of text.
template <class Entry>
void ParseTexts(Ptr<Entry> table, i32 room, const TextFileFormat& format) {
  ScanTextFile(format, [&](TextScan& scan, i32 index, i32 record, Ptr<i32> consumed) {
    const Ptr<Entry> entry = table + index;
    const Field field = ReadTextField(scan, entry->text, room, consumed);
    if (field == Field::kStored) entry->record = record;
    return field;
  });
}

}  // namespace

// The file's whole sectors are read and waited for; 1 when the loader was busy with another.
i32 LoadMenuFile::Body(i32 file, Ptr<void> to) { return LoadDiscFile(file, to, 0, 1); }

// In a chunked file the ten bytes at +6 are the chunks' kinds, ended early by 0xFF.
i32 FindByteInList::Body(Ptr<u8> file, i64 start, u8 kind) {
  if (start >= 10) return -2;
  for (i32 i = static_cast<i32>(start); i < 10; ++i) {
    const u8 byte = file[6 + i];
    if (byte == kind) return i;
    if (byte == 0xFF) return -1;
  }
  return -2;
}

void LoadMenuTable3300::Body(i32 loaded) {
  if (loaded == 0) LoadMenuFile(3300, LoadBuffer);
  ParseTexts<MenuText3300Entry>(
      MenuTexts3300, 40, {.file = 3300, .cr_ends_lines = true, .mark_step = 1, .entries = 512});
}

void LoadMenuTable3302::Body(i32 loaded) {
  if (loaded == 0) LoadMenuFile(3302, LoadBuffer);
  ParseTexts<MenuText3302Entry>(MenuTexts3302, 72, {.file = 3302, .mark_step = 1, .entries = 160});
}

// A record mark here takes the byte after it too.
void LoadMenuTable3303::Body(i32 loaded) {
  if (loaded == 0) LoadMenuFile(3303, LoadBuffer);
  ParseTexts<MenuText3303Entry>(MenuTexts3303, 28, {.file = 3303, .mark_step = 2, .entries = 256});
}

// Names without records: a mark is an ordinary byte.
void LoadMenuTable3202::Body(i32 loaded) {
  if (loaded == 0) LoadMenuFile(3202, LoadBuffer);
  ScanTextFile({.file = 3202}, [](TextScan& scan, i32 index, i32, Ptr<i32> consumed) {
    return ReadTextField(scan, MenuNames3202[index]->text, 48, consumed);
  });
}

// Numbers: a sign and digits. A field that is neither is passed over.
void LoadMenuTable3301::Body(i32 loaded) {
  if (loaded == 0) LoadMenuFile(3301, LoadBuffer);
  ScanTextFile({.file = 3301, .mark_step = 1, .entries = 200},
               [](TextScan& scan, i32 index, i32 record, Ptr<i32> consumed) {
                 if (!scan.NumberEnds()) return Field::kEndsTheScan;
                 const i32 value = ParseDecimalInt(scan.Here().As<char>(), consumed);
                 if (*consumed == 0) {  // It would never move on.
                   *consumed = 1;
                   return Field::kPassedOver;
                 }
                 MenuNumbers3301[index]->value = value;
                 MenuNumbers3301[index]->record = record;
                 return Field::kStored;
               });
}

namespace {

// The line files: a field is the rest of its line, and the 32nd record mark ends the scan.
template <class Line>
void ParseLines(Ptr<Line> table, i32 file) {
  TextScan scan(file);
  Local<i32> consumed;
  bool comment = false;
  i32 record = 0;
  i32 field = 0;
  for (;;) {
    LoopHead();
    if (scan.AtEnd()) return;
    const u8 c = scan.Byte();
    if (c == kComment) {
      comment = true;
      scan.Skip(1);
    } else if (comment) {
      if (c == '\n') comment = false;
      scan.Skip(1);
    } else if (c == '\n' || c == ' ') {
      scan.Skip(1);
    } else if (c == kRecordMark) {
      ++record;
      if (record > kMenuLineRecords - 1) return;
      scan.Skip(1);
      field = 0;
    } else {
      const i32 length = scan.RunUntil('\n', '\n');
      if (length < 0) return;  // A line that runs out of the file cannot be read.
      const Ptr<Line> line = table + record;
      if (field < Line::kSlots) {  // Lines beyond the record's slots are passed over.
        if (length < 32) {
          ReadMenuTextLine(scan.Here().As<char>(), consumed, line->lines[field]);
        } else {
          StoreCut(line->lines[field], scan.Here(), 32, false);
          *consumed = length + 1;
        }
        line->record = record;
      } else {
        *consumed = length + 1;
      }
      ++field;
      scan.Skip(*consumed);
    }
  }
}

}  // namespace

void LoadMenuTable3201::Body(i32 loaded) {
  if (loaded == 0) LoadMenuFile(3201, LoadBuffer);
  ParseLines<MenuLineRecord3201>(MenuLines3201, 3201);
}

void LoadMenuTable3200::Body(i32 loaded) {
  if (loaded == 0) LoadMenuFile(3200, LoadBuffer);
  ParseLines<MenuLineRecord3200>(MenuLines3200, 3200);
}

// Forty records of 64 bytes from 0x3200 on: a text of 32 bytes and, at +40, its value.
i32 LoadMenuTable2000::Body(i32 loaded) {
  if (loaded == 0) LoadMenuFile(2000, LoadBuffer);
  const Ptr<u8> source = LoadBuffer.Load().As<u8>(0x3200);
  for (i32 i = 0; i < MenuTable2000Record::kEntries; ++i) {
    MenuCopyBytes(MenuTable2000.Load()->texts[i], source + 64 * i, 32);
    MenuTable2000.Load()->values[i] = (source + 64 * i + 40).As<i32>()[0].Load();
  }
  return 0;
}

namespace {

// The index of the record's first entry, or 0 when no entry has it. The key is compared whole, so
// one that is no sign-extended word matches nothing.
template <class Entry>
i32 FindRecord(Ptr<Entry> table, i32 entries, i64 key) {
  for (i32 i = 0; i < entries; ++i) {
    if (i64{(table + i)->record} == key) {
      RunningContext().SetWord(reg::v1, static_cast<u32>(i));
      return i;
    }
  }
  RunningContext().SetWord(reg::v1, static_cast<u32>(entries));
  return 0;
}

}  // namespace

i32 FindTable3300Record::Body(i64 key) {
  return FindRecord<MenuText3300Entry>(MenuTexts3300, 512, key);
}
i32 FindTable3302Record::Body(i64 key) {
  return FindRecord<MenuText3302Entry>(MenuTexts3302, 160, key);
}
i32 FindTable3303Record::Body(i64 key) {
  return FindRecord<MenuText3303Entry>(MenuTexts3303, 256, key);
}
i32 FindTable3301Record::Body(i64 key) {
  return FindRecord<MenuNumberEntry>(MenuNumbers3301, 200, key);
}

}  // namespace lifted
