#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <functional>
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

// bench::Seconds(work) in a process of its own, as each run of ffmpeg is: a process may be kept
// for seconds on a processor whose other thread is busy. The work's count of pictures comes back
// with it.
struct ChildTiming {
  double seconds = NAN;
  u32 pictures = 0;
};

ChildTiming SecondsInChild(const std::function<u32()>& work) {
  int channel[2];
  if (pipe(channel) != 0) throw std::runtime_error("no pipe for the timed process");
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("no timed process");
  if (child == 0) {
    close(channel[0]);
    ChildTiming timing;
    timing.seconds = bench::Seconds([&] { timing.pictures = work(); });
    const bool sent = write(channel[1], &timing, sizeof timing) == sizeof timing;
    _exit(sent ? 0 : 1);
  }
  close(channel[1]);
  ChildTiming timing;
  const bool received = read(channel[0], &timing, sizeof timing) == sizeof timing;
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!received || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error("the timed process gave no time");
  }
  return timing;
}

// Our decoder's time over ffmpeg's on one movie, one thread each.
double RatioToFfmpeg(std::vector<u8> (*make)(const test::ScratchDirectory&)) {
  test::ScratchDirectory scratch;
  const std::vector<u8> stream = make(scratch);
  const std::string path = scratch.Write("movie.m2v", stream);

  const auto decode = [&] {
    MpegVideoDecoder decoder;
    DecodedPicture picture;
    decoder.Append(stream.data(), stream.size());
    u32 pictures = 0;
    while (decoder.NextPicture(picture, true)) ++pictures;
    bench::DoNotOptimize(picture.y.data());
    return pictures;
  };
  // On a shared machine the speed of both shifts by a third or more from one half second to the
  // next and from one processor to another, so that one stretch of ours in one process and a
  // later stretch of theirs over several compared those more than the decoders: the two take
  // turns of about the same length, each in processes of its own, and each keeps its best.
  double ours = INFINITY, theirs = INFINITY;
  for (int turn = 0; turn < 5; ++turn) {
    const ChildTiming timing = SecondsInChild(decode);
    if (timing.pictures != 150)
      throw std::runtime_error("decoded " + std::to_string(timing.pictures));
    ours = std::min(ours, timing.seconds);
    for (int run = 0; run < 2; ++run) theirs = std::min(theirs, FfmpegSeconds(path));
  }
  return ours / theirs;
}

// A 640 x 448 interlaced movie with B pictures, and a 720 x 576 progressive one of P pictures.
const bench::Figure kDecodeVsFfmpeg("video.decode_vs_ffmpeg", bench::AtMost(1),
                                    [] { return RatioToFfmpeg(test::InterlacedMovie); });
const bench::Figure kProgressiveVsFfmpeg("video.decode_vs_ffmpeg_progressive", bench::AtMost(1),
                                         [] { return RatioToFfmpeg(test::ProgressiveMovie); });

}  // namespace
}  // namespace ps2host
