/*
 * Implements the GS renderer on Vulkan by passing each call to the part that owns the work, while
 * keeping the order in which the calls were made. Draws collect in a batcher and shuffles in a
 * shuffler, and a call that depends on their results or changes their inputs has them recorded
 * first. Lookups of targets and depth buffers do this themselves, so operations built on them need
 * no flush of their own. A frame ends with a submission and upkeep of the replacements and the
 * cache. Changes of scale, upscaled region or sample count wait for the GPU, because they destroy
 * or rebuild what it may be using.
 */
#include "gpu/vulkan/vulkan_gs_renderer.h"

#include <bit>

#include "gpu/vulkan/failure.h"
#include "gpu/vulkan/memory/depth_mapping.h"
#include "gpu/vulkan/memory/read_back.h"
#include "gpu/vulkan/renderer_parts.h"

namespace ps2gpu {
namespace {

using namespace vulkan;

constexpr Rect kEverything = {0, 0, Rect::kFar, Rect::kFar};

// The end row is added up in 64 bits, so a large count cannot wrap round to a small row. First row
// 8 with 16 rows and columns 0 to 64 gives the rectangle from (0, 8) to (64, 24).
Rect RowsAndColumns(u32 first_row, u32 row_count, u32 first_column, u32 end_column) {
  return Rect::Of(first_column, first_row, end_column, i64{first_row} + row_count);
}

// Hands each operation to the part that does it. Draws and shuffles are held back to be merged, so
// every operation that could see or change what they touch flushes them first.
class VulkanGsRenderer final : public GsRenderer, private RendererParts {
 public:
  using RendererParts::RendererParts;

  u32 GetScale() const override { return targets.rule().scale; }
  u32 ScaleFor(u32 base, u32 width) const override { return targets.rule().ScaleFor(base, width); }

  void SetScale(u32 factor) override {
    // Clamped before the comparison, so a request beyond the limits that ends at the present scale
    // does not throw away the targets.
    factor = ScaleRule::ClampScale(factor);
    if (factor != GetScale()) DropAllTargets({factor, targets.rule().region});
  }

  void SetUpscaledRegion(u32 first_base, u32 end_base, u32 fbw) override {
    const UpscaledRegion region{first_base, end_base, fbw};
    if (region != targets.rule().region) DropAllTargets({GetScale(), region});
  }

  // Capabilities.

  bool BlockCompression() override { return context.gpu.capabilities().block_compression; }
  bool HasNativeMeshes() const override { return pipelines->shaders().HasMeshes(); }
  bool HasMeshPipelines() const override { return pipelines->shaders().HasEnhancedMeshes(); }
  bool CanDrawMesh(const DrawState& state) const override { return meshes->CanDrawMesh(state); }
  bool HasGpuMipmaps() const override { return decoder->HasGpuMipmaps(); }
  bool HasGpuUpscaler() const override { return decoder->HasGpuUpscaler(); }
  bool HasShuffle() const override { return shuffler != nullptr; }
  bool HasLocalCopy() const override { return memory->HasLocalCopy(); }
  bool HasEffects() const override { return effects != nullptr; }
  u64 TextureBudget() const override { return vulkan::TextureBudget(context.gpu); }

  // Textures.

  void UploadTexture(u64 key, const u32* rgba, u32 width, u32 height) override {
    Flush();
    textures.UploadTexture(key, rgba, width, height);
  }

  void DecodeTexture(u64 key, const TextureDecode& decode) override {
    Flush();
    decoder->DecodeTexture(key, decode);
  }

  void DropTexture(u64 key) override {
    // An unknown key returns before the flush, so that it does not break up a batch. An entry that
    // has only a replacement key counts as known.
    if (!textures.Contains(key)) return;
    Flush();
    textures.DropTexture(key);
  }

  bool UploadReplacement(u64 key, ReplacementFormat format, u32 width, u32 height, u32 levels,
                         const void* data, size_t bytes) override {
    Flush();
    return replacements.UploadReplacement(key, format, width, height, levels,
                                          {static_cast<const std::byte*>(data), bytes});
  }

  // Does not flush, since the lookup may come from any thread and the held draws belong to the
  // renderer's.
  bool HasReplacement(u64 key) override { return replacements.HasReplacement(key); }

  void UseReplacement(u64 texture_key, u64 replacement_key) override {
    // The draws held so far were issued with the texture's former image or replacement, and must
    // be recorded before it changes.
    Flush();
    textures.UseReplacement(texture_key, replacement_key);
  }

