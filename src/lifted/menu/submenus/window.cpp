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
