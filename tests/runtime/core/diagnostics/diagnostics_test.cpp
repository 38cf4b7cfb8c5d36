/*
 * Tests the tools that tell where a thread is spending its time: stack descriptions, the sampler
 * with its report tables, and the stall watch. BusyThread supplies a thread parked in two
 * functions of known name, and SampleUntil samples it for growing periods until the wanted text
 * appears. Where real time is involved, the tests retry up to a limit instead of trusting one
 * wait. The table and stall detector tests use made-up data and times, so their results are exact.
 */
#include <gmock/gmock.h>

#include <chrono>
#include <thread>

#include "base/text.h"
#include "platform/environment.h"
#include "platform/thread.h"
#include "runtime/core/call_stack.h"
#include "runtime/core/diagnostics/sample_tables.h"
#include "runtime/core/diagnostics/sampler.h"
#include "runtime/core/diagnostics/stall_watch.h"
#include "runtime/core/diagnostics/thread_stack.h"
#include "support/files/scratch.h"
#include "support/files/wall_clock.h"
#include "support/log/log_capture.h"

namespace ps2host {

using testing::HasSubstr;

// A thread that stays inside functions whose names the tests know.
class BusyThread {
 public:
  // Runs prepare on the new thread and returns only when InnerWork has published its id, so both
  // known frames are on the stack by then.
  explicit BusyThread(void (*prepare)() = [] {})
      : thread_([this, prepare] {
          prepare();
          OuterWork();
        }) {
    while (id_ == 0) std::this_thread::yield();
  }
  // Once stop_ is set, thread_ is destroyed first and joins, while the two atomics it reads still
  // exist.
  ~BusyThread() { stop_ = true; }

  u32 id() const { return id_; }

 private:
  // Kept out of line so that it has a frame of its own to be found.
  [[gnu::noinline]] void InnerWork() {
    id_ = platform::ThisThreadId();
    while (!stop_) {
    }
  }
  [[gnu::noinline]] void OuterWork() {
    InnerWork();
    id_ = 0;  // keeps the call from becoming a jump
  }

