// The base of every display: the SDL window, its events and its input. It presents nothing, and
// gives neutral answers for whatever a presenting class leaves out. See Display for the threads.
#pragma once

#include <SDL3/SDL.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "gpu/display/display.h"
#include "gpu/display/layers.h"
#include "gpu/display/present_statistics.h"
#include "gpu/display/sdl/controllers.h"
#include "gpu/display/sdl/cursor.h"
#include "gpu/display/sdl/mouse.h"
#include "gpu/display/sdl/vblank_watch.h"

namespace ps2gpu {

// Settles the window, input, layers and statistics with final methods, and leaves presenting to a
// derived class through virtual methods whose defaults do nothing or report a feature as absent.
// OpenDisplay at the end builds the derived class, runs its Open, and calls FinishOpening only
// when that succeeded. What other threads ask of the window waits in requests_ for the polling
// thread, while key presses noted as flags stay set until a Take method collects them. Refresh
// timing comes from a VblankWatch that is held jointly with the watch thread.
class SdlWindowDisplay : public Display {
 public:
  ~SdlWindowDisplay() override;

  // The factory's last step. It cannot come earlier: SDL's renderer may replace the native window.
  void FinishOpening();

  // Final, so a presenting class supplies PresentVideoFrame instead and can count on a frame that
  // is complete.
  bool PresentVideo(const u8* y, u32 y_pitch, const u8* cb, const u8* cr, u32 chroma_pitch,
                    u32 width, u32 height, bool nearest) final;
  bool PresentImage(VkImage_T*, u32, u32, u32) override { return false; }
  // Drops the last argument and goes through the virtual PresentImage, so a class that overrides
  // only that one still shows paced frames, just without the pacing.
  bool PresentImagePaced(VkImage_T* image, u32 layout, u32 width, u32 height, u64) override {
    return PresentImage(image, layout, width, height);
  }
  i32 TryPresentImage(VkImage_T*, u32, u32, u32) override { return -1; }
  void PresentQueued(u32, u64) override {}
  bool RecreateDevice() override { return false; }
  PresentIntervals PresentStats() override { return {}; }
  double GetShownFps() const final { return statistics_.shown_per_second(); }

  void SetVrr(bool) override {}
  bool IsVrr() const override { return false; }
  void SetGpuBoost(bool) override {}
  bool BoostActive() const override { return false; }
  void SetAntialiasing(Antialiasing) override {}
  void SetHdr(const HdrSettings&) override {}
  HdrSettings GetHdr() const override { return {}; }
  bool HdrActive() const override { return false; }
  bool HdrAvailable() const override { return false; }
  void SetPresentCallback(PresentCallback) override {}
  void SetRefreshCallback(RefreshCallback) override {}
  void SetLatencyCallback(LatencyCallback) override {}
  void SetPacingTarget(u64) override {}
  std::string Describe() const final { return description_; }
  // Null unless the presenting class overrides it, so a caller has to check before using the
  // result.
  Gpu* GetGpu() override { return nullptr; }

  bool PollEvents() final;
  // Needs no lock: the pointer is set at construction and never reseated, and the rate behind it
  // is atomic.
  float RefreshRate() const final { return vblank_watch_->refresh_rate(); }
  bool VblankTiming(double* period_ns, u64* last_blank_ns) const final;
  i32 WindowWidth() const final { return PixelSize().width; }
  i32 WindowHeight() const final { return PixelSize().height; }
  float WindowAspect() const final;
  void ApplyFullscreen(bool on) final;
  void SetNativeRefresh(bool on) final;
  bool IsFullscreen() const final { return HasFlag(SDL_WINDOW_FULLSCREEN); }
  bool HasFocus() const final { return HasFlag(SDL_WINDOW_INPUT_FOCUS); }
  bool IsMinimized() const final { return HasFlag(SDL_WINDOW_MINIMIZED); }
  void SetTitle(std::string title) final;
  void PlaceWindow(i32 x, i32 y, i32 width, i32 height, bool borderless) final;
  bool UsableBounds(i32* x, i32* y, i32* width, i32* height) const final;
  void RaiseWindow() final;

  float SetAspect(float aspect) final { return layers_.ExchangeAspect(aspect); }
  void SetOverlayImage(std::vector<u32> pixels, i32 width, i32 height) final;
  void SetOverlayRightAligned(bool on) final;
  // The member pointer tells SetMenuFlag which field of the placement to change, so this setter
  // and the next share one path.
  bool SetOverlayCentered(bool on) final { return SetMenuFlag(&OverlayPlacement::centered, on); }
  bool SetOverlayAtEdge(bool on) final { return SetMenuFlag(&OverlayPlacement::at_edge, on); }
  void SetCenterImage(std::vector<u32> pixels, u32 width, u32 height) final;

