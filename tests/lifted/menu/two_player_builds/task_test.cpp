// Screen I's frame task: loading, the widgets' schedule, the options' input, the leave question
// and the hand-over.
#include <string>
#include <utility>
#include <vector>

#include "lifted/hud/loading_screens/routines.h"
#include "lifted/hud/message_box/routines.h"
#include "lifted/library/support/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/part_rules/routines.h"
#include "lifted/menu/row_list/routines.h"
#include "lifted/menu/shared_dialogs/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/two_player_builds/records.h"
#include "lifted/menu/two_player_builds/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

constexpr u64 kUp = 0x10, kDown = 0x40;
// The directions sit in the low bits of a pad word and the confirm is shifted 16 bits higher, so a
// single word can hold both, as kConfirm | kDown does.
constexpr u64 kConfirm = u64{kMenuCross} << 16;

// Runs the screen's task on its own: MenuScreenITask and MemoryCopy are real, other game calls are
// stubbed and recorded. An exact list of stub names therefore shows both what a frame did and what
// it left alone.
class ScreenITask : public GameTest {
 public:
  ScreenITask() {
    MenuScreenIWorkPointer = work;
    // Step 14 counts as loaded, so by default Frame() goes straight on to the widgets, the input
    // and the closing. The loading tests set a lower step.
    MenuScreenStep = 14;
    MenuScreenStates->unk09[4] = 2;  // A later visit.
    StubAllBut(MenuScreenITask, MemoryCopy);
  }

  // The screen's task alone, without the menus' frame.
  void Frame() { MenuScreenITask(0); }

  // A running screen whose input is open.
  void Open() {
    // Past frame 35, where the last widget is made, so Frame() creates nothing. Phase 2 is the one
    // in which presses are taken; 1 stands for a closed input in these tests.
    work->frame_counter = 40;
    MenuInputPhase = 2;
  }
  // Both pads' words only: Frame() runs the task.
  void Press(u64 first, u64 second = 0) {
    MenuInputBlock[0]->all = first;
    MenuInputBlock[1]->all = second;
  }

  const Ptr<MenuScreenIWork> work = New<MenuScreenIWork>();
};

// ---- Loading

TEST_F(ScreenITask, AFirstVisitLoadsUnderThePictureAndBuildsTheTextsWhenTheLastClassIsIn) {
  MenuScreenStates->unk09[4] = 1;
  MenuScreenStep = 12;
  // Plays the loader: each call raises the step by one, so the first frame goes from 12 to 13 and
  // the second from 13 to 14, the loaded state.
  const auto& steps = Stub(LoadCatalogueStep, [](i32, i32) {
    MenuScreenStep = i8(MenuScreenStep + 1);
    return 0;
  });
  const auto& texts = Stub(LoadMenuTextRecords);
  Frame();
  EXPECT_THAT(StubCallNames(), ElementsAre("DrawMenuLoadingScreen", "LoadCatalogueStep"));
  // At step 13 the loading is not over, so neither the texts nor the class index may be touched
  // yet.
  EXPECT_EQ(MenuTextClassIndex, 0);
  Frame();
  EXPECT_THAT(steps, ElementsAre(FieldsAre(1, 0), FieldsAre(1, 0)));
  EXPECT_THAT(texts, ElementsAre(FieldsAre(1)));
  EXPECT_EQ(MenuTextClassIndex, 4);
  // The counter waits at 0 through the loading, so the widgets' schedule counts from the first
  // loaded frame.
  EXPECT_EQ(work->frame_counter, 0);

  ForgetStubCalls();
  Frame();  // Loaded: the model and the vignette, then the counter starts.
  EXPECT_THAT(StubCallNames(), ElementsAre("QueueMenuModel", "CreateBackdropVignette"));
  EXPECT_EQ(work->frame_counter, 1);
}

