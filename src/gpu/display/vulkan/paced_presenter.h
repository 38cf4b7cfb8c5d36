// Shows the GS renderer's pictures at their target times. Each is copied at once into one of four
// slots, so that the renderer can go on, and the pacing thread presents it when it is due.
//
// One thread at a time hands pictures in. The pacing mutex is never held together with QueueMutex.
#pragma once

#include <volk.h>

#include <array>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

#include "gpu/display/vulkan/images.h"
#include "gpu/display/vulkan/presenter.h"

namespace ps2gpu {

class PacedPresenter {
 public:
  static constexpr i32 kSkipped = -1;
  static constexpr i32 kFailed = -2;

  PacedPresenter(DisplayDevice& device, PresentState& state, Presenter& presenter)
      : device_(device), state_(state), presenter_(presenter) {}
  ~PacedPresenter() { Stop(); }

  void SetPresentCallback(PresentCallback callback);

  // Answers the slot, kSkipped or kFailed. Without a target time the slot is only reserved.
  i32 CopyToPacedSlot(VkImage image, u32 layout, Size size, std::optional<u64> target_ns);
  // Queues the reserved slot; any other is ignored.
  void QueueReserved(u32 slot, u64 target_ns);

  // Ends the pacing thread for good. Do not hold the present mutex.
  void Stop();

 private:
  struct Slot {
    CommandSlot copy;
    DeviceImage image;
  };

  struct Turn {
    u32 slot;
    u64 target_ns;
  };

  bool Rebuild(Size size);
  u32 TakeSlot();
  bool SubmitCopy(Slot& slot, SourceImage source, u32 layout);

  void PacedPresentThread();
  std::optional<Turn> WaitForPicture();
  std::optional<Turn> WaitUntilDue(Turn turn, bool holding_image);
  void Show(Turn turn, bool holding_image);
  void ShowNothing();

  DisplayDevice& device_;
  PresentState& state_;
  Presenter& presenter_;
  OwnedCommandPool command_pool_;
  std::array<Slot, 4> slots_;
  Size size_;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Turn> ready_;
  std::optional<u32> showing_;
  std::optional<u32> reserved_;
  PresentCallback on_present_;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace ps2gpu
