// The network exchange's periods, with the client's calls stubbed: what is built and sent in each,
// the connection's set-up steps, the contact watch and the module's failure report; and the reset
// and close that bracket a connection.

#include "lifted/library/format/routines.h"
#include "lifted/library/strings/routines.h"
#include "lifted/library/stubs/routines.h"
#include "lifted/library/support/routines.h"
#include "lifted/network/client/routines.h"
#include "lifted/network/comm/config.h"
#include "lifted/network/comm/routines.h"
#include "lifted/network/link/routines.h"
#include "lifted/render/models/routines.h"
#include "lifted/sdk/kernel/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Runs NetExchange one period at a time with the clock and the client's calls stubbed. The
// constructor sets up a connected session for node 0, and the clock reads a full period, so each
// call of NetExchange counts as one unless a test lowers it or stops the clock. Tests then change
// the shared state, such as LinkState, the send queue or NetStatusWord, and look at the messages
// collected in sent and at the state left behind. The reset and close tests at the end use
// GameTest directly and so have none of this set-up.
class NetPeriods : public GameTest {
 public:
  std::vector<std::vector<u8>> sent;
  i32 clock = kTicksPerPeriod;  // every call a period

  NetPeriods() {
    StubPending();
    Stub(FlushCache);
    Stub(PrintFormat, [](Ptr<char>, VarArgs) { return 0; });
    // Reads the member at each call, so a test can change the time between two exchanges. The
    // stubbed reset leaves it alone, which is why the next call finds a full period again.
    Stub(LinkClockRead, [this] { return clock; });
    Stub(LinkClockReset, [] { return 1; });
    Stub(NetPollMessages);
    Stub(NetCall74, [](Ptr<SifRpcClient>) { return 0; });
    // Copies the bytes at the moment of sending, so that later messages cannot alter the ones
    // already noted.
    Stub(NetSend, [this](Ptr<SifRpcClient>, Ptr<void> data, i32 bytes, i32, i32, i32) {
      sent.push_back(HostBytes(data, u32(bytes)));
      return 0;
    });
    Backend = kNetBackendNode0;
    CommSessionInit(2, 2, 60, 0, 2);
    ClockRunning = 1;
    // Both states and both connection numbers are set by hand in place of the handshake and the
    // set-up steps.
    LinkState = kLinkStateConnected;
    PeerState = kLinkStateConnected;
    ConnectionA = 1;
    ConnectionB = 2;
  }
};

TEST_F(NetPeriods, NothingHappensBetweenPeriodsOrWhileTheClockIsStopped) {
  // Gives the exchange something to send, so that the empty list below is due to the clock. The
  // stub names show that the cache is flushed in both cases, but the clock is read only while it
  // runs.
  SignalRaised = 1;
  clock = kTicksPerPeriod - 1;
  EXPECT_EQ(NetExchange(), kLinkStateConnected);
  ClockRunning = 0;
  clock = kTicksPerPeriod;
  EXPECT_EQ(NetExchange(), kLinkStateConnected);
  EXPECT_EQ(PeriodCount, 0);
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(StubCallNames() ==
              (std::vector<std::string>{"FlushCache", "LinkClockRead", "FlushCache"}));
}

// A message holds at most 64 bytes, 16 of header and 48 of data. The 70 queued bytes therefore go
// as 48 and then 22, the second message being 38 bytes long. What is left moves to the front of
// the queue, so byte 48 is first after the first send.
TEST_F(NetPeriods, StreamDataGoesOutInTheSecondOfTwoPeriods) {
  for (i32 i = 0; i < 70; ++i) CommSendQueue[i] = u8(i);
  PendingSendCount = 70;
  NetExchange();
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(StreamPhase, 1);
  NetExchange();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].size(), 64u);
  EXPECT_EQ(sent[0][0xB], kNetStream);
  EXPECT_EQ(sent[0][6], 48);
  EXPECT_EQ(sent[0][16 + 47], 47);
  EXPECT_EQ(PendingSendCount, 22);
  EXPECT_EQ(CommSendQueue[0], 48);
  NetExchange();
  NetExchange();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].size(), 38u);
  EXPECT_EQ(sent[1][8], 1);  // the sequence
  EXPECT_EQ(PendingSendCount, 0);
}

