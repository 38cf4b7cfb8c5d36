// The game window as the rest of the system sees it: presentation, window state and input.
//
// The thread that opened the window polls its events and takes its input. The present operations
// may come from the GPU front end's threads, VblankTiming from the vertical blank timer, and the
// controller operations from any thread. Times are nanoseconds on the monotonic clock.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/types.h"
#include "gpu/display/hdr_settings.h"
#include "gpu/display/input_records.h"

// What a VkImage points to, so that callers need no Vulkan header.
struct VkImage_T;

namespace ps2gpu {

class Gpu;

enum class Antialiasing : i32 { kOff, kFxaa, kSupersampling, kSmaa };

// The intervals between presents.
struct PresentIntervals {
  u64 count = 0;
  double mean_ms = 0;
  double deviation_ms = 0;
  double longest_ms = 0;
};

// A paced picture was shown, or dropped (then `shown_ns` is 0).
using PresentCallback = std::function<void(u64 target_ns, u64 shown_ns, bool dropped)>;
// Any picture was presented.
using RefreshCallback = std::function<void(u64 shown_ns)>;
// The GPU has finished the present that followed SetPacingTarget(marker).
using LatencyCallback = std::function<void(u64 marker, u64 done_ns)>;

class Display {
 public:
  virtual ~Display() = default;

  // --- Presentation ---
  // These answer true when the picture was shown or skipped for a passing reason, and false when
  // the window is closed or the picture cannot be shown. An empty picture only asks whether the
  // window is open.

  // Pixels are 0xAARRGGBB, in rows from the top.
  virtual bool PresentPicture(const u32* pixels, u32 width, u32 height) = 0;
  // Whether PresentPicture may come from a thread of the window's own, for the software GS's
  // pictures, while the window's thread goes on.
  virtual bool PresentsPicturesFromAnyThread() const { return false; }
  // A planar 4:2:0 frame. On false, convert it and use PresentPicture.
  virtual bool PresentVideo(const u8* y, u32 y_pitch, const u8* cb, const u8* cr, u32 chroma_pitch,
                            u32 width, u32 height, bool nearest) = 0;
  // An image of GetGpu()'s device, whose commands have been submitted. It is left in `layout`.
  virtual bool PresentImage(VkImage_T* image, u32 layout, u32 width, u32 height) = 0;
  // Copies the image at once and shows it at the target time.
  virtual bool PresentImagePaced(VkImage_T* image, u32 layout, u32 width, u32 height,
                                 u64 target_ns) = 0;
  // The same in two steps, for a target time that is not known yet: the paced slot, or -1.
  virtual i32 TryPresentImage(VkImage_T* image, u32 layout, u32 width, u32 height) = 0;
  virtual void PresentQueued(u32 slot, u64 target_ns) = 0;

  // False once the player has closed the window.
  virtual bool PollEvents() = 0;
  // After a device loss, once the renderer has been destroyed. GetGpu() then lends a new Gpu.
  virtual bool RecreateDevice() = 0;
  // Since the previous call.
  virtual PresentIntervals PresentStats() = 0;
  virtual double GetShownFps() const = 0;

  // --- Presentation settings and window state ---

  virtual void SetVsync(bool on) = 0;
  virtual bool IsVsync() const = 0;
  virtual void SetVrr(bool on) = 0;
  virtual bool IsVrr() const = 0;
  virtual void SetGpuBoost(bool on) = 0;
  virtual bool BoostActive() const = 0;
  // Of the window's screen, in Hz; 0 until it is known.
  virtual float RefreshRate() const = 0;
  // The screen's measured refresh grid; false while there is no trustworthy one.
  virtual bool VblankTiming(double* period_ns, u64* last_blank_ns) const = 0;
  virtual i32 WindowHeight() const = 0;
  virtual void ApplyFullscreen(bool on) = 0;
  // True: full screen keeps the desktop's mode. False: it may choose a multiple of 60 Hz.
  virtual void SetNativeRefresh(bool on) = 0;
  virtual bool IsFullscreen() const = 0;
  // The picture's width over its height, or 0 to fill the window. Answers the previous value.
  virtual float SetAspect(float aspect) = 0;
  virtual void SetAntialiasing(Antialiasing mode) = 0;
  virtual void SetHdr(const HdrSettings& settings) = 0;
  // What was asked for, whether or not it is in effect.
  virtual HdrSettings GetHdr() const = 0;
  virtual bool HdrActive() const = 0;
  virtual bool HdrAvailable() const = 0;
  virtual float WindowAspect() const = 0;

