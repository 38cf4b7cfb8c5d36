// The link exchange's periods, with the calls to the link modules stubbed.

#include "lifted/flow/boot/routines.h"
#include "lifted/library/support/routines.h"
#include "lifted/network/link/routines.h"
#include "lifted/network/peer_waits.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/sdk/kernel/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Runs the exchange against recorded sends and a clock the test controls. LinkClockReset is
// stubbed without touching the clock member, so the clock stays at a full period and every
// LinkExchange call counts as one, until a test lowers it or stops ClockRunning.
class LinkPeriods : public GameTest {
 public:
  std::vector<std::vector<u8>> sent;  // by either send
  std::vector<i32> send_results;      // what the next sends answer; empty: success
  i32 clock = kTicksPerPeriod;

  LinkPeriods() {
    Stub(FlushCache);
    Stub(LinkClockRead, [this] { return clock; });
    Stub(LinkClockReset, [] { return 1; });
    Stub(ChangeThreadPriority, [](i32, i32) { return 0; });
    // Each packet is copied before the result is chosen, so failed attempts are recorded too.
    // Results are used up from the front, and once they run out a send answers its full byte
    // count, which means success.
    const auto send = [this](i32, Ptr<void> data, i32 bytes, i32) {
      sent.push_back(HostBytes(data, u32(bytes)));
      if (send_results.empty()) return bytes;
      const i32 result = send_results.front();
      send_results.erase(send_results.begin());
      return result;
    };
    Stub(LinkSend, send);
    Stub(LinkSendAsync, send);
    Stub(LinkCallBC5, [](i32) { return 0; });
    LinkState = kLinkStatePeerHeard;
    PeerState = kLinkStateConnected;
    LinkSessionInit(2, 2, 60, 0, 2);
    // Tests start connected but outside a session; those that need one set the status themselves.
    CommSessionBlock->session_status = kStatusNotConnected;
    ClockRunning = 1;
    LinkState = kLinkStateConnected;
  }
  // Byte 0 of a packet is the sender's state, byte 1 its kind and byte 2 a length for stream and
  // frame packets, whose payload starts at 0x10.
  static i8 Kind(const std::vector<u8>& packet) { return i8(packet[1]); }
};

TEST_F(LinkPeriods, NothingHappensBetweenPeriodsOrWhileTheClockIsStopped) {
  RingCount = 1;
  SignalRaised = 1;
  // One tick short of a period is enough to hold everything back, and so is a stopped clock with
  // the period full. The waiting packet, the signal and PeriodCount are left for later.
  clock = kTicksPerPeriod - 1;
  EXPECT_EQ(LinkExchange(), kLinkStateConnected);
  ClockRunning = 0;
  clock = kTicksPerPeriod;
  EXPECT_EQ(LinkExchange(), kLinkStateConnected);
  EXPECT_EQ(RingCount, 1);
  EXPECT_EQ(PeriodCount, 0);
  EXPECT_TRUE(sent.empty());
}

TEST_F(LinkPeriods, AConnectedNodeSendsNoKeepAlivesAndStreamBytesGoTwentyFourAtATime) {
  EXPECT_EQ(LinkExchange(), kLinkStateConnected);
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(PeriodCount, 1);

  // Thirty bytes go as 24 and 6, one packet a period, and the second begins with byte 24.
  for (i32 i = 0; i < 30; ++i) CommSendQueue[i] = u8(i);
  PendingSendCount = 30;
  LinkExchange();
  LinkExchange();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(Kind(sent[0]), kLinkStream);
  EXPECT_EQ(sent[0][2], 24);
  EXPECT_EQ(sent[0][0x10 + 23], 23);
  EXPECT_EQ(sent[1][2], 6);
  EXPECT_EQ(sent[1][0x10], 24);
  EXPECT_EQ(PendingSendCount, 0);
  EXPECT_EQ(SentCount, 2);
}

TEST_F(LinkPeriods, InTheSessionTheFrameGoesBeforeWaitingBytes) {
  CommSessionBlock->session_status = kStatusConnected;
  CommSessionBlock->write_index = 1;
  (CommFrameRing + 16).As<u16>()[0] = 0xBEEF;
  PendingSendCount = 5;
  LinkExchange();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(Kind(sent[0]), kLinkFrame);
  EXPECT_EQ(sent[0][2], 24);
  // 0xBEEF is stored low byte first, so 0xEF comes first in the payload.
  EXPECT_EQ(sent[0][0x10 + 16], 0xEF);
  EXPECT_EQ(PendingSendCount, 5);
  EXPECT_EQ(CommSessionBlock->send_index, 1);
  // No frame waits any more, as send_index has caught up with write_index, so the five bytes get
  // this period.
  LinkExchange();
  EXPECT_EQ(Kind(sent[1]), kLinkStream);
}

TEST_F(LinkPeriods, TheHandshakePeriodSendsStateTwo) {
  LinkState = kLinkStatePeerHeard;
  PeerState = kLinkStatePeerHeard;
  EXPECT_EQ(LinkExchange(), kLinkStateConnected);
  ASSERT_EQ(sent.size(), 1u);
  // The packet still carries state 2, although the same call already answers connected.
  EXPECT_EQ(sent[0][0], 2);
  EXPECT_EQ(Kind(sent[0]), kLinkKeepAlive);
}

