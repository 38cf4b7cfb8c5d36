// Screen I's catalogue loader on made-up category files.
#include <tuple>
#include <vector>

#include "lifted/library/support/routines.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/loading/class_text.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/two_player_builds/records.h"
#include "lifted/menu/two_player_builds/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/records/work_buffers.h"
#include "lifted/system/files/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Runs the loader that takes one category per call, and the one that takes all fourteen in a
// single call, on files built in memory. The fixture plants the case table, whose words are the
// addresses below, the file numbers and the buffers, and marks a read as started and finished, so
// that a call goes straight on to the file's blocks. File() builds such a file and Load() sets the
// step byte to a category and calls the loader. The tests then read back the slot's buffers and
// records, the block counters and the calls kept by the stubs.
constexpr u32 kBodies[14] = {0x236DE0, 0x236EF8, 0x237010, 0x237128, 0x237240, 0x237358, 0x237470,
                             0x237588, 0x2376A0, 0x2377D4, 0x2378EC, 0x237A04, 0x237B1C, 0x237C50};

// The kinds as the tests below see them handled: 0 is data for the class buffers, 1 an image to
// upload, 2 a 32 KB block for a row and 3 the category's record.
struct Block {
  u8 kind;
  u32 bytes;
  u8 fill;
};

class Catalogue : public GameTest {
 public:
  Catalogue() {
    for (i32 k = 0; k < 14; ++k) {
      CatalogueCaseTable[k] = kBodies[k];
      // With the row word 5 set below, category 2 asks for file 100 * 2 + 5 = 205.
      FileNumberBases[k] = 100 * k;
      ClassBufferBytes[k] = 64;
    }
    for (i32 s = 0; s < 2; ++s) {
      const Ptr<PlayerDataRecord> slot = PlayerData[s];
      slot->class_file_row = 1;
      for (i32 k = 0; k < 14; ++k) {
        slot->class_file_rows[1][k] = 5;
        for (i32 e = 0; e < 2; ++e) slot->class_buffers[k][e] = NewBytes(64).As<u8>();
      }
      for (i32 row = 0; row < 11; ++row) slot->block_rows[row]->buffer = NewBytes(0x8000).As<u8>();
      slot->class11_image_buffer = NewBytes(0x18000).As<u8>();
    }
    SharedScreenRecordPointer = PlayerData[0];
    CatalogueLoadPending = 1;
    // Together with the pending mark this makes the read look finished. With the mark at 0 a call
    // starts a new read instead, as the first test shows.
    DiscLoader->finished_entry = 1;
    StubAllBut(LoadCatalogueCategory, LoadCatalogueAllCategories, MemoryCopy, FindByteInList,
               TruncateAtFirstSpace);
  }

  // A file of the blocks in order, each filled with its byte.
  Ptr<u8> File(const std::vector<Block>& blocks) {
    const Ptr<u8> file = NewBytes(0x40000).As<u8>();
    // Places without a block hold 0xFF, because a 0 would pass for a data block.
    for (i32 i = 0; i < 10; ++i) file[6 + i] = 0xFF;
    u32 at = 0x100;
    for (size_t i = 0; i < blocks.size(); ++i) {
      file[i32(6 + i)] = blocks[i].kind;
      // There is room for eight blocks: the size of a ninth would go to 0x14 + 4 * 8 = 0x34, on
      // top of the first block's offset.
      file.As<u32>(0x14 + 4 * i32(i))[0] = blocks[i].bytes;
      file.As<u32>(0x34 + 4 * i32(i))[0] = at;
      for (u32 b = 0; b < blocks[i].bytes; ++b) file[i32(at + b)] = blocks[i].fill;
      // Rounds up to 16 bytes, so blocks of 16 and 144 bytes put the third one at 0x100 + 0x10 +
      // 0x90 = 0x1A0.
      at += (blocks[i].bytes + 15) & ~15u;
    }
    return file;
  }

  // The loader takes its category from the step byte, not from an argument, and leaves the next
  // category there when it is done.
  i32 Load(i32 slot, i32 category, Ptr<u8> file) {
    MenuScreenStep = i8(category);
    return LoadCatalogueCategory(slot, file);
  }

