/*
 * Runs the link handshake and the network handshake against a scripted communication layer. The
 * stubs for synchronising, the session and the byte count ask a test's own functions, passing the
 * number of earlier calls, and an empty function gives success at once. A test therefore scripts
 * the phase it wants to hold up or break, runs the handshake and looks at the result, the flips
 * and the recorded calls. Return addresses show which exit was taken where the result alone would
 * not.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "lifted/flow/boot/routines.h"
#include "lifted/flow/match/routines.h"
#include "lifted/flow/memory/routines.h"
#include "lifted/hud/loading_screens/routines.h"
#include "lifted/hud/message_box/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/library/strings/routines.h"
#include "lifted/library/support/routines.h"
#include "lifted/network/comm/routines.h"
#include "lifted/records/pad.h"
#include "lifted/records/profile.h"
#include "lifted/system/pads/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::_;
using testing::IsEmpty;
using testing::SizeIs;

// What the communication layer answers, call by call.
class HandshakeTest : public GameTest {
 protected:
  HandshakeTest() {
    StubAllBut(VersusLinkHandshake, VersusNetHandshake, StringCompare, MemoryFill);
    PlantString(Ptr<char>(0x4C8F48), "GORVATH2 VS LINK");  // 16 characters and the zero
    PlantString(Ptr<char>(0x4C8F60), "NO ANSWER FROM PEER");
    Stub(FlipFramePaced, [this] { return ++flips; });
    // Here 0 means wait, 1 means in step and a negative answer is an error; the session uses 3 for
    // established. The default of 128 bytes is one whole 0x80-byte message.
    Stub(CommSynchronize, [this](i32, i32) { return sync ? sync(syncs++) : 1; });
    Stub(CommUpdate, [this] { return update ? update(updates++) : 3; });
    Stub(CommReceivedCount, [this] { return received ? received(counts++) : 128; });
    Stub(CommPendingSendCount, [] { return 0; });
    Stub(CommReceive, [this](Ptr<void> to, i32) {
      PlantString(to.As<char>(), reply);
      return 0;
    });
    // The pad script is given the flips made so far, not the number of pad reads, so a test can
    // place a press at an exact frame.
    Stub(UpdatePads, [this] { PadBuffers[0]->buttons = pads ? pads(flips) : 0; });
  }

  std::vector<u32> ReturnsOf(const std::string& name) const {
    std::vector<u32> returns;
    for (const StubCall& call : stub_calls())
      if (call.name == name) returns.push_back(call.return_address);
    return returns;
  }

  size_t Count(const std::string& name) const { return ReturnsOf(name).size(); }

  i32 flips = 0, syncs = 0, updates = 0, counts = 0;
  std::function<i32(i32)> sync, update, received;
  std::function<u16(i32 flip)> pads;
  std::string reply = "GORVATH2 VS LINK";
};

TEST_F(HandshakeTest, TheLinkStandsWhenThePeerSendsTheSameText) {
  // Synchronising answers 0, 0, 1 and flips twice, as the pass that succeeds draws no frame. The
  // session and the reply flip in that pass too, so one wait costs each of them two frames.
  sync = [](i32 n) { return n < 2 ? 0 : 1; };
  update = [](i32 n) { return n < 1 ? 0 : 3; };
  received = [](i32 n) { return n < 1 ? 64 : 128; };
  reply = "GORVATH2 VS LINK\0other";
  const auto& sends = Stub(CommSend, [](Ptr<void> data, i32) {
    const std::vector<u8> bytes = HostBytes(data, 0x80);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 16), "GORVATH2 VS LINK");
    EXPECT_TRUE(std::all_of(bytes.begin() + 16, bytes.end(), [](u8 b) { return b == 0; }));
    return 0;
  });
  EXPECT_EQ(VersusLinkHandshake(0), 0);
  EXPECT_THAT(sends, SizeIs(1));
  // Two waiting frames, two of the session and two of the reply.
  EXPECT_EQ(flips, 2 + 2 + 2);
  EXPECT_EQ(Count("CommClose"), 0u);
  EXPECT_EQ(StubCallNames().back(), "BlankDisplay");
}

// One way for the link handshake to fail. A null function leaves its phase to succeed, so a case
// gets as far as the phase it breaks.
struct LinkFailure {
  const char* name;
  std::function<i32(i32)> sync, update, received;
  const char* reply;
  std::vector<u32> closes;  // the return addresses of the three close calls
};

class LinkFailureTest : public HandshakeTest, public testing::WithParamInterface<LinkFailure> {};

TEST_P(LinkFailureTest, ClosesShowsTheNoticeAndAnswersOne) {
  const LinkFailure& failure = GetParam();
  sync = failure.sync;
  update = failure.update;
  received = failure.received;
  reply = failure.reply;
  const auto& notices = Stub(NoticeBoxOpen);
  EXPECT_EQ(VersusLinkHandshake(0), 1);
  std::vector<u32> closes = ReturnsOf("CommFlushPending");
  for (const char* name : {"CommClockStop", "CommClose"})
    for (u32 at : ReturnsOf(name)) closes.push_back(at);
  EXPECT_EQ(closes, failure.closes);
  EXPECT_THAT(notices, ElementsAre(FieldsAre(2)));
  EXPECT_EQ(Count("NoticeBoxUpdate"), 251u);
  EXPECT_EQ(StubCallNames().back(), "BlankDisplay");
}

const auto kNever = [](i32) { return 0; };
const auto kFailAt = [](i32 at) { return [at](i32 n) { return n == at ? -1 : 0; }; };

// The result is 1 in every case, so the close addresses tell the exits apart. Within a case they
// lie 8 bytes apart, a MIPS call with its delay slot, so the three calls follow directly on one
// another. ReplyError needs 3 from the first update to get past the session before -1 can strike.
// WrongText differs in its sixteenth character alone, so the comparison has to reach the end.
INSTANTIATE_TEST_SUITE_P(
    Cases, LinkFailureTest,
    testing::Values(
        LinkFailure{"SynchronisationError",
                    kFailAt(3),
                    nullptr,
                    nullptr,
                    "",
                    {0x101588, 0x101590, 0x101598}},
        LinkFailure{
            "SynchronisationTimeOut", kNever, nullptr, nullptr, "", {0x1012BC, 0x1012C4, 0x1012CC}},
        LinkFailure{
            "SessionError", nullptr, kFailAt(5), nullptr, "", {0x101568, 0x101570, 0x101578}},
        LinkFailure{"SessionTimeOut", nullptr, kNever, nullptr, "", {0x101400, 0x101408, 0x101410}},
        LinkFailure{"ReplyError",
                    nullptr,
                    [](i32 n) { return n == 0 ? 3 : -1; },
                    kNever,
                    "",
                    {0x101548, 0x101550, 0x101558}},
        LinkFailure{"ReplyTimeOut", nullptr, nullptr, kNever, "", {0x1014D4, 0x1014DC, 0x1014E4}},
        LinkFailure{"WrongText",
                    nullptr,
                    nullptr,
                    nullptr,
                    "GORVATH2 VS LINX",
                    {0x101504, 0x10150C, 0x101514}}),
    [](const auto& info) { return std::string(info.param.name); });

// The 1201st poll finds the limit reached and leaves without drawing, which makes one poll more
// than drawn screens.
TEST_F(HandshakeTest, EachLinkPhaseWaitsAtMost1200DrawnFrames) {
  sync = kNever;
  VersusLinkHandshake(0);
  EXPECT_EQ(syncs, 1201);
  EXPECT_EQ(Count("DrawLoadingScreen"), 1200u);

  // More than enough bytes count only once ours are gone; a negative count is a large one.
  ForgetStubCalls();
  syncs = 0;
  sync = nullptr;
  received = [](i32) { return -1; };
  i32 pending = 3;
  // The answers are 1, 1, 1, 0: three passes wait although the byte count already suffices, and
  // the fourth goes on to the single receive.
  Stub(CommPendingSendCount, [&] { return pending-- > 0 ? 1 : 0; });
  EXPECT_EQ(VersusLinkHandshake(0), 0);
  EXPECT_EQ(Count("CommReceive"), 1u);
  EXPECT_EQ(Count("CommPendingSendCount"), 4u);
}

// ---- The network handshake

class NetHandshakeTest : public HandshakeTest {
 protected:
  NetHandshakeTest() {
    const Ptr<u8> settings = PlayerProfiles[2].As<u8>();
    settings[0x88] = 7;
    settings[0x8B] = 2;
    settings[0x8C] = 5;
    PlantString((settings + 0x8D).As<char>(), "TEXT");
  }
};

TEST_F(NetHandshakeTest, TheSettingsReachTheLayerAndTheLinkStands) {
  const auto& names = Stub(CommSetConfigTextA);
  const auto& texts = Stub(CommSetConfigTextB);
  const auto& words = Stub(CommSetConfigWord);
  const auto& kinds = Stub(CommSetInterfaceKind);
  const auto& opens = Stub(CommOpen);
  EXPECT_EQ(VersusNetHandshake(2), 0);
  // The name is passed as an address in a table of 33-byte entries; entry 2 lies at 0x31ADD8 + 66
  // = 0x31AE1A.
  EXPECT_THAT(names, ElementsAre(FieldsAre(Ptr<char>(0x31ADD8 + 33 * 2))));
  EXPECT_THAT(texts, ElementsAre(FieldsAre(1, Ptr<char>(0x31ADCD))));
  EXPECT_THAT(words, ElementsAre(FieldsAre(7)));
  EXPECT_THAT(kinds, ElementsAre(FieldsAre(5)));
  EXPECT_THAT(opens, ElementsAre(FieldsAre(2)));
  // The opening's frames, none in the link phase, which was in step at once, and one in each of
  // the other two.
  EXPECT_EQ(flips, 481 + 2);
  EXPECT_EQ(Count("CommClose"), 0u);
  EXPECT_EQ(Count("DrawLoadingText"), 0u);  // only the first backend shows the text
}

TEST_F(NetHandshakeTest, CircleCancelsOnlyWhenItGoesDownInAWait) {
  sync = kNever;
  // Held from before the link phase: its first pass has nothing from before, so no cancel.
  pads = [](i32 flip) {
    // The opening takes the first 481 flips, so the link wait starts with circle already down. It
    // is let go in flips 485 to 489, and the press at 490 is the first new one.
    return flip >= 481 && (flip < 485 || flip >= 490) ? u16{kButtonCircle} : u16{0};
  };
  const auto& notices = Stub(NoticeBoxOpen);
  EXPECT_EQ(VersusNetHandshake(1), 2);
  EXPECT_EQ(flips, 490 + 251);
  EXPECT_THAT(notices, ElementsAre(FieldsAre(3)));
  EXPECT_THAT(ReturnsOf("CommClose"), ElementsAre(0x101D54, 0x101E48));
}

TEST_F(NetHandshakeTest, TheFirstBackendTriesThreeTimesMoreWithNumberedTexts) {
  sync = [](i32) { return -1; };
  const auto& formats = Stub(FormatString);
  EXPECT_EQ(VersusNetHandshake(1), 1);
  std::vector<u32> used;
  for (const auto& [text, format, values] : formats) used.push_back(format.address);
  EXPECT_THAT(used, ElementsAre(0x4C8F98, 0x4C8F78, 0x4C8F78, 0x4C8F78));
  EXPECT_EQ(Count("CommOpen"), 4u);
  EXPECT_EQ(Count("CommClose"), 4u);
  // 481 for the first opening, 61 for each of the three retries and 250 after the last failure
  // make 914.
  EXPECT_EQ(Count("sceGsSyncPath"), 481u + 61 * 3 + 250);

  // The second backend, or a player who asked for no retries, gets one attempt.
  for (const i32 backend : {2, 1}) {
    ForgetStubCalls();
    // Backend 2 runs before this byte is set, so its single attempt is due to the backend; backend
    // 1 then gets one because of the byte.
    if (backend == 1) PlayerProfiles[2].As<u8>()[0x89] = 1;
    EXPECT_EQ(VersusNetHandshake(backend), 1);
    EXPECT_EQ(Count("CommOpen"), 1u);
  }
}

TEST_F(NetHandshakeTest, TheConnectionTextScrollsAcrossEveryPhase) {
  update = [](i32 n) { return n < 200 ? 0 : 3; };
  std::vector<i32> xs;
  Stub(DrawLoadingText, [&](i32 x, i32 y, Ptr<FlatColourWords> colour, Ptr<char>) {
    xs.push_back(x);
    EXPECT_EQ(y, 200);
    EXPECT_EQ(colour->r.Load(), 185);
  });
  EXPECT_EQ(VersusNetHandshake(1), 0);
  ASSERT_THAT(xs, SizeIs(481 + 200));
  // The text moves 2 to the left each frame. The opening draws indices 0 to 480, so the session
  // begins at 640 - 2 * 481 = -322 and the return to 640 falls within it: the position must carry
  // over between phases.
  EXPECT_EQ(xs[0], 640);
  EXPECT_EQ(xs[1], 638);
  EXPECT_EQ(xs[639], 640 - 2 * 639);  // -638, the last before it comes round
  EXPECT_EQ(xs[640], 640);
}

}  // namespace
}  // namespace lifted
