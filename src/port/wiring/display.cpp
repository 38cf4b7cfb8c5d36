/*
 * Scripted input, the window and the frame end meet here through hook tables that the other
 * modules call. StartWindow fills the script and picture hooks for every run, and with a window
 * also those that draw, read input and keep the window responsive during waits. While the game
 * runs, the two frame hooks do their window work and then ask GameGoesOn whether to continue.
 * Before the game, RunLauncherInWindow and ExitCodeBeforeTheGame settle whether it starts at all
 * and, if not, with which exit code.
 */
#include "port/wiring/display.h"

#include "base/log.h"
#include "base/settings.h"
#include "gpu/display/window/frame_work.h"
#include "gpu/display/window/input.h"
#include "gpu/display/window/screens.h"
#include "gpu/display/window/window.h"
#include "port/exit_codes.h"
#include "port/frame/capture.h"
#include "port/frame/hooks.h"
#include "runtime/core/exceptions.h"
#include "runtime/gs/gs.h"
#include "runtime/gs/ring/gs_ring.h"
#include "runtime/gs/ring/producers.h"
#include "runtime/kernel/display_latency.h"
#include "runtime/kernel/vif1/worker.h"
#include "runtime/services/pad/input_devices.h"
#include "runtime/services/pad/input_script.h"
#include "ui/settings/pc_menu/hooks.h"
#include "video/mpeg/picture_path.h"

namespace ps2host {
namespace {

// Pad services reach the window's keyboard and controllers through this adapter, which keeps no
// state: each call asks the window or the current display afresh.
class WindowDevices final : public InputDevices {
 public:
  bool HasFocus() override { return GameWindowFocused(); }
  bool IsKeyDown(i32 virtual_key) override { return KeyDown(static_cast<u32>(virtual_key)); }

  std::vector<ControllerState> Controllers() override {
    std::vector<ControllerState> states;
    for (const ps2gpu::ControllerInfo& controller : ListControllerNames()) {
      ps2gpu::PadState pad;
      // Skipped controllers leave no gap: if the second of three has no layout, the third is
      // returned at index 1.
      if (!CurrentDisplay()->PadLayout(controller.id, &pad)) continue;
      // The sticks go in as right x, right y, left x, left y; the right one comes first.
      states.push_back({.buttons = pad.buttons,
                        .sticks = {pad.right_x, pad.right_y, pad.left_x, pad.left_y},
                        .l2 = pad.left_trigger,
                        .r2 = pad.right_trigger,
                        .kind = static_cast<u8>(pad.family)});
    }
    return states;
  }

