/*
 * Carries one picture at a time through a ring of slots to the swapchain. BeginPresent remakes the
 * swapchain if size_changed asks for it, waits for the next slot's earlier work, acquires an image
 * and opens the command buffer; Compose or ComposeBlack records into it, and SubmitAndPresent
 * sends it off. AbandonPresent ends a present without showing it. Trouble with the swapchain is
 * mostly not handled on the spot: size_changed is set, and the next BeginPresent builds another
 * one.
 */
#include "gpu/display/vulkan/presenter.h"

#include <algorithm>
#include <utility>

#include "base/clock.h"
#include "base/log.h"
#include "base/switches.h"

namespace ps2gpu {
namespace {

using ps2host::kNsPerMs;
using ps2host::Log;
using ps2host::MonotonicNanoseconds;

// Applies to each wait by itself: a bounded present may spend 25 ms on its slot and another 25 ms
// on the acquire.
constexpr u64 kBoundedWaitNs = 25 * kNsPerMs;
constexpr u64 kPatientWaitNs = 15 * ps2host::kNsPerSecond;
constexpr int kUnshownWorthALine = 30;
constexpr double kHitchMs = 25;

}  // namespace

// PS2HOST_PRESENT_WAIT_LOG: names the steps of BeginPresent that took long.
class Presenter::WaitLog {
 public:
  explicit WaitLog(Waits waits) : bounded_(waits == Waits::kBounded) {}

  void LogPresentWait(const char* what) {
    static const bool wanted = ps2host::SwitchOn("PS2HOST_PRESENT_WAIT_LOG");
    if (!wanted) return;
    const u64 now_ns = MonotonicNanoseconds();
    // The exchange restarts the clock, so that each line gives the time since the previous step
    // and not since BeginPresent began.
    const double ms = static_cast<double>(now_ns - std::exchange(start_ns_, now_ns)) / kNsPerMs;
    if (ms > 100) Log("[present] %s: %.0f ms%s", what, ms, bounded_ ? " (bounded)" : "");
  }

