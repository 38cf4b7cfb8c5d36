// The displays' colour conversions in plain double arithmetic, to hold the shaders against.
#pragma once

#include <array>
#include <vector>

#include "base/types.h"
#include "gpu/display/hdr_settings.h"
#include "gpu/display/output_encoding.h"
#include "gpu/display/picture.h"

namespace test {

using Rgb = std::array<double, 3>;

// A texel of a render target as the numbers that it holds.
Rgb DecodeTexel(const u8* texel, ps2gpu::OutputEncoding encoding);

// What an HDR target should hold for a pixel of the picture, or of an overlay. Without dither.
Rgb HdrPictureValue(u32 pixel, const ps2gpu::HdrSettings& hdr, ps2gpu::OutputEncoding encoding);
Rgb HdrOverlayValue(u32 pixel, const ps2gpu::HdrSettings& hdr, ps2gpu::OutputEncoding encoding);

// Black, white, the primaries, a ramp of greys and random colours.
ps2gpu::Picture ColourSamples(ps2gpu::Size size);

// Checks a target that holds ColourSamples, with `overlay` in its top left corner.
void ExpectHdrComposition(const std::vector<u8>& texels, const ps2gpu::Picture& picture,
                          const ps2gpu::Picture& overlay, const ps2gpu::HdrSettings& hdr,
                          ps2gpu::OutputEncoding encoding);

// Random planes, whose rows have padding.
class TestMovieFrame {
 public:
  explicit TestMovieFrame(ps2gpu::Size size);

  ps2gpu::VideoFrame frame() const;
  // Checks the converted frame: bytes R, G, B, A.
  void ExpectConversion(const std::vector<u8>& rgba, bool nearest_chroma) const;

 private:
  double Chroma(size_t plane, i32 x, i32 y, bool nearest) const;

  ps2gpu::Size size_;
  u32 pitch_;
  std::array<std::vector<u8>, 3> planes_;
};

}  // namespace test
