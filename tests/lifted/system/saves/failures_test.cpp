/*
 * Drives the failure side of the save system: HandleSaveFailure marks the slot as failed, checks
 * its card over several calls and leaves a status in the card's record, and SetFailureStatus works
 * that status out from the requested operation and the card's state. The fixture stubs the card
 * calls so that a test picks their answers through four members, then reads the outcome from the
 * records and SaveTask. The last test covers CheckCardForSave and CountMarkedSlotEntries, which
 * report on a card's room and on the entry table.
 */
#include "lifted/system/saves/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

class FailureTest : public GameTest {
 protected:
  FailureTest() {
    CardSlotRecords[0] = slots, CardSlotRecords[1] = slots + 1;
    // The stubs read the members when they are called, so a test can change an answer between two
    // calls of the handler.
    Stub(McRequestService, [this] { return service; });
    Stub(StartCardCheck, [this](i32, i32) { return refusal; });
    Stub(GetRequestMessage, [this] { return message; });
    Stub(CheckCardSlotState, [this](i32, i32) { return state; });
  }

  // The status and the three flags that the handlers may clear.
  std::vector<i32> Card(i32 port = 1) const {
    const Ptr<CardSlotRecord> record = slots + port;
    return {record->error, record->card_formatted, record->card_type, record->card_present};
  }

  void Arm(i32 port = 1) {
    const Ptr<CardSlotRecord> record = slots + port;
    record->card_formatted = 1, record->card_type = 2, record->card_present = 1;
    record->error = 0;
  }

  const Ptr<CardSlotRecord> slots = New<CardSlotRecord>(2);
  i32 service = 0, refusal = 0, message = 3, state = 0;
};

TEST_F(FailureTest, TheHandlerChecksTheCardOnceAndThenRests) {
  SaveTask->task->port = 1;
  SaveTask->task->requested = kSaveWrite;
  Arm();
  // A request still in service ends the call with 0 before the check is started, but the operation
  // and the slot are already marked as failed.
  service = 6;
  EXPECT_EQ(HandleSaveFailure(), 0);
  EXPECT_EQ(SaveTask->task->operation, kSaveFailure);
  EXPECT_EQ(slots[1]->state, kSlotFailed);
  EXPECT_EQ(StubCallNames(), std::vector<std::string>{"McRequestService"});

  service = 0;
  EXPECT_EQ(HandleSaveFailure(), 0);
  EXPECT_EQ(SaveTask->task->failure_step, 1);
  state = 1;
  EXPECT_EQ(HandleSaveFailure(), -1);
  EXPECT_EQ(Card(), (std::vector<i32>{9, 1, 2, 1}));

  SaveTask->task->operation = 0, slots[1]->state = 0;
  EXPECT_EQ(HandleSaveFailure(), -1);
  EXPECT_EQ(SaveTask->task->operation, kSaveFailure);
  EXPECT_EQ(slots[1]->state, kSlotFailed);
}

TEST_F(FailureTest, TheFifthRefusedCheckOrAnUnhelpfulOneLeavesAccessFailed) {
  SaveTask->task->port = 1;
  refusal = 1;
  // Four refusals are retried with 0 and the fifth gives up with status 1, the step still 0
  // because no check was started.
  for (i32 i = 0; i < 4; ++i) EXPECT_EQ(HandleSaveFailure(), 0);
  EXPECT_EQ(HandleSaveFailure(), -1);
  EXPECT_EQ(slots[1]->error, 1);
  EXPECT_EQ(SaveTask->task->failure_step, 0);

  for (const i32 unhelpful : {0, 100}) {
    SaveTask->task->failure_step = 1, slots[1]->error = 0, message = unhelpful;
    EXPECT_EQ(HandleSaveFailure(), -1);
    EXPECT_EQ(slots[1]->error, 1);
  }
  EXPECT_EQ(StubCallNames().back(), "GetRequestMessage");  // the card's state was not asked
}

TEST_F(FailureTest, TheStatusFollowsTheOperationThatFailedAndTheCardsState) {
  SaveTask->task->port = 1;
  // State 1 keeps the flags, 2 clears card_formatted and a negative one clears the three flags,
  // while state 0 gives status 1. Operations without a status of their own also give 1 and keep
  // the flags even for -2.
  struct Case {
    i16 operation;
    i32 state;
    std::vector<i32> card;
  };
  const Case cases[] = {
      {kSaveFormat, 0, {1, 1, 2, 1}},       {kSaveFormat, 1, {6, 1, 2, 1}},
      {kSaveFormat, 2, {6, 0, 2, 1}},       {kSaveFormat, -5, {6, 0, 0, 0}},
      {kSaveList, 1, {4, 1, 2, 1}},         {kSaveList, 2, {4, 0, 2, 1}},
      {kSaveList, -1, {5, 0, 0, 0}},        {kSaveWrite, 2, {9, 0, 2, 1}},
      {kSaveWrite, -6, {9, 0, 0, 0}},       {kSaveLoad, 1, {5, 1, 2, 1}},
      {kSaveLoad, 0, {1, 1, 2, 1}},         {kSaveCardCheck, 1, {1, 1, 2, 1}},
      {kNoSaveOperation, -2, {1, 1, 2, 1}}, {7, 1, {1, 1, 2, 1}},
  };
  for (const Case& c : cases) {
    Arm();
    SaveTask->task->requested = c.operation, state = c.state;
    SetFailureStatus();
    EXPECT_EQ(Card(), c.card) << c.operation << " " << c.state;
  }
  Arm();
  // On a card already known as unformatted, a failed list with state -1 gives 3 instead of 5 and
  // keeps the type and presence flags.
  slots[1]->card_formatted = 0;
  SaveTask->task->requested = kSaveList, state = -1;
  SetFailureStatus();
  EXPECT_EQ(Card(), (std::vector<i32>{3, 0, 2, 1}));

  // The card status scan names its port by its step.
  Arm(0);
  SaveTask->task->requested = kSaveCardStatus, SaveTask->task->step = 3, state = 2;
  SetFailureStatus();
  EXPECT_EQ(Card(0), (std::vector<i32>{5, 0, 2, 1}));
}

TEST_F(FailureTest, TheScreensAreToldWhetherASaveCanGoToACard) {
  const auto ready = [&](u8 state, u8 type, i8 formatted, i32 free, i8 saves) {
    slots[1]->state = state, slots[1]->card_type = type, slots[1]->card_formatted = formatted;
    slots[1]->free_clusters = free, slots[1]->save_count = saves;
    return CheckCardForSave(2);
  };
  EXPECT_EQ(ready(2, 2, 1, 500, 0), 1);
  EXPECT_EQ(ready(0, 0, 1, 500, 0), 2);
  EXPECT_EQ(ready(0, 2, 0, 0, 0), 0);
  // A formatted card without saves needs 90 free clusters, so 89 answers 8; with one save on it,
  // 89 is enough.
  EXPECT_EQ(ready(0, 2, 1, 89, 0), 8);
  EXPECT_EQ(ready(0, 2, 1, 90, 0), 0);
  EXPECT_EQ(ready(0, 2, 1, 89, 1), 0);

  SaveEntryTable = New<SlotEntry>(8);
  const u32 flags[] = {0x4, 0x8, 0xC, 0, 0, 0, 0, 0x4};
  for (i32 i = 0; i < 8; ++i) SaveEntryTable.Load()[i]->flags = flags[i];
  EXPECT_EQ(CountMarkedSlotEntries(), 3);
}

}  // namespace
}  // namespace lifted
