// One kind's share of a text pack: data records, images, blocks and the text record.
#include <string>
#include <tuple>
#include <vector>

#include "lifted/library/support/routines.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/records/menu.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::Each;
using testing::HasSubstr;

// Checks how BuildMenuTextRecordsB hands out one kind's entries from a pack: data records to the
// class buffers, images to the upload routines, blocks to the block rows, and the text record to
// the kind's pair and the data area. The fixture plants the table of case addresses, selects every
// kind, allocates the buffers and stubs the uploads so that they log their route and the busy
// flag. Tests fill each entry with its own letter, build a kind, then look for the letters at the
// destinations. Selection, the next block row and the busy flag live in shared guest state, so a
// test sets those it depends on before building.
const Ptr<u32> kBodyWords(0x4CE8C0);
const u32 kBodies[14] = {0x211FC4, 0x2120E0, 0x212218, 0x212334, 0x21246C, 0x2125A4, 0x2126C0,
                         0x2127DC, 0x2128F8, 0x212A30, 0x212B4C, 0x212C68, 0x212D84, 0x212EBC};
// Each kind's pair and its record's place in the data area.
const u32 kPairs[14] = {0x48F168, 0x48F2A8, 0x48F408, 0x48F588, 0x48F728, 0x48F848, 0x48F9E8,
                        0x48FB08, 0x48FC28, 0x48FD48, 0x48FE88, 0x48FFC8, 0x490108, 0x490228};
const u32 kRecordBytes[14] = {160, 176, 192, 208, 144, 208, 144, 144, 144, 160, 160, 160, 144, 176};
const u32 kAreaOffsets[14] = {0x8450, 0x84F0, 0x85A0, 0x8660, 0x8730, 0x87C0, 0x8890,
                              0x8920, 0x89B0, 0x8A40, 0x8AE0, 0x8B80, 0x8C20, 0x8CB0};

constexpr u32 kTexture = 0x600, kPalette = 0x40;

class TextRecordBuilder : public GameTest {
 protected:
  TextRecordBuilder() {
    for (i32 k = 0; k < 14; ++k) kBodyWords[k] = kBodies[k];
    SharedScreenRecordPointer = PlayerData[0];
    area()->class_file_row = 1;
    for (i32 k = 0; k < 15; ++k) area()->class_file_rows[1][k] = 3;
    for (i32 k = 0; k < 14; ++k) {
      area()->class_buffers[k][0] = NewBytes(64).As<u8>();
      area()->class_buffers[k][1] = NewBytes(64).As<u8>();
    }
    for (i32 n = 0; n < 11; ++n) area()->block_rows[n]->buffer = NewBytes(0x8000).As<u8>();
    // Cuts a field at its first space and leaves an empty field alone, which is why "FIRST NAME"
    // is later read back as "FIRST".
    Stub(TruncateAtFirstSpace, [](Ptr<char> field) {
      if (field[0] == '\0') return;
      Ptr<char> c = field;
      while (*c != ' ') ++c;
      *c = '\0';
    });
    Stub(UploadMenuTexture, [this](Ptr<void> image, u32, u32 route, u32, u32) {
      // The busy flag is captured at the moment of the upload, since it is back to 0 once the
      // build returns.
      uploads.emplace_back('A', image.address, route, MenuTextBuildBusy);
      return 0;
    });
    Stub(UploadMenuTextureB, [this](Ptr<void> image, u32, u32 route, u32, u32) {
      uploads.emplace_back('B', image.address, route, MenuTextBuildBusy);
      return 0;
    });
  }

  static Ptr<SharedScreenRecord> area() { return PlayerData[0]; }

