// The program on the made-up disc, in virtual time with the software GS and with the disc reads
// that the port makes (no drive time), led by presses out of its first menu into the boot sequence:
// how fast the frames of the first splash come, over the console's 60 a second, and how much memory
// the run takes at its peak. The splash's frames are timed by the program's own frame times over
// the 60 frames that end with the run, whose last frame must show the first splash at full
// strength; otherwise there are no splash frames to count.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "base/text.h"
#include "harness/figure.h"
#include "support/boot_disc/boot_disc.h"
#include "support/files/scratch.h"

namespace {

constexpr int kFrames = 60;
constexpr double kConsoleFramesPerSecond = 60;
constexpr int kRounds = 5;
// The presses that leave the first menu: up to its last choice, which asks whether to leave, then
// the question's first answer. The boot sequence begins at frame 1140.
constexpr const char* kLeaveTheFirstMenu[] = {"--press",       "up@920-922",     "--press",
                                              "cross@980-985", "--press",        "left@1040-1042",
                                              "--press",       "cross@1080-1085"};
constexpr int kSplashesFrom = 1140;
// The first splash has faded in by this frame and holds until past the last counted one.
constexpr int kFirstCounted = kSplashesFrom + 120, kLastCounted = kFirstCounted + kFrames;

struct BootRun {
  bool in_the_boot_sequence = false;
  double frames_a_second = 0;  // over the counted frames
  double peak_megabytes = 0;
};

// A run to the last counted frame, which it dumps into `frames`, logging the frame times of each
// stretch as long as the counted one.
BootRun RunToTheLastCounted(const test::ScratchDirectory& directory, const std::string& disc,
                            const std::string& frames) {
  const int frame = kLastCounted;
  const std::string until = std::to_string(frame);
  const std::string stretch = std::to_string(kFrames);
  const std::string log = directory / "output";
  const pid_t child = fork();
  if (child == 0) {
    const int output = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(output, STDOUT_FILENO);
    dup2(output, STDERR_FILENO);
    std::vector<const char*> arguments = {GV2_PRODUCT,      "--disc",      disc.c_str(),
                                          "--virtual-time", "--fast-disc", "--until-frame",
                                          until.c_str()};
    arguments.insert(arguments.end(), std::begin(kLeaveTheFirstMenu), std::end(kLeaveTheFirstMenu));
    arguments.insert(arguments.end(), {"--frames", frames.c_str(), "--frames-from", until.c_str(),
                                       "--frame-times", stretch.c_str(), nullptr});
    execv(GV2_PRODUCT, const_cast<char* const*>(arguments.data()));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  BootRun result;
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
  const std::string times = ps2host::Format("[frames] %d-%d: ", kFirstCounted, kLastCounted);
  const size_t line = text.find(times);
  if (line != text.npos) {
    const size_t rate = text.find(" s, ", line);
    if (rate != text.npos) result.frames_a_second = std::atof(text.c_str() + rate + 4);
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
    // The fastest of several runs: other load only adds time.
    SplashFrames result;
    bool in_the_boot_sequence = true;
    double fastest = 0;
    char name[32];
    std::snprintf(name, sizeof name, "/frame_%06d.bmp", kLastCounted);
    for (int round = 0; round < kRounds; ++round) {
      const BootRun run = RunToTheLastCounted(directory, disc, frames);
      in_the_boot_sequence &= run.in_the_boot_sequence && ShowsTheFirstSplash(frames + name);
      fastest = std::max(fastest, run.frames_a_second);
      result.peak_megabytes = std::max(result.peak_megabytes, run.peak_megabytes);
    }
    if (in_the_boot_sequence) result.realtime = fastest / kConsoleFramesPerSecond;
    return result;
  }();
  return measured;
}

const bench::Figure kRealtime("boot.realtime", bench::AtLeast(3),
                              [] { return Measure().realtime; });

const bench::Figure kPeakMemory("boot.peak_rss_mb", bench::AtMost(400),
                                [] { return Measure().peak_megabytes; });

}  // namespace
