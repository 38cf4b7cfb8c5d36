/*
 * Runs post effects as chains of compute passes that read and write a target in place or by way of
 * scratch images. RunEffect finds the target and depth, clips and scales the rectangle and builds
 * a Job, which Run hands to the method for its kind. All of them end in Dispatch, which binds a
 * cached descriptor set, runs one program and adds a barrier. Scratch images are cached by size
 * and sets by the addresses of their images, so an image has to be given to ForgetView before it
 * is destroyed.
 */
#include "gpu/vulkan/effects/effect_passes.h"

#include "embedded/EffectAoApplyComp.h"
#include "embedded/EffectAoBlurXComp.h"
#include "embedded/EffectAoBlurYComp.h"
#include "embedded/EffectAoComp.h"
#include "embedded/EffectAoDepthComp.h"
#include "embedded/EffectBloomDownComp.h"
#include "embedded/EffectBloomFinishComp.h"
#include "embedded/EffectBloomUpComp.h"
#include "embedded/EffectCopyComp.h"
#include "embedded/EffectDofComp.h"
#include "embedded/EffectFinishComp.h"
#include "embedded/EffectMotionBlurComp.h"
#include "embedded/EffectReflectApplyComp.h"
#include "embedded/EffectReflectComp.h"
#include "embedded/EffectSceneDepthComp.h"
#include "embedded/EffectTintComp.h"
#include "gpu/vulkan/failure.h"
#include "gpu/vulkan/recording/barriers.h"

