#include "base/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "base/path.h"
#include "support/files/scratch.h"
#include "support/log/log_capture.h"

namespace ps2host {
namespace {

const std::string kHeading = "# The PC port's settings (PC SETTINGS in the main menu).\r\n";

struct SettingsTest : testing::Test {
  void Load(std::string_view text) { store.Load(path = directory.Write("設定 dir/s.ini", text)); }
  std::string File() const { return test::ReadText(path); }

  test::ScratchDirectory directory;
  std::string path;
  SettingsStore store;
};

TEST_F(SettingsTest, ReadsLooseLinesAndWritesThemBackTidy) {
  Load(
      "\xEF\xBB\xBFz=1\n \t key \t= a value \r\n\n#comment=1\n #odd=1\nno sign\n=x\nb=c=#d\n"
      "empty=\nfeed=\f\nz=2");
  EXPECT_EQ(store.Get("#odd", ""), "1");
  EXPECT_FALSE(store.Has("#comment"));
  EXPECT_EQ(store.Get("empty", "default"), "");
  store.SetBool("new", true);
  EXPECT_EQ(
      File(),
      kHeading + " #odd=1\r\nb=c=#d\r\nempty=\r\nfeed=\f\r\nkey=a value\r\nnew=on\r\nz=2\r\n");
  // What was written reads back the same, the key that begins with the comment mark too.
  SettingsStore again;
  again.Load(path);
  for (const char* key : {"#odd", "b", "empty", "feed", "key", "new", "z"}) {
    EXPECT_EQ(again.Get(key, "absent"), store.Get(key, "absent")) << key;
  }
}

TEST_F(SettingsTest, OnlyFourWordsAreTrue) {
  for (const char* word : {"1", "on", "yes", "true"}) {
    store.Set("k", word);
    EXPECT_TRUE(store.GetBool("k", false)) << word;
  }
  for (const char* word : {"On", "True", "enabled", "0", "", " on"}) {
    store.Set("k", word);
    EXPECT_FALSE(store.GetBool("k", true)) << word;
  }
  EXPECT_TRUE(store.GetBool("missing", true));
}

TEST_F(SettingsTest, RuntimeLayersNeverReachTheFile) {
  store.Override("renderer", "vulkan");
  store.SetUnsaved("lost", "by the load");
  store.ScheduleAt("vsync", "off", 100);
  Load("renderer=d3d11\naspect=4:3\n");
  store.SetUnsaved("aspect", "16:9");
  store.ApplyScheduled(99);
  EXPECT_FALSE(store.Has("vsync"));
  store.ApplyScheduled(100);
  store.Set("disc", "a.iso");

  EXPECT_FALSE(store.Has("lost"));
  EXPECT_EQ(store.Get("renderer", ""), "vulkan");
  EXPECT_EQ(store.Get("aspect", ""), "16:9");
  EXPECT_EQ(store.Get("vsync", ""), "off");
  EXPECT_EQ(File(), kHeading + "aspect=4:3\r\ndisc=a.iso\r\nrenderer=d3d11\r\n");
}

TEST_F(SettingsTest, WritesOnlyWhenTheFileWouldChange) {
  Load("a = 1 ");
  store.Set("a", "1");
  store.SetUnsaved("b", "2");
  store.Erase("b");
  EXPECT_EQ(File(), "a = 1 ");
  store.Erase("a");
  EXPECT_EQ(File(), kHeading);
  EXPECT_EQ(store.Get("a", "default"), "default");
}

TEST_F(SettingsTest, ALineBreakAddsNoKey) {
  Load("disc=old\n");
  test::LogCapture log;
  store.Set("disc", "x\nupdate_check=off");
  store.Set("a\nb", "1");
  store.Set("c", "1");
  EXPECT_EQ(File(), kHeading + "c=1\r\ndisc=old\r\n");
  EXPECT_EQ(store.Get("disc", ""), "x\nupdate_check=off");
  EXPECT_TRUE(log.Take().starts_with("[settings] disc is not saved"));
}

// A second name of the old file shows that the file was replaced and never rewritten in place.
TEST_F(SettingsTest, SavingLeavesTheOldFileIntact) {
  Load("a=1\n");
  std::filesystem::create_hard_link(ToPath(path), ToPath(directory / "old"));
  store.Set("a", "2");
  EXPECT_EQ(test::ReadText(directory / "old"), "a=1\n");
  EXPECT_EQ(File(), kHeading + "a=2\r\n");
}

// Two copies of the game on one data directory: each save keeps what the other saved since.
TEST_F(SettingsTest, TwoRunsOnOneFileKeepEachOthersChanges) {
  Load("a=1\nb=1\nc=1\n");
  SettingsStore other;
  other.Load(path);
  store.Set("a", "2");
  other.Set("b", "2");
  other.Erase("c");
  store.Set("d", "2");
  EXPECT_EQ(File(), kHeading + "a=2\r\nb=2\r\nd=2\r\n");
  // Each run still reads its own values until it loads again.
  EXPECT_EQ(store.Get("b", ""), "1");
  EXPECT_EQ(other.Get("a", ""), "1");
}

// A change that could not be written is written with the next one, over what the file holds then.
TEST_F(SettingsTest, AChangeThatFailedToSaveGoesWithTheNextSave) {
  store.Load(path = directory / "later/s.ini");
  {
    const test::LogCapture quiet;
    store.Set("a", "1");
  }
  directory.Write("later/s.ini", "b=1\n");
  store.Set("c", "1");
  EXPECT_EQ(File(), kHeading + "a=1\r\nb=1\r\nc=1\r\n");
}

TEST_F(SettingsTest, ReportsAFailedWriteAndKeepsTheValue) {
  store.Load(path = directory / "missing/s.ini");
  test::LogCapture log;
  store.Set("a", "1");
  // With the system's reason, in its own words.
  const std::string named = "[settings] cannot write " + path + " (";
  const std::string line = log.Take();
  EXPECT_TRUE(line.starts_with(named) && line.ends_with(")\n") && line.size() > named.size() + 2)
      << line;
  EXPECT_EQ(store.Get("a", ""), "1");
  EXPECT_TRUE(store.SaveFailed());

  std::filesystem::create_directory(ToPath(directory / "missing"));
  store.Set("a", "1");  // Nothing new to write: the earlier change is still not in the file.
  EXPECT_TRUE(store.SaveFailed());
  store.Set("b", "2");
  EXPECT_FALSE(store.SaveFailed());
  EXPECT_EQ(File(), kHeading + "a=1\r\nb=2\r\n");
}

// A file too large to read stands for any that cannot be read: its first lines are never lost.
TEST_F(SettingsTest, AFileThatCannotBeReadIsToldOfAndNeverWrittenOver) {
  path = directory.Write("s.ini", "fullscreen=on\nmaster_volume=40\n");
  std::filesystem::resize_file(ToPath(path), 17 << 20);
  test::LogCapture log;
  store.Load(path);
  EXPECT_EQ(store.Get("fullscreen", "off"), "off");
  EXPECT_EQ(store.LoadProblem().rfind("Cannot read " + path + ": it is larger than", 0), 0)
      << store.LoadProblem();
  store.Set("hud_layout", "2");
  EXPECT_EQ(store.Get("hud_layout", ""), "2");
  EXPECT_EQ(std::filesystem::file_size(ToPath(path)), 17u << 20);
  EXPECT_EQ(log.Take(),
            "[settings] not saved: " + path + " could not be read, and is kept as it is\n");
  EXPECT_TRUE(store.SaveFailed());

  std::filesystem::resize_file(ToPath(path), 32);  // Readable again: the next change is saved.
  store.Load(path);
  EXPECT_EQ(store.LoadProblem(), "");
  EXPECT_FALSE(store.SaveFailed());
  store.Set("hud_layout", "2");
  EXPECT_EQ(File(), kHeading + "fullscreen=on\r\nhud_layout=2\r\nmaster_volume=40\r\n");
}

// A file that an editor saved as UTF-16 has all its lines in another form: it is kept for the
// player to save again as UTF-8.
TEST_F(SettingsTest, AFileInUtf16IsToldOfAndNeverWrittenOver) {
  const auto utf16 = [](std::string_view mark, std::string_view text, bool little_endian) {
    std::string wide(mark);
    for (const char c : text)
      wide.append(little_endian ? std::string{c, '\0'} : std::string{'\0', c});
    return wide;
  };
  for (const std::string& text :
       {utf16("\xFF\xFE", "master_volume=40\r\n", true), utf16("\xFE\xFF", "a=1", false)}) {
    Load(text);
    EXPECT_EQ(store.LoadProblem(), "Cannot read " + path +
                                       ": it is UTF-16 text, not UTF-8. The game runs on the "
                                       "default settings and leaves that file as it is.");
    test::LogCapture log;
    store.Set("hud_layout", "centered");
    EXPECT_EQ(File(), text);
    log.Take();
  }
  // The same file saved as UTF-16 by an editor while the game runs: the next change leaves it too.
  Load("a=1\n");
  const std::string wide = utf16("\xFF\xFE", "a=1\r\nb=2\r\n", true);
  directory.Write("設定 dir/s.ini", wide);
  test::LogCapture log;
  store.Set("a", "3");
  EXPECT_EQ(File(), wide);
  EXPECT_TRUE(store.SaveFailed());
  EXPECT_EQ(log.Take(),
            "[settings] not saved: cannot read " + path + ": it is UTF-16 text, not UTF-8\n");
}

#ifndef _WIN32
TEST_F(SettingsTest, APipeInThePlaceOfTheFileIsToldOfAtOnce) {
  path = directory / "s.ini";
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  test::LogCapture log;
  store.Load(path);
  store.Set("a", "1");
  EXPECT_NE(store.LoadProblem(), "");
  EXPECT_TRUE(std::filesystem::is_fifo(ToPath(path)));
  log.Take();
}
#endif

TEST_F(SettingsTest, AnAbsentFileIsNoProblemAndALinkedFileStaysLinked) {
  store.Load(path = directory / "absent.ini");
  EXPECT_EQ(store.LoadProblem(), "");

  const std::string target = directory.Write("elsewhere/real.ini", "a=1\n");
  path = directory / "s.ini";
  std::error_code unsupported;
  std::filesystem::create_symlink(ToPath("elsewhere/real.ini"), ToPath(path), unsupported);
  if (unsupported) GTEST_SKIP() << "no symbolic links here: " << unsupported.message();
  store.Load(path);
  store.Set("a", "2");
  EXPECT_TRUE(std::filesystem::is_symlink(ToPath(path)));
  EXPECT_EQ(test::ReadText(target), kHeading + "a=2\r\n");
}

TEST_F(SettingsTest, StaleTemporaryFilesOfAKilledWriteAreRemoved) {
  const std::string stale = directory.Write("設定 dir/s.ini.1-0.gv2-tmp", "torn");
  directory.Write("設定 dir/s.ini.2-0.gv2-tmp", "being written");
  const std::string other = directory.Write("設定 dir/t.ini.3-0.gv2-tmp", "not ours");
  for (const std::string& file : {stale, other}) {
    std::filesystem::last_write_time(
        ToPath(file), std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  }
  Load("a=1\n");
  EXPECT_EQ(test::ListDirectory(directory / "設定 dir"),
            (std::vector<std::string>{"s.ini", "s.ini.2-0.gv2-tmp", "t.ini.3-0.gv2-tmp"}));
  EXPECT_EQ(store.Get("a", ""), "1");
}

}  // namespace
}  // namespace ps2host
