/*
 * Steps the save screens' card work with the request layer stubbed, so that a test decides what
 * each request reports. RefreshCardSlots moves through both ports by the position in
 * SaveTask->watch, while SaveTaskStep carries a requested format, status scan or save list forward
 * by the step in SaveTask->task. Both do a little on each call and leave their findings in the two
 * slot records, and the save list also fills SaveEntryTable. Tests change the stubs' answers
 * between calls, and must reset the position or the operation before they start work again that is
 * complete or cut short.
 */
#include "lifted/library/format/routines.h"
#include "lifted/system/saves/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

class CardSlotsTest : public GameTest {
 protected:
  CardSlotsTest() {
    // The records lie in one array, so slots + port is the record the code finds through
    // CardSlotRecords.
    CardSlotRecords[0] = slots, CardSlotRecords[1] = slots + 1;
    SaveEntryTable = New<SlotEntry>(8);
    // The stubs read the fixture's members when called, so a test can change an answer halfway
    // through a run.
    Stub(StartCardCheck, [this](i32, i32) { return refusal; });
    Stub(StartDirectoryList,
         [this](i32, i32, Ptr<char>, i32, i32, Ptr<McDirectoryEntry>) { return refusal; });
    Stub(McRequestService);
    Stub(GetRequestMessage, [this] { return message; });
    Stub(GetCardType, [](i32, i32) { return 2; });
    Stub(GetCardFreeSpace, [this](i32, i32) { return free; });
    Stub(GetRequestEntryCount, [this] { return saves; });
  }

  // The calls until the check is complete, and the position after each.
  std::vector<i32> Run(i32 most = 20) {
    std::vector<i32> positions;
    for (i32 i = 0; i < most; ++i) {
      const i32 result = RefreshCardSlots();
      // The position is noted before the result is examined, so the completing call is in the list
      // too.
      positions.push_back(SaveTask->watch->check_position);
      if (result == 1) break;
    }
    return positions;
  }

  const Ptr<CardSlotRecord> slots = New<CardSlotRecord>(2);
  i32 refusal = 0, message = 0, free = 100, saves = 3;
};

TEST_F(CardSlotsTest, BothPortsAreCheckedAStepAtATime) {
  // Each port takes five positions: 0 to 4 belong to the first and 5 to 9 to the second, with 10
  // as the end.
  EXPECT_EQ(Run(), (std::vector<i32>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  for (i32 port = 0; port < 2; ++port) {
    const Ptr<CardSlotRecord> r = slots + port;
    EXPECT_EQ(std::vector<i32>({r->card_present, r->card_formatted, r->room_for_new_save,
                                r->save_count, r->state, r->free_clusters}),
              std::vector<i32>({1, 1, 1, 3, 0, 100}));
  }
  EXPECT_EQ(RefreshCardSlots(), 1);  // complete until restarted
}

TEST_F(CardSlotsTest, RoomDependsOnTheKindOfSave) {
  // For a slot of kind 0, 89 free is too little. Kind 1 has room with 60, but 8 saves leave none
  // whatever the free space.
  free = 89;
  Run();
  EXPECT_EQ(slots[0]->room_for_new_save, 0);
  // Position 5 is where the second port begins, so the first port's record is not checked again.
  slots[1]->kind = 1, free = 60, SaveTask->watch->check_position = 5;
  Run();
  EXPECT_EQ(slots[1]->room_for_new_save, 1);
  saves = 8, SaveTask->watch->check_position = 5;
  Run();
  EXPECT_EQ(slots[1]->room_for_new_save, 0);
}

TEST_F(CardSlotsTest, MissingUnformattedAndFailingCardsEndTheirPortEarly) {
  // Leftovers of an earlier card, which must be cleared once the card is gone.
  slots[0]->save_count = 4, slots[0]->card_type = 2;
  message = 1;  // no usable card
  // The first call starts the check; the second reads message 1 and jumps to the other port's
  // first position.
  EXPECT_EQ(Run(2), (std::vector<i32>{1, 5}));
  EXPECT_EQ(std::vector<i32>({slots[0]->error, slots[0]->card_type, slots[0]->save_count}),
            std::vector<i32>({2, 0, 0}));

  SaveTask->watch->check_position = 0;
  message = 3;
  // The unformatted answer is believed on its fifth reading: call one starts the check, calls two
  // to six read it, and only the sixth moves on to position 2. The card then counts as present but
  // not formatted.
  EXPECT_EQ(Run(7), (std::vector<i32>{1, 1, 1, 1, 1, 2, 5}));
  EXPECT_EQ(std::vector<i32>({slots[0]->error, slots[0]->card_present, slots[0]->card_formatted}),
            std::vector<i32>({3, 1, 0}));

  SaveTask->watch->check_position = 5;
  message = 100;
  // On the second port a failure ends the whole run, so the position stays at 6 instead of
  // reaching 10.
  EXPECT_EQ(Run(), (std::vector<i32>{6, 6}));
  EXPECT_EQ(slots[1]->state, kSlotFailed);
  EXPECT_EQ(slots[1]->error, 1);

  // Refused starts have their own count, cleared here for a full allowance. The fifth refusal
  // gives up with the position still 0.
  SaveTask->watch->check_position = 0, SaveTask->watch->check_refusals = 0;
  refusal = 1;
  EXPECT_EQ(Run(), (std::vector<i32>{0, 0, 0, 0, 0}));
  EXPECT_EQ(slots[0]->state, kSlotFailed);
}

}  // namespace
}  // namespace lifted

