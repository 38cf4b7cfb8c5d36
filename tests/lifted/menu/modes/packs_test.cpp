/*
 * Checks where three menu routines place their data and which loaders they call: the packs, the
 * records of the two players and the state reset. The loaders are stubs, some of which write just
 * enough of a pack header for the real entry lookups to follow. For the first two, MenuHeapPointer
 * is set to a known start, the routine carves its regions upwards from there, and the tests
 * compare the stored pointers with sums built up in the same order. MenuMode decides which files
 * are loaded.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/modes/routines.h"
#include "lifted/menu/widgets/records.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/files/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using ::testing::IsEmpty;

constexpr u32 kHeap = 0x00C00000;

class MenuPacksTest : public GameTest {
 protected:
  MenuPacksTest() {
    // Pack 3100 has its palette image as entry 4; pack 3104 has three images.
    Stub(LoadMenuFile, [](i32 file, Ptr<void> to) {
      if (file == 3100) {
        const Ptr<DataPack> pack = to.As<DataPack>();
        pack->count = 5;
        // Entry 4 starts 0x100 into the pack, and its second word gives the length of the pixels.
        // The palette is then at 0x100 + 0x20 + 0x40 = 0x160 from the start of the pack, the
        // source the transfer test expects.
        pack->entries[4]->offset = 0x100;
        *to.As<u32>(0x104) = 0x40;  // The palette, after 0x40 bytes of pixels.
      }
      return 0;
    });
    // The count decides how many textures are uploaded, hence the three UploadMenuTexture calls
    // listed for mode 8.
    Stub(LoadDiscFile, [](i32, Ptr<void> to, u32, i32) {
      to.As<DataPack>()->count = 3;
      return 0;
    });
    StubAllBut(LoadMenuPacks, PackEntryCount, PackEntryAddress);
  }

  void Run(i32 mode) {
    MenuMode = mode;
    MenuHeapPointer = Ptr<u8>(kHeap);
    // A marker below the heap, so no region can have this address. A mode that does not load this
    // data leaves it in place.
    MenuHeapData3105 = Ptr<void>(0x1234);
    LoadMenuPacks();
  }
};

TEST_F(MenuPacksTest, EachModeLoadsItsPacksAndReservesBothRegions) {
  struct Case {
    i32 mode;
    std::vector<std::string> calls;
    bool data_3105;
  };
  const Case cases[] = {
      {2, {"LoadMenuFile", "LoadMenuImages"}, true},
      {7, {"LoadMenuFile", "LoadMenuImages", "QueueImageTransfer"}, false},
      {9, {"LoadMenuFile", "LoadMenuFile", "LoadMenuImages", "QueueImageTransfer"}, true},
      {8,
       {"LoadMenuFile", "LoadMenuFile", "LoadMenuImages", "LoadDiscFile", "FlushCache",
        "UploadMenuTexture", "UploadMenuTexture", "UploadMenuTexture", "QueueImageTransfer"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    ForgetStubCalls();
    Run(c.mode);
    std::vector<std::string> names = StubCallNames();
    std::erase_if(names, [](const std::string& n) { return n.starts_with("PackEntry"); });
    EXPECT_EQ(names, c.calls);
    EXPECT_EQ(MenuDataPack.Load().address, kHeap);
    // Both regions are taken in each of these modes, so the pointer ends 0x1A9000 up even in mode
    // 7, which stores no pointer to the one at 0x177000.
    EXPECT_EQ(MenuHeapPointer.Load().address, kHeap + 0x1A9000);
    EXPECT_EQ(MenuHeapData3105.Load().address, c.data_3105 ? kHeap + 0x177000 : 0x1234u);
  }
}

TEST_F(MenuPacksTest, TheImagesGoAboveTheRegionsAndThePaletteToItsBlock) {
  const auto& images = Stub(LoadMenuImages);
  const auto& uploads = Stub(UploadMenuTexture);
  const auto& transfers = Stub(QueueImageTransfer);
  StubAllBut(LoadMenuPacks, PackEntryCount, PackEntryAddress);
  Run(4);
  // The images go just past the reserved regions, and the heap pointer is not moved over them. The
  // pack uploaded below lies at the same address, so it must be loaded after LoadMenuImages is
  // done with the space.
  EXPECT_THAT(images, ElementsAre(FieldsAre(3106, Ptr<void>(kHeap + 0x1A9000), 0)));
  ASSERT_EQ(uploads.size(), 3u);
  EXPECT_THAT(uploads[2],
              FieldsAre(PackEntryAddress(Ptr<DataPack>(kHeap + 0x1A9000), 2), 0u, 1u, 0u, 0u));
  EXPECT_THAT(transfers, ElementsAre(FieldsAre(Ptr<void>(kHeap + 0x100 + 0x20 + 0x40), 0x3C85u, 1u,
                                               0u, 0, 0, 8, 2)));
}

// ---- The players' records

class PlayerRecordsTest : public GameTest {
 protected:
  PlayerRecordsTest() {
    // Sizes that differ by class make a swapped or skipped buffer show up as a wrong address.
    for (i32 c = 0; c < kMenuDataClasses; ++c) ClassBufferBytes[c] = 0x100 * (c + 1);
    for (i32 i = 0; i < 30; ++i) MenuNumbers3301[i]->value = 1000 + i;
    Stub(FindTable3301Record, [](i64) { return 2; });
    StubAllBut(PrepareMenuPlayerRecords);
  }

  void Run(i32 mode, i32 loaded) {
    MenuMode = mode;
    MenuHeapPointer = Ptr<u8>(kHeap);
    PrepareMenuPlayerRecords(loaded);
  }
};

TEST_F(PlayerRecordsTest, BothRecordsShareTheBuffersCarvedInTheGameOrder) {
  Run(8, 0);
  EXPECT_EQ(MenuPack3000.Load().address, kHeap);
  u32 at = kHeap + 0xE1000;
  for (i32 c = 0; c < kMenuDataClasses; ++c) {
    SCOPED_TRACE(c);
    // Classes 5 to 9 get two buffers in a row. Classes 0 to 4 take 0xF00 bytes together, so class
    // 5 has its copies at 0xE1F00 and 0xE2500 from the heap's start, and class 6 begins at
    // 0xE2B00.
    const i32 copies = c >= 5 && c <= 9 ? 2 : 1;
    for (i32 copy = 0; copy < copies; ++copy) {
      EXPECT_EQ(PlayerData[0]->class_buffers[c][copy].Load().address, at);
      // The second record points to the same bytes, so data loaded for one player replaces what
      // the other sees.
      EXPECT_EQ(PlayerData[1]->class_buffers[c][copy].Load().address, at);
      at += 0x100 * static_cast<u32>(c + 1);
    }
  }
  EXPECT_EQ(PlayerData[1]->class11_image_buffer.Load().address, at);
  at += 0x18000;
  // The rows are carved in this order and not by index, and row 6 gets no buffer. A change of
  // order would move the addresses.
  for (const i32 row : {7, 8, 9, 10, 0, 1, 2, 3, 4, 5}) {
    EXPECT_EQ(PlayerData[0]->block_rows[row]->buffer.Load().address, at) << row;
    EXPECT_EQ(PlayerData[1]->block_rows[row]->buffer.Load().address, at) << row;
    at += 0x8000;
  }
  EXPECT_EQ(PlayerData[0]->block_rows[6]->buffer.Load(), nullptr);
  EXPECT_EQ(MenuHeapPointer.Load().address, at);
  EXPECT_EQ(StubCallNames().back(), "ResetSharedScreenLoad");
}

TEST_F(PlayerRecordsTest, EveryStatSlotGetsTheFiveTriplesFromTheKeysFirstRecord) {
  Run(8, 0);
  for (const i32 player : {0, 1}) {
    for (const i32 row : {0, 2}) {
      for (const i32 slot : {8, 11}) {
        const Ptr<u32> words = PlayerData[player]->row_images[row][slot];
        // The stubbed search answers 2, so the fifteen words come from records 2 to 16 and run
        // from 1002 to 1016. The word after them stays 0.
        for (i32 w = 0; w < 15; ++w) EXPECT_EQ(words[w], 1002u + static_cast<u32>(w));
        EXPECT_EQ(words[15], 0u);
      }
    }
  }
  EXPECT_EQ(PlayerData[0]->row_images[1][7][0], 0u);
}

TEST_F(PlayerRecordsTest, WhatIsLoadedHereDependsOnTheModeAndTheCaller) {
  struct Case {
    i32 mode, loaded;
    std::vector<std::string> loads;
  };
  const Case cases[] = {
      {8, 0, {"LoadMenuTable3202"}},
      {10, 0, {"LoadMenuFile", "LoadMenuTable3202"}},
      {10, 1, {}},
  };
  for (const Case& c : cases) {
    ForgetStubCalls();
    Run(c.mode, c.loaded);
    std::vector<std::string> names = StubCallNames();
    std::erase_if(names, [](const std::string& n) { return !n.starts_with("LoadMenu"); });
    EXPECT_EQ(names, c.loads);
    // The pointer is set in each case, even in mode 10 with loaded at 1, where nothing is read.
    EXPECT_EQ(MenuPack3000.Load().address, kHeap);
  }
}

// ---- The state reset

TEST_F(GameTest, TheResetEmptiesTheTablesPointsTheChainsAndLoadsTheModesTexts) {
  StubAllBut(ResetMenuState);
  MenuChain1Base = Ptr<u8>(0x1000);
  MenuSubChain1Base = Ptr<u8>(0x2000);
  MenuChain2Base = Ptr<u8>(0x3000);
  MenuSubChain2Base = Ptr<u8>(0x4000);
  // Values planted deep in the tables show that the clearing reaches that far.
  MenuSlotTables->draws[511] = Fn<void(i32)>(0x77);
  MenuSlotTables->late[4] = Fn<void(i32, i32)>(0x77);
  MenuSlotTables->deferred[0] = Fn<void(i32)>(0x77);
  MenuCallArguments->deferred[159] = 9;
  MenuTextureBankTable->bank1_palettes[23] = 0x1234;
  MenuChainHalf = 1;
  MenuDialogOpen = 1;

  struct Case {
    i32 mode;
    std::vector<std::string> loads;
  };
  const Case cases[] = {
      {1,
       {"LoadMenuTable3201", "LoadMenuTable3300", "LoadMenuTable3303", "LoadMenuTable3302",
        "LoadMenuTable3301", "LoadMenuTable3200", "LoadMenuTable2000"}},
      {7, {"LoadMenuTable3300", "LoadMenuTable2000"}},
      {6, {}},
  };
  for (const Case& c : cases) {
    ForgetStubCalls();
    MenuMode = c.mode;
    ResetMenuState();
    // The whole log is compared, so in mode 6 the reset makes no stubbed call.
    EXPECT_EQ(StubCallNames(), c.loads) << c.mode;
  }
  EXPECT_EQ(MenuChain1Ptr.Load().address, 0x1000u);
  EXPECT_EQ(MenuSubChain1Ptr.Load().address, 0x2000u);
  EXPECT_EQ(MenuChain2Ptr.Load().address, 0x3000u);
  EXPECT_EQ(MenuSubChain2Ptr.Load().address, 0x4000u);
  EXPECT_EQ(MenuChainHalf, 0);
  EXPECT_EQ(MenuDialogOpen, 0);
  EXPECT_EQ(DialogStyle, 0xFF);
  EXPECT_EQ(MenuUnk4685C4, -1);
  EXPECT_EQ(MenuScreenStates->unk14, 10);
  EXPECT_EQ(MenuSlotTables->draws[511].Load(), nullptr);
  EXPECT_EQ(MenuSlotTables->late[4].Load(), nullptr);
  EXPECT_EQ(MenuSlotTables->deferred[0].Load(), nullptr);
  EXPECT_EQ(MenuCallArguments->deferred[159], 0);
  // The slots lie 4 apart, from 0x3D40 for the first to 0x3D5C for the eighth.
  for (i32 k = 0; k < 8; ++k) EXPECT_EQ(MenuPaletteSlots[k], 0x3D40 + 4 * k);
  EXPECT_EQ(MenuTextureBankTable->bank0_textures[0], 0x1B80u);
  EXPECT_EQ(MenuTextureBankTable->bank0_palettes[6], 0x3D54u);
  EXPECT_EQ(MenuTextureBankTable->bank1_textures[22], 0x25D0u);
  EXPECT_EQ(MenuTextureBankTable->bank1_palettes[11], 0x3FC8u);
  EXPECT_EQ(MenuTextureBankTable->bank1_palettes[23], 0x1234u);  // The last entry stays.
}

}  // namespace
}  // namespace lifted
