/*
 * Watches for a lost GPU device at the frame end and replaces the device and renderer in place.
 * Check drops the old renderer, asks the maker for a new one with growing pauses, then restores
 * the scale, calls ForgetGpuImages and sends the meshes again. The loss flag kept by ps2gpu drives
 * it all, so a failed attempt must leave that flag set. Too many recent losses, or no success in
 * the allowed attempts, end in an exception.
 */
#include "runtime/gpu_frontend/device_loss.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "base/clock.h"
#include "gpu/display/threaded_gs_renderer.h"
#include "gpu/display/window/window.h"
#include "gpu/vulkan/device/vulkan_gpu.h"
#include "gpu/vulkan/vulkan_gs_renderer.h"

namespace ps2host {
namespace {

constexpr u64 kLossWindowNs = 60'000'000'000;
constexpr size_t kMostLosses = 5;
constexpr int kAttempts = 3;

// With a window the display recreates its device and keeps owning it; without one the front end
// owns the device in fe.device. On failure the result is null.
std::unique_ptr<ps2gpu::GsRenderer> MakeAgain(GpuFrontEndState& fe, std::string& reason) {
  ps2gpu::Gpu* gpu = nullptr;
  if (ps2gpu::Display* display = CurrentDisplay()) {
    if (!display->RecreateDevice()) {
      reason = "the window's device";
      return nullptr;
    }
    gpu = display->GetGpu();
    if (!gpu) return nullptr;
  } else {
    // The old device goes first and the flag is cleared before the new one is created, so that a
    // loss during creation is not mistaken for the old one.
    fe.device.reset();
    ps2gpu::ClearDeviceLost();
    fe.device = std::unique_ptr<ps2gpu::Gpu>(ps2gpu::CreateVulkanGpu(&reason));
    if (!fe.device) {
      ps2gpu::MarkDeviceLost();
      return nullptr;
    }
    gpu = fe.device.get();
  }
  std::unique_ptr<ps2gpu::GsRenderer> renderer = ps2gpu::CreateVulkanGsRenderer(*gpu, &reason);
  // The device exists but has no renderer over it, so it is marked as lost again.
  if (!renderer) ps2gpu::MarkDeviceLost();
  return renderer;
}

}  // namespace

DeviceLossRecovery::DeviceLossRecovery()
    : DeviceLossRecovery(
          MakeAgain, [](u32 ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); },
          ps2gpu::GpuThreadWanted()) {
  if (const char* frame = std::getenv("PS2HOST_GPU_LOSE_AT_FRAME"); frame && *frame)
    lose_at_frame_ = std::strtoll(frame, nullptr, 10);
}

// Takes the maker and the pause from outside, so recovery can run without a real device or real
// waiting.
DeviceLossRecovery::DeviceLossRecovery(Maker maker, std::function<void(u32 ms)> sleep,
                                       bool threaded)
    : maker_(std::move(maker)), sleep_(std::move(sleep)), threaded_(threaded) {}

// Target entries stay in the table with their keys and sizes; just their contents are declared
// stale, so the next use loads them from memory.
void ForgetGpuImages(GpuFrontEndState& fe) {
  for (auto& [key, target] : fe.targets.all()) {
    target.dirty = false;
    target.needs_reload = true;
    target.reason = gpu_frontend::ReloadReason::kNew;
    target.stale_pages.set();
    target.drawn_pages.reset();
    target.last_rect_valid = false;
    target.stale_first_row = 0;
    target.stale_end_row = gpu_frontend::kNoBlock;
    target.dirty_start = gpu_frontend::kNoBlock;
    target.dirty_end = 0;
    target.overlap_generation = 0;
  }
  fe.targets.remembered = nullptr;
  fe.blocks.Reset();
  // Must follow Reset: it declares the CPU's copy of each block the newer one, as the GPU's copy
  // died with the device.
  fe.blocks.state.fill(gpu_frontend::BlockState::kCpuNewer);
  fe.textures.Clear();
  fe.last_draw.Clear();
  fe.written_depth.clear();
  fe.shadow.drawn.clear();
  fe.drawn_frames.clear();
  // These values are meant to match no real registers, so CpuTexture decodes and uploads again at
  // its next use.
  fe.cpu_texture_registers = {~0ull, 0, 0, 0};
  ++fe.counters.generation;
  fe.NewMemoryGeneration();
}

void DeviceLossRecovery::Check(GpuFrontEndState& fe, u64 frame, u64 now_ns) {
  // A test's loss, once enough meshes exist for it to show that they come back.
  if (lose_at_frame_ > 0 && static_cast<i64>(frame) >= lose_at_frame_ && !lost_on_purpose_ &&
      fe.meshes.uploaded() >= kMeshesBeforeLoss) {
    lost_on_purpose_ = true;
    ps2gpu::MarkDeviceLost();
  }
  if (!ps2gpu::IsDeviceLost()) return;
  const u64 started = MonotonicNanoseconds();
  // The scale lives in the renderer, so it is read before the renderer is destroyed and set on the
  // new one later.
  const u32 scale = fe.renderer ? fe.gpu().GetScale() : 1;
  std::fprintf(stderr, "[gpu] frame %llu: the GPU's device lost - the renderer made again\n",
               static_cast<unsigned long long>(frame));
  // Nothing of the old device may still run when the new one is made.
  fe.renderer.reset();

  // Losses older than a minute drop out. Losses at 0, 10, 20, 30 and 40 seconds make five, and the
  // fifth gives up without another attempt.
  losses_.push_back(now_ns);
  while (!losses_.empty() && now_ns - losses_.front() > kLossWindowNs) losses_.pop_front();
  std::string reason;
  std::unique_ptr<ps2gpu::GsRenderer> renderer;
  if (losses_.size() >= kMostLosses) {
    reason = "lost five times within a minute";
  } else {
    for (int attempt = 0; attempt < kAttempts && !renderer; ++attempt) {
      if (attempt > 0) {
        std::fprintf(stderr, "[gpu] the device not made again (%s): tried again\n", reason.c_str());
        // The pause doubles: 1000 ms before the second attempt and 2000 ms before the third.
        sleep_(500u << attempt);
      }
      renderer = maker_(fe, reason);
    }
  }
  if (!renderer) {
    std::fprintf(stderr, "[gpu] the renderer could not be made again (%s): the game cannot draw\n",
                 reason.c_str());
    std::fflush(stderr);
    throw std::runtime_error("the GPU's device was lost and could not be made again");
  }
  // Wrapped only after the plain renderer exists, so the makers need not know about the command
  // thread.
  if (threaded_) renderer = ps2gpu::CreateThreadedGsRenderer(std::move(renderer));
  fe.renderer = std::move(renderer);
  fe.gpu().SetScale(scale);
  ForgetGpuImages(fe);
  // The mesh store outlives the renderer, so its meshes can be uploaded again without the game
  // sending them.
  const size_t sent = fe.meshes.SendAllAgain(fe.gpu());
  fe.frame_pending = false;
  // A picture queued on the old device's display slots is gone with them.
  fe.queued_presentation = -1;
  std::fprintf(stderr, "[gpu] the renderer made again in %.0f ms (%zu meshes sent again)\n",
               static_cast<double>(MonotonicNanoseconds() - started) / 1e6, sent);
}

}  // namespace ps2host
