// The memory-card screens' routines: the slot tables, the status check, the entry list, the
// dialog items, the answers and the follow-up of the save task's requests.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "lifted/flow/boot/main_data.h"
#include "lifted/flow/memory/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/memory/routines.h"
#include "lifted/menu/option_pages/routines.h"
#include "lifted/menu/submenus/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/system/saves/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Runs the card screens' routines one at a time on a submenu block of the test's own, with the
// save module's calls stubbed. A test writes the slot, entry and dialog fields a routine reads,
// calls it, then checks its answer, the fields it changed and the calls the stubs recorded. The
// fixtures built on this one add what a group needs: measured text for the windows, handlers for
// the answers, a finished request for the follow-up. Where StubItems is in force, the routines put
// up dialog items only by number, so the tests compare the list of numbers in order.
class CardScreens : public GameTest {
 public:
  // The routines find their data through these globals, so they must point at the test's memory
  // before any call. Area A is later read as the player's save image and area C as a picture,
  // whose claimed size may not exceed the 0x4420 bytes given here.
  CardScreens() {
    SubmenuPagePointer = block.As<SubmenuPageRecord>();
    SubmenuProfile = PlayerProfiles[0];
    SubmenuPlayerData = PlayerData[0];
    SubmenuAreaA = NewBytes(0x8D40).As<u8>();
    SubmenuAreaB = NewBytes(0x7430).As<u8>();
    SubmenuAreaC = NewBytes(0x4420).As<u8>();
  }

  // Records the items put up, as the real set-up would mark them.
  void StubItems() {
    // The stub still sets dialog_item and returns the item's own window, because later steps go by
    // the item last put up. A test that needs another item afterwards has to set the field again.
    Stub(MemoryCardListItem, [this](i32 item) {
      items.push_back(item);
      block->dialog_item = static_cast<u8>(item);
      return block->dialog_windows + item;
    });
  }

  // Allocated at the full size of the page record but used as the screen block, since both views
  // share the same bytes. The initialiser runs before the constructor's body, which already stores
  // this pointer.
  Ptr<SubmenuScreenBlock> block = NewBytes(SubmenuPageRecord::kBytes).As<SubmenuScreenBlock>();
  std::vector<i32> items;
};

// The save task's step answers 0 while running, 1 when finished and 0xFF when failed. The three
// are tried in turn on the same tables, so each stage starts from what the one before left.
TEST_F(CardScreens, TheSlotTablesFollowOnlyAFinishedOrFailedStep) {
  i32 step = 0;
  Stub(SaveTaskStep, [&](i32 one) {
    EXPECT_EQ(one, 1);
    return step;
  });
  std::vector<std::pair<i32, i32>> reads;
  // Entry 2 answers -2, which sets its flag, and entry 5 answers -1, which makes it empty. The
  // stub writes the entry number even then, so the -1 found later in slot_id must come from the
  // routine itself.
  Stub(FillSlotListItem, [&](Ptr<SlotListItem> item, i32 card, u32 entry) {
    reads.emplace_back(card, static_cast<i32>(entry));
    item->slot_id = entry;
    return entry == 2 ? -2 : entry == 5 ? -1 : 0;
  });
  // Stale values that no refill would produce: ids from 40 and every flag set. A table left alone
  // can thus be told from one read again.
  for (i32 s = 0; s < 2; ++s) {
    block->card_states[s] = -1;
    for (i32 e = 0; e < 8; ++e) {
      block->entry_infos[s][e]->slot_id = 40 + e;
      block->entry_flags[s][e] = 1;
    }
  }
  EXPECT_EQ(MemoryCardScreenStep(0), 0);
  EXPECT_EQ(block->card_states[0], -1);
  EXPECT_EQ(block->entry_flags[1][3], 1);

  // Type 2 counts as a usable card and type 5 does not. Only the first slot is therefore read,
  // which makes eight reads, all for one table, with slot 0 passed on as card 1.
  block->card_slots[0]->card_type = 2;
  block->card_slots[1]->card_type = 5;
  step = 1;
  EXPECT_EQ(MemoryCardScreenStep(0), 0);
  EXPECT_EQ(block->task_result, 1);
  EXPECT_EQ(block->card_states[0], 1);
  EXPECT_EQ(block->card_states[1], 0);
  EXPECT_EQ(reads.size(), 8u);
  EXPECT_THAT(reads.front(), FieldsAre(1, 0));
  EXPECT_EQ(block->entry_flags[0][2], 1);
  EXPECT_EQ(block->entry_flags[0][3], 0);
  EXPECT_EQ(static_cast<i32>(block->entry_infos[0][5]->slot_id.Load()), -1);
  EXPECT_EQ(block->entry_infos[1][5]->slot_id, 45u);  // A slot without a card keeps its table.

  // A failed step empties both tables, including the second slot's, which the finished step had
  // left with its old ids.
  step = 0xFF;
  MemoryCardScreenStep(0);
  for (i32 s = 0; s < 2; ++s) {
    EXPECT_EQ(block->card_states[s], 0);
    for (i32 e = 0; e < 8; ++e) {
      EXPECT_EQ(static_cast<i32>(block->entry_infos[s][e]->slot_id.Load()), -1);
      EXPECT_EQ(block->entry_flags[s][e], 0);
    }
  }
}

