// A kind's text records from a loaded file, and the garage's loading by steps.
#include <string>
#include <tuple>
#include <vector>

#include "lifted/library/support/routines.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/work_buffers.h"
#include "lifted/system/files/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::HasSubstr;
using testing::IsEmpty;

// Checks how the sections of a loaded file are copied into a kind's buffers, its pair of text
// records and the shared data area, through three routines: one that takes a file already in
// memory, one that loads the garage's files step by step, and one that loads a file by name. The
// fixture writes the case tables, points the shared record at PlayerData[0], allocates the
// destination buffers and logs texture uploads. Tests build a synthetic file whose sections hold
// distinct letters, run a routine, then read the letters back to see which section went where. The
// garage fixture also stubs the disc loader, so that the test decides when a load is finished.
const u32 kPairs[14] = {0x48F168, 0x48F2A8, 0x48F408, 0x48F588, 0x48F728, 0x48F848, 0x48F9E8,
                        0x48FB08, 0x48FC28, 0x48FD48, 0x48FE88, 0x48FFC8, 0x490108, 0x490228};
// Size of one record of each kind. A pair is two records back to back and the pairs adjoin:
// 0x48F168 + 2 * 160 is 0x48F2A8, where kind 1 starts.
const u32 kRecordBytes[14] = {160, 176, 192, 208, 144, 208, 144, 144, 144, 160, 160, 160, 144, 176};
// The data area keeps one record per kind, also without gaps: 0x8450 + 160 is 0x84F0.
const u32 kAreaOffsets[14] = {0x8450, 0x84F0, 0x85A0, 0x8660, 0x8730, 0x87C0, 0x8890,
                              0x8920, 0x89B0, 0x8A40, 0x8AE0, 0x8B80, 0x8C20, 0x8CB0};
// Case addresses, one per kind, for BuildMenuTextRecordsC. A routine picks its case by the word it
// finds in guest memory, so the fixture has to write these before any call.
const u32 kBuildCBodies[14] = {0x2130C8, 0x2131E4, 0x213300, 0x21341C, 0x213538,
                               0x213654, 0x21378C, 0x2138A8, 0x2139C4, 0x213AFC,
                               0x213C18, 0x213D34, 0x213E50, 0x213F88};
const u32 kGarageBodies[14] = {0x215C9C, 0x215DB8, 0x215ED4, 0x215FF0, 0x21610C,
                               0x216228, 0x216344, 0x216460, 0x21657C, 0x2166B4,
                               0x2167D0, 0x2168EC, 0x216A08, 0x216B40};

class StepFiles : public GameTest {
 protected:
  StepFiles() {
    for (i32 k = 0; k < 14; ++k) {
      Ptr<u32>(0x4CE900)[k] = kBuildCBodies[k];
      Ptr<u32>(0x4CE980)[k] = kGarageBodies[k];
      // Less than the 64 bytes allocated for each buffer below, so the bytes after a capped copy
      // can be seen to stay zero.
      ClassBufferBytes[k] = 48;
    }
    SharedScreenRecordPointer = PlayerData[0];
    area()->class_file_row = 1;
    // A row entry that is not negative marks the kind as present; tests write -1 to make it
    // absent.
    for (i32 k = 0; k < 15; ++k) area()->class_file_rows[1][k] = 3;
    for (i32 k = 0; k < 15; ++k) {
      area()->class_buffers[k][0] = NewBytes(64).As<u8>();
      area()->class_buffers[k][1] = NewBytes(64).As<u8>();
    }
    for (i32 n = 0; n < 11; ++n) area()->block_rows[n]->buffer = NewBytes(0x8000).As<u8>();
    area()->class11_image_buffer = NewBytes(0x18000).As<u8>();
    Stub(UploadMenuTexture, [this](Ptr<void> image, u32, u32 route, u32 texture, u32 palette) {
      uploads.emplace_back('A', image.address, route, texture, palette);
      return 0;
    });
    Stub(UploadMenuTextureB, [this](Ptr<void> image, u32, u32 route, u32 texture, u32 palette) {
      uploads.emplace_back('B', image.address, route, texture, palette);
      return 0;
    });
    // Texture and palette words for kind 4: the first two serve flag 0, the last two flag 1.
    Ptr<u32>(0x4908EC)[0] = 0x1000;
    Ptr<u32>(0x49094C)[0] = 0x1100;
    Ptr<u32>(0x4909AC)[0] = 0x2000;
    Ptr<u32>(0x490A0C)[0] = 0x2100;
  }

