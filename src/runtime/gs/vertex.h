// A vertex in screen space, and the queue in which vertices wait until they make a primitive.
#pragma once

#include <array>
#include <span>

#include "runtime/gs/registers/vertex.h"

namespace ps2host::gs {

struct Vertex {
  float x = 0;  // In pixels, with XYOFFSET taken off.
  float y = 0;
  u32 z = 0;
  u32 rgba = 0;  // Red in the low byte.
  float s = 0;
  float t = 0;
  float q = 1;
  u32 u = 0;  // In sixteenths of a texel.
  u32 v = 0;
  u32 fog = 0;  // Eight bits.

  bool operator==(const Vertex&) const = default;
};

constexpr u32 VerticesPerPrimitive(PrimType type) {
  if (type == PrimType::kPoint) return 1;
  return IsTriangle(type) ? 3 : 2;
}

// The last three vertices, oldest first, or whatever stands for them.
template <typename Entry>
class KickQueue {
 public:
  std::span<const Entry> vertices() const { return Newest(count_); }
  std::span<const Entry> Newest(u32 count) const { return std::span(entries_).last(count); }

  void Clear() { count_ = 0; }

  void Push(const Entry& entry) {
    entries_[0] = entries_[1];
    entries_[1] = entries_[2];
    entries_[2] = entry;
    if (count_ < entries_.size()) ++count_;
  }

  bool Completes(PrimType type) const { return count_ >= VerticesPerPrimitive(type); }

  // After a complete primitive, keeps the vertices that the next one shares with it.
  void Advance(PrimType type) {
    switch (type) {
      case PrimType::kLineStrip: count_ = 1; break;
      case PrimType::kTriangleStrip: count_ = 2; break;
      case PrimType::kTriangleFan:
        entries_[1] = entries_[0];
        count_ = 2;
        break;
      default: count_ = 0;
    }
  }

 private:
  std::array<Entry, 3> entries_{};  // The last `count_` of them are the queue.
  u32 count_ = 0;
};

using VertexQueue = KickQueue<Vertex>;

}  // namespace ps2host::gs
