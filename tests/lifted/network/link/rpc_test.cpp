// The link library's calls to its IOP servers: the argument checks, the sizes that go each way,
// what a reply gives back, and the bounded waits for a busy record.

#include "lifted/network/link/routines.h"
#include "lifted/sdk/kernel/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Replaces sceSifCallRpc with a recorder, so each test sees which server a link call reached, in
// what mode and with what sizes. A test may set reply to fill the receive buffer before the call
// returns, as a server would, and the library then unpacks that buffer into the caller's memory.
// An empty calls list therefore proves that a request was refused before it left.
class LinkRpc : public GameTest {
 public:
  // Each call's server, mode, send size and receive size.
  using Call = std::tuple<u32, i32, i32, i32>;
  std::vector<Call> calls;
  std::function<void(Ptr<void>)> reply;
  i32 status = 0;

  LinkRpc() {
    Stub(FlushCache);
    Stub(SyncDataCacheRange);
    Stub(sceSifCallRpc, [this](Ptr<SifRpcClient>, u32 server, i32 mode, Ptr<void>, i32 send,
                               Ptr<void> receive, i32 receive_bytes, RpcEndFunction, Ptr<void>) {
      calls.emplace_back(server, mode, send, receive_bytes);
      if (reply) reply(receive);
      return status;
    });
  }
};

TEST_F(LinkRpc, CountsOutsideWhatARequestHoldsAreRefusedWithoutACall) {
  const Ptr<void> data = NewBytes(512);
  const Ptr<i32> sender_bytes = New<i32>();
  *sender_bytes = 16;
  // 492 is the largest count accepted, so 493 is the first one too many; the other two are
  // negative, down to the lowest 32-bit value.
  for (const i32 bytes : {493, -1, i32(0x80000000)}) {
    EXPECT_EQ(LinkSend(1, data, bytes, 0), -2007) << bytes;
    EXPECT_EQ(LinkSendAsync(1, data, bytes, 0), -2007) << bytes;
    EXPECT_EQ(LinkSendTo(1, data, bytes, 0, data.As<u8>(), 16), -2007) << bytes;
    EXPECT_EQ(LinkReceive(1, data, bytes, 0), -2007) << bytes;
    EXPECT_EQ(LinkReceiveFrom(1, data, bytes, 0, data, sender_bytes), -2007) << bytes;
  }
  for (const i32 bytes : {17, -1}) EXPECT_EQ(LinkConnectChannel(1, data, bytes), -2007);
  // This address must be exactly 16 bytes, while connecting takes anything from 0 to 16.
  for (const i32 bytes : {15, 17}) EXPECT_EQ(LinkSetChannelAddress(1, data, bytes), -2007);
  *sender_bytes = 12;
  // The count of 40 is fine here; the 12 bytes of room for the sender's address cause the refusal.
  EXPECT_EQ(LinkReceiveFrom(1, data, 40, 0, data, sender_bytes), -2007);
  EXPECT_TRUE(calls.empty());
}

TEST_F(LinkRpc, TheSizesRoundUpToSixteenBytes) {
  const Ptr<void> data = NewBytes(512);
  LinkSend(1, data, 492, 0);
  LinkSend(1, data, 0, 0);
  LinkSendTo(1, data, 40, 0, data.As<u8>(), 16);
  LinkReceive(1, data, 40, 0);
  LinkConnectChannel(1, data, 0);
  // The send size covers a fixed part plus the data, rounded up: 492 bytes go as 512, and none
  // still go as 16. A reply has its count in the first 4 bytes, so receiving 40 needs 44, rounded
  // to 48.
  EXPECT_THAT(calls, ElementsAre(Call{0x80000B8C, 0, 512, 16}, Call{0x80000B8C, 0, 16, 16},
                                 Call{0x80000B8D, 0, 64, 16}, Call{0x80000B8E, 0, 16, 48},
                                 Call{0x80000B8B, 0, 32, 16}));
}

