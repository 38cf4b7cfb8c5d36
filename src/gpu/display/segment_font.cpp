/*
 * Draws text as filled rectangles: stb_easy_font produces quads in font units, which are scaled to
 * pixels and filled one by one.
 */
#include "gpu/display/segment_font.h"

#include <stb_easy_font.h>

#include <algorithm>
#include <string>
#include <vector>

namespace ps2gpu {
namespace {

constexpr size_t kMaxQuads = 1024;

// As stb_easy_font_print writes it: clockwise from the top left.
struct Quad {
  struct {
    float x, y, z;
    u32 colour;
  } corners[4];
};

// The font indexes its tables by character without looking.
std::string Printable(std::string_view text) {
  std::string printable(text);
  // Where char is signed, bytes above 127 are negative and fall under the first comparison; where
  // it is unsigned, the second catches them.
  std::ranges::replace_if(printable, [](char c) { return c != '\n' && (c < ' ' || c > '~'); }, '?');
  return printable;
}

}  // namespace

i32 SegmentTextWidth(std::string_view text) { return stb_easy_font_width(Printable(text).data()); }

void DrawSegmentText(Picture& picture, std::string_view text, i32 left, i32 top, i32 scale,
                     u32 colour) {
  std::vector<Quad> quads(kMaxQuads);
  // The print call returns the number of quads written, and stops when the buffer is full.
  quads.resize(stb_easy_font_print(0, 0, Printable(text).data(), nullptr, quads.data(),
                                   kMaxQuads * sizeof(Quad)));
  const auto pixels = [&](float units) {
    return static_cast<i32>(static_cast<float>(scale) * units);
  };
  for (const auto& [corners] : quads) {
    // Sizes are differences of scaled edges, so quads that share an edge still meet after
    // truncation.
    const i32 x = pixels(corners[0].x);
    const i32 y = pixels(corners[0].y);
    picture.Fill({left + x, top + y, pixels(corners[2].x) - x, pixels(corners[2].y) - y}, colour);
  }
}

}  // namespace ps2gpu