  void LinkReplacement(u64 key, u64 other_key) override {
    replacements.LinkReplacement(key, other_key);
  }

  // Draws.

  void Draw(const DrawState& state, const DrawVertex* vertices, size_t count) override {
    DrawRun(state, vertices, count, 1);
  }

  void DrawSameState(const DrawState& state, const DrawVertex* vertices, size_t count) override {
    DrawRun(state, vertices, count, 1);
  }

  // Runs only the pending shuffle, not the held draws, as those may still merge with the new ones.
  // The shuffle came first and may have changed what these draws read or cover.
  void DrawRun(const DrawState& state, const DrawVertex* vertices, size_t per_draw,
               size_t draws) override {
    if (shuffler) shuffler->RunPendingShuffle();
    batcher->DrawRun(state, vertices, per_draw, draws);
  }

  // A shuffle that continues the pending one is merged into it and nothing is recorded yet.
  // Otherwise everything held goes first and this one becomes the pending shuffle. Without a
  // shuffler the call does nothing, which HasShuffle tells the caller beforehand.
  void Shuffle(const ShuffleOp& op) override {
    if (!shuffler || shuffler->Extend(op)) return;
    Flush();
    shuffler->Begin(op);
  }

  void RunEffect(const EffectRequest& request) override {
    if (!effects) return;
    Flush();
    effects->RunEffect(request);
  }

  // DrawRun runs a pending shuffle before it adds draws, and Shuffle flushes the draws before it
  // begins a new one. The two kinds therefore do not wait together, and their order here cannot
  // swap them.
  void Flush() override {
    if (shuffler) shuffler->RunPendingShuffle();
    batcher->Flush();
  }

  void EndFrame() override {
    Flush();
    // Sample counts change only here, after the flush, when no held draw still expects the old
    // count.
    if (const auto samples = multisampling.TakeRequestedSamples()) ChangeSamples(*samples);
    context.recorder.Submit();
    replacements.EndFrame();
    context.cache.SaveIfDue();
  }

  // Native meshes.

  void UploadMesh(u64 key, const MeshVertex* vertices, size_t vertex_count, const u32* indices,
                  size_t index_count) override {
    // Needs no flush, because mesh draws are recorded at once and are never among the held ones.
    meshes->UploadMesh(key, {vertices, vertex_count}, {indices, index_count});
  }

  void DropMesh(u64 key) override { meshes->DropMesh(key); }

  void DrawMesh(const DrawState& state, u64 key, const float* parameters) override {
    // The caller's array must hold kSmallMeshBlockFloats floats, as no length comes with it.
    DrawMeshParams(state, key, {MeshKind::kRoom, parameters, kSmallMeshBlockFloats});
  }

  void DrawMeshParams(const DrawState& state, u64 key, const MeshParams& params) override {
    Flush();
    if (const std::optional<MeshDraw> draw = meshes->PrepareDraw(key, params)) {
      // The mesh is passed by pointer to a local that lives until the end of this block. When
      // PrepareDraw has nothing to give, the draw is left out, though the flush has happened.
      batch_recorder->Record({.state = state, .plan = {state, context.support}, .mesh = &*draw});
    }
  }

  // GS local memory.

  void MemoryWrite(u32 first_block, u32 end_block, const void* data) override {
    Flush();
    memory->MemoryWrite(first_block, end_block, data);
  }

  bool MemoryRead(u32 first_block, u32 end_block, void* out) override {
    Flush();
    return memory->MemoryRead(first_block, end_block, out);
  }

  void PatchMemory(const MemoryPatch* patches, u64 count) override {
    Flush();
    memory->PatchMemory({patches, count});
  }

  void LocalCopy(const LocalCopyOp& op) override {
    Flush();
    memory->LocalCopy(op);
  }

  void LoadClut(const ClutLoad& load) override {
    Flush();
    memory->LoadClut(load);
  }

  void UploadClut(const void* clut, u32 mask) override {
    // Checked before the flush, so a load that selects none of the low 16 bits costs no batch. A
    // mask of 0x10000 ends here, for example.
    if ((mask & 0xFFFF) == 0) return;
    Flush();
    memory->UploadClut(clut, mask);
  }

  // Targets and depth buffers.

  bool HasTarget(u32 fbp, u32 fbw, u32 psm) override { return Target({fbp, fbw, psm}) != nullptr; }

