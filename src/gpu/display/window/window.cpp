/*
 * Opens the game's window and holds the process-wide WindowState and WindowHooks that other code
 * reaches it through. OpenWindow tries the display kinds in table order, sets up the first that
 * opens and falls back to GDI. ApplyDisplaySettings later applies the stored settings to that
 * display or replaces it. The end of the run is signalled through windowClosed, with a reason
 * beside it when FailWindow was the cause, and the present hook counts late pictures from
 * whichever thread presents.
 */
#include "gpu/display/window/window.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <utility>

#include "base/clock.h"
#include "base/log.h"
#include "base/notes.h"
#include "base/profile.h"
#include "base/settings.h"
#include "base/switches.h"
#include "base/threads.h"
#include "base/timing.h"
#include "base/utf8.h"
#include "base/window_title.h"
#include "gpu/display/displays.h"
#include "gpu/display/window/display_settings.h"
#include "gpu/gpu.h"
#include "platform/thread.h"

namespace ps2host {
namespace {

using ps2gpu::Display;

struct DisplayKind {
  std::string_view setting;
  const char* name;
  std::unique_ptr<Display> (*create)(const char*, u32, u32, std::string*);
  const char* failure_note;  // Begins its reason in the log when the next kind is tried.
};

// The order is the order of trying. The last kind needs no failure note, since OpenWindow adds
// notes just for kinds that have another after them.
constexpr std::array<DisplayKind, 3> kDisplayKinds = {{
    {"vulkan", "Vulkan", ps2gpu::CreateVulkanDisplay, " (no Vulkan display: "},
    {"d3d11", "Direct3D 11", ps2gpu::CreateD3D11Display, " (no GPU display: "},
    {"sdl", "SDL", ps2gpu::CreateSdlDisplay, nullptr},
}};

std::mutex failure_mutex;
std::optional<std::string> failure;

std::span<const DisplayKind> KindsToTry() {
  const std::string renderer =
      SwitchText("PS2HOST_RENDERER").value_or(Settings::Get("renderer", "auto"));
  const auto kind = std::ranges::find(kDisplayKinds, renderer, &DisplayKind::setting);
  // "auto" and unknown names match no kind and so try them all; a match leaves a span of one, with
  // GDI still behind it.
  if (kind == kDisplayKinds.end()) return kDisplayKinds;
  return {&*kind, 1};
}

std::string AsciiTitle(std::string_view title) {
  std::string ascii;
  for (const char16_t unit : Utf8ToWide(title)) ascii += unit > 127 ? '?' : static_cast<char>(unit);
  return ascii;
}

// An outside launcher's couch mode starts in full screen, unless the player has chosen otherwise.
bool StartsFullscreen() {
  return Settings::GetBool("fullscreen", SwitchText("PELORIN_MODE") == "bigpicture");
}

std::optional<RefreshTiming> DisplayRefreshTiming() {
  RefreshTiming timing;
  const Display* display = CurrentDisplay();
  if (display && display->VblankTiming(&timing.period_ns, &timing.last_refresh_ns)) return timing;
  return std::nullopt;
}

void ApplyStoredSettings(Display& display) {
  display.SetVrr(GetVrrSetting());
  display.SetGpuBoost(GpuBoostSetting());
  display.SetNativeRefresh(BorderlessFullscreenWanted(FrameRateKeepsDesktopMode()));
  display.SetVsync(Settings::GetBool("vsync", false));
  display.SetAspect(AspectRatio());
  display.SetAntialiasing(AntialiasingSetting());
  ApplyHdrSettings();
}

void SetUpDisplay(Display& display) {
  GetWindowState().windowThreadId = platform::ThisThreadId();
  ps2gpu::DisableWindowGhosting();
  ApplyStoredSettings(display);
  if (StartsFullscreen()) display.ApplyFullscreen(true);
  display.SetPresentCallback(OpenWindowPresentHook);
  display.SetRefreshCallback(GetWindowHooks().on_refresh);
  display.SetLatencyCallback(GetWindowHooks().on_latency);
  // Looks the display up at each call, so it follows a display that ApplyDisplaySettings replaces.
  GetTimingControls().refresh_source = DisplayRefreshTiming;
}

bool OpenGdiWindow(std::string_view title, ps2gpu::Size size, const std::string& error,
                   const std::string& notes) {
  WindowState& state = GetWindowState();
  state.gdiWindow = ps2gpu::GdiWindow::Open(title, size);
  NoteOnce("window", "window: no GPU display (" + error + ")" + notes +
                         (state.gdiWindow ? "; drawing with GDI" : ""));
  if (!state.gdiWindow) FailWindow("the game's window could not be opened (" + error + ")");
  return state.gdiWindow != nullptr;
}

u64 FramePeriodNs() {
  const TimingControls& timing = GetTimingControls();
  // A multiplier of 2 or more outranks the locked period: 2 halves the vblank period. Below that a
  // positive override counts, and 0 or less means the plain vblank period.
  if (const u32 multiplier = timing.frame_rate.multiplier; multiplier >= 2) {
    return kVblankPeriodNs / multiplier;
  }
  const i64 locked_ns = timing.frame_rate.period_override_ns;
  return locked_ns > 0 ? static_cast<u64>(locked_ns) : kVblankPeriodNs;
}

}  // namespace

WindowState& GetWindowState() {
  static WindowState state;
  return state;
}

WindowHooks& GetWindowHooks() {
  static WindowHooks hooks;
  return hooks;
}

bool OpenWindow(std::string_view title, i32 width, i32 height) {
  WindowState& state = GetWindowState();
  state.windowTitle = WindowTitle().empty() ? AsciiTitle(title) : WindowTitle();
  ps2gpu::UseRealControllers(!VirtualClockActive() || SwitchPresent("PS2HOST_REAL_PADS"));

  const std::span<const DisplayKind> kinds = KindsToTry();
  std::string error;
  std::string notes;
  for (const DisplayKind& kind : kinds) {
    state.currentDisplay = kind.create(state.windowTitle.c_str(), static_cast<u32>(width),
                                       static_cast<u32>(height), &error);
    if (Display* display = CurrentDisplay()) {
      NoteOnce("window",
               std::string("window: ") + kind.name + " on " + display->Describe() + notes);
      SetUpDisplay(*display);
      return true;
    }
    if (&kind != &kinds.back()) notes += kind.failure_note + error + ")";
  }
  return OpenGdiWindow(title, {width, height}, error, notes);
}

void ApplyDisplaySettings(bool reopen) {
  WindowState& state = GetWindowState();
  state.launcherActive = false;
  if (!state.currentDisplay) return;
  if (reopen) {
    // The handoff presents to the display and has to end first. windowClosed is cleared before
    // OpenWindow, which sets it again through FailWindow when nothing opens.
    state.pictureHandoff.reset();
    state.currentDisplay.reset();
    state.windowClosed = false;
    OpenWindow("PS2 port", 1280, 720);
    return;
  }

  Display& display = *state.currentDisplay;
  display.SetOverlayCentered(false);
  display.SetOverlayAtEdge(false);
  display.SetOverlayImage({}, 0, 0);
  display.SetTitle(state.windowTitle);
  ApplyStoredSettings(display);
  if (state.windowClosed || display.IsMinimized()) return;

  // The launcher's last page would otherwise stay until the game's first picture.
  const auto black = ps2gpu::Picture::Filled({16, 9}, 0xFF000000);
  display.PresentPicture(black.pixels.data(), 16, 9);
}

void FailWindow(std::string reason) {
  std::lock_guard lock(failure_mutex);
  // The reason is stored before the flag is raised, so a thread that sees the flag raised here
  // finds a reason through WindowFailure().
  if (!failure) failure = std::move(reason);
  GetWindowState().windowClosed = true;
}

std::optional<std::string> WindowFailure() {
  std::lock_guard lock(failure_mutex);
  return failure;
}

void ReportFailedPresent() {
  if (ps2gpu::IsDeviceLost()) return;
  Log("[window] a picture could not be shown: the window closed");
  Display* display = CurrentDisplay();
  // A present without a picture serves as a probe. If it works, the window still exists and the
  // run ends as an error; if not, the run ends without a reason from here, like a close by the
  // player.
  const bool still_open = display && display->PresentPicture(nullptr, 0, 0);
  if (still_open) FailWindow("a picture could not be shown");
  GetWindowState().windowClosed = true;
}

void OpenWindowPresentHook(u64 target_ns, u64 shown_ns, bool dropped) {
  WindowState& state = GetWindowState();
  const bool paced = !GetTimingControls().frame_rate.unlocked;
  // lastShownNs stays as it is, so the next gap is measured from the last picture that was shown.
  if (dropped) {
    ProfilePictureDropped(target_ns);
    if (paced) ++state.latePictures;
    return;
  }

  // Per thread, so that each presenting thread registers once, at its first shown picture.
  thread_local bool registered = false;
  if (!std::exchange(registered, true)) RegisterThread("present");
  ProfilePresent(target_ns, shown_ns);
  // Exchanged for unpaced pictures too, so that pacing starts again from a recent time. With a 16
  // ms period a gap of 25 ms is over the limit of 24 and counts; the first picture has 0 before it
  // and does not.
  const u64 previous_ns = state.lastShownNs.exchange(shown_ns);
  if (paced && previous_ns != 0 && shown_ns - previous_ns > FramePeriodNs() * 3 / 2) {
    ++state.latePictures;
  }
}

}  // namespace ps2host
