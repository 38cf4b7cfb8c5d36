#include "gpu/display/window/frame_work.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "base/clock.h"
#include "base/log.h"
#include "base/settings.h"
#include "base/switches.h"
#include "base/text.h"
#include "gpu/display/picture_thinning.h"
#include "gpu/display/window/display_settings.h"
#include "gpu/display/window/overlay.h"
#include "gpu/display/window/screens.h"
#include "gpu/display/window/window.h"
#include "gpu/gpu.h"
#include "gpu/texture_switches.h"
#include "platform/process.h"
#include "platform/thread.h"

namespace ps2host {
namespace {

using ps2gpu::Display;
using ps2gpu::Picture;

constexpr u64 kOverlayPeriodNs = 500 * kNsPerMs;
constexpr u64 kMessageLifeNs = 2 * kNsPerSecond;
constexpr u64 kAnswerPeriodNs = 250 * kNsPerMs;

double SecondsSince(u64 start_ns) {
  return static_cast<double>(MonotonicNanoseconds() - start_ns) / kNsPerSecond;
}

// PS2HOST_TEST_HANG=S:D stops the window's thread after S seconds for D, to try the watchdog.
class HangTest {
 public:
  HangTest() {
    const std::optional<std::string> text = SwitchText("PS2HOST_TEST_HANG");
    if (!text) return;
    after_seconds_ = std::atof(text->c_str());
    const size_t colon = text->find(':');
    if (colon != text->npos) for_seconds_ = std::atof(text->c_str() + colon + 1);
  }

  void Run() {
    if (!after_seconds_ || SecondsSince(start_ns_) < *after_seconds_) return;
    after_seconds_.reset();
    Log("[test] the window's thread stops answering for %.0f s", for_seconds_);
    const u64 hang_ns = MonotonicNanoseconds();
    constexpr double kLongestSleepMs = 86'400'000;
    for (double left; (left = for_seconds_ - SecondsSince(hang_ns)) > 0;) {
      PreciseSleepMs(static_cast<i64>(std::min(std::ceil(left * 1000), kLongestSleepMs)));
    }
    Log("[test] the window's thread answers again");
  }

 private:
  const u64 start_ns_ = MonotonicNanoseconds();
  std::optional<double> after_seconds_;
  double for_seconds_ = 0;
};

// Both ways of ending a frame, with the GS thread or without it, may be where the window stops.
void RunHangTest() {
  static HangTest hang_test;
  hang_test.Run();
}

// When the text overlay is next due to change.
struct OverlaySchedule {
  u64 lastOverlayRefreshNs = 0;
  bool timedMessageShowing = false;
  u64 timedMessageDeadlineNs = 0;
  bool backgroundPipelines = false;  // The first-start wait gave up on some.
  u64 lastProgressNs = 0;
} schedule;

bool SettingsMenuOpen() {
  const auto& open = GetWindowHooks().settings_menu_open;
  return open && open();
}

// Answers whether the window is still open.
bool HandleEvents(Display& display) {
  WindowState& state = GetWindowState();
  state.lastAnswerNs = MonotonicNanoseconds();
  const bool open = display.PollEvents();
  if (!open) state.windowClosed = true;
  return open;
}

void UpdateFpsCounter(bool toggled, u64 now_ns) {
  if (toggled) Settings::SetBool("fps_counter", !Settings::GetBool("fps_counter", false));
  if (!toggled && now_ns - schedule.lastOverlayRefreshNs < kOverlayPeriodNs) return;
  RefreshOverlay(false);
  schedule.lastOverlayRefreshNs = now_ns;
}

// Tab compares the improved textures with the game's own: whatever there is goes off or on
// together.
void ToggleTextures(u64 now_ns) {
  ps2gpu::TextureSwitches& textures = ps2gpu::GetTextureSwitches();
  const bool upscaler = textures.hdUpscalerAvailable;
  const bool pack = textures.texturePackImageCount != 0;
  if (!upscaler && !pack) return;

  const bool on = !(upscaler && textures.hdTexturesOn) && !(pack && textures.texturePackOn);
  if (pack) {
    textures.Set(textures.texturePackOn, on);
    Settings::SetBool("texture_pack", on);
  }
  if (upscaler) {
    textures.Set(textures.hdTexturesOn, on);
    Settings::SetBool("hd_textures", on);
    SetOverlayLines({on ? "HD TEXTURES ON  (Tab)" : "HD TEXTURES OFF  (Tab)"});
  } else {
    SetOverlayLines({on ? "TEXTURE PACK ON  (Tab)" : "TEXTURE PACK OFF  (Tab)"});
  }
  schedule.timedMessageShowing = true;
  schedule.timedMessageDeadlineNs = now_ns + kMessageLifeNs;
}

void ExpireMessage(u64 now_ns) {
  if (!schedule.timedMessageShowing || now_ns < schedule.timedMessageDeadlineNs) return;
  schedule.timedMessageShowing = false;
  if (!SettingsMenuOpen()) SetOverlayLines({});
}

void ShowPipelineProgress(u64 now_ns) {
  if (!schedule.backgroundPipelines || schedule.timedMessageShowing || SettingsMenuOpen()) return;
  if (now_ns - schedule.lastProgressNs < kOverlayPeriodNs) return;
  schedule.lastProgressNs = now_ns;

  size_t made, wanted;
  schedule.backgroundPipelines = ps2gpu::PipelineProgress(made, wanted);
  if (schedule.backgroundPipelines) {
    SetOverlayLines({Format("PREPARING GRAPHICS  %zu of %zu", made, wanted)});
  } else {
    SetOverlayLines({});
    Log("[window] first start: all %zu GPU pipelines made", wanted);
  }
}

bool ReadPicture(const PictureSource& source, Picture& picture) {
  u32 width = 0;
  u32 height = 0;
  if (!source || !source(picture.pixels, width, height)) return false;
  picture.size = ps2gpu::Size::Of(width, height);
  return picture.complete();
}

bool Show(Display& display, const Picture& picture) {
  return display.PresentPicture(picture.pixels.data(), static_cast<u32>(picture.size.width),
                                static_cast<u32>(picture.size.height));
}

void GdiPresent() {
  WindowState& state = GetWindowState();
  if (!state.gdiWindow) return;
  if (!state.gdiWindow->PumpMessages()) {
    state.windowClosed = true;
    state.gdiWindow.reset();
  } else if (Picture picture; ReadPicture(GetWindowHooks().read_gs_display, picture)) {
    state.gdiWindow->Draw(picture);
  }
}

// The first-start wait's loop.
class LoadingScreen {
 public:
  explicit LoadingScreen(Display& display) : display_(display) {}

