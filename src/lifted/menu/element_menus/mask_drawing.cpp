// The mask drawer: each set bit of a window of the bitmap is one flat sprite of the cell size,
// placed by the cell's place in the window.
#include "lifted/menu/element_menus/batch.h"
#include "lifted/menu/element_menus/colour.h"
#include "lifted/menu/element_menus/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {
namespace {

constexpr i32 kFieldLeft = 0x6C00;
constexpr i32 kFieldTop = 0x7900;
constexpr i32 kOpaque = 0x80;

// PRIM SPRITE with FST, with ABE unless the alpha is exactly opaque; two registers.
constexpr u32 kOpaqueSprites = 0x20834000;
constexpr u32 kBlendedSprites = 0x20A34000;

constexpr u32 kColourCopyReturn = 0x275C10;
constexpr u32 kFullSendReturn = 0x275CC0;
constexpr u32 kLastSendReturn = 0x275D74;

u32 SpriteWord(Ptr<Menu2DMask> mask) {
  return mask->alpha == kOpaque ? kOpaqueSprites : kBlendedSprites;
}

// Bit r of the cell's byte, where r may be negative for a column left of the bitmap: its low five
// bits then name a bit above the byte, which reads 0.
bool CellIsSet(Ptr<Menu2DMask> mask, i32 x, i32 y) {
  const i32 width = mask->width;
  const Ptr<u8> bits = mask->bits;
  const i32 q = x / 8;
  const i32 r = x - 8 * q;
  const u32 byte = bits[q + width / 8 * y];
  return (byte >> (r & 31) & 1) != 0;
}

}  // namespace

void DrawMenu2DMask::Body(Ptr<void> payload) {
  const Ptr<Menu2DMask> mask = payload.As<Menu2DMask>();
  Local<Quadword> colour;
  StoreMenu2DColour(colour, static_cast<i32>(mask->colour.Load()));
  colour->words[3] = static_cast<u32>(mask->alpha.Load());
  Menu2DBatch batch(SpriteWord(mask));

  Ptr<Menu2DMaskWindow> window = mask->view.Load().As<Menu2DMaskWindow>();
  i32 row = window->row;
  for (i32 t = 0; t < window->rows; ++t, ++row) {
    LoopHead();
    i32 column = window->column;
    for (i32 cell = 0; cell < window->columns; ++cell, ++column) {
      LoopHead();
      if (CellIsSet(mask, column, row)) {
        for (i32 k = 0; k < 2; ++k) {
          LoopHead();
          SecondVectorCopy.From(kColourCopyReturn, batch.cursor(), colour);
          const Ptr<u32> position = (batch.cursor().As<Quadword>() + 1).As<u32>();
          position[0] =
              static_cast<u32>((mask->x + mask->cell_width * (cell + k)) * 16 + kFieldLeft);
          position[1] = static_cast<u32>((mask->y + mask->cell_height * (t + k)) * 8 + kFieldTop);
          const u32 depth = mask->depth;
          position[3] = 0;
          position[2] = depth;
          batch.Advance(32);
        }
        batch.EndPrimitive(kFullSendReturn, SpriteWord(mask));
      }
      window = mask->view.Load().As<Menu2DMaskWindow>();
    }
  }
  batch.Finish(kLastSendReturn);
}

}  // namespace lifted
