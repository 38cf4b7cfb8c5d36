// Saves into the game and the game into its save: this game's image for profile record 2, and a
// predecessor's save for a player or for profile record 2, refused whole when it does not fit.
#include <string>
#include <vector>

#include "lifted/flow/memory/save_image.h"
#include "lifted/menu/option_pages/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::Each;
using testing::IsEmpty;

// Fills profile record 2, player 0's data and an auxiliary block with patterned bytes, then
// compares copies of them from before and after the routines that gather, apply and import save
// images. The base fixture plants the case tables that a conversion reads and records the driver
// and stream calls. A gathered image has to restore the same game when applied over another one,
// and an image with a value out of range has to leave the game and the stubs untouched. The import
// tests add a predecessor's image whose part numbers move up on the way in.
inline constexpr u32 kIndexCases[] = {0x29EAD0, 0x29EADC, 0x29EAE8, 0x29EB24, 0x29EAF4,
                                      0x29EB00, 0x29EB0C, 0x29EB18, 0x29EB68, 0x29EB84,
                                      0x29EBA0, 0x29EC34, 0x29ECC8, 0x29ED0C, 0x29ED28};
// 0x29EF9C copies a category's bytes as they are. Category 3 has a case of its own that moves
// bytes up, on which the import test relies when part 5 turns into part 6.
inline constexpr u32 kStockCases[] = {0x29EF9C, 0x29EF9C, 0x29EF9C, 0x29EDC0, 0x29EF9C,
                                      0x29EF9C, 0x29EF9C, 0x29EF9C, 0x29EE14, 0x29EE2C,
                                      0x29EE44, 0x29EE44, 0x29EF10, 0x29EF4C, 0x29EF9C};

// Byte i is i * 7 + seed, so seed 1 gives 1, 8, 15; the step being odd, 256 bytes in a row all
// differ and a block copied a few bytes off shows.
void Fill(Ptr<void> at, u32 bytes, u32 seed) {
  const Ptr<u8> b = at.As<u8>();
  for (u32 i = 0; i < bytes; ++i) b[static_cast<i32>(i)] = static_cast<u8>(i * 7 + seed);
}

class SaveImages : public GameTest {
 public:
  SaveImages() {
    Stub(FlushCache);
    // Reads the member at each call, so a test can swap in a null state later.
    Stub(GetSoundState, [this] { return sound; });
    Stub(SoundDriverCall, [this](i64 wait, i32 command, VarArgs words) {
      driver.emplace_back(wait, command, words.Next<i32>());
      return 0;
    });
    streams = &Stub(SetSoundSequenceVolume);
    for (i32 c = 0; c < 15; ++c) {
      PartIndexCases[c] = kIndexCases[c];
      PartStockCases[c] = kStockCases[c];
      // This case grants nothing, so an import adds no parts unless a test plants another.
      PartGrantCases[c] = 0x29F210;
    }
  }

  // A game in progress: every saved field of profile record 2 and of player 0's data holds
  // something, with valid part numbers and row.
  void FillGame(u32 seed) {
    Fill(PlayerProfiles[2], 0x320, seed);
    // The pattern goes first and the limited fields over it: applying an image refuses an assigned
    // entry of 14 and a level of 128.
    for (i32 r = 0; r < 14; ++r) PlayerProfiles[2]->options->button_actions[r] = 13 - r;
    PlayerProfiles[2]->options->volume = 90, PlayerProfiles[2]->options->music_volume = 127;
    const Ptr<PlayerDataRecord> data = PlayerData[0];
    Fill(data->head, 0x4420, seed + 1);
    for (i32 k = 0; k < 3; ++k) {
      // The remainder keeps each part number within 0 to 63, the range that applying accepts along
      // with the -1 given to the last category.
      for (i32 c = 0; c < 15; ++c)
        data->class_file_rows[k][c] = (c + k + static_cast<i32>(seed)) % 64;
      data->class_file_rows[k][14] = -1;
      Fill(data->tails[k], 0x30, seed + 2);
      Fill(data->entries[k], 0x300, seed + 3);
      data->halfwords[k] = static_cast<u16>(0x1111 * (k + 1) + seed);
    }
    Fill(data->blocks.As<u8>(), 0xC00, seed + 4);
    data->flag = static_cast<u8>(seed % 3);
    Fill(Player1AuxBlock, 0x3200, seed + 5);
  }

