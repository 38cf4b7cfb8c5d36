// The kind-8 drawer: a closed line strip one unit outside a rectangle, its depth rising by one
// at each vertex.
#include "lifted/menu/element_menus/colour.h"
#include "lifted/menu/element_menus/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {
namespace {

constexpr i32 kFieldLeft = 0x6C00;
constexpr i32 kFieldTop = 0x7900;
constexpr i32 kOpaque = 0x80;

constexpr u32 kFiveVertices = 0x8005;
// PRIM LINESTRIP with FST, with ABE unless the alpha is exactly opaque; two registers.
constexpr u32 kOpaqueStrip = 0x20814000;
constexpr u32 kBlendedStrip = 0x20A14000;
constexpr u32 kColourThenPosition = 0x51;

constexpr u32 kCornersCopyReturn = 0x2758F4;
constexpr u32 kColourCopyReturn = 0x275984;
constexpr u32 kSendReturn = 0x275A50;

// Round the rectangle from its top-left corner, back to where it began.
constexpr bool kRightSide[5] = {false, true, true, false, false};
constexpr bool kBottomSide[5] = {false, false, true, true, false};

Ptr<void> CurrentBuffer() { return Menu2DPacketTable[Menu2DPacketIndex]; }

}  // namespace

void DrawMenu2DRectOutline::Body(Ptr<void> payload) {
  const Ptr<Menu2DOutline> outline = payload.As<Menu2DOutline>();
  Local<Quadword> colour;
  Local<Menu2DOutline> rect;  // Only its corners are copied.
  StoreMenu2DColour(colour, outline->colour);
  colour->words[3] = static_cast<u32>(outline->alpha.Load());
  const Ptr<u32> tag = CurrentBuffer().As<u32>();
  SecondVectorCopy.From(kCornersCopyReturn, rect, outline);
  LoopHead();
  const i32 y1 = rect->y1;
  const i32 y0 = rect->y0;
  const i32 x1 = rect->x1;
  const i32 x0 = rect->x0;
  rect->x0 = x0 - 1;
  rect->y0 = y0 - 1;
  rect->y1 = y1 + 1;
  rect->x1 = x1 + 1;
  tag[0] = kFiveVertices;
  tag[1] = outline->alpha == kOpaque ? kOpaqueStrip : kBlendedStrip;
  tag[2] = kColourThenPosition;
  tag[3] = 0;
  Ptr<Quadword> vertex = (tag + 4).As<Quadword>();
  for (i32 i = 0; i < 5; ++i) {
    LoopHead();
    SecondVectorCopy.From(kColourCopyReturn, vertex, colour);
    const i32 x = kRightSide[i] ? rect->x1 : rect->x0;
    const i32 y = kBottomSide[i] ? rect->y1 : rect->y0;
    const Ptr<Quadword> position = vertex + 1;
    position->words[0] = static_cast<u32>(x * 16 + kFieldLeft);
    position->words[1] = static_cast<u32>(y * 8 + kFieldTop);
    const i32 depth = outline->depth;
    position->words[3] = 0;
    position->words[2] = static_cast<u32>(depth + i);
    vertex += 2;
  }
  MenuGifPath3.From(kSendReturn, BytesBetween(CurrentBuffer(), vertex) >> 4);
}

}  // namespace lifted
