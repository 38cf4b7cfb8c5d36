/*
 * Exercises the text reader from single bytes up to whole data files. A stream refills its buffer
 * through a stubbed file client, lines are cut from the stream, and key lookups rewind it and scan
 * the lines for values. The loaders then copy the converted values into settings, assemblies,
 * profiles and tables. The host string and its read position are shared by the file stubs, so only
 * one text can be served at a time. The last test leaves the text streams aside and checks binary
 * part blocks.
 */
#include <algorithm>

#include "lifted/flow/boot/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/menu/colour_screens/routines.h"
#include "lifted/sdk/file_io/routines.h"
#include "lifted/system/text/routines.h"
#include "support/game/game_test.h"
#include "support/library_data/library_data.h"

namespace lifted {
namespace {

// A stream over a host string, through a stubbed file client.
struct TextFiles : GameTest {
  TextFiles() {
    PlantLibraryData();
    Stub(FileIoRead, [this](i32 file, Ptr<void> buffer, i32 count) {
      if (file != 7) return 0;  // the binary files are empty
      // A negative count stands for a read error, which the stream must not take for a number of
      // bytes.
      if (failing) return -5;
      // The count is cut to what remains, so a read at the end returns 0, the sign of an exhausted
      // file.
      const i32 n = std::min<i32>(count, static_cast<i32>(contents.size() - position));
      for (i32 i = 0; i < n; ++i) buffer.As<u8>()[i] = static_cast<u8>(contents[position + i]);
      position += n;
      return n;
    });
    Stub(FileIoSeek, [this](i32, i32 offset, i32 origin) {
      // Only seeks from the start of the file are modelled; the new position is both stored and
      // returned.
      EXPECT_EQ(origin, 0);
      return position = offset;
    });
    PlantString(TextValueFormat, "%d");
    PlantString(TextValueFormatAlt, "%d");
    // The buffer is two bytes larger than the limit: one for the second half of a two-byte
    // character starting at the last place, one for the terminator.
    TextLineBuffer = New<char>(66);
    TextLineLimit = 64;
  }

  // Opening replaces the shared text and position, so a stream opened earlier would read the new
  // text on its next refill. The buffer size decides how much is read ahead.
  Ptr<TextStream> Open(std::string text, i32 buffer_size = 16) {
    contents = std::move(text);
    position = 0;
    const Ptr<TextStream> stream = New<TextStream>();
    stream->file = 7;
    stream->buffer = New<i8>(buffer_size);
    stream->buffer_size = buffer_size;
    return stream;
  }

  std::vector<std::string> Lines(Ptr<TextStream> stream, i32 limit = 64) {
    std::vector<std::string> lines;
    const Ptr<char> buffer = New<char>(limit + 2);
    // The reader returns null when no further line can be read, and that alone ends the loop.
    while (const Ptr<char> line = ReadTextLine(buffer, limit, stream))
      lines.push_back(HostString(line));
    return lines;
  }

