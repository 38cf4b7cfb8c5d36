// Looks at the real window on the test's screen. With GV2_SCREENSHOTS naming a directory, what the
// checks saw is also saved there.
#pragma once

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gpu/display/picture.h"

namespace test {

inline constexpr u32 kBlack = 0xFF000000;
inline constexpr u32 kAnything = 0;  // As an expected colour.

// The pixels that the screen shows in this rectangle, all opaque.
ps2gpu::Picture CaptureScreen(ps2gpu::Rect rect);

// The process's one SDL window, and where its client area is on the screen.
SDL_Window* TheWindow();
ps2gpu::Rect ClientArea();

// Tries again and again, since window managers and presents take their time; gives up after 30 s.
bool Eventually(const std::function<bool()>& condition);

// A rectangle of one colour. Later patches cover earlier ones.
struct Patch {
  ps2gpu::Rect rect;
  u32 colour;
};
using Patches = std::vector<Patch>;

// Runs `frame` until `area` is of this size and shows the patches on black, in every pixel.
testing::AssertionResult Shows(const std::string& name, const std::function<void()>& frame,
                               ps2gpu::Size size, const Patches& patches,
                               const std::function<ps2gpu::Rect()>& area = ClientArea);

// Red, green, blue and grey quarters; and how they look when they are scaled to fill `rect`.
ps2gpu::Picture TestCard();
Patches TestCardAt(ps2gpu::Rect rect);

void SaveScreenshot(const std::string& name, const ps2gpu::Picture& picture);

}  // namespace test