  // Member initialisers run before the constructor's body, so both uploaders are stubbed ahead of
  // StubAllBut, and their lists grow over a whole test.
  const Calls<Ptr<void>, u32, u32, i32, i32>& uploads = Stub(UploadMenuTexture);
  const Calls<Ptr<void>, u32, u32, i32, i32>& uploads_b = Stub(UploadMenuTextureB);
};

TEST_F(Catalogue, TheFirstCallStartsTheLoadAndEveryCallAnswersMinusOneUntilItIsIn) {
  const auto& loads = Stub(LoadDiscFile, [](i32, Ptr<void>, u32, i32) {
    DiscLoader->finished_entry = 0;  // The load has started.
    return 0;
  });
  const Ptr<u8> file = File({});
  CatalogueLoadPending = 0;
  PlayerData[0]->class_file_rows[1][3] = -1;
  EXPECT_EQ(Load(0, 2, file), -1);
  EXPECT_THAT(loads, ElementsAre(FieldsAre(205, file, 0u, 0)));
  EXPECT_EQ(CatalogueLoadPending, 1);
  // Drops the names so far, so that the empty list below proves that the second call does not read
  // again.
  ForgetStubCalls();
  EXPECT_EQ(Load(0, 2, file), -1);
  EXPECT_THAT(StubCallNames(), IsEmpty());
  EXPECT_EQ(MenuScreenStep, 2);

  CatalogueLoadPending = 0;
  EXPECT_EQ(Load(0, 3, file), -1);  // No item: the file of none.
  EXPECT_THAT(loads[1], FieldsAre(3790, file, 0u, 0));
}

TEST_F(Catalogue, ACategoryWithTwoBuffersCopiesTwoDataChunksAndInstallsItsRecord) {
  // The two data chunks lie between images and the record, so the loader has to go by each block's
  // kind and by the order within that kind.
  const Ptr<u8> file =
      File({{1, 32, 0x11}, {0, 16, 0xA1}, {3, 144, 'x'}, {0, 16, 0xA2}, {1, 32, 0x12}});
  const Ptr<PlayerDataRecord> slot = PlayerData[1];
  EXPECT_EQ(Load(1, 7, file), 8);
  EXPECT_EQ(MenuScreenStep, 8);
  EXPECT_EQ(CatalogueLoadPending, 0);
  EXPECT_EQ(slot->class_buffers[7][0].Load()[15], 0xA1);
  EXPECT_EQ(slot->class_buffers[7][1].Load()[15], 0xA2);
  EXPECT_EQ(slot->class_buffers_filled[7][0], 1);
  EXPECT_EQ(slot->class_buffers_filled[7][1], 1);
  EXPECT_THAT(uploads, IsEmpty());  // Categories 5 to 8 send no images.
  EXPECT_THAT(uploads_b, IsEmpty());
  EXPECT_EQ(PlayerData[1].As<u8>(0x8920)[0], 'x');  // Record 7 of the slot.
  EXPECT_EQ(PlayerData[1].As<u8>(0x8920)[143], 'x');
  EXPECT_EQ(Ptr<u8>(0x48FB08)[0], 'x');  // Its staged pair.
}

TEST_F(Catalogue, ImagesGoToTheSlotsBlocksAtMostFourAndCategory2SendsTheSlotsOwnImage) {
  // Five images, one more than is sent. The first block takes 0x100 to 0x10F, which puts the first
  // image at 0x110.
  const std::vector<Block> images = {{0, 16, 1}, {1, 32, 0}, {1, 32, 0},   {1, 32, 0},
                                     {1, 32, 0}, {1, 32, 0}, {3, 192, 'r'}};
  struct Case {
    i32 slot, category;
    u32 texture, palette;
    size_t sent;  // by the first uploader
  };
  for (const Case c : {Case{0, 2, 0, 0, 5}, Case{1, 2, 0x600, 0x40, 5}, Case{1, 12, 0x600, 0x40, 4},
                       Case{0, 0, 0, 0, 4}}) {
    SCOPED_TRACE(testing::Message() << c.slot << " " << c.category);
    const Ptr<u8> file = File(images);
    // The list runs on through the cases, so the calls of this one are counted from here.
    const size_t before = uploads.size();
    Load(c.slot, c.category, file);
    ASSERT_EQ(uploads.size(), before + c.sent);
    EXPECT_THAT(uploads[before],
                FieldsAre(Ptr<void>(file + 0x110), 0u, 1u, i32(c.texture), i32(c.palette)));
    // The fifth upload of category 2 has the start of the slot's own record as its source, not the
    // fifth image of the file.
    if (c.category == 2) {
      EXPECT_THAT(uploads.back(),
                  FieldsAre(PlayerData[c.slot].As<void>(), 0u, 1u, i32(c.texture), i32(c.palette)));
    }
  }
  // Category 4 goes through the other uploader and takes its places from these words, the first
  // pair for slot 0 and the B pair for slot 1.
  Class4TextureBlock = 0x2000, Class4PaletteBlock = 0x3000;
  Class4TextureBlockB = 0x2100, Class4PaletteBlockB = 0x3100;
  Load(0, 4, File(images));
  Load(1, 4, File(images));
  // Four of the five images for each of two slots, so index 4 is the second slot's first.
  ASSERT_EQ(uploads_b.size(), 8u);
  EXPECT_THAT(uploads_b[0], FieldsAre(testing::_, 0u, 1u, 0x2000, 0x3000));
  EXPECT_THAT(uploads_b[4], FieldsAre(testing::_, 0u, 1u, 0x2100, 0x3100));
}