  // One round; false when the wait is over. `busy`: the renderer does not exist yet.
  bool Step(bool busy) {
    const bool missing = ps2gpu::PipelineProgress(made_, wanted_);
    const double seconds = SecondsSince(start_ns_);
    const bool may_go_on = !busy && seconds * 1000 >= static_cast<double>(hold_ms_.value_or(0));
    if (may_go_on && !missing) return false;
    LogProgress(seconds);
    if (may_go_on && wait_seconds_ >= 1 && seconds >= wait_seconds_) return GiveUp();

    if (hold_ms_ || seconds >= kSecondsBeforeShowing) {
      shown_ = true;
      if (!Show(display_, DrawLoadingPicture(made_, wanted_)) && !busy) return false;
    }
    if (!HandleEvents(display_)) return Quit(busy);
    PreciseSleepMs(shown_ ? 30 : 5);
    return true;
  }

  void LogOutcome() const {
    if (!shown_ || made_ != wanted_) return;
    Log("[window] first start: %zu GPU pipelines made in %.1f s behind the loading screen", wanted_,
        SecondsSince(start_ns_));
  }

 private:
  // With a warm cache the wait is so short that the picture would only flash.
  static constexpr double kSecondsBeforeShowing = 0.3;
  static constexpr double kSecondsPerLogLine = 2;
  static constexpr int kUsualWaitSeconds = 120;

  static std::optional<int> ReadNumber(const char* name) {
    const std::optional<std::string> text = SwitchText(name);
    return text ? std::optional(ParseNumber<int>(*text).value_or(0)) : std::nullopt;
  }

  void LogProgress(double seconds) {
    if (seconds - logged_seconds_ < kSecondsPerLogLine) return;
    logged_seconds_ = seconds;
    Log("[window] first start: %zu of %zu GPU pipelines made after %.0f s", made_, wanted_,
        seconds);
  }

  bool GiveUp() {
    Log("[window] first start: the game goes on after %d s, %zu of %zu GPU pipelines made (the "
        "rest in the background)",
        wait_seconds_, made_, wanted_);
    schedule.backgroundPipelines = true;
    return false;
  }

  // The renderer's thread cannot be stopped halfway, and the player should not have to wait for it.
  static bool Quit(bool busy) {
    if (!busy) return false;
    std::fflush(nullptr);
    platform::ExitNow(0);
  }

