// The first player's data of one class a call, from made-up class files.
#include <string>
#include <vector>

#include "lifted/library/support/routines.h"
#include "lifted/menu/colour_list/routines.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/work_buffers.h"
#include "lifted/system/files/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// These two count the next free entry of block_rows: the tests use the late one for classes 9 and
// 11 and the early one for class 0.
const Ptr<i32> kLateBlockRow(0x4D993C);
const Ptr<i32> kEarlyBlockRow(0x4D9940);
const Ptr<i32> kBufferBytes(0x45EE58);

// Every load delivers whatever PlantFile last put in file_, because LoadBuffer points there and
// the stubbed loader only notes the request. A test must therefore plant its file before it runs
// the code that reads it.
class ClassRecords : public GameTest {
 protected:
  ClassRecords() {
    LoadBuffer = file_;
    SharedScreenRecordPointer = PlayerData[0];
    PlayerData[0]->class_file_row = 0;
    for (i32 k = 0; k < 14; ++k) {
      FileNumberBases[k] = 2000 + 100 * k;
      PlayerData[0]->class_file_rows[0][k] = 1;
      // The size limit is half of what is really allocated below, so a copy that runs past the
      // limit lands in memory a test can inspect.
      kBufferBytes[k] = 0x40;
      PlayerData[0]->class_buffers[k][0] = New<u8>(0x80);
      PlayerData[0]->class_buffers[k][1] = New<u8>(0x80);
    }
    for (i32 row = 0; row < 11; ++row) PlayerData[0]->block_rows[row]->buffer = New<u8>(0x8000);
    PlayerData[0]->class11_image_buffer = New<u8>(0x18000);
    // A waiting load is finished on return. A load without waiting stays pending until the test
    // sets finished_entry to 1 itself.
    Stub(LoadDiscFile, [this](i32 file, Ptr<void>, u32, i32 wait) {
      loads.emplace_back(file, wait);
      DiscLoader->finished_entry = wait != 0 ? 1 : 0;
      return 0;
    });
    Stub(MemoryCopy, [](Ptr<void> to, Ptr<void> from, u32 bytes) {
      MoveBlock(to, from, bytes);
      return to;
    });
    // The scan stops at a space and not at a terminator, so an empty field has to return first.
    Stub(TruncateAtFirstSpace, [](Ptr<char> field) {
      if (field[0] == '\0') return;
      Ptr<char> c = field;
      while (*c != ' ') ++c;
      *c = '\0';
    });
  }

  // Chunks of the given kinds, chunk i holding `bytes[i]` bytes of the value i + 1 from 0x100 on,
  // 0x400 bytes apart; a text chunk holds `text`.
  void PlantFile(const std::vector<u8>& kinds, const std::vector<u32>& bytes,
                 const std::string& text = "") {
    // The header has a kind byte per chunk from offset 6, with 0xFF for an unused place, then
    // sizes from 0x14 and offsets from 0x34. Only eight sizes fit before the offsets begin, so
    // plant at most eight chunks.
    for (i32 i = 0; i < 10; ++i) {
      file_.As<u8>()[6 + i] = i < static_cast<i32>(kinds.size()) ? kinds[i] : 0xFF;
    }
    for (u32 i = 0; i < kinds.size(); ++i) {
      const u32 offset = 0x100 + 0x400 * i;
      file_.As<u32>(0x14)[i] = bytes[i];
      file_.As<u32>(0x34)[i] = offset;
      // A chunk longer than 0x400 bytes is partly overwritten by the ones after it. Of a 0x8000
      // byte block followed by another, only the first 0x400 bytes keep their own value, which is
      // why tests look at a block's first byte unless nothing later covers its end.
      for (u32 b = 0; b < bytes[i]; ++b) file_.As<u8>(offset)[b] = static_cast<u8>(i + 1);
      if (kinds[i] == 3) PlantString(file_.As<char>(offset), text);
    }
  }

  std::vector<std::pair<i32, i32>> loads;
  const Ptr<void> file_ = NewBytes(0x20000);
};

TEST_F(ClassRecords, AClassIsReadOnceAndBuiltWhenItsFileHasCome) {
  MenuTextClassIndex = 9;
  kLateBlockRow[0] = 0;
  PlantFile({0, 0, 2, 2, 3}, {0x10, 0x20, 0x8000, 0x8000, 0x30}, "first word  x");
  LoadMenuTextRecords(0);
  EXPECT_THAT(loads, ElementsAre(std::pair{2000 + 900 + 1, 0}));
  EXPECT_EQ(MenuTextClassIndex, 9);
  LoadMenuTextRecords(0);  // not yet come: no second load
  EXPECT_EQ(loads.size(), 1u);
  // Stands in for the disc finishing, so that the next call builds the class and moves the index
  // from 9 to 10.
  DiscLoader->finished_entry = 1;
  EXPECT_EQ(LoadMenuTextRecords(0), 10);
  const Ptr<PlayerDataRecord> area = PlayerData[0];
  EXPECT_EQ(area->class_buffers[9][0].Load()[0x0F], 1);
  EXPECT_EQ(area->class_buffers[9][1].Load()[0x1F], 2);
  EXPECT_EQ(area->class_buffers_filled[9][0], 1);
  EXPECT_EQ(area->class_buffers_filled[9][1], 1);
  EXPECT_EQ(area->block_rows[0]->buffer.Load()[0], 3);
  EXPECT_EQ(area->block_rows[1]->buffer.Load()[0x7FFF], 4);
  // Two blocks were stored, in rows 0 and 1, so the next free row is 2.
  EXPECT_EQ(kLateBlockRow[0], 2);
  const Ptr<char> pair(0x48FD48);  // class 9's, of 160 bytes
  EXPECT_EQ(HostString(pair), "first");
  EXPECT_EQ(HostString(pair + 160), "first");
  EXPECT_EQ(HostBytes(area.As<void>(0x8A40), 160), HostBytes(pair, 160));
}

