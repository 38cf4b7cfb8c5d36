#version 450
// Depth of field: a disc of 24 taps whose radius grows with the distance from the focus.

#include "effect.glsl"

#define STRENGTH p[4]
#define LARGEST p[5]  // as a share of the rectangle's height
#define FIXED_FOCUS p[6]

const float kGoldenAngle = 2.399963140487671;

// The nearest of five points around the middle.
float Focus() {
  if (FIXED_FOCUS > 0.0) return FIXED_FOCUS;
  vec2 middle = vec2(rect.xy + rect.zw) / 2.0;
  vec2 reach = vec2(0.06 * RectSize().y, 0.0);
  float across = min(DepthAt(middle - reach), DepthAt(middle + reach));
  float down = min(DepthAt(middle - reach.yx), DepthAt(middle + reach.yx));
  return clamp(min(DepthAt(middle), min(across, down)), 1.0, 200.0);
}

float Blur(float distance, float focus) {
  float d = min(distance, 10000.0);
  return LARGEST * RectSize().y * clamp(STRENGTH * abs(d - focus) / max(d, 0.3), 0.0, 1.0);
}

void main() {
  if (OutsidePass()) return;
  vec2 c = vec2(Pixel()) + 0.5;
  float focus = Focus(), z = DepthAt(c);
  float coc = Blur(z, focus);
  vec4 here = SampleTarget(c);
  if (coc < 0.6) {
    Store(vec4(here.rgb, kUnchanged));
    return;
  }
  float spin = StillNoise(c) * 2.0 * kPi;
  vec4 sum = vec4(here.rgb, 1.0);
  for (int k = 0; k < 24; ++k) {
    float r = sqrt((float(k) + 0.5) / 24.0) * coc;
    vec2 at = IntoRect(c + Direction(float(k) * kGoldenAngle + spin) * r);
    float tap_z = DepthAt(at);
    float w = clamp(max(Blur(tap_z, focus), tap_z < z ? coc : 0.0) - r + 1.0, 0.0, 1.0);
    sum += vec4(SampleTarget(at).rgb, 1.0) * w;
  }
  Store(vec4(sum.rgb / sum.a, here.a));
}
