/*
 * Checks where the search for saves to import looks and what it reports. A folder from the
 * environment comes first, then the one in the settings, then the likely places, and last the
 * port's own card, whose entries are also merged into those of a likely place. Each test builds
 * folders in a scratch directory, points a search context at them and compares the source, folder
 * and entries found; the summary tests build a discovery by hand and check its text.
 */
#include "game/save_import/discovery.h"

#include <gmock/gmock.h>

#include "platform/environment.h"
#include "save_fixture.h"

namespace gv2 {
namespace {

using test_saves::PutSave;
using test_saves::SaveData;
using testing::ElementsAre;
using testing::Field;

// Keeps the discovery's order, so ElementsAre checks the sorting as well as the names.
std::vector<std::string> Names(const Gv2SaveDiscovery& discovery) {
  std::vector<std::string> names;
  for (const Gv2SaveEntry& entry : discovery.entries) names.push_back(entry.name);
  return names;
}

// The port lives in scratch/port, which makes the other folders in scratch its neighbours and so
// likely places. The .keep file makes the own card exist without holding a save.
class Discovery : public testing::Test {
 protected:
  Discovery() {
    context_.base_dir = scratch_ / "port";
    scratch_.Write("port/memcard/.keep", "");
  }

  const test::ScratchDirectory scratch_;
  SaveSearchContext context_;
};

TEST_F(Discovery, FindsNothingAndSaysSo) {
  const Gv2SaveDiscovery found = DiscoverSaves(context_);
  EXPECT_EQ(found.source, SaveSource::None);
  EXPECT_TRUE(found.entries.empty());
  EXPECT_EQ(SaveImportSummaryText(found), "No Gorvath 2 (Velmora) save data found.");
}

TEST_F(Discovery, AChosenFolderOutranksTheLikelyPlaces) {
  PutSave(scratch_, "velmora/memcard", "BASLUS-27731S0", SaveData("AUTO", 1, 1));
  PutSave(scratch_, "chosen", "BASLUS-27731S5", SaveData("CHOSEN", 1, 1));
  // Blanks around the setting are trimmed. The configured folder keeps its final slash, while the
  // folder found has lost it.
  context_.setting_dir = "  " + (scratch_ / "chosen") + "/ \t";
  Gv2SaveDiscovery found = DiscoverSaves(context_);
  EXPECT_EQ(found.source, SaveSource::Custom);
  EXPECT_EQ(found.folder, scratch_ / "chosen");
  EXPECT_EQ(found.configured_folder, (scratch_ / "chosen") + "/");
  EXPECT_THAT(Names(found), ElementsAre("BASLUS-27731S5"));

  // The environment outranks the setting, which stays the configured folder.
  context_.env_dir = scratch_ / "nowhere";
  // A chosen folder that does not exist ends the search: the source stays Custom with an empty
  // folder, and neither the setting nor the neighbour's save is used instead.
  found = DiscoverSaves(context_);
  EXPECT_EQ(found.source, SaveSource::Custom);
  EXPECT_EQ(found.folder, "");
  EXPECT_EQ(found.configured_folder, (scratch_ / "chosen") + "/");
  EXPECT_EQ(SaveImportSummaryText(found),
            "No GV2 saves (BASLUS-27731) found in the selected folder.");
}

TEST_F(Discovery, ResolvesAChosenSaveOrCardFolder) {
  const std::string save = PutSave(scratch_, "pick/memcard", "BASLUS-27731S0", SaveData("A", 1, 1));
  std::string folder;
  // Starts as true so that the false expected below must have been written by the call.
  bool single = true;
  // A folder that holds a memcard folder resolves to that card; a save's own folder resolves to
  // itself and is reported as single.
  ASSERT_TRUE(ResolveSaveFolder(scratch_ / "pick", &folder, &single));
  EXPECT_EQ(folder, scratch_ / "pick/memcard");
  EXPECT_FALSE(single);
  ASSERT_TRUE(ResolveSaveFolder(" " + save + "//", &folder, &single));
  EXPECT_EQ(folder, save);
  EXPECT_TRUE(single);
  // Failure also clears the folder left by the call before.
  EXPECT_FALSE(ResolveSaveFolder(scratch_ / "missing", &folder, &single));
  EXPECT_EQ(folder, "");
  EXPECT_FALSE(ResolveSaveFolder("   ", nullptr, nullptr));
  // Trimming final slashes must stop at the root, or "/" would become an empty path.
  EXPECT_TRUE(ResolveSaveFolder("/", &folder, nullptr));
  EXPECT_EQ(folder, "/");

  context_.env_dir = save;
  const Gv2SaveDiscovery found = DiscoverSaves(context_);
  EXPECT_TRUE(found.folder_is_single_save);
  EXPECT_THAT(Names(found), ElementsAre("BASLUS-27731S0"));
}

// The XDG data folder is tried before the home folder, and that before the port's neighbours. The
// first with saves wins, so S3 and S1 do not appear beside S2, while E0 comes from the own card.
TEST_F(Discovery, TakesTheFirstLikelyPlaceWithSavesAndMergesTheOwnCard) {
  PutSave(scratch_, "xdg/gv2/memcard", "BASLUS-27731S2", SaveData("XDG", 1, 1));
  PutSave(scratch_, "home/.local/share/gv2/memcard", "BASLUS-27731S3", SaveData("HOME", 1, 1));
  PutSave(scratch_, "Velmora/memcard", "BASLUS-27731S1", SaveData("BESIDE", 1, 1));
  PutSave(scratch_, "Velmora/memcard", "BASLUS-27731E0", std::vector<u8>(2048));
  PutSave(scratch_, "port/memcard", "BASLUS-27731E0", std::vector<u8>(2048));
  context_.home = scratch_ / "home";
  context_.xdg_data_home = scratch_ / "xdg";
  Gv2SaveDiscovery found = DiscoverSaves(context_);
  EXPECT_EQ(found.source, SaveSource::Auto);
  EXPECT_EQ(found.folder, scratch_ / "xdg/gv2/memcard");
  EXPECT_THAT(Names(found), ElementsAre("BASLUS-27731E0", "BASLUS-27731S2"));

  context_.home.clear();
  context_.xdg_data_home.clear();
  found = DiscoverSaves(context_);
  EXPECT_EQ(found.folder, scratch_ / "Velmora/memcard");
  // One entry per name, the own card's winning.
  EXPECT_THAT(found.entries, ElementsAre(Field(&Gv2SaveEntry::on_own_card, true),
                                         Field(&Gv2SaveEntry::on_own_card, false)));
  // E0 lies on both cards but counts once.
  EXPECT_EQ(found.save_count, 1);
  EXPECT_EQ(found.emblem_count, 1);
  EXPECT_EQ(SaveImportSummaryText(found), "BESIDE (Sortie 1, 1C) + 1 emblem");
}

// The port's folder is itself a neighbour with a memcard folder, and so is .hidden. Taking either
// as a likely place would give the source Auto instead of Local.
TEST_F(Discovery, FallsBackToTheOwnCardAndNeverScansItAsALikelyPlace) {
  PutSave(scratch_, "port/memcard", "BASLUS-27731S0", SaveData("OWN", 1, 1));
  scratch_.Write(".hidden/memcard/BASLUS-27731S9/BASLUS-27731S9", SaveData("HIDDEN", 1, 1));
  const Gv2SaveDiscovery found = DiscoverSaves(context_);
  EXPECT_EQ(found.source, SaveSource::Local);
  EXPECT_EQ(found.folder, scratch_ / "port/memcard");
  EXPECT_THAT(Names(found), ElementsAre("BASLUS-27731S0"));
}

// The folder that the environment names, whose name lies outside the Windows code page.
TEST_F(Discovery, TheEnvironmentsFolderIsFoundWhateverItsName) {
  // Cleared so that a value inherited from the caller's environment cannot decide the folder.
  platform::UnsetEnv("QUORREL_GV2_SAVE_DIR");
  for (const std::string name : {"José", "Сергей", "日本"}) {
    PutSave(scratch_, name + "/memcard", "BASLUS-27731S0", SaveData(name, 1, 1));
    platform::SetEnv("GV2_SAVE_DIR", scratch_ / name);
    const Gv2SaveDiscovery found = BuildSaveSearchContext(scratch_ / "port", "", "");
    EXPECT_EQ(found.source, SaveSource::Custom);
    EXPECT_EQ(found.folder, scratch_ / (name + "/memcard"));
    EXPECT_THAT(Names(found), ElementsAre("BASLUS-27731S0"));
  }
  // The environment belongs to the whole process, so the variable would otherwise reach later
  // tests.
  platform::UnsetEnv("GV2_SAVE_DIR");
}

TEST(SaveSummary, NamesTheSavesAndEmblems) {
  // An emblem gets no title; for it the argument serves just to make the name distinct.
  const auto entry = [](std::string title, bool emblem, bool valid) {
    Gv2SaveEntry e;
    e.name = emblem ? "BASLUS-27731E" + title : "BASLUS-27731S" + title;
    e.title = emblem ? "" : title;
    e.is_emblem = emblem;
    e.valid = valid;
    e.sorties = 12;
    e.amount = 500;
    return e;
  };
  const auto summary = [](std::vector<Gv2SaveEntry> entries) {
    Gv2SaveDiscovery d;
    d.source = SaveSource::Auto;
    // The counts are kept apart from the entries, so they are filled in here as a real search
    // would leave them.
    for (const Gv2SaveEntry& e : entries) ++(e.is_emblem ? d.emblem_count : d.save_count);
    d.entries = std::move(entries);
    return SaveImportSummaryText(d);
  };
  EXPECT_EQ(summary({entry("PILOT", false, true), entry("1", true, true), entry("2", true, true)}),
            "PILOT (Sortie 12, 500C) + 2 emblems");
  // A save that is not valid is still named, but without its sortie and amount.
  EXPECT_EQ(summary({entry("PILOT", false, false), entry("1", true, true), entry("2", true, true)}),
            "PILOT + 2 emblems");
  // Several saves show their number and the first title. The two escaped bytes are a middle dot in
  // UTF-8, and the space after them ends the hex escape.
  EXPECT_EQ(summary({entry("ALPHA", false, true), entry("B", false, true), entry("C", false, true),
                     entry("1", true, true)}),
            "3 saves (ALPHA, ...) \xC2\xB7 1 emblem");
  // With an empty first title the brackets are left out, although later saves have titles.
  EXPECT_EQ(summary({entry("", false, true), entry("B", false, true), entry("C", false, true)}),
            "3 saves");
  EXPECT_EQ(summary({entry("1", true, true), entry("2", true, true)}), "2 emblems");
}

}  // namespace
}  // namespace gv2
