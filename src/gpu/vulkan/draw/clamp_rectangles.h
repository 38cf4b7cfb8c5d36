// At a higher internal resolution, a sprite's outermost pixels would sample beyond the texels that
// the GS gives it, and show its neighbours in the atlas. So each sprite, and each quad made of two
// flat triangles, gets a rectangle that its sampling stays within. Where two of them continue one
// picture, the rectangles are opened towards each other so that no seam shows.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "gpu/vulkan/draw/shader_inputs.h"

namespace ps2gpu::vulkan {

// The texels of the image that a cached texture is drawn from.
struct TexelGrid {
  std::array<float, 2> size;
  bool filtered;
};

// The rectangles of one batch. `first` is the index in the batch of a primitive's first vertex.
class ClampRectangles {
 public:
  // Without a grid, the texture is a render target.
  void AddSprite(const DrawState& state, std::span<const DrawVertex> vertices, size_t first,
                 const std::optional<TexelGrid>& grid);
  // A triangle at one depth, which may complete a quad with the one before it.
  void AddFlatTriangle(std::span<const DrawVertex, 3> vertices, size_t first,
                       const TexelGrid& grid);
  void ForgetPendingTriangle() { pending_.reset(); }

  // One for each of the batch's vertices, or none when nothing is restricted.
  std::span<const ClampRect> Finish(size_t vertex_count);
  void Clear();

 private:
  // A sprite along x or y.
  struct Axis {
    std::array<float, 2> position;    // Of its two edges,
    std::array<float, 2> coordinate;  // the texture coordinate there,
    std::array<float, 2> clamp;       // how far sampling may go,
    std::array<float, 2> opened;      // and how far once a neighbour shares the edge.

    static Axis Measure(std::span<const DrawVertex> vertices, int axis);
    float At(float pixel) const;
    float FirstPixel() const;
    float LastPixel() const;
    void ClampToPixels();
    void ClampToTexels(float size, float margin, bool repeats);
    bool Matches(const Axis& other) const;
    void JoinTo(Axis& next);
    bool EndsAt(const Axis& next) const;
  };

  struct Sprite {
    std::array<Axis, 2> axes;
    size_t first;
    size_t count;
  };

  struct Triangle {
    std::array<DrawVertex, 3> vertices;
    size_t first;
  };

  struct Quad {
    std::array<DrawVertex, 4> corners;
    std::array<size_t, 2> triangles;
    ClampRect box;
    ClampRect clamp;
  };

  void ClampQuad(Quad& quad, const TexelGrid& grid);
  void Store(const Sprite& sprite);
  void Store(const Quad& quad);
  void Store(size_t first, size_t count, const ClampRect& clamp);

  std::vector<ClampRect> clamps_;
  std::vector<Sprite> sprites_;
  std::vector<Quad> quads_;
  std::optional<Triangle> pending_;
};

// A vertex's s / q (axis 0) or t / q (axis 1).
inline float TextureCoordinate(const DrawVertex& v, int axis) {
  return (axis == 0 ? v.s : v.t) / (v.q == 0 ? 1 : v.q);
}

}  // namespace ps2gpu::vulkan
