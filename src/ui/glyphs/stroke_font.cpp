/*
 * Builds the centre lines of a character from literal points and sampled arcs. GlyphOutline picks
 * the case for a code; there Stroke joins Parts into one polyline, Arc supplies curves, and Glyph
 * bundles the strokes with their advance. Each call builds a new glyph and no state is shared. The
 * drawer stretches x by the advance, so a round arc here takes the proportions of its glyph.
 */
#include "ui/glyphs/stroke_font.h"

#include <cmath>
#include <initializer_list>

namespace gv2::ui {
namespace {

// One part of a stroke: a literal point, or the points of an arc.
struct Part {
  Part(float x, float y) : points{{x, y}} {}
  // Explicit, so an arc within a stroke has to be wrapped as P(Arc(...)), while an arc that is a
  // whole stroke goes to Glyph unwrapped.
  explicit Part(GlyphPolyline arc) : points(std::move(arc)) {}
  GlyphPolyline points;
};

GlyphPolyline Arc(float cx, float cy, float rx, float ry, float from, float to, i32 segments) {
  return ArcPoints(cx, cy, rx, ry, from, to, segments);
}

// Parts are appended in order, and a straight line links the end of one to the start of the next.
// A smooth join therefore needs matching ends: in 'D' the point (0.4, 1) is also where the arc
// starts at 90 degrees.
GlyphPolyline Stroke(std::initializer_list<Part> parts) {
  GlyphPolyline stroke;
  for (const Part& part : parts)
    stroke.insert(stroke.end(), part.points.begin(), part.points.end());
  return stroke;
}

// The elements of an initializer list are const, so the strokes are copied into the vector rather
// than moved.
StrokeGlyph Glyph(float advance, std::initializer_list<GlyphPolyline> strokes) {
  return {std::vector<GlyphPolyline>(strokes), advance};
}

using P = Part;

}  // namespace

// Angle 0 is the right end of the ellipse, 90 the bottom, 180 the left and -90 the top, because y
// grows downwards.
GlyphPolyline ArcPoints(float cx, float cy, float rx, float ry, float start_degrees,
                        float end_degrees, i32 segments) {
  GlyphPolyline points;
  // Both ends are included, so arcs can meet literal points. segments must be at least 1, since 0
  // would divide zero by zero.
  for (i32 i = 0; i <= segments; ++i) {
    // From -90 to 90 in 24 segments each step is 7.5 degrees, and i = 12 gives 0. An end below the
    // start makes the steps negative and runs the arc the other way.
    const float degrees = start_degrees + (end_degrees - start_degrees) * static_cast<float>(i) /
                                              static_cast<float>(segments);
    const float angle = 3.1415927f * degrees / 180.0f;
    points.push_back({cx + rx * std::cos(angle), cy + ry * std::sin(angle)});
  }
  return points;
}

// The result is the caller's own and may be changed, as DrawStrokeText does. The mask makes 0x141
// the same as 'A', 0x41. Lower-case letters have no outline and come out blank.
StrokeGlyph GlyphOutline(u32 code) {
  switch (code & 0xFF) {
    case '\'': return Glyph(0.3f, {Stroke({P(0.5f, 0), P(0.5f, 0.3f)})});
    case '*':
      return Glyph(
          0.8f, {Stroke({P(0.5f, 0.15f), P(0.5f, 0.85f)}), Stroke({P(0.2f, 0.32f), P(0.8f, 0.68f)}),
                 Stroke({P(0.2f, 0.68f), P(0.8f, 0.32f)})});
    case '+':
      return Glyph(0.8f,
                   {Stroke({P(0, 0.5f), P(1, 0.5f)}), Stroke({P(0.5f, 0.12f), P(0.5f, 0.88f)})});
    // The tail ends at 1.05, a little below the unit box, so callers must not take 1 as the lowest
    // possible y.
    case ',': return Glyph(0.35f, {Stroke({P(0.55f, 0.8f), P(0.35f, 1.05f)})});
    case '-': return Glyph(0.7f, {Stroke({P(0.1f, 0.5f), P(0.9f, 0.5f)})});
    case '.': return Glyph(0.3f, {Stroke({P(0.5f, 0.92f)})});
    case '/': return Glyph(0.6f, {Stroke({P(0.9f, 0), P(0.1f, 1)})});
    case '0': return Glyph(0.75f, {Arc(0.5f, 0.5f, 0.5f, 0.5f, 0, 360, 36)});
    case '1': return Glyph(0.55f, {Stroke({P(0.15f, 0.25f), P(0.6f, 0), P(0.6f, 1)})});
    // The arc passes over the top and stops at 25 degrees, on the right; the line to (0, 1) then
    // makes the diagonal.
    case '2':
      return Glyph(0.8f,
                   {Stroke({P(Arc(0.5f, 0.28f, 0.45f, 0.28f, -165, 25, 24)), P(0, 1), P(1, 1)})});
    // The upper arc ends at (0.45, 0.54) and the lower one starts at (0.45, 0.5), so a tiny
    // upright line joins them.
    case '3':
      return Glyph(0.8f, {Stroke({P(Arc(0.45f, 0.27f, 0.45f, 0.27f, -160, 90, 24)),
                                  P(Arc(0.45f, 0.75f, 0.47f, 0.25f, -90, 160, 24))})});
    case '4': return Glyph(0.85f, {Stroke({P(0.72f, 1), P(0.72f, 0), P(0, 0.68f), P(1, 0.68f)})});
    // The arc starts at about (0.07, 0.5), where the literal points end, so the corner has no
    // visible step.
    case '5':
      return Glyph(0.8f, {Stroke({P(0.92f, 0), P(0.15f, 0), P(0.07f, 0.5f),
                                  P(Arc(0.48f, 0.67f, 0.47f, 0.33f, -150, 150, 24))})});
    // The taller arc runs backwards over the top to (0.05, 0.68), the leftmost point of the bowl,
    // and so merges with it.
    case '6':
      return Glyph(0.8f, {Arc(0.5f, 0.68f, 0.45f, 0.68f, -60, -180, 24),
                          Arc(0.5f, 0.68f, 0.45f, 0.32f, 0, 360, 30)});
    case '7': return Glyph(0.8f, {Stroke({P(0, 0), P(1, 0), P(0.35f, 1)})});
    // The loops span 0 to 0.52 and 0.48 to 1; this slight overlap keeps them joined.
    case '8':
      return Glyph(0.8f, {Arc(0.5f, 0.26f, 0.4f, 0.26f, 0, 360, 30),
                          Arc(0.5f, 0.74f, 0.47f, 0.26f, 0, 360, 30)});
    case '9':
      return Glyph(0.8f, {Arc(0.5f, 0.32f, 0.45f, 0.32f, 0, 360, 30),
                          Arc(0.5f, 0.32f, 0.45f, 0.68f, 0, 120, 24)});
    case ';':
      return Glyph(0.35f, {Stroke({P(0.5f, 0.3f)}), Stroke({P(0.5f, 0.8f), P(0.35f, 1.05f)})});
    case '=':
      return Glyph(0.8f, {Stroke({P(0, 0.33f), P(1, 0.33f)}), Stroke({P(0, 0.67f), P(1, 0.67f)})});
    case 'A':
      return Glyph(
          1, {Stroke({P(0, 1), P(0.5f, 0), P(1, 1)}), Stroke({P(0.22f, 0.62f), P(0.78f, 0.62f)})});
    // The upper bowl reaches x = 0.92 and the lower one x = 1. Both strokes share the middle bar
    // at 0.5.
    case 'B':
      return Glyph(0.8f, {Stroke({P(0, 1), P(0, 0), P(0.52f, 0),
                                  P(Arc(0.52f, 0.25f, 0.4f, 0.25f, -90, 90, 24)), P(0, 0.5f)}),
                          Stroke({P(0, 0.5f), P(0.56f, 0.5f),
                                  P(Arc(0.56f, 0.75f, 0.44f, 0.25f, -90, 90, 24)), P(0, 1)})});
    // Running from -50 down to -310 goes by way of the left side and leaves an opening of 100
    // degrees on the right.
    case 'C': return Glyph(0.85f, {Arc(0.55f, 0.5f, 0.5f, 0.5f, -50, -310, 24)});
    case 'D':
      return Glyph(0.9f, {Stroke({P(0, 0), P(0, 1), P(0.4f, 1),
                                  P(Arc(0.4f, 0.5f, 0.6f, 0.5f, 90, -90, 24)), P(0, 0)})});
    case 'E':
      return Glyph(0.75f, {Stroke({P(1, 0), P(0, 0), P(0, 1), P(1, 1)}),
                           Stroke({P(0, 0.5f), P(0.8f, 0.5f)})});
    case 'F':
      return Glyph(0.72f,
                   {Stroke({P(1, 0), P(0, 0), P(0, 1)}), Stroke({P(0, 0.5f), P(0.8f, 0.5f)})});
    // -360 is the rightmost point, (1, 0.5), from which the bar runs inwards.
    case 'G':
      return Glyph(0.9f, {Stroke({P(Arc(0.5f, 0.5f, 0.5f, 0.5f, -40, -360, 24)), P(0.55f, 0.5f)})});
    case 'H':
      return Glyph(0.85f, {Stroke({P(0, 0), P(0, 1)}), Stroke({P(1, 0), P(1, 1)}),
                           Stroke({P(0, 0.5f), P(1, 0.5f)})});
    case 'I':
      return Glyph(0.5f, {Stroke({P(0.5f, 0), P(0.5f, 1)}), Stroke({P(0.1f, 0), P(0.9f, 0)}),
                          Stroke({P(0.1f, 1), P(0.9f, 1)})});
    case 'J':
      return Glyph(
          0.75f,
          {Stroke({P(0.85f, 0), P(0.85f, 0.68f), P(Arc(0.45f, 0.68f, 0.4f, 0.32f, 0, 165, 24))})});
    // The leg starts on the arm, which is at y = 0.41 or so where x is 0.32.
    case 'K':
      return Glyph(0.82f, {Stroke({P(0, 0), P(0, 1)}), Stroke({P(0.95f, 0), P(0, 0.62f)}),
                           Stroke({P(0.32f, 0.4f), P(1, 1)})});
    case 'L': return Glyph(0.7f, {Stroke({P(0, 0), P(0, 1), P(0.9f, 1)})});
    case 'M': return Glyph(1.05f, {Stroke({P(0, 1), P(0, 0), P(0.5f, 0.65f), P(1, 0), P(1, 1)})});
    case 'N': return Glyph(0.88f, {Stroke({P(0, 1), P(0, 0), P(1, 1), P(1, 0)})});
    case 'O': return Glyph(0.95f, {Arc(0.5f, 0.5f, 0.5f, 0.5f, 0, 360, 36)});
    case 'P':
      return Glyph(0.8f, {Stroke({P(0, 1), P(0, 0), P(0.56f, 0),
                                  P(Arc(0.56f, 0.27f, 0.44f, 0.27f, -90, 90, 24)), P(0, 0.54f)})});
    case 'Q':
      return Glyph(0.95f, {Arc(0.5f, 0.48f, 0.5f, 0.48f, 0, 360, 36),
                           Stroke({P(0.6f, 0.65f), P(1, 1.05f)})});
    case 'R':
      return Glyph(0.82f, {Stroke({P(0, 1), P(0, 0), P(0.6f, 0),
                                   P(Arc(0.6f, 0.25f, 0.38f, 0.25f, -90, 90, 24)), P(0, 0.5f)}),
                           Stroke({P(0.5f, 0.5f), P(1, 1)})});
    // Both arcs touch (0.5, 0.5), one ending at -270 and the other starting at -90, so the curve
    // runs on unbroken while its direction of turn changes.
    case 'S':
      return Glyph(0.8f, {Stroke({P(Arc(0.5f, 0.25f, 0.45f, 0.25f, -20, -270, 24)),
                                  P(Arc(0.5f, 0.75f, 0.48f, 0.25f, -90, 160, 24))})});
    case 'T': return Glyph(0.85f, {Stroke({P(0, 0), P(1, 0)}), Stroke({P(0.5f, 0), P(0.5f, 1)})});
    // From 180 down to 0 the arc passes 90, the bottom, and so joins the two stems from below.
    case 'U':
      return Glyph(
          0.85f,
          {Stroke({P(0, 0), P(0, 0.62f), P(Arc(0.5f, 0.62f, 0.5f, 0.38f, 180, 0, 24)), P(1, 0)})});
    case 'V': return Glyph(1, {Stroke({P(0, 0), P(0.5f, 1), P(1, 0)})});
    case 'W':
      return Glyph(1.25f, {Stroke({P(0, 0), P(0.25f, 1), P(0.5f, 0.3f), P(0.75f, 1), P(1, 0)})});
    case 'X': return Glyph(1, {Stroke({P(0, 0), P(1, 1)}), Stroke({P(1, 0), P(0, 1)})});
    case 'Y':
      return Glyph(
          1, {Stroke({P(0, 0), P(0.5f, 0.5f), P(1, 0)}), Stroke({P(0.5f, 0.5f), P(0.5f, 1)})});
    case 'Z': return Glyph(1, {Stroke({P(0, 0), P(1, 0), P(0, 1), P(1, 1)})});
    case '[': return Glyph(0.5f, {Stroke({P(0.8f, 0), P(0.3f, 0), P(0.3f, 1), P(0.8f, 1)})});
    case '\\': return Glyph(0.6f, {Stroke({P(0.1f, 0), P(0.9f, 1)})});
    case ']': return Glyph(0.5f, {Stroke({P(0.2f, 0), P(0.7f, 0), P(0.7f, 1), P(0.2f, 1)})});
    case '`': return Glyph(0.5f, {Stroke({P(0.3f, 0), P(0.65f, 0.3f)})});
    default: return {};
  }
}

}  // namespace gv2::ui
