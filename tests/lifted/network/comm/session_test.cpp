// The manager's dispatch and session, the network opening path, and the network frame session.

#include "lifted/library/format/routines.h"
#include "lifted/library/strings/routines.h"
#include "lifted/network/client/routines.h"
#include "lifted/network/comm/config.h"
#include "lifted/network/comm/routines.h"
#include "lifted/network/link/routines.h"
#include "lifted/network/peer_waits.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/sdk/kernel/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// A refused open still stores its number in Backend, so the calls that follow run with 5. Those
// that need a real backend answer -1 and leave the clock flag at 0, while stopping the clock still
// answers 1 and the received count stays readable.
TEST_F(GameTest, AnInvalidBackendRefusesOpenCloseClockAndUpdateButCountsAsNetwork) {
  ClockRunning = 0;
  ReceivedCount = 7;
  EXPECT_EQ(CommOpen(5), -1);
  EXPECT_EQ(Backend, 5);
  EXPECT_EQ(CommUpdate(), -1);
  EXPECT_EQ(CommClose(0), -1);
  EXPECT_EQ(CommClockStart(), -1);
  EXPECT_EQ(ClockRunning, 0);
  EXPECT_EQ(CommClockStop(), 1);
  EXPECT_EQ(CommReceivedCount(), 7);
}

TEST_F(GameTest, TheLinkBackendHandsEveryOperationToTheLinkLibrary) {
  StubPending();
  // The answers 3, 4 and 5 differ so that each result shows which link function gave it, and that
  // it is passed on unchanged. The 9 given to CommClose has nowhere to go, since LinkClose takes
  // no argument.
  const auto& opens = Stub(LinkOpen, [](i32) { return 3; });
  Stub(LinkClose, [] { return 4; });
  Stub(LinkExchange, [] { return 5; });
  EXPECT_EQ(CommOpen(0), 3);
  EXPECT_THAT(opens, ElementsAre(FieldsAre(0)));
  EXPECT_EQ(CommClose(9), 4);
  EXPECT_EQ(CommUpdate(), 5);
  EXPECT_EQ(CommClockStart(), 1);
  EXPECT_EQ(ClockRunning, 1);
  EXPECT_EQ(CommClockStop(), 1);
  EXPECT_EQ(ClockRunning, 0);
}

TEST_F(GameTest, TheNetworkCloseRefusesWhatIsNotOpen) {
  Backend = kNetBackendNode0;
  const auto& closes = Stub(NetClose, [] { return 1; });
  // NetOpen is the guard: the first close calls NetClose and clears the flag, the second finds 0
  // and answers -1 without a call. That is why only one close is recorded.
  NetOpen = 1;
  EXPECT_EQ(CommClose(0), 1);
  EXPECT_EQ(NetOpen, 0);
  EXPECT_EQ(CommClose(0), -1);
  EXPECT_EQ(closes.size(), 1u);
}

