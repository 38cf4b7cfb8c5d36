// The GDI window of last resort, and dragging without Windows' modal loop.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/settings.h"
#include "gpu/display/win32/window_drag.h"
#include "gpu/display/window/frame_work.h"
#include "gpu/display/window/window.h"
#include "support/display/screen.h"
#include "support/log/log_capture.h"

namespace ps2host {
namespace {

// RECT has no comparison of its own, while an array compares with == and works with ElementsAre.
std::array<LONG, 4> Edges(const RECT& rect) {
  return {rect.left, rect.top, rect.right, rect.bottom};
}

std::array<LONG, 4> EdgesOf(HWND window) {
  RECT rect;
  GetWindowRect(window, &rect);
  return Edges(rect);
}

TEST(GdiWindow, TakesOverWhenSdlCannotStart) {
  // A driver name that SDL does not know makes its start fail on any machine, so the fallback is
  // reached although the renderer setting asks for SDL.
  SDL_SetHint(SDL_HINT_VIDEO_DRIVER, "none such");
  Settings::Set("renderer", "sdl");
  GetWindowHooks().read_gs_display = [](std::vector<u32>& pixels, u32& width, u32& height) {
    pixels = test::TestCard().pixels;
    width = 320;
    height = 240;
    return true;
  };
  test::LogCapture log;
  // The title goes in as UTF-8 and is looked up below as UTF-16, so a wrong conversion would leave
  // the window unfound.
  ASSERT_TRUE(OpenWindow("Caf\xC3\xA9", 640, 400));
  EXPECT_EQ(
      log.Take(),
      "[host] window: no GPU display (SDL_Init: none such not available); drawing with GDI\n");

  const HWND window = FindWindowW(L"ps2host", L"Caf\u00E9");
  ASSERT_TRUE(window);
  // A client rectangle starts at 0, 0, so its right and bottom are the width and height; the
  // corner has to be turned into screen coordinates separately.
  const auto area = [&] {
    RECT client;
    POINT corner{};
    GetClientRect(window, &client);
    ClientToScreen(window, &corner);
    return ps2gpu::Rect{corner.x, corner.y, client.right, client.bottom};
  };
  EXPECT_TRUE(
      test::Shows("gdi", PresentFrame, {640, 400}, test::TestCardAt({0, 0, 640, 400}), area));

  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_FALSE(WindowFrameWork());
  EXPECT_FALSE(WindowFailure());
}

TEST(WindowDrag, KeepsTheLeastSize) {
  using testing::ElementsAre;
  const RECT start{100, 100, 900, 700};
  // The left edge would go to 800 and leave a width of 100, so it stops at 900 - 320 = 580. The
  // next case holds the height the same way, at 700 - 240 = 460.
  EXPECT_THAT(Edges(ps2gpu::DraggedRect(start, HTLEFT, {700, 50})),
              ElementsAre(580, 100, 900, 700));
  EXPECT_THAT(Edges(ps2gpu::DraggedRect(start, HTTOPRIGHT, {10, 500})),
              ElementsAre(100, 460, 910, 700));
  EXPECT_THAT(Edges(ps2gpu::DraggedRect(start, HTBOTTOMRIGHT, {-900, -900})),
              ElementsAre(100, 100, 420, 340));
}

TEST(WindowDrag, FollowsTheCursorWhileFramesGoOnAndEscapePutsItBack) {
  Settings::Set("renderer", "sdl");
  ASSERT_TRUE(OpenWindow("dragged", 640, 480));
  ASSERT_TRUE(test::Eventually([] { return WindowFrameWork() && CurrentDisplay()->HasFocus(); }));
  const HWND window = FindWindowW(nullptr, L"dragged");
  // The message carries 0 as its position, so the drag has to learn it from the cursor, which is
  // therefore moved first.
  const auto post = [&](UINT message, WPARAM parameter, int x, int y) {
    SetCursorPos(x, y);
    PostMessageW(window, message, parameter, 0);
    WindowFrameWork();
  };
  const auto [left, top, right, bottom] = EdgesOf(window);
  const auto reaches = [&](std::array<LONG, 4> edges) {
    return test::Eventually([&] { return WindowFrameWork() && EdgesOf(window) == edges; });
  };

  post(WM_NCLBUTTONDOWN, HTCAPTION, 900, 400);
  post(WM_MOUSEMOVE, 0, 930, 450);
  // The cursor went from 900, 400 to 930, 450, so each edge moves by 30 and 50 and the size stays.
  EXPECT_TRUE(reaches({left + 30, top + 50, right + 30, bottom + 50}));
  post(WM_KEYDOWN, VK_ESCAPE, 930, 450);
  EXPECT_TRUE(reaches({left, top, right, bottom}));

  post(WM_NCLBUTTONDOWN, HTCAPTION, 900, 400);
  // Letting go at the top of the screen, here at y = 1, maximizes the window.
  post(WM_LBUTTONUP, 0, 900, 1);
  EXPECT_TRUE(test::Eventually([&] { return WindowFrameWork() && IsZoomed(window); }));
  GetWindowState().currentDisplay.reset();
}

}  // namespace
}  // namespace ps2host
