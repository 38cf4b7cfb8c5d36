#include "runtime/gs/raster/primitives.h"

#include <cmath>
#include <optional>
#include <type_traits>

#include "runtime/gs/raster/footprint.h"
#include "runtime/gs/raster/pixel_pipeline.h"

namespace ps2host::gs {
namespace {

struct TexelPosition {
  float u;
  float v;
};

TexelPosition Project(float width, float height, float s, float t, float q) {
  return {s / q * width, t / q * height};
}

TexelPosition Project(const Texture& texture, float s, float t, float q) {
  return Project(static_cast<float>(texture.width), static_cast<float>(texture.height), s, t, q);
}

float NonZero(float q) { return q == 0 ? 1 : q; }

TexelPosition TexelOf(const RasterState& state, const Vertex& vertex) {
  if (state.prim.fst) return {static_cast<float>(vertex.u) / 16, static_cast<float>(vertex.v) / 16};
  return Project(state.texture, vertex.s, vertex.t, NonZero(vertex.q));
}

i32 ToByte(float value) { return std::clamp(static_cast<i32>(value), 0, 255); }
u32 ToDepth(double value) { return static_cast<u32>(std::clamp(value, 0.0, 4294967295.0)); }

class Line {
 public:
  Line(const RasterState& state, const Vertex& from, const Vertex& to)
      : state_(state),
        from_(from),
        to_(to),
        first_(TexelOf(state, from)),
        last_(TexelOf(state, to)) {}

  i32 Steps() const {
    return std::max(
        static_cast<i32>(std::max(std::abs(to_.x - from_.x), std::abs(to_.y - from_.y))), 1);
  }

  // The pixel that lies `t` of the way along.
  std::pair<i32, i32> PixelAt(float t) const {
    return {std::lround(Lerp(from_.x, to_.x, t)), std::lround(Lerp(from_.y, to_.y, t))};
  }

  Fragment FragmentAt(u32 x, u32 y, float t) const {
    const auto channel = [t](i32 a, i32 b) {
      return ToByte(Lerp(static_cast<float>(a), static_cast<float>(b), t));
    };
    const Colour end = Colour::Unpack(to_.rgba);
    return {.x = x,
            .y = y,
            .z = ToDepth(from_.z + (static_cast<double>(to_.z) - from_.z) * t),
            .colour = state_.prim.iip ? EachChannel(channel, Colour::Unpack(from_.rgba), end) : end,
            .fog = channel(from_.fog, to_.fog),
            .u = Lerp(first_.u, last_.u, t),
            .v = Lerp(first_.v, last_.v, t)};
  }

 private:
  static float Lerp(float a, float b, float t) { return a + t * (b - a); }

  const RasterState& state_;
  const Vertex& from_;
  const Vertex& to_;
  TexelPosition first_;
  TexelPosition last_;
};

// The side of a triangle from `a` to `b`. Coordinates are multiples of 1/16 below 4096, so its
// arithmetic is exact and two triangles always agree about the side that they share.
class Edge {
 public:
  // `winding` is 1 or -1, whichever makes the inside positive.
  Edge(const Vertex& a, const Vertex& b, double winding)
      : x_(a.x),
        y_(a.y),
        dx_(winding * (b.x - x_)),
        dy_(winding * (b.y - y_)),
        owns_its_points_(dy_ < 0 || (dy_ == 0 && dx_ > 0)) {}

  // Twice the area of the triangle between the edge and a point.
  double At(double x, double y) const { return dx_ * (y - y_) - dy_ * (x - x_); }
  // Of the points on the edge itself, a triangle has only those of its top and left sides.
  bool Admits(double value) const { return value > 0 || (value == 0 && owns_its_points_); }

 private:
  double x_;
  double y_;
  double dx_;
  double dy_;
  bool owns_its_points_;
};

// Positive where the vertices run one way round, negative the other, as floats: both forms of
// `DrawTriangle` weigh with this value.
float TwiceTheArea(const Vertex& v0, const Vertex& v1, const Vertex& v2) {
  return (v1.x - v0.x) * (v2.y - v0.y) - (v1.y - v0.y) * (v2.x - v0.x);
}

// How much of each of a triangle's vertices is in a pixel.
struct Weights {
  float b0;
  float b1;
  float b2;

  float Mix(float a0, float a1, float a2) const { return b0 * a0 + b1 * a1 + b2 * a2; }

