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
  const std::string path = folder.Write("SAVE/data", test::NumberedSave(0));
  std::mt19937 random(1);
  int killed_with_a_draft = 0;
  for (int round = 0; round < 200; ++round) {
    ASSERT_NO_FATAL_FAILURE(
        SaveUntilKilled(folder.path(), std::uniform_real_distribution(0.0, 2.0)(random)));
    const std::string save = test::ReadText(path);
    ASSERT_TRUE(!save.empty() && save == test::NumberedSave(save[0])) << "round " << round;
    ASSERT_THAT(card_.List("/SAVE/*"),
                testing::ElementsAre(". 0", ".. 0", Format("data %zu", save.size())));

    const size_t files_on_host = test::ListDirectory(folder / "SAVE").size();
    ASSERT_LE(files_on_host, 2u) << "leftovers pile up";
    killed_with_a_draft += files_on_host == 2;
  }
  EXPECT_GT(killed_with_a_draft, 0);
  std::printf("%d of the kills came while a draft was on the disk\n", killed_with_a_draft);
}

}  // namespace
}  // namespace ps2host