  static Ptr<SharedScreenRecord> area() { return PlayerData[0]; }

  // A file of the given section kinds; section i lies at +0x100 + 0x9000 i, filled with the byte
  // 'a' + i, and is `bytes` long.
  Ptr<u8> NewFile(const std::vector<u8>& kinds, u32 bytes = 24) {
    const Ptr<u8> file = NewBytes(0x100 + 0x9000 * 10).As<u8>();
    // The ten kind bytes start at offset 6, and 0xFF marks an unused one.
    for (i32 i = 0; i < 10; ++i) file[6 + i] = i < static_cast<i32>(kinds.size()) ? kinds[i] : 0xFF;
    for (u32 i = 0; i < kinds.size(); ++i) {
      // Lengths start at 0x14 and offsets at 0x34, which leaves room for eight lengths; the lists
      // in these tests stay within that.
      file.As<u32>(0x14)[static_cast<i32>(i)] = bytes;
      file.As<u32>(0x34)[static_cast<i32>(i)] = 0x100 + 0x9000 * i;
      // The whole 0x9000 stride is filled, not just the stated length, so a copy that runs past
      // the length still shows the section's letter.
      FillBlock(file + 0x100 + 0x9000 * i, static_cast<u8>('a' + i), 0x9000);
    }
    return file;
  }
  static Ptr<u8> SectionOf(Ptr<u8> file, i32 i) { return file + 0x100 + 0x9000 * i; }

  // A record section whose two texts have inner and trailing spaces.
  static void PlantRecord(Ptr<u8> file, i32 i) {
    // Both texts are expected to be cut at the first space, giving "AB" and "XY". The second text
    // starts at byte 41 of the record.
    PlantString(SectionOf(file, i).As<char>(), "AB CD   ");
    PlantString(SectionOf(file, i).As<char>() + 41, "XY  Z");
  }

  // The kind's two records and its record of the data area: their two texts, and whether the
  // data area's record equals the first.
  static std::vector<std::string> Records(i32 kind) {
    const Ptr<char> first(kPairs[kind]);
    const Ptr<char> second = first + kRecordBytes[kind];
    const Ptr<u8> copy = area().As<u8>(kAreaOffsets[kind]);
    const bool same = HostBytes(copy, kRecordBytes[kind]) == HostBytes(first, kRecordBytes[kind]);
    return {HostString(first), HostString(first + 41), HostString(second), HostString(second + 41),
            same ? "copied" : "not copied"};
  }

  std::vector<std::tuple<char, u32, u32, u32, u32>> uploads;
};

TEST_F(StepFiles, BuildingAKindFillsBothRecordsAndTheDataAreaWithCutTexts) {
  for (i32 kind = 0; kind < 14; ++kind) {
    SCOPED_TRACE(kind);
    const Ptr<u8> file = NewFile({1, 0, 3}, kRecordBytes[kind]);
    PlantRecord(file, 2);
    Ptr<u8>(0x4DA0F5)[0] = 1;  // already busy: it ends cleared all the same
    BuildMenuTextRecordsC(kind, file);
    EXPECT_THAT(Records(kind), ElementsAre("AB", "XY", "AB", "XY", "copied"));
    // The record is section 2 of the file, filled with 'a' + 2.
    EXPECT_EQ(Ptr<u8>(kPairs[kind])[kRecordBytes[kind] - 1], 'c');  // the rest as the file has it
    EXPECT_EQ(Ptr<u8>(0x4DA0F5)[0], 0);
  }
  EXPECT_THAT(uploads, IsEmpty());  // no images
}

