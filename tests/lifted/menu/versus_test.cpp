// The versus check and the peer identity exchange, against a peer that stubs play.
#include <string>
#include <tuple>
#include <vector>

#include "lifted/flow/boot/main_data.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/modes/routines.h"
#include "lifted/menu/shared_dialogs/routines.h"
#include "lifted/network/comm/routines.h"
#include "lifted/network/link/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/records/profile.h"
#include "lifted/render/textures/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

const Ptr<char> kMessageText(0x1CD6840);
// The table from which the window's text is filled, one line every 80 bytes.
const Ptr<char> kMessageLines(0x496470);

// The common stage for the check, the identity exchange and the set-up: a stubbed link, message
// lines that carry their own number, and menu frames that are counted. Only the MenuFrameNoInput
// stub raises frames, so the counts in the tests measure how long a routine waited.
class VersusSequences : public GameTest {
 protected:
  VersusSequences() {
    PlantString(Ptr<char>(0x4CE7F0), "receive-text-0123");    // 17 + NUL... 19 copied
    PlantString(Ptr<char>(0x4CE808), "check-text-AAAAA");     // 16 + NUL = 17
    PlantString(Ptr<char>(0x4CE820), "check-text-BBBBBBBB");  // 19 + NUL = 20
    PlantString(Ptr<char>(0x4D9968), "GV2ID");
    for (i32 line = 0; line < 8; ++line) {
      PlantString(kMessageLines + 80 * line, "line " + std::to_string(line));
    }
    StubPending();
    // The part images and textures that the set-up uploads (the menu's graphics module).
    Stub(Fn<i32(i32, i32, i32)>(0x219E58)), Stub(Fn<i32(Ptr<void>, u32, u32, i32, i32)>(0x219978));
    Stub(CommClockStart), Stub(CommClockStop), Stub(CommUpdate), Stub(CommFlushPending);
    Stub(CommClose), Stub(CreateMessageWindow), Stub(DestroyMessageWindow);
    Stub(MenuFrameNoInput, [this] {
      ++frames;
      // Keeps the message shown in that frame, so a test can ask which line was up at a given time
      // and which came last.
      lines_by_frame.push_back(HostString(kMessageText));
    });
    Stub(MenuReadInput, [this] {
      // The cancel is 0x4000. Otherwise another button, 0x2000, is reported as pressed, so a
      // routine that reacted to just any press would end too early.
      const bool cancel = cancel_now || (cancel_from_frame >= 0 && frames >= cancel_from_frame);
      MenuInputBlock[0]->pressed = cancel ? 0x4000 : 0x2000;
    });
  }

  // The peer answers on poll number `after`, with `text`, or fails there with `failure`.
  void PlayExchange(i32 after, const std::string& text, i32 failure = 0) {
    Stub(CommExchangeBegin, [this](Ptr<void> send, Ptr<void> receive, i32 bytes) {
      sent = HostString(send.As<char>());
      receive_at = receive;
      EXPECT_EQ(bytes, 128);
      return 1;
    });
    Stub(CommExchangePoll, [=, this](i32) {
      // With after = 3, polls 1 and 2 answer 0 and the third delivers, which makes two frames of
      // waiting.
      if (++polls < after) return 0;
      if (failure != 0) return failure;
      // receive_at is null when no exchange was begun, as in mode 2; the poll then reports success
      // without writing a text.
      if (receive_at) PlantString(receive_at.As<char>(), text);
      return 1;
    });
  }

  i32 frames = 0, polls = 0;
  bool cancel_now = false;
  i32 cancel_from_frame = -1;  // the cancel button is held from this menu frame on
  std::string sent;
  Ptr<void> receive_at = nullptr;
  std::vector<std::string> lines_by_frame;
};

