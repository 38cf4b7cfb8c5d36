// The shared loader's choices for the images and the empty slots, with the disc loader stubbed so
// that every file is in at once.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lifted/library/support/routines.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/loading/class_text.h"
#include "lifted/menu/machine_models/records.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/files/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Holds a one-image file, one item for each of the fourteen steps and a stubbed disc read that
// records the entries asked for. The file's bytes are the same at every step, so what differs
// between steps comes from the loader's own choices and its arguments.
class SharedLoaderTest : public GameTest {
 protected:
  SharedLoaderTest() {
    Stub(LoadDiscFile, [this](i32 entry, Ptr<void>, u32, i32) {
      entries.push_back(entry);
      DiscLoader->finished_entry = 0;  // until the frame's poll finds the file read
      return 1;
    });
    StubPending();
    area = PlayerData[0];
    SharedScreenRecordPointer = area;
    // One image section: kinds 1, then the end.
    file = NewBytes(0x200).As<u8>();
    for (i32 i = 0; i < 10; ++i) file[6 + i] = 0xFF;
    file[6] = 1;
    // The first section's size is at 0x14 and its offset at 0x34: 0x40 bytes from 0x60, well
    // within the 0x200 allocated.
    file.As<u32>(0x14)[0] = 0x40;
    file.As<u32>(0x34)[0] = 0x60;
    machine = New<i32>(14);
    for (i32 s = 0; s < 14; ++s) {
      // A file's number is its step's base plus the item, so with item 1 step 1 asks for 11 and
      // step 12 for 121.
      FileNumberBases[s] = 10 * s;
      machine[s] = 1;
      area->class_buffers[s][0] = NewBytes(0x10).As<u8>();
    }
    area->class11_image_buffer = NewBytes(0x18000).As<u8>();
    const u32 cases[14] = {0x1F6DF0, 0x1F6F0C, 0x1F7028, 0x1F7144, 0x1F7260, 0x1F737C, 0x1F7498,
                           0x1F75B4, 0x1F76D0, 0x1F7808, 0x1F7924, 0x1F7A40, 0x1F7B5C, 0x1F7C94};
    for (i32 s = 0; s < 14; ++s) SharedLoadCaseTable[s] = cases[s];
  }

  // One call that loads and one that hands out, at this step.
  void Step(i32 step, i32 process, i32 policy, i32 second_routine) {
    // The first call starts the read and returns -1 with the counter unmoved; the second finds the
    // file in, hands it out and advances. The step must be one that loads, because entries.back()
    // needs a recorded request.
    MenuLoadProgress = step;
    EXPECT_EQ(
        LoadSharedScreenTables(machine, file, process, 0x600, 0x40, 1, second_routine, policy), -1);
    DiscLoader->finished_entry = entries.back() + 1;
    EXPECT_EQ(
        LoadSharedScreenTables(machine, file, process, 0x600, 0x40, 1, second_routine, policy), 1);
    EXPECT_EQ(MenuLoadProgress, step + 1);
  }

  Ptr<SharedScreenRecord> area;
  Ptr<u8> file;
  Ptr<i32> machine;
  std::vector<i32> entries;
};

