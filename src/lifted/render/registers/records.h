// The fixed packets of the register setters, each a GIF tag and A+D rows, rewritten on every call.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

template <u32 kRows>
struct RegisterPacket : Record {
  SIZE(16 * (kRows + 1));
  FIELD(0x0, quadwords, Quad[kRows + 1]);
};

GLOBAL(0x1C14500, FullScreenStatePacket, RegisterPacket<7>);
GLOBAL(0x1C14700, AdditiveStatePacket, RegisterPacket<7>);
GLOBAL(0x1C14900, AlphaBlendPacket, RegisterPacket<1>);
GLOBAL(0x1C14980, PixelTestPacket, RegisterPacket<1>);
GLOBAL(0x1C14A00, ZBufferPacket, RegisterPacket<1>);
GLOBAL(0x1C14A20, TextureAlphaPacket, RegisterPacket<1>);
GLOBAL(0x1C14A40, FogColourPacket, RegisterPacket<1>);
GLOBAL(0x1C14A60, TextureFilterPacket, RegisterPacket<1>);
GLOBAL(0x1C14A80, MipmapBasesPacket, RegisterPacket<1>);
GLOBAL(0x1C14B00, TextureFlushPacket, RegisterPacket<1>);
GLOBAL(0x1C14B80, SplitScreenStatePacket, RegisterPacket<11>);
GLOBAL(0x1C14D00, FullScreenViewportPacket, RegisterPacket<4>);

// The second context's blend of the full-screen state: FIX, then the A, B and D selectors.
struct BlendParams : Record {
  SIZE(16);
  FIELD(0x0, fix, u32);
  FIELD(0x4, a, i32);
  FIELD(0x8, b, i32);
  FIELD(0xC, d, i32);
};
GLOBAL(0x4D940C, FullScreenBlendParams, BlendParams);

}  // namespace lifted
