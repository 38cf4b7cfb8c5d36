// Loading the tasks' textures and models at boot, over stubbed loaders and model set-up.

#include "lifted/effects/tasks/routines.h"
#include "lifted/flow/memory/routines.h"
#include "lifted/records/model.h"
#include "lifted/records/task.h"
#include "lifted/render/models/records.h"
#include "lifted/render/models/routines.h"
#include "lifted/render/textures/routines.h"
#include "lifted/system/files/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Checks the order and the addresses in LoadTaskModels with its loaders and set-up calls stubbed.
// The task textures are read into the area, and the model file then goes over the same place, so
// the textures are saved and their data cleared first. From there two positions advance side by
// side: the data address, returned by each set-up and passed to the next, and the work space
// cursor, updated through a pointer. A test calls MakeFile before the load, since the LoadDiscFile
// stub plants those bytes during it.
class TaskModels : public GameTest {
 public:
  static constexpr u32 kModelData = 0x20, kWorkSpace = 0x100;  // of each made-up model

  Ptr<void> area = NewBytes(0x1000);
  std::vector<u8> file;

  // Model file 2: the count, the work space's offset, and an entry for each model number.
  void MakeFile(const std::vector<i16>& numbers, u32 work_offset) {
    file.assign(0x10 + 16 * numbers.size(), 0);
    const auto put = [&](size_t at, u32 word, int bytes) {
      // Low byte first: an offset of 0x400 becomes 00 04 00 00.
      for (int b = 0; b < bytes; ++b) file[at + b] = u8(word >> 8 * b);
    };
    put(0, u32(numbers.size()), 4);
    put(4, work_offset, 4);
    // Each entry is 16 bytes with the number in its first two; -1 goes in as FF FF and the rest
    // stays zero.
    for (size_t i = 0; i < numbers.size(); ++i) put(0x10 + 16 * i, u16(numbers[i]), 2);
  }

  // Each model takes kModelData bytes of the file and kWorkSpace bytes at the cursor, and marks
  // its record.
  const Calls<Ptr<PartMeshBlock>, Ptr<ModelRecord>, Ptr<Ptr<void>>>& StubSetUp() {
    return Stub(InitTaskModelPartMeshes,
                [](Ptr<PartMeshBlock> block, Ptr<ModelRecord> model, Ptr<Ptr<void>> cursor) {
                  // Leaves a mark in whatever record the loader passed, which lets a test tell a
                  // record that was set up from one that was not.
                  model->model_id = 0xBEEF;
                  const Ptr<void> at = *cursor;
                  *cursor = Ptr<void>(at.address + kWorkSpace);
                  // The loader goes on from this address: it is the next model's data or, after
                  // the last model, the trailing texture archive.
                  return Ptr<void>(block.address + kModelData);
                });
  }

  void StubLoaders() {
    Stub(LoadTextureArchive,
         [](i32, Ptr<void> destination, i32) { return Ptr<void>(destination.address + 0x48); });
    Stub(SaveGsImageSet);
    Stub(ClearWords);
    Stub(LoadDiscFile, [this](i32, Ptr<void> destination, u32, i32) {
      Plant(destination, file);
      return 0;
    });
  }
};

