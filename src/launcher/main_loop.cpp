/*
 * Runs the launcher's frame loop until the player starts the game or leaves, and holds the frame
 * size, pointer and BMP arithmetic. Each pass polls the window, takes over worker results, turns
 * buttons and mouse into input for the current page, draws into a pixel buffer, presents it and
 * sleeps out the rest of the frame. Pages do not end the loop themselves: they set `leave` and
 * `start_game`, which are read at the top of the next pass. A closed window ends the loop with
 * false.
 */
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>

#include "base/clock.h"
#include "base/path.h"
#include "base/settings.h"
#include "base/switches.h"
#include "gpu/display/window/display_settings.h"
#include "gpu/display/window/input.h"
#include "gpu/display/window/window.h"
#include "gpu/gpu.h"
#include "launcher/launcher.h"
#include "platform/file.h"
#include "ui/prompts/selection.h"
#include "ui/settings/buttons.h"
#include "ui/settings/overlay/input.h"
#include "ui/sound/ui_sound.h"

namespace gv2::launcher {
namespace {

constexpr float kAspect = 16.0f / 9.0f;

void PutU32(std::vector<u8>& out, size_t at, u32 value) {
  // Lowest byte first, as BMP headers need: 54 becomes 36 00 00 00 in hex.
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<u8>(value >> (8 * i));
}

void WriteFile(const std::string& path, const std::vector<u8>& bytes) {
  FILE* file = platform::OpenStream(path, "wb");
  if (!file) return;
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

}  // namespace

void LauncherFrameSize(i32 window_width, i32 window_height, i32& width, i32& height) {
  if (window_width <= 0 || window_height <= 0) {
    width = 1280;
    height = 720;
    return;
  }
  double w = window_width, h = window_height;
  // A window too tall for 16:9 keeps its width, any other keeps its height: 1000x1000 gives
  // 1000x563, 5120x1440 gives 2560x1440.
  if (h * 16 / 9 >= w) {
    h = std::trunc(w / (16.0 / 9.0) + 0.5);
  } else {
    w = std::trunc(h * 16 / 9 + 0.5);
  }
  // One factor scales both sides, so the shape holds: 7680x4320 is halved to 3840x2160, and
  // 320x180 is doubled to 640x360. The clamp at the end catches what rounding may leave outside
  // the limits.
  if (w > 3840 || h > 2160) {
    const double k = std::min(3840 / w, 2160 / h);
    w = std::round(w * k);
    h = std::round(h * k);
  } else if (w < 640 || h < 360) {
    const double k = std::max(640 / w, 360 / h);
    w = std::round(w * k);
    h = std::round(h * k);
  }
  width = std::clamp(static_cast<i32>(w), 640, 3840);
  height = std::clamp(static_cast<i32>(h), 360, 2160);
}

void MouseToDesign(float x, float y, i32 window_width, i32 window_height, float& dx, float& dy) {
  const float w = static_cast<float>(window_width), h = static_cast<float>(window_height);
  // The picture is centred in the window, so half of the unused space is taken off before scaling.
  // In a 1600x1200 window it is 1600x900 with 150 pixels above it, and y = 600 becomes 720 / 900 *
  // 450 = 360. A pointer on the bars gives values outside 0..1280 or 0..720.
  const float fit_w = std::min(h * kAspect, w);
  const float fit_h = h * kAspect < w ? h : w / kAspect;
  dx = 1280.0f / std::max(fit_w, 1.0f) * (x - (w - fit_w) / 2);
  dy = 720.0f / std::max(fit_h, 1.0f) * (y - (h - fit_h) / 2);
}

std::vector<u8> EncodeBmp(const std::vector<u32>& pixels, i32 width, i32 height) {
  const u32 bytes = static_cast<u32>(width) * static_cast<u32>(height) * 4;
  // 54 is the 14-byte file header plus the 40-byte info header. Rows of 32-bit pixels need no
  // padding.
  std::vector<u8> out(54 + bytes, 0);
  out[0] = 'B';
  out[1] = 'M';
  PutU32(out, 2, bytes + 54);
  PutU32(out, 10, 54);
  PutU32(out, 14, 40);
  PutU32(out, 18, static_cast<u32>(width));
  // The negative height marks the rows as running from top to bottom.
  PutU32(out, 22, static_cast<u32>(-height));
  out[26] = 1;
  out[28] = 32;
  PutU32(out, 34, bytes);
  // The smaller size bounds the copy; if `pixels` is short, the rest of the picture stays zero.
  std::memcpy(out.data() + 54, pixels.data(), std::min<size_t>(bytes, pixels.size() * 4));
  return out;
}

bool LauncherMain(LattorinLauncher& launcher) {
  ps2host::WindowState& window = ps2host::GetWindowState();
  window.launcherActive = true;
  if (ps2gpu::Display* display = ps2host::CurrentDisplay()) {
    display->SetTitle("Quorrel · Lattorin Launcher");
    display->SetOverlayImage({}, 0, 0);
    display->SetOverlayCentered(true);
    display->SetAspect(kAspect);
    display->SetAntialiasing(ps2gpu::Antialiasing{});
  }
  ui::OpenUiAudio();
  const u64 start = ps2host::MonotonicNanoseconds();
  const std::optional<std::string> dump_value = ps2host::SwitchText("PS2HOST_LAUNCHER_DUMP");
  const std::string dump_folder = dump_value.value_or("");
  // Without the switch the dump counts as done already.
  bool dumped = !dump_value;

  std::vector<u32> frame_buffer;
  ui::MenuButtonRepeat repeat;
  bool result = false;
  for (;;) {
    if (launcher.leave) {
      if (launcher.start_game) {
        // The config gets the path only when the game starts; leaving does not touch it. The
        // setting is written only if it differs.
        launcher.config->disc_path = launcher.disc.path;
        if (!launcher.disc.path.empty() &&
            ps2host::Settings::Get("disc", "") != launcher.disc.path) {
          ps2host::Settings::Set("disc", launcher.disc.path);
        }
        ui::DrainUiSounds(260);
        result = true;
      } else {
        ui::DrainUiSounds(110);
      }
      break;
    }
    const u64 frame_start = ps2host::MonotonicNanoseconds();
    launcher.frame += 1;
    launcher.settings_overlay.frame_counter = launcher.frame;

    ps2gpu::Display* display = ps2host::CurrentDisplay();
    if (display) {
      window.lastAnswerNs = frame_start;
      if (!display->PollEvents()) window.windowClosed = true;
      ps2host::SyncFullscreenSetting();
    }
    if (window.windowClosed) break;

    launcher.TakeWorkerResults();

    const ui::SettingsOverlayButtons down = ui::PollSettingsOverlayButtons();
    const ui::MenuButtonEvents events = repeat.Update(down, frame_start);
    // Bit b stands for menu button b. PageInput reads these masks through its own Button enum, so
    // both orders must agree.
    u32 pressed = 0, fired = 0;
    for (u32 b = 0; b < ui::kMenuButtonCount; ++b) {
      if (events.went_down[static_cast<ui::MenuButton>(b)]) pressed |= 1u << b;
      if (events.fired[static_cast<ui::MenuButton>(b)]) fired |= 1u << b;
    }

    // Without a display the size is 0, which LauncherFrameSize turns into 1280x720.
    const i32 window_w = display ? display->WindowWidth() : 0;
    const i32 window_h = display ? display->WindowHeight() : 0;
    i32 width = 1280, height = 720;
    LauncherFrameSize(window_w, window_h, width, height);
    ps2gpu::MouseInput mouse;
    const bool mouse_read =
        display && window_w > 0 && window_h > 0 && ps2host::ReadGameMouse(mouse);
    LattorinLauncher::Pointer pointer;
    if (mouse_read && mouse.valid) {
      pointer.present = true;
      MouseToDesign(mouse.x, mouse.y, window_w, window_h, pointer.x, pointer.y);
      pointer.left_click = (mouse.pressed & 1) != 0;
      pointer.right_click = (mouse.pressed & 4) != 0;
      pointer.moved = mouse.moved;
    }

    // While a file dialog is open, input is dropped but drawing goes on.
    if (!launcher.picker_open) {
      if (launcher.page == 3) {
        ps2gpu::MouseInput in_frame = mouse;
        in_frame.valid = pointer.present;
        // The overlay takes frame pixels, not design units: x = 640 in a 1920-wide frame becomes
        // 960.
        in_frame.x = pointer.x * static_cast<float>(width) / 1280;
        in_frame.y = pointer.y * static_cast<float>(height) / 720;
        // The launcher's form of the overlay; its sounds are off whenever the launcher's are.
        if (ui::HandleSettingsOverlayInput(launcher.settings_overlay, true, events.went_down,
                                           events.fired, in_frame, width, height)) {
          launcher.ReturnToMainPage();
        }
      } else {
        if (pointer.present && (mouse.pressed != 0 || mouse.wheel != 0)) {
          ui::NoteKeyboardActivity();
        }
        launcher.PageInput(pressed, fired, pointer);
      }
    }

    const double t = static_cast<double>(frame_start - start) / 1e9;
    // The pulse runs from 0 to 1 every 1.8 seconds; the blink is on for the first half of each 1.6
    // seconds.
    launcher.DrawPage(frame_buffer, width, height, static_cast<float>(std::fmod(t / 1.8, 1.0)),
                      std::fmod(t, 1.6) < 0.8);

    // Waits until the disc check has ended, so that the pictures show its result. The fixed pulse
    // and blink keep them independent of the time, and the player's page is put back afterwards.
    if (!dumped && launcher.disc.state != Checking) {
      static constexpr const char* kNames[] = {"title", "setup", "mods", "settings", "update"};
      const i32 shown = launcher.page;
      std::vector<u32> dump;
      for (i32 p = 0; p < 5; ++p) {
        launcher.page = p;
        launcher.DrawPage(dump, width, height, 0.25f, true);
        WriteFile(dump_folder + "/launcher_" + kNames[p] + ".bmp", EncodeBmp(dump, width, height));
      }
      launcher.page = shown;
      dumped = true;
    }

    if (display) {
      if (window.windowClosed) break;
      if (!display->IsMinimized()) {
        display->SetAspect(kAspect);
        // A failed present ends the launcher unless the device is lost, in which case the loop
        // carries on.
        if (!display->PresentPicture(frame_buffer.data(), static_cast<u32>(width),
                                     static_cast<u32>(height)) &&
            !ps2gpu::IsDeviceLost()) {
          window.windowClosed = true;
          break;
        }
        if (window.windowClosed) break;
      }
    } else if (window.windowClosed) {
      break;
    }

    if (launcher.page == 0 || launcher.page == 2) launcher.StartTexturePackScan(false);

    const u64 deadline = frame_start + 16'000'000;
    for (u64 now = ps2host::MonotonicNanoseconds(); now < deadline;
         now = ps2host::MonotonicNanoseconds()) {
      // Rounded up to whole milliseconds, so 3.2 ms left sleeps 4 ms and a short remainder never
      // becomes a sleep of zero.
      std::this_thread::sleep_for(
          std::chrono::milliseconds((deadline - now + 999'999) / 1'000'000));
    }
  }
  ui::CloseUiAudio();
  return result;
}

}  // namespace gv2::launcher
