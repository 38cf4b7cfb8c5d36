/*
 * Draws a title one character at a time in three layers: a wide glow, an outline and the fill on
 * top. The pen places each glyph, and a halo holds the two lower layers, made by spreading the
 * glyph's coverage over a margin of `pad` pixels. Halos are looked up in the shared text state, so
 * the slow spreading need not run again for each draw.
 */
#include <algorithm>

#include "ui/text/glyph_cache.h"
#include "ui/text/pen.h"
#include "ui/text/text.h"

namespace gv2::ui {
namespace {

constexpr UiFont kTitleFont = UiFont::OrbitronBlack;
constexpr Colour kGlow = Rgba(95, 224, 255, 72);
constexpr Colour kOutline = WithAlpha(kGlow, 255);
constexpr Colour kFill = Rgba(4, 14, 28, 225);

// At strength 1.
constexpr float kOutlineRadius = 1.42f;
constexpr float kGlowRadius = 2.45f;
constexpr i32 kMaxPad = 16;

// Strengths with the same pad share their halos.
u64 TitleHaloKey(i32 pad, i32 size, u16 code_point) {
  // The size, at most 320, needs 9 bits and the pad, at most 16, needs 5, so neither reaches into
  // the next field.
  return static_cast<u64>(kTitleFont) << 48 | static_cast<u64>(pad) << 40 |
         static_cast<u64>(size) << 24 | code_point;
}

// The largest coverage within `radius` of pixel (x, y), which may lie outside the bitmap.
u8 Dilated(const CachedGlyph& glyph, i32 x, i32 y, float radius) {
  const i32 reach = Ceil(radius);
  u8 most = 0;
  for (i32 row = std::max(y - reach, 0); row <= std::min(y + reach, glyph.height - 1); ++row) {
    for (i32 column = std::max(x - reach, 0); column <= std::min(x + reach, glyph.width - 1);
         ++column) {
      const i32 distance2 = (column - x) * (column - x) + (row - y) * (row - y);
      if (static_cast<float>(distance2) > radius * radius) continue;
      most = std::max(most, glyph.coverage[row * glyph.width + column]);
    }
  }
  return most;
}

TitleHalo MakeHalo(const CachedGlyph& glyph, i32 pad, float strength) {
  if (glyph.coverage.empty()) return {};
  TitleHalo halo{glyph.width + 2 * pad, glyph.height + 2 * pad, pad};
  for (i32 y = -pad; y < glyph.height + pad; ++y) {
    for (i32 x = -pad; x < glyph.width + pad; ++x) {
      const u8 own = Dilated(glyph, x, y, 0);
      // The radius takes in the pixel itself, so the difference cannot fall below 0. Taking `own`
      // away leaves a ring that is weak under the fill.
      halo.inner.push_back(Dilated(glyph, x, y, kOutlineRadius * strength) - own);
      halo.outer.push_back(Dilated(glyph, x, y, kGlowRadius * strength));
    }
  }
  return halo;
}

}  // namespace

void DrawTitleText(UiCanvas& canvas, i32 size, float tracking, std::string_view text, float x,
                   float baseline, float strength) {
  size = ClampFontSize(size);
  // Written so that NaN becomes 1 too.
  if (!(strength > 1)) strength = 1;
  // At strength 1 that is 3 + 1 = 4. The cap takes hold above a strength of about 6.1.
  const i32 pad = std::min(Ceil(kGlowRadius * strength) + 1, kMaxPad);

  TextPen pen(kTitleFont, size, tracking, x);
  while (!text.empty()) {
    const PlacedGlyph placed = pen.Place(text);
    const CachedGlyph& glyph = *placed.glyph;
    const auto halo = GetUiTextState().titleHalos.Lookup(
        TitleHaloKey(pad, size, placed.code_point), [&] { return MakeHalo(glyph, pad, strength); });

    const i32 left = Nearest(placed.x) + glyph.xoff;
    const i32 top = Nearest(baseline) + glyph.yoff;
    const auto draw_plane = [&](const std::vector<u8>& plane, Colour colour) {
      canvas.BlitCoverage(left - pad, top - pad, plane.data(), halo->width, halo->height, colour);
    };
    draw_plane(halo->outer, kGlow);
    draw_plane(halo->inner, kOutline);
    canvas.BlitCoverage(left, top, glyph.coverage.data(), glyph.width, glyph.height, kFill);
  }
}

}  // namespace gv2::ui
