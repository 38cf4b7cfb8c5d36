// Makes the renderer again after the GPU's device was lost, and forgets every GPU-side image, so
// that the game goes on drawing without noticing. Gives up when the device is lost too often or
// cannot be made again. GS consumer thread, at the frame end.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "runtime/gpu_frontend/front_end_state.h"

namespace ps2host {

class DeviceLossRecovery {
 public:
  // Makes a device and a renderer over it, or fills `reason`. The default asks the window's
  // display, or makes a Vulkan device of the front end's own.
  using Maker = std::function<std::unique_ptr<ps2gpu::GsRenderer>(GpuFrontEndState&, std::string&)>;

  DeviceLossRecovery();
  // `threaded` wraps the new renderer for the GPU command thread.
  DeviceLossRecovery(Maker maker, std::function<void(u32 ms)> sleep, bool threaded);

  // Does nothing while the device is not lost. Throws std::runtime_error when it gives up.
  void Check(GpuFrontEndState& fe, u64 frame, u64 now_ns);

  // From this frame on the device is taken as lost once, when 200 meshes have been uploaded;
  // 0 for never. The default is PS2HOST_GPU_LOSE_AT_FRAME.
  void LoseAtFrame(i64 frame) { lose_at_frame_ = frame; }
  static constexpr size_t kMeshesBeforeLoss = 200;

 private:
  Maker maker_;
  std::function<void(u32 ms)> sleep_;
  bool threaded_;
  std::deque<u64> losses_;
  i64 lose_at_frame_ = 0;
  bool lost_on_purpose_ = false;
};

// Every target is filled again from memory at its next use, the GPU's copy of memory is taken as
// out of date and the texture cache is emptied.
void ForgetGpuImages(GpuFrontEndState& fe);

}  // namespace ps2host
