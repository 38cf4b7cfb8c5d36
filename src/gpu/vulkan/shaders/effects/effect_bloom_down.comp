#version 450
// Halves the bloom with 13 taps. The first level reads the target and keeps only what is bright.

#include "effect.glsl"

#define THRESHOLD p[0]
#define KNEE p[2]
#define FIRST_LEVEL (p[10] > 0.5)

vec3 Tap(int x, int y) {
  vec2 uv = (vec2(Cell()) + 0.5) / vec2(size);
  if (FIRST_LEVEL) {
    return SampleTarget(vec2(rect.xy) + uv * RectSize() + vec2(x, y)).rgb * WhiteLevel();
  }
  return textureLod(src_a, uv + vec2(x, y) / vec2(textureSize(src_a, 0)), 0.0).rgb;
}

// Four taps and their weight. On the first level bright groups count less, against flicker.
vec4 Group(vec3 four_taps, float weight) {
  vec3 c = four_taps / 4.0;
  return vec4(c, 1.0) * (FIRST_LEVEL ? weight / (1.0 + Luma(c)) : weight);
}

vec3 SoftThreshold(vec3 c) {
  float brightness = max(c.r, max(c.g, c.b));
  float knee = max(KNEE, 1e-4);
  float soft = clamp(brightness - THRESHOLD + knee, 0.0, 2.0 * knee);
  return c * max(soft * soft / (4.0 * knee), brightness - THRESHOLD) / max(brightness, 1e-4);
}

void main() {
  if (OutsidePass()) return;
  vec3 middle = Tap(0, 0);
  vec3 up = Tap(0, -2), down = Tap(0, 2), left = Tap(-2, 0), right = Tap(2, 0);
  vec4 sum = Group(Tap(-1, -1) + Tap(1, -1) + Tap(-1, 1) + Tap(1, 1), 0.5) +
             Group(Tap(-2, -2) + up + left + middle, 0.125) +
             Group(Tap(2, -2) + up + right + middle, 0.125) +
             Group(Tap(-2, 2) + down + left + middle, 0.125) +
             Group(Tap(2, 2) + down + right + middle, 0.125);
  vec3 c = sum.rgb / sum.a;
  Store(vec4(FIRST_LEVEL ? SoftThreshold(c) : c, 1.0));
}
