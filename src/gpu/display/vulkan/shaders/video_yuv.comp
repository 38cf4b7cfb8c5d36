// Converts a planar 4:2:0 movie frame to RGBA.
#version 450

layout(local_size_x = 8, local_size_y = 8) in;

layout(binding = 0) uniform sampler2D tex_y;
layout(binding = 1) uniform sampler2D tex_cb;
layout(binding = 2) uniform sampler2D tex_cr;
layout(binding = 3, rgba8) uniform writeonly image2D out_rgba;

layout(push_constant) uniform Params {
  ivec2 size;
  uint flags;
  uint pad;
};

const uint kNearestChroma = 1u;

vec2 Chroma(ivec2 p) {
  if ((flags & kNearestChroma) != 0u) {
    return vec2(texelFetch(tex_cb, p >> 1, 0).r, texelFetch(tex_cr, p >> 1, 0).r);
  }
  vec2 uv = (vec2(p) + 0.5) / vec2(size);
  return vec2(textureLod(tex_cb, uv, 0.0).r, textureLod(tex_cr, uv, 0.0).r);
}

void main() {
  ivec2 p = ivec2(gl_GlobalInvocationID.xy);
  if (any(greaterThanEqual(p, size))) return;

  // BT.601 limited range with the console decoder's coefficients, not the standard's decimals.
  float luma = max(texelFetch(tex_y, p, 0).r * 255.0 - 16.0, 0.0) * 1.1640625;
  vec2 chroma = Chroma(p) * 255.0 - 128.0;
  float cb = chroma.x;
  float cr = chroma.y;
  vec3 rgb = luma + vec3(1.59375 * cr, -0.8125 * cr - 0.390625 * cb, 2.015625 * cb);
  imageStore(out_rgba, p, vec4(clamp(rgb / 255.0, 0.0, 1.0), 1.0));
}