TEST_F(VersusSequences, TheCheckSucceedsOnlyWhenThePeerSendsTheFirstText) {
  // 1 rather than 0, so that finding it in GameModeFlags and in CurrentPlayer proves it was copied
  // there.
  VersusLocalPlayer = 1;
  PlayExchange(3, "check-text-AAAAA");
  EXPECT_EQ(RunCommSessionCheck(0, 0), 0);
  EXPECT_EQ(sent, "check-text-AAAAA");
  EXPECT_EQ(frames, 2);
  EXPECT_EQ(GameModeFlags->local_player, 1);
  EXPECT_EQ(CurrentPlayer, 1);
  EXPECT_THAT(StubCallNames(), testing::Not(testing::Contains("CommClose")));
  EXPECT_THAT(StubCallNames(), testing::Contains("DestroyMessageWindow"));
  EXPECT_EQ(MenuResult, 0);

  // Mode 1 sends the second text, and shows line 3 for 240 frames on success.
  frames = polls = 0;
  // The answer comes on the first poll, so all 240 frames belong to the closing line. Both modes
  // wait for the first text, though they send different ones.
  PlayExchange(1, "check-text-AAAAA");
  EXPECT_EQ(RunCommSessionCheck(1, 0), 0);
  EXPECT_EQ(sent, "check-text-BBBBBBBB");
  EXPECT_EQ(frames, 240);
}

TEST_F(VersusSequences, EachFailureShowsItsLineClosesTheSessionAndLeavesItsMark) {
  struct Case {
    i32 after, failure;
    std::string text;
    bool cancel;
    i32 result, mark;
    std::string line;
    i32 frames;
  };
  // The frames are those spent waiting plus 240 for the line: an unanswered exchange gives up
  // after 7200, an error on poll 4 costs 3, a cancel 0 and a wrong text on poll 2 costs 1. That
  // text differs in its last letter alone, so a comparison that stopped early would let it pass.
  for (const Case& c : {Case{100000, 0, "", false, 1, 13, "line 5", 7200 + 240},
                        Case{4, -1, "", false, 4, 3, "line 2", 3 + 240},
                        Case{100000, 0, "", true, 5, 3, "line 3", 240},
                        Case{2, 0, "check-text-AAAAB", false, 4, 13, "line 6", 1 + 240}}) {
    frames = polls = 0;
    lines_by_frame.clear();
    MenuResult = 0;
    cancel_now = c.cancel;
    PlayExchange(c.after, c.text, c.failure);
    ForgetStubCalls();
    EXPECT_EQ(RunCommSessionCheck(0, 0), c.result) << c.line;
    EXPECT_EQ(MenuResult, c.mark) << c.line;
    EXPECT_EQ(frames, c.frames) << c.line;
    EXPECT_EQ(lines_by_frame.back(), c.line);
    EXPECT_EQ(MenuInputPhase, 0);
    const std::vector<std::string> names = StubCallNames();
    // Only the end of the call list is fixed: the window goes first, then the pending data and the
    // clock, and the session itself last.
    EXPECT_EQ(std::vector<std::string>(names.end() - 4, names.end()),
              (std::vector<std::string>{"DestroyMessageWindow", "CommFlushPending", "CommClockStop",
                                        "CommClose"}))
        << c.line;
  }
}

TEST_F(VersusSequences, KeepingTheWindowTurnsOffTheCancelButton) {
  // The cancel is held throughout, yet the wait runs its four frames to poll 5: the 1 passed as
  // second argument switches the cancel off as well as keeping the window.
  cancel_now = true;
  PlayExchange(5, "check-text-AAAAA");
  // Mode 2 starts no exchange but polls all the same; the buffer then holds no first text.
  EXPECT_EQ(RunCommSessionCheck(2, 1), 4);
  EXPECT_EQ(sent, "");
  EXPECT_EQ(frames, 4 + 240);
  EXPECT_EQ(MenuResult, 13);
  EXPECT_THAT(StubCallNames(), testing::Not(testing::Contains("DestroyMessageWindow")));
}

