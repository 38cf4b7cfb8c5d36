// The network exchange against a made-up network module on the IOP that carries what a peer
// sends: the handshake, frames in order or with messages missing, stream data, a hostile peer,
// and the pacing by the tick clock on the console's timer 1.

#include <deque>

#include "lifted/network/client/routines.h"
#include "lifted/network/comm/config.h"
#include "lifted/network/comm/routines.h"
#include "lifted/network/link/routines.h"
#include "runtime/iop/sif/rpc_registry.h"
#include "support/runtime/runtime_test.h"

namespace lifted {
namespace {

u32 WordAt(const std::vector<u8>& bytes, size_t at) {
  if (bytes.size() < at + 4) return 0;
  return u32(bytes[at]) | u32(bytes[at + 1]) << 8 | u32(bytes[at + 2]) << 16 |
         u32(bytes[at + 3]) << 24;
}
void PutWord(std::vector<u8>& bytes, u32 word) {
  for (i32 i = 0; i < 4; ++i) bytes.push_back(u8(word >> (8 * i)));
}

// The IOP side of server 0x1030 as far as the exchange relies on it: what waits, what is taken,
// what is sent, and the connection handles.
struct MadeUpNetModule {
  std::deque<u8> incoming;
  std::vector<std::vector<u8>> sent;
  std::optional<i32> available;  // in place of the count of bytes waiting
  i32 next_handle = 1;

  void Register() {
    ps2host::RegisterRpcServer(kNetServer, [this](u32 procedure, const std::vector<u8>& request) {
      std::vector<u8> reply;
      switch (procedure) {
        case 0x6D: PutWord(reply, u32(available.value_or(i32(incoming.size())))); break;
        case 0x67: {
          const size_t asked = WordAt(request, 0);
          const size_t given = std::min(asked, incoming.size());
          PutWord(reply, u32(given));
          for (size_t i = 0; i < given; ++i) {
            reply.push_back(incoming.front());
            incoming.pop_front();
          }
          break;
        }
        case 0x68: {
          const size_t bytes = WordAt(request, 0);
          sent.emplace_back(request.begin() + 16, request.begin() + 16 + i64(bytes));
          PutWord(reply, 0);
          break;
        }
        case 0x75: PutWord(reply, u32(next_handle++)); break;
        default: break;
      }
      return reply;
    });
  }

  void Send(const std::vector<u8>& bytes) {
    incoming.insert(incoming.end(), bytes.begin(), bytes.end());
  }
};

std::vector<u8> Header(u16 sequence, u8 state, u8 kind, u16 length = 0, u16 word = 0,
                       u16 previous = 0) {
  std::vector<u8> header(16, 0);
  header[6] = u8(length);
  header[7] = u8(length >> 8);
  header[8] = u8(sequence);
  header[9] = u8(sequence >> 8);
  header[0xA] = state;
  header[0xB] = kind;
  header[0xC] = u8(word);
  header[0xD] = u8(word >> 8);
  header[0xE] = u8(previous);
  header[0xF] = u8(previous >> 8);
  return header;
}

class NetPeer : public RuntimeTest {
 public:
  MadeUpNetModule module;

  NetPeer() { module.Register(); }

  // A connected frame session as node 0, bound to the module.
  static void Connect() {
    SifRpcInit(0);  // as the game's start-up does first
    NetBind(&NetClientRecord);
    Backend = kNetBackendNode0;
    NetExchangeReset(0);
    CommSessionInit(2, 2, 60, 0, 2);
    LinkState = kLinkStateConnected;
    PeerState = kLinkStateConnected;
    CommSessionBlock->session_status = kStatusConnected;
    ConnectionA = 1;
    ConnectionB = 2;
  }

  static void Receive() {
    NetPollMessages();
    while (RingCount != 0) {
      if (NetProcessMessage() < 0) break;
    }
  }

