// The link's frame ring: the session's geometry, the four copies of every record, and the window.

#include "lifted/network/link/routines.h"
#include "lifted/sdk/kernel/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Plants indexes and slot contents in the session block and frame ring, then checks what the
// link's queue, take, ready, shift and step routines make of them. LinkSessionInit has to run
// first, because Slot works out its addresses from the sizes the session holds. LinkStep starts
// from a connected session with the resync request cleared, so its tests see single steps and the
// status bits they return.
class LinkFrames : public GameTest {
 public:
  static const auto& Session() { return CommSessionBlock; }
  static Ptr<u8> Slot(i32 frame, i32 player) {
    return CommFrameRing + (frame - Session()->base_index) * Session()->frame_bytes +
           player * Session()->slot_bytes;
  }
};

TEST_F(LinkFrames, TheSessionTakesItsSizesFromTheRecordAndClampsTheDelay) {
  LinkState = kLinkStateConnected;
  PeerState = kLinkStateConnected;
  // A slot is 16 header bytes plus four copies of the record: 16 + 4 * 2 = 24. Two players make a
  // frame of 48 bytes, and 64 frames make the span of 3072.
  EXPECT_EQ(LinkSessionInit(2, 2, 60, 0, 2), 1);
  EXPECT_EQ(Session()->slot_bytes, 24);
  EXPECT_EQ(Session()->frame_bytes, 48);
  EXPECT_EQ(Session()->ring_span_bytes, 3072);
  EXPECT_EQ(Session()->input_delay, 2);
  EXPECT_EQ(Session()->session_status, kStatusConnected);
  EXPECT_EQ(Session()->resync_request, 1);
  struct Case {
    i32 players, words, delay;
    i32 slot_bytes, players_kept, delay_kept;
  };
  // Limits on each argument: 100 is cut to 64, giving 16 + 4 * 64 = 272, and five players become
  // two. A delay of 0 becomes 1. 0x105 gives 5 and not 64, so only its low byte counts.
  for (const Case& c :
       {Case{2, 2, 0, 24, 2, 1}, Case{5, 100, 100, 272, 2, 64}, Case{1, 1, 0x105, 20, 1, 5}}) {
    LinkSessionInit(c.players, c.words, 0, 0, c.delay);
    EXPECT_EQ(Session()->slot_bytes, c.slot_bytes);
    EXPECT_EQ(Session()->players, c.players_kept);
    EXPECT_EQ(Session()->input_delay, c.delay_kept);
  }
}

TEST_F(LinkFrames, AQueuedRecordGoesInFourTimesBehindTheIndexes) {
  LinkSessionInit(2, 2, 60, 0, 2);
  NodeNumber = 1;
  Session()->send_index = 0;
  Session()->receive_index = 3;
  const Ptr<u8> record = NewBytes(2).As<u8>();
  record[0] = 0x12;
  record[1] = 0x34;
  EXPECT_EQ(LinkQueueFrame(record.As<u16>()), 1);
  const Ptr<u8> slot = Slot(0, 1);
  // The receive index goes out in the header's second word; the copies start after the header, at
  // byte 16.
  EXPECT_EQ(slot.As<i32>()[1], 3);
  EXPECT_EQ(HostBytes(slot + 16, 8),
            (std::vector<u8>{0x12, 0x34, 0x12, 0x34, 0x12, 0x34, 0x12, 0x34}));
  EXPECT_EQ(Session()->write_index, 1);
  Session()->session_active = 0;
  EXPECT_EQ(LinkQueueFrame(record.As<u16>()), -1);
}

TEST_F(LinkFrames, ATakenRecordIsOutvotedWhenItsFirstCopyIsDamaged) {
  LinkSessionInit(2, 2, 60, 0, 2);
  // Writes 16-bit copies side by side from byte 16, which fits only the two-byte record set up by
  // the init above.
  const auto plant = [](Ptr<u8> slot, std::initializer_list<u16> copies) {
    i32 n = 0;
    for (const u16 copy : copies) (slot + 16 + 2 * n++).As<u16>()[0] = copy;
  };
  plant(Slot(0, 0), {0x1111, 0x2222, 0x2222, 0x3333});  // copies 2 and 3 agree
  plant(Slot(0, 1), {0x4444, 0x5555, 0x6666, 0x7777});  // nobody agrees: copy 1 stays
  plant(Slot(1, 0), {0x8888, 0x8888, 0x8888, 0x9999});  // copy 1 has the majority
  plant(Slot(1, 1), {0x0001, 0x0002, 0x0003, 0x0003});  // copies 3 and 4 agree
  const Ptr<u16> words = New<u16>(2);
  // Each take yields one record per player, in player order, and moves the consume index on by
  // one.
  EXPECT_EQ(LinkTakeFrame(words), 1);
  EXPECT_EQ(words[0], 0x2222);
  EXPECT_EQ(words[1], 0x4444);
  EXPECT_EQ(LinkTakeFrame(words), 1);
  EXPECT_EQ(words[0], 0x8888);
  EXPECT_EQ(words[1], 0x0003);
  EXPECT_EQ(Session()->consume_index, 2);
}