class PeerIdentity : public VersusSequences {
 protected:
  // The peer's identity arrives once ours has gone, after `late` passes; then its role word.
  void PlayPeer(const std::string& identity, i32 peer_role, i32 late = 0) {
    Stub(CommSend, [this](Ptr<void> data, i32 bytes) {
      // Role words are 4 bytes long and are logged as numbers; the identity is logged as text, cut
      // to the length that was sent.
      sends.push_back(bytes == 4 ? std::to_string(data.As<i32>()[0].Load())
                                 : std::string(HostString(data.As<char>()), 0, bytes));
      return bytes;
    });
    Stub(CommPendingSendCount, [] { return 0; });
    Stub(CommReceivedCount, [=, this] {
      ++asked;
      // While only our identity has gone, the count stays 0 for the first 2 * late questions, two
      // for a pass, so late = 2 gives four empty answers. Once the role is sent, 4 bytes are ready
      // at once.
      if (sends.size() == 1) return asked > 2 * late ? static_cast<i32>(identity.size()) : 0;
      return 4;
    });
    Stub(CommReceive, [=](Ptr<void> to, i32 bytes) {
      if (bytes == 4) {
        to.As<i32>()[0] = peer_role;
      } else {
        // at() throws if the routine asks for more bytes than the identity has.
        for (i32 i = 0; i < bytes; ++i) to.As<char>()[i] = identity.at(i);
      }
      return bytes;
    });
    Stub(LinkGetNodeId, [] { return 1; });
  }

  std::vector<std::string> sends;
  i32 asked = 0;
};

TEST_F(PeerIdentity, TheDirectModeTakesTheNodeNumberAndTouchesNoSession) {
  // The other mode's cases end in 0 or 1, so a 5 in the role flag can only be the node number
  // itself.
  Stub(LinkGetNodeId, [] { return 5; });
  EXPECT_EQ(ExchangePeerIdentity(1), 0);
  EXPECT_EQ(VersusRoleFlag, 5);
  EXPECT_THAT(StubCallNames(), ElementsAre("LinkGetNodeId"));
}

TEST_F(PeerIdentity, TheRolesComeFromWhoseIdentityArrivedFirstAndTiesFromTheNode) {
  struct Case {
    i32 late, peer_role, role;
  };
  // Arrived at once: ours stays 1; a peer that is 1 too is a tie, settled as 1 - node = 0.
  // Arrived late: ours went first, so 0; the peer's 1 differs and nothing changes.
  for (const Case& c :
       {Case{0, 1, 0}, Case{0, 0, 1}, Case{2, 1, 0}, Case{2, 0, 0}, Case{0, 7, 1}}) {
    // The received-count stub goes by the number of sends, so an entry left from the case before
    // would make it skip the identity.
    sends.clear();
    asked = 0;
    PlayPeer("GV2ID", c.peer_role, c.late);
    EXPECT_EQ(ExchangePeerIdentity(0), 0);
    EXPECT_EQ(VersusRoleFlag, c.role) << c.late << " " << c.peer_role;
    EXPECT_EQ(sends.at(0), "GV2ID");
  }
}

TEST_F(PeerIdentity, AnotherProgramOrTheCancelEndsTheExchange) {
  // One letter off, in the last place, is enough to turn the peer away.
  PlayPeer("GV2IX", 1);
  EXPECT_EQ(ExchangePeerIdentity(0), 1);
  EXPECT_EQ(sends.size(), 1u);  // the role is not sent

  sends.clear();
  PlayPeer("GV2ID", 1, 1000000);
  cancel_now = true;
  EXPECT_EQ(ExchangePeerIdentity(0), 1);
  EXPECT_EQ(MenuInputPhase, 0);
}

