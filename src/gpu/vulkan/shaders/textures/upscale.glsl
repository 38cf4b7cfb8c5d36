// What the two passes of the texture upscaler share: one scratch image in, the other out.

#include "../common/wrap.glsl"

layout(local_size_x = 8, local_size_y = 8) in;
layout(set = 0, binding = 0) uniform sampler2D src_img;
layout(set = 0, binding = 1, rgba8) uniform writeonly image2D dst_img;
layout(push_constant) uniform Upscale {
  int src_w, src_h, dst_w, dst_h;
  uint wrap_x, wrap_y;
  float gain;
};

int Address(int i, int size, uint wraps) {
  return wraps != 0u ? Modulo(i, size) : clamp(i, 0, size - 1);
}

vec4 Source(ivec2 at) {
  return texelFetch(src_img, ivec2(Address(at.x, src_w, wrap_x), Address(at.y, src_h, wrap_y)), 0);
}
