// What the two decal drawers share: the decal texture and its registers, the projection of a
// vertex to its screen and texture records, and the texture coordinates in decal space.
#pragma once

#include "lifted/kit/vu0.h"
#include "lifted/render/decals/routines.h"
#include "lifted/render/primitives/records.h"

namespace lifted::decals {

using namespace vu0;

// The decal texture: 256 x 256 of 16-bit colour at block 0x3B40, bilinear and clamped.
inline constexpr gs::Tex0 kDecalTexture{.tbp0 = 0x3B40,
                                        .tbw = 4,
                                        .psm = gs::Psm::kCt16,
                                        .tw = 8,
                                        .th = 8,
                                        .tcc = true,
                                        .cbp = 0x3FA0,
                                        .cld = gs::ClutLoad::kIfNotCbp0};
inline constexpr gs::Tex1 kBilinear{.mmag = true, .mmin = gs::MinFilter::kLinear};
inline constexpr gs::Clamp kClamped{.wms = gs::WrapMode::kClamp, .wmt = gs::WrapMode::kClamp};

// Textured, blended strips in the first context, with perspective-correct coordinates.
inline constexpr gs::Prim kDecalStrip{
    .type = gs::PrimType::kTriangleStrip, .tme = true, .abe = true};

inline constexpr u32 kDepthLimit = 0x1000000;
inline constexpr u32 kPacketRoom = 0xFF0;

// The texture's size in the world: u = x / (100 x size) + 0.5, as (x + half) x scale.
struct TextureScale {
  F32 half;
  F32 scale;
};

inline void MarkNoDrawing(Ptr<IntVec4> screen) {
  screen->w = screen->w | static_cast<i32>(kNoDrawingKick);
}

inline bool Marked(Ptr<IntVec4> screen) {
  return (screen->w & static_cast<i32>(kNoDrawingKick)) != 0;
}

// The position through the transform in vf1 to vf4 to 12.4 screen coordinates; its texture record
// takes 1 / w in w, and in x, y and z whatever vf31 holds.
inline void ProjectVertex(Ptr<Vec4> vertex, Ptr<IntVec4> screen, Ptr<Vec4> stq) {
  Load(vf16, vertex);
  ApplyRows(vf16, vf1, vf16);
  Q = vf0.w / vf16.w;
  vf16 = vf16 * Q;
  vf31.w = vf0 * Q;
  vf16 = ToFixed(vf16, 4);
  Store(screen, vf16);
  Store(stq, vf31);
}

inline bool OutsideGsRange(Ptr<IntVec4> screen) {
  return static_cast<u32>(screen->z.Load()) >= kDepthLimit ||
         (static_cast<u32>(screen->x.Load()) | static_cast<u32>(screen->y.Load())) > 0xFFFF;
}

// The texture registers behind an A+D tag, at the packet's cursor.
inline void PutSetUp(PacketWriter& packet, Ptr<Quadword> set_up_tag) {
  StoreQuad(set_up_tag, {SetUpTag(3).Encode(), SetUpTag(3).regs});
  packet.Copy(set_up_tag);
  packet.Register(gs::Reg::kTex1_1, kBilinear);
  packet.Register(gs::Reg::kTex0_1, kDecalTexture);
  packet.Register(gs::Reg::kClamp_1, kClamped);
}

inline void WriteStripTemplate(Ptr<Quadword> strip_tag) {
  StoreQuad(strip_tag, TexturedTag(0, TagWord(3, kDecalStrip)));
}

// The part's matrix, then the decal matrix, into vf1 to vf4.
inline void LoadDecalTransform(Ptr<Matrix4> decal_matrix, Ptr<Matrix4> part) {
  LoadRows(vf16, decal_matrix);
  LoadRows(vf22, part);
  for (u32 row = 0; row < 4; ++row) ApplyRows(Vf(1 + row), vf16, Vf(22 + row));
}

// The texture record of a vertex in decal space. The test is made on S and T on the small-part
// path, on u and v on the large-part path; a vertex out of range gets ADC.
enum class RangeOf { kStq, kUv };

inline bool PlaceTexture(Ptr<Vec4> vertex, Ptr<Vec4> stq, const TextureScale& texture,
                         RangeOf range) {
  const F32 q = stq->w;
  Load(vf16, vertex);
  ApplyRows(vf16, vf1, vf16);
  Store(stq, vf16);
  const F32 u = (stq->x + texture.half) * texture.scale;
  const F32 v = (stq->z + texture.half) * texture.scale;
  const F32 s = q * u, t = q * v;
  const F32 a = range == RangeOf::kStq ? s : u, b = range == RangeOf::kStq ? t : v;
  const F32 low = -1.0f, high = 2.0f;
  if (a < low || high < a || b < low || high < b) return false;
  stq->x = s;
  stq->y = t;
  stq->z = q;
  return true;
}

}  // namespace lifted::decals
