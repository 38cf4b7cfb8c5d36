// Main-memory work buffers that several drawers and the GS image saves use in turn. Nothing in
// them lasts from one user to the next.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

// The buffer into which whole files are read to be taken apart, by the boot, the menus and the
// message box.
GLOBAL(0x4D925C, LoadBuffer, Ptr<void>);

// A model's projected vertices, 16 bytes each, as GIF XYZF2 data: 128 KB.
GLOBAL(0x3CA200, ScreenVertexBuffer, IntVec4[0x2000]);
// Their lit colours, as GIF RGBAQ data: 64 KB.
GLOBAL(0x3EA200, LitColourBuffer, IntVec4[0x1000]);
// A decal's texture coordinates for the same vertices, as GIF ST data with Q.
GLOBAL(0x40A200, DecalStqBuffer, Vec4[0x4000]);

}  // namespace lifted
