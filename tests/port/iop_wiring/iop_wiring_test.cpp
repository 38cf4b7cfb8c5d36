// A guest on the real scheduler talks to a module on the disc, as the game's libraries do.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "base/text.h"
#include "base/timing.h"
#include "port/wiring/iop.h"
#include "runtime/core/bus.h"
#include "runtime/iop/modules/loader.h"
#include "runtime/iop/sif/loadfile.h"
#include "runtime/iop/sif/rpc_registry.h"
#include "runtime/kernel/dma/registers.h"
#include "runtime/kernel/scheduler.h"
#include "runtime/services/disc/disc_image.h"
#include "support/disc/iso_builder.h"
#include "support/iop/modules.h"
#include "support/iop/sif_client.h"
#include "support/kernel/guest_program.h"

namespace ps2host {
namespace {

using test::ReadGuestWords;
using test::SifClient;
using test::Words;
using testing::ElementsAre;

constexpr i32 kSifSetDma = 0x77;

TEST(IopWiring, AGuestLoadsAModuleAndWaitsForItsAnswers) {
  GetDiscImage().OpenMemory(test::IsoBuilder().Add("SERVER.IRX", test::ServerModule()).Build());
  iop::AddModuleToRun("server.irx");
  RegisterRpcServer(kLoadfileServerId, HandleLoadfileRpc);
  SifClient client;
  StartIop({});

  Words loaded, sum, echo;
  test::RunGuest(test::Time::kVirtual, [&](lifted::Context& ctx) {
    const u32 arrived = test::CreateSema(ctx);
    test::OnDmac(ctx, kDmaSif0, [=](lifted::Context& handler) {
      test::Call(handler, test::kInterruptSignalSema, arrived);
    });
    client.start_dma = [&](u32 list, u32 count) { test::Call(ctx, kSifSetDma, list, count); };
    const auto await = [&](u32 address, u32 words) {
      test::Call(ctx, test::kWaitSema, arrived);
      return ReadGuestWords(address, words);
    };
    const auto bind = [&](u32 id) {
      client.Send({client.Command(0x80000009, {1, 2, 3, 4, id})});
      const Words end = await(SifClient::kReceiveAddress, 16);
      return SifClient::Server{end[9], end[10]};
    };

    client.Connect();
    std::string request = std::string(8, '\0') + "cdrom0:\\SERVER.IRX;1";
    request.resize(260);
    client.Call(bind(kLoadfileServerId), 0, AsBytes(request), 8);
    loaded = await(SifClient::kReplyAddress, 2);

    // This answer needs the IOP's timer, so it comes only if the idle scheduler advances the IOP.
    client.Call(bind(0x4321), 10, test::BytesOf({1, 2, 3}), 8);
    sum = await(SifClient::kReplyAddress, 2);

    // A handler's command interrupts the guest before the system call returns.
    client.Send({client.Command(7, {21, 0})});
    echo = ReadGuestWords(SifClient::kReceiveAddress, 5);
  });
  EXPECT_THAT(loaded, ElementsAre(1, 2));
  EXPECT_THAT(sum, ElementsAre(60, 1));
  EXPECT_THAT(echo, ElementsAre(20, 0, 8, 0, 42));
}

// Nothing serves 0x5555, and its zeros come at once, to the main thread however often it calls.
// A thread above the main one that calls it over and over would keep the main thread from running
// for ever: after a few calls in a row its answer waits for the blank, and the main thread runs.
// A served call is answered in its own frame.
TEST(IopWiring, OnlyAThreadThatLoopsOnUnservedCallsAboveAReadyThreadWaitsForTheBlank) {
  constexpr u32 kUnserved = 0x5555, kServed = 0x4444, kRow = kUnservedCallsInARow + 1;
  constexpr u32 kCalls = 3 * kRow;
  RegisterRpcServer(kServed, [](u32, std::span<const u8>) { return test::BytesOf({7}); });
  SifClient client;
  StartIop({});

  struct Answer {
    u64 sent_in, answered_in;  // frames
    u32 main_passes;           // those of the main thread, when the answer came
    Words reply;
  };
  std::vector<Answer> by_main, by_worker;
  std::optional<Answer> served;
  u32 main_passes = 0;
  bool done = false;
  test::RunGuest(test::Time::kVirtual, [&](lifted::Context& ctx) {
    const u32 arrived = test::CreateSema(ctx);
    test::OnDmac(ctx, kDmaSif0, [=](lifted::Context& handler) {
      test::Call(handler, test::kInterruptSignalSema, arrived);
    });
    const auto call = [&](lifted::Context& caller, SifClient::Server server) {
      client.start_dma = [&](u32 list, u32 count) { test::Call(caller, kSifSetDma, list, count); };
      GetBus().WriteBlock(SifClient::kReplyAddress,
                          std::array<u8, 8>{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}.data(),
                          8);
      const u64 sent_in = VblankCount();
      client.Call(server, 1, test::BytesOf({1, 2, 3, 4}), 8);
      test::Call(caller, test::kWaitSema, arrived);
      return Answer{sent_in, VblankCount(), main_passes,
                    ReadGuestWords(SifClient::kReplyAddress, 2)};
    };
    const auto bind = [&](u32 id) {
      client.start_dma = [&](u32 list, u32 count) { test::Call(ctx, kSifSetDma, list, count); };
      client.Send({client.Command(0x80000009, {1, 2, 3, 4, id})});
      test::Call(ctx, test::kWaitSema, arrived);
      const Words end = ReadGuestWords(SifClient::kReceiveAddress, 16);
      return SifClient::Server{end[9], end[10]};
    };

    client.Connect();
    const SifClient::Server nobody = bind(kUnserved), host = bind(kServed);
    for (u32 i = 0; i < kCalls; ++i) by_main.push_back(call(ctx, nobody));
    test::Call(ctx, test::kChangeThreadPriority, 0, 100);
    test::Spawn(ctx, 99, [&](lifted::Context& worker) {
      for (u32 i = 0; i < kCalls; ++i) by_worker.push_back(call(worker, nobody));
      served = call(worker, host);
      done = true;
    });
    test::SpinUntil(ctx, [&] {
      ++main_passes;
      return done;
    });
  });

  ASSERT_EQ(by_main.size(), kCalls);
  for (const Answer& answer : by_main) {
    EXPECT_EQ(answer.answered_in, answer.sent_in);
    EXPECT_THAT(answer.reply, ElementsAre(0, 0));
  }
  ASSERT_EQ(by_worker.size(), kCalls);
  u32 passes_before = 0;
  for (u32 i = 0; i < kCalls; ++i) {
    const Answer& answer = by_worker[i];
    const bool held = i % kRow == kRow - 1;
    EXPECT_EQ(answer.answered_in > answer.sent_in, held) << i;
    EXPECT_EQ(answer.main_passes > passes_before, held) << i;
    EXPECT_THAT(answer.reply, ElementsAre(0, 0));
    passes_before = answer.main_passes;
  }
  ASSERT_TRUE(served.has_value());
  EXPECT_EQ(served->answered_in, served->sent_in);
  EXPECT_EQ(served->main_passes, passes_before);
  EXPECT_THAT(served->reply, ElementsAre(7, 0));
}

// Threads above the main one that call an unserved server over and over, in other patterns than
// one thread's plain loop. Those that would keep the main thread from running for ever are held,
// each thread counted on its own, so that the main thread runs within every `window` answers;
// those that let it run by themselves are never held.
TEST(IopWiring, ThreadsAboveAReadyOneAreHeldOnlyWhereTheirCallsWouldStarveIt) {
  constexpr u32 kUnserved = 0x5555, kServed = 0x4444, kRow = kUnservedCallsInARow + 1;
  constexpr u32 kCalls = 3 * kRow;
  enum class Between { kRotation, kServedCall, kSleepUntilAlarm, kNothing };
  struct Row {
    const char* pattern;
    std::vector<i32> priorities;  // of the threads that call; the main thread's is 100
    Between between;              // what each does after each unserved call
    bool held;
    u32 window;  // answers, to any of them, within which the main thread runs
  };
  const Row rows[] = {
      {"two threads of one priority take turns", {99, 99}, Between::kRotation, true, 2 * kRow},
      {"two threads of two priorities, each alone", {98, 99}, Between::kRotation, true, 2 * kRow},
      {"a loop that mixes in served calls", {99}, Between::kServedCall, true, kRow},
      {"a thread that sleeps until an alarm", {99}, Between::kSleepUntilAlarm, false, 1},
      {"two threads that sleep until an alarm", {98, 99}, Between::kSleepUntilAlarm, false, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.pattern);
    RegisterRpcServer(kServed, [](u32, std::span<const u8>) { return test::BytesOf({7}); });
    SifClient client;
    StartIop({});

    u32 main_passes = 0, finished = 0, held = 0;
    std::vector<u32> main_passes_at;  // at each unserved call's answer, to any of them
    test::RunGuest(test::Time::kVirtual, [&](lifted::Context& ctx) {
      const u32 arrived = test::CreateSema(ctx);
      test::OnDmac(ctx, kDmaSif0, [=](lifted::Context& handler) {
        test::Call(handler, test::kInterruptSignalSema, arrived);
      });
      const auto bind = [&](u32 id) {
        client.start_dma = [&](u32 list, u32 count) { test::Call(ctx, kSifSetDma, list, count); };
        client.Send({client.Command(0x80000009, {1, 2, 3, 4, id})});
        test::Call(ctx, test::kWaitSema, arrived);
        const Words end = ReadGuestWords(SifClient::kReceiveAddress, 16);
        return SifClient::Server{end[9], end[10]};
      };
      client.Connect();
      const SifClient::Server nobody = bind(kUnserved), host = bind(kServed);
      const auto call = [&](lifted::Context& self, SifClient::Server server) {
        client.start_dma = [&](u32 list, u32 count) { test::Call(self, kSifSetDma, list, count); };
        const u64 sent_in = VblankCount();
        client.Call(server, 1, test::BytesOf({1, 2, 3, 4}), 8);
        test::Call(self, test::kWaitSema, arrived);
        return VblankCount() > sent_in;
      };
      const u32 wake = test::GuestFunction([](lifted::Context& alarm) {
        test::Call(alarm, test::kInterruptWakeupThread, alarm.gpr[lifted::reg::a2]);
      });
      for (const i32 priority : row.priorities) {
        test::Spawn(ctx, priority, [&, priority](lifted::Context& self) {
          for (u32 i = 0; i < kCalls; ++i) {
            held += call(self, nobody);
            main_passes_at.push_back(main_passes);
            switch (row.between) {
              case Between::kRotation:
                test::Call(self, test::kRotateThreadReadyQueue, static_cast<u32>(priority));
                break;
              case Between::kServedCall: call(self, host); break;
              case Between::kSleepUntilAlarm:
                test::Call(self, test::kSetAlarm, 16, wake,
                           static_cast<u32>(test::Call(self, test::kGetThreadId)));
                test::Call(self, test::kSleepThread);
                break;
              case Between::kNothing: break;
            }
          }
          ++finished;
        });
      }
      test::Call(ctx, test::kChangeThreadPriority, 0, 100);
      test::SpinUntil(ctx, [&] {
        ++main_passes;
        return finished == row.priorities.size();
      });
    });

    ASSERT_EQ(main_passes_at.size(), kCalls * row.priorities.size());
    EXPECT_EQ(held != 0, row.held) << held;
    for (u32 i = row.window; i < main_passes_at.size(); ++i) {
      EXPECT_GT(main_passes_at[i], main_passes_at[i - row.window]) << i;
    }
  }
}

}  // namespace
}  // namespace ps2host