  // The peer's input word of frame `frame`, in its slot behind ours.
  static u16 PeerWord(i32 frame) {
    const auto& session = CommSessionBlock;
    return (session->ring_address + (frame - session->base_index) * session->frame_bytes +
            session->slot_bytes)
        .As<NetInputSlot>()
        ->input_word;
  }
};

TEST_F(NetPeer, FramesInOrderAreKeptAMissingOneIsRebuiltAndTwoMissingFail) {
  module.Send(Header(0, 3, kNetFrame, 16, 0x11, 0x00));
  module.Send(Header(1, 3, kNetFrame, 16, 0x22, 0x11));
  module.Send(Header(3, 3, kNetFrame, 16, 0x44, 0x33));  // 2 is lost
  Run([&] {
    Connect();
    Receive();
    EXPECT_EQ(CommSessionBlock->receive_index, 4);
    EXPECT_EQ(FramesTakenCount, 4);
    EXPECT_EQ(PeerWord(0), 0x11);
    EXPECT_EQ(PeerWord(1), 0x22);
    EXPECT_EQ(PeerWord(2), 0x33);  // from the next message's previous word
    EXPECT_EQ(PeerWord(3), 0x44);
    EXPECT_EQ(LastAppliedSequence, 3);

    module.Send(Header(6, 3, kNetFrame, 16, 0x77, 0x66));  // 4 and 5 are lost
    NetPollMessages();
    EXPECT_EQ(NetProcessMessage(), -1);
    EXPECT_EQ(CommSessionBlock->receive_index, 4);
    EXPECT_EQ(RingCount, 0);
  });
}

TEST_F(NetPeer, TheHandshakeHearsThePeerAndConnectsOnItsCompletingState) {
  module.Send(Header(0, 0, kNetStatus));
  Run([&] {
    Connect();
    LinkState = kLinkStateNotConnected;
    NetPollMessages();
    EXPECT_EQ(LinkState, kLinkStatePeerHeard);
    EXPECT_EQ(RingCount, 1);
    module.Send(Header(1, kNetStateCompleting, kNetStatus));
    NetPollMessages();
    EXPECT_EQ(LinkState, kLinkStateConnected);
    EXPECT_EQ(RingCount, 1);  // the completing header is not queued
  });
}

TEST_F(NetPeer, StreamDataIsAppendedAndARepeatIsDropped) {
  std::vector<u8> data = Header(9, 3, kNetStream, 3);
  data.insert(data.end(), {0xA1, 0xA2, 0xA3});
  module.Send(data);
  module.Send(data);
  Run([&] {
    Connect();
    ReceivedCount = 2;
    Receive();
    Receive();
    EXPECT_EQ(ReceivedCount, 5);
    EXPECT_EQ(CommReceiveBuffer[2], 0xA1);
    EXPECT_EQ(CommReceiveBuffer[4], 0xA3);
    EXPECT_EQ(CommReceiveBuffer[5], 0);
    EXPECT_EQ(LastDataSequence, 9);
    EXPECT_TRUE(module.incoming.empty());
  });
}

// A hostile peer must not make the receive side write outside the buffer, the ring or the window.
TEST_F(NetPeer, APayloadLongerThanTheRoomLeftFailsTheConnectionAndWritesNothingBeyond) {
  std::vector<u8> data = Header(1, 3, kNetStream, 40);
  data.resize(16 + 40, 0xEE);
  module.Send(data);
  Run([&] {
    Connect();
    ReceivedCount = kQueueBytes - 8;
    const Ptr<u8> beyond = CommReceiveBuffer + kQueueBytes;
    beyond[0] = 0x5A;
    Receive();
    EXPECT_EQ(LinkState, kLinkStateFailed);
    EXPECT_EQ(ReceivedCount, kQueueBytes - 8);
    EXPECT_EQ(beyond[0], 0x5A);
    EXPECT_TRUE(module.incoming.empty());  // stepped over
  });
}

TEST_F(NetPeer, ALengthPastTheDiscardAreaIsRefusedBeforeAnythingIsRead) {
  module.Send(Header(1, 3, kNetStream, 0xFFFF));
  Run([&] {
    Connect();
    Receive();
    EXPECT_EQ(LinkState, kLinkStateFailed);
    EXPECT_EQ(ReceivedCount, 0);
    EXPECT_EQ(NetConfigRecord->text0[0], 0);  // just behind the discard area
  });
}

TEST_F(NetPeer, MoreHeadersThanTheRingHoldsWaitInTheModule) {
  for (u16 n = 0; n < 40; ++n) module.Send(Header(n, 3, kNetStatus));
  Run([&] {
    Connect();
    RingCount = 20;  // twenty not yet processed
    RingWriteIndex = 20;
    const u8 first_unread = LinkPacketRing[0][8];
    NetPollMessages();
    EXPECT_EQ(RingCount, kPacketRingSlots);
    EXPECT_EQ(LinkPacketRing[0][8], first_unread);
    EXPECT_EQ(module.incoming.size(), (40u - 12u) * 16u);
  });
}

TEST_F(NetPeer, AFailedCountOfWaitingBytesEndsThePollAtOnce) {
  module.available = -1;
  Run([&] {
    Connect();
    NetPollMessages();
    EXPECT_EQ(LinkState, kLinkStateConnected);
    EXPECT_EQ(RingCount, 0);
  });
}

TEST_F(NetPeer, AFrameAheadOfTheWindowIsRefused) {
  module.Send(Header(0, 3, kNetFrame, 16, 0x11));
  Run([&] {
    Connect();
    CommSessionBlock->receive_index = 128;  // one past the window
    const Ptr<u8> past = CommFrameRing + 128 * 32;
    past[16 + 0xC] = 0x5A;
    NetPollMessages();
    EXPECT_EQ(NetProcessMessage(), -1);
    EXPECT_EQ(past[16 + 0xC], 0x5A);
    EXPECT_EQ(CommSessionBlock->receive_index, 128);
  });
}

// The exchange works once per period of the tick clock and does nothing in between.
TEST_F(NetPeer, TheExchangeSendsOncePerPeriodOfTheTickClock) {
  Run([&] {
    Connect();
    CommSessionBlock->session_status = 0;
    SignalRaised = 1;
    ClockRunning = 1;
    LinkClockReset();
    i32 calls = 0;
    while (PeriodCount < 4) {
      LoopHead();  // as the game's frame loop passes one
      const i32 before = LinkClockRead();
      const i32 periods = PeriodCount;
      EXPECT_EQ(NetExchange(), kLinkStateConnected);
      ++calls;
      if (PeriodCount == periods) {
        EXPECT_LT(before, kTicksPerPeriod);
        EXPECT_EQ(module.sent.size(), u32(periods));
      } else {
        EXPECT_GE(before, kTicksPerPeriod - 2000);
        EXPECT_LT(LinkClockRead(), kTicksPerCompare);
      }
      ASSERT_LT(calls, 1'000'000);
    }
    EXPECT_GT(calls, 8);
    ASSERT_EQ(module.sent.size(), 4u);
    for (u32 n = 0; n < 4; ++n) {
      EXPECT_EQ(module.sent[n].size(), 16u);
      EXPECT_EQ(module.sent[n][0xB], kNetSignal);
      EXPECT_EQ(module.sent[n][8], n);  // the sequence
    }
  });
}

TEST_F(NetPeer, SynchronisingEndsWhenThePeerIsInStepAndWhenItNeverAnswers) {
  Run([&] {
    Connect();
    CommSessionBlock->session_status = kStatusNotConnected;  // frame mode sends no status
    LinkState = kLinkStatePeerHeard;
    PeerState = 0;
    ClockRunning = 1;
    module.Send(Header(0, 1, kNetStatus));
    EXPECT_EQ(CommSynchronize(0, 1), 1);
    EXPECT_EQ(LinkState, kLinkStateConnected);
    ASSERT_FALSE(module.sent.empty());
    EXPECT_EQ(module.sent.back()[0xA], kNetStateCompleting);

    // Nobody answers: eleven passes, then not in step.
    LinkState = kLinkStatePeerHeard;
    PeerState = 0;
    const u64 frames = Frame();
    EXPECT_EQ(CommSynchronize(0, 1), 0);
    EXPECT_EQ(Frame() - frames, 10u);
  });
}

}  // namespace
}  // namespace lifted
