/*
 * Works out, for each vertex, the rectangle of texture coordinates that sampling must stay inside.
 * Sprites are measured along each axis, and flat triangles are paired into quads first. Where two
 * neighbours continue each other in both position and texture, the limit on their common side is
 * opened, which can rewrite a rectangle stored earlier. Finish hands out the list for a batch, and
 * Clear must come before the next batch, whose vertex indices start again.
 */
#include "gpu/vulkan/draw/clamp_rectangles.h"

#include <algorithm>
#include <cmath>

namespace ps2gpu::vulkan {
namespace {

// Looking no further back keeps a long batch's cost linear.
constexpr size_t kHistory = 256;

template <class T>
std::span<T> Recent(std::vector<T>& history) {
  // With 300 entries this gives those from 44 to 299.
  return std::span(history).last(std::min(history.size(), kHistory));
}

// The tolerance grows with `a` but has a floor: 0.1 at 1000, and 0.0001 for values up to 1.
bool Near(float a, float b) { return std::abs(a - b) <= 1e-4f * std::max(std::abs(a), 1.0f); }

// How far from a texture's edge sampling stays, in normalised coordinates.
float Margin(const TexelGrid& grid, int axis) {
  // Linear filtering reaches half a texel to each side, which is 0.5 / 256, or about 0.002, on a
  // texture 256 wide.
  return (grid.filtered ? 0.5f : 0.01f) / grid.size[axis];
}

// Compares exactly, by position and texture coordinate; other attributes may differ.
bool IsAmong(const DrawVertex& v, std::span<const DrawVertex> others) {
  return std::ranges::any_of(others, [&](const DrawVertex& other) {
    return v.x == other.x && v.y == other.y && v.s == other.s && v.t == other.t;
  });
}

// Opens each side of `clamp` on which the whole edge lies. True when there was one.
bool OpenAlong(std::span<const DrawVertex> edge, const ClampRect& box, ClampRect& clamp) {
  bool opened = false;
  for (const auto side : {&ClampRect::first, &ClampRect::last}) {
    for (int axis = 0; axis < 2; ++axis) {
      const float limit = (box.*side)[axis];
      const auto on_side = [&](const DrawVertex& v) {
        return std::abs(TextureCoordinate(v, axis) - limit) <= 1e-6f;
      };
      // This would hold for an empty edge too, so callers make sure that it has two corners.
      if (!std::ranges::all_of(edge, on_side)) continue;
      (clamp.*side)[axis] = limit;
      opened = true;
    }
  }
  return opened;
}

}  // namespace

ClampRectangles::Axis ClampRectangles::Axis::Measure(std::span<const DrawVertex> vertices,
                                                     int axis) {
  // Inverted limits let the first vertex set both ends. Coordinates follow positions, so a
  // mirrored sprite has coordinate[0] above coordinate[1].
  Axis measured{.position = {1e30f, -1e30f}};
  for (const DrawVertex& v : vertices) {
    const float position = axis == 0 ? v.x : v.y;
    const std::array outermost = {position <= measured.position[0],
                                  position >= measured.position[1]};
    for (int edge = 0; edge < 2; ++edge) {
      if (!outermost[edge]) continue;
      measured.position[edge] = position;
      measured.coordinate[edge] = TextureCoordinate(v, axis);
    }
  }
  return measured;
}

// Follows the line through both ends: positions 10 to 20 with coordinates 0 to 1 give 0.5 at pixel
// 15. A sprite without extent gives its first coordinate everywhere.
float ClampRectangles::Axis::At(float pixel) const {
  const float extent = position[1] - position[0];
  const float slope = extent > 0 ? (coordinate[1] - coordinate[0]) / extent : 0;
  return coordinate[0] + slope * (pixel - position[0]);
}

float ClampRectangles::Axis::FirstPixel() const { return std::ceil(position[0]); }

float ClampRectangles::Axis::LastPixel() const {
  // The end is exclusive: 10.25 to 20 covers pixels 11 to 19. A sprite too thin to cover a pixel,
  // such as 10.2 to 10.6, gets 11 for both, so last never precedes first.
  return std::max(std::ceil(position[1]) - 1, FirstPixel());
}

void ClampRectangles::Axis::ClampToPixels() {
  // Positions 0 to 16 with coordinates 0 to 1 clamp to 0 and 0.9375. Opened sides lie half a pixel
  // further out, at -0.03125 and 0.96875.
  clamp = {At(FirstPixel()), At(LastPixel())};
  opened = {At(FirstPixel() - 0.5f), At(LastPixel() + 0.5f)};
}

void ClampRectangles::Axis::ClampToTexels(float size, float margin, bool repeats) {
  // Works on copies, because At and the opened limits still need the measured coordinates.
  auto [from, to] = coordinate;
  // A sprite that spans the whole texture often ends a little beyond it, and must not wrap there.
  if (repeats && std::min(from, to) >= -1e-4f && std::max(from, to) <= 1 + 1.1f / size &&
      std::max(At(FirstPixel()), At(LastPixel())) <= 1.0001f) {
    from = std::min(from, 1.0f);
    to = std::min(to, 1.0f);
  }
  // Unless it is shrunk, it ends with the last texel that the GS would sample.
  const float extent = position[1] - position[0];
  if (from != to && extent > 0 && std::abs(to - from) * size / extent <= 1.05f) {
    // Take 16 texels, positions 0 to 16 and coordinates 0 to 0.65625. The last pixel samples texel
    // 9.84, so the end moves back to 10 / 16 = 0.625. A mirrored sprite ends at the lower edge of
    // its texel instead.
    const float snapped = (std::floor(At(LastPixel()) * size) + (to > from ? 1.0f : 0.0f)) / size;
    if (snapped > std::min(from, to) && snapped < std::max(from, to)) to = snapped;
  }
  // Points from each end towards the other, also when mirrored: 1 to 0 with a margin of 0.002
  // gives 0.998 to 0.002. Stopping at half the span keeps the ends from crossing.
  const float inset = std::copysign(std::min(std::abs(to - from) / 2, margin), to - from);
  clamp = {from + inset, to - inset};
  opened = coordinate;
}

bool ClampRectangles::Axis::Matches(const Axis& other) const {
  return std::ranges::equal(position, other.position, Near) &&
         std::ranges::equal(coordinate, other.coordinate, Near);
}

// Touching on screen is not enough; the texture has to run on as well, or opening the side would
// let in foreign texels.
bool ClampRectangles::Axis::EndsAt(const Axis& next) const {
  return Near(position[1], next.position[0]) && Near(coordinate[1], next.coordinate[0]);
}

void ClampRectangles::Axis::JoinTo(Axis& next) {
  clamp[1] = opened[1];
  next.clamp[0] = next.opened[0];
}

void ClampRectangles::AddSprite(const DrawState& state, std::span<const DrawVertex> vertices,
                                size_t first, const std::optional<TexelGrid>& grid) {
  Sprite sprite{{Axis::Measure(vertices, 0), Axis::Measure(vertices, 1)}, first, vertices.size()};
  for (int axis = 0; axis < 2; ++axis) {
    const bool repeats = (axis == 0 ? state.wms : state.wmt) == WrapMode::kRepeat;
    if (grid) {
      sprite.axes[axis].ClampToTexels(grid->size[axis], Margin(*grid, axis), repeats);
    } else {
      sprite.axes[axis].ClampToPixels();
    }
  }

  for (Sprite& other : Recent(sprites_)) {
    for (int axis = 0; axis < 2; ++axis) {
      // Neighbours along one axis must cover the same span on the other: x 0 to 32 and 32 to 64
      // join only if their y ranges and coordinates match.
      if (!sprite.axes[1 - axis].Matches(other.axes[1 - axis])) continue;
      Axis& mine = sprite.axes[axis];
      Axis& theirs = other.axes[axis];
      if (theirs.EndsAt(mine)) {
        theirs.JoinTo(mine);
      } else if (mine.EndsAt(theirs)) {
        mine.JoinTo(theirs);
      } else {
        continue;
      }
      // The neighbour's rectangle was written when it was added, so it has to be written again.
      // The new sprite is stored once, after the loop.
      Store(other);
    }
  }
  Store(sprite);
  sprites_.push_back(sprite);
}

// Holds one triangle back until the next shows whether they form a quad. If the two do not share
// exactly two corners, the newer one takes its place and the older keeps the default rectangle.
void ClampRectangles::AddFlatTriangle(std::span<const DrawVertex, 3> vertices, size_t first,
                                      const TexelGrid& grid) {
  const auto shared = [&](const DrawVertex& v) { return IsAmong(v, pending_->vertices); };
  if (!pending_ || std::ranges::count_if(vertices, shared) != 2) {
    pending_ = {{vertices[0], vertices[1], vertices[2]}, first};
    return;
  }
  const auto& [a, b, c] = pending_->vertices;
  Quad quad{.corners = {a, b, c, *std::ranges::find_if_not(vertices, shared)},
            .triangles = {pending_->first, first}};
  // The quad has its own copies of the corners; `a`, `b`, `c` and `shared` must not be used past
  // this point.
  pending_.reset();
  ClampQuad(quad, grid);
  Store(quad);
  quads_.push_back(quad);
}

void ClampRectangles::ClampQuad(Quad& quad, const TexelGrid& grid) {
  for (int axis = 0; axis < 2; ++axis) {
    const auto at = [&](int corner) { return TextureCoordinate(quad.corners[corner], axis); };
    const auto [least, most] = std::minmax({at(0), at(1), at(2), at(3)});
    const float middle = (least + most) / 2;
    quad.box.first[axis] = least;
    quad.box.last[axis] = most;
    // The middle is the limit for both sides, so a quad narrower than two margins shrinks to a
    // point and not past it.
    quad.clamp.first[axis] = std::min(middle, least + Margin(grid, axis));
    quad.clamp.last[axis] = std::max(middle, most - Margin(grid, axis));
  }

  std::array<DrawVertex, 4> shared;
  for (Quad& other : Recent(quads_)) {
    const auto in_other = [&](const DrawVertex& v) { return IsAmong(v, other.corners); };
    const std::span edge(shared.begin(),
                         std::ranges::copy_if(quad.corners, shared.begin(), in_other).out);
    // Two common corners make a common edge; one is merely a touching corner.
    if (edge.size() != 2) continue;
    OpenAlong(edge, quad.box, quad.clamp);
    // The other quad is already stored and needs rewriting if it changed. This one is stored by
    // the caller.
    if (OpenAlong(edge, other.box, other.clamp)) Store(other);
  }
}

void ClampRectangles::Store(const Sprite& sprite) {
  const auto& [x, y] = sprite.axes;
  Store(sprite.first, sprite.count, {{x.clamp[0], y.clamp[0]}, {x.clamp[1], y.clamp[1]}});
}

void ClampRectangles::Store(const Quad& quad) {
  // Each triangle keeps its own start, so the two need not be adjacent among the vertices.
  for (const size_t first : quad.triangles) Store(first, 3, quad.clamp);
}

void ClampRectangles::Store(size_t first, size_t count, const ClampRect& clamp) {
  // Vertices skipped over receive default rectangles, the same value that BatchRecorder uses for
  // batches without clamps.
  if (clamps_.size() < first + count) clamps_.resize(first + count);
  std::ranges::fill(std::span(clamps_).subspan(first, count), clamp);
}

std::span<const ClampRect> ClampRectangles::Finish(size_t vertex_count) {
  // An empty list stays empty, which tells the recorder that there are no clamps. Otherwise it is
  // brought to one entry for each vertex, and the span is good until the list next changes.
  if (!clamps_.empty()) clamps_.resize(vertex_count);
  return clamps_;
}

void ClampRectangles::Clear() {
  clamps_.clear();
  sprites_.clear();
  quads_.clear();
  // Keeps a leftover triangle from pairing with one of the next batch.
  pending_.reset();
}

}  // namespace ps2gpu::vulkan
