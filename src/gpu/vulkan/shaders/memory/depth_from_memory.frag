#version 450
// From GS memory into a depth buffer, which no compute shader can write.

#define READ_ONLY
#include "../common/depth.glsl"
#include "memory.glsl"
#include "swizzle_params.glsl"

void main() {
  uvec2 p = uvec2(gl_FragCoord.xy) / swizzle.scale;
  gl_FragDepth = DepthOfZ(ReadPixel(swizzle.bp, swizzle.bw, swizzle.psm, p));
}
