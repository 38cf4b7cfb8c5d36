/*
 * Exercises the profiler from its parts up to the profile it writes. The zone and CPU tests
 * measure real threads and read the results after those threads have ended. The trace and pacing
 * tests feed in made-up nanosecond times instead, so that their whole text can be compared. The
 * last tests record frames and write the profile, each in its own process because the switches are
 * read once.
 */
#include "base/profile.h"

#include <gmock/gmock.h>

#include <thread>

#include "base/clock.h"
#include "base/files.h"
#include "base/profile/pacing_report.h"
#include "base/profile/trace.h"
#include "base/profile/trace_json.h"
#include "base/threads.h"
#include "platform/environment.h"
#include "support/files/scratch.h"
#include "support/log/log_capture.h"
#include "support/process/own_process.h"

namespace ps2host {
namespace {

using testing::HasSubstr;
using testing::Not;

// The number that follows the first occurrence of the name, which must be in the text. The parse
// skips the space before the number and stops at the percent sign.
double ShareAfter(const std::string& text, const std::string& name) {
  return std::stod(text.substr(text.find(name) + name.size()));
}

TEST(ProfileZones, ChargeTheInnermostZoneAndOutliveTheirThread) {
  std::thread([] {
    const ProfileZone outer(Zone::kDmaAndVif);
    const ProfileZone inner(Zone::kVu1);
    // The sleep counts as VU1 alone. The outer zone gets only the moments around the inner one, so
    // its share must come out smaller.
    PreciseSleepMs(200);
  }).join();
  const std::string report = ProfileZoneReport();
  EXPECT_THAT(report, HasSubstr(" s; GS drawing 0.0%, GS image transfers 0.0%, VU1 "));
  EXPECT_THAT(report, Not(HasSubstr("IOP")));
  EXPECT_GT(ShareAfter(report, "VU1"), ShareAfter(report, "DMA and VIF"));
}

TEST(ProfileZones, SurviveNestingBeyondTheirStack) {
  for (int i = 0; i < 40; ++i) ProfileZoneBegin(Zone::kIop);
  // Begins and ends must stay paired even for the levels that were too deep to store.
  for (int i = 0; i < 40; ++i) ProfileZoneEnd(Zone::kIop);
  EXPECT_THAT(ProfileZoneReport(), HasSubstr(", IOP "));
}

TEST(ThreadRegistry, ReportsEachThreadsShareSinceThePreviousText) {
  platform::SetEnv("PS2HOST_CPU_KERNEL", "0");
  std::thread([] {
    GpuThreadStartHook();
    // Burns processor time rather than sleeping, so that the thread's share is certain to be above
    // 0.
    while (RendererThreadCpuMs() < 30) {
    }
    EXPECT_GT(ShareAfter(CpuUsageText(), "GPU renderer"), 0);
  }).join();
  EXPECT_NE(RendererThreadId, 0u);
  // Called only to start a new interval: the 30 ms spent above would otherwise count in the text
  // compared below.
  CpuUsageText();
  PreciseSleepMs(1);
  // The ended thread keeps its entry. The exact text also needs this to be the only registered
  // thread, and the tests below register theirs in other processes.
  EXPECT_EQ(CpuUsageText(), "GPU renderer 0% (kernel 0%)");
}

TEST(ThreadTrace, JoinsOnlyCloseSpansOfOneName) {
  constexpr const char* kName = "a";
  ThreadTrace trace("t\"");
  trace.AppendSpan(kName, 1'000, 2'000);
  // The gap is 19,999 ns, one short of the 20,000 that keeps the next span apart.
  trace.AppendSpan(kName, 21'999, 30'000);  // Joins.
  trace.AppendSpan(kName, 50'000, 51'000);  // 20 us later.
  trace.AppendSpan(kName, 52'000, 52'000);  // Empty.
  trace.Append({53'000, 53'000, kName, 7});
  // Only 3 us after the last span, but the single event between them keeps the two from joining.
  trace.AppendSpan(kName, 54'000, 55'000);
  const TraceSnapshot traces[] = {trace.Snapshot(), {"idle one", {}}};
  // Times are in microseconds from the given origin of 1,500 ns: the joined span runs from 1,000
  // to 30,000 ns, so it starts at -0.500 and lasts 29.000.
  EXPECT_EQ(TraceJson(traces, 1'500), R"({"displayTimeUnit":"ms","traceEvents":[
{"ph":"M","name":"thread_name","pid":1,"tid":1,"args":{"name":"t\""}},
{"ph":"X","name":"a","pid":1,"tid":1,"ts":-0.500,"dur":29.000},
{"ph":"X","name":"a","pid":1,"tid":1,"ts":48.500,"dur":1.000},
{"ph":"i","s":"t","name":"a","pid":1,"tid":1,"ts":51.500,"args":{"value":7}},
{"ph":"X","name":"a","pid":1,"tid":1,"ts":52.500,"dur":1.000},
{"ph":"M","name":"thread_name","pid":1,"tid":2,"args":{"name":"idle one"}}
]}
)");
}

TEST(ThreadTrace, CanBeReadWhileItGrows) {
  constexpr u64 kEvents = 140'000;
  ThreadTrace trace("t");
  std::thread writer([&] {
    for (u64 i = 0; i < kEvents; ++i) trace.Append({i, i, "e", i});
  });
  // Ends only once a snapshot holds all the events, so the trace must keep every one of them. Each
  // value is its event's index, so a snapshot of n events must end with n - 1.
  for (u64 seen = 0; seen < kEvents;) {
    const std::vector<TraceEvent> events = trace.Snapshot().events;
    seen = events.size();
    EXPECT_TRUE(seen == 0 || events.back().value == seen - 1);
  }
  writer.join();
}

TEST(PacingReport, BlamesALatePictureOnTheWorkBeforeIt) {
  constexpr u64 kPeriod = 20 * kNsPerMs;
  PacingRecords records;
  for (u64 i = 1; i <= 13; ++i) {
    records.blanks.push_back(i * kPeriod);
    records.process_cpu.push_back(i * kPeriod * 3 / 2);
    // Pictures 7 and 8 are dropped, so picture 9, at 180 ms, follows picture 6, at 120 ms: 60 ms,
    // or two periods more than the usual 20.
    records.pictures.push_back({i * kPeriod, i * kPeriod, i == 7 || i == 8});
  }
  // The work is counted from one period before the last picture shown, here 100 to 180 ms: GS is
  // busy until 160, which gives 60 ms, and IOP from then on, which gives 20. The idle span covers
  // all of it and is not named.
  const TraceSnapshot traces[] = {
      {"EE", {{0, 13 * kPeriod, kIdleSpanName, 0}, {8 * kPeriod, 10 * kPeriod, "IOP", 0}}},
      {"GS", {{kPeriod, 8 * kPeriod, "busy", 0}}}};
  EXPECT_EQ(PacingReport(records, traces, 0), R"(
=== frame pacing (PS2HOST_PROFILE) ===
13 blanks, 11 pictures shown, 2 dropped before they were shown, 0 blanks lost by the EE
interval: median 20.00 ms, 95% 60.00, 99% 60.00, 99.9% 60.00, longest 60.00
frames shown late: 1 (2 frames' time the picture repeated)
  at 0.180 s: 60.0 ms; busy then: GS: busy 60.0 ms; EE: IOP 20.0 ms; process: 1.50 cores
)");
}

// The trace's file and its first frame are switches read at the first frame, as a player's are at
// the start, and a process writes its trace once: each case is made in a process of its own, which
// sets them before anything reads them.
class WriteProfileTest : public testing::Test {
 protected:
  // What writing the profile logged after `frames` frames, with the trace going to `file` in a
  // folder of the case's own.
  template <typename Check>
  static void Run(const char* file, u64 frames, Check check) {
    test::RunInAProcessOfItsOwn([&] {
      const test::ScratchDirectory directory;
      const std::string path = directory / file;
      platform::SetEnv("PS2HOST_PROFILE", path);
      platform::SetEnv("PS2HOST_PROFILE_FROM", "3");
      // Stops the case if something read the switch earlier, since the trace would then go
      // elsewhere.
      ASSERT_EQ(ProfilePath(), path) << "the profile's switch was read before it was set";
      RegisterThread("EE");
      for (u64 frame = 1; frame <= frames; ++frame) ProfileFrame(frame);
      // Capturing starts only now, so the check sees what writing the profile logs and nothing
      // from the frames.
      test::LogCapture log;
      WriteProfile();
      check(log.Take(), path);
    });
  }
};

TEST_F(WriteProfileTest, RecordsFromTheChosenFrame) {
  // Recording starts at frame 3, so frames 3 to 6 make four blanks, and the first of them is time
  // 0 of the trace.
  Run("trace.json", 6, [](const std::string& log, const std::string& path) {
    EXPECT_THAT(log, HasSubstr("4 blanks, 0 pictures shown"));
    EXPECT_THAT(log, HasSubstr("the blanks alone"));
    EXPECT_THAT(log, HasSubstr("the timeline: " + path));
    EXPECT_THAT(test::ReadText(path), HasSubstr(R"({"name":"EE"}},
{"ph":"i","s":"t","name":"frame","pid":1,"tid":1,"ts":0.000,"args":{"value":3}})"));
  });
}

TEST_F(WriteProfileTest, WritesNoFileForAnEmptyRecording) {
  Run("trace.json", 2, [](const std::string& log, const std::string& path) {
    EXPECT_THAT(log, HasSubstr("[profile] nothing recorded"));
    EXPECT_FALSE(IsFile(path));
  });
}

TEST_F(WriteProfileTest, DoesNotAnnounceATraceThatWasNotWritten) {
  // The folder is not there, so the write fails, while six frames make sure that there is
  // something to write.
  Run("missing/trace.json", 6, [](const std::string& log, const std::string&) {
    EXPECT_THAT(log, HasSubstr("[profile] cannot write"));
    EXPECT_THAT(log, Not(HasSubstr("the timeline")));
  });
}

}  // namespace
}  // namespace ps2host
