/*
 * Carries each batch from GS state to recorded draws. Record gathers images, textures and vertex
 * streams in a Job, PassFor keeps the open pass or replaces it, and DrawSteps issues a draw for
 * each step of the plan that gets a pipeline. Work that cannot happen inside a pass, such as
 * copies and barriers, is done by PrepareImages between ending one pass and opening the next.
 * `bound_` mirrors the state of the open pass and starts afresh with each new one.
 */
#include "gpu/vulkan/draw/batch_recorder.h"

#include "base/bits.h"
#include "gpu/vulkan/draw/fragment_params.h"
#include "gpu/vulkan/failure.h"
#include "gpu/vulkan/recording/barriers.h"

namespace ps2gpu::vulkan {
namespace {

constexpr u32 kDepthRows = 512;

// Every pass has a depth buffer, for its stencil. Without a depth test it is the target's own.
DepthKey DepthKeyFor(const DrawState& state, const GpuImage& target) {
  // The height is capped, so a target 1024 rows high gets a depth buffer of 512. Record then
  // limits drawing to the area that both images have.
  if (state.zte) return {state.zbp, target.width, std::min(target.height, kDepthRows)};
  // The full height is kept here, so a draw without a depth test is not cut off at kDepthRows.
  return {state.fbp + DepthKey::kNoDepthTest, target.width, target.height};
}

Rect ScissorOf(const DrawState& s) {
  // The GS scissor includes its last pixel, while Rect ends one past it: 0 to 639 becomes 0 to
  // 640. The sum is made in 64 bits, so it cannot overflow.
  return Rect::Of(s.scissor_x0, s.scissor_y0, i64{s.scissor_x1} + 1, i64{s.scissor_y1} + 1);
}

// Textures from memory share one value instead of being told apart by address. A source target at
// address 0 and no texture both give 0, and `from_target` separates them.
DrawKey ProfileKey(const Batch& batch) {
  constexpr u32 kCachedTexture = 1 << 11;
  const DrawState& state = batch.state;
  const bool from_target = state.textured && state.from_target;
  return {.texture = from_target      ? state.src_fbp
                     : state.textured ? kCachedTexture
                                      : 0,
          .from_target = from_target,
          .shader_blend = batch.plan.shader_blend(),
          .psm = state.psm,
          .fbp = state.fbp};
}

// A batch is lost for want of one of two things; both share one limit of lines.
void ReportBatchDropped(const char* line) {
  static LogLimit limit(5);
  if (limit.Take()) ps2host::Log("%s", line);
}

// Adds one batch to the pass's record of what it touched, read and wrote. Depth writes by the
// draws themselves are added in DrawSteps, since they vary by step.
void NoteUse(DrawPass& pass, const Rect& scissor, const GpuImage* texture, PipelineStates states) {
  const StencilMode stencil{states.stencil};
  pass.touched = pass.touched.Union(scissor);
  // Never and always come first in the GS's order of depth tests, and neither needs the stored
  // depth.
  pass.depth_read |= states.depth_test && DepthTest{states.depth_compare} > DepthTest::kAlways;
  // Stencil lives in the depth image, so testing it counts as reading depth and marking it as
  // writing depth.
  pass.depth_read |= stencil == StencilMode::kTestAlpha;
  pass.depth_written |= stencil == StencilMode::kMark || stencil == StencilMode::kUnmark;
  // Compares with the last entry alone, so textures A, A, B, A are listed as A, B, A. A null
  // texture can be listed too.
  if (pass.description.secondary && (pass.sampled.empty() || pass.sampled.back() != texture)) {
    pass.sampled.push_back(texture);
  }
}

}  // namespace

BatchRecorder::BatchRecorder(Context& context, const Helpers& helpers)
    : context_(context), helpers_(helpers) {
  auto buffer = CreateUploadBuffer(context.gpu, sizeof(ClampRect));
  if (!buffer) throw SetupError("no GPU memory for the draws' constants");
  no_clamp_ = std::move(*buffer);
  // One default rectangle is enough, because a stride of 0 makes every vertex read this same
  // element.
  ps2host::StoreUnaligned(no_clamp_.mapped, ClampRect{});
}

void BatchRecorder::Record(const Batch& batch) {
  const DrawState& state = batch.state;
  // Stays set from the first batch that carries the flag, even if that batch is then dropped, and
  // changes the stencil mode of the batches after it.
  if (state.flags & draw_flags::kStencilMarker) stencil_marker_ = true;
  GpuImage* target = helpers_.targets.FindOrMakeTarget({state.fbp, state.fbw, state.psm},
                                                       state.width, state.height);
  // Without a target there is no depth either, so the one check below covers both.
  GpuImage* depth =
      target ? helpers_.targets.FindOrMakeDepth(DepthKeyFor(state, *target)) : nullptr;
  if (!depth) return;
  const Rect area = target->Texels().Intersection(depth->Texels());
  // GS pixels become texels first: at scale 2, columns 0 to 640 become 0 to 1280, and are then
  // clipped to the attachments.
  const Rect scissor = ScissorOf(state).Scaled(target->scale).Intersection(area);
  if (scissor.Empty()) return;

  // Comes before the choice of pass, because a copy of the target rules out multisampling and
  // forces a new pass.
  const std::optional<BatchTextures> textures = helpers_.textures.Resolve(batch, *target);
  if (!textures) return ReportBatchDropped("[ps2gpu] a batch was dropped: no descriptor set");
  Job job{batch, *target, *depth, *textures, area, scissor};
  job.multisampled =
      !state.date && !textures->copy && helpers_.multisampling.MsaaReady(*target, *depth);
  // A failed upload drops the batch here, before PassFor could end the open pass for nothing.
  if (!batch.mesh && !UploadVertices(job)) return;
  DrawPass* pass = PassFor(job);
  if (!pass) return;

  const bool from_target = state.textured && state.from_target;
  const DebugLabel label(
      pass->commands,
      "batch: FBP %X PSM %X into %p; texture %s %X; DATE %d, shader blend %d, copy %d", state.fbp,
      state.psm, static_cast<void*>(VkImage{target->image}),
      from_target      ? "a target"
      : state.textured ? "memory"
                       : "none",
      from_target ? state.src_fbp : 0, state.date, batch.plan.shader_blend(),
      textures->copy != nullptr);
  // Needs the streams that UploadVertices filled in, as their second stride tells whether clamps
  // vary by vertex.
  const PipelineStates states = StatesOf(job);
  NoteUse(*pass, scissor, textures->texture.image, states);
  Bind(job);
  DrawSteps(job, *pass, states);
}

// Puts the vertices into the ring and chooses how they are bound. Clamps are left out at scale 1,
// even when the batch has them.
bool BatchRecorder::UploadVertices(Job& job) {
  const RingSpace vertices = context_.ring.Upload(std::as_bytes(job.batch.vertices), "a batch");
  if (!vertices) return false;
  if (job.batch.clamps.empty() || job.target.scale == 1) {
    // Bound from its start, one chunk of the ring serves all batches in it.
    job.streams = {{vertices.buffer, no_clamp_.buffer}, {0, 0}, {sizeof(GpuVertex), 0}};
    // Data that lies 100 vertices into the buffer gives first_vertex 100 with a binding offset of
    // 0, so the next batch from that buffer needs no new binding. The offset has to be a multiple
    // of the vertex size.
    job.first_vertex = static_cast<u32>(vertices.offset / sizeof(GpuVertex));
    return true;
  }
  const RingSpace clamps = context_.ring.Upload(std::as_bytes(job.batch.clamps), "a batch");
  // One first_vertex would apply to both streams, whose offsets are unrelated, so each binding
  // carries its own offset and first_vertex stays 0.
  job.streams = {{vertices.buffer, clamps.buffer},
                 {vertices.offset, clamps.offset},
                 {sizeof(GpuVertex), sizeof(ClampRect)}};
  return static_cast<bool>(clamps);
}

// Returns the open pass if the batch can join it, or else a new one. Null means that none could be
// opened, and Record gives the batch up.
DrawPass* BatchRecorder::PassFor(const Job& job) {
  Recorder& recorder = context_.recorder;
  if (DrawPass* open = recorder.open_pass()) {
    const std::optional<PassEnd> reason = ReasonToEnd(*open, job);
    if (!reason) return open;
    recorder.EndPass(*reason);
  }
  // Must stand between the end of the old pass and the opening of the new one, as it records
  // copies and layout changes.
  PrepareImages(job);
  DrawPass* pass = recorder.OpenPass({.colour = &job.target,
                                      .depth = &job.depth,
                                      .area = job.area,
                                      .multisampled = job.multisampled});
  if (pass) {
    // What was bound in an earlier pass may not hold in this one, so the cached state is dropped
    // and each value is recorded again on first use.
    bound_ = {pass->commands, helpers_.pipelines.layout()};
    SetViewport(pass->commands, job.target);
  }
  return pass;
}

// Gives the first reason found, or nothing if the batch needs no work from PrepareImages, which is
// skipped when the pass stays open. Something new that needs preparing must therefore have a check
// here too.
std::optional<PassEnd> BatchRecorder::ReasonToEnd(const DrawPass& pass, const Job& job) const {
  const PassDescription& open = pass.description;
  const GpuImage* texture = job.textures.texture.image;
  if (job.batch.state.date) return PassEnd::kAlphaTest;
  if (job.textures.copy) return PassEnd::kOwnCopy;
  // A change of layout takes a barrier, which has to wait until the pass has ended.
  if (texture && texture->last_use.layout != use::kSampled.layout) return PassEnd::kSource;
  if (open.colour != &job.target) return PassEnd::kTarget;
  if (open.depth != &job.depth || open.multisampled != job.multisampled) return PassEnd::kDepth;
  return std::nullopt;
}

void BatchRecorder::PrepareImages(const Job& job) {
  const DrawState& state = job.batch.state;
  const BatchTextures& textures = job.textures;
  if (state.date) {
    if (const VkDescriptorSet set = helpers_.textures.NearestSet(job.target)) {
      // Leaves its result in the stencil of the depth image, where the draws find it through
      // kTestAlpha. It reads the target, so it precedes the move to attachment use below.
      helpers_.date.MarkPassingPixels(job.target, set, job.depth, job.scissor, state.datm);
    } else {
      ReportDropped("a destination alpha test", "descriptor set");
    }
  }
  if (textures.copy) {
    GetGpuWorkCounters().feedback_copies.Add();
    // The copy may itself be the batch's texture. If it is not, blending is what it was made for.
    if (textures.texture.image != textures.copy) GetGpuWorkCounters().blend_only_copies.Add();
    helpers_.textures.CopyTarget(job.target, *textures.copy, job.batch.copy_region);
  }

  const VkCommandBuffer commands = context_.recorder.Commands();
  // Follows the copy, because the texture may be the very image just written.
  if (textures.texture.image) TransitionImage(commands, *textures.texture.image, use::kSampled);
  if (job.multisampled) {
    helpers_.multisampling.PrepareAttachments(job.target, job.depth, job.area);
  } else {
    TransitionImage(commands, job.target, use::kColourAttachment);
    TransitionImage(commands, job.depth, use::kDepthAttachment);
  }
}

// A destination alpha test takes the stencil for itself, so such a batch neither marks nor
// unmarks. `depth_write` is left for DrawSteps to fill in.
PipelineStates BatchRecorder::StatesOf(const Job& job) {
  const DrawState& state = job.batch.state;
  StencilMode stencil = StencilMode::kOff;
  if (state.date) {
    stencil = StencilMode::kTestAlpha;
  } else if (stencil_marker_) {
    stencil = state.flags & draw_flags::kShine ? StencilMode::kMark : StencilMode::kUnmark;
  }
  return {.depth_test = state.zte,
          .depth_compare = static_cast<u32>(state.ztst),
          .stencil = static_cast<u32>(stencil),
          .range_per_vertex = job.streams.strides[1] != 0};
}

// Sets what stays the same through all steps of the batch. The mesh binding is not cached, so
// doing it here avoids repeating it for each step.
void BatchRecorder::Bind(const Job& job) {
  bound_.BindSet(kTextureSet, job.textures.texture_set);
  bound_.BindSet(kClutSet, helpers_.memory.clut_set());
  bound_.BindSet(kSecondImageSet, job.textures.second_set);
  bound_.SetScissorRect(job.scissor);
  bound_.Push(VertexParams{static_cast<float>(job.target.width),
                           static_cast<float>(job.target.height),
                           job.multisampled || job.target.scale > 1 ? 0.5f : 0.0f});
  if (job.batch.mesh) bound_.BindMesh(*job.batch.mesh);
}

void BatchRecorder::DrawSteps(const Job& job, DrawPass& pass, PipelineStates states) {
  const Batch& batch = job.batch;
  FragmentParams params =
      DescribeBatch(batch.state, context_.support, job.textures, job.target.scale);
  for (const DrawStep& step : batch.plan) {
    // Updates the shared `params` in place. The key's feature mask is derived from them, so it has
    // to come afterwards.
    DescribeStep(step, params);
    PipelineKey key = step.key;
    // The ubershader turns nothing off, so steps that differ only in their features can share a
    // pipeline.
    key.features_off = context_.options.ubershader ? 0 : ~FeaturesUsed(params);
    key.vertex_kind = static_cast<u32>(batch.mesh ? batch.mesh->kind : VertexKind::kGs);
    key.multisampled = job.multisampled;
    // Set before the lookup, since a baked pipeline is chosen by these states as well.
    states.depth_write = step.depth_write;
    const VkPipeline pipeline = StatesInPipelines ? helpers_.pipelines.GetBakedPipeline(key, states)
                                                  : helpers_.pipelines.GetPipeline(key);
    if (!pipeline) {
      ReportBatchDropped("[ps2gpu] a batch was dropped: no pipeline");
      // Skips this step alone; the remaining steps still look for their pipelines.
      continue;
    }

    // Noted once the pipeline is known, so a skipped step does not count as a depth write.
    pass.depth_written |= step.depth_write;
    bound_.BindPipeline(pipeline);
    if (!batch.mesh) bound_.BindStreams(job.streams);
    bound_.SetDepthAndStencil(states);
    bound_.Push(params);
    GetGpuWorkCounters().draws.Add();
    // Without the draw itself, the binding, counting and profiling still take place.
    if (!context_.options.no_draw) Issue(job, pass.commands);
    context_.gpu.ProfileMark(GpuZone::kDraws, ProfileKey(batch), pass.commands);
  }
}

void BatchRecorder::Issue(const Job& job, VkCommandBuffer commands) const {
  if (job.batch.mesh) {
    // The first index is 0 because BindMesh has already applied the mesh's offset to the index
    // buffer.
    vkCmdDrawIndexed(commands, job.batch.mesh->index_count, 1, 0, 0, 0);
  } else {
    vkCmdDraw(commands, static_cast<u32>(job.batch.vertices.size()), 1, job.first_vertex, 0);
  }
}

}  // namespace ps2gpu::vulkan
