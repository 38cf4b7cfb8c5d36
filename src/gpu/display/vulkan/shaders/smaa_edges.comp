// SMAA, first pass: marks luma edges at each pixel's left (red) and top (green).
#version 450

layout(local_size_x = 8, local_size_y = 8) in;

layout(binding = 0) uniform sampler2D colorTex;
layout(binding = 3, rgba8) uniform writeonly image2D edges;

layout(push_constant) uniform Metrics {
  vec4 rt;  // 1 / width, 1 / height, width, height
};

const float kThreshold = 0.1;
const float kLocalContrastFactor = 2.0;

float Luma(ivec2 p, int dx, int dy) {
  vec2 uv = (vec2(p + ivec2(dx, dy)) + 0.5) * rt.xy;
  return dot(textureLod(colorTex, uv, 0.0).rgb, vec3(0.2126, 0.7152, 0.0722));
}

vec2 FindEdges(ivec2 p) {
  float centre = Luma(p, 0, 0);
  vec2 before = vec2(Luma(p, -1, 0), Luma(p, 0, -1));
  vec2 delta = abs(centre - before);
  vec2 found = step(kThreshold, delta);
  if (found == vec2(0.0)) return found;

  // The eye misses an edge beside a much stronger one, so such an edge is left alone.
  vec2 after = abs(centre - vec2(Luma(p, 1, 0), Luma(p, 0, 1)));
  vec2 beyond = abs(before - vec2(Luma(p, -2, 0), Luma(p, 0, -2)));
  vec2 strongest = max(delta, max(after, beyond));
  return found * step(max(strongest.x, strongest.y), kLocalContrastFactor * delta);
}

void main() {
  ivec2 p = ivec2(gl_GlobalInvocationID.xy);
  if (all(lessThan(p, ivec2(rt.zw)))) imageStore(edges, p, vec4(FindEdges(p), 0.0, 0.0));
}
