// Places a standard-range picture in the window and lifts its highlights into HDR.
// OUTPUT_FORMAT is the storage format of the swapchain: rgb10_a2 or rgba16f.
#version 450

layout(local_size_x = 8, local_size_y = 8) in;

layout(binding = 0) uniform sampler2D picture;
layout(binding = 1, OUTPUT_FORMAT) uniform writeonly image2D hdr_out;

layout(push_constant) uniform Params {
  ivec2 out_size;
  ivec2 rect_origin;
  ivec2 rect_size;
  float peak_nits;
  float paper_white;
  uint flags;
};

const uint kWriteScRgb = 1u;
const uint kDither = 2u;

vec3 SrgbToLinear(vec3 c) {
  c = clamp(c, 0.0, 1.0);
  return mix(pow((c + 0.055) / 1.055, vec3(2.4)), c / 12.92, lessThanEqual(c, vec3(0.04045)));
}

// Mid-tones stay at paper white; only what is already bright climbs towards the peak.
vec3 ExpandToNits(vec3 lin) {
  float peak = clamp(peak_nits, 200.0, 10000.0);
  float white = min(clamp(paper_white, 80.0, 1000.0), peak);
  float headroom = max(peak / max(white, 1.0), 1.0);

  float y = dot(lin, vec3(0.2126, 0.7152, 0.0722));
  float energy = clamp(0.45 * y + 0.55 * max(lin.r, max(lin.g, lin.b)), 0.0, 1.0);
  float t = energy > 0.0 ? pow(energy, 2.6) : 0.0;
  float gain = 1.0 + (headroom - 1.0) * t;
  float saturation = headroom > 1.0 ? 1.0 + 0.08 * t : 1.0;
  vec3 boosted = max(y + (lin - y) * saturation, 0.0);
  return clamp(boosted * gain * white, 0.0, peak);
}

vec3 Bt709ToBt2020(vec3 c) {
  return max(vec3(dot(c, vec3(0.627404, 0.329282, 0.043314)),
                  dot(c, vec3(0.069097, 0.919540, 0.011361)),
                  dot(c, vec3(0.016392, 0.088013, 0.895595))), 0.0);
}

// SMPTE ST 2084. The curve gives 7.3e-7 for black, which is made exactly 0 so that the dither
// leaves black alone.
vec3 EncodePq(vec3 nits) {
  vec3 l = clamp(nits / 10000.0, 0.0, 1.0);
  vec3 m = pow(l, vec3(0.1593017578125));
  vec3 pq = pow((0.8359375 + 18.8515625 * m) / (1.0 + 18.6875 * m), vec3(78.84375));
  return mix(vec3(0.0), clamp(pq, 0.0, 1.0), greaterThan(l, vec3(0.0)));
}

float InterleavedGradientNoise(vec2 p) {
  return fract(52.982918 * fract(dot(p, vec2(0.06711056, 0.00583715))));
}

vec3 Dither(vec3 pq, vec2 p) {
  float noise = InterleavedGradientNoise(p) + InterleavedGradientNoise(p + vec2(17.0, 31.0)) - 1.0;
  return mix(pq, clamp(pq + noise / 1023.0, 0.0, 1.0), greaterThan(pq, vec3(0.0)));
}

vec3 Shade(ivec2 p) {
  ivec2 rel = p - rect_origin;
  if (any(lessThan(rel, ivec2(0))) || any(greaterThanEqual(rel, rect_size))) return vec3(0.0);

  vec2 uv = (vec2(rel) + 0.5) / vec2(rect_size);
  vec3 nits = ExpandToNits(SrgbToLinear(textureLod(picture, uv, 0.0).rgb));
  if ((flags & kWriteScRgb) != 0u) return nits / 80.0;

  vec3 pq = EncodePq(Bt709ToBt2020(nits));
  return (flags & kDither) != 0u ? Dither(pq, vec2(p)) : pq;
}

void main() {
  ivec2 p = ivec2(gl_GlobalInvocationID.xy);
  if (all(lessThan(p, out_size))) imageStore(hdr_out, p, vec4(Shade(p), 1.0));
}
