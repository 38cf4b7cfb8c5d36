/*
 * Gathers the strips of a channel shuffle into one run and draws it with a single compute dispatch
 * from a depth buffer into a colour target. A caller offers each strip to Extend; when that
 * refuses, the pending run has to be executed before Begin starts another. Execute works out which
 * pages of the target the run can reach, cuts them to the image and passes the strips' position,
 * width and period to the shader.
 */
#include "gpu/vulkan/memory/shuffler.h"

#include "base/bits.h"
#include "embedded/ShuffleComp.h"
#include "gpu/vulkan/failure.h"
#include "gpu/vulkan/recording/barriers.h"

namespace ps2gpu::vulkan {
namespace {

constexpr u32 kPsmCt32 = 0;
constexpr i64 kPageWidth = 64;
constexpr i64 kPageRows16 = 64;
constexpr i64 kPageRows32 = 32;

}  // namespace

Shuffler::Shuffler(Context& context, const Targets& targets)
    : context_(context),
      targets_(targets),
      program_(context.maker, embedded::ShuffleComp(),
               {context.bindings.storage_image.layout(), context.bindings.depth_sampler.layout()}) {
}

// The strip must equal the first one moved sideways, with all other fields the same. The second
// fixes the period and may not overlap the first; later ones must keep to it. After 8 to 16 and 24
// to 32 the period is 16, so the third must start at 40. A refusal leaves the run as it was.
bool Shuffler::Extend(const ShuffleOp& op) {
  if (!pending_) return false;
  Run& run = *pending_;
  const i32 distance = op.x0 - run.first.x0;
  ShuffleOp moved = run.first;
  moved.x0 += distance;
  moved.x1 += distance;
  if (op != moved) return false;
  if (run.count == 1 ? op.x0 < run.first.x1 : distance != run.count * run.period) return false;

  if (run.count == 1) run.period = distance;
  ++run.count;
  return true;
}

// The target's pixels that share a page with the drawn rectangle.
Rect Shuffler::PagesTouched(const Run& run) {
  // The strip's rows count 64 to a page, the target's 32, so rows are converted through whole
  // pages. A view 20 pages on in a target 10 pages wide lies 2 page rows down; strip rows 0 to 448
  // then cover page rows 2 to 9, which are target rows 64 to 288. Negative coordinates count as 0.
  const ShuffleOp& op = run.first;
  const i64 pages_down =
      op.view_fbp > op.dst_fbp ? (op.view_fbp - op.dst_fbp) / std::max(op.dst_fbw, 1u) : 0;
  const i64 first_row = pages_down + std::max(op.y0, 0) / kPageRows16;
  const i64 end_row = pages_down + (std::max(op.y1, 0) + kPageRows16 - 1) / kPageRows16;
  return Rect::Of(std::max(op.x0, 0) / kPageWidth * kPageWidth, first_row * kPageRows32,
                  ps2host::AlignUp<i64>(run.EndColumn(), kPageWidth), end_row * kPageRows32);
}

void Shuffler::Execute(const Run& run) {
  const ShuffleOp& op = run.first;
  GpuImage* target = targets_.FindTarget({op.dst_fbp, op.dst_fbw, kPsmCt32});
  GpuImage* depth = targets_.FindDepth({op.zbp, op.z_width, op.z_height});
  // Images are only looked up, never made, so without both of them the run ends here without a log
  // line.
  if (!target || !depth) return;
  const Rect area = PagesTouched(run).Intersection(target->Pixels());
  if (area.Empty()) return;
  const VkDescriptorSet target_set = context_.bindings.ComputeSet(*target);
  const VkDescriptorSet depth_set = context_.bindings.ComputeSet(*depth);
  if (!target_set || !depth_set) return ReportDropped("a shuffle", "descriptor set");

  const Params params{.dst_bp = op.dst_fbp * kBlocksPerPage,
                      .dst_bw = op.dst_fbw,
                      .dst_view = op.view_psm,
                      .view_bp = op.view_fbp * kBlocksPerPage,
                      .rx0 = area.x0,
                      .ry0 = area.y0,
                      .cols = area.Width(),
                      .rows = area.Height(),
                      .qx0 = op.x0,
                      .qy0 = op.y0,
                      .qx1 = run.EndColumn(),
                      .qy1 = op.y1,
                      .period = std::max(run.period, 1),
                      .run = op.x1 - op.x0,
                      .du = op.du,
                      .dv = op.dv,
                      .src_bp = op.src_tbp,
                      .src_bw = op.src_tbw,
                      .src_view = op.src_psm,
                      .img_bp = op.zbp * kBlocksPerPage,
                      .img_w = depth->width,
                      .img_h = depth->height,
                      .write16 = op.write_mask,
                      .ta0 = op.ta0,
                      .ta1 = op.ta1,
                      .flags = u32{op.aem} | u32{op.force_alpha} << 1,
                      .scale = target->scale};
  const VkCommandBuffer commands = context_.recorder.Commands();
  TransitionImage(commands, *depth, use::kSampledDepth);
  TransitionImage(commands, *target, use::kStorage);
  // The parameters stay in GS pixels, while the dispatch covers the target's texels: at scale 2, a
  // 64 by 32 area takes 128 by 64.
  const Rect texels = area.Scaled(target->scale);
  program_.Dispatch(commands, {target_set, depth_set}, params, texels.Width(), texels.Height());
  context_.recorder.MarkGpuZone(GpuZone::kSwizzle);
}

}  // namespace ps2gpu::vulkan