TEST_F(NetPeriods, FramesGoOutInPairsOfHeaders) {
  const auto& session = CommSessionBlock;
  session->session_status = kStatusConnected;  // frame mode
  // Frames 5 and 6 are waiting, in ring slots of 32 bytes. The first period takes frame 5 and
  // holds its header back, the second adds frame 6 and sends both as 32 bytes. With send_index at
  // 7 there is nothing left for the third.
  session->send_index = 5;
  session->write_index = 7;
  (CommFrameRing + 5 * 32).As<NetInputSlot>()->input_word = 0x5555;
  (CommFrameRing + 6 * 32).As<NetInputSlot>()->input_word = 0x6666;
  NetExchange();
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(PairPhase, 1);
  EXPECT_EQ(session->send_index, 6);
  NetExchange();
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_EQ(sent[0].size(), 32u);
  EXPECT_EQ(sent[0][0xB], kNetFrame);
  EXPECT_EQ(sent[0][0xC], 0x55);
  EXPECT_EQ(sent[0][16 + 0xB], kNetFrame);
  EXPECT_EQ(sent[0][16 + 0xC], 0x66);
  EXPECT_EQ(sent[0][16 + 8], 1);
  EXPECT_EQ(session->send_index, 7);
  NetExchange();
  EXPECT_EQ(sent.size(), 1u);
}

TEST_F(NetPeriods, AConnectedSideWithNothingToSaySendsNothing) {
  NetExchange();
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(SentCount, 0);
}

// The link turns connected within the period, but a header marked as completing still goes out,
// since the peer connects on receiving it.
TEST_F(NetPeriods, BothSidesHeardCompleteTheHandshakeInThatPeriod) {
  LinkState = kLinkStatePeerHeard;
  PeerState = kLinkStatePeerHeard;
  EXPECT_EQ(NetExchange(), kLinkStateConnected);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0][0xA], kNetStateCompleting);
}

// The 149th silent period only counts; the 150th drops the link and sets the count back to 0, so a
// new connection starts with the full allowance.
TEST_F(NetPeriods, ASilentPeerDropsTheConnectionAfterAHundredAndFiftyPeriods) {
  PeerState = 0;
  for (i32 n = 1; n < 150; ++n) NetExchange();
  EXPECT_EQ(LinkState, kLinkStateConnected);
  EXPECT_EQ(NoContactCount, 149);
  EXPECT_EQ(NetExchange(), kLinkStateNotConnected);
  EXPECT_EQ(NoContactCount, 0);
}

TEST_F(NetPeriods, AFailureReportedByTheModuleEndsTheConnection) {
  NetStatusWord = 5;
  EXPECT_EQ(NetExchange(), -1);
  EXPECT_EQ(NetFailStatus, 5);
  EXPECT_EQ(LinkState, kLinkStateFailed);
  // The failure stays: clearing the module's word does not bring the link back.
  NetStatusWord = 0;
  EXPECT_EQ(NetExchange(), -1);
}