TEST_F(GameTest, ANetworkSessionStartsWithItsGeometryAndOnlyTheBlocksHeadCleared) {
  Backend = kNetBackendNode1;
  const auto& session = CommSessionBlock;
  // Old values are planted in the head of the block, at offset 0x28 behind it and in the ring, so
  // that what is cleared and what is kept can both be seen.
  session->base_index = 9;
  Ptr<u8>(Ptr<void>(&CommSessionBlock).As<u8>(0x28))[0] = 0x77;
  CommFrameRing[0x1234] = 0x55;
  LinkState = kLinkStateConnected;
  PeerState = kLinkStateConnected;
  // Both link states must be set before this call, because the session status is derived from them
  // here. Two players with slots of 16 bytes make 32 bytes a frame, and 4096 / 32 gives a ring of
  // 128 frames.
  EXPECT_EQ(CommSessionInit(3, 2, 60, 0, 2), 1);
  EXPECT_EQ(session->slot_bytes, 16);
  EXPECT_EQ(session->frame_bytes, 32);
  EXPECT_EQ(session->ring_span_bytes, 4096);
  EXPECT_EQ(session->players, 2);
  EXPECT_EQ(session->input_delay, 1);
  EXPECT_EQ(session->option_byte1, 60);
  EXPECT_EQ(session->session_active, 1);
  EXPECT_EQ(session->session_status, kStatusConnected);
  EXPECT_EQ(session->resync_request, 1);
  EXPECT_EQ(session->ring_address.Load().address, 0x4B4140u);
  EXPECT_EQ(session->base_index, 0);
  EXPECT_EQ(CommFrameRing[0x1234], 0);
  EXPECT_EQ(Ptr<void>(&CommSessionBlock).As<u8>(0x28)[0], 0x77);
  EXPECT_EQ(NetTargetLead, 50);
  EXPECT_EQ(LastAppliedSequence, -1);

  // LinkState is still connected, so the peer's state alone is enough to make the new session
  // start as not connected.
  PeerState = 1;
  CommSessionInit(2, 2, 60, 0, 2);
  EXPECT_EQ(session->session_status, kStatusNotConnected);
}

TEST_F(GameTest, FlushingSendsOnlyWhileFramesWaitAndKeepsTheSessionOnAFailure) {
  Backend = kNetBackendNode0;
  const auto& session = CommSessionBlock;
  session->session_active = 1;
  session->session_status = 2;
  // The stub captures this by reference, so a later assignment changes what the exchange answers
  // without stubbing it again.
  i32 answer = -1;
  const auto& updates = Stub(NetExchange, [&] { return answer; });
  // One frame waits, since send_index is one behind write_index. The flush therefore runs an
  // exchange, and its failure leaves the session active so that the flush can be called again.
  session->send_index = 3;
  session->write_index = 4;
  EXPECT_EQ(CommFlushPending(), -1);
  EXPECT_EQ(session->session_active, 1);
  // One exchange that does not fail is enough to end the session, even though the stub leaves
  // send_index at 3.
  answer = 3;
  EXPECT_EQ(CommFlushPending(), 1);
  EXPECT_EQ(session->session_active, 0);
  // With the indexes equal nothing waits: the flush answers 1 without an exchange, and the total
  // stays at two.
  session->send_index = 4;
  EXPECT_EQ(CommFlushPending(), 1);
  EXPECT_EQ(updates.size(), 2u);
}

TEST_F(GameTest, ARecordSwapWaitsForThePeersRecordAndGivesUpOnAPeerThatNeverSendsIt) {
  const FewPeerWaits few_waits;
  Backend = kNetBackendNode0;
  const Ptr<u8> mine = NewBytes(4).As<u8>();
  const Ptr<u8> theirs = NewBytes(4).As<u8>();
  // Two bytes are free for a record of four. The begin call still answers 1, so its result does
  // not tell whether the record was queued; only the unchanged count does.
  PendingSendCount = kQueueBytes - 2;
  PairPhase = 1;
  EXPECT_EQ(CommExchangeBegin(mine, theirs, 4), 1);  // does not fit: nothing queued
  EXPECT_EQ(PendingSendCount, kQueueBytes - 2);
  EXPECT_EQ(PairPhase, 0);

  PendingSendCount = 0;
  const auto& steps = Stub(NetExchange, [] { return 3; });
  // Without the wait flag a poll makes one step and answers 0 while the record is incomplete.
  EXPECT_EQ(CommExchangePoll(0), 0);
  // Four bytes complete the record, so the next poll copies it to the destination given to
  // CommExchangeBegin and answers 1.
  ReceivedCount = 4;
  CommReceiveBuffer[3] = 0x99;
  EXPECT_EQ(CommExchangePoll(0), 1);
  EXPECT_EQ(theirs[3], 0x99);
  // The game would pump for ever.
  EXPECT_EQ(CommExchangePoll(1), -1);
  // The two polls without wait took one step each; the waiting one used up all its passes.
  EXPECT_EQ(steps.size(), 2u + FewPeerWaits::kPasses);
}

