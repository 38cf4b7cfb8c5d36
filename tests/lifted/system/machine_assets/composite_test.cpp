#include "lifted/library/format/routines.h"
#include "lifted/system/machine_assets/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

struct Composite : GameTest {
  // A part file of `parts` parts and `data` words of packet data: the headers hold offsets 0x10
  // and 0x20, the records count up, the data words count up from `first`.
  Ptr<u8> PartFile(u32 parts, u32 data, u32 first) {
    const u32 bytes = 16 + 96 * parts + 4 * data;
    const Ptr<u32> file = NewBytes(bytes).As<u32>();
    file[0] = parts;
    file[1] = bytes;
    for (u32 i = 0; i < parts; ++i) {
      file[4 + 4 * i] = 0x10;
      file[4 + 4 * i + 1] = 0x20;
      file[4 + 4 * i + 2] = 0x99;
      for (u32 w = 0; w < 20; ++w) file[4 + 4 * parts + 20 * i + w] = 100 * i + w;
    }
    for (u32 w = 0; w < data; ++w) file[4 + 24 * parts + w] = first + w;
    return file.As<u8>();
  }

  const Ptr<ModelRecord> model = New<ModelRecord>();
};

TEST_F(Composite, TheFirstFileStartsTheTablesAndAppendedDataRunsOnFromIt) {
  const Ptr<u8> base = PartFile(2, 8, 1000);
  EXPECT_EQ(StartCompositeModelA(base, model, 1), base + (16 + 192 + 32));
  EXPECT_EQ(model->part_count, 2);
  EXPECT_EQ(model->shape_count, 2);
  EXPECT_EQ(model->model_flags, 0x8000);
  const Ptr<u32> headers = Ptr<PartHeaderTable>(&BodyPartHeaders[1]).As<u32>();
  EXPECT_EQ(model->shapes.Load().address, headers.address);
  EXPECT_EQ(model->part_data.Load().address, Ptr<PartRecordTable>(&BodyPartRecords[1]).address);
  EXPECT_EQ(headers[4], base.address + 0x10);
  EXPECT_EQ(headers[5], base.address + 0x20);
  EXPECT_EQ(headers[6], 0x99u);  // only the two offsets move
  EXPECT_EQ(model->part_data.Load().As<u32>()[20 + 3], 103u);
  EXPECT_EQ(model->packet_base.Load(), base + (16 + 192));
  EXPECT_EQ(ModelDataCursor[1].Load(), base + (16 + 192 + 32));

  // The appended file's data goes 16 bytes before the end of the run, its headers follow.
  const Ptr<u8> part = PartFile(1, 12, 2000);
  const Ptr<u8> cursor = ModelDataCursor[1];
  EXPECT_EQ(AppendModelParts(part, model, 1), part + (16 + 96 + 48));
  EXPECT_EQ(model->part_count, 3);
  EXPECT_EQ(headers[8], cursor.address - 96 - 32 + 0x10);
  EXPECT_EQ(model->part_data.Load().As<u32>()[40], 0u);
  const Ptr<u32> run = (cursor - 16).As<u32>();
  EXPECT_EQ(run[0], 2000u);  // over the last 16 bytes of the base file's data
  EXPECT_EQ(run[11], 2011u);
  EXPECT_EQ(ModelDataCursor[1].Load(), cursor + (48 - 16));
  EXPECT_EQ(base.As<u32>()[4 + 48 + 3], 1003u);  // the base's own data stays

  // A file without parts still moves its data.
  const Ptr<u8> empty = PartFile(0, 8, 3000);
  const Ptr<u8> before = ModelDataCursor[1];
  AppendModelParts(empty, model, 1);
  EXPECT_EQ(model->part_count, 3);
  EXPECT_EQ((before - 16).As<u32>()[0], 3000u);
  EXPECT_EQ(ModelDataCursor[1].Load(), before + (32 - 16));

  // The second set gathers in its own tables.
  const Ptr<ModelRecord> second = New<ModelRecord>();
  StartCompositeModelB(PartFile(1, 4, 0), second, 2);
  EXPECT_EQ(second->shapes.Load().address, Ptr<PartHeaderTable>(&SecondBodyPartHeaders[2]).address);
}

