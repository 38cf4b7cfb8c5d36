// The shared screen loader over a made-up archive of sectioned files, through the real disc
// loader: one step per call, each file read in the background while the frame polls.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/loading/class_text.h"
#include "lifted/menu/machine_models/records.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/records/menu.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/system/files/routines.h"
#include "support/disc/game_archive.h"
#include "support/runtime/runtime_test.h"

namespace lifted {
namespace {

using test::PutWord;

// A sectioned file: kinds at +6 (0xFF ends them), sizes at +0x14, offsets at +0x34, and each
// section's bytes filled with its own value.
struct SectionSpec {
  u8 kind;
  u32 bytes;
  u8 fill;
};

std::vector<u8> SectionFile(const std::vector<SectionSpec>& sections) {
  std::vector<u8> file(0x60, 0);
  for (u32 i = 0; i < 10; ++i) file[6 + i] = 0xFF;
  for (u32 i = 0; i < sections.size(); ++i) {
    file[6 + i] = sections[i].kind;
    PutWord(file, 0x14 + 4 * i, sections[i].bytes);
    PutWord(file, 0x34 + 4 * i, static_cast<u32>(file.size()));
    file.resize(file.size() + sections[i].bytes, sections[i].fill);
  }
  return file;
}

std::vector<u8> TextSection(const std::string& first, const std::string& second, u32 bytes) {
  std::vector<u8> text(bytes, 0);
  std::copy(first.begin(), first.end(), text.begin());
  std::copy(second.begin(), second.end(), text.begin() + kClassTextSecondField);
  return text;
}

std::vector<u8> WithText(std::vector<u8> file, const std::vector<u8>& text) {
  // The text section is the file's last, filled with 0: put its bytes in.
  std::copy(text.begin(), text.end(), file.end() - static_cast<long>(text.size()));
  return file;
}

constexpr u32 kRoom = 0x100;  // every step's data buffers hold this much

class SharedLoaderOnDisc : public RuntimeTest {
 protected:
  Ptr<SharedScreenRecord> area = PlayerData[0];
  std::vector<Ptr<u8>> data[2];
  std::vector<Ptr<u8>> rows;

  // Each step's two data buffers with 16 bytes of 0xEE behind them, eleven block rows and the
  // image buffer of step 11; every text record step names its own case.
  void LayOut() {
    for (i32 s = 0; s < 14; ++s) {
      FileNumberBases[s] = 100 * (s + 1);
      ClassBufferBytes[s] = kRoom;
      SharedLoadCaseTable[s] = 0;
      for (i32 half = 0; half < 2; ++half) {
        const Ptr<u8> buffer = NewBytes(kRoom + 16).As<u8>();
        for (u32 i = 0; i < kRoom + 16; ++i) buffer[i] = 0xEE;
        area->class_buffers[s][half] = buffer;
        data[half].push_back(buffer);
      }
    }
    const u32 cases[14] = {0x1F6DF0, 0x1F6F0C, 0x1F7028, 0x1F7144, 0x1F7260, 0x1F737C, 0x1F7498,
                           0x1F75B4, 0x1F76D0, 0x1F7808, 0x1F7924, 0x1F7A40, 0x1F7B5C, 0x1F7C94};
    for (i32 s = 0; s < 14; ++s) SharedLoadCaseTable[s] = cases[s];
    for (i32 k = 0; k < 11; ++k) {
      rows.push_back(NewBytes(0x8000).As<u8>());
      area->block_rows[k]->buffer = rows.back();
    }
    area->class11_image_buffer = NewBytes(0x18000).As<u8>();
    Class4TextureBlock = 15168;
    Class4PaletteBlock = 16324;
  }

