// The parts of native.h that draw with GDI: the window of last resort and the overlay's text.

#include <algorithm>

#include "gpu/display/native.h"
#include "platform/win32/win32.h"

namespace ps2gpu {
namespace {

constexpr wchar_t kWindowClass[] = L"ps2host";
constexpr u32 kOpaque = 0xFF000000;

// The negative height puts the first row at the top, as in Picture. At 32 bits a pixel the rows
// need no padding.
BITMAPINFO TopDownBitmap(Size size) {
  return {.bmiHeader = {.biSize = sizeof(BITMAPINFOHEADER),
                        .biWidth = size.width,
                        .biHeight = -size.height,
                        .biPlanes = 1,
                        .biBitCount = 32,
                        .biCompression = BI_RGB}};
}

// A window that holds the address of its object in its user data, so the object must stay where it
// was created. Closing the window clears `window_`, after which PumpMessages returns false.
class Win32GdiWindow final : public GdiWindow {
 public:
  Win32GdiWindow(std::string_view title, Size client_size) {
    const HINSTANCE program = GetModuleHandleW(nullptr);
    const WNDCLASSW window_class{.lpfnWndProc = GdiWindowProc,
                                 .hInstance = program,
                                 .hCursor = LoadCursorW(nullptr, IDC_ARROW),
                                 .lpszClassName = kWindowClass};
    RegisterClassW(&window_class);  // It fails harmlessly the second time.

    // Grows the wanted client area by the frame and title bar: the size passed to CreateWindowExW
    // is that of the whole window.
    RECT outer{0, 0, client_size.width, client_size.height};
    AdjustWindowRect(&outer, WS_OVERLAPPEDWINDOW, FALSE);
    window_ = CreateWindowExW(0, kWindowClass, platform::Widen(title).c_str(),
                              WS_OVERLAPPEDWINDOW | WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                              outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr,
                              program, nullptr);
    // Messages sent during CreateWindowExW arrive before this is set, which is why GdiWindowProc
    // tests the pointer.
    if (window_) SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }

  ~Win32GdiWindow() override {
    // This sends WM_DESTROY before it returns, so GdiWindowProc still writes to `window_` while
    // the object is being destroyed.
    if (window_) DestroyWindow(window_);
  }

  bool exists() const { return window_ != nullptr; }

  bool PumpMessages() override {
    // The null window takes the messages of all windows of the calling thread. Windows delivers
    // them only to the thread that created the window, so this must run there.
    for (MSG message; PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    return exists();
  }

  void Draw(const Picture& picture) override {
    RECT client{};
    GetClientRect(window_, &client);
    const BITMAPINFO bitmap = TopDownBitmap(picture.size);
    const HDC context = GetDC(window_);
    SetStretchBltMode(context, HALFTONE);
    // Stretches the picture over the whole client area without keeping its proportions.
    StretchDIBits(context, 0, 0, client.right, client.bottom, 0, 0, picture.size.width,
                  picture.size.height, picture.pixels.data(), &bitmap, DIB_RGB_COLORS, SRCCOPY);
    ReleaseDC(window_, context);
  }

  bool InForeground() const override { return window_ && GetForegroundWindow() == window_; }
  bool IsMinimized() const override { return window_ && IsIconic(window_); }

 private:
  // The default answer to WM_CLOSE destroys the window.
  static LRESULT CALLBACK GdiWindowProc(HWND window, UINT message, WPARAM first, LPARAM second) {
    if (message != WM_DESTROY) return DefWindowProcW(window, message, first, second);
    auto* self = reinterpret_cast<Win32GdiWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self) self->window_ = nullptr;
    return 0;
  }

  HWND window_ = nullptr;
};

// A memory device context with the overlay's font selected.
class TextContext {
 public:
  explicit TextContext(i32 font_height)
      : font_(CreateFontA(-font_height, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET,
                          OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                          FIXED_PITCH | FF_MODERN, "Consolas")) {
    SelectObject(context_, font_);
  }
  TextContext(const TextContext&) = delete;
  TextContext& operator=(const TextContext&) = delete;

  // The context first: a selected object cannot be deleted.
  ~TextContext() {
    DeleteDC(context_);
    DeleteObject(font_);
    if (bitmap_) DeleteObject(bitmap_);
  }

  operator HDC() const { return context_; }

  // The pixels that it draws into from now on; empty when there is no memory for them.
  std::span<u32> AttachBitmap(Size size) {
    // To be called once for each context, as the destructor deletes only the last bitmap. The
    // returned pixels belong to that bitmap and are gone when the context is destroyed.
    const BITMAPINFO info = TopDownBitmap(size);
    void* pixels = nullptr;
    bitmap_ = CreateDIBSection(context_, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
    if (!bitmap_) return {};
    SelectObject(context_, bitmap_);
    return {static_cast<u32*>(pixels), size.area()};
  }

 private:
  const HDC context_ = CreateCompatibleDC(nullptr);
  const HFONT font_;
  HBITMAP bitmap_ = nullptr;
};

}  // namespace

std::unique_ptr<GdiWindow> GdiWindow::Open(std::string_view title, Size client_size) {
  auto window = std::make_unique<Win32GdiWindow>(title, client_size);
  return window->exists() ? std::move(window) : nullptr;
}

i32 MeasureText(std::string_view text, i32 font_height) {
  SIZE size{};
  // The temporary context lives until the end of this statement, so its font stays selected while
  // the text is measured. If measuring fails, the width remains 0.
  GetTextExtentPoint32A(TextContext(font_height), text.data(), static_cast<int>(text.size()),
                        &size);
  return size.cx;
}

Picture PaintText(std::span<const TextRun> runs, i32 font_height, Size size, u32 background) {
  TextContext context(font_height);
  const std::span<u32> pixels = context.AttachBitmap(size);
  std::ranges::fill(pixels, background);
  // Otherwise each run would fill the box behind its letters with the context's own background
  // colour.
  SetBkMode(context, TRANSPARENT);
  for (const TextRun& run : runs) {
    // The colour is held as 0xRRGGBB, while GDI keeps red in the lowest byte: 0x336699 becomes
    // 0x00996633.
    SetTextColor(context, RGB(run.colour >> 16 & 0xFF, run.colour >> 8 & 0xFF, run.colour & 0xFF));
    TextOutA(context, run.left, run.top, run.text.data(), static_cast<int>(run.text.size()));
  }
  // GDI may batch its drawing, so it has to be flushed before the pixels are read directly from
  // memory.
  GdiFlush();

  // Copies the pixels out, because the bitmap dies with `context` at the end of the function.
  Picture picture{{pixels.begin(), pixels.end()}, size};
  for (u32& pixel : picture.pixels) pixel |= kOpaque;  // GDI clears the alpha where it draws.
  return picture;
}

}  // namespace ps2gpu
