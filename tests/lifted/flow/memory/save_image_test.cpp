/*
 * Checks that unpacking a save image brings back what was packed for one player and nothing more,
 * then tests the block copy, fill and clear routines by themselves. The save tests fill both
 * players' records with seeded bytes and compare snapshots taken after the pack, after a second
 * fill and after the unpack. Their fixture stubs what surrounds the pack and unpack but keeps the
 * copying and clearing real, so the bytes compared are the ones those routines moved.
 */
#include <vector>

#include "lifted/flow/memory/routines.h"
#include "lifted/flow/memory/save_image.h"
#include "lifted/records/profile.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::Each;
using testing::IsEmpty;

// The OR keeps each byte odd and so never zero, which tells a planted byte from a cleared one.
// Seeds one apart differ at every index: seed 1 starts with 17, seed 2 with 34 | 1 = 35. The i /
// 251 term breaks the 256-byte period that i * 31 alone would have.
std::vector<u8> Pattern(u32 bytes, u32 seed) {
  std::vector<u8> data(bytes);
  for (u32 i = 0; i < bytes; ++i) data[i] = static_cast<u8>((i * 31 + seed * 17 + i / 251) | 1);
  return data;
}

class SaveImageTest : public GameTest {
 protected:
  SaveImageTest() {
    StubAllBut(PackPlayerSaveImage, UnpackPlayerSaveImage, ClearWords, CopyBytes);
    Fill(1);
  }

  // Gives the records of both players bytes that differ from each other and from zero.
  void Fill(u32 seed) {
    // One fill uses the six seeds from seed to seed + 5, one for each block, so a block copied to
    // the wrong player shows.
    for (i32 player = 0; player < 2; ++player) {
      Plant(PlayerProfiles[player], Pattern(SizeOf<PlayerProfileRecord>(), seed + player));
      Plant(PlayerData[player], Pattern(SizeOf<PlayerDataRecord>(), seed + 2 + player));
    }
    Plant(Player1AuxBlock, Pattern(SizeOf<PlayerAuxBlock>(), seed + 4));
    Plant(Player2AuxBlock, Pattern(SizeOf<PlayerAuxBlock>(), seed + 5));
  }

  struct State {
    std::vector<u8> profiles, data, aux1, aux2;
  };
  // The snapshot is a copy, so later fills leave it as it was. Both players' records lie side by
  // side, and a player's part starts at player times the record size.
  State Live() const {
    return {HostBytes(PlayerProfiles, 2 * SizeOf<PlayerProfileRecord>()),
            HostBytes(PlayerData, 2 * SizeOf<PlayerDataRecord>()),
            HostBytes(Player1AuxBlock, SizeOf<PlayerAuxBlock>()),
            HostBytes(Player2AuxBlock, SizeOf<PlayerAuxBlock>())};
  }

  Ptr<PlayerSaveImage> image = New<PlayerSaveImage>();
};

TEST_F(SaveImageTest, AnImageUnpacksToTheStateThatWasPackedAndLeavesTheRestAlone) {
  for (i32 player = 0; player < 2; ++player) {
    Fill(10 * player + 1);
    // The upper halves, 7 and 5, must be lost, as the profile keeps 16 bits. Player 0's word comes
    // from MenuWordOfPlayer0, player 1's from PlayerMenuWords[1].
    PlayerMenuWords[1] = 0x00071234;
    MenuWordOfPlayer0 = 0x00055678;
    PackPlayerSaveImage(image, player);
    // Taken after the pack, because packing also writes the menu word into the live profile.
    const State packed = Live();
    EXPECT_EQ(PlayerProfiles[player]->menu_word, player == 0 ? 0x5678 : 0x1234);
    EXPECT_EQ(image->profile->menu_word, PlayerProfiles[player]->menu_word);

    // Another state in the records: the unpack puts back what the image holds and nothing else.
    Fill(10 * player + 7);
    // For player 0 the first fill used seeds 1 to 6 and this one 7 to 12, so no block keeps its
    // bytes by chance.
    const State other = Live();
    UnpackPlayerSaveImage(image, player);
    const State restored = Live();

    const u32 profile = SizeOf<PlayerProfileRecord>();
    const auto part = [](const std::vector<u8>& bytes, u32 from, u32 count) {
      return std::vector<u8>(bytes.begin() + from, bytes.begin() + from + count);
    };
    EXPECT_EQ(part(restored.profiles, player * profile, profile),
              part(packed.profiles, player * profile, profile));
    EXPECT_EQ(part(restored.profiles, (1 - player) * profile, profile),
              part(other.profiles, (1 - player) * profile, profile));
    const u32 record = player * SizeOf<PlayerDataRecord>();
    // The saved ranges of a data record. The three of 0x100 bytes stand 0x300 apart, which leaves
    // 0x200 unsaved bytes after each, such as those from 0x8EF0 to 0x90F0.
    const struct {
      u32 offset, bytes;
    } saved[] = {{0x0000, 0x4420}, {0x8000, 3 * 0x3C}, {0x8DF0, 0x100},
                 {0x90F0, 0x100},  {0x93F0, 0x100},    {0x96F0, 0xC00},
                 {0xA388, 6},      {0xA3DA, 0x90},     {0xA46A, 1}};
    for (const auto& [offset, bytes] : saved) {
      EXPECT_EQ(part(restored.data, record + offset, bytes),
                part(packed.data, record + offset, bytes))
          << std::hex << offset;
    }
    // The unsaved rest of each entry, and of the record.
    EXPECT_EQ(part(restored.data, record + 0x8EF0, 0x200),
              part(other.data, record + 0x8EF0, 0x200));
    EXPECT_EQ(part(restored.data, record + 0x4420, 0x100),
              part(other.data, record + 0x4420, 0x100));
    EXPECT_EQ(player == 0 ? restored.aux1 : restored.aux2, player == 0 ? packed.aux1 : packed.aux2);
    EXPECT_EQ(player == 0 ? restored.aux2 : restored.aux1, player == 0 ? other.aux2 : other.aux1);
  }
}