TEST_F(LinkPeriods, FailedSendsAreRetriedARefusedConnectionEndsAtOnce) {
  SignalRaised = 1;
  // One send and a hundred retries use up all 101 failures before the exchange gives up.
  send_results.assign(101, -5);
  EXPECT_EQ(LinkExchange(), -1);
  EXPECT_EQ(sent.size(), 101u);
  sent.clear();
  send_results = {-5, -5, kLinkPacketBytes};
  EXPECT_EQ(LinkExchange(), kLinkStateConnected);
  EXPECT_EQ(sent.size(), 3u);
  const auto& refusals = Stub(LinkCallBC5, [](i32) { return 0; });
  // Only one failure is queued, so a retry would have succeeded. The result of -1 shows that none
  // was made.
  send_results = {-2021};
  EXPECT_EQ(LinkExchange(), -1);
  EXPECT_EQ(refusals.size(), 1u);
}

TEST_F(LinkPeriods, ALostPeerInTheSessionResetsTheLinkToListening) {
  CommSessionBlock->session_status = kStatusConnected;
  SignalRaised = 1;
  RingCount = 3;
  PeerIdSwapped[0] = 7;
  // Unlike -5, this result drops the connection: the state, the waiting packets and the peer's id
  // are all cleared.
  send_results = {-2999};
  EXPECT_EQ(LinkExchange(), -1);
  EXPECT_EQ(LinkState, kLinkStateNotConnected);
  EXPECT_EQ(RingCount, 0);
  EXPECT_EQ(PeerIdSwapped[0], 0u);
}

TEST_F(LinkPeriods, ListeningSendsASearchPacketEverySixtyPeriods) {
  // Each call is one period, so 120 periods at one packet in sixty give two.
  LinkState = kLinkStateNotConnected;
  while (PeriodCount < 120) LinkExchange();
  EXPECT_EQ(sent.size(), 2u);
}

TEST_F(LinkPeriods, AConfirmValueTravelsAsSixteenBitsAndADifferentOneIsReported) {
  StubPending();
  // The stub acts as the peer: it takes the packet from the ring and leaves a confirm value. 40000
  // is 0x9C40, which as a signed 16-bit number is -25536; that differs from 40000, hence -2.
  Stub(LinkTakePacket, [](Ptr<void>) {
    RingCount = RingCount - 1;
    PeerConfirmValue = i16(40000 - 65536);
    return 1;
  });
  RingCount = 1;
  EXPECT_EQ(LinkSynchronize(0, 40000), -2);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(Kind(sent[0]), kLinkConfirm);
  EXPECT_EQ(sent[0][2] | sent[0][3] << 8, 0x9C40);

  // Nobody answers: eleven passes, then not yet.
  sent.clear();
  Stub(LinkTakePacket, [](Ptr<void>) { return 1; });
  EXPECT_EQ(LinkSynchronize(0, 2), 0);
  // Every pass sends its own confirm packet, so the count of packets is the count of passes.
  EXPECT_EQ(sent.size(), 11u);
}

TEST_F(LinkPeriods, WaitingForTheConnectionEndsAfterItsWaits) {
  LinkState = kLinkStateNotConnected;
  const auto& blanks = Stub(GsWaitVerticalBlank, [](i32) { return 0; });
  EXPECT_EQ(LinkWaitConnected(3), -1);
  // Each wait lasts one vertical blank. An existing connection answers 1 even when no waits are
  // allowed.
  EXPECT_EQ(blanks.size(), 3u);
  LinkState = kLinkStateConnected;
  EXPECT_EQ(LinkWaitConnected(0), 1);
}

}  // namespace
}  // namespace lifted

namespace lifted {
namespace {

// The game would wait for ever on a peer that never answers.
class LinkSilentPeer : public LinkPeriods {
 public:
  // The base fixture ends up connected, which would end these waits at once. The stubbed exchange
  // never changes the state, so only the limit on passes can.
  LinkSilentPeer() { LinkState = kLinkStateNotConnected; }
  const FewPeerWaits few_waits;
  const Calls<>& steps = Stub(LinkExchange, [] { return kLinkStateNotConnected; });
};

TEST_F(LinkSilentPeer, AnUnlimitedConfirmationGivesUp) {
  EXPECT_EQ(LinkSynchronize(1, 2), 0);
  EXPECT_EQ(steps.size(), 1u + FewPeerWaits::kPasses);
}

TEST_F(LinkSilentPeer, AnUnlimitedWaitForTheConnectionGivesUp) {
  EXPECT_EQ(LinkWaitConnected(-1), -1);
  EXPECT_EQ(steps.size(), 1u + FewPeerWaits::kPasses);
}

TEST_F(LinkSilentPeer, ARecordSwapGivesUp) {
  EXPECT_EQ(LinkExchangeRecord(NewBytes(4), NewBytes(4), 4), -1);
  // Exactly kPasses here, while the two waits above take one step more.
  EXPECT_EQ(steps.size(), u32(FewPeerWaits::kPasses));
}

// The game copies a slot of any size into the send image; one past the image stops at its end.
TEST_F(LinkPeriods, ASlotLargerThanTheSendImageStopsAtItsEnd) {
  CommSessionBlock->session_status = kStatusConnected;
  // The slot is 16 bytes larger than the send image, whose last byte is at 0xFF. That byte must be
  // filled, and the mark in ReceiveImage must survive.
  CommSessionBlock->slot_bytes = 272;
  CommSessionBlock->frame_bytes = 544;
  CommSessionBlock->write_index = 1;
  for (i32 i = 0; i < 272; ++i) CommFrameRing[i] = 0x66;
  ReceiveImage[0] = 0x5A;
  LinkExchange();
  EXPECT_EQ(ReceiveImage[0], 0x5A);
  EXPECT_EQ(SendImage[0xFF], 0x66);
  ASSERT_EQ(sent.size(), 1u);
  // The packet keeps its 16-byte header and 24 bytes of payload, whatever the slot size.
  EXPECT_EQ(sent[0].size(), 40u);
}

}  // namespace
}  // namespace lifted