  // Rounded weights can add up to just under 1. Truncating would then speckle a channel that does
  // not vary at all, and punch holes into a surface whose alpha is the alpha test's reference.
  i32 MixBytes(i32 a0, i32 a1, i32 a2) const {
    if (a0 == a1 && a1 == a2) return a0;
    return ToByte(Mix(static_cast<float>(a0), static_cast<float>(a1), static_cast<float>(a2)));
  }
};

// It holds its own copies of the vertices and of what it needs of the state, which the pixels'
// stores cannot change, so that the compiler keeps them out of memory.
class TriangleAttributes {
 public:
  explicit TriangleAttributes(const DrawJob& job)
      : prim_(job.state.prim),
        texture_width_(static_cast<float>(job.state.texture.width)),
        texture_height_(static_cast<float>(job.state.texture.height)),
        v_(job.vertices) {
    for (size_t i = 0; i < v_.size(); ++i) {
      colours_[i] = Colour::Unpack(prim_.iip ? v_[i].rgba : v_.back().rgba);
      if (prim_.fst) texels_[i] = TexelOf(job.state, v_[i]);
    }
  }

  [[gnu::always_inline]] Fragment At(u32 x, u32 y, const Weights& weights) const {
    const double z0 = v_[0].z;
    const auto channel = [&](i32 a0, i32 a1, i32 a2) { return weights.MixBytes(a0, a1, a2); };
    Fragment fragment{.x = x,
                      .y = y,
                      .z = ToDepth(z0 + weights.b1 * (v_[1].z - z0) + weights.b2 * (v_[2].z - z0)),
                      .colour = EachChannel(channel, colours_[0], colours_[1], colours_[2]),
                      .fog = channel(v_[0].fog, v_[1].fog, v_[2].fog)};
    if (prim_.tme) AddTextureCoordinates(weights, fragment);
    return fragment;
  }

 private:
  [[gnu::always_inline]] void AddTextureCoordinates(const Weights& weights,
                                                    Fragment& fragment) const {
    if (prim_.fst) {
      fragment.u = weights.Mix(texels_[0].u, texels_[1].u, texels_[2].u);
      fragment.v = weights.Mix(texels_[0].v, texels_[1].v, texels_[2].v);
      return;
    }
    fragment.q = NonZero(weights.Mix(v_[0].q, v_[1].q, v_[2].q));
    const TexelPosition texel =
        Project(texture_width_, texture_height_, weights.Mix(v_[0].s, v_[1].s, v_[2].s),
                weights.Mix(v_[0].t, v_[1].t, v_[2].t), fragment.q);
    fragment.u = texel.u;
    fragment.v = texel.v;
  }

