// The network exports over real sockets on the loopback interface, on the virtual clock.
#include <gmock/gmock.h>

#include "base/clock.h"
#include "base/text.h"
#include "platform/environment.h"
#include "platform/socket.h"
#include "platform/wait.h"
#include "runtime/core/exceptions.h"
#include "runtime/iop/exports/export_table.h"
#include "runtime/iop/vm.h"
#include "runtime/services/host_servers.h"
#include "support/log/log_capture.h"
#include "support/process/own_process.h"

namespace ps2host::iop {
namespace {

using testing::ElementsAre;
using testing::EndsWith;

enum Export {
  kResolve = 4,
  kCreate = 6,
  kOpen,
  kClose,
  kReceive,
  kSend,
  kAbort,
  kReceiveFrom,
  kSendTo,
  kControl = 15,
  kInterfaces = 24,
  kInterfaceControl
};
enum Type : u32 { kUdp, kConnect, kListen, kRaw };

constexpr u32 kLoopback = 0x7F000001, kForever = -1;
// Places in the IOP's memory, kept apart so that one use does not overwrite another: text to send
// goes to kData, received text 0x1000 above it, and the 76 bytes that Info asks for end below
// kFlags.
constexpr u32 kStack = 0x8000, kRecord = 0x1000, kFlags = 0x1100, kPort = 0x1104, kData = 0x2000;

// Plays one guest thread against the exports. The helpers lay out their arguments in guest memory
// and go through Call; several of them use kRecord as input or output, so what a test wants from
// it must be read before the next helper runs.
class Inet : public testing::Test {
 protected:
  Inet() {
    GetEmulationClock().Start(true);
    RegisterHostRpcServers();
    vm_.current_thread = 1;
    vm_.threads[1].id = 1;
  }

  // Repeats the call as the interpreter would, for as long as it waits.
  i32 Call(i32 index, std::vector<u32> arguments, const char* library = "inet", u32 from = 0x100) {
    Context context;
    context.r[kSp] = kStack;
    // A return address lies 8 past its call, beyond the delay slot, so the log can name from
    // itself as the caller.
    context.r[kRa] = from + 8;
    for (u32 i = 0; i < arguments.size(); ++i) {
      if (i < 4) context.r[kA0 + i] = arguments[i];
      // From the fifth on, arguments go on the stack; argument 4 lands at kStack + 16, above the
      // 16 bytes that the calling convention keeps for the four in registers.
      if (i >= 4) vm_.Write<u32>(kStack + 4 * i, arguments[i]);
    }
    const ExportHandler handler = FindExport(library, index);
    for (waits_ = 0; handler(vm_, context) == Outcome::kWaitsAndRepeats; ++waits_) {
      // The virtual clock jumps to the moment at which the thread would wake; the real sleep after
      // it gives the host's sockets time to deliver.
      GetEmulationClock().Advance((vm_.threads[1].delay_due - IopClockMicros()) * kNsPerUs);
      platform::SleepNs(kNsPerMs);
    }
    return context.r[kV0];
  }

  u32 Create(Type type, u32 local_port = 0, u32 remote_port = 0) {
    // Word 1 is the local port, word 3 the address to connect to and word 6 the remote port; a
    // local port of 0 leaves the choice to the system.
    vm_.WriteWords(kRecord, {type, local_port, 0, kLoopback, 0, 0, remote_port});
    return Call(kCreate, {kRecord});
  }

  u32 Opened(Type type, u32 local_port = 0, u32 remote_port = 0) {
    const u32 id = Create(type, local_port, remote_port);
    // A timeout of 0 does not wait for the other side: a listener answers 0 before any client has
    // come.
    EXPECT_EQ(Call(kOpen, {id, 0}), 0);
    return id;
  }

  i32 Send(u32 id, std::string_view text, u32 flags = 0) {
    vm_.WriteBytes(kData, AsBytes(text));
    vm_.Write<u32>(kFlags, flags);
    return Call(kSend, {id, kData, static_cast<u32>(text.size()), kFlags, kForever});
  }

  i32 SendTo(u32 id, u32 port, std::string_view text) {
    vm_.WriteBytes(kData, AsBytes(text));
    vm_.WriteWords(kRecord, {0, kLoopback});
    return Call(kSendTo, {id, kData, static_cast<u32>(text.size()), 0, kRecord, port, kForever});
  }