TEST_F(ClassRecords, ImagesGoToTheirBlocksByClassAndClassElevenKeepsTheLast) {
  Ptr<u32>(0x4908EC)[0] = 0x1234;
  Ptr<u32>(0x49094C)[0] = 0x5678;
  const auto& uploads = Stub(UploadMenuTexture);
  const auto& uploads_b = Stub(UploadMenuTextureB);
  PlantFile({0, 1, 1, 1, 1, 1, 1, 3}, {4, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 4}, "t");
  MenuTextClassIndex = 4;
  LoadMenuTextRecords(1);
  // Six images are planted, but just the first four are sent, from chunks 1 to 4 at 0x100 + 0x400
  // * i. The last two arguments are the words planted at the two fixed addresses above.
  EXPECT_THAT(uploads_b, ElementsAre(FieldsAre(file_.As<void>(0x500), 0u, 1u, 0x1234u, 0x5678u),
                                     FieldsAre(file_.As<void>(0x900), 0u, 1u, 0x1234u, 0x5678u),
                                     FieldsAre(file_.As<void>(0xD00), 0u, 1u, 0x1234u, 0x5678u),
                                     FieldsAre(file_.As<void>(0x1100), 0u, 1u, 0x1234u, 0x5678u)));
  MenuTextClassIndex = 6;
  LoadMenuTextRecords(1);
  EXPECT_TRUE(uploads.empty());
  MenuTextClassIndex = 11;
  kLateBlockRow[0] = 2;
  LoadMenuTextRecords(1);
  EXPECT_EQ(uploads.size(), 4u);
  EXPECT_EQ(PlayerData[0]->class11_image_copy.Load(), PlayerData[0]->class11_image_buffer.Load());
  // Image chunks start at index 1 and chunk i is filled with i + 1, so the fourth image is chunk 4
  // and holds 5.
  EXPECT_EQ(PlayerData[0]->class11_image_buffer.Load()[0], 5);  // the fourth image's first byte
}

TEST_F(ClassRecords, AClassWithoutAnItemTakesOnlyTheDataOfTheFileInItsPlace) {
  PlayerData[0]->class_file_rows[0][9] = -1;
  MenuTextClassIndex = 9;
  kLateBlockRow[0] = 0;
  PlantFile({0, 0, 2, 3}, {8, 8, 0x8000, 8}, "text");
  Ptr<char>(0x48FD48)[0] = 'q';
  LoadMenuTextRecords(1);
  // 3790 does not come from the class's base of 2900: the whole build below asks for the same file
  // when class 3 has a row of -1.
  EXPECT_THAT(loads, ElementsAre(std::pair{3790, 1}));
  EXPECT_EQ(PlayerData[0]->class_buffers[9][1].Load()[7], 2);
  // The counter still moves on by two, although the file has one block chunk and its block is not
  // copied.
  EXPECT_EQ(kLateBlockRow[0], 2);
  EXPECT_EQ(PlayerData[0]->block_rows[0]->buffer.Load()[0], 0);
  EXPECT_EQ(Ptr<char>(0x48FD48)[0], 'q');
  EXPECT_EQ(MenuTextClassIndex, 10);
}

TEST_F(ClassRecords, NothingIsWrittenPastARecordABufferOrTheClasses) {
  // A text chunk longer than class 0's 160 bytes, and a data chunk longer than its buffer.
  MenuTextClassIndex = 0;
  kEarlyBlockRow[0] = 0;
  PlantFile({0, 2, 3}, {0x60, 0x8000, 300}, std::string(299, 'w'));
  PlayerData[0]->class_buffers[0][0].Load()[0x40] = 0x77;
  // The text pair of class 1, which the second half of this test uses again.
  const Ptr<char> next_pair(0x48F2A8);
  next_pair[0] = 'n';
  PlayerData[0].As<u8>(0x8450 + 160)[0] = 0x66;
  LoadMenuTextRecords(1);
  EXPECT_EQ(PlayerData[0]->class_buffers[0][0].Load()[0x3F], 1);
  // The chunk has 0x60 bytes but the limit is 0x40, so index 0x3F is the last one written and the
  // marker after it survives.
  EXPECT_EQ(PlayerData[0]->class_buffers[0][0].Load()[0x40], 0x77);
  EXPECT_EQ(next_pair[0], 'n');
  EXPECT_EQ(PlayerData[0].As<u8>(0x8450 + 160)[0], 0x66);
  EXPECT_EQ(kEarlyBlockRow[0], 1);

  // A file without a text chunk, and a class index past the fourteen.
  MenuTextClassIndex = 1;
  PlantFile({0, 2}, {4, 0x8000});
  Ptr<char>(0x48F2A8)[0] = 'n';
  LoadMenuTextRecords(1);
  EXPECT_EQ(Ptr<char>(0x48F2A8)[0], 'n');
  loads.clear();
  MenuTextClassIndex = 14;
  // An index of 14 still steps to 15, but no file is asked for.
  EXPECT_EQ(LoadMenuTextRecords(1), 15);
  EXPECT_TRUE(loads.empty());
}

