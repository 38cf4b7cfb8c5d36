// The stat lists of the garage's panels and of the part screen: a formatter writes one row of its
// list into the row buffer and answers whether the list goes on.
#include "lifted/library/format/routines.h"
#include "lifted/menu/text/routines.h"

namespace lifted {
namespace {

GLOBAL(0x4D8D88, StatLine01Factor, F32);
GLOBAL(0x4CF1D0, StatLine01Rows, u32[7]);

// A kind-0 part as its list reads it.
struct StatKind0Record : Record {
  SIZE(160);
  FIELD(0x88, stat136, u16);
  FIELD(0x8A, stat138, u16);
  FIELD(0x8D, class_byte, u8);  // 0 for the lower base of the combined flag value
  FIELD(0x8F, flags, u8);       // bits 0 to 2 each raise the combined flag value
  FIELD(0x90, stat144, F32);
};

GLOBAL(0x48F168, StatKind0Pair, StatKind0Record[2]);

void Print(Ptr<char> text, i32 value) { FormatString(text, StatLineFormat, {value}); }

// The rows of list 1, in the order of their code; the last ends the list.
constexpr u32 kRow114 = 0x24BBC4, kRow116 = 0x24BBD0, kRow128 = 0x24BBDC, kRow130And132 = 0x24BBF8,
              kRowScaled = 0x24BC1C, kRowFlags = 0x24BC74, kRowEnd = 0x24BD3C;

}  // namespace

// Rows 0 to 3 come from the record given; the combined rows from the kind-0 record of the slot,
// which on the part screen need not be the same part.
i32 FormatStatLine01::Body(i64 row, i32 slot, Ptr<PartRecord> record, Ptr<char> text) {
  if (static_cast<u64>(row) >= 7) return 1;
  const u32 line = StatLine01Rows[static_cast<i32>(row)];
  const Ptr<StatKind0Record> part = StatKind0Pair[slot];
  switch (line) {
    case kRow114: Print(text, record->stat114); return 1;
    case kRow116: Print(text, record->stat116); return 1;
    case kRow128: Print(text, record->stat128); return 1;
    case kRow130And132: Print(text, record->stat132 + record->stat130); return 1;
    case kRowScaled: {
      const F32 scaled = ToFloat(part->stat136) * StatLine01Factor;
      Print(text, Trunc(scaled + ToFloat(part->stat138)));
      return 1;
    }
    case kRowFlags: {
      i32 n = part->class_byte == 0 ? 10 : 50;
      const u8 flags = part->flags;
      for (i32 bit = 0; bit < 3; ++bit) n += (flags >> bit & 1) != 0 ? 50 : 10;
      Print(text, Trunc(ToFloat(n) + part->stat144));
      return 1;
    }
    case kRowEnd: return 0;
    default: return Self.JumpTo(line, static_cast<i64>(line), slot, record, text);
  }
}

}  // namespace lifted