TEST_F(GameTest, AnUnboundedSynchronisationGivesUpOnAPeerThatNeverAnswers) {
  const FewPeerWaits few_waits;
  Backend = kNetBackendNode0;
  LinkState = kLinkStatePeerHeard;
  Stub(FlushCache);
  const auto& steps = Stub(NetExchange, [] { return 1; });
  // Running out of passes gives 0, the same answer as for not yet synchronised. A result of -1 is
  // kept for an exchange that fails, as the next stub shows.
  EXPECT_EQ(CommSynchronize(1, 0), 0);
  EXPECT_EQ(steps.size(), u32(FewPeerWaits::kPasses));

  Stub(NetExchange, [] { return -1; });
  EXPECT_EQ(CommSynchronize(1, 0), -1);
  // Without the wait flag, a link that is not connected gives 0 straight away and is not treated
  // as a failure.
  LinkState = kLinkStateNotConnected;
  Stub(NetExchange, [] { return 0; });
  EXPECT_EQ(CommSynchronize(0, 0), 0);
}

// ---- Opening the network backends.

class NetOpening : public GameTest {
 public:
  // Plants the strings that the opening path reads and stubs the calls it makes on the way, so
  // that an open fails only at the stage a test sets up. The interface queries are left to
  // StubInterfaces, which a test calls once it has filled the list.
  NetOpening() {
    PlantString(NetNoText, "");
    PlantString(NetConfigSuffix, "+");
    PlantString(NetNameNode0, "node-zero-name!");
    PlantString(NetNameNode1, "node-one-name!!");
    PlantString(InterfacePrefix, "ifc");
    PlantString(InterfaceClass0, "class-zero..");
    PlantString(InterfaceClass1, "class-one..");
    PlantString(InterfaceClass2, "class-two.");
    Stub(FlushCache);
    Stub(PrintFormat, [](Ptr<char>, VarArgs) { return 0; });
    Stub(NetCallD2,
         [](Ptr<SifRpcClient>, Ptr<void>, Ptr<char>, Ptr<char>, Ptr<char>, i32) { return 0; });
    Stub(NetCallCA, [](Ptr<SifRpcClient>, i32, i32, Ptr<i32>, i32) { return 0; });
    Stub(NetDrainReceive, [] { return 0; });
    Stub(NetExchangeReset, [](i32) { return 1; });
  }

  // The module's interfaces: id and the answer to the class query.
  std::vector<std::pair<i32, std::string>> interfaces;
  i32 reported_count = -2;  // the count the list reports; -2: the real one

  // Both stubs read the members through the captured this, so a test may change the interfaces
  // after stubbing, as the search test does when it clears them. The info texts contain the id,
  // which lets a test tell whose text was copied.
  void StubInterfaces() {
    Stub(NetInterfaceList, [this](Ptr<SifRpcClient>, Ptr<i32> list, i32) {
      // Nothing bounds this loop, so a test must not list more than the sixteen ids that the list
      // holds. To report a larger count, set reported_count instead.
      for (size_t i = 0; i < interfaces.size(); ++i) list[i32(i)] = interfaces[i].first;
      return reported_count != -2 ? reported_count : i32(interfaces.size());
    });
    Stub(NetInterfaceControl, [this](Ptr<SifRpcClient>, i32 id, u32 code, Ptr<void> data, i32) {
      for (const auto& [known, answer] : interfaces) {
        if (known != id) continue;
        if (code == 0) PlantString(data.As<char>(), "ifc");
        if (code == 1) PlantString(data.As<char>(), answer);
        if (code == 2) PlantString(data.As<char>(), "info2-" + std::to_string(id));
        if (code == 3) PlantString(data.As<char>(), "info3-" + std::to_string(id));
      }
      // An unknown id also gets 0, with the data left unwritten.
      return 0;
    });
  }
};