TEST_F(ScreenITask, ALaterVisitLoadsWithoutThePictureFromTheSlotThatTheChoiceGives) {
  const auto& steps = Stub(LoadCatalogueStep);
  MenuScreenStep = 3;
  // Choice 2 passes 0 as the first argument, choices 0 and 1 pass 1. The stub leaves the step at
  // 3, so each frame asks for one more loading step and the counter does not start.
  for (const i32 choice : {2, 0, 1}) {
    MenuCursorTable[0] = choice;
    Frame();
  }
  EXPECT_THAT(steps, ElementsAre(FieldsAre(0, 0), FieldsAre(1, 0), FieldsAre(1, 0)));
  EXPECT_THAT(StubCallNames(),
              ElementsAre("LoadCatalogueStep", "LoadCatalogueStep", "LoadCatalogueStep"));
  EXPECT_EQ(work->frame_counter, 0);

  // Loaded, but not the first visit: no model, and nothing is built at frame 0.
  ForgetStubCalls();
  MenuScreenStep = 14;
  Frame();
  EXPECT_THAT(StubCallNames(), IsEmpty());
  EXPECT_EQ(work->frame_counter, 1);
}

TEST_F(ScreenITask, TheFrameCounterStopsAt100000) {
  // One below the limit: the first frame reaches 100000 and the second must leave it there, so a
  // screen left open cannot make the counter overflow.
  work->frame_counter = 99999;
  Frame();
  EXPECT_EQ(work->frame_counter, 100000);
  Frame();
  EXPECT_EQ(work->frame_counter, 100000);
}

// ---- Widgets

TEST_F(ScreenITask, TheWidgetsComeOneGroupEveryThirdFrameAndTheListAt35) {
  work->visit_count = 0;
  std::vector<std::pair<i32, u32>> made;  // frame, block offset in the work record
  // Block addresses become offsets from the work record, which identify a widget wherever the
  // record was allocated. The frame noted is the counter's value during the call, before the task
  // raises it.
  const auto record = [&](Ptr<void> block) {
    made.emplace_back(work->frame_counter, block.address - work.address);
  };
  // Where a result is needed, the comma operator logs the block first and then yields an empty
  // one.
  Stub(CreateMenuWindow, [&](Ptr<MenuWindowParams> b) { return record(b), 0; });
  Stub(CreateAltWindow, [&](Ptr<AltWindowParams> b) { return record(b), 0; });
  Stub(CreateMenuLabel, [&](Ptr<MenuLabelParams> b) { return record(b), Ptr<MenuLabelRecord>(); });
  Stub(CreateMenuSjisTextBox, [&](Ptr<MenuTextBoxParams> b) { record(b); });
  Stub(CreateMenuNumber, [&](Ptr<MenuNumberParams> b) { record(b); });
  // Starts at -1, so the 2 expected at the end proves both that the list was made and that the
  // input was already open at that moment.
  i32 phase_at_list = -1;
  Stub(CreateMenuList, [&](Ptr<MenuListParams> b) {
    record(b);
    phase_at_list = MenuInputPhase;
  });
  for (i32 f = 0; f < 40; ++f) {
    Frame();
    // The counter reads 6 once frame 5 is over, the frame that makes the title and asks for the
    // layout.
    if (work->frame_counter == 6) {
      EXPECT_EQ(MenuUnk4685C4, 21);
      EXPECT_EQ(MenuFrameReport, 1);
    }
  }
  using Made = std::pair<i32, u32>;
  // Groups come at 5, 8, 11 and so on up to 26, three frames apart, and the list nine frames after
  // the last of them. The order inside a frame counts too, since ElementsAre compares position by
  // position.
  EXPECT_THAT(made, ElementsAre(Made{5, 0x000}, Made{5, 0x370}, Made{5, 0x3C0},  // title, corners
                                Made{8, 0x050}, Made{8, 0x410},                  // the options
                                Made{11, 0x0A0}, Made{11, 0x440}, Made{14, 0x0F0}, Made{14, 0x470},
                                Made{17, 0x140}, Made{17, 0x4A0}, Made{20, 0x190}, Made{20, 0x280},
                                Made{20, 0x4D0},                                    // headers
                                Made{20, 0x500}, Made{23, 0x1E0}, Made{23, 0x2D0},  // bodies
                                Made{23, 0x640}, Made{23, 0x680}, Made{26, 0x230},  // footers
                                Made{26, 0x320}, Made{26, 0x530}, Made{26, 0x560}, Made{26, 0x590},
                                Made{26, 0x5C0}, Made{26, 0x6C0}, Made{26, 0x6F0}, Made{26, 0x720},
                                Made{26, 0x750}, Made{35, 0x5F0}));
  EXPECT_EQ(phase_at_list, 2);
}

