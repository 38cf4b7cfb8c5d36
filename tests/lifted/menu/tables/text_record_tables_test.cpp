// The text record tables: staging into slot 1, committing into both slots and the save, the
// partner kinds, and the kind words that lead elsewhere.
#include <string>
#include <vector>

#include "lifted/menu/text/routines.h"
#include "lifted/records/menu.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::Each;
using testing::ElementsAreArray;
using testing::HasSubstr;

// The kinds chain without gaps, and a table is two slots of one record each. Kind 0 starts at
// 0x48F168, so its slot 1 is 160 bytes on at 0x48F208, and 2 * 160 on is 0x48F2A8, where kind 1
// starts. In the save 0x8450 + 160 gives kind 1's 0x84F0.
struct Kind {
  u32 staging_block, commit_block, slots;
  u32 bytes, save_offset;
};

// Worked out from the game's layout: fifteen tables back to back, their records in the save.
const Kind kKinds[15] = {
    {0x20DE08, 0x20EDB8, 0x48F168, 160, 0x8450}, {0x20DEE0, 0x20F004, 0x48F2A8, 176, 0x84F0},
    {0x20DFD8, 0x20F288, 0x48F408, 192, 0x85A0}, {0x20E0B0, 0x20F4D4, 0x48F588, 208, 0x8660},
    {0x20E1A8, 0x20F758, 0x48F728, 144, 0x8730}, {0x20E2A0, 0x20F9DC, 0x48F848, 208, 0x87C0},
    {0x20E398, 0x20FC60, 0x48F9E8, 144, 0x8890}, {0x20E490, 0x20FEE4, 0x48FB08, 144, 0x8920},
    {0x20E588, 0x210168, 0x48FC28, 144, 0x89B0}, {0x20E680, 0x2103EC, 0x48FD48, 160, 0x8A40},
    {0x20E758, 0x210638, 0x48FE88, 160, 0x8AE0}, {0x20E8F0, 0x210AD8, 0x48FFC8, 160, 0x8B80},
    {0x20EA88, 0x210F78, 0x490108, 144, 0x8C20}, {0x20EB80, 0x211218, 0x490228, 176, 0x8CB0},
    {0x20EC78, 0x2114A8, 0x490388, 144, 0x8D60}};

// The word a kind finds here decides what StageTextRecord does, so these are planted before a
// call.
const Ptr<u32> kStagingWords(0x4CE840);
const Ptr<u32> kCommitWords(0x4CE880);
// The ends follow from the last kind: 0x490388 + 2 * 144 is 0x4904A8, and 0x8D60 + 144 is 0x8DF0.
constexpr u32 kTablesStart = 0x48F168, kTablesEnd = 0x4904A8;
constexpr u32 kSaveStart = 0x8450, kSaveEnd = 0x8DF0;

class TextRecordTables : public GameTest {
 protected:
  TextRecordTables() {
    for (i32 k = 0; k < 15; ++k) {
      kStagingWords[k] = kKinds[k].staging_block;
      kCommitWords[k] = kKinds[k].commit_block;
    }
    // The game's cut: the first space from the text on, unless the text is empty.
    cuts_ = &Stub(TruncateAtFirstSpace, [](Ptr<char> field) {
      // Only the first byte is tested for NUL. The search itself goes past one, so a text without
      // a space would be cut at some space behind it, which the test of the neighbouring record
      // relies on.
      if (field[0] == '\0') return;
      Ptr<char> c = field;
      while (*c != ' ') ++c;
      *c = '\0';
    });
    Refill(kTablesStart, kTablesEnd);
    SharedScreenRecordPointer = PlayerData[0];
  }

  static void Refill(u32 from, u32 to) {
    // 0xEE occurs in no record that NewRecord builds, and a cut writes 0, so a stray write shows.
    for (u32 a = from; a < to; ++a) *Ptr<u8>(a) = 0xEE;
  }