  // A pack of the given entry types; entry i's data lies at +0x100 + 0x9000 i, filled with
  // the byte 'a' + i, and is `bytes` long.
  Ptr<u8> NewPack(const std::vector<u8>& types, u32 bytes = 24) {
    // Ten strides of entries, with 0x18000 more bytes behind them so that a long copy from a late
    // entry stays inside the pack.
    const Ptr<u8> pack = NewBytes(0x100 + 0x9000 * 10 + 0x18000).As<u8>();
    // Every type slot after the given ones gets 0xFF, which matches none of the types placed.
    for (i32 i = 0; i < 10; ++i) pack[6 + i] = i < static_cast<i32>(types.size()) ? types[i] : 0xFF;
    for (u32 i = 0; i < types.size() && i < 10; ++i) {
      pack.As<u32>(0x14)[static_cast<i32>(i)] = bytes;
      pack.As<u32>(0x34)[static_cast<i32>(i)] = 0x100 + 0x9000 * i;
      FillBlock(pack + 0x100 + 0x9000 * i, static_cast<u8>('a' + i), 0x9000);
    }
    return pack;
  }
  static Ptr<u8> Entry(Ptr<u8> pack, i32 i) { return pack + 0x100 + 0x9000 * i; }

  void Build(i32 kind, Ptr<u8> pack, i32 route = 1, i32 placement = 0) {
    BuildMenuTextRecordsB(kind, pack, kTexture, kPalette, route, placement);
  }

  std::vector<std::tuple<char, u32, u32, u8>> uploads;
};

TEST_F(TextRecordBuilder, ASelectedKindGetsItsDataImagesBlockAndTextRecord) {
  const Ptr<u8> pack = NewPack({0, 1, 1, 2, 3});
  PlantString(Entry(pack, 4).As<char>(), "FIRST NAME");
  PlantString(Entry(pack, 4).As<char>() + 41, "SECOND  NAME");
  // The default length of 24 would end before the second text at byte 41, so the record's entry is
  // given its full 160 bytes.
  pack.As<u32>(0x14)[4] = 160;
  // A flag that is already non-zero is kept during the build, so the uploads see 5; starting from
  // 0 they see 1. Either way it ends at 0.
  MenuTextBuildBusy = 5;
  Build(0, pack);
  std::vector<u8> data(24, 'a');
  // The two zeros show that the copy stops at the stated 24 bytes.
  data.insert(data.end(), {0, 0});
  EXPECT_EQ(HostBytes(area()->class_buffers[0][0], 26), data);
  EXPECT_EQ(area()->class_buffers_filled[0][0], 1);
  EXPECT_EQ(area()->class_buffers_filled[0][1], 0);
  EXPECT_THAT(uploads, ElementsAre(FieldsAre('A', Entry(pack, 1).address, 1u, 5),
                                   FieldsAre('A', Entry(pack, 2).address, 1u, 5)));
  // Blocks ignore the stated length: all 0x8000 bytes are taken from the entry.
  EXPECT_THAT(HostBytes(area()->block_rows[7]->buffer, 0x8000), Each('d'));
  EXPECT_EQ(HostString(Ptr<char>(0x48F168)), "FIRST");
  EXPECT_EQ(HostString(Ptr<char>(0x48F168 + 41)), "SECOND");
  EXPECT_EQ(HostBytes(Ptr<u8>(0x48F208), 160), HostBytes(Ptr<u8>(0x48F168), 160));
  EXPECT_EQ(HostBytes(area().As<u8>(0x8450), 160), HostBytes(Ptr<u8>(0x48F168), 160));
  EXPECT_EQ(MenuTextBuildBusy, 0);
}

TEST_F(TextRecordBuilder, EachBodyPlacesItsOwnKindsRecordWithinTheRecord) {
  for (i32 k = 0; k < 14; ++k) {
    SCOPED_TRACE(k);
    // The kind's entry is longer than its record: only the record's bytes are taken.
    const Ptr<u8> pack = NewPack({0, 3}, 400);
    PlantString(Entry(pack, 1).As<char>(), "KIND X");
    PlantString(Entry(pack, 1).As<char>() + 41, "Y Z");
    const u32 bytes = kRecordBytes[k];
    // The byte right after the pair, which for kinds 0 to 12 is the first byte of the next kind's
    // record. It would be overwritten if the 400-byte entry were copied whole.
    const Ptr<u8> after(kPairs[k] + 2 * bytes);
    after[0] = 0x5A;
    Build(k, pack);
    EXPECT_EQ(HostString(Ptr<char>(kPairs[k])), "KIND");
    EXPECT_EQ(HostString(Ptr<char>(kPairs[k] + bytes + 41)), "Y");
    EXPECT_EQ(HostBytes(area().As<u8>(kAreaOffsets[k]), bytes),
              HostBytes(Ptr<u8>(kPairs[k] + bytes), bytes));
    EXPECT_EQ(after[0], 0x5A);  // the next kind's pair
  }
}