  std::string Received(i32 count) {
    if (count < 0) return Format("error %d", count);
    return std::string(AsText(vm_.BlockToRead(kData + 0x1000, count)));
  }
  std::string Receive(u32 id, u32 count = 100, u32 timeout = kForever) {
    return Received(Call(kReceive, {id, kData + 0x1000, count, kFlags, timeout}));
  }
  std::string ReceiveFrom(u32 id, u32 count = 100, u32 timeout = kForever) {
    return Received(
        Call(kReceiveFrom, {id, kData + 0x1000, count, kFlags, kRecord, kPort, timeout}));
  }

  u32 Info(u32 id, u32 offset) {
    // Code 1 fills 76 bytes, 19 words; the tests read the local port at offset 32 and the state at
    // 56.
    EXPECT_EQ(Call(kControl, {id, 1, kRecord, 76}), 0);
    return vm_.Read<u32>(kRecord + offset);
  }

  std::vector<u32> Record(u32 words) {
    std::vector<u32> record;
    for (u32 i = 0; i < words; ++i) record.push_back(vm_.Read<u32>(kRecord + 4 * i));
    return record;
  }

  // Holds a TCP port, without listening on it.
  static u16 TakePort(platform::Socket& holder) {
    platform::StartSockets();
    holder = platform::Socket::Tcp();
    holder.Bind({});
    return holder.LocalEndpoint()->port;
  }
  static u16 FreePort() {
    platform::Socket holder;
    return TakePort(holder);
  }