TEST_F(NetOpening, TheSearchFindsTheFirstInterfaceOfAClassOrTheMaskOfAllClasses) {
  interfaces = {{0, "class-zero.."}, {3, "class-two."}, {4, "class-one.."}, {5, "class-one.."}};
  StubInterfaces();
  // Ids 4 and 5 are both of class 1. The first in list order wins, and the two info texts must
  // come from that same interface.
  EXPECT_EQ(CommFindInterface(1), 4);
  EXPECT_EQ(HostString(InterfaceInfo2), "info2-4");
  EXPECT_EQ(HostString(InterfaceInfo3), "info3-4");
  // Asking for -1 gives one bit per class found: 1 << 1 for class one and 1 << 2 for class two,
  // together 6. Class zero is absent because its interface has id 0, which the search passes over;
  // the next line gets -1 for the same reason.
  EXPECT_EQ(CommFindInterface(-1), 2 | 4);
  EXPECT_EQ(CommFindInterface(0), -1);
  EXPECT_EQ(CommFindInterface(3), -1);
  EXPECT_EQ(CommFindInterface(4), -1);

  // With no interfaces a search for one class answers -1, but the mask of all classes is 0, so the
  // two forms need different tests for finding nothing.
  interfaces.clear();
  EXPECT_EQ(CommFindInterface(0), -1);
  EXPECT_EQ(CommFindInterface(-1), 0);
}

// The list holds sixteen ids; a larger count must not read past it.
TEST_F(NetOpening, ACountLargerThanTheListIsReadOnlyAsFarAsTheList) {
  interfaces = {{7, "class-one.."}};
  reported_count = 1000;
  StubInterfaces();
  i32 queries = 0;
  // This replaces the control stub and leaves the answer unwritten, so no class can match and the
  // mask stays 0. The counter then shows how many ids were asked about.
  Stub(NetInterfaceControl, [&](Ptr<SifRpcClient>, i32, u32, Ptr<void>, i32) {
    ++queries;
    return 0;
  });
  EXPECT_EQ(CommFindInterface(-1), 0);
  EXPECT_EQ(queries, 1);  // the one id in the list; the other fifteen entries are 0
}

// Each stage has its own code: -3 for an interface kind of -1, -2 for an empty first text, -4 when
// no interface of the wanted class is found, and -1 when already open. The failures leave NetOpen
// at 0, so the next attempt needs no close before it.
TEST_F(NetOpening, OpeningFailsByStageAndLeavesTheBackendClosed) {
  Backend = 0;
  interfaces = {{2, "class-zero.."}};
  StubInterfaces();
  InterfaceKind = -1;
  CommSetConfigTextA(NewString("peer"));
  EXPECT_EQ(CommOpen(1), -3);
  EXPECT_EQ(NetOpen, 0);
  // The record is already partly filled when the open fails, so its contents do not show that an
  // open succeeded.
  EXPECT_EQ(HostString(NetConfigRecord->text13), "+");
  EXPECT_EQ(ConnectionA, -1);

  CommSetConfigTextA(NewString(""));
  InterfaceKind = 0;
  EXPECT_EQ(CommOpen(1), -2);
  CommSetConfigTextA(NewString("peer"));
  // The only interface listed is of class zero, so the search for kind 1 fails and InterfaceId is
  // left at -1.
  CommSetInterfaceKind(1);
  EXPECT_EQ(CommOpen(1), -4);
  EXPECT_EQ(InterfaceId, -1);

  // The same interface now matches, and its id and info text end up in InterfaceId and the
  // configuration record.
  CommSetInterfaceKind(0);
  EXPECT_EQ(CommOpen(1), 1);
  EXPECT_EQ(NetOpen, 1);
  EXPECT_EQ(InterfaceId, 2);
  EXPECT_EQ(HostString(NetConfigRecord->text2), "info2-2");
  EXPECT_EQ(InterfaceRequestSent, 1);
  EXPECT_EQ(CommOpen(1), -1);  // already open
}