// Neither wait gives up by itself: a silent peer is waited for until the player cancels or the
// session fails, long past the check's two minutes of frames.
TEST_F(PeerIdentity, ASilentPeerIsWaitedForUntilTheCancelOrAFailedSession) {
  context.budget = 100000000;
  // Longer than the 7200 frames after which the check gives up, so a limit of that kind in either
  // wait would show.
  constexpr i32 kLongWait = 9000;
  struct Case {
    const char* what;
    bool role_is_silent;  // the identity came, the role word does not
    bool session_fails;   // instead of the cancel
  };
  for (const Case& c :
       {Case{"identity, cancel", false, false}, Case{"role, cancel", true, false},
        Case{"identity, session", false, true}, Case{"role, session", true, true}}) {
    sends.clear();
    asked = 0;
    frames = 0;
    // The stub doubles this to 1 << 29, which still fits in i32 and is far beyond what 9000 passes
    // ask for.
    PlayPeer("GV2ID", 1, c.role_is_silent ? 0 : 1 << 28);
    if (c.role_is_silent) {
      // Five bytes are the whole identity. After our role is sent the count stays 0, so the second
      // wait is the one that never ends by itself.
      Stub(CommReceivedCount, [this] { return sends.size() == 1 ? 5 : 0; });
    }
    if (c.session_fails) {
      cancel_from_frame = -1;
      // The link fails at the frame where the cancel comes in the other cases, so both endings are
      // held to the same count.
      Stub(CommUpdate, [this] { return frames >= kLongWait ? -1 : 0; });
    } else {
      cancel_from_frame = kLongWait;
      Stub(CommUpdate);
    }
    EXPECT_EQ(ExchangePeerIdentity(0), 1) << c.what;
    EXPECT_EQ(frames, kLongWait) << c.what;
    // One send means that the wait was for the identity, two that our role had already gone out.
    EXPECT_EQ(sends.size(), c.role_is_silent ? 2u : 1u) << c.what;
  }
}

// Plays the set-up against a willing peer: in step at once, the same check text, then a data
// block. The fields below let a test break one of these stages at a time.
class VersusSetup : public VersusSequences {
 protected:
  VersusSetup() {
    PlantString(Ptr<char>(0x4CE7E0), "setup-check-A");  // 13 + NUL
    Stub(LoadHudTextures), Stub(sceGsSyncPath), Stub(PrepareCommHudImages);
    Stub(CommSynchronize, [this](i32, i32) { return ++syncs >= in_step_after ? 1 : 0; });
    Stub(ExchangePeerIdentity, [this](i32) { return identity_fails ? 1 : 0; });
    Stub(CommExchangeBegin, [this](Ptr<void> send, Ptr<void> receive, i32 bytes) {
      exchanges.push_back({send, receive, bytes});
      polls = 0;
      return 1;
    });
    Stub(CommExchangePoll, [this](i32) {
      // The number of exchanges begun tells what is being asked for: the first carries the check
      // text, the second the data. An answer comes on the second poll.
      const auto& [send, receive, bytes] = exchanges.back();
      if (exchanges.size() == 2 && data_never_comes) return 0;
      if (++polls < 2) return 0;
      if (exchanges.size() == 1) {
        PlantString(receive.As<char>(), peer_check);
      } else {
        MoveBlock(receive, peer_block, bytes);
      }
      return 1;
    });
    for (i32 i = 0; i < 0x5C30; ++i) peer_block.As<u8>()[i] = static_cast<u8>(i * 7);
    // Small known numbers laid over the pattern at the start of the machine, so that the
    // conversion into the class file row can be followed.
    for (i32 i = 0; i < 14; ++i) peer_block.As<i16>(0x320)[i] = static_cast<i16>(i);  // parts
  }

  i32 syncs = 0, in_step_after = 1;
  bool identity_fails = false, data_never_comes = false;
  std::string peer_check = "setup-check-A";
  std::vector<std::tuple<Ptr<void>, Ptr<void>, i32>> exchanges;
  const Ptr<void> peer_block = NewBytes(0x5C30);
};