  // A record of `bytes` with two texts of two words each; `at` decides its alignment.
  Ptr<u8> NewRecord(u32 bytes, u32 at = 0) {
    // The 16 spare bytes leave room for the shift, and for the test that builds 160 bytes for a
    // kind that copies 176.
    const Ptr<u8> record = NewBytes(bytes + 16).As<u8>() + at;
    for (u32 i = 0; i < bytes; ++i) record[i] = static_cast<u8>('a' + i % 26);
    // The first space falls at index 3 here and at 41 + 4 = 45 in the second text, whose two
    // spaces show that only the first is overwritten.
    PlantString(record.As<char>(), "ABC DEF");
    PlantString(record.As<char>() + 41, "GHIJ  KL");
    return record;
  }

  // What a record becomes: both texts end at their first space.
  static std::vector<u8> Cut(Ptr<u8> record, u32 bytes) {
    std::vector<u8> cut = HostBytes(record, bytes);
    cut[3] = 0;
    cut[45] = 0;
    return cut;
  }

  std::vector<u32> Cuts() const {
    std::vector<u32> at;
    for (const auto& [field] : *cuts_) at.push_back(field.address);
    return at;
  }

  static std::vector<u8> Bytes(u32 at, u32 bytes) { return HostBytes(Ptr<u8>(at), bytes); }
  std::vector<u8> Save(u32 offset, u32 bytes) {
    return HostBytes(SharedScreenRecordPointer.Load().As<u8>(offset), bytes);
  }

  // Every byte of the tables outside [from, to) still holds the filler.
  static void ExpectTablesUntouchedBut(u32 from, u32 to) {
    // An empty range such as (0, 0) excludes nothing, so the whole span is checked.
    for (u32 a = kTablesStart; a < kTablesEnd; ++a) {
      if (a >= from && a < to) continue;
      ASSERT_EQ(Ptr<u8>(a)[0], 0xEE) << std::hex << a;
    }
  }

  const Calls<Ptr<char>>* cuts_ = nullptr;
};

TEST_F(TextRecordTables, StagingFillsOnlyTheKindsSlotOneWithTheTextsCut) {
  for (i32 k = 0; k < 15; ++k) {
    SCOPED_TRACE(k);
    const Kind& kind = kKinds[k];
    const Ptr<u8> record = NewRecord(kind.bytes);
    StageTextRecord(k, record);
    const u32 slot1 = kind.slots + kind.bytes;
    EXPECT_EQ(Bytes(slot1, kind.bytes), Cut(record, kind.bytes));
    ExpectTablesUntouchedBut(slot1, slot1 + kind.bytes);
    // Without the filler back in place, the next kind's check of the other tables would fail on
    // this record.
    Refill(slot1, slot1 + kind.bytes);
  }
  EXPECT_THAT(Save(kSaveStart, kSaveEnd - kSaveStart), Each(0));
}

// 0x103 has the low byte 3, whose slot 1 is 0x48F588 + 208 = 0x48F658. 0x105 has the low byte 5,
// whose slots are 0x48F848 and 0x48F918. Both kinds take 208 bytes, so one record serves both
// calls.
TEST_F(TextRecordTables, OnlyTheKindsLowByteCountsAndAnyAlignmentCopiesTheSame) {
  for (const u32 at : {0u, 1u, 4u, 7u}) {
    SCOPED_TRACE(at);
    const Ptr<u8> record = NewRecord(208, at);
    StageTextRecord(0x103, record);
    EXPECT_EQ(Bytes(0x48F658, 208), Cut(record, 208));
    CommitTextRecord(0x105, record);
    EXPECT_EQ(Bytes(0x48F848, 208), Cut(record, 208));
    EXPECT_EQ(Bytes(0x48F918, 208), Cut(record, 208));
    EXPECT_EQ(Save(0x87C0, 208), Cut(record, 208));
  }
}

