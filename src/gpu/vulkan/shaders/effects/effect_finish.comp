#version 450
// Colour finishing; with BLOOM it also adds the bloom in src_a. When it reads neighbours it writes
// to dst, for the copy pass, and otherwise straight into the target.

#include "effect.glsl"

#define BLOOM_STRENGTH p[1]
#define SHOULDER p[12]
#define CONTRAST p[13]
#define SATURATION p[14]
#define VIGNETTE p[15]
#define WARMTH p[16]
#define SHARPENING p[17]
#define SMOOTHING_STEPS p[18]
#define SMOOTHING_RADIUS p[19]

vec3 Neighbour(ivec2 offset) {
  return texelFetch(target_tex, IntoRect(Pixel() + offset), 0).rgb * WhiteLevel();
}

// Takes the bands out of gradients: where four scattered neighbours are all alike, their mean.
vec3 Smooth(vec3 c) {
  float turn = StillNoise(vec2(Pixel())) * 2.0 * kPi;
  float reach = max(SMOOTHING_RADIUS, 1.0) * (0.5 + 0.5 * StillNoise(vec2(Pixel() + ivec2(17, 5))));
  vec3 sum = c;
  for (int k = 0; k < 4; ++k) {
    vec3 other = Neighbour(ivec2(round(Direction(turn + float(k) * kPi / 2.0) * reach)));
    if (any(greaterThanEqual(abs(other - c), vec3(SMOOTHING_STEPS / 255.0)))) return c;
    sum += other;
  }
  return sum * 0.2;
}

// Sharpens most where the contrast is low, so that nothing clips.
vec3 Sharpen(vec3 c) {
  const ivec2 kCross[4] = ivec2[](ivec2(0, -1), ivec2(-1, 0), ivec2(1, 0), ivec2(0, 1));
  vec3 mid = min(c, 1.0);
  vec3 lo = mid, hi = mid, sum = vec3(0.0);
  for (int k = 0; k < 4; ++k) {
    vec3 other = min(Neighbour(kCross[k]), 1.0);
    lo = min(lo, other);
    hi = max(hi, other);
    sum += other;
  }
  vec3 amount = sqrt(clamp(min(lo, 1.0 - hi) / max(hi, 1e-4), 0.0, 1.0));
  vec3 lobe = -amount / mix(8.0, 5.0, clamp(SHARPENING, 0.0, 1.0));
  return max(c - mid + (mid + lobe * sum) / (1.0 + 4.0 * lobe), 0.0);
}

vec3 Grade(vec3 c, vec2 uv) {
  if (SHOULDER > 0.0) {
    vec3 soft = 0.6 + 0.4 * (1.0 - exp(-(c - 0.6) / 0.4));
    c = mix(c, mix(c, soft, greaterThanEqual(c, vec3(0.6))), SHOULDER);
  }
  c = mix(vec3(Luma(c)), c, SATURATION);
  c = (c - 0.45) * CONTRAST + 0.45;
  c *= vec3(1.0 + WARMTH, 1.0, 1.0 - WARMTH);
  vec2 d = (uv - 0.5) * vec2(1.0, RectSize().y / RectSize().x);
  return c * (1.0 - VIGNETTE * smoothstep(0.25, 0.75, 2.2 * dot(d, d)));
}

void main() {
  if (OutsidePass()) return;
  vec2 uv = (vec2(Cell()) + 0.5) / RectSize();
  vec4 stored = LoadTarget(Pixel());
  vec3 c = stored.rgb * WhiteLevel();
  if (SMOOTHING_STEPS > 0.0) c = Smooth(c);
  if (SHARPENING > 0.0) c = Sharpen(c);
#ifdef BLOOM
  c += textureLod(src_a, uv, 0.0).rgb * BLOOM_STRENGTH;
#endif
  float dither = (StillNoise(vec2(Pixel())) - 0.5) / 255.0;
  vec4 result = vec4(clamp(Grade(c, uv) / WhiteLevel() + dither, 0.0, 1.0), stored.a);
  if (SHARPENING > 0.0 || SMOOTHING_STEPS > 0.0) {
    Store(result);
  } else {
    StoreTarget(Pixel(), result);
  }
}
