/*
 * Compares what the screen shows with a picture painted from patches. Shows runs a frame, captures
 * the area and looks for a difference, and Eventually repeats this until nothing differs or the
 * time is up. The last capture is then handed to SaveScreenshot, whether the check passed or not.
 */
#include "support/display/screen.h"

#include <stb_image_write.h>

#include <algorithm>
#include <fstream>

#include "base/clock.h"
#include "base/path.h"
#include "base/switches.h"
#include "base/text.h"

namespace test {
namespace {

using ps2gpu::Picture;
using ps2gpu::Rect;

// Per channel, out of 255: where 90 is wanted, 92 passes and 93 fails.
constexpr int kChannelTolerance = 2;

Picture Paint(ps2gpu::Size size, const Patches& patches) {
  Picture picture = Picture::Filled(size, kBlack);
  for (const Patch& patch : patches) picture.Fill(patch.rect, patch.colour);
  return picture;
}

// Empty when there is none.
std::string FirstDifference(const Picture& actual, const Picture& expected) {
  // Both pictures must have the same size, which Shows checks before it calls this.
  for (size_t i = 0; i < expected.pixels.size(); ++i) {
    const u32 got = actual.pixels[i];
    const u32 wanted = expected.pixels[i];
    // Shifts 0, 8 and 16 visit the three colour channels and leave out alpha. A wanted kAnything
    // skips the pixel.
    for (int shift = 0; shift < 24 && wanted != kAnything && got != wanted; shift += 8) {
      if (std::abs(int(got >> shift & 0xFF) - int(wanted >> shift & 0xFF)) > kChannelTolerance) {
        return ps2host::Format("%08X, not %08X, at %zu,%zu", got, wanted, i % expected.size.width,
                               i / expected.size.width);
      }
    }
  }
  return {};
}

}  // namespace

SDL_Window* TheWindow() {
  SDL_Window** windows = SDL_GetWindows(nullptr);
  SDL_Window* window = windows[0];
  // Frees the array alone; the window stays SDL's.
  SDL_free(windows);
  return window;
}

Rect ClientArea() {
  Rect rect;
  SDL_GetWindowPosition(TheWindow(), &rect.left, &rect.top);
  SDL_GetWindowSizeInPixels(TheWindow(), &rect.width, &rect.height);
  return rect;
}

bool Eventually(const std::function<bool()>& condition) {
  const u64 deadline = ps2host::MonotonicNanoseconds() + 30 * ps2host::kNsPerSecond;
  // The condition is tried before the clock is read, so it runs at least once, and a slow try that
  // succeeds after the deadline still counts.
  while (!condition()) {
    if (ps2host::MonotonicNanoseconds() > deadline) return false;
    ps2host::PreciseSleepMs(20);
  }
  return true;
}

testing::AssertionResult Shows(const std::string& name, const std::function<void()>& frame,
                               ps2gpu::Size size, const Patches& patches,
                               const std::function<Rect()>& area) {
  const Picture expected = Paint(size, patches);
  Picture actual;
  std::string difference;
  const bool shown = Eventually([&] {
    frame();
    actual = CaptureScreen(area());
    // The area is asked for on each try, as a window may still be moving or resizing. A wrong size
    // counts as a difference and is tried again.
    difference = actual.size == size ? FirstDifference(actual, expected)
                                     : ps2host::Format("%d x %d", area().width, area().height);
    return difference.empty();
  });
  SaveScreenshot(name, actual);
  return shown ? testing::AssertionSuccess()
               : testing::AssertionFailure() << name << ": " << difference;
}

Picture TestCard() {
  Picture card = Picture::Filled({320, 240}, 0xFFE02010);
  card.Fill({160, 0, 160, 120}, 0xFF10C020);
  card.Fill({0, 120, 160, 120}, 0xFF2030F0);
  card.Fill({160, 120, 160, 120}, 0xFF909090);
  return card;
}

Patches TestCardAt(Rect rect) {
  const Picture card = TestCard();
  const i32 width = rect.width / 2;
  const i32 height = rect.height / 2;
  const i32 x = rect.left + width;
  const i32 y = rect.top + height;
  // Scaling blends the quarters where they meet, over a width that grows with the scale. At 640
  // wide this is 640 / 320 + 2 = 4, so 8 pixels around each seam are not compared.
  const i32 blur = rect.width / card.size.width + 2;
  return {{{rect.left, rect.top, width, height}, card.At(0, 0)},
          {{x, rect.top, rect.width - width, height}, card.At(319, 0)},
          {{rect.left, y, width, rect.height - height}, card.At(0, 239)},
          {{x, y, rect.width - width, rect.height - height}, card.At(319, 239)},
          {{x - blur, rect.top, 2 * blur, rect.height}, kAnything},
          {{rect.left, y - blur, rect.width, 2 * blur}, kAnything}};
}

void SaveScreenshot(const std::string& name, const Picture& picture) {
  const auto directory = ps2host::SwitchText("GV2_SCREENSHOTS");
  if (!directory) return;
  std::vector<u8> rgb;
  for (const u32 pixel : picture.pixels)
    rgb.insert(rgb.end(), {u8(pixel >> 16), u8(pixel >> 8), u8(pixel)});
  std::string png;
  stbi_write_png_to_func(
      [](void* out, void* data, int size) {
        static_cast<std::string*>(out)->append(static_cast<char*>(data), size);
      },
      &png, picture.size.width, picture.size.height, 3, rgb.data(), 0);
  std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
  // Names of parameterised tests contain slashes, which would be taken for directories in the
  // path.
  std::ranges::replace(test, '/', '-');
  std::ofstream(ps2host::ToPath(*directory + "/" + test + "-" + name + ".png"), std::ios::binary)
      << png;
}

}  // namespace test
