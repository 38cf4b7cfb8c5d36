/*
 * Covers the save task from laying out its memory to running its operations. ResetSaveData places
 * four blocks in the caller's buffer and readies the card records, the Request functions record an
 * operation in SaveTask, and SaveTaskStep moves it on. While save data is present, a step goes
 * through RefreshCardSlots first and reaches the operation once that answers 1; without save data
 * it goes straight to the operation. The fixture answers RefreshCardSlots from check, so a test
 * decides when the card check is complete.
 */
#include "lifted/system/saves/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

class SaveTaskTest : public GameTest {
 protected:
  SaveTaskTest() {
    Stub(McRequestService);
    Stub(McLayerInit);
    Stub(RefreshCardSlots, [this] { return check; });
  }

  std::vector<u32> Blocks() const {
    return {SaveEntryTable.Load().address, SaveDirectoryTable.Load().address,
            SaveIconHeader.Load().address, SaveHeaderBuffer.Load().address};
  }

  // A failed assertion leaves just this helper, so the test itself would run on.
  void MakeSaveData() { ASSERT_NE(ResetSaveData(slots, slots + 1, 0, NewBytes(0x1000)), nullptr); }

  const Ptr<CardSlotRecord> slots = New<CardSlotRecord>(2);
  i32 check = 0;
};

TEST_F(SaveTaskTest, TheSaveDataBlocksAreLaidOutInTheCallersBufferTheGamesWay) {
  struct Case {
    u32 buffer;
    i32 name_set;
    std::vector<u32> blocks;
    u32 end;
  };
  // Name set 1 shortens the last block from 0x320 to 0x290 bytes, so the end moves down by 0x90. A
  // buffer at 0x100010 starts its first block at 0x100020, which shifts three blocks by 0x20 but
  // leaves the last one and the end where they were.
  for (const Case& c : {Case{0x100000, 0, {0x100000, 0x100120, 0x100320, 0x100708}, 0x100A28},
                        Case{0x100000, 1, {0x100000, 0x100120, 0x100320, 0x100708}, 0x100998},
                        Case{0x100010, 0, {0x100020, 0x100140, 0x100340, 0x100708}, 0x100A28}}) {
    // The 0xEE filling shows both that the blocks are zeroed and that the byte at the end is left
    // alone.
    FillBlock(Ptr<void>(0x100000), 0xEE, 0xC00);
    SaveNameSet = c.name_set;
    slots[1]->kind = 5;
    slots[1]->error = 3;
    EXPECT_EQ(ResetSaveData(slots, slots + 1, 1, Ptr<void>(c.buffer)).address, c.end);
    EXPECT_EQ(Blocks(), c.blocks);
    EXPECT_EQ(HostBytes(Ptr<void>(c.blocks[0]), 0x120), std::vector<u8>(0x120, 0));
    EXPECT_EQ(HostBytes(Ptr<void>(c.blocks[3]), c.end - c.blocks[3]),
              std::vector<u8>(c.end - c.blocks[3], 0));
    EXPECT_EQ(Ptr<u8>(c.end)[0], 0xEE);
    EXPECT_EQ(slots[1]->kind, 1);
    EXPECT_EQ(slots[1]->state, kSlotBusy);
    EXPECT_EQ(slots[1]->error, 0);
    EXPECT_EQ(SaveTask->watch->data_ready, 1);
    EXPECT_EQ(SaveTask->watch->watching, 1);
  }
}

TEST_F(SaveTaskTest, SaveDataIsNotLaidOutWhileACardRequestRunsOrWithoutItsRecords) {
  Stub(McRequestService, [] { return 3; });
  EXPECT_EQ(ResetSaveData(slots, slots + 1, 0, NewBytes(0x1000)), nullptr);
  // The service must be idle again, or the busy refusal would hide those for the null arguments.
  Stub(McRequestService);
  EXPECT_EQ(ResetSaveData(slots, nullptr, 0, NewBytes(0x1000)), nullptr);
  EXPECT_EQ(ResetSaveData(slots, slots + 1, 0, nullptr), nullptr);
  EXPECT_EQ(SaveTask->watch->data_ready, 0);
  EXPECT_EQ(ResetCardSlotRecord(nullptr).address, ~0u);
  const Ptr<u32> words = New<u32>(3);
  words[0] = 7, words[1] = 8, words[2] = 9;
  ZeroWordRange(words, 0);
  ZeroWordRange(words, -1);
  EXPECT_EQ(words[0], 7u);
  ZeroWordRange(words, 2);
  EXPECT_EQ(HostBytes(words, 12), std::vector<u8>({0, 0, 0, 0, 0, 0, 0, 0, 9, 0, 0, 0}));
}

