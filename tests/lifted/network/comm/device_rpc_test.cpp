// The device clients: what each call sends, where its reply goes, and the waits for the IOP.

#include "lifted/library/support/routines.h"
#include "lifted/network/comm/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Exercises binding, polling, calling and closing on the records in DeviceRpcClients, with the SIF
// routines stubbed where a test needs it. StubCalls notes every argument of a call and checks that
// no end function or parameter is passed; CallReturnAddresses then tells which place in the
// routines made it. The calls go out with kRpcNoWait, so their result speaks only for the issuing
// of the call, and DeviceRpcWait is how a caller learns that a record is idle again.
class DeviceRpc : public GameTest {
 public:
  static Ptr<SifRpcClient> Client(i32 n) { return &DeviceRpcClients[n]; }

  // Each call's client, procedure, mode, send, send size, receive and receive size.
  using Call = std::tuple<u32, u32, i32, u32, i32, u32, i32>;
  std::vector<Call> calls;

  // The stub log holds calls to other routines too, so it is filtered by the entry address of
  // sceSifCallRpc. The order of the calls is kept.
  std::vector<u32> CallReturnAddresses() const {
    std::vector<u32> addresses;
    for (const StubCall& call : stub_calls()) {
      if (call.pc == sceSifCallRpc.pc) addresses.push_back(call.return_address);
    }
    return addresses;
  }

  // The call is noted before result is asked, so calls includes the ones that fail. Without a
  // result function every call succeeds with 0.
  void StubCalls(std::function<i32(Ptr<SifRpcClient>, u32)> result = nullptr) {
    Stub(sceSifCallRpc,
         [=, this](Ptr<SifRpcClient> client, u32 procedure, i32 mode, Ptr<void> send, i32 send_size,
                   Ptr<void> receive, i32 receive_size, RpcEndFunction end, Ptr<void> parameter) {
           EXPECT_EQ(end.pc, 0u);
           EXPECT_EQ(parameter.address, 0u);
           calls.emplace_back(client.address, procedure, mode, send.address, send_size,
                              receive.address, receive_size);
           return result ? result(client, procedure) : 0;
         });
  }
};

