// Textured 2D primitives: sprites, a quad and a triangle, each behind an A+D block that sets its
// texture up; the sprites centred on a point; and a line between two points of the world.
#include "lifted/kit/vu0.h"
#include "lifted/records/camera.h"
#include "lifted/render/primitives/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

// The four registers in front of the vertices: PRIM (or a texture cache flush, so that a texture
// uploaded just before is sampled afresh), the filter, the texture and its wrap, which repeats.
struct TextureBlock {
  gs::Reg first;
  gs::Reg tex1;
  gs::Tex1 filter;
  gs::Reg tex0;
  gs::Reg clamp;
};

constexpr gs::Tex1 kBilinear{.mmag = true, .mmin = gs::MinFilter::kLinear};
constexpr TextureBlock kFiltered{gs::Reg::kPrim, gs::Reg::kTex1_1, kBilinear, gs::Reg::kTex0_1,
                                 gs::Reg::kClamp_1};
constexpr TextureBlock kFilteredCtx2{gs::Reg::kPrim, gs::Reg::kTex1_2, kBilinear, gs::Reg::kTex0_2,
                                     gs::Reg::kClamp_2};
constexpr TextureBlock kNearest{gs::Reg::kTexFlush, gs::Reg::kTex1_1, gs::Tex1{}, gs::Reg::kTex0_1,
                                gs::Reg::kClamp_1};

// Starts a packet at the current buffer: the texture's block, then the tag of `vertices` vertices
// under the caller's word, both tags staged in the scratchpad first. The textured drawers keep
// their write position in the staging words.
PacketWriter BeginTextured(const TextureBlock& block, u64 tex0, u32 vertices, u32 tag_word) {
  const Ptr<Staging2dWords> staging = Staging2d();
  staging->texture_cursor = CurrentBuffer2d();
  StoreQuad(staging->texture_tag, {SetUpTag(4).Encode(), SetUpTag(4).regs});
  PacketWriter packet(staging->texture_cursor);
  packet.Copy(staging->texture_tag);
  packet.Register(block.first, 0);
  packet.Register(block.tex1, block.filter);
  packet.Register(block.tex0, tex0);
  packet.Register(block.clamp, gs::Clamp{});
  StoreQuad(staging->vertex_tag, TexturedTag(vertices, tag_word));
  packet.Copy(staging->vertex_tag);
  staging->texture_cursor = packet.cursor();
  return packet;
}

// One vertex, its words copied as they are, so the records need only be word aligned. Q is 1.
void PutTexturedVertex(PacketWriter& packet, F32 s, F32 t, Ptr<FlatColourWords> colour,
                       Ptr<IntVec4> position) {
  LoopHead();
  packet.Stq(s, t);
  packet.Rgba(colour->r, colour->g, colour->b, colour->a);
  packet.Position(position->x, position->y, position->z, position->w);
  Staging2d()->texture_cursor = packet.cursor();
}

// Both corners take the one colour, read again for each.
i32 DrawTexturedSprite(const TextureBlock& block, Ptr<FlatColourWords> colour,
                       Ptr<FlatVertexPair> vertices, u64 tex0, Ptr<TexCoordPair> coordinates,
                       u32 tag_word) {
  PacketWriter packet = BeginTextured(block, tex0, 2, tag_word);
  PutTexturedVertex(packet, coordinates->s0, coordinates->t0, colour, vertices->first);
  PutTexturedVertex(packet, coordinates->s1, coordinates->t1, colour, vertices->second);
  return Send2d(packet.cursor());
}

// ---- The centred sprites

struct CentredBox {
  i32 left, top, right, bottom;
};

// The width is halved and the height quartered: a sprite spans `height` / 2 of the area's lines.
CentredBox AroundCentre(Ptr<IntVec4> centre, i32 width, i32 height) {
  const auto fixed = [](i32 value) { return static_cast<i32>(static_cast<u32>(value) << 4); };
  const i32 half_width = fixed(width) >> 1, half_height = fixed(height) >> 2;
  const auto wrap = [](i32 a, i32 b) {
    return static_cast<i32>(static_cast<u32>(a) + static_cast<u32>(b));
  };
  const i32 x = centre->x, y = centre->y;
  return {wrap(x, -half_width), wrap(y, -half_height), wrap(x, half_width), wrap(y, half_height)};
}

enum class Rejection { kNone, kLeft, kAbove, kRight, kBelow, kBehind, kTooDeep };