TEST_F(Catalogue, TheBlocksFillTheRowsOfTheirRangeInTurn) {
  // Low index n stands for row 7 + n and high index n for row n. Category 9 has two blocks and
  // moves the high index from 0 to 2, so category 10 fills row 2.
  LowCategoryBlockIndex = 0;
  HighCategoryBlockIndex = 0;
  PlayerData[0]->class_file_rows[1][1] = -1;  // Still claims its row.
  for (const i32 c : {0, 1, 2}) Load(0, c, File({{0, 16, 0}, {2, 0x8000, u8(0x30 + c)}}));
  Load(0, 9, File({{0, 16, 0}, {2, 0x8000, 0x49}, {3, 160, 'a'}, {2, 0x8000, 0x4A}}));
  Load(0, 10, File({{0, 16, 0}, {2, 0x8000, 0x50}}));
  EXPECT_EQ(LowCategoryBlockIndex, 3);
  EXPECT_EQ(HighCategoryBlockIndex, 3);
  const Ptr<PlayerDataRecord> slot = PlayerData[0];
  EXPECT_EQ(slot->block_rows[7]->buffer.Load()[0x7FFF], 0x30);
  // Category 1 has no item: it moved the index past row 8 without copying its block.
  EXPECT_EQ(slot->block_rows[8]->buffer.Load()[0x7FFF], 0);
  EXPECT_EQ(slot->block_rows[9]->buffer.Load()[0x7FFF], 0x32);
  EXPECT_EQ(slot->block_rows[0]->buffer.Load()[0], 0x49);
  EXPECT_EQ(slot->block_rows[1]->buffer.Load()[0], 0x4A);
  EXPECT_EQ(slot->block_rows[2]->buffer.Load()[0], 0x50);
}

// The game read the destination from beyond the rows and wrote 32 KB there.
TEST_F(Catalogue, AnIndexPastItsRowsCopiesNoBlock) {
  // Low 4 leads to row 7 + 4 = 11 and high 6 to row 6, one past their ranges of 7 to 10 and 0 to
  // 5.
  LowCategoryBlockIndex = 4;
  HighCategoryBlockIndex = 6;
  const Ptr<PlayerDataRecord> slot = PlayerData[0];
  // The words where the game would have found the destinations: row 6, which no category has,
  // and the word behind the last row.
  const Ptr<u8> behind = NewBytes(0x8000).As<u8>();
  slot.As<u32>(0x8100 + 11 * 0x50)[0] = behind.address;
  Load(0, 3, File({{0, 16, 0}, {2, 0x8000, 0x33}}));
  Load(0, 13, File({{0, 16, 0}, {2, 0x8000, 0x3D}}));
  // The indices move on even when the block is not copied.
  EXPECT_EQ(LowCategoryBlockIndex, 5);
  EXPECT_EQ(HighCategoryBlockIndex, 7);
  EXPECT_EQ(behind[0], 0);
  for (i32 row = 0; row < 11; ++row) EXPECT_EQ(slot->block_rows[row]->buffer.Load()[0], 0) << row;
}

