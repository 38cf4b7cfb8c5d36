#version 450
// Adds the next smaller level of the bloom (src_a), through a tent filter, to this one (src_b).

#include "effect.glsl"

#define SPREAD p[11]

void main() {
  if (OutsidePass()) return;
  vec2 uv = (vec2(Cell()) + 0.5) / vec2(size);
  vec3 sum = vec3(0.0);
  for (int y = -1; y <= 1; ++y) {
    for (int x = -1; x <= 1; ++x) {
      vec2 at = uv + vec2(x, y) / vec2(textureSize(src_a, 0));
      sum += textureLod(src_a, at, 0.0).rgb * float((2 - abs(x)) * (2 - abs(y)));
    }
  }
  Store(vec4(texelFetch(src_b, Cell(), 0).rgb + SPREAD * sum / 16.0, 1.0));
}
