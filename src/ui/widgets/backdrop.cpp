/*
 * Paints what lies behind the pages in two parts. The still picture, a glow with scan lines, rays
 * and a frame, is kept in one static buffer and repainted when the size changes, while the hexagon
 * rings are drawn anew on the caller's canvas. Rings and rays start from the same vanishing point
 * and are stretched in the same way from the reference frame, so the ring corners travel along the
 * rays.
 */
#include "ui/widgets/backdrop.h"

#include <algorithm>
#include <cmath>

namespace gv2::ui {
namespace {

// On the reference frame, which is stretched over the whole picture here.
constexpr UiPoint kVanishingPoint = {860, 330};
constexpr UiPoint kRayEnds[] = {{3675, 1630},  {860, 2930},  {-1955, 1630},
                                {-1955, -970}, {860, -2270}, {3675, -970}};
constexpr Colour kRayColour = 0x30D86F1D;
constexpr Colour kFrameColour = Rgba(0x10, 0x24, 0x3A);
constexpr i32 kRingCount = 14;

UiPoint Stretched(const UiCanvas& canvas, UiPoint point) {
  return {point.x * (static_cast<float>(canvas.width) / kReferenceWidth),
          point.y * (static_cast<float>(canvas.height) / kReferenceHeight)};
}

struct Rgb {
  float red, green, blue;
};

// `distance` runs from 0 in the middle of the glow to 1 at its edge.
Rgb Glow(float distance) {
  // Both pieces give 5, 13, 28 at 0.55, so no edge shows there.
  if (distance < 0.55f) {
    const float u = distance / 0.55f;
    return {11 - 6 * u, 33 - 20 * u, 66 - 38 * u};
  }
  const float u = (distance - 0.55f) / 0.45f;
  return {5 - 2 * u, 13 - 6 * u, 28 - 13 * u};
}

float Vignette(float distance) {
  // Falls from 1 at 0.72 to 0.58 at 1.37. The picture's corners lie at about 1.29, which gives
  // 0.63.
  return distance <= 0.72f ? 1 : 1 - 0.42f * std::min(1.0f, (distance - 0.72f) / 0.65f);
}

// Every third line of the reference frame is darker.
float ScanLineShade(float y, float height) {
  // The small addend keeps a product that should be whole from landing just below it. In a picture
  // twice as high as the frame, rows 0 and 1 are dark and 2 to 5 are not.
  return Floor(y * (kReferenceHeight / height) + 0.0001f) % 3 == 0 ? 0.86f : 1;
}

void PaintGlow(UiCanvas& canvas) {
  const auto width = static_cast<float>(canvas.width);
  const auto height = static_cast<float>(canvas.height);
  auto pixel = canvas.pixels.begin();
  for (i32 row = 0; row < canvas.height; ++row) {
    const auto y = static_cast<float>(row);
    const float shade = ScanLineShade(y, height);
    for (i32 column = 0; column < canvas.width; ++column) {
      // The centre and the radius are shares of the picture's size.
      const auto distance = [&](UiPoint centre, float radius) {
        const float dx = (static_cast<float>(column) - centre.x * width) / (radius * width);
        const float dy = (y - centre.y * height) / (radius * height);
        return std::sqrt(dx * dx + dy * dy);
      };
      const Rgb glow = Glow(std::min(1.0f, distance({0.7f, 0.4f}, 0.72f)));
      const float light = shade * Vignette(distance({0.5f, 0.5f}, 0.55f));
      const auto lit = [&](float channel) { return static_cast<u32>(channel * light); };
      *pixel++ = ToPixel(Rgba(lit(glow.red), lit(glow.green), lit(glow.blue)));
    }
  }
}

void PaintRays(UiCanvas& canvas, float s) {
  const UiPoint from = Stretched(canvas, kVanishingPoint);
  for (const UiPoint end : kRayEnds) {
    const UiPoint to = Stretched(canvas, end);
    canvas.DrawLine(from.x, from.y, to.x, to.y, kRayColour, std::max(1.0f, s));
  }
}

void PaintFrame(UiCanvas& canvas, float s) {
  const i32 border = ScaledSize(1, s, 1);
  canvas.FillRect(0, 0, canvas.width, border, kFrameColour);
  canvas.FillRect(0, canvas.height - border, canvas.width, border, kFrameColour);
  canvas.FillRect(0, 0, border, canvas.height, kFrameColour);
  canvas.FillRect(canvas.width - border, 0, border, canvas.height, kFrameColour);
}

// `k` counts the rings from the middle, with the fraction of the way to the next.
void DrawHexRing(UiCanvas& canvas, float k, float alpha) {
  // With a fixed factor, a ring ends its step where the next one began, so nothing jumps when the
  // fraction wraps to 0.
  const float growth = std::pow(1.32f, k);
  const auto [cx, cy] = Stretched(canvas, kVanishingPoint);
  const auto [rx, ry] = Stretched(canvas, {43.3f * growth, 20 * growth});
  const UiPoint corners[] = {{cx + rx, cy + ry}, {cx, cy + 2 * ry}, {cx - rx, cy + ry},
                             {cx - rx, cy - ry}, {cx, cy - 2 * ry}, {cx + rx, cy - ry}};
  // k passes 13 while the last ring moves, so t is held at 1.
  const float t = std::min(k / (kRingCount - 1), 1.0f);
  const Colour colour = Rgba(Truncate(29 + 5 * t), Truncate(79 + 116 * t), Truncate(216 + 39 * t),
                             Truncate(255 * alpha));
  const float line_width = (1 + 0.3f * k) * PageScale(canvas.width, canvas.height);
  canvas.OutlinePolygon(corners, colour, std::max(1.0f, line_width));
}

}  // namespace

const LauncherBackdrop& GetLauncherBackdrop(i32 width, i32 height) {
  static LauncherBackdrop backdrop;
  width = std::max(width, 0);
  height = std::max(height, 0);
  // The reference is to the one buffer, so a call with another size changes the picture that an
  // earlier caller still holds.
  if (width == backdrop.width && height == backdrop.height) return backdrop;

  backdrop.pixels.resize(static_cast<size_t>(width) * height);
  backdrop.width = width;
  backdrop.height = height;
  UiCanvas canvas{width, height, backdrop.pixels};
  PaintGlow(canvas);
  PaintRays(canvas, PageScale(width, height));
  PaintFrame(canvas, PageScale(width, height));
  return backdrop;
}

void DrawBackdropHexRings(UiCanvas& canvas, float phase) {
  for (i32 ring = 0; ring < kRingCount; ++ring) {
    const float k = phase - std::floor(phase) + static_cast<float>(ring);
    // Above phase 0 a new ring fades in over its first step; at phase 0 the middle ring shows in
    // full.
    const float fade_in = phase > 0 ? std::min(1.0f, k) : 1;
    const float alpha = fade_in * 0.55f * std::max(0.0f, 0.7f - 0.045f * k);
    if (alpha > 0.005f) DrawHexRing(canvas, k, alpha);
  }
}

}  // namespace gv2::ui
