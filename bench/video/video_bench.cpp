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

// Our decoder's time over ffmpeg's on one movie, one thread each.
double RatioToFfmpeg(std::vector<u8> (*make)(const test::ScratchDirectory&)) {
  test::ScratchDirectory scratch;
  const std::vector<u8> stream = make(scratch);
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
}

// A 640 x 448 interlaced movie with B pictures, and a 720 x 576 progressive one of P pictures.
const bench::Figure kDecodeVsFfmpeg("video.decode_vs_ffmpeg", bench::AtMost(1),
                                    [] { return RatioToFfmpeg(test::InterlacedMovie); });
const bench::Figure kProgressiveVsFfmpeg("video.decode_vs_ffmpeg_progressive", bench::AtMost(1),
                                         [] { return RatioToFfmpeg(test::ProgressiveMovie); });

}  // namespace
}  // namespace ps2host