  Vm& vm_ = GetVm();
  int waits_ = 0;
  test::LogCapture log_;
};

// The transfer log's switch is read at the first transfer, as a player's is at the start: the case
// is made in a process of its own, which sets it before any transfer.
TEST_F(Inet, CarriesAStreamBothWaysToItsEnd) {
  test::RunInAProcessOfItsOwn(log_, [this] {
    platform::SetEnv("PS2HOST_INET_LOG", "0");
    const u32 port = FreePort();
    const u32 server = Opened(kListen, port);
    EXPECT_EQ(Info(server, 56), 3u);
    const u32 client = Opened(kConnect, -1, port);

    // Flag 4 ends the client's stream after these bytes. The server sees the end only once it has
    // read all 6 of them, and can still send.
    EXPECT_EQ(Send(client, "hello\n", 4), 6);
    EXPECT_THAT(log_.Take(), EndsWith("[inet] send cid 2: 6 bytes |hello.|\n"));
    EXPECT_EQ(Receive(server, 0), "");
    EXPECT_EQ(Receive(server, 4), "hell");
    EXPECT_EQ(Receive(server), "o\n");
    // Send left 4 in this word, so the 0 shows that a receive has written it.
    EXPECT_EQ(vm_.Read<u32>(kFlags), 0u);
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(Receive(server), "");
      EXPECT_EQ(vm_.Read<u32>(kFlags), 4u);
    }
    EXPECT_EQ(Send(server, "bye"), 3);
    EXPECT_EQ(Receive(client), "bye");

    const u32 client_port = Info(client, 32);
    Info(server, 0);
    // Words 5 and 8 are the local address and port, words 10 and 13 the client's; the state in
    // word 14 is 8 now, where it was 3 before a client came.
    EXPECT_THAT(Record(19), ElementsAre(0, 0, 0, 0, 0, kLoopback, 0, 0, port, 0, kLoopback, 0, 0,
                                        client_port, 8, 0, 0, 0, 0));
  });
}

TEST_F(Inet, SharesAListenerUntilItsLastWaiterGoes) {
  const u32 port = FreePort();
  const u32 first = Opened(kListen, port), second = Opened(kListen, port);
  EXPECT_EQ(log_.Take(), Format("[inet] listening on port %u\n", port));
  Opened(kConnect, 0, port);
  // The second connection takes the only client, although the first was opened before it; nothing
  // is left for the first, whose 2 milliseconds run out with -502.
  EXPECT_EQ(Call(kOpen, {second, kForever}), 0);
  EXPECT_EQ(Call(kOpen, {first, 2}), -502);
  EXPECT_EQ(Call(kClose, {first}), 0);
  log_.Take();
  // The second has its client and no longer waits, so closing the first ended the listening; the
  // new line in the log shows that the port was opened afresh.
  Opened(kListen, port);
  EXPECT_EQ(log_.Take(), Format("[inet] listening on port %u\n", port));
}

TEST_F(Inet, RemembersThatAConnectionFailed) {
  platform::Socket holder;
  const u32 port = TakePort(holder);
  const u32 refused = Create(kConnect, 0, port);
  EXPECT_EQ(Call(kOpen, {refused, kForever}), -1);
  // Until now the port was held without listening, which refused the connection; listening, the
  // holder keeps the game's own listener off it.
  ASSERT_TRUE(holder.Listen(1));
  const u32 late = Create(kListen, port);
  EXPECT_EQ(Call(kOpen, {late, 0}), -1);
  EXPECT_THAT(log_.Take(), EndsWith(Format("[inet] listen on port %u failed\n", port)));
  // Neither call waits, for all its kForever: a failed connection answers -1 and shows state 0.
  for (const u32 id : {refused, late}) {
    EXPECT_EQ(Send(id, "x"), -1);
    EXPECT_EQ(Receive(id), "error -1");
    EXPECT_EQ(Info(id, 56), 0u);
  }
}

TEST_F(Inet, CarriesDatagramsWithTheirSender) {
  const u32 a = Opened(kUdp), b = Opened(kUdp), gone = Opened(kUdp);
  const u32 a_port = Info(a, 32), b_port = Info(b, 32), gone_port = Info(gone, 32);
  // Eight bytes do not fit the receive of 4: it fails with -1 and the datagram is gone, so the
  // next receive finds "ping".
  EXPECT_EQ(SendTo(a, b_port, "too long"), 8);
  EXPECT_EQ(SendTo(a, b_port, "ping"), 4);
  EXPECT_EQ(ReceiveFrom(b, 4), "error -1");
  vm_.WriteWords(kRecord, {9, 9, 9, 9});
  EXPECT_EQ(ReceiveFrom(b, 4), "ping");
  EXPECT_THAT(Record(4), ElementsAre(0, kLoopback, 0, 0));
  EXPECT_EQ(vm_.Read<u32>(kPort), a_port);

  // The refusal of a datagram to a closed port is no failure of the sender's next receive. The
  // system may have given a's port to another process's socket before this one, and that process
  // may still send to it (this test under Wine beside its native run does): a datagram with data,
  // which no refusal is, is passed over.
  Call(kClose, {gone});
  EXPECT_EQ(SendTo(a, gone_port, "refused"), 7);
  std::string received = ReceiveFrom(a, 100, 20);
  for (int stray = 0; stray < 8 && !received.empty() && !received.starts_with("error "); ++stray) {
    received = ReceiveFrom(a, 100, 20);
  }
  EXPECT_EQ(received, "error -502");
}

#ifndef _WIN32
// A datagram socket on any port allows no reuse of its address, or the system could give its port
// to another program's socket that allows it, or another of the game's, and this one's datagrams
// would go there; one on a port of the game's choosing is shared. (Windows gives any port only
// where no socket has it.)
TEST_F(Inet, SharesADatagramPortOnlyWhereTheGameChoseIt) {
  const u32 any_port = Info(Opened(kUdp), 32);
  platform::Socket other = platform::Socket::Udp();
  other.AllowAddressReuse();
  // Sharing needs the consent of both sockets, so this fails although the other one allows it.
  EXPECT_FALSE(other.Bind({.port = static_cast<u16>(any_port)}));

  platform::Socket holder = platform::Socket::Udp();
  holder.AllowAddressReuse();
  ASSERT_TRUE(holder.Bind({}));
  const u16 chosen = holder.LocalEndpoint()->port;
  // The open succeeds only because the game's socket allows reuse as the holder does.
  EXPECT_EQ(Info(Opened(kUdp, chosen), 32), chosen);
}
#endif

TEST_F(Inet, KeepsBuffersInsideIopMemory) {
  const u32 port = FreePort();
  const u32 server = Opened(kListen, port), client = Opened(kConnect, 0, port), udp = Opened(kUdp);
  // A receive that would run past the end of memory throws, while a send that does so by one byte,
  // 5 from kRamSize - 4, answers -1.
  EXPECT_THROW(Receive(server, 0xFFFFFFFF), Unimplemented);
  EXPECT_THROW(ReceiveFrom(udp, kRamSize), Unimplemented);
  EXPECT_EQ(Call(kSend, {client, kRamSize - 4, 5, 0, kForever}), -1);
  vm_.WriteWords(kRecord, {0, kLoopback});
  EXPECT_EQ(Call(kSendTo, {udp, kRamSize - 4, 5, 0, kRecord, port, 0}), -1);
  EXPECT_THROW(Call(kCreate, {0x1F801000}), Unimplemented);
}

TEST_F(Inet, WaitsAMillisecondAtATimeUntilTheDeadline) {
  const u32 raw = Opened(kRaw);
  EXPECT_EQ(Send(raw, "dropped"), 7);
  // Each repeat waits one virtual millisecond, so a timeout of 5 takes 5 of them; a timeout of 0
  // gives no bytes, not -502.
  for (const u32 timeout : {5, 3}) {
    EXPECT_EQ(Receive(raw, 1, timeout), "error -502");
    EXPECT_EQ(waits_, static_cast<int>(timeout));
  }
  EXPECT_EQ(ReceiveFrom(raw, 1, 0), "");
  // Without a current thread there is nothing to suspend, so even kForever returns at once.
  vm_.current_thread = 0;
  EXPECT_EQ(Receive(raw), "");
}

TEST_F(Inet, RefusesAbortedAndUnknownConnections) {
  EXPECT_EQ(Create(static_cast<Type>(4)), ~0u);
  const u32 id = Opened(kUdp);
  EXPECT_EQ(id, 1u);
  EXPECT_EQ(Call(kControl, {id, 1, kRecord, 75}), -1);
  EXPECT_THAT(log_.Take(), EndsWith("sceInetControl code 1 (length 75) is not known\n"));
  EXPECT_EQ(Call(kAbort, {id}), 0);
  // An aborted connection answers these calls with -501 until it is closed; after that its id is
  // unknown and gives -503.
  for (const i32 index : {kOpen, kReceive, kSend, kReceiveFrom, kSendTo}) {
    EXPECT_EQ(Call(index, {id}), -501);
  }
  EXPECT_EQ(Call(kClose, {id}), 0);
  for (const i32 index :
       {kOpen, kClose, kReceive, kSend, kAbort, kReceiveFrom, kSendTo, kControl}) {
    EXPECT_EQ(Call(index, {id}), -503);
  }
}

TEST_F(Inet, ResolvesNames) {
  const auto resolve = [this](std::string_view name) {
    vm_.WriteString(kData, name);
    vm_.WriteWords(kRecord, {9, 9, 9, 9});
    // Gives the address on success and otherwise the record's first word, which is still 9 if a
    // failure leaves the record alone.
    return Call(kResolve, {0, kRecord, kData}) == 0 ? vm_.Read<u32>(kRecord + 4) : Record(1)[0];
  };
  EXPECT_EQ(resolve("localhost"), kLoopback);
  EXPECT_EQ(resolve("0.0.0.0"), 9u);
  EXPECT_THAT(log_.Take(), EndsWith("[inet] name 0.0.0.0 -> not found\n"));

  // From here a name resolves to this address, 0xC0000207, and the log cuts the name after 256
  // characters; an address in figures still stands for itself.
  platform::SetEnv("PS2HOST_INET_HOST", "192.0.2.7");
  EXPECT_EQ(resolve(std::string(300, 'n')), 0xC0000207);
  EXPECT_EQ(log_.Take(), "[inet] name " + std::string(256, 'n') + " -> 192.0.2.7:0\n");
  resolve("10.0.0.2");
  EXPECT_THAT(Record(4), ElementsAre(0, 0x0A000002, 0, 0));
}

TEST_F(Inet, DescribesOneInterface) {
  platform::SetEnv("PS2HOST_INET_HOST", "127.0.0.1");
  vm_.WriteWords(kRecord, {9, 9, 9, 9, 9});
  EXPECT_EQ(Call(kInterfaces, {kRecord, 0}), 0);
  EXPECT_EQ(Call(kInterfaces, {kRecord + 12, 8}), 1);
  EXPECT_EQ(Call(kInterfaceControl, {1, 9, kRecord, 9}), 0);
  EXPECT_EQ(Call(kInterfaceControl, {1, 8, kRecord + 16, 4}), 0);
  EXPECT_THAT(Record(5), ElementsAre(0, kLoopback, 0, 1, 3));
  EXPECT_EQ(Call(kInterfaceControl, {1, 0x80030000, 0, 0}), 1);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(Call(kInterfaceControl, {1, 8, kRecord, 3}), -1);
  EXPECT_EQ(log_.Take(), "[inet] sceInetInterfaceControl code 8 (length 3) is not known\n");
}

TEST_F(Inet, LogsAStubOnceForEachCaller) {
  for (const u32 from : {0x100, 0x100, 0x200}) EXPECT_EQ(Call(5, {1, 2, 3, 4}, "netcnf", from), -1);
  const std::string call = "[iop] netcnf#5 netcnf#5(00000001, 00000002, 00000003, 00000004) from ";
  EXPECT_EQ(log_.Take(), call + "00000100 -> FFFFFFFF\n" + call + "00000200 -> FFFFFFFF\n");
}

}  // namespace
}  // namespace ps2host::iop