TEST_F(NetOpening, TheTwoNodesPlaceTheNamesInOppositeOrderAndNodeOneWipesTheSettings) {
  interfaces = {{2, "class-zero.."}};
  StubInterfaces();
  // Stubbed again over the fixture's version to record the arguments: opening backend 1 resets
  // with 0, opening backend 2 with 1.
  const auto& resets = Stub(NetExchangeReset, [](i32) { return 1; });
  InterfaceKind = 0;
  CommSetConfigTextA(NewString("peer"));
  // A word of 0xFF reads back as -1, and a flag of 1 is stored as 3, so neither field can be
  // compared with the value that was passed in.
  CommSetConfigWord(0xFF);
  EXPECT_EQ(NetConfigRecord->config_word, -1);
  CommSetConfigFlag(1);
  EXPECT_EQ(NetConfigRecord->config_flag, 3);
  EXPECT_EQ(CommOpen(1), 1);
  EXPECT_EQ(HostString(NetConfigRecord->text14), "node-one-name!!");
  EXPECT_EQ(HostString(NetConfigRecord->text15), "node-zero-name!");
  EXPECT_EQ(NetConfigRecord->word3, 300);

  // The flag is cleared by hand, without a close, so that the second open is not refused and still
  // finds the settings made for the first.
  NetOpen = 0;
  EXPECT_EQ(CommOpen(2), 1);
  EXPECT_EQ(HostString(NetConfigRecord->text14), "node-zero-name!");
  EXPECT_EQ(HostString(NetConfigRecord->text15), "node-one-name!!");
  // Settings made before an open as node one do not survive it: text, word and flag all read zero
  // afterwards.
  EXPECT_EQ(NetConfigRecord->config_text_a[0], 0);
  EXPECT_EQ(NetConfigRecord->config_word, 0);
  EXPECT_EQ(NetConfigRecord->config_flag, 0);
  EXPECT_EQ(NetConfigRecord->byte4, 1);
  EXPECT_THAT(resets, ElementsAre(FieldsAre(0), FieldsAre(1)));
}

TEST_F(NetOpening, TheSecondTextIsTakenOnlyWhenAskedForAndNotEmpty) {
  CommSetConfigTextB(1, NewString("given"));
  EXPECT_EQ(HostString(NetConfigRecord->config_text_b), "given");
  // Not asking empties the field; the earlier text is not kept.
  CommSetConfigTextB(0, NewString("ignored"));
  EXPECT_EQ(HostString(NetConfigRecord->config_text_b), "");
  // Only the low byte of the first argument counts. 0x100 is not zero, but its low byte is, so the
  // text is left out.
  CommSetConfigTextB(0x100, NewString("low byte zero"));
  EXPECT_EQ(HostString(NetConfigRecord->config_text_b), "");
  // The flag is not copied through: 2 gives 0, whereas 1 gives 3 in the test above.
  CommSetConfigFlag(2);
  EXPECT_EQ(NetConfigRecord->config_flag, 0);
}

// ---- The network frame session.

class NetFrames : public GameTest {
 public:
  // The link states come before CommSessionInit, which derives the session status from them. The
  // init raises resync_request, which would hold every step at the rendezvous, so it is lowered
  // afterwards. The countdowns of 50 keep the periodic checks out of a test's first steps, and 999
  // is the level that pacing returns to after a skip.
  NetFrames() {
    Backend = kNetBackendNode0;
    NodeNumber = 0;
    LinkState = kLinkStateConnected;
    PeerState = kLinkStateConnected;
    CommSessionInit(2, 2, 60, 0, 2);
    CommSessionBlock->resync_request = 0;
    BacklogCountdown = 50;
    RateCountdown = 50;
    LeadLevel = 999;
    Stub(PrintFormat, [](Ptr<char>, VarArgs) { return 0; });
  }
  static const auto& Session() { return CommSessionBlock; }
  // Finds a slot by its frame number relative to base_index, with 32 bytes a frame and 16 a
  // player. With base 0, frame 5 of player 1 is at 5 * 32 + 16 = 176. Nothing is checked, so the
  // frame must lie within the 128 frames from base_index on.
  static Ptr<NetInputSlot> Slot(i32 frame, i32 player) {
    return (CommFrameRing + (frame - Session()->base_index) * 32 + player * 16).As<NetInputSlot>();
  }
};