// With the argument 1 the step also runs the status check. opened_for_question is 1 while the
// request has yet to be accepted and 2 once it has been; only then are the two cards judged.
TEST_F(CardScreens, TheStatusCheckIsAskedForThenJudgesBothSlots) {
  Stub(SaveTaskStep, [](i32) { return 1; });
  i32 status_answer = -1;
  Stub(RequestCardStatus, [&] { return status_answer; });
  block->opened_for_question = 1;
  EXPECT_EQ(MemoryCardScreenStep(1), 0);
  EXPECT_EQ(block->opened_for_question, 1);  // Busy: asked again later.
  status_answer = 0;
  MemoryCardScreenStep(1);
  EXPECT_EQ(block->opened_for_question, 2);

  struct Case {
    i32 first, second, result;
    u8 verdict_first, verdict_second;
  };
  // For each card the answer 0 gives verdict 1, 8 gives verdict 2, and 1 or 2 gives verdict 3. One
  // card with answer 0 is enough for the result 1, whatever the other says. Otherwise the result
  // tells the pairs apart: 8 and 1 give verdicts 2 and 3 and the result -1, while 2 and 8 give -2.
  for (const Case& c : std::vector<Case>{{1, 2, -4, 3, 3},
                                         {8, 8, -3, 2, 2},
                                         {8, 1, -1, 2, 3},
                                         {2, 8, -2, 3, 2},
                                         {0, 8, 1, 1, 2},
                                         {2, 0, 1, 3, 1}}) {
    SCOPED_TRACE(testing::Message() << c.first << " " << c.second);
    Stub(CheckCardForSave, [&](i32 card) { return card == 1 ? c.first : c.second; });
    EXPECT_EQ(MemoryCardScreenStep(1), c.result);
    EXPECT_EQ(block->unk16, c.verdict_first);
    EXPECT_EQ(block->unk17, c.verdict_second);
  }

  // Once stopped, the step only runs the save task.
  block->polling_stopped = 1;
  // Back to the asking stage while the request would be accepted: if the step still asked, the
  // field would move on to 2.
  block->opened_for_question = 1;
  EXPECT_EQ(MemoryCardScreenStep(1), 0);
  EXPECT_EQ(block->opened_for_question, 1);
}

