#version 450
// A mip level from the one above it in the same image.

#include "box_filter.glsl"

layout(local_size_x = 8, local_size_y = 8) in;
layout(set = 1, binding = 0, rgba8) uniform image2D image;
layout(push_constant) uniform Level { int w, h, src_row, dst_row, src_w, src_h; };

vec4 Source(ivec2 at) {
  return imageLoad(image, min(at, ivec2(src_w, src_h) - 1) + ivec2(0, src_row));
}

void main() {
  ivec2 at = ivec2(gl_GlobalInvocationID.xy);
  if (at.x >= w || at.y >= h) return;
  ivec2 s = at * 2;
  imageStore(image, at + ivec2(0, dst_row),
             BoxFilter(Source(s), Source(s + ivec2(1, 0)), Source(s + ivec2(0, 1)), Source(s + 1)));
}
