/*
 * Gathers triangles until the state changes or a draw would depend on pixels of its own batch,
 * then hands them to the recorder. A draw passes through the order check, the clamp rectangles and
 * the vertex list, in that sequence: the check may flush, and the rectangles are indexed by the
 * length that the list has before the draw is appended. The covered area and the copy region
 * describe only the vertices now in the list, and a flush resets them together.
 */
#include "gpu/vulkan/draw/draw_batcher.h"

#include <algorithm>
#include <cmath>

namespace ps2gpu::vulkan {
namespace {

std::array<i32, 2> TextureSize(const DrawState& state) {
  const auto size = [](u32 texels) { return texels == 0 ? 2048 : static_cast<i32>(texels); };
  return {size(state.tex_width), size(state.tex_height)};
}

// The pixels that the points, grown by `margin`, touch. Points that are no numbers do not count.
template <class PointOf>
Rect BoundingBox(std::span<const DrawVertex> vertices, float margin, PointOf point_of) {
  constexpr auto kFar = static_cast<float>(Rect::kFar);
  float x0 = kFar, y0 = kFar, x1 = -kFar, y1 = -kFar;
  for (const DrawVertex& vertex : vertices) {
    const auto [x, y] = point_of(vertex);
    // The running bound comes first because std::min and std::max return their first argument when
    // a comparison with NaN is false. Swapped, one NaN would replace the bound.
    x0 = std::min(x0, x);
    y0 = std::min(y0, y);
    x1 = std::max(x1, x);
    y1 = std::max(y1, y);
  }
  // The limits keep the casts within i32; on the other side the starting values already cap the
  // bounds. With a margin of 0.5, points from 3 to 7 give 2 to 8, the end being exclusive.
  const auto down = [&](float v) {
    return static_cast<i32>(std::floor(std::max(v - margin, -kFar)));
  };
  const auto up = [&](float v) { return static_cast<i32>(std::ceil(std::min(v + margin, kFar))); };
  return {down(x0), down(y0), up(x1), up(y1)};
}

Rect PixelBox(std::span<const DrawVertex> vertices) {
  return BoundingBox(vertices, 0, [](const DrawVertex& v) { return std::pair(v.x, v.y); });
}

// The box is in texels before wrapping, so it may lie outside the texture. A linear filter reaches
// half a texel further: coordinates 0.25 to 0.5 of 256 texels give 63 to 129.
Rect TexelBox(const DrawState& state, std::span<const DrawVertex> vertices) {
  const auto size = TextureSize(state);
  Rect box = BoundingBox(vertices, state.linear ? 0.5f : 0, [&](const DrawVertex& v) {
    return std::pair(TextureCoordinate(v, 0) * static_cast<float>(size[0]),
                     TextureCoordinate(v, 1) * static_cast<float>(size[1]));
  });
  // Coordinates that do not change still sample a texel.
  box.x1 = std::max(box.x1, box.x0 + 1);
  box.y1 = std::max(box.y1, box.y0 + 1);
  return box;
}

// Brings texels [first, end) into the texture. False when they may lie anywhere in it.
bool Address(i32& first, i32& end, WrapMode mode, i32 size, u32 min, u32 max) {
  // A repeating range that crosses an edge would split into two pieces, so it counts as unknown.
  if (mode == WrapMode::kRepeat) return first >= 0 && end <= size;
  if (mode == WrapMode::kRegionRepeat) return false;
  const i32 low = mode == WrapMode::kClamp ? 0 : static_cast<i32>(min);
  const i32 high = mode == WrapMode::kClamp ? size - 1 : static_cast<i32>(max);
  // The last texel is clamped, not the exclusive end: with 256 texels, -10 to -5 becomes 0 to 1,
  // the edge texel. Taking the minimum last also gives a defined result if low exceeds high, which
  // std::clamp does not.
  first = std::min(std::max(first, low), high);
  end = std::min(std::max(end - 1, low), high) + 1;
  return true;
}

// The texels that a draw reads, or nothing when they are not one rectangle.
std::optional<Rect> TexelsRead(const DrawState& state, std::span<const DrawVertex> vertices) {
  Rect box = TexelBox(state, vertices);
  const auto [width, height] = TextureSize(state);
  const bool known = Address(box.x0, box.x1, state.wms, width, state.minu, state.maxu) &&
                     Address(box.y0, box.y1, state.wmt, height, state.minv, state.maxv);
  return known ? std::optional(box) : std::nullopt;
}

// With one q for all three vertices, s / q and t / q change linearly over the triangle.
bool IsFlat(std::span<const DrawVertex> triangle) {
  const auto alike = [&](const DrawVertex& v) {
    return v.z == triangle[0].z && v.q == triangle[0].q;
  };
  return alike(triangle[1]) && alike(triangle[2]);
}

}  // namespace

// Vertices left over are skipped but still count in the stride: with 7 per draw, 6 are used and
// the next draw starts at 7.
void DrawBatcher::DrawRun(const DrawState& state, const DrawVertex* vertices, size_t per_draw,
                          size_t draws) {
  if (per_draw < 3) return;
  TakeState(state);
  for (size_t i = 0; i < draws; ++i) {
    Draw({vertices + i * per_draw, per_draw / 3 * 3}, state.gouraud);
  }
}

// The flush must come before the assignments, since it records the old state and plan. A matching
// run leaves the stored state alone, which is why Draw gets the run's shading separately.
void DrawBatcher::TakeState(const DrawState& state) {
  if (!vertices_.empty() && SameBatchState(state, state_)) return;
  Flush();
  state_ = state;
  plan_ = DrawPlan(state, support_);
}

void DrawBatcher::Draw(std::span<const DrawVertex> vertices, bool gouraud) {
  if (plan_.size() > 1 || plan_.shader_blend() || SamplesOwnTarget(state_)) KeepInOrder(vertices);
  if (state_.textured && targets_.rule().scale > 1) AddClamps(vertices);
  AppendTriangles(vertices, gouraud);
}

void DrawBatcher::KeepInOrder(std::span<const DrawVertex> vertices) {
  const Rect pixels = PixelBox(vertices);
  const bool feedback = SamplesOwnTarget(state_);
  // Without feedback this is an empty rectangle, so that nullopt only ever means unknown texels,
  // for which the whole target is copied.
  const std::optional<Rect> texels = feedback ? TexelsRead(state_, vertices) : Rect{};
  // Texels that wrap are taken where they were asked for: the usual case is a filter's margin.
  const bool reads_batch = feedback && area_.Overlaps(texels.value_or(TexelBox(state_, vertices)));
  const bool covers_batch = (plan_.size() > 1 || plan_.shader_blend()) && area_.Overlaps(pixels);
  // This draw's boxes are added after the flush, so they open the new batch. The draw is compared
  // with earlier ones only, not with itself.
  if (reads_batch || covers_batch) Flush();

  area_ = area_.Union(pixels);
  if (plan_.shader_blend()) copy_region_ = copy_region_.Union(pixels);
  if (texels) {
    copy_region_ = copy_region_.Union(*texels);
  } else {
    copies_whole_target_ = true;
  }
}

void DrawBatcher::AddClamps(std::span<const DrawVertex> vertices) {
  const size_t first = vertices_.size();
  if (state_.upscaled_sprite) {
    clamps_.AddSprite(state_, vertices, first,
                      state_.from_target ? std::nullopt : std::optional(GridOfTexture()));
  } else if (vertices.size() == 3 && !state_.from_target && IsFlat(vertices)) {
    clamps_.AddFlatTriangle(vertices.first<3>(), first, GridOfTexture());
  } else {
    // Any other draw in between breaks the pairing of two triangles into a quad.
    clamps_.ForgetPendingTriangle();
  }
}

// A replacement is measured in its own texels, which may be more than the state's size tells.
TexelGrid DrawBatcher::GridOfTexture() {
  const SampledImage sampled = textures_.ImageToSample(state_.texture_key);
  if (sampled.replaced) {
    return {{static_cast<float>(sampled.image->width), static_cast<float>(sampled.image->height)},
            true};
  }
  const auto [width, height] = TextureSize(state_);
  return {{static_cast<float>(width), static_cast<float>(height)}, state_.linear};
}

void DrawBatcher::AppendTriangles(std::span<const DrawVertex> vertices, bool gouraud) {
  for (size_t i = 0; i < vertices.size(); ++i) {
    const DrawVertex& v = vertices[i];
    // Flat shading takes the colour of each triangle's third vertex: for i = 4 that is 4 - 1 + 2 =
    // 5. The count must be a multiple of three, or this would read past the end.
    const u32 rgba = gouraud ? v.rgba : vertices[i - i % 3 + 2].rgba;
    vertices_.push_back({v.x, v.y, rgba, v.s, v.t, v.q, v.z, v.fog});
  }
}

// The state and plan survive, so that a batch split by KeepInOrder continues with them. Finish
// returns a span, so the rectangles are cleared only after Record has returned.
void DrawBatcher::Flush() {
  if (vertices_.empty()) return;
  const bool whole = copies_whole_target_ || copy_region_.Empty();
  recorder_.Record({state_, plan_, vertices_, clamps_.Finish(vertices_.size()),
                    whole ? std::nullopt : std::optional(copy_region_)});
  vertices_.clear();
  clamps_.Clear();
  area_ = copy_region_ = {};
  copies_whole_target_ = false;
}

}  // namespace ps2gpu::vulkan
