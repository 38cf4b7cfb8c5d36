// The menus' GS memory: the uploads of their images with the list of texture registers that
// selects them, the palette copies, single register writes and the image transfers queued on the
// second menu chain.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/menu/widgets/records.h"
#include "lifted/records/menu.h"
#include "lifted/render/models/records.h"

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

// ---- The preview's placement of a marked point of a model.

struct MenuModelData : Record {
  FIELD(0x08, parts, i32);
  FIELD(0x10, part, PartDataRecord[]);
};

// Where a list of a part lies. The menus' models are not set up: each list's word holds its offset
// from the model's start.
template <class T>
Ptr<T> InMenuModel(Ptr<MenuModelData> model, Ptr<T> offset) {
  return (model.As<u8>() + static_cast<i32>(offset.address)).template As<T>();
}

// A record whose rows after its first 16 bytes are a placement matrix.
struct PreviewPlacement : Record {
  FIELD(0x10, matrix, Matrix4);
};

GLOBAL(0x4D8BC4, MarkerWeightThreshold, F32);

// ---- The loaders of image packs and of a machine's part images.

inline constexpr i32 kPackFlagsEach = 32;
GLOBAL(0x4966A0, ScreenPackRegisterFlags, u8[kPackFlagsEach]);
GLOBAL(0x4966C0, MenuPackRegisterFlags, u8[]);

// A machine's colours, four groups of five of three words, and the work area of its palettes.
struct MachineColours : Record {
  SIZE(0x100);
  FIELD(0x00, words, i32[4][16]);
};
GLOBAL(0x1CD68E0, AssemblyPaletteWork, u8[0x1400]);
GLOBAL(0x1CD7CE0, AssemblyColours, MachineColours);
GLOBAL(0x1CD7DE0, PartSetPaletteWork, u8[0x1400]);
GLOBAL(0x1CD91E0, PartSetColours, MachineColours);

// ---- The backdrop vignette: four sprites that darken the picture behind the menu's windows.

struct BackdropVignetteWork : Record {
  SIZE(0x80);
  FIELD(0x00, slot, i32);
  FIELD(0x10, sprite, MenuSpriteRecord);
  FIELD(0x70, frames, u32);
  FIELD(0x74, level, F32);  // 0 to 64: the sprites' alpha
  FIELD(0x7C, draws, u8);
  FIELD(0x7D, fading_out, u8);
  FIELD(0x7E, done, u8);
};

struct VignetteTexels : Record {
  SIZE(16);
  FIELD(0x0, u0, i32);
  FIELD(0x4, v0, i32);
  FIELD(0x8, u1, i32);
  FIELD(0xC, v1, i32);
};

struct VignetteCorners : Record {
  SIZE(16);
  FIELD(0x0, x0, F32);
  FIELD(0x4, y0, F32);
  FIELD(0x8, x1, F32);
  FIELD(0xC, y1, F32);
};

inline constexpr i32 kVignetteSprites = 4;
GLOBAL(0x4966E0, VignetteTexelRows, VignetteTexels[kVignetteSprites]);
GLOBAL(0x496720, VignetteCornerRows, VignetteCorners[kVignetteSprites]);
GLOBAL(0x496760, ClippedVignetteTexelRows, VignetteTexels[kVignetteSprites]);
GLOBAL(0x4967A0, ClippedVignetteCornerRows, VignetteCorners[kVignetteSprites]);
GLOBAL(0x4D9974, BackdropVignette, Ptr<BackdropVignetteWork>);

#include "lifted/menu/graphics/routines.def"

}  // namespace lifted
