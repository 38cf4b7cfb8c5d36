/*
 * Works out how a packet's vertices move between two frames and decides whether that motion can be
 * used. An affine map is fitted to pairs of vertices at equal offsets; the looseness test measures
 * how far the vertices stray from it, and `FitAndMove` applies it to another packet. The same jump
 * limit holds for a packet's own vertices and for carried ones. Positions are in sixteenths of a
 * pixel.
 */
#include "runtime/gs/between/motion.h"

#include <cmath>

namespace ps2host::gs {
namespace {

constexpr i32 kUnitsPerPixel = 16;

Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
Point operator*(Point a, double factor) { return {a.x * factor, a.y * factor}; }
Point operator/(Point a, double divisor) { return {a.x / divisor, a.y / divisor}; }

// The larger of the distances along the two axes.
double Distance(Point a, Point b) { return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y)); }

// The corresponding vertices of two packets with one tag.
struct VertexPairs {
  const GifTag& tag;
  std::span<const u32> from;
  std::span<const u32> to;
  const BlendWindow* window = nullptr;  // If set, leaves out the pairs wholly outside it.

  // One offset reads both packets, so both must have the layout that `tag` describes. A pair with
  // one end inside the window still counts, as its vertex enters or leaves there.
  void ForEach(auto visit) const {
    ForEachVertex(tag, [&](u32 offset) {
      const Point a = PositionAt(from, offset);
      const Point b = PositionAt(to, offset);
      if (window == nullptr || window->Contains(a) || window->Contains(b)) visit(a, b);
    });
  }
};

// The affine map that takes the pairs' first positions closest to their second ones. Where they are
// too few or too nearly in line to tell more, it is a translation.
class Motion {
 public:
  explicit Motion(const VertexPairs& pairs) {
    pairs.ForEach([&](Point from, Point to) {
      from_mean_ = from_mean_ + from;
      to_mean_ = to_mean_ + to;
      ++pair_count_;
    });
    if (pair_count_ == 0) return;
    from_mean_ = from_mean_ / pair_count_;
    to_mean_ = to_mean_ / pair_count_;
    if (pair_count_ >= 3) FitLinearPart(pairs);
  }

  u32 pair_count() const { return pair_count_; }

  Point Apply(Point position) const {
    // Until a linear part is fitted, the columns are those of the identity, so this only adds the
    // shift between the means.
    const Point offset = position - from_mean_;
    return to_mean_ + (per_x_ * offset.x + per_y_ * offset.y);
  }

 private:
  // Least squares, by the normal equations.
  void FitLinearPart(const VertexPairs& pairs) {
    double xx = 0;
    double xy = 0;
    double yy = 0;
    Point with_x;
    Point with_y;
    pairs.ForEach([&](Point from, Point to) {
      const Point offset = from - from_mean_;
      xx += offset.x * offset.x;
      xy += offset.x * offset.y;
      yy += offset.y * offset.y;
      with_x = with_x + (to - to_mean_) * offset.x;
      with_y = with_y + (to - to_mean_) * offset.y;
    });
    // Near zero when the points are nearly in line: on a diagonal xx = yy = xy, which gives 0. The
    // second limit scales as the determinant does, so it judges the shape and not the size.
    // Returning early keeps the translation.
    const double determinant = xx * yy - xy * xy;
    if (determinant <= 1 || determinant <= 1e-6 * (xx + yy) * (xx + yy)) return;
    per_x_ = (with_x * yy - with_y * xy) / determinant;
    per_y_ = (with_y * xx - with_x * xy) / determinant;
  }

  u32 pair_count_ = 0;
  Point from_mean_;
  Point to_mean_;
  Point per_x_{1, 0};  // The columns of the linear part.
  Point per_y_{0, 1};
};

}  // namespace

void SetPositionAt(std::span<u32> packet, u32 offset, Point position) {
  packet[offset] = (packet[offset] & ~kMaxCoordinate) | RoundInto(position.x, kMaxCoordinate);
  packet[offset + 1] =
      (packet[offset + 1] & ~kMaxCoordinate) | RoundInto(position.y, kMaxCoordinate);
}

BlendWindow BlendWindow::Around(XyOffset origin) {
  constexpr i32 kMargin = 64 * kUnitsPerPixel;
  // Signed, so that an offset smaller than the margin gives 0 below instead of wrapping round. An
  // `ofx` of 27648 gives 26624 to 38912.
  const auto x = static_cast<i32>(origin.ofx);
  const auto y = static_cast<i32>(origin.ofy);
  return {.x0 = std::max(x - kMargin, 0),
          .y0 = std::max(y - kMargin, 0),
          .x1 = x + 640 * kUnitsPerPixel + kMargin,
          .y1 = y + 448 * kUnitsPerPixel + kMargin};
}

bool BlendWindow::IsJump(Point from, Point to) const {
  return Distance(from, to) > scale * kUnitsPerPixel;
}

bool HasJumped(const GifTag& tag, std::span<const u32> a, std::span<const u32> b,
               const BlendWindow& window) {
  bool jumped = false;
  ForEachPacked(tag, [&](GifReg descriptor, u32 offset) {
    // These registers set state, which has no halfway value, so a change in them counts as a jump.
    if (descriptor != GifReg::kPrim && descriptor != GifReg::kAddressData) return;
    jumped |= Quadword::Load(&a[offset]) != Quadword::Load(&b[offset]);
  });
  VertexPairs{tag, a, b, &window}.ForEach(
      [&](Point from, Point to) { jumped |= window.IsJump(from, to); });
  return jumped;
}

bool IsLoose(const GifTag& tag, std::span<const u32> a, std::span<const u32> b,
             const BlendWindow& window) {
  constexpr u32 kMinPairs = 4;  // Some affine map fits any three.
  constexpr double kLeastTolerance = 4 * kUnitsPerPixel;

  const VertexPairs pairs{tag, a, b, &window};
  const Motion motion(pairs);
  if (motion.pair_count() < kMinPairs) return false;
  double residual = 0;
  double displacement = 0;
  pairs.ForEach([&](Point from, Point to) {
    residual = std::max(residual, Distance(motion.Apply(from), to));
    displacement += Distance(from, to);
  });
  // At a mean displacement of 400 units the worst vertex may stray 100; at 100 units a quarter
  // would be 25, so the least tolerance of 64 holds.
  return residual > std::max(displacement / motion.pair_count() / 4, kLeastTolerance);
}

bool FitAndMove(std::span<const u32> p, std::span<const u32> q, const GifTag& tag,
                std::span<u32> target, const GifTag& target_tag, float factor,
                const BlendWindow& window) {
  if (p.size() != q.size()) return false;
  const Motion motion(VertexPairs{tag, q, p});
  bool refused = motion.pair_count() == 0;
  // Checks every vertex before writing one, so that a refusal leaves the target untouched. The
  // test is on the whole motion, whatever the factor.
  ForEachVertex(target_tag, [&](u32 offset) {
    const Point position = PositionAt(target, offset);
    refused |= window.IsJump(position, motion.Apply(position));
  });
  if (refused) return false;

  ForEachVertex(target_tag, [&](u32 offset) {
    const Point position = PositionAt(target, offset);
    const Point moved = motion.Apply(position);
    // Factor 1 leaves the position and 0 moves it fully: from 100 towards 60 at 0.25 gives 60 + 40
    // * 0.25 = 70.
    SetPositionAt(target, offset, moved + (position - moved) * factor);
  });
  return true;
}

}  // namespace ps2host::gs