 private:
  const bool bounded_;
  u64 start_ns_ = MonotonicNanoseconds();
};

Presenter::Presenter(DisplayDevice& device, PresentState& state, SwapchainExtensions extensions)
    : device_(device), state_(state), compositor_(device), swapchain_(device, state, extensions) {}

bool Presenter::Create() {
  const auto create_slot = [&](Slot& slot) {
    return slot.work.Create(device_, command_pool_, "vkAllocateCommandBuffers", "vkCreateFence") &&
           CreateAcquireSemaphore(slot) &&
           device_.CheckVk(CreateFence(device_, false, slot.acquired_fence), "vkCreateFence");
  };
  return device_.CheckVk(CreateCommandPool(device_, device_.handles().queue_family, command_pool_),
                         "vkCreateCommandPool") &&
         std::ranges::all_of(slots_, create_slot) && swapchain_.CreateSwapchain();
}

// Serves Create and also Acquire, which replaces a semaphore that GiveBackImage has thrown away.
bool Presenter::CreateAcquireSemaphore(Slot& slot) {
  const VkSemaphoreCreateInfo info{.sType = VK_STRUCTURE_TYPE_SEMAPHORE_CREATE_INFO};
  return device_.CheckVk(slot.acquired.Create(device_, vkCreateSemaphore, info),
                         "vkCreateSemaphore");
}

void Presenter::StartLatencyWaiter(const LatencyCallback& callback) {
  if (callback && !latency_waiter_) latency_waiter_.emplace(device_, callback);
}

Presenter::Begun Presenter::BeginPresent(Waits waits) {
  if (!state_.window_open()) return Begun::kFailed;
  if (IsDeviceLost()) return Begun::kSkipped;

  WaitLog log(waits);
  // CreateSwapchain also succeeds for a window without a size, but leaves size_changed set, so
  // that each later present tries again until there is something to show.
  if (state_.size_changed && !swapchain_.CreateSwapchain()) return Begun::kFailed;
  if (!swapchain_.ready()) return Begun::kSkipped;
  log.LogPresentWait("swapchain made");

  // slot_ moves on only after the acquire has succeeded. A skipped present therefore tries the
  // same slot again, and slot_ names the one being recorded from here to the submission.
  const u32 next = (slot_ + 1) % kPresentSlots;
  const CommandSlot& work = slots_[next].work;
  const VkResult result =
      waits == Waits::kBounded ? work.WaitAtMost(kBoundedWaitNs) : work.Wait("a present's slot");
  log.LogPresentWait("the slot's last submission");
  if (result != VK_SUCCESS) return CountUnshownPicture("the slot's last present not done", result);

  if (const Begun begun = Acquire(next, waits, log); begun != Begun::kRecording) return begun;
  slot_ = next;
  BeginCommands(commands());
  if (unshown_ >= kUnshownWorthALine) Log("[display] pictures shown again (%d not)", unshown_);
  unshown_ = 0;
  return Begun::kRecording;
}

Presenter::Begun Presenter::Acquire(u32 index, Waits waits, WaitLog& log) {
  Slot& slot = slots_[index];
  if (!slot.acquired && !CreateAcquireSemaphore(slot)) return Begun::kFailed;
  // Vulkan demands an unsignalled fence for the acquire, and this one is still signalled from the
  // slot's last turn.
  vkResetFences(device_, 1, slot.acquired_fence.address());
  // The semaphore holds back the GPU's work in SubmitAndPresent, while the fence lets the CPU wait
  // further down.
  const VkResult result = vkAcquireNextImageKHR(
      device_, swapchain_.handle(), waits == Waits::kBounded ? kBoundedWaitNs : kPatientWaitNs,
      slot.acquired, slot.acquired_fence, &image_index_);
  log.LogPresentWait("vkAcquireNextImageKHR");

  if (result == VK_NOT_READY || result == VK_TIMEOUT) {
    return CountUnshownPicture("no image of the swapchain's", result);
  }
  // No image was acquired and the semaphore was not signalled, so the slot can be used again as it
  // is.
  if (result == VK_ERROR_OUT_OF_DATE_KHR) {
    state_.size_changed = true;
    return CountUnshownPicture("the swapchain out of date", result);
  }
  // The image is still shown, but the window's events may never tell what the driver saw: on X,
  // SDL gives a window the screen's size as soon as the window manager calls it fullscreen, which
  // may come before the window has that size, and the resize itself then tells nothing.
  if (result == VK_SUBOPTIMAL_KHR) {
    state_.size_changed = true;
  } else if (!device_.CheckVk(result, "vkAcquireNextImageKHR")) {
    return Begun::kFailed;
  }

  // The renderer shares the queue, and must not stand behind a submission that waits for the
  // screen.
  if (VulkanGpu::WaitIdle(device_, slot.acquired_fence, "the acquired image") != VK_SUCCESS) {
    return Begun::kSkipped;
  }
  log.LogPresentWait("the acquired image's fence");
  return Begun::kRecording;
}

Presenter::Begun Presenter::CountUnshownPicture(const char* why, VkResult result) {
  // Equality gives one line for each run of skipped pictures. After 45 in a row the log has this
  // line from the 30th and "45 not" from BeginPresent; a run of 29 leaves no trace.
  if (++unshown_ == kUnshownWorthALine) {
    Log("[display] 30 pictures not shown one after another: %s (result %d, %s, %ux%u)", why,
        static_cast<int>(result), PresentModeName(swapchain_.present_mode()),
        static_cast<u32>(swapchain_.size().width), static_cast<u32>(swapchain_.size().height));
  }
  return Begun::kSkipped;
}

bool Presenter::WaitForEarlierPresents() {
  return std::ranges::all_of(
      slots_, [](const Slot& slot) { return slot.work.Wait("an earlier present") == VK_SUCCESS; });
}

void Presenter::Compose(SourceImage source) {
  // Discarding the old contents spares the driver from keeping them, but the whole image has to be
  // written afterwards.
  Transition(commands(), target(), image_use::kDiscarded, image_use::kCopyTo);
  compositor_.Compose(commands(), source,
                      {.target = target(),
                       .encoding = swapchain_.encoding(),
                       .slot = slot_,
                       .layout = state_.layers.LayOut(swapchain_.size()),
                       .antialiasing = state_.antialiasing,
                       .hdr = state_.hdr.Get()});
}

void Presenter::ComposeBlack() {
  Transition(commands(), target(), image_use::kDiscarded, image_use::kCopyTo);
  ClearImage(commands(), target());
}

// Ends the recording that BeginPresent opened. True also covers a swapchain that is out of date or
// suboptimal, as the next present repairs that; false means that Vulkan failed.
bool Presenter::SubmitAndPresent() {
  Transition(commands(), target(), image_use::kCopyTo, image_use::kPresented);
  vkEndCommandBuffer(commands());

  Slot& slot = slots_[slot_];
  const VkQueue queue = device_.handles().queue;
  const VkSwapchainKHR swapchain = swapchain_.handle();
  // Only transfers wait for the acquired image. Earlier stages of the same commands may run before
  // it is free.
  const VkPipelineStageFlags first_use = VK_PIPELINE_STAGE_TRANSFER_BIT;
  // Belongs to the image and not to the slot. The slot's fence tells when drawing is done, not
  // when the present has finished waiting on this semaphore; that is known only once the same
  // image is acquired again.
  const VkSemaphore* drawn = swapchain_.image(image_index_).drawn.address();
  const VkSubmitInfo submit{.waitSemaphoreCount = 1,
                            .pWaitSemaphores = slot.acquired.address(),
                            .pWaitDstStageMask = &first_use,
                            .signalSemaphoreCount = 1,
                            .pSignalSemaphores = drawn};
  const VkPresentInfoKHR present{.sType = VK_STRUCTURE_TYPE_PRESENT_INFO_KHR,
                                 .waitSemaphoreCount = 1,
                                 .pWaitSemaphores = drawn,
                                 .swapchainCount = 1,
                                 .pSwapchains = &swapchain,
                                 .pImageIndices = &image_index_};

  std::unique_lock lock(QueueMutex);
  if (!device_.CheckVk(slot.work.Submit(queue, submit), "vkQueueSubmit")) {
    // Nothing will consume the acquire semaphore now, and the image was never handed to the
    // screen.
    GiveBackImage();
    return false;
  }
  const VkResult result = vkQueuePresentKHR(queue, &present);
  // Taken and cleared in one step, so that a marker goes with one present only; 0 means none.
  // Marking before QueueMutex is released puts the waiter's fence right behind this present, with
  // no renderer submission between them.
  const u64 marker = state_.latency_marker.exchange(0);
  if (marker != 0 && latency_waiter_) latency_waiter_->Mark(queue, marker);
  lock.unlock();

  CountPresent(result);
  if (result != VK_SUBOPTIMAL_KHR && result != VK_ERROR_OUT_OF_DATE_KHR) {
    return device_.CheckVk(result, "vkQueuePresentKHR");
  }
  state_.size_changed = true;
  return true;
}

void Presenter::CountPresent(VkResult result) {
  static const bool log_hitches = ps2host::SwitchPresent("PS2HOST_HITCH");
  // A suboptimal present still reached the screen; an out-of-date one did not and is counted as
  // not shown.
  const bool shown = result == VK_SUCCESS || result == VK_SUBOPTIMAL_KHR;
  const double ms = state_.statistics.CountPresent(MonotonicNanoseconds(), shown);
  if (log_hitches && ms > kHitchMs) Log("[hitch] present: %.1f ms since the last", ms);
}

// The commands are closed but never submitted, so the acquire semaphore stays signalled with
// nothing waiting on it.
void Presenter::AbandonPresent() {
  vkEndCommandBuffer(commands());
  GiveBackImage();
}

// Vulkan has no call for it: the image comes back only with a new swapchain, and the semaphore,
// signalled with nobody to wait for it, has to be replaced.
void Presenter::GiveBackImage() {
  // The semaphore may be destroyed because Acquire has already waited for the fence that is
  // signalled with it. Acquire creates another when this slot's turn comes again.
  slots_[slot_].acquired.Reset();
  state_.size_changed = true;
}

}  // namespace ps2gpu
