// A number window drawn: a one-unit frame with fills above and below a middle band, a sunken inner
// box in the band once the window is tall and wide enough, then the number right-aligned at the
// target's top right. The frame follows the animated rectangle, the number the target.
#include "lifted/kit/vu0.h"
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

namespace lifted {

namespace {

// A vertex's XYZ2 quadword, built as floats and made 12.4 fixed point in place.
struct FillCorner : Record {
  SIZE(16);
  FIELD(0x0, x, F32);
  FIELD(0x4, y, F32);
  FIELD(0x8, depth, i32);
  FIELD(0xC, no_kick, u32);
};

struct FillVertex : Record {
  SIZE(32);
  FIELD(0x00, colour, FlatColourWords);
  FIELD(0x10, corner, FillCorner);
};

// The bar's four corners, in the order the strip takes them.
struct GaugeFillPacket : Record {
  SIZE(0xE0);
  FIELD(0x60, top_left, FillVertex);
  FIELD(0x80, bottom_left, FillVertex);
  FIELD(0xA0, top_right, FillVertex);
  FIELD(0xC0, bottom_right, FillVertex);
};

// The picture's top-left corner in GS window coordinates; a field is half the picture's lines.
constexpr F32 kWindowLeft = 1728.0f;
constexpr F32 kWindowTop = 1936.0f;

void WriteCorner(Ptr<FillVertex> vertex, Ptr<FlatColourWords> colour, F32 x, F32 y) {
  using namespace vu0;
  MoveQuad(vertex->colour, colour);
  const Ptr<FillCorner> corner = vertex->corner;
  corner->no_kick = 0;
  corner->x = x;
  corner->y = y;
  Load(vf16, corner);
  vf16 = ToFixed(vf16, 4);
  Store(corner, vf16);
  corner->depth = Trunc(GaugeFillDepth);
}

}  // namespace

// The filled part of the number window's gauge: a bar from red-orange to a lighter orange by how
// full it is, its place scaled with the opening window and its length not. A window of no inner
// box draws nothing, though the page state is written first.
void SubmenuDrawGaugeFill::Body(Ptr<NumberWindow> window) {
  if (window->state == kSubmenuNew) return;
  if (window->state == kSubmenuOpening && window->delay != 0) return;
  if (window->width == 0.0f) return;
  if (window->height == 0.0f) return;

  const Ptr<void> start = Packet2dBuffers[Packet2dBufferIndex];
  PacketWriter head(start);
  const u16 look = window->state_and_settled;
  const bool animating = static_cast<u16>(look - 1) < 2;
  WritePageState(head, animating ? kAdditive : kNoBlend, kSubmenuPage);

  const F32 left_scaled = window->inner_left * window->width;
  const F32 span_scaled = window->inner_width * window->width;
  const F32 margin_scaled = window->inner_margin * window->height;
  const F32 inset = margin_scaled / window->target_height;
  const F32 offset = left_scaled / window->target_width;
  if (window->inner_least_height > window->height) return;
  if (!(span_scaled / window->target_width >= 4.0f)) return;
  if (window->inner_least_height == 0.0f) return;

  const gs::Prim strip{.type = gs::PrimType::kTriangleStrip, .iip = true, .abe = animating};
  head.Gif(PackedTag(4, {gs::GifReg::kRgbaq, gs::GifReg::kXyz2}, strip));

  const Ptr<GaugeFillPacket> packet = start.As<GaugeFillPacket>();
  const Local<FlatColourWords> colour;
  colour->r = 255, colour->g = 92, colour->b = 29, colour->a = window->alpha;
  const F32 left = ((window->x + offset) + kWindowLeft) + 1.0f;
  const F32 top = (((window->y + inset) + 1.0f) * 0.5f) + kWindowTop;
  WriteCorner(packet->top_left, colour, left, top);
  const F32 bottom = ((((window->y + window->height) - inset) - 1.0f) * 0.5f) + kWindowTop;
  WriteCorner(packet->bottom_left, colour, left, bottom);

  const F32 full = ToFloat(window->number) / (window->inner_width - 2.0f);
  colour->r = 255 + Trunc(full * 0.0f);
  colour->g = 92 + Trunc(full * 85.0f);
  colour->b = 29 + Trunc(full * 28.0f);
  colour->a = window->alpha;
  const F32 right =
      ((ToFloat(window->number) + ((window->x + offset) + 2.0f)) + kWindowLeft) - 1.0f;
  WriteCorner(packet->top_right, colour, right, top);
  WriteCorner(packet->bottom_right, colour, right, bottom);
  Submenu2DGifPath3.From(0x293AB4, packet.As<void>(SizeOf<GaugeFillPacket>()));
}

}  // namespace lifted
