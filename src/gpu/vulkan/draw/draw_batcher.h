// Collects the draws that share a state into one batch.
//
// A batch ends early where the GPU would otherwise get a draw's order wrong: a batch that reads its
// own target sees one copy of it, and one that is drawn in several steps does each step for all its
// triangles before the next. Both are right only while the triangles do not overlap.
#pragma once

#include <vector>

#include "gpu/vulkan/draw/batch_recorder.h"
#include "gpu/vulkan/draw/clamp_rectangles.h"

namespace ps2gpu::vulkan {

class DrawBatcher {
 public:
  DrawBatcher(DrawSupport support, const Targets& targets, TextureCache& textures,
              BatchRecorder& recorder)
      : support_(support), targets_(targets), textures_(textures), recorder_(recorder) {}

  // Each draw has `per_draw` vertices, of which only whole triangles count.
  void DrawRun(const DrawState& state, const DrawVertex* vertices, size_t per_draw, size_t draws);
  void Flush();

 private:
  void TakeState(const DrawState& state);
  void Draw(std::span<const DrawVertex> vertices, bool gouraud);
  void KeepInOrder(std::span<const DrawVertex> vertices);
  void AddClamps(std::span<const DrawVertex> vertices);
  void AppendTriangles(std::span<const DrawVertex> vertices, bool gouraud);
  TexelGrid GridOfTexture();

  const DrawSupport support_;
  const Targets& targets_;
  TextureCache& textures_;
  BatchRecorder& recorder_;

  DrawState state_;
  DrawPlan plan_;
  std::vector<GpuVertex> vertices_;
  ClampRectangles clamps_;
  Rect area_;
  Rect copy_region_;
  bool copies_whole_target_ = false;
};

}  // namespace ps2gpu::vulkan
