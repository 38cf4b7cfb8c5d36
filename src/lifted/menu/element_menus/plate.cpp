// The plate drawer for pulse boxes: a picture of styles 6 and 7, smoothly filtered, or a bar of two
// caps and a middle, each a textured sprite 4 units outside the box. Every colour word is split;
// none is a grey level.
#include "lifted/menu/element_menus/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {
namespace {

constexpr i32 kFieldLeft = 0x6C00;
constexpr i32 kFieldTop = 0x7900;

// 8-bit pages, 256 x 256: the picture's at 0x2F40, the bar's at 0x2B40.
constexpr u64 kPicturePage = 0x8007928621312F40;
constexpr u64 kBarPage = 0x8007910621312B40;
constexpr u64 kTex0Register = 0x06;
constexpr u64 kTex1Register = 0x14;
constexpr u64 kLinearFiltering = 0x60;
constexpr u64 kNearestFiltering = 0;

constexpr u32 kTwoRegisterWrites[4] = {2, 0x10000000, 0xE, 0};
constexpr u32 kOneRegisterWrite[4] = {1, 0x10000000, 0xE, 0};
constexpr u32 kLastRegisterWrite[4] = {0x8001, 0x10000000, 0xE, 0};
// PRIM SPRITE with IIP, TME, ABE and FST; UV, RGBAQ, XYZ2.
constexpr u32 kPictureSprite[4] = {2, 0x30AF4000, 0x513, 0};
constexpr u32 kBarSprites[4] = {0x8006, 0x30AF4000, 0x513, 0};

constexpr u32 kPictureCopyReturn = 0x273C4C;
constexpr u32 kPictureSendReturn = 0x273CF8;
constexpr u32 kBarCopyReturn = 0x274048;
constexpr u32 kBarSendReturn = 0x2740DC;

constexpr u8 kFirstPicture = 6;
constexpr u32 kPictureUv[2][4] = {{0x690, 0x800, 0x900, 0xA80}, {0x900, 0x800, 0xDC0, 0xA80}};

// A bar's segment: its edges as offsets from the box's left or right side, and its texels.
struct Segment {
  bool left_from_right;
  F32 left;
  bool right_from_right;
  F32 right;
  i32 uv[4];
};
constexpr Segment kWideBar[3] = {
    {false, -4.0f, false, 28.0f, {0, 144, 32, 176}},
    {false, 28.0f, true, -28.0f, {32, 144, 64, 176}},
    {true, -28.0f, true, 4.0f, {64, 144, 96, 176}},
};
// Its left cap starts a unit further out: 25 units for 24 texels.
constexpr Segment kNarrowBar[3] = {
    {false, -5.0f, false, 20.0f, {176, 0, 200, 40}},
    {false, 20.0f, true, -20.0f, {200, 0, 232, 40}},
    {true, -20.0f, true, 4.0f, {232, 0, 256, 40}},
};
constexpr i8 kNarrowStyle = 2;

// The sprite being drawn, as the drawer keeps it on its stack.
struct PlateSprite : Record {
  SIZE(0x20);
  FIELD(0x00, rect, Menu2DBoxRect);
  FIELD(0x10, uv, i32[4]);
};

void PutWords(Ptr<Quadword> at, const u32 (&words)[4]) {
  for (i32 n = 0; n < 4; ++n) at->words[n] = words[n];
}

void PutRegister(Ptr<Quadword> at, u64 reg, u64 value) {
  at->low = value;
  at->high = reg;
}

// One vertex at corner `k` of the sprite, its texels already in 12.4 or scaled here.
Ptr<Quadword> PutVertex(Ptr<Quadword> vertex, Ptr<PlateSprite> sprite, i32 k, i32 uv_scale,
                        Ptr<Quadword> colour, u32 copy_return, Ptr<Menu2DBoxElement> box) {
  vertex->words[0] = static_cast<u32>(sprite->uv[2 * k] * uv_scale);
  vertex->words[1] = static_cast<u32>(sprite->uv[2 * k + 1] * uv_scale);
  vertex->words[2] = 0;
  vertex->words[3] = 0;
  SecondVectorCopy.From(copy_return, vertex + 1, colour);
  const Ptr<Quadword> position = vertex + 2;
  position->words[0] = static_cast<u32>(
      Trunc(k == 0 ? sprite->rect->x0.Load() : sprite->rect->x1.Load()) * 16 + kFieldLeft);
  position->words[1] = static_cast<u32>(
      Trunc(k == 0 ? sprite->rect->y0.Load() : sprite->rect->y1.Load()) * 8 + kFieldTop);
  position->words[3] = 0;
  position->words[2] = box->depth;
  return vertex + 3;
}

void DrawPicture(Ptr<Menu2DBoxElement> box, u8 style, Ptr<Quadword> colour, Ptr<Quadword> p) {
  Local<PlateSprite> sprite;
  for (i32 n = 0; n < 4; ++n)
    sprite->uv[n] = static_cast<i32>(kPictureUv[style - kFirstPicture][n]);
  PutWords(p, kTwoRegisterWrites);
  PutRegister(p + 1, kTex1Register, kLinearFiltering);
  PutRegister(p + 2, kTex0Register, kPicturePage);
  PutWords(p + 3, kPictureSprite);
  const Ptr<Menu2DBoxRect> rect = box->rect;
  sprite->rect->x0 = rect->x0 - 4.0f;
  sprite->rect->y0 = rect->y0 - 4.0f;
  sprite->rect->x1 = rect->x1 + 4.0f;
  sprite->rect->y1 = rect->y1 + 4.0f;
  Ptr<Quadword> vertex = p + 4;
  for (i32 k = 0; k < 2; ++k) {
    LoopHead();
    vertex = PutVertex(vertex, sprite, k, 1, colour, kPictureCopyReturn, box);
  }
  PutWords(vertex, kLastRegisterWrite);
  PutRegister(vertex + 1, kTex1Register, kNearestFiltering);
  vertex += 2;
  MenuGifPath3.From(kPictureSendReturn,
                    BytesBetween(Menu2DPacketTable[Menu2DPacketIndex], vertex) >> 4);
}

// A style that no bar defines sets no segment: its sprites keep what the record held, which
// starts empty.
void DrawBar(Ptr<Menu2DBoxElement> box, Ptr<Quadword> colour, Ptr<Quadword> p) {
  PutWords(p, kOneRegisterWrite);
  PutRegister(p + 1, kTex0Register, kBarPage);
  PutWords(p + 2, kBarSprites);
  Local<PlateSprite> sprite;
  Ptr<Quadword> vertex = p + 3;
  for (i32 s = 0; s < 3; ++s) {
    LoopHead();
    const i8 style = static_cast<i8>(box->variant);
    const Segment* segment = style < 0               ? nullptr
                             : style <= 1            ? &kWideBar[s]
                             : style == kNarrowStyle ? &kNarrowBar[s]
                                                     : nullptr;
    if (segment != nullptr) {
      const Ptr<Menu2DBoxRect> rect = box->rect;
      sprite->rect->x0 =
          (segment->left_from_right ? rect->x1.Load() : rect->x0.Load()) + segment->left;
      sprite->rect->y0 = rect->y0 - 4.0f;
      sprite->rect->x1 =
          (segment->right_from_right ? rect->x1.Load() : rect->x0.Load()) + segment->right;
      sprite->rect->y1 = rect->y1 + 4.0f;
      for (i32 n = 0; n < 4; ++n) sprite->uv[n] = segment->uv[n];
    }
    for (i32 k = 0; k < 2; ++k) {
      LoopHead();
      vertex = PutVertex(vertex, sprite, k, 16, colour, kBarCopyReturn, box);
    }
  }
  MenuGifPath3.From(kBarSendReturn,
                    BytesBetween(Menu2DPacketTable[Menu2DPacketIndex], vertex) >> 4);
}

}  // namespace

void DrawMenu2DRectPlate::Body(Ptr<void> payload) {
  const Ptr<Menu2DBoxElement> box = ElementOfPayload<Menu2DBoxElement>(payload);
  const i32 colour_word = box->colour;
  const u32 alpha = static_cast<u32>(box->alpha.Load());
  const u8 style = box->variant;
  Local<Quadword> colour;
  colour->words[1] = static_cast<u32>(colour_word >> 8 & 0xFF);
  colour->words[0] = static_cast<u32>(colour_word >> 16);
  colour->words[2] = static_cast<u32>(colour_word & 0xFF);
  colour->words[3] = alpha;
  const Ptr<Quadword> p = Menu2DPacketTable[Menu2DPacketIndex].As<Quadword>();
  if (static_cast<u8>(style - kFirstPicture) < 2) return DrawPicture(box, style, colour, p);
  DrawBar(box, colour, p);
}

}  // namespace lifted
