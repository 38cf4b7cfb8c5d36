// The byte queues, on the link backend and on the network backends alike: counts before bytes,
// takes from the start without compaction, and refusals that change nothing.

#include "lifted/network/comm/routines.h"
#include "lifted/network/link/routines.h"
#include "lifted/network/peer_waits.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Runs every test here once per backend number, which the constructor writes to Backend before the
// body starts. The tests set counts and buffers directly instead of going through an exchange, so
// the expectations concern the queue functions alone.
class ByteQueues : public GameTest, public testing::WithParamInterface<i32> {
 public:
  ByteQueues() { Backend = GetParam(); }

  Ptr<void> Bytes(std::initializer_list<u8> bytes) {
    const Ptr<void> at = NewBytes(u32(bytes.size()));
    Plant(at, std::vector<u8>(bytes));
    return at;
  }
  static std::vector<u8> Read(Ptr<u8> at, i32 count) {
    std::vector<u8> bytes;
    for (i32 i = 0; i < count; ++i) bytes.push_back(at[i]);
    return bytes;
  }
};

TEST_P(ByteQueues, SendsAppendInCallOrderUpToAFullQueue) {
  EXPECT_EQ(CommSend(Bytes({1, 2, 3}), 3), 1);
  EXPECT_EQ(CommSend(Bytes({4, 5, 6, 7, 8}), 5), 1);
  EXPECT_EQ(CommPendingSendCount(), 8);
  // Nine bytes are read for eight sent: the trailing 0 shows that nothing was written past the
  // count.
  EXPECT_EQ(Read(CommSendQueue, 9), (std::vector<u8>{1, 2, 3, 4, 5, 6, 7, 8, 0}));

  // This leaves 0x10 bytes of room. A block of 0x11 is refused whole, with the count unchanged,
  // while 0x10 fills the queue to exactly kQueueBytes.
  PendingSendCount = kQueueBytes - 0x10;
  const Ptr<void> block = NewBytes(0x11);
  EXPECT_EQ(CommSend(block, 0x11), -1);
  EXPECT_EQ(PendingSendCount, kQueueBytes - 0x10);
  EXPECT_EQ(CommSend(block, 0x10), 1);
  EXPECT_EQ(PendingSendCount, kQueueBytes);
}

TEST_P(ByteQueues, TheCountIsStoredBeforeTheBytesAreCopied) {
  // A source that overlaps the count word shows the order: the bytes read are the new count's.
  PendingSendCount = 4;
  // The count becomes 4 + 4 = 8 first, so the copied word reads 8, 0, 0, 0, low byte first.
  // Copying first would have queued 4, 0, 0, 0.
  EXPECT_EQ(CommSend(Ptr<void>(&PendingSendCount), 4), 1);
  EXPECT_EQ(Read(CommSendQueue + 4, 4), (std::vector<u8>{8, 0, 0, 0}));

  ReceivedCount = 20;
  // The count drops to 19 first, then the received byte lands on its low byte. With the store
  // last, the word would end as 19.
  EXPECT_EQ(CommReceive(Ptr<void>(&ReceivedCount), 1), 1);
  EXPECT_EQ(ReceivedCount, i32(CommReceiveBuffer[0]));
}

TEST_P(ByteQueues, TakesComeFromTheStartAndNothingIsMovedDown) {
  for (i32 i = 0; i < 20; ++i) CommReceiveBuffer[i] = u8(0x40 + i);
  ReceivedCount = 20;
  const Ptr<u8> into = NewBytes(8).As<u8>();
  const std::vector<u8> front{0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47};

  EXPECT_EQ(CommReceive(into, 8), 1);
  EXPECT_EQ(Read(into, 8), front);
  EXPECT_EQ(CommReceivedCount(), 12);
  // The count falls 20, 12, 4, but a second take gets the same front bytes: no read position is
  // kept.
  EXPECT_EQ(CommReceive(into, 8), 1);
  EXPECT_EQ(Read(into, 8), front);
  EXPECT_EQ(CommReceivedCount(), 4);
  EXPECT_EQ(CommReceiveBuffer[8], 0x48);

  // Five bytes with four left is refused outright; there is no partial take.
  EXPECT_EQ(CommReceive(into, 5), -1);
  EXPECT_EQ(CommReceivedCount(), 4);
}

TEST_P(ByteQueues, CountsOfZeroOrBelowChangeNothing) {
  PendingSendCount = 10;
  ReceivedCount = 10;
  const Ptr<u8> into = NewBytes(4).As<u8>();
  into[0] = 0x77;
  for (const i32 bytes : {0, -1, -0x8000, i32(0x80000000)}) {
    EXPECT_EQ(CommSend(Bytes({9}), bytes), -1) << bytes;
    EXPECT_EQ(CommReceive(into, bytes), -1) << bytes;
  }
  EXPECT_EQ(PendingSendCount, 10);
  EXPECT_EQ(ReceivedCount, 10);
  // Index 10 is where the next sent byte would land, so 0 shows that the 9 was not copied.
  EXPECT_EQ(CommSendQueue[10], 0);
  EXPECT_EQ(into[0], 0x77);
}

// CommOpen refuses 5, but the queue functions must work under it as well.
INSTANTIATE_TEST_SUITE_P(Backends, ByteQueues, testing::Values(0, 1, 2, 5));

// What only the link library offers: the delay setter and its blocking record swap.
TEST_F(GameTest, TheLinksDelaySetterClampsToOneToSixtyFour) {
  for (const auto& [asked, stored] : {std::pair{0, 1}, {-7, 1}, {100, 64}, {7, 7}, {64, 64}}) {
    EXPECT_EQ(LinkSetInputDelay(asked), stored);
    EXPECT_EQ(CommSessionBlock->input_delay, stored);
  }
}

TEST_F(GameTest, ALinkRecordSwapPumpsUntilTheRecordIsInAndOwnBytesAreOut) {
  const Ptr<u8> mine = NewBytes(4).As<u8>();
  const Ptr<u8> theirs = NewBytes(4).As<u8>();
  for (i32 i = 0; i < 4; ++i) CommReceiveBuffer[i] = u8(0xA0 + i);
  i32 steps = 0;
  // Neither condition is enough alone: after step two the own bytes are out, yet the swap goes on
  // until the record arrives.
  Stub(LinkExchange, [&] {
    // The second step sends the own record, the third brings the peer's.
    if (++steps == 2) PendingSendCount = 0;
    if (steps == 3) ReceivedCount = 4;
    return 3;
  });
  EXPECT_EQ(LinkExchangeRecord(mine, theirs, 4), 1);
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(theirs[3], 0xA3);
  EXPECT_EQ(ReceivedCount, 0);

  Stub(LinkExchange, [] { return -1; });
  EXPECT_EQ(LinkExchangeRecord(mine, theirs, 4), -1);
}

TEST_F(GameTest, ALinkPollStepsOnceWithoutWaitAndGivesUpOnAPeerThatNeverAnswers) {
  const FewPeerWaits few_waits;
  ExchangeBytes = 4;
  ExchangeDest = NewBytes(4);
  const auto& steps = Stub(LinkExchange, [] { return 3; });
  EXPECT_EQ(LinkExchangePoll(0), 0);
  EXPECT_EQ(steps.size(), 1u);
  // The game would pump for ever.
  EXPECT_EQ(LinkExchangePoll(1), -1);
  // One step comes from the poll without wait, the rest from the bounded waiting poll.
  EXPECT_EQ(steps.size(), 1u + FewPeerWaits::kPasses);
}

}  // namespace
}  // namespace lifted
