/*
 * Copies a rectangle of the screen into a bitmap whose pixels this process can read directly, then
 * into a picture.
 */
#include <windows.h>

#include "support/display/screen.h"

namespace test {

ps2gpu::Picture CaptureScreen(ps2gpu::Rect rect) {
  const HDC screen = GetDC(nullptr);
  const HDC memory = CreateCompatibleDC(screen);
  // The negative height puts the top row first, as Picture has it.
  const BITMAPINFO info{{sizeof(BITMAPINFOHEADER), rect.width, -rect.height, 1, 32}};
  u32* pixels = nullptr;
  const HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS,
                                          reinterpret_cast<void**>(&pixels), nullptr, 0);
  SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, rect.width, rect.height, screen, rect.left, rect.top, SRCCOPY);
  // GDI may batch its calls, so the copy must be flushed before the pixels are read.
  GdiFlush();

  ps2gpu::Picture picture{{pixels, pixels + rect.size().area()}, rect.size()};
  for (u32& pixel : picture.pixels) pixel |= kBlack;
  // Goes first, since a bitmap can't be deleted while a device context has it selected.
  DeleteDC(memory);
  DeleteObject(bitmap);
  ReleaseDC(nullptr, screen);
  return picture;
}

}  // namespace test