TEST_F(ScreenITask, ALaterVisitBuildsNoCornerWindowsButStillAsksForTheLayout) {
  // With a visit already counted, frame 5 makes the title's window alone, while the layout request
  // is the same as on the first visit.
  work->visit_count = 1;
  work->frame_counter = 5;
  Frame();
  EXPECT_THAT(StubCallNames(), ElementsAre("CreateMenuWindow"));
  EXPECT_EQ(MenuUnk4685C4, 21);
  EXPECT_EQ(MenuFrameReport, 1);
}

// ---- Input

TEST_F(ScreenITask, TheCursorWrapsAndUpWinsOverDown) {
  Open();
  const auto& sounds = Stub(PlaySoundEffect);
  struct Case {
    i32 from;
    u64 first, second;
    i32 to;
  };
  // The options are 0 to 3. Up from 0 wraps to 3 and down from 3 to 0. Either pad may move the
  // cursor, and up on one pad beats down on the other, so 2 goes to 1. From 7, outside the
  // options, down lands on 0.
  for (const Case c :
       {Case{0, kUp, 0, 3}, Case{3, kDown, 0, 0}, Case{1, 0, kDown, 2}, Case{2, kUp | kDown, 0, 1},
        Case{2, kDown, kUp, 1}, Case{7, kDown, 0, 0}, Case{2, 0, 0, 2}}) {
    SCOPED_TRACE(testing::Message() << c.from << " " << c.first << " " << c.second);
    MenuCursorTable[0] = c.from;
    Press(c.first, c.second);
    Frame();
    EXPECT_EQ(MenuCursorTable[0], c.to);
  }
  // Seven cases but six sounds: the last one presses nothing and must stay silent.
  EXPECT_EQ(sounds.size(), 6u);
  EXPECT_THAT(sounds[0], FieldsAre(1001, 127));
}

TEST_F(ScreenITask, AnOpenDialogOrAClosedInputHoldsEveryPress) {
  for (const bool dialog : {true, false}) {
    Open();
    if (dialog) {
      MenuDialogOpen = 1;
    } else {
      MenuInputPhase = 1;
    }
    for (const u64 press : {kUp, kDown, kConfirm}) {
      // Row 3 is the leave choice, so a confirm that got through would ask the leave question and
      // show up in the stub names.
      MenuCursorTable[0] = 3;
      Press(press, press);
      Frame();
      EXPECT_EQ(MenuCursorTable[0], 3);
    }
  }
  EXPECT_THAT(StubCallNames(), IsEmpty());
  EXPECT_EQ(MenuLeaveRequest, 0);
}