// A damaged file stops the run before its copies: one that names more parts than the player's
// tables hold, or one shorter than its head and tables, whose data would be sized below zero.
TEST_F(Composite, ADamagedPartFileStopsTheRunBeforeItsCopies) {
  const Ptr<u8> base = PartFile(60, 4, 0);
  StartCompositeModelA(base, model, 0);
  const Ptr<u8> short_file = PartFile(1, 0, 0);
  short_file.As<u32>()[1] = 16 + 96 - 4;
  const struct {
    Ptr<u8> file;
    bool append;
    const char* stop;
  } cases[] = {
      {PartFile(5, 4, 0), true, "a part file whose parts overrun the model's tables"},
      {PartFile(65, 4, 0), false, "a part file whose parts overrun the model's tables"},
      {short_file, true, "a part file shorter than its head and tables"},
  };
  const Ptr<u32> next_player = Ptr<PartHeaderTable>(&BodyPartHeaders[1]).As<u32>();
  for (const auto& c : cases) {
    const Ptr<ModelRecord> into = c.append ? model : New<ModelRecord>();
    const std::string stop = StopTextOf([&] {
      c.append ? AppendModelParts(c.file, into, 0) : StartCompositeModelA(c.file, into, 0);
    });
    EXPECT_THAT(stop, testing::HasSubstr(c.stop)) << c.stop;
  }
  EXPECT_EQ(model->part_count, 60);
  EXPECT_EQ(next_player[0], 0u);  // nothing ran over into the next player's tables
}

TEST_F(Composite, PartWorkAreasFollowEachOtherByTheTwinsPartCounts) {
  const Ptr<ModelRecord> twin = New<ModelRecord>();
  twin->part_count = 5;
  PartWorkSlots = 0;
  EXPECT_EQ(AssignPartWorkArea(2, model, twin), Ptr<ModelPart>(0x1CC1680));
  EXPECT_EQ(model->parts.Load(), Ptr<ModelPart>(0x1CC1680 + 2 * 0x4000));
  EXPECT_EQ(AssignPartWorkAreaCopy(2, model, twin), Ptr<ModelPart>(0x1CC1680 + 5 * 256));
  EXPECT_EQ(model->parts.Load(), Ptr<ModelPart>(0x1CC1680 + 2 * 0x4000 + 5 * 256));
  EXPECT_EQ(PartWorkSlots, 10);
}

TEST_F(Composite, TheNoLoadWrappersOnlyReport) {
  const auto& prints = Stub(PrintFormat);
  const Ptr<u8> file = PartFile(1, 4, 0);
  EXPECT_EQ(StartPartFileNoLoadA(7, file, model, 0), file);
  EXPECT_EQ(AppendPartFileNoLoadB(7, file, model, 0), file);
  EXPECT_EQ(model->part_count, 0);
  EXPECT_EQ(prints.size(), 4u);
}

TEST_F(GameTest, AnAnimationSetIsChosenFromThreePartIds) {
  const struct {
    i32 base, second, third, set;
  } cases[] = {{0, 0, 0, 34},  {3, 6, 30, 72}, {5, 10, 11, 1},  {5, 10, 14, 1},  {5, 10, 15, 5},
               {5, 10, 17, 5}, {5, 10, 18, 4}, {5, 10, 19, 4},  {5, 10, 20, 6},  {5, 10, 29, 7},
               {5, 10, 7, 3},  {5, 9, 11, 17}, {4, 10, 11, 49}, {-1, -1, -1, 34}};
  for (const auto& c : cases) {
    EXPECT_EQ(SelectAnimationSet(c.base, c.second, c.third), c.set)
        << c.base << " " << c.second << " " << c.third;
  }
}

}  // namespace
}  // namespace lifted