  // Hands over the flag and clears it in one step: after two presses between calls, the first call
  // gives true and the second false. The flag is a plain bool, so this belongs on the polling
  // thread, as do the two methods below.
  bool TakeCaptureRequest() final { return std::exchange(capture_requested_, false); }
  bool TakeTabPress() final { return std::exchange(tab_pressed_, false); }
  bool TakeFpsToggle() final { return std::exchange(fps_toggled_, false); }
  bool KeyState(i32 sdl_scancode) const final;

  // Passes no id, whereas PadLayout asks the same Read for one particular controller.
  bool ReadPads(PadState* out) const final { return controllers_.Read(std::nullopt, *out); }
  bool PadLayout(u32 id, PadState* out) const final { return controllers_.Read(id, *out); }
  std::vector<ControllerInfo> ListControllers() const final { return controllers_.List(); }
  void RumbleAll(i32 large_motor, i32 small_motor) final;
  void RumblePad(u32 id, i32 large_motor, i32 small_motor) final;
  void SetTriggerEffectPads(std::vector<u32> ids) final;
  void SetTriggerEffects(const TriggerEffect& left, const TriggerEffect& right) final;
  void StopRumble() final { controllers_.StopRumble(); }

  bool TakeMouseInput(MouseInput* out) final;
  bool TakeMouseLook(MouseLook* out) final;
  // Only records the wish, in an atomic, so it may be called from any thread; the mode itself is
  // tracked separately in relative_mouse_, which belongs to the polling thread.
  void SetMouseCapture(bool on) final { mouse_capture_wanted_ = on; }
  void SetGamePointer(std::vector<u32> pixels, i32 width, i32 height, i32 hot_x, i32 hot_y) final;
  void UseGamePointer(bool on) final { cursor_.UseGamePointer(on); }
  void HidePointer(bool on) final { cursor_.Hide(on); }

 protected:
  bool CreateWindow(const char* title, Size size, SDL_WindowFlags flags, std::string& error);

  // PresentVideo, for a frame that is complete.
  virtual bool PresentVideoFrame(const VideoFrame& frame, bool nearest) = 0;

  SDL_Window* window() const { return window_; }
  // The HWND; null on other systems.
  void* native_handle() const;
  // Empty when it cannot be read.
  Size PixelSize() const;
  bool open() const { return !closed_; }

  std::string description_;
  // Set when the swapchain no longer suits the window; the presenting class clears it.
  std::atomic<bool> size_changed_{false};
  WindowLayers layers_;
  PresentStatistics statistics_;

 private:
  struct Placement {
    Rect rect;
    bool borderless;
  };

  // What any thread has asked of the window, for the polling thread to do.
  struct Requests {
    // An empty optional means that nothing was asked, which keeps a request for an empty title
    // distinct from no request.
    std::optional<std::string> title;
    std::optional<Placement> placement;
    bool raise = false;
  };

  // Asks SDL at each call and keeps no copy, so the answer cannot lag behind the window's own
  // state.
  bool HasFlag(SDL_WindowFlags flag) const { return (SDL_GetWindowFlags(window_) & flag) != 0; }
  bool SetMenuFlag(bool OverlayPlacement::* flag, bool on);
  void CarryOutRequests();
  void Place(const Placement& placement);
  void ReadScreenProperties();
  void HandleEvent(const SDL_Event& event);
  void HandleKey(const SDL_KeyboardEvent& key);
  void MovePointer(float x, float y);
  void UpdateCursor();

  SDL_InitFlags subsystems_ = 0;
  SDL_Window* window_ = nullptr;
  std::atomic<bool> closed_{false};
  std::atomic<bool> mouse_capture_wanted_{false};

  // Mutable so that a const method such as UsableBounds can lock it.
  mutable std::mutex mutex_;  // For the next two.
  Requests requests_;
  Rect usable_bounds_;

  // The polling thread's.
  u64 polls_ = 0;
  bool relative_mouse_ = false;
  bool native_refresh_ = false;
  bool capture_requested_ = false;
  bool tab_pressed_ = false;
  bool fps_toggled_ = false;

  Controllers controllers_;
  Mouse mouse_;
  Cursor cursor_;
  // Shared because the watch thread may outlive the display: its own reference keeps the object
  // alive, and the stop flag inside stays readable, after this one is gone.
  const std::shared_ptr<VblankWatch> vblank_watch_ = std::make_shared<VblankWatch>();
};

// The body of a display's factory. D::Open does what may fail.
template <typename D>
std::unique_ptr<Display> OpenDisplay(const char* title, u32 width, u32 height, std::string* error) {
  // Held as D, not Display, because Open belongs to the concrete class; the return converts the
  // pointer.
  auto display = std::make_unique<D>();
  // A local string lets Open write its reason unconditionally even when the caller passed a null
  // error. On success the caller's string is left untouched.
  std::string reason;
  // On failure the half-opened display is destroyed on return, so D's destructor has to cope with
  // whatever Open did not get to create.
  if (!display->Open(title, Size::Of(width, height), reason)) {
    if (error) *error = reason;
    return nullptr;
  }
  display->FinishOpening();
  return display;
}

}  // namespace ps2gpu
