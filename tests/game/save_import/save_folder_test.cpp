/*
 * Checks how save folders of the sister port are recognised, read and listed. The name check and
 * the title decoder are tested on literals alone. The other tests write folders into a scratch
 * directory and go through the disk: a probe fills one entry from the data file named like its
 * folder, and a scan collects entries from the folders under a card. A folder can be listed and
 * still be marked not valid, so the return value and the valid flag are checked separately.
 */
#include "game/save_import/save_folder.h"

#include <gmock/gmock.h>

#include "save_fixture.h"

namespace gv2 {
namespace {

using test_saves::PutSave;
using test_saves::SaveData;

TEST(SaveFolder, KnowsTheSisterPortsNames) {
  EXPECT_TRUE(IsSisterSaveFolderName("BASLUS-27731S0"));
  EXPECT_TRUE(IsSisterSaveFolderName("BASLUS-27731E-EMBLEM"));
  EXPECT_FALSE(IsSisterSaveFolderName("BASLUS-27731S"));  // the prefix alone
  EXPECT_FALSE(IsSisterSaveFolderName("BASLUS-27731X0"));
  EXPECT_FALSE(IsSisterSaveFolderName("BASLUS-27731S0\\.."));
  EXPECT_FALSE(IsSisterSaveFolderName("BASLUS-27731S0/x"));
  // The explicit length keeps the zero byte in the view: 13 characters of prefix, the zero byte
  // and the x make 15. Without it the view would end after the S and repeat the bare prefix case.
  EXPECT_FALSE(IsSisterSaveFolderName(std::string_view("BASLUS-27731S\0x", 15)));
  EXPECT_FALSE(IsSisterSaveFolderName("baslus-27731S0"));
}

TEST(SaveFolder, DecodesShiftJisTitles) {
  struct Case {
    std::vector<u8> bytes;
    std::string title;
  };
  const Case cases[] = {
      {{0x82, 0x60, 0x82, 0x81}, "Aa"},
      {{0x82, 0x4F, 0x82, 0x58, 0x82, 0x40}, "09?"},
      {{'P', 'I', 'L', 'O', 'T', ' ', ' '}, "PILOT"},
      {{0x88, 0x9F, 'X'}, "?X"},                            // a kanji
      {{0xB1, 'X'}, "X"},                                   // half-width katakana
      {{0x81, 0x97, 0x81, 0x40, 0x81, 0x00, 'Z'}, "@ ?Z"},  // the pair takes the zero byte
      {{0x01, 'Q', 0x7F}, "Q"},
  };
  for (const Case& c : cases) {
    // The braces zero the bytes after the copied ones, and that zero ends the short titles.
    std::array<u8, kSaveTitleBytes> field{};
    std::ranges::copy(c.bytes, field.begin());
    EXPECT_EQ(DecodeSaveTitle(field), c.title);
  }

  // With no zero byte in it, the field is bounded by its size alone.
  std::array<u8, kSaveTitleBytes> full;
  full.fill('W');
  EXPECT_EQ(DecodeSaveTitle(full), std::string(32, 'W'));
  full[31] = 0x81;  // a lead byte cannot start in the last place
  EXPECT_EQ(DecodeSaveTitle(full), std::string(31, 'W'));
}

TEST(SaveFolder, ProbesSavesAndEmblemsByTheirDataFile) {
  const test::ScratchDirectory scratch;
  const std::string good = PutSave(scratch, "card", "BASLUS-27731S0", SaveData("PILOT", 500, 12));
  // One byte less than SaveData's default of 29792, as 1023 is one less than the good emblem's
  // 1024.
  const std::string short_one =
      PutSave(scratch, "card", "BASLUS-27731S1", SaveData("SHORT", 7, 3, 29791));
  const std::string stub = PutSave(scratch, "card", "BASLUS-27731S2", SaveData("STUB", 1, 1, 40));
  const std::string emblem =
      PutSave(scratch, "card", "BASLUS-27731E0", std::vector<u8>(1024, 0xEE));
  const std::string small_emblem =
      PutSave(scratch, "card", "BASLUS-27731E1", std::vector<u8>(1023, 0xEE));

  Gv2SaveEntry entry;
  ASSERT_TRUE(ProbeSaveFolder(good, true, entry));
  EXPECT_EQ(entry.name, "BASLUS-27731S0");
  EXPECT_EQ(entry.path, good);
  EXPECT_TRUE(entry.on_own_card);
  EXPECT_TRUE(entry.valid);
  EXPECT_FALSE(entry.is_emblem);
  EXPECT_EQ(entry.title, "PILOT");
  EXPECT_EQ(entry.amount, 500u);
  EXPECT_EQ(entry.sorties, 12u);

  ASSERT_TRUE(ProbeSaveFolder(short_one, false, entry));
  EXPECT_FALSE(entry.valid);
  EXPECT_EQ(entry.title, "SHORT");  // still read
  // The entry still holds SHORT and 7 from the probe before, so the empty title and zero amount
  // show that old values are cleared.
  ASSERT_TRUE(ProbeSaveFolder(stub, false, entry));
  EXPECT_FALSE(entry.valid);
  EXPECT_EQ(entry.title, "");  // fewer than 84 header bytes
  EXPECT_EQ(entry.amount, 0u);

  ASSERT_TRUE(ProbeSaveFolder(emblem, false, entry));
  EXPECT_TRUE(entry.is_emblem);
  EXPECT_TRUE(entry.valid);
  ASSERT_TRUE(ProbeSaveFolder(small_emblem, false, entry));
  EXPECT_FALSE(entry.valid);

  std::vector<Gv2SaveEntry> scanned;
  ScanSaveFolder(scratch / "card", false, false, scanned);
  // The scan lists the three folders that are not valid as well as the two good ones.
  EXPECT_EQ(scanned.size(), 5u);
}

TEST(SaveFolder, ListsNoFolderWithoutAUsableDataFile) {
  const test::ScratchDirectory scratch;
  scratch.Write("card/BASLUS-27731S0/other", "x");                 // no data file
  scratch.Write("card/BASLUS-27731S1/BASLUS-27731S1", "");         // empty
  scratch.Write("card/BASLUS-27731S2/BASLUS-27731S2/inner", "x");  // a folder
  scratch.Write("card/BASLUS-27731X0/BASLUS-27731X0", "x");        // not the sister port's
  Gv2SaveEntry entry;
  // A marker that would be lost if a failed probe wrote to the entry.
  entry.name = "untouched";
  for (const char* name :
       {"BASLUS-27731S0", "BASLUS-27731S1", "BASLUS-27731S2", "BASLUS-27731X0"}) {
    EXPECT_FALSE(ProbeSaveFolder(scratch / (std::string("card/") + name), false, entry)) << name;
  }
  EXPECT_EQ(entry.name, "untouched");
  std::vector<Gv2SaveEntry> scanned;
  ScanSaveFolder(scratch / "card", false, false, scanned);
  ScanSaveFolder(scratch / "missing", false, false, scanned);
  EXPECT_TRUE(scanned.empty());
}

}  // namespace
}  // namespace gv2
