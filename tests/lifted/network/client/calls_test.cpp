// The network client's calls: what each request carries, the sizes that go each way, the result
// conventions, and the waits for the IOP, which end.

#include "lifted/library/format/routines.h"
#include "lifted/network/client/routines.h"
#include "lifted/sdk/kernel/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

class NetClient : public GameTest {
 public:
  // Each call's procedure, mode, send size and receive size.
  using Call = std::tuple<u32, i32, i32, i32>;
  std::vector<Call> calls;
  std::function<void(u32)> reply;  // fills the buffer as the module would
  // What the stubbed call itself returns, apart from the result word in the buffer. The reply runs
  // even when this is negative, so a wrapper that read the buffer before checking the call would
  // show up.
  i32 status = 0;

  NetClient() {
    Stub(FlushCache);
    Stub(sceSifCallRpc, [this](Ptr<SifRpcClient>, u32 procedure, i32 mode, Ptr<void>, i32 send,
                               Ptr<void>, i32 receive, RpcEndFunction, Ptr<void>) {
      calls.emplace_back(procedure, mode, send, receive);
      if (reply) reply(procedure);
      return status;
    });
  }
  static Ptr<SifRpcClient> Client() { return &NetClientRecord; }
};

// Four words go ahead of the data, so a send is 16 bytes plus the count, rounded up to 64: 48
// gives exactly 64, 49 gives 65 and so 128. Even a count of 0 sends one block. The last argument
// is both the RPC mode and word3.
TEST_F(NetClient, SendsAreRoundedToWholeBlocksAndTheirModeComesFromTheLastWord) {
  const Ptr<void> data = NewBytes(64);
  NetSend(Client(), data, 0, 0, 1, 1);
  NetSend(Client(), data, 48, 0, 1, 0);
  NetSend(Client(), data, 49, 0, 1, 2);
  NetSend(Client(), data, 4, 0, 1, -3);
  EXPECT_THAT(calls, ElementsAre(Call{0x68, 1, 64, 64}, Call{0x68, 0, 64, 64},
                                 Call{0x68, 0, 128, 64}, Call{0x68, -3, 64, 64}));
  EXPECT_EQ(NetRpcBuffer->word0, 4);
  EXPECT_EQ(NetRpcBuffer->word1, 0);
  EXPECT_EQ(NetRpcBuffer->word2, 1);
  EXPECT_EQ(NetRpcBuffer->word3, -3);
}

TEST_F(NetClient, ACountThatWouldPassTheBufferIsRefusedWithoutACall) {
  const Ptr<void> data = NewBytes(16);
  EXPECT_EQ(NetSend(Client(), data, kNetSendLimit + 1, 0, 1, 0), -1);
  EXPECT_EQ(NetSend(Client(), data, -1, 0, 1, 0), -1);
  EXPECT_EQ(NetReceive(Client(), data, kNetReceiveLimit + 1, 0, 0), -1);
  EXPECT_TRUE(calls.empty());
}

// The reported count is 0 here, yet bytes 0 and 0x1FF both arrive: the copy goes by the size asked
// for, so the caller's area must hold all of it. The receive size is that size plus a 64-byte
// block, 0x200 + 0x40 = 0x240.
TEST_F(NetClient, AReceiveCopiesAllThatWasAskedForAndGivesTheReportedCount) {
  reply = [](u32) {
    NetRpcBuffer->word0 = 0;
    NetRpcBuffer->reply[0] = 0x61;
    NetRpcBuffer->reply[0x1FF] = 0x62;
  };
  const Ptr<u8> into = NewBytes(0x200).As<u8>();
  EXPECT_EQ(NetReceive(Client(), into, 0x200, 0, 0), 0);
  EXPECT_THAT(calls, ElementsAre(Call{0x67, 0, 64, 0x240}));
  EXPECT_EQ(into[0], 0x61);
  EXPECT_EQ(into[0x1FF], 0x62);

  // NetReceive hands on the call's own error, while NetAvailable turns it into -1.
  status = -4;
  EXPECT_EQ(NetReceive(Client(), into, 16, 0, 0), -4);
  EXPECT_EQ(NetAvailable(Client()), -1);
}

