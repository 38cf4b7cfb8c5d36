#include <chrono>
#include <random>

#include "base/files.h"
#include "platform/process.h"
#include "runtime/services/card/card_fixture.h"
#include "runtime/services/card/numbered_save.h"
#include "support/files/wall_clock.h"

namespace ps2host {
namespace {

// Far longer than a start of the saver, one of its saves or its end after a kill take on a loaded
// machine: only a hang waits so long.
i64 HangNs() {
  return std::chrono::nanoseconds(test::WallClockLimit(std::chrono::minutes(1))).count();
}

// The endless saver, and all that it has said. It is killed, if it still runs, when it goes.
struct Saver {
  std::unique_ptr<platform::Process> process;
  std::string said;
  size_t heard = 0;  // of what it said, as far as the test has read it

  ~Saver() {
    if (!process) return;
    process->Kill();
    process->Wait(HangNs());
  }

  // Reads what it says until it says `word` next, and returns when that came; nothing where it
  // ends first or says no such word before the hang's limit. (Its lines end as the system's text
  // does, in "\r\n" on Windows.)
  std::optional<i64> Await(std::string_view word) {
    const i64 limit = platform::MonotonicNs() + HangNs();
    size_t at;
    while ((at = said.find(word, heard)) == said.npos) {
      const i64 left = limit - platform::MonotonicNs();
      const std::optional<std::string> more = left > 0 ? process->Read(left) : std::nullopt;
      if (!more) return std::nullopt;
      said += *more;
    }
    heard = at + word.size();
    return platform::MonotonicNs();
  }

  // Why it stopped short of a word that the test awaited. Its output may close just before it
  // ends, so its end is given a moment.
  std::string Stopped() {
    const std::optional<int> code = process->Wait(HangNs() / 60);
    return (code ? Format("it ended with %d", *code) : std::string("it still runs")) +
           ", having said:\n" + said;
  }
};

// Under Wine on a loaded machine a process now and then fails to start: its start is refused
// ("Internal error"), or it ends at once and says nothing. The saver says its first line before it
// calls the card, so such a start changed nothing, and it is made again, up to three times in all.
constexpr int kStartsOfTheSaver = 3;

void StartSaver(const std::string& folder, Saver& saver, int& failed_starts) {
  for (int start = 1;; ++start) {
    std::string error;
    saver.process = platform::Process::Start(
        JoinPath(ParentDirectory(platform::ExecutablePath()), ENDLESS_SAVER), {folder},
        {.output = platform::ChildOutput::kCapture}, error);
    if (!saver.process) {
      ASSERT_LT(start, kStartsOfTheSaver)
          << "the saver did not start in " << start << " tries: " << error;
      std::printf("a start of the saver was refused (%s); it is made again\n", error.c_str());
      ++failed_starts;
      continue;
    }
    saver.said.clear();
    saver.heard = 0;
    if (saver.Await("saving")) return;
    const std::optional<int> code =
        saver.said.empty() ? saver.process->Wait(HangNs()) : std::nullopt;
    ASSERT_TRUE(code && start < kStartsOfTheSaver)
        << "the saver did not start in " << start << " tries: " << saver.Stopped();
    std::printf("a start of the saver ended with %d without a word; it is made again\n", *code);
    ++failed_starts;
  }
}

// Lets the saver finish two saves, and kills it at some point of the next one or two.
void SaveUntilKilled(const std::string& folder, double part_of_a_save, int& failed_starts) {
  Saver saver;
  ASSERT_NO_FATAL_FAILURE(StartSaver(folder, saver, failed_starts));
  const std::optional<i64> first = saver.Await("saved");
  const std::optional<i64> second = first ? saver.Await("saved") : std::nullopt;
  ASSERT_TRUE(second) << "the saver ended early: " << saver.Stopped();
  platform::SleepNs((*second - *first) * part_of_a_save);
  saver.process->Kill();
  ASSERT_TRUE(saver.process->Wait(HangNs())) << "the killed saver still runs";
  saver.process.reset();
}

TEST_F(Card, HoldsAWholeSaveWheneverTheProcessIsKilled) {
  const test::ScratchDirectory folder;
  SetMemcardFolder(folder.path());
  for (const std::string_view name : test::kSaveFiles) {
    folder.Write("SAVE/" + std::string(name), test::NumberedSave(0));
  }
  std::mt19937 random(1);
  int killed_in_a_save = 0, failed_starts = 0;
  for (int round = 0; round < 200; ++round) {
    ASSERT_NO_FATAL_FAILURE(SaveUntilKilled(
        folder.path(), std::uniform_real_distribution(0.0, 2.0)(random), failed_starts));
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
  std::printf("%d of the kills came in the middle of a save; %d starts of the saver failed\n",
              killed_in_a_save, failed_starts);
}

}  // namespace
}  // namespace ps2host