  void Rumble(u16 large_motor, u16 small_motor) override {
    if (ps2gpu::Display* display = CurrentDisplay()) display->RumbleAll(large_motor, small_motor);
  }
};

std::optional<bool> ScriptedKeyDown(u32 virtual_key) {
  const InputScript& script = GetInputScript();
  // No value differs from false here: false would say that the key is up, while this says that the
  // script has nothing to tell about keys.
  if (!script.HasKeys()) return std::nullopt;
  return script.IsKeyDown(static_cast<i32>(virtual_key), PadFrameCounter);
}

bool ReadScriptedMouse(ps2gpu::MouseLook& look) {
  ScriptedMouse mouse;
  // When there is no scripted mouse, look keeps what it held, so the caller must go by the result.
  if (!TakeScriptedMouse(mouse)) return false;
  look = {.valid = mouse.valid,
          .u = mouse.x,
          .v = mouse.y,
          .pressed = mouse.buttons,
          .wheel = mouse.wheel,
          .moved = mouse.event};
  return true;
}

// The GDI window asks for it also on frames that were handed on, while the GS threads are at work.
bool ReadGsPicture(std::vector<u32>& pixels, u32& width, u32& height) {
  SyncGs("syncgs");
  return gs::GetGs().ReadDisplay(pixels, width, height);
}

bool ReadMessagePicture(std::vector<u32>& pixels, u32& width, u32& height) {
  ps2gpu::Picture picture;
  // Without a message the three outputs stay as they were; with one, the pixels are moved out of
  // the local picture and not copied.
  if (!DrawMessageOverlay(picture)) return false;
  pixels = std::move(picture.pixels);
  width = static_cast<u32>(picture.size.width);
  height = static_cast<u32>(picture.size.height);
  return true;
}

PresentFigures TakePresentFigures() {
  if (!CurrentDisplay()) return {};
  const ps2gpu::PresentIntervals intervals = CurrentDisplay()->PresentStats();
  return {intervals.count, intervals.mean_ms, intervals.deviation_ms, intervals.longest_ms};
}

// A window that the player closed ends the run well; one that failed stops it.
bool GameGoesOn() {
  if (!GetWindowState().windowClosed) return true;
  if (const std::optional<std::string> failure = WindowFailure()) throw Unimplemented{*failure};
  return false;
}

void ConnectWindow() {
  WindowHooks& window = GetWindowHooks();
  // A hook that is tested first keeps a function installed earlier; those assigned without a test,
  // such as read_gs_display, replace whatever was there.
  if (!window.present_native_video) {
    window.present_native_video = [](ps2gpu::Display& display) {
      return PresentNativeVideo(display);
    };
  }
  window.read_gs_display = ReadGsPicture;
  window.request_capture = RequestCapture;
  if (!window.settings_menu_frame) window.settings_menu_frame = gv2::ui::PcMenuTick;
  if (!window.settings_menu_open) window.settings_menu_open = gv2::ui::SettingsMenuOpen;
  if (!InputBlockedHook) InputBlockedHook = gv2::ui::SettingsMenuOpen;
  window.on_latency = OnPictureFinished;
  // Set only when the refresh log is wanted; otherwise the hook is left as it was.
  if (RefreshLogWanted()) window.on_refresh = OnPictureShown;

  FrameHooks& frame = GetFrameHooks();
  // Both frame hooks ask after their work, so a window closed during that work stops the run in
  // the same call.
  frame.window_frame_work = [] {
    WindowFrameWork();
    return GameGoesOn();
  };
  frame.show_frame_picture = [] {
    PresentFrame();
    return GameGoesOn();
  };
  frame.present_figures = TakePresentFigures;

  GetVif1WorkerHooks().keep_window_responsive = KeepWindowResponsive;
  g_gsWaitCallback = KeepWindowResponsive;
  HostInputDevices = std::make_unique<WindowDevices>();
}

}  // namespace

bool StartWindow(const HostOptions& options) {
  // These four hooks come before the test for --window, because a run without a window can also
  // have a script, messages and video.
  GetWindowHooks().scripted_key = ScriptedKeyDown;
  GetWindowHooks().scripted_mouse = ReadScriptedMouse;
  GetFrameHooks().message_picture = ReadMessagePicture;
  GetFrameHooks().video_picture = [](std::vector<u32>& pixels, u32& width, u32& height) {
    return NativeVideoSize(&pixels, &width, &height);
  };
  // Having no window because none was asked for is a success; false is kept for one that could not
  // be opened.
  if (!options.window) return true;
  // The hooks are in place before the window opens, so its first frame already finds them.
  ConnectWindow();
  return OpenWindow("PS2 port", 1280, options.launcher ? 720 : 896);
}

bool RunLauncherInWindow(GameIdentity& identity) {
  const std::atomic<bool>& closed = GetWindowState().windowClosed;
  // Copied before the launcher runs, since the player may change the setting there. The comparison
  // below passes true only if the name differs afterwards, for example when "auto" was replaced by
  // another renderer.
  const std::string renderer = Settings::Get("renderer", "auto");
  if (!LauncherHook(identity) || closed) return false;
  ApplyDisplaySettings(Settings::Get("renderer", "auto") != renderer);
  // Read again, because the window may have been closed while the display settings were applied.
  // The reference to the atomic gives the present value each time.
  return !closed;
}

int ExitCodeBeforeTheGame() {
  const std::optional<std::string> failure = WindowFailure();
  // A closed window without a failure text means that the player ended the run.
  if (!failure) return kExitSuccess;
  Log("[host] stopped: %s", failure->c_str());
  return kExitStopped;
}

}  // namespace ps2host