  std::string contents;
  i32 position = 0;
  bool failing = false;
};

TEST_F(TextFiles, TheStreamRefillsItsBufferAndEndsWithByte26) {
  const Ptr<TextStream> stream = Open("ab\xE4xyz", 4);
  EXPECT_EQ(TextStreamGetByte(stream), 'a');
  // The first byte requested pulls in a block of four, which leaves three waiting.
  EXPECT_EQ(stream->unread, 3);
  EXPECT_EQ(TextStreamGetByte(stream), 'b');
  // Bytes are returned as signed values: 0xE4 is 228, and 228 - 256 = -28.
  EXPECT_EQ(TextStreamGetByte(stream), -28);  // sign-extended
  // A rewind delivers what is buffered first.
  EXPECT_EQ(TextStreamRewind(stream), 1);
  // The fourth byte of the first block was still waiting, so 'x' comes before the refill that
  // starts again with 'a'.
  EXPECT_EQ(TextStreamGetByte(stream), 'x');
  EXPECT_EQ(TextStreamGetByte(stream), 'a');
  for (const char c : {'b', '\xE4', 'x', 'y', 'z'})
    EXPECT_EQ(TextStreamGetByte(stream), static_cast<i8>(c));
  EXPECT_EQ(TextStreamGetByte(stream), kTextEnd);
  // Reading past the end repeats the end byte and leaves the buffer empty, so callers may ask
  // again.
  EXPECT_EQ(TextStreamGetByte(stream), kTextEnd);
  EXPECT_EQ(stream->unread, 0);
  EXPECT_EQ(stream->next.Load(), stream->buffer.Load());

  // A failed read ends the stream, and delivers nothing from past the buffer.
  const Ptr<TextStream> broken = Open("abc");
  failing = true;
  EXPECT_EQ(TextStreamGetByte(broken), kTextEnd);
  EXPECT_EQ(broken->unread, 0);
  // Both calls accept a null stream and answer 0.
  EXPECT_EQ(TextStreamClose(nullptr), 0);
  EXPECT_EQ(TextStreamRewind(nullptr), 0);
}

TEST_F(TextFiles, LinesLoseTheirBlanksAndCommentsAndKeepTwoByteCharactersWhole) {
  const Ptr<TextStream> stream = Open("  \tone  \n# only a comment\na/b\na//b\n\x82\nstill\n");
  // Leading blanks go but trailing ones stay. A comment line still counts as an empty line, and a
  // single slash is ordinary text. The byte 0x82 opens a two-byte character and takes the newline
  // as its second half, so "still" joins the same line.
  EXPECT_THAT(Lines(stream), ElementsAre("one  ", "", "a/b", "a", "\x82\nstill"));
  // A last line without its newline is filled up with end bytes to the limit.
  EXPECT_THAT(Lines(Open("last"), 8), ElementsAre("last\x1A\x1A\x1A\x1A"));
}

TEST_F(TextFiles, ALongLineIsSplitAtTheLimit) {
  // Nothing is lost in the split: the rest of the line is delivered by the next call.
  EXPECT_THAT(Lines(Open("abcdefg\n"), 4), ElementsAre("abcd", "efg"));
  // A two-byte character that starts at the last place is kept whole.
  EXPECT_THAT(Lines(Open("abc\x82xy\n"), 4), ElementsAre("abc\x82x", "y"));
  const Ptr<char> buffer = New<char>(8);
  // A limit of 0 or a null stream yields no line at all.
  EXPECT_EQ(TextStreamReadLine(buffer, 0, Open("a")), nullptr);
  EXPECT_EQ(TextStreamReadLine(buffer, 4, nullptr), nullptr);
}

TEST_F(TextFiles, AKeysValuesAreTheLinesAfterItThatConvert) {
  const Ptr<TextStream> stream =
      Open("SPDMAX\n3\nSPEED\n  12 // twelve\n# none\n7\nARMOR\n5\nSPD\n9\n", 1);
  const Ptr<i32> values = New<i32>(3);
  // Blanks and the trailing comment are stripped before conversion, so 12 is found. The empty line
  // left by "# none" does not convert and is passed over without using up a place, and 7 comes
  // second.
  EXPECT_EQ(ReadKeyValues(stream, NewString("SPEED"), values, 2), 2);
  EXPECT_EQ(values[0], 12);
  EXPECT_EQ(values[1], 7);
  // Any line that begins with the key matches; the next key line does not convert.
  EXPECT_EQ(ReadKeyValues(stream, NewString("SPD"), values, 3), 3);
  // The lookup starts again from the top, so SPDMAX is the first match even though the stream had
  // moved past it. The values are 3, 12 and 7.
  EXPECT_EQ(values[0], 3);
  EXPECT_EQ(values[1], 12);
  // The SPD line is skipped and the text ends after 9, so two of the three places are filled. The
  // result counts the places written.
  EXPECT_EQ(ReadKeyValuesAlt(stream, NewString("ARMOR"), values, 3), 2);
  EXPECT_EQ(values[0], 5);
  EXPECT_EQ(values[1], 9);
  EXPECT_EQ(values[2], 7);  // kept
  // A key that is not found gives 0.
  EXPECT_EQ(ReadKeyValues(stream, NewString("WEIGHT"), values, 1), 0);
  EXPECT_EQ(FindKeyLine(stream, NewString("")), 0);
}

struct TextLoaders : TextFiles {
  TextLoaders() {
    // The stream member is read when the loader runs, so a test must call Serve before the loader;
    // until then the open yields null.
    Stub(TextStreamOpen, [this](Ptr<char>, i32 mode) {
      EXPECT_EQ(mode, 1);
      return stream;
    });
    // With the close stubbed, the stream stays usable after a loader has finished with it.
    Stub(TextStreamClose);
  }

  // Unbuffered, so that every rewind starts from the top.
  void Serve(std::string text) { stream = Open(std::move(text), 1); }

