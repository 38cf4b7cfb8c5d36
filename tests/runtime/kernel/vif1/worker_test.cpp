#include "runtime/kernel/vif1/worker.h"

#include <gmock/gmock.h>

#include <future>

#include "platform/environment.h"
#include "platform/process.h"
#include "runtime/kernel/vif1/join_log.h"
#include "support/files/wall_clock.h"
#include "support/log/log_capture.h"

namespace ps2host {
namespace {

// Holds the worker inside a job.
class Gate {
 public:
  Vif1Job Job() {
    return [opened = open_.get_future().share()] { opened.wait(); };
  }
  void Open() { open_.set_value(); }

 private:
  std::promise<void> open_;
};

// The join log's switch is read once, at the first join that waits, as a player's is at the start
// of a run; a test that set it would find it read already by any test before it.
class JoinLogSwitch : public testing::Environment {
 public:
  void SetUp() override { platform::SetEnv("PS2HOST_JOIN_LOG", "0"); }
};
[[maybe_unused]] testing::Environment* const join_log_switch =
    testing::AddGlobalTestEnvironment(new JoinLogSwitch);

// The process's worker, its hooks and the join log outlive a test: each test leaves them as it
// found them, so that the tests run in one process in any order.
class Vif1WorkerTest : public testing::Test {
 protected:
  void TearDown() override {
    StopVif1Worker();
    GetVif1WorkerHooks() = {};
    const test::LogCapture forgotten;
    ReportJoinLog();
  }
};

TEST_F(Vif1WorkerTest, JobsRunAtOnceWithoutAWorkerAndOnTheWorker) {
  std::string order;
  Vif1Enqueue([&] { order += 'a'; });
  Vif1RunFrame([&] { order += 'b'; });
  EXPECT_EQ(order, "ab");

  std::thread::id started_on, ran_on;
  GetVif1WorkerHooks().on_thread_start = [&] { started_on = std::this_thread::get_id(); };
  StartVif1Worker();
  Vif1Enqueue([&] {
    ran_on = std::this_thread::get_id();
    Vif1Enqueue([&] { order += 'c'; });
    Vif1RunFrame([&] { order += 'd'; });
    Vif1Join();
    order += 'e';
  });
  Vif1Enqueue([&] { order += 'f'; });
  StopVif1Worker();
  EXPECT_EQ(order, "abcdef");
  EXPECT_EQ(ran_on, started_on);
  EXPECT_NE(ran_on, std::this_thread::get_id());
}

TEST_F(Vif1WorkerTest, NoWakeUpIsLostInEitherDirection) {
  int ran = 0;
  Vif1Worker worker;
  for (int round = 1; round <= 5000; ++round) {
    worker.Enqueue([&] { ++ran; });
    worker.Join();
    ASSERT_EQ(ran, round);
  }
}

// Whether the producer was held shows only afterwards: its wait for room counts its time once it
// ends, and a wait lasts at least as long as the worker takes to run half of the queue. A gate that
// opened before the producer's last post found the queue full (a producer that a busy machine kept
// waiting for longer than the test waited for it) shows nothing, and the case is made again, with
// a longer wait for the producer.
TEST_F(Vif1WorkerTest, AFullQueueHoldsTheProducerUntilHalfOfItHasRun) {
  const auto longest = test::WallClockLimit(std::chrono::seconds(5));
  bool held = false;
  for (std::chrono::milliseconds wait{20}; !held && wait <= longest; wait *= 2) {
    Gate gate;
    std::atomic<i64> done{0}, posted{0}, done_when_posted{-1};
    const i64 waited_before = g_vif1RoomWaitMicros;
    Vif1Worker worker;
    std::thread producer([&] {
      worker.Enqueue(gate.Job());
      for (; posted < Vif1Worker::kMaxPendingJobs; ++posted) worker.Enqueue([&] { ++done; });
      worker.Enqueue([] {});
      done_when_posted = done.load();
    });
    while (posted < Vif1Worker::kMaxPendingJobs) std::this_thread::yield();
    std::this_thread::sleep_for(wait);
    gate.Open();
    producer.join();
    worker.Join();
    held = g_vif1RoomWaitMicros > waited_before;
    if (held) {
      EXPECT_GE(done_when_posted, Vif1Worker::kMaxPendingJobs - Vif1Worker::kResumePendingJobs);
    }
  }
  EXPECT_TRUE(held) << "the producer never waited for room in the full queue";
}

TEST_F(Vif1WorkerTest, AThirdFrameWaitsAndKeepsTheWindowAndTheIopGoing) {
  Gate first, second;
  int window_calls = 0;
  u32 iop_budget = 0;
  const i64 waited_before = g_vif1FrameWaitMicros;
  Vif1Worker worker({.keep_window_responsive = [&] { ++window_calls; },
                     .advance_iop =
                         [&](u32 budget) {
                           iop_budget += budget;
                           if (iop_budget == 150'000) first.Open();
                         }});
  worker.RunFrame(first.Job());
  worker.RunFrame(second.Job());
  EXPECT_EQ(window_calls, 0);
  worker.RunFrame([] {});
  EXPECT_GE(window_calls, 3);
  EXPECT_GE(g_vif1FrameWaitMicros - waited_before, 3000);
  EXPECT_TRUE(worker.HasJobs());
  second.Open();
  worker.Join();
  EXPECT_FALSE(worker.HasJobs());
}

TEST_F(Vif1WorkerTest, AFailureDropsLaterJobsAndLeavesTheNextJoin) {
  int ran = 0;
  Vif1Worker worker;
  worker.RunFrame([] { throw 42; });
  // More frames than may be in flight: dropped ones must still count as finished.
  for (int frame = 0; frame < 5; ++frame) worker.RunFrame([&] { ++ran; });
  EXPECT_THROW(worker.Join(), int);
  EXPECT_EQ(ran, 0);
  worker.RunFrame([&] { ++ran; });
  worker.Join();
  EXPECT_EQ(ran, 1);
}

// A job that says when it has begun, and then waits for its gate.
Vif1Job BegunJob(std::atomic<bool>& begun, Gate& gate) {
  return [&begun, job = gate.Job()] {
    begun = true;
    job();
  };
}

void WaitFor(const std::atomic<bool>& flag) {
  while (!flag) std::this_thread::yield();
}

// The job in progress ends a moment after the test has come to its leave, so that the leave is
// waiting for it however long a busy machine keeps the test from getting there.
TEST_F(Vif1WorkerTest, LeavingEndsTheJobInProgressDropsTheQueuedOnesAndJoins) {
  Gate gate;
  std::atomic<bool> begun{false}, leaving{false};
  std::atomic<int> ran{0};
  Vif1Worker worker;
  worker.Enqueue(BegunJob(begun, gate));
  worker.Enqueue([&] { ++ran; });
  WaitFor(begun);
  std::thread opener([&] {
    WaitFor(leaving);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    gate.Open();
  });
  leaving = true;
  EXPECT_TRUE(worker.Leave(test::WallClockLimit(std::chrono::seconds(30))));
  opener.join();
  worker.Enqueue([&] { ++ran; });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(ran, 0);
}

// The process ends at once afterwards, so the thread that goes on does no harm.
TEST(Vif1WorkerDeathTest, LeavingLetsGoOfAThreadThatDoesNotEndInTime) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        Gate gate;
        std::atomic<bool> begun{false};
        auto* worker = new Vif1Worker;
        worker->Enqueue(BegunJob(begun, gate));
        WaitFor(begun);
        const auto began = std::chrono::steady_clock::now();
        const bool joined = worker->Leave(std::chrono::milliseconds(100));
        const auto waited = std::chrono::steady_clock::now() - began;
        platform::ExitNow(!joined && waited < test::WallClockLimit(std::chrono::seconds(10)) ? 7
                                                                                             : 1);
      },
      testing::ExitedWithCode(7), "");
}

TEST_F(Vif1WorkerTest, TheJoinLogCountsOnlyJoinsThatWaited) {
  ASSERT_NE(GetJoinLog(), nullptr) << "the join log's switch was read before it was set";
  Vif1Worker worker;
  test::LogCapture log;
  worker.Join("idle");
  ReportJoinLog();
  EXPECT_EQ(log.Take(), "");

  // On a busy machine the job may be over before the join begins.
  std::string report;
  while (report.empty()) {
    worker.Enqueue([] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); });
    worker.Join("read", 0x10003C00);
    ReportJoinLog();
    report = log.Take();
  }
  EXPECT_THAT(report, testing::StartsWith("[join] read 10003C00: 1 joins, "));

  GetJoinLog()->Add("read", 0x10, 1);
  GetJoinLog()->Add("read", 0x08, 2);
  GetJoinLog()->Add(nullptr, 0, 3);
  GetJoinLog()->Add("read", 0x08, 4);
  ReportJoinLog();
  EXPECT_EQ(log.Take(),
            "[join] ? 00000000: 1 joins, 3 us\n"
            "[join] read 00000008: 2 joins, 6 us\n"
            "[join] read 00000010: 1 joins, 1 us\n");
}

}  // namespace
}  // namespace ps2host