// The buffer's word is 7 throughout, which separates calls that return it from 0x6A and 0x74,
// which return 0 on success. On failure only NetCall03 and NetCall6A keep the -5; the others give
// -1.
TEST_F(NetClient, TheResultConventionsOnSuccessAndFailure) {
  reply = [](u32) { NetRpcBuffer->word0 = 7; };
  EXPECT_EQ(NetCall03(Client(), 3, -1), 7);
  EXPECT_EQ(NetCall6A(Client()), 0);
  EXPECT_EQ(NetCall74(Client()), 0);
  EXPECT_EQ(NetCall12D(Client()), 7);
  EXPECT_EQ(NetCallC8(Client(), 2), 7);
  status = -5;
  EXPECT_EQ(NetCall03(Client(), 3, -1), -5);
  EXPECT_EQ(NetCall6A(Client()), -5);
  EXPECT_EQ(NetCall74(Client()), -1);
  EXPECT_EQ(NetCall12D(Client()), -1);
  EXPECT_EQ(NetCallC8(Client(), 2), -1);
  EXPECT_EQ(std::get<1>(calls[2]), 1);  // 0x74 goes without waiting
}

// The flag records that the RPC went through, not that the module agreed: a reply of -9 still sets
// it, a failed call does not.
TEST_F(NetClient, TheConnectionFlagIsSetOnlyWhenTheCallWasMade) {
  status = -2;
  EXPECT_EQ(NetCall65(Client(), 1, 28), -2);
  EXPECT_EQ(NetCall65Done, 0);
  status = 0;
  reply = [](u32) { NetRpcBuffer->word0 = -9; };
  EXPECT_EQ(NetCall65(Client(), 1, 28), -9);
  EXPECT_EQ(NetCall65Done, 1);
  EXPECT_EQ(NetCall66(Client(), 2, 27), -9);
  EXPECT_EQ(NetCall66Done, 1);
}

// The terminator counts towards the size: 16 + 47 + 1 is 64, one block, and one more letter makes
// 65, hence 128. A null name is sent as an empty text, which clears the letter the previous call
// left in payload[0].
TEST_F(NetClient, AConnectionRequestCarriesItsNameBehindFourWords) {
  NetCall75(Client(), 0, 5555, 5555, NewString(std::string(47, 'n')), -1);
  NetCall75(Client(), 0, 5556, 5556, NewString(std::string(48, 'n')), -1);
  NetCall75(Client(), 0, 1, 1, nullptr, 9);
  EXPECT_THAT(calls,
              ElementsAre(Call{0x75, 0, 64, 64}, Call{0x75, 0, 128, 64}, Call{0x75, 0, 64, 64}));
  EXPECT_EQ(NetRpcBuffer->word3, 9);
  EXPECT_EQ(NetRpcBuffer->payload[0], 0);
}

// The list's receive size is 16 words plus a 64-byte block, 128. A control block of 256 travels
// whole in both directions, 256 + 64 = 320. With a null block the size of 9 is ignored and both
// sides stay at 64.
TEST_F(NetClient, TheInterfaceRequestsMoveTheirBlocksBothWays) {
  reply = [](u32 procedure) {
    if (procedure == 0x08) {
      NetRpcBuffer->count = 2;
      NetRpcBuffer->reply.As<i32>()[0] = 11;
      NetRpcBuffer->reply.As<i32>()[1] = 12;
    } else {
      NetRpcBuffer->count = 5;
      NetRpcBuffer->block[0] = 'x';
    }
  };
  const Ptr<i32> list = New<i32>(16);
  EXPECT_EQ(NetInterfaceList(Client(), list, 16), 2);
  EXPECT_EQ(list[1], 12);
  const Ptr<u8> block = NewBytes(256).As<u8>();
  EXPECT_EQ(NetInterfaceControl(Client(), 11, 1, block, 256), 5);
  EXPECT_EQ(block[0], 'x');
  EXPECT_EQ(NetInterfaceControl(Client(), 11, 0, nullptr, 9), 5);
  EXPECT_THAT(calls,
              ElementsAre(Call{0x08, 0, 64, 128}, Call{0x09, 0, 320, 320}, Call{0x09, 0, 64, 64}));
}

