// The menu's text files, parsed from the load buffer into their tables.
#include <span>
#include <string>
#include <vector>

#include "lifted/menu/loading/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/memory/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/work_buffers.h"
#include "lifted/system/files/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::Pair;

// Runs the menu's text loaders on files planted in memory and reads the tables they fill. The
// fixture points LoadBuffer at its own block, PlantFile writes a file there and sets its sector
// count, and a loader called with 1 parses what the buffer already holds, while 0 makes it call
// LoadDiscFile first. Each test therefore plants, loads and then compares. Tables keep what an
// earlier load left in them, and several tests use that to show where a scan stopped.
class MenuTextFiles : public GameTest {
 protected:
  MenuTextFiles() {
    LoadBuffer = buffer_;
    // The field readers, as the text helpers read fields.
    Stub(MenuCopyBytes,
         [](Ptr<void> to, Ptr<void> from, u32 bytes) { MoveBlock(to, from, bytes); });
  }

  // The file as the disc loader leaves it: whole sectors, the rest of the last one zeros unless
  // `fill` says otherwise.
  void PlantFile(i32 file, const std::string& text, u8 fill = 0) {
    // Rounds up to whole sectors: 16 bytes give 1 and 2049 give 2.
    const u32 sectors = (static_cast<u32>(text.size()) + 2047) / 2048;
    ArchiveToc[file]->sector_count = sectors;
    // The 256 bytes past the last sector get the fill too, so a scan that overruns meets known
    // bytes and not an earlier file's. With the 0x4000 byte buffer this leaves room for seven
    // sectors at most.
    for (u32 i = 0; i < sectors * 2048 + 256; ++i) buffer_.As<u8>()[i] = fill;
    Plant(buffer_, std::span(reinterpret_cast<const u8*>(text.data()), text.size()));
  }

  // Pairs each entry's record number with its text. A count above what the file writes also shows
  // the entries that the load must leave alone.
  template <class Entry>
  static std::vector<std::pair<i32, std::string>> Entries(Ptr<Entry> table, i32 count) {
    std::vector<std::pair<i32, std::string>> entries;
    for (i32 i = 0; i < count; ++i) {
      entries.emplace_back((table + i)->record, HostString((table + i)->text));
    }
    return entries;
  }

  const Ptr<void> buffer_ = NewBytes(0x4000);
};

// Each mark outside a comment raises the record number by one, so "@@ fifth" goes from 2 to 4. A
// field loses only the carriage return right before the line feed, hence "fifth\r", and "ENDING"
// stops the load because it begins with END, while "aEND;x" is plain text.
TEST_F(MenuTextFiles, File3300TakesCommentsCrLfCaretsAndMarksAndOnlyALeadingEnd) {
  (MenuTexts3300 + 6)->record = 99;  // beyond what this file writes: kept
  PlantFile(3300,
            "; a comment @ is only a comment\r\n"
            "first second^word\r\n"
            "@ third aEND;x @ abc;x\r\n"
            "@@ fifth\r\r\n"
            "ENDING\n"
            "never");
  LoadMenuTable3300(1);
  EXPECT_THAT(Entries<MenuText3300Entry>(MenuTexts3300, 7),
              ElementsAre(Pair(0, "first"), Pair(0, "second word"), Pair(1, "third"),
                          Pair(1, "aEND;x"), Pair(2, "abc;x"), Pair(4, "fifth\r"), Pair(99, "")));
  // A comment holding "END" ends the file there.
  PlantFile(3300, "one ; END\ntwo END");
  LoadMenuTable3300(1);
  // Entry 1 still holds the first file's text. Had the scan gone on after the comment, it would
  // hold "two".
  EXPECT_EQ(HostString((MenuTexts3300 + 1)->text), "second word");
}

TEST_F(MenuTextFiles, TheOtherTextFilesDifferInTheirMarksAndCarriageReturns) {
  // 3302: a carriage return starts a field, so an empty CR LF line is an empty entry.
  PlantFile(3302, "one ;rest\r\n\r\n@ two\r\nEND");
  LoadMenuTable3302(1);
  // The comment swallows its line up to the line feed, so the empty entry comes from the second
  // line alone.
  EXPECT_THAT(Entries<MenuText3302Entry>(MenuTexts3302, 3),
              ElementsAre(Pair(0, "one"), Pair(0, ""), Pair(1, "two")));
  // 3303: a mark takes the byte after it too.
  PlantFile(3303, "a @bc @ d END");
  LoadMenuTable3303(1);
  // In "@bc" the mark consumes the 'b' and leaves "c"; in "@ d" it consumes the space.
  EXPECT_THAT(Entries<MenuText3303Entry>(MenuTexts3303, 3),
              ElementsAre(Pair(0, "a"), Pair(1, "c"), Pair(2, "d")));
  // 3202: the mark is text, and no record numbers are kept.
  PlantFile(3202, "@name other^name END");
  LoadMenuTable3202(1);
  EXPECT_EQ(HostString(MenuNames3202[0]->text), "@name");
  EXPECT_EQ(HostString(MenuNames3202[1]->text), "other name");
}

