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

 private:
  Maker maker_;
  std::function<void(u32 ms)> sleep_;
  bool threaded_;
  std::deque<u64> losses_;
};

// Every target is filled again from memory at its next use, the GPU's copy of memory is taken as
// out of date and the texture cache is emptied.
void ForgetGpuImages(GpuFrontEndState& fe);

}  // namespace ps2host
