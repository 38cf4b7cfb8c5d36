// The spot screen's files and number texts: where each part of the element file goes, how far its
// object count is trusted, and the digits of the padded numbers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lifted/library/strings/routines.h"
#include "lifted/library/support/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/map_views/routines.h"
#include "lifted/records/work_buffers.h"
#include "lifted/sdk/cd/routines.h"
#include "lifted/system/files/routines.h"
#include "support/disc/game_archive.h"
#include "support/game/game_test.h"
#include "support/runtime/runtime_test.h"

namespace lifted {
namespace {

// Gives the padded-number tests a digit table of their own, so the expected texts rest on planted
// entries.
class PaddedNumbers : public GameTest {
 protected:
  PaddedNumbers() {
    // Digit d is "D" then the digit, so that each character of the text shows where it came from.
    std::string table;
    // Each entry is three bytes, the last a NUL kept by the initializer list, so digit d starts at
    // byte 3 * d and the ten take 30 bytes.
    for (char d = '0'; d <= '9'; ++d) table += std::string{'D', d, '\0'};
    Plant(&PaddedDigitTexts[0], std::span(reinterpret_cast<const u8*>(table.data()), table.size()));
  }
};

TEST_F(PaddedNumbers, TheValueIsWrittenInNTwoByteDigitsWithLeadingZerosAndANul) {
  struct Case {
    u32 value;
    i32 digits;
    std::string text;
  };
  const Case cases[] = {
      {7, 2, "D0D7"},
      {100, 3, "D1D0D0"},
      {0, 3, "D0D0D0"},
      {4, 1, "D4"},
      {16, 2, "D1D6"},
      {112, 3, "D1D1D2"},
      {123, 2, "D9D9"},  // more than two digits hold: the largest that fits
      {4000000000u, 10, "D4D0D0D0D0D0D0D0D0D0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " in " << c.digits);
    // The '#' filling shows which bytes were left alone. The longest case, ten digits, takes 20
    // characters and a NUL, so index 21 must still be '#'.
    const Ptr<char> to = NewString(std::string(30, '#'));
    EXPECT_EQ(WritePaddedNumberText(to, c.value, c.digits), to);
    EXPECT_EQ(HostString(to), c.text);
    EXPECT_EQ(to[2 * c.digits + 1], '#');  // nothing past the NUL
  }
}

TEST_F(PaddedNumbers, EachDigitIsAppendedFromTheTableCopyOnTheStackThenTheTextIsCopiedOnce) {
  const auto& copies = Stub(MemoryCopy);
  const Ptr<char> to = NewString("#####");
  // The stubbed copy leaves the destination as it was, so the text is read from the recorded
  // source instead. That source is on the routine's stack, so no other guest routine should run
  // before it is read.
  WritePaddedNumberText(to, 42, 2);
  EXPECT_EQ(StubCallNames(), (std::vector<std::string>{"MemoryCopy"}));
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(std::get<0>(copies[0]), to.As<void>());
  // Two digits of two bytes each, and the NUL.
  EXPECT_EQ(std::get<2>(copies[0]), 5u);
  EXPECT_EQ(HostString(std::get<1>(copies[0]).As<char>()), "D4D2");
}

TEST_F(PaddedNumbers, AWidthWhoseTextCouldNotBeHeldWritesNothing) {
  Stub(StringAppend);
  Stub(MemoryCopy);
  // Negative widths, one whose text would take 129 bytes, and one whose doubled value no longer
  // fits a signed 32-bit integer. With both text routines stubbed, an empty call list shows that
  // neither was reached.
  for (i32 digits : {-1, -40, 64, 0x40000000}) {
    const Ptr<char> to = NewString("##");
    EXPECT_EQ(WritePaddedNumberText(to, 5, digits), to) << digits;
  }
  EXPECT_TRUE(StubCallNames().empty());
}

class SpotScreenFiles : public GameTest {
 protected:
  SpotScreenFiles() {
    LoadBuffer = NewBytes(0x2000);
    // Since 7 is odd, the pattern repeats only after 256 bytes, so a part copied from a slightly
    // wrong offset does not match.
    for (u32 i = 0; i < 0x2000; ++i)
      LoadBuffer.Load().As<u8>()[static_cast<i32>(i)] = static_cast<u8>(i * 7 + 1);
    // One byte more than the 16 of the header, to make up for the shift.
    header = NewBytes(0x11).As<u8>() + 1;  // at an odd address
    fixed = NewBytes(32).As<u8>();
    // Room for 61 objects, so that even an unlimited copy of the 60 asked for below would stay
    // inside the block and show as changed 0xEE bytes.
    objects = NewBytes(64 * 60 + 64).As<SpotScreenObject>();
    FillBlock(objects, 0xEE, 64 * 60 + 64);
  }
  // The count is the word at byte 4, inside the 16-byte header, so it is copied along with it.
  void SetCount(i32 count) { LoadBuffer.Load().As<i32>(4)[0] = count; }
  std::vector<u8> Source(u32 at, u32 bytes) {
    return HostBytes(LoadBuffer.Load().As<u8>() + at, bytes);
  }

  Ptr<u8> header, fixed;
  Ptr<SpotScreenObject> objects;
};

TEST_F(SpotScreenFiles, TheHeaderFixedBlockAndListedObjectsGoToTheirPlacesAndTheTableIsLoaded) {
  // The stub loads nothing, so the planted LoadBuffer stands as the element file. Only the table's
  // load returns 7, which shows whose result the caller gets.
  const auto& loads = Stub(LoadMenuFile, [](i32 file, Ptr<void>) { return file == 3107 ? 7 : 0; });
  SetCount(3);
  const Ptr<SpotGroup> table(0x1CEE290);
  EXPECT_EQ(LoadSpotScreenFiles(table, header, fixed, objects), 7);
  EXPECT_THAT(loads, ElementsAre(FieldsAre(3108, LoadBuffer.Load()), FieldsAre(3107, table)));
  EXPECT_EQ(HostBytes(header, 16), Source(0, 16));
  EXPECT_EQ(HostBytes(fixed, 32), Source(16, 32));
  // Three objects of 64 bytes, after the 16-byte header and the 32-byte block.
  EXPECT_EQ(HostBytes(objects, 192), Source(48, 192));
  EXPECT_EQ(HostBytes(objects + 3, 64), std::vector<u8>(64, 0xEE));
}

TEST_F(SpotScreenFiles, ACountOfNoneOrMoreThanFiftyCopiesNoneOrFifty) {
  Stub(LoadMenuFile);
  // These counts go first, while the objects still hold their 0xEE filling.
  for (i32 count : {0, -5}) {
    SetCount(count);
    LoadSpotScreenFiles(nullptr, header, fixed, objects);
    EXPECT_EQ(HostBytes(objects, 64), std::vector<u8>(64, 0xEE)) << count;
  }
  // The header comes from the disc; the room it is copied into holds fifty objects.
  SetCount(60);
  LoadSpotScreenFiles(nullptr, header, fixed, objects);
  EXPECT_EQ(HostBytes(objects, 50 * 64), Source(48, 50 * 64));
  EXPECT_EQ(HostBytes(objects + 50, 64), std::vector<u8>(64, 0xEE));
}

TEST_F(SpotScreenFiles, File3106IsStartedIntoTheWorkBlocksBufferWithoutWaiting) {
  // The stub's 1 must come back as the result of LoadMenuFile3106.
  const auto& loads = Stub(LoadDiscFile, [](i32, Ptr<void>, u32, i32) { return 1; });
  SpotScreenWorkPointer = New<SpotScreenWork>();
  SpotScreenWorkPointer->file3106_buffer = Ptr<void>(0x1200000);
  EXPECT_EQ(LoadMenuFile3106(), 1);
  EXPECT_THAT(loads, ElementsAre(FieldsAre(3106, Ptr<void>(0x1200000), 0u, 0)));
}

using SpotScreenFilesOnDisc = RuntimeTest;

TEST_F(SpotScreenFilesOnDisc, TheElementFileAndTheTableAreReadInFullFromTheDisc) {
  std::vector<u8> elements(48 + 12 * 64);
  for (u32 i = 0; i < elements.size(); ++i) elements[i] = static_cast<u8>(i * 5 + 3);
  // Set after the pattern, which would otherwise overwrite the count.
  test::PutWord(elements, 4, 12);
  std::vector<u8> table(kSpotTableBytes);
  // The added i / 560 makes bytes 2048 apart differ, as byte 0 is 0 and byte 2048 is 3. With i
  // alone, all disc sectors of the table would look the same.
  for (u32 i = 0; i < table.size(); ++i) table[i] = static_cast<u8>(i / 560 + i);
  test::GameArchive archive;
  archive.Add(3108, elements);
  archive.Add(3107, table);
  InsertDisc(test::IsoBuilder()
                 .AddText("SYSTEM.CNF", "BOOT2 = cdrom0:\\MAIN.ELF;1\n")
                 .Add("DATA/GAME.DAT", archive.bytes));
  StubPending();
  // An ASSERT inside the lambda leaves only the lambda, so a failed step keeps this -1 and also
  // fails the check for 0.
  i32 result = -1;
  Run([&] {
    ASSERT_EQ(InitDiscDrive(), 0);
    ASSERT_EQ(FindDataArchive(NewString("\\DATA\\GAME.DAT;1")), 1);
    // The contents table is read at the sector that the search for the archive has just stored,
    // and the loads by file number come after it.
    ASSERT_EQ(ReadArchiveToc(DiscLoader->archive->sector, ArchiveToc), 0);
    LoadBuffer = NewBytes(0x8000);
    // The three destinations lie end to end at 0, 16 and 48, as in the file, so one comparison
    // covers all its parts.
    const Ptr<u8> copy = &SpotScreenWorkCopy[0];
    result = LoadSpotScreenFiles(&SpotTableCopy[0], copy, copy + 16, copy.As<SpotScreenObject>(48));
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(HostBytes(&SpotScreenWorkCopy[0], static_cast<u32>(elements.size())), elements);
  EXPECT_EQ(HostBytes(&SpotTableCopy[0], kSpotTableBytes), table);
}

}  // namespace
}  // namespace lifted
