#version 450
// Doubles a texture's size with a windowed kernel that is stretched along the local edge, then
// puts back some fine detail.

#include "detail_weights.glsl"
#include "upscale.glsl"

//    b c
//  e f g h    The output texel lies between f, g, j and k.
//  i j k l
//    n o
const int B = 0, C = 1, E = 2, F = 3, G = 4, H = 5, I = 6, J = 7, K = 8, L = 9, N = 10, O = 11;
const ivec2 kTaps[12] = ivec2[](ivec2(0, -1), ivec2(1, -1), ivec2(-1, 0), ivec2(0, 0), ivec2(1, 0),
                                ivec2(2, 0), ivec2(-1, 1), ivec2(0, 1), ivec2(1, 1), ivec2(2, 1),
                                ivec2(0, 2), ivec2(1, 2));
vec4 taps[12];

float Luma(vec4 c) { return dot(c.rgb, vec3(0.299, 0.587, 0.114)); }
float Signal(int tap) { return 0.8 * Luma(taps[tap]) + 0.2 * taps[tap].a; }

// The gradient at a tap (xy), and how much it is a steady slope rather than a ridge (z).
vec3 Edge(int up, int left, int centre, int right, int down) {
  vec2 before = Signal(centre) - vec2(Signal(left), Signal(up));
  vec2 after = vec2(Signal(right), Signal(down)) - Signal(centre);
  vec2 gradient = before + after;
  vec2 steadiness = min(abs(gradient) / max(max(abs(before), abs(after)), 1e-8), 1.0);
  return vec3(gradient, dot(steadiness, steadiness));
}

vec4 Resample(vec2 f) {
  vec3 edge = mix(mix(Edge(B, E, F, G, J), Edge(C, F, G, H, K), f.x),
                  mix(Edge(F, I, J, K, N), Edge(G, J, K, L, O), f.x), f.y);
  vec2 dir = dot(edge.xy, edge.xy) < 1.0 / 32768.0 ? vec2(1.0, 0.0) : normalize(edge.xy);
  float len = 0.25 * edge.z * edge.z;
  float stretch = dot(dir, dir) / max(abs(dir.x), abs(dir.y));
  vec2 shape = vec2(1.0 + (stretch - 1.0) * len, 1.0 - 0.5 * len);
  float lobe = 0.5 - 0.29 * len;

  bool invisible = taps[F].a + taps[G].a + taps[J].a + taps[K].a < 0.0001;
  vec4 sum = vec4(0.0);
  vec2 weights = vec2(0.0);  // of the colour, of the alpha
  for (int i = 0; i < 12; ++i) {
    vec2 v = vec2(kTaps[i]) - f;
    v = vec2(dot(v, dir), v.y * dir.x - v.x * dir.y) * shape;
    float d2 = min(dot(v, v), 1.0 / lobe);
    float base = 0.4 * d2 - 1.0, window = lobe * d2 - 1.0;
    float w = (1.5625 * base * base - 0.5625) * window * window;
    vec2 weight = vec2(w * (invisible ? 1.0 : max(taps[i].a, 0.001)), w);
    sum += taps[i] * weight.xxxy;
    weights += weight;
  }
  vec4 result = mix(taps[F], sum / weights.xxxy, greaterThan(abs(weights.xxxy), vec4(1e-6)));
  return clamp(result, min(min(taps[F], taps[G]), min(taps[J], taps[K])),
               max(max(taps[F], taps[G]), max(taps[J], taps[K])));
}

vec3 AddDetail(vec3 rgb, ivec2 at) {
  float y[9];
  vec4 lo = vec4(1.0), hi = vec4(0.0);  // colour and luma
  for (int i = 0; i < 9; ++i) {
    vec4 texel = Source((at >> 1) + ivec2(i % 3 - 1, i / 3 - 1));
    y[i] = Luma(texel);
    lo = min(lo, vec4(texel.rgb, y[i]));
    hi = max(hi, vec4(texel.rgb, y[i]));
  }
  float gate = smoothstep(0.04, 0.16, hi.w - lo.w);
  if (gate <= 0.0) return rgb;

  vec4 before = vec4(y[0], y[1], y[2], y[3]) - y[4];
  vec4 after = vec4(y[5], y[6], y[7], y[8]) - y[4];
  vec4 detail = vec4(0.0);
  for (int m = 0; m < 12; ++m) {
    float z = dot(before, kUnits[m].before) + dot(after, kUnits[m].after);
    detail += (z > 0.0 ? z : kUnits[m].slope * z) * kUnits[m].outputs;
  }
  return clamp(rgb + detail[(at.x & 1) | (at.y & 1) << 1] * gain * gate, lo.rgb, hi.rgb);
}

void main() {
  ivec2 at = ivec2(gl_GlobalInvocationID.xy);
  if (at.x >= dst_w || at.y >= dst_h) return;
  vec2 p = (vec2(at) + 0.5) * 0.5 - 0.5;
  for (int i = 0; i < 12; ++i) taps[i] = Source(ivec2(floor(p)) + kTaps[i]);
  vec4 texel = Resample(fract(p));
  if (gain > 0.0) texel.rgb = AddDetail(texel.rgb, at);
  imageStore(dst_img, at, texel);
}
