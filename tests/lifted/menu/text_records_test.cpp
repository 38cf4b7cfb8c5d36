// The second player's text records, built one class a call from their chunked files.
#include <string>
#include <vector>

#include "lifted/library/support/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/work_buffers.h"
#include "lifted/system/files/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

class SecondAreaTextRecords : public GameTest {
 protected:
  SecondAreaTextRecords() {
    LoadBuffer = buffer_;
    for (i32 k = 0; k < 14; ++k) FileNumberBases[k] = 1000 + 100 * k;
    PlayerData[1]->class_file_row = 1;
    for (i32 k = 0; k < 15; ++k) PlayerData[1]->class_file_rows[1][k] = k;
    Stub(LoadDiscFile, [this](i32 file, Ptr<void>, u32, i32) {
      files.push_back(file);
      DiscLoader->finished_entry = 0;
      return 0;
    });
    Stub(TruncateAtFirstSpace, [](Ptr<char> field) {
      if (field[0] == '\0') return;
      Ptr<char> c = field;
      while (*c != ' ') ++c;
      *c = '\0';
    });
    Stub(MemoryCopy, [](Ptr<void> to, Ptr<void> from, u32 bytes) {
      MoveBlock(to, from, bytes);
      return to;
    });
  }

  // A file whose chunk `chunk` is of kind 3, holding `text` and then `length` bytes in all.
  void PlantChunkFile(i32 chunk, const std::string& text, u32 length) {
    for (i32 i = 0; i < 10; ++i) buffer_.As<u8>()[6 + i] = i == chunk ? 3 : 1;
    buffer_.As<u32>(0x14)[chunk] = length;
    buffer_.As<u32>(0x34)[chunk] = 0x100;
    for (u32 i = 0; i < 0x200; ++i) buffer_.As<u8>(0x100)[i] = 'z';
    PlantString(buffer_.As<char>(0x100), text);
  }

  std::vector<i32> files;
  const Ptr<void> buffer_ = NewBytes(0x400);
};

const Ptr<char> kRecord4(0x48D160);  // 144 bytes
const Ptr<char> kPair4(0x48F728);

TEST_F(SecondAreaTextRecords, AClassTakesTwoCallsItsFileAndThenItsChunk) {
  MenuTextClassIndex = 4;
  PlantString(kPair4, "first name");
  PlantString(kPair4 + 41, "second name");
  PlantString(kPair4 + 144, "");
  PlantString(kPair4 + 144 + 41, "fourth x");
  BuildNextMenuTextRecord();
  EXPECT_THAT(files, ElementsAre(1000 + 400 + 4));
  EXPECT_EQ(MenuTextClassIndex, 4);
  BuildNextMenuTextRecord();  // still reading
  EXPECT_EQ(files.size(), 1u);

  PlantChunkFile(2, "copied as it is", 100);
  DiscLoader->finished_entry = 1;
  kRecord4[100] = 'k';
  BuildNextMenuTextRecord();
  EXPECT_EQ(MenuTextClassIndex, 5);
  EXPECT_EQ(HostString(kRecord4), "copied as it is");
  EXPECT_EQ(kRecord4[99], 'z');
  EXPECT_EQ(kRecord4[100], 'k');  // past the chunk's length
  EXPECT_EQ(HostString(kPair4), "first");
  EXPECT_EQ(HostString(kPair4 + 41), "second");
  EXPECT_EQ(HostString(kPair4 + 144), "");
  EXPECT_EQ(HostString(kPair4 + 185), "fourth");
}

TEST_F(SecondAreaTextRecords, NoFileNoChunkOrTooLongAChunkWriteNothingOutsideTheRecord) {
  // No item: file 3790 is read, and nothing is copied.
  PlayerData[1]->class_file_rows[1][0] = -1;
  MenuTextClassIndex = 0;
  Ptr<char>(0x48CE80)[0] = 'q';
  BuildNextMenuTextRecord();
  DiscLoader->finished_entry = 1;
  BuildNextMenuTextRecord();
  EXPECT_THAT(files, ElementsAre(3790));
  EXPECT_EQ(Ptr<char>(0x48CE80)[0], 'q');
  EXPECT_EQ(MenuTextClassIndex, 1);

  // A file without a text chunk.
  for (i32 i = 0; i < 10; ++i) buffer_.As<u8>()[6 + i] = 1;
  buffer_.As<u8>()[6 + 3] = 0xFF;
  Ptr<char>(0x48CF20)[0] = 'q';
  BuildNextMenuTextRecord();
  DiscLoader->finished_entry = 1;
  BuildNextMenuTextRecord();
  EXPECT_EQ(Ptr<char>(0x48CF20)[0], 'q');
  EXPECT_EQ(MenuTextClassIndex, 2);

  // A chunk longer than class 4's record stops at the record's end, and a text with no space
  // before its record's end is not cut past it.
  MenuTextClassIndex = 4;
  PlantChunkFile(0, "long", 400);
  const Ptr<char> next(0x48D1F0);  // class 5's record
  next[0] = 'n';
  for (i32 i = 0; i < 144; ++i) kPair4[144 + i] = 'w';
  kPair4[2 * 144] = ' ';  // the space after the pair, in the next pair
  BuildNextMenuTextRecord();
  DiscLoader->finished_entry = 1;
  BuildNextMenuTextRecord();
  EXPECT_EQ(next[0], 'n');
  EXPECT_EQ(kRecord4[143], 'z');
  EXPECT_EQ(kPair4[2 * 144], ' ');
}

}  // namespace
}  // namespace lifted
