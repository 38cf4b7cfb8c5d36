#version 450
// Blurs the occlusion along x, or along y with ALONG_Y, but not across steps in distance.

#include "effect.glsl"

#ifdef ALONG_Y
const ivec2 kAxis = ivec2(0, 1);
#else
const ivec2 kAxis = ivec2(1, 0);
#endif

void main() {
  if (OutsidePass()) return;
  float z = FetchA(Cell()).y;
  vec2 sum = vec2(0.0);  // occlusion and weight
  for (int k = -4; k <= 4; ++k) {
    vec2 tap = FetchA(Cell() + k * kAxis).xy;
    float w = exp(float(-k * k) / 8.0) * max(0.0, 1.0 - abs(tap.y - z) / (0.05 * z + 0.1));
    sum += vec2(tap.x, 1.0) * w;
  }
  Store(vec4(sum.x / sum.y, z, 0.0, 0.0));
}
