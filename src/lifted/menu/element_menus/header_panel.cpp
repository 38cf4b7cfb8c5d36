// The header panel drawer (box variant 5): a header strip of three pieces above a body of a fill
// and three borders, the left border shaded; fourteen sprites of the font page in one packet.
#include "lifted/menu/element_menus/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {
namespace {

// GS positions are in 1/16 pixel. A pixel of x counts 16 and a row of y only 8, so 100 across
// gives 1600 + 0x6C00 and 100 down gives 800 + 0x7900.
constexpr i32 kFieldLeft = 0x6C00;
constexpr i32 kFieldTop = 0x7900;
constexpr F32 kOpaque = 128.0f;

constexpr u64 kFontPage = 0x8007908621412A40;
constexpr u64 kTex0Register = 0x06;
// A GIF tag for one A+D write. Its end-of-packet bit is clear, because the tag of the sprites
// follows in the same packet.
constexpr u32 kOneRegisterWrite[4] = {1, 0x10000000, 0xE, 0};
// The low bits count vertices, not pieces: three header and four body pieces at two corners each
// make 14. A piece added to either table must raise this by 2. Bit 15 ends the packet.
constexpr u32 kFourteenSprites = 0x800E;
// This differs from the blended word only in the ABE bit.
constexpr u32 kOpaqueSprites = 0x308B4000;
constexpr u32 kBlendedSprites = 0x30AB4000;
// Register order for each vertex, lowest digit first: UV, RGBAQ, XYZ2. PutPiece must write its
// three quadwords in this order.
constexpr u32 kTexturedVertex = 0x513;

constexpr i32 kIconColour = 0x26377;
constexpr i32 kIconHeader[3] = {5, 125, 150};
constexpr i32 kOtherHeader[3] = {23, 66, 109};
constexpr i32 kGreyLimit = 256;

constexpr u32 kHeaderCopyReturn = 0x274394;
constexpr u32 kBorderCopyReturn = 0x274608;
constexpr u32 kBodyCopyReturn = 0x27461C;
constexpr u32 kSendReturn = 0x27469C;

// Where a piece's corner stands: a side of the box and an offset from it.
enum Side : u8 { kLeft, kTop, kRight, kBottom };
struct Edge {
  Side side;
  F32 offset;
};
struct Piece {
  Edge x0, y0, x1, y1;
  i32 uv[4];
};

// The end pieces keep 16 pixels and the middle one stretches. A box from x 100 to 300 gets 100 to
// 116, 116 to 284 and 284 to 300.
constexpr Piece kHeader[3] = {
    {{kLeft, 0.0f}, {kTop, 0.0f}, {kLeft, 16.0f}, {kTop, 16.0f}, {0, 112, 16, 128}},
    {{kLeft, 16.0f}, {kTop, 0.0f}, {kRight, -16.0f}, {kTop, 16.0f}, {16, 112, 80, 128}},
    {{kRight, -16.0f}, {kTop, 0.0f}, {kRight, 0.0f}, {kTop, 16.0f}, {80, 112, 96, 128}},
};
// The first, the left border, takes the shaded colour.
constexpr Piece kBody[4] = {
    {{kLeft, 0.0f}, {kTop, 16.0f}, {kLeft, 1.0f}, {kBottom, -1.0f}, {1, 113, 1, 143}},
    {{kLeft, 1.0f}, {kTop, 16.0f}, {kRight, -1.0f}, {kBottom, -1.0f}, {2, 113, 94, 142}},
    {{kRight, -1.0f}, {kTop, 16.0f}, {kRight, 0.0f}, {kBottom, -1.0f}, {95, 113, 95, 143}},
    {{kLeft, 0.0f}, {kBottom, -1.0f}, {kRight, 0.0f}, {kBottom, 0.0f}, {2, 143, 95, 143}},
};

// The sprite being drawn, as the drawer keeps it on its stack.
struct PanelSprite : Record {
  SIZE(0x20);
  FIELD(0x00, corners, F32[4]);
  FIELD(0x10, uv, i32[4]);
};

// An offset of 0 is the side itself, unchanged.
F32 At(Ptr<Menu2DBoxRect> rect, Edge edge) {
  F32 side = 0.0f;
  switch (edge.side) {
    case kLeft: side = rect->x0; break;
    case kTop: side = rect->y0; break;
    case kRight: side = rect->x1; break;
    case kBottom: side = rect->y1; break;
  }
  return edge.offset == 0.0f ? side : side + edge.offset;
}

// Writes the piece as two opposite corners, six quadwords in all, and returns the place after them
// so that calls can be chained.
Ptr<Quadword> PutPiece(Ptr<Quadword> vertex, Ptr<Menu2DBoxElement> box, const Piece& piece,
                       Ptr<PanelSprite> sprite, Ptr<Quadword> colour, u32 copy_return) {
  for (i32 j = 0; j < 2; ++j) {
    LoopHead();
    const Ptr<Menu2DBoxRect> rect = box->rect;
    sprite->corners[0] = At(rect, piece.x0);
    sprite->corners[1] = At(rect, piece.y0);
    sprite->corners[2] = At(rect, piece.x1);
    sprite->corners[3] = At(rect, piece.y1);
    for (i32 n = 0; n < 4; ++n) sprite->uv[n] = piece.uv[n];
    // Texel coordinates also go out in 1/16 units, so texel 112 becomes 1792.
    vertex->words[0] = static_cast<u32>(sprite->uv[2 * j] << 4);
    vertex->words[2] = 0;
    vertex->words[3] = 0;
    vertex->words[1] = static_cast<u32>(sprite->uv[2 * j + 1] << 4);
    SecondVectorCopy.From(copy_return, vertex + 1, colour);
    const F32 y = sprite->corners[2 * j + 1];
    const F32 x = sprite->corners[2 * j];
    const Ptr<Quadword> position = vertex + 2;
    // The fraction is dropped before the shift, so corners land on whole pixels.
    position->words[0] = static_cast<u32>((Trunc(x) << 4) + kFieldLeft);
    position->words[1] = static_cast<u32>((Trunc(y) << 3) + kFieldTop);
    // Word 3 holds the bit that would suppress the drawing kick, so it must stay 0 for the sprite
    // to be drawn.
    position->words[3] = 0;
    position->words[2] = box->depth;
    vertex += 3;
  }
  return vertex;
}

}  // namespace

