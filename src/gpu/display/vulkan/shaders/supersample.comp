// Averages a picture drawn larger than it is shown down to the shown size.
#version 450

layout(local_size_x = 8, local_size_y = 8) in;

layout(binding = 0) uniform sampler2D picture;
layout(binding = 1, rgba8) uniform writeonly image2D shown;

layout(push_constant) uniform Size {
  vec2 texel;
  ivec2 size;
};

void main() {
  ivec2 p = ivec2(gl_GlobalInvocationID.xy);
  if (any(greaterThanEqual(p, size))) return;

  vec2 ratio = vec2(textureSize(picture, 0)) / vec2(size);
  ivec2 taps = clamp(ivec2(ceil(ratio - 0.001)), 1, 8);
  vec3 sum = vec3(0.0);
  for (int y = 0; y < taps.y; ++y) {
    for (int x = 0; x < taps.x; ++x) {
      sum += textureLod(picture, (vec2(p) + (vec2(x, y) + 0.5) / vec2(taps)) / vec2(size), 0.0).rgb;
    }
  }
  imageStore(shown, p, vec4(sum / float(taps.x * taps.y), 1.0));
}
