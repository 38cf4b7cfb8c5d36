/*
 * Checks how the HUD's pictures are loaded, uploaded and assembled in GS memory. The first tests
 * run the two preparing routines with their callees stubbed and compare the order of loads,
 * uploads and composing calls. The next ones follow a local copy request into its GIF packet, the
 * GIF channel's registers and the pixels that end up moved. The rest run the three composing
 * routines with MenuGsLocalCopy replaced by a recorder, so that the copies a player's line ids and
 * class file row lead to can be compared as lists. Expected return addresses tell apart calls to
 * one routine from different places.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "lifted/flow/boot/main_data.h"
#include "lifted/flow/memory/routines.h"
#include "lifted/kit/hardware.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/modes/records.h"
#include "lifted/menu/modes/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/work_buffers.h"
#include "lifted/render/textures/routines.h"
#include "lifted/sdk/dma/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/sdk/kernel/routines.h"
#include "runtime/gs/gs.h"
#include "runtime/gs/memory/pixel_buffer.h"
#include "runtime/gs/ring/producers.h"
#include "support/game/game_test.h"
#include "support/runtime/runtime_test.h"

namespace lifted {
namespace {

using ::testing::ElementsAreArray;

constexpr u32 kBuffer = 0x1800000;

class HudImagesTest : public GameTest {
 protected:
  HudImagesTest() {
    LoadBuffer = Ptr<void>(kBuffer);
    HudTexturesB = Ptr<void>(0x1900000);
    Stub(LoadMenuFile, [this](i32 file, Ptr<void> to) {
      EXPECT_EQ(to.address, kBuffer);
      files_.push_back(file);
      return 0;
    });
    // Entry n of a pack lies 0x100 * (n + 1) past its start, so entry 0 is uploaded as 0x100 and
    // entry 3 as 0x400. The load stub writes no bytes, so these made-up addresses are all that
    // identifies an image, and both packs give the same four offsets.
    Stub(PackEntryAddress,
         [](Ptr<DataPack> pack, i32 entry) { return pack.As<void>(0x100 * (entry + 1)); });
    Stub(UploadMenuTexture, [this](Ptr<void> image, u32, u32, i32, i32) {
      images_.push_back(image.address - kBuffer);
      return 1;
    });
    StubAllBut(PrepareHudImages, PrepareCommHudImages);
  }

  // Each call but the loads and uploads, with its argument and return address.
  std::vector<std::string> Steps() const {
    std::vector<std::string> steps;
    for (const StubCall& call : stub_calls()) {
      if (call.name == "LoadMenuFile" || call.name == "PackEntryAddress" ||
          call.name == "UploadMenuTexture" || call.name == "FlushCache") {
        continue;
      }
      // A space, up to eight hex digits of a 32-bit address and the terminator take ten bytes, so
      // the text is not cut short.
      char at[12];
      std::snprintf(at, sizeof at, " %X", call.return_address);
      steps.push_back(call.name + at);
    }
    return steps;
  }

  std::vector<i32> files_;
  std::vector<u32> images_;
};

TEST_F(HudImagesTest, EachModeLoadsItsPackThenTheBaseAndBuildsItsPlayersLines) {
  // These two records keep growing through the whole loop, while stub_calls() is emptied for each
  // case. That is why the sizes and arguments checked after the loop are totals over all modes.
  const auto& builders = Stub(ComposeStripLines);
  const auto& saves = Stub(SaveGsHighByteImage);
  struct Case {
    i64 mode;
    std::vector<i32> files;
    std::vector<std::string> steps;
  };
  // Modes 0 to 3 load a pack of their own before the base pack 3001, and both go through the same
  // buffer, so the order matters. Only mode 1 composes tiles twice, and tiles land on the same
  // rows for either player, so a save follows each round before the next can overwrite them. Modes
  // 2 and 3 compose no tiles and save nothing.
  const std::vector<Case> cases = {
      {0,
       {3002, 3001},
       {"ComposeStripLines 2030EC", "ComposeNarrowStripLines 2030F4", "ComposeLineTiles 2030FC"}},
      {1,
       {3003, 3001},
       {"LoadHudTextures 203110", "ComposeStripLines 203118", "ComposeNarrowStripLines 203120",
        "ComposeLineTiles 203128", "SaveGsHighByteImage 203130", "ComposeStripLines 203138",
        "ComposeNarrowStripLines 203140", "ComposeLineTiles 203148", "SaveGsHighByteImage 203150"}},
      {2,
       {3004, 3001},
       {"ComposeStripLines 2030C4", "ComposeNarrowStripLines 2030CC", "ComposeStripLines 2030D4",
        "ComposeNarrowStripLines 2030DC"}},
      {3,
       {3004, 3001},
       {"ComposeStripLines 2030C4", "ComposeNarrowStripLines 2030CC", "ComposeStripLines 2030D4",
        "ComposeNarrowStripLines 2030DC"}},
      {4, {3001}, {}},
      {-1, {3001}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    ForgetStubCalls(), files_.clear(), images_.clear();
    PrepareHudImages(c.mode);
    EXPECT_EQ(files_, c.files);
    // The images of the first pack, or of what the buffer held, then those of the base pack.
    EXPECT_EQ(images_, std::vector<u32>({0x100, 0x200, 0x300, 0x400, 0x100, 0x200, 0x300, 0x400}));
    EXPECT_EQ(Steps(), c.steps);
  }
  EXPECT_EQ(builders.size(), 1u + 2 + 2 + 2);
  EXPECT_THAT(saves, ElementsAre(0, 1));
}

// With arguments 0 and 1 the save gets 1, and with 1 and 1 it gets 0: equal arguments choose
// buffer 0, differing ones buffer 1. The base pack is the only file loaded here, giving four
// uploads where PrepareHudImages makes eight.
TEST_F(HudImagesTest, ALinkPlayersLinesGoToTheBufferOfWhetherTheyAreLocal) {
  const auto& saves = Stub(SaveGsHighByteImage);
  PrepareCommHudImages(0, 1);
  EXPECT_EQ(files_, std::vector<i32>({3001}));
  EXPECT_EQ(images_.size(), 4u);
  // A path sync comes before each of the three composing calls and before the save, and a last one
  // after it, so no step starts while the GS is still taking in the copies of the one before.
  EXPECT_THAT(Steps(),
              ElementsAre("sceGsSyncPath 2031E4", "ComposeStripLines 2031EC",
                          "sceGsSyncPath 2031F8", "ComposeNarrowStripLines 203200",
                          "sceGsSyncPath 20320C", "ComposeLineTiles 203214", "sceGsSyncPath 203220",
                          "SaveGsHighByteImage 20322C", "sceGsSyncPath 203238"));
  PrepareCommHudImages(1, 1);
  EXPECT_THAT(saves, ElementsAre(1, 0));
}

// Reads one pixel straight from the GS model's memory. The sync and FinishJobs must come first, or
// the read could miss a copy that is still queued.
u32 ReadGs(u32 block, u32 buffer_width, gs::Psm format, u32 x, u32 y) {
  ps2host::SyncGs("test");
  gs::Gs& model = gs::GetGs();
  model.FinishJobs();
  return gs::PixelBuffer(block, buffer_width, format).Read(model.memory(), x, y);
}

TEST_F(RuntimeTest, AMenuLocalCopyMovesARectangleInsideTheGs) {
  constexpr u32 kFrom = 0x3040, kTo = 0x1180;
  {
    gs::Gs& model = gs::GetGs();
    const gs::PixelBuffer source(kFrom, 1, gs::Psm::kCt32);
    for (u32 y = 0; y < 8; ++y) {
      // Each source pixel holds its own position, y in the top byte and x in the low bits, so a
      // moved pixel shows where it came from.
      for (u32 x = 0; x < 16; ++x) source.Write(model.memory(), x, y, 0x01000000 * y + x);
    }
  }
  const Ptr<LocalCopyRequest> request = New<LocalCopyRequest>();
  request->source_base = kFrom, request->destination_base = kTo;
  request->source_format = 0, request->destination_format = 0;  // 32-bit
  request->source_x = 4, request->source_y = 2;
  request->destination_x = 10, request->destination_y = 1;
  request->width = 6, request->height = 3;
  request->source_width = 1, request->destination_width = 1;
  Run([&] {
    DmaReset(1);
    GsResetPaths();
    MenuGsLocalCopy(request);
  });

  // The rectangle is 6 by 3, so it fills columns 10 to 15 and rows 1 to 3. Its first pixel comes
  // from (4, 2), hence 0x02000004, and its last from (4 + 5, 2 + 2), hence 0x04000009. The three
  // zeros after these are the neighbours to the left, to the right and below, which must stay
  // untouched.
  EXPECT_EQ(ReadGs(kTo, 1, gs::Psm::kCt32, 10, 1), 0x02000004u);
  EXPECT_EQ(ReadGs(kTo, 1, gs::Psm::kCt32, 15, 3), 0x04000009u);
  EXPECT_EQ(ReadGs(kTo, 1, gs::Psm::kCt32, 9, 1), 0u);
  EXPECT_EQ(ReadGs(kTo, 1, gs::Psm::kCt32, 16, 1), 0u);
  EXPECT_EQ(ReadGs(kTo, 1, gs::Psm::kCt32, 10, 4), 0u);
  // The first words are a GIF tag for four address-and-data pairs with the end-of-packet bit set.
  // Word 16 is the data of the last pair and word 18 its register, TRXDIR. Writing that register
  // starts the transfer, so it must follow the other three.
  const Ptr<u32> packet = (&MenuLocalCopyPacket).As<u32>();
  EXPECT_EQ(std::vector<u32>({packet[0], packet[1], packet[2], packet[16], packet[18]}),
            std::vector<u32>({0x8004, 0x10004000, 0xE, 2, 0x53}));
  EXPECT_FALSE(hw::GifChannel->Busy());
}

TEST_F(GameTest, AMenuLocalCopysFieldsGoInUnmaskedAndTheChannelIsStartedOnItsPacket) {
  const Ptr<LocalCopyRequest> request = New<LocalCopyRequest>();
  request->source_base = 0x3040, request->destination_base = 0x1180;
  request->source_format = 0x14, request->destination_format = 0x2C;
  // The -1 is sign-extended to 64 bits before it is combined, so the source y and the destination
  // position set here leave no trace in the packed word. Callers must therefore pass values that
  // fit their fields.
  request->source_x = -1, request->source_y = 8;
  request->destination_x = 64, request->destination_y = 16;
  request->width = 32, request->height = 8;
  request->source_width = 2, request->destination_width = 4;
  const auto& flushes = Stub(FlushCache);
  Stub(sceGsSyncPath);
  MenuGsLocalCopy.From(0x203460, request);
  const Ptr<u64> packet = (&MenuLocalCopyPacket).As<u64>();
  EXPECT_EQ(packet[2],
            0x3040u | 2u << 16 | 0x14u << 24 | u64{0x1180} << 32 | u64{4} << 48 | u64{0x2C} << 56);
  EXPECT_EQ(packet[3], 0x50u);
  EXPECT_EQ(packet[4], ~u64{0});  // a source x of -1 fills every field above it
  EXPECT_EQ(packet[6], 32u | u64{8} << 32);
  // DMA reads main memory and not the data cache, so the packet has to be flushed before the
  // channel starts. The count of 5 is the tag and four register writes, one quadword each.
  EXPECT_EQ(flushes.size(), 1u);
  EXPECT_EQ(hw::GifChannel->qwc.Load(), 5u);
  EXPECT_EQ(hw::GifChannel->madr.Load(), 0x1CD6700u);
  EXPECT_EQ(hw::GifChannel->tadr.Load(), 0u);
  EXPECT_EQ(hw::GifChannel->chcr.Load(), 0x105u);
}

}  // namespace
}  // namespace lifted

namespace lifted {
namespace {

// Each copy: the source image and row, and the row it goes to.
struct StripCopy {
  u32 from, row, to;
  friend bool operator==(const StripCopy&, const StripCopy&) = default;
};

// Runs ComposeStripLines with the copy routine replaced by a recorder. The stub checks the request
// fields that are the same for every wide line, and keeps the source image, source row and
// destination row, which vary.
class StripLinesTest : public GameTest {
 protected:
  StripLinesTest() {
    Stub(MenuGsLocalCopy, [this](Ptr<LocalCopyRequest> r) {
      EXPECT_EQ(r->destination_base, 0x1180u);
      EXPECT_EQ(r->source_format, 20);
      EXPECT_EQ(r->destination_format, 44u);
      EXPECT_EQ(r->width, 188);
      EXPECT_EQ(r->height, 8u);
      EXPECT_EQ(r->source_width, 4);
      EXPECT_EQ(r->destination_width, 4);
      EXPECT_EQ(r->source_x, 0);
      copies_.push_back({r->source_base, static_cast<u32>(r->source_y.Load()), r->destination_y});
      return 0;
    });
    // Each table entry gets a row of its own, 200 for entry 0 and 256 for entry 7, so a recorded
    // row tells which entry was used.
    for (i32 k = 0; k < kStripRowEntries; ++k) StripRowTable[k]->row = 200 + 8 * k;
    for (const i32 player : {0, 1}) {
      // The composing code finds a player's items through class_file_row, so the row zeroed here
      // must be the one that Items() returns. With all its items zero, the lines are chosen by
      // their ids.
      PlayerData[player]->class_file_row = 1;
      for (i32 c = 0; c < 15; ++c) PlayerData[player]->class_file_rows[1][c] = 0;
    }
  }

  Ptr<PlayerDataRecord> Record(i32 player = 0) { return &PlayerData[player]; }
  Ptr<i32> Items(i32 player = 0) { return Record(player)->class_file_rows[1]; }

  // All four lines by id.
  void AllLines(i32 player, u16 id1, u16 id2, u16 id3, u16 id4) {
    Record(player)->hud_line1_id = id1, Record(player)->hud_line2_id = id2;
    Record(player)->hud_line3_id = id3, Record(player)->hud_line4_id = id4;
  }

  // Only copies_ is emptied before a run. stub_calls() keeps growing, so a test that wants the
  // return addresses of one run reads them before composing again, or takes the last entry.
  std::vector<StripCopy> Compose(i32 player = 0) {
    copies_.clear();
    ComposeStripLines(player);
    return copies_;
  }

  std::vector<StripCopy> copies_;
};

// A line is 8 rows high and a player's band holds four, so line n of player p, both from 0, goes
// to row 32 * p + 8 * n. Player 1's third line goes to 32 + 16 = 48.
TEST_F(StripLinesTest, FourLinesStackInTheirPlayersBand) {
  AllLines(0, 5, 3, 37, 43);
  EXPECT_EQ(Compose(0), (std::vector<StripCopy>{
                            {0x3040, 32, 0}, {0x3040, 0, 8}, {0x30C0, 8, 16}, {0x30C0, 8, 24}}));
  std::vector<u32> returns;
  for (const StubCall& call : stub_calls()) returns.push_back(call.return_address);
  EXPECT_EQ(returns, std::vector<u32>({0x203488, 0x20362C, 0x203794, 0x203914}));

  AllLines(1, 61, 59, 58, 55);
  EXPECT_EQ(Compose(1),
            (std::vector<StripCopy>{
                {0x31C0, 328, 32}, {0x31C0, 312, 40}, {0x31C0, 304, 48}, {0x31C0, 296, 56}}));
}

TEST_F(StripLinesTest, AMissingLineTakesNoRoom) {
  // A gate of 1 drops its line, while 2 leaves it open. A nonzero unk8B60 keeps the third line
  // from being copied but still moves the destination on by 8, so the fourth line lands on row 24
  // and not 16. A closed third gate wins over that and gives the room back.
  struct Case {
    const char* what;
    u16 id1, id2, id3, id4;
    u8 gate2, reserved3, gate3;
    std::vector<StripCopy> copies;
  };
  const std::vector<Case> cases = {
      {"no first line", 0, 3, 0, 0, 0, 0, 0, {{0x3040, 0, 0}}},
      {"an unknown second line", 1, 35, 4, 0, 0, 0, 0, {{0x3040, 0, 0}, {0x3040, 8, 8}}},
      {"a closed gate", 1, 4, 4, 0, 1, 0, 0, {{0x3040, 0, 0}, {0x3040, 8, 8}}},
      {"50 is a second line only", 0, 50, 50, 0, 2, 0, 0, {{0x3040, 136, 0}}},
      {"a reserved third line keeps its place",
       1,
       4,
       4,
       43,
       0,
       1,
       2,
       {{0x3040, 0, 0}, {0x3040, 8, 8}, {0x30C0, 8, 24}}},
      {"unless its gate is closed",
       1,
       4,
       4,
       43,
       0,
       1,
       1,
       {{0x3040, 0, 0}, {0x3040, 8, 8}, {0x30C0, 8, 16}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AllLines(0, c.id1, c.id2, c.id3, c.id4);
    Record()->hud_line2_gate = c.gate2;
    Record()->unk8B60 = c.reserved3;
    Record()->hud_line3_gate = c.gate3;
    EXPECT_EQ(Compose(), c.copies);
  }
}

// Item 12 at -1 makes the first line come from StripRowTable at item 2 minus 15, whatever its id:
// 15 reads entry 0 and 22 reads entry 7. Items 11, 10 and 8 at -1 switch off the other three
// lines, though their ids are still set.
TEST_F(StripLinesTest, TheFirstLineByTableNumberAndTheSwitchesOfTheOthers) {
  AllLines(0, 5, 3, 4, 43);
  Items()[12] = -1;  // the first line by its table number
  Items()[2] = 15;
  Items()[11] = -1, Items()[10] = -1, Items()[8] = -1;
  EXPECT_EQ(Compose(), (std::vector<StripCopy>{{0x3040, 200, 0}}));
  EXPECT_EQ(stub_calls().back().return_address, 0x2034FCu);
  Items()[2] = 22;
  EXPECT_EQ(Compose(), (std::vector<StripCopy>{{0x3040, 256, 0}}));
  // Below 15, or past the table's end: no first line.
  for (const i32 number : {14, 23, 1000}) {
    Items()[2] = number;
    EXPECT_TRUE(Compose().empty()) << number;
  }
}

}  // namespace
}  // namespace lifted

namespace lifted {
namespace {

// Each narrow copy: the source image, column and row, and the row it goes to.
struct NarrowCopy {
  u32 from, x, row, to;
  friend bool operator==(const NarrowCopy&, const NarrowCopy&) = default;
};

class NarrowLinesTest : public GameTest {
 protected:
  NarrowLinesTest() {
    Stub(MenuGsLocalCopy, [this](Ptr<LocalCopyRequest> r) {
      EXPECT_EQ(r->width, 128);
      EXPECT_EQ(r->destination_base, 0x1180u);
      EXPECT_EQ(r->destination_format, 0x2Cu);
      copies_.push_back({r->source_base, static_cast<u32>(r->source_x.Load()),
                         static_cast<u32>(r->source_y.Load()), r->destination_y});
      return 0;
    });
    for (i32 k = 0; k < kStripRowEntries; ++k) {
      // Every entry has the same x and a y of 16 times its index, so the y alone names the entry.
      StripOriginTable[k]->x = 128, StripOriginTable[k]->y = 16 * k;
    }
    for (const i32 player : {0, 1}) {
      PlayerData[player]->class_file_row = 0;
      for (i32 c = 0; c < 15; ++c) PlayerData[player]->class_file_rows[0][c] = 0;
    }
  }

  std::vector<NarrowCopy> Compose(i32 player, u16 id1, u16 id2, u16 id3, u16 id4) {
    const Ptr<PlayerDataRecord> r = &PlayerData[player];
    r->hud_line1_id = id1, r->hud_line2_id = id2, r->hud_line3_id = id3, r->hud_line4_id = id4;
    copies_.clear();
    ComposeNarrowStripLines(player);
    return copies_;
  }

  std::vector<NarrowCopy> copies_;
};

// Narrow lines share the destination image 0x1180 with the wide ones, whose two bands fill rows 0
// to 63. Line n of player p therefore goes to row 64 + 32 * p + 8 * n. Each line has its own table
// of ids: 52 is copied as player 1's second line, but is no line when given as a third.
TEST_F(NarrowLinesTest, NarrowLinesStackBelowTheWideOnesInTheirPlayersBand) {
  EXPECT_EQ(Compose(0, 2, 36, 36, 54), (std::vector<NarrowCopy>{{0x30C0, 0, 96, 64},
                                                                {0x30C0, 128, 176, 72},
                                                                {0x30C0, 128, 184, 80},
                                                                {0x31C0, 0, 336, 88}}));
  std::vector<u32> returns;
  for (const StubCall& call : stub_calls()) returns.push_back(call.return_address);
  EXPECT_EQ(returns, std::vector<u32>({0x203B68, 0x203D68, 0x203E64, 0x203F04}));
  EXPECT_EQ(Compose(1, 61, 52, 59, 30), (std::vector<NarrowCopy>{{0x31C0, 0, 376, 96},
                                                                 {0x30C0, 128, 112, 104},
                                                                 {0x31C0, 0, 360, 112},
                                                                 {0x30C0, 128, 80, 120}}));
  // Only the fourth: at the band's top. An id outside a line's table is no line.
  EXPECT_EQ(Compose(0, 0, 40, 52, 30), (std::vector<NarrowCopy>{{0x30C0, 128, 80, 64}}));
}

TEST_F(NarrowLinesTest, AReservedThirdLineKeepsItsPlaceAndATableNumberGivesTheOrigin) {
  PlayerData[0]->unk8B60 = 1;
  EXPECT_EQ(Compose(0, 0, 0, 5, 30), (std::vector<NarrowCopy>{{0x30C0, 128, 80, 72}}));
  PlayerData[0]->unk8B60 = 0;
  PlayerData[0]->class_file_rows[0][12] = -1;
  // Number 17 is entry 17 - 15 = 2, whose y is 32. The id of 5 passed below does not choose the
  // source in this mode.
  PlayerData[0]->class_file_rows[0][2] = 17;
  EXPECT_EQ(Compose(0, 5, 0, 0, 0), (std::vector<NarrowCopy>{{0x30C0, 128, 32, 64}}));
  EXPECT_EQ(stub_calls().back().return_address, 0x203BE8u);
  PlayerData[0]->class_file_rows[0][2] = 23;  // past the table
  EXPECT_TRUE(Compose(0, 5, 0, 0, 0).empty());
}

}  // namespace
}  // namespace lifted

namespace lifted {
namespace {

// Runs ComposeLineTiles against a recorder like those above. Tiles are 108 by 32 and go to another
// destination image and format than the strips.
class LineTilesTest : public GameTest {
 protected:
  LineTilesTest() {
    Stub(MenuGsLocalCopy, [this](Ptr<LocalCopyRequest> r) {
      EXPECT_EQ(r->width, 108);
      EXPECT_EQ(r->height, 32u);
      EXPECT_EQ(r->destination_base, 0x1580u);
      EXPECT_EQ(r->destination_format, 36u);
      EXPECT_EQ(r->source_format, 20);
      copies_.push_back({r->source_base, static_cast<u32>(r->source_x.Load()),
                         static_cast<u32>(r->source_y.Load()), r->destination_y});
      return 0;
    });
    TileImageBases[0] = 0x3240, TileImageBases[1] = 0x32C0;
    // An id is looked up at id - 1, so entry 4 serves id 5: image 1 picks the base 0x32C0, and
    // tile row 3 becomes source row 3 * 32 = 96. Entry 6 serves id 7 and names image 2, past the
    // two bases set above.
    TileSourceTable[4]->x = 12, TileSourceTable[4]->tile_row = 3, TileSourceTable[4]->image = 1;
    TileSourceTable[6]->x = 7, TileSourceTable[6]->tile_row = 1, TileSourceTable[6]->image = 2;
    for (const i32 player : {0, 1}) {
      PlayerData[player]->class_file_row = 0;
      for (i32 c = 0; c < 15; ++c) PlayerData[player]->class_file_rows[0][c] = 0;
    }
  }

  std::vector<NarrowCopy> Compose(i32 player, u16 id1, u16 id2, u16 id3, u16 id4) {
    const Ptr<PlayerDataRecord> r = &PlayerData[player];
    r->hud_line1_id = id1, r->hud_line2_id = id2, r->hud_line3_id = id3, r->hud_line4_id = id4;
    copies_.clear();
    ComposeLineTiles(player);
    return copies_;
  }

  std::vector<NarrowCopy> copies_;
};

// Tiles step by 32 rows from row 0, with no band for each player, so composing for player 1 writes
// over player 0's tiles. A missing line takes no room here either.
TEST_F(LineTilesTest, EachLinesTileStacksInOneColumnForEitherPlayer) {
  const std::vector<NarrowCopy> four{
      {0x3140, 100, 128, 0}, {0x31C0, 0, 96, 32}, {0x32C0, 12, 96, 64}, {0x31C0, 108, 224, 96}};
  EXPECT_EQ(Compose(0, 61, 51, 5, 55), four);
  std::vector<u32> returns;
  for (const StubCall& call : stub_calls()) returns.push_back(call.return_address);
  EXPECT_EQ(returns, std::vector<u32>({0x20421C, 0x204458, 0x20457C, 0x204674}));
  EXPECT_EQ(Compose(1, 61, 51, 5, 55), four);
  EXPECT_EQ(Compose(0, 0, 51, 0, 0), (std::vector<NarrowCopy>{{0x31C0, 0, 96, 0}}));
}

// Any number from 15 up gives the same tile, and 40 shows that there is no upper limit as in the
// strip tables. The later calls build on the state left by the earlier ones: item 12 stays at -1
// and item 2 at 14, so none of them has a first line.
TEST_F(LineTilesTest, TableModeIsOneFixedTileAndIdsOutsideTheTablesHaveNone) {
  PlayerData[0]->class_file_rows[0][12] = -1;
  for (const i32 number : {15, 40}) {
    PlayerData[0]->class_file_rows[0][2] = number;
    EXPECT_EQ(Compose(0, 0, 0, 0, 0), (std::vector<NarrowCopy>{{0x31C0, 108, 192, 0}})) << number;
  }
  EXPECT_EQ(stub_calls().back().return_address, 0x2042E8u);
  PlayerData[0]->class_file_rows[0][2] = 14;
  // An id past the table, and an entry naming a third image, have no tile.
  EXPECT_EQ(Compose(0, 0, 56, 7, 62), (std::vector<NarrowCopy>{}));
  // A reserved third line holds its slot.
  PlayerData[0]->unk8B60 = 1;
  EXPECT_EQ(Compose(0, 0, 0, 5, 54), (std::vector<NarrowCopy>{{0x31C0, 0, 224, 32}}));
  PlayerData[0]->hud_line3_gate = 1;
  EXPECT_EQ(Compose(0, 0, 0, 5, 54), (std::vector<NarrowCopy>{{0x31C0, 0, 224, 0}}));
}

}  // namespace
}  // namespace lifted