// An area of `half_width` pixels each side of the GS's centre and `half_height` above and below.
// A sprite that only touches an edge is drawn.
Rejection Reject(const CentredBox& box, i32 half_width, i32 half_height, i64 depth_word) {
  const auto bound = [](i32 offset) {
    return static_cast<i32>(static_cast<u32>(2048 + offset) << 4);
  };
  if (box.right < bound(-half_width)) return Rejection::kLeft;
  if (box.bottom < bound(-half_height)) return Rejection::kAbove;
  if (box.left > bound(half_width)) return Rejection::kRight;
  if (box.top > bound(half_height)) return Rejection::kBelow;
  if (depth_word < 0) return Rejection::kBehind;
  if (depth_word > 0xFFFFFF) return Rejection::kTooDeep;
  return Rejection::kNone;
}

// What a rejected sprite leaves in v0. Rejection on the right leaves the sum of the bound's parts
// in the plain sprite's result, as the game does.
i32 RejectedResult(Rejection rejection, i32 half_height, bool plain) {
  if (rejection == Rejection::kBehind) return 0xFF0000;
  if (rejection == Rejection::kRight && plain) return half_height + 2048;
  return 1;
}

// The sprite's tag word: a textured sprite with the caller's PRIM bits.
constexpr u32 kCentredSprite = TagWord(3, {.type = gs::PrimType::kSprite, .tme = true});

// In the frame: the two corners, each with the depth word and fog 1.
void PutCorners(Ptr<FlatVertexPair> corners, const CentredBox& box, i64 depth_word) {
  const i32 depth = static_cast<i32>(depth_word);
  corners->first->Set(box.left, box.top, depth, FlatVertexPair::kUsualFog);
  corners->second->Set(box.right, box.bottom, depth, FlatVertexPair::kUsualFog);
}

// The additive sprite's state: added to the picture as far as its alpha says, and written to the
// frame only.
using enum gs::BlendColour;
constexpr gs::Alpha kAdditive{kSource, kZero, gs::BlendFactor::kSourceAlpha, kDestination};
constexpr gs::Test kFrameOnly{.ate = true,
                              .atst = gs::AlphaTest::kNever,
                              .aref = 0xFF,
                              .afail = gs::AlphaFail::kFrameOnly,
                              .zte = true,
                              .ztst = gs::DepthTest::kAlways};

// ---- The line

constexpr u32 kLine = TagWord(2, {.type = gs::PrimType::kLine});

}  // namespace

i32 DrawTexturedSpriteFiltered::Body(Ptr<FlatColourWords> colour, Ptr<FlatVertexPair> vertices,
                                     u64 tex0, Ptr<TexCoordPair> coordinates, u32 tag_word) {
  return DrawTexturedSprite(kFiltered, colour, vertices, tex0, coordinates, tag_word);
}

// The sprite samples these only when the caller's PRIM has CTXT set.
i32 DrawTexturedSpriteFilteredCtx2::Body(Ptr<FlatColourWords> colour, Ptr<FlatVertexPair> vertices,
                                         u64 tex0, Ptr<TexCoordPair> coordinates, u32 tag_word) {
  return DrawTexturedSprite(kFilteredCtx2, colour, vertices, tex0, coordinates, tag_word);
}

i32 DrawTexturedSpriteNearest::Body(Ptr<FlatColourWords> colour, Ptr<FlatVertexPair> vertices,
                                    u64 tex0, Ptr<TexCoordPair> coordinates, u32 tag_word) {
  return DrawTexturedSprite(kNearest, colour, vertices, tex0, coordinates, tag_word);
}

// The corners of one rectangle of the texture, in the order of a strip that covers it.
i32 DrawTexturedQuad::Body(Ptr<FlatColourWords> colours, Ptr<IntVec4> positions, u64 tex0,
                           Ptr<TexCoordPair> rectangle, u32 tag_word) {
  PacketWriter packet = BeginTextured(kFiltered, tex0, 4, tag_word);
  for (i32 i = 0; i < 4; ++i) {
    const F32 s = i % 2 == 1 ? rectangle->s1.Load() : rectangle->s0.Load();
    const F32 t = i >= 2 ? rectangle->t1.Load() : rectangle->t0.Load();
    PutTexturedVertex(packet, s, t, colours + i, positions + i);
  }
  return Send2d(packet.cursor());
}