TEST_F(LinkRpc, AReceivedCountBeyondTheRoomIsGivenBackWithoutACopy) {
  const Ptr<u8> into = NewBytes(64).As<u8>();
  into[0] = 0x77;
  i32 count = 100;
  reply = [&](Ptr<void> buffer) {
    buffer.As<i32>()[0] = count;
    buffer.As<u8>()[4] = 0x11;
  };
  // 100 is more than the 40 asked for, so the count is returned but the caller's buffer keeps its
  // 0x77.
  EXPECT_EQ(LinkReceive(1, into, 40, 0), 100);
  EXPECT_EQ(into[0], 0x77);
  count = 40;
  EXPECT_EQ(LinkReceive(1, into, 40, 0), 40);
  EXPECT_EQ(into[0], 0x11);
  // A negative count is an error code and passes through unchanged.
  count = -1026;
  EXPECT_EQ(LinkReceive(1, into, 40, 0), -1026);
}

TEST_F(LinkRpc, AReceiveFromCopiesTheSendersAddressOnlyForALengthOfOneToSixteen) {
  const Ptr<u8> into = NewBytes(64).As<u8>();
  const Ptr<u8> sender = NewBytes(16).As<u8>();
  const Ptr<i32> sender_bytes = New<i32>();
  i32 length = 0;
  reply = [&](Ptr<void> buffer) {
    buffer.As<i32>()[0] = length;
    buffer.As<u8>()[4] = 0xAD;
    // The count lies at byte 16 and the address starts at byte 4, so a 16-byte address runs over
    // it.
    buffer.As<i32>()[4] = 40;
  };
  for (const i32 asked : {0, 17}) {
    length = asked;
    *sender_bytes = 16;
    EXPECT_EQ(LinkReceiveFrom(1, into, 40, 0, sender, sender_bytes), 40);
    EXPECT_EQ(sender[0], 0);
    // The length is handed back even when it is out of range and no address was copied.
    EXPECT_EQ(*sender_bytes, asked);
  }
  length = 16;
  *sender_bytes = 16;
  EXPECT_EQ(LinkReceiveFrom(1, into, 40, 0, sender, sender_bytes), 40);
  EXPECT_EQ(sender[0], 0xAD);
  EXPECT_EQ(sender.As<i32>()[3], 40);  // the count overlaps the address's last word
}

TEST_F(LinkRpc, AnAsynchronousSendStopsAtARefusedStatusAndClearsItOtherwise) {
  const Ptr<void> data = NewBytes(40);
  // A negative status left by an earlier send blocks the next one, and stays set.
  LinkSendStatus = -5;
  EXPECT_EQ(LinkSendAsync(3, data, 40, 0), -5);
  EXPECT_EQ(LinkSendStatus, -5);
  EXPECT_TRUE(calls.empty());
  LinkSendStatus = 2;
  EXPECT_EQ(LinkSendAsync(3, data, 40, 0), 3);  // the handle: the reply has not come yet
  EXPECT_EQ(LinkSendStatus, 0);
  // Mode 1 makes the call asynchronous; the sizes are those of an ordinary send.
  EXPECT_THAT(calls, ElementsAre(Call{0x80000B8C, 1, 64, 16}));
}

TEST_F(LinkRpc, ABusyRecordIsWaitedForTenMillionAndTwoPolls) {
  const auto& polls = Stub(SifRpcBusy, [](Ptr<SifRpcClient>) { return 1; });
  // The wait ends with an error code of its own, and the request is never sent over the busy
  // record.
  EXPECT_EQ(LinkSend(1, NewBytes(4), 4, 0), -2999);
  EXPECT_EQ(polls.size(), 10000002u);
  EXPECT_TRUE(calls.empty());
  Stub(SifRpcBusy, [](Ptr<SifRpcClient>) { return 1; });
  // The same wait, but this call reports it as -1.
  EXPECT_EQ(LinkCallBC5(0), -1);
}

}  // namespace
}  // namespace lifted
