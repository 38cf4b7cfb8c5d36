// The video decoder on an elementary stream, fed in pieces whose sizes the input chooses.
#include "fuzz/video_seeds.h"
#include "video/mpeg2/decoder.h"

namespace gv2::fuzz {
namespace {

// Feeds the stream to one decoder in equal pieces, taking pictures between feeds and checking
// their size against the video limits, then drains what is left. The input's first byte sets the
// piece size: 0 gives 1 byte, 1 gives 65 and 63 gives 4033.
void Run(std::span<const u8> input) {
  if (input.empty()) return;
  const size_t piece = 1 + input[0] % 64 * 64;
  input = input.subspan(1);
  ps2host::MpegVideoDecoder decoder;
  ps2host::DecodedPicture picture;
  for (size_t at = 0; at < input.size(); at += piece) {
    const size_t size = std::min(piece, input.size() - at);
    // The offset doubles as the time stamp, marked present only when it divides by 3.
    decoder.Feed(input.data() + at, size, at, at % 3 == 0);
    for (int i = 0; i < 8 && decoder.NextPicture(picture, false); ++i) {
      Require(picture.width <= ps2host::kMaxVideoWidth &&
              picture.height <= ps2host::kMaxVideoHeight);
    }
  }
  for (int i = 0; i < 64 && decoder.NextPicture(picture, true); ++i) {
  }
}

std::vector<Bytes> Seeds() {
  std::vector<Bytes> seeds;
  for (const u8 piece : {0, 1, 63}) {
    Bytes seed = {piece};
    const Bytes stream = TinyVideoStream();
    seed.insert(seed.end(), stream.begin(), stream.end());
    seeds.push_back(seed);
  }
  return seeds;
}

}  // namespace
}  // namespace gv2::fuzz

GV2_FUZZ_TARGET(mpeg, gv2::fuzz::Run, gv2::fuzz::Seeds);