  Ptr<TextStream> stream = nullptr;
};

TEST_F(TextLoaders, WithoutAStreamEveryLoaderStopsAtOnce) {
  // The planted value shows that a failed open leaves earlier settings alone.
  SettingsWords[0] = 5;
  const Ptr<char> name = NewString("file");
  EXPECT_EQ(LoadSettingsFile(name), 0);
  EXPECT_EQ(LoadAssemblyFile(name, 0), 0);
  EXPECT_EQ(LoadMachineDataFiles(name, 1), 0);
  EXPECT_EQ(LoadMenuPresetFile(0, name), 0);
  EXPECT_EQ(LoadValueTableFile(name), 0);
  EXPECT_EQ(SettingsWords[0], 5);
}

TEST_F(TextLoaders, SettingsFillTheirWordsAndTheDigitKeySetsABitForEachDigitNot0) {
  PlantString(SettingsKey0, "A");
  PlantString(SettingsKey1, "B");
  PlantString(SettingsKey6, "G");
  PlantString(SettingsProfileFactorKey, "F");
  PlantString(SettingsDigitMaskKey, "D");
  PlantString(SettingsKey2, "C");
  // No line of the served text begins with "X", so these three settings stay unfound, as does "C".
  for (const Ptr<char> key : {&SettingsKey3[0], &SettingsKey4[0], &SettingsKey5[0]}) {
    PlantString(key, "X");
  }
  SettingsWords[2] = 99;
  Serve("A\n1\nB\n2\nG\n7\nF\n5\nD\n10110\n");
  EXPECT_EQ(LoadSettingsFile(NewString("file")), 1);
  EXPECT_EQ(SettingsWords[0], 1);
  EXPECT_EQ(SettingsWords[1], 2);
  EXPECT_EQ(SettingsWords[6], 7);
  EXPECT_EQ(SettingsWords[2], 99);  // its key is missing
  // The last digit is bit 0: 10110 sets bits 1, 2 and 4, which gives 2 + 4 + 16 = 22.
  EXPECT_EQ(SettingsWords[kSettingsDigitMask], 22);
  // The value 5 is reduced to 1, and one key serves both players.
  EXPECT_EQ(PlayerProfiles[0]->uses_profile_factor, 1);
  EXPECT_EQ(PlayerProfiles[1]->uses_profile_factor, 1);
}

TEST_F(TextLoaders, AnAssemblyAppliesEachBlockOnlyWhenAllOfItWasRead) {
  AssemblyPartKeys[1] = NewString("PARTS");
  AssemblyFlagKeys[1] = NewString("FLAGS");
  PlantString(ProfileFlagsKey, "PROFILE");
  ProfileFlagEntries[2]->mask = 0x40;
  ProfileFlagEntries[10]->mask = 0x8000;
  // A bit already set must survive, as loaded profile flags are added to the old ones.
  PlayerProfiles[1]->unlocked_flags = 1;
  Assemblies[1]->part_ids[0] = 77;
  std::string text = "FLAGS\n";
  for (int k = 0; k < 16; ++k) text += (k == 3 || k == 15 ? "1\n" : "0\n");
  // Eleven entries follow the key. Entry 2 adds mask 0x40 and entry 10 adds 0x8000; its value of 2
  // shows that any nonzero number will do. With the old bit the sum is 0x8041.
  text += "PROFILE\n0\n0\n1\n0\n0\n0\n0\n0\n0\n0\n2\nPARTS\n";
  for (int k = 0; k < 13; ++k) text += std::to_string(k + 1) + "\n";
  Serve(text);
  // The result is 0 because the parts are incomplete, yet the two complete blocks have already
  // been applied. A failed load may therefore have changed the records.
  EXPECT_EQ(LoadAssemblyFile(NewString("file"), 1), 0);
  EXPECT_EQ(Assemblies[1]->part_ids[0], 77);  // 13 part numbers are not enough
  EXPECT_EQ(Assemblies[1]->option_flags, 0x8008u);
  EXPECT_EQ(PlayerProfiles[1]->unlocked_flags, 0x8041u);

  Serve(text + "14\n");
  EXPECT_EQ(LoadAssemblyFile(NewString("file"), 1), 1);
  EXPECT_EQ(Assemblies[1]->part_ids[0], 1);
  EXPECT_EQ(Assemblies[1]->part_ids[13], 14);
}

TEST_F(TextLoaders, AMenuPresetAndTheValueTableNeedValuesInRange) {
  PlantString(MenuPresetKey, "PRESET");
  const auto& presets = Stub(SendColourPresetToGs);
  // The value 10 is the highest accepted; 11 and -1 are read but never sent.
  for (const char* value : {"10", "11", "-1"}) {
    Serve(std::string("PRESET\n") + value + "\n");
    LoadMenuPresetFile(3, NewString("file"));
  }
  EXPECT_THAT(presets, ElementsAre(FieldsAre(3, 10)));

  MachineValueTable[0] = -1;
  std::string text;
  // The table needs 161 values. At 160 nothing is copied, so the marker in the first entry
  // survives.
  for (int k = 0; k < 160; ++k) text += std::to_string(k * 2) + "\n";
  Serve(text);
  EXPECT_EQ(LoadValueTableFile(NewString("file")), 0);
  EXPECT_EQ(MachineValueTable[0], -1);
  // The added line is entry 160, and 160 * 2 = 320.
  Serve(text + "320\n");
  EXPECT_EQ(LoadValueTableFile(NewString("file")), 1);
  EXPECT_EQ(MachineValueTable[0], 0);
  EXPECT_EQ(MachineValueTable[160], 320);
}

TEST_F(TextLoaders, MachineDataFilesAreNamedAfterTheFileNumber) {
  MachineNumberKeys[0] = NewString("NUMBER");
  PlantString(MachineDataNameFormat, "data%d");
  PlantString(MachineBlockNameFormat, "block%d");
  const Ptr<MachineBlock> block = New<u8>(kMachineBlockBytes).As<MachineBlock>();
  MachineBlockBuffer = block;
  std::vector<std::string> opened;
  // The result of DebugPrint is used as a file handle here, so the stub accepts the first name and
  // refuses the second with -1.
  Stub(DebugPrint, [&](Ptr<char> name) {
    opened.push_back(HostString(name));
    return opened.size() == 1 ? 3 : -1;
  });
  Serve("NUMBER\n42\n");
  EXPECT_EQ(LoadMachineDataFiles(NewString("file"), 0), -1);  // the second does not open
  EXPECT_THAT(opened, ElementsAre("data42", "block42"));

  // The game's own opener opens nothing.
  Stub(DebugPrint, [&](Ptr<char>) { return 3; });
  const auto& prints = Stub(PrintFormat);
  // Handle 3 is not the text file, so the read stub returns 0 bytes and these planted values
  // remain in the block as if loaded.
  block->part_numbers[0] = -3;
  block->part_numbers[1] = 99;
  block->part_numbers[13] = 250;
  block->option_flags = 0xBEEF;
  block->level = 4;
  Serve("NUMBER\n42\n");
  EXPECT_EQ(LoadMachineDataFiles(NewString("file"), 0), 42);
  // Part numbers are stored one higher than in the file: -3 becomes -2 and 99 becomes 100. The
  // last entry is shifted differently, from 250 to 51.
  EXPECT_EQ(Assemblies[0]->part_ids[0], -2);
  EXPECT_EQ(Assemblies[0]->part_ids[1], 100);
  EXPECT_EQ(Assemblies[0]->part_ids[13], 51);
  EXPECT_EQ(Assemblies[0]->option_flags, 0xBEEFu);
  EXPECT_EQ(PlayerProfiles[1]->unk006, 4);
  EXPECT_EQ(prints.size(), 2u);
}

TEST_F(GameTest, PartBlocksComeFromFilesNumberedAfterTheirParts) {
  PlantString(PartFileNameFormat, "%s%02d");
  PlantString(PartFileNames[4], "arm");
  PlantString(PartFileNames[10], "wing");
  std::vector<std::string> opened;
  Stub(DebugPrint, [&](Ptr<char> name) {
    opened.push_back(HostString(name));
    return 9;
  });
  const auto& reads = Stub(FileIoRead);
  Stub(FileIoClose);
  const Ptr<AssemblyRecord> assembly = New<AssemblyRecord>();
  LoadPartBlocks(assembly);
  // Part numbers of zero open no file.
  EXPECT_TRUE(opened.empty());
  assembly->part_ids[4] = 1;
  assembly->part_ids[10] = 3;
  assembly->part_ids[11] = 5;
  // A negative number is skipped in the same way.
  assembly->part_ids[12] = -2;
  LoadPartBlocks(assembly);
  // File numbers are one below the part numbers: 1 opens arm00 and 3 opens wing02. Entry 11 also
  // uses the name planted for entry 10, so 5 opens wing04.
  EXPECT_THAT(opened, ElementsAre("arm00", "wing02", "wing04"));
  // Each block is read straight into the record at a fixed offset. The two wing blocks adjoin:
  // 1808 + 160 = 1968, so a longer read for the first would spill into the second.
  EXPECT_THAT(reads, ElementsAre(FieldsAre(9, assembly.As<u8>(864), 144),
                                 FieldsAre(9, assembly.As<u8>(1808), 160),
                                 FieldsAre(9, assembly.As<u8>(1968), 160)));
}

}  // namespace
}  // namespace lifted