// Each pad takes only its own player's build; a confirm never moves the cursor, unless the
// choice is out of range.
TEST_F(ScreenITask, AConfirmOfTheOtherPlayersBuildIsIgnoredAndKeepsTheCursor) {
  struct Case {
    i32 choice;
    u64 first, second;
    i32 after;
  };
  // With player 2's build chosen, pad 1's confirm is dropped, and so is the down pressed with it:
  // the cursor stays on 2. When both pads confirm together, neither choice 1 nor choice 2 is
  // accepted. Choice 4 is no option, so there the down does act and lands on 0.
  for (const Case c : {Case{2, kConfirm | kDown, 0, 2}, Case{1, kDown, kConfirm, 1},
                       Case{1, kConfirm, kConfirm, 1}, Case{2, kConfirm, kConfirm, 2},
                       Case{4, kConfirm | kDown, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << c.choice);
    Open();
    MenuCursorTable[0] = c.choice;
    Press(c.first, c.second);
    Frame();
    EXPECT_EQ(MenuCursorTable[0], c.after);
    EXPECT_EQ(MenuLeaveRequest, 0);
    EXPECT_EQ(MenuInputPhase, 2);
  }
}

TEST_F(ScreenITask, EachPadConfirmsItsOwnPlayersBuild) {
  struct Case {
    i32 choice;
    u64 first, second;
    const char* model_call;
  };
  // Pad 1 confirms choice 1 and pad 2 confirms choice 2. The two differ in the model call that
  // ends the confirm; the windows' closing and the sound come before it in both.
  for (const Case c :
       {Case{1, kConfirm, 0, "CloseScreenModelB"}, Case{2, 0, kConfirm, "FadeOutScreenModel"}}) {
    ForgetStubCalls();
    const auto& closes = Stub(RequestWindowsClose);
    const auto& sounds = Stub(PlaySoundEffect);
    Open();
    MenuLeaveRequest = 0;
    MenuCursorTable[0] = c.choice;
    Press(c.first, c.second);
    Frame();
    EXPECT_THAT(StubCallNames(),
                ElementsAre("RequestWindowsClose", "PlaySoundEffect", c.model_call));
    EXPECT_THAT(closes, ElementsAre(FieldsAre(15, 24, 1)));
    EXPECT_THAT(sounds, ElementsAre(FieldsAre(1002, 127)));
    EXPECT_EQ(MenuLeaveRequest, 1);
    EXPECT_EQ(MenuInputPhase, 0);
    EXPECT_EQ(work->close_counter, 1);  // The confirm's frame is the first of the twenty.
    // Put back to 0, or the second case would count on to 2 instead of starting at 1.
    work->close_counter = 0;
  }
}

// Choice 0 goes on to screen J only when both players' machines pass Table3302PanelB. The players
// get different rows and profile values, so the arguments show whose data a check received.
class ScreenITaskCheck : public ScreenITask {
 public:
  ScreenITaskCheck() {
    Open();
    MenuCursorTable[0] = 0;
    MenuTexts3302[4]->record = 7;
    for (i32 p = 0; p < 2; ++p) PlayerData[p]->class_file_row = i8(p + 1);
    // Negative, to show that the sign survives: the second check expects u32(-3), which is
    // 4294967293, while player 1's untouched profile gives 0.
    PlayerProfiles[1]->unk004_low = -3;
    Press(kConfirm);
  }
  // Which player's check refuses: 0, 1, or -1 for none.
  void Refuse(i32 player) {
    Stub(Table3302PanelB, [=](PartChoices assembly, PartRecords, i32, u32, F32, F32) {
      // The check is not told the player, so the stub works it out from the address: player 2's
      // record lies above player 1's. -1 refuses and 0 passes.
      const i32 p = assembly.address >= (&PlayerData[1]).address ? 1 : 0;
      return p == player ? -1 : 0;
    });
  }
};

// A refusal for player 1 ends the matter before player 2's machine is looked at, hence one lookup
// and one check; a refusal for player 2 comes after both pairs. The input phase stays at 2, so
// another choice can be made.
TEST_F(ScreenITaskCheck, ScreenJNeedsBothMachinesToPass) {
  Refuse(0);
  Frame();
  EXPECT_THAT(StubCallNames(), ElementsAre("FindTable3302Record", "Table3302PanelB"));
  EXPECT_EQ(MenuLeaveRequest, 0);

  ForgetStubCalls();
  Refuse(1);
  Frame();
  EXPECT_THAT(StubCallNames(), ElementsAre("FindTable3302Record", "Table3302PanelB",
                                           "FindTable3302Record", "Table3302PanelB"));
  EXPECT_EQ(MenuLeaveRequest, 0);
  EXPECT_EQ(MenuInputPhase, 2);
}

TEST_F(ScreenITaskCheck, BothChecksPassedStartTheClosing) {
  const auto& checks = Stub(Table3302PanelB);
  // Ten times the key makes the record number traceable: the first check's 70 comes from key 7,
  // and the second check's 75 lies five past it.
  Stub(FindTable3302Record, [](i64 key) { return i32(key) * 10; });
  Frame();
  ASSERT_EQ(checks.size(), 2u);
  EXPECT_THAT(checks[0], FieldsAre(PartChoices(PlayerData[0]->class_file_rows[1]),
                                   PlayerData[0]->class_text_pointers.As<Ptr<PartRecord>>(), 70, 0u,
                                   GuestFloat(100), GuestFloat(540)));
  EXPECT_THAT(checks[1], FieldsAre(PartChoices(PlayerData[1]->class_file_rows[2]),
                                   PlayerData[1]->class_text_pointers.As<Ptr<PartRecord>>(), 75,
                                   u32(-3), GuestFloat(100), GuestFloat(540)));
  EXPECT_THAT(StubCallNames(),
              ElementsAre("FindTable3302Record", "Table3302PanelB", "FindTable3302Record",
                          "Table3302PanelB", "RequestWindowsClose", "PlaySoundEffect"));
  EXPECT_EQ(MenuLeaveRequest, 1);
  EXPECT_EQ(MenuInputPhase, 0);
}

TEST_F(ScreenITask, TheLeaveChoiceAsksOnceWithTheQuestionOfKey13) {
  Open();
  MenuTexts3302[6]->record = 13;
  MenuCursorTable[0] = 3;
  // The lookup answers 6, so the dialog's text must be that of entry 6, whose record was set to 13
  // above.
  Stub(FindTable3302Record, [](i64) { return 6; });
  const auto& sounds = Stub(PlaySoundEffect);
  Stub(CenteredTextX, [](Ptr<char>, Ptr<F32> x) {
    *x = GuestFloat(222.5);
    return 0;
  });
  std::vector<float> places;
  // routine starts at 1, so reading 0 below means that the stub ran and that the dialog's routine
  // was still empty when the dialog opened.
  u32 kind = 0, option = 0, title = 0, text = 0, routine = 1;
  Stub(OpenBorderedChoiceDialog, [&](Ptr<ChoiceDialogArgs> args) {
    const Ptr<ChoiceDialogLayout> layout = args.As<ChoiceDialogLayout>();
    places = HostFloats(layout, 17);
    kind = layout->unk44;
    option = layout->unk4C;
    title = layout->style.Load().address;
    text = layout->text.Load().address;
    routine = MenuDialogRoutine.Load().pc;
    // The real opener is stubbed, so the stub has to mark the dialog as open; an open dialog is
    // what holds back the confirm in the second frame.
    MenuDialogOpen = 1;
  });
  Press(kConfirm);
  Frame();
  Frame();  // The dialog is up.
  EXPECT_THAT(StubCallNames(), ElementsAre("PlaySoundEffect", "FindTable3302Record",
                                           "CenteredTextX", "OpenBorderedChoiceDialog"));
  EXPECT_THAT(sounds, ElementsAre(FieldsAre(1017, 127)));
  // The second rectangle lies 8 inside the first: 100 to 108, 158 to 166, 540 to 532, 246 to 238.
  // The 222.5 in the eleventh place is the value that the CenteredTextX stub wrote.
  EXPECT_THAT(places, ElementsAre(100, 158, 540, 246, 108, 166, 532, 238, 116, 170, 222.5, 198, 188,
                                  246, 370, 246, 104));
  EXPECT_EQ(kind, 3u);
  EXPECT_EQ(option, 1u);
  EXPECT_EQ(title, 0x4D99D8u);
  EXPECT_EQ(text, (&MenuTexts3302[6]->text).address);
  EXPECT_EQ(routine, 0u);  // Set after the dialog opened.
  EXPECT_EQ(MenuDialogRoutine.Load().pc, MenuScreenIDialogCallback.pc);
  EXPECT_EQ(MenuInputPhase, 2);
  EXPECT_EQ(MenuLeaveRequest, 0);
}

// ---- The hand-over

class TwoPlayerBuildsHandOver : public ScreenITask {
 public:
  // The state just after a confirm: the leave request is up and the closing counter has taken its
  // first step.
  TwoPlayerBuildsHandOver() {
    work->frame_counter = 40;
    MenuLeaveRequest = 1;
    work->close_counter = 1;
    PlayerData[0]->class_file_row = 2;
    PlayerData[1]->class_file_row = 1;
  }
  // The 19 frames that follow the confirm's.
  void CloseFully(i32 choice) {
    // Eighteen quiet frames take the counter from 1 to 19, and the nineteenth brings it to 20,
    // where the hand-over happens. By then the leave request is cleared and the choice is kept in
    // unk14.
    MenuCursorTable[0] = choice;
    for (i32 f = 0; f < 18; ++f) Frame();
    EXPECT_THAT(StubCallNames(), IsEmpty());
    EXPECT_EQ(work->close_request, 0);
    Frame();
    EXPECT_EQ(work->close_counter, 20);
    EXPECT_EQ(work->close_request, 1);
    EXPECT_EQ(MenuLeaveRequest, 0);
    EXPECT_EQ(MenuScreenStates->unk14, choice);
  }
};

TEST_F(TwoPlayerBuildsHandOver, TheFirstPlayersBuildTakesThatPlayersData) {
  MenuSecondPadMode = 5;
  CloseFully(1);
  EXPECT_THAT(StubCallNames(), ElementsAre("FindFreeDeferredCall", "LayoutWorkAreaSlot17B"));
  EXPECT_EQ(MenuSlotTables->deferred[0].Load().pc, F_002390E8.pc);
  EXPECT_EQ(MenuCallArguments->deferred[0], 0);
  EXPECT_EQ(MenuUnk4685C4, 1);
  EXPECT_EQ(MenuFrameReport, 1);
  EXPECT_EQ(MenuSecondPadMode, 0);
  EXPECT_EQ(SharedScreenRecordPointer.Load(), PlayerData[0]);
  // Player 1's row is 2 here, at 60 bytes a row: 0x482580 + 120 = 0x4825F8.
  EXPECT_EQ(CurrentClassFileRow.Load().address, 0x482580u + 2 * 60);
  EXPECT_EQ(MenuProfileRecord.Load().address, 0x31A700u);
  EXPECT_EQ(ItemFlagTable1.Load().address, 0x483C70u);
  EXPECT_EQ(ItemFlagTable2.Load().address, 0x484070u);
  EXPECT_EQ(ItemFlagTable0.Load().address, 0x484470u);
  EXPECT_EQ(ScreenIPreviewPlayer, 0);
}

TEST_F(TwoPlayerBuildsHandOver, ScreenJIsQueuedWithBothModelTasks) {
  const auto& tasks = Stub(BeginScreenTask);
  const auto& second = Stub(BeginScreenTaskB);
  CloseFully(0);
  EXPECT_THAT(StubCallNames(), ElementsAre("FindFreeDeferredCall", "BeginScreenTask",
                                           "BeginScreenTaskB", "LayoutWorkAreaSlot18"));
  EXPECT_THAT(tasks, ElementsAre(FieldsAre(0)));
  EXPECT_THAT(second, ElementsAre(FieldsAre(0)));
  EXPECT_EQ(MenuSlotTables->deferred[0].Load().pc, ScreenJListStart.pc);
  EXPECT_EQ(MenuUnk4685C4, 7);
  EXPECT_EQ(MenuFrameReport, 1);
  // Screen J gets both machines, not one player's data, so the shared record pointer stays unset.
  EXPECT_FALSE(SharedScreenRecordPointer.Load());
}

TEST_F(TwoPlayerBuildsHandOver, AChoiceOutOfRangeEndsTheScreenWithoutANextOne) {
  // 7 matches no option: the closing runs to its end and a deferred entry is looked for, but no
  // call is queued, no layout is called and no report is raised.
  CloseFully(7);
  EXPECT_THAT(StubCallNames(), ElementsAre("FindFreeDeferredCall"));
  EXPECT_FALSE(MenuSlotTables->deferred[0].Load());
  EXPECT_EQ(MenuFrameReport, 0);
}

// With every deferred entry taken the search answers 0, where the game wrote over the call
// queued there.
TEST_F(TwoPlayerBuildsHandOver, AFullDeferredQueueKeepsTheCallsQueuedBefore) {
  // The marker address and the argument 9 must still be in entry 0 after the hand-over, which
  // otherwise carries on and raises the frame report.
  for (i32 e = 0; e < kDeferredCalls; ++e) {
    MenuSlotTables->deferred[e] = Fn<void(i32)>(0x100000);
    MenuCallArguments->deferred[e] = 9;
  }
  CloseFully(1);
  EXPECT_EQ(MenuSlotTables->deferred[0].Load().pc, 0x100000u);
  EXPECT_EQ(MenuCallArguments->deferred[0], 9);
  EXPECT_EQ(MenuFrameReport, 1);
}

// Fills both players' buffers with marks that name owner and place, so a test can tell copied
// contents from redirected pointers. Class 3, for example, starts with 0x03 for player 1 and 0x13
// for player 2.
class TwoPlayerBuildsPlayer2HandOver : public TwoPlayerBuildsHandOver {
 public:
  TwoPlayerBuildsPlayer2HandOver() {
    for (i32 p = 0; p < 2; ++p) {
      const Ptr<PlayerDataRecord> player = PlayerData[p];
      for (i32 k = 0; k < 14; ++k) {
        for (i32 e = 0; e < 2; ++e) {
          const Ptr<u8> buffer = NewBytes(16).As<u8>();
          buffer[0] = u8(0x10 * p + k);
          buffer[1] = u8(e);
          player->class_buffers[k][e] = buffer;
          player->class_buffers_filled[k][e] = u8(p + 1);
        }
      }
      for (i32 row = 0; row < 11; ++row) {
        const Ptr<u8> block = NewBytes(0x8000).As<u8>();
        // The first byte is the owner, 1 or 2, and the last byte the row. After the move the first
        // byte has changed to 2 and the last one still matches.
        block[0] = u8(p + 1);
        block[0x7FFF] = u8(row);
        player->block_rows[row]->buffer = block;
      }
      // Goes over the fields' addresses, because the assignment at the end has to reach the
      // records themselves.
      for (const auto image : {&player->class11_image_copy, &player->class11_image_buffer}) {
        const Ptr<u8> buffer = NewBytes(0x18000).As<u8>();
        buffer[0x17FFF] = u8(0x40 + p);
        *image = buffer;
      }
    }
    for (i32 k = 0; k < 14; ++k) ClassBufferBytes[k] = 2;
    PlayerData[0]->model_slot = 321;
    // Row 1 is player 2's current row, set in the base fixture. With 33 in both columns the two
    // marks are cleared; the last test shows that 34 in column 11 is past the limit.
    PlayerData[1]->class_file_rows[1][10] = 33;
    PlayerData[1]->class_file_rows[1][11] = 33;
    PlayerData[1]->unk8B60 = 5;
    PlayerData[1]->unk8C00 = 6;
  }
};

TEST_F(TwoPlayerBuildsPlayer2HandOver, Player2sDataMoveIntoPlayer1sBuffers) {
  const auto& fade = Stub(FadeInScreenModel);
  const auto& source = Stub(SetScreenModelPartSource);
  std::vector<u32> first_buffers;
  // The addresses are noted before the move, because player 1's buffers must stay where they are:
  // they receive player 2's contents, and player 2's pointers then lead to them.
  for (i32 k = 0; k < 14; ++k)
    first_buffers.push_back(PlayerData[0]->class_buffers[k][0].Load().address);
  // Classes 4 and 10 lie just outside the paired range of 5 to 9, so their second entries must
  // keep their own buffers.
  const u32 slot4_second = PlayerData[1]->class_buffers[4][1].Load().address;
  const u32 slot10_second = PlayerData[1]->class_buffers[10][1].Load().address;
  const u32 image = PlayerData[0]->class11_image_buffer.Load().address;
  const u32 block7 = PlayerData[0]->block_rows[7]->buffer.Load().address;
  CloseFully(2);

  EXPECT_THAT(StubCallNames(),
              ElementsAre("FindFreeDeferredCall", "LayoutWorkAreaSlot17B", "RemoveScreenModelB",
                          "FadeInScreenModel", "SetScreenModelPartSource"));
  EXPECT_THAT(fade, ElementsAre(FieldsAre(GuestFloat(128))));
  EXPECT_THAT(source, ElementsAre(FieldsAre(1)));
  EXPECT_EQ(MenuSlotTables->deferred[0].Load().pc, F_002390E8.pc);
  EXPECT_EQ(MenuSecondPadMode, 2);
  EXPECT_EQ(MenuTextureBankSelect, 1);
  EXPECT_EQ(PlayerData[1]->model_slot, 321);
  EXPECT_EQ(SharedScreenRecordPointer.Load(), PlayerData[1]);
  EXPECT_EQ(CurrentClassFileRow.Load().address, 0x48CA30u + 60);
  EXPECT_EQ(MenuProfileRecord.Load().address, 0x31AA20u);
  EXPECT_EQ(ItemFlagTable0.Load().address, 0x48E920u);
  EXPECT_EQ(ScreenIPreviewPlayer, 1);

  const Ptr<PlayerDataRecord> first = PlayerData[0];
  const Ptr<PlayerDataRecord> second = PlayerData[1];
  for (i32 k = 0; k < 14; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(first->class_buffers[k][0].Load().address, first_buffers[k]);
    EXPECT_EQ(second->class_buffers[k][0].Load().address, first_buffers[k]);
    EXPECT_EQ(first->class_buffers[k][0].Load()[0], 0x10 + k);
    EXPECT_EQ(first->class_buffers_filled[k][0], 2);
    const bool paired = k >= 5 && k <= 9;
    EXPECT_EQ(first->class_buffers_filled[k][1], paired ? 2 : 1);
    EXPECT_EQ(first->class_buffers[k][1].Load()[0], paired ? 0x10 + k : k);
    EXPECT_EQ(second->class_buffers[k][1].Load() == first->class_buffers[k][1].Load(), paired);
  }
  EXPECT_EQ(second->class_buffers[4][1].Load().address, slot4_second);
  EXPECT_EQ(second->class_buffers[10][1].Load().address, slot10_second);
  for (const i32 row : {0, 5, 7, 10}) {
    SCOPED_TRACE(row);
    EXPECT_EQ(second->block_rows[row]->buffer.Load(), first->block_rows[row]->buffer.Load());
    EXPECT_EQ(first->block_rows[row]->buffer.Load()[0], 2);
    EXPECT_EQ(first->block_rows[row]->buffer.Load()[0x7FFF], row);
  }
  EXPECT_EQ(first->block_rows[7]->buffer.Load().address, block7);
  EXPECT_EQ(first->block_rows[6]->buffer.Load()[0], 1);  // Row 6 is not moved.
  // Both players' copy pointers end on the buffer that player 1's class11_image_buffer held, and
  // its last byte is player 2's, 0x40 + 1.
  EXPECT_EQ(first->class11_image_copy.Load().address, image);
  EXPECT_EQ(second->class11_image_copy.Load().address, image);
  EXPECT_EQ(first->class11_image_copy.Load()[0x17FFF], 0x41);
  EXPECT_EQ(second->unk8B60, 0);
  EXPECT_EQ(second->unk8C00, 0);
}

TEST_F(TwoPlayerBuildsPlayer2HandOver, ARowPastItsLimitsKeepsItsTwoMarks) {
  PlayerData[1]->class_file_rows[1][11] = 34;
  CloseFully(2);
  EXPECT_EQ(PlayerData[1]->unk8B60, 5);
  EXPECT_EQ(PlayerData[1]->unk8C00, 6);
}

}  // namespace
}  // namespace lifted
