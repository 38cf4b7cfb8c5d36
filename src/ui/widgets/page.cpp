/*
 * Draws the header, the status box and the footer of a launcher page. Header and footer scale a
 * reference area by `s` and fit their parts round measured text: the bar runs from the title's end
 * to the tag's start, and the footer note stops short of the leftmost hint. The framed label works
 * on the caller's rectangle, which is already in pixels.
 */
#include "ui/widgets/page.h"

#include <algorithm>
#include <string>

#include "base/text.h"
#include "ui/canvas/palette.h"
#include "ui/prompts/selection.h"
#include "ui/text/text.h"
#include "ui/widgets/hints.h"

namespace gv2::ui {
namespace {

constexpr UiRect kHeaderArea = {36, 26, 1208, 40};
constexpr std::string_view kTagPrefix = "QUORREL / ";
constexpr Colour kLabelFill = 0xD22C2009;

// Returns the x at which it ends.
float DrawHeaderTitle(UiCanvas& canvas, const UiRect& area, std::string_view title, float s) {
  constexpr UiFont kFont = UiFont::OrbitronBlack;
  const i32 size = ScaledSize(31, s, 14);
  const float tracking = 4.2f * s;
  DrawTitleText(canvas, size, tracking, title, area.x, CentredBaseline(kFont, size, area.y, area.h),
                s);
  // Has to use the font, size and tracking that the title is drawn with. The halo is not counted
  // in.
  return area.x + MeasureText(kFont, size, tracking, title);
}

// Returns the x at which it begins.
float DrawHeaderTag(UiCanvas& canvas, const UiRect& area, std::string_view subtitle, float s) {
  const i32 size = ScaledSize(15.5f, s, 10);
  const float tracking = 2.8f * s;
  const auto draw = [&](UiFont font, std::string_view text, float x, Colour colour) {
    DrawText(canvas, font, size, tracking, text, x, CentredBaseline(font, size, area.y, area.h),
             colour);
  };
  // Turned into capitals before measuring, as their width differs and the tag is set flush right.
  const std::string name = ps2host::ToUpper(subtitle);
  const float prefix_width = MeasureText(UiFont::RajdhaniSemiBold, size, tracking, kTagPrefix);
  const float name_width = MeasureText(UiFont::RajdhaniBold, size, tracking, name);
  const float x = area.Right() - (prefix_width + name_width);
  draw(UiFont::RajdhaniSemiBold, kTagPrefix, x, palette::kMutedText);
  draw(UiFont::RajdhaniBold, name, x + prefix_width, palette::kAccent);
  return x;
}

void DrawLabelBox(UiCanvas& canvas, const UiRect& rect, i32 border, Colour colour) {
  const i32 x = Truncate(rect.x);
  const i32 y = Truncate(rect.y);
  const i32 w = Truncate(rect.w);
  const i32 h = Truncate(rect.h);
  if (w < 1 || h < 1) return;
  canvas.FillRect(x, y, w, h, kLabelFill);
  canvas.FillRect(x, y, w, border, colour);
  canvas.FillRect(x, y + h - border, w, border, colour);
  // The sides leave out the rows of the top and bottom strips, so a translucent colour is not laid
  // twice on the corners. A box 38 high with a border of 1 gets sides of 36.
  canvas.FillRect(x, y + border, border, h - 2 * border, colour);
  canvas.FillRect(x + w - border, y + border, border, h - 2 * border, colour);
}

}  // namespace

void DrawPageHeader(UiCanvas& canvas, std::string_view title, std::string_view subtitle, float s) {
  const UiRect area = kHeaderArea.Scaled(s);
  const float bar_left = DrawHeaderTitle(canvas, area, title, s) + 16 * s;
  const float bar_right = DrawHeaderTag(canvas, area, subtitle, s) - 18 * s;
  // At scale 1, a title that ends at 300 and a tag that begins at 1000 give a bar from 316 to 982.
  // It keeps a width of 40 * s even where the texts leave less room.
  canvas.DrawSlantedPanel(bar_left, 35 * s, std::max(bar_right - bar_left, 40 * s), 22 * s, 14 * s,
                          WithAlpha(palette::kLine, 0x8C), WithAlpha(palette::kLine, 0x26),
                          palette::kLine, std::max(1.0f, 1.1f * s));
}

void DrawFramedLabel(UiCanvas& canvas, const UiRect& rect, std::string_view text, bool warning,
                     float s) {
  DrawLabelBox(canvas, rect, ScaledSize(1, s, 1), warning ? palette::kWarning : palette::kLine);
  constexpr UiFont kFont = UiFont::RajdhaniSemiBold;
  const i32 size = ScaledSize(18, s, 11);
  // The rect has to be wider than the two insets of 18 * s, since a limit of 0 or less counts as
  // none.
  DrawText(canvas, kFont, size, 0.5f * s, text, rect.x + 18 * s,
           CentredBaseline(kFont, size, rect.y, rect.h),
           warning ? palette::kWarningText : palette::kText, rect.w - 36 * s);
}

void DrawLauncherFooter(UiCanvas& canvas, float s, std::string_view note, bool with_back) {
  static constexpr ButtonHint kHints[] = {{HintButton::Confirm, "SELECT"},
                                          {HintButton::Back, "BACK"}};
  const UiRect area = kFooterArea.Scaled(s);
  const auto hints = std::span(kHints).first(with_back ? 2 : 1);
  // At least one hint is passed, so front() exists, and it is the leftmost.
  const float hints_left = DrawButtonHints(canvas, area, CurrentPromptFamily(), hints, s).front().x;

  constexpr UiFont kFont = UiFont::RajdhaniSemiBold;
  const i32 size = ScaledSize(15, s, 8);
  // The floor of 160 * s also keeps the limit above 0, below which it would count as none.
  DrawText(canvas, kFont, size, 0.6f * s, note, area.x,
           CentredBaseline(kFont, size, area.y, area.h), palette::kMutedText,
           std::max(hints_left - area.x - 20 * s, 160 * s));
}

}  // namespace gv2::ui
