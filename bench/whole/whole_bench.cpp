// The whole game on the made-up disc, from the start-up through the mission's set-up into its
// frames, in virtual time with the software GS: how fast the mission's frames come, over the
// console's 60 a second, and how much memory the run takes at its peak. The mission's frames are
// timed as the difference between a run that stops just after the set-up and one that plays past
// 1,800 frames; each run tells how many of its frames were the mission's.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "harness/figure.h"
#include "support/files/scratch.h"

namespace {

constexpr double kConsoleFramesPerSecond = 60;
constexpr int kRounds = 3;
constexpr char kShortRun[] = "MissionRun.TheFirstFramesAfterTheSetUpShowTheSky";
constexpr char kLongRun[] = "MissionRun.TheMachineStandsAtItsStartPointWhileTheFramesShowTheSky";

struct MissionRun {
  bool passed = false;
  double seconds = 0;
  double peak_megabytes = 0;
  long mission_frames = 0;
};

// The mission frames that the run's report records, or -1.
long MissionFramesOf(const std::string& report) {
  const std::string key = "\"mission_frames\": \"";
  const size_t at = report.find(key);
  return at == report.npos ? -1 : std::strtol(report.c_str() + at + key.size(), nullptr, 10);
}

MissionRun RunTest(const test::ScratchDirectory& directory, const char* test) {
  const std::string log = directory / (std::string(test) + ".log");
  const std::string report = directory / (std::string(test) + ".json");
  const std::string filter = std::string("--gtest_filter=") + test;
  const std::string output = "--gtest_output=json:" + report;
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    const int file = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(file, STDOUT_FILENO);
    dup2(file, STDERR_FILENO);
    execl(GV2_MISSION_RUN, GV2_MISSION_RUN, filter.c_str(), output.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  MissionRun run;
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.peak_megabytes = static_cast<double>(usage.ru_maxrss) / 1024;  // given in kilobytes
  run.passed = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  run.mission_frames = MissionFramesOf(test::ReadText(report));
  if (!run.passed || run.mission_frames < 0) {
    std::fprintf(stderr, "the mission's run %s did not pass; its output is in %s\n", test,
                 log.c_str());
    run.passed = false;
  }
  return run;
}

struct MissionFrames {
  double realtime = 0;
  double peak_megabytes = 0;
};

const MissionFrames& Measure() {
  static const MissionFrames measured = [] {
    const test::ScratchDirectory directory;
    // The shortest of several runs of each length, taken in turn: other load only adds time.
    MissionRun short_run = RunTest(directory, kShortRun);
    MissionRun long_run = RunTest(directory, kLongRun);
    for (int round = 1; round < kRounds; ++round) {
      const auto keep_shortest = [](MissionRun& best, const MissionRun& run) {
        best.passed &= run.passed;
        best.seconds = std::min(best.seconds, run.seconds);
        best.peak_megabytes = std::max(best.peak_megabytes, run.peak_megabytes);
      };
      keep_shortest(short_run, RunTest(directory, kShortRun));
      keep_shortest(long_run, RunTest(directory, kLongRun));
    }
    MissionFrames result;
    result.peak_megabytes = std::max(short_run.peak_megabytes, long_run.peak_megabytes);
    const long frames = long_run.mission_frames - short_run.mission_frames;
    if (short_run.passed && long_run.passed && frames > 0 && long_run.seconds > short_run.seconds) {
      result.realtime = static_cast<double>(frames) / (long_run.seconds - short_run.seconds) /
                        kConsoleFramesPerSecond;
    }
    return result;
  }();
  return measured;
}

const bench::Figure kRealtime("whole.mission_realtime", bench::AtLeast(3),
                              [] { return Measure().realtime; });

const bench::Figure kPeakMemory("whole.peak_rss_mb", bench::AtMost(400),
                                [] { return Measure().peak_megabytes; });

}  // namespace