TEST_F(Catalogue, AnEmptyCategory10ClearsTheMarkOfItsRecordEverywhere) {
  PlayerData[0]->class_file_rows[1][10] = -1;
  const ClassTextPlace place = kClassTextPlaces[10];
  // The staged pair is two copies 160 bytes apart, each with its mark at byte 128.
  Ptr<u8>(place.pair + 128)[0] = 7;
  Ptr<u8>(place.pair + 160 + 128)[0] = 7;
  PlayerData[1]->unk8B60 = 7;
  SharedScreenRecordPointer = PlayerData[1];  // The current slot, not the loaded one.
  EXPECT_EQ(Load(0, 10, File({{0, 16, 0}})), 11);
  EXPECT_EQ(Ptr<u8>(place.pair + 128)[0], 0);
  EXPECT_EQ(Ptr<u8>(place.pair + 160 + 128)[0], 0);
  EXPECT_EQ(PlayerData[1]->unk8B60, 0);
}

TEST_F(Catalogue, ACaseWordOutsideTheLoaderIsATailCallWithTheWordInA0) {
  // The routine at this address gets the case word in place of the slot, and its answer is passed
  // back as the loader's own.
  const auto& tail = Stub(Fn<i32(i32, Ptr<u8>)>(0x100000), [](i32, Ptr<u8>) { return 77; });
  CatalogueCaseTable[6] = 0x100000;
  const Ptr<u8> file = File({{0, 16, 0}, {3, 144, 'z'}});
  EXPECT_EQ(Load(1, 6, file), 77);
  EXPECT_THAT(tail, ElementsAre(FieldsAre(0x100000, file)));
  // The loader's own ending was not reached, so the mark stays set.
  EXPECT_EQ(CatalogueLoadPending, 1);
  // Lies between the bodies 0x236EF8 and 0x237010 and matches neither, so the loader has to stop
  // rather than call it.
  CatalogueCaseTable[6] = 0x237000;  // Inside, but no case.
  EXPECT_NE(StopTextOf([&] { Load(1, 6, file); }), "");
}

// Every category read with the wait, into the load buffer; a record only where there is an item.
TEST_F(Catalogue, TheAllAtOnceLoaderInstallsEveryCategorysRecordInTheSecondSlot) {
  constexpr u32 kAllBodies[14] = {0x23803C, 0x23815C, 0x238284, 0x2383A4, 0x2384CC,
                                  0x2385F4, 0x238738, 0x238860, 0x238988, 0x238ACC,
                                  0x238BEC, 0x238D0C, 0x238E2C, 0x238F70};
  for (i32 k = 0; k < 14; ++k) AllCategoriesCaseTable[k] = kAllBodies[k];
  const Ptr<PlayerDataRecord> slot = PlayerData[1];
  slot->class_file_rows[1][3] = -1;
  std::vector<i32> entries;
  const Ptr<u8> file = File({{0, 16, 0}, {3, 208, 'q'}});
  LoadBuffer = file;
  // Byte 0x110 is the record's first, behind the 16 bytes of block 0. Files 100 * k + 5 give '5'
  // there, while 3790 would give the character '0', which differs from the zero byte expected
  // where no record is installed.
  const auto& loads = Stub(LoadDiscFile, [&](i32 entry, Ptr<void>, u32, i32) {
    // Each file's record carries its entry's last digit.
    file[0x110] = u8('0' + entry % 10);
    entries.push_back(entry);
    return 0;
  });
  LoadCatalogueAllCategories();
  ASSERT_EQ(loads.size(), 14u);
  EXPECT_THAT(loads[0], FieldsAre(5, Ptr<void>(file), 0u, 1));
  EXPECT_EQ(entries[3], 3790);
  EXPECT_EQ(entries[13], 1305);
  for (i32 k = 0; k < 14; ++k) {
    SCOPED_TRACE(k);
    const ClassTextPlace place = kClassTextPlaces[k];
    EXPECT_EQ(slot.As<u8>(place.area_offset)[0], k == 3 ? 0 : '5');
    EXPECT_EQ(slot.As<u8>(place.area_offset)[place.bytes - 1], k == 3 ? 0 : 'q');
  }
  EXPECT_EQ(PlayerData[0].As<u8>(0x8450)[0], 0);  // The first slot is not touched.
}

}  // namespace
}  // namespace lifted
