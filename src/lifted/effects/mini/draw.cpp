// Drawing the pool of small effects: a blended line for variant 0, a blended textured sprite that
// faces the camera for any other, sent in batches of 16 records through the 2D packet buffers.
#include "lifted/effects/mini/routines.h"
#include "lifted/kit/hardware.h"
#include "lifted/kit/packet.h"
#include "lifted/kit/vu0.h"
#include "lifted/records/camera.h"
#include "lifted/render/objects/routines.h"
#include "lifted/render/primitives/records.h"
#include "lifted/render/primitives/routines.h"
#include "lifted/render/registers/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

// The game's own colours, texture coordinates and sprite corners.
struct MiniEffectDrawing : Record {
  SIZE(96);
  FIELD(0x00, line_colour, Quadword);
  FIELD(0x10, sprite_colour, Quadword);
  FIELD(0x20, first_st, Quadword);
  FIELD(0x30, second_st, Quadword);
  FIELD(0x40, first_corner, Vec4);
  FIELD(0x50, second_corner, Vec4);
};
GLOBAL(0x4CA290, MiniEffectDrawConstants, MiniEffectDrawing);

// The two converted vertices of the record being built.
struct ProjectedPair : Record {
  SIZE(32);
  FIELD(0x00, first, IntVec4);
  FIELD(0x10, second, IntVec4);
};

constexpr i32 kBatches = 64;
constexpr i32 kBatchRecords = 16;
constexpr u64 kSpriteTexture = 0x8007CC0555307640;  // 32 x 32 8-bit texels at 0x3640
constexpr u32 kNoDraw = 0x8000;                     // ADC of the vertex's F word
constexpr u32 kLimitXy = 0x10000;
constexpr i32 kLimitZ = 0x1000000;

constexpr Quad TagQuad(gs::GifTag tag) { return {tag.Encode(), tag.regs}; }
constexpr Quad kAddressDataTag =
    TagQuad(PackedTag(1, {gs::GifReg::kAddressData}, gs::Prim{.type = gs::PrimType::kPoint}));
constexpr Quad kLineTag = TagQuad(PackedTag(2, {gs::GifReg::kRgbaq, gs::GifReg::kXyzf2},
                                            gs::Prim{.type = gs::PrimType::kLine, .abe = true}));
constexpr Quad kSpriteTag =
    TagQuad(PackedTag(2, {gs::GifReg::kSt, gs::GifReg::kRgbaq, gs::GifReg::kXyzf2},
                      gs::Prim{.type = gs::PrimType::kSprite, .tme = true, .abe = true}));

Ptr<ProjectedPair> Projected() { return hw::Scratchpad.As<ProjectedPair>(); }

// Through the matrix in vf1 to vf4, with the fog made from the w of vf12 and vf13.
void Project(Ptr<Vec4> source, Ptr<IntVec4> out) {
  using namespace vu0;
  Load(vf16, source);
  ACC = vf1 * vf16.x;
  ACC = ACC + vf2 * vf16.y;
  ACC = ACC + vf3 * vf16.z;
  vf26 = ACC + vf4 * vf16.w;
  Q = vf0.w / vf26.w;
  ACC.w = vf12 * vf0.w;
  vf26.w = ACC + vf13 * Q;
  vf26.xyz = vf26 * Q;
  vf27 = ToFixed(vf26, 4);
  Store(out, vf27);
}

bool OutOfRange(Ptr<IntVec4> vertex) {
  const u32 xy = static_cast<u32>(vertex->x) | static_cast<u32>(vertex->y.Load());
  if (xy >= kLimitXy) return true;
  const i32 z = vertex->z;
  return z < 0 || z >= kLimitZ;
}

void MarkNoDraw(Ptr<IntVec4> vertex) {
  vertex->w = static_cast<i32>(static_cast<u32>(vertex->w.Load()) | kNoDraw);
}

// The GS starts a primitive on its second vertex, so either end out of range keeps it undrawn.
void ProjectPair(Ptr<Vec4> first, Ptr<Vec4> second) {
  const Ptr<ProjectedPair> pair = Projected();
  Project(first, pair->first);
  Project(second, pair->second);
  if (OutOfRange(pair->second)) MarkNoDraw(pair->second);
  if (OutOfRange(pair->first)) {
    MarkNoDraw(pair->first);
    MarkNoDraw(pair->second);
  }
}

