/*
 * Plays the EE's side of the SIF against the host's servers and against servers that IOP modules
 * register. The client binds to a server id, sends calls, and fetches the answers with Receive;
 * reply data lands separately at kReply in EE memory. Answers queue until the EE has connected and
 * they are due, so most cases connect first. Later cases go the other way and let IOP code copy
 * memory and send commands.
 */
#include "runtime/iop/sif/sif.h"

#include "base/text.h"
#include "fixture.h"
#include "platform/environment.h"
#include "runtime/core/bus.h"
#include "runtime/core/call_stack.h"
#include "runtime/core/exceptions.h"
#include "runtime/iop/sif/rpc_registry.h"
#include "support/process/own_process.h"

namespace ps2host::iop {
namespace {

using testing::_;
using testing::Contains;

constexpr u32 kReply = SifClient::kReplyAddress;

class Sif : public IopTest {
 protected:
  // Server 0x77 returns each request unchanged. A procedure number other than 0 also delays the
  // answer by that many microseconds, as the delay is given in nanoseconds.
  Sif() {
    RegisterRpcServer(0x77, [](u32 procedure, std::vector<u8> request) {
      if (procedure != 0) SetNextReplyDelay(procedure * 1000);
      return request;
    });
  }

  SifClient ee;
};

TEST_F(Sif, BindsAreAnsweredInOrderOnceTheEeCanReceive) {
  int preemptions = 0;
  GetSifHooks().arm_preemption = [&] { ++preemptions; };
  // These binds are sent before Connect, so they arm a preemption each but deliver nothing yet.
  for (const u32 id : {0x77, 0x99, 0x77}) ee.Send({ee.Command(0x80000009, {5, 6, 7, 8, id})});
  EXPECT_EQ(preemptions, 3);
  EXPECT_THAT(ee.Receive(), IsEmpty());

  ee.Connect();
  // Words 4 to 7 repeat those of the request, by which the caller can match an answer. Each id has
  // its own address, and binding 0x77 again gives the same one. An id without a server is bound as
  // well.
  const auto end = [](u32 at) {
    return Words{64,         0,  0x80000008, 0,          5, 6, 7, 8,
                 0x80000009, at, at + 0x100, at + 0x200, 0, 0, 0, 0};
  };
  EXPECT_THAT(ee.Receive(), ElementsAre(end(0x180400), end(0x180800), end(0x180400)));
  EXPECT_EQ(log.Take(),
            "[host] SIF: bound to IOP server 0x00000077\n"
            "[host] SIF: bound to IOP server 0x00000099 (no host implementation yet)\n"
            "[host] SIF: the EE receives at 0x00100000\n");
}

TEST_F(Sif, AHostReplyIsCutOrPaddedAndItsServerCanBeWrapped) {
  ee.Connect();
  const auto server = ee.Bind(0x77);
  ee.Call(server, 0, BytesOf({1, 2, 3, 4}), 16);
  ee.Call(server, 0, BytesOf({5, 6}), 4);
  // The second answer was cut to 4 bytes, so just the 5 is new and the rest is left from the
  // first.
  EXPECT_THAT(ReadGuestWords(kReply, 4), ElementsAre(5, 2, 3, 4));
  // A host server gets its request directly, so nothing is written to the receive buffer in IOP
  // memory.
  EXPECT_EQ(vm.Read<u32>(server.receive_buffer), 0u);

  EXPECT_FALSE(FindRpcServer(0x78));
  // The old server is looked up and captured before the new one replaces it; a lookup inside the
  // lambda would find the wrapper itself. The EE's earlier binding stays good.
  RegisterRpcServer(0x77, [inner = FindRpcServer(0x77), count = 0u](u32, const auto&) mutable {
    return inner(0, BytesOf({++count}));
  });
  for (int i = 0; i < 2; ++i) ee.Call(server, 0, {}, 12);
  // The 4-byte reply is padded with zeros to the 12 bytes asked for, and the word behind them
  // keeps its old 4.
  EXPECT_THAT(ReadGuestWords(kReply, 4), ElementsAre(2, 0, 0, 4));
  EXPECT_THAT(ee.Receive(), SizeIs(4));

  EXPECT_THROW(ee.Call(server, 0, {}, 0xFFFFFFFF), MemoryFault);
}

// The second answer has no delay of its own, but answers keep the order of their calls. Both
// arrive at 300 us.
TEST_F(Sif, ADelayedAnswerHoldsBackTheNext) {
  ee.Connect();
  const auto server = ee.Bind(0x77);
  ee.Call(server, 300, {}, 0);
  ee.Call(server, 0, {}, 0);
  Elapse(299);
  EXPECT_FALSE(IsSif0TransferDue());
  Elapse(1);
  EXPECT_THAT(ee.Receive(), SizeIs(2));
}

// The zeros are written at once, and so is the end, in its place among the served answers. Only
// when the caller would loop on such calls for ever does the end wait for the blank.
TEST_F(Sif, WhatNobodyServesIsNotedAndCallsGetZerosAtOnce) {
  ee.Connect();
  const auto served = ee.Bind(0x77);
  // Fills the reply area with ones, as zeros could not be told from untouched memory.
  GetBus().Write(kReply, ~u64{0}, 8);
  // The note lists the four newest callers, so the 1 must be missing from it.
  for (const u32 pc : {1, 2, 3, 4, 5}) CurrentGuestCallStack().Push(pc);
  log.Take();
  // Made twice to show that the note is written once, while each call gets its own end.
  for (int i = 0; i < 2; ++i) ee.Call({0x190000, 0x190100}, 3, BytesOf({1}), 8);
  ee.Send({ee.Command(0x80000002, {}), ee.Command(0x80000001, {31})});
  EXPECT_THAT(ReadGuestWords(kReply, 2), ElementsAre(0, 0));
  ee.Call(served, 0, {}, 0);
  EXPECT_THAT(ee.Receive(), ElementsAre(Contains(0x190000u), Contains(0x190000u),
                                        ElementsAre(64, 0, 0x80000008, 0, 1, 2, 3, 4, 0x8000000A,
                                                    served.address, _, _, 0, 0, 0, 0)));
  // Nothing had been held back, so releasing brings no further packet.
  ReleaseHeldSif0Packets();
  EXPECT_THAT(ee.Receive(), IsEmpty());
  EXPECT_EQ(GetSifState().software_registers.at(31), 0u);
  EXPECT_EQ(
      log.Take(),
      "[host] SIF: call to IOP server 0x00000000, procedure 3, 4 bytes sent (no host "
      "implementation: answered with zeros); from 0x00000002 0x00000003 0x00000004 0x00000005\n"
      "[host] SIF: command 0x80000002 (not handled)\n");
}

TEST_F(Sif, TheEndOfAnUnservedCallThatWouldLoopForEverWaitsForTheBlank) {
  ee.Connect();
  const auto served = ee.Bind(0x77);
  GetBus().Write(kReply, ~u64{0}, 8);
  u32 asked = 0;
  // Holds only the second unserved call. The third still goes out, so a held end does not block
  // the packets behind it.
  GetSifHooks().hold_unserved_answer = [&] { return ++asked == 2; };
  for (int i = 0; i < 3; ++i) ee.Call({0x190000, 0x190100}, 3, BytesOf({1}), 8);
  ee.Call(served, 0, {}, 0);
  EXPECT_EQ(asked, 3u);  // not for the served call
  // The reply data does not wait with the end: it is written for the held call too.
  EXPECT_THAT(ReadGuestWords(kReply, 2), ElementsAre(0, 0));
  EXPECT_THAT(ee.Receive(),
              ElementsAre(Contains(0x190000u), Contains(0x190000u), Contains(served.address)));
  ReleaseHeldSif0Packets();
  EXPECT_THAT(ee.Receive(), ElementsAre(Contains(0x190000u)));
}

// The data trace's switch is read at the first transfer, as a player's is at the start: the case
// is made in a process of its own, which sets it before any transfer.
TEST_F(Sif, OnlyAPacketOfItsStatedSizeWithAKnownIdIsACommand) {
  test::RunInAProcessOfItsOwn(log, [this] {
    platform::SetEnv("PS2HOST_SIF_LOG", "0");
    // The first packet states 16 bytes but has 20. The second is well formed, but its id has no
    // handler yet. Both are therefore copied to their destinations as plain data.
    const Words wrong_size{16, 0, 0x80000000, 0, 0x1234}, user{16, 0, 0x10, 9};
    ee.Send({{0xA0020000, BytesOf(wrong_size)}, {0x20100, BytesOf(user)}});
    EXPECT_EQ(WordsAt(0x20000, 5), wrong_size);
    EXPECT_EQ(WordsAt(0x20100, 4), user);
    EXPECT_THAT(log.Take(), HasSubstr("[sif] data 20 bytes from 0x00102000 to IOP 0xA0020000: "
                                      "00000010 00000000 80000000 00000000\n"));

    Call("sifcmd", 8, {0x30000});
    // With a handler for 0x10 the same packet is a command. The handler gets a copy at an address
    // of the receiver's choice, and the stated destination stays untouched.
    Call("sifcmd", 10, {0x10, PlaceRecorder(), 42});
    ee.Send({{0x20200, BytesOf(user)}});
    ASSERT_THAT(calls, ElementsAre(ElementsAre(testing::Ne(0x30000u), 42)));
    EXPECT_EQ(WordsAt(calls[0][0], 4), user);
    EXPECT_EQ(vm.Read<u32>(0x20200), 0u);
  });
}

// The first transfer takes 5 bytes from the last two of RAM on, so three come from address 0: 11
// 22, then 33 44 55.
TEST_F(Sif, ModulesCopyBothWaysAndSendCommands) {
  ee.Connect();
  vm.Write<u16>(0x1FFFFE, 0x2211);
  vm.Write<u32>(0, 0x66554433);
  EXPECT_EQ(Call("sifman", 32, {Place({0x1FFFFE, kReply, 5, 0}), 1, PlaceRecorder(), 8}), 1);
  EXPECT_THAT(ReadGuestWords(kReply, 2), ElementsAre(0x44332211, 0x55)) << "the source wraps";
  // The completion callback runs here and not inside the transfer call. A budget of 0 is enough
  // for it.
  vm.Advance(0);
  EXPECT_THAT(calls, ElementsAre(Words{8, 0}));

  const u32 packet = Place({0, 0, 0, 0x0B, 0});
  // Fetches 4 bytes from an odd EE address, 22 33 44 55, into the packet's fifth word, which is
  // the payload of the commands below.
  Call("sifcmd", 23, {0, kReply + 1, packet + 16, 4});
  int lone_deliveries = 0;
  GetSifHooks().deliver_lone_transfer = [&] { ++lone_deliveries; };
  vm.trace = true;
  log.Take();
  // Sends a command together with 4 bytes of data from IOP address 0. The header's first word
  // combines both sizes: 0x14 for the packet and 4 shifted left by 8 give 0x414.
  Call("sifcmd", 13, {3, packet, 0x14, 0, kReply + 8, 4});
  EXPECT_EQ(log.Take(), "[iop] to the EE: command 3, 55443322\n");
  Call("sifcmd", 13, {0x80000001, packet, 0x14, 0, 0, 0});
  CallAs(StartThread(1), "sifcmd", 12, {3, packet, 0x14, 0, 0, 0});

  EXPECT_EQ(lone_deliveries, 1) << "only a user command from a handler goes at once";
  EXPECT_THAT(ReadGuestWords(kReply + 8, 1), ElementsAre(0x66554433));
  // Takes the first of the three commands and drops the words behind its 20 bytes.
  Words sent = ee.Receive().at(0);
  sent.resize(5);
  EXPECT_THAT(sent, ElementsAre(0x414, kReply + 8, 3, 0x0B, 0x55443322));
}

// The call is delivered to a module's queue but not run: the server function needs a thread that
// serves the queue. Until then the EE has no answer.
TEST_F(Sif, ACallWaitsUntilAThreadServesItsQueue) {
  ee.Connect();
  constexpr u32 kQueue = 0x500;
  const u32 buffer = vm.AllocMemory(16);
  // Registers the higher address first, so that the order of registration cannot explain why 0x800
  // is found.
  for (const u32 address : {0x900, 0x800}) {
    Call("sifcmd", 17, {address, 0x77, PlaceRecorder(), buffer, 0, 0, kQueue});
  }
  const auto server = ee.Bind(0x77);
  EXPECT_EQ(server.address, 0x800u) << "a module wins over the host, and the lower address";

  vm.trace = true;
  // The line break in the request must appear as a dot, or it would split the trace line.
  ee.Call(server, 6, AsBytes("ab\ncd"), 4);
  vm.trace = false;
  EXPECT_THAT(log.Take(),
              HasSubstr("[iop] RPC 0x00000077 procedure 6: 630A6261 00000064  \"ab.cd\"\n"));
  EXPECT_THAT(ee.Receive(), IsEmpty());

  // The serving loop suspends its caller when the queue is empty, so it runs as the current
  // thread. Its outcome is handed on for the scheduler to act on.
  StartThread(9, PlaceHandler([&](Vm&, Context&) {
                return CallAs(*vm.CurrentThread(), "sifcmd", 22, {kQueue});
              }));
  vm.Advance(kFullBudget);
  EXPECT_THAT(calls, ElementsAre(Words{6, buffer}));
  EXPECT_THAT(ee.Receive(), SizeIs(1));
}

}  // namespace
}  // namespace ps2host::iop
