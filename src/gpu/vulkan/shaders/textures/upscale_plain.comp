#version 450
// The next mip level of an upscaled texture.

#include "box_filter.glsl"
#include "upscale.glsl"

void main() {
  ivec2 at = ivec2(gl_GlobalInvocationID.xy);
  if (at.x >= dst_w || at.y >= dst_h) return;
  ivec2 s = at * 2;
  imageStore(dst_img, at,
             BoxFilter(Source(s), Source(s + ivec2(1, 0)), Source(s + ivec2(0, 1)), Source(s + 1)));
}
