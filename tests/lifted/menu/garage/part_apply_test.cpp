// A loaded part file applied to the garage's candidate records, over the real text cutter and list
// search.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "lifted/menu/garage/records.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/part_rules/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using ::testing::Each;

using Bytes = std::vector<u8>;

class ApplyPartTest : public GameTest {
 protected:
  ApplyPartTest() {
    SharedScreenRecordPointer = New<PlayerDataRecord>();
    for (i32 c = 0; c < kPartSlots; ++c) {
      SharedScreenRecordPointer.Load()->class_text_pointers[c] = Ptr<void>(Current(c));
      PreviewRecordPtrs()[c] = Ptr<PartRecord>(UpperPartRecord(c));
      // The fitted records hold 0x10 + c, the candidates 0x20 + c.
      FillBlock(Ptr<u8>(Current(c)), static_cast<u8>(0x10 + c), kPartRecordBytes[c]);
      FillBlock(Ptr<u8>(UpperPartRecord(c)), static_cast<u8>(0x20 + c), kPartRecordBytes[c]);
      PartSlotTables[0][c] = 0;
    }
    file = NewBytes(kPreviewFileBytes + 0x100).As<u8>();
    FillBlock(file + kPreviewFileBytes, 0xEE, 0x100);  // whatever lies past the buffer
    GaragePreviewFiles->last_load = file;
    const u8 types[] = {1, 3, 0xFF};
    Plant(file + 6, types);
    PlaceRecord(0x200);
    // The copier's own table of cases comes with the game's data; in its stead a plain copy of the
    // kind's record.
    copies = &Stub(CopyKindRecord, [](i64 kind, Ptr<Ptr<u8>> from, Ptr<Ptr<u8>> to, i32) {
      const i32 c = static_cast<i32>(kind);
      MoveBlock(to[c], from[c], kPartRecordBytes[c]);
    });
  }

  static u32 Current(i32 c) { return kPartRecordPairs + 2 * PartRecordOffset(c); }
  static Bytes Candidate(i32 c) {
    return HostBytes(Ptr<u8>(UpperPartRecord(c)), kPartRecordBytes[c]);
  }
  static Bytes Filled(i32 c, u8 value) { return Bytes(kPartRecordBytes[c], value); }

  // The record section at `offset`: bytes counting up, a name of three letters and spaces, and a
  // second name of two words; `flag` at +0x80.
  Ptr<u8> PlaceRecord(u32 offset, u8 flag = 0) {
    file.As<u32>()[0x34 / 4 + 1] = offset;
    const Ptr<u8> record = file + offset;
    for (u32 k = 0; k < 0xD0; ++k) record[k] = static_cast<u8>(0x40 + k);
    PlantString((record).As<char>(), "ABC                                     ");
    PlantString((record + 0x29).As<char>(), "LONG NAME ");
    record[0x80] = flag;
    return record;
  }
  // What a candidate of `c` holds after the record at `offset` is applied.
  Bytes Applied(i32 c, u32 offset) {
    Bytes bytes = HostBytes(file + offset, kPartRecordBytes[c]);
    bytes[3] = 0;
    bytes[0x29 + 4] = 0;
    return bytes;
  }
  std::vector<i64> CopiedKinds() {
    std::vector<i64> kinds;
    for (const auto& call : *copies) kinds.push_back(std::get<0>(call));
    return kinds;
  }

  Ptr<u8> file;
  const Calls<i64, Ptr<Ptr<u8>>, Ptr<Ptr<u8>>, i32>* copies;
};

TEST_F(ApplyPartTest, ThePartsRecordGoesIntoItsCategorysCandidateWithItsNamesCut) {
  GarageCursorSlot = 3;
  GarageRefreshedSlot = 3;
  ApplyLoadedPartRecord();
  const Bytes expected = Applied(3, 0x200);
  EXPECT_EQ(Candidate(3), expected);
  EXPECT_EQ(HostBytes(Ptr<u8>(UpperPartRecord(3)), 4), Bytes({'A', 'B', 'C', 0}));
  EXPECT_TRUE(copies->empty());
  EXPECT_EQ(HostBytes(Ptr<u8>(Current(3)), kPartRecordBytes[3]), Filled(3, 0x13));
  EXPECT_EQ(Candidate(4), Filled(4, 0x24));

  // A record that is not 8-byte aligned in the file copies the same.
  PlaceRecord(0x203);
  ApplyLoadedPartRecord();
  EXPECT_EQ(Candidate(3), expected);
}

