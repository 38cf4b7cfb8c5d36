// The display for machines without Vulkan. It shows CPU pictures and movies; the GS renderer does
// not run on Direct3D 11, so there are no GPU images to show.

#include "gpu/display/win32/windows_api.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>
#include <utility>

#include "base/clock.h"
#include "base/log.h"
#include "gpu/display/displays.h"
#include "gpu/display/hdr_request.h"
#include "gpu/display/sdl/sdl_window_display.h"
#include "gpu/display/win32/d3d11_passes.h"
#include "gpu/display/win32/d3d11_swapchain.h"

namespace ps2gpu {
namespace {

constexpr u32 kPacedSlots = 4;

// Two mutexes split the work: one guards the drawing, the other the queued target and its
// callback, so PresentQueued does not wait for a present in progress.
class D3D11Display final : public SdlWindowDisplay {
 public:
  bool Open(const char* title, Size size, std::string& error) {
    if (!CreateD3D11Device(gpu_, &error) || !CreateWindow(title, size, 0, error)) return false;
    if (!native_handle()) {
      error = "no window handle";
      return false;
    }
    description_ = gpu_.description;
    // Made here and not in the constructor because it needs the window's handle. The methods that
    // present rely on Open having succeeded.
    swapchain_.emplace(gpu_, static_cast<HWND>(native_handle()));
    if (compositor_.Create()) {
      ps2host::Log(
          "[display] Direct3D 11 on %s%s", description_.c_str(),
          swapchain_->tearing_allowed() ? " (tearing allowed: VRR, unsynced presents)" : "");
      if (EnsureSwapchain(hdr_.Get())) return true;
    }
    // Reached when either the compositor or the first swapchain failed; both leave their reason in
    // `gpu_`.
    error = gpu_.error;
    return false;
  }

  bool PresentPicture(const u32* pixels, u32 width, u32 height) override {
    const Size size = Size::Of(width, height);
    if (size.empty()) return open();
    std::lock_guard lock(present_mutex_);
    if (!picture_.Prepare(gpu_, DXGI_FORMAT_B8G8R8A8_UNORM, size)) return false;
    // The row pitch in bytes, four per pixel: a 640 pixel row takes 2,560.
    picture_.Upload(gpu_, pixels, 4 * width);
    return PresentTexture(picture_);
  }

  bool PresentImage(VkImage_T*, u32, u32, u32) override { return open(); }

  // Nothing is drawn, so each queued picture counts as dropped when the next one comes.
  void PresentQueued(u32 slot, u64 target_ns) override {
    if (slot >= kPacedSlots) return;
    std::unique_lock lock(queued_mutex_);
    // Stores the new target and takes out the old one in a single step. The first call finds none
    // and reports nothing; after targets 100 and then 200, the second call reports 100 as dropped.
    const std::optional<u64> earlier_ns = std::exchange(queued_target_ns_, target_ns);
    const PresentCallback on_present = on_present_;
    // The callback is copied and then called without the lock, so it may itself call
    // SetPresentCallback or PresentQueued without deadlock.
    lock.unlock();
    if (earlier_ns && on_present) on_present(*earlier_ns, 0, true);
  }

  void SetPresentCallback(PresentCallback callback) override {
    std::lock_guard lock(queued_mutex_);
    on_present_ = std::move(callback);
  }

  PresentIntervals PresentStats() override { return statistics_.TakeIntervals(); }
  void SetVsync(bool on) override { vsync_ = on; }
  bool IsVsync() const override { return vsync_; }
  // Presents that allow tearing serve a variable-refresh screen as they are.
  void SetVrr(bool on) override { vrr_ = on; }
  bool IsVrr() const override { return vrr_; }

  void SetHdr(const HdrSettings& settings) override {
    // Switching on or off needs nothing here, because PresentTexture hands the current settings to
    // EnsureSwapchain each time. Changed levels are sent at once if HDR is showing.
    if (hdr_.Set(settings) != HdrRequest::Change::kLevels || !hdr_active_) return;
    std::lock_guard lock(present_mutex_);
    swapchain_->SetHdrMetadata(hdr_.Get());
  }
  HdrSettings GetHdr() const override { return hdr_.Get(); }
  bool HdrActive() const override { return hdr_active_; }
  bool HdrAvailable() const override { return hdr_available_; }

  Gpu* GetGpu() override { return &gpu_; }

 private:
  bool PresentVideoFrame(const VideoFrame& frame, bool nearest) override {
    std::lock_guard lock(present_mutex_);
    const D3D11Texture* rgba = video_.Convert(frame, nearest);
    return rgba && PresentTexture(*rgba);
  }

  bool EnsureSwapchain(const HdrSettings& hdr) {
    const Size size = PixelSize();
    // A window without area is raised to 1 by 1. The exchange reads and clears the flag in one
    // step before the work, so a resize that arrives meanwhile is seen at the next present.
    const bool ready = swapchain_->EnsureSwapchain(
        {std::max(size.width, 1), std::max(size.height, 1)}, size_changed_.exchange(false), hdr);
    hdr_active_ = swapchain_->encoding() != OutputEncoding::kStandard;
    // Availability is learned by trying: a request for HDR that ends in a standard encoding means
    // no. While HDR is off, the last answer stands.
    if (hdr.on) hdr_available_ = hdr_active_.load();
    return ready;
  }

  bool PresentTexture(const D3D11Texture& texture) {
    // A minimized window skips the drawing and still counts as success.
    if (!open() || IsMinimized()) return open();
    // One copy serves both the swapchain and the compositor, so a SetHdr in between cannot make
    // them disagree within a frame.
    const HdrSettings hdr = hdr_.Get();
    if (!EnsureSwapchain(hdr)) return false;
    // Waits before composing, so the layers are laid out as late as possible, and for the size
    // that EnsureSwapchain has just settled.
    swapchain_->WaitForRoom();
    compositor_.Compose(swapchain_->target(), swapchain_->encoding(), hdr, texture,
                        layers_.LayOut(swapchain_->size()));
    if (!swapchain_->Present(vsync_, IsFullscreen())) return false;
    statistics_.CountPresent(ps2host::MonotonicNanoseconds(), true);
    return open();
  }

  std::mutex present_mutex_;  // For the device's context and everything down to `picture_`.
  // Declared before the swapchain, compositor and converter, which refer to it, and so destroyed
  // after them.
  D3D11Gpu gpu_;
  std::optional<D3D11Swapchain> swapchain_;
  D3D11Compositor compositor_{gpu_};
  D3D11VideoConverter video_{gpu_};
  D3D11Texture picture_;

  std::atomic<bool> vsync_{false};
  std::atomic<bool> vrr_{false};
  HdrRequest hdr_;
  std::atomic<bool> hdr_active_{false};
  std::atomic<bool> hdr_available_{false};

  std::mutex queued_mutex_;
  std::optional<u64> queued_target_ns_;
  PresentCallback on_present_;
};

}  // namespace

std::unique_ptr<Display> CreateD3D11Display(const char* title, u32 width, u32 height,
                                            std::string* error) {
  return OpenDisplay<D3D11Display>(title, width, height, error);
}

}  // namespace ps2gpu