TEST_F(StepFiles, AKindAbsentFromTheRowBuildsNothingButClearsThePartnerMarks) {
  const Ptr<u8> file = NewFile({3}, 160);
  PlantRecord(file, 0);
  for (const i32 kind : {5, 10, 11}) {
    area()->class_file_rows[1][kind] = -1;
    const Ptr<u8> first(kPairs[kind]);
    // A non-zero fill over both records makes a cleared byte stand out from an untouched one.
    FillBlock(first, 0x77, 2 * kRecordBytes[kind]);
    FillBlock(area().As<u8>(kAreaOffsets[kind]), 0x77, kRecordBytes[kind]);
    BuildMenuTextRecordsC(kind, file);
    // Kinds 10 and 11 have byte 128 zeroed in all three of their records even when absent, while
    // kind 5 keeps its old contents.
    const bool marked = kind != 5;
    EXPECT_EQ(first[128], marked ? 0 : 0x77) << kind;
    EXPECT_EQ(first[kRecordBytes[kind] + 128], marked ? 0 : 0x77) << kind;
    EXPECT_EQ(area().As<u8>(kAreaOffsets[kind])[128], marked ? 0 : 0x77) << kind;
    EXPECT_EQ(first[0], 0x77) << kind;
  }
  EXPECT_EQ(Ptr<u8>(0x4DA0F5)[0], 0);
}

TEST_F(StepFiles, AKindBeyondTheTablesOrAFileWithoutARecordBuildsNothing) {
  const Ptr<u8> file = NewFile({3}, 160);
  PlantRecord(file, 0);
  BuildMenuTextRecordsC(14, file);
  BuildMenuTextRecordsC(-1, file);
  BuildMenuTextRecordsC(0, NewFile({0, 1}));  // no record section: the words before the tables
  EXPECT_EQ(Ptr<u8>(kPairs[0])[0], 0);
  EXPECT_EQ(Ptr<u8>(kPairs[13] + 176)[0], 0);
  EXPECT_EQ(Ptr<u8>(0x4DA0F5)[0], 0);
}

TEST_F(StepFiles, ACaseWordThatNamesNoBodyIsATailCall) {
  // Four bytes into kind 0's body. It matches no case start, so the run stops and names the
  // address.
  Ptr<u32>(0x4CE900)[3] = 0x2130CC;
  EXPECT_THAT(StopTextOf([&] { BuildMenuTextRecordsC(3, NewFile({3})); }), HasSubstr("0x002130CC"));
}

class GarageSteps : public StepFiles {
 protected:
  GarageSteps() {
    // The stub returns 1 as the load's entry and resets finished_entry to 0, so the load stays
    // pending until RunStep writes 1 there.
    loads = &Stub(LoadDiscFile, [](i32, Ptr<void>, u32, i32) {
      DiscLoader->finished_entry = 0;
      return 1;
    });
    // Distinct bases make the file number reveal the step: step 1 with file 7 asks for 107.
    for (i32 s = 0; s < 14; ++s) FileNumberBases[s] = 100 * s;
  }
  // Runs step `step` of the file to the end: the first call asks for the file, the second finds
  // it loaded.
  i32 RunStep(i32 step, Ptr<u8> file, u32 flag = 0) {
    // The step counter has to match the step being run, since the tests check that it moves on by
    // one.
    MenuScreenStep = static_cast<i8>(step);
    EXPECT_EQ(LoadMenuTextRecordsGarage(step, 7, file, flag), -1);
    EXPECT_EQ(LoadMenuTextRecordsGarage(step, 7, file, flag), -1);  // nothing asked again
    // Finishing the load by hand: this is the entry number that the stub returned, so the next
    // call goes on to place the sections.
    DiscLoader->finished_entry = 1;
    return LoadMenuTextRecordsGarage(step, 7, file, flag);
  }
  const Calls<i32, Ptr<void>, u32, i32>* loads = nullptr;
};

TEST_F(GarageSteps, AStepLoadsItsFileThenPlacesItsSectionsAndMovesOn) {
  const Ptr<u8> file = NewFile({0, 1, 2, 3, 1}, 160);
  PlantRecord(file, 3);
  EXPECT_EQ(RunStep(1, file, 0x100), 1);  // only the flag's low byte counts
  ASSERT_EQ(loads->size(), 1u);
  EXPECT_EQ(std::get<0>((*loads)[0]), 107);
  EXPECT_EQ(std::get<1>((*loads)[0]).address, file.address);
  EXPECT_EQ(std::get<2>((*loads)[0]), 0u);
  EXPECT_EQ(MenuScreenStep, 2);
  EXPECT_EQ(Ptr<u8>(0x4DA0F6)[0], 0);
  // The text block, no more than the kind's buffer holds.
  EXPECT_EQ(HostString(area()->class_buffers[1][0].Load().As<char>()), std::string(48, 'a'));
  // Kind 1 takes a single text block, and its second buffer pointer is cleared.
  EXPECT_EQ(area()->class_buffers[1][1].Load().address, 0u);
  // Section 4 lies after the record section, so the image pass goes on past sections of other
  // kinds.
  EXPECT_THAT(uploads, ElementsAre(FieldsAre('A', SectionOf(file, 1).address, 1u, 0u, 0u),
                                   FieldsAre('A', SectionOf(file, 4).address, 1u, 0u, 0u)));
  // The full 0x8000 bytes are copied to row 8 whatever length the file states, here 160.
  EXPECT_EQ(area()->block_rows[8]->buffer.Load().As<u8>()[0x7FFF], 'c');
  EXPECT_THAT(Records(1), ElementsAre("AB", "XY", "AB", "XY", "copied"));
}

