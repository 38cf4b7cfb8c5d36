#version 450
// A channel shuffle at the internal resolution: halves of Z values are written into halves of a
// 32-bit target's pixels, exactly where the game's two 16-bit views of memory would put them.

#include "../common/depth.glsl"
#include "layout.glsl"

layout(local_size_x = 8, local_size_y = 8) in;
layout(set = 0, binding = 0, rgba8) uniform image2D target;
layout(set = 1, binding = 0) uniform sampler2D depth;

layout(push_constant) uniform Shuffle {
  uint dst_bp, dst_bw, dst_view, view_bp;
  int rx0, ry0, cols, rows;  // the target's pixels to visit
  int qx0, qy0, qx1, qy1;    // what is drawn, in view pixels:
  int period, run;           // `run` columns out of every `period`
  int du, dv;
  uint src_bp, src_bw, src_view;
  uint img_bp, img_w, img_h;
  uint write16, ta0, ta1, flags;
  int scale;
};

const uint kAem = 1u;
const uint kForceAlpha = 2u;

bool IsDrawn(ivec2 q) {
  return q.x >= qx0 && q.x < qx1 && q.y >= qy0 && q.y < qy1 && (q.x - qx0) % period < run;
}

// The 16-bit texel at t as the GS would write it again; false when no depth pixel holds it.
bool ReadTexel(ivec2 t, ivec2 sub_position, out uint texel) {
  if (t.x < 0 || t.y < 0) return false;
  uint half_word = HalfWord16(src_bp, src_bw, src_view, uvec2(t));
  uvec2 p = PixelOfWord32(img_bp, src_bw, PSMZ32, half_word / 2u);
  if (p.x >= img_w || p.y >= img_h) return false;

  int depth_scale = textureSize(depth, 0).x / int(img_w);  // not always the target's
  ivec2 at = ivec2(p) * depth_scale + sub_position * depth_scale / scale;
  uint bits = ZOfDepth(texelFetch(depth, at, 0).r) >> (half_word % 2u * 16u);
  texel = bits & 0x7FFFu;
  uint alpha = (bits & 0x8000u) != 0u ? ta1 : (flags & kAem) != 0u && texel == 0u ? 0u : ta0;
  if (alpha >= 128u || (flags & kForceAlpha) != 0u) texel |= 0x8000u;
  return true;
}

void main() {
  ivec2 offset = ivec2(gl_GlobalInvocationID.xy);
  if (offset.x >= cols * scale || offset.y >= rows * scale) return;
  ivec2 at = ivec2(rx0, ry0) * scale + offset;
  uint word = Word32(dst_bp, dst_bw, PSMCT32, uvec2(at / scale));

  uint value = packUnorm4x8(imageLoad(target, at));
  bool visited = false;
  for (uint h = 0u; h < 2u; ++h) {
    ivec2 q = ivec2(PixelOfHalfWord16(view_bp, dst_bw, dst_view, word * 2u + h));
    uint texel;
    if (!IsDrawn(q) || !ReadTexel(q + ivec2(du, dv), at % scale, texel)) continue;
    uint mask = (write16 & 0xFFFFu) << (h * 16u);
    value = (value & ~mask) | (texel << (h * 16u) & mask);
    visited = true;
  }
  if (visited) imageStore(target, at, unpackUnorm4x8(value));
}
