// A list window drawn: its translucent shadow, one to three colour bands in one packet, the title
// with a dark pass, and the body text placed by the window's kind. The bands follow the animated
// rectangle, the texts the target.
#include <optional>

#include "lifted/kit/vu0.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/submenus/routines.h"
#include "lifted/menu/submenus/sprite_packet.h"

namespace lifted {

using namespace submenus;

namespace {

constexpr i32 kTextLimit = 255;
constexpr i32 kNormalPass = 0, kShadowPass = 1;
constexpr u32 kFarthest = 0x00FFFFFF;
constexpr F32 kWindowLeft = 1728.0f, kWindowTop = 1936.0f;

// The drawer's places for each kind's body text.
constexpr u32 kOneLineBelowTitle = 0x290CF8, kCentred = 0x290D40, kAtBottomBand = 0x290DA8;
constexpr u32 kDrawerStart = 0x290500, kDrawerEnd = 0x290E5C;

struct CornerQuad : Record {
  SIZE(16);
  FIELD(0x0, x, F32);
  FIELD(0x4, y, F32);
  FIELD(0x8, depth, u32);
  FIELD(0xC, no_kick, u32);
};

struct ShadowPacket : Record {
  SIZE(128);
  FIELD(0x40, top_left_colour, FlatColourWords);
  FIELD(0x50, top_left, CornerQuad);
  FIELD(0x60, bottom_right_colour, FlatColourWords);
  FIELD(0x70, bottom_right, CornerQuad);
};

void WriteCorner(Ptr<CornerQuad> corner, F32 x, F32 y) {
  using namespace vu0;
  corner->x = x;
  corner->y = y;
  corner->no_kick = 0;
  Load(vf16, corner);
  vf16 = ToFixed(vf16, 4);
  Store(corner, vf16);
  corner->depth = kFarthest;
}

// A black rectangle at half the window's alpha, blended normally.
void DrawShadow(Ptr<ListWindow> window) {
  const Ptr<SubmenuBox> shadow = window->shadow;
  if (!(shadow->width > 0.0f) || !(shadow->height > 0.0f)) return;
  const Ptr<ShadowPacket> packet = Packet2dBuffers[Packet2dBufferIndex].Load().As<ShadowPacket>();
  PacketWriter head(packet);
  head.Gif({.nloop = 2, .nreg = 1, .regs = gs::GifRegs({gs::GifReg::kAddressData})});
  head.Register(gs::Reg::kTest_1, kEveryPixelPasses);
  head.Register(gs::Reg::kAlpha_1, kNormalBlend);
  const gs::Prim rectangle{.type = gs::PrimType::kSprite, .abe = true};
  head.Gif(PackedTag(2, {gs::GifReg::kRgbaq, gs::GifReg::kXyz2}, rectangle));
  const i32 alpha = Trunc(ToFloat(window->colour->a) * 0.5f);
  packet->top_left_colour->r = 0, packet->top_left_colour->g = 0;
  packet->top_left_colour->b = 0, packet->top_left_colour->a = alpha;
  WriteCorner(packet->top_left, shadow->x + kWindowLeft, shadow->y * 0.5f + kWindowTop);
  packet->bottom_right_colour->r = 0, packet->bottom_right_colour->g = 0;
  packet->bottom_right_colour->b = 0, packet->bottom_right_colour->a = alpha;
  WriteCorner(packet->bottom_right, (shadow->x + kWindowLeft) + shadow->width,
              (shadow->y + shadow->height) * 0.5f + kWindowTop);
  Submenu2DGifPath3.From(0x290734, packet.As<void>(SizeOf<ShadowPacket>()));
}

void SetColour(Ptr<FlatColourWords> colour, Ptr<FlatColourWords> from) {
  colour->r = from->r, colour->g = from->g, colour->b = from->b, colour->a = from->a;
}

// The bands' heights: the top band, the middle one, and the bottom band's top and height.
struct Bands {
  i32 count;
  F32 top, middle, bottom_top, bottom;
};

Bands MeasureBands(Ptr<ListWindow> window) {
  Bands bands{1, 0.0f, 0.0f, 0.0f, 0.0f};
  const F32 height = window->height;
  if (height > window->title_band_height) {
    bands.count = 2;
    if (window->bottom_band_height > 0.0f &&
        height > window->target_height - window->bottom_band_height) {
      bands.count = 3;
    }
  }
  bands.top = height > window->title_band_height ? window->title_band_height.Load() : height;
  if (bands.count > 1) {
    if (height > window->target_height - window->bottom_band_height) {
      bands.middle =
          (window->target_height - window->title_band_height) - window->bottom_band_height;
    } else {
      bands.middle = height - window->title_band_height;
    }
    F32 sum = 0.0f;
    if (bands.top > 0.0f) sum = sum + bands.top;
    sum = sum + bands.middle;
    bands.bottom_top = window->y + sum;
    bands.bottom = height - sum;
  }
  return bands;
}

Ptr<void> DrawTopBand(Ptr<ListWindow> window, Ptr<void> cursor, Ptr<void> colour, F32 top) {
  const F32 z = ListWindowDepths->top_band;
  cursor = SubmenuEmitPrimitive.From(0x290900, cursor, WindowSprites->top_line, colour, window->x,
                                     window->y, window->width, 1.0f, z);
  cursor = SubmenuEmitPrimitive.From(0x290930, cursor, WindowSprites->left_line, colour, window->x,
                                     window->y + 1.0f, 1.0f, top - 1.0f, z);
  cursor = SubmenuEmitPrimitive.From(0x290964, cursor, WindowSprites->right_line, colour,
                                     (window->x + window->width) - 1.0f, window->y + 1.0f, 1.0f,
                                     top - 1.0f, z);
  return SubmenuEmitPrimitive.From(0x29099C, cursor, WindowSprites->fill, colour, window->x + 1.0f,
                                   window->y + 1.0f, window->width - 2.0f, top - 1.0f, z);
}

// A two-band window's middle band ends one unit above its own bottom line.
Ptr<void> DrawMiddleBand(Ptr<ListWindow> window, Ptr<void> cursor, Ptr<void> colour,
                         const Bands& bands) {
  const F32 less = bands.count == 2 ? F32(1.0f) : F32(0.0f);
  if (bands.count == 2) {
    cursor = SubmenuEmitPrimitive.From(0x290A5C, cursor, WindowSprites->bottom_line, colour,
                                       window->x, (window->y + window->height) - 1.0f,
                                       window->width, 1.0f, ListWindowDepths->two_band_bottom);
  }
  const F32 z = ListWindowDepths->middle_band;
  const F32 top = window->y + window->title_band_height;
  cursor = SubmenuEmitPrimitive.From(0x290AA4, cursor, WindowSprites->left_line, colour, window->x,
                                     top, 1.0f, bands.middle - less, z);
  cursor = SubmenuEmitPrimitive.From(0x290ADC, cursor, WindowSprites->right_line, colour,
                                     (window->x + window->width) - 1.0f, top, 1.0f,
                                     bands.middle - less, z);
  return SubmenuEmitPrimitive.From(0x290B18, cursor, WindowSprites->fill, colour, window->x + 1.0f,
                                   top, window->width - 2.0f, bands.middle - less, z);
}

// The bottom line stands a band's height below the band's top, and the right side reaches it.
Ptr<void> DrawBottomBand(Ptr<ListWindow> window, Ptr<void> cursor, Ptr<void> colour,
                         const Bands& bands) {
  const F32 z = ListWindowDepths->bottom_band;
  cursor = SubmenuEmitPrimitive.From(
      0x290B98, cursor, WindowSprites->bottom_line, colour, window->x,
      (bands.bottom_top + window->bottom_band_height) - 1.0f, window->width, 1.0f, z);
  cursor = SubmenuEmitPrimitive.From(0x290BBC, cursor, WindowSprites->left_line, colour, window->x,
                                     bands.bottom_top, 1.0f, bands.bottom - 1.0f, z);
  cursor = SubmenuEmitPrimitive.From(0x290BEC, cursor, WindowSprites->right_line, colour,
                                     (window->x + window->width) - 1.0f, bands.bottom_top, 1.0f,
                                     bands.bottom - 0.0f, z);
  return SubmenuEmitPrimitive.From(0x290C20, cursor, WindowSprites->fill, colour, window->x + 1.0f,
                                   bands.bottom_top, window->width - 2.0f, bands.bottom - 1.0f, z);
}

struct TextPlace {
  F32 x, y;
};

// Where a place of the drawer puts the body text; none for a place that is none of its three.
std::optional<TextPlace> PlaceBody(Ptr<ListWindow> window, u32 place) {
  const F32 x = window->target_x, y = window->target_y;
  const F32 width = window->target_width, height = window->target_height;
  const F32 title = window->title_band_height;
  switch (place) {
    case kOneLineBelowTitle:
      return TextPlace{x + 8.0f, ((title + y) + (height - title) * 0.5f) - 12.0f};
    case kCentred: {
      const Local<F32[2]> size;
      SubmenuMeasureText.From(0x290D54, window->body, size, size + 1);
      return TextPlace{(x + width * 0.5f) - size[0] * 0.5f,
                       ((y + title) + (height - title) * 0.5f) - size[1] * 0.5f};
    }
    case kAtBottomBand:
      return TextPlace{x + 8.0f, ((height + y) - window->bottom_band_height) + 3.0f};
    default: return std::nullopt;
  }
}

}  // namespace

// The game counted the top band's four sprites in the tag even when it drew none, and took a
// kind's text place from any word of its table, a place inside the drawer that is none of its
// three included, or left a kind from 6 on at a place that was never set: the tag counts the
// sprites drawn, such kinds show no body text, and a place outside the drawer is gone to as the
// game went.
void SubmenuDrawListWindow::Body(Ptr<ListWindow> window) {
  if (window->state == kSubmenuNew) return;
  if (window->state == kSubmenuOpening && window->delay != 0) return;
  if (window->width == 0.0f) return;
  if (window->height == 0.0f) return;

  DrawShadow(window);
  PacketWriter packet(Packet2dBuffers[Packet2dBufferIndex]);
  const u16 look = window->state_and_settled;
  const bool animating = static_cast<u16>(look - 1) < 2;
  WritePageState(packet, animating ? kAdditive : kNoBlend, kSubmenuPage);
  const Bands bands = MeasureBands(window);
  const bool has_top = bands.top > 0.0f;
  const u32 sprites = (has_top ? 4 : 0) + (bands.count == 2 ? 4 : bands.count == 3 ? 7 : 0);
  WriteSpriteTag(packet, animating, sprites);

  const Local<FlatColourWords> colour;
  SetColour(colour, window->colour);
  Ptr<void> cursor = packet.cursor();
  if (has_top) cursor = DrawTopBand(window, cursor, colour, bands.top);
  if (bands.count > 1) {
    SetColour(colour, window->band_colour);
    cursor = DrawMiddleBand(window, cursor, colour, bands);
  }
  if (bands.count == 3) {
    SetColour(colour, window->colour);
    cursor = DrawBottomBand(window, cursor, colour, bands);
  }
  Submenu2DGifPath3.From(0x290C34, cursor);

  colour->r = TextBoxCaptionColour[0], colour->g = TextBoxCaptionColour[1];
  colour->b = TextBoxCaptionColour[2], colour->a = window->colour->a;
  const F32 title_depth = ListWindowDepths->title;
  SubmenuDrawString.From(0x290CA4, window->title, kTextLimit, kShadowPass, colour,
                         (window->target_x + 8.0f) + 1.0f, (window->target_y + 5.0f) + 1.0f,
                         title_depth);
  SubmenuDrawString.From(0x290CCC, window->title, kTextLimit, kNormalPass, colour,
                         window->target_x + 8.0f, window->target_y + 5.0f, title_depth);

  const u8 kind = window->kind;
  if (kind >= kListWindowKinds) return;
  const u32 place_case = ListWindowPlacementCases[kind];
  const std::optional<TextPlace> place = PlaceBody(window, place_case);
  if (!place) {
    if (place_case < kDrawerStart || place_case >= kDrawerEnd) {
      return Self.JumpTo(place_case, window);
    }
    return;
  }
  colour->r = SubmenuMessageColours[0]->r, colour->g = SubmenuMessageColours[0]->g;
  colour->b = SubmenuMessageColours[0]->b, colour->a = window->colour->a;
  SubmenuDrawText.From(0x290E20, window->body.As<u8>(), kTextLimit, kShadowPass, colour, place->x,
                       place->y, ListWindowDepths->body);
}

}  // namespace lifted

