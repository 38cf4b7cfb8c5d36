#version 450
// Screen-space reflections of the marked pixels. Writes the reflected colour and its weight.

#include "effect.glsl"

#define FAR p[6]
#define LONGEST_RAY p[10]
#define STRENGTH p[11]
#define REFLECTANCE p[12]  // at normal incidence
#define FOOTPRINT p[13]    // of the normal, in GS pixels
#define DEBUG_VIEW p[14]
#define TARGET_SCALE p[15]

float Behind(vec3 x) { return x.z - DepthAt(ToPixel(x)); }

float Bisect(vec3 origin, vec3 ray, float lower, float upper) {
  for (int i = 0; i < 7; ++i) {
    float middle = (lower + upper) / 2.0;
    if (Behind(origin + ray * middle) > 0.0) {
      upper = middle;
    } else {
      lower = middle;
    }
  }
  return upper;
}

// How far along the ray it meets the scene; negative when it does not.
float March(vec3 origin, vec3 ray) {
  int steps = divisor > 1 ? 24 : 40;
  float jitter = StillNoise(vec2(Cell()));
  float last = 0.0;
  for (int k = 1; k <= steps; ++k) {
    float f = (float(k) - 0.5 + jitter) / float(steps);
    float t = 0.15 + LONGEST_RAY * f * f;
    vec3 x = origin + ray * t;
    if (x.z < 0.2 || !InRect(ToPixel(x))) break;
    float behind = Behind(x);
    float thickness = max(0.3, 0.06 * x.z + t - last);
    if (behind > 0.0 && behind < thickness) return Bisect(origin, ray, last, t);
    last = t;
  }
  return -1.0;
}

float FadeTowards(float limit, float value) { return 1.0 - smoothstep(0.6 * limit, limit, value); }

vec4 Reflect(vec2 pixel) {
  vec3 c = ViewPos(pixel);
  if (!Marked(ivec2(pixel)) || c.z > FAR) return vec4(0.0);
  vec3 n = NormalAt(pixel, c, max(FOOTPRINT * max(TARGET_SCALE, 1.0), 1.0));
  if (DEBUG_VIEW > 2.5) return vec4(n * 0.5 + 0.5, 1.0);

  vec3 view = normalize(c);
  vec3 ray = reflect(view, n);
  float away = smoothstep(0.0, 0.2, ray.z);
  float hit = away > 0.0 ? March(c, ray) : -1.0;
  if (hit < 0.0) return vec4(0.0);

  vec2 at = ToPixel(c + ray * hit);
  vec2 edge = min(at - vec2(rect.xy), vec2(rect.zw) - at) / RectSize();
  float fresnel = mix(pow(1.0 - clamp(dot(-view, n), 0.0, 1.0), 5.0), 1.0, REFLECTANCE);
  float weight = away * fresnel * smoothstep(0.0, 0.08, min(edge.x, edge.y)) *
                 FadeTowards(LONGEST_RAY, hit) * FadeTowards(FAR, c.z) * STRENGTH;
  return vec4(SampleTarget(at).rgb, weight);
}

void main() {
  if (OutsidePass()) return;
  Store(Reflect(CellCentre(Cell(), max(divisor, 1))));
}