TEST_F(DeviceRpc, BindingRetriesUntilTheServerAnswersAndStopsAtAFailedCall) {
  DeviceRpcServerIds[1] = 0x8000'0123;
  i32 answers = 0;
  // A return of 0 means only that the bind was issued; the server field tells whether it was
  // answered. The first two tries leave it at 0 and are repeated, the third fills it and ends the
  // loop.
  const auto& binds = Stub(sceSifBindRpc, [&](Ptr<SifRpcClient> client, u32, i32) {
    if (++answers == 3) client->server = 0x1234;
    return 0;
  });
  EXPECT_EQ(DeviceRpcBind(1), 0);
  EXPECT_THAT(binds, ElementsAre(FieldsAre(Client(1), 0x8000'0123u, kRpcWait),
                                 FieldsAre(Client(1), 0x8000'0123u, kRpcWait),
                                 FieldsAre(Client(1), 0x8000'0123u, kRpcWait)));
  EXPECT_EQ(stub_calls().back().return_address, 0x2B6EB8u);

  // The error is not handed on: -5 comes back as -1.
  Stub(sceSifBindRpc, [](Ptr<SifRpcClient>, u32, i32) { return -5; });
  EXPECT_EQ(DeviceRpcBind(0), -1);
}

// The game would go on binding for ever.
TEST_F(DeviceRpc, ABindThatIsNeverAnsweredGivesUp) {
  const auto& binds = Stub(sceSifBindRpc);
  EXPECT_EQ(DeviceRpcBind(0), -1);
  EXPECT_EQ(binds.size(), 256u);
}

TEST_F(DeviceRpc, TheWaitPollsUntilIdleAndThePollAsksOnce) {
  i32 busy_polls = 2;
  // Counts down from 2: the first two polls say busy, the third idle, which makes the three polls
  // expected below.
  const auto& polls = Stub(SifRpcBusy, [&](Ptr<SifRpcClient>) { return busy_polls-- > 0 ? 1 : 0; });
  EXPECT_EQ(DeviceRpcWait(kDeviceRpcWaitIdle, 1), 0);
  EXPECT_THAT(polls, ElementsAre(FieldsAre(Client(1)), FieldsAre(Client(1)), FieldsAre(Client(1))));
  EXPECT_EQ(stub_calls().back().return_address, 0x2B7088u);

  ForgetStubCalls();
  Stub(SifRpcBusy, [](Ptr<SifRpcClient>) { return 1; });
  EXPECT_EQ(DeviceRpcWait(kDeviceRpcPoll, 0), 1);
  ASSERT_EQ(stub_calls().size(), 1u);
  EXPECT_EQ(stub_calls()[0].return_address, 0x2B70B0u);

  // A mode other than the two known ones gives 1 without a poll, the same value as busy.
  ForgetStubCalls();
  EXPECT_EQ(DeviceRpcWait(2, 0), 1);
  EXPECT_EQ(DeviceRpcWait(-1, 0), 1);
  EXPECT_TRUE(stub_calls().empty());
}

TEST_F(DeviceRpc, APollOfAClearedRecordFindsItIdle) {
  // The kit's own busy test, on a record of zeros.
  EXPECT_EQ(DeviceRpcWait(kDeviceRpcPoll, 2), 0);
}

// The game would wait for ever for a reply that never comes.
TEST_F(DeviceRpc, AWaitForAReplyThatNeverComesGivesUpStillBusy) {
  const auto& polls = Stub(SifRpcBusy, [](Ptr<SifRpcClient>) { return 1; });
  EXPECT_EQ(DeviceRpcWait(kDeviceRpcWaitIdle, 0), 1);
  EXPECT_EQ(polls.size(), 0x100000u);
}

TEST_F(DeviceRpc, TheCallsSendTheirWordsAndHaveTheRepliesWrittenToTheCallersArea) {
  StubCalls();
  // Marks the two words the probe does not set. They keep their values, although all 16 bytes of
  // the request are sent.
  for (const u32 word : {2u, 3u}) DeviceRpcRequest0[word] = 0xAA00 + word;
  const Ptr<void> probe_reply = NewBytes(64);
  const Ptr<void> read_reply = NewBytes(64);

  EXPECT_EQ(DeviceRpcProbe(1, 0, probe_reply), 0);
  EXPECT_EQ(DeviceRpcRequest0[0], 1u);
  EXPECT_EQ(DeviceRpcRequest0[1], 0u);
  EXPECT_EQ(DeviceRpcRequest0[2], 0xAA02u);
  EXPECT_EQ(DeviceRpcRequest0[3], 0xAA03u);

  // The write and the read share client 1 and DeviceRpcRequest1, while the probe has client 0 and
  // a request of its own. The read sets only word 0, so the write's -6 goes out again in word 1.
  EXPECT_EQ(DeviceRpcWrite(5, -6), 0);
  EXPECT_EQ(DeviceRpcRequest1[0], 5u);
  EXPECT_EQ(DeviceRpcRequest1[1], u32(-6));
  EXPECT_EQ(DeviceRpcRead(9, read_reply), 0);
  EXPECT_EQ(DeviceRpcRequest1[0], 9u);
  EXPECT_EQ(DeviceRpcRequest1[1], u32(-6));  // as the write left it

  const u32 request0 = Ptr<void>(&DeviceRpcRequest0[0]).address;
  const u32 request1 = Ptr<void>(&DeviceRpcRequest1[0]).address;
  EXPECT_THAT(
      calls,
      ElementsAre(Call{Client(0).address, 1, kRpcNoWait, request0, 16, probe_reply.address, 64},
                  Call{Client(1).address, 2, kRpcNoWait, request1, 16, 0, 0},
                  Call{Client(1).address, 1, kRpcNoWait, request1, 16, read_reply.address, 64}));
  EXPECT_THAT(CallReturnAddresses(), ElementsAre(0x2B6F38u, 0x2B7150u, 0x2B7104u));
}

// In contrast to the bind, these three return the call's error as it is.
TEST_F(DeviceRpc, ACallsFailureIsGivenBackUnchanged) {
  StubCalls([](Ptr<SifRpcClient>, u32) { return -3; });
  EXPECT_EQ(DeviceRpcProbe(0, 0, NewBytes(64)), -3);
  EXPECT_EQ(DeviceRpcRead(0, NewBytes(64)), -3);
  EXPECT_EQ(DeviceRpcWrite(0, 0), -3);
}

// Records 1 and 2 get a call only if their server is set, whereas record 0 gets one even with its
// server at 0. In the first half just that one call is made, yet in_flight is cleared in all three
// records. In the second half the order is 1, 2, 0, with procedure 4 for record 1 and 2 for the
// others.
TEST_F(DeviceRpc, CloseEndsTheBoundRecordsAndRecordZeroThenClearsAllThree) {
  StubCalls();
  for (const i32 n : {0, 1, 2}) Client(n)->in_flight = 0x11;
  EXPECT_EQ(DeviceRpcClose(), 0);
  EXPECT_THAT(calls, ElementsAre(Call{Client(0).address, 2, kRpcNoWait, 0, 0, 0, 0}));
  EXPECT_THAT(CallReturnAddresses(), ElementsAre(0x2B6FFCu));
  for (const i32 n : {0, 1, 2}) EXPECT_EQ(Client(n)->in_flight, 0u) << n;

  calls.clear();
  ForgetStubCalls();
  for (const i32 n : {1, 2}) Client(n)->server = 0x100 + u32(n);
  EXPECT_EQ(DeviceRpcClose(), 0);
  EXPECT_THAT(calls, ElementsAre(Call{Client(1).address, 4, kRpcNoWait, 0, 0, 0, 0},
                                 Call{Client(2).address, 2, kRpcNoWait, 0, 0, 0, 0},
                                 Call{Client(0).address, 2, kRpcNoWait, 0, 0, 0, 0}));
  EXPECT_THAT(CallReturnAddresses(), ElementsAre(0x2B6F8Cu, 0x2B6FC8u, 0x2B6FFCu));
  for (const i32 n : {1, 2}) EXPECT_EQ(Client(n)->server, 0u) << n;
}

// Record 1's call succeeds and record 2's fails, so record 0 is never reached. Clearing comes
// after all the calls: record 1 keeps its server too, and a later close would call it again.
TEST_F(DeviceRpc, CloseStopsAtTheFirstFailedCallAndLeavesTheRecords) {
  StubCalls([](Ptr<SifRpcClient> client, u32) { return client == Client(2) ? -7 : 0; });
  for (const i32 n : {1, 2}) Client(n)->server = 0x100 + u32(n);
  EXPECT_EQ(DeviceRpcClose(), -7);
  EXPECT_EQ(calls.size(), 2u);
  for (const i32 n : {1, 2}) EXPECT_EQ(Client(n)->server, 0x100 + u32(n)) << n;
}

}  // namespace
}  // namespace lifted
