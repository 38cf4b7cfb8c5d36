/*
 * Decouples the renderer from the screen with a queue of copied pictures. CopyToPacedSlot takes a
 * slot, submits the copy and puts the slot in ready_, or holds it in reserved_ until QueueReserved
 * gives it a time. The pacing thread peeks at the front picture, acquires a swapchain image, waits
 * for the target and only then takes a picture out, since the queue may have changed meanwhile.
 * mutex_ guards the queue, showing_ and reserved_, which together tell the slots in use.
 */
#include "gpu/display/vulkan/paced_presenter.h"

#include <algorithm>
#include <chrono>

#include "base/clock.h"
#include "base/log.h"
#include "platform/scheduling.h"

namespace ps2gpu {
namespace {

using ps2host::kNsPerUs;
using ps2host::MonotonicNanoseconds;

constexpr u64 kLongestHoldNs = 50'000 * kNsPerUs;
constexpr u64 kAsGoodAsDueNs = 500 * kNsPerUs;
constexpr std::chrono::milliseconds kPatienceWithoutPicture{250};
constexpr int kBlackScreensLogged = 5;

// Timers wake late by up to this much, so with processors to spare the rest is spun.
constexpr u64 kSpinNs = 700 * kNsPerUs;
constexpr u64 kShortestSleepNs = 1'500 * kNsPerUs;

// With 3 ms to go and spinning allowed, this sleeps until 0.7 ms before the deadline and spins the
// rest. With 1 ms to go, less than kShortestSleepNs, it spins all the way. A deadline already past
// returns at once when spinning.
void WaitUntilNs(u64 deadline_ns) {
  if (!ps2host::ShouldSpin())
    return ps2host::HighResolutionWaitUntil(static_cast<i64>(deadline_ns));
  if (MonotonicNanoseconds() + kShortestSleepNs < deadline_ns) {
    ps2host::HighResolutionWaitUntil(static_cast<i64>(deadline_ns - kSpinNs));
  }
  while (MonotonicNanoseconds() < deadline_ns) platform::YieldThisThread();
}

}  // namespace

void PacedPresenter::SetPresentCallback(PresentCallback callback) {
  std::lock_guard lock(mutex_);
  on_present_ = std::move(callback);
}

void PacedPresenter::Stop() {
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex, so that the pacing thread cannot miss the notification between its
    // check and its wait. The timed hold in WaitUntilNs is not woken and runs out first, after 50
    // ms at most.
    stop_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

// --- The caller's side ---

i32 PacedPresenter::CopyToPacedSlot(VkImage image, u32 layout, Size size,
                                    std::optional<u64> target_ns) {
  const auto failure = [] { return IsDeviceLost() ? kSkipped : kFailed; };
  if (!state_.window_open()) return kFailed;
  if (!image || size.empty() || IsDeviceLost()) return kSkipped;
  if (size != size_ && !Rebuild(size)) return failure();

  const u32 slot = TakeSlot();
  // The slot is out of the queue, but the GPU may still be running its previous copy, whose
  // command buffer is about to be recorded again.
  if (slots_[slot].copy.Wait("a paced picture's copy") != VK_SUCCESS) return kSkipped;
  if (!SubmitCopy(slots_[slot], {image, size}, layout)) return failure();

  std::lock_guard lock(mutex_);
  if (target_ns) {
    ready_.push_back({slot, *target_ns});
    changed_.notify_all();
  } else {
    // Keeps TakeSlot away from the slot until it is queued. A later reservation replaces this one,
    // and a rebuild clears it.
    reserved_ = slot;
  }
  return static_cast<i32>(slot);
}

void PacedPresenter::QueueReserved(u32 slot, u64 target_ns) {
  std::lock_guard lock(mutex_);
  if (reserved_ != slot) return;
  reserved_.reset();
  ready_.push_back({slot, target_ns});
  changed_.notify_all();
}

bool PacedPresenter::Rebuild(Size size) {
  {
    std::unique_lock lock(mutex_);
    // Emptied before the wait, so that the pacing thread finds no further picture to take. Once
    // showing_ is clear too, it no longer reads the slots, and they can be destroyed when the GPU
    // is idle.
    ready_.clear();
    reserved_.reset();
    changed_.wait(lock, [&] { return !showing_; });
  }
  WaitDeviceIdle(device_);
  // Stays empty if a step below fails. As CopyToPacedSlot turns empty sizes away, the next picture
  // then differs from size_ and tries the rebuild again.
  size_ = {};
  slots_ = {};

  const auto create = [&](Slot& slot) {
    return slot.image.Create(device_, {"vkCreateImage (paced)", "vkAllocateMemory (paced)"},
                             VK_FORMAT_B8G8R8A8_UNORM, size,
                             VK_IMAGE_USAGE_TRANSFER_SRC_BIT | VK_IMAGE_USAGE_TRANSFER_DST_BIT) &&
           slot.copy.Create(device_, command_pool_, "vkAllocateCommandBuffers (paced)",
                            "vkCreateFence (paced)");
  };
  if (!device_.CheckVk(CreateCommandPool(device_, device_.handles().queue_family, command_pool_),
                       "vkCreateCommandPool") ||
      !std::ranges::all_of(slots_, create)) {
    return false;
  }
  size_ = size;
  if (!thread_.joinable()) thread_ = std::thread(&PacedPresenter::PacedPresentThread, this);
  return true;
}

// A free slot or, when there is none, that of the oldest waiting picture, which is dropped.
u32 PacedPresenter::TakeSlot() {
  std::lock_guard lock(mutex_);
  for (u32 slot = 0; slot < slots_.size(); ++slot) {
    const bool queued = std::ranges::count(ready_, slot, &Turn::slot) != 0;
    if (!queued && showing_ != slot && reserved_ != slot) return slot;
  }
  // The queue cannot be empty here: of the four slots at most one is showing and one reserved,
  // which leaves at least two waiting.
  const Turn oldest = ready_.front();
  ready_.pop_front();
  // Runs with mutex_ held, so the callback must not call back into a method that locks it. The
  // shown time is 0 for a dropped picture.
  if (on_present_) on_present_(oldest.target_ns, 0, true);
  return oldest.slot;
}

bool PacedPresenter::SubmitCopy(Slot& slot, SourceImage source, u32 layout) {
  const VkCommandBuffer commands = slot.copy.commands();
  BeginCommands(commands);
  {
    const BorrowedImage borrowed(commands, source.image, layout);
    CopyPicture(commands, source, slot.image, image_use::kCopyFrom);
  }
  vkEndCommandBuffer(commands);
  std::lock_guard lock(QueueMutex);
  return device_.CheckVk(slot.copy.Submit(device_.handles().queue), "vkQueueSubmit (paced)");
}

// --- The pacing thread ---

void PacedPresenter::PacedPresentThread() {
  platform::SetThisThreadPriority(platform::ThreadPriority::kTimeCritical);
  while (const std::optional<Turn> next = WaitForPicture()) {
    // The image is acquired before the wait, so that the present can follow the target closely.
    std::lock_guard present(state_.present_mutex);
    // Without an image the turn is still waited for and taken, so that the queue keeps moving at
    // its usual pace.
    const bool holding_image =
        presenter_.BeginPresent(Presenter::Waits::kPatient) == Presenter::Begun::kRecording;
    if (const std::optional<Turn> due = WaitUntilDue(*next, holding_image)) {
      Show(*due, holding_image);
    } else if (holding_image) {
      ShowNothing();
    }
  }
}

// Nothing when the thread is to stop.
std::optional<PacedPresenter::Turn> PacedPresenter::WaitForPicture() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return stop_ || !ready_.empty(); });
  // Only a copy: the picture stays in the queue, where TakeSlot may still drop it in favour of a
  // newer one.
  return stop_ ? std::nullopt : std::optional(ready_.front());
}