TEST_F(SaveImageTest, APackedImageIsZeroBetweenItsParts) {
  // Without these nonzero bytes the test could not tell a gap that the pack cleared from one that
  // it skipped.
  Plant(image, std::vector<u8>(SizeOf<PlayerSaveImage>(), 0xEE));
  PackPlayerSaveImage(image, 1);
  const std::vector<u8> bytes = HostBytes(image, SizeOf<PlayerSaveImage>());
  const auto gap = [&](u32 from, u32 count) {
    return std::vector<u8>(bytes.begin() + from, bytes.begin() + from + count);
  };
  for (u32 k = 0; k < 3; ++k) EXPECT_THAT(gap(0x35C + k * 0x180, 0x14), Each(0));
  EXPECT_EQ(bytes[0x13A1], 0);
  EXPECT_THAT(gap(0x13A8, 0x78), Each(0));
  EXPECT_THAT(gap(0x4620, 0x300), Each(0));
  // The parts adjoin the gaps: the aux block ends at 0x1420 + 0x3200 = 0x4620, and the data begins
  // after the 0x300 zero bytes that follow.
  EXPECT_EQ(gap(0x4920, 0x4420), HostBytes(PlayerData[1], 0x4420));
  EXPECT_EQ(gap(0x1420, 0x3200), HostBytes(Player2AuxBlock, 0x3200));
}

TEST_F(SaveImageTest, UnpackingSignExtendsTheMenuWordAndAppliesTheVolumes) {
  const auto sound = New<u8>(0x80).As<SoundState>();
  sound->track_stream[2] = 0xC0DE;
  sound->current_track = 2;
  Stub(GetSoundState, [&] { return sound; });
  Calls<i64, i32, u32> commands;
  Stub(SoundDriverCall, [&](i64 wait, i32 command, VarArgs words) {
    commands.emplace_back(wait, command, words.Next<u32>());
    return 0;
  });
  const auto& streams = Stub(SetSoundSequenceVolume, [](i32, i32) { return 77; });
  // The image is filled by hand here. Its music volume of 9 must not reach the sequence, which
  // takes the 40 of player 0's live profile while player 1 is loaded.
  image->profile->menu_word = -1;
  image->profile->options->volume = 127;
  image->profile->options->music_volume = 9;
  PlayerProfiles[0]->options->music_volume = 40;
  MenuWordOfPlayer0 = 5;
  PlayerMenuWords[0] = 5;

  // The result is that of the volume call, hence the stub's 77.
  EXPECT_EQ(UnpackPlayerSaveImage(image, 1), 77);
  EXPECT_EQ(PlayerMenuWords[1], -1);
  EXPECT_EQ(PlayerMenuWords[0], 5);
  // The music's volume is the first player's, whoever was loaded.
  EXPECT_THAT(commands, ElementsAre(FieldsAre(1, 0x30, 0x3FFF)));
  EXPECT_THAT(streams, ElementsAre(FieldsAre(0xC0DEu, 40)));

  // Loading player 0 sets both copies of that player's menu word; loading player 1 left the first
  // entry at 5.
  UnpackPlayerSaveImage(image, 0);
  EXPECT_EQ(PlayerMenuWords[0], -1);
  EXPECT_EQ(MenuWordOfPlayer0, -1);

  // With no current track the sequence call is skipped and -1 is returned, but the driver command
  // is still sent: three unpacks, three commands, two sequence calls.
  sound->current_track = -1;
  EXPECT_EQ(UnpackPlayerSaveImage(image, 0), -1);
  EXPECT_EQ(streams.size(), 2u);
  EXPECT_EQ(commands.size(), 3u);
}