TEST_F(SharedLoaderTest, ThePolicyChoosesTheUploadOfEachStepsImages) {
  Class4TextureBlock = 15168;
  Class4PaletteBlock = 16324;
  struct Case {
    i32 policy, second_routine, step;
    std::vector<std::string> calls;  // routine, path, pixel block, palette block
  };
  // Policy 1 passes on the block numbers given to the loader, 0x600 and 0x40, seen here as 1536
  // and 64, and second_routine then picks B over A. Step 4 under policy 0 goes to B with the two
  // Class4 blocks even though second_routine is 0.
  const Case cases[] = {
      {0, 0, 1, {"A 0 0 0"}},
      {2, 0, 1, {"A 1 0 0"}},
      {0, 0, 2, {"A 0 0 0", "A 1 0 0"}},  // and the record's own image
      {0, 0, 4, {"B 1 15168 16324"}},
      {0, 0, 6, {}},
      {2, 0, 12, {"A 1 0 0"}},
      {1, 0, 6, {"A 1 1536 64"}},
      {1, 1, 7, {"B 1 1536 64"}},
      {3, 0, 2, {"A 1 0 0"}},  // only the record's own
      {-1, 0, 11, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    std::vector<std::string> calls;
    // Both stubs are set anew each round because they hold a reference to this round's list, which
    // is gone when the round ends.
    Stub(UploadMenuTexture, [&](Ptr<void>, u32, u32 path, i32 pixels, i32 palette) {
      calls.push_back("A " + std::to_string(path) + " " + std::to_string(pixels) + " " +
                      std::to_string(palette));
      return 0;
    });
    Stub(UploadMenuTextureB, [&](Ptr<void>, u32, u32 path, i32 pixels, i32 palette) {
      calls.push_back("B " + std::to_string(path) + " " + std::to_string(pixels) + " " +
                      std::to_string(palette));
      return 0;
    });
    Step(c.step, 1, c.policy, c.second_routine);
    EXPECT_EQ(calls, c.calls);
  }
  EXPECT_EQ(entries.front(), 10 * 1 + 1);
}

TEST_F(SharedLoaderTest, WithoutProcessingOnlyTheFlagsAreSet) {
  const auto& uploads = Stub(UploadMenuTexture);
  const auto& copies = Stub(MemoryCopy);
  // Step 2 is among them because with processing it also sends the record's own image, which must
  // stay away here too.
  for (i32 step : {2, 7, 12}) Step(step, 0, 0, 0);
  EXPECT_TRUE(uploads.empty());
  EXPECT_TRUE(copies.empty());
  // The flags do not follow the file, which holds no data section: step 7 marks both halves as
  // filled, step 12 only the first.
  EXPECT_EQ(area->class_buffers_filled[7][0], 1);
  EXPECT_EQ(area->class_buffers_filled[7][1], 1);
  EXPECT_EQ(area->class_buffers_filled[12][0], 1);
  EXPECT_EQ(area->class_buffers_filled[12][1], 0);
  EXPECT_EQ(EarlyBlockIndex, 0);
  EXPECT_EQ(LateBlockIndex, 0);
}

TEST_F(SharedLoaderTest, AnEmptySlotLoadsTheEmptyFileAndClearsTextRecordsTenAndEleven) {
  Stub(UploadMenuTexture);
  const Ptr<u8> record10(0x48FE88), record11(0x48FFC8), record9(0x48FD48);
  // The 7 stands in the last byte of each record's first 0xA0 bytes, so a clear that stops short
  // is noticed. Record 9 is the control: its slot is empty as well, yet its text must stay.
  for (const Ptr<u8> record : {record10, record11, record9}) record[0x9F] = 7;
  area.As<u8>(0x8AE0)[0] = 7;
  for (i32 s : {9, 10, 11}) machine[s] = -1;
  for (i32 step : {9, 10, 11}) Step(step, 1, 0, 0);
  // An item of -1 leads to file 3790 whatever the step's base is.
  EXPECT_EQ(entries, (std::vector<i32>{3790, 3790, 3790}));
  EXPECT_EQ(record10[0x9F], 0);
  EXPECT_EQ((record10 + 0xA0)[0], 0);
  EXPECT_EQ(area.As<u8>(0x8AE0)[0], 0);
  EXPECT_EQ(record11[0x9F], 0);
  EXPECT_EQ(record9[0x9F], 7);
  EXPECT_EQ(LateBlockIndex, 4);
}

TEST_F(SharedLoaderTest, AStepBeyondTheFourteenLoadsNothingAndMovesOn) {
  // These are the nearest steps outside 0 to 13. One call is enough, with no wait for a read: 14
  // becomes 15 and -1 becomes 0.
  for (i32 step : {14, -1}) {
    MenuLoadProgress = step;
    EXPECT_EQ(LoadSharedScreenTables(machine, file, 1, 0, 0, 0, 0, 0), 1);
    EXPECT_EQ(MenuLoadProgress, step + 1);
  }
  EXPECT_TRUE(entries.empty());
}

}  // namespace
}  // namespace lifted
