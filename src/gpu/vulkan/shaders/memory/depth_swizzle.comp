#version 450
// From a depth buffer into GS memory. The other way is a draw: see depth_from_memory.frag.

#include "../common/depth.glsl"
#include "memory.glsl"
#include "swizzle_params.glsl"

layout(local_size_x = 8, local_size_y = 8) in;
layout(set = 1, binding = 0) uniform sampler2D depth;

void main() {
  uvec2 p = gl_GlobalInvocationID.xy + uvec2(swizzle.col0, swizzle.row0);
  if (p.x >= swizzle.cols || gl_GlobalInvocationID.y >= swizzle.rows) return;
  ivec2 centre = ivec2(p * swizzle.scale + swizzle.scale / 2u);
  WritePixel(swizzle.bp, swizzle.bw, swizzle.psm, p, ZOfDepth(texelFetch(depth, centre, 0).r));
}