TEST_F(SaveImageTest, WithoutSoundStateTheUnpackSendsNothing) {
  Calls<i64, i32, u32> commands;
  Stub(SoundDriverCall, [&](i64 wait, i32 command, VarArgs words) {
    commands.emplace_back(wait, command, words.Next<u32>());
    return 0;
  });
  UnpackPlayerSaveImage(image, 0);
  EXPECT_THAT(commands, IsEmpty());
}

// ---- The block routines

class BlocksTest : public GameTest {};

TEST_F(BlocksTest, CopiesGoForwardsAndQuadwordsGoInGroupsOfFour) {
  const Ptr<u8> bytes = New<u8>(8);
  Plant(bytes, std::vector<u8>{1, 2, 3, 4, 5, 6, 7, 8});
  // The destination overlaps the source one byte on, so a forward copy reads back what it just
  // wrote and spreads the first 1 over six bytes. A copy that allowed for overlap would give 1, 1,
  // 2, 3, 4, 5, 6, 8.
  CopyBytes(bytes + 1, bytes, 6);
  EXPECT_THAT(HostBytes(bytes, 8), ElementsAre(1, 1, 1, 1, 1, 1, 1, 8));

  // No quadwords, less than a group of four, one more than a group, and two whole groups. The
  // ninth quadword keeps the check behind the copy inside the block even for a count of 8.
  for (const i32 count : {0, 3, 5, 8}) {
    const Ptr<Quadword> from = New<Quadword>(9);
    const Ptr<Quadword> to = New<Quadword>(9);
    Plant(from, Pattern(9 * 16, count));
    CopyQuadwords(to, from, count);
    EXPECT_EQ(HostBytes(to, 16 * count), HostBytes(from, 16 * count)) << count;
    EXPECT_THAT(HostBytes(to + count, 16), Each(0)) << count;
  }

  const Ptr<u32> words = New<u32>(4);
  Plant(words, std::vector<u8>(16, 0xAB));
  // The count is in words: 0 must write nothing, and 3 clears 12 of the 16 bytes.
  ClearWords(words, 0);
  EXPECT_EQ(words[0], 0xABABABABu);
  ClearWords(words, 3);
  EXPECT_THAT(HostBytes(words, 16),
              ElementsAre(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xAB, 0xAB, 0xAB, 0xAB));
}

TEST_F(BlocksTest, AFillStartsAtTheQuadwordBelowItsAddress) {
  PlantFloats(Ptr<void>(0x4C8FB0), {1, 2, 3, 4});
  const Ptr<u8> block = New<u8>(160);
  // The address is rounded down to 16 bytes, so two blocks of 64 cover bytes 0 to 127, not 8 to
  // 135, and the quadword at 128 stays zero.
  FillBlocks64(block + 8, 2);
  const std::vector<u8> pattern = HostBytes(Ptr<void>(0x4C8FB0), 16);
  for (i32 quad = 0; quad < 8; ++quad) EXPECT_EQ(HostBytes(block + 16 * quad, 16), pattern);
  EXPECT_THAT(HostBytes(block + 128, 16), Each(0));
}

TEST_F(BlocksTest, TheResetsTouchOnlyTheirOwnWords) {
  MenuWordOfPlayer0 = 3;
  Plant(Player1AuxBlock, Pattern(0x3200, 1));
  Plant(Player2AuxBlock, Pattern(0x3200, 2));
  EXPECT_EQ(ResetPlayerMenuWords(), -1);
  EXPECT_THAT(HostBytes(PlayerMenuWords, 8), Each(0xFF));
  // The reset leaves this word alone, although an unpack for player 0 writes it along with the
  // table.
  EXPECT_EQ(MenuWordOfPlayer0, 3);

  ClearPlayer2AuxBlock();
  EXPECT_THAT(HostBytes(Player2AuxBlock, 0x3200), Each(0));
  EXPECT_THAT(HostBytes(Player1AuxBlock, 0x10), Each(testing::Ne(0)));
}

}  // namespace
}  // namespace lifted