TEST_F(NetFrames, AConnectedStepWithFramesWaitingGivesRoomAndReady) {
  // Frame 3 is the next to consume, and both the received and the own queued frames reach past it.
  // The step then gives 2 for connected, 4 for room and 8 for ready, together 0x0E.
  Session()->receive_index = 5;
  Session()->consume_index = 3;
  Session()->write_index = 4;
  Session()->base_index = 3;
  EXPECT_EQ(NetFramesReady(), 1);
  EXPECT_EQ(CommFrameStep(), 0x0Eu);
  EXPECT_EQ(Session()->step_counter, 1);

  Session()->write_index = 3;  // the own input of the frame is not queued yet
  // The received frames alone are not enough: with write_index equal to consume_index only the
  // ready bit, 8, drops out.
  EXPECT_EQ(NetFramesReady(), -1);
  EXPECT_EQ(CommFrameStep(), 0x06u);
}

TEST_F(NetFrames, TheRendezvousHoldsTheStepUntilThePeersSignalIsSeen) {
  Session()->resync_request = 1;
  Session()->receive_index = 5;
  Session()->write_index = 1;
  // Frames are waiting, yet the step gives neither room nor ready; it only raises the own signal.
  // Once the peer's signal is seen, that same step clears the request and goes on to give the full
  // 0x0E.
  EXPECT_EQ(CommFrameStep(), 2u);
  EXPECT_EQ(SignalRaised, 1);
  PeerSignalSeen = 1;
  EXPECT_EQ(CommFrameStep(), 0x0Eu);
  EXPECT_EQ(Session()->resync_request, 0);
  EXPECT_EQ(SignalRaised, 0);
}

TEST_F(NetFrames, NotConnectedOrNotActiveStepsGiveOneOrZero) {
  PeerState = 0;
  EXPECT_EQ(CommFrameStep(), 1u);
  Session()->session_active = 0;
  EXPECT_EQ(CommFrameStep(), 0u);
  // The counter also rises on steps that do nothing else, so it counts calls and not frames.
  EXPECT_EQ(Session()->step_counter, 2);
}

TEST_F(NetFrames, TheHundredAndFiftiethStalledStepReportsTheStall) {
  Session()->stall_watch = 1;
  // The first step reaches 149 and reports nothing. The second reaches 150, sets the bit and
  // starts again from 0, so the report lasts for one step.
  Session()->stall_counter = 148;
  EXPECT_EQ(CommFrameStep() & kStatusStalled, 0u);
  EXPECT_EQ(Session()->stall_counter, 149);
  EXPECT_EQ(CommFrameStep() & kStatusStalled, kStatusStalled);
  EXPECT_EQ(Session()->stall_counter, 0);
}

TEST_F(NetFrames, ABacklogOfEightFramesLeavesOutTheRoomBit) {
  // A countdown of 0 lets the backlog check run in this step. Ten own frames are queued and none
  // consumed, which is over the limit, so 0x0E loses its room bit, 4, and becomes 0x0A. The check
  // then waits another 120.
  BacklogCountdown = 0;
  Session()->receive_index = 10;
  Session()->write_index = 10;
  EXPECT_EQ(CommFrameStep(), 0x0Au);
  EXPECT_EQ(BacklogCountdown, 120);
  EXPECT_EQ(RateCountdown, 50);
}

