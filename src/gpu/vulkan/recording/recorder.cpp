/*
 * Keeps a frame's primary command buffer outside any pass whenever other work asks for it, by
 * ending the open pass first or, for independent work, by relying on a deferred pass not yet being
 * in the primary. OpenPass fills the single pass slot and EndPass empties it. Between the two, the
 * fields of DrawPass collect what the draws did, and ExecuteDeferred uses them to narrow the area
 * and the depth operations before it runs the secondary buffer. A failed submission marks the
 * device as lost.
 */
#include "gpu/vulkan/recording/recorder.h"

#include <algorithm>
#include <cstdarg>

#include "base/text.h"
#include "gpu/vulkan/failure.h"

namespace ps2gpu::vulkan {

Recorder::Recorder(VulkanGpu& gpu, RenderPasses& passes, bool defer_passes)
    : gpu_(gpu), passes_(passes), defer_passes_(defer_passes) {
  if (defer_passes) {
    Require(CreateCommandPool(gpu.device(), gpu.queue_family(), secondary_pool_),
            "vkCreateCommandPool");
  }
  // The hook captures this object, so the destructor has to clear it before the members go.
  gpu.SetPassEndHook([this](VkCommandBuffer) { EndPassHook(); });
}

Recorder::~Recorder() { gpu_.SetPassEndHook(nullptr); }

VkCommandBuffer Recorder::Commands() {
  EndPassHook();
  return gpu_.BeginRecording();
}

VkCommandBuffer Recorder::CommandsBesidePass() {
  // Without a pass, or with one begun directly in the primary buffer, there is nothing to record
  // beside, so this falls back to ending the pass.
  if (!pass_ || !defer_passes_) return Commands();
  GetGpuWorkCounters().work_beside_passes.Add();
  return gpu_.BeginRecording();
}

bool Recorder::DeferredPassSamples(const GpuImage& image) const {
  return pass_ && std::ranges::find(pass_->sampled, &image) != pass_->sampled.end();
}

DrawPass* Recorder::OpenPass(const PassDescription& description) {
  // BeginRecording comes first because NextSecondary reads the slot and frame count of the frame
  // being recorded.
  DrawPass pass{.description = description, .commands = gpu_.BeginRecording()};
  if (defer_passes_) {
    pass.description.secondary = true;
    pass.commands = BeginSecondary();
    if (!pass.commands) {
      ReportDropped("a pass", "command buffer");
      return nullptr;
    }
  } else if (!passes_.BeginPass(pass.commands, description)) {
    return nullptr;
  }
  GetGpuWorkCounters().passes.Add();
  pass_ = std::move(pass);
  // The pointer leads into pass_ and is good only until EndPass resets it.
  return &*pass_;
}

void Recorder::EndPass(PassEnd reason) {
  if (!pass_) return;
  GetGpuWorkCounters().PassesEndedBy(reason).Add();
  if (defer_passes_) {
    ExecuteDeferred(*pass_);
  } else {
    passes_.FinishPass(pass_->commands);
  }
  pass_.reset();
}

// The secondary buffer is ended even when nothing was touched, but then no pass is begun in the
// primary.
void Recorder::ExecuteDeferred(DrawPass& pass) {
  vkEndCommandBuffer(pass.commands);
  if (pass.touched.Empty()) return;

  GpuWorkCounters& counters = GetGpuWorkCounters();
  PassDescription& description = pass.description;
  // The asked area is counted before it is overwritten: 640x448 asked with 64x32 touched adds
  // 286720 and 2048.
  counters.total_area.Add(description.area.Area());
  counters.area_drawn.Add(pass.touched.Area());
  description.area = pass.touched;
  // Store op none leaves the depth and stencil in memory as they were, which is right only if no
  // draw wrote them.
  if (!pass.depth_written && StoreOpNoneUsable) {
    description.ops.depth_stencil_store = VK_ATTACHMENT_STORE_OP_NONE;
    counters.depth_not_stored.Add();
    // Skipping the load leaves the contents undefined during the pass, so it is nested here: with
    // a real store those undefined values would overwrite the image.
    if (!pass.depth_read && LoadStoreOpNone) {
      description.ops.depth_load = description.ops.stencil_load = VK_ATTACHMENT_LOAD_OP_NONE_EXT;
      counters.depth_not_loaded.Add();
    }
  }

  const VkCommandBuffer primary = gpu_.BeginRecording();
  if (!passes_.BeginPass(primary, description)) return;
  vkCmdExecuteCommands(primary, 1, &pass.commands);
  passes_.FinishPass(primary);
}

VkCommandBuffer Recorder::NextSecondary() {
  // The first request of a frame starts again at the slot's first buffer. With three buffers in
  // the slot, the frame's fourth request allocates another, which later frames in that slot reuse.
  if (std::exchange(secondaries_frame_, gpu_.frames_begun()) != gpu_.frames_begun()) {
    secondaries_used_ = 0;
  }
  std::vector<VkCommandBuffer>& buffers = secondaries_[gpu_.slot()];
  if (secondaries_used_ == buffers.size()) {
    const VkCommandBufferAllocateInfo info{.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO,
                                           .commandPool = secondary_pool_,
                                           .level = VK_COMMAND_BUFFER_LEVEL_SECONDARY,
                                           .commandBufferCount = 1};
    VkCommandBuffer buffer = VK_NULL_HANDLE;
    if (vkAllocateCommandBuffers(gpu_.device(), &info, &buffer) != VK_SUCCESS) return nullptr;
    buffers.push_back(buffer);
  }
  return buffers[secondaries_used_++];
}

VkCommandBuffer Recorder::BeginSecondary() {
  const VkCommandBuffer buffer = NextSecondary();
  if (!buffer) return nullptr;
  // These formats must match the pass that later executes the buffer: one colour attachment,
  // depth-stencil and a single sample. They are chained in only when there is no render pass
  // object to inherit from.
  const VkCommandBufferInheritanceRenderingInfo formats{
      .sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_INHERITANCE_RENDERING_INFO,
      .colorAttachmentCount = 1,
      .pColorAttachmentFormats = &kColourFormat,
      .depthAttachmentFormat = kDepthFormat,
      .stencilAttachmentFormat = kDepthFormat,
      .rasterizationSamples = VK_SAMPLE_COUNT_1_BIT};
  const VkRenderPass render_pass = passes_.Compatible(true);
  const VkCommandBufferInheritanceInfo inheritance{
      .sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_INHERITANCE_INFO,
      .pNext = render_pass ? nullptr : &formats,
      .renderPass = render_pass};
  const VkCommandBufferBeginInfo info{.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO,
                                      .flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT |
                                               VK_COMMAND_BUFFER_USAGE_RENDER_PASS_CONTINUE_BIT,
                                      .pInheritanceInfo = &inheritance};
  return vkBeginCommandBuffer(buffer, &info) == VK_SUCCESS ? buffer : nullptr;
}

void Recorder::Submit() {
  if (!gpu_.SubmitFrame()) MarkDeviceLost();
}

bool Recorder::SubmitAndWait(const char* reason) {
  if (!gpu_.SubmitAndWait(reason)) MarkDeviceLost();
  // Also false when the device was lost earlier, even if this wait succeeded.
  return !IsDeviceLost();
}

void Recorder::WaitUntilIdle() {
  SubmitAndWait("other");
  WaitDeviceIdle(gpu_.device());
}

DebugLabel::DebugLabel(VkCommandBuffer commands, const char* format, ...) : commands_(commands) {
  if (!VulkanDebugLabels) return;
  std::va_list arguments;
  va_start(arguments, format);
  const std::string name = ps2host::FormatList(format, arguments);
  va_end(arguments);
  const VkDebugUtilsLabelEXT label{.sType = VK_STRUCTURE_TYPE_DEBUG_UTILS_LABEL_EXT,
                                   .pLabelName = name.c_str()};
  vkCmdBeginDebugUtilsLabelEXT(commands, &label);
}

DebugLabel::~DebugLabel() {
  // Tests the same switch as the constructor, so that each label begun is ended.
  if (VulkanDebugLabels) vkCmdEndDebugUtilsLabelEXT(commands_);
}

}  // namespace ps2gpu::vulkan
