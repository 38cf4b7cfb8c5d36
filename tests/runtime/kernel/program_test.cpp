// A small game: every part of the kernel at work together.

#include <gmock/gmock.h>

#include <cinttypes>

#include "base/text.h"
#include "base/timing.h"
#include "platform/process.h"
#include "recording_link.h"
#include "runtime/kernel/devices.h"
#include "support/files/scratch.h"
#include "support/kernel/guest_program.h"

namespace ps2host {
namespace {

using namespace test;
using lifted::Context;

constexpr u32 kChain = 0x400000;
constexpr u32 kT1Mode = 0x10000810;
constexpr u32 kT1Comp = 0x10000820;

// Each frame, the main thread waits for the blank, sends a chain to the GIF and waits for its end.
// A better thread is woken by an alarm, a worse one uses up the time between, and a timer ticks.
std::string RunProgram(Time time) {
  RecordingLink link;
  Devices devices(link, false);
  std::string trace;
  const auto note = [&](const std::string& event) {
    trace += Format("%" PRIu64 " %s\n", (ClockNs() - kNsPerSecond) / kNsPerUs, event.c_str());
  };

  RunGuest(time, [&](Context& ctx) {
    Call(ctx, kChangeThreadPriority, 0, 10);
    const u32 blank = CreateSema(ctx), sent = CreateSema(ctx);
    const auto signal = [&](u32 sema, const char* event) {
      return [=](Context& own) {
        note(event);
        Call(own, kInterruptSignalSema, sema);
      };
    };
    OnIntc(ctx, 2, signal(blank, "blank"));
    OnDmac(ctx, kDmaGif, signal(sent, "dma done"));
    OnIntc(ctx, 10, [&](Context&) { note("timer"); });
    GuestStore<u32>(kT1Comp, 14'399);  // Every 25 ms.
    GuestStore<u32>(kT1Mode, 0x1C2);

    const u32 rung = CreateSema(ctx);
    const u32 alarm = GuestFunction(signal(rung, "alarm"));
    Spawn(ctx, 5, [&](Context& own) {
      while (Call(own, kWaitSema, rung) > 0) note("woken");
    });
    Spawn(ctx, 20, [](Context& own) { SpinUntil(own, [] { return false; }); });

    for (u32 frame = 1; frame <= 3; ++frame) {
      Call(ctx, kWaitSema, blank);
      Poke(kChain, Tag(DmaTagId::kRef, frame, 0x500000));
      Poke(kChain + 16, Tag(DmaTagId::kEnd, 0));
      Kick(kDmaGif, 0x105, 0, 0, kChain);
      Call(ctx, kWaitSema, sent);
      note(Format("sent %zu words", link.path3.size()));
      Call(ctx, kSetAlarm, 63, alarm);  // 4 ms.
    }
    Call(ctx, kExit);
  });
  return trace;
}

// Slices are 1 ms here, so each event is seen at the first whole millisecond after it.
TEST(GuestProgram, RunsInVirtualTime) {
  const std::string trace = RunProgram(Time::kVirtual);
  std::printf("<trace>%s</trace>", trace.c_str());
  EXPECT_EQ(trace,
            "17000 blank\n17000 dma done\n17000 sent 4 words\n22000 alarm\n22000 woken\n"
            "25000 timer\n"
            "34000 blank\n34000 dma done\n34000 sent 12 words\n39000 alarm\n39000 woken\n"
            "50000 timer\n"
            "51000 blank\n51000 dma done\n51000 sent 24 words\n");
}

TEST(GuestProgram, TwoVirtualRunsGiveTheSameTrace) {
  const auto run = [] {
    const std::string output =
        RunTool(platform::ExecutablePath(), {"--gtest_filter=GuestProgram.RunsInVirtualTime"});
    const size_t start = output.find("<trace>");
    return output.substr(start, output.find("</trace>") - start);
  };
  EXPECT_EQ(run(), run());
}

TEST(GuestProgram, RunsInRealTime) {
  EXPECT_THAT(RunProgram(Time::kReal), testing::HasSubstr("sent 24 words"));
}

}  // namespace
}  // namespace ps2host
