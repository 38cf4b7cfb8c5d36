// The BGM stream client against a stubbed RPC layer that records what each call sends.
#include "lifted/library/format/routines.h"
#include "lifted/sdk/sif/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

struct Sent {
  u32 procedure;
  i32 bytes;
  std::vector<u32> words;  // the words a wrapper leaves unwritten hold whatever the stack held
  // Only as many words as the shorter list holds are compared, so an expectation names just the
  // words its wrapper writes: {0x3FFF} matches a recorded {0x3FFF, x, y, z}, whatever x, y and z
  // are. An empty list would match on procedure and size alone.
  bool operator==(const Sent& other) const {
    const size_t n = std::min(words.size(), other.words.size());
    return procedure == other.procedure && bytes == other.bytes &&
           std::equal(words.begin(), words.begin() + n, other.words.begin());
  }
};

class BgmStreamTest : public GameTest {
 protected:
  BgmStreamTest() {
    StubPending();
    Stub(sceSifCallRpc,
         [this](Ptr<SifRpcClient> client, u32 procedure, i32 mode, Ptr<void> send, i32 bytes,
                Ptr<void> receive, i32 receive_bytes, RpcEndFunction, Ptr<void>) {
           EXPECT_EQ(client.address, 0x1D4F500u);
           EXPECT_EQ(mode, kRpcWait);
           EXPECT_EQ(receive, send);
           EXPECT_EQ(receive_bytes, 16);
           Sent call{procedure, bytes, {}};
           // The words must be copied before the reply is stored. Send and receive are the same
           // block, so the reply lands on word 0 of the request. Four words are read even for the
           // 64-byte name request.
           for (i32 i = 0; i < 4; ++i) call.words.push_back(send.As<u32>()[i]);
           sent.push_back(call);
           *receive.As<i32>() = reply;
           return 0;
         });
  }

  std::vector<Sent> sent;
  i32 reply = 0;
};

TEST_F(BgmStreamTest, EachWrapperSendsItsWordsToItsProcedureAndPassesTheReplyBack) {
  reply = 0x3000;
  EXPECT_EQ(BgmStreamLoadSector(1234, 0x50, 5), 0x3000);
  reply = 0;
  BgmStreamSetVolume(0x4000);
  BgmStreamSetVolume(0x3FFE);
  // The low 32 bits of this value are 0, so a volume narrowed before its limit is applied would
  // send 0 rather than 0x3FFF.
  BgmStreamSetVolume(u64(1) << 40);
  BgmStreamConfigure(1, 1, 0, 0);
  BgmStreamPlay(1);
  BgmStreamSetBufferAddress(0x1E0000);
  EXPECT_THAT(sent, ElementsAre(Sent{0x8500, 16, {1234, 0, 0x50, 5}}, Sent{0x8800, 16, {0x3FFF}},
                                Sent{0x8800, 16, {0x3FFE}}, Sent{0x8800, 16, {0x3FFF}},
                                Sent{0x8F00, 16, {1, 1, 0, 0}}, Sent{0x8100, 16, {1}},
                                Sent{0x8D00, 16, {0x1E0000}}));
}

TEST_F(BgmStreamTest, AWrapperWithoutWordsSendsTheLastReplyAgain) {
  reply = 0x4002;
  EXPECT_EQ(BgmStreamGetStatus(), 0x4002);
  reply = 0;
  BgmStreamStop(), BgmStreamUnload(), BgmStreamPause(), BgmStreamResume();
  ASSERT_EQ(sent.size(), 5u);
  EXPECT_EQ(sent[0].procedure, 0x8400u);
  // The stop writes no words of its own, so its block still starts with 0x4002, the reply that the
  // status call left there.
  EXPECT_EQ(sent[1], (Sent{0x8300, 16, {0x4002, 0, 0, 0}}));
  EXPECT_EQ(sent[2].procedure, 0x8900u);
  EXPECT_EQ(sent[3].procedure, 0x8200u);
  EXPECT_EQ(sent[4].procedure, 0x8A00u);
}

TEST_F(BgmStreamTest, AVoiceOutsideTheCoresIsRefusedWithoutACall) {
  EXPECT_EQ(BgmStreamSetVoice1(2, 0), -1);
  EXPECT_EQ(BgmStreamSetVoice2(0, 24), -1);
  // As an unsigned core, -1 is a huge number and fails the same upper bound as 2 does. The last
  // voice accepted is 23.
  EXPECT_EQ(BgmStreamSetVoice1(u32(-1), 0), -1);
  EXPECT_TRUE(sent.empty());
  BgmStreamSetVoice2(1, 22);
  BgmStreamSetVoice1(1, 23);
  EXPECT_THAT(sent, ElementsAre(Sent{0x8C00, 16, {1, 22}}, Sent{0x8B00, 16, {1, 23}}));
}

TEST_F(BgmStreamTest, AFileIsNamedInSixtyFourBytes) {
  const Ptr<char> name = NewString("SOUND/CLIP01.BGM");
  BgmStreamLoadByName(name);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].procedure, 0x8600u);
  EXPECT_EQ(sent[0].bytes, 64);
  // The first four characters as one little-endian word: 'S' is the lowest byte and 'N' the
  // highest, giving 0x4E554F53.
  EXPECT_EQ(sent[0].words[0], 'S' | 'O' << 8 | 'U' << 16 | u32('N') << 24);
}

TEST_F(BgmStreamTest, TheBindIsAskedAgainUntilTheServerAnswersAndFailsOnAnError) {
  i32 unanswered = 2;
  const auto& binds = Stub(sceSifBindRpc, [&](Ptr<SifRpcClient> client, u32, i32) {
    // The count is tested before it drops, so the binds see 2, 1 and 0, and only the third sets
    // the server. The two fruitless ones each cost a message, which makes two prints for three
    // binds.
    if (unanswered-- == 0) client->server = 0x1000;
    return 0;
  });
  const auto& prints = Stub(PrintFormat);
  EXPECT_EQ(BgmStreamInit(), 0);
  EXPECT_EQ(binds.size(), 3u);
  EXPECT_EQ(std::get<1>(binds[0]), 0x1234u);
  EXPECT_EQ(prints.size(), 2u);

  Stub(sceSifBindRpc, [](Ptr<SifRpcClient>, u32, i32) { return -1; });
  EXPECT_EQ(BgmStreamInit(), -1);
  EXPECT_EQ(prints.size(), 3u);
}

}  // namespace
}  // namespace lifted
