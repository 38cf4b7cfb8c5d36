/*
 * Paints the panel picture in memory with the UI canvas. MakePanelPainter turns away an empty size
 * and otherwise returns a painter that owns the pixel buffer. Fills and texts go through the
 * canvas into that buffer in call order, and Finish moves the buffer out, so it has to be the last
 * call.
 */
#include <algorithm>

#include "ui/settings/pc_menu/panel_paint.h"
#include "ui/text/text.h"

namespace gv2::ui {
namespace {

constexpr i32 kFontSizes[] = {28, 18, 19, 18, 15};  // By PanelFont.

class CanvasPainter final : public PanelPainter {
 public:
  CanvasPainter(i32 width, i32 height, float s)
      : pixels_(static_cast<size_t>(width) * static_cast<size_t>(height)),
        canvas_{width, height, pixels_},
        s_(s) {}

  void FillPanelRect(i32 x, i32 y, i32 w, i32 h, PanelRgb c, i32 radius) override {
    const Colour colour = Rgba(c.r, c.g, c.b);
    if (w <= 0 || h <= 0) return;
    // The corners are quarter circles of half the radius, as a rounded rectangle's are.
    const i32 r = std::min({radius / 2, w / 2, h / 2});
    if (r < 1) return canvas_.FillRect(x, y, w, h, colour);
    // A full-height middle band and two side bands leave four corners of r by r for the circles.
    // With w 100, h 40 and radius 12, r is 6: the middle is 88 by 40 and each side 6 by 28.
    canvas_.FillRect(x + r, y, w - 2 * r, h, colour);
    canvas_.FillRect(x, y + r, r, h - 2 * r, colour);
    canvas_.FillRect(x + w - r, y + r, r, h - 2 * r, colour);
    const auto fr = static_cast<float>(r);
    for (const auto [cx, cy] : {std::pair{x + r, y + r}, std::pair{x + w - r, y + r},
                                std::pair{x + r, y + h - r}, std::pair{x + w - r, y + h - r}}) {
      canvas_.FillCircle(static_cast<float>(cx), static_cast<float>(cy), fr, colour);
    }
  }

  void DrawPanelText(PanelFont font, PanelRgb c, std::string_view text, i32 x, i32 y, i32 w, i32 h,
                     u32 format) override {
    if (text.empty() || w <= 0 || h <= 0) return;
    const Colour colour = Rgba(c.r, c.g, c.b);
    const UiFont face =
        font == PanelFont::Title || font == PanelFont::Tab || font == PanelFont::Value
            ? UiFont::RajdhaniBold
            : UiFont::RajdhaniSemiBold;
    // The scaled size is cut to a whole number and held at 8 or more: at a scale of 0.5 the hint's
    // 15 gives 7, so 8 is used.
    const i32 size =
        std::max(8, static_cast<i32>(s_ * static_cast<float>(kFontSizes[static_cast<int>(font)])));
    const UiRect box{static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                     static_cast<float>(h)};
    if (format & kPanelWrapped) {
      DrawWrappedText(canvas_, face, size, static_cast<float>(size) * 1.2f, text, box, colour);
      return;
    }
    std::string shown(text);
    if (format & kPanelEllipsis) shown = EllipsizeText(face, size, 0, shown, box.w);
    const float baseline = CentredBaseline(face, size, box.y, box.h);
    const float width = MeasureText(face, size, 0, shown);
    float left = box.x;
    if (format & kPanelCentred) left = box.x + std::max(0.0f, (box.w - width) / 2);
    // Comes after the centring, so right alignment wins when both bits are set. The max keeps a
    // text wider than its box at the left edge.
    if (format & kPanelRight) left = box.x + std::max(0.0f, box.w - width);
    DrawText(canvas_, face, size, 0, shown, left, baseline, colour, box.w);
  }

  std::vector<u32> Finish() override {
    for (Pixel& pixel : pixels_) pixel |= 0xFF000000u;
    return std::move(pixels_);
  }

 private:
  // Declared before canvas_, which is initialised from it; members are built in this order.
  std::vector<Pixel> pixels_;
  UiCanvas canvas_;
  float s_;
};

}  // namespace

std::unique_ptr<PanelPainter> MakePanelPainter(i32 width, i32 height, float s) {
  if (width <= 0 || height <= 0) return nullptr;
  return std::make_unique<CanvasPainter>(width, height, s);
}

}  // namespace gv2::ui
