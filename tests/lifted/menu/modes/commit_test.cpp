/*
 * Runs CommitMenuSelections with its callees stubbed and checks what it writes to the assembly
 * records and which routines it calls, in order. The fixture fills both players' data with values
 * that tell player, row and slot apart, and a test picks MenuMode and MenuResult before the call.
 * The mode selects a place in MenuFinishCases and with it an image set; the result decides whether
 * the second player is committed too. Poisoned records show which bytes were left alone, and
 * return addresses show which call site was used.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/modes/records.h"
#include "lifted/menu/modes/routines.h"
#include "lifted/menu/part_rules/routines.h"
#include "lifted/menu/text/part_records.h"
#include "lifted/menu/text/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/system/assembly/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

class CommitTest : public GameTest {
 protected:
  CommitTest() {
    // The answer carries the first choice of the row passed in, so a price also tells which
    // player's row was summed: 5000 + 0x70000 + 20 is row 2 of player 0.
    Stub(SumPartStat36, [](PartChoices choices, PartRecords) { return 5000 + choices[0]; });
    StubAllBut(CommitMenuSelections);
    for (const i32 p : {0, 1}) {
      const Ptr<PlayerDataRecord> player = &PlayerData[p];
      // Rows 0 and 1 hold other values than row 2, so reading the wrong row shows in the ids and
      // the price.
      player->class_file_row = 2;
      player->row_class = 255;
      for (i32 e = 0; e < 3; ++e) {
        for (i32 slot = 0; slot < 14; ++slot) {
          // The high half differs by slot and must be dropped; the low half is what becomes the
          // part id, raised by one. Slot 13 in row 2 of player 0 has the low half 33 and gives 34.
          player->class_file_rows[e][slot] = 0x70000 * (slot + 1) + 100 * p + 10 * e + slot;
        }
        player->class_file_rows[e][14] = 0xABC00 + 10 * p + e;
        // Colour words of table set e: only their low byte counts.
        for (i32 w = 0; w < 64; ++w) {
          player->entries[e].As<u32>()[w] = 0x12345600u + static_cast<u32>(16 * e + w + 100 * p);
        }
      }
      // Raising -1 by one gives 0, the id that stands for no part.
      player->class_file_rows[2][3] = -1;  // an empty slot
      for (i32 i = 0; i < 2320; ++i) player.As<u8>(0x8450)[i] = static_cast<u8>(i * 7 + p);
    }
    // The table holds code addresses inside the commit. Modes 4, 5 and 7 get places of their own
    // that load a set, and the rest share one that loads none.
    for (i32 m = 0; m < 11; ++m) MenuFinishCases[m] = 0x202F28;
    MenuFinishCases[4] = 0x202EEC;
    MenuFinishCases[5] = 0x202F10;
    MenuFinishCases[7] = 0x202F20;
    MenuMode = 4;
  }

  Ptr<AssemblyRecord> Assembly(i32 p) { return &Assemblies[p]; }

  // `set` is the colour table set expected, which need not be the row in use: the first player's
  // colours come from set 2, the second's from set 0, while both take their parts from row 2.
  void ExpectCommitted(i32 p, i32 set, std::optional<i32> price) {
    SCOPED_TRACE(p);
    const Ptr<AssemblyRecord> a = Assembly(p);
    EXPECT_EQ(static_cast<u16>(a->part_ids[0]), 100 * p + 20 + 1);
    EXPECT_EQ(a->part_ids[3], 0);                                         // an empty slot
    EXPECT_EQ(static_cast<u16>(a->part_ids[13]), 100 * p + 20 + 13 + 1);  // the low half only
    EXPECT_EQ(a->option_flags, 0xABC00u + 10 * p + 2);
    EXPECT_EQ(a->animation_set, 256);
    if (price) EXPECT_EQ(a->price, *price);
    for (const i32 i : {0, 159, 160, 1000, 2319}) {
      EXPECT_EQ(a.As<u8>(0x80)[i], static_cast<u8>(i * 7 + p)) << i;
    }
    EXPECT_EQ(a.As<u8>(0x80)[2320], 0xEE);  // nothing past the blocks
    // Table t, colour c, word w: the low byte of word 12c + 4w... of set `set`.
    for (const i32 t : {0, 3}) {
      for (const i32 c : {0, 4}) {
        // For player 0, set 2, table 3 and colour 4 this is 32 + 48 + 14 = 94, cut to a byte.
        EXPECT_EQ(a->colours[t][3 * c + 2],
                  static_cast<u8>(16 * set + 16 * t + 3 * c + 2 + 100 * p));
      }
      EXPECT_EQ(a->colours[t][15], 0xEE);  // the sixteenth byte stays
    }
  }

  // Covers the 0x80 bytes in front of the copied blocks, their 2320 bytes and 16 more, so that a
  // copy running too far overwrites a 0xEE.
  void Poison(i32 p) {
    for (i32 i = 0; i < 0x990 + 16; ++i) Assembly(p).As<u8>()[i] = 0xEE;
  }

  // Adds the return address in hex to each name, which separates two calls of one routine made
  // from different places.
  std::vector<std::string> Calls() const {
    std::vector<std::string> names;
    for (const StubCall& call : stub_calls()) {
      char at[12];
      std::snprintf(at, sizeof at, " %X", call.return_address);
      names.push_back(call.name + at);
    }
    return names;
  }
};

TEST_F(CommitTest, TheFirstPlayerIsCommittedFromTheRowInUse) {
  Poison(0), Poison(1);
  MenuPack3000 = Ptr<DataPack>(0x1234);
  MenuResult = 0;
  CommitMenuSelections();
  EXPECT_EQ(MenuPack3000.Load().address, 0u);
  ExpectCommitted(0, 2, 5000 + 0x70000 + 20);
  EXPECT_EQ(Assembly(1)->part_ids[0], static_cast<i16>(0xEEEE));
  EXPECT_THAT(Calls(), ElementsAre("SumPartStat36 2008E8", "CollectCheckFailures 202EC0",
                                   "PrepareHudImages 202F08"));
  const auto& checks = Stub(CollectCheckFailures);
  ForgetStubCalls();
  MenuMode = 12;  // past the table: no data set
  CommitMenuSelections();
  EXPECT_THAT(checks, ElementsAre(FieldsAre(Assembly(0))));
  EXPECT_THAT(Calls(), ElementsAre("SumPartStat36 2008E8", "CollectCheckFailures 202EC0"));
}

TEST_F(CommitTest, ATwoPlayerResultCommitsTheSecondPlayerAndBothMachinesImages) {
  const auto& parts = Stub(LoadPartSetImages);
  const auto& images = Stub(UploadMenuTexture);
  Poison(1);
  // Set after the poison. Result 4 computes no price for the second player, so 77 has to survive.
  Assembly(1)->price = 77;
  MenuResult = 4;
  CommitMenuSelections();
  ExpectCommitted(1, 0, 77);  // no price, and the first table set
  EXPECT_THAT(parts, ElementsAre(FieldsAre(0, 0, 0), FieldsAre(0x600, 0x40, 1)));
  const Ptr<void> first_image = PlayerData[0]->head, second_image = PlayerData[1]->head;
  EXPECT_THAT(images, ElementsAre(FieldsAre(first_image, 0u, 1u, 0, 0),
                                  FieldsAre(second_image, 0u, 1u, 0x600, 0x40)));
  EXPECT_THAT(Calls(), ElementsAre("SumPartStat36 2008E8", "LoadPartSetImages 202108",
                                   "LoadPartSetImages 202118", "UploadMenuTexture 202130",
                                   "UploadMenuTexture 202148", "CollectCheckFailures 202EC0",
                                   "PrepareHudImages 202F08"));

  ForgetStubCalls();
  Poison(1);
  MenuResult = 9;
  CommitMenuSelections();
  // Result 9 does sum the second player's parts: 100 + 20 in the low half gives the 120.
  ExpectCommitted(1, 0, 5000 + 0x70000 + 120);
  EXPECT_THAT(Calls(), ElementsAre("SumPartStat36 2008E8", "SumPartStat36 202290",
                                   "LoadPartSetImages 202DEC", "LoadPartSetImages 202DFC",
                                   "UploadMenuTexture 202E14", "UploadMenuTexture 202E2C",
                                   "LoadSelectedItemRecord 202EB8", "CollectCheckFailures 202EC0",
                                   "PrepareHudImages 202F08"));

  ForgetStubCalls();
  Poison(1);
  // MenuResult is still 9, so it is the mode alone that keeps the second player from being
  // written.
  MenuMode = 6;  // a link match: the second player is the peer's
  CommitMenuSelections();
  EXPECT_EQ(Assembly(1)->part_ids[0], static_cast<i16>(0xEEEE));
  EXPECT_THAT(Calls(), ElementsAre("SumPartStat36 2008E8", "CollectCheckFailures 202EC0"));
}

TEST_F(CommitTest, TheModesDataSetAndTheOnePlayerSetComeLast) {
  const auto& sets = Stub(PrepareHudImages);
  struct Case {
    i32 mode, result;
    std::vector<i64> sets;
  };
  // Result 1 adds set 1 at the end, after the mode's own set if there is one, as in {2, 1} for
  // mode 5. Mode 4 loads set 0 for result 0 but not for result 1. Modes -1 and 11 fall outside the
  // table's eleven entries and have no set of their own.
  const std::vector<Case> cases = {
      {4, 1, {1}}, {4, 0, {0}}, {5, 1, {2, 1}}, {7, 0, {3}}, {3, 1, {1}}, {-1, 1, {1}}, {11, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode * 10 + c.result);
    MenuMode = c.mode, MenuResult = c.result;
    // Put back for each case, since result 1 clears it and the check below must see a fresh
    // change.
    PlayerData[1]->class_file_row = 2;
    const size_t before = sets.size();
    CommitMenuSelections();
    // The record of calls grows over the cases, so only those made since `before` belong to this
    // one.
    std::vector<i64> got;
    for (size_t i = before; i < sets.size(); ++i) got.push_back(std::get<0>(sets[i]));
    EXPECT_EQ(got, c.sets);
    if (c.result == 1) EXPECT_EQ(PlayerData[1]->class_file_row, 0);
  }
  // A place of the commit's own that is none of the finish's loads no set for the mode.
  MenuFinishCases[4] = 0x201000;
  MenuMode = 4, MenuResult = 0;
  const size_t before = sets.size();
  CommitMenuSelections();
  EXPECT_EQ(sets.size(), before);
}

}  // namespace
}  // namespace lifted
