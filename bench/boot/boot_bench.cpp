// The boot rehearsal on the made-up disc, in virtual time with the software GS and with the disc
// reads that the port makes (no drive time): how fast the frames of the first splash come, over the
// console's 60 a second, and how much memory the run takes at its peak. The splash's frames are
// timed as the difference between a run to the first counted frame and a run 60 frames further,
// whose last frame must show the first splash at full strength; otherwise there are no splash
// frames to count.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>

#include "harness/figure.h"
#include "support/boot_disc/boot_disc.h"
#include "support/files/scratch.h"

namespace {

constexpr int kFrames = 60;
constexpr double kConsoleFramesPerSecond = 60;
constexpr int kRounds = 5;
// The first splash has faded in by this frame and holds until past the last counted one.
constexpr int kFirstCounted = 120, kLastCounted = kFirstCounted + kFrames;

struct BootRun {
  bool in_the_boot_sequence = false;
  double seconds = 0;
  double peak_megabytes = 0;
};

// A run to `frame`, dumping that frame into `frames` where one is named.
BootRun RunTo(const test::ScratchDirectory& directory, const std::string& disc, int frame,
              const std::optional<std::string>& frames) {
  const std::string until = std::to_string(frame);
  const std::string log = directory / ("output to " + until);
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    const int output = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(output, STDOUT_FILENO);
    dup2(output, STDERR_FILENO);
    if (frames) {
      execl(GV2_BOOT_REHEARSAL, GV2_BOOT_REHEARSAL, "--disc", disc.c_str(), "--virtual-time",
            "--fast-disc", "--until-frame", until.c_str(), "--frames", frames->c_str(),
            "--frames-from", until.c_str(), static_cast<char*>(nullptr));
    } else {
      execl(GV2_BOOT_REHEARSAL, GV2_BOOT_REHEARSAL, "--disc", disc.c_str(), "--virtual-time",
            "--fast-disc", "--until-frame", until.c_str(), static_cast<char*>(nullptr));
    }
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  BootRun result;
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  result.peak_megabytes = static_cast<double>(usage.ru_maxrss) / 1024;  // given in kilobytes
  const std::string text = test::ReadText(log);
  const size_t stack = text.find("guest call stack where it stopped");
  const size_t in_boot = text.find("0x00105108 BootSequence", stack);
  result.in_the_boot_sequence = WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
                                stack != text.npos && in_boot < text.find("threads:", stack);
  if (!result.in_the_boot_sequence) {
    const size_t stopped = text.find("stopped: ");
    std::fprintf(stderr, "the boot sequence did not run to frame %d: %s\n", frame,
                 stopped == text.npos
                     ? "no host report"
                     : text.substr(stopped, text.find('\n', stopped) - stopped).c_str());
  }
  return result;
}

// The first splash at full strength, at the centre of each of its tiles that the frame shows.
bool ShowsTheFirstSplash(const std::string& path) {
  const std::vector<u8> bmp = test::ReadBytes(path);
  if (bmp.size() < 54) return false;
  u32 offset = 0;
  int32_t width = 0, height = 0;
  std::memcpy(&offset, &bmp[10], 4);
  std::memcpy(&width, &bmp[18], 4);
  std::memcpy(&height, &bmp[22], 4);
  const int rows = std::abs(height);
  if (width != test::kSplashWidth || bmp.size() < offset + size_t{4} * width * rows) return false;
  const std::vector<u32> picture = test::SplashPicture(1);
  for (int y = 16; y < std::min(rows, test::kSplashHeight); y += 32) {
    for (int x = 20; x < test::kSplashWidth; x += 40) {
      const int row = height < 0 ? y : rows - 1 - y;
      const u8* pixel = &bmp[offset + 4 * (size_t{static_cast<u32>(row)} * width + x)];
      const u32 shown = u32{pixel[2]} | u32{pixel[1]} << 8 | u32{pixel[0]} << 16;
      if (shown != (picture[y * test::kSplashWidth + x] & 0xFFFFFF)) {
        std::fprintf(stderr, "frame %d does not show the first splash at (%d, %d)\n", kLastCounted,
                     x, y);
        return false;
      }
    }
  }
  return true;
}

struct SplashFrames {
  double realtime = 0;
  double peak_megabytes = 0;
};

// The runs serve both figures.
const SplashFrames& Measure() {
  static const SplashFrames measured = [] {
    const test::ScratchDirectory directory;
    const std::string disc = directory.Write("boot.iso", test::MakeBootDisc());
    const std::string frames = directory / "frames";
    std::filesystem::create_directories(frames);
    // The shortest of several runs of each length, taken in turn: other load only adds time.
    BootRun before = RunTo(directory, disc, kFirstCounted, std::nullopt);
    BootRun after = RunTo(directory, disc, kLastCounted, frames);
    for (int round = 1; round < kRounds; ++round) {
      const auto keep_shortest = [](BootRun& best, const BootRun& run) {
        best.in_the_boot_sequence &= run.in_the_boot_sequence;
        best.seconds = std::min(best.seconds, run.seconds);
        best.peak_megabytes = std::max(best.peak_megabytes, run.peak_megabytes);
      };
      keep_shortest(before, RunTo(directory, disc, kFirstCounted, std::nullopt));
      keep_shortest(after, RunTo(directory, disc, kLastCounted, frames));
    }
    char name[32];
    std::snprintf(name, sizeof name, "/frame_%06d.bmp", kLastCounted);
    SplashFrames result;
    result.peak_megabytes = std::max(before.peak_megabytes, after.peak_megabytes);
    if (before.in_the_boot_sequence && after.in_the_boot_sequence &&
        after.seconds > before.seconds && ShowsTheFirstSplash(frames + name)) {
      result.realtime = kFrames / (after.seconds - before.seconds) / kConsoleFramesPerSecond;
    }
    return result;
  }();
  return measured;
}

const bench::Figure kRealtime("boot.realtime", bench::AtLeast(3),
                              [] { return Measure().realtime; });

const bench::Figure kPeakMemory("boot.peak_rss_mb", bench::AtMost(400),
                                [] { return Measure().peak_megabytes; });

}  // namespace