  const Prim prim_;
  const float texture_width_;
  const float texture_height_;
  const std::array<Vertex, 3> v_;
  std::array<Colour, 3> colours_;
  std::array<TexelPosition, 3> texels_{};
};

}  // namespace

u64 DrawPointsLines(LocalMemory& memory, const DrawJob& job, Band band) {
  const Line line(job.state, job.vertices[0], job.vertices[job.vertex_count - 1]);
  const i32 steps = line.Steps();
  // Both ends of a point, or of a very short line, are one pixel, which must be blended only once.
  const i32 first_step = line.PixelAt(0) == line.PixelAt(1) ? steps : 0;
  const ShadeState state(job.state);
  u32* const words = memory.words();
  u64 written = 0;
  for (i32 step = first_step; step <= steps; ++step) {
    const float t = static_cast<float>(step) / static_cast<float>(steps);
    const auto [x, y] = line.PixelAt(t);
    if (job.bounds.Contains(x, y) && band.Owns(y)) {
      written += ShadeFragment(words, state, memory, line.FragmentAt(x, y, t));
    }
  }
  return written;
}

u64 DrawTriangleByPixel(LocalMemory& memory, const DrawJob& job, Band band) {
  const auto& [v0, v1, v2] = job.vertices;
  const float area = TwiceTheArea(v0, v1, v2);
  if (area == 0) return 0;
  const double winding = area > 0 ? 1 : -1;
  const Edge facing[] = {{v1, v2, winding}, {v2, v0, winding}, {v0, v1, winding}};
  const TriangleAttributes attributes(job);
  const PixelRect bounds = job.bounds;  // Copies, as the attributes are.
  u32* const words = memory.words();

  return WithShadeKind(
      ShadeState(job.state), [&](const ShadeState& state) __attribute__((always_inline)) {
        u64 written = 0;
        for (i32 y = bounds.y0; y <= bounds.y1; ++y) {
          if (!band.Owns(y)) continue;
          for (i32 x = bounds.x0; x <= bounds.x1; ++x) {
            const double w0 = facing[0].At(x, y);
            const double w1 = facing[1].At(x, y);
            const double w2 = facing[2].At(x, y);
            if (!facing[0].Admits(w0) || !facing[1].Admits(w1) || !facing[2].Admits(w2)) continue;
            const auto b0 = static_cast<float>(w0 / std::abs(area));
            const auto b1 = static_cast<float>(w1 / std::abs(area));
            written +=
                ShadeFragment(words, state, memory, attributes.At(x, y, {b0, b1, 1 - b0 - b1}));
          }
        }
        return written;
      });
}

namespace {

// A vertex's coordinates in sixteenths of a pixel, where they are whole numbers of them well
// within the range of the XYZ registers.
std::optional<std::array<i64, 2>> Sixteenths(const Vertex& vertex) {
  constexpr float kLimit = 65536;
  const float x = vertex.x * 16;
  const float y = vertex.y * 16;
  if (!(std::abs(x) < kLimit && std::abs(y) < kLimit) || x != std::trunc(x) || y != std::trunc(y))
    return std::nullopt;
  return std::array{static_cast<i64>(x), static_cast<i64>(y)};
}

// An `Edge` in sixteenths of a pixel: its value at a pixel is exactly 256 times `Edge::At`, which
// is exact too for such coordinates, and it admits the same pixels. Along a row it changes by
// `Step` from one pixel to the next.
class FixedEdge {
 public:
  FixedEdge(const std::array<i64, 2>& a, const std::array<i64, 2>& b, i64 winding)
      : x_(a[0]),
        y_(a[1]),
        dx_(winding * (b[0] - x_)),
        dy_(winding * (b[1] - y_)),
        least_(dy_ < 0 || (dy_ == 0 && dx_ > 0) ? 0 : 1) {}

  i64 At(i32 x, i32 y) const { return dx_ * (16 * i64{y} - y_) - dy_ * (16 * i64{x} - x_); }
  i64 Step() const { return -16 * dy_; }

  // Narrows the pixels from `first` to `last` of row `y` to those that it admits, the values of
  // at least `least_`; a row that it admits none of ends before it begins.
  void Narrow(i32 y, i32& first, i32& last) const {
    if (first > last) return;
    const i64 value = At(first, y);
    const i64 step = Step();
    if (step == 0) {
      if (value < least_) last = first - 1;
    } else if (step > 0) {
      // The first pixel at or past `first` whose value reaches `least_`.
      if (value < least_) {
        const i64 to_go = (least_ - value + step - 1) / step;
        first = static_cast<i32>(std::min<i64>(i64{first} + to_go, i64{last} + 1));
      }
    } else if (value < least_) {
      last = first - 1;
    } else {
      // The last pixel past `first` whose value stays at `least_` or above.
      const i64 kept = (value - least_) / -step;
      last = static_cast<i32>(std::min<i64>(i64{first} + kept, last));
    }
  }

