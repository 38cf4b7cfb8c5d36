// What every effect pass shares. An invocation works on one cell of the pass's own size; at full
// size, cell (0, 0) is the first pixel of the effect's rectangle.
// Wherever depth is read, p[0] and p[1] turn Z into distance, and p[2] and p[3] are the tangents of
// half the view's angles.

#include "../common/depth.glsl"

layout(local_size_x = 8, local_size_y = 8) in;
layout(set = 0, binding = 0, rgba8) uniform image2D target;
layout(set = 0, binding = 1, rgba16f) uniform writeonly image2D dst;
layout(set = 0, binding = 2) uniform sampler2D target_tex;
layout(set = 0, binding = 3) uniform sampler2D depth_tex;
layout(set = 0, binding = 4) uniform sampler2D src_a;
layout(set = 0, binding = 5) uniform sampler2D src_b;
layout(set = 0, binding = 6) uniform usampler2D stencil_tex;

layout(push_constant) uniform Params {
  ivec4 rect;  // in target pixels, ends exclusive
  ivec2 size;  // in cells
  int frame;
  int divisor;  // pixels to a cell of the reduced images
  float p[22];
};

const float kPi = 3.14159265358979;
const float kUnchanged = -1.0;  // as the alpha of a result: the copy pass leaves the pixel alone

ivec2 Cell() { return ivec2(gl_GlobalInvocationID.xy); }
bool OutsidePass() { return any(greaterThanEqual(Cell(), size)); }
ivec2 Pixel() { return rect.xy + Cell(); }
vec2 CellCentre(ivec2 cell, int pixels) { return vec2(rect.xy) + (vec2(cell) + 0.5) * pixels; }

vec2 RectSize() { return vec2(rect.zw - rect.xy); }
ivec2 IntoRect(ivec2 pixel) { return clamp(pixel, rect.xy, rect.zw - 1); }
vec2 IntoRect(vec2 point) { return clamp(point, vec2(rect.xy) + 0.5, vec2(rect.zw) - 0.5); }
bool InRect(vec2 point) {
  return all(greaterThanEqual(point, vec2(rect.xy))) && all(lessThan(point, vec2(rect.zw)));
}

vec4 LoadTarget(ivec2 pixel) { return imageLoad(target, pixel); }
void StoreTarget(ivec2 pixel, vec4 colour) { imageStore(target, pixel, colour); }
vec4 SampleTarget(vec2 point) {
  return textureLod(target_tex, point / vec2(textureSize(target_tex, 0)), 0.0);
}
void Store(vec4 result) { imageStore(dst, Cell(), result); }
vec4 FetchA(ivec2 cell) {
  return texelFetch(src_a, clamp(cell, ivec2(0), textureSize(src_a, 0) - 1), 0);
}

// A depth buffer may be smaller than its target.
ivec2 DepthTexel(ivec2 pixel) { return min(IntoRect(pixel), textureSize(depth_tex, 0) - 1); }

float ViewZ(float depth) {
  float z = ZOfDepthF(depth);
  return z > p[1] + 0.5 ? p[0] / (z - p[1]) : 1e9;
}
float DepthAt(vec2 point) { return ViewZ(texelFetch(depth_tex, DepthTexel(ivec2(point)), 0).r); }

// Whether a draw marked the pixel as reflecting.
bool Marked(ivec2 pixel) { return (texelFetch(stencil_tex, DepthTexel(pixel), 0).r & 2u) != 0u; }

vec3 ViewPos(vec2 point, float z) {
  vec2 ndc = 2.0 * (point - vec2(rect.xy)) / RectSize() - 1.0;
  return vec3(ndc * vec2(p[2], -p[3]) * z, z);
}
vec3 ViewPos(vec2 point) { return ViewPos(point, DepthAt(point)); }

vec2 ToPixel(vec3 v) {
  vec2 ndc = v.xy / (vec2(p[2], -p[3]) * v.z);
  return vec2(rect.xy) + (ndc * 0.5 + 0.5) * RectSize();
}

// The slope towards whichever neighbour is more likely to lie on the same surface.
vec3 Slope(vec2 point, vec3 centre, vec2 offset) {
  vec3 ahead = ViewPos(point + offset) - centre, behind = centre - ViewPos(point - offset);
  return abs(ahead.z) < abs(behind.z) ? ahead : behind;
}

// The normal that faces the eye.
vec3 NormalAt(vec2 point, vec3 centre, float reach) {
  vec3 n = normalize(
      cross(Slope(point, centre, vec2(0.0, reach)), Slope(point, centre, vec2(reach, 0.0))));
  return dot(n, centre) > 0.0 ? -n : n;
}

// 1 within the player's vehicle, whose shape is a sphere flattened by `squash`, and 0 outside.
float OnCar(vec3 v, vec3 centre, float radius, float squash) {
  if (radius <= 0.0) return 0.0;
  return 1.0 - smoothstep(0.7 * radius, radius, length((v - centre) * vec3(1.0, squash, 1.0)));
}

// Interleaved gradient noise.
float StillNoise(vec2 at) {
  return fract(52.98291778564453 * fract(dot(at, vec2(0.0671105608344078, 0.005837149918079376))));
}
float Noise(vec2 at) { return StillNoise(at + 5.588237762451172 * float(frame & 63)); }

vec2 Direction(float angle) { return vec2(cos(angle), sin(angle)); }
float Luma(vec3 c) { return dot(c, vec3(0.2126, 0.7152, 0.0722)); }

// For bloom and finishing: p[9] is the stored value that counts as white.
float WhiteLevel() { return p[9] > 0.0 ? 1.0 / p[9] : 1.0; }