  void WriteTarget(u32 fbp, u32 fbw, u32 psm, const u32* rgba, u32 width, u32 height) override {
    Flush();
    targets.WriteTarget({fbp, fbw, psm}, rgba, width, height);
  }

  void WriteDepth(u32 zbp, u32 width, u32 height, const u32* z) override {
    Flush();
    targets.WriteDepth({zbp, width, height}, z);
  }

  // Width and height serve as the end of the area, not as its extent: first row 32 with height 224
  // writes rows 32 to 223. False means that there is no such target and that memory was left
  // alone.
  bool TargetToMemory(u32 fbp, u32 fbw, u32 psm, u32 width, u32 height, u32 first_row,
                      u32 first_column) override {
    GpuImage* target = Target({fbp, fbw, psm});
    if (!target) return false;
    swizzler->ToMemory(*target, {fbp, fbw, psm}, Rect::Of(first_column, first_row, width, height));
    return true;
  }

  // Width and height only help to find the depth buffer here, and the area ends at end_column and
  // end_row. The key leaves out the buffer width and format, so these go to the swizzler
  // separately.
  bool DepthToMemory(u32 zbp, u32 width, u32 height, u32 zbw, u32 zpsm, u32 end_column, u32 end_row,
                     u32 first_row, u32 first_column) override {
    GpuImage* depth = Depth({zbp, width, height});
    if (!depth) return false;
    swizzler->ToMemory(*depth, {zbp, zbw, zpsm},
                       Rect::Of(first_column, first_row, end_column, end_row));
    return true;
  }

  // Applies to later reloads of targets that already exist. Depth reloads do not look at it.
  void SetReloadMode(bool keep_detail) override { keep_detail_ = keep_detail; }

  void ReloadTarget(u32 fbp, u32 fbw, u32 psm, u32 width, u32 height) override {
    ReloadTargetPart({fbp, fbw, psm}, width, height, kEverything);
  }

  void ReloadTargetRows(u32 fbp, u32 fbw, u32 psm, u32 width, u32 height, u32 first_row,
                        u32 row_count, u32 first_column, u32 end_column) override {
    ReloadTargetPart({fbp, fbw, psm}, width, height,
                     RowsAndColumns(first_row, row_count, first_column, end_column));
  }

  void ReloadDepth(u32 zbp, u32 width, u32 height, u32 zbw, u32 zpsm) override {
    ReloadDepthRows(zbp, width, height, zbw, zpsm, 0, height);
  }

  void ReloadDepthRows(u32 zbp, u32 width, u32 height, u32 zbw, u32 zpsm, u32 first_row,
                       u32 row_count) override {
    const DepthKey key{zbp, width, height};
    // Must be asked before FindOrMakeDepth, after which the buffer exists either way. A new one
    // has no contents outside the requested rows, so it is loaded whole.
    const Rect part = Depth(key) ? RowsAndColumns(first_row, row_count, 0, width) : kEverything;
    if (GpuImage* depth = targets.FindOrMakeDepth(key)) {
      swizzler->ReloadDepth(*depth, {zbp, zbw, zpsm}, part);
    }
  }

  // Read-backs.

  bool ReadDepth(u32 zbp, u32 width, u32 height, std::vector<u32>& z) override {
    GpuImage* depth = Depth({zbp, width, height});
    // Steps by the scale, which gives one value for each GS pixel. The words that arrive are the
    // bits of floats, and the loop below turns them into GS depth values in place.
    if (!depth || !ReadImage(context, *depth, depth->scale, "a depth read-back", z)) return false;
    for (u32& value : z) value = ZOfDepth(std::bit_cast<float>(value));
    return true;
  }

  bool ReadTexture(u64 key, std::vector<u32>& rgba, i32& width, i32& height) override {
    Flush();
    // This is the texture's own image, at its full size when upscaled, even while a replacement is
    // drawn in its place.
    GpuImage* image = textures.Find(key);
    return image && Read(*image, 1, "a texture read-back", rgba, width, height);
  }

  bool ReadTarget(u32 fbp, u32 fbw, u32 psm, std::vector<u32>& rgba, i32& width,
                  i32& height) override {
    GpuImage* target = Target({fbp, fbw, psm});
    return target && Read(*target, target->scale, "a target read-back", rgba, width, height);
  }

  bool ReadTargetFull(u32 fbp, u32 fbw, u32 psm, std::vector<u32>& rgba, i32& width,
                      i32& height) override {
    // A step of 1 keeps every pixel of a scaled target, where ReadTarget takes one for each GS
    // pixel.
    GpuImage* target = Target({fbp, fbw, psm});
    return target && Read(*target, 1, "a target read-back", rgba, width, height);
  }