Ptr<void> PutLine(Ptr<void> at, Ptr<MiniEffectRecord> effect, Ptr<MiniEffectDrawing> constants,
                  Quad tag) {
  PacketWriter packet(at);
  packet.Put(tag);
  LoadMatrixVu0(CameraMatrix);
  ProjectPair(effect->position, effect->tail);
  packet.Copy(constants->line_colour);
  packet.Copy(Projected()->first);
  packet.Copy(constants->line_colour);
  packet.Copy(Projected()->second);
  return packet.cursor();
}

Ptr<void> PutSprite(Ptr<void> at, Ptr<MiniEffectRecord> effect, Ptr<MiniEffectDrawing> constants,
                    Quad address_data, Quad tag, Ptr<Matrix4> matrix) {
  PacketWriter packet(at);
  packet.Put(address_data);
  packet.Doubleword(kSpriteTexture);
  packet.Doubleword(static_cast<u64>(gs::Reg::kTex0_1));
  packet.Put(tag);
  Vu0MatrixTranslate(matrix, InverseCameraRotation, effect->position);
  MatrixMultiply(matrix, CameraMatrix, matrix);
  LoadMatrixVu0(matrix);
  ProjectPair(constants->first_corner, constants->second_corner);
  packet.Copy(constants->first_st);
  packet.Copy(constants->sprite_colour);
  packet.Copy(Projected()->first);
  packet.Copy(constants->second_st);
  packet.Copy(constants->sprite_colour);
  packet.Copy(Projected()->second);
  return packet.cursor();
}

}  // namespace

// Every batch that drew something is sent from the start of the current buffer and flips the
// buffer; a batch of free records sends nothing. ALPHA_1 and TEST_1 stay as set here.
void DrawMiniEffects::Body() {
  Local<MiniEffectDrawing> constants;
  Local<Quadword[3]> tags;  // line, sprite, A+D
  Local<Matrix4> matrix;
  MoveBlock(constants, MiniEffectDrawConstants, SizeOf<MiniEffectDrawing>());
  StoreQuad(tags + 2, kAddressDataTag);
  sceGsSyncPath.From(0x1729F4, 0, 0);
  SetAlphaBlend.From(0x172A10, gs::BlendColour::kSource, gs::BlendColour::kDestination,
                     gs::BlendFactor::kSourceAlpha, gs::BlendColour::kDestination, 0, 1);
  SetPixelTest.From(0x172A3C, 1, gs::AlphaTest::kNever, 0, gs::AlphaFail::kFrameOnly, 0, 0, 1,
                    gs::DepthTest::kGreaterEqual, 1);
  StoreQuad(tags + 0, kLineTag);
  StoreQuad(tags + 1, kSpriteTag);
  i32 index = Packet2dBufferIndex;
  Ptr<MiniEffectRecord> effect = &MiniEffectPool[0];
  for (i32 batch = 0; batch < kBatches; ++batch) {
    LoopHead();
    Ptr<void> at = Packet2dBuffers[index];
    for (i32 k = 0; k < kBatchRecords; ++k, effect = effect + 1) {
      LoopHead();
      if (effect->in_use == 0) continue;
      if (static_cast<i8>(effect->variant.Load()) == 0) {
        at = PutLine(at, effect, constants, LoadQuad(tags + 0));
      } else {
        at = PutSprite(at, effect, constants, LoadQuad(tags + 2), LoadQuad(tags + 1), matrix);
      }
    }
    const Ptr<void> start = Packet2dBuffers[Packet2dBufferIndex];
    const i32 quadwords = BytesBetween(start, at) >> 4;
    if (quadwords != 0) {
      KickGifScratchpadPacket.From(0x172EA4, start, quadwords);
      Packet2dBufferIndex = Packet2dBufferIndex == 0 ? 1 : 0;
    }
    index = Packet2dBufferIndex;
  }
  sceGsSyncPath.From(0x172ECC, 0, 0);
}

}  // namespace lifted
