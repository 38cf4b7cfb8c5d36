/*
 * Paints button pictures on a canvas of 64 by 64 units and returns its pixels as words.
 * DrawButtonPromptAtlas makes a new canvas, picks DrawKeyCaps or DrawPadPicture by family and
 * converts the result. Both fill the top three rows of 16-unit cells and leave the fourth as it
 * was. The cells must stand for the same pad buttons in both: face buttons, then shoulders, then
 * directions, in the order of kCellBits.
 */
#include "ui/prompts/atlas.h"

#include <algorithm>
#include <cmath>

#include "ui/glyphs/key_caps.h"

namespace gv2::ui {
namespace {

constexpr i32 kAtlasScale = 8;  // Pixels per unit: a 16-unit cell is 128 pixels.
constexpr float kCell = 16;

// Pad bits by cell, rows 0 to 2 from left to right.
constexpr std::array<i32, 12> kCellBits = {14, 13, 12, 15, 10, 8, 11, 9, 4, 6, 7, 5};
constexpr i32 kCrossBit = 14;
constexpr i32 kCircleBit = 13;
constexpr u32 kSpaceKey = 32;

struct FaceButton {
  std::string_view label;
  GlyphRgb colour;
};

// The entries follow the cells from left to right, so a change of order here moves a label to
// another button's icon.
struct PadPicture {
  GlyphRgb rim;
  GlyphRgb face;
  std::array<FaceButton, 4> buttons;
  std::array<std::string_view, 4> shoulders;  // L1, L2, R1, R2.
};

constexpr PadPicture kXbox = {
    {126, 132, 140},
    {36, 40, 46},
    {{{"A", {92, 224, 96}}, {"B", {248, 92, 92}}, {"Y", {248, 214, 72}}, {"X", {88, 170, 255}}}},
    {"LB", "LT", "RB", "RT"}};
constexpr GlyphRgb kNintendoLetter = {250, 252, 255};
// Letters go by the position of the button: the cell that shows "A" for Xbox shows "B" here.
constexpr PadPicture kNintendo = {{194, 200, 210},
                                  {40, 44, 52},
                                  {{{"B", kNintendoLetter},
                                    {"A", kNintendoLetter},
                                    {"X", kNintendoLetter},
                                    {"Y", kNintendoLetter}}},
                                  {"L", "ZL", "R", "ZR"}};

// Blends a disc over what is already there. The box gives only the centre and the range to scan;
// the radius is separate, so that a rim and a smaller face can share one box.
void DrawDiscPass(GlyphCanvas& canvas, const GlyphRect& box, float radius, GlyphRgb colour) {
  const auto s = static_cast<float>(canvas.scale);
  const float cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
  // One more pixel on each side leaves room for the soft edge, and the clamps keep every index
  // inside the canvas.
  const i32 row_begin = std::max(static_cast<i32>(std::floor(s * box.top)) - 1, 0);
  const i32 row_end = std::min(static_cast<i32>(std::ceil(s * box.bottom)) + 1, canvas.height);
  const i32 column_begin = std::max(static_cast<i32>(std::floor(s * box.left)) - 1, 0);
  const i32 column_end = std::min(static_cast<i32>(std::ceil(s * box.right)) + 1, canvas.width);
  for (i32 row = row_begin; row < row_end; ++row) {
    for (i32 column = column_begin; column < column_end; ++column) {
      // Distances are measured in units from the middle of the pixel, hence the half pixel and the
      // division by the scale.
      const float d = std::hypot((static_cast<float>(column) + 0.5f) / s - cx,
                                 (static_cast<float>(row) + 0.5f) / s - cy);
      // Coverage falls from 1 to 0 across one pixel at the edge. At scale 8, a pixel centre 1/16
      // unit inside gets 1, one on the edge 0.5, and one 1/16 outside 0.
      const float k = std::clamp(0.5f - s * (d - radius), 0.0f, 1.0f);
      if (k <= 0) continue;
      GlyphPixel& pixel = canvas.At(column, row);
      // Alpha builds up like the colours: a coverage of 0.5 over an alpha of 0.5 gives 0.75.
      pixel = {k * colour.r + (1 - k) * pixel.r, k * colour.g + (1 - k) * pixel.g,
               k * colour.b + (1 - k) * pixel.b, k + (1 - k) * pixel.a};
    }
  }
}

void DrawPadPicture(GlyphCanvas& canvas, const PadPicture& picture) {
  for (i32 c = 0; c < 4; ++c) {
    // A box 14.5 wide with margins of 0.75 fills the 16-unit cell and keeps clear of its
    // neighbours.
    const float left = kCell * static_cast<float>(c) + 0.75f;
    const GlyphRect box{left, 0.75f, left + 14.5f, 15.25f};
    DrawAtlasDisc(canvas, box, picture.rim, picture.face);
    const FaceButton& button = picture.buttons[static_cast<size_t>(c)];
    DrawStrokeText(canvas, button.label, box.left + 2, 2.85f, box.right - 2, 13.35f, button.colour,
                   0.82f, 1.12f);
  }
  for (i32 c = 0; c < 4; ++c) {
    const float left = kCell * static_cast<float>(c) + 0.75f;
    // Odd columns hold L2 and R2, the triggers.
    DrawAtlasShoulderButton(canvas, {left, 16.75f, left + 14.5f, 31.25f},
                            picture.shoulders[static_cast<size_t>(c)], c % 2 == 1);
  }
  constexpr std::array<i32, 4> kTurns = {0, 2, 3, 1};  // Up, down, left, right.
  for (i32 c = 0; c < 4; ++c) {
    const float x = kCell * static_cast<float>(c);
    const i32 turns = kTurns[static_cast<size_t>(c)];
    // The light arrow has to come first: the smaller dark one is then drawn on the same centre and
    // leaves a light border.
    DrawArrowGlyph(canvas, {x + 1.33f, 33.33f, x + 14.67f, 46.67f}, turns, {160, 166, 174});
    DrawArrowGlyph(canvas, {x + 3.07f, 35.07f, x + 12.93f, 44.93f}, turns, {72, 76, 84});
  }
}

void DrawKeyCaps(GlyphCanvas& canvas, const PromptKeyTable& keys) {
  const bool space_bound = std::ranges::find(keys, kSpaceKey) != keys.end();
  constexpr GlyphRgb kLabel = {250, 252, 255};
  for (size_t cell = 0; cell < kCellBits.size(); ++cell) {
    const float x = kCell * static_cast<float>(cell % 4), y = kCell * static_cast<float>(cell / 4);
    const GlyphRect cap{x + 0.85f, y + 0.85f, x + 15.15f, y + 15.15f};
    canvas.FillRoundedRect(cap, 2.2f, {92, 98, 110});
    // The body ends 0.85 above the base, which leaves a darker strip along the bottom, like the
    // side of a raised key. The third, inset layer is the dark face behind the label.
    canvas.FillRoundedRect(cap.left, cap.top, cap.right, cap.bottom - 0.85f, 2.0f, {168, 176, 188});
    canvas.FillRoundedRect(cap.left + 0.78f, cap.top + 0.72f, cap.right - 0.78f, cap.bottom - 1.62f,
                           1.25f, {38, 42, 50});

    const GlyphRect label{cap.left + 1.3f, cap.top + 1.2f, cap.right - 1.3f, cap.bottom - 2.05f};
    const i32 bit = kCellBits[cell];
    const u32 key = keys[static_cast<size_t>(bit)];
    // An unbound cross shows Space unless some button already uses it, and then falls through to
    // "-". An unbound circle shows "ESC" without such a test. GameKeyText applies the same rules,
    // and the two must change together or icon and text will disagree.
    if (key == 0 && bit == kCrossBit && !space_bound) {
      DrawSpaceGlyph(canvas, label, kLabel, 1.05f);
    } else if (key == 0 && bit == kCircleBit) {
      DrawStrokeText(canvas, "ESC", label, kLabel, 0.68f, 0.95f);
    } else if (key == 0) {
      DrawStrokeText(canvas, "-", label, kLabel, 0.7f, 1.05f);
    } else if (key == 8) {
      // The backspace symbol is wider than the short side of its rect, so the rect is narrowed
      // first. Here it becomes 9.3 by 9.05 and the symbol about 10.8 wide, still inside the
      // label's 11.7.
      DrawBackspaceGlyph(canvas,
                         {label.left + 1.2f, label.top + 1, label.right - 1.2f, label.bottom - 1},
                         kLabel, 1.05f);
    } else if (key == 9 || key == 27) {
      // LabelOf has no entry for 9 or 27, so these two must be caught before the general case.
      DrawStrokeText(canvas, key == 9 ? "TAB" : "ESC", label, kLabel, 0.68f, 0.95f);
    } else {
      DrawKeyCapGlyph(canvas, label, key, 4, 1.05f);
    }
  }
}

}  // namespace

void DrawAtlasDisc(GlyphCanvas& canvas, const GlyphRect& box, GlyphRgb rim, GlyphRgb face) {
  const float radius = std::min(box.Width(), box.Height()) / 2;
  DrawDiscPass(canvas, box, radius, rim);
  // The face goes over the rim and must be drawn second. A radius of 7.25 gives a face of 6.4;
  // below 1.85 the face is held at 1.
  DrawDiscPass(canvas, box, std::max(radius - 0.85f, 1.0f), face);
}

void DrawAtlasShoulderButton(GlyphCanvas& canvas, const GlyphRect& box, std::string_view label,
                             bool trigger) {
  // In a 14.5-unit square the insets leave a bumper 14.4 by 11.9 and a trigger 13.9 by 14.
  const float dx = trigger ? 0.3f : 0.05f, dy = trigger ? 0.25f : 1.3f;
  const float radius = trigger ? 2.3f : 2.6f;
  const GlyphRgb rim = trigger ? GlyphRgb{184, 192, 204} : GlyphRgb{168, 176, 186};
  const GlyphRgb face = trigger ? GlyphRgb{36, 40, 48} : GlyphRgb{44, 48, 56};
  const GlyphRect plate{box.left + dx, box.top + dy, box.right - dx, box.bottom - dy};
  canvas.FillRoundedRect(plate, radius, rim);
  // The corner radius shrinks by nearly as much as the plate, so the rim stays about equally thick
  // round the corners.
  canvas.FillRoundedRect(plate.Shrunk(0.78f), std::max(radius - 0.75f, 0.7f), face);
  DrawStrokeText(canvas, label, plate.Shrunk(1.15f), {246, 248, 252}, 0.74f, 0.88f);
}

std::vector<u32> DrawButtonPromptAtlas(PromptFamily family, const PromptKeyTable& keys) {
  GlyphCanvas canvas(kAtlasScale, kPromptAtlasSize, kPromptAtlasSize);
  switch (family) {
    case PromptFamily::Keyboard: DrawKeyCaps(canvas, keys); break;
    case PromptFamily::Nintendo: DrawPadPicture(canvas, kNintendo); break;
    default: DrawPadPicture(canvas, kXbox); break;
  }
  return canvas.ToRgba8();
}

}  // namespace gv2::ui