 private:
  i64 x_;
  i64 y_;
  i64 dx_;
  i64 dy_;
  i64 least_;
};

}  // namespace

u64 DrawTriangle(LocalMemory& memory, const DrawJob& job, Band band) {
  const auto& [v0, v1, v2] = job.vertices;
  const std::optional<std::array<i64, 2>> p0 = Sixteenths(v0);
  const std::optional<std::array<i64, 2>> p1 = Sixteenths(v1);
  const std::optional<std::array<i64, 2>> p2 = Sixteenths(v2);
  if (!p0 || !p1 || !p2) return DrawTriangleByPixel(memory, job, band);
  // The same area, winding and weights as the plain form: only the edges' values are found
  // another way, to the same numbers.
  const float area = TwiceTheArea(v0, v1, v2);
  if (area == 0) return 0;
  const i64 winding = area > 0 ? 1 : -1;
  const FixedEdge facing[] = {{*p1, *p2, winding}, {*p2, *p0, winding}, {*p0, *p1, winding}};
  const TriangleAttributes attributes(job);
  const PixelRect bounds = job.bounds;  // Copies, as the attributes are.
  const double size = std::abs(area);
  u32* const words = memory.words();

  return WithShadeKind(
      ShadeState(job.state), [&](const ShadeState& state) __attribute__((always_inline)) {
        u64 written = 0;
        for (i32 y = bounds.y0; y <= bounds.y1; ++y) {
          if (!band.Owns(y)) continue;
          i32 first = bounds.x0;
          i32 last = bounds.x1;
          for (const FixedEdge& edge : facing) edge.Narrow(y, first, last);
          if (first > last) continue;
          i64 w0 = facing[0].At(first, y);
          i64 w1 = facing[1].At(first, y);
          const i64 step0 = facing[0].Step();
          const i64 step1 = facing[1].Step();
          for (i32 x = first; x <= last; ++x, w0 += step0, w1 += step1) {
            const auto b0 = static_cast<float>(static_cast<double>(w0) * 0x1p-8 / size);
            const auto b1 = static_cast<float>(static_cast<double>(w1) * 0x1p-8 / size);
            written +=
                ShadeFragment(words, state, memory, attributes.At(x, y, {b0, b1, 1 - b0 - b1}));
          }
        }
        return written;
      });
}

namespace {

// The scissor's fields have 11 bits.
constexpr size_t kMaxRowPixels = 2048;

// A sprite's attributes at its first pixel, and their steps.
struct SpriteSetUp {
  explicit SpriteSetUp(const DrawJob& job)
      : first(job.vertices[0]),
        second(job.vertices[1]),
        start(TexelOf(job.state, first)),
        end(TexelOf(job.state, second)),
        du((end.u - start.u) / (second.x - first.x)),
        dv((end.v - start.v) / (second.y - first.y)),
        fragment{.z = second.z,
                 .colour = Colour::Unpack(second.rgba),
                 .fog = static_cast<i32>(second.fog)} {}

  float V(i32 y) const { return start.v + dv * (static_cast<float>(y) - first.y); }
  float U(i32 x) const { return start.u + du * (static_cast<float>(x) - first.x); }