// A sign also ends the number before it, so "12-3" gives 12 and -3, and a sign with no digit after
// it gives 0. The ";5" is a comment, and END may follow a digit directly.
TEST_F(MenuTextFiles, File3301HoldsSignedNumbersByRecord) {
  PlantFile(3301, "-12 +7 - 12-3;5\n@ 4 x 9END");
  LoadMenuTable3301(1);
  std::vector<std::pair<i32, i32>> numbers;
  for (i32 i = 0; i < 7; ++i)
    numbers.emplace_back(MenuNumbers3301[i]->value, MenuNumbers3301[i]->record);
  EXPECT_THAT(numbers, ElementsAre(Pair(-12, 0), Pair(7, 0), Pair(0, 0), Pair(12, 0), Pair(-3, 0),
                                   Pair(4, 1), Pair(9, 1)));  // 'x' is passed over
}

TEST_F(MenuTextFiles, AFileWithoutEndStopsAtItsOwnLength) {
  // The bytes past the file's sectors would be read as fields if the scan went on.
  PlantFile(3300, "alpha beta gamma", 'z');
  (MenuTexts3300 + 2)->record = 7;
  PlantString((MenuTexts3300 + 2)->text, "old");
  LoadMenuTable3300(1);
  EXPECT_THAT(Entries<MenuText3300Entry>(MenuTexts3300, 3),
              ElementsAre(Pair(0, "alpha"), Pair(0, "beta"), Pair(7, "old")));
  // A number running into the file's end is not read past it either.
  PlantFile(3301, "5 66", '7');
  LoadMenuTable3301(1);
  EXPECT_EQ(MenuNumbers3301[0]->value, 5);
  EXPECT_EQ(MenuNumbers3301[1]->value, 0);
}

// The 300 fields exceed the table's 256 entries. A 257th would land in table 3301, whose first
// value serves as the guard.
TEST_F(MenuTextFiles, ATableTakesNoMoreEntriesThanItHoldsNorTextsLongerThanTheirRoom) {
  std::string many;
  for (i32 i = 0; i < 300; ++i) many += "x ";
  PlantFile(3303, many + "END");
  MenuNumbers3301[0]->value = 5;  // the table above
  LoadMenuTable3303(1);
  EXPECT_EQ(HostString((MenuTexts3303 + 255)->text), "x");
  EXPECT_EQ(MenuNumbers3301[0]->value, 5);

  // Only 27 characters of the long field are kept. Its remainder, "^z" included, is skipped and
  // does not become an entry, so "w" is entry 1.
  PlantFile(3303, std::string(40, 'y') + "^z\r\nw END");
  LoadMenuTable3303(1);
  EXPECT_THAT(Entries<MenuText3303Entry>(MenuTexts3303, 2),
              ElementsAre(Pair(0, std::string(27, 'y')), Pair(0, "w")));
}

TEST_F(MenuTextFiles, LoadingFirstReadsTheFileIntoTheBuffer) {
  // The stub plants the file only when the load is asked for, so finding "loaded" proves that
  // parsing comes after it.
  const auto& loads = Stub(LoadDiscFile, [&](i32, Ptr<void>, u32, i32) {
    PlantFile(3302, "loaded END");
    return 0;
  });
  LoadMenuTable3302(0);
  EXPECT_THAT(loads, ElementsAre(FieldsAre(3302, buffer_, 0, 1)));
  EXPECT_EQ(HostString(MenuTexts3302[0]->text), "loaded");
}

