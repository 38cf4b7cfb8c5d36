/*
 * Resamples RGBA pictures with weights worked out separately for columns and rows. One filter is
 * chosen for both axes and turned into a list of source positions and weights for each output
 * column and row. The column lists are built once and reused for all rows, and sampling then
 * multiplies the two weights for every source pixel under an output pixel.
 */
#include "ui/canvas/image.h"

#include <algorithm>
#include <array>

#include "ui/canvas/geometry.h"

namespace gv2::ui {
namespace {

constexpr size_t kChannels = 4;
using Texel = std::array<u8, kChannels>;

// A source column or row and its share in an output pixel.
struct Tap {
  i32 index;
  float weight;
};
using Taps = std::vector<Tap>;

// Weights are the lengths by which source pixels overlap the output pixel. Shrinking 5 pixels to 2
// has a step of 2.5, so output 0 takes pixels 0 and 1 whole and half of pixel 2.
Taps AreaTaps(float position, float step, i32 size) {
  const float low = position * step;
  const float high = (position + 1) * step;
  const i32 first = std::clamp(Floor(low), 0, size - 1);
  const i32 last = std::clamp(Ceil(high) - 1, first, size - 1);
  Taps taps;
  for (i32 i = first; i <= last; ++i) {
    const auto edge = static_cast<float>(i);
    const float overlap = std::min(edge + 1, high) - std::max(edge, low);
    if (overlap > 0) taps.push_back({i, overlap});
  }
  return taps;
}

// Growing 2 pixels to 4 has a step of 0.5, so output 1 is centred at 0.25 and mixes pixels 0 and 1
// by 0.75 and 0.25. Past either end the clamps leave the edge pixel with the full weight.
Taps LinearTaps(float position, float step, i32 size) {
  const float centre = (position + 0.5f) * step - 0.5f;
  const i32 first = std::clamp(Floor(centre), 0, size - 1);
  const float fraction = std::clamp(centre - static_cast<float>(first), 0.0f, 1.0f);
  return {{first, 1 - fraction}, {std::min(first + 1, size - 1), fraction}};
}

struct Filter {
  Taps (*taps)(float position, float step, i32 size);
  float least_opacity;  // At or below it the pixel is transparent.

  std::vector<Taps> Along(i32 source_size, i32 size) const {
    const float step = static_cast<float>(source_size) / static_cast<float>(size);
    std::vector<Taps> all;
    for (i32 i = 0; i < size; ++i) all.push_back(taps(static_cast<float>(i), step, source_size));
    return all;
  }
};
constexpr Filter kAreaAverage{AreaTaps, 0.000001f};
constexpr Filter kBilinear{LinearTaps, 0.0001f};

u8 ToByte(float value) { return static_cast<u8>(std::clamp(value + 0.5f, 0.0f, 255.0f)); }

// Colours are weighted by alpha and divided by the summed alpha, which keeps hidden colours of
// transparent pixels out. Alpha is divided by the plain weight instead, as area weights add up to
// the area of the step and not to 1.
Texel Sample(const RgbaImage& source, const Taps& rows, const Taps& columns, float least_opacity) {
  float total = 0;
  float opacity = 0;
  std::array<float, 3> sum{};
  for (const Tap& row : rows) {
    for (const Tap& column : columns) {
      const size_t index = static_cast<size_t>(row.index) * source.width + column.index;
      const u8* texel = &source.rgba[index * kChannels];
      const float weight = row.weight * column.weight;
      const float share = weight * (texel[3] / 255.0f);
      total += weight;
      opacity += share;
      for (size_t c = 0; c < sum.size(); ++c) sum[c] += share * texel[c];
    }
  }
  // Leaving here also keeps the divisions below away from zero.
  if (opacity <= least_opacity) return {};
  return {ToByte(sum[0] / opacity), ToByte(sum[1] / opacity), ToByte(sum[2] / opacity),
          ToByte(255 * opacity / total)};
}

}  // namespace

RgbaImage ScaleImage(const RgbaImage& source, i32 width, i32 height) {
  if (source.rgba.empty() || std::min({source.width, source.height, width, height}) < 1) return {};
  if (width == source.width && height == source.height) return source;

  const Filter filter = width < source.width || height < source.height ? kAreaAverage : kBilinear;
  const std::vector<Taps> all_columns = filter.Along(source.width, width);
  RgbaImage result{width, height};
  result.rgba.reserve(static_cast<size_t>(width) * height * kChannels);
  for (const Taps& rows : filter.Along(source.height, height)) {
    for (const Taps& columns : all_columns) {
      const Texel texel = Sample(source, rows, columns, filter.least_opacity);
      result.rgba.insert(result.rgba.end(), texel.begin(), texel.end());
    }
  }
  return result;
}

}  // namespace gv2::ui
