// A submenu window: a drop shadow when asked for, a one-unit frame and a textured fill, in one
// packet of sprites sent at once. It is blended while it opens or closes, and when translucent.
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/submenus/routines.h"
#include "lifted/menu/submenus/sprite_packet.h"
#include "lifted/render/primitives/records.h"

namespace lifted {

using namespace submenus;

namespace {

constexpr u32 kPiecesWithShadow = 6;
constexpr u32 kPiecesWithoutShadow = 5;

// The window's alpha, two thirds of it when translucent.
i32 WindowAlpha(Ptr<SubmenuWindow> window) {
  if (window->translucent != 0) return Div(2 * window->alpha, 3);
  return window->alpha;
}

}  // namespace

void SubmenuDrawWindow::Body(Ptr<SubmenuWindow> window) {
  if (window->state == kSubmenuNew) return;
  if (window->state == kSubmenuOpening && window->hold != 0) return;
  if (window->width == 0.0f) return;
  if (window->height == 0.0f) return;
  const u16 phase = window->state_and_settled;
  const bool blended = window->translucent != 0 || phase == 1 || phase == 2;

  const Ptr<void> start = Packet2dBuffers[Packet2dBufferIndex];
  PacketWriter packet(start);
  const bool shadowed = window->shadowed != 0;
  WriteSpriteHead(packet, blended ? kAdditive : kNoBlend, kSubmenuPage, blended,
                  shadowed ? kPiecesWithShadow : kPiecesWithoutShadow);

  const Local<FlatColourWords> colour;
  Ptr<void> cursor = packet.cursor();
  if (shadowed) {
    colour->r = window->shadow_red, colour->g = window->shadow_green;
    colour->b = window->shadow_blue, colour->a = WindowAlpha(window);
    cursor =
        SubmenuEmitPrimitive(cursor, WindowSprites->fill, colour, window->x + 8.0f,
                             window->y + 4.0f, window->width, window->height, WindowShadowDepth);
  }

  // A glowing window takes colour set B, unless its ornaments have a style of their own.
  const Ptr<SubmenuWindow> colours = window->glow_phase != 0 && window->ornament_style == 0
                                         ? window.As<SubmenuWindow>(0x10)
                                         : window;
  colour->r = colours->red, colour->g = colours->green, colour->b = colours->blue;
  colour->a = WindowAlpha(window);

  cursor = SubmenuEmitPrimitive(cursor, WindowSprites->top_line, colour, window->x, window->y,
                                window->width, 1.0f, WindowDepth);
  cursor =
      SubmenuEmitPrimitive(cursor, WindowSprites->bottom_line, colour, window->x,
                           (window->y + window->height) - 1.0f, window->width, 1.0f, WindowDepth);
  cursor = SubmenuEmitPrimitive(cursor, WindowSprites->left_line, colour, window->x,
                                window->y + 1.0f, 1.0f, window->height - 2.0f, WindowDepth);
  cursor = SubmenuEmitPrimitive(cursor, WindowSprites->right_line, colour,
                                (window->x + window->width) - 1.0f, window->y + 1.0f, 1.0f,
                                window->height - 2.0f, WindowDepth);
  cursor =
      SubmenuEmitPrimitive(cursor, WindowSprites->fill, colour, window->x + 1.0f, window->y + 1.0f,
                           window->width - 2.0f, window->height - 2.0f, WindowDepth);
  // The window's description gives no return address for this send: the entry + 4 stands.
  Submenu2DGifPath3(cursor);
}

}  // namespace lifted

