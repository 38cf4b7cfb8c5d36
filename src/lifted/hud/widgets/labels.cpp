// The weapon readout's fixed pieces: strips, a plate and two-piece labels, each chosen by a band
// of texel rows. Every band has twice the texel rows of the lines it is drawn on.
#include "lifted/hud/widgets/routines.h"
#include "lifted/render/textures/routines.h"

namespace lifted {

namespace {

constexpr i32 kLabelDepth = 0xFFFE0, kPlateDepth = 0xFFFD0;
constexpr F32 kTexelsPerSt = 255.0f;
constexpr i32 kSheet1 = 0, kSheet2 = 1, kSheet3 = 2;
constexpr i32 kLabelWidth = 1728, kLabelHeight = 96;  // 108 pixels by 6 lines

F32 TexelRow(i32 row) { return ToFloat(row) / kTexelsPerSt; }

struct Piece {
  i32 x0, y0, x1, y1;
  F32 s0, t0, s1, t1;
};

void DrawPiece(Ptr<FlatColourWords> colour, u64 sheet, const Piece& piece, i32 depth,
               u32 return_address) {
  Local<FlatVertexPair> corners;
  Local<TexCoordPair> st;
  corners->first->Set(piece.x0, piece.y0, depth, 0);
  corners->second->Set(piece.x1, piece.y1, depth, 0);
  st->s0 = piece.s0;
  st->t0 = piece.t0;
  st->s1 = piece.s1;
  st->t1 = piece.t1;
  HudDrawSprite.From(return_address, colour, corners, sheet, st, kBlendedSprite);
}

}  // namespace

// Mode 0 is 188 pixels wide, mode 1 128 from the rows below; each is 4 lines.
void HudDrawStrip::Body(Ptr<FlatColourWords> colour, Ptr<HudOrigin> origin, u32 band) {
  const i32 y = origin->y;
  const i32 x = origin->x;
  const u64 sheet = HudTextureWords[kSheet2];
  const i32 i = static_cast<i32>(band & 0xFFFF);
  switch (band >> 16) {
    case 0:
      DrawPiece(colour, sheet,
                {x, y, x + 3008, y + 64, 0.0f, TexelRow(8 * i), LabelEdges->strip_s1,
                 TexelRow(8 * i + 8)},
                kLabelDepth, 0x114E3C);
      break;
    case 1:
      DrawPiece(colour, sheet,
                {x, y, x + 2048, y + 64, 0.0f, TexelRow(8 * i + 64), LabelEdges->short_strip_s1,
                 TexelRow(8 * i + 72)},
                kLabelDepth, 0x114E3C);
      break;
    // The game sends whatever its frame held for any other mode; no caller passes one, and
    // nothing is drawn for it here.
    default: break;
  }
}

void HudDrawPlate::Body(Ptr<FlatColourWords> colour, Ptr<HudOrigin> origin, u32 band) {
  const i32 y = origin->y;
  const i32 x = origin->x;
  const u64 sheet = HudTextureWords[kSheet3];
  const i32 i = static_cast<i32>(band & 0xFFFF);
  DrawPiece(colour, sheet,
            {x, y, x + 1728, y + 256, 0.0f, TexelRow(32 * i), LabelEdges->plate_s1,
             TexelRow(32 * i + 32)},
            kPlateDepth, 0x114EF8);
}

// The first piece comes from the band; the second is the same for every band and starts at the
// first piece's right edge.
void HudDrawTwoPieceLabel::Body(Ptr<FlatColourWords> colour, Ptr<HudOrigin> origin, u32 band) {
  const u64 sheet = HudTextureWords[kSheet1];
  const i32 n = static_cast<i32>(band & 0xFFFF);
  const i32 x = origin->x;
  const i32 y = origin->y;
  const F32 split = LabelEdges->label_split_s;
  DrawPiece(colour, sheet,
            {x, y, x + 1152, y + kLabelHeight, LabelEdges->label_s0, TexelRow(12 * n + 148), split,
             TexelRow(12 * n + 160)},
            kLabelDepth, 0x114FF0);
  const i32 left = origin->x;
  const i32 top = origin->y;
  DrawPiece(colour, sheet,
            {left + 1152, top, left + kLabelWidth, top + kLabelHeight, split,
             LabelEdges->label_tail_t0, 1.0f, LabelEdges->label_tail_t1},
            kLabelDepth, 0x115060);
}

// Band 0 splits at 58 pixels, every other band at 64.
void HudDrawSplitLabel::Body(Ptr<FlatColourWords> colour, Ptr<HudOrigin> origin, u32 band) {
  const u64 sheet = HudTextureWords[kSheet1];
  const i32 n = static_cast<i32>(band & 0xFFFF);
  const i32 x = origin->x;
  const i32 y = origin->y;
  const i32 split = n != 0 ? 1024 : 928;
  const F32 edge = n != 0 ? F32(212.0f) / kTexelsPerSt : F32(206.0f) / kTexelsPerSt;
  DrawPiece(colour, sheet,
            {x, y, x + split, y + kLabelHeight, LabelEdges->split_label_s0, TexelRow(12 * n + 148),
             edge, TexelRow(12 * n + 160)},
            kLabelDepth, 0x1151B0);
  const i32 top = origin->y;
  const i32 left = origin->x;
  DrawPiece(colour, sheet,
            {left + split, top, left + kLabelWidth, top + kLabelHeight, LabelEdges->split_tail_s0,
             LabelEdges->split_tail_t0, 1.0f, LabelEdges->split_tail_t1},
            kLabelDepth, 0x115230);
}

}  // namespace lifted
