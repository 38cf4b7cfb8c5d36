#include <random>

#include "base/files.h"
#include "platform/process.h"
#include "runtime/services/card/card_fixture.h"
#include "runtime/services/card/numbered_save.h"

namespace ps2host {
namespace {

// Lets the saver finish two saves, and kills it at some point of the next one or two.
void SaveUntilKilled(const std::string& folder, double part_of_a_save) {
  std::string error, output;
  const auto saver =
      platform::Process::Start(JoinPath(ParentDirectory(platform::ExecutablePath()), ENDLESS_SAVER),
                               {folder}, {.output = platform::ChildOutput::kCapture}, error);
  ASSERT_TRUE(saver) << error;
  const auto await_save = [&] {
    while (output.find("saved") == output.npos) output += saver->Read().value();
    output.erase(0, output.find("saved") + 1);
    return platform::MonotonicNs();
  };
  const i64 first = await_save();
  platform::SleepNs((await_save() - first) * part_of_a_save);
  saver->Kill();
  saver->Wait();
}

TEST_F(Card, HoldsAWholeSaveWheneverTheProcessIsKilled) {
  const test::ScratchDirectory folder;
  SetMemcardFolder(folder.path());
  for (const std::string_view name : test::kSaveFiles) {
    folder.Write("SAVE/" + std::string(name), test::NumberedSave(0));
  }
  std::mt19937 random(1);
  int killed_in_a_save = 0;
  for (int round = 0; round < 200; ++round) {
    ASSERT_NO_FATAL_FAILURE(
        SaveUntilKilled(folder.path(), std::uniform_real_distribution(0.0, 2.0)(random)));
    killed_in_a_save += IsFile(folder / "SAVE/save-journal.gv2-tmp");
    // The listing puts the last save back where the kill left one half written.
    const auto listing = card_.List("/SAVE/*");
    const std::string save = test::ReadText(folder / "SAVE/data");
    ASSERT_TRUE(!save.empty() && save == test::NumberedSave(save[0])) << "round " << round;
    const std::string size = Format(" %zu", save.size());
    ASSERT_THAT(listing, testing::UnorderedElementsAre(". 0", ".. 0", "data" + size, "head" + size,
                                                       "icon" + size));
    for (const std::string_view name : test::kSaveFiles) {
      ASSERT_EQ(test::ReadText(folder / ("SAVE/" + std::string(name))), save) << name;
    }

    // At most the draft of the killed run's file and that of its journal are left, which the next
    // save removes.
    const size_t files_on_host = test::ListDirectory(folder / "SAVE").size();
    ASSERT_LE(files_on_host, 5u) << "leftovers pile up";
  }
  EXPECT_GT(killed_in_a_save, 0);
  std::printf("%d of the kills came in the middle of a save\n", killed_in_a_save);
}

}  // namespace
}  // namespace ps2host
