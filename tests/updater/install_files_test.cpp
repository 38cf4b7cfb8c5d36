#include <gtest/gtest.h>

#include <filesystem>

#include "support/files/scratch.h"
#include "updater/journal.h"
#include "updater/leftovers.h"
#include "updater/package.h"
#include "updater/release_service.h"

namespace gv2::updater {
namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string> Tree(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = entry.path().lexically_relative(folder).generic_string();
    files[name] = entry.is_directory() ? "/" : test::ReadText(entry.path().string());
  }
  return files;
}

class StagedInstall : public testing::Test {
 protected:
  void SetUp() override {
    scratch.Write("staged/gv2bh.exe", "new exe");
    scratch.Write("staged/Core.Dll", "new core");
    scratch.Write("staged/readme.txt", "new readme");
    scratch.Write("staged/tools/new.dll", "new tool");
    scratch.Write("staged/data/deep/pack.bin", "new data");
    fs::create_directories(scratch / "staged/empty");
  }

  void MakeInstallation() {
    fs::remove_all(install);
    scratch.Write("install/gv2bh.exe", "old exe");
    scratch.Write("install/gv2bh.exe.old", "older exe");
    scratch.Write("install/Core.Dll", "old core");
    scratch.Write("install/readme.txt", "old readme");
    scratch.Write("install/pc_settings.ini", "aspect=16:9");
    scratch.Write("install/cards/card0.ps2", "card");
  }

  test::ScratchDirectory scratch;
  const std::string staged = scratch / "staged", install = scratch / "install";
};

TEST_F(StagedInstall, ReplacesFilesAndKeepsTheRest) {
  MakeInstallation();
  std::string error = "untouched";
  ASSERT_TRUE(InstallStagedFiles(staged, install, error));
  EXPECT_EQ(error, "untouched");
  const auto after = Tree(install);
  EXPECT_EQ(after.at("gv2bh.exe"), "new exe");
  EXPECT_EQ(after.at("gv2bh.exe.old"), "old exe");
  EXPECT_EQ(after.at("Core.Dll.old"), "old core");
  EXPECT_EQ(after.at("readme.txt"), "new readme");
  EXPECT_EQ(after.count("readme.txt.old"), 0u);  // nothing holds it: gone at once
  EXPECT_EQ(after.at("tools/new.dll"), "new tool");
  EXPECT_EQ(after.at("data/deep/pack.bin"), "new data");
  EXPECT_EQ(after.at("pc_settings.ini"), "aspect=16:9");
  EXPECT_EQ(after.at("cards/card0.ps2"), "card");
  EXPECT_EQ(after.count("empty"), 0u);

  // The clean-up removes the aside files it recorded, and nothing else of such a name.
  scratch.Write("install/notes.old", "mine");
  fs::create_directories(scratch / "install/backup.old");
  fs::create_directories(scratch / "install/update");
  RemoveRecordedLeftovers(install, nullptr);
  const auto cleaned = Tree(install);
  EXPECT_EQ(cleaned.count("gv2bh.exe.old"), 0u);
  EXPECT_EQ(cleaned.count("Core.Dll.old"), 0u);
  EXPECT_EQ(cleaned.at("notes.old"), "mine");
  EXPECT_EQ(cleaned.count("backup.old"), 1u);
  EXPECT_EQ(cleaned.count("update"), 1u);  // not made by the updater
  EXPECT_EQ(cleaned.count(kLeftoversRecord), 0u);
}

TEST_F(StagedInstall, AFailureAtAnyStepLeavesTheInstallationAsItWas) {
  MakeInstallation();
  int steps = 0;
  std::string error;
  const std::function<bool()> count = [&] { return ++steps, false; };
  ASSERT_TRUE(InstallStagedFiles(staged, install, error, Voice::kLauncher, count));
  ASSERT_GT(steps, 8);

  for (int failing = 0; failing < steps; ++failing) {
    SCOPED_TRACE("failing step " + std::to_string(failing));
    MakeInstallation();
    const auto before = Tree(install);
    int step = 0;
    const std::function<bool()> fail = [&] { return step++ == failing; };
    error.clear();
    EXPECT_FALSE(InstallStagedFiles(staged, install, error, Voice::kLauncher, fail));
    EXPECT_TRUE(error.starts_with("Could not ")) << error;
    EXPECT_EQ(Tree(install), before);
  }
}

