// A number window drawn: a one-unit frame with fills above and below a middle band, a sunken inner
// box in the band once the window is tall and wide enough, then the number right-aligned at the
// target's top right. The frame follows the animated rectangle, the number the target.
#include "lifted/library/format/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/submenus/routines.h"
#include "lifted/menu/submenus/sprite_packet.h"
#include "lifted/render/primitives/records.h"

namespace lifted {

using namespace submenus;

namespace {

constexpr u32 kFrameSprites = 6, kInnerBoxSprites = 7;
constexpr i32 kNumberLimit = 255;
constexpr F32 kLeastInnerWidth = 4.0f;

// The layout of the band and the inner box, scaled from the target's units to the current size.
struct NumberWindowLayout {
  F32 left, inner, margin, top, bottom, band;
};

Ptr<void> DrawFrame(Ptr<NumberWindow> window, Ptr<void> cursor, Ptr<void> colour,
                    const NumberWindowLayout& at, F32 z) {
  cursor = SubmenuEmitPrimitive.From(0x293370, cursor, WindowSprites->top_line, colour, window->x,
                                     window->y, window->width, 1.0f, z);
  cursor =
      SubmenuEmitPrimitive.From(0x2933A8, cursor, WindowSprites->bottom_line, colour, window->x,
                                (window->y + window->height) - 1.0f, window->width, 1.0f, z);
  cursor = SubmenuEmitPrimitive.From(0x2933D4, cursor, WindowSprites->left_line, colour, window->x,
                                     window->y + 1.0f, 1.0f, window->height - 2.0f, z);
  cursor = SubmenuEmitPrimitive.From(0x29340C, cursor, WindowSprites->right_line, colour,
                                     (window->x + window->width) - 1.0f, window->y + 1.0f, 1.0f,
                                     window->height - 2.0f, z);
  cursor =
      SubmenuEmitPrimitive.From(0x29343C, cursor, WindowSprites->fill, colour, window->x + 1.0f,
                                window->y + 1.0f, window->width - 2.0f, at.margin - 1.0f, z);
  return SubmenuEmitPrimitive.From(0x293478, cursor, WindowSprites->fill, colour, window->x + 1.0f,
                                   at.bottom, window->width - 2.0f, at.margin - 1.0f, z);
}

// The band's fill beside the box, then the box, each of its lines drawn with the sprite of the
// frame's opposite edge so that it looks sunken.
Ptr<void> DrawInnerBox(Ptr<NumberWindow> window, Ptr<void> cursor, Ptr<void> colour,
                       const NumberWindowLayout& at, F32 z) {
  const F32 right_width = window->width - (at.left + at.inner);
  const F32 right_x = (window->x + window->width) - right_width;
  const F32 box_x = window->x + at.left;
  const F32 box_y = at.top + 1.0f;
  const F32 box_height = at.band - 2.0f;
  cursor = SubmenuEmitPrimitive.From(0x2934C4, cursor, WindowSprites->fill, colour,
                                     window->x + 1.0f, at.top, at.left - 1.0f, at.band, z);
  cursor = SubmenuEmitPrimitive.From(0x293508, cursor, WindowSprites->fill, colour, right_x, at.top,
                                     right_width - 1.0f, at.band, z);
  cursor = SubmenuEmitPrimitive.From(0x293544, cursor, WindowSprites->bottom_line, colour, box_x,
                                     at.top, at.inner, 1.0f, z);
  cursor = SubmenuEmitPrimitive.From(0x293568, cursor, WindowSprites->top_line, colour, box_x,
                                     at.bottom - 1.0f, at.inner, 1.0f, z);
  cursor = SubmenuEmitPrimitive.From(0x29358C, cursor, WindowSprites->right_line, colour, box_x,
                                     box_y, 1.0f, box_height, z);
  cursor = SubmenuEmitPrimitive.From(0x2935B8, cursor, NumberWindowInnerFill, colour, box_x + 1.0f,
                                     box_y, at.inner - 2.0f, box_height, z);
  return SubmenuEmitPrimitive.From(0x2935F8, cursor, WindowSprites->left_line, colour,
                                   right_x - 1.0f, box_y, 1.0f, box_height, z);
}

}  // namespace

// The game announced the inner box in the sprite tag when the least height was not 0, but drew
// it only when that height was above 0, so a negative one left the GS reading seven sprites past
// the packet: both follow the one test, and such a window shows only its frame.
void SubmenuDrawNumberWindow::Body(Ptr<NumberWindow> window) {
  if (window->state == kSubmenuNew) return;
  if (window->state == kSubmenuOpening && window->delay != 0) return;
  if (window->width == 0.0f) return;
  if (window->height == 0.0f) return;

  PacketWriter packet(Packet2dBuffers[Packet2dBufferIndex]);
  NumberWindowLayout at;
  at.left = (window->inner_left * window->width) / window->target_width;
  at.inner = (window->inner_width * window->width) / window->target_width;
  at.margin = (window->inner_margin * window->height) / window->target_height;
  const bool too_small = window->height < window->inner_least_height || at.inner < kLeastInnerWidth;
  const F32 least = too_small ? F32(0.0f) : window->inner_least_height.Load();
  const bool inner_box = least > 0.0f;
  const u16 look = window->state_and_settled;
  const bool animating = static_cast<u16>(look - 1) < 2;
  WriteSpriteHead(packet, animating ? kAdditive : kNoBlend, kSubmenuPage, animating,
                  kFrameSprites + (inner_box ? kInnerBoxSprites : 0));

  const Local<FlatColourWords> colour;
  colour->r = window->red, colour->g = window->green, colour->b = window->blue;
  colour->a = window->alpha;
  const F32 z = NumberWindowDepth;
  at.top = window->y + at.margin;
  at.bottom = (window->y + window->height) - at.margin;
  at.band = at.bottom - at.top;
  Ptr<void> cursor = DrawFrame(window, packet.cursor(), colour, at, z);
  if (inner_box) cursor = DrawInnerBox(window, cursor, colour, at, z);
  Submenu2DGifPath3.From(0x293604, cursor);

  colour->r = TextBoxCaptionColour[0], colour->g = TextBoxCaptionColour[1];
  colour->b = TextBoxCaptionColour[2], colour->a = window->alpha;
  const Local<char[144]> text;
  FormatString.From(0x293644, text, NumberWindowFormat, {window->number.Load()});
  SubmenuDrawStringRight.From(0x293678, text, kNumberLimit, colour,
                              (window->target_x + window->target_width) - 8.0f,
                              window->target_y + 8.0f, NumberWindowDepth);
}

}  // namespace lifted
