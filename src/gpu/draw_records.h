// The two records that describe every GS draw on its way to a renderer.
//
// Both are plain bytes without hidden padding: the threaded renderer queues them and compares
// states bytewise. Any thread may use them.
#pragma once

#include <array>
#include <cstddef>
#include <type_traits>

#include "base/types.h"

namespace ps2gpu {

// TEX0.TFX: how texel and vertex colour combine.
enum class TextureFunction : u32 { kModulate, kDecal, kHighlight, kHighlight2 };

// CLAMP.WMS and CLAMP.WMT.
enum class WrapMode : u32 { kRepeat, kClamp, kRegionClamp, kRegionRepeat };

// How the texels of a render target are expanded when a draw samples it.
enum class TexelClass : u32 { kColour32, kColour24, kColour16, kIndexed, kIndexInHighByte };

// TEST.ATST.
enum class AlphaTest : u32 {
  kNever,
  kAlways,
  kLess,
  kLessEqual,
  kEqual,
  kGreaterEqual,
  kGreater,
  kNotEqual
};

// TEST.AFAIL: what a pixel that fails the alpha test still writes.
enum class AlphaFail : u32 { kKeep, kFrameOnly, kDepthOnly, kRgbOnly };

// ALPHA.A, B and D of the blend (A - B) * C + D. The reserved GS value 3 is stored as kZero.
enum class BlendColour : u32 { kSource, kDestination, kZero };

// ALPHA.C. The reserved GS value 3 is stored as kFixed.
enum class BlendFactor : u32 { kSourceAlpha, kDestinationAlpha, kFixed };

// TEST.ZTST.
enum class DepthTest : u32 { kNever, kAlways, kGreaterEqual, kGreater };

// The bits of DrawState::flags, the front end's hints.
namespace draw_flags {
// The draw gets the shine effect, and its pixels are marked as reflecting in the stencil.
inline constexpr u32 kShine = 1u << 0;
// Mipmapped textures are filtered by screen derivatives instead of by the GS's LOD formula.
inline constexpr u32 kModernSampling = 1u << 1;
// The draw fades out where it comes near the scene depth that an effect captured.
inline constexpr u32 kSoftDepth = 1u << 2;
// Turns the stencil marker on for good: from now on every draw sets or clears the mark.
inline constexpr u32 kStencilMarker = 1u << 3;
// Three bits: the base-2 logarithm of the anisotropy.
inline constexpr u32 kAnisotropyShift = 8;
// Two bits: 0 as the GS asks, 1 nearest, 2 bilinear, 3 trilinear or anisotropic.
inline constexpr u32 kFilteringShift = 11;
}  // namespace draw_flags

// The complete state of one GS draw, with the registers already decoded.
//
// There is no dithering, colour wrap or alpha correction: a renderer always clamps.
struct DrawState {
  // Frame buffer.
  u32 fbp = 0;  // in pages
  u32 fbw = 1;  // in units of 64 pixels, never 0
  u32 psm = 0;
  u32 fbmsk = 0;    // a set bit keeps the stored bit
  u32 width = 640;  // the size at which the target is made if it is missing
  u32 height = 448;
  u32 scissor_x0 = 0;
  u32 scissor_y0 = 0;
  u32 scissor_x1 = 639;  // inclusive
  u32 scissor_y1 = 447;  // inclusive

  // Primitive.
  bool gouraud = true;           // false: a triangle takes the colour of its last vertex
  bool upscaled_sprite = false;  // a sprite while the internal scale is at least 2
  bool sprite = false;
  bool textured = false;
  u32 reserved2C = 0;

  // Texture.
  u64 texture_key = 0;  // 0 when the texture is a render target
  TextureFunction tfx = TextureFunction::kModulate;
  bool tcc = true;
  bool linear = false;
  std::array<u8, 2> reserved3E{};
  // 0 without mipmaps; else bit 1 set, MXL in bits 2-4, MMIN 5-7, MMAG 8, LCM 9, L 10-11, K 16-27.
  u32 mip = 0;
  WrapMode wms = WrapMode::kRepeat;
  WrapMode wmt = WrapMode::kRepeat;
  u32 minu = 0;
  u32 maxu = 0;
  u32 minv = 0;
  u32 maxv = 0;
  u32 tex_width = 0;  // 0 is read as 2048
  u32 tex_height = 0;
  bool from_target = false;  // the texture is the target {src_fbp, src_fbw, src_psm}
  std::array<u8, 3> reserved65{};
  u32 src_fbp = 0;
  u32 src_fbw = 0;
  u32 src_psm = 0;
  TexelClass tex_format = TexelClass::kColour32;
  u32 ta0 = 0;
  u32 ta1 = 128;
  bool aem = false;

  // Alpha test and destination alpha test.
  bool ate = false;
  std::array<u8, 2> reserved82{};
  AlphaTest atst = AlphaTest::kAlways;
  u32 aref = 0;
  AlphaFail afail = AlphaFail::kKeep;
  bool date = false;
  std::array<u8, 3> reserved91{};
  u32 datm = 0;

  // Blending.
  bool abe = false;
  std::array<u8, 3> reserved99{};
  BlendColour blend_a = BlendColour::kSource;
  BlendColour blend_b = BlendColour::kDestination;
  BlendColour blend_d = BlendColour::kDestination;
  BlendFactor blend_c = BlendFactor::kSourceAlpha;
  u32 fix = 128;
  bool pabe = false;

  // Fog.
  bool fge = false;
  std::array<u8, 2> reservedB2{};
  u32 fogcol = 0;

  // Depth.
  bool zte = false;  // also false when the test always passes and nothing is written
  std::array<u8, 3> reservedB9{};
  u32 zbp = 0;  // in pages
  DepthTest ztst = DepthTest::kAlways;
  bool zwrite = true;
  std::array<u8, 3> reservedC5{};

  u32 flags = 0;  // see draw_flags
  u32 reservedCC = 0;
};
static_assert(sizeof(DrawState) == 208 && std::has_unique_object_representations_v<DrawState>);
static_assert(offsetof(DrawState, texture_key) == 48 && offsetof(DrawState, from_target) == 100);
static_assert(offsetof(DrawState, ate) == 129 && offsetof(DrawState, zte) == 184);

// One vertex. Every primitive arrives as separate triangles: sprites and lines as six vertices.
struct DrawVertex {
  float x = 0;  // in GS pixels of the target, XYOFFSET removed
  float y = 0;
  u32 z = 0;     // already clamped to the depth format's range
  u32 rgba = 0;  // red in the low byte; alpha 0x80 is 1.0
  float s = 0;   // 1.0 is the texture's width
  float t = 0;
  float q = 0;   // 0 is read as 1
  u8 fog = 255;  // 255 is no fog
  std::array<u8, 3> reserved{};
};
static_assert(sizeof(DrawVertex) == 32);

// Whether draws under the two states may share a batch: fields of a switched-off feature, the
// shading and the target's size do not count.
bool SameBatchState(const DrawState& a, const DrawState& b);

}  // namespace ps2gpu