// Blank lines, lines of spaces and comment lines use no slot. Leading spaces are dropped but a tab
// stays, and a ';' inside a line is text.
TEST_F(MenuTextFiles, LineFilesTakeWholeLinesUpToTheThirtySecondMark) {
  PlantFile(3201,
            "  first line; with all\n"
            "\n"
            "   \n"
            "; comment\n"
            "\tsecond\r\n"
            "ENDless stops\n");
  LoadMenuTable3201(1);
  EXPECT_EQ(MenuLines3201[0]->record, 0);
  EXPECT_EQ(HostString(MenuLines3201[0]->lines[0]), "first line; with all");
  EXPECT_EQ(HostString(MenuLines3201[0]->lines[1]), "\tsecond\r");
  EXPECT_EQ(HostString(MenuLines3201[0]->lines[2]), "");

  std::string marks;
  // Thirty-one marks lead to record 31, the last one. The mark after the 'q' line is the
  // thirty-second and ends the load.
  for (i32 i = 0; i < 31; ++i) marks += "@\n";
  MenuLines3200[31]->record = -1;
  PlantFile(3200, marks + "last\nseven\n" + std::string(40, 'q') + "\n@\nafter\n");
  LoadMenuTable3200(1);
  EXPECT_EQ(MenuLines3200[31]->record, 31);
  EXPECT_EQ(HostString(MenuLines3200[31]->lines[0]), "last");
  EXPECT_EQ(HostString(MenuLines3200[31]->lines[2]), std::string(31, 'q'));  // cut to its slot

  // Lines beyond a record's six slots are passed over.
  std::string lines;
  for (i32 i = 0; i < 8; ++i) lines += "line number " + std::to_string(i) + "\n";
  MenuLines3201[1]->record = 44;
  PlantFile(3201, lines + "END");
  LoadMenuTable3201(1);
  EXPECT_EQ(HostString(MenuLines3201[0]->lines[5]), "line number 5");
  EXPECT_EQ(MenuLines3201[1]->record, 44);
}

TEST_F(MenuTextFiles, Table2000TakesFortyTextsAndTheirValues) {
  const Ptr<MenuTable2000Record> table = New<MenuTable2000Record>();
  MenuTable2000 = table;
  // Plants one source more than the table takes. Each is 64 bytes long, with its text first and
  // its value at byte 40.
  for (i32 i = 0; i < 41; ++i) {
    const Ptr<u8> source = buffer_.As<u8>(0x3200 + 64 * i);
    for (i32 j = 0; j < 32; ++j) source[j] = static_cast<u8>('A' + i % 26);
    source.As<i32>(40)[0] = 1000 + i;
  }
  EXPECT_EQ(LoadMenuTable2000(1), 0);
  EXPECT_EQ(table->values[0], 1000);
  EXPECT_EQ(table->values[39], 1039);
  EXPECT_EQ(HostBytes(table->texts[39], 32), std::vector<u8>(32, 'A' + 13));
}

TEST_F(MenuTextFiles, LookupsFindARecordsFirstEntry) {
  for (i32 i = 0; i < 512; ++i) (MenuTexts3300 + i)->record = -1;
  (MenuTexts3300 + 3)->record = 2;
  (MenuTexts3300 + 4)->record = 2;
  (MenuTexts3300 + 511)->record = 9;
  EXPECT_EQ(FindTable3300Record(2), 3);
  EXPECT_EQ(context.gpr[reg::v1], 3u);
  EXPECT_EQ(FindTable3300Record(9), 511);
  // A miss returns 0, just like a match in entry 0. Only v1 tells them apart: it holds the index
  // reached, 512 after a full scan.
  EXPECT_EQ(FindTable3300Record(8), 0);
  EXPECT_EQ(context.gpr[reg::v1], 512u);
  EXPECT_EQ(FindTable3300Record(i64{2} + (i64{1} << 32)), 0);  // the whole register counts
  // Entry 7 has 5 as its value and entry 8 as its record, so the answer 8 shows that records are
  // compared.
  MenuNumbers3301[7]->value = 5;
  MenuNumbers3301[8]->record = 5;
  EXPECT_EQ(FindTable3301Record(5), 8);
  (MenuTexts3302 + 159)->record = 4;
  EXPECT_EQ(FindTable3302Record(4), 159);
  (MenuTexts3303 + 1)->record = 4;
  EXPECT_EQ(FindTable3303Record(4), 1);
}

// The list is the ten bytes from offset 6. The result counts from the list's start, not from the
// starting position: a search from 1 finds the 3 at 2. An end byte gives -1 and running out of
// bytes gives -2.
TEST_F(MenuTextFiles, FindByteInListEndsAtTheEndByteOrTheTenth) {
  const Ptr<u8> file = New<u8>(32);
  const u8 kinds[] = {3, 1, 3, 0xFF, 3};
  for (i32 i = 0; i < 5; ++i) file[6 + i] = kinds[i];
  EXPECT_EQ(FindByteInList(file, 0, 3), 0);
  EXPECT_EQ(FindByteInList(file, 1, 3), 2);
  EXPECT_EQ(FindByteInList(file, 3, 3), -1);
  // The wanted byte is compared before the end check, so 0xFF itself can be found.
  EXPECT_EQ(FindByteInList(file, 0, 0xFF), 3);
  EXPECT_EQ(FindByteInList(file, 10, 3), -2);
  for (i32 i = 0; i < 10; ++i) file[6 + i] = 1;
  file[16] = 7;
  EXPECT_EQ(FindByteInList(file, 0, 7), -2);  // offset 16 lies past the list
  EXPECT_EQ(FindByteInList(file, 9, 1), 9);
}

}  // namespace
}  // namespace lifted
