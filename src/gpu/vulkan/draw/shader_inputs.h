// What the draw shaders read: their vertex streams and push constants. gs_draw.vert and
// draw_params.glsl are the other side of this file. Any thread.
#pragma once

#include <volk.h>

#include <array>

#include "gpu/draw_records.h"

namespace ps2gpu::vulkan {

struct GpuVertex {
  float x, y;
  u32 rgba;
  float s, t, q;
  u32 z;
  u32 fog;
};
static_assert(sizeof(GpuVertex) == 32);

// Two corners, in normalised texture coordinates, that a vertex's sampling stays between. The
// default restricts nothing.
struct ClampRect {
  std::array<float, 2> first = {-1e9f, -1e9f};
  std::array<float, 2> last = {1e9f, 1e9f};
};

struct VertexParams {
  float width, height;
  float edge;

  bool operator==(const VertexParams&) const = default;
};

// Which of a batch's pixels one draw of it is for.
enum class AlphaShare : u32 { kPassing, kFailing, kAll };
enum class PabeShare : u32 { kAll, kBlended, kUnblended };

// How a blend into a 16-bit target is divided between the shader and the blender.
enum class SplitBlend : u32 { kNone, kReplace, kAdd, kSubtract };

struct TextureFormatWord {
  u32 texel_class : 8 = 0;
  u32 replaced : 1 = 0;
  u32 last_level : 23 = 0;
};

struct BlendOps {
  u32 a : 2 = 0;
  u32 b : 2 = 0;
  u32 c : 2 = 0;
  u32 d : 2 = 0;
  u32 target_scale : 8 = 0;  // When textured and above 1.
  u32 target16 : 1 = 0;
  u32 split_blend : 2 = 0;
  u32 shine : 1 = 0;
  u32 modern_sampling : 1 = 0;
  u32 scene_depth : 1 = 0;
  u32 anisotropy : 3 = 0;
  u32 filtering : 2 = 0;
  u32 detail_map : 1 = 0;
  u32 unused : 4 = 0;
};

struct FragmentParams {
  static constexpr u32 kLinearBit = 1;
  static constexpr u32 kMipmappedBit = 2;

  u32 textured;
  TextureFunction tfx;
  u32 tcc;
  AlphaTest atst;
  u32 aref, fix_factor, fix;
  AlphaShare afail;
  u32 fge, fogcol;
  PabeShare pabe;
  u32 bilinear;
  WrapMode wms, wmt;
  u32 minu, maxu, minv, maxv, tw, th;
  TextureFormatWord tex_format;
  u32 texa, image_size, logic, keep, scale;
  BlendOps blend_ops;
};
static_assert(sizeof(FragmentParams) == 108);

inline constexpr VkPushConstantRange kVertexParamsRange = {VK_SHADER_STAGE_VERTEX_BIT, 0,
                                                           sizeof(VertexParams)};
inline constexpr VkPushConstantRange kFragmentParamsRange = {VK_SHADER_STAGE_FRAGMENT_BIT, 16,
                                                             sizeof(FragmentParams)};

}  // namespace ps2gpu::vulkan
