/*
 * Paints 640 by 448 pictures in memory; showing them is left to the caller. DrawLoadingPicture
 * builds its picture from two numbers, while DrawMessageOverlay reads the shared MessageScreen
 * under its mutex and takes a finished picture before it draws the lines. All text goes through
 * DrawCenteredText.
 */
#include "gpu/display/window/screens.h"

#include <algorithm>

#include "base/clock.h"
#include "base/text.h"
#include "gpu/display/segment_font.h"

namespace ps2host {
namespace {

using ps2gpu::Picture;
using ps2gpu::Rect;

constexpr u32 kBlack = 0xFF000000;
constexpr u32 kWhite = 0xFFFFFFFF;
constexpr u32 kLightGrey = 0xFFC0C0C0;
constexpr u32 kMessageGrey = 0xFFB0B0B0;
constexpr u32 kLoadingBackground = 0xFF201410;
constexpr u32 kBarDone = 0xFF3C8CFF;
constexpr u32 kBarToDo = 0xFF302018;

constexpr i32 kHeadingScale = 4;
constexpr i32 kTextScale = 2;
constexpr u64 kNsPerDot = 400 * kNsPerMs;

void DrawProgressBar(Picture& picture, size_t made, size_t wanted) {
  constexpr Rect kBar{120, 250, 400, 14};
  constexpr Rect kInside{kBar.left + 1, kBar.top + 1, kBar.width - 2, kBar.height - 2};
  // 50 of 200 gives 100 of the bar's 400 pixels, and the fill is 99 wide because it starts one
  // pixel inside the border. A full 400 is cut to the inside's 398. With nothing wanted there is
  // no division.
  const i32 done = wanted == 0 ? 0 : static_cast<i32>(made * kBar.width / wanted);
  picture.Fill(kBar, kLightGrey);
  picture.Fill(kInside, kBarToDo);
  picture.Fill({kInside.left, kInside.top, std::min(done - 1, kInside.width), kInside.height},
               kBarDone);
}

Picture DrawMessage(const std::vector<std::string>& lines) {
  Picture picture = Picture::Filled(kScreenSize, kBlack);
  // From no dot to three, one more each 400 ms, then again from none. The list must not be empty,
  // which DrawMessageOverlay checks.
  const std::string dots(MonotonicNanoseconds() / kNsPerDot % 4, '.');
  // Measured with all three dots so that the heading stays in place while they change.
  DrawCenteredText(picture, lines[0] + dots, 190, kHeadingScale, kWhite, lines[0] + "...");
  for (size_t i = 1; i < lines.size(); ++i) {
    DrawCenteredText(picture, lines[i], 216 + 24 * static_cast<i32>(i), kTextScale, kMessageGrey);
  }
  return picture;
}

}  // namespace

void DrawCenteredText(Picture& picture, std::string_view text, i32 top, i32 scale, u32 colour,
                      std::optional<std::string_view> measure) {
  const i32 width = scale * ps2gpu::SegmentTextWidth(measure.value_or(text));
  ps2gpu::DrawSegmentText(picture, text, (picture.size.width - width) / 2, top, scale, colour);
}

Picture DrawLoadingPicture(size_t made, size_t wanted) {
  Picture picture = Picture::Filled(kScreenSize, kLoadingBackground);
  DrawCenteredText(picture, "PREPARING GRAPHICS", 150, kHeadingScale, kWhite);
  DrawCenteredText(picture, "first start on this device only", 200, kTextScale, kLightGrey);
  DrawProgressBar(picture, made, wanted);
  DrawCenteredText(picture, Format("%zu of %zu", made, wanted), 280, kTextScale, kLightGrey);
  return picture;
}

MessageScreen& GetMessageScreen() {
  static MessageScreen screen;
  return screen;
}

bool DrawMessageOverlay(Picture& picture) {
  MessageScreen& screen = GetMessageScreen();
  std::lock_guard lock(screen.messageScreenMutex);
  // A picture of another size is passed over, and the lines get their turn.
  if (screen.messageScreenPicture.size() == kScreenSize.area()) {
    picture = {screen.messageScreenPicture, kScreenSize};
    return true;
  }
  if (screen.messageScreenLines.empty()) return false;
  picture = DrawMessage(screen.messageScreenLines);
  return true;
}

}  // namespace ps2host