TEST_F(CardScreens, TheSaveModuleGetsAnAlignedWorkPointerAndACardCheckIsAsked) {
  // The stub returns the pointer 0x500 past the one it was given, standing for the room the module
  // takes.
  const auto& resets = Stub(ResetSaveData, [](Ptr<CardSlotRecord>, Ptr<CardSlotRecord>, i32,
                                              Ptr<void> buffer) { return buffer.As<u8>(0x500); });
  Stub(RequestCardCheck, [] { return -1; });
  // The pointer is rounded up to a multiple of 16 before it is handed over: 0x300007 becomes
  // 0x300010. What the module returns is stored back, so card_work ends at 0x300510, behind the
  // room taken.
  block->card_work = 0x300007;
  EXPECT_EQ(ResetSaveDataAndCheckCard(1), -1);
  EXPECT_THAT(resets, ElementsAre(FieldsAre(&block->card_slots[0], &block->card_slots[1], 1,
                                            Ptr<void>(0x300010))));
  EXPECT_EQ(block->card_work, 0x300510u);
  Stub(ClearSaveDataFlag);
  EXPECT_EQ(EndMemoryCardPolling(), 1);
  EXPECT_EQ(block->polling_stopped, 1);
}

// The used entries come first in ascending order, then, if asked for, the lowest free one. With 0,
// 2 and 5 used, the list is 0, 2, 5, 1; a full card gets no extra row.
TEST_F(CardScreens, TheEntryListHoldsTheUsedEntriesAndTheFirstFreeOneWhenAsked) {
  struct Case {
    std::vector<i32> used;
    i32 add_free;
    std::vector<i32> listed;
  };
  for (const Case& c : std::vector<Case>{{{0, 1, 2, 3, 4, 5, 6, 7}, 1, {0, 1, 2, 3, 4, 5, 6, 7}},
                                         {{}, 0, {}},
                                         {{}, 1, {0}},
                                         {{0, 2, 5}, 1, {0, 2, 5, 1}},
                                         {{1, 2, 3, 4, 5, 6, 7}, 1, {1, 2, 3, 4, 5, 6, 7, 0}}}) {
    // Selects the second slot, so the list has to be built from entry_infos[1].
    block->unkDD6 = 1;
    for (i32 e = 0; e < 8; ++e) {
      const bool used = std::find(c.used.begin(), c.used.end(), e) != c.used.end();
      block->entry_infos[1][e]->slot_id = used ? static_cast<u32>(e) : 0xFFFFFFFFu;
    }
    // Every row starts as present, so rows beyond the new list count as listed unless the routine
    // clears them. Row 0 must end up absent too: the entries stand from row 1 on.
    for (i32 row = 0; row < 10; ++row) block->entry_list[row]->present = 1;
    const i32 n = BuildSaveEntryList(c.add_free);
    EXPECT_EQ(n, static_cast<i32>(c.listed.size()));
    EXPECT_EQ(SaveEntryCount, n);
    std::vector<i32> listed;
    for (i32 row = 0; row < 10; ++row) {
      if (block->entry_list[row]->present != 0) listed.push_back(block->entry_list[row]->number);
    }
    EXPECT_EQ(listed, c.listed);
    EXPECT_EQ(block->entry_list[0]->present, 0);
  }
}

// Lets the real MemoryCardListItem run, with the text's size fixed by the test and the window's
// set-up recorded instead of done. The two text pointers are only told apart by address, one for
// each card slot.
class DialogWindows : public CardScreens {
 public:
  DialogWindows() {
    Stub(SubmenuMeasureText, [this](Ptr<char>, Ptr<F32> width, Ptr<F32> height) {
      *width = text_width;
      *height = text_height;
    });
    lists = &Stub(SubmenuInitListWindow);
    MemoryCardDialogTexts[4][0] = Ptr<char>(0x400000);
    MemoryCardDialogTexts[4][1] = Ptr<char>(0x400100);
  }
  // The default text is so narrow that the window's least width decides, while its height of 24
  // still counts.
  F32 text_width = GuestFloat(0), text_height = GuestFloat(24);
  const Calls<Ptr<ListWindow>, i64, Ptr<char>, Ptr<char>, F32, F32, F32, F32, F32, F32, F32, F32,
              F32>* lists = nullptr;
};

