// SMAA, second pass: follows each edge to its ends and looks up how much of the pixel the
// reconstructed line covers. Red and green are for the top edge, blue and alpha for the left one.
//
// Positions are in pixels. A bilinear read between pixels fetches several edge bits at once.
#version 450

layout(local_size_x = 8, local_size_y = 8) in;

layout(binding = 0) uniform sampler2D edgesTex;
layout(binding = 1) uniform sampler2D areaTex;
layout(binding = 2) uniform sampler2D searchTex;
layout(binding = 3, rgba8) uniform writeonly image2D weights;

layout(push_constant) uniform Metrics {
  vec4 rt;  // 1 / width, 1 / height, width, height
};

const int kSearchSteps = 16;
const int kDiagonalSearchSteps = 8;
const float kCornerRounding = 0.25;

const vec2 kAreaTexSize = vec2(160.0, 560.0);
const float kAreaCell = 16.0;
const float kDiagonalAreaCell = 20.0;
const vec2 kSearchTexSize = vec2(64.0, 16.0);

vec2 Edges(vec2 at) { return textureLod(edgesTex, at * rt.xy, 0.0).rg; }
vec2 Area(vec2 texel) { return textureLod(areaTex, (texel + 0.5) / kAreaTexSize, 0.0).rg; }

// --- Diagonal lines ---

// Takes apart a read made a quarter pixel to the right: red of the next pixel, green of this one.
vec2 DecodeQuarterRead(vec2 e) { return round(vec2(e.r * abs(5.0 * e.r - 3.75), e.g)); }

struct DiagonalEnd {
  float steps;
  bool goes_on;  // the search ran out before the line did
  bool top_edge;
};

const DiagonalEnd kNoDiagonal = DiagonalEnd(0.0, false, false);

DiagonalEnd FollowDiagonal(vec2 at, vec2 direction) {
  bool falling = direction.x == direction.y;
  DiagonalEnd end = DiagonalEnd(-1.0, true, false);
  while (end.steps < float(kDiagonalSearchSteps - 1) && end.goes_on) {
    at += direction;
    vec2 e = falling ? DecodeQuarterRead(Edges(at + vec2(0.25, 0.0))) : Edges(at);
    end = DiagonalEnd(end.steps + 1.0, 0.5 * (e.r + e.g) > 0.9, e.g > 0.9);
  }
  return end;
}

vec2 DiagonalArea(DiagonalEnd left, DiagonalEnd right, vec2 crossings) {
  crossings = mix(crossings, vec2(0.0), bvec2(left.goes_on, right.goes_on));
  vec2 second_half = vec2(0.5 * kAreaTexSize.x, 0.0);
  return Area(second_half + kDiagonalAreaCell * crossings + vec2(left.steps, right.steps));
}

vec2 RisingDiagonalWeights(vec2 at, bool left_edge) {
  DiagonalEnd left = left_edge ? FollowDiagonal(at, vec2(-1.0, 1.0)) : kNoDiagonal;
  left.steps += float(left.top_edge);
  DiagonalEnd right = FollowDiagonal(at, vec2(1.0, -1.0));
  if (left.steps + right.steps <= 2.0) return vec2(0.0);

  vec2 a = DecodeQuarterRead(Edges(at + vec2(-left.steps - 0.75, left.steps)));
  vec2 b = DecodeQuarterRead(Edges(at + vec2(right.steps + 1.0, -right.steps - 0.25)));
  return DiagonalArea(left, right, vec2(2.0 * a.g + a.r, 2.0 * b.g + b.r));
}