  // Holds host copies, so a later write to guest memory cannot alter a snapshot, and the defaulted
  // comparison covers each field.
  struct Snapshot {
    std::vector<u8> profile, head, parts, tails, entries, blocks, halfwords, aux;
    u8 flag;
    bool operator==(const Snapshot&) const = default;
  };

  // What the save holds of the game; of each entry only its first 256 bytes.
  Snapshot Take() {
    const Ptr<PlayerDataRecord> data = PlayerData[0];
    Snapshot s{HostBytes(PlayerProfiles[2], 0x320),
               HostBytes(data->head, 0x4420),
               HostBytes(data->parts.As<u8>(), 0xB4),
               {},
               {},
               HostBytes(data->blocks.As<u8>(), 0xC00),
               HostBytes(data->halfwords, 6),
               HostBytes(Player1AuxBlock, 0x3200),
               data->flag};
    for (i32 k = 0; k < 3; ++k) {
      const std::vector<u8> tail = HostBytes(data->tails[k], 0x30);
      const std::vector<u8> entry = HostBytes(data->entries[k], 0x100);
      s.tails.insert(s.tails.end(), tail.begin(), tail.end());
      s.entries.insert(s.entries.end(), entry.begin(), entry.end());
    }
    return s;
  }

  Ptr<SoundState> sound = New<SoundState>();
  Calls<i64, i32, i32> driver;
  const Calls<i32, i32>* streams = nullptr;
};

TEST_F(SaveImages, AGatheredImageAppliedBackGivesTheSameGameWithTheMenuWordSignExtended) {
  FillGame(1);
  MenuWordOfPlayer0 = 0x1FFFE;  // Only its low half is saved.
  const Ptr<PlayerSaveImage> image = NewBytes(sizeof(u8) * 0x8D40).As<PlayerSaveImage>();
  // The image starts out full of a pattern, so the runs of zeros found further down were written
  // by the gathering.
  Fill(image, 0x8D40, 0xAB);
  GatherSaveImageRecord2(image);
  EXPECT_EQ(PlayerProfiles[2]->menu_word, -2);
  // Taken after the gathering because that also stores the menu word in profile record 2; an
  // earlier snapshot would lack it.
  const Snapshot saved = Take();

  // The reserved bytes of a gathered image are zero.
  for (i32 k = 0; k < 3; ++k) EXPECT_THAT(HostBytes(image.As<u8>(860 + 384 * k), 20), Each(0));
  EXPECT_EQ(image.As<u8>()[5025], 0);
  EXPECT_THAT(HostBytes(image.As<u8>(5032), 120), Each(0));
  EXPECT_THAT(HostBytes(image.As<u8>(17952), 768), Each(0));

  FillGame(40);
  const std::vector<u8> entry_rest = HostBytes(PlayerData[0]->entries[1].As<u8>(0x100), 0x200);
  MenuWordOfPlayer0 = 7;
  PlayerMenuWords[0] = 7;
  PlayerMenuWords[1] = 9;
  EXPECT_EQ(ApplySaveImageRecord2(image), 0);
  EXPECT_TRUE(Take() == saved);
  EXPECT_EQ(MenuWordOfPlayer0, -2);
  EXPECT_EQ(PlayerMenuWords[0], -2);
  EXPECT_EQ(PlayerMenuWords[1], 9);
  // The rest of each 768-byte entry is neither saved nor loaded.
  EXPECT_EQ(HostBytes(PlayerData[0]->entries[1].As<u8>(0x100), 0x200), entry_rest);
}