// The module's count must lie between 0 and the list's size; another would copy past both.
TEST_F(NetClient, AnInterfaceCountOutsideTheListCopiesNothing) {
  // One word more than the size passed on, so that a copy of 17 entries would overwrite the marker
  // in the last.
  const Ptr<i32> list = New<i32>(17);
  list[16] = 0x5A5A;
  for (const i8 count : {i8(17), i8(-1), i8(127)}) {
    reply = [count](u32) { NetRpcBuffer->count = count; };
    EXPECT_EQ(NetInterfaceList(Client(), list, 16), -1) << i32(count);
  }
  EXPECT_EQ(list[16], 0x5A5A);
  EXPECT_EQ(list[0], 0);
}

TEST_F(NetClient, TheConfigurationCarriesItsWordsOutOfArgumentOrderAndEmptyTexts) {
  NetCallCA(Client(), 4, -1, Ptr<i32>(0x4C4180), -2);
  EXPECT_EQ(NetRpcBuffer->word0, 4);
  EXPECT_EQ(NetRpcBuffer->word1, 0x4C4180);
  EXPECT_EQ(NetRpcBuffer->word2, -2);
  EXPECT_EQ(NetRpcBuffer->word3, -1);
  // A leftover letter, to show that a null text is written as an empty one and not just skipped.
  NetRpcBuffer->config_text0[0] = 'q';
  NetCallD2(Client(), Ptr<void>(0x4C4240), nullptr, NewString("a"), nullptr, 0);
  EXPECT_EQ(NetRpcBuffer->config_text0[0], 0);
  EXPECT_EQ(NetRpcBuffer->config_text1[0], 'a');
  EXPECT_EQ(NetRpcBuffer->config_text2[0], 0);
  EXPECT_EQ(NetRpcBuffer->word1, 0x4C4240);
  EXPECT_EQ(std::get<2>(calls.back()), 0x440);
}

// The game waits on the IOP for ever; here the waits end.
TEST_F(NetClient, AClientThatStaysBusyFailsTheCallWithoutTouchingTheBuffer) {
  const auto& polls = Stub(SifRpcBusy, [](Ptr<SifRpcClient>) { return 1; });
  NetRpcBuffer->word0 = 0x77;
  EXPECT_EQ(NetSend(Client(), NewBytes(4), 4, 0, 1, 1), -1);
  EXPECT_EQ(polls.size(), 0x100000u);
  EXPECT_EQ(NetRpcBuffer->word0, 0x77);
  EXPECT_TRUE(calls.empty());
}

// Unlike DeviceRpcBind, this bind tries again after a failed call, printing once for each of its
// 256 tries. A non-zero server in the client record ends the loop, and success prints a message of
// its own, the 257th.
TEST_F(NetClient, ABindThatIsNeverAnsweredGivesUpAfterTheFailureMessage) {
  const auto& prints = Stub(PrintFormat, [](Ptr<char>, VarArgs) { return 0; });
  const auto& binds = Stub(sceSifBindRpc, [](Ptr<SifRpcClient>, u32, i32) { return -1; });
  EXPECT_EQ(NetBind(Client()), -1);
  EXPECT_EQ(binds.size(), 256u);
  EXPECT_EQ(prints.size(), 256u);

  Stub(sceSifBindRpc, [](Ptr<SifRpcClient> client, u32 server, i32) {
    EXPECT_EQ(server, kNetServer);
    client->server = 0x100;
    return 0;
  });
  EXPECT_EQ(NetBind(Client()), 0);
  EXPECT_EQ(prints.size(), 257u);
  EXPECT_EQ(std::get<0>(prints.back()).address, 0x4D5230u);
}

}  // namespace
}  // namespace lifted