  std::vector<u8> Bytes(Ptr<u8> at, u32 count) { return HostBytes(at, count); }
};

TEST_F(SharedLoaderOnDisc, EachStepLoadsItsSlotsFileAndHandsOutItsSections) {
  test::GameArchive archive;
  // Step 0, item 1: data, two images, a block and its text.
  archive.Add(
      101,
      WithText(
          SectionFile(
              {{0, 0x40, 0xA1}, {1, 0x40, 0xB1}, {2, 0x8000, 0xC1}, {1, 0x40, 0xB2}, {3, 0xA0, 0}}),
          TextSection("FRONT piece", "ARM long", 0xA0)));
  // Step 5, item 2: its second data section is longer than the buffer.
  archive.Add(602, SectionFile({{0, 0x80, 0xA5}, {0, 2 * kRoom, 0xA6}, {3, 0xD0, 0}}));
  // Step 9, item 3: two data sections and two blocks.
  archive.Add(
      1003,
      SectionFile(
          {{0, 0x10, 0xA9}, {2, 0x8000, 0xC9}, {0, 0x20, 0xAA}, {2, 0x8000, 0xCA}, {3, 0xA0, 0}}));
  // Step 11, item 4: an image, kept whole in the step's image buffer too.
  archive.Add(1204, SectionFile({{1, 0x18000, 0xBB}, {0, 0x10, 0xAB}, {2, 0x8000, 0xCB}}));
  // Step 12, item 5: no section at all, though the words in front of its tables point into it.
  std::vector<u8> bare = SectionFile({});
  PutWord(bare, 0x10, 0x20);  // what the size table's entry -1 would be
  PutWord(bare, 0x30, 0x20);  // and the offset table's
  bare.resize(0x9000, 0xDD);
  archive.Add(1305, bare);
  // Every empty slot's file.
  archive.Add(3790, SectionFile({{0, 0x08, 0xA0}, {0, 0x08, 0xA0}}));
  InsertDisc(test::IsoBuilder()
                 .AddText("SYSTEM.CNF", "BOOT2 = cdrom0:\\MAIN.ELF;1\n")
                 .Add("DATA/GAME.DAT", archive.bytes));

  const auto& uploads = Stub(UploadMenuTexture);
  const auto& uploads_b = Stub(UploadMenuTextureB);
  StubPending();
  const Ptr<i32> machine = New<i32>(14);
  for (i32 s = 0; s < 14; ++s) machine[s] = -1;
  machine[0] = 1;
  machine[5] = 2;
  machine[9] = 3;
  machine[11] = 4;
  machine[12] = 5;

  std::vector<i32> results;
  u32 file = 0;
  Run([&] {
    ASSERT_EQ(InitDiscDrive(), 0);
    ASSERT_EQ(FindDataArchive(NewString("\\DATA\\GAME.DAT;1")), 1);
    ASSERT_EQ(ReadArchiveToc(DiscLoader->archive->sector, ArchiveToc), 0);
    LayOut();
    file = NewBytes(0x30000).address;
    SharedScreenRecordPointer = area;
    MenuLoadProgress = 0;
    for (i32 frame = 0; frame < 400 && MenuLoadProgress < 14; ++frame) {
      GsWaitVerticalBlank(0);
      PollDiscLoad();
      const i32 step = MenuLoadProgress;
      results.push_back(LoadSharedScreenTables(machine, Ptr<u8>(file), 1, 0, 0, 0, 0, 0));
      if (step == 0 && results.size() == 1) {
        EXPECT_EQ(SharedLoadBusy, 1);  // the call that starts a load waits
        EXPECT_EQ(results[0], -1);
        EXPECT_EQ(MenuLoadProgress, 0);
      }
    }
  });
  ASSERT_EQ(MenuLoadProgress, 14);
  EXPECT_EQ(std::count(results.begin(), results.end(), 1), 14);
  EXPECT_EQ(results.front(), -1);

  // Data: copied whole where it fits, both flags written.
  EXPECT_EQ(Bytes(data[0][0], 0x40), std::vector<u8>(0x40, 0xA1));
  EXPECT_EQ(data[0][0][0x40], 0xEE);
  EXPECT_EQ(area->class_buffers_filled[0][0], 1);
  EXPECT_EQ(area->class_buffers_filled[0][1], 0);
  EXPECT_EQ(Bytes(data[0][9], 0x10), std::vector<u8>(0x10, 0xA9));
  EXPECT_EQ(Bytes(data[1][9], 0x20), std::vector<u8>(0x20, 0xAA));
  EXPECT_EQ(Bytes(data[0][3], 8), std::vector<u8>(8, 0xA0));  // file 3790's
  EXPECT_EQ(Bytes(data[1][7], 8), std::vector<u8>(8, 0xA0));
  // A section longer than its buffer goes nowhere, and the buffer's neighbours stay.
  EXPECT_EQ(Bytes(data[0][5], 0x80), std::vector<u8>(0x80, 0xA5));
  EXPECT_EQ(Bytes(data[1][5], kRoom + 16), std::vector<u8>(kRoom + 16, 0xEE));
  EXPECT_EQ(area->class_buffers_filled[5][1], 0);
  // A file without sections leaves every destination as it was.
  EXPECT_EQ(Bytes(data[0][12], kRoom + 16), std::vector<u8>(kRoom + 16, 0xEE));
  EXPECT_EQ(area->class_buffers_filled[12][0], 0);

  // Images: step 0's two at their own blocks, pixels only; step 11's with its palette, and copied
  // whole; step 2 sends the record's own image though its slot is empty.
  ASSERT_EQ(uploads.size(), 4u);
  EXPECT_THAT(uploads[0], FieldsAre(Ptr<void>(file + 0x60 + 0x40), 0u, 0u, 0, 0));
  EXPECT_THAT(uploads[1], FieldsAre(Ptr<void>(file + 0x60 + 0x8080), 0u, 0u, 0, 0));
  EXPECT_THAT(uploads[2], FieldsAre(Ptr<void>(area.address), 0u, 1u, 0, 0));
  EXPECT_THAT(uploads[3], FieldsAre(Ptr<void>(file + 0x60), 0u, 1u, 0, 0));
  EXPECT_TRUE(uploads_b.empty());
  EXPECT_EQ(area->class11_image_copy.Load(), area->class11_image_buffer.Load());
  EXPECT_EQ(Bytes(area->class11_image_buffer.Load() + 0x17FF0, 0x10), std::vector<u8>(0x10, 0xBB));

  // Blocks: step 0 to row 7; steps 9-13 from row 0, two at step 9, one row for each empty slot.
  EXPECT_EQ(Bytes(rows[7] + 0x7FF8, 8), std::vector<u8>(8, 0xC1));
  EXPECT_EQ(Bytes(rows[0] + 0x7FF8, 8), std::vector<u8>(8, 0xC9));
  EXPECT_EQ(Bytes(rows[1] + 0x7FF8, 8), std::vector<u8>(8, 0xCA));
  EXPECT_EQ(Bytes(rows[3] + 0x7FF8, 8), std::vector<u8>(8, 0xCB));  // step 10 was empty
  EXPECT_EQ(Bytes(rows[4], 8), std::vector<u8>(8, 0));              // step 12's file has no block
  EXPECT_EQ(EarlyBlockIndex, 4);
  EXPECT_EQ(LateBlockIndex, 6);

  // Text: record 0 cut at the first spaces, in both copies and in the shared record.
  EXPECT_EQ(HostString(Ptr<char>(0x48F168)), "FRONT");
  EXPECT_EQ(HostString(Ptr<char>(0x48F208 + kClassTextSecondField)), "ARM");
  EXPECT_EQ(HostString(area.As<char>(0x8450)), "FRONT");
  EXPECT_EQ(HostString(area.As<char>(0x8450 + kClassTextSecondField)), "ARM");
}

}  // namespace
}  // namespace lifted