// The preset's address chooses the window's kind, place and starting state. In the first case the
// 24-high text gets 48 more, which makes 72, and the width stays at 304. The frame lies 8 outside
// on each side, hence 160, 180, 320 and 88. Kind 1 has a frame 32 taller than that, and the preset
// with four zeros has no frame.
TEST_F(DialogWindows, AnItemsWindowIsSizedToItsTextAndTakesItsPreset) {
  const auto g = [](double v) { return GuestFloat(v); };
  struct Case {
    u32 preset;
    u8 kind;
    double x, y, w, h, fx, fy, fw, fh;
    u8 delay, use, input, choice;
  };
  for (const Case& c :
       std::vector<Case>{{0x29D6D4, 3, 168, 188, 304, 72, 160, 180, 320, 88, 15, 1, 0, 0},
                         {0x29D738, 1, 168, 168, 304, 72, 160, 160, 320, 120, 0, 1, 1, 1},
                         {0x29D748, 1, 168, 248, 304, 72, 160, 240, 320, 120, 0, 1, 1, 1},
                         {0x29D6CC, 3, 140, 248, 360, 104, 0, 0, 0, 0, 0, 2, 1, 0},
                         {0x29D7A0, 1, 168, 168, 304, 72, 160, 160, 320, 120, 45, 2, 1, 0}}) {
    SCOPED_TRACE(c.preset);
    MemoryCardDialogPresets[4] = c.preset;
    const Ptr<ListWindow> window = block->dialog_windows + 4;
    // Set before each case, so that the 0 expected from the first preset shows the routine
    // clearing it.
    window->input_enabled = 1;
    EXPECT_EQ(MemoryCardListItem(4), window);
    EXPECT_THAT(lists->back(),
                FieldsAre(window, c.kind, Ptr<char>(0x4D9CD0), Ptr<char>(0x400000), g(c.x), g(c.y),
                          g(c.w), g(c.h), g(0), g(c.fx), g(c.fy), g(c.fw), g(c.fh)));
    EXPECT_EQ(window->delay, c.delay);
    EXPECT_EQ(window->shown, c.use);
    EXPECT_EQ(window->input_enabled, c.input);
    EXPECT_EQ(window->choice, c.choice);
    EXPECT_EQ(block->dialog_item, 4);
  }
  // Three lines of 300: wider and taller; the second slot's text; low only on screen kind 2.
  text_width = g(300);
  // The 300 by 72 text gets 48 more each way, 348 by 120, and is centred on 320, 224: 320 - 174 =
  // 146 and 224 - 60 = 164. The frame is again 8 outside.
  text_height = g(72);
  block->unkDD6 = 1;
  MemoryCardDialogPresets[4] = 0x29D6F8;
  MemoryCardListItem(4);
  EXPECT_THAT(lists->back(),
              FieldsAre(testing::_, 3, testing::_, Ptr<char>(0x400100), g(146), g(164), g(348),
                        g(120), g(0), g(138), g(156), g(364), g(136)));
  // The same preset and text on page 2: only the top is checked, which moves from 164 to 248.
  block->page = 2;
  MemoryCardListItem(4);
  EXPECT_EQ(std::get<5>(lists->back()), g(248));
}

