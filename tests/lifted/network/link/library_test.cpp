// Opening and closing the link library, and the binding of its servers.

#include "lifted/network/link/routines.h"
#include "lifted/sdk/kernel/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Checks the link library from two levels. The binding tests stub the SIF calls and let
// LinkBindServers walk its table of servers; the LinkLibrary tests stub LinkBindServers and the
// thread calls, so that LinkOpen and LinkClose run alone. A close needs an earlier open, and a
// second open without a close is refused.
TEST_F(GameTest, TheServersAreBoundInTableOrderAndThenStarted) {
  std::vector<u32> bound;
  Stub(sceSifBindRpc, [&](Ptr<SifRpcClient> client, u32 server, i32) {
    bound.push_back(server);
    // The binding waits for this word to be set, not just for a return of 0. Left unset, the
    // server counts as not there yet and is tried again.
    client->server = 1;
    return 0;
  });
  const auto& bc8 = Stub(LinkCallBC8, [] { return 0; });
  std::vector<u32> called;
  Stub(sceSifCallRpc, [&](Ptr<SifRpcClient>, u32 server, i32, Ptr<void>, i32, Ptr<void> reply, i32,
                          RpcEndFunction, Ptr<void>) {
    called.push_back(server);
    // The first word of the reply becomes the result of LinkBindServers.
    reply.As<i32>()[0] = 5;
    return 0;
  });
  EXPECT_EQ(LinkBindServers(3, 40), 5);
  ASSERT_EQ(bound.size(), 18u);
  EXPECT_EQ(bound[0], 0x80000B84u);
  EXPECT_EQ(bound[13], 0x80000BC5u);
  EXPECT_EQ(bound[14], 0x80000BC6u);  // record 14 is skipped
  EXPECT_EQ(bc8.size(), 1u);
  EXPECT_THAT(called, ElementsAre(0x80000B84u));
}

// The game would wait for ever for a server that never comes.
TEST_F(GameTest, AServerThatNeverAppearsGivesUpTheBinding) {
  const auto& binds = Stub(sceSifBindRpc);
  // The plain stub never sets the client's server word, so the tries run out at 256.
  EXPECT_EQ(LinkBindServers(3, 40), -1);
  EXPECT_EQ(binds.size(), 256u);
}

class LinkLibrary : public GameTest {
 public:
  LinkLibrary() {
    StubPending();
    Stub(LinkClockInstall, [] { return 1; });
    Stub(LinkClockRemove, [] { return 1; });
    Stub(LinkBindServers, [](i32, i32) { return 0; });
    // The id byte 0x11 comes first in memory, so after the byte swap it is the top byte,
    // 0x11000000.
    Stub(LinkCallBC0, [](Ptr<u8> id) {
      id[0] = 0x11;
      return 0;
    });
    // Handles count up from 4, which shows the order of opening: the listening channel gets 4 and
    // the peer channel 5.
    Stub(LinkOpenChannel, [this](i32, i32, i32) { return next_handle++; });
    Stub(LinkSetChannelAddress, [](i32, Ptr<void>, i32) { return 0; });
    Stub(LinkConnectChannel, [](i32, Ptr<void>, i32) { return 0; });
    Stub(LinkQueryNode, [] { return 0x41; });
    Stub(GetThreadId, [] { return 1; });
    Stub(ChangeThreadPriority, [this](i32 thread, i32 priority) {
      priorities.emplace_back(thread, priority);
      return 0;
    });
    Stub(CreateThread, [](Ptr<ThreadParameters>) { return 2; });
    Stub(StartThread, [](i32, Ptr<void>) { return 2; });
    Stub(LinkCallB85, [] { return 0; });
    Stub(LinkCallBC7, [] { return 0; });
    Stub(LinkCallBC9, [] { return 0; });
  }
  i32 next_handle = 4;
  std::vector<std::pair<i32, i32>> priorities;
};

TEST_F(LinkLibrary, OpeningSetsTheLibraryUpListeningWithItsNodeAndOnlyOnce) {
  // Leftover values, to show that opening resets them.
  LinkState = 3;
  RingCount = 5;
  EXPECT_EQ(LinkOpen(0), 1);
  EXPECT_EQ(LinkIsOpen(), 1);
  EXPECT_EQ(LinkState, kLinkStateNotConnected);
  EXPECT_EQ(RingCount, 0);
  EXPECT_EQ(NodeNumber, 1);
  EXPECT_EQ(OwnIdSwapped[0], 0x11000000u);
  EXPECT_EQ(ListenHandle, 4);
  EXPECT_EQ(PeerHandle, 5);
  EXPECT_EQ(WorkerThreadId, 2);
  EXPECT_EQ(PeerAddress[1], 60);
  EXPECT_EQ(LinkThreadParam->priority, kWorkerPriority);
  // A lower number runs first on this kernel, so the worker at 99 goes ahead of the main thread at
  // 100.
  EXPECT_THAT(priorities, ElementsAre(std::pair{1, 100}, std::pair{2, 99}));
  EXPECT_EQ(LinkOpen(0), -1);
}

TEST_F(LinkLibrary, ClosingEndsTheWorkerOrGivesUpAfterSevenAttempts) {
  EXPECT_EQ(LinkClose(), -1);  // not open
  LinkOpen(0);
  // Opening has recorded its own priority changes; only those of the close are wanted below.
  priorities.clear();
  // Success means getting the thread's own id back, so 0 counts as a failed attempt.
  const auto& terminates = Stub(TerminateThread, [](i32) { return 0; });
  EXPECT_EQ(LinkClose(), -1);
  EXPECT_EQ(terminates.size(), 7u);
  EXPECT_THAT(priorities, ElementsAre(std::pair{1, 98}, std::pair{1, 1}));

  LinkOpen(0);
  Stub(TerminateThread, [](i32 thread) { return thread; });
  const auto& deletes = Stub(DeleteThread, [](i32 thread) { return thread; });
  // Stubbed afresh so that the count covers the close alone.
  const auto& b85 = Stub(LinkCallB85, [] { return 0; });
  EXPECT_EQ(LinkClose(), 1);
  EXPECT_EQ(deletes.size(), 1u);
  EXPECT_EQ(b85.size(), 1u);
  EXPECT_EQ(LinkIsOpen(), 0);
}

}  // namespace
}  // namespace lifted
