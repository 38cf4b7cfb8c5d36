/*
 * Computes a packet's data between two frames, one quadword at a time, with the descriptor
 * choosing the method. At the start of a loop the Q of its ST is fetched from both frames. If that
 * Q is usable, positions, Z and texture coordinates follow a straight line in space, with 1 / Q as
 * the distance; if not, they are blended linearly as they stand. Input is read from the two frames
 * and never from the output, so what is left unwritten keeps the value that the caller put there.
 */
#include "runtime/gs/between/vertex_blend.h"

#include <cmath>
#include <optional>

#include "runtime/gs/registers/packed.h"

namespace ps2host::gs {
namespace {

// A value within a PACKED quadword.
struct Field {
  u32 word;
  u32 first_bit;
  u32 bits;

  // Computed in 64 bits, so that the 32-bit Z field works too.
  u32 Max() const { return static_cast<u32>(Bits(~u64{0}, 0, bits)); }
};

constexpr Field kColourFields[] = {{0, 0, 8}, {1, 0, 8}, {2, 0, 8}, {3, 0, 8}};
constexpr Field kUvFields[] = {{0, 0, 14}, {1, 0, 14}};
constexpr Field kXyFields[] = {{0, 0, 16}, {1, 0, 16}};
constexpr Field kZ24Field{2, 4, 24};
constexpr Field kZ32Field{2, 0, 32};
constexpr Field kFogField{3, 4, 8};

// A vertex's Q, which is 1 / distance, in the two frames.
struct DepthChange {
  double q_a;
  double q_b;

  bool InFront() const { return q_a > 0 && q_b > 0; }
  // Narrower than `InFront`: the limits keep the divisions by Q finite, and NaN fails them.
  bool IsUsable() const { return q_a > 1e-9 && q_a < 1e9 && q_b > 1e-9 && q_b < 1e9; }

  // The distance changes evenly.
  double QAt(double t) const { return 1 / (1 / q_a + t * (1 / q_b - 1 / q_a)); }

  // So does a coordinate in space; this is its projection around the window's centre.
  double Project(double a, double b, double centre, double t) const {
    // Both ends are taken back to space, blended there and projected with the Q of that moment.
    // Around centre 0, with Q from 1 to 0.5, positions 100 and 50 are both 100 in space. Halfway
    // the distance is 1.5, so the result is 66.7 and not the 75 of a linear blend.
    const double space_a = (a - centre) / q_a;
    return centre + QAt(t) * (space_a + t * ((b - centre) / q_b - space_a));
  }

  // How far Z has come, which changes evenly with Q.
  double DepthFactor(double t) const {
    // With nearly equal Q the division below would approach 0 / 0, and `t` is its limit. With Q
    // from 1 to 0.5 and `t` at 0.5, the factor is (0.667 - 1) / -0.5, or 0.667.
    if (std::abs(q_b - q_a) <= 1e-12 * std::max(q_a, q_b)) return t;
    return (QAt(t) - q_a) / (q_b - q_a);
  }
};

// Holds views of the packets and a reference to the window, so all of them must outlive it.
class PacketBlender {
 public:
  PacketBlender(std::span<const u32> a, std::span<const u32> b, float t, const BlendWindow& window,
                std::span<u32> out)
      : a_(a), b_(b), out_(out), window_(window), t_(t), t_256ths_(RoundInto(t * 256, 256)) {}

  // Takes the Q for the quadwords that follow from the ST at `offset`.
  void UseDepthOf(u32 offset) { depth_ = DepthChange{StqAt(a_, offset).q, StqAt(b_, offset).q}; }

  void Blend(GifReg descriptor, u32 offset) {
    switch (descriptor) {
      case GifReg::kRgbaq:
        for (const Field field : kColourFields) Lerp(offset, field);
        return;
      case GifReg::kSt: return BlendStq(offset);
      case GifReg::kUv:
        for (const Field field : kUvFields) Lerp(offset, field);
        return;
      case GifReg::kFog: return Lerp(offset, kFogField);
      case GifReg::kXyzf2:
      case GifReg::kXyzf3:
        // Leaves the whole quadword alone, fog included, so the vertex does not mix two moments.
        if (CrossesWindow(offset)) return;
        BlendPosition(offset, kZ24Field);
        return Lerp(offset, kFogField);
      case GifReg::kXyz2:
      case GifReg::kXyz3:
        if (!CrossesWindow(offset)) BlendPosition(offset, kZ32Field);
        return;
      // Other data, such as A+D writes, cannot be blended and stays as it is in the output.
      default: return;
    }
  }