TEST_F(ApplyPartTest, LeavingAPairedCategoryResetsBothOfItsCandidates) {
  for (const auto& [previous, current, kinds] :
       {std::tuple{10, 3, std::vector<i64>{10, 11}}, std::tuple{11, 12, std::vector<i64>{11, 10}},
        std::tuple{5, 10, std::vector<i64>{5}}}) {
    GarageRefreshedSlot = previous;
    GarageCursorSlot = current;
    const size_t before = copies->size();
    ApplyLoadedPartRecord();
    const std::vector<i64> all = CopiedKinds();
    EXPECT_EQ(std::vector<i64>(all.begin() + static_cast<long>(before), all.end()), kinds)
        << previous;
    EXPECT_EQ(Candidate(previous), Filled(previous, static_cast<u8>(0x10 + previous)));
    EXPECT_EQ(Candidate(current), Applied(current, 0x200));
  }
}

TEST_F(ApplyPartTest, NothingChosenClearsTheCandidateWithoutReadingTheFile) {
  GarageCursorSlot = 12;
  GarageRefreshedSlot = 12;
  PartSlotTables[0][12] = -1;
  GaragePreviewFiles->last_load = Ptr<u8>();
  ApplyLoadedPartRecord();
  EXPECT_EQ(Candidate(12), Filled(12, 0));
  EXPECT_EQ(Candidate(13), Filled(13, 0x2D));
  EXPECT_EQ(HostBytes(Ptr<u8>(Current(12)), kPartRecordBytes[12]), Filled(12, 0x1C));
}

TEST_F(ApplyPartTest, ACategoryOffTheTableOnlyResetsTheOneLeft) {
  GarageCursorSlot = 14;
  GarageRefreshedSlot = 2;
  ApplyLoadedPartRecord();
  EXPECT_THAT(CopiedKinds(), ElementsAre(2));
  for (i32 c = 0; c < kPartSlots; ++c) {
    if (c != 2) EXPECT_EQ(Candidate(c), Filled(c, static_cast<u8>(0x20 + c))) << c;
  }
}

// A file whose record section would run past the buffer it was loaded into, or that has none,
// leaves the candidate as it was.
TEST_F(ApplyPartTest, ARecordOutsideTheFilesBufferIsNotTaken) {
  GarageCursorSlot = 5;
  GarageRefreshedSlot = 5;
  file.As<u32>()[0x34 / 4 + 1] = kPreviewFileBytes - 0x10;
  ApplyLoadedPartRecord();
  EXPECT_EQ(Candidate(5), Filled(5, 0x25));
  file.As<u32>()[0x34 / 4 + 1] = 0xFFFFFFF0;  // would wrap to below the file
  ApplyLoadedPartRecord();
  EXPECT_EQ(Candidate(5), Filled(5, 0x25));

  // The last record that fits is taken.
  PlaceRecord(kPreviewFileBytes - 0xD0);
  ApplyLoadedPartRecord();
  EXPECT_EQ(Candidate(5), Applied(5, kPreviewFileBytes - 0xD0));

  const u8 types[] = {1, 2, 0xFF};
  Plant(file + 6, types);
  file.As<u32>()[0x30 / 4] = 0x200;  // what the game would read for a missing section
  GarageCursorSlot = 6;
  GarageRefreshedSlot = 6;
  ApplyLoadedPartRecord();
  EXPECT_EQ(Candidate(6), Filled(6, 0x26));
}

