// What the page drawers share: design units times the page's scale, and the launcher's looks.
#pragma once

#include <string>
#include <string_view>

#include "launcher/launcher.h"
#include "ui/text/text.h"
#include "ui/widgets/page.h"

namespace gv2::launcher::draw {

using ui::Colour;
using ui::UiCanvas;
using ui::UiFont;
using ui::UiRect;

inline constexpr UiFont kF0 = UiFont::OrbitronBold;
inline constexpr UiFont kF1 = UiFont::OrbitronBlack;
inline constexpr UiFont kF2 = UiFont::RajdhaniSemiBold;
inline constexpr UiFont kF3 = UiFont::RajdhaniBold;

inline constexpr Colour kPanelFill = 0x9442340E;
inline constexpr Colour kGold = 0xFFC49F2C;
inline constexpr Colour kYellow = 0xFFFFE05F;
inline constexpr Colour kMuted = 0xFFB5A37F;
inline constexpr Colour kBody = 0xFFD4C7A9;
inline constexpr Colour kCream = 0xFFF5ECD6;
inline constexpr Colour kGreen = 0xFF8AFF4C;
inline constexpr Colour kRed = 0xFF2F6AFF;
inline constexpr Colour kCyan = 0xFF3AD2FF;
inline constexpr Colour kWhite = 0xFFFFFFFF;
inline constexpr Colour kHairline = 0x24FFB43F;
inline constexpr Colour kFieldFill = 0xD7120A02;

// The scale and the rules of the design grid.
struct Page {
  UiCanvas& canvas;
  float s;

  i32 Px(float n) const { return ui::ScaledSize(n, s, 8); }
  i32 Thin() const { return std::max(1, ui::Nearest(s)); }
  i32 R(float v) const { return ui::Nearest(v * s); }

  // Text with its baseline in the band (y, h) of design units.
  void Text(UiFont font, float size, float tracking, std::string_view text, float x, float y,
            float h, Colour colour, float max_width = ui::kNoWidthLimit) const {
    const i32 px = Px(size);
    ui::DrawText(canvas, font, px, tracking * s, text, x * s,
                 ui::CentredBaseline(font, px, y * s, h * s), colour, max_width);
  }
  // The same, ending at the design x `right`.
  void TextRight(UiFont font, float size, float tracking, std::string_view text, float right,
                 float y, float h, Colour colour) const {
    const i32 px = Px(size);
    const float width = ui::MeasureText(font, px, tracking * s, text);
    ui::DrawText(canvas, font, px, tracking * s, text, right * s - width,
                 ui::CentredBaseline(font, px, y * s, h * s), colour);
  }
  float Wrapped(UiFont font, float size, float line, std::string_view text, float x, float top_px,
                float width, float max_height, Colour colour) const {
    return ui::DrawWrappedText(canvas, font, Px(size), line * s, text,
                               {x * s, top_px, width * s, max_height * s}, colour);
  }
  // A frame of thin strips inside the pixel box.
  void Frame(i32 x, i32 y, i32 w, i32 h, i32 t, Colour colour) const {
    if (w <= 0 || h <= 0 || t <= 0) return;
    canvas.FillRect(x, y, w, t, colour);
    canvas.FillRect(x, y + h - t, w, t, colour);
    if (h - 2 * t > 0) {
      canvas.FillRect(x, y + t, t, h - 2 * t, colour);
      canvas.FillRect(x + w - t, y + t, t, h - 2 * t, colour);
    }
  }
  void Panel(float x, float y, float w, float h) const {
    canvas.DrawCutCornerPanel(x * s, y * s, w * s, h * s, 16 * s, kPanelFill, kGold, true, s);
  }
  // The slanted tag over a page's left column, with its title and the accent bar under it.
  void LeftHeading(std::string_view tag, float tag_width, std::string_view title) const {
    canvas.DrawSlantedPanel(52 * s, 96 * s, tag_width * s, 26 * s, 13 * s, 0x5FC49F2C, 0x46C49F2C,
                            kGold, std::max(1.0f, 1.1f * s));
    Text(kF3, 14, 2.2f, tag, 64, 96, 26, kWhite);
    Text(kF1, 26, 2, title, 52, 134, 34, kWhite);
    canvas.FillGradientRect(R(52), R(178), R(120), std::max(1, R(3)), kRed, 0x002F6AFF);
  }
  void StatusAndFooter(const LattorinLauncher& launcher, std::string_view footer,
                       bool with_back) const;
};

std::string Upper(std::string_view text);

}  // namespace gv2::launcher::draw
