// The menus' GS memory: the uploads of their images with the list of texture registers that
// selects them, the palette copies, single register writes and the image transfers queued on the
// second menu chain.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/records/menu.h"

namespace lifted {

// One menu image as the packs and part files hold it: its GS registers, then its pixels, with
// its palette further on.
struct MenuImageRecord : Record {
  FIELD(0x04, clut_offset, i32);  // From the pixels.
  FIELD(0x10, tex0, u64);
  FIELD(0x18, tex1, u64);
  FIELD(0x20, pixels, u8[]);
};

inline constexpr i32 kMenuTextures = 32;
inline constexpr u32 kPaletteCopyBytes = 1024;

// The menu's texture list (MenuTextureList) holds this many entries since its last reset.
GLOBAL(0x468304, MenuTextureCount, i32);
GLOBAL(0x460070, MenuPaletteCopies, u8[kMenuTextures][kPaletteCopyBytes]);
GLOBAL(0x468270, MenuPaletteAddresses, u32[kMenuTextures]);  // Of each copy's palette, in bytes.
GLOBAL(0x468308, MenuPaletteCount, i32);
GLOBAL(0x4D9970, MenuUploadCount, i32);  // Every upload that was made; it only grows.

// The chain of one register write on channel 1, and the place after it.
GLOBAL(0x1CD6890, GsRegisterWriteChain, Quadword[4]);
GLOBAL(0x4DA0FC, GsRegisterWriteChainEnd, Ptr<void>);

#include "lifted/menu/graphics/routines.def"

}  // namespace lifted
