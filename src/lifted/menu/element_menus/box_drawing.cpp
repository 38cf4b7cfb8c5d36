// The animated box's drawer. Variants 3, 6 and 7 are an icon drawn twice, first dark with the
// normal blend a step behind, then in the box colour added over it; the others are a bar of three
// pieces, two caps and a stretched middle.
#include "lifted/menu/element_menus/colour.h"
#include "lifted/menu/element_menus/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {
namespace {

constexpr i32 kFieldLeft = 0x6C00;
constexpr i32 kFieldTop = 0x7900;
constexpr F32 kOpaque = 128.0f;

// TEX0_1 of the two 4-bit pages, 256 x 256 with the colour table at 0x3C84.
constexpr u64 kPageA = 0x8007908621412AC0;
constexpr u64 kPageB = 0x8007908621412A40;
constexpr u64 kTex0Register = 0x06;
constexpr u64 kAlphaRegister = 0x42;
constexpr u64 kNormalBlend = 0x44;
constexpr u64 kAdditiveBlend = 0x48;

constexpr u32 kTwoRegisterWrites[4] = {2, 0x10000000, 0xE, 0};
constexpr u32 kOneRegisterWrite[4] = {1, 0x10000000, 0xE, 0};
// PRIM SPRITE with TME, ABE and FST; UV, RGBAQ, XYZ2.
constexpr u32 kIconSprites[4] = {2, 0x30AB4000, 0x513, 0};
constexpr u32 kOpaqueBar = 0x308B4000;
constexpr u32 kBlendedBar = 0x30AB4000;

constexpr u32 kIconCopyReturn = 0x2733EC;
constexpr u32 kBarCopyReturn = 0x2739A0;
constexpr u32 kIconSendReturn = 0x273454;
constexpr u32 kBarSendReturn = 0x273A3C;

struct Icon {
  i8 variant;
  u64 page;
  u32 uv[4];  // In 12.4 texels: u0, v0, u1, v1.
};
constexpr Icon kIcons[] = {
    {3, kPageA, {0x0, 0xE00, 0x580, 0xF90}},
    {6, kPageB, {0x840, 0xE00, 0xA40, 0x1000}},
    {7, kPageB, {0xA40, 0xE00, 0xE80, 0x1000}},
};

// A bar's pieces: the caps' widths, and the texel columns of each piece.
struct Bar {
  i8 variant;
  i32 top, bottom;
  F32 left_cap, right_cap;
  i32 columns[3][2];
};
constexpr Bar kBars[] = {
    {0, 72, 88, 16.0f, 16.0f, {{0, 16}, {16, 80}, {80, 96}}},
    {1, 88, 113, 16.0f, 16.0f, {{0, 16}, {16, 80}, {80, 96}}},
    {2, 112, 144, 16.0f, 16.0f, {{0, 16}, {16, 80}, {80, 96}}},
    {4, 168, 224, 28.0f, 52.0f, {{128, 157}, {156, 172}, {172, 224}}},
};
constexpr i8 kPageAVariant = 4;

// The piece being drawn: its rectangle and its texels, as the drawer keeps them on its stack.
struct Piece : Record {
  SIZE(0x20);
  FIELD(0x00, rect, Menu2DBoxRect);
  FIELD(0x10, uv, i32[4]);
};

const Icon* IconOf(i8 variant) {
  for (const Icon& icon : kIcons) {
    if (icon.variant == variant) return &icon;
  }
  return nullptr;
}

const Bar* BarOf(i8 variant) {
  for (const Bar& bar : kBars) {
    if (bar.variant == variant) return &bar;
  }
  return nullptr;
}

void PutWords(Ptr<Quadword> at, const u32 (&words)[4]) {
  for (i32 n = 0; n < 4; ++n) at->words[n] = words[n];
}

void PutRegister(Ptr<Quadword> at, u64 reg, u64 value) {
  at->low = value;
  at->high = reg;
}

void PutPosition(Ptr<Quadword> at, F32 x, F32 y, i32 depth) {
  at->words[0] = static_cast<u32>(Trunc(x) * 16 + kFieldLeft);
  at->words[1] = static_cast<u32>(Trunc(y) * 8 + kFieldTop);
  at->words[2] = static_cast<u32>(depth);
  at->words[3] = 0;
}

void DrawIcon(Ptr<Menu2DBoxElement> box, const Icon& icon, Ptr<Quadword> colour, Ptr<Quadword> b) {
  Local<Piece> piece;
  for (i32 n = 0; n < 4; ++n) piece->uv[n] = static_cast<i32>(icon.uv[n]);
  const Ptr<Menu2DBoxRect> rect = box->rect;
  // The first pass: black at the box's alpha, one step nearer the back.
  PutWords(b, kTwoRegisterWrites);
  PutRegister(b + 1, kAlphaRegister, kNormalBlend);
  PutRegister(b + 2, kTex0Register, icon.page);
  PutWords(b + 3, kIconSprites);
  Ptr<Quadword> vertex = b + 4;
  for (i32 i = 0; i < 2; ++i) {
    LoopHead();
    vertex->words[0] = static_cast<u32>(piece->uv[2 * i].Load());
    vertex->words[1] = static_cast<u32>(piece->uv[2 * i + 1].Load());
    vertex->words[2] = 0;
    vertex->words[3] = 0;
    const Ptr<Quadword> dark = vertex + 1;
    dark->words[0] = 0;
    dark->words[1] = 0;
    dark->words[2] = 0;
    dark->words[3] = colour->words[3];
    PutPosition(vertex + 2, i == 0 ? rect->x0.Load() : rect->x1.Load(),
                i == 0 ? rect->y0.Load() : rect->y1.Load(), box->depth - 1);
    vertex += 3;
  }
  // The second: the colour added over it.
  PutWords(vertex, kTwoRegisterWrites);
  PutRegister(vertex + 1, kAlphaRegister, kAdditiveBlend);
  PutRegister(vertex + 2, kTex0Register, icon.page);
  PutWords(vertex + 3, kIconSprites);
  vertex += 4;
  for (i32 i = 0; i < 2; ++i) {
    LoopHead();
    vertex->words[0] = static_cast<u32>(piece->uv[2 * i].Load());
    vertex->words[1] = static_cast<u32>(piece->uv[2 * i + 1].Load());
    vertex->words[2] = 0;
    vertex->words[3] = 0;
    SecondVectorCopy.From(kIconCopyReturn, vertex + 1, colour);
    PutPosition(vertex + 2, i == 0 ? rect->x0.Load() : rect->x1.Load(),
                i == 0 ? rect->y0.Load() : rect->y1.Load(), box->depth);
    vertex += 3;
  }
  MenuGifPath3.From(kIconSendReturn,
                    BytesBetween(Menu2DPacketTable[Menu2DPacketIndex], vertex) >> 4);
}

// A variant that no bar defines sets no piece, and its sprites are drawn from whatever the piece
// record holds: here it starts empty.
void DrawBar(Ptr<Menu2DBoxElement> box, Ptr<Quadword> colour, Ptr<Quadword> b) {
  PutWords(b, kOneRegisterWrite);
  PutRegister(b + 1, kTex0Register,
              static_cast<i8>(box->variant) == kPageAVariant ? kPageA : kPageB);
  const bool opaque = ToFloat(box->alpha) == kOpaque;
  b[2]->words[0] = 0x8006;
  b[2]->words[1] = opaque ? kOpaqueBar : kBlendedBar;
  b[2]->words[2] = 0x513;
  b[2]->words[3] = 0;
  Local<Piece> piece;
  Ptr<Quadword> vertex = b + 3;
  for (i32 n = 0; n < 3; ++n) {
    LoopHead();
    const Bar* bar = BarOf(static_cast<i8>(box->variant));
    if (bar != nullptr) {
      const Ptr<Menu2DBoxRect> rect = box->rect;
      const F32 x0 = rect->x0;
      const F32 x1 = rect->x1;
      piece->rect->x0 = n == 0 ? x0 : n == 1 ? x0 + bar->left_cap : x1 - bar->right_cap;
      piece->rect->y0 = rect->y0;
      piece->rect->x1 = n == 0 ? x0 + bar->left_cap : n == 1 ? x1 - bar->right_cap : x1;
      piece->rect->y1 = rect->y1;
      piece->uv[0] = bar->columns[n][0];
      piece->uv[1] = bar->top;
      piece->uv[2] = bar->columns[n][1];
      piece->uv[3] = bar->bottom;
    }
    for (i32 j = 0; j < 2; ++j) {
      LoopHead();
      vertex->words[0] = static_cast<u32>(piece->uv[2 * j] * 16);
      vertex->words[1] = static_cast<u32>(piece->uv[2 * j + 1] * 16);
      vertex->words[2] = 0;
      vertex->words[3] = 0;
      SecondVectorCopy.From(kBarCopyReturn, vertex + 1, colour);
      PutPosition(vertex + 2, j == 0 ? piece->rect->x0.Load() : piece->rect->x1.Load(),
                  j == 0 ? piece->rect->y0.Load() : piece->rect->y1.Load(), box->depth);
      vertex += 3;
    }
  }
  MenuGifPath3.From(kBarSendReturn,
                    BytesBetween(Menu2DPacketTable[Menu2DPacketIndex], vertex) >> 4);
}

}  // namespace

void DrawMenu2DBox::Body(Ptr<void> payload) {
  const Ptr<Menu2DBoxElement> box = ElementOfPayload<Menu2DBoxElement>(payload);
  Local<Quadword> colour;
  StoreMenu2DColour(colour, box->colour);
  const i8 variant = static_cast<i8>(box->variant);
  colour->words[3] = static_cast<u32>(box->alpha.Load());
  const Ptr<Quadword> b = Menu2DPacketTable[Menu2DPacketIndex].As<Quadword>();
  if (const Icon* icon = IconOf(variant)) return DrawIcon(box, *icon, colour, b);
  DrawBar(box, colour, b);
}

}  // namespace lifted
