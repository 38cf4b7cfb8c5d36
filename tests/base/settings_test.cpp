#include "base/settings.h"

#include <gtest/gtest.h>

#include <filesystem>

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

TEST_F(SettingsTest, ReportsAFailedWriteAndKeepsTheValue) {
  store.Load(path = directory / "missing/s.ini");
  test::LogCapture log;
  store.Set("a", "1");
  EXPECT_EQ(log.Take(), "[settings] cannot write " + path + "\n");
  EXPECT_EQ(store.Get("a", ""), "1");
}

}  // namespace
}  // namespace ps2host