// The item depends on the mode in command, the entry's id, its flag, the card's free clusters and
// SaveNameSet.
TEST_F(CardScreens, AChosenEntryPutsUpTheItemOfItsModeStateAndRoom) {
  StubItems();
  struct Case {
    u8 mode;
    i32 word;
    u8 flag;
    i32 room, layout;
    i32 item;  // 0: none
  };
  // An id of -1 is a free entry: mode 1 needs 90 free clusters and mode 3 needs 60, and one fewer
  // gives item 18 or 24 instead of 8. In mode 1 a flagged entry needs the 90 as well, while an
  // unflagged one is offered as item 10 even with no room. Modes 0 and 7 put up nothing.
  for (const Case& c : std::vector<Case>{{1, -1, 0, 90, 0, 8},
                                         {1, -1, 0, 89, 0, 18},
                                         {3, -1, 0, 60, 0, 8},
                                         {3, -1, 0, 59, 0, 24},
                                         {1, 4, 0, 0, 0, 10},
                                         {1, 4, 1, 89, 0, 18},
                                         {1, 4, 1, 90, 0, 10},
                                         {2, -5, 0, 0, 0, 28},
                                         {2, -5, 0, 0, 1, 12},
                                         {1, -5, 0, 0, 0, 10},
                                         {4, 3, 1, 0, 0, 30},
                                         {4, 3, 1, 0, 1, 22},
                                         {2, 3, 0, 0, 0, 9},
                                         {0, 3, 0, 0, 0, 0},
                                         {7, 3, 0, 0, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << int{c.mode} << " " << c.word << " " << c.room);
    items.clear();
    block->command = c.mode;
    // The cursor's row is not the entry's number: row 2 is looked up in the list, which gives 5,
    // and entry 5 of the second slot is then judged. The numbers differ so that a mix-up would
    // show.
    block->unkDD6 = 1;
    block->entry_row = 2;
    block->entry_list[2]->number = 5;
    block->entry_infos[1][5]->slot_id = static_cast<u32>(c.word);
    block->entry_flags[1][5] = c.flag;
    block->card_slots[1]->free_clusters = c.room;
    SaveNameSet = c.layout;
    ChooseEntryDialog();
    EXPECT_EQ(items, c.item == 0 ? std::vector<i32>{} : std::vector<i32>{c.item});
  }
}

// Answers a dialog item through the real MemoryCardDialogStep, which picks the handler by the
// item's number less 1. The save and load requests are recorded with their card and entry, and
// save_answer decides whether a save is accepted.
class Answers : public CardScreens {
 public:
  Answers() {
    StubItems();
    MemoryCardDialogHandlers[1 - 1] = 0x29E220;  // Item 1 saves,
    MemoryCardDialogHandlers[9 - 1] = 0x29E2D4;  // item 9 loads,
    MemoryCardDialogHandlers[13 - 1] = 0x29E36C;
    MemoryCardDialogHandlers[4 - 1] = 0x29E340;  // item 4 informs while the card is there.
    packs = &Stub(PackPlayerSaveImage);
    Stub(FlushCache);
    Stub(RequestCardSave, [this](i32 card, i32 entry) {
      saves.emplace_back(card, entry);
      return save_answer;
    });
    Stub(RequestSaveLoad, [this](i32 card, i32 entry) {
      loads.emplace_back(card, entry);
      return 0;
    });
    // Second slot, row 1, entry 6. The requests count cards from 1, so they must carry card 2 and
    // entry 6.
    block->unkDD6 = 1;
    block->entry_row = 1;
    block->entry_list[1]->number = 6;
  }

  // The item is set on every call, since a handler that puts up another item changes dialog_item.
  // The same window takes the answer whichever item is chosen.
  i32 Answer(u8 item, u8 answer) {
    block->dialog_item = item;
    window->answer = answer;
    return MemoryCardDialogStep(window);
  }

  Ptr<ListWindow> window = block->dialog_windows + 1;
  const Calls<Ptr<PlayerSaveImage>, i32>* packs = nullptr;
  std::vector<std::pair<i32, i32>> saves, loads;
  i32 save_answer = 0;
};

// The profile's index is worked out from the SubmenuProfile pointer, so the second profile must be
// packed as 1. An accepted save puts up item 2 and leaves pending_request at 1 for the follow-up.
TEST_F(Answers, ASaveIsPreparedAskedForAndFollowedUnlessTheSaveTaskRefusesIt) {
  block->command = 1;
  SubmenuProfile = PlayerProfiles[1];
  EXPECT_EQ(Answer(1, 1), 1);
  EXPECT_THAT(*packs, ElementsAre(FieldsAre(SubmenuAreaA.Load().As<PlayerSaveImage>(), 1)));
  EXPECT_THAT(saves, ElementsAre(FieldsAre(2, 6)));
  EXPECT_THAT(items, ElementsAre(2));
  EXPECT_EQ(block->pending_request, 1);

  // Refused: the player hears of it at once, and nothing waits for a save that was not asked.
  block->pending_request = 0;
  // A refused save skips item 2 and goes straight to the failure item, 11 in mode 1 and 25 in mode
  // 3.
  save_answer = -1;
  EXPECT_EQ(Answer(1, 1), 1);
  EXPECT_THAT(items, ElementsAre(2, 11));
  EXPECT_EQ(block->pending_request, 0);
  block->command = 3;
  Answer(1, 1);
  EXPECT_THAT(items, ElementsAre(2, 11, 25));
}

// In mode 2 the first choice asks for the load and leaves pending_request at 2. In mode 1 the same
// answer asks for nothing and puts up item 6, the one a failed load gets.
TEST_F(Answers, ALoadIsAskedForOnlyInTheLoadModesAndTheSecondChoiceMarksTheWindow) {
  block->command = 2;
  EXPECT_EQ(Answer(9, 1), 1);
  EXPECT_THAT(loads, ElementsAre(FieldsAre(2, 6)));
  EXPECT_THAT(items, ElementsAre(3));
  EXPECT_EQ(block->pending_request, 2);

  block->pending_request = 0;
  block->command = 1;
  EXPECT_EQ(Answer(9, 1), 1);
  EXPECT_EQ(loads.size(), 1u);
  EXPECT_THAT(items, ElementsAre(3, 6));
  EXPECT_EQ(block->pending_request, 0);

  EXPECT_EQ(Answer(9, 2), -1);
  EXPECT_EQ(window->shown, 2);
  // Put back to 1, so that an answer of 0 can be seen to leave the mark alone, unlike the second
  // choice, which set it to 2.
  window->shown = 1;
  EXPECT_EQ(Answer(9, 0), -1);
  EXPECT_EQ(window->shown, 1);
  EXPECT_EQ(Answer(0, 1), -1);
  EXPECT_EQ(Answer(28, 1), -1);
  EXPECT_EQ(items.size(), 2u);
}

// State 1 is a window that is up and 2 one that is closing. At 30 settled frames it stays; at 31
// it starts to close and its count returns to 0. The card state set is the second slot's, the one
// the fixture chose.
TEST_F(Answers, AnInformingItemClosesOnceUpForThirtyOneFramesWithTheCardThere) {
  block->card_states[1] = 1;
  window->state = 1;
  window->settled = 30;
  EXPECT_EQ(Answer(4, 0), -1);
  EXPECT_EQ(window->state, 1);
  window->settled = 31;
  Answer(4, 0);
  EXPECT_EQ(window->state, 2);
  EXPECT_EQ(window->settled, 0);
}

// Starts where a load has been asked for and the save task has just finished it: mode 2, request
// 2, result 1. Each follow-up clears pending_request, so a test sets it again before the next
// outcome.
class FollowUp : public CardScreens {
 public:
  FollowUp() {
    StubItems();
    checks = &Stub(RequestCardCheck);
    Stub(FlushCache);
    Stub(GetSoundState);
    block->command = 2;
    block->pending_request = 2;
    block->task_result = 1;
  }
  const Calls<>* checks = nullptr;
};

// A finished load is unpacked into profile 0, answered with item 5, and the loading message in
// window 3 is closed. A negative result leads to item 6 instead, without a second unpacking.
TEST_F(FollowUp, AFinishedLoadIsAppliedAndAFailedOneReported) {
  const auto& unpacks = Stub(UnpackPlayerSaveImage);
  Unk498ED0[0] = 7;
  EXPECT_EQ(MemoryCardLoadFlow(), 0);
  EXPECT_THAT(unpacks, ElementsAre(FieldsAre(SubmenuAreaA.Load().As<PlayerSaveImage>(), 0)));
  EXPECT_THAT(items, ElementsAre(5));
  EXPECT_EQ(block->dialog_windows[3]->state, 2);
  EXPECT_EQ(SubmenuKind, 1);
  EXPECT_EQ(block->pending_request, 0);
  EXPECT_EQ(Unk498ED0[0], 7);  // Only modes 1 to 3 clear the player's word.

  block->pending_request = 2;
  block->task_result = -1;
  // The load's file window starts up and held, so that the failure can be seen both to close it
  // and to clear its hold.
  block->file_windows[3]->state = 1;
  block->file_windows[3]->hold = 9;
  MemoryCardLoadFlow();
  EXPECT_THAT(items, ElementsAre(5, 6));
  EXPECT_EQ(block->file_windows[3]->state, 2);
  EXPECT_EQ(block->file_windows[3]->hold, 0);
  EXPECT_EQ(checks->size(), 1u);
}

TEST_F(FollowUp, ADamagedLoadedSaveIsRefusedWithTheLoadFailedItem) {
  const auto& unpacks = Stub(UnpackPlayerSaveImage);
  // One bad value in the loaded image is enough: nothing is unpacked, and SubmenuKind stays 0
  // where a good load sets it to 1.
  SubmenuAreaA.Load().As<PlayerSaveImage>()->entries[1]->part.As<i32>()[2] = 70;
  MemoryCardLoadFlow();
  EXPECT_THAT(unpacks, IsEmpty());
  EXPECT_THAT(items, ElementsAre(6));
  EXPECT_EQ(SubmenuKind, 0);
  EXPECT_EQ(block->pending_request, 0);

  // An image that claims more bytes than its block is refused too.
  block->command = 4;
  block->pending_request = 2;
  // One byte more than area C holds. The copy must not start, as the size claimed by the image
  // would carry it past the block.
  SubmenuAreaC.Load().As<TextureImage>()->size = 0x4421;
  const auto& copies = Stub(MenuCopyBytes);
  MemoryCardLoadFlow();
  EXPECT_THAT(copies, IsEmpty());
  EXPECT_THAT(items, ElementsAre(6, 6));
}

// The size alone is right in every case here; the picture's own description must also fit the
// block, or neither the copy nor the upload takes place.
TEST_F(FollowUp, AnImageWhoseDescriptorReachesBeyondItsBlockIsRefused) {
  const auto& copies = Stub(MenuCopyBytes);
  Stub(SetTex0Bases);
  const auto& uploads = Stub(UploadSubmenuImages);
  block->command = 4;
  SubmenuPlayerData = NewBytes(0x4420).As<PlayerDataRecord>();
  SubmenuPlayerData.Load().As<TextureImage>()->size = 0x4420;  // As a copy would leave it.
  // TEX0's buffer width, format, width and height (logs), then the colour tables' offset and count.
  struct Case {
    std::string what;
    u64 buffer_width, format, width_log, height_log;
    u32 clut_offset, tables;
    bool taken;
  };
  // The 8-bit emblem fills the block exactly: 0x20 of header, 128 * 128 = 0x4000 of texels and 256
  // * 4 = 0x400 of colours make 0x4420. Tables at 0x4100 would end at 0x4520, and a second table
  // at 0x4800 past the header. A buffer width of 1 is 64 texels, too narrow for a row of 512. In 4
  // bits the texels halve to 0x2000, and sixteen tables of 16 colours again take 0x400.
  for (const Case& c :
       std::vector<Case>{{"the 8-bit emblem", 2, 19, 7, 7, 0x4000, 1, true},
                         {"twice as tall", 2, 19, 7, 8, 0x4000, 1, false},
                         {"a buffer wider than the block", 63, 19, 7, 7, 0, 1, false},
                         {"a row wider than its buffer", 1, 19, 9, 7, 0, 1, false},
                         {"two tables", 2, 19, 7, 7, 0x4000, 2, false},
                         {"tables beyond the block", 2, 19, 7, 7, 0x4100, 1, false},
                         {"4-bit, sixteen tables", 2, 20, 7, 7, 0x2000, 16, true},
                         {"32-bit, nothing sent", 63, 0, 15, 15, 0, 1, true}}) {
    SCOPED_TRACE(c.what);
    items.clear();
    // The record of copies grows across the cases, so each one compares against the count before
    // it.
    const size_t copied = copies.size();
    const Ptr<TextureImage> image = SubmenuAreaC.Load().As<TextureImage>();
    image->size = 0x4420;
    // The fields must be 64 bits wide: the height's log starts at bit 30 and runs past bit 31.
    image->tex0 = c.buffer_width << 14 | c.format << 20 | c.width_log << 26 | c.height_log << 30;
    image->clut_offset = c.clut_offset;
    // The word stores the number of tables less 1, so sixteen tables are written as 15.
    image->clut_word = (c.tables - 1) << 21;
    block->pending_request = 2;
    MemoryCardLoadFlow();
    EXPECT_THAT(items, ElementsAre(c.taken ? 5 : 6));
    EXPECT_EQ(copies.size() - copied, c.taken ? 1u : 0u);
  }
  // One upload for each of the three images taken, and none for the five refused.
  EXPECT_EQ(uploads.size(), 3u);
}

// A finished save is answered with item 4 and closes the saving message in window 2; a negative
// result gives item 11.
TEST_F(FollowUp, ASaveEndsWithItsOutcomeAndACardTakenOutClosesTheDialog) {
  block->command = 1;
  block->pending_request = 1;
  MemoryCardLoadFlow();
  EXPECT_THAT(items, ElementsAre(4));
  EXPECT_EQ(block->dialog_windows[2]->state, 2);

  block->pending_request = 1;
  block->task_result = -3;
  MemoryCardLoadFlow();
  EXPECT_THAT(items, ElementsAre(4, 11));

  // Screen kind 2: a card found missing during item 8 closes every window in use.
  block->page = 2;
  block->dialog_item = 8;
  block->dialog_windows[8]->shown = 2;
  block->card_states[0] = 0;
  block->task_result = 1;
  EXPECT_EQ(MemoryCardLoadFlow(), 1);
  EXPECT_EQ(block->dialog_windows[8]->shown, 1);
  EXPECT_EQ(block->dialog_windows[8]->state, 2);
  EXPECT_THAT(items, ElementsAre(4, 11, 6));
  // A card not known yet does not count as missing.
  block->card_states[0] = -1;
  // The stub left dialog_item at 6 when the missing card was reported, so item 8 has to be put
  // back. The state -1 then differs from 0: the dialog goes on.
  block->dialog_item = 8;
  EXPECT_EQ(MemoryCardLoadFlow(), 0);
}

// The check's message must have been up for more than 30 frames before it closes, and the entries
// are listed at that same step. With all eight entries free, the list in a save mode is the one
// free entry. With no item up, the flow answers -1.
TEST_F(FollowUp, TheCheckItemClosesAfterThirtyOneFramesAndTheEntriesAreListed) {
  block->pending_request = 0;
  block->command = 1;
  block->dialog_item = 7;
  block->card_states[0] = 1;
  const Ptr<ListWindow> check = block->dialog_windows + 7;
  check->state = 1;
  check->settled = 30;
  for (i32 e = 0; e < 8; ++e) block->entry_infos[0][e]->slot_id = 0xFFFFFFFFu;
  EXPECT_EQ(MemoryCardLoadFlow(), 0);
  EXPECT_EQ(check->state, 1);
  check->settled = 31;
  MemoryCardLoadFlow();
  EXPECT_EQ(check->state, 2);
  EXPECT_EQ(block->entry_list_ready, 1);
  EXPECT_EQ(SaveEntryCount, 1);  // The free entry, in a save mode.
  block->dialog_item = 0;
  EXPECT_EQ(MemoryCardLoadFlow(), -1);
}

}  // namespace
}  // namespace lifted