  bool DisplayTarget(u32 fbp, u32 fbw, u32 psm, VkImage& image, u32& layout, u32& width,
                     u32& height) override {
    const GpuImage* target = Target({fbp, fbw, psm});
    if (!target) return false;
    // The frame is ended first so that the drawing is submitted before the image is shown. The
    // layout is read afterwards, because the work recorded in ending the frame can still change
    // the image's last use.
    EndFrame();
    image = target->image;
    layout = target->last_use.layout;
    width = target->Extent().width;
    height = target->Extent().height;
    return true;
  }

 private:
  // The image with everything recorded that was drawn so far; null when there is none.
  GpuImage* Target(const TargetKey& key) {
    Flush();
    return targets.FindTarget(key);
  }

  GpuImage* Depth(const DepthKey& key) {
    Flush();
    return targets.FindDepth(key);
  }

  // A new target is filled whole, and has no detail to keep.
  void ReloadTargetPart(const TargetKey& key, u32 width, u32 height, const Rect& part) {
    // Has to come before FindOrMakeTarget, which would make the answer true in any case. Target
    // also flushes, so held draws land before the reload overwrites them.
    const bool existed = Target(key) != nullptr;
    if (GpuImage* target = targets.FindOrMakeTarget(key, width, height)) {
      swizzler->ReloadTarget(*target, {key.fbp, key.fbw, key.psm}, existed ? part : kEverything,
                             existed && keep_detail_);
    }
  }

  bool Read(GpuImage& image, u32 step, const char* reason, std::vector<u32>& rgba, i32& width,
            i32& height) {
    if (!ReadImage(context, image, step, reason, rgba)) return false;
    // Reports the size of what was read, not of the image: 2560 pixels with a step of 4 give a
    // width of 640.
    width = static_cast<i32>(image.Extent().width / step);
    height = static_cast<i32>(image.Extent().height / step);
    return true;
  }

  // Held draws still refer to the old targets and are recorded first. Then the GPU must become
  // idle, because the images are destroyed directly instead of being retired. Copies and effect
  // resources go too, and are made again under the new rule when needed.
  void DropAllTargets(const ScaleRule& new_rule) {
    Flush();
    context.recorder.WaitUntilIdle();
    for (std::unique_ptr<GpuImage>& image : targets.DropAll(new_rule)) {
      DestroyImage(std::move(image));
    }
    draw_textures->DropCopies();
    if (effects) effects->ReleaseAll();
  }

  // At once, so the GPU must be done with it: first what names the image, then the image itself.
  void DestroyImage(std::unique_ptr<GpuImage> image) {
    // The framebuffers, companions and views are looked up by the image, so it must still exist
    // during these calls. It is destroyed when the parameter goes out of scope.
    context.passes.ForgetFramebuffers(*image);
    multisampling.ForgetImage(*image);
    if (effects) effects->ForgetView(*image);
  }

  // Expects the caller to have flushed. Companions of the old sample count are dropped while the
  // GPU is idle, and the pipelines then take the count that multisampling holds, so that both
  // agree.
  void ChangeSamples(u32 samples) {
    context.recorder.WaitUntilIdle();
    targets.DropCompanions();
    multisampling.SetSamples(samples);
    pipelines->SetSamples(multisampling.samples());
  }

  bool keep_detail_ = false;
};

}  // namespace

// A failed setup throws SetupError from one of the parts, which becomes a null result with its
// text in error, if that is given. Other exceptions pass through to the caller.
std::unique_ptr<GsRenderer> CreateVulkanGsRenderer(Gpu& gpu, std::string* error,
                                                   const RendererOptions& options) {
  // Leaves before the cast below, which is valid only for a Vulkan GPU.
  if (gpu.Kind() == GpuKind::kD3D11) return CreateD3D11GsRenderer(gpu, error);
  try {
    return std::make_unique<VulkanGsRenderer>(static_cast<VulkanGpu&>(gpu), options);
  } catch (const SetupError& failure) {
    if (error) *error = failure.what();
    return nullptr;
  }
}

std::unique_ptr<GsRenderer> CreateD3D11GsRenderer(Gpu&, std::string* error) {
  if (error) *error = "no Direct3D 11 GS renderer in this build";
  return nullptr;
}

}  // namespace ps2gpu