void DrawMenu2DHeaderPanel::Body(Ptr<void> payload) {
  const Ptr<Menu2DBoxElement> box = ElementOfPayload<Menu2DBoxElement>(payload);
  Local<PanelSprite> sprite;
  Local<Quadword> base;
  Local<Quadword> shaded;
  // The header's colour comes from one of two fixed triples; the box's own colour only selects
  // between them and otherwise tints the body.
  const i32(&header)[3] = box->colour == kIconColour ? kIconHeader : kOtherHeader;
  for (i32 n = 0; n < 3; ++n) base->words[n] = static_cast<u32>(header[n]);
  base->words[3] = static_cast<u32>(box->alpha.Load());
  const Ptr<Quadword> p = Menu2DPacketTable[Menu2DPacketIndex].As<Quadword>();
  for (i32 n = 0; n < 4; ++n) p->words[n] = kOneRegisterWrite[n];
  p[1]->low = kFontPage;
  p[1]->high = kTex0Register;
  p[2]->words[0] = kFourteenSprites;
  p[2]->words[1] = ToFloat(box->alpha) == kOpaque ? kOpaqueSprites : kBlendedSprites;
  p[2]->words[2] = kTexturedVertex;
  p[2]->words[3] = 0;
  Ptr<Quadword> vertex = p + 3;
  for (const Piece& piece : kHeader) {
    LoopHead();
    vertex = PutPiece(vertex, box, piece, sprite, base, kHeaderCopyReturn);
  }

  // The header's vertices already hold copies of their colour, so base can be refilled here. Its
  // alpha word stays as set above.
  const i32 body = box->colour;
  // Below 256 the value is one grey level for all three channels; from there on it is packed RGB.
  // 0x90 gives 144, 144, 144, while 0x26377 gives 2, 99, 119.
  if (body >= kGreyLimit) {
    base->words[0] = static_cast<u32>(body >> 16);
    base->words[1] = static_cast<u32>(body >> 8 & 0xFF);
    base->words[2] = static_cast<u32>(body & 0xFF);
  } else {
    base->words[0] = static_cast<u32>(body);
    base->words[2] = static_cast<u32>(body);
    base->words[1] = static_cast<u32>(body);
  }
  const F32 shade = Menu2DPanelBorderShade;
  const F32 green = ToFloat(static_cast<i32>(base->words[1].Load()));
  const F32 blue = ToFloat(static_cast<i32>(base->words[2].Load()));
  const F32 red = ToFloat(static_cast<i32>(base->words[0].Load()));
  const F32 r = shade * red;
  const F32 g = green * shade;
  const F32 b = blue * shade;
  // Only the colour is shaded; the left border keeps the box's alpha.
  shaded->words[3] = static_cast<u32>(box->alpha.Load());
  shaded->words[0] = static_cast<u32>(Trunc(r));
  shaded->words[1] = static_cast<u32>(Trunc(g));
  shaded->words[2] = static_cast<u32>(Trunc(b));
  for (i32 c = 0; c < 4; ++c) {
    LoopHead();
    vertex = PutPiece(vertex, box, kBody[c], sprite, c == 0 ? shaded : base,
                      c == 0 ? kBorderCopyReturn : kBodyCopyReturn);
  }
  // The size is sent in quadwords: 3 of tags and texture, then 7 pieces of 6, makes 45.
  MenuGifPath3.From(kSendReturn, BytesBetween(Menu2DPacketTable[Menu2DPacketIndex], vertex) >> 4);
}

}  // namespace lifted