namespace lifted {

namespace {

// The ornaments' page: base 0x2B40, 256 wide, 8-bit indexed, palette at 0x3C88.
constexpr u64 kOrnamentPage = 0x8007910621312B40;
// Cd - Cs x As: the corners' first pass takes their shapes out of the picture.
constexpr u64 kSubtractive = 0x42;
constexpr u32 kCornerPieces = 4;
constexpr u32 kGlowPieces = 9;
constexpr Rgb kCornerTint{255, 200, 160};
constexpr Rgb kCornerShade{255, 255, 255};
constexpr Rgb kGlowTint{255, 160, 128};

// The four corners, 28 units square: the left and top ones start 12 units out, the right and
// bottom ones end 8 units out.
Ptr<void> DrawCorners(Ptr<SubmenuWindow> window, Ptr<void> at, u64 blend, Ptr<void> colour) {
  PacketWriter packet(at);
  WriteSpriteHead(packet, blend, kOrnamentPage, true, kCornerPieces);
  const F32 size = 28.0f;
  Ptr<void> cursor = packet.cursor();
  cursor = SubmenuEmitPrimitive(cursor, WindowCorners->top_left, colour, window->x - 12.0f,
                                window->y - 12.0f, size, size, 0.0f);
  cursor = SubmenuEmitPrimitive(cursor, WindowCorners->top_right, colour,
                                ((window->x + window->width) + 8.0f) - size, window->y - 12.0f,
                                size, size, 0.0f);
  cursor = SubmenuEmitPrimitive(cursor, WindowCorners->bottom_left, colour, window->x - 12.0f,
                                ((window->y + window->height) + 8.0f) - size, size, size, 0.0f);
  return SubmenuEmitPrimitive(cursor, WindowCorners->bottom_right, colour,
                              ((window->x + window->width) + 8.0f) - size,
                              ((window->y + window->height) + 8.0f) - size, size, size, 0.0f);
}

// A band 8 units wide, lying 4 units outside and 4 inside the window's edge, and its centre.
Ptr<void> DrawGlowBand(Ptr<SubmenuWindow> window, Ptr<void> at, Ptr<void> colour) {
  PacketWriter packet(at);
  WriteSpriteHead(packet, kAdditive, kOrnamentPage, true, kGlowPieces);
  const F32 band = 8.0f;
  Ptr<void> cursor = packet.cursor();
  const auto inner_left = [&] { return (window->x - 4.0f) + band; };
  const auto inner_top = [&] { return (window->y - 4.0f) + band; };
  const auto inner_width = [&] { return (window->width + band) - 16.0f; };
  const auto inner_height = [&] { return (window->height + band) - 16.0f; };
  const auto right = [&] { return ((window->x + window->width) + 4.0f) - band; };
  const auto bottom = [&] { return ((window->y + window->height) + 4.0f) - band; };
  cursor = SubmenuEmitPrimitive(cursor, WindowGlow->top, colour, inner_left(), window->y - 4.0f,
                                inner_width(), band, 0.0f);
  cursor = SubmenuEmitPrimitive(cursor, WindowGlow->bottom, colour, inner_left(), bottom(),
                                inner_width(), band, 0.0f);
  cursor = SubmenuEmitPrimitive(cursor, WindowGlow->left, colour, window->x - 4.0f, inner_top(),
                                band, inner_height(), 0.0f);
  cursor = SubmenuEmitPrimitive(cursor, WindowGlow->right, colour, right(), inner_top(), band,
                                inner_height(), 0.0f);
  cursor = SubmenuEmitPrimitive(cursor, WindowGlow->top_left, colour, window->x - 4.0f,
                                window->y - 4.0f, band, band, 0.0f);
  cursor = SubmenuEmitPrimitive(cursor, WindowGlow->top_right, colour, right(), window->y - 4.0f,
                                band, band, 0.0f);
  cursor = SubmenuEmitPrimitive(cursor, WindowGlow->bottom_left, colour, window->x - 4.0f, bottom(),
                                band, band, 0.0f);
  cursor = SubmenuEmitPrimitive(cursor, WindowGlow->bottom_right, colour, right(), bottom(), band,
                                band, 0.0f);
  return SubmenuEmitPrimitive(cursor, WindowGlow->centre, colour, inner_left(), inner_top(),
                              inner_width(), inner_height(), 0.0f);
}

}  // namespace

// The ornaments show on a window that has settled open, or that is closing, at the glow's alpha:
// style 1 its corners in two passes, style 0 its glow band.
void SubmenuDrawWindowCorners::Body(Ptr<SubmenuWindow> window) {
  const u8 state = window->state;
  if (state == kSubmenuNew) return;
  if (state == kSubmenuOpening && window->hold != 0) return;
  if (window->width == 0.0f) return;
  if (window->height == 0.0f) return;
  if (window->ornaments == 0) return;
  if (state == kSubmenuOpening) {
    if (window->settled == 0) return;
  } else if (state != kSubmenuClosing) {
    return;
  }

  const Ptr<void> start = Packet2dBuffers[Packet2dBufferIndex];
  const Local<FlatColourWords[2]> colours;
  Ptr<void> end;
  if (window->ornament_style != 0) {
    colours[0]->Set(kCornerTint, Trunc(window->glow));
    colours[1]->Set(kCornerShade, Trunc(window->glow * 0.5f));
    const Ptr<void> second = DrawCorners(window, start, kSubtractive, colours + 1);
    end = DrawCorners(window, second, kAdditive, colours);
  } else {
    colours[0]->Set(kGlowTint, Trunc(window->glow));
    end = DrawGlowBand(window, start, colours);
  }
  // The ornaments' description gives no return address for this send: the entry + 4 stands.
  Submenu2DGifPath3(end);
}

}  // namespace lifted
