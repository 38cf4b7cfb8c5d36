// The post effects. Each is a fixed sequence of compute passes over a rectangle of a target, at the
// internal resolution. The shaders in shaders/effects say what the request's parameters mean.
#pragma once

#include <array>
#include <map>
#include <vector>

#include "gpu/effect_request.h"
#include "gpu/vulkan/effects/effect_scratch.h"
#include "gpu/vulkan/memory/targets.h"
#include "gpu/vulkan/pipelines/compute_program.h"

namespace ps2gpu::vulkan {

class EffectPasses {
 public:
  EffectPasses(Context& context, const Targets& targets);

  void RunEffect(const EffectRequest& request);

  // What EffectKind::kSceneDepth captured last, ready to be sampled; null before that.
  GpuImage* scene_depth() const { return scene_depth_.get(); }

  // Before the image is destroyed: the sets that name it go once the GPU is done with them.
  void ForgetView(const GpuImage& image);
  // With the GPU idle, before targets are destroyed.
  void ReleaseAll();

 private:
  enum class Pass;

  struct Params {
    Rect rect;
    u32 width, height, frame, divisor;
    std::array<float, 22> p;
  };

  // One effect on its way.
  struct Job {
    GpuImage& target;
    const GpuImage* depth;
    Params params;
  };

  // A pass's images besides the target and its depth. Without `dst` it covers the job's rectangle.
  struct Images {
    const GpuImage* dst = nullptr;
    const GpuImage* src_a = nullptr;
    const GpuImage* src_b = nullptr;
  };

  using SetKey = std::array<const GpuImage*, 5>;

  void Run(EffectKind kind, Job& job);
  void AmbientOcclusion(Job& job, const EffectScratch& scratch);
  void Bloom(Job& job, const EffectScratch& scratch);
  void Finish(Pass pass, const Job& job, const EffectScratch& scratch, const GpuImage* bloom);
  void Reflections(Job& job, const EffectScratch& scratch);
  void CaptureSceneDepth(const Job& job);
  void ThroughScratch(Pass pass, const Job& job, const EffectScratch& scratch,
                      const GpuImage* source = nullptr);
  void Dispatch(Pass pass, const Job& job, const Images& images);

  bool MakeDummies();
  const EffectScratch* ScratchFor(const Rect& rect);
  VkDescriptorSet SetFor(const Job& job, const Images& images);
  void ForgetSets() { context_.Retire(std::exchange(sets_, {})); }

  Context& context_;
  const Targets& targets_;
  SetAllocator set_allocator_;
  std::vector<ComputeProgram<Params>> programs_;
  ScratchImage dummy_, dummy_stencil_, scene_depth_;
  std::map<std::pair<u32, u32>, EffectScratch> scratch_;
  std::map<SetKey, DescriptorSet> sets_;
  u32 frame_ = 0;
};

}  // namespace ps2gpu::vulkan