namespace lifted {

namespace {

// The icons' page: base 0x2B40, 256 wide, 8-bit indexed, palette at 0x3C88.
constexpr u64 kIconPage = 0x8007910621312B40;
constexpr F32 kMarkInset = 40.0f;

// The mark of the choice pulses with the window's counter, rising to full brightness and back.
i32 PulseAlpha(i32 pulse) { return 128 + Trunc((ToFloat(pulse) * 127.0f) / 50.0f); }

// Midway between the window's bottom edge and its shadow's.
F32 MarkTop(Ptr<ListWindow> window, Ptr<SubmenuSpriteDef> mark) {
  const F32 window_bottom = window->y + window->height;
  const F32 shadow_bottom = window->shadow->y + window->shadow->height;
  const F32 middle = window_bottom + (shadow_bottom - window_bottom) * 0.5f;
  return middle - ToFloat(mark->height) * 0.5f;
}

void SetMarkColour(Ptr<FlatColourWords> colour, Rgb rgb, i32 alpha, Ptr<ListWindow> window) {
  colour->r = rgb.r, colour->g = rgb.g, colour->b = rgb.b, colour->a = alpha;
  // During a fade the marks take the window's alpha.
  const i32 window_alpha = window->colour->a;
  if (ToFloat(window_alpha) != 128.0f) colour->a = window_alpha;
}

}  // namespace

// A two-way window's two marks, once it is open: the chosen one bright and pulsing.
void SubmenuDrawListWindowOverlay::Body(Ptr<ListWindow> window) {
  const i8 counter = window->pulse;
  const i32 pulse = counter < 51 ? counter : 100 - counter;
  if (window->state == kSubmenuNew) return;
  if (window->state == kSubmenuOpening && window->delay != 0) return;
  if (window->width == 0.0f) return;
  if (window->height == 0.0f) return;
  PacketWriter packet(Packet2dBuffers[Packet2dBufferIndex]);
  if (window->settled == 0) return;
  if (window->kind != kListWindowChoice) return;
  WriteSpriteHead(packet, kAdditive, kIconPage, true, 2);

  const Local<FlatColourWords> colour;
  const bool second = window->choice != 0;
  SetMarkColour(colour, second ? Rgb{64, 48, 40} : Rgb{255, 160, 144},
                second ? 128 : PulseAlpha(pulse), window);
  const Ptr<SubmenuSpriteDef> left = ListWindowMarks->left;
  Ptr<void> cursor = SubmenuEmitPrimitive.From(
      0x2910C8, packet.cursor(), left, colour, window->target_x + kMarkInset, MarkTop(window, left),
      ToFloat(left->width), ToFloat(left->height), ListWindowMarkDepths[0]);
  SetMarkColour(colour, second ? Rgb{128, 180, 200} : Rgb{48, 64, 64},
                second ? PulseAlpha(pulse) : 128, window);
  const Ptr<SubmenuSpriteDef> right = ListWindowMarks->right;
  cursor = SubmenuEmitPrimitive.From(
      0x2911E8, cursor, right, colour,
      ((window->target_x + window->target_width) - kMarkInset) - ToFloat(right->width),
      MarkTop(window, right), ToFloat(right->width), ToFloat(right->height),
      ListWindowMarkDepths[1]);
  Submenu2DGifPath3.From(0x2911F0, cursor);
}

}  // namespace lifted