TEST_F(NetFrames, AnExcessLeadCountsDownToAPacingSkip) {
  // d = 50 / 5 = 10; a lead of d + 5 gives level 2.
  Session()->receive_index = 1;
  Session()->write_index = 1;
  // The lead is the frame number less the consume index stored with it, here 15 - 0. Level 2 is
  // set and counted down within the first step, which is why 1 is seen after it.
  Slot(0, 0)->frame_index = 15;
  Slot(0, 0)->consume_index_at_queue = 0;
  EXPECT_EQ(CommFrameStep() & kStatusRoom, kStatusRoom);
  EXPECT_EQ(LeadLevel, 1);
  EXPECT_EQ(CommFrameStep() & kStatusRoom, kStatusRoom);
  EXPECT_EQ(LeadLevel, 0);
  EXPECT_EQ(CommFrameStep() & kStatusRoom, 0u);  // the skip
  EXPECT_EQ(LeadLevel, 999);
  // A skip also raises the target lead by one, from 50 to 51.
  EXPECT_EQ(NetTargetLead, 51);
  EXPECT_EQ(QuietCounter, 0);

  // At 75 the target no longer grows. Level 0 makes the very next step the skip, so the limit is
  // tested without another countdown.
  NetTargetLead = 75;
  LeadLevel = 0;
  CommFrameStep();
  EXPECT_EQ(NetTargetLead, 75);
}

TEST_F(NetFrames, QueueingWritesTheOwnSlotAndTakingReadsEveryPlayersWord) {
  NodeNumber = 1;
  PreviousInputWord = 0x0BAD;
  // The difference is simply 5, the first frame to be queued. As node 1 the test writes player 1's
  // slots and leaves player 0's alone.
  Session()->write_index = 0x10005 - 0x10000;
  Session()->receive_index = 3;
  Local<u16> word;
  *word = 0x1234;
  EXPECT_EQ(CommQueueFrame(word), 1);
  *word = 0x5678;
  EXPECT_EQ(CommQueueFrame(word), 1);
  EXPECT_EQ(Slot(5, 1)->frame_index, 5);
  EXPECT_EQ(Slot(5, 1)->receive_index_at_queue, 3);
  // Each slot also carries the word before its own: frame 5 has the planted 0x0BAD, frame 6 has
  // frame 5's 0x1234. PreviousInputWord links one call to the next.
  EXPECT_EQ(Slot(5, 1)->previous_input_word, 0x0BAD);
  EXPECT_EQ(Slot(6, 1)->input_word, 0x5678);
  EXPECT_EQ(Slot(6, 1)->previous_input_word, 0x1234);
  EXPECT_EQ(PreviousInputWord, 0x5678);
  EXPECT_EQ(Session()->write_index, 7);

  // consume_index is still 0, so the take reads frame 0, one word per player in player order,
  // whatever was queued at frames 5 and 6.
  Slot(0, 0)->input_word = 0xAAAA;
  Slot(0, 1)->input_word = 0xBBBB;
  Local<u16[2]> words;
  EXPECT_EQ(CommTakeFrame(words), 1);
  EXPECT_EQ(words[0], 0xAAAA);
  EXPECT_EQ(words[1], 0xBBBB);
  EXPECT_EQ(Session()->consume_index, 1);

  Session()->session_active = 0;
  EXPECT_EQ(CommTakeFrame(words), -1);
  EXPECT_EQ(CommQueueFrame(word), -1);
}

TEST_F(NetFrames, ShiftingMovesTheWindowByOneFrame) {
  // The marks are the first bytes of frames 1 and 127. The shift moves 127 frames down by 32 bytes
  // and does not clear the last, so frame 127's contents are then found twice.
  CommFrameRing[32] = 0x42;
  CommFrameRing[127 * 32] = 0x43;
  EXPECT_EQ(NetShiftRing(), 1);
  EXPECT_EQ(CommFrameRing[0], 0x42);
  EXPECT_EQ(CommFrameRing[126 * 32], 0x43);
  EXPECT_EQ(CommFrameRing[127 * 32], 0x43);  // the last position keeps its contents
  Session()->session_active = 0;
  EXPECT_EQ(NetShiftRing(), -1);
}

}  // namespace
}  // namespace lifted
