// The submenus' icons, each one sprite in a packet of its own: plain and tinted from the
// submenus' page, or anchored and blended from the second page with the caller's alpha.
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/submenus/routines.h"
#include "lifted/menu/submenus/sprite_packet.h"
#include "lifted/render/primitives/records.h"

namespace lifted {

using namespace submenus;

namespace {

// Base 0x2B40, 256 wide, 8-bit indexed, palette at 0x3C88.
constexpr u64 kAnchoredPage = 0x8007910621312B40;

constexpr Rgb kPlainTint{255, 134, 45};
constexpr Rgb kAnchoredTint{255, 160, 128};
constexpr i32 kOpaque = 128;

// The head, the one sprite and the send. The plain drawer writes ALPHA_1 too, though it does not
// blend.
void DrawIconSprite(u64 page, bool blended, Rgb tint, i32 alpha, Ptr<SubmenuSpriteDef> sprite,
                    F32 x, F32 y, F32 depth, u32 emit_return, u32 send_return) {
  PacketWriter packet(Packet2dBuffers[Packet2dBufferIndex]);
  WriteSpriteHead(packet, kAdditive, page, blended, 1);
  const Local<FlatColourWords> colour;
  colour->Set(tint, alpha);
  const F32 width = ToFloat(sprite->width);
  const F32 height = ToFloat(sprite->height);
  const Ptr<void> end = SubmenuEmitPrimitive.From(emit_return, packet.cursor(), sprite, colour, x,
                                                  y, width, height, depth);
  Submenu2DGifPath3.From(send_return, end);
}

}  // namespace

// The icon number is not checked: the callers pass 0, 1 and 4.
void SubmenuDrawIcon::Body(i32 icon, F32 x, F32 y, F32 depth) {
  DrawIconSprite(kSubmenuPage, false, kPlainTint, kOpaque, SubmenuIcons[icon]->plain, x, y, depth,
                 0x293BF4, 0x293BFC);
}

void SubmenuDrawIconAnchored::Body(i32 icon, F32 x, F32 y, F32 depth, F32 alpha) {
  const Ptr<SubmenuSpriteDef> sprite = SubmenuIcons[icon]->anchored;
  const F32 left = x - ToFloat(sprite->anchor_x);
  const F32 top = y - ToFloat(sprite->anchor_y);
  DrawIconSprite(kAnchoredPage, true, kAnchoredTint, Trunc(alpha), sprite, left, top, depth,
                 0x293D54, 0x293D5C);
}

}  // namespace lifted
