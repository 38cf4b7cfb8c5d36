// A chosen part's record, as the part sums, the lookups and the stat lines read it, and the item
// table that some of its fields name entries of.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

inline constexpr i32 kNoPart = -1;  // a kind's word in a choice table when nothing is chosen

struct PartStatBlock : Record {
  SIZE(16);
  FIELD(0x0, value, F32);
  FIELD(0x4, unk4, i16);
  FIELD(0x6, unk6, i16);
  FIELD(0xC, weight, i16);
};

struct PartRecord : Record {
  FIELD(0x24, stat36, i32);
  FIELD(0x28, name_offset, i8);  // of the part's name among the names of text group 9
  FIELD(0x72, stat114, u16);
  FIELD(0x74, stat116, u16);
  FIELD(0x80, stat128, u16);
  // Kind 10: 1 when its partner is part of it; of the kinds compared by type, the type.
  FIELD(0x80, partner_mark, u8);
  // Kinds 10 and 11: 1 for the type whose stats count; of the kinds compared by subtype, the
  // subtype.
  FIELD(0x81, partner_type, u8);
  FIELD(0x82, stat130, u16);
  FIELD(0x82, count130, u8);  // kind 5
  FIELD(0x84, stat132, u16);  // kinds 8, 10, 11 and 12: an item's number
  FIELD(0x86, stat134, u16);
  FIELD(0x88, type_code, u8);  // kinds 2 and 3
  FIELD(0x88, stat136, u16);
  FIELD(0x8A, stat138, u16);  // kind 9: an item's number
  FIELD(0x8C, stat140, u16);
  FIELD(0x8C, byte140, u8);
  FIELD(0x8D, flag141, u8);  // kind 0
  FIELD(0x8E, stat142, u16);
  FIELD(0x8F, flags143, u8);  // kind 0: bits 1 and 2
  FIELD(0x90, stat144, u16);
  FIELD(0x90, stat144f, F32);             // kinds 0, 10 and 11
  FIELD(0x90, blocks, PartStatBlock[4]);  // kind 5
  FIELD(0x92, stat146, u16);
  FIELD(0x9C, item_c, u16);   // kind 2
  FIELD(0x9C, flags156, u8);  // kinds 10 and 11: bit 2
  FIELD(0x9D, text157, u8);   // kinds 10 and 11
  FIELD(0x9E, stat158, u16);
  FIELD(0xA0, stat160, u16);
  FIELD(0xA2, stat162, u16);
  FIELD(0xA6, stat166, u16);  // kind 2
  FIELD(0xA6, signed166, i16);
  FIELD(0xA8, signed168, i16);
  FIELD(0xAC, stat172f, F32);  // kind 13
};

// The format of every numeric row of the stat lists: one integer.
GLOBAL(0x4D9A10, StatLineFormat, char[]);

using PartChoices = Ptr<i32>;
using PartRecords = Ptr<Ptr<PartRecord>>;

}  // namespace lifted