// Category 11's part and category 10's candidate, by the new part's flag, the old one's, and
// whether category 10 has a part chosen.
TEST_F(ApplyPartTest, APartOfCategory11KeepsCategory10InStep) {
  const Ptr<u8> stored =
      SharedScreenRecordPointer.Load()->fitted_part_records + PartRecordOffset(10);
  FillBlock(stored, 0x5A, 0xA0);
  GarageCursorSlot = 11;
  GarageRefreshedSlot = 11;
  struct Case {
    u8 new_flag, old_flag;
    i32 selection10;
    enum { kMirror, kStored, kCleared, kKept } outcome;
  };
  const Case cases[] = {
      {1, 0, 0, Case::kMirror},   {1, 7, -1, Case::kMirror}, {0, 1, 3, Case::kStored},
      {0, 1, -1, Case::kCleared}, {0, 0, -1, Case::kKept},   {0, 2, 3, Case::kKept},
      {2, 1, -1, Case::kKept},
  };
  for (const Case& c : cases) {
    FillBlock(Ptr<u8>(UpperPartRecord(10)), 0x2A, 0xA0);
    Ptr<u8>(UpperPartRecord(11))[0x80] = c.old_flag;
    PartSlotTables[0][10] = c.selection10;
    PlaceRecord(0x200, c.new_flag);
    ApplyLoadedPartRecord();
    const Bytes own = Applied(11, 0x200);
    EXPECT_EQ(Candidate(11), own);
    const Bytes expected = c.outcome == Case::kMirror    ? own
                           : c.outcome == Case::kStored  ? Filled(10, 0x5A)
                           : c.outcome == Case::kCleared ? Filled(10, 0)
                                                         : Filled(10, 0x2A);
    EXPECT_EQ(Candidate(10), expected) << int{c.new_flag} << " " << int{c.old_flag};
  }
}

TEST_F(ApplyPartTest, APartOfCategory10RestoresCategory11WhateverIsChosenThere) {
  const Ptr<u8> stored =
      SharedScreenRecordPointer.Load()->fitted_part_records + PartRecordOffset(11);
  FillBlock(stored, 0x5B, 0xA0);
  GarageCursorSlot = 10;
  GarageRefreshedSlot = 10;
  PartSlotTables[0][11] = -1;
  Ptr<u8>(UpperPartRecord(10))[0x80] = 1;
  ApplyLoadedPartRecord();
  EXPECT_EQ(Candidate(10), Applied(10, 0x200));
  EXPECT_EQ(Candidate(11), Filled(11, 0x5B));

  PlaceRecord(0x200, 1);
  ApplyLoadedPartRecord();
  EXPECT_EQ(Candidate(11), Candidate(10));
}

TEST_F(ApplyPartTest, ClearingAPairedCategoryFirstSeesToItsPartner) {
  GarageCursorSlot = 10;
  GarageRefreshedSlot = 10;
  PartSlotTables[0][10] = -1;
  Ptr<u8>(UpperPartRecord(10))[0x80] = 0;
  ApplyLoadedPartRecord();
  EXPECT_EQ(Candidate(10), Filled(10, 0));
  EXPECT_EQ(Candidate(11), Filled(11, 0x2B));
  EXPECT_TRUE(copies->empty());

  // A candidate that took both: the partner gets its fitted record back, or is cleared.
  FillBlock(Ptr<u8>(UpperPartRecord(10)), 0x2A, 0xA0);
  PartSlotTables[0][11] = 4;
  ApplyLoadedPartRecord();
  EXPECT_THAT(CopiedKinds(), ElementsAre(11));
  EXPECT_EQ(Candidate(11), Filled(11, 0x1B));
  EXPECT_EQ(Candidate(10), Filled(10, 0));

  GarageCursorSlot = 11;
  GarageRefreshedSlot = 11;
  PartSlotTables[0][11] = -1;
  PartSlotTables[0][10] = -1;
  Ptr<u8>(UpperPartRecord(11))[0x80] = 9;
  FillBlock(Ptr<u8>(UpperPartRecord(10)), 0x2A, 0xA0);
  ApplyLoadedPartRecord();
  EXPECT_EQ(Candidate(10), Filled(10, 0));
  EXPECT_EQ(Candidate(11), Filled(11, 0));
}

}  // namespace
}  // namespace lifted