TEST_F(GarageSteps, EachStepPlacesTheRecordOfItsKind) {
  for (i32 step = 0; step < 14; ++step) {
    SCOPED_TRACE(step);
    const Ptr<u8> file = NewFile({3}, kRecordBytes[step]);
    PlantRecord(file, 0);
    EXPECT_EQ(RunStep(step, file), 1);
    EXPECT_THAT(Records(step), ElementsAre("AB", "XY", "AB", "XY", "copied"));
    EXPECT_EQ(MenuScreenStep, step + 1);
  }
}

TEST_F(GarageSteps, EachStepSendsItsImagesWhereItsKindGoes) {
  struct Case {
    i32 step;
    u32 flag;
    std::vector<std::tuple<char, u32, u32, u32, u32>> expected;  // with image 0 at address 1
  };
  // Flag 1 sends kinds 0 and 2 to texture 0x600 and palette 0x40, and flag 0 sends kind 3 to 0 and
  // 0. Kind 4 goes through the other upload routine with the words planted by the fixture. Kinds
  // 6, 9 and 12 upload nothing, although the file has an image.
  const Case cases[] = {
      {0, 1, {{'A', 1, 1, 0x600, 0x40}}},
      {3, 0, {{'A', 1, 1, 0, 0}}},
      {4, 0, {{'B', 1, 1, 0x1000, 0x1100}}},
      {4, 1, {{'B', 1, 1, 0x2000, 0x2100}}},
      {2, 1, {{'A', 1, 1, 0x600, 0x40}, {'A', 2, 1, 0, 0}}},  // then the data area's own image
      {6, 1, {}},
      {9, 1, {}},
      {12, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    const Ptr<u8> file = NewFile({1, 3}, 144);
    uploads.clear();
    EXPECT_EQ(RunStep(c.step, file, c.flag), 1);
    // Addresses differ from run to run, so they are reduced to 1 for the file's image, 2 for the
    // data area and 0 for anything else before comparing.
    for (auto& u : uploads) {
      std::get<1>(u) = std::get<1>(u) == SectionOf(file, 0).address ? 1
                       : std::get<1>(u) == area().address           ? 2
                                                                    : 0;
    }
    EXPECT_EQ(uploads, c.expected);
  }
}

TEST_F(GarageSteps, AtMostFourImagesAndAnImageWithoutDataEndsThem) {
  EXPECT_EQ(RunStep(0, NewFile({1, 1, 1, 1, 1, 3})), 1);
  EXPECT_EQ(uploads.size(), 4u);
  uploads.clear();
  const Ptr<u8> file = NewFile({1, 1, 1, 3});
  // An offset of -1 means the section has no data. The pass ends there, so the third image is not
  // sent either.
  file.As<i32>(0x34)[1] = -1;
  EXPECT_EQ(RunStep(0, file), 1);
  EXPECT_EQ(uploads.size(), 1u);
}

TEST_F(GarageSteps, StepElevenKeepsACopyOfItsLastImage) {
  const Ptr<u8> file = NewFile({1, 1, 3});
  EXPECT_EQ(RunStep(11, file), 1);
  EXPECT_EQ(area()->class11_image_copy.Load().address, area()->class11_image_buffer.Load().address);
  const Ptr<u8> copy = area()->class11_image_buffer;
  EXPECT_EQ(copy[0], 'b');  // the last image, and what follows it in the file
  // The copy is longer than one section: byte 0x9000 already belongs to section 2, the record.
  EXPECT_EQ(copy[0x9000], 'c');
  EXPECT_THAT(uploads, IsEmpty());
}

TEST_F(GarageSteps, StepNineTakesTwoTextBlocksAndItsSecondBlockReplacesTheFirst) {
  const Ptr<u8> file = NewFile({0, 2, 0, 2, 3});
  EXPECT_EQ(RunStep(9, file), 1);
  EXPECT_EQ(area()->class_buffers[9][0].Load()[0], 'a');
  EXPECT_EQ(area()->class_buffers[9][1].Load()[0], 'c');
  // Both blocks go to row 0, so 'd' from section 3 overwrites 'b' from section 1.
  EXPECT_EQ(area()->block_rows[0]->buffer.Load()[0], 'd');
}

TEST_F(GarageSteps, SectionsThatTheFileLacksAreLeftOut) {
  // The buffer's address is taken before the step, because a step may change the pointer slot
  // itself.
  const Ptr<u8> kept = area()->class_buffers[0][0];
  kept[0] = 'k';
  area()->block_rows[7]->buffer.Load()[0] = 'k';
  EXPECT_EQ(RunStep(0, NewFile({1})), 1);
  EXPECT_EQ(kept[0], 'k');
  EXPECT_EQ(area()->block_rows[7]->buffer.Load()[0], 'k');
  EXPECT_EQ(Ptr<u8>(kPairs[0])[0], 0);
}

TEST_F(GarageSteps, AStepBeyondTheTablesOnlyMovesOn) {
  // The load is still requested and waited for; the step then answers 1 without placing anything.
  EXPECT_EQ(RunStep(14, NewFile({0, 1, 2, 3})), 1);
  EXPECT_EQ(MenuScreenStep, 15);
  EXPECT_THAT(uploads, IsEmpty());
}

TEST_F(StepFiles, TheNamedLoaderInstallsTheChosenItemsFileThenTakesItsCase) {
  const auto& names = Stub(LoadNamedFile);
  const auto& items = Stub(SizedListIndexOrNone, [](Ptr<i32>, i32, i32) { return 3; });
  const Ptr<u8> file = NewFile({0, 1, 3}, 160);
  // LoadNamedFile is a stub that reads nothing, so the file has to be in the load buffer
  // beforehand.
  LoadBuffer = file;
  const Ptr<i32> choices = New<i32>(14);
  choices[2] = 5;
  Ptr<u32>(0x4CE940)[2] = 0x215684;  // the routine's own return
  LoadMenuTextRecordsByName(2, 0, choices, 0x101);
  // The lookup gets the kind and the item chosen for it, choices[2] = 5. Its answer, 3, then
  // selects a name from a table of 48-byte entries.
  EXPECT_THAT(items, ElementsAre(FieldsAre(choices, 2, 5)));
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(std::get<0>(names[0]).address, 0x490A40u + 48 * 3);
  EXPECT_EQ(std::get<1>(names[0]).address, file.address);
  EXPECT_EQ(std::get<2>(names[0]), 0x48000);
  EXPECT_EQ(area()->class_buffers[2][0].Load()[0], 'a');
  // The flag 0x101 counts as 1 by its low byte, hence 0x600 and 0x40. Kind 2 then also sends the
  // data area's own image.
  EXPECT_THAT(uploads, ElementsAre(FieldsAre('A', SectionOf(file, 1).address, 1u, 0x600u, 0x40u),
                                   FieldsAre('A', area().address, 1u, 0u, 0u)));

  // A kind beyond the tables loads its file and installs nothing.
  uploads.clear();
  LoadMenuTextRecordsByName(14, 0, choices, 0);
  EXPECT_EQ(names.size(), 2u);
  EXPECT_THAT(uploads, IsEmpty());

  // Any other word is a tail call of what it names.
  Stub(TruncateAtFirstSpace);
  // The stub's address in the table makes the case jump land in the stub, which is then the last
  // call logged.
  Ptr<u32>(0x4CE940)[2] = TruncateAtFirstSpace.pc;
  ForgetStubCalls();
  LoadMenuTextRecordsByName(2, 0, choices, 0);
  EXPECT_EQ(StubCallNames().back(), "TruncateAtFirstSpace");
}

}  // namespace
}  // namespace lifted
