// The records that the graphics library fills and sends. Each is 16-byte aligned, but for a display
// environment.
#pragma once

#include "lifted/kit/quadword.h"

namespace lifted {

// One quadword of an A+D packet.
struct GsRegisterPair : Record {
  SIZE(16);
  FIELD(0, value, u64);
  FIELD(8, reg, u64);
};

struct DisplayEnv : Record {
  SIZE(0x28);
  FIELD(0x00, pmode, u64);
  FIELD(0x08, smode2, u64);
  FIELD(0x10, dispfb, u64);
  FIELD(0x18, display, u64);
  FIELD(0x20, bgcolor, u64);
};

// As built, it addresses drawing context 1.
struct DrawEnvBlock : Record {
  SIZE(0x80);
  FIELD(0x00, frame, GsRegisterPair);
  FIELD(0x10, zbuf, GsRegisterPair);
  FIELD(0x20, xyoffset, GsRegisterPair);
  FIELD(0x30, scissor, GsRegisterPair);
  FIELD(0x40, prmodecont, GsRegisterPair);
  FIELD(0x50, colclamp, GsRegisterPair);
  FIELD(0x60, dthe, GsRegisterPair);
  FIELD(0x70, test, GsRegisterPair);
};

struct DrawEnvPacket : Record {
  SIZE(0x90);
  FIELD(0x00, tag, Quadword);
  FIELD(0x10, draw, DrawEnvBlock);
};

// One sprite over the whole buffer, drawn with a depth test that always passes.
struct ClearBlock : Record {
  SIZE(0x60);
  FIELD(0x00, test_before, GsRegisterPair);
  FIELD(0x10, prim, GsRegisterPair);
  FIELD(0x20, rgbaq, GsRegisterPair);
  FIELD(0x20, colour, u8[4]);
  FIELD(0x30, corners, GsRegisterPair[2]);
  FIELD(0x50, test_after, GsRegisterPair);
};

struct DrawAndClearPacket : DrawEnvPacket {
  SIZE(0xF0);
  FIELD(0x90, clear, ClearBlock);
};

// Packet i draws into the frame buffer that display i does not show.
struct DoubleBuffer : Record {
  SIZE(0x230);
  FIELD(0x00, displays, DisplayEnv[2]);
  FIELD(0x50, packets, DrawAndClearPacket[2]);
};

struct ImageUploadPacket : Record {
  SIZE(0x60);
  FIELD(0x00, tag, Quadword);
  FIELD(0x10, bitbltbuf, GsRegisterPair);
  FIELD(0x20, trxpos, GsRegisterPair);
  FIELD(0x30, trxreg, GsRegisterPair);
  FIELD(0x40, trxdir, GsRegisterPair);
  FIELD(0x50, image_tag, Quadword);

  u32 ImageQuadwords() const { return image_tag->words[0] & 0x7FFF; }
};

struct ImageReadbackPacket : Record {
  SIZE(0x70);
  FIELD(0x00, vif_codes, u32[4]);
  FIELD(0x10, tag, Quadword);
  FIELD(0x20, bitbltbuf, GsRegisterPair);
  FIELD(0x30, trxpos, GsRegisterPair);
  FIELD(0x40, trxreg, GsRegisterPair);
  FIELD(0x50, finish, GsRegisterPair);
  FIELD(0x60, trxdir, GsRegisterPair);
};

}  // namespace lifted
