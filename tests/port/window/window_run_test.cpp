// Whole host runs in a window, with a guest that only waits for blanks.

#include <gmock/gmock.h>
#include <volk.h>

#include <algorithm>
#include <optional>

#include "base/clock.h"
#include "base/settings.h"
#include "gpu/display/window/input.h"
#include "gpu/display/window/screens.h"
#include "gpu/display/window/window.h"
#include "platform/environment.h"
#include "port/host_run.h"
#include "runtime/core/function_table.h"
#include "runtime/gpu_frontend/front_end_state.h"
#include "runtime/services/pad/input_devices.h"
#include "support/display/screen.h"
#include "support/display/virtual_pad.h"
#include "support/display/window_process.h"
#include "support/files/scratch.h"
#include "support/guest/elf_builder.h"
#include "support/log/log_capture.h"
#include "support/small_guest/small_guest.h"

namespace ps2host {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class WindowRun : public testing::Test {
 protected:
  WindowRun() {
    test::PrepareForWindows();
    RegisterFunctionTable(test::SmallGuest());
    options_.window = true;
    options_.virtual_time = true;
    options_.timeout = 250;
    options_.data = directory_.path();
    options_.executable = directory_.Write(
        "boot.elf", test::BuildElf(test::kWaitsForBlanks, {{0x200000, std::vector<u8>(64), 64}}));
  }
  ~WindowRun() override {
    // The renderer works on the window's device, so it goes first.
    if (GpuFrontEndState* fe = FrontEnd()) fe->renderer.reset();
    GetWindowState().pictureHandoff.reset();
    GetWindowState().currentDisplay.reset();
  }

  // `step` runs at each frame's end, after the window's events, with a count from 0.
  int Run(std::function<void(int)> step) {
    GetWindowHooks().settings_menu_frame = [step, count = 0]() mutable { step(count++); };
    testing::internal::CaptureStdout();
    const int exit_code = RunHost(options_);
    report_ = testing::internal::GetCapturedStdout();
    return exit_code;
  }

  static void Close() {
    SDL_Event close{.type = SDL_EVENT_WINDOW_CLOSE_REQUESTED};
    SDL_PushEvent(&close);
  }

  const test::ScratchDirectory directory_;
  HostOptions options_;
  std::string report_;
};

TEST_F(WindowRun, APadComesAndGoesAndThenThePlayerClosesTheWindow) {
  platform::SetEnv("PS2HOST_REAL_PADS", "1");
  std::optional<test::VirtualPad> pad;
  const int exit_code = Run([&](int frame) {
    const std::vector<ControllerState> states = HostInputDevices->Controllers();
    ASSERT_EQ(states.size(), pad ? 1u : 0u);
    if (frame == 0) pad.emplace("Pad");
    if (frame == 1) {
      pad->Press(SDL_GAMEPAD_BUTTON_SOUTH);
      pad->Move(SDL_GAMEPAD_AXIS_LEFTX, -32768);
      HostInputDevices->Rumble(40000, 65535);
    }
    if (frame == 2) {
      EXPECT_EQ(states[0].buttons, PadButtonBit(kPadCross));
      EXPECT_THAT(states[0].sticks, ElementsAre(0x80, 0x80, 0x00, 0x80));
      EXPECT_THAT(pad->rumbles, ElementsAre(testing::Pair(40000, 65535)));
      pad.reset();
    }
    if (frame == 3) Close();
  });
  EXPECT_EQ(exit_code, 0);
  EXPECT_THAT(report_, HasSubstr("the guest exited with code 0"));
}

TEST_F(WindowRun, ScriptedKeysAndClicksReachTheWindowsReaders) {
  options_.keys = {{.key = "a", .from = 2, .to = 3}};
  options_.mouse_events = {"3:0.5,0.25,R"};
  std::string seen;
  Run([&](int frame) {
    ps2gpu::MouseInput mouse;
    const bool clicked = ReadGameMouse(mouse) && mouse.pressed == ps2gpu::mouse_button::kRight;
    seen += clicked && mouse.x == 640 ? '!' : KeyDown('A') ? 'a' : '.';
    if (frame == 3) Close();
  });
  EXPECT_EQ(seen, ".a!.");
}

TEST_F(WindowRun, APictureThatCannotBeShownStopsTheRunAsAnError) {
  // Armed once, before the first picture is handed to the thread that shows it: that handoff is
  // what orders the change of the loader's pointer before the thread's reads of it.
  const int exit_code = Run([armed = false](int) mutable {
    if (armed) return;
    armed = true;
    vkAllocateMemory = [](auto...) { return VK_ERROR_OUT_OF_DEVICE_MEMORY; };
    GetMessageScreen().messageScreenLines = {"Anything"};
  });
  EXPECT_EQ(exit_code, 2);
  EXPECT_THAT(report_, HasSubstr("stopped: a picture could not be shown"));
}

// The guest never shows a picture, so all that the window can show is black with the overlay on it.
// F1 switches the FPS counter on, whose text lies on the overlay's dark blue ground. Whichever way
// the frames reach the screen, the key must be served and the overlay must show.
class FrameKinds : public WindowRun, public testing::WithParamInterface<bool> {};

TEST_P(FrameKinds, F1ShowsTheFpsCounterBeforeTheGamesFirstPicture) {
  constexpr u32 kTextGround = 0xFF101420;
  options_.gpu = GetParam();
  const u64 deadline = MonotonicNanoseconds() + 60 * kNsPerSecond;
  bool seen = false;
  const int exit_code = Run([&](int frame) {
    if (frame == 0) {
      SDL_Event f1{.key = {.type = SDL_EVENT_KEY_DOWN, .key = SDLK_F1}};
      SDL_PushEvent(&f1);
    }
    if (seen || MonotonicNanoseconds() > deadline) return Close();
    const ps2gpu::Picture screen = test::CaptureScreen(test::ClientArea());
    seen = std::ranges::count(screen.pixels, kTextGround) != 0 &&
           std::ranges::count(screen.pixels, test::kBlack) != 0;
  });
  EXPECT_EQ(exit_code, 0);
  EXPECT_TRUE(Settings::GetBool("fps_counter", false));
  EXPECT_TRUE(seen) << "the overlay never showed";
}

INSTANTIATE_TEST_SUITE_P(SoftwareGsAndGpu, FrameKinds, testing::Bool(),
                         [](const auto& info) { return info.param ? "Gpu" : "SoftwareGs"; });

#ifndef _WIN32  // Windows always has GDI.
TEST_F(WindowRun, WithoutAScreenTheRunEndsAndSaysWhy) {
  platform::UnsetEnv("DISPLAY");
  test::LogCapture log;
  EXPECT_EQ(Run([](int) { FAIL(); }), 2);
  EXPECT_THAT(log.Take(),
              HasSubstr("[host] stopped: the game's window could not be opened (SDL_Init: "));
}
#endif

}  // namespace
}  // namespace ps2host
