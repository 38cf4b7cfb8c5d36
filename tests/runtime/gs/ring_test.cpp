/*
 * Runs the GS command ring between real threads: first alone, then under GsInput and GsThreads,
 * and last through the process-wide producer functions. The consuming side notes what reaches it
 * in plain variables, which the tests read after Drain, Stop or StopGsThreads has brought that
 * side to rest. The frame hook is a global that refers to a test's locals, so it is cleared before
 * the test returns.
 */
#include <gmock/gmock.h>

#include <chrono>
#include <numeric>
#include <thread>

#include "base/timing.h"
#include "gs_test_support.h"
#include "runtime/gs/ring/frame_timing.h"
#include "runtime/gs/ring/gs_ring.h"
#include "runtime/gs/ring/gs_threads.h"
#include "runtime/gs/ring/producers.h"
#include "runtime/kernel/vif1/worker.h"
#include "support/files/wall_clock.h"
#include "support/log/log_capture.h"

namespace ps2host::gs {
namespace {

using Mode = GsThreads::Mode;
using testing::ElementsAre;

TEST(GsRing, KeepsOrderThroughAFullRingAndItsEnd) {
  GsRing ring;
  u32 expected = 0;
  bool in_order = true;
  // The consumer starts only once the producer has had to wait for room.
  static std::atomic<bool> producer_waited;
  // A plain function pointer cannot capture, which is why the flag is static.
  g_gsWaitCallback = +[] { producer_waited = true; };
  ring.StartThread([&] {
    while (!producer_waited) std::this_thread::yield();
    ring.Consume(
        [&](GsCommandReader& command) {
          for (const u32 word : command.TakeWords(command.header().count))
            in_order &= word == expected++;
        },
        false);
  });

  u32 next = 0;
  // The length includes the header word, so the payload is one word less. Its words count on from
  // command to command.
  const auto send = [&](u32 length) {
    std::vector<u32> words(length - 1);
    std::iota(words.begin(), words.end(), next);
    next += length - 1;
    ring.Write({GsCommandType::PathData, 0, length - 1}, std::span<const u32>(words));
  };
  // The first lap ends exactly at the storage's end, the second one word short of it.
  for (int i = 0; i < 15; ++i) send(GsRing::kWords / 8);
  // 15 * kWords / 8 + kWords / 8 - 1 is 2 * kWords - 1, so the next command, two words long, finds
  // one word left and has to wrap. The command of length 1 after it is a bare header.
  send(GsRing::kWords / 8 - 1);
  for (const u32 length : {2, 1, 777}) send(length);
  ring.Publish(false);
  ring.Drain();
  EXPECT_TRUE(in_order);
  // Catches words lost at the end, which in_order alone would not notice.
  EXPECT_EQ(expected, next);
  g_gsWaitCallback = nullptr;
}

TEST(GsRing, AFailureDropsWhatWasPublishedAndIsRethrownOnce) {
  GsRing ring;
  std::vector<u32> executed;
  ring.StartThread([&] {
    ring.Consume(
        [&](GsCommandReader& command) {
          if (command.header().count == 2) throw std::runtime_error("two");
          executed.push_back(command.header().count);
        },
        false);
  });
  // The count merely carries a number here. All three are written before Publish, so 3 is already
  // in the ring when 2 throws and has to be dropped with it.
  for (const u32 number : {1, 2, 3}) ring.Write({GsCommandType::FrameEnd, 0, number});
  ring.Publish(true);
  EXPECT_THROW(ring.Drain(), std::runtime_error);
  ring.Write({GsCommandType::FrameEnd, 0, 4});
  ring.Publish(false);
  // The first Drain used up the failure; a second throw here would fail the test.
  ring.Drain();
  EXPECT_THAT(executed, ElementsAre(1, 4));
}

TEST(GsThreads, AHooksFailureReachesTheProducerAndTheThreadsStillStop) {
  test::LogCapture log;
  for (const Mode mode : {Mode::kSingle, Mode::kSplit}) {
    Gs model;
    model.hooks.on_finish = [] { throw std::runtime_error("hook"); };
    GsThreads threads(model);
    threads.Start(mode);
    threads.Input().WriteRegister(Reg::kFinish, 0);
    // Stop passes on what the hook threw, yet the threads must have ended by then, as the mode
    // shows.
    EXPECT_THROW(threads.Stop(), std::runtime_error);
    EXPECT_EQ(threads.mode(), Mode::kInline);

    // The old failure must not spoil a new start: this write has to reach the model.
    threads.Start(mode);
    threads.Input().WriteRegister(Reg::kTexa, 5);
    threads.Stop();
    EXPECT_EQ(model.registers().texa, 5u);
  }
}

TEST(GsInput, CutsLongDataAndReportsANativeCallThatCannotFit) {
  test::LogCapture log;
  Gs model;
  GsRing ring;
  GsInput input(model, &ring);
  const std::vector<u32> words(kMaxGsCommandData + 1);
  // One word over the limit, so it goes out as 0x80000 words and then 1. The second part's source
  // address is 0x100000 + 0x80000 * 4 = 0x300000; without an address, both parts carry
  // kNoSourceAddress.
  input.GifData(3, words, 0x100000);
  input.GifData(3, words);
  // A native call is not cut: at the full limit it is dropped with a message, and with one word
  // less it passes.
  input.Native(std::span(words).first(kMaxGsCommandData));
  input.Native(std::span(words).first(kMaxGsCommandData - 1));
  EXPECT_EQ(log.Take(), "[gs] a native call of 524288 words is too long for the ring: dropped\n");

  std::vector<u32> seen;
  // The consumer starts after the writes, so the ring must hold all of them at once.
  ring.StartThread([&] {
    ring.Consume(
        [&](GsCommandReader& command) {
          seen.push_back(command.header().Encode());
          // The source address is not included in count and has to be taken ahead of the data.
          if (command.header().type == GsCommandType::PathData) seen.push_back(command.Take<u32>());
          command.TakeWords(command.header().count);
        },
        false);
  });
  ring.Drain();
  EXPECT_THAT(seen, ElementsAre(0x33080000, 0x100000, 0x33000001, 0x300000, 0x33080000,
                                kNoSourceAddress, 0x33000001, kNoSourceAddress, 0xC107FFFF));
}

// The front end's frame hook swaps recordings, so the next frame must not be decoded before it ran.
TEST(GsThreads, SplitModeRecordsEachFrameByItself) {
  test::LogCapture log;
  Gs model;
  GifRecording recording;
  model.SetRecorder(&recording);
  std::vector<size_t> records;
  // A frame makes one register write and so one record. If the next frame were decoded before
  // Clear, a 2 would turn up here and the list would no longer be all ones.
  GsFrameHook = [&](u64) {
    records.push_back(recording.records.size());
    recording.Clear();
  };
  GsThreads threads(model);
  threads.Start(Mode::kSplit);
  for (u32 frame = 0; frame < 50; ++frame) {
    threads.Input().GifData(2, GifBuilder().Write(Reg::kTexa, frame).words());
    threads.Input().FrameEnd(frame);
  }
  threads.Stop();
  GsFrameHook = nullptr;
  EXPECT_EQ(records, std::vector<size_t>(50, 1));
}

TEST(Producers, KeepTheirOrderAcrossTheWorkerAndCountFrames) {
  const TimingControls& timing = GetTimingControls();
  // The count outlives a test, so only the difference is checked at the end.
  const u64 finished_before = timing.frames_finished;
  // With no GS threads started, the frame is not handed over: the result is false and the count
  // stays at zero.
  EXPECT_FALSE(GsFrame(0));
  EXPECT_EQ(timing.frames_handed, 0u);

  // Each frame's hook must see that frame's writes, whichever thread made them.
  u32 frames_right = 0;
  GsFrameHook = [&](u64 frame) {
    const Gs& model = GetGs();
    frames_right += model.registers().texa == frame && model.registers().fogcol == frame &&
                    model.display().bgcolor == frame;
  };
  StartVif1Worker();
  StartGsThreads();
  for (u64 frame = 1; frame <= 300; ++frame) {
    // The job runs later on the worker, so it copies frame. It sets Texa to 0 and the direct write
    // below sets it to frame; if the two changed places, the hook would find 0.
    Vif1Enqueue([frame] {
      SendGifData(1, GifBuilder().Write({{Reg::kTexa, 0}, {Reg::kFogCol, frame}}).words());
    });
    SendGifData(3, GifBuilder().Write(Reg::kTexa, frame).words());
    GsPrivileged(privileged::kBgColor, frame);
    EXPECT_TRUE(GsFrame(frame));
  }
  StopGsThreads();
  StopVif1Worker();
  GsFrameHook = nullptr;
  EXPECT_EQ(frames_right, 300u);
  EXPECT_EQ(timing.frames_handed, 300u);
  EXPECT_EQ(timing.frames_finished - finished_before, 300u);
}

// However slowly the GS side finishes its frames, the producer is never more than four ahead of
// it, so that the backlog that a stop must draw stays short.
TEST(Producers, WaitWhileTheGsSideIsFourFramesBehind) {
  std::atomic<bool> released = false;
  GsFrameHook = [&](u64) {
    while (!released) std::this_thread::yield();
  };
  StartGsThreads();
  std::atomic<u64> ended = 0;
  // GsFrame is going to block, so it runs on a thread of its own while this one keeps the means to
  // release it.
  std::thread producer([&] {
    for (u64 frame = 1; frame <= 20; ++frame) {
      GsFrame(frame);
      // Set once GsFrame has returned, so a value that rests at 4 means the fifth call is waiting.
      ended = frame;
    }
  });
  // However long the producer takes to get there, it stops there.
  const auto give_up =
      std::chrono::steady_clock::now() + test::WallClockLimit(std::chrono::seconds(30));
  while (ended < 4 && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Gives a producer that does not stop at 4 the time to run past it; otherwise the check might
  // just catch it in passing.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(ended, 4u);  // the GS side holds frame 1 in its hook
  // Has to come before join, as the producer cannot finish while the hook still spins.
  released = true;
  producer.join();
  StopGsThreads();
  GsFrameHook = nullptr;
  EXPECT_EQ(ended, 20u);
  EXPECT_EQ(GetTimingControls().UnfinishedFrames(), 0u);
}

}  // namespace
}  // namespace ps2host::gs
