// The boot rehearsal on the made-up disc, in virtual time with the software GS and with the disc
// reads that the port makes (no drive time): how fast the frames of the splashes come, and how much
// memory the run takes at its peak. A run that is not in the boot sequence at its last frame has
// no splash frames to count.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <chrono>
#include <cstdio>

#include "harness/figure.h"
#include "support/boot_disc/boot_disc.h"
#include "support/files/scratch.h"

namespace {

constexpr int kFrames = 60;

struct BootRun {
  bool reached_the_frames = false;
  double seconds = 0;
  double peak_megabytes = 0;
};

// One run serves both figures.
const BootRun& Run() {
  static const BootRun run = [] {
    const test::ScratchDirectory directory;
    const std::string disc = directory.Write("boot.iso", test::MakeBootDisc());
    const std::string until = std::to_string(kFrames);
    const std::string log = directory / "output";

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
      const int output = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(output, STDOUT_FILENO);
      dup2(output, STDERR_FILENO);
      execl(GV2_BOOT_REHEARSAL, GV2_BOOT_REHEARSAL, "--disc", disc.c_str(), "--virtual-time",
            "--fast-disc", "--until-frame", until.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    BootRun result;
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.peak_megabytes = static_cast<double>(usage.ru_maxrss) / 1024;  // given in kilobytes
    const std::string text = test::ReadText(log);
    const size_t stack = text.find("guest call stack where it stopped");
    const size_t in_boot = text.find("0x00105108 BootSequence", stack);
    result.reached_the_frames = WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
                                stack != text.npos && in_boot < text.find("threads:", stack);
    if (!result.reached_the_frames) {
      const size_t stopped = text.find("stopped: ");
      std::fprintf(stderr, "the boot sequence did not run to frame %d: %s\n", kFrames,
                   stopped == text.npos
                       ? "no host report"
                       : text.substr(stopped, text.find('\n', stopped) - stopped).c_str());
    }
    return result;
  }();
  return run;
}

const bench::Figure kRealtime("boot.realtime", bench::AtLeast(3), [] {
  return Run().reached_the_frames ? kFrames / Run().seconds : 0.0;
});

const bench::Figure kPeakMemory("boot.peak_rss_mb", bench::AtMost(400),
                                [] { return Run().peak_megabytes; });

}  // namespace
