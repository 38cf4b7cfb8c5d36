#include <stdexcept>
#include <string>

#include "harness/figure.h"
#include "support/video/streams.h"
#include "video/mpeg2/decoder.h"

namespace ps2host {
namespace {

// ffmpeg's own figure for decoding, which leaves out its start and its reading of the file.
double FfmpegSeconds(const std::string& path) {
  const std::string output =
      test::RunTool("ffmpeg", {"-hide_banner", "-nostdin", "-benchmark", "-threads", "1", "-f",
                               "mpegvideo", "-i", path, "-f", "null", "-"});
  const size_t at = output.find("rtime=");
  if (at == std::string::npos) throw std::runtime_error("ffmpeg gave no time:\n" + output);
  return std::stod(output.substr(at + 6));
}

// The decoder against ffmpeg on a 640 x 448 interlaced movie, one thread each.
const bench::Figure kDecodeVsFfmpeg("video.decode_vs_ffmpeg", bench::AtMost(2), [] {
  test::ScratchDirectory scratch;
  const std::vector<u8> stream = test::EncodeWithFfmpeg(
      scratch, 640, 448, 150,
      {"-c:v", "mpeg2video", "-flags", "+ilme+ildct", "-g", "15", "-bf", "2", "-b:v", "5M"});
  const std::string path = scratch.Write("movie.m2v", stream);

  u32 pictures = 0;
  const double ours = bench::Seconds([&] {
    MpegVideoDecoder decoder;
    DecodedPicture picture;
    decoder.Append(stream.data(), stream.size());
    pictures = 0;
    while (decoder.NextPicture(picture, true)) ++pictures;
    bench::DoNotOptimize(picture.y.data());
  });
  if (pictures != 150) throw std::runtime_error("decoded " + std::to_string(pictures));
  double theirs = FfmpegSeconds(path);
  for (int round = 0; round < 4; ++round) theirs = std::min(theirs, FfmpegSeconds(path));
  return ours / theirs;
});

}  // namespace
}  // namespace ps2host