TEST_F(SaveImages, TheLoadedVolumesReachTheDriverAndTheMusicTakesTheFirstProfilesLevel) {
  const Ptr<PlayerSaveImage> image = NewBytes(0x8D40).As<PlayerSaveImage>();
  image->profile->options->volume = 127;
  image->profile->options->music_volume = 3;
  PlayerProfiles[0]->options->music_volume = 77;
  // With -1 as the track there is no stream to set, so the driver alone hears of the load.
  sound->current_track = -1;
  ApplySaveImageRecord2(image);
  EXPECT_THAT(driver, ElementsAre(FieldsAre(1, 0x30, 0x3FFF)));
  EXPECT_THAT(*streams, IsEmpty());

  sound->current_track = 2;
  sound->track_stream[2] = 0x51;
  image->profile->options->volume = 0;
  ApplySaveImageRecord2(image);
  EXPECT_THAT(driver, ElementsAre(FieldsAre(1, 0x30, 0x3FFF), FieldsAre(1, 0x30, 0)));
  // Stream 0x51 gets the 77 of profile record 0, not the 3 that the image brought.
  EXPECT_THAT(*streams, ElementsAre(FieldsAre(0x51, 77)));

  // Without a sound state the volumes are not sent at all, and the driver log stays at its two
  // calls.
  sound = Ptr<SoundState>();
  ApplySaveImageRecord2(image);
  EXPECT_EQ(driver.size(), 2u);
}

TEST_F(SaveImages, AnImageWhosePartsOrRowDoNotFitIsRefusedAndNothingOfItIsTaken) {
  struct Case {
    std::string what;
    i32 slot, category, word;
    u8 row;
  };
  // Accepted are parts from -1 to 63, rows from 0 to 2, assigned entries up to 13 and levels up to
  // 127. The last three cases put in a fitting part and row; their name selects the field set
  // below.
  for (const Case& c : std::vector<Case>{{"part 64", 1, 4, 64, 0},
                                         {"part -2", 2, 0, -2, 0},
                                         {"row 3", 0, 0, 0, 3},
                                         {"row 255", 0, 0, 0, 255},
                                         {"entry 14 assigned", 0, 0, 0, 0},
                                         {"effects level 128", 0, 0, 0, 0},
                                         {"music level 255", 0, 0, 0, 0}}) {
    SCOPED_TRACE(c.what);
    FillGame(3);
    const Snapshot before = Take();
    const Ptr<PlayerSaveImage> image = NewBytes(0x8D40).As<PlayerSaveImage>();
    Fill(image, 0x8D40, 0x11);
    for (i32 k = 0; k < 3; ++k) {
      // Both ends of the accepted range are used, -1 for category 3 and 63 elsewhere, before one
      // word is replaced by the case's.
      for (i32 w = 0; w < 15; ++w) image->entries[k]->part.As<i32>()[w] = w == 3 ? -1 : 63;
    }
    image->entries[c.slot]->part.As<i32>()[c.category] = c.word;
    image->flag = c.row;
    for (i32 r = 0; r < 14; ++r) image->profile->options->button_actions[r] = r;
    if (c.what == "entry 14 assigned") image->profile->options->button_actions[13] = 14;
    if (c.what == "effects level 128") image->profile->options->volume = 128;
    if (c.what == "music level 255") image->profile->options->music_volume = 255;
    // Emptying the log here lets the check after the call show that a refusal comes before any
    // cache flush or sound call.
    ForgetStubCalls();
    EXPECT_EQ(ApplySaveImageRecord2(image), -1);
    EXPECT_THAT(StubCallNames(), IsEmpty());
    EXPECT_TRUE(Take() == before);
  }
}

