// The message and notice boxes, the map overlay, the glyph font and the text window.
#pragma once

#include "lifted/hud/message_box/records.h"
#include "lifted/kit/kit.h"

namespace lifted {

// ---- Entries of the value table, and the records that name them or modify their values.

struct ValueEntry : Record {
  SIZE(0x80);
  FIELD(0x04, base_value, u16);
  FIELD(0x18, flags, u16);  // 0x10: the first percentage applies; 0x20: the second.
};
// The value table is the common data's part statistics; entry 0 stands for none.

struct BaseEntryRecord : Record {
  static constexpr u8 kNamesEntry = 1;
  FIELD(0x88, kind, u8);
  FIELD(0x9C, entry, u16);
};

// Of kind 0 it names an entry; of kinds 3 and 4 it raises the percentages.
struct ModifierRecord : Record {
  static constexpr u8 kNamesEntry = 0;
  static constexpr u8 kRaisesBoth = 3;
  static constexpr u8 kRaisesFirst = 4;
  FIELD(0x81, kind, u8);
  FIELD(0x84, entry, u16);
  FIELD(0x86, modifier, i16);  // percent
};

struct ExtraEntryRecord : Record {
  FIELD(0x80, kind, u8);  // 0 and 1: no entry
  FIELD(0x8A, entry, u16);
};

GLOBAL(0x4D8518, HeadingToDegrees, F32);

#include "lifted/hud/message_box/routines.def"

}  // namespace lifted