TEST_F(TextRecordBuilder, AnUnselectedKindTakesOnlyItsDataRecordsAndItsBlockRows) {
  struct Case {
    i32 kind;
    i32 rows_after;  // from 4
    std::vector<char> uploads;
  };
  // Kind 9 moves the row counter on by two and kind 10 by one, while kinds 2 and 5 leave it alone.
  // Only kind 2 uploads, and what it sends is the data area's own image.
  for (const Case& c : {Case{2, 4, {'A'}}, Case{5, 4, {}}, Case{9, 6, {}}, Case{10, 5, {}}}) {
    SCOPED_TRACE(c.kind);
    uploads.clear();
    area()->class_file_rows[1][c.kind] = -1;
    NextBlockRow = 4;
    const Ptr<u8> pack = NewPack({0, 1, 0, 2, 2, 3});
    Build(c.kind, pack);
    EXPECT_EQ(NextBlockRow, c.rows_after);
    std::vector<char> routes;
    for (const auto& u : uploads) routes.push_back(std::get<0>(u));
    EXPECT_EQ(routes, c.uploads);
    if (!uploads.empty()) EXPECT_EQ(std::get<1>(uploads[0]), area().address);  // the area's own
    EXPECT_EQ(area()->class_buffers[c.kind][0][0], 'a');
    // Kinds 5 to 9 take two data records; here the second is entry 2, filled with 'c'.
    const bool two = c.kind >= 5 && c.kind <= 9;
    EXPECT_EQ(area()->class_buffers_filled[c.kind][1], two ? 1 : 0);
    if (two) EXPECT_EQ(area()->class_buffers[c.kind][1][0], 'c');
    EXPECT_EQ(Ptr<u8>(kPairs[c.kind])[0], 0);
    // The counter moves for an unselected kind, but no block is copied into the row it skips.
    EXPECT_EQ(area()->block_rows[4]->buffer[0], 0);
    EXPECT_EQ(MenuTextBuildBusy, 0);
  }
}

TEST_F(TextRecordBuilder, KindNineTakesTwoBlocksIntoTheNextRows) {
  NextBlockRow = 2;
  const Ptr<u8> pack = NewPack({0, 2, 0, 2, 3});
  Build(9, pack);
  // Each block goes to the row at the counter, which then moves on: entry 1 to row 2 and entry 3
  // to row 3.
  EXPECT_EQ(NextBlockRow, 4);
  EXPECT_THAT(HostBytes(area()->block_rows[2]->buffer, 0x8000), Each('b'));
  EXPECT_THAT(HostBytes(area()->block_rows[3]->buffer, 0x8000), Each('d'));
  EXPECT_EQ(area()->class_buffers[9][1][0], 'c');
  // A pack with no blocks still moves the counter on.
  Build(13, NewPack({0, 3}));
  EXPECT_EQ(NextBlockRow, 5);
  EXPECT_EQ(area()->block_rows[4]->buffer[0], 0);
}