class Imports : public SaveImages {
 public:
  Imports() {
    // Two factors tell the paths apart: 1000 credits become 250 for a player and 500 for profile
    // record 2.
    ImportCreditFactor = GuestFloat(0.25);
    ImportCreditFactorRecord2 = GuestFloat(0.5);
    // A made-up predecessor's save.
    Fill(image, ImportSaveImage::kBytes, 0x21);
    image->credits = 1000;
    image->unk006 = 0x1234;
    image->hud_colour = 3;
    image->unlocked_flags = 0xCAFEBABE;
    image->uses_profile_factor = 1;
    image->settings[0] = 100;
    image->settings[1] = 50;
    for (i32 k = 0; k < 3; ++k) {
      const Ptr<i32> part = image->entries[k]->part.As<i32>();
      // Takes the pattern out of the part words, which could otherwise make the import refuse the
      // image.
      for (i32 c = 0; c < 15; ++c) part[c] = -1;
    }
    image->entries[0]->part.As<i32>()[3] = 5;    // Becomes 6.
    image->entries[2]->part.As<i32>()[10] = 7;   // Becomes 11.
    image->entries[1]->part.As<i32>()[12] = 50;  // Becomes 54.
    image->flag = 2;
    for (i32 r = 0; r < 14; ++r) image->button_actions[r] = r;
  }

  Ptr<ImportSaveImage> image = NewBytes(ImportSaveImage::kBytes).As<ImportSaveImage>();
};

TEST_F(Imports, APredecessorsSaveIsRenumberedGrantedAndTakenIntoProfileRecordTwo) {
  FillGame(5);
  // Profile record 2 gets a pattern of its own, kept in a copy, to tell the bytes that an import
  // keeps from those it clears.
  Fill(PlayerProfiles[2], 0x320, 0x5A);
  const std::vector<u8> profile_before = HostBytes(PlayerProfiles[2], 0x320);
  Fill(Player2AuxBlock, 0x3200, 9);
  PartGrantCases[3] = 0x29F058;
  CategoryEntryCounts[3] = 12;
  for (i32 t = 0; t < 3; ++t) {
    // With the category emptied in all three tables, the four copies put in below are its whole
    // stock.
    for (i32 j = 0; j < 64; ++j) image->blocks[t][64 * 3 + j] = 0;
  }
  image->blocks[1][64 * 3 + 5] = 4;  // Part 5 of category 3 becomes part 6.

  EXPECT_EQ(ApplyImportImageRecord2(image), 0);

  const Ptr<PlayerProfileRecord> profile = PlayerProfiles[2];
  EXPECT_EQ(profile->credits, 500);
  EXPECT_EQ(profile->unk006, 0x1234);
  EXPECT_EQ(profile->menu_word, -1);
  EXPECT_EQ(profile->unlocked_flags, 0xCAFEBABEu);
  EXPECT_EQ(profile->hud_colour, 3);
  EXPECT_EQ(profile->uses_profile_factor, 1);
  EXPECT_EQ(HostBytes(profile->unk010, 0x30), HostBytes(image->unk030, 0x30));
  EXPECT_EQ(HostBytes(profile->settings, 130), HostBytes(image->settings, 130));
  const std::vector<u8> after = HostBytes(profile, 0x320);
  for (const i32 kept : {0x0E, 0x0F, 0x4E, 0x4F, 0x8C, 0x256, 0x28F, 0x312, 0x31F}) {
    EXPECT_EQ(after[kept], profile_before[kept]) << kept;
  }
  // The bytes from 0x50 to 0x255 are cleared, but 0x8C within them is among those kept above.
  for (i32 i = 0x50; i < 0x256; ++i) {
    if (i != 0x8C) EXPECT_EQ(after[i], 0) << i;
  }
  EXPECT_EQ(MenuWordOfPlayer0, -1);
  EXPECT_EQ(PlayerMenuWords[0], -1);
  EXPECT_EQ(PlayerMenuWords[1], -1);

  const Ptr<PlayerDataRecord> data = PlayerData[0];
  EXPECT_EQ(data->class_file_rows[0][3], 6);
  EXPECT_EQ(data->class_file_rows[2][10], 11);
  EXPECT_EQ(data->class_file_rows[1][12], 54);
  EXPECT_EQ(data->class_file_rows[1][0], -1);
  EXPECT_EQ(data->flag, 2);
  EXPECT_EQ(HostBytes(data->head, 0x4420), HostBytes(image->head, 0x4420));
  EXPECT_EQ(HostBytes(data->tails[1], 0x30), HostBytes(image->entries[1]->tail, 0x30));
  // Part 6 is held; the others of the category's twelve are given, but for those left out.
  std::vector<u8> third(64, 0);
  // 5 and 9 are left out by the category's case; 6 is held four times in the second table, so the
  // third gets none.
  for (i32 i = 0; i < 12; ++i) third[i] = i == 5 || i == 9 || i == 6 ? 0 : 1;
  EXPECT_EQ(HostBytes(data->blocks[2].As<u8>(64 * 3), 64), third);
  EXPECT_EQ(data->blocks[1][64 * 3 + 6], 4);
  EXPECT_THAT(HostBytes(Player1AuxBlock, 0x3200), Each(0));
  EXPECT_THAT(HostBytes(Player2AuxBlock, 0x3200), Each(0));
  EXPECT_THAT(driver, ElementsAre(FieldsAre(1, 0x30, 100 * 129)));
}