TEST_F(VersusSetup, ThePeersBlockGoesToTheOtherPlayersRecordsAndTheMatchIsLoaded) {
  // This side is player 0, so the peer's data belong in the records of index 1.
  VersusLocalPlayer = 0;
  PlayerProfiles[0]->credits = 1234;
  Assemblies[0]->battle_timer = 99;
  PlayerData[1]->class_file_row = 2;
  PlayerData[1]->class_file_rows[2][14] = 77;
  VersusRoleFlag = 0;
  EXPECT_EQ(RunCommSessionSetup(0), 0);
  ASSERT_EQ(exchanges.size(), 2u);
  EXPECT_EQ(std::get<2>(exchanges[0]), 128);
  EXPECT_EQ(std::get<2>(exchanges[1]), 0x5C30);
  const Ptr<u8> sent = std::get<0>(exchanges[1]).As<u8>();
  EXPECT_EQ(sent.As<i32>()[0], 1234);            // the profile
  EXPECT_EQ(sent.As<i32>(0x320 + 0x68)[0], 99);  // the machine
  EXPECT_EQ(HostBytes(PlayerProfiles[1], 16), HostBytes(peer_block, 16));
  EXPECT_EQ(HostBytes(Assemblies[1], 0x1290), HostBytes(peer_block.As<void>(0x320), 0x1290));
  // The last part starts at 0x1810 and is 0x4420 long, which ends the block at 0x5C30. The 0x90
  // bytes just before it, from 0x1780, go to 0x8C20 in the same player record.
  EXPECT_EQ(HostBytes(PlayerData[1], 0x4420), HostBytes(peer_block.As<void>(0x1810), 0x4420));
  EXPECT_EQ(HostBytes(PlayerData[1].As<void>(0x8C20), 0x90),
            HostBytes(peer_block.As<void>(0x1780), 0x90));
  std::vector<i32> parts;
  for (i32 i = 0; i < 15; ++i) parts.push_back(PlayerData[1]->class_file_rows[2][i]);
  // Part numbers are stored one lower than they came: 0 becomes -1 and 13 becomes 12. Fourteen are
  // written, so column 14 keeps its 77.
  EXPECT_THAT(parts, ElementsAre(-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 77));
  // This machine is player 0 and the role matches it: player 1's settings, the peer's, win.
  EXPECT_EQ(Assemblies[0]->battle_timer, peer_block.As<i32>(0x320 + 0x68)[0].Load());
  const std::vector<std::string> names = StubCallNames();
  // Both image set-ups are followed by a wait on the GS path before the routine goes on or
  // returns.
  EXPECT_EQ(std::vector<std::string>(names.end() - 5, names.end()),
            (std::vector<std::string>{"LoadHudTextures", "PrepareCommHudImages", "sceGsSyncPath",
                                      "PrepareCommHudImages", "sceGsSyncPath"}));
  EXPECT_THAT(names, testing::Not(testing::Contains("CommClose")));
  EXPECT_EQ(MenuResult, 0);
}

TEST_F(VersusSetup, OnPlayerOnesMachineTheRecordsChangeSidesAndScreenLGetsThePeersSettings) {
  VersusLocalPlayer = 1;
  // The 55 starts in record 0, which the peer's block overwrites, so it has to be carried to
  // record 1 before that block is written.
  Assemblies[0]->battle_timer = 55;
  VersusRoleFlag = 0;
  EXPECT_EQ(RunCommSessionSetup(2), 0);
  EXPECT_EQ(Assemblies[1]->battle_timer, 55);
  EXPECT_EQ(HostBytes(Assemblies[0], 0x1290), HostBytes(peer_block.As<void>(0x320), 0x1290));
  EXPECT_EQ(HostBytes(PlayerProfiles[0], 16), HostBytes(peer_block, 16));

  // The poll stub tells text from data by the number of exchanges, so the list must start afresh
  // for the second run.
  exchanges.clear();
  syncs = 0;
  peer_block.As<i32>()[0] = 321;
  peer_block.As<i16>(4)[0] = 7;
  peer_block.As<u8>(6)[0] = 9;
  ForgetStubCalls();
  EXPECT_EQ(RunCommSessionSetup(1), 0);
  // Mode 1 exchanges 16 bytes instead of the whole block. The word at 0, the half-word at 4 and
  // the byte at 6 land at the same offsets from 0x496A80.
  EXPECT_EQ(std::get<2>(exchanges[1]), 16);
  EXPECT_EQ(Ptr<i32>(0x496A80)[0], 321);
  EXPECT_EQ(Ptr<i16>(0x496A84)[0], 7);
  EXPECT_EQ(Ptr<u8>(0x496A86)[0], 9);
  EXPECT_THAT(StubCallNames(), testing::Not(testing::Contains("LoadHudTextures")));
}

