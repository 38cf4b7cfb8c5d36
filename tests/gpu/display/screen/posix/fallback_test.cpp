// What happens when displays cannot start, and the real keyboard, which xdotool plays.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/settings.h"
#include "gpu/display/window/frame_work.h"
#include "gpu/display/window/input.h"
#include "gpu/display/window/window.h"
#include "platform/environment.h"
#include "support/display/screen.h"
#include "support/display/window_process.h"
#include "support/files/scratch.h"
#include "support/log/log_capture.h"

namespace ps2host {
namespace {

// Opens the game's window through the host's own functions under conditions that hinder it, and
// checks what takes its place and what is reported. The first two tests take away the Vulkan
// driver and then the screen. The last one presses real keys and reads them back through KeyDown,
// which sees them only after WindowFrameWork has handled the events.
TEST(Fallback, WithoutAVulkanDriverSdlTakesOverAndTheLogSaysWhy) {
  test::PrepareForWindows();
  platform::SetEnv("VK_ICD_FILENAMES", "/no/such/driver.json");
  platform::SetEnv("PS2HOST_RENDERER", "");
  Settings::Set("renderer", "vulkan");
  test::LogCapture log;
  ASSERT_TRUE(OpenWindow("PS2 port", 320, 240));
  // Each fallback carries its reason along in brackets, so one line tells of the missing Vulkan
  // display and of the missing Direct3D 11.
  EXPECT_THAT(log.Take(), testing::ContainsRegex(
                              "\\[host\\] window: SDL on SDL's .* renderer \\(no GPU display\\) "
                              "\\(no Vulkan display: .+\\) \\(no GPU display: no Direct3D 11"));
  GetWindowState().currentDisplay.reset();
}

TEST(Fallback, WithoutAScreenTheWindowFailsWithItsReason) {
  platform::UnsetEnv("DISPLAY");
  EXPECT_FALSE(OpenWindow("PS2 port", 320, 240));
  EXPECT_THAT(WindowFailure().value(),
              testing::StartsWith("the game's window could not be opened (SDL_Init: "));
  // With no window, presenting must do no harm, and the frame's work answers false.
  PresentFrame();
  EXPECT_FALSE(WindowFrameWork());
}

TEST(Keyboard, KeysAreKnownByTheirWindowsCodesUnlessAScriptReplacesThem) {
  test::PrepareForWindows();
  Settings::Set("renderer", "sdl");
  ASSERT_TRUE(OpenWindow("PS2 port", 320, 240));
  // The keys go to whichever window has the focus, so none may be sent before this one has it.
  ASSERT_TRUE(test::Eventually([] { return WindowFrameWork() && GameWindowFocused(); }));
  const std::pair<const char*, u32> keys[] = {
      {"z", 0x5A},  {"0", 0x30},    {"9", 0x39},         {"F11", 0x7A},
      {"Up", 0x26}, {"Next", 0x22}, {"Control_L", 0xA2}, {"bracketright", 0xDD}};
  for (const auto& [name, code] : keys) {
    test::RunTool("xdotool", {"keydown", name});
    EXPECT_TRUE(test::Eventually([&] { return WindowFrameWork() && KeyDown(code); })) << name;
    // The neighbouring code must stay up, and so must 0x11, the code for either Control key, even
    // while the left one, 0xA2, is held.
    EXPECT_FALSE(KeyDown(code + 1) || KeyDown(0x11)) << name;

    // A script takes the whole keyboard over: 0x41 is down although nobody holds it, and the key
    // really held reads as up.
    GetWindowHooks().scripted_key = [](u32 key) { return key == 0x41; };
    EXPECT_TRUE(KeyDown(0x41) && !KeyDown(code));
    // Emptying the hook hands the keyboard back before the next key is tried.
    GetWindowHooks().scripted_key = {};
    test::RunTool("xdotool", {"keyup", name});
  }
  GetWindowState().currentDisplay.reset();
}

}  // namespace
}  // namespace ps2host