  // --- Images over the picture, drawn at their own size ---

  virtual void SetOverlayImage(std::vector<u32> pixels, i32 width, i32 height) = 0;
  virtual void SetOverlayRightAligned(bool on) = 0;
  // These two answer the previous value.
  virtual bool SetOverlayCentered(bool on) = 0;
  virtual bool SetOverlayAtEdge(bool on) = 0;
  // At most 64 x 64; pixels without alpha are left out.
  virtual void SetCenterImage(std::vector<u32> pixels, u32 width, u32 height) = 0;

  // --- The window. Title, placement and raising take effect at the next PollEvents. ---

  virtual i32 WindowWidth() const = 0;
  virtual bool TakeMouseInput(MouseInput* out) = 0;
  virtual void SetTitle(std::string title) = 0;
  virtual void PlaceWindow(i32 x, i32 y, i32 width, i32 height, bool borderless) = 0;
  virtual bool UsableBounds(i32* x, i32* y, i32* width, i32* height) const = 0;
  virtual void RaiseWindow() = 0;
  // F12 or both stick buttons, Tab, and F1: whether each was pressed since it was last taken.
  virtual bool TakeCaptureRequest() = 0;
  virtual bool TakeTabPress() = 0;
  virtual bool TakeFpsToggle() = 0;
  virtual bool HasFocus() const = 0;
  virtual bool KeyState(i32 sdl_scancode) const = 0;
  virtual bool IsMinimized() const = 0;

  // --- Controllers. Motor strengths are 0 to 65535 and last until they are changed. ---

  // The controller that was connected first.
  virtual bool ReadPads(PadState* out) const = 0;
  virtual std::vector<ControllerInfo> ListControllers() const = 0;
  virtual bool PadLayout(u32 id, PadState* out) const = 0;
  virtual void RumbleAll(i32 large_motor, i32 small_motor) = 0;
  virtual void RumblePad(u32 id, i32 large_motor, i32 small_motor) = 0;
  // An empty list means every controller.
  virtual void SetTriggerEffectPads(std::vector<u32> ids) = 0;
  virtual void SetTriggerEffects(const TriggerEffect& left, const TriggerEffect& right) = 0;
  // At once, for the end of the run.
  virtual void StopRumble() = 0;

  // --- The pointer ---

  virtual bool TakeMouseLook(MouseLook* out) = 0;
  virtual void SetMouseCapture(bool on) = 0;
  // The game's own pointer as the system cursor. Its pixels are the bytes R, G, B, A.
  virtual void SetGamePointer(std::vector<u32> pixels, i32 width, i32 height, i32 hot_x,
                              i32 hot_y) = 0;
  virtual void UseGamePointer(bool on) = 0;
  virtual void HidePointer(bool on) = 0;

  // --- Measurement. The callbacks run on the display's threads and must not call it. ---

  virtual void SetPresentCallback(PresentCallback callback) = 0;
  virtual void SetRefreshCallback(RefreshCallback callback) = 0;
  // Only the first one counts.
  virtual void SetLatencyCallback(LatencyCallback callback) = 0;
  // The marker, usually the frame's time stamp, goes with the next present; 0 is none.
  virtual void SetPacingTarget(u64 marker) = 0;

  virtual std::string Describe() const = 0;
  // The display's own device, for the GS renderer; null when it has none.
  virtual Gpu* GetGpu() = 0;
};

}  // namespace ps2gpu