TEST_F(VersusSetup, EachFailureEndsWithItsLineItsMarkAndTheSessionClosed) {
  struct Case {
    std::string what;
    i32 mode;
    i32 result, mark;
    std::string line;
  };
  // A failed link and missing data share the result 1; the mark tells them apart, 13 for the data
  // timeout against 3 for the other endings.
  for (const Case& c :
       {Case{"sync fails", 0, 1, 3, "line 2"}, Case{"cancel", 0, 2, 3, "line 3"},
        Case{"identity", 0, 3, 3, "line 3"}, Case{"check differs", 0, 4, 3, "line 2"},
        Case{"data timeout", 2, 1, 13, "line 2"}}) {
    syncs = 0;
    exchanges.clear();
    MenuResult = 0;
    frames = 0;
    in_step_after = 1;
    cancel_now = c.what == "cancel";
    identity_fails = c.what == "identity";
    peer_check = c.what == "check differs" ? "setup-check-B" : "setup-check-A";
    data_never_comes = c.what == "data timeout";
    if (c.what == "sync fails") Stub(CommSynchronize, [](i32, i32) { return -1; });
    // Keeps the peer out of step for the first four calls, so the wait is still running when the
    // cancel is read.
    if (c.what == "cancel") in_step_after = 5;
    context.budget = 100000000;
    ForgetStubCalls();
    EXPECT_EQ(RunCommSessionSetup(c.mode), c.result) << c.what;
    EXPECT_EQ(MenuResult, c.mark) << c.what;
    EXPECT_EQ(lines_by_frame.back(), c.line) << c.what;
    EXPECT_THAT(StubCallNames(), testing::Contains("CommClose")) << c.what;
    if (c.what == "sync fails") {
      // Puts the fixture's stub back, or the failing link would stay in place for the cases that
      // follow.
      Stub(CommSynchronize, [this](i32, i32) { return ++syncs >= in_step_after ? 1 : 0; });
    }
  }
}

// A peer that never comes in step is waited for, one menu frame a pass, long past the two minutes
// of frames of the exchanges' limit, until the player cancels or the link fails.
TEST_F(VersusSetup, TheWaitForThePeerEndsOnlyWithTheCancelOrAFailedLink) {
  constexpr i32 kLongWait = 9000;
  context.budget = 100000000;
  struct Case {
    const char* what;
    i32 mode, result;
    const char* line;
  };
  for (const Case& c : {Case{"cancel", 0, 2, "line 3"}, Case{"cancel", 1, 2, "line 3"},
                        Case{"link fails", 0, 1, "line 2"}, Case{"link fails", 2, 1, "line 2"}}) {
    const bool cancel = std::string(c.what) == "cancel";
    syncs = 0;
    frames = 0;
    lines_by_frame.clear();
    MenuResult = 0;
    cancel_from_frame = cancel ? kLongWait : -1;
    Stub(CommSynchronize, [&, this](i32 wait, i32 confirm) {
      EXPECT_EQ(wait, 0);
      EXPECT_EQ(confirm, 3);
      ++syncs;
      return !cancel && frames >= kLongWait ? -1 : 0;
    });
    ForgetStubCalls();
    EXPECT_EQ(RunCommSessionSetup(c.mode), c.result) << c.what << " " << c.mode;
    // One call more than the frames waited: a pass asks the link before it looks at the cancel, so
    // a last call still comes after frame 9000 and then the wait ends.
    EXPECT_EQ(syncs, kLongWait + 1) << c.what;
    EXPECT_EQ(frames, kLongWait + 240) << c.what;  // the waiting frames, then the line's
    // Index 8999 is the last waiting frame; the line of the ending may appear only after it.
    EXPECT_EQ(lines_by_frame.at(kLongWait - 1), "line 1") << c.what;
    EXPECT_EQ(lines_by_frame.back(), c.line) << c.what;
    EXPECT_EQ(MenuResult, 3) << c.what;
    EXPECT_THAT(StubCallNames(), testing::Contains("CommClose")) << c.what;
    // Identities are exchanged after the two sides have come in step, so neither ending of this
    // wait may reach that call.
    EXPECT_THAT(StubCallNames(), testing::Not(testing::Contains("ExchangePeerIdentity")));
  }
}

}  // namespace
}  // namespace lifted