namespace lifted {
namespace {

TEST_F(CardSlotsTest, OnlyACardReportedUnformattedIsFormatted) {
  Stub(StartCardFormat, [this](i32, i32) { return refusal; });
  Stub(ResetSlotDirectory);
  const auto& failures = Stub(HandleSaveFailure, [] { return -1; });
  // Requests number the ports from 1, so 2 means the record slots[1].
  EXPECT_EQ(RequestCardFormat(2), 0);
  message = 3;
  std::vector<i32> results;
  // Seven calls cover the repeated readings of the unformatted answer and the start of the format.
  // The task then waits at step 3 until the message reports the format done.
  for (i32 call = 0; call < 7; ++call) results.push_back(SaveTaskStep(1));
  EXPECT_EQ(results, (std::vector<i32>{0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(slots[1]->error, 3);
  EXPECT_EQ(SaveTask->task->step, 3);
  message = kMcMessageFormatted;
  EXPECT_EQ(SaveTaskStep(1), 1);
  EXPECT_EQ(std::vector<i32>({slots[1]->error, slots[1]->state, SaveTask->task->operation}),
            std::vector<i32>({0, 0, 0}));
  EXPECT_TRUE(failures.empty());

  // A formatted card is left alone.
  EXPECT_EQ(RequestCardFormat(1), 0);
  // Message 0 is a usable card, so the task ends through the failure handler, whose stubbed -1
  // becomes the result.
  message = 0;
  EXPECT_EQ(SaveTaskStep(1), 0);
  EXPECT_EQ(SaveTaskStep(1), -1);
  EXPECT_EQ(failures.size(), 1u);
}

}  // namespace
}  // namespace lifted

namespace lifted {
namespace {

class CardStatusTest : public CardSlotsTest {
 protected:
  CardStatusTest() {
    Stub(GetRequestMessage, [this] { return messages[Port()]; });
    Stub(GetCardFreeSpace, [this](i32 port, i32) { return frees[port]; });
    EXPECT_EQ(RequestCardStatus(), 0);
  }

  // The message call names no port, so the port is worked out from the task: steps from 5 on
  // belong to the second.
  static i32 Port() { return SaveTask->task->step >= 5 ? 1 : 0; }

  std::vector<i32> Scan() {
    std::vector<i32> steps;
    // Operation 0 marks the end of the scan; the limit of 30 keeps a stuck one from hanging the
    // test.
    for (i32 call = 0; call < 30 && SaveTask->task->operation != 0; ++call) {
      SaveTaskStep(1);
      steps.push_back(SaveTask->task->step);
    }
    return steps;
  }

  i32 messages[2] = {0, 1};
  i32 frees[2] = {90, 90};
};

TEST_F(CardStatusTest, ACardWithRoomEndsTheScan) {
  // 90 free is just enough, so the scan ends without listing the saves. The second port would
  // report message 1 and get error 2, so its error of 0 proves it was skipped.
  EXPECT_EQ(Scan(), (std::vector<i32>{1, 2, 0}));
  EXPECT_EQ(std::vector<i32>({slots[0]->free_clusters, slots[0]->state}),
            std::vector<i32>({90, 0}));
  EXPECT_EQ(slots[1]->error, 0);  // not looked at
}

TEST_F(CardStatusTest, AFullCardWithoutTheSaveLeadsToTheOtherPort) {
  frees[0] = 89, saves = 0;
  // With 89 free, one short, steps 3 and 4 count the saves. There are none, so the scan goes on to
  // the second port at step 5.
  EXPECT_EQ(Scan(), (std::vector<i32>{1, 2, 3, 4, 5, 6, 0}));
  EXPECT_EQ(slots[0]->save_count, 0);
  EXPECT_EQ(std::vector<i32>({slots[1]->error, slots[1]->state, slots[1]->card_type}),
            std::vector<i32>({2, 0, 0}));
}

TEST_F(CardStatusTest, AnUnformattedCardIsConfirmedFiveTimes) {
  messages[0] = 3;
  // Five readings at step 1 precede step 2, and the scan then ends without trying the second port.
  EXPECT_EQ(Scan(), (std::vector<i32>{1, 1, 1, 1, 1, 2, 0}));
  EXPECT_EQ(std::vector<i32>({slots[0]->error, slots[0]->card_present, slots[0]->card_formatted}),
            std::vector<i32>({3, 1, 0}));
}

TEST_F(CardStatusTest, ACardThatHoldsTheSaveEndsTheScanAndAFailedCheckIsMarked) {
  frees[0] = 10, saves = 2;
  EXPECT_EQ(Scan(), (std::vector<i32>{1, 2, 3, 4, 0}));
  EXPECT_EQ(slots[0]->save_count, 2);

  EXPECT_EQ(RequestCardStatus(), 0);
  messages[0] = 100, messages[1] = 100;
  // A failed check jumps straight from step 1 to the second port at step 5, and a second failure
  // there ends the scan.
  EXPECT_EQ(Scan(), (std::vector<i32>{1, 5, 6, 0}));
  EXPECT_EQ(std::vector<i32>({slots[0]->state, slots[0]->error, slots[1]->state}),
            std::vector<i32>({2, 1, 2}));
}

}  // namespace
}  // namespace lifted

namespace lifted {
namespace {

class SaveListTest : public CardSlotsTest {
 protected:
  SaveListTest() {
    SaveDirectoryTable = New<McDirectoryEntry>(8);
    // Sets what a completed card check would have left, since the list works from the record.
    slots[0]->card_type = 2, slots[0]->card_present = 1, slots[0]->card_formatted = 1;
    Stub(ResetSlotDirectory);
    Stub(GetCardCheckResult, [](i32, i32) { return 0; });
    Stub(FormatString, [](Ptr<char>, Ptr<char>, VarArgs) { return 0; });
    Stub(StartFileReadA);
    Stub(StartFindEntry);
    Stub(HandleSaveFailure, [] { return -1; });
  }

  void Directories(std::vector<std::string> numbers) {
    for (size_t i = 0; i < numbers.size(); ++i) {
      PlantString(SaveDirectoryTable.Load()[i]->name, "BAGVORATH2XXS" + numbers[i]);
    }
    // The listing's count must agree with the names planted in the table.
    saves = i32(numbers.size());
  }

  // Runs the list until it has numbered the saves.
  i32 Number() {
    EXPECT_NE(RequestSaveList(1, NewBytes(16)), nullptr);
    i32 result = 0;
    // The loop does not stop early, so only the fourth call's result is returned.
    for (i32 call = 0; call < 4; ++call) result = SaveTaskStep(1);
    return result;
  }

  std::vector<u32> Numbers(i32 count) const {
    std::vector<u32> numbers;
    // The low byte holds the save number in its upper four bits: 0x31 is save 3 with a low part of
    // 1.
    for (i32 i = 0; i < count; ++i) numbers.push_back(SaveEntryTable.Load()[i]->flags & 0xFF);
    return numbers;
  }
};

TEST_F(SaveListTest, SavesAreNumberedInOrderWhateverTheListingsOrder) {
  Directories({"05", "00", "03"});
  EXPECT_EQ(Number(), 0);
  EXPECT_EQ(Numbers(3), (std::vector<u32>{0x01, 0x31, 0x51}));
  EXPECT_EQ(slots[0]->lowest_free_save, 1);
  EXPECT_EQ(slots[0]->room_for_new_save, 1);
  EXPECT_EQ(SaveTask->task->step, 4);
}

TEST_F(SaveListTest, ANumberPastSevenWrapsToTheLowestAndAnEmptyCardEndsTheList) {
  Directories({"00", "03", "12"});
  Number();
  // Directory 12 is past the range and is entered as save 0, beside the real save 0. The lowest
  // free number is still 1.
  EXPECT_EQ(Numbers(3), (std::vector<u32>{0x01, 0x31, 0x01}));
  EXPECT_EQ(slots[0]->lowest_free_save, 1);

  // A card the list has worked on stays busy until the card check has seen it again.
  SaveTask->task->operation = 0;
  saves = 0;
  EXPECT_EQ(Number(), -1);
  SaveTask->task->operation = 0, slots[0]->state = kSlotIdle;
  EXPECT_EQ(Number(), 1);
  EXPECT_EQ(slots[0]->save_count, 0);
  EXPECT_EQ(SaveTask->task->operation, 0);
}

TEST_F(SaveListTest, DirectoriesWithoutANumberGiveTheListUpInsteadOfSearchingForEver) {
  Directories({"AB", "CD"});
  // Neither name ends in digits, so no number can match and the list must give up.
  EXPECT_EQ(Number(), -1);
  EXPECT_EQ(StubCallNames().back(), "HandleSaveFailure");
}

}  // namespace
}  // namespace lifted

namespace lifted {
namespace {

TEST_F(SaveListTest, EmblemSavesAreReadIntoTheirSlotsAndBrokenOnesGetTheDefaultTitle) {
  for (u32 i = 0; i < 27; ++i) DamagedSaveTitle[i] = u8('a' + i % 26);
  // Ends the title after 26 letters, overwriting the 27th character set by the loop.
  DamagedSaveTitle[26] = 0;
  slots[0]->kind = 1;
  Directories({"06", "02"});
  const Ptr<void> images = NewBytes(8 * 0x4420);
  const auto& reads = Stub(StartFileReadA);
  // Save 2's image reads; save 6's does not. Save 2's icon header answers oddly.
  std::vector<i32> answers = {kMcMessageRead, 99, kMcMessageReadFailed};
  Stub(GetRequestMessage, [&] {
    if (SaveTask->task->step != 6 && SaveTask->task->step != 8) return 0;
    const i32 answer = answers.front();
    answers.erase(answers.begin());
    return answer;
  });
  // Returning 0 here, unlike the fixture's -1, lets the list continue after the broken save.
  const auto& failures = Stub(HandleSaveFailure, [] { return 0; });
  Stub(CheckCardSlotState, [](i32, i32) { return 0; });
  // Eight images of 0x4420 bytes take 0x22100, so the request returns the first address after
  // them.
  EXPECT_EQ(RequestSaveList(1, images).address, images.address + 0x22100);
  i32 result = 0;
  for (i32 call = 0; call < 20 && result == 0; ++call) result = SaveTaskStep(1);
  EXPECT_EQ(result, 1);
  ASSERT_EQ(reads.size(), 2u);
  // An image's place follows the save number, not the order of reading: save 2 goes to offset
  // 0x8840, leaving the places of saves 0 and 1 unused.
  EXPECT_EQ(std::get<3>(reads[0]).address, images.address + 2 * 0x4420);
  EXPECT_EQ(std::get<3>(reads[1]).address, images.address + 6 * 0x4420);
  EXPECT_EQ(std::get<4>(reads[0]), 0x4420);
  // Only save 6 counts as a failure. The odd answer 99 leaves save 2 with the ordinary 0x21, while
  // save 6 gets 0x65, whose low part of 5 sets it apart.
  EXPECT_EQ(failures.size(), 1u);
  EXPECT_EQ(Numbers(2), (std::vector<u32>{0x21, 0x65}));
  EXPECT_EQ(HostString(SaveEntryTable.Load()[1]->name), "abcdefghijklmnopqrstuvwxyz");
  EXPECT_EQ(slots[0]->lowest_free_save, 0);
}

}  // namespace
}  // namespace lifted