TEST_F(TextRecordTables, AKindOutOfRangeDoesNothing) {
  const Ptr<u8> record = NewRecord(208);
  // 15 is the first kind past the table. -1 and 0xFF share a low byte, and 0x80 would be negative
  // as a signed byte.
  for (const i32 kind : {15, 127, 0x80, 0xFF, -1}) {
    StageTextRecord(kind, record);
    CommitTextRecord(kind, record);
  }
  ExpectTablesUntouchedBut(0, 0);
  EXPECT_THAT(Save(kSaveStart, kSaveEnd - kSaveStart), Each(0));
  EXPECT_TRUE(stub_calls().empty());
}

TEST_F(TextRecordTables, CommittingFillsBothSlotsAndTheKindsPlaceInTheSave) {
  SharedScreenRecordPointer = PlayerData[1];
  for (i32 k = 0; k < 15; ++k) {
    SCOPED_TRACE(k);
    const Kind& kind = kKinds[k];
    const Ptr<u8> record = NewRecord(kind.bytes);
    CommitTextRecord(k, record);
    const std::vector<u8> cut = Cut(record, kind.bytes);
    EXPECT_EQ(Bytes(kind.slots, kind.bytes), cut);
    EXPECT_EQ(Bytes(kind.slots + kind.bytes, kind.bytes), cut);
    EXPECT_EQ(Save(kind.save_offset, kind.bytes), cut);
    ExpectTablesUntouchedBut(kind.slots, kind.slots + 2 * kind.bytes);
    Refill(kind.slots, kind.slots + 2 * kind.bytes);
    // The save holds nothing else of this commit.
    const Ptr<u8> save = SharedScreenRecordPointer.Load().As<u8>();
    for (u32 o = kSaveStart; o < kSaveEnd; ++o) {
      if (o >= kind.save_offset && o < kind.save_offset + kind.bytes) continue;
      ASSERT_EQ(save[o], 0) << std::hex << o;
    }
    for (u32 o = kind.save_offset; o < kind.save_offset + kind.bytes; ++o) save[o] = 0;
  }
  EXPECT_THAT(HostBytes(PlayerData[0]->head, 0x100), Each(0));
}

TEST_F(TextRecordTables, StagingCutsSlotOneAndACommitSlotZeroThenSlotOne) {
  StageTextRecord(0, NewRecord(160));
  EXPECT_THAT(Cuts(), ElementsAre(0x48F208, 0x48F208 + 41));
  ForgetStubCalls();
  const Ptr<u8> record = NewRecord(160);
  CommitTextRecord(13, record);
  // The list still opens with the staging's two cuts: ForgetStubCalls does not empty the log that
  // cuts_ points at. The commit adds kind 13's slot 0 at 0x490228, then its slot 1, 176 bytes on
  // at 0x4902D8.
  EXPECT_THAT(Cuts(), ElementsAre(0x48F208, 0x48F208 + 41, 0x490228, 0x490228 + 41, 0x4902D8,
                                  0x4902D8 + 41));
}

// Kinds 10 and 11 (tables 11 and 12) carry the mirror flag at +128.
TEST_F(TextRecordTables, AMirroredPartnerRecordIsStagedIntoThePartnerTableToo) {
  struct Case {
    i32 kind;
    u8 flag;
    u32 partner_slot1;
  };
  for (const Case c :
       {Case{10, 1, 0x490068}, Case{11, 1, 0x48FF28}, Case{10, 2, 0}, Case{11, 0, 0}}) {
    SCOPED_TRACE(c.kind * 10 + c.flag);
    const Ptr<u8> record = NewRecord(160);
    record[128] = c.flag;
    StageTextRecord(c.kind, record);
    const u32 slot1 = kKinds[c.kind].slots + 160;
    EXPECT_EQ(Bytes(slot1, 160), Cut(record, 160));
    if (c.partner_slot1 != 0) {
      EXPECT_EQ(Bytes(c.partner_slot1, 160), Cut(record, 160));
      // The range runs from kind 10's slot 1 to the end of kind 11's slot 1, with kind 11's slot 0
      // in between.
      ExpectTablesUntouchedBut(0x48FF28, 0x490108);
      Refill(kKinds[10].slots, kKinds[12].slots);
      ExpectTablesUntouchedBut(0, 0);
    }
    ExpectTablesUntouchedBut(slot1, slot1 + 160);
    Refill(slot1, slot1 + 160);
  }
}