// Each vertex has its own pair, in the first two words of a quadword.
i32 DrawTexturedTriangle::Body(Ptr<FlatColourWords> colours, Ptr<IntVec4> positions, u64 tex0,
                               Ptr<Vec4> coordinates, u32 tag_word) {
  PacketWriter packet = BeginTextured(kFiltered, tex0, 3, tag_word);
  for (i32 i = 0; i < 3; ++i) {
    const Ptr<Vec4> pair = coordinates + i;
    PutTexturedVertex(packet, pair->x, pair->y, colours + i, positions + i);
  }
  return Send2d(packet.cursor());
}

// Drawn with the state that the caller left; the corners are written before anything is tested.
i32 DrawCenteredSprite::Body(Ptr<IntVec4> centre, Ptr<FlatColourWords> colour,
                             Ptr<TexCoordPair> coordinates, u64 tex0, i32 width, i32 height,
                             i64 depth_word, u32 prim_flags, i32 half_width, i32 half_height) {
  Local<FlatVertexPair> corners;
  const CentredBox box = AroundCentre(centre, width, height);
  PutCorners(corners, box, depth_word);
  const Rejection rejection = Reject(box, half_width, half_height, depth_word);
  if (rejection != Rejection::kNone) return RejectedResult(rejection, half_height, true);
  DrawTexturedSpriteFiltered(colour, corners, tex0, coordinates, prim_flags | kCentredSprite);
  return sceGsSyncPath(kGsWait, 0);
}

// Its own packet, straight into the buffer. The first corner's colour is left as the buffer held
// it: a sprite takes its colour from the second.
i32 DrawCenteredSpriteAdditive::Body(Ptr<IntVec4> centre, Ptr<FlatColourWords> colour,
                                     Ptr<TexCoordPair> rectangle, u64 tex0, i32 width, i32 height,
                                     i64 depth_word, u32 prim_flags, i32 half_width,
                                     i32 half_height) {
  Local<FlatVertexPair> corners;
  const CentredBox box = AroundCentre(centre, width, height);
  PutCorners(corners, box, depth_word);
  const Rejection rejection = Reject(box, half_width, half_height, depth_word);
  if (rejection != Rejection::kNone) return RejectedResult(rejection, half_height, false);

  PacketWriter packet(CurrentBuffer2d());
  packet.Gif(SetUpTag(5));
  packet.Register(gs::Reg::kAlpha_1, kAdditive);
  packet.Register(gs::Reg::kTest_1, kFrameOnly);
  packet.Register(gs::Reg::kTex0_1, tex0);
  packet.Register(gs::Reg::kTex1_1, kBilinear);
  packet.Register(gs::Reg::kClamp_1, gs::Clamp{});
  packet.Put(TexturedTag(2, prim_flags | kCentredSprite));
  packet.Stq(rectangle->s0, rectangle->t0);
  packet.Skip();
  packet.Copy(corners->first);
  packet.Stq(rectangle->s1, rectangle->t1);
  packet.Rgba(colour->r, colour->g, colour->b, colour->a);
  packet.Copy(corners->second);
  KickGifScratchpadPacket(CurrentBuffer2d(), static_cast<i32>(packet.Quadwords()));
  Packet2dBufferIndex = Packet2dBufferIndex == 0 ? 1 : 0;
  return sceGsSyncPath(kGsWait, 0);
}

// Neither end is clipped: a point behind the eye goes out as the projection gives it. The line is
// flat, so the GS shows only the second colour.
i32 DrawProjectedLine::Body(Ptr<Vec4> from, Ptr<Vec4> to, Ptr<FlatColourWords> from_colour,
                            Ptr<FlatColourWords> to_colour) {
  const Ptr<Staging2dWords> staging = Staging2d();
  staging->flat_cursor = CurrentBuffer2d();
  Local<IntVec4[2]> ends;
  LoadMatrixVu0(CameraMatrix);
  TransformPerspective(ends, from);
  TransformPerspective(ends + 1, to);
  StoreQuad(staging->vertex_tag, FlatTag(kLine));
  PacketWriter packet(staging->flat_cursor);
  packet.Copy(staging->vertex_tag);
  for (i32 i = 0; i < 2; ++i) {
    LoopHead();
    const Ptr<FlatColourWords> colour = i == 0 ? from_colour : to_colour;
    packet.Rgba(colour->r, colour->g, colour->b, colour->a);
    packet.Copy(ends + i);
    staging->flat_cursor = packet.cursor();
  }
  return Send2d(staging->flat_cursor);
}

}  // namespace lifted