TEST_F(StagedInstall, StagesOnlyInAFolderOfItsOwn) {
  std::string error;
  scratch.Write("install/update/mine.txt", "the player's");
  EXPECT_FALSE(MakeStagingFolder(install, error));
  EXPECT_EQ(test::ReadText(scratch / "install/update/mine.txt"), "the player's");
  fs::remove_all(scratch / "install/update");

  ASSERT_TRUE(MakeStagingFolder(install, error)) << error;
  scratch.Write("install/update/partial.zip", "left by an interrupted update");
  ASSERT_TRUE(MakeStagingFolder(install, error)) << error;
  EXPECT_FALSE(fs::exists(scratch / "install/update/partial.zip"));
  RemoveStagingFolder(install);
  EXPECT_FALSE(fs::exists(scratch / "install/update"));

  // An empty one holds nothing to lose, and is what a run ended between the making of the folder
  // and of its mark leaves, or between the removal of the mark and of the folder.
  fs::create_directories(scratch / "install/update");
  ASSERT_TRUE(MakeStagingFolder(install, error)) << error;
  EXPECT_TRUE(fs::is_regular_file(scratch / ("install/update/" + std::string(kStagingMark))));
}

// A link in the staging folder, as a package that holds one leaves it when the package is refused
// or the update is cut short, goes as a link: what it leads to stays, inside the installation or
// anywhere else. Under Wine the links are its host's, as Wine makes none.
TEST_F(StagedInstall, TheCleanUpLeavesWhatALinkInTheStagingFolderLeadsTo) {
  MakeInstallation();
  const struct {
    const char* link;
    std::string target;
  } cases[] = {
      {"update/new/GV2BH-PC-0.4/cards", "../../../cards"},
      {"update/saves", test::ToolPath(scratch / "install/cards")},
#ifndef _WIN32  // Wine removes the file that a host's link leads to, and lists no dangling link.
      {"update/new/card0.ps2", "../../cards/card0.ps2"},
      {"update/new/gone", "../../nowhere"},
#endif
  };
  const auto cards = [&] {
    return fs::exists(install + "/cards") ? Tree(install + "/cards")
                                          : std::map<std::string, std::string>{};
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    MakeInstallation();
    std::string error;
    ASSERT_TRUE(MakeStagingFolder(install, error)) << error;
    scratch.Write("install/update/new/GV2BH-PC-0.4/gv2bh.exe", "new exe");
    test::MakeHostLink(c.target, install + "/" + c.link);
    const auto before = cards();

    RemoveStagingFolder(install);
    EXPECT_EQ(cards(), before);
#ifdef _WIN32
    // Wine removes no host's link to a folder: the folder stays ours for a later start.
    EXPECT_TRUE(fs::is_regular_file(scratch / ("install/update/" + std::string(kStagingMark))));
    test::RemoveOnHost(scratch / "install/update");
#else
    EXPECT_FALSE(fs::exists(scratch / "install/update"));
#endif
  }

  // Nor is a link in the staging folder's place taken for it, wherever it leads.
  scratch.Write("elsewhere/" + std::string(kStagingMark), "");
  scratch.Write("elsewhere/mine.txt", "the player's");
  test::MakeHostLink(test::ToolPath(scratch / "elsewhere"), scratch / "install/update");
  std::string error;
  EXPECT_FALSE(MakeStagingFolder(install, error));
  EXPECT_EQ(error, "\"update\" is in the way and was not made by the updater");
  RemoveStagingFolder(install);
  EXPECT_EQ(Tree(scratch / "elsewhere"),
            (std::map<std::string, std::string>{{kStagingMark, ""}, {"mine.txt", "the player's"}}));
  test::RemoveOnHost(scratch / "install/update");
}

TEST_F(StagedInstall, ReportsInEachVoice) {
  MakeInstallation();
  std::string error;
  const std::function<bool()> fail_first = [] { return true; };
  EXPECT_FALSE(InstallStagedFiles(staged, install, error, Voice::kStartUp, fail_first));
  EXPECT_TRUE(error.starts_with("could not ")) << error;
  EXPECT_FALSE(error.ends_with("."));
  EXPECT_FALSE(InstallStagedFiles(scratch / "missing", install, error));
  EXPECT_TRUE(error.starts_with("Could not read unpacked update (")) << error;
}

// The journal and the record are the start's to read whatever is in them: a name that is not UTF-8
// names no file, and the rest of each is done.
TEST_F(StagedInstall, NamesThatAreNotUtf8InTheJournalOrTheRecordStopNothing) {
  MakeInstallation();
  scratch.Write(std::string("install/") + kInstallJournal,
                "gv2bh install journal 1\nprepared\nadd a\xFF.dll\n");
  scratch.Write(std::string("install/") + kLeftoversRecord, "b\xFF.old\ngv2bh.exe.old\n");
  std::vector<std::string> removed;
  RemoveRecordedLeftovers(install, [&](const std::string& name) { removed.push_back(name); });
  EXPECT_EQ(removed, std::vector<std::string>{"gv2bh.exe.old"});
  const std::map<std::string, std::string> files = Tree(install);
  EXPECT_EQ(files.count(kInstallJournal), 0u);
  EXPECT_EQ(files.count(kLeftoversRecord), 0u);
  EXPECT_EQ(files.at("gv2bh.exe"), "old exe");
}

}  // namespace
}  // namespace gv2::updater
