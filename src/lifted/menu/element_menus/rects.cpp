// The drawers of sprites and filled rectangles. Each builds one packet at the start of the current
// buffer and sends it; the solid rectangle and the sprite end in a jump to the send, so the send
// returns, and is known by the port, at the drawer's own call.
#include "lifted/kit/packet.h"
#include "lifted/menu/element_menus/routines.h"
#include "lifted/system/vectors/routines.h"
#include "runtime/core/call_stack.h"

namespace lifted {
namespace {

// The menus' 640 x 224 drawing field, in 12.4 fixed point.
constexpr i32 kFieldLeft = 0x6C00;
constexpr i32 kFieldTop = 0x7900;
constexpr i32 kOpaque = 0x80;
constexpr i32 kGreyLimit = 256;  // A colour word below this is one grey level.
constexpr i8 kBlendWhenTranslucent = 1;

// RGBAQ, XYZ2 after PRIM; UV first for a textured primitive.
constexpr GifDescriptors kColourAndPosition = {gs::GifReg::kRgbaq, gs::GifReg::kXyz2};
constexpr GifDescriptors kTexturedVertex = {gs::GifReg::kUv, gs::GifReg::kRgbaq, gs::GifReg::kXyz2};

// Where the walk's calls of these two drawers return, and the border drawer's call of the sprite.
constexpr u32 kWalkSolidRectReturn = 0x2723C4;
constexpr u32 kWalkSpriteReturn = 0x2723A4;
constexpr u32 kBorderSpriteReturn = 0x275110;

// The routine that called the running one. An override that runs this routine's translation
// pushes the same entry again, so repeats of it are passed over.
u32 CallerEntry(u32 self) {
  const ps2host::GuestCallStack& stack = ps2host::CurrentGuestCallStack();
  for (u32 depth = stack.Size(); depth > 0; --depth) {
    const u32 entry = stack[depth - 1];
    if (entry != self) return entry;
  }
  return 0;
}

Ptr<void> CurrentBuffer() { return Menu2DPacketTable[Menu2DPacketIndex]; }

// A vertex of 1/16-pixel coordinates on the 448-line screen: y is halved, keeping its sign.
u32 SixteenthsX(i32 x) { return static_cast<u32>(x + kFieldLeft); }
u32 SixteenthsY(i32 y) { return static_cast<u32>((y >> 1) + kFieldTop); }

// A vertex of whole pixels on the 448-line screen.
u32 PixelX(i32 x) { return static_cast<u32>(x * 16 + kFieldLeft); }
u32 PixelY(i32 y) { return static_cast<u32>(y * 8 + kFieldTop); }

// The red word keeps whatever stands above the red byte, as the arithmetic shift leaves it.
Quad SplitColour(u32 colour, i32 alpha) {
  return Quad::FromWords(static_cast<u32>(static_cast<i32>(colour) >> 16), colour >> 8 & 0xFF,
                         colour & 0xFF, static_cast<u32>(alpha));
}

}  // namespace

// More than one pixel each way is a sprite of two corners; anything thinner is one point at the
// first corner. y0 and y1 are read only when the width passes.
void DrawMenu2DSolidRect::Body(Ptr<void> payload) {
  const Ptr<Menu2DRect> rect = payload.As<Menu2DRect>();
  PacketWriter packet(CurrentBuffer());
  const i32 x0 = rect->x0;
  const i32 x1 = rect->x1;
  bool sprite = x1 - x0 > 16;
  i32 y0 = 0;
  i32 y1 = 0;
  if (sprite) {
    y0 = rect->y0;
    y1 = rect->y1;
    sprite = y1 - y0 > 16;
  } else {
    y0 = rect->y0;
  }
  const i32 corners = sprite ? 2 : 1;
  const gs::Prim prim{.type = sprite ? gs::PrimType::kSprite : gs::PrimType::kPoint,
                      .iip = sprite,
                      .abe = rect->alpha != kOpaque,
                      .fst = true};
  packet.Gif(PackedTag(static_cast<u32>(corners), kColourAndPosition, prim));
  for (i32 k = 0; k < corners; ++k) {
    packet.Rgba(static_cast<u32>(static_cast<i32>(rect->colour_red)), rect->colour_green,
                rect->colour_blue, static_cast<u32>(rect->alpha.Load()));
    if (k == 0) {
      packet.Position(SixteenthsX(x0), SixteenthsY(y0), rect->depth);
    } else {
      packet.Position(SixteenthsX(x1), SixteenthsY(y1), rect->depth);
    }
  }
  // A jump: the send returns to the walk, the only caller.
  return MenuGifPath3.From(kWalkSolidRectReturn, static_cast<i32>(packet.Quadwords()));
}

// A strip of four corners, left colour on the left and right colour on the right, over whole
// pixels; it always blends.
void DrawMenu2DGradientRect::Body(Ptr<void> payload) {
  const Ptr<Menu2DRect> rect = payload.As<Menu2DRect>();
  Local<Quadword[2]> colours;
  const i32 alpha = rect->alpha;
  const Ptr<Quadword> left = colours;
  const Ptr<Quadword> right_colour = colours + 1;
  StoreQuad(left, SplitColour(rect->colour, alpha));
  StoreQuad(right_colour, SplitColour(rect->second_colour, alpha));
  PacketWriter packet(CurrentBuffer());
  packet.Gif(PackedTag(
      4, kColourAndPosition,
      gs::Prim{.type = gs::PrimType::kTriangleStrip, .iip = true, .abe = true, .fst = true}));
  for (i32 i = 0; i < 4; ++i) {
    const bool right = (i & 1) != 0;
    SecondVectorCopy(packet.Skip(), right ? right_colour : left);
    const i32 x = right ? rect->x1 : rect->x0;
    const i32 y = i < 2 ? rect->y0 : rect->y1;
    packet.Position(PixelX(x), PixelY(y), rect->depth);
  }
  MenuGifPath3(static_cast<i32>(packet.Quadwords()));
}

// TEX0_1 first, then a textured sprite of two corners. The blend stays off only for a sprite that
// asks to blend when translucent and is opaque.
void DrawMenu2DSprite::Body(Ptr<void> payload) {
  const Ptr<Menu2DSprite> sprite = payload.As<Menu2DSprite>();
  PacketWriter packet(CurrentBuffer());
  gs::GifTag texture = AddressDataTag(1);
  texture.eop = false;
  packet.Gif(texture);
  packet.Register(gs::Reg::kTex0_1, sprite->tex0.Load());
  const bool opaque = sprite->blend_mode == kBlendWhenTranslucent && sprite->alpha == kOpaque;
  packet.Gif(
      PackedTag(2, kTexturedVertex,
                gs::Prim{.type = gs::PrimType::kSprite, .tme = true, .abe = !opaque, .fst = true}));
  const i32 colour = static_cast<i32>(sprite->colour.Load());
  Quad rgba;
  if (colour >= kGreyLimit) {
    rgba = Quad::FromWords(static_cast<u32>(colour >> 16), sprite->colour_green,
                           sprite->colour_blue, static_cast<u32>(sprite->alpha.Load()));
  } else {
    const u32 grey = static_cast<u32>(colour);
    rgba = Quad::FromWords(grey, grey, grey, static_cast<u32>(sprite->alpha.Load()));
  }
  for (i32 k = 0; k < 2; ++k) {
    if (k == 0) {
      packet.Uv(static_cast<u32>(sprite->tex_left * 16), static_cast<u32>(sprite->tex_top * 16));
    } else {
      packet.Uv(static_cast<u32>(sprite->tex_right * 16),
                static_cast<u32>(sprite->tex_bottom * 16));
    }
    packet.Put(rgba);
    const i32 x = static_cast<i16>(sprite->x.Load());
    const i32 y = static_cast<i16>(sprite->y.Load());
    if (k == 0) {
      packet.Position(SixteenthsX(x), SixteenthsY(y), sprite->depth);
    } else {
      packet.Position(SixteenthsX(x + sprite->width), SixteenthsY(y + sprite->height),
                      sprite->depth);
    }
  }
  // A jump: the send returns to the walk or to the border drawer, whichever called.
  const u32 back =
      CallerEntry(Self.pc) == DrawMenu2DBorder.pc ? kBorderSpriteReturn : kWalkSpriteReturn;
  return MenuGifPath3.From(back, static_cast<i32>(packet.Quadwords()));
}

}  // namespace lifted
