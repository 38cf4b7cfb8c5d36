/*
 * Checks how movie sound gets from the ring in main memory into a 0x6000-byte buffer on the IOP.
 * The fixture sets the sound up over a 0xC000-byte ring and replaces the IOP copies and the sound
 * commands with recorders. The tests then move ring_fill and ring_write by hand, as arriving data
 * would, and look at what was sent where; `play` is the offset the stubbed sound side reports as
 * playing.
 */
#include "lifted/sdk/iop/routines.h"
#include "lifted/sdk/sound/routines.h"
#include "lifted/system/movie/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

struct MovieSoundTest : GameTest {
  MovieSoundTest() {
    StubPending();
    Stub(IopHeapAlloc, [](i32) { return 0x80000u; });
    MovieAudioSetup(&MovieSound, ring, 0xC000, 0x6000);
    Stub(SoundRemoteCall, [&](i32, u32 command, VarArgs rest) {
      commands.push_back({command});
      // The words are pulled one by one, so their number must be known per command: four for
      // 0x80E0, two for the rest.
      const int count = command == 0x80E0 ? 4 : 2;
      for (int i = 0; i < count; ++i) commands.back().push_back(rest.Next<u32>());
      return command == 0x8100 ? static_cast<i32>(0x1000000 | (0x80000 + play)) : 7;
    });
  }

  const Ptr<u8> ring = New<u8>(0xC000);
  const Calls<u32, Ptr<void>, i32>& copies =
      Stub(SifCopyToIop, [](u32, Ptr<void>, i32 size) { return size; });
  std::vector<std::vector<u32>> commands;
  i32 play = 0;
};

TEST_F(MovieSoundTest, WholeBlocksPrimeTheIopBufferAndThenFollowThePlayingPosition) {
  EXPECT_EQ(MovieAudioFeed(), 0);  // still in the header
  MovieSound->state = kAudioReceiving;
  MovieSound->ring_fill = 0x4000 + 100;
  MovieSound->ring_write = 0x4000 + 100;
  // The odd 100 bytes stay in the ring until later data completes their block.
  EXPECT_EQ(MovieAudioFeed(), 0x4000);
  EXPECT_THAT(copies, ElementsAre(FieldsAre(0x80000, ring, 0x4000), FieldsAre(0x84000, ring, 0)));
  EXPECT_EQ(MovieAudioIsPrimed(&MovieSound), 0);
  MovieSound->ring_fill += 0x3000;
  MovieSound->ring_write += 0x3000;
  EXPECT_EQ(MovieAudioFeed(), 0x2000);  // as much as the IOP buffer has left
  EXPECT_EQ(MovieAudioIsPrimed(&MovieSound), 1);
  EXPECT_EQ(MovieSound->iop_write, 0);

  EXPECT_EQ(MovieAudioStart(&MovieSound), 7);
  EXPECT_THAT(commands.back(), ElementsAre(0x80E0, 0, 0x10, 0x80000, 0x6000));
  EXPECT_EQ(MovieSound->state, kAudioPlaying);
  play = 0x1100;  // a block is kept free before it, and the rest rounded down to blocks
  // 0x1100 less a 0x200 block is 0xF00, rounded down to 0xE00; the ring still holds 0x1064, so the
  // IOP's room is the limit.
  EXPECT_EQ(MovieAudioFeed(), 0xE00);
  EXPECT_EQ(MovieSound->iop_write, 0xE00);
  EXPECT_EQ(MovieSound->ring_fill, 0x1000 + 100 - 0xE00);
}

TEST_F(MovieSoundTest, TheFreeAreaOnTheIopWraps) {
  const Ptr<u32> words = New<u32>(4);
  MovieSound->iop_write = 0x5000;
  MovieAudioIopFreeArea(words, words.As<i32>() + 1, words + 2, words.As<i32>() + 3, &MovieSound,
                        0x1000);
  // Little-endian words: 0x1000 bytes at 0x85000, up to the buffer's end, then 0xE00 at 0x80000,
  // one block short of position 0x1000.
  EXPECT_THAT(HostBytes(words, 16), ElementsAre(0x00, 0x50, 0x08, 0, 0x00, 0x10, 0, 0, 0x00, 0x00,
                                                0x08, 0, 0x00, 0x0E, 0, 0));
}

TEST_F(MovieSoundTest, TooMuchSourceIsClippedToTheRoom) {
  EXPECT_EQ(SifCopyToTwoSegments(0x1000, 0x200, 0x2000, 0x200, ring, 0x300, ring + 0x1000, 0x300),
            0x400);
  // Source 1 fills the first piece and half of the second, which leaves 0x100 of room for source
  // 2.
  EXPECT_THAT(copies,
              ElementsAre(FieldsAre(0x1000, ring, 0x200), FieldsAre(0x2000, ring + 0x200, 0x100),
                          FieldsAre(0x2100, ring + 0x1000, 0x100)));
}

}  // namespace
}  // namespace lifted
