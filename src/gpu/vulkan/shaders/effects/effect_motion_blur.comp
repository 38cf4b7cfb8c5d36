#version 450
// Blurs each pixel along the way that the camera's motion has moved it since the previous frame.

#include "effect.glsl"

#define STRENGTH p[16]
#define LONGEST p[17]  // as a share of the rectangle's height
#define CAR_POSITION vec3(p[18], p[19], p[20])
#define CAR_RADIUS p[21]

vec3 InPreviousView(vec3 v) {
  return vec4(v, 1.0) * mat3x4(p[4], p[5], p[6], p[7], p[8], p[9], p[10], p[11], p[12], p[13],
                               p[14], p[15]);
}

void main() {
  if (OutsidePass()) return;
  vec2 c = vec2(Pixel()) + 0.5;
  vec3 v = ViewPos(c, min(DepthAt(c), 2000.0));
  vec3 previous = InPreviousView(v);
  vec2 motion = previous.z > 0.1 ? c - ToPixel(previous) : vec2(0.0);
  motion *= STRENGTH * (1.0 - OnCar(v, CAR_POSITION, CAR_RADIUS, 2.2));
  float len = length(motion), most = LONGEST * RectSize().y;
  if (len > most) motion *= most / len;

  vec4 here = SampleTarget(c);
  if (len * STRENGTH < 0.75) {
    Store(vec4(here.rgb, kUnchanged));
    return;
  }
  int taps = clamp(int(len / 3.0), 8, 20);
  float jitter = Noise(c) - 0.5;
  vec4 sum = vec4(here.rgb, 1.0);
  for (int k = 0; k < taps; ++k) {
    vec2 at = IntoRect(c + motion * ((float(k) + 0.5 + jitter) / float(taps) - 0.5));
    if (DepthAt(at) >= 0.9 * v.z) sum += vec4(SampleTarget(at).rgb, 1.0);  // not the foreground
  }
  Store(vec4(sum.rgb / sum.a, here.a));
}
