// The process's window: opening it, the work of each frame, and its keys and pointer.

#include "gpu/display/window/window.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <volk.h>

#include <thread>

#include "base/clock.h"
#include "base/settings.h"
#include "gpu/display/window/display_settings.h"
#include "gpu/display/window/frame_work.h"
#include "gpu/display/window/input.h"
#include "gpu/display/window/overlay.h"
#include "gpu/display/window/screens.h"
#include "gpu/gpu.h"
#include "gpu/texture_switches.h"
#include "platform/environment.h"
#include "support/display/screen.h"
#include "support/display/window_process.h"
#include "support/log/log_capture.h"

namespace ps2host {
namespace {

using test::Eventually;
using testing::HasSubstr;

// The closure holds its own copy of the picture, so the source may be called for any number of
// frames after the argument is gone.
PictureSource SourceOf(ps2gpu::Picture picture) {
  return [picture](std::vector<u32>& pixels, u32& width, u32& height) {
    pixels = picture.pixels;
    width = picture.size.width;
    height = picture.size.height;
    return true;
  };
}

// Gives each test a scripted clock and the test card as the GS picture. The window, hooks and
// settings are process-wide state, which the tests reach through the Get functions and not through
// members of the fixture.
class WindowTest : public testing::Test {
 protected:
  WindowTest() {
    test::PrepareForWindows();
    GetEmulationClock().Start(true);  // A scripted run does not wait for controllers.
    GetWindowHooks().read_gs_display = SourceOf(test::TestCard());
  }
  // The display and the hand-off are held by the process-wide window state and would outlive the
  // test if they were not dropped here, the hand-off before the display.
  ~WindowTest() override {
    GetWindowState().pictureHandoff.reset();
    GetWindowState().currentDisplay.reset();
  }

  // A failed ASSERT in here leaves Open but not the calling test, which goes on after it.
  static void Open(const char* renderer = "sdl") {
    Settings::Set("renderer", renderer);
    ASSERT_TRUE(OpenWindow("PS2 port", 640, 480));
  }

  static void Push(SDL_Event event) { SDL_PushEvent(&event); }
  // Runs the frame's work after queueing the key, so its effect can be checked as soon as this
  // returns.
  static void PressKey(SDL_Keycode key, SDL_Keymod modifiers = 0, bool repeat = false) {
    Push({.key = {.type = SDL_EVENT_KEY_DOWN, .key = key, .mod = modifiers, .repeat = repeat}});
    WindowFrameWork();
  }