TEST_F(Imports, ANegativeCreditIsTakenAsNoneAndAPlayerGetsTheFirstFactor) {
  // A negative amount ends as 0, whatever the factor.
  image->credits = -5;
  EXPECT_EQ(ConvertAndApplySave(image, 1), 0);
  EXPECT_EQ(PlayerProfiles[1]->credits, 0);
  EXPECT_EQ(PlayerData[1]->class_file_rows[0][3], 6);
  image->credits = 1000;
  ConvertAndApplySave(image, 1);
  EXPECT_EQ(PlayerProfiles[1]->credits, 250);
  EXPECT_EQ(PlayerProfiles[1]->options->volume, 100);
  EXPECT_EQ(PlayerProfiles[0]->credits, 0);
}

TEST_F(Imports, ASaveWhosePartsDoNotFitOnceRenumberedIsRefusedWhole) {
  struct Case {
    std::string what;
    i32 slot, category, word;
    u8 row;
  };
  // The limit is put on the number after its move: 61 and 60 would fit as they stand, but category
  // 3 adds 3 and category 10 adds 9.
  for (const Case& c : std::vector<Case>{{"61 in category 3 becomes 64", 0, 3, 61, 0},
                                         {"60 in category 10 becomes 69", 1, 10, 60, 1},
                                         {"part -7", 2, 7, -7, 1},
                                         {"row 3", 0, 0, -1, 3},
                                         {"entry 200 assigned", 0, 0, -1, 0},
                                         {"effects level 200", 0, 0, -1, 0}}) {
    SCOPED_TRACE(c.what);
    FillGame(8);
    Fill(PlayerProfiles[2], 0x320, 0x33);
    const std::vector<u8> profile_before = HostBytes(PlayerProfiles[2], 0x320);
    const Snapshot before = Take();
    // The image is shared by the cases, so each field is written anew, and the part goes back to
    // -1 at the end of the round.
    image->entries[c.slot]->part.As<i32>()[c.category] = c.word;
    image->flag = c.row;
    image->button_actions[5] = c.what == "entry 200 assigned" ? 200 : 5;
    image->settings[0] = c.what == "effects level 200" ? 200 : 100;
    ForgetStubCalls();
    EXPECT_EQ(ApplyImportImageRecord2(image), -1);
    EXPECT_EQ(ConvertAndApplySave(image, 0), -1);
    EXPECT_THAT(StubCallNames(), IsEmpty());
    EXPECT_TRUE(Take() == before);
    EXPECT_EQ(HostBytes(PlayerProfiles[2], 0x320), profile_before);
    image->entries[c.slot]->part.As<i32>()[c.category] = -1;
  }
}

}  // namespace
}  // namespace lifted
