// The image of one player's saved state that the memory-card screens write and read. It has no
// header and no check: the parts lie at fixed places, and the bytes between them are zero.
#pragma once

#include "lifted/records/profile.h"

namespace lifted {

struct SaveImageEntry : Record {
  SIZE(0x180);
  FIELD(0x00, part, u8[0x3C]);
  FIELD(0x50, tail, u8[0x30]);
  FIELD(0x80, entry, u8[0x100]);  // The first part of the data record's entry.
};

struct PlayerSaveImage : Record {
  static constexpr u32 kWords = 0x2350;
  SIZE(0x8D40);
  FIELD(0x0000, profile, PlayerProfileRecord);
  FIELD(0x0320, entries, SaveImageEntry[3]);
  FIELD(0x07A0, blocks, u8[3][0x400]);
  FIELD(0x13A0, flag, u8);
  FIELD(0x13A2, halfwords, u16[3]);
  FIELD(0x1420, aux, PlayerAuxBlock);
  FIELD(0x4920, head, u8[0x4420]);
};

}  // namespace lifted
