// The save and load operations' own steps: a save that never reached the card is a failure, and a
// load reads the file at the path that the save wrote.
#include "lifted/system/saves/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

class SaveSteps : public GameTest {
 protected:
  SaveSteps() {
    CardSlotRecords[0] = slots, CardSlotRecords[1] = slots + 1;
    slots[0]->data = NewBytes(0x100);
    Stub(McRequestService, [] { return 0; });
    // The game's one format of a save's data file: the directory of the prefix and the tag, and a
    // file of the same name in it.
    PlantString(SavePathFormat, "/%s%s/%s%s");
  }

  const Ptr<CardSlotRecord> slots = New<CardSlotRecord>(2);
};

TEST_F(SaveSteps, ACardThatIsNeverAskedIsASaveFailureNotAWrittenSave) {
  Stub(StartCardCheck, [](i32, i32) { return 1; });
  i32 failures = 0;
  Stub(HandleSaveFailure, [&] {
    ++failures;
    return -1;
  });
  SaveTask->task->operation = kSaveWrite;
  std::vector<i32> results;
  for (i32 i = 0; i < 5; ++i) results.push_back(SaveToCard());
  EXPECT_EQ(results, (std::vector<i32>{0, 0, 0, 0, -1}));
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(slots[0]->error, 1);
  EXPECT_EQ(slots[0]->state, kSlotFailed);
}

TEST_F(SaveSteps, ALoadReadsTheFileThatTheSaveWrote) {
  PlantString(SaveDirectoryPrefix, "BAGVORATH2XX");
  PlantString(SaveDirectoryNames[0], "BAGVORATH2XX");
  std::vector<std::string> paths;
  Stub(StartFileReadA, [&](i32, i32, Ptr<char> path, Ptr<void>, i32) {
    paths.push_back(HostString(path));
    return 0;
  });
  SaveTask->task->save_number = 3;
  SaveTask->task->operation = kSaveLoad;
  EXPECT_EQ(LoadSlotFileWorker(), 0);

  Stub(GetRequestMessage, [] { return 0; });
  const Ptr<SlotEntry> entry = New<SlotEntry>();
  entry->flags = SlotEntry::kPresent;  // a save made before: its directory is there
  Stub(FindSlotEntry, [&](i32, i32, i32) { return entry; });
  slots[0]->type_and_state = 2, slots[0]->card_present = 1, slots[0]->card_formatted = 1;
  SaveTask->task->operation = kSaveWrite;
  SaveTask->task->step = 1;
  for (i32 i = 0; i < 2; ++i) SaveToCard();  // to the data file's path
  ASSERT_EQ(SaveTask->task->step, 5);
  paths.push_back(HostString(SaveWritePath));
  EXPECT_EQ(paths, (std::vector<std::string>{"/BAGVORATH2XXS03/BAGVORATH2XXS03",
                                             "/BAGVORATH2XXS03/BAGVORATH2XXS03"}));
}

}  // namespace
}  // namespace lifted