TEST_F(LinkFrames, ReadinessNeedsPeerFramesAndTheOwnInputButNoDelay) {
  LinkSessionInit(2, 2, 60, 0, 2);
  Session()->receive_index = 5;
  Session()->consume_index = 3;
  Session()->write_index = 4;
  // The count is receive minus consume, 5 - 3 = 2, given because the own input for frame 3 is
  // already written (4 > 3).
  EXPECT_EQ(LinkFramesReady(), 2);
  Session()->write_index = 3;
  EXPECT_EQ(LinkFramesReady(), -1);
  // Now the own input is there but no peer frame is beyond the consume index, which is refused
  // just the same.
  Session()->receive_index = 3;
  Session()->write_index = 9;
  EXPECT_EQ(LinkFramesReady(), -1);
}

TEST_F(LinkFrames, ShiftingKeepsTheLastPositionAndBytesDifferAtTheFirstDifference) {
  LinkSessionInit(2, 2, 60, 0, 2);
  CommFrameRing[48] = 0x42;
  CommFrameRing[63 * 48] = 0x43;
  // Each 48-byte frame moves down one position. Nothing follows position 63, so its old bytes stay
  // and also appear at 62.
  EXPECT_EQ(LinkShiftRing(), 1);
  EXPECT_EQ(CommFrameRing[0], 0x42);
  EXPECT_EQ(CommFrameRing[62 * 48], 0x43);
  EXPECT_EQ(CommFrameRing[63 * 48], 0x43);

  const Ptr<u8> a = NewBytes(4).As<u8>();
  const Ptr<u8> b = NewBytes(4).As<u8>();
  b[3] = 1;
  EXPECT_EQ(LinkBytesDiffer(a, b, 4), 1);
  // The only difference is at offset 3, just outside a length of 3.
  EXPECT_EQ(LinkBytesDiffer(a, b, 3), 0);
  EXPECT_EQ(LinkBytesDiffer(a, b, 0), 0);
}

}  // namespace
}  // namespace lifted

namespace lifted {
namespace {

class LinkStep : public LinkFrames {
 public:
  LinkStep() {
    LinkState = kLinkStateConnected;
    PeerState = kLinkStateConnected;
    LinkSessionInit(2, 2, 60, 0, 2);
    // The init raises this request, and while it is up a step returns only the connected bit.
    Session()->resync_request = 0;
    Stub(FlushCache);
    // High countdowns keep the periodic examinations out of tests that take only a few steps; a
    // test that wants one sets its countdown to 0.
    LinkBacklogCountdown = 50;
    LinkRateCountdown = 50;
    LinkLeadLevel = 999;
  }
};

TEST_F(LinkStep, TheUsualStepIsConnectedReadyAndRoomAndTheRendezvousHoldsItAtTwo) {
  Session()->receive_index = 5;
  Session()->consume_index = 3;
  Session()->write_index = 4;
  Session()->base_index = 3;
  // Connected 2, room 4 and ready 8 add up to 0x0E.
  EXPECT_EQ(LinkFrameStep(), 0x0Eu);
  Session()->resync_request = 1;
  EXPECT_EQ(LinkFrameStep(), 2u);
  PeerState = 0;
  EXPECT_EQ(LinkFrameStep(), 1u);
  Session()->session_active = 0;
  EXPECT_EQ(LinkFrameStep(), 0u);
  // The step on the inactive session is counted too.
  EXPECT_EQ(Session()->step_counter, 4);
}

TEST_F(LinkStep, ABacklogBeyondTheDelayLeavesOutTheRoomBit) {
  LinkBacklogCountdown = 0;
  Session()->receive_index = 3;
  Session()->write_index = 3;
  // Three frames received and none consumed exceed the delay of 2, so room (4) is missing from
  // 0x0E. The countdown of 1 then lets one step pass unexamined.
  EXPECT_EQ(LinkFrameStep(), 0x0Au);
  EXPECT_EQ(LinkBacklogCountdown, 1);
  LinkFrameStep();
  EXPECT_EQ(LinkBacklogCountdown, 0);
  // A backlog equal to the delay is still allowed.
  Session()->receive_index = 2;
  EXPECT_EQ(LinkFrameStep() & kStatusRoom, kStatusRoom);
  EXPECT_EQ(LinkBacklogCountdown, -1);
}

TEST_F(LinkStep, AnInputLeadTooFarAheadSkipsTheNextExaminedStep) {
  Session()->receive_index = 1;
  Session()->write_index = 1;
  const Ptr<i32> own = Slot(0, 0).As<i32>();
  own[2] = 2 + 2;  // A - B = d + 2
  own[3] = 0;
  // The lead of 4 is noticed here, but this step keeps its room bit; the following one loses it
  // and puts the level back to 999.
  EXPECT_EQ(LinkFrameStep() & kStatusRoom, kStatusRoom);
  EXPECT_EQ(LinkLeadLevel, 0);
  EXPECT_EQ(LinkFrameStep() & kStatusRoom, 0u);
  EXPECT_EQ(LinkLeadLevel, 999);
}

TEST_F(LinkStep, TheStallWatchReportsEveryHundredAndFiftiethStalledStep) {
  Session()->stall_watch = 1;
  // The write and consume indexes are both 0 after the init, so no step has a frame ready and each
  // counts as stalled.
  for (i32 n = 1; n < 150; ++n) EXPECT_EQ(LinkFrameStep() & kStatusStalled, 0u);
  EXPECT_EQ(LinkFrameStep() & kStatusStalled, kStatusStalled);
  EXPECT_EQ(Session()->stall_counter, 0);
}

}  // namespace
}  // namespace lifted