TEST_F(TextRecordTables, AMirroredCommitFillsBothTablesAndBothPlacesReadingTheSaveAfresh) {
  // The save changes hands during the partner's cuts: the partner's record goes to the new one.
  i32 cuts = 0;
  Stub(TruncateAtFirstSpace, [&](Ptr<char> field) {
    // Four cuts belong to kind 11's own two slots, so the fifth is the partner's first. The switch
    // there sends kind 10's record to PlayerData[1] at 0x8AE0, while kind 11's goes to
    // PlayerData[0] at 0x8B80.
    if (++cuts == 5) SharedScreenRecordPointer = PlayerData[1];
    Ptr<char> c = field;
    while (*c != '\0' && *c != ' ') ++c;
    *c = '\0';
  });
  const Ptr<u8> record = NewRecord(160);
  record[128] = 1;
  CommitTextRecord(11, record);
  const std::vector<u8> cut = Cut(record, 160);
  for (const u32 at : {0x48FE88u, 0x48FF28u, 0x48FFC8u, 0x490068u}) {
    EXPECT_EQ(Bytes(at, 160), cut) << std::hex << at;
  }
  EXPECT_EQ(HostBytes(PlayerData[0].As<u8>(0x8B80), 160), cut);
  EXPECT_EQ(HostBytes(PlayerData[1].As<u8>(0x8AE0), 160), cut);
  EXPECT_THAT(HostBytes(PlayerData[0].As<u8>(0x8AE0), 160), Each(0));
  EXPECT_EQ(cuts, 8);

  // Not mirrored: the partner keeps what it held.
  Refill(kTablesStart, kTablesEnd);
  // 0x81 has bit 0 set but is not 1, so the whole byte decides.
  record[128] = 0x81;
  CommitTextRecord(10, record);
  ExpectTablesUntouchedBut(0x48FE88, 0x48FFC8);
}

TEST_F(TextRecordTables, ATextWithoutASpaceInItsRecordIsNotCutInTheNextOne) {
  const Ptr<u8> record = NewRecord(144);
  // From 41 to the record's end there is now neither a space nor a NUL. Slot 1 of kind 4 ends at
  // 0x48F7B8 + 144 = 0x48F848, where the planted text starts, so the stub's search would run on
  // and cut that text after "next".
  for (u32 i = 41; i < 144; ++i) record[i] = 'x';
  PlantString(Ptr<char>(0x48F848), "next record");  // the table after kind 4's
  StageTextRecord(4, record);
  EXPECT_EQ(HostString(Ptr<char>(0x48F848)), "next record");
  EXPECT_EQ(HostString(Ptr<char>(0x48F7B8)), "ABC");
  EXPECT_EQ(Bytes(0x48F7B8 + 41, 103), HostBytes(record + 41, 103));
}

TEST_F(TextRecordTables, AKindWordThatIsNoBlockIsATailCallOrTheEndOfTheRun) {
  std::vector<std::pair<i32, u32>> called;
  Stub(ComputeRecordClass16, [&](Ptr<i16> row) {
    called.emplace_back(context.Word(reg::a1), row.address);
    return 0;
  });
  kStagingWords[2] = ComputeRecordClass16.pc;
  const Ptr<u8> record = NewRecord(192);
  StageTextRecord(2, record);
  EXPECT_EQ(called.size(), 1u);
  EXPECT_EQ(called[0].second, ComputeRecordClass16.pc);  // a0 holds the word
  EXPECT_EQ(called[0].first, static_cast<i32>(record.address));
  ExpectTablesUntouchedBut(0, 0);

  // Four bytes past kind 3's commit block, so it matches no block, and the run stops with the word
  // in its message.
  kCommitWords[3] = 0x20F4D8;
  EXPECT_THAT(StopTextOf([&] { CommitTextRecord(3, record); }),
              HasSubstr("no known case (0x0020F4D8)"));
}

}  // namespace
}  // namespace lifted