TEST_F(TextRecordBuilder, TheImagePassStopsAtFourAtAnEntryWithoutDataOrAtTheListsEnd) {
  Build(1, NewPack({1, 1, 1, 1, 1, 0, 3}));
  EXPECT_EQ(uploads.size(), 4u);

  uploads.clear();
  const Ptr<u8> gap = NewPack({1, 1, 1, 0, 3});
  // An offset of all ones marks an entry without data, and the pass ends there, before the third
  // image.
  gap.As<u32>(0x34)[1] = 0xFFFFFFFF;
  Build(1, gap);
  EXPECT_EQ(uploads.size(), 1u);

  uploads.clear();
  // All ten type slots are used, so no 0xFF follows the only image, and the search has to stop at
  // the tenth slot.
  const Ptr<u8> endless = NewPack({0, 3, 2, 1, 2, 2, 2, 2, 2, 2});
  Build(1, endless);
  EXPECT_EQ(uploads.size(), 1u);

  // The kind that stops being selected during the pass.
  uploads.clear();
  Stub(UploadMenuTexture, [this](Ptr<void> image, u32, u32 route, u32, u32) {
    uploads.emplace_back('A', image.address, route, 0);
    // Deselecting the kind from inside the first upload shows that selection is tested again
    // before each image, so the second is not sent.
    area()->class_file_rows[1][1] = -1;
    return 0;
  });
  Build(1, NewPack({1, 1, 0, 3}));
  EXPECT_EQ(uploads.size(), 1u);
}

TEST_F(TextRecordBuilder, ThePlacementChoosesTheUploadAndOnlyTheRoutesLowByteCounts) {
  // The low byte of 0x1FF is 0xFF, which is sign-extended to 0xFFFFFFFF. Placement 1 sends the
  // pack's image through the second upload routine, while the data area's own image still uses the
  // first with route 1.
  Build(2, NewPack({1, 0, 2, 3}), 0x1FF, 1);
  EXPECT_THAT(uploads, ElementsAre(FieldsAre('B', testing::_, 0xFFFFFFFFu, 1),
                                   FieldsAre('A', area().address, 1u, 1)));
  uploads.clear();
  Build(3, NewPack({1, 0, 2, 3}), 0x101, 0);
  EXPECT_THAT(uploads, ElementsAre(FieldsAre('A', testing::_, 1u, 1)));
}

TEST_F(TextRecordBuilder, KindElevenKeepsACopyOfEachImage) {
  const Ptr<u8> copy = NewBytes(0x18000).As<u8>();
  area()->class11_image_buffer = copy;
  const Ptr<u8> pack = NewPack({1, 0, 1, 2, 3});
  Build(11, pack);
  EXPECT_EQ(uploads.size(), 2u);
  EXPECT_EQ(area()->class11_image_copy.Load().address, copy.address);
  // Only the first 0x9000 bytes are compared, because the next entry of the pack begins after that
  // stride.
  EXPECT_THAT(HostBytes(copy, 0x9000), Each('c'));  // the second image over the first
}

TEST_F(TextRecordBuilder, AKindBeyondTheTableOrAWordThatIsNoBodyPlacesNoText) {
  Build(14, NewPack({0, 1, 2, 3}));
  EXPECT_TRUE(uploads.empty());
  EXPECT_EQ(MenuTextBuildBusy, 0);

  // A word of another body places that body's kind.
  kBodyWords[1] = kBodies[4];
  const Ptr<u8> pack = NewPack({0, 3});
  Build(1, pack);
  EXPECT_EQ(Ptr<u8>(kPairs[4])[0], 'b');
  EXPECT_EQ(Ptr<u8>(kPairs[1])[0], 0);

  std::vector<i32> kinds;
  Stub(ComputeRecordClass16, [&](Ptr<i16>) {
    // Read from the register, as the tail call passes on the builder's own first argument, the
    // kind.
    kinds.push_back(static_cast<i32>(context.Word(reg::a0)));
    return 0;
  });
  kBodyWords[1] = ComputeRecordClass16.pc;
  Build(1, pack);
  EXPECT_THAT(kinds, ElementsAre(1));
  EXPECT_EQ(MenuTextBuildBusy, 1);  // left as the tail call found it

  // Four bytes into kind 0's body, which is neither a case start nor a known routine, so the run
  // stops with a message.
  kBodyWords[1] = 0x211FC8;
  EXPECT_THAT(StopTextOf([&] { Build(1, pack); }), HasSubstr("no known case (0x00211FC8)"));
}

}  // namespace
}  // namespace lifted
