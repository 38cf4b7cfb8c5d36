/*
 * Provides the window's system services where Windows is absent. The Direct3D 11 and GDI factories
 * answer null, so callers must be ready for that, and calls without a counterpart do nothing. Text
 * is drawn with the segment font instead of a system one.
 */
#include "gpu/display/native.h"

#include <SDL3/SDL.h>

#include "gpu/display/displays.h"
#include "gpu/display/segment_font.h"

namespace ps2gpu {
namespace {

// The segment font's letters, with their descenders, take ten of its units.
i32 SegmentScale(i32 font_height) { return (font_height + 5) / 10; }

}  // namespace

std::unique_ptr<Display> CreateD3D11Display(const char*, u32, u32, std::string* error) {
  if (error) *error = "no Direct3D 11 on this system";
  return nullptr;
}

void AttachNativeWindow(void*, std::shared_ptr<VblankWatch>) {}

void DisableWindowGhosting() {}

void PeekWindowMessages() { SDL_PumpEvents(); }

bool SystemKeyDown(u32) { return false; }

std::unique_ptr<GdiWindow> GdiWindow::Open(std::string_view, Size) { return nullptr; }

i32 MeasureText(std::string_view text, i32 font_height) {
  // Uses the same scale as PaintText, so measured widths match what is drawn. A font height of 20
  // gives a scale of 2.
  return SegmentTextWidth(text) * SegmentScale(font_height);
}

Picture PaintText(std::span<const TextRun> runs, i32 font_height, Size size, u32 background) {
  Picture picture = Picture::Filled(size, background);
  for (const TextRun& run : runs) {
    // The text starts a quarter of the font height below the run's top, 5 pixels at a height of
    // 20.
    DrawSegmentText(picture, run.text, run.left, run.top + font_height / 4,
                    SegmentScale(font_height), run.colour);
  }
  return picture;
}

}  // namespace ps2gpu