  Display& display_;
  const u64 start_ns_ = MonotonicNanoseconds();
  const std::optional<int> hold_ms_ = ReadNumber("PS2HOST_LOADING_HOLD");
  const int wait_seconds_ = ReadNumber("PS2HOST_PIPELINE_WAIT_S").value_or(kUsualWaitSeconds);
  double logged_seconds_ = 0;
  bool shown_ = false;
  size_t made_ = 0;
  size_t wanted_ = 0;
};

// The window's own keys, the settings menus and the text overlay, once a frame whichever way the
// frame reaches the screen.
void WindowKeysAndOverlay(Display& display) {
  SyncFullscreenSetting();
  const WindowHooks& hooks = GetWindowHooks();
  if (display.TakeCaptureRequest() && hooks.request_capture) hooks.request_capture();
  if (hooks.settings_menu_frame) hooks.settings_menu_frame();

  const u64 now_ns = MonotonicNanoseconds();
  UpdateFpsCounter(display.TakeFpsToggle(), now_ns);
  if (display.TakeTabPress()) ToggleTextures(now_ns);
  ExpireMessage(now_ns);
  ShowPipelineProgress(now_ns);
}

}  // namespace

bool WindowFrameWork() {
  Display* display = CurrentDisplay();
  if (!display) {
    GdiPresent();
    return !GetWindowState().windowClosed;
  }
  RunHangTest();
  HandleEvents(*display);
  WindowKeysAndOverlay(*display);
  return !GetWindowState().windowClosed;
}

namespace {

// The handoff to a thread of the window's own, where the display allows it; null where it does not.
ps2gpu::PictureHandoff* PictureHandoffFor(Display& display) {
  WindowState& state = GetWindowState();
  if (!display.PresentsPicturesFromAnyThread()) return nullptr;
  if (!state.pictureHandoff) {
    state.pictureHandoff = std::make_unique<ps2gpu::PictureHandoff>([](const Picture& picture) {
      Display* shown_on = CurrentDisplay();
      return !shown_on || Show(*shown_on, picture);
    });
  }
  return state.pictureHandoff.get();
}

}  // namespace

void PresentFrame() {
  Display* display = CurrentDisplay();
  if (!display) return GdiPresent();
  RunHangTest();
  if (!HandleEvents(*display)) return;
  // Every frame of the software GS ends here, so its keys, menus and overlay are served here too.
  WindowKeysAndOverlay(*display);

  // Ahead of real time, or where presenting is slow, the game would otherwise wait for every
  // picture's way to the screen: a picture that the screen could not show for long is left out
  // before it is read.
  ps2gpu::PictureHandoff* handoff = PictureHandoffFor(*display);
  if (handoff && handoff->TakeFailure()) return ReportFailedPresent();
  if (handoff && !handoff->Ready()) return;
  static ps2gpu::PictureThinning thinning;
  double refresh_period_ns = 0;
  u64 last_refresh_ns = 0;
  if (!display->VblankTiming(&refresh_period_ns, &last_refresh_ns)) refresh_period_ns = 0;
  if (!thinning.Show(MonotonicNanoseconds(), refresh_period_ns)) return;

  // With the handoff ready nothing is on its way to the screen, so that the pictures presented
  // here come after the last one handed in.
  const WindowHooks& hooks = GetWindowHooks();
  static Picture picture;  // Kept for its capacity.
  if (!DrawMessageOverlay(picture)) {
    if (hooks.present_native_video && hooks.present_native_video(*display)) return;
    if (!ReadPicture(hooks.gpuFrameHook, picture) && !ReadPicture(hooks.read_gs_display, picture)) {
      if (!PresentBlankPicture(*display)) ReportFailedPresent();
      return;
    }
  }
  if (handoff) {
    handoff->HandIn(picture);
  } else if (!Show(*display, picture)) {
    ReportFailedPresent();
  }
}

bool PresentBlankPicture(Display& display) {
  static const Picture black = Picture::Filled(kScreenSize, 0xFF000000);
  return Show(display, black);
}

void FirstStartWait(const std::atomic<bool>* creating) {
  const auto busy = [&] { return creating && *creating; };
  if (!CurrentDisplay()) {
    while (busy()) PreciseSleepMs(5);
    return;
  }
  LoadingScreen screen(*CurrentDisplay());
  while (screen.Step(busy())) {
  }
  screen.LogOutcome();
}

void KeepWindowResponsive() {
  WindowState& state = GetWindowState();
  if (platform::ThisThreadId() != state.windowThreadId || !state.currentDisplay) return;
  const u64 now_ns = MonotonicNanoseconds();
  if (now_ns - state.lastAnswerNs < kAnswerPeriodNs) return;
  state.lastAnswerNs = now_ns;
  ps2gpu::PeekWindowMessages();
}

}  // namespace ps2host
