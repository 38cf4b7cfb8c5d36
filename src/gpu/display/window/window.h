// The game window of the process: opening it, and the state through which the rest of the system
// reaches it. The main thread opens it and is the window's thread from then on. Unless it says
// otherwise, everything here is for that thread.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/types.h"
#include "gpu/display/display.h"
#include "gpu/display/native.h"
#include "gpu/display/picture_handoff.h"

namespace ps2host {

struct WindowState {
  // At most one of the two exists. They change only while no other thread uses the window.
  std::unique_ptr<ps2gpu::Display> currentDisplay;
  std::unique_ptr<ps2gpu::GdiWindow> gdiWindow;
  // Presents the game's pictures for a display that takes them from any thread. Made by the first
  // frame that presents one, and ended before the display it presents to.
  std::unique_ptr<ps2gpu::PictureHandoff> pictureHandoff;
  std::string windowTitle;

  // The launcher has the window: the game's aspect and anti-aliasing wait until it is done.
  bool launcherActive = false;

  // The run should end: the player has closed the window or, with a WindowFailure(), it is of no
  // more use. Any thread.
  std::atomic<bool> windowClosed{false};

  // For the freeze watchdog: the window's thread, and when it last handled events; 0 before that.
  std::atomic<u32> windowThreadId{0};
  std::atomic<u64> lastAnswerNs{0};

  // Paced pictures that were dropped or came half a period late, for the high frame rate driver.
  std::atomic<u64> latePictures{0};
  std::atomic<u64> lastShownNs{0};
};

WindowState& GetWindowState();

// Late or dropped paced pictures so far.
inline u64 LatePresentCount() { return GetWindowState().latePictures.load(); }

// Null when there is none. Any thread.
inline ps2gpu::Display* CurrentDisplay() { return GetWindowState().currentDisplay.get(); }

// Fills pixels (0xAARRGGBB), width and height; false when it has no picture.
using PictureSource = std::function<bool(std::vector<u32>& pixels, u32& width, u32& height)>;

// How the window reaches the layers above it. Each may be left empty. Set them before the game
// runs.
struct WindowHooks {
  // The pictures that PresentFrame shows, in order of preference. The first shows its own.
  std::function<bool(ps2gpu::Display&)> present_native_video;
  PictureSource gpuFrameHook;
  PictureSource read_gs_display;

  std::function<void()> request_capture;
  std::function<void()> settings_menu_frame;
  std::function<bool()> settings_menu_open;

  // Scripted input. Nothing, or false, when the run has no script of that kind.
  std::function<std::optional<bool>(u32 virtual_key)> scripted_key;
  std::function<bool(ps2gpu::MouseLook&)> scripted_mouse;

  // For the display; set these two before OpenWindow.
  ps2gpu::RefreshCallback on_refresh;
  ps2gpu::LatencyCallback on_latency;
};

WindowHooks& GetWindowHooks();

// Opens the display that the "renderer" setting asks for, or else the first of Vulkan, Direct3D 11
// and SDL that works, or else a GDI window. When nothing opens it calls FailWindow and answers
// false.
bool OpenWindow(std::string_view title, i32 width, i32 height);

// Hands the window from the launcher to the game, with the settings that the player chose there.
// `reopen`: the renderer is among them.
void ApplyDisplaySettings(bool reopen);

// Ends the run as an error rather than as the player's wish. The first reason is kept. Any thread.
void FailWindow(std::string reason);
std::optional<std::string> WindowFailure();

// For whoever got false from a present: ends the run, unless a lost device is to blame, which the
// GPU front end recovers from. Any thread.
void ReportFailedPresent();

// The display's present callback: feeds the profile and counts late pictures.
void OpenWindowPresentHook(u64 target_ns, u64 shown_ns, bool dropped);

}  // namespace ps2host