TEST_F(ClassRecords, TheWholeBuildTakesEveryClassAndInTwoPlayerModesTheSecondsTexts) {
  Stub(SendMenuImageToGsFlush);
  Stub(SendMenuImageToGs);
  StubPending();
  std::vector<u64> sent_tex0;
  Stub(UploadMenuTexture, [&](Ptr<void> image, u32, u32, u32, u32) {
    sent_tex0.push_back(image.As<u64>(16)[0]);
    return 1;
  });
  // Returning the row's low address byte plus 0x100 shows which row was passed, and whether the
  // stored class keeps only its low byte.
  Stub(ComputeRecordClass,
       [](Ptr<i32> row) { return static_cast<i32>(row.address & 0xFF) + 0x100; });
  Ptr<u32>(0x4908EC)[0] = 0x1234 | 0xC000;  // only the low 14 bits count
  Ptr<u32>(0x49094C)[0] = 0x0777;
  kLateBlockRow[0] = 3;  // the whole build counts its own rows from 0
  // One file serves every class: a data chunk, an image, a block and a text.
  PlantFile({0, 1, 2, 3}, {4, 0x20, 0x8000, 0x20}, "name of class");
  // Starting the image's TEX0 with all bits set makes any bit that the build clears by mistake
  // show up.
  file_.As<u64>(0x500 + 16)[0] = 0xFFFFFFFFFFFFFFFF;
  std::vector<i32> loaded;
  Stub(LoadDiscFile, [&](i32 file, Ptr<void>, u32, i32 wait) {
    EXPECT_EQ(wait, 1);
    loaded.push_back(file);
    file_.As<u64>(0x500 + 16)[0] = 0xFFFFFFFFFFFFFFFF;  // each file anew
    return 0;
  });
  MenuMode = 6;
  PlayerData[1]->class_file_row = 1;
  for (i32 k = 0; k < 15; ++k) PlayerData[1]->class_file_rows[1][k] = k == 3 ? -1 : 2;
  SharedScreenRecordPointer = PlayerData[0];
  CurrentClassFileRow = PlayerData[0]->class_file_rows[0];
  const i32 result = BuildMenuTextTables();
  // Fourteen files for the first player, then fourteen for the second, so class k of the second
  // player is at 14 + k.
  ASSERT_EQ(loaded.size(), 28u);
  EXPECT_EQ(loaded[0], 2001);
  EXPECT_EQ(loaded[14 + 3], 3790);
  EXPECT_EQ(loaded[14 + 13], 2000 + 1300 + 2);
  // Fourteen classes less four leaves ten, so the second player's files send no images.
  EXPECT_EQ(sent_tex0.size(), 10u);                              // classes 5-8 send none
  // The low 14 bits become 0x1234, and the two set bits above them make the low half word 0xD234.
  // The 14 bits from bit 37 become 0x0777, which gives 0xFFF8EEFF in the upper word.
  EXPECT_EQ(sent_tex0[4], 0xFFF8EEFFFFFFD234u);                  // class 4's blocks, in place
  EXPECT_EQ(PlayerData[0]->block_rows[0]->buffer.Load()[0], 3);  // class 9 from row 0
  EXPECT_EQ(PlayerData[0]->block_rows[5]->buffer.Load()[0], 3);  // class 13
  EXPECT_EQ(HostString(PlayerData[0].As<char>(0x8450)), "name");
  EXPECT_EQ(HostString(PlayerData[1].As<char>(0x8450)), "name of class");  // uncut
  EXPECT_EQ(PlayerData[1].As<char>(0x8660)[0], 0);  // class 3 has no item there
  EXPECT_EQ(PlayerData[0]->row_class, (0x482580 & 0xFF) + 0x100 & 0xFF);
  // The row at 0x48CA6C gives 0x6C + 0x100 = 0x16C, which is returned whole while row_class keeps
  // 0x6C.
  EXPECT_EQ(result, static_cast<i32>((0x48CA30 + 60) & 0xFF) + 0x100);
  EXPECT_EQ(PlayerData[1]->row_class, static_cast<u8>(result));
}

}  // namespace
}  // namespace lifted
