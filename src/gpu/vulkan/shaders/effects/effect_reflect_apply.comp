#version 450
// Mixes the reflections, a little blurred, into the marked pixels.

#include "effect.glsl"

#define DEBUG_VIEW p[14]

vec3 DebugView() {
  if (DEBUG_VIEW <= 1.5) return vec3(0.5, 0.0, 0.5);
  vec4 t = FetchA(Cell() / max(divisor, 1));
  return DEBUG_VIEW > 2.5 ? t.rgb : vec3(min(4.0 * t.a, 1.0), 0.0, 0.0);
}

vec4 Tap(ivec2 offset) {
  if (divisor <= 1) return FetchA(Cell() + offset);
  vec2 at = (vec2(Cell()) + 0.5) / float(divisor) + vec2(offset);
  return textureLod(src_a, at / vec2(textureSize(src_a, 0)), 0.0);
}

vec3 WithReflection(vec3 c) {
  vec4 sum = vec4(0.0);
  float total = 0.0;
  for (int y = -1; y <= 1; ++y) {
    for (int x = -1; x <= 1; ++x) {
      if (divisor <= 1 && !Marked(Pixel() + ivec2(x, y))) continue;
      float weight = float((2 - abs(x)) * (2 - abs(y)));
      vec4 t = Tap(ivec2(x, y));
      sum += vec4(t.rgb, 1.0) * t.a * weight;
      total += weight;
    }
  }
  float w = clamp(sum.a / total, 0.0, 1.0);  // the pixel itself always counts
  return w > 0.001 ? mix(c, sum.rgb / max(sum.a, 1e-4), w) : c;
}

void main() {
  if (OutsidePass() || !Marked(Pixel())) return;
  vec4 c = LoadTarget(Pixel());
  StoreTarget(Pixel(), vec4(DEBUG_VIEW > 0.5 ? DebugView() : WithReflection(c.rgb), c.a));
}
