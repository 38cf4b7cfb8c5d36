// The link's receive worker on its own thread, and the taking of packets from the ring.

#include "lifted/network/link/routines.h"
#include "lifted/sdk/kernel/routines.h"
#include "support/runtime/runtime_test.h"

namespace lifted {
namespace {

class LinkWorker : public RuntimeTest {
 public:
  i32 received = 0;
  i32 main_passes_while_running = 0;

  i32 data_arrived = -1;  // a semaphore the main thread signals when a batch has come

  // A receive that blocks after every batch until more data has come, as the IOP's would.
  void StubReceive(i32 batch) {
    Stub(LinkReceive, [this, batch](i32, Ptr<void> to, i32 bytes, i32) {
      if (received > 0 && received % batch == 0) WaitSema(data_arrived);
      const Ptr<LinkPacket> packet = to.As<LinkPacket>();
      packet->state = 3;
      packet->kind = kLinkStream;
      packet->param = 1;
      packet->sent = received;
      packet->payload[0] = u8(received);
      ++received;
      return bytes;
    });
  }
};

TEST_F(LinkWorker, TheWorkerFillsTheRingTakesTheOldestItselfAndTheMainThreadStillRuns) {
  StubReceive(40);
  Run([&] {
    const Ptr<SemaphoreParameters> semaphore = New<SemaphoreParameters>();
    semaphore->max_count = 1;
    data_arrived = CreateSema(semaphore);
    MainThreadId = GetThreadId();
    ChangeThreadPriority(MainThreadId, kMainPriority);
    LinkState = kLinkStateConnected;
    EXPECT_EQ(LinkStartWorker(LinkReceiveWorker), 1);
    EXPECT_EQ(LinkThreadParam->priority, kWorkerPriority);
    EXPECT_EQ(LinkThreadParam->stack.Load().address, 0x4AFA80u);
    // The worker ran first, at its higher priority, until its receive waited. It filled the
    // ring, and made room before each further receive by taking the oldest packet itself: nine
    // taken, the last to make room for the receive that now waits.
    EXPECT_EQ(received, 40);
    EXPECT_EQ(RingCount, kPacketRingSlots - 1);
    EXPECT_EQ(ReceivedCount, 9);
    EXPECT_EQ(CommReceiveBuffer[8], 8);
    EXPECT_EQ(RingReadIndex, 9);
    while (received < 120) {
      LoopHead();
      ++main_passes_while_running;
      EXPECT_LE(RingCount, kPacketRingSlots);
      SignalSema(data_arrived);  // the worker, above us, receives the next batch at once
      EXPECT_EQ(received % 40, 0);
    }
    EXPECT_GT(main_passes_while_running, 0);
    EXPECT_EQ(ReceivedCount, 120 - (kPacketRingSlots - 1));
    for (i32 i = 0; i < ReceivedCount; ++i) EXPECT_EQ(CommReceiveBuffer[i], u8(i)) << i;
  });
}

class LinkTake : public GameTest {
 public:
  LinkTake() {
    Stub(FlushCache);
    Stub(ChangeThreadPriority, [this](i32 thread, i32 priority) {
      priorities.emplace_back(thread, priority);
      return 0;
    });
    MainThreadId = 7;
    CommSessionBlock->slot_bytes = 16;
    CommSessionBlock->frame_bytes = 32;
    CommSessionBlock->ring_address = CommFrameRing;
  }
  std::vector<std::pair<i32, i32>> priorities;

  static void Queue(i8 kind, i32 sent, i16 param = 0, u8 first = 0) {
    const Ptr<LinkPacket> packet = Ptr<void>(LinkPacketRing[RingWriteIndex]).As<LinkPacket>();
    packet->kind = kind;
    packet->state = 3;
    packet->sent = sent;
    packet->param = param;
    packet->payload[0] = first;
    RingWriteIndex = (RingWriteIndex + 1) & 31;
    RingCount = RingCount + 1;
  }
};

TEST_F(LinkTake, FramesMustFollowOneAnotherAndTheMainThreadIsRaisedWhileTheRingChanges) {
  NodeNumber = 0;
  Queue(kLinkFrame, 7, 0, 0x70);
  Queue(kLinkFrame, 9, 0, 0x90);
  Queue(kLinkFrame, 8, 0, 0x80);
  EXPECT_EQ(LinkTakePacket(nullptr), 1);
  EXPECT_EQ(LinkTakePacket(nullptr), -1);
  EXPECT_EQ(LinkTakePacket(nullptr), 1);
  EXPECT_EQ(CommSessionBlock->receive_index, 2);
  EXPECT_EQ(CommFrameRing[16], 0x70);  // node 0 writes the peer's slot 1
  EXPECT_EQ(CommFrameRing[32 + 16], 0x80);
  EXPECT_EQ(PeerSequence, 8);
  EXPECT_THAT(priorities, testing::Each(testing::AnyOf(std::pair{7, 98}, std::pair{7, 100})));
  EXPECT_EQ(priorities.size(), 6u);
}

TEST_F(LinkTake, StreamBytesSignalsAndConfirmValuesReachTheirWords) {
  Queue(kLinkStream, 1, 1, 0x33);
  Queue(kLinkStream, 2, 0);
  Queue(kLinkSignal, 3);
  Queue(kLinkConfirm, 4, i16(0x9C40 - 0x10000));
  for (i32 i = 0; i < 4; ++i) EXPECT_EQ(LinkTakePacket(nullptr), 1);
  EXPECT_EQ(ReceivedCount, 1);
  EXPECT_EQ(CommReceiveBuffer[0], 0x33);
  EXPECT_EQ(PeerSignalSeen, 1);
  EXPECT_EQ(PeerConfirmValue, -25536);
}

// Counts from the peer that would write outside the receive buffer or the frame window.
TEST_F(LinkTake, HostileCountsAndPositionsAreRefusedAndWriteNothing) {
  const Ptr<u8> beyond = CommReceiveBuffer + kQueueBytes;
  beyond[0] = 0x5A;
  ReceivedCount = kQueueBytes - 4;
  for (const i16 count : {i16(-1), i16(25), i16(5)}) {
    Queue(kLinkStream, 1, count);
    EXPECT_EQ(LinkTakePacket(nullptr), -1) << count;
  }
  EXPECT_EQ(ReceivedCount, kQueueBytes - 4);
  EXPECT_EQ(beyond[0], 0x5A);

  CommSessionBlock->receive_index = 64;  // past the link's window
  Queue(kLinkFrame, 1, 0, 0x11);
  EXPECT_EQ(LinkTakePacket(nullptr), -1);
  CommSessionBlock->receive_index = 0;
  CommSessionBlock->slot_bytes = 200;
  LastKind = 0;
  Queue(kLinkFrame, 1, 0, 0x11);
  EXPECT_EQ(LinkTakePacket(nullptr), -1);
  EXPECT_EQ(CommSessionBlock->receive_index, 0);
}

}  // namespace
}  // namespace lifted