  std::atomic<u32> id_ = 0;
  std::atomic<bool> stop_ = false;
  // Declared last, so the atomics are initialised before the thread starts.
  std::jthread thread_;
};

namespace {

// Samples a busy thread for longer and longer, until the report holds `wanted`.
std::string SampleUntil(const std::string& wanted) {
  SamplingActive = true;
  std::string report;
  const auto longest = test::WallClockLimit(std::chrono::seconds(30));
  // Tries 50 ms, then 100, 200 and so on. At the limit the last report is returned as it is, so a
  // failing expectation shows it.
  for (std::chrono::milliseconds ms{50}; ms < longest && report.find(wanted) == report.npos;
       ms *= 2) {
    // StartSampler runs on the busy thread itself, which lives until the end of the round and so
    // is still spinning when the report is made.
    const BusyThread busy(StartSampler);
    std::this_thread::sleep_for(ms);
    report = SampleReport(3);
  }
  return report;
}

TEST(ThreadStack, NamesTheFunctionsOfAnotherThread) {
  const BusyThread busy;
  EXPECT_THAT(DescribeThreadStack(busy.id()),
              HasSubstr("ps2host::BusyThread::InnerWork <- ps2host::BusyThread::OuterWork <- "));
  // The calling thread and an id that belongs to no thread both give an empty description.
  EXPECT_EQ(DescribeThreadStack(platform::ThisThreadId()), "");
  EXPECT_EQ(DescribeThreadStack(0x7FFFFFF0), "");
}

TEST(Sampler, FindsTheBusyFunctionAndTheGuestChain) {
  // Expects that nothing has been sampled yet.
  EXPECT_EQ(SampleReport(3), "");
  GuestCallStack stack;
  stack.Push(0x100000);
  stack.Push(0x100200);
  // The guest stack is selected on the test's thread, yet the report of the busy thread must show
  // it.
  SelectGuestCallStack(&stack, false);
  const std::string hot = "%  ps2host::BusyThread::InnerWork  <- ps2host::BusyThread::OuterWork\n";
  const std::string report = SampleUntil(hot);
  EXPECT_THAT(report, HasSubstr(hot));
  EXPECT_THAT(report, HasSubstr("100.0%  00100200 < 00100000\n"));
}

TEST(Sampler, WritesRawSamples) {
  const test::ScratchDirectory directory;
  platform::SetEnv("PS2HOST_SAMPLE_US", "200");
  platform::SetEnv("PS2HOST_SAMPLE_RAW", directory / "raw.txt");
  std::string lines;
  // A round may end before anything reaches the file, so sampling repeats until there is text.
  while (lines.empty()) {
    ASSERT_THAT(SampleUntil("samples into"), HasSubstr("raw.txt"));
    lines = test::ReadText(directory / "raw.txt");
  }
  const auto offsets = Split(Split(lines, '\n')[0], ' ');
  ASSERT_EQ(offsets.size(), 8u);
  for (const std::string_view offset : offsets) EXPECT_TRUE(ParseNumber<u32>(offset, 16));
}

TEST(SampleTables, CountsWhatLiesWithinTheSpans) {
  std::deque<Sample> samples = {
      {{0x110, 0x210, 0x110}, {0xA0, 0xB0, 0xA0}, 10},
      {{0x120, 0x310}, {0xB0}, 20},
      {{0x210}, {}, 21},  // outside
      {{0x910}, {}, 30},
      {{}, {}, 31},
  };
  // Both ends of a span count: the sample at 20 stays and the one at 21 goes, which leaves four.
  KeepSamplesWithin({{10, 20}, {30, 40}}, samples);
  const auto look_up = [](u64 address) -> platform::Symbol {
    if (address > 0x900) return {};
    return {Format("F%d", int(address >> 8)), "src/hot.cpp", unsigned(address >> 4 & 15)};
  };
  // Host shares are out of the five taken, guest shares out of the two samples with a guest stack.
  // A function that appears twice in one stack counts once, so F1 totals 40%, and top cuts the
  // lists to two rows.
  EXPECT_EQ(TabulateSamples(samples, {.taken = 5, .top = 2, .stacks_of = "F", .look_up = look_up}),
            R"(sample: 2 with a guest call stack
  guest, anywhere on the stack:
    100.0%  0x000000B0
     50.0%  0x000000A0
  guest stacks (innermost first):
     50.0%  000000B0
     50.0%  000000A0 < 000000B0 < 000000A0
  guest, innermost:
     50.0%  0x000000B0
     50.0%  0x000000A0
sample: 5 samples (1 ms apart)
  self:
   40.0%  F1  <- F3, F2
   20.0%  0x910
  by source file (where it was running):
   40.0%  hot.cpp
   20.0%  ?
  by source line (where it was running):
   20.0%  hot.cpp:2
   20.0%  hot.cpp:1
  total (anywhere in the eight frames):
   40.0%  F1
   20.0%  F3
  stacks of F:
   20.0%  F1 (hot.cpp:2)
        <- F3 (hot.cpp:0)
   20.0%  F1 (hot.cpp:1)
        <- F2 (hot.cpp:0)
        <- F1 (hot.cpp:0)
)");
}

TEST(StallWatch, LogsWhereALongBatchIs) {
  platform::SetEnv("PS2HOST_STALL_WATCH", "20");
  test::LogCapture log;
  StartStallWatch();
  std::string lines;
  const auto give_up =
      std::chrono::steady_clock::now() + test::WallClockLimit(std::chrono::minutes(1));
  while (lines.find(" ms: GS: ") == lines.npos && std::chrono::steady_clock::now() < give_up) {
    // The batch lasts for the whole iteration, sleep included, far beyond the 20 set above.
    const GsBatchScope scope;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    lines = log.Take();
  }
  EXPECT_THAT(lines, HasSubstr("StallWatch_LogsWhereALongBatchIs_Test::TestBody <- "));
  EXPECT_THAT(lines, testing::Not(HasSubstr("renderer")));
}

TEST(StallWatch, EachLongBatchIsReportedSixTimes) {
  StallDetector detector(100);
  // Polls every 50 ms, converting to the nanoseconds that the detector takes. A start of 0 means
  // that no batch is running.
  const auto reports = [&](u64 start_ms, u64 length_ms) {
    int count = 0;
    for (u64 ms = start_ms; ms <= start_ms + length_ms; ms += 50) {
      count += detector.ShouldReport(start_ms * 1'000'000, ms * 1'000'000);
    }
    return count;
  };
  EXPECT_EQ(reports(0, 1000), 0);  // no batch
  EXPECT_EQ(reports(1000, 90), 0);
  EXPECT_EQ(reports(2000, 1000), 6);
  // The polls at 100 and 150 ms both report; a new start begins a new count after the six of the
  // batch before.
  EXPECT_EQ(reports(3000, 150), 2);
}

}  // namespace
}  // namespace ps2host