  // Copies, which the pixels' stores cannot change.
  const Vertex first;
  const Vertex second;
  TexelPosition start;
  TexelPosition end;
  float du;
  float dv;
  Fragment fragment;
};

// The rows of the band a block's height at once, with the same words in every pixel. With both
// buffers written, only where they keep to words of their own, since each row of blocks stores
// all its frame pixels first.
std::optional<u64> FillSprite(LocalMemory& memory, const DrawJob& job, Band band,
                              const ConstantPixel& pixel) {
  if (pixel.frame && pixel.depth && Footprint::ConflictsWithItself(job)) return std::nullopt;
  const PixelRect& rect = job.bounds;
  const auto width = static_cast<u32>(rect.x1 - rect.x0 + 1);
  const auto x = static_cast<u32>(rect.x0);
  u64 written = 0;
  // A band owns whole runs of `Band::kRows` rows, which are the height of a block of the frame
  // and depth formats.
  for (i32 y = rect.y0; y <= rect.y1;) {
    const i32 last = std::min<i32>(rect.y1, y / Band::kRows * Band::kRows + Band::kRows - 1);
    const auto rows = static_cast<u32>(last - y + 1);
    if (band.Owns(y)) {
      const auto row = static_cast<u32>(y);
      if (pixel.frame) job.state.frame.FillRows(memory, x, row, width, rows, *pixel.frame);
      if (pixel.depth) job.state.depth.FillRows(memory, x, row, width, rows, *pixel.depth);
      if (pixel.frame) written += u64{width} * rows;
    }
    y = last + 1;
  }
  return written;
}

// Row by row: first each row's texels, from the texture's columns worked out once for the sprite,
// and each pixel's place in the frame and depth buffers, then its pixels. An untextured sprite
// samples nothing; a filtered one mixes the texels of two columns in two rows, and has the columns
// of its own kind on the stack.
template <bool kFiltered>
u64 DrawSpriteByRows(LocalMemory& memory, const DrawJob& job, Band band,
                     const SpriteSetUp& sprite) {
  using Column = std::conditional_t<kFiltered, BilinearColumn, PixelBuffer::Column>;
  const RasterState& state = job.state;
  const PixelRect rect = job.bounds;
  const auto width = static_cast<size_t>(rect.x1 - rect.x0 + 1);
  std::array<float, kMaxRowPixels> us;
  std::array<Column, kMaxRowPixels> columns;
  std::array<u32, kMaxRowPixels> texels;
  std::array<u32, kMaxRowPixels> frame_bits;
  std::array<u32, kMaxRowPixels> depth_bits;
  for (size_t i = 0; i < width; ++i) us[i] = sprite.U(rect.x0 + static_cast<i32>(i));
  const bool textured = state.prim.tme;
  if (textured) {
    if constexpr (kFiltered) {
      BilinearColumns(state.texture, std::span(us).first(width), columns);
    } else {
      NearestColumns(state.texture, std::span(us).first(width), columns);
    }
  } else {
    std::fill_n(texels.begin(), width, 0);  // Never read, but copied.
  }
  const SampledRow row{.us = std::span(us).first(width),
                       .texels = std::span(texels).first(width),
                       .frame_bits = std::span(frame_bits).first(width),
                       .depth_bits = std::span(depth_bits).first(width)};
  Fragment fragment = sprite.fragment;
  fragment.x = static_cast<u32>(rect.x0);
  const ShadeState shade_state(state);
  u64 written = 0;
  for (i32 y = rect.y0; y <= rect.y1; ++y) {
    if (!band.Owns(y)) continue;
    fragment.y = y;
    fragment.v = sprite.V(y);
    if (textured) {
      if constexpr (kFiltered) {
        SampleBilinearRow(memory, state.texture, std::span(columns).first(width), fragment.v,
                          texels);
      } else {
        SampleNearestRow(memory, state.texture, std::span(columns).first(width), fragment.v,
                         texels);
      }
    }
    state.frame.RowBitAddresses(fragment.x, fragment.y, std::span(frame_bits).first(width));
    if (state.test.zte) {
      state.depth.RowBitAddresses(fragment.x, fragment.y, std::span(depth_bits).first(width));
    }
    written += ShadeSampledRow(memory, shade_state, fragment, row);
  }
  return written;
}

}  // namespace

u64 DrawSpriteByPixel(LocalMemory& memory, const DrawJob& job, Band band) {
  if (job.bounds.empty()) return 0;  // Which also rules out a width or height of zero.
  const SpriteSetUp sprite(job);
  const PixelRect bounds = job.bounds;
  const ShadeState state(job.state);
  u32* const words = memory.words();
  Fragment fragment = sprite.fragment;
  u64 written = 0;
  for (i32 y = bounds.y0; y <= bounds.y1; ++y) {
    if (!band.Owns(y)) continue;
    fragment.y = y;
    fragment.v = sprite.V(y);
    for (i32 x = bounds.x0; x <= bounds.x1; ++x) {
      fragment.x = x;
      fragment.u = sprite.U(x);
      written += ShadeFragment(words, state, memory, fragment);
    }
  }
  return written;
}

u64 DrawSprite(LocalMemory& memory, const DrawJob& job, Band band) {
  if (job.bounds.empty()) return 0;
  const SpriteSetUp sprite(job);
  if (const std::optional<ConstantPixel> pixel = ConstantPixelOf(job.state, sprite.fragment)) {
    if (const std::optional<u64> written = FillSprite(memory, job, band, *pixel)) return *written;
  }
  // The rows store each pixel in the same order as the plain form, at places that do not depend
  // on memory. Sampling ahead of the row's writes gives the same texels only where none are
  // written; a texture in the bits that a 24-bit buffer leaves is never written by it. An
  // untextured sprite samples nothing.
  const RasterState& state = job.state;
  const bool samples_ahead =
      state.prim.tme && (SamplesNearestBase(state.texture) || SamplesBilinearBase(state.texture)) &&
      !Footprint::ConflictsWithItself(job, Footprint::Sharing::kBits);
  if ((samples_ahead || !state.prim.tme) && state.frame.HasPixels() &&
      (state.depth.HasPixels() || !state.test.zte)) {
    return state.prim.tme && SamplesBilinearBase(state.texture)
               ? DrawSpriteByRows<true>(memory, job, band, sprite)
               : DrawSpriteByRows<false>(memory, job, band, sprite);
  }
  return DrawSpriteByPixel(memory, job, band);
}

u64 DrawPrimitive(LocalMemory& memory, const DrawJob& job, Band band) {
  const PrimType type = job.state.prim.type;
  if (IsTriangle(type)) return DrawTriangle(memory, job, band);
  return type == PrimType::kSprite ? DrawSprite(memory, job, band)
                                   : DrawPointsLines(memory, job, band);
}

}  // namespace ps2host::gs
