// The controllers as the game's loops see them: this frame's reading, and the frame before.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

// A set bit is a held button.
enum PadButtons : u16 {
  kButtonSelect = 0x0001,
  kButtonL3 = 0x0002,
  kButtonR3 = 0x0004,
  kButtonStart = 0x0008,
  kButtonUp = 0x0010,
  kButtonRight = 0x0020,
  kButtonDown = 0x0040,
  kButtonLeft = 0x0080,
  kButtonL2 = 0x0100,
  kButtonR2 = 0x0200,
  kButtonL1 = 0x0400,
  kButtonR1 = 0x0800,
  kButtonTriangle = 0x1000,
  kButtonCircle = 0x2000,
  kButtonCross = 0x4000,
  kButtonSquare = 0x8000,
};

struct PadReading : Record {
  static constexpr u8 kStickCentre = 0x80;
  SIZE(0x24);
  FIELD(0x00, status, u8);  // 0 after a good read
  FIELD(0x01, mode, u8);    // The high nibble is 7 in analog mode.
  FIELD(0x02, buttons, u16);
  FIELD(0x04, right_x, u8);
  FIELD(0x05, right_y, u8);
  FIELD(0x06, left_x, u8);
  FIELD(0x07, left_y, u8);
};
GLOBAL(0x2EB780, PadBuffers, PadReading[2]);  // UpdatePads fills them.

struct ButtonHistory : Record {
  SIZE(8);
  FIELD(0, held, u32);
  FIELD(0, held_low, u16);  // The screens outside a match store only this half.
  FIELD(4, up_before, u32);
  FIELD(4, up_before_low, u16);

  // Those that went down in this frame.
  u32 Pressed() const { return held & up_before; }
  void EndFrame() const { up_before = ~held; }
};
GLOBAL(0x4D91D8, PadEdgeWords, ButtonHistory[2]);  // Each loop keeps them up to date itself.
// The buttons of both players together, as the pause menu leaves them for the match.
GLOBAL(0x4D91E8, MenuButtonWords, ButtonHistory);

}  // namespace lifted