TEST_F(TaskModels, TheModelsAreSetUpInFileOrderAndTheirTexturesFollowTheLast) {
  // Number 5 comes twice: the second set-up goes to the same record but takes its own data and
  // work space.
  MakeFile({5, 2, 5}, 0x400);
  StubLoaders();
  const auto& set_ups = StubSetUp();
  const auto& uploads = Stub(UploadTextureArchive);
  const u32 b = area.address;

  const Ptr<void> cursor = LoadTaskModels(area);

  EXPECT_THAT(StubCallNames(),
              ElementsAre("LoadTextureArchive", "SaveGsImageSet", "ClearWords", "LoadDiscFile",
                          "InitTaskModelPartMeshes", "InitTaskModelPartMeshes",
                          "InitTaskModelPartMeshes", "UploadTextureArchive"));
  ASSERT_EQ(set_ups.size(), 3u);
  // 16 bytes of header and 48 of entries put the first model at b + 0x40, the others at b + 0x60
  // and b + 0x80, and the textures at b + 0xA0.
  const u32 first = b + 0x10 + 3 * 16;
  const i32 numbers[] = {5, 2, 5};
  for (u32 i = 0; i < 3; ++i) {
    EXPECT_EQ(std::get<0>(set_ups[i]).address, first + i * kModelData) << i;
    EXPECT_EQ(std::get<1>(set_ups[i]), &modelTable[numbers[i]]) << i;
    EXPECT_EQ(std::get<2>(set_ups[i]), std::get<2>(set_ups[0])) << i;
  }
  EXPECT_THAT(uploads, ElementsAre(FieldsAre(Ptr<void>(first + 3 * kModelData), 1)));
  EXPECT_EQ(cursor.address, b + 0x400 + 3 * kWorkSpace);
  EXPECT_EQ(modelTable[3]->model_id, 0);  // not named by the file
}

TEST_F(TaskModels, TheTexturesAreLoadedUploadedAndClearedBeforeTheModelFile) {
  // With no models the file is its header alone, so the textures and the work space both begin at
  // 0x10.
  MakeFile({}, 0x10);
  StubLoaders();
  const auto& archives = Stub(LoadTextureArchive, [](i32, Ptr<void> destination, i32) {
    return Ptr<void>(destination.address + 0x48);
  });
  const auto& sets = Stub(SaveGsImageSet);
  const auto& clears = Stub(ClearWords);
  const auto& loads = Stub(LoadDiscFile, [this](i32, Ptr<void> destination, u32, i32) {
    Plant(destination, file);
    return 0;
  });
  const auto& set_ups = StubSetUp();
  const auto& uploads = Stub(UploadTextureArchive);

  const Ptr<void> cursor = LoadTaskModels(area);

  EXPECT_THAT(archives, ElementsAre(FieldsAre(1, area, 1)));
  EXPECT_THAT(sets, ElementsAre(FieldsAre(0)));
  // The archive stub returned an end 0x48 bytes into the area, which makes 18 words to clear.
  EXPECT_THAT(clears, ElementsAre(FieldsAre(area, 0x48u / 4)));
  EXPECT_THAT(loads, ElementsAre(FieldsAre(2, area, 0u, 1)));
  EXPECT_THAT(set_ups, IsEmpty());
  EXPECT_THAT(uploads, ElementsAre(FieldsAre(Ptr<void>(area.address + 0x10), 1)));
  EXPECT_EQ(cursor.address, area.address + 0x10);
}

// The game writes the record of any number the file gives, below the table or past its end.
TEST_F(TaskModels, ANumberOutsideTheTableWritesNoRecordButKeepsTheDataInStep) {
  MakeFile({-1, 880, 7}, 0x200);
  StubLoaders();
  const auto& set_ups = StubSetUp();
  const auto& uploads = Stub(UploadTextureArchive);

  const Ptr<void> cursor = LoadTaskModels(area);

  const Ptr<ModelRecord> below(0x372900 - 0x180), past(0x372900 + 880 * 0x180);
  // The set-up stub writes 0xBEEF into the record it is given, so zero here means that -1 and 880
  // were passed on as some other record.
  EXPECT_EQ(below->model_id, 0);
  EXPECT_EQ(past->model_id, 0);
  ASSERT_EQ(set_ups.size(), 3u);
  EXPECT_EQ(std::get<1>(set_ups[2]), &modelTable[7]);
  EXPECT_EQ(modelTable[7]->model_id, 0xBEEF);
  const u32 first = area.address + 0x10 + 3 * 16;
  // The two numbers outside the table still used up 0x20 bytes of data each; otherwise model 7
  // would be set up from the wrong block.
  EXPECT_EQ(std::get<0>(set_ups[2]).address, first + 2 * kModelData);
  EXPECT_THAT(uploads, ElementsAre(FieldsAre(Ptr<void>(first + 3 * kModelData), 1)));
  EXPECT_EQ(cursor.address, area.address + 0x200 + 3 * kWorkSpace);
}

}  // namespace
}  // namespace lifted
