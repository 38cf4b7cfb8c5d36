#version 450
// Darkens the target by the occlusion, enlarged from the cells that lie at the pixel's distance.

#include "effect.glsl"

#define DEBUG_VIEW p[20]
#define DEBUG_SCALE p[21]

float Occlusion(float z) {
  vec2 h = (vec2(Cell()) + 0.5) / float(max(divisor, 2)) - 0.5;
  vec2 sum = vec2(0.0);  // occlusion and weight
  for (int i = 0; i < 4; ++i) {
    ivec2 corner = ivec2(i & 1, i >> 1);
    vec2 tap = FetchA(ivec2(floor(h)) + corner).xy;
    vec2 share = mix(1.0 - fract(h), fract(h), vec2(corner));
    float w = share.x * share.y / (abs(tap.y - z) / (0.02 * z + 0.05) + 0.02) + 1e-5;
    sum += vec2(tap.x, 1.0) * w;
  }
  return sum.x / sum.y;
}

void main() {
  if (OutsidePass()) return;
  float z = DepthAt(vec2(Pixel()) + 0.5);
  vec4 c = LoadTarget(Pixel());
  if (DEBUG_VIEW > 1.5 && DEBUG_VIEW < 2.5) {
    c.rgb = vec3(fract(z / DEBUG_SCALE), min(z / DEBUG_SCALE, 1.0), 0.0);
  } else {
    c.rgb = (DEBUG_VIEW > 0.5 ? vec3(0.5) : c.rgb) * Occlusion(z);
  }
  StoreTarget(Pixel(), c);
}
