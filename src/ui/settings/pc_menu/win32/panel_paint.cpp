/*
 * Paints the panel picture with GDI into a 32-bit bitmap whose memory the program can read
 * directly. The constructor makes the device context, bitmap and fonts, and MakePanelPainter
 * discards the painter if the context or bitmap failed. Drawing calls select their objects into
 * the shared context and put the old ones back, and Finish copies the pixels out with the alpha
 * filled in.
 */
#include <windows.h>

#include <cstring>
#include <string>

#include "ui/settings/pc_menu/panel_paint.h"

namespace gv2::ui {
namespace {

struct FontSpec {
  i32 size;
  i32 weight;
};
constexpr FontSpec kFonts[] = {{28, 600}, {18, 600}, {19, 400}, {18, 600}, {15, 400}};

COLORREF Gdi(PanelRgb c) { return RGB(c.r, c.g, c.b); }

class GdiPainter final : public PanelPainter {
 public:
  GdiPainter(i32 width, i32 height, float s) : width_(width), height_(height) {
    dc_ = CreateCompatibleDC(nullptr);
    // An early return leaves the later handles null, which Ready reports and the destructor skips.
    if (dc_ == nullptr) return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height makes the bitmap top-down, so the first row in memory is the top one, as
    // the returned picture needs.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
    if (bitmap_ == nullptr || bits_ == nullptr) return;
    previous_bitmap_ = SelectObject(dc_, bitmap_);
    SetBkMode(dc_, TRANSPARENT);
    for (size_t i = 0; i < std::size(kFonts); ++i) {
      // A negative height asks for the character height; a positive one would be taken as the cell
      // height, leading included, and give smaller letters.
      fonts_[i] = CreateFontW(-static_cast<int>(s * static_cast<float>(kFonts[i].size)), 0, 0, 0,
                              kFonts[i].weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                              OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                              FF_SWISS | DEFAULT_PITCH, L"Segoe UI");
    }
  }

  ~GdiPainter() override {
    for (HFONT font : fonts_) {
      if (font != nullptr) DeleteObject(font);
    }
    // A bitmap cannot be deleted while it is selected into a context, so the original one goes
    // back first.
    if (previous_bitmap_ != nullptr) SelectObject(dc_, previous_bitmap_);
    if (bitmap_ != nullptr) DeleteObject(bitmap_);
    if (dc_ != nullptr) DeleteDC(dc_);
  }

  bool Ready() const { return dc_ != nullptr && bitmap_ != nullptr && bits_ != nullptr; }

  void FillPanelRect(i32 x, i32 y, i32 w, i32 h, PanelRgb colour, i32 radius) override {
    HBRUSH brush = CreateSolidBrush(Gdi(colour));
    if (radius < 1) {
      const RECT rect{x, y, x + w, y + h};
      FillRect(dc_, &rect, brush);
    } else {
      HGDIOBJ old_brush = SelectObject(dc_, brush);
      HGDIOBJ old_pen = SelectObject(dc_, GetStockObject(NULL_PEN));
      // With the null pen the shape comes out one pixel short on the right and bottom, hence the +
      // 1. The last two arguments are the width and height of the corner ellipse, so the corners
      // curve with half of radius.
      RoundRect(dc_, x, y, x + w + 1, y + h + 1, radius, radius);
      SelectObject(dc_, old_pen);
      SelectObject(dc_, old_brush);
    }
    DeleteObject(brush);
  }

  void DrawPanelText(PanelFont font, PanelRgb colour, std::string_view text, i32 x, i32 y, i32 w,
                     i32 h, u32 format) override {
    // Without this flag DrawTextW would take an ampersand as a mark to underline the next
    // character.
    UINT flags = DT_NOPREFIX;
    if (format & kPanelSingleLine) flags |= DT_SINGLELINE | DT_VCENTER;
    if (format & kPanelEllipsis) flags |= DT_END_ELLIPSIS;
    if (format & kPanelCentred) flags |= DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    if (format & kPanelRight) flags |= DT_RIGHT | DT_VCENTER | DT_SINGLELINE;
    if (format & kPanelWrapped) flags |= DT_WORDBREAK;
    HGDIOBJ old_font = SelectObject(dc_, fonts_[static_cast<size_t>(font)]);
    SetTextColor(dc_, Gdi(colour));
    std::wstring wide;
    // Each byte becomes one UTF-16 unit. Going through unsigned char keeps bytes from 0x80 up from
    // being sign-extended: 0xE9 becomes 0x00E9, not 0xFFE9.
    for (const char c : text) wide += static_cast<wchar_t>(static_cast<unsigned char>(c));
    RECT rect{x, y, x + w, y + h};
    DrawTextW(dc_, wide.c_str(), static_cast<int>(wide.size()), &rect, flags);
    SelectObject(dc_, old_font);
  }

  std::vector<u32> Finish() override {
    // GDI may batch drawing calls; they must be carried out before the bitmap's memory is read.
    GdiFlush();
    std::vector<u32> pixels(static_cast<size_t>(width_) * static_cast<size_t>(height_));
    // Rows of 32-bit pixels need no padding, so the bitmap is one block of width times height
    // words.
    std::memcpy(pixels.data(), bits_, pixels.size() * sizeof(u32));
    // A top-down DIB holds 0x00RRGGBB words.
    for (u32& pixel : pixels) pixel |= 0xFF000000u;
    return pixels;
  }

 private:
  i32 width_;
  i32 height_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ previous_bitmap_ = nullptr;
  void* bits_ = nullptr;
  HFONT fonts_[std::size(kFonts)] = {};
};

}  // namespace

std::unique_ptr<PanelPainter> MakePanelPainter(i32 width, i32 height, float s) {
  auto painter = std::make_unique<GdiPainter>(width, height, s);
  if (!painter->Ready()) return nullptr;
  return painter;
}

}  // namespace gv2::ui