// Takes the picture whose turn it is after the wait: meanwhile the queue may have dropped the one
// that was waited for, or been emptied.
std::optional<PacedPresenter::Turn> PacedPresenter::WaitUntilDue(Turn turn, bool holding_image) {
  while (true) {
    // The cap also limits how early a picture may come. One due in 80 ms is shown after 50 ms if
    // it is still at the front, because waited_for does not look at the time.
    WaitUntilNs(std::min(MonotonicNanoseconds() + kLongestHoldNs, turn.target_ns));
    std::unique_lock lock(mutex_);
    if (holding_image) {
      changed_.wait_for(lock, kPatienceWithoutPicture, [&] { return stop_ || !ready_.empty(); });
    }
    if (stop_ || ready_.empty()) return std::nullopt;

    const bool waited_for = ready_.front().slot == turn.slot;
    turn = ready_.front();
    // A picture that moved up to the front goes out now if it is due within 0.5 ms. One due in 3
    // ms starts another round with its own target.
    if (waited_for || turn.target_ns <= MonotonicNanoseconds() + kAsGoodAsDueNs) {
      ready_.pop_front();
      // Set under the same lock as the pop, so that TakeSlot never sees the slot as free in
      // between.
      showing_ = turn.slot;
      return turn;
    }
  }
}

void PacedPresenter::Show(Turn turn, bool holding_image) {
  if (holding_image) {
    const DeviceImage& image = slots_[turn.slot].image;
    presenter_.Compose({image, image.size()});
    presenter_.SubmitAndPresent();
  }
  const u64 shown_ns = MonotonicNanoseconds();

  std::unique_lock lock(mutex_);
  // Copied under the lock and called after it is released, so that this callback may use the
  // presenter's locking methods.
  const PresentCallback on_present = on_present_;
  showing_.reset();
  changed_.notify_all();
  lock.unlock();
  if (holding_image && on_present) on_present(turn.target_ns, shown_ns, false);
}

// An acquired image has to go somewhere.
void PacedPresenter::ShowNothing() {
  // The lock lasts to the end of this statement only. It must be gone before SubmitAndPresent,
  // which takes QueueMutex.
  if (std::lock_guard lock(mutex_); stop_) return presenter_.AbandonPresent();
  static int black_screens = 0;
  if (black_screens++ < kBlackScreensLogged) {
    ps2host::Log("[display] a picture's turn with none to show: the screen black once");
  }
  presenter_.ComposeBlack();
  presenter_.SubmitAndPresent();
}

}  // namespace ps2gpu