 private:
  static PackedStq StqAt(std::span<const u32> packet, u32 offset) {
    return PackedStq::Decode(Quadword::Load(&packet[offset]));
  }
  static i64 Get(std::span<const u32> packet, u32 offset, Field field) {
    return static_cast<i64>(Bits(packet[offset + field.word], field.first_bit, field.bits));
  }
  void Set(u32 offset, Field field, u32 value) {
    u32& word = out_[offset + field.word];
    // Bits outside the field survive, but a value too large for it would spill into its
    // neighbours. Callers pass a blend of two field values or one capped at `Max`.
    word = (word & ~(field.Max() << field.first_bit)) | value << field.first_bit;
  }

  bool InPerspective() const { return depth_ && depth_->IsUsable(); }

  void Lerp(u32 offset, Field field) {
    // Signed 64-bit arithmetic, because the difference may be negative and a 32-bit Z times 256
    // needs more room. The 128 rounds: from 10 to 20 at a quarter, (10 * 64 + 128) >> 8 is 3,
    // which gives 13. At 256 the result is exactly the later value.
    const i64 a = Get(a_, offset, field);
    Set(offset, field,
        static_cast<u32>(a + (((Get(b_, offset, field) - a) * t_256ths_ + 128) >> 8)));
  }

  // Such a vertex went round the viewer, not across the picture.
  bool CrossesWindow(u32 offset) const {
    // Needs only positive Q, even if it is too extreme for blending in space. Without a Q there is
    // nothing to suggest a turn, and the vertex is blended.
    if (!depth_ || !depth_->InFront()) return false;
    const Point a = PositionAt(a_, offset);
    const Point b = PositionAt(b_, offset);
    return (std::min(a.x, b.x) < window_.x0 && std::max(a.x, b.x) > window_.x1) ||
           (std::min(a.y, b.y) < window_.y0 && std::max(a.y, b.y) > window_.y1);
  }

  void BlendPosition(u32 offset, Field z) {
    if (!InPerspective()) {
      for (const Field field : kXyFields) Lerp(offset, field);
      return Lerp(offset, z);
    }
    const Point a = PositionAt(a_, offset);
    const Point b = PositionAt(b_, offset);
    SetPositionAt(out_, offset,
                  {depth_->Project(a.x, b.x, (window_.x0 + window_.x1) / 2.0, t_),
                   depth_->Project(a.y, b.y, (window_.y0 + window_.y1) / 2.0, t_)});
    const auto z_a = static_cast<double>(Get(a_, offset, z));
    const auto z_b = static_cast<double>(Get(b_, offset, z));
    Set(offset, z, RoundInto(z_a + depth_->DepthFactor(t_) * (z_b - z_a), z.Max()));
  }

  void BlendStq(u32 offset) {
    const PackedStq a = StqAt(a_, offset);
    const PackedStq b = StqAt(b_, offset);
    PackedStq blended{a.s + t_ * (b.s - a.s), a.t + t_ * (b.t - a.t), a.q + t_ * (b.q - a.q)};
    if (InPerspective()) {
      // The vertex keeps the texel that it has in the later frame.
      const double q = depth_->QAt(t_);
      blended = {static_cast<float>(b.s / depth_->q_b * q),
                 static_cast<float>(b.t / depth_->q_b * q), static_cast<float>(q)};
    }
    // Three words are S, T and Q; the fourth keeps what the output had.
    std::copy_n(blended.Encode().Words().data(), 3, &out_[offset]);
  }

  std::span<const u32> a_;
  std::span<const u32> b_;
  std::span<u32> out_;
  const BlendWindow& window_;
  float t_;
  i64 t_256ths_;
  std::optional<DepthChange> depth_;
};

}  // namespace

void BlendPacket(const GifTag& tag, std::span<const u32> a, std::span<const u32> b, float t,
                 const BlendWindow& window, std::span<u32> out) {
  // If a loop has several ST, the last one supplies the Q for the entire loop, also for the
  // quadwords ahead of it. That is why it is looked up first.
  std::optional<u32> last_st;
  for (u32 i = 0; i < tag.RegisterCount(); ++i) {
    if (tag.Descriptor(i) == GifReg::kSt) last_st = i;
  }

  PacketBlender blender(a, b, t, window, out);
  u32 offset = kWordsPerQuadword;
  for (u32 loop = 0; loop < tag.nloop; ++loop) {
    if (last_st) blender.UseDepthOf(offset + *last_st * kWordsPerQuadword);
    for (u32 i = 0; i < tag.RegisterCount(); ++i, offset += kWordsPerQuadword) {
      blender.Blend(tag.Descriptor(i), offset);
    }
  }
}

}  // namespace ps2host::gs
