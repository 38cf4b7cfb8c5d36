// How a GS draw state maps onto what a GPU can do: where its blender is exact enough, and how many
// times a batch must be drawn. These are pure functions, for any thread.
#pragma once

#include <array>

#include "gpu/draw_records.h"
#include "gpu/vulkan/draw/shader_inputs.h"
#include "gpu/vulkan/pipelines/pipeline_key.h"

namespace ps2gpu::vulkan {

struct DrawSupport {
  bool dual_source = true;
  bool logic_ops = true;
};

// (a - b) * c + d
struct BlendEquation {
  BlendColour a = BlendColour::kSource;
  BlendColour b = BlendColour::kZero;
  BlendFactor c = BlendFactor::kFixed;
  BlendColour d = BlendColour::kZero;
  u32 fix = 128;
};

// Without blending, the equation that leaves the source as it is.
BlendEquation BlendOf(const DrawState& state);
SplitBlend SplitBlendOf(const DrawState& state, DrawSupport support);
bool HasTarget16(const DrawState& state);

inline u32 AnisotropyOf(const DrawState& s) { return s.flags >> draw_flags::kAnisotropyShift & 7; }
inline u32 FilteringOf(const DrawState& s) { return s.flags >> draw_flags::kFilteringShift & 3; }

bool SamplesOwnTarget(const DrawState& state);
// The colour must be combined with the destination in the shader, from a copy of the target.
bool NeedsShaderBlend(const DrawState& state, DrawSupport support);
// Pixels that fail the alpha test still write something, but not what the others write.
bool NeedsTwoAlphaPasses(const DrawState& state);

// One of the times that a batch is drawn.
struct DrawStep {
  AlphaShare alpha;
  PabeShare pabe;
  bool depth_write;
  u32 keep;
  PipelineKey key;  // Its blending, channels, logic operation and feedback.
};

class DrawPlan {
 public:
  DrawPlan() = default;
  DrawPlan(const DrawState& state, DrawSupport support);

  const DrawStep* begin() const { return steps_.data(); }
  const DrawStep* end() const { return steps_.data() + size_; }
  size_t size() const { return size_; }
  bool shader_blend() const { return shader_blend_; }

 private:
  void AddShare(const DrawState& state, DrawSupport support, AlphaShare alpha, bool depth_write,
                u32 kept_bits);

  std::array<DrawStep, 8> steps_{};
  size_t size_ = 0;
  bool shader_blend_ = false;
};

}  // namespace ps2gpu::vulkan
