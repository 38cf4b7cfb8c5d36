/*
 * Draws the row of button hints and the shoulder prompts, as key caps for the keyboard and as
 * round buttons or plates for the pads. LayoutButtonHints measures each hint and places the row
 * from the right, and DrawButtonHints draws into those same rectangles, so hit tests match the
 * picture. Measuring and drawing must therefore use the same font, sizes and tracking. Nothing is
 * kept between calls.
 */
#include "ui/widgets/hints.h"

#include <algorithm>
#include <array>

#include "ui/canvas/palette.h"
#include "ui/text/text.h"

namespace gv2::ui {
namespace {

constexpr UiFont kFont = UiFont::OrbitronBold;
constexpr Colour kFace = 0xFF281A0B;
constexpr Colour kKeyBody = 0xFF7A5C18;
constexpr Colour kCross = 0xFFFFB05A;
constexpr Colour kCircle = 0xFF5C4BFF;
constexpr Colour kTriangle = 0xFF9AE03F;
constexpr Colour kNintendoLetter = 0xFFFFFAF6;

// On the reference frame.
constexpr float kGlyphSize = 22;
constexpr float kLabelGap = 8;
constexpr float kHintGap = 22;
constexpr float kLabelTracking = 1.4f;
constexpr float kKeyTracking = 0.5f;

i32 LabelSize(float s) { return ScaledSize(13, s, 9); }
i32 KeyNameSize(float s) { return ScaledSize(10, s, 8); }
float OutlineWidth(float s) { return std::max(1.0f, 1.1f * s); }

struct ButtonLook {
  std::string_view key;
  std::string_view xbox;
  Colour xbox_colour;
  std::string_view nintendo;
};

// The three hints stand for places on the pad, bottom, right and top, which is why A and B change
// places between Xbox and Nintendo, and why Y becomes X. The PlayStation marks are drawn as shapes
// and have no entry here.
ButtonLook LookOf(HintButton button) {
  switch (button) {
    case HintButton::Confirm: return {"ENTER", "A", 0xFF60E05C, "B"};
    case HintButton::Back: return {"ESC", "B", 0xFF5C5CF8, "A"};
    case HintButton::Default: return {"DEL", "Y", 0xFF48D6F8, "X"};
  }
  return {};
}

std::string_view ShoulderName(PromptFamily family, bool right) {
  switch (family) {
    case PromptFamily::Xbox: return right ? "RB" : "LB";
    case PromptFamily::Nintendo: return right ? "R" : "L";
    case PromptFamily::Keyboard: return right ? "E" : "Q";
    default: return right ? "R1" : "L1";
  }
}

// Goes round clockwise from the upper left. The cut has to stay within half of either side, or the
// edges cross.
std::array<UiPoint, 8> Octagon(const UiRect& rect, float cut) {
  const float left = rect.x, top = rect.y, right = rect.Right(), bottom = rect.Bottom();
  return {{{left + cut, top},
           {right - cut, top},
           {right, top + cut},
           {right, bottom - cut},
           {right - cut, bottom},
           {left + cut, bottom},
           {left, bottom - cut},
           {left, top + cut}}};
}

// `margin` is kept free of text at the left and the right.
void DrawPlate(UiCanvas& canvas, const UiRect& rect, float cut, std::string_view text, float margin,
               float s) {
  const auto corners = Octagon(rect, cut);
  canvas.FillPolygon(corners, kFace);
  canvas.OutlinePolygon(corners, palette::kLine, OutlineWidth(s));
  // DrawTextCentered cuts the text to the box it is given, so narrowing the box is what keeps the
  // margin free.
  DrawTextCentered(canvas, kFont, KeyNameSize(s), kKeyTracking * s, text,
                   {rect.x + margin, rect.y, rect.w - 2 * margin, rect.h}, palette::kButtonText);
}

void DrawPlayStationMark(UiCanvas& canvas, UiPoint centre, float radius, HintButton button,
                         float s) {
  const auto [x, y] = centre;
  const float thickness = std::max(1.5f, 2 * s);
  if (button == HintButton::Confirm) {
    const float arm = 0.42f * radius;
    canvas.DrawLine(x - arm, y - arm, x + arm, y + arm, kCross, thickness);
    canvas.DrawLine(x + arm, y - arm, x - arm, y + arm, kCross, thickness);
  } else if (button == HintButton::Back) {
    canvas.DrawRing(x, y, 0.47f * radius, kCircle, thickness);
  } else {
    // With radius 11, b is 5.72: the tip lies 5.4 above the centre and the base 4.1 below it, 10.5
    // wide.
    const float b = 0.52f * radius;
    const UiPoint corners[] = {
        {x, y - 0.95f * b}, {x + 0.92f * b, y + 0.72f * b}, {x - 0.92f * b, y + 0.72f * b}};
    canvas.OutlinePolygon(corners, kTriangle, thickness);
  }
}

void DrawPadButton(UiCanvas& canvas, const UiRect& box, PromptFamily family, HintButton button,
                   float s) {
  const float radius = box.h / 2;
  // For a pad the box is as wide as it is high, so the circle fills it and a letter centred in the
  // box sits in the middle of the circle.
  const UiPoint centre{box.x + radius, box.y + radius};
  canvas.FillCircle(centre.x, centre.y, radius, kFace);
  canvas.DrawRing(centre.x, centre.y, radius, palette::kLine, OutlineWidth(s));

  const ButtonLook look = LookOf(button);
  const i32 letter_size = ScaledSize(12.5f, s, 8);
  if (family == PromptFamily::PlayStation) {
    DrawPlayStationMark(canvas, centre, radius, button, s);
  } else if (family == PromptFamily::Xbox) {
    DrawTextCentered(canvas, kFont, letter_size, 0, look.xbox, box, look.xbox_colour);
  } else if (family == PromptFamily::Nintendo) {
    DrawTextCentered(canvas, kFont, letter_size, 0, look.nintendo, box, kNintendoLetter);
  }
}

void DrawHint(UiCanvas& canvas, const UiRect& rect, PromptFamily family, const ButtonHint& hint,
              float s) {
  const UiRect glyph{rect.x, rect.y + (rect.h - kGlyphSize * s) / 2,
                     HintGlyphWidth(family, hint.button, s), kGlyphSize * s};
  if (family == PromptFamily::Keyboard) {
    DrawKeyCapPrompt(canvas, glyph, LookOf(hint.button).key, s);
  } else {
    DrawPadButton(canvas, glyph, family, hint.button, s);
  }
  // No width limit is needed: the layout has made the rectangle as wide as glyph, gap and label
  // together.
  DrawText(canvas, kFont, LabelSize(s), kLabelTracking * s, hint.label,
           glyph.Right() + kLabelGap * s, CentredBaseline(kFont, LabelSize(s), rect.y, rect.h),
           palette::kAccent);
}

}  // namespace

float HintGlyphWidth(PromptFamily family, HintButton button, float s) {
  if (family != PromptFamily::Keyboard) return kGlyphSize * s;
  const float name = MeasureText(kFont, KeyNameSize(s), kKeyTracking * s, LookOf(button).key);
  // Short names still get 28 * s. At scale 1 a name 10 wide gives 28 and one 30 wide gives 44.
  return std::max(14 * s + name, 28 * s);
}

std::vector<UiRect> LayoutButtonHints(const UiRect& area, PromptFamily family,
                                      std::span<const ButtonHint> hints, float s) {
  std::vector<UiRect> rects(hints.size());
  float right = area.Right();
  // Runs backwards because the right edge of a hint depends on the one after it. At scale 1, a
  // last hint 100 wide in an area that ends at 1244 starts at 1144, and the one before it ends at
  // 1122. An empty list skips the loop.
  for (size_t i = hints.size(); i-- > 0;) {
    const float label = MeasureText(kFont, LabelSize(s), kLabelTracking * s, hints[i].label);
    const float width = label + kLabelGap * s + HintGlyphWidth(family, hints[i].button, s);
    rects[i] = {right - width, area.y, width, area.h};
    right = rects[i].x - kHintGap * s;
  }
  return rects;
}

std::vector<UiRect> DrawButtonHints(UiCanvas& canvas, const UiRect& area, PromptFamily family,
                                    std::span<const ButtonHint> hints, float s) {
  std::vector<UiRect> rects = LayoutButtonHints(area, family, hints, s);
  for (size_t i = 0; i < hints.size(); ++i) DrawHint(canvas, rects[i], family, hints[i], s);
  return rects;
}

void DrawShoulderPrompt(UiCanvas& canvas, const UiRect& rect, PromptFamily family, bool right,
                        float s) {
  if (family == PromptFamily::Keyboard) {
    DrawKeyCapPrompt(canvas, rect, ShoulderName(family, right), s);
  } else {
    DrawPlate(canvas, rect, std::min(6 * s, 0.38f * rect.h), ShoulderName(family, right), 0, s);
  }
}

void DrawKeyCapPrompt(UiCanvas& canvas, const UiRect& rect, std::string_view text, float s) {
  const float cut = std::min(4 * s, 0.28f * rect.h);
  const float depth = std::max(1.2f, 1.8f * s);
  // The body is painted first at full height, and the plate then covers all but a strip at the
  // bottom, which looks like the side of the key. At scale 1 a cap 22 high gets a face of 20.2 and
  // a strip of 1.8.
  canvas.FillPolygon(Octagon(rect, cut), kKeyBody);
  DrawPlate(canvas, {rect.x, rect.y, rect.w, std::max(4.0f, rect.h - depth)}, cut, text, 2 * s, s);
}

}  // namespace gv2::ui
