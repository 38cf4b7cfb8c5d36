/*
 * Reads a rectangle of the X root window, so the picture holds what is on the screen there,
 * whichever window drew it.
 */
#include "support/display/screen.h"

// After GoogleTest, whose names its macros would take.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace test {

ps2gpu::Picture CaptureScreen(ps2gpu::Rect rect) {
  Display* display = XOpenDisplay(nullptr);
  // XGetImage fails with BadMatch for a rectangle that leaves the screen. A clipped picture is
  // smaller than was asked for.
  rect = ps2gpu::Clip(rect, {DisplayWidth(display, 0), DisplayHeight(display, 0)});
  XImage* image = XGetImage(display, DefaultRootWindow(display), rect.left, rect.top, rect.width,
                            rect.height, AllPlanes, ZPixmap);
  const auto* pixels = reinterpret_cast<const u32*>(image->data);
  ps2gpu::Picture picture{{pixels, pixels + rect.size().area()}, rect.size()};
  for (u32& pixel : picture.pixels) pixel |= kBlack;
  XDestroyImage(image);
  XCloseDisplay(display);
  return picture;
}

}  // namespace test