namespace ps2gpu::vulkan {

// The values index programs_, so a new pass needs its shader at the same position in kShaders.
enum class EffectPasses::Pass {
  kTint,
  kAo,
  kAoBlurX,
  kAoBlurY,
  kAoApply,
  kMotionBlur,
  kCopy,
  kBloomDown,
  kBloomUp,
  kBloomFinish,
  kFinish,
  kSceneDepth,
  kDof,
  kReflect,
  kReflectApply,
  kAoDepth,
};

namespace {

// In the order of Pass.
constexpr std::array kShaders = {embedded::EffectTintComp,         embedded::EffectAoComp,
                                 embedded::EffectAoBlurXComp,      embedded::EffectAoBlurYComp,
                                 embedded::EffectAoApplyComp,      embedded::EffectMotionBlurComp,
                                 embedded::EffectCopyComp,         embedded::EffectBloomDownComp,
                                 embedded::EffectBloomUpComp,      embedded::EffectBloomFinishComp,
                                 embedded::EffectFinishComp,       embedded::EffectSceneDepthComp,
                                 embedded::EffectDofComp,          embedded::EffectReflectComp,
                                 embedded::EffectReflectApplyComp, embedded::EffectAoDepthComp};

// When the cache holds this many sets, SetFor retires them all and starts afresh.
constexpr u32 kMaxSets = 1000;

// The parameters that are read or set here.
constexpr size_t kBloomFirstLevel = 10;
constexpr size_t kBloomSpread = 11;
// If this or the smoothing is above 0, Finish takes the way through the scratch image.
constexpr size_t kFinishSharpening = 17;
constexpr size_t kFinishSmoothing = 18;
// Reflections overwrites this entry with the target's scale, whatever the request held there.
constexpr size_t kReflectionScale = 15;
constexpr size_t kReflectionAtFullSize = 16;

constexpr VkDescriptorType kStorage = VK_DESCRIPTOR_TYPE_STORAGE_IMAGE;
constexpr VkDescriptorType kSampled = VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER;

enum class Needs { kUnknownKind, kColour, kDepth };

// A value outside the enumeration falls out of the switch and is reported as unknown, which makes
// RunEffect drop the request.
Needs NeedsOf(EffectKind kind) {
  using enum EffectKind;
  switch (kind) {
    case kBloom:
    case kFinish:
    case kTint: return Needs::kColour;
    case kAmbientOcclusion:
    case kMotionBlur:
    case kSceneDepth:
    case kDepthOfField:
    case kReflections: return Needs::kDepth;
  }
  return Needs::kUnknownKind;
}

}  // namespace

// The binding types, two storage images and then five sampled ones, have to match the order in
// which SetFor lists its descriptors.
EffectPasses::EffectPasses(Context& context, const Targets& targets)
    : context_(context),
      targets_(targets),
      set_allocator_(context.gpu.device(), VK_SHADER_STAGE_COMPUTE_BIT,
                     {kStorage, kStorage, kSampled, kSampled, kSampled, kSampled, kSampled}, 1024) {
  for (const auto shader : kShaders) {
    programs_.push_back({context.maker, shader(), {set_allocator_.layout()}});
  }
}

void EffectPasses::RunEffect(const EffectRequest& request) {
  GpuImage* target = targets_.FindTarget({request.fbp, request.fbw, request.psm});
  if (!target) return;
  // Reflections see the number of the effect before them. Other kinds advance it, even if the
  // request is then dropped for lack of depth or an empty rectangle.
  if (request.kind != EffectKind::kReflections) ++frame_;
  GpuImage* depth = request.has_depth
                        ? targets_.FindDepth({request.zbp, request.z_width, request.z_height})
                        : nullptr;
  // The target is made ready for the effects even when the request then asks for nothing.
  const VkCommandBuffer commands = context_.recorder.Commands();
  if (depth) TransitionImage(commands, *depth, use::kSampledDepth);
  TransitionImage(commands, *target, use::kStorage);

  // Clipping is done in the target's own pixels and scaling comes later: a width of 640 at scale 3
  // becomes 1920 in the job.
  const Rect rect =
      Rect{request.x0, request.y0, request.x1, request.y1}.Intersection(target->Pixels());
  const Needs needs = NeedsOf(request.kind);
  if (needs == Needs::kUnknownKind || (needs == Needs::kDepth && !depth) || rect.Empty()) return;
  if (!MakeDummies()) return ReportDropped("an effect", "image");

  Job job{*target, depth, {.rect = rect.Scaled(target->scale), .frame = frame_, .p = request.p}};
  Run(request.kind, job);
  context_.recorder.MarkGpuZone(GpuZone::kEffects);
}

void EffectPasses::Run(EffectKind kind, Job& job) {
  // The tint works in place and the depth capture has an image of its own, so neither needs
  // scratch images.
  if (kind == EffectKind::kTint) return Dispatch(Pass::kTint, job, {});
  if (kind == EffectKind::kSceneDepth) return CaptureSceneDepth(job);

  const EffectScratch* scratch = ScratchFor(job.params.rect);
  if (!scratch) return ReportDropped("an effect", "image");
  switch (kind) {
    case EffectKind::kAmbientOcclusion: return AmbientOcclusion(job, *scratch);
    case EffectKind::kMotionBlur: return ThroughScratch(Pass::kMotionBlur, job, *scratch);
    case EffectKind::kBloom: return Bloom(job, *scratch);
    case EffectKind::kFinish: return Finish(Pass::kFinish, job, *scratch, nullptr);
    case EffectKind::kDepthOfField: return ThroughScratch(Pass::kDof, job, *scratch);
    // Only reflections get this far, as the other kinds are handled above and unknown ones were
    // turned away by RunEffect.
    default: return Reflections(job, *scratch);
  }
}

void EffectPasses::AmbientOcclusion(Job& job, const EffectScratch& scratch) {
  const GpuImage* first = scratch.reduced1.get();
  const GpuImage* second = scratch.reduced2.get();
  // Dispatch copies the parameters, so the divisor has to be set before the first pass.
  job.params.divisor = scratch.divisor;
  // The two reduced images take turns, so no pass reads the one it writes: depth goes to the
  // second, occlusion to the first, the blur across to the second and the blur down back to the
  // first.
  Dispatch(Pass::kAoDepth, job, {.dst = second});
  Dispatch(Pass::kAo, job, {.dst = first, .src_a = second});
  Dispatch(Pass::kAoBlurX, job, {.dst = second, .src_a = first});
  Dispatch(Pass::kAoBlurY, job, {.dst = first, .src_a = second});
  Dispatch(Pass::kAoApply, job, {.src_a = first});
}

void EffectPasses::Bloom(Job& job, const EffectScratch& scratch) {
  // There are no levels when the rectangle's shorter side is below 8, and the finishing pass is
  // then skipped as well.
  if (scratch.down.empty()) return;
  const GpuImage* latest = nullptr;
  for (const ScratchImage& level : scratch.down) {
    // Only the first level gets a 1 here. It has no previous level to read, so SetFor binds the
    // dummy as its source.
    job.params.p[kBloomFirstLevel] = latest ? 0 : 1;
    Dispatch(Pass::kBloomDown, job, {.dst = level.get(), .src_a = latest});
    latest = level.get();
  }
  job.params.p[kBloomSpread] = 1;
  // There is one up level fewer than down levels. With three down levels, up[1] is made from
  // down[2] and down[1], then up[0] from up[1] and down[0]. With a single one the loop does not
  // run and down[0] is the result.
  for (size_t level = scratch.up.size(); level-- > 0;) {
    Dispatch(Pass::kBloomUp, job, {scratch.up[level].get(), latest, scratch.down[level].get()});
    latest = scratch.up[level].get();
  }
  Finish(Pass::kBloomFinish, job, scratch, latest);
}

// A pass that reads a pixel's neighbours cannot write the target in place.
void EffectPasses::Finish(Pass pass, const Job& job, const EffectScratch& scratch,
                          const GpuImage* bloom) {
  if (job.params.p[kFinishSharpening] > 0 || job.params.p[kFinishSmoothing] > 0) {
    ThroughScratch(pass, job, scratch, bloom);
  } else {
    Dispatch(pass, job, {.src_a = bloom});
  }
}

void EffectPasses::Reflections(Job& job, const EffectScratch& scratch) {
  const bool full_size = job.params.p[kReflectionAtFullSize] > 0;
  // The full image goes with divisor 1 and the reduced one with the scratch's divisor. Both passes
  // get the same pair, so the second reads at the size the first wrote.
  const GpuImage* reflections = (full_size ? scratch.full : scratch.reduced1).get();
  job.params.p[kReflectionScale] = static_cast<float>(job.target.scale);
  job.params.divisor = full_size ? 1 : scratch.divisor;
  Dispatch(Pass::kReflect, job, {.dst = reflections});
  Dispatch(Pass::kReflectApply, job, {.src_a = reflections});
}

void EffectPasses::CaptureSceneDepth(const Job& job) {
  // The image is kept between captures and replaced only when the target's size differs.
  if (!scene_depth_ || scene_depth_->Texels() != job.target.Texels()) {
    const auto [width, height] = job.target.Extent();
    ScratchImage image = MakeScratchImage(context_, width, height);
    // An earlier capture stays in place if the new image cannot be made.
    if (!image) return ReportDropped("an effect", "image");
    // Sets that name the old image must leave the cache before it is retired, or a later image at
    // its address could match them.
    if (scene_depth_) ForgetView(*scene_depth_);
    context_.Retire(std::exchange(scene_depth_, std::move(image)));
  }
  const VkCommandBuffer commands = context_.recorder.Commands();
  TransitionImage(commands, *scene_depth_, use::kStorage);
  Dispatch(Pass::kSceneDepth, job, {.dst = scene_depth_.get()});
  // Other passes leave their images in the storage layout, but scene_depth() promises one that is
  // ready to be sampled.
  TransitionImage(commands, *scene_depth_, use::kSampled);
}

void EffectPasses::ThroughScratch(Pass pass, const Job& job, const EffectScratch& scratch,
                                  const GpuImage* source) {
  // The pass reads the untouched target and writes the scratch image, which the copy then brings
  // back.
  Dispatch(pass, job, {.dst = scratch.full.get(), .src_a = source});
  Dispatch(Pass::kCopy, job, {.src_a = scratch.full.get()});
}

void EffectPasses::Dispatch(Pass pass, const Job& job, const Images& images) {
  const VkDescriptorSet set = SetFor(job, images);
  if (!set) return ReportDropped("an effect's pass", "descriptor set");
  // A pass with a destination covers that image: for a 1920x1344 rectangle and divisor 2 that is
  // 960x672. The depth capture is the exception, as its image is as large as the whole target but
  // only the job's rectangle is filled.
  const bool own_size = images.dst && pass != Pass::kSceneDepth;
  const Rect cells = own_size ? images.dst->Texels() : job.params.rect;
  Params params = job.params;
  params.width = cells.Width();
  params.height = cells.Height();

  const VkCommandBuffer commands = context_.recorder.Commands();
  programs_[static_cast<size_t>(pass)].Dispatch(commands, {set}, params, params.width,
                                                params.height);
  // The next pass may read what this one wrote, so each pass ends with a barrier.
  ComputeBarrier(commands);
}

bool EffectPasses::MakeDummies() {
  if (!dummy_) dummy_ = MakeScratchImage(context_, 1, 1);
  // Stands in for the stencil view, which is read as integers, so it needs an integer format. If
  // only one dummy could be made, the next effect tries the other again.
  if (!dummy_stencil_) dummy_stencil_ = MakeScratchImage(context_, 1, 1, VK_FORMAT_R8_UINT);
  return dummy_ && dummy_stencil_;
}

const EffectScratch* EffectPasses::ScratchFor(const Rect& rect) {
  const std::pair size(rect.Width(), rect.Height());
  if (const auto found = scratch_.find(size); found != scratch_.end()) return &found->second;
  // A failure is not cached, so the next effect of this size tries again. Entries stay until
  // ReleaseAll, and as map nodes do not move, the returned pointer holds until then.
  std::optional<EffectScratch> made = EffectScratch::Make(context_, size.first, size.second);
  return made ? &scratch_.emplace(size, std::move(*made)).first->second : nullptr;
}

VkDescriptorSet EffectPasses::SetFor(const Job& job, const Images& images) {
  const SetKey key = {&job.target, job.depth, images.dst, images.src_a, images.src_b};
  if (const auto found = sets_.find(key); found != sets_.end()) return found->second.get();
  if (sets_.size() == kMaxSets) ForgetSets();

  const VkSampler linear = context_.bindings.Sampler(kLinearClamped);
  const VkSampler nearest = context_.bindings.Sampler(kNearestClamped);
  const auto view = [&](const GpuImage* image) -> VkImageView {
    return (image ? image : dummy_.get())->view;
  };
  const auto colour = [&](const GpuImage* image) {
    // The target is bound for writing and sampling at once, so it is sampled in its storage
    // layout, and the scratch images likewise.
    return Descriptor::Sampled(view(image), linear, use::kStorage.layout);
  };
  // Picks the depth or the stencil view of the same image. Without a depth buffer the binding
  // still has to be filled, so a dummy takes its place.
  const auto aspect = [&](OwnedImageView GpuImage::* own, const GpuImage& dummy) {
    return job.depth ? Descriptor::Sampled(job.depth->*own, nearest, use::kSampledDepth.layout)
                     : Descriptor::Sampled(dummy.view, nearest, use::kStorage.layout);
  };
  DescriptorSet set = set_allocator_.Allocate(
      {Descriptor::Storage(job.target.view), Descriptor::Storage(view(images.dst)),
       colour(&job.target), aspect(&GpuImage::depth_view, *dummy_), colour(images.src_a),
       colour(images.src_b), aspect(&GpuImage::stencil_view, *dummy_stencil_)});
  // A failed allocation is not stored, so the next dispatch with these images tries again.
  return set ? (sets_[key] = std::move(set)).get() : VK_NULL_HANDLE;
}

void EffectPasses::ForgetView(const GpuImage& image) {
  std::vector<DescriptorSet> forgotten;
  for (auto entry = sets_.begin(); entry != sets_.end();) {
    // The image may stand in any of the key's five places, as target, depth, destination or
    // source.
    if (std::ranges::find(entry->first, &image) == entry->first.end()) {
      ++entry;
      continue;
    }
    // Recorded commands may still use these sets, so they are moved out and retired together
    // rather than destroyed with their entries.
    forgotten.push_back(std::move(entry->second));
    entry = sets_.erase(entry);
  }
  if (!forgotten.empty()) context_.Retire(std::move(forgotten));
}

void EffectPasses::ReleaseAll() {
  // Sets go before the images they name, and at once, which is why the GPU must be idle. The
  // dummies stay for later effects.
  sets_.clear();
  scratch_.clear();
  scene_depth_.reset();
}

}  // namespace ps2gpu::vulkan
