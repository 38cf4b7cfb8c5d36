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
  u8 fog = 0;

  bool operator==(const Vertex&) const = default;
};

constexpr u32 VerticesPerPrimitive(PrimType type) {
  if (type == PrimType::kPoint) return 1;
  return IsTriangle(type) ? 3 : 2;
}

// The last three vertices, oldest first.
class VertexQueue {
 public:
  static constexpr u32 kCapacity = 3;

  std::span<const Vertex> vertices() const { return {vertices_.data(), count_}; }

  void Clear() { count_ = 0; }

  void Push(const Vertex& vertex) {
    if (count_ == kCapacity) DropOldest();
    vertices_[count_++] = vertex;
  }

  bool Completes(PrimType type) const { return count_ >= VerticesPerPrimitive(type); }

  // After a complete primitive, keeps the vertices that the next one shares with it.
  void Advance(PrimType type) {
    switch (type) {
      case PrimType::kLineStrip:
        vertices_[0] = vertices_[count_ - 1];
        count_ = 1;
        break;
      case PrimType::kTriangleStrip: DropOldest(); break;
      case PrimType::kTriangleFan:
        vertices_[1] = vertices_[2];
        count_ = 2;
        break;
      default: Clear();
    }
  }

 private:
  void DropOldest() {
    vertices_[0] = vertices_[1];
    vertices_[1] = vertices_[2];
    count_ = 2;
  }

  std::array<Vertex, kCapacity> vertices_;
  u32 count_ = 0;
};

}  // namespace ps2host::gs