TEST_F(NetPeriods, TheSetUpStepsOpenBothConnectionsThenProbeEveryThirtyPeriods) {
  LinkState = kLinkStateNotConnected;
  ConnectionA = -1;
  ConnectionB = -1;
  InterfaceId = 4;
  const auto& requests = Stub(NetCallC8, [](Ptr<SifRpcClient>, i32) { return 0; });
  i32 handle = 10;
  const auto& opens =
      Stub(NetCall75, [&](Ptr<SifRpcClient>, i32, i32, i32, Ptr<char>, i32) { return handle++; });
  Stub(NetCall65, [](Ptr<SifRpcClient>, i32, i32) { return 0; });
  Stub(NetCall66, [](Ptr<SifRpcClient>, i32, i32) { return 0; });
  NetExchange();
  EXPECT_EQ(requests.size(), 1u);
  EXPECT_EQ(ConnectStep, 1);
  // In step 1 only the value 3 moves the set-up on. Another value such as 7 is taken and cleared,
  // and the step stays where it is.
  NetStatusWord = 7;
  NetExchange();
  EXPECT_EQ(ConnectStep, 1);
  EXPECT_EQ(NetStatusWord, 0);
  NetStatusWord = 3;
  NetExchange();
  EXPECT_EQ(ConnectStep, 2);
  // Steps 2 and 3 open one connection each, one per period, with handles 10 and 11 from the stub.
  NetExchange();
  NetExchange();
  EXPECT_EQ(ConnectionA, 10);  // node 0 opens its first connection on 5555
  EXPECT_EQ(ConnectionB, 11);
  EXPECT_EQ(std::get<2>(opens[0]), 5555);
  EXPECT_EQ(std::get<2>(opens[1]), 5556);
  EXPECT_EQ(ConnectStep, 4);
  while (PeriodCount < 60) NetExchange();
  EXPECT_EQ(sent.size(), 2u);  // at 30 and 60
  // The probes pass through NetSend but are not counted as sent messages.
  EXPECT_EQ(SentCount, 0);
}

// PeerState is the exception: it keeps its 3, so a caller that wants it cleared must do so itself.
// The session's fields are wiped, so CommSessionInit has to come after the reset, not before.
TEST_F(GameTest, TheResetClearsTheExchangeAndInstallsTheClock) {
  const auto& installs = Stub(LinkClockInstall, [] { return 1; });
  PeerState = 3;
  PendingSendCount = 100;
  ReceivedCount = 20;
  CommSessionBlock->slot_bytes = 16;
  CommSessionBlock->session_active = 1;
  LinkState = 3;
  EXPECT_EQ(NetExchangeReset(1), 1);
  EXPECT_EQ(NodeNumber, 1);
  EXPECT_EQ(LinkState, 0);
  EXPECT_EQ(PeerState, 3);
  EXPECT_EQ(PendingSendCount, 0);
  EXPECT_EQ(ReceivedCount, 0);
  EXPECT_EQ(CommSessionBlock->slot_bytes, 0);
  EXPECT_EQ(CommSessionBlock->session_active, 0);
  EXPECT_EQ(installs.size(), 1u);
}

TEST_F(GameTest, ClosingEndsBothConnectionsOnlyWhenBothWereOpened) {
  // Everything except NetClose is stubbed, so the names below are its own calls in order.
  StubAllBut(NetClose);
  ConnectionA = 3;
  ConnectionB = 4;
  NetStatusWord = 3;
  InterfaceRequestSent = 1;
  EXPECT_EQ(NetClose(), 1);
  EXPECT_EQ(NetStatusWord, 0);
  EXPECT_EQ(InterfaceRequestSent, 0);
  EXPECT_THAT(StubCallNames(),
              ElementsAre("NetCall13", "NetCall03", "NetCall13", "NetCall03", "NetCall6A",
                          "ReturnZeroCopy2D1D30", "NetCallD3", "NetCallC9", "MemoryFill",
                          "NetInterfaceControl", "NetInterfaceControl", "StringCopy", "StringCopy",
                          "FlushCache", "NetCallD2", "NetCall12D", "PrintFormat"));

  ForgetStubCalls();
  // With this connection at -1 the first six calls drop out and closing starts at NetCallD3. The
  // result is 1 either way.
  ConnectionA = -1;
  EXPECT_EQ(NetClose(), 1);
  EXPECT_EQ(StubCallNames().front(), "NetCallD3");
}

}  // namespace
}  // namespace lifted
