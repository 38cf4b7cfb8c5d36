// Fast approximate anti-aliasing: finds the edge through a pixel, follows it to both ends, and
// samples a little across it.
#version 450

layout(local_size_x = 8, local_size_y = 8) in;

layout(binding = 0) uniform sampler2D picture;
layout(binding = 1, rgba8) uniform writeonly image2D smoothed;

layout(push_constant) uniform Size {
  vec2 texel;
  ivec2 size;
};

const float kSearchSteps[9] = float[](1.0, 1.0, 1.0, 1.5, 2.0, 2.0, 2.0, 4.0, 8.0);

vec3 ColourAt(vec2 uv) { return textureLod(picture, uv, 0.0).rgb; }
float LumaAt(vec2 uv) { return dot(ColourAt(uv), vec3(0.299, 0.587, 0.114)); }
float LumaNear(vec2 uv, float dx, float dy) { return LumaAt(uv + vec2(dx, dy) * texel); }

struct EdgeEnd {
  float texels;  // how far along the edge it lies
  float delta;   // its luma less the edge's
};

EdgeEnd FollowEdge(vec2 start, vec2 along, float edge_luma, float gradient) {
  EdgeEnd end = EdgeEnd(1.0, LumaAt(start + along) - edge_luma);
  for (int i = 0; i < kSearchSteps.length() && abs(end.delta) < gradient; ++i) {
    end.texels += kSearchSteps[i];
    end.delta = LumaAt(start + along * end.texels) - edge_luma;
  }
  return end;
}

vec3 Smooth(vec2 uv) {
  float m = LumaAt(uv);
  float n = LumaNear(uv, 0, -1), s = LumaNear(uv, 0, 1);
  float w = LumaNear(uv, -1, 0), e = LumaNear(uv, 1, 0);
  float hi = max(m, max(max(n, s), max(w, e)));
  float range = hi - min(m, min(min(n, s), min(w, e)));
  if (range < max(0.0312, 0.125 * hi)) return ColourAt(uv);

  float nw = LumaNear(uv, -1, -1), ne = LumaNear(uv, 1, -1);
  float sw = LumaNear(uv, -1, 1), se = LumaNear(uv, 1, 1);
  float horizontal = abs(nw + sw - 2.0 * w) + 2.0 * abs(n + s - 2.0 * m) + abs(ne + se - 2.0 * e);
  float vertical = abs(nw + ne - 2.0 * n) + 2.0 * abs(w + e - 2.0 * m) + abs(sw + se - 2.0 * s);
  bool across_y = horizontal >= vertical;

  // The edge lies between this pixel and the neighbour that differs from it more.
  float before = across_y ? n : w;
  float after = across_y ? s : e;
  bool towards_before = abs(before - m) >= abs(after - m);
  float neighbour = towards_before ? before : after;
  vec2 across = (across_y ? vec2(0, 1) : vec2(1, 0)) * (towards_before ? -texel : texel);
  vec2 along = (across_y ? vec2(1, 0) : vec2(0, 1)) * texel;
  float gradient = 0.25 * abs(neighbour - m);
  float edge_luma = 0.5 * (m + neighbour);

  vec2 start = uv + 0.5 * across;
  EdgeEnd first = FollowEdge(start, -along, edge_luma, gradient);
  EdgeEnd second = FollowEdge(start, along, edge_luma, gradient);
  EdgeEnd nearer = first.texels < second.texels ? first : second;
  bool on_the_step = (nearer.delta < 0.0) != (m - edge_luma < 0.0);
  float offset = on_the_step ? 0.5 - nearer.texels / (first.texels + second.texels) : 0.0;

  // Features thinner than a pixel have no edge to follow; they are blended by their contrast.
  float average = (2.0 * (n + s + e + w) + nw + ne + sw + se) / 12.0;
  float sub = clamp(abs(average - m) / range, 0.0, 1.0);
  float sub_smooth = (-2.0 * sub + 3.0) * sub * sub;
  return ColourAt(uv + across * max(offset, sub_smooth * sub_smooth * 0.75));
}

void main() {
  ivec2 p = ivec2(gl_GlobalInvocationID.xy);
  if (all(lessThan(p, size))) imageStore(smoothed, p, vec4(Smooth((vec2(p) + 0.5) * texel), 1.0));
}
