// The kind-7 drawer: the lines of a grid over a rectangle, vertical ones one pixel left of their
// place, then the horizontal ones, single or, on frames of the second display half, doubled and
// half blended into the picture. Each set goes out in packets of at most 48 lines.
#include "lifted/menu/element_menus/batch.h"
#include "lifted/menu/element_menus/colour.h"
#include "lifted/menu/element_menus/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {
namespace {

constexpr i32 kFieldLeft = 0x6C00;
constexpr i32 kFieldTop = 0x7900;
constexpr i32 kOnePixel = 0x10;
constexpr i32 kHalfPixel = 0x8;
constexpr i32 kOpaque = 0x80;

// PRIM LINE with FST, with ABE unless the alpha is exactly opaque; two registers.
constexpr u32 kOpaqueLines = 0x2080C000;
constexpr u32 kBlendedLines = 0x20A0C000;

constexpr u64 kAlphaRegister = 0x42;
// (Cd - Cs) x 0x40 / 128 + Cs: the line half over the picture. Then the normal blend again.
constexpr u64 kEvenMix = u64{0x40} << 32 | 0x21;
constexpr u64 kNormalBlend = 0x44;
constexpr i32 kDoubledFrames = 1;

constexpr u32 kCornersReturn = 0x27517C;
constexpr u32 kVerticalCopyReturn = 0x2752F4;
constexpr u32 kVerticalFullReturn = 0x2753A4;
constexpr u32 kVerticalLastReturn = 0x27543C;
constexpr u32 kSingleCopyReturn = 0x2754EC;
constexpr u32 kSingleFullReturn = 0x275594;
constexpr u32 kSingleLastReturn = 0x27562C;
constexpr u32 kMixReturn = 0x275648;
constexpr u32 kDoubledCopyReturn = 0x2756CC;
constexpr u32 kDoubledFullReturn = 0x275794;
constexpr u32 kDoubledLastReturn = 0x27581C;
constexpr u32 kNormalReturn = 0x275828;

u32 LineWord(Ptr<Menu2DGrid> grid) { return grid->alpha == kOpaque ? kOpaqueLines : kBlendedLines; }

// One vertex: the colour, then the place.
void PutVertex(Menu2DBatch& batch, Ptr<Quadword> colour, u32 copy_return, i32 x, i32 y, i32 depth) {
  SecondVectorCopy.From(copy_return, batch.cursor(), colour);
  const Ptr<Quadword> position = batch.cursor().As<Quadword>() + 1;
  position->words[0] = static_cast<u32>(x);
  position->words[1] = static_cast<u32>(y);
  position->words[3] = 0;
  position->words[2] = static_cast<u32>(depth);
  batch.Advance(32);
}

}  // namespace

// A zero horizontal step is no grid: the game's division by it would trap, so nothing is drawn.
void DrawMenu2DGrid::Body(Ptr<void> payload) {
  const Ptr<Menu2DGrid> grid = payload.As<Menu2DGrid>();
  Local<Quadword> colour;
  Local<IntVec4> edges;
  VectorToInt.From(kCornersReturn, edges, grid->rect);
  const i32 scale = grid->scale;
  const i32 cell_width = grid->cell_width;
  const i32 cell_height = grid->cell_height;
  const i32 interval = grid->interval;
  const i32 step_x = interval * scale * cell_width;
  if (step_x == 0) return;
  const i32 left = edges->x;
  const i32 top = edges->y;
  const i32 right = edges->z;
  const i32 bottom = edges->w;
  const i32 columns = DivNoTrap(right - left, step_x);
  const i32 step_y = cell_height * scale * interval;
  const i32 column_phase = grid->column_phase;
  StoreMenu2DColour(colour, grid->colour);
  const i32 rows = DivNoTrap(bottom - top, step_y);
  const i32 row_phase = grid->row_phase;
  const i32 vertical = column_phase != 0 ? columns - 1 : columns;
  const i32 horizontal = row_phase != 0 ? rows - 1 : rows;
  const i32 offset_x = column_phase * cell_width * scale;
  const i32 offset_y = row_phase * cell_height * scale;
  colour->words[3] = static_cast<u32>(grid->alpha.Load());

  Menu2DBatch lines(LineWord(grid));
  for (i32 i = 0; i <= vertical; ++i) {
    LoopHead();
    const i32 x = (left + offset_x + i * step_x) * 16 + kFieldLeft - kOnePixel;
    for (i32 k = 0; k < 2; ++k) {
      LoopHead();
      PutVertex(lines, colour, kVerticalCopyReturn, x, (k == 0 ? top : bottom) * 8 + kFieldTop,
                grid->depth);
    }
    lines.EndPrimitive(kVerticalFullReturn, LineWord(grid));
  }
  lines.Finish(kVerticalLastReturn);

  if (MenuDisplayIndex != kDoubledFrames) {
    Menu2DBatch single(LineWord(grid));
    for (i32 j = 0; j <= horizontal; ++j) {
      LoopHead();
      const i32 y = (top + offset_y + j * step_y) * 8 + kFieldTop - kHalfPixel;
      for (i32 k = 0; k < 2; ++k) {
        LoopHead();
        PutVertex(single, colour, kSingleCopyReturn, (k == 0 ? left : right) * 16 + kFieldLeft, y,
                  grid->depth);
      }
      single.EndPrimitive(kSingleFullReturn, LineWord(grid));
    }
    single.Finish(kSingleLastReturn);
    return;
  }
  MenuGsRegisterWrite.From(kMixReturn, kAlphaRegister, kEvenMix);
  Menu2DBatch doubled(kBlendedLines);
  for (i32 j = 0; j <= horizontal; ++j) {
    LoopHead();
    const i32 y = (top + offset_y + j * step_y) * 8 + kFieldTop;
    for (i32 line = 0; line < 2; ++line) {
      LoopHead();
      for (i32 k = 0; k < 2; ++k) {
        LoopHead();
        PutVertex(doubled, colour, kDoubledCopyReturn, (k == 0 ? left : right) * 16 + kFieldLeft,
                  line == 0 ? y - kOnePixel : y, grid->depth - 2);
      }
      doubled.CountPrimitive();
    }
    doubled.SendIfFull(kDoubledFullReturn, kBlendedLines);
  }
  doubled.Finish(kDoubledLastReturn);
  MenuGsRegisterWrite.From(kNormalReturn, kAlphaRegister, kNormalBlend);
}

}  // namespace lifted