vec2 FallingDiagonalWeights(vec2 at) {
  DiagonalEnd left = FollowDiagonal(at, vec2(-1.0));
  bool right_edge = Edges(at + vec2(1.0, 0.0)).r > 0.0;
  DiagonalEnd right = right_edge ? FollowDiagonal(at, vec2(1.0)) : kNoDiagonal;
  right.steps += float(right.top_edge);
  if (left.steps + right.steps <= 2.0) return vec2(0.0);

  vec2 start = at - left.steps;
  float a = 2.0 * Edges(start + vec2(-1.0, 0.0)).g + Edges(start + vec2(0.0, -1.0)).r;
  vec2 b = Edges(at + right.steps + vec2(1.0, 0.0));
  return DiagonalArea(left, right, vec2(a, 2.0 * b.g + b.r)).gr;
}

// --- Horizontal and vertical lines ---
// A vertical line is a horizontal one with both the axes and the two edge bits exchanged, so x
// below runs along the line, green is the line itself and red an edge that crosses it.

vec2 LineEdges(vec2 at, bool vertical) { return vertical ? Edges(at.yx).gr : Edges(at); }

// How many pixels to take back after a search, which moves two at a time, has overshot.
float Overshoot(vec2 e, float direction) {
  vec2 texel = vec2(32.0, -32.0) * e + vec2(direction < 0.0 ? 0.5 : 33.5, 32.5);
  return 3.25 - (255.0 / 127.0) * textureLod(searchTex, texel / kSearchTexSize, 0.0).r;
}

float FindLineEnd(vec2 at, float direction, bool vertical) {
  at += vec2(direction < 0.0 ? -0.25 : 1.25, -0.125);
  vec2 e = vec2(0.0, 1.0);
  for (int i = 0; i < kSearchSteps && e.g > 0.8281 && e.r == 0.0; ++i) {
    e = LineEdges(at, vertical);
    at.x += 2.0 * direction;
  }
  return at.x - direction * Overshoot(e, direction);
}

// Keeps most of a sharp corner, which is more likely the shape of a thing than a stair step.
vec2 CornerFactor(float y, vec2 ends, vec2 distances, bool vertical) {
  vec2 nearer = step(distances, distances.yx);
  vec2 rounding = (1.0 - kCornerRounding) * nearer / (nearer.x + nearer.y);
  vec2 below = vec2(LineEdges(vec2(ends.x, y + 1.0), vertical).r,
                    LineEdges(vec2(ends.y + 1.0, y + 1.0), vertical).r);
  vec2 above = vec2(LineEdges(vec2(ends.x, y - 2.0), vertical).r,
                    LineEdges(vec2(ends.y + 1.0, y - 2.0), vertical).r);
  return clamp(1.0 - vec2(dot(rounding, below), dot(rounding, above)), 0.0, 1.0);
}

vec2 LineWeights(vec2 at, bool vertical) {
  vec2 ends = vec2(FindLineEnd(at, -1.0, vertical), FindLineEnd(at, 1.0, vertical));
  vec2 distances = abs(round(ends - at.x));
  vec2 crossings = vec2(LineEdges(vec2(ends.x, at.y - 0.25), vertical).r,
                        LineEdges(vec2(ends.y + 1.0, at.y - 0.25), vertical).r);
  // The area table is indexed by the square root of the distance.
  vec2 area = Area(kAreaCell * round(4.0 * crossings) + sqrt(distances));
  return area * CornerFactor(at.y, ends, distances, vertical);
}

vec4 Weights(vec2 at) {
  bvec2 edge = greaterThan(Edges(at), vec2(0.5));
  vec4 result = vec4(0.0);
  if (edge.g) {
    result.rg = RisingDiagonalWeights(at, edge.r) + FallingDiagonalWeights(at);
    if (result.rg != vec2(0.0)) return result;  // a diagonal accounts for both edges
    result.rg = LineWeights(at, false);
  }
  if (edge.r) result.ba = LineWeights(at.yx, true);
  return result;
}

void main() {
  ivec2 p = ivec2(gl_GlobalInvocationID.xy);
  if (all(lessThan(p, ivec2(rt.zw)))) imageStore(weights, p, Weights(vec2(p) + 0.5));
}