TEST_F(SaveTaskTest, StartingUpCopiesTheTaskIntoTheWatchHalfUnlessTheLayerFails) {
  SaveTask->task->port = 1, SaveTask->task->requested = 4, SaveTask->task->operation = 3;
  Stub(McLayerInit, [] { return 5; });
  // A failing layer ends the start before the operation is cleared, so it still holds 3.
  EXPECT_EQ(SaveSystemInit(), -1);
  EXPECT_EQ(SaveTask->task->operation, 3);
  Stub(McLayerInit);
  EXPECT_EQ(SaveSystemInit(), 0);
  EXPECT_EQ(SaveTask->task->operation, 0);
  EXPECT_EQ(HostBytes(&SaveTask->watch, 32), HostBytes(&SaveTask->task, 32));
  EXPECT_EQ(SaveTask->task->requested, 4);
}

TEST_F(SaveTaskTest, WithoutSaveDataTheWorkerRunsEveryStepOrUntilItEnds) {
  EXPECT_EQ(SaveTaskStep(1), 1);  // no operation
  i32 calls = 0;
  Stub(FormatCard, [&] { return ++calls == 4 ? 1 : 0; });
  EXPECT_EQ(RequestCardFormat(2), 0);
  EXPECT_EQ(SaveTask->task->port, 1);
  // A request is refused while an earlier operation is pending.
  EXPECT_EQ(RequestCardFormat(1), -1);
  EXPECT_EQ(SaveTaskStep(1), 0);
  EXPECT_EQ(SaveTaskStep(0), 1);
  EXPECT_EQ(calls, 4);
  EXPECT_EQ(SaveTask->task->operation, kNoSaveOperation);

  // Other results pass through and keep the operation.
  SaveTask->task->operation = kSaveFailure;
  Stub(HandleSaveFailure, [] { return -1; });
  EXPECT_EQ(SaveTaskStep(0), -1);
  EXPECT_EQ(SaveTask->task->operation, kSaveFailure);
  SaveTask->task->operation = 42;
  EXPECT_EQ(SaveOperationWorker(), 1);
  EXPECT_EQ(SaveTask->task->operation, kNoSaveOperation);
}

TEST_F(SaveTaskTest, WithSaveDataTheCardCheckComesFirst) {
  MakeSaveData();
  EXPECT_EQ(RequestCardCheck(), 0);
  EXPECT_EQ(SaveTaskStep(1), 0);
  check = 1;
  EXPECT_EQ(SaveTaskStep(1), 1);
  EXPECT_EQ(SaveTask->task->operation, kNoSaveOperation);

  // An operation waits for a complete check.
  const auto& lists = Stub(LoadEmblemSaveList, [] { return 0; });
  slots[0]->kind = 1;
  // The answer is the end of eight emblem images: 0x800000 + 8 * 0x4420 = 0x822100.
  EXPECT_EQ(RequestSaveList(1, Ptr<void>(0x800000)).address, 0x822100u);
  EXPECT_EQ(EmblemImages.Load().address, 0x800000u);
  EXPECT_EQ(RequestCardCheck(), -1);
  check = 0;
  EXPECT_EQ(SaveTaskStep(1), 0);
  EXPECT_TRUE(lists.empty());
  check = 1;
  EXPECT_EQ(SaveTaskStep(1), 0);
  EXPECT_EQ(lists.size(), 1u);

  // A failed port stops the check; a card check request makes it checkable again.
  SaveTask->task->operation = kSaveFailure;
  slots[1]->state = kSlotFailed;
  Stub(HandleSaveFailure, [] { return 1; });
  // One more call after the step means that HandleSaveFailure ran and RefreshCardSlots did not.
  const size_t checks = stub_calls().size();
  EXPECT_EQ(SaveTaskStep(1), 1);
  EXPECT_EQ(StubCallNames().back(), "HandleSaveFailure");
  EXPECT_EQ(stub_calls().size(), checks + 1);
  SaveTask->task->operation = kSaveFailure;
  // Unlike a pending list, a failure gives way to a card check request, which also takes the slot
  // out of its failed state.
  EXPECT_EQ(RequestCardCheck(), 0);
  EXPECT_EQ(slots[1]->state, kSlotBusy);
  EXPECT_EQ(SaveTask->task->operation, kSaveCardCheck);
}

TEST_F(SaveTaskTest, ACompleteCheckWithNothingToDoRestartsOrLetsTheSaveDataGo) {
  MakeSaveData();
  check = 0;
  EXPECT_EQ(SaveTaskStep(1), 1);  // watching
  check = 1;
  SaveTask->watch->check_position = 10;
  EXPECT_EQ(SaveTaskStep(1), 1);
  EXPECT_EQ(SaveTask->watch->check_position, 0);

  // Clearing the flag does not drop the blocks at once: they go when the next check completes, and
  // the card records stay.
  ClearSaveDataFlag();
  check = 0;
  EXPECT_EQ(SaveTaskStep(1), 0);
  check = 1;
  EXPECT_EQ(SaveTaskStep(1), 1);
  EXPECT_EQ(Blocks(), std::vector<u32>(4, 0));
  EXPECT_EQ(SaveTask->watch->data_ready, 0);
  EXPECT_EQ(CardSlotRecords[0], slots);
}

}  // namespace
}  // namespace lifted