  // Whether some pixel of the window has this colour.
  static bool Sees(u32 colour) {
    // Takes in waiting events, presents, then captures, so the colour is sought in a fresh frame.
    // The match is exact in all 32 bits and one pixel is enough. A single call may still be too
    // early for the screen, which is why callers repeat it through Eventually.
    WindowFrameWork();
    PresentFrame();
    return std::ranges::count(test::CaptureScreen(test::ClientArea()).pixels, colour) != 0;
  }
};

TEST_F(WindowTest, ShowsTheMostUrgentPicture) {
  Open("auto");
  EXPECT_THAT(CurrentDisplay()->Describe(), HasSubstr("(Vulkan 1."));
  EXPECT_TRUE(test::Shows("gs", PresentFrame, {640, 480}, test::TestCardAt({0, 0, 640, 480})));

  // Each more urgent source is added while the earlier ones stay set, so what appears shows the
  // order of precedence. At 2:1 a 640 wide picture is 320 high, which leaves (480 - 320) / 2 = 80
  // rows above and below.
  GetWindowHooks().gpuFrameHook = SourceOf(ps2gpu::Picture::Filled({2, 2}, 0xFF123456));
  SetAspectSetting("2:1");
  EXPECT_TRUE(test::Shows("gpu", PresentFrame, {640, 480}, {{{0, 80, 640, 320}, 0xFF123456}}));

  // This hook says that it has presented a video, yet the message set after it must still win.
  GetWindowHooks().present_native_video = [](ps2gpu::Display&) { return true; };
  GetMessageScreen().messageScreenPicture.assign(kScreenSize.area(), 0xFF654321);
  EXPECT_TRUE(test::Shows("message", PresentFrame, {640, 480}, {{{0, 80, 640, 320}, 0xFF654321}}));
}

TEST_F(WindowTest, ThePlayersCloseIsNoFailure) {
  Open();
  Push({.type = SDL_EVENT_WINDOW_CLOSE_REQUESTED});
  EXPECT_FALSE(WindowFrameWork());
  // A present that fails once the player has closed the window must not turn the close into a
  // failure.
  ReportFailedPresent();
  EXPECT_FALSE(WindowFailure());
}

TEST_F(WindowTest, APictureThatCannotBeShownIsAFailure) {
  Open("vulkan");
  // volk keeps Vulkan's functions as global pointers, so one can be replaced by a lambda without
  // captures. From here on each allocation of device memory made through it fails.
  vkAllocateMemory = [](auto...) { return VK_ERROR_OUT_OF_DEVICE_MEMORY; };
  // The picture fails on the window's own thread of presents, and a later frame tells it.
  EXPECT_TRUE(Eventually([] {
    PresentFrame();
    return WindowFailure().has_value();
  }));
  EXPECT_TRUE(GetWindowState().windowClosed);
  EXPECT_EQ(WindowFailure(), "a picture could not be shown");
}

TEST_F(WindowTest, TheTextOverlayFollowsF1AndGivesWayToAPanel) {
  constexpr u32 kTextBackground = 0xFF101420;
  constexpr u32 kPanel = 0xFF778899;
  Open();
  PressKey(SDLK_F1);
  // A held key sends repeats. If this one counted as a second press, it would switch the counter
  // off again and the next check would fail.
  PressKey(SDLK_F1, 0, true);
  EXPECT_TRUE(Settings::GetBool("fps_counter", false));
  SetOverlayLines({"HUD EDITOR", "> Radar", "\x01Speed", "Armour"});
  EXPECT_TRUE(Eventually([] { return Sees(kTextBackground) && Sees(0xFFFFD23C); }));
  test::SaveScreenshot("text", test::CaptureScreen(test::ClientArea()));

  // While the panel is up the text is hidden but not lost: the lines set meanwhile must appear
  // once an empty panel takes this one away.
  ShowOverlayPanel(std::vector<u32>(100 * 100, kPanel), 100, 100, PanelPlacement::kCentre);
  SetOverlayLines({"Later"});
  EXPECT_TRUE(Eventually([] { return Sees(kPanel) && !Sees(kTextBackground); }));
  ShowOverlayPanel({}, 0, 0, {});
  EXPECT_TRUE(Eventually([] { return !Sees(kPanel) && Sees(kTextBackground); }));

  // Both the lines and the counter keep the text's background on screen, so both have to go before
  // it disappears.
  SetOverlayLines({});
  PressKey(SDLK_F1);
  EXPECT_TRUE(Eventually([] { return !Sees(kTextBackground); }));
}

TEST_F(WindowTest, TabSwitchesWhateverTexturesThereAre) {
  Open();
  // A switch counts as on only if its textures are available. If one that counts is on, Tab turns
  // the available ones off, otherwise on; an unavailable one keeps its value. In the second case
  // the pack is on but has no images, so it is ignored and the upscaler's switch goes on.
  const struct {
    bool upscaler, pack, hd_before, pack_before, hd_after, pack_after;
  } cases[] = {
      {false, false, false, false, false, false}, {true, false, false, true, true, true},
      {false, true, true, false, true, true},     {true, true, false, true, false, false},
      {true, true, true, false, false, false},    {true, true, false, false, true, true},
  };
  ps2gpu::TextureSwitches& textures = ps2gpu::GetTextureSwitches();
  for (const auto& c : cases) {
    textures.hdUpscalerAvailable = c.upscaler;
    textures.texturePackImageCount = c.pack;
    textures.hdTexturesOn = c.hd_before;
    textures.texturePackOn = c.pack_before;
    textures.textureGeneration = 0;
    PressKey(SDLK_TAB);
    EXPECT_EQ(textures.hdTexturesOn, c.hd_after);
    EXPECT_EQ(textures.texturePackOn, c.pack_after);
    // The generation rises by one for each switch that changed: by 1 in the fourth case, where
    // only the pack goes off, and by 2 in the last.
    EXPECT_EQ(textures.textureGeneration,
              u64{c.hd_before != c.hd_after} + (c.pack_before != c.pack_after));
  }
  EXPECT_TRUE(Settings::GetBool("hd_textures", false) && Settings::GetBool("texture_pack", false));
  EXPECT_TRUE(Eventually([] { return !Sees(0xFF101420); })) << "the message goes by itself";
}

TEST_F(WindowTest, AltReturnIsRememberedForTheNextStart) {
  Open();
  // Return without Alt must neither switch the mode nor store a setting.
  PressKey(SDLK_RETURN);
  EXPECT_FALSE(Settings::Has("fullscreen"));
  PressKey(SDLK_RETURN, SDL_KMOD_LALT);
  EXPECT_TRUE(
      Eventually([] { return WindowFrameWork() && Settings::GetBool("fullscreen", false); }));

  // Reopening with another renderer shows that the stored setting is used when a window opens. On
  // a 1920 by 1080 screen a 4:3 picture is 1440 wide, with (1920 - 1440) / 2 = 240 columns at each
  // side.
  Settings::Set("renderer", "vulkan");
  ApplyDisplaySettings(true);
  EXPECT_TRUE(
      test::Shows("reopened", PresentFrame, {1920, 1080}, test::TestCardAt({240, 0, 1440, 1080})));
}

TEST_F(WindowTest, F11SwitchesFullscreenOnAndOff) {
  Open();
  WindowFrameWork();  // The first frame takes the window's state as it is, and stores nothing.
  for (const bool fullscreen : {true, false}) {
    PressKey(SDLK_F11);
    EXPECT_TRUE(Eventually([&] {
      // The default is the opposite of what is expected, so a setting that was never stored cannot
      // pass for the right one.
      return WindowFrameWork() && Settings::GetBool("fullscreen", !fullscreen) == fullscreen;
    })) << (fullscreen ? "on" : "off");
  }
}

// The software GS's frames come only this way; its keys and the settings menus must still be
// served.
TEST_F(WindowTest, AFrameThatIsPresentedHereServesTheWindowsKeysToo) {
  Open();
  int menu_frames = 0;
  GetWindowHooks().settings_menu_frame = [&] { ++menu_frames; };
  // The key is pushed directly because PressKey would run WindowFrameWork, and the test is about
  // PresentFrame serving it alone.
  Push({.key = {.type = SDL_EVENT_KEY_DOWN, .key = SDLK_F1}});
  PresentFrame();
  // The hook refers to a local variable, so it has to be cleared before the test returns.
  GetWindowHooks().settings_menu_frame = nullptr;
  EXPECT_TRUE(Settings::GetBool("fps_counter", false));
  EXPECT_EQ(menu_frames, 1);
}

TEST_F(WindowTest, BeforeTheGamesFirstPictureAPanelShowsOverBlack) {
  constexpr u32 kPanel = 0xFF778899;
  // A source that returns false has no picture yet. It replaces the test card before the window
  // opens, so no earlier frame can leave one behind.
  GetWindowHooks().read_gs_display = [](std::vector<u32>&, u32&, u32&) { return false; };
  Open();
  ShowOverlayPanel(std::vector<u32>(100 * 100, kPanel), 100, 100, PanelPlacement::kCentre);
  EXPECT_TRUE(Eventually([] { return Sees(kPanel) && Sees(test::kBlack); }));
  ShowOverlayPanel({}, 0, 0, {});
}

TEST_F(WindowTest, ThePointerIsMappedOntoThePictureUnlessAScriptMovesIt) {
  Settings::Set("aspect", "1:1");
  Open();
  ASSERT_TRUE(test::Shows("square", PresentFrame, {640, 480}, test::TestCardAt({80, 0, 480, 480})));
  ps2gpu::MouseLook look;
  ReadMouseLook(look);
  Push({.motion = {.type = SDL_EVENT_MOUSE_MOTION, .x = 9, .y = 9, .xrel = 3, .yrel = -2}});
  Push({.button = {.type = SDL_EVENT_MOUSE_BUTTON_DOWN, .button = 3, .x = 200, .y = 360}});
  Push({.wheel = {.type = SDL_EVENT_MOUSE_WHEEL, .y = 2, .direction = SDL_MOUSEWHEEL_FLIPPED}});
  WindowFrameWork();

  ASSERT_TRUE(ReadMouseLook(look));
  // The button's position replaces the motion's, and the square picture starts at x = 80: (200 -
  // 80) / 480 = 0.25 and 360 / 480 = 0.75. The flipped wheel turns 2 into -2.
  EXPECT_THAT((std::array{look.u, look.v, look.dx, look.dy, look.wheel}),
              testing::ElementsAre(0.25f, 0.75f, 3, -2, -2));
  ps2gpu::MouseInput mouse;
  ReadGameMouse(mouse);
  EXPECT_TRUE(mouse.moved && mouse.pressed == ps2gpu::mouse_button::kRight);
  // Movement and presses are reported once and then cleared, while a held button stays until it is
  // released.
  ReadGameMouse(mouse);
  EXPECT_TRUE(!mouse.moved && mouse.pressed == 0 && mouse.held == ps2gpu::mouse_button::kRight);

  GetWindowHooks().scripted_mouse = [](ps2gpu::MouseLook& script) {
    script = {.valid = true, .u = 0.5f, .v = 0.25f};
    return true;
  };
  ReadGameMouse(mouse);
  // The script's 0.5 and 0.25 come out as 320 and 120, in place of the last position from the
  // events.
  EXPECT_EQ(std::pair(mouse.x, mouse.y), std::pair(320.0f, 120.0f));
}

TEST_F(WindowTest, TheGamesPointerGivesWayToTheArrowInMenus) {
  Open();
  ps2gpu::Display& display = *CurrentDisplay();
  display.SetGamePointer(std::vector<u32>(32 * 32, 0xFFFFFFFF), 32, 32, 0, 0);
  // The cursor is looked at after PollEvents in each step. The last step leaves the pointer hidden
  // by request, so a centred overlay has to outrank that and also bring back the default arrow.
  display.UseGamePointer(true);
  display.PollEvents();
  EXPECT_NE(SDL_GetCursor(), SDL_GetDefaultCursor());
  display.HidePointer(true);
  display.PollEvents();
  EXPECT_FALSE(SDL_CursorVisible());
  display.SetOverlayCentered(true);
  display.PollEvents();
  EXPECT_TRUE(SDL_CursorVisible() && SDL_GetCursor() == SDL_GetDefaultCursor());
}

TEST_F(WindowTest, TheFirstStartWaitsForTheRendererAndLeavesTheRestToTheBackground) {
  platform::SetEnv("PS2HOST_PIPELINE_WAIT_S", "1");
  Open();
  ps2gpu::GetPipelineCounts().wanted = 100;
  ps2gpu::GetPipelineCounts().made = 37;
  std::atomic<bool> creating{true};
  // The comma runs a frame's work before the area is read. The area is taken on this thread, since
  // the other one captures the screen while this one is inside FirstStartWait.
  const ps2gpu::Rect area = (WindowFrameWork(), test::ClientArea());
  std::jthread renderer([&] {
    EXPECT_TRUE(Eventually([&] {
      const ps2gpu::Picture shown = test::CaptureScreen(area);
      test::SaveScreenshot("loading", shown);
      return std::ranges::count(shown.pixels, 0xFF3C8CFF) > 1000;
    }));
    // Cleared even if the bar was never seen, so the wait below can end and the test fails instead
    // of hanging.
    creating = false;
  });
  test::LogCapture log;
  // Blocks while the renderer is being created. The 63 pipelines still missing hold it for no more
  // than the one second set above; after that an overlay follows them until the count is full.
  FirstStartWait(&creating);
  EXPECT_FALSE(creating);
  EXPECT_THAT(log.Take(), HasSubstr("the game goes on after 1 s, 37 of 100 GPU pipelines made"));

  EXPECT_TRUE(Eventually([] { return Sees(0xFF101420); }));
  ps2gpu::GetPipelineCounts().made = 100;
  EXPECT_TRUE(Eventually([] { return !Sees(0xFF101420); }));
  EXPECT_THAT(log.Take(), HasSubstr("[window] first start: all 100 GPU pipelines made"));
}

}  // namespace
}  // namespace ps2host
