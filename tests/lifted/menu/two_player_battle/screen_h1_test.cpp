// Screen H1 from its set-up to its hand-over: the blocks it fills, the widget groups of its first
// frames, both pads on its seven rows, the start of a battle, the exit question, and the way on to
// screen H2 and back.
#include <string>
#include <vector>

#include "lifted/library/format/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/frame/screen_queues.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/modes/records.h"
#include "lifted/menu/part_rules/routines.h"
#include "lifted/menu/shared_dialogs/records.h"
#include "lifted/menu/shared_dialogs/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/two_player_battle/records.h"
#include "lifted/menu/two_player_battle/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/system/files/routines.h"
#include "lifted/system/pads/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"
#include "support/game/menu_frames.h"

namespace lifted {
namespace {

constexpr u16 kUp = 0x10;
constexpr u16 kRight = 0x20;
constexpr u16 kDown = 0x40;
constexpr u16 kLeft = 0x80;
constexpr u16 kConfirm = 0x2000;

// Which body each group runs; 0x22E4F0 stands for a place of the task that begins none.
constexpr u32 kNoBody = 0x22E4F0;
constexpr u32 kGroupBodies[11] = {0x22E2C8, kNoBody, 0x22E2F8, 0x22E318, kNoBody, 0x22E32C,
                                  0x22E3EC, kNoBody, 0x22E43C, 0x22E468, 0x22E494};

class ScreenH1 : public GameTest, public MenuFrames<ScreenH1> {
 public:
  ScreenH1() : MenuFrames({.passes = kMenuScreenFrame, .pads = 2, .gated = true}) {
    for (i32 g = 0; g < 11; ++g) ScreenH1GroupTable[g] = kGroupBodies[g];
    MenuWorkAreaTable[11] = NewBytes(0x82000 + 0xF30 + 0x100).As<u8>();
    MenuWorkAreaTable[12] = NewBytes(0x82000 + 0x730 + 0x100).As<u8>();
    LayoutWorkAreaSlot11();
    MenuTexts3300[100]->record = 4;
    MenuTexts3300[200]->record = 25;
    MenuTexts3302[30]->record = 7;
    MenuTexts3302[40]->record = 13;
    PlantFloats(ScreenH1NumberLayout, {380.0, 250.0, 430.0, 560.0});
    StubPending();
    Stub(PadSetRepeat);
    Stub(PadClearRepeat);
    Stub(QueueMenuModel);
    Stub(CreateBackdropVignette);
    Stub(PlayBgmTrack);
    Stub(UploadMenuTextureB);
    Stub(LoadDiscFile, [this](i32 entry, Ptr<void> to, u32, i32) {
      loads.push_back(entry);
      EXPECT_EQ(to.address, ScreenH1Pack.Load().address);
      return 0;
    });
    Stub(PlaySoundEffect, [this](i32 sound, i32) {
      sounds.push_back(sound);
      return 0;
    });
    Stub(CreateMenuWindow, [this](Ptr<MenuWindowParams> b) {
      made.push_back("w" + std::to_string(b->slot_request));
      return 0;
    });
    Stub(CreateBorderedWindow, [this](Ptr<MenuWindowParams> b) {
      made.push_back("b" + std::to_string(b->slot_request));
      return 0;
    });
    Stub(CreateAltWindow, [this](Ptr<AltWindowParams> b) {
      made.push_back("a" + std::to_string(b->slot_request));
      return 0;
    });
    Stub(CreateMenuLabel, [this](Ptr<MenuLabelParams> b) {
      made.push_back("l" + std::to_string(b->slot_request));
      return Ptr<MenuLabelRecord>();
    });
    Stub(CreateMenuSelector, [this](Ptr<MenuSelectorParams> b) {
      made.push_back("s" + std::to_string(b->slot_request));
    });
    Stub(CreateMenuSprite, [this](Ptr<MenuSpriteParams> b) {
      made.push_back("p" + std::to_string(b->slot_request));
    });
    Stub(CreateMenuCursor, [this](Ptr<MenuSpriteParams> b) {
      made.push_back("c" + std::to_string(b->slot_request));
    });
    Stub(CreateMenuSjisTextBox, [this](Ptr<MenuTextBoxParams> b) {
      made.push_back("t" + std::to_string(b->slot_request));
    });
    Stub(CreateMenuNumber, [this](Ptr<MenuNumberParams> b) {
      made.push_back("n" + std::to_string(b->slot_request));
    });
    Stub(CreateMenuList, [this](Ptr<MenuListParams> b) {
      made.push_back("list" + std::to_string(b->slot_request));
    });
    Stub(HideMenuSprite, [this](i32 id) { made.push_back("hide" + std::to_string(id)); });
    Stub(ShowMenuSprite, [this](i32 id) { made.push_back("show" + std::to_string(id)); });
    Stub(CloseMenuCursor, [this](i32 id) { made.push_back("close" + std::to_string(id)); });
    Stub(ReopenMenuCursor, [this](i32 id) { made.push_back("reopen" + std::to_string(id)); });
    Stub(DisableMenuCursorInput, [this](i32 id) { made.push_back("mute" + std::to_string(id)); });
    Stub(EnableMenuCursorInput, [this](i32 id) { made.push_back("unmute" + std::to_string(id)); });
    Stub(FindMenuList, [this](i32 id) { return id == existing_list ? 1 : -1; });
    Stub(DestroyMenuList, [this](i32 id) { made.push_back("destroy" + std::to_string(id)); });
    Stub(CloseMenuList, [this](i32 id) {
      made.push_back("closelist" + std::to_string(id));
      return 0;
    });
    Stub(StepMenuSelector, [this](i32 step) { made.push_back("step" + std::to_string(step)); });
    Stub(RequestWindowsClose);
  }

  Ptr<ScreenH1Work> Work() { return ScreenH1WorkPointer; }

  // One menu frame with each pad's repeat, new and held buttons; its press-only word, which
  // neither this test nor the screen sets, is 0.
  void Frame(u16 first_press = 0, u16 second_press = 0, u16 first_new = 0, u16 second_new = 0,
             u16 first_held = 0, u16 second_held = 0) {
    MenuFrames::Frame(PadWord(first_press, first_new, first_held),
                      PadWord(second_press, second_new, second_held));
  }

  // Set up, the pictures in, and the list taking input.
  void OpenReady(i32 row = 0) {
    MenuScreenH1Entry(row);
    DiscLoader->finished_entry = 1;
    Frames(36);
    made.clear();
    sounds.clear();
    ForgetStubCalls();
  }

  std::vector<std::string> made;
  std::vector<i32> sounds;
  std::vector<i32> loads;
  i32 existing_list = 0;
};

TEST_F(ScreenH1, TheSetUpRegistersTheScreenFillsItsBlocksAndStartsThePictures) {
  const auto& vignettes = Stub(CreateBackdropVignette);
  const auto& repeats = Stub(PadSetRepeat);
  PlayerProfiles[0]->versus_wins = 3;
  PlayerProfiles[0]->versus_matches = 10;
  PlayerProfiles[1]->versus_wins = 0xFFFF;
  PlayerProfiles[1]->versus_matches = 2;
  MenuLinkUnk468634 = 9;
  MenuLinkBattleTime = 1;
  EXPECT_EQ(MenuScreenH1Entry(3), 0);
  EXPECT_EQ(MenuSlotTables->screen_tasks[0].Load().pc, ScreenH1Logic.pc);
  EXPECT_EQ(MenuSlotTables->screen_post_tasks[0].Load().pc, MenuScreenH1PostTask.pc);
  EXPECT_EQ(MenuCursorTable[0], 3);
  EXPECT_EQ(MenuCursorTable[2], 1);
  EXPECT_EQ(Work()->picture_index, 9);
  EXPECT_THAT(loads, ElementsAre(3102));
  EXPECT_THAT(vignettes, ElementsAre(FieldsAre(1u)));
  EXPECT_EQ(repeats.size(), 8u);
  EXPECT_EQ(MenuScreenStates->unk09[0], 1);

  // Row 6 and the last option box of row 5.
  EXPECT_EQ(HostFloat(Work()->windows[7]->top), 268.0f);
  EXPECT_EQ(HostFloat(Work()->windows[7]->bottom), 292.0f);
  EXPECT_EQ(Work()->windows[7]->highlight_group, 35);
  EXPECT_EQ(Work()->windows[7]->slot_request, 22);
  EXPECT_EQ(HostFloat(Work()->windows[20]->left), 396.0f);
  EXPECT_EQ(HostFloat(Work()->windows[20]->right), 476.0f);
  EXPECT_EQ(Work()->windows[20]->slot_request, 35);
  EXPECT_EQ(Work()->windows[20]->cursor_entry, 2);
  EXPECT_EQ(Work()->title_strip->slot_request, 4);

  const i32 rows[] = {100, 118, 119, 102, 103, 104, 105};
  for (i32 k = 1; k <= 7; ++k) {
    EXPECT_EQ(Work()->labels[k - 1]->text.Load().address,
              (&MenuTexts3300[rows[k - 1]]->text).address);
  }
  EXPECT_EQ(HostFloat(Work()->labels[6]->y), 273.0f);
  EXPECT_EQ(Work()->labels[13]->text.Load().address, (&MenuTexts3300[120]->text).address);
  EXPECT_EQ(Work()->labels[16]->text.Load().address, (&MenuTexts3300[115]->text).address);
  EXPECT_EQ(Work()->selector->texts[0].Load().address, (&MenuTexts3300[215]->text).address);
  EXPECT_EQ(Work()->selector->texts[5].Load().address, (&MenuTexts3300[220]->text).address);
  EXPECT_EQ(Work()->selector->texts[6].Load().address, (&MenuTexts3300[206]->text).address);
  const i32 values[] = {3, 7, -1, 3};
  for (i32 n = 0; n < 4; ++n) EXPECT_EQ(i32(Work()->numbers[n]->value.Load()), values[n]) << n;
  EXPECT_EQ(HostFloat(Work()->numbers[0]->anchor), 115.0f);
  EXPECT_EQ(HostFloat(Work()->numbers[3]->anchor), 560.0f);
  EXPECT_EQ(HostFloat(Work()->numbers[2]->y), 380.0f);

  // A second visit before the menus end: no second model, vignette or music, the strip as it was.
  Work()->title_strip->slot_request = 99;
  ForgetStubCalls();
  RemoveScreenTasks(0);
  MenuScreenH1Entry(0);
  EXPECT_EQ(Work()->title_strip->slot_request, 99);
  for (const std::string& name : StubCallNames()) {
    EXPECT_NE(name, "QueueMenuModel");
    EXPECT_NE(name, "PlayBgmTrack");
  }
}

// The picture steps on by one on the first visit since the menus began, when row 4 asks for it.
TEST_F(ScreenH1, TheSavedPictureAdvancesOncePerStartOfTheMenus) {
  struct Case {
    u8 option, advanced;
    u16 counter, after;
  };
  for (const Case c : {Case{2, 0, 14, 0}, Case{2, 0, 3, 4}, Case{2, 1, 3, 3}, Case{0, 0, 3, 3},
                       Case{1, 0, 3, 3}}) {
    SCOPED_TRACE(testing::Message() << int(c.option) << " " << int(c.advanced) << " " << c.counter);
    RemoveScreenTasks(0);
    MenuLinkUnk468639 = c.option;
    MenuUnk46863B = c.advanced;
    MenuLinkUnk468634 = c.counter;
    MenuScreenH1Entry(0);
    EXPECT_EQ(MenuLinkUnk468634, c.after);
    EXPECT_EQ(Work()->picture_index, c.after);
    EXPECT_EQ(MenuUnk46863B, 1);
    EXPECT_EQ(MenuCursorTable[1], c.option);
  }
}

TEST_F(ScreenH1, WithEveryScreenTaskTakenTheScreenIsNotSetUp) {
  for (i32 i = 0; i < kScreenTasks; ++i)
    MenuSlotTables->screen_tasks[i] = MenuSlotRoutine(0x100000);
  *(Ptr<u32>((&MenuSlotTables->screen_tasks).address) - 1) = 0x1234;
  EXPECT_EQ(MenuScreenH1Entry(0), 1);
  EXPECT_EQ(*(Ptr<u32>((&MenuSlotTables->screen_tasks).address) - 1), 0x1234u);
  EXPECT_TRUE(loads.empty());
}

// Nothing happens while the pictures load; then a group every three frames, the list and the
// input at 35.
TEST_F(ScreenH1, TheWidgetsComeAGroupEveryThreeFramesOnceThePicturesAreIn) {
  const auto& uploads = Stub(UploadMenuTextureB);
  MenuScreenH1Entry(0);
  Frames(8);
  EXPECT_TRUE(made.empty());
  EXPECT_EQ(Work()->frame_count, 0u);
  DiscLoader->finished_entry = 1;
  std::vector<std::string> at[37];
  for (i32 n = 0; n < 37; ++n) {
    made.clear();
    Frame();
    at[n] = made;
  }
  EXPECT_EQ(uploads.size(), 1u);
  EXPECT_THAT(at[5], ElementsAre("w15", "a4"));
  EXPECT_THAT(at[8], ElementsAre("w16", "l40"));
  EXPECT_THAT(at[11], ElementsAre("w17", "b29", "a66", "l41"));
  EXPECT_THAT(at[14], ElementsAre("w18", "s59", "l42"));
  EXPECT_THAT(at[20], ElementsAre("w20", "w30", "w31", "w32", "l47", "l48", "l49", "p80", "p81",
                                  "c415", "c416", "mute415", "mute416", "l44"));
  EXPECT_THAT(at[29], ElementsAre("w23", "w26", "l53", "l54"));
  EXPECT_THAT(at[35], ElementsAre("w25", "w28", "l55", "l56", "l57", "l58", "n75", "n76", "n77",
                                  "n78", "list410"));
  EXPECT_EQ(MenuUnk4685C4, 21);
  EXPECT_EQ(MenuInputPhase, 2);
  for (const i32 n : {0, 4, 6, 36}) EXPECT_TRUE(at[n].empty()) << n;
}

TEST_F(ScreenH1, BothPadsMoveTheCursorOverTheSevenRows) {
  OpenReady();
  Frame(kUp);
  EXPECT_EQ(MenuCursorTable[0], 6);
  Frame(0, kDown);
  EXPECT_EQ(MenuCursorTable[0], 0);
  Frame(kUp | kDown);  // Up only.
  EXPECT_EQ(MenuCursorTable[0], 6);
  EXPECT_THAT(sounds, ElementsAre(1001, 1001, 1001));
  MenuDialogOpen = 1;
  Frame(kUp);
  EXPECT_EQ(MenuCursorTable[0], 6);
}

// Row 3 steps through the fifteen pictures while row 4 leaves the choice to the player; a side
// held together with another button does nothing.
TEST_F(ScreenH1, RowThreePicksThePicture) {
  const auto& uploads = Stub(UploadMenuTextureB);
  Stub(PackEntryAddress, [](Ptr<DataPack>, i32 entry) { return Ptr<void>(0x9000 + entry); });
  OpenReady(3);
  Work()->picture_index = 14;
  Frame(kRight, 0, 0, 0, kRight);
  EXPECT_EQ(Work()->picture_index, 0);
  EXPECT_THAT(made, ElementsAre("mute415", "mute416", "step1", "unmute415", "unmute416"));
  Frame(0, kLeft, 0, 0, 0, kLeft);
  EXPECT_EQ(Work()->picture_index, 14);
  Frame(kRight, kLeft, 0, 0, kRight);  // Right wins.
  EXPECT_EQ(Work()->picture_index, 0);
  Frame(kRight, 0, 0, 0, kRight | kUp);
  EXPECT_EQ(Work()->picture_index, 0);
  Frame(0, 0, 0, 0, kRight);      // Held with no pulse: the picture is sent again.
  EXPECT_EQ(uploads.size(), 5u);  // With the first run's.
  EXPECT_EQ(std::get<0>(uploads.back()).address, 0x9000u);
  MenuCursorTable[1] = 1;
  Frame(kRight, 0, 0, 0, kRight);
  EXPECT_EQ(Work()->picture_index, 0);
  EXPECT_EQ(sounds.size(), 3u);
}

TEST_F(ScreenH1, RowsFourAndFiveStepTheirOptionsAndRowFourShowsTheArrows) {
  OpenReady(4);
  Frame(0, kLeft, 0, 0, 0, kLeft);
  EXPECT_EQ(MenuCursorTable[1], 2);
  EXPECT_THAT(made, ElementsAre("mute415", "mute416", "hide80", "hide81", "close415", "close416"));
  made.clear();
  Frame(kRight, 0, 0, 0, kRight);
  EXPECT_EQ(MenuCursorTable[1], 0);
  EXPECT_THAT(made,
              ElementsAre("mute415", "mute416", "show80", "show81", "reopen415", "reopen416"));
  Frame(kDown);
  MenuCursorTable[2] = 2;
  Frame(kRight, 0, 0, 0, 0, kLeft);  // The held side of one pad, the press of the other.
  EXPECT_EQ(MenuCursorTable[2], 0);
  Frame(kRight | kLeft, 0, 0, 0, kRight);
  EXPECT_EQ(MenuCursorTable[2], 1);
  Frame(kRight, 0, 0, 0, kRight | kDown);
  EXPECT_EQ(MenuCursorTable[2], 1);
}

// Each option list is there while its row is highlighted.
TEST_F(ScreenH1, TheOptionListsFollowTheHighlight) {
  OpenReady(3);
  existing_list = 411;
  Frame(kDown);
  EXPECT_THAT(made, ElementsAre("destroy411", "list411"));
  EXPECT_EQ(Work()->item4_list->group, 1);
  EXPECT_EQ(HostFloat(Work()->item4_list->top), 192.0f);
  made.clear();
  Frame(kDown);
  EXPECT_THAT(made, ElementsAre("closelist411", "list412"));
  EXPECT_EQ(HostFloat(Work()->item5_list->bottom), 260.0f);
  made.clear();
  existing_list = 0;
  Frame(kUp);
  EXPECT_THAT(made, ElementsAre("list411", "closelist412"));
}

// Row 1 answers only the first pad, row 2 only the second; twenty frames after the start the
// screen hands over to screen H2 with the chosen player's data made current.
TEST_F(ScreenH1, RowsOneAndTwoGoOnToScreenH2ForTheirPlayer) {
  struct Case {
    i32 row;
    u16 first, second;
    i32 player;
  };
  for (const Case c : {Case{1, kConfirm, 0, 0}, Case{2, 0, kConfirm, 1},
                       Case{2, kConfirm, kConfirm, -1}, Case{1, kConfirm, kConfirm, -1}}) {
    SCOPED_TRACE(c.row);
    for (i32 i = 0; i < kScreenTasks; ++i) RemoveScreenTasks(i);
    MenuLeaveRequest = 0;
    const auto& h2 = Stub(MenuScreenH2Entry);
    PlayerData[1]->class_file_row = 2;
    OpenReady(c.row);
    Frame(0, 0, c.first, c.second);
    if (c.player < 0) {
      EXPECT_EQ(MenuLeaveRequest, 0);
      EXPECT_TRUE(sounds.empty());
      continue;
    }
    EXPECT_THAT(sounds, ElementsAre(1002));
    EXPECT_EQ(MenuLeaveRequest, 1);
    Frames(18);
    EXPECT_TRUE(h2.empty());
    EXPECT_TRUE(MenuSlotTables->screen_tasks[Work()->task_index].Load());
    Frame();
    EXPECT_THAT(h2, ElementsAre(FieldsAre(0)));
    EXPECT_EQ(Work()->handed_over, 1);
    EXPECT_FALSE(MenuSlotTables->screen_tasks[Work()->task_index].Load());
    EXPECT_EQ(MenuSecondPadMode, c.player == 0 ? 0 : 2);
    EXPECT_EQ(ScreenHPlayer, c.player);
    EXPECT_EQ(SharedScreenRecordPointer.Load().address,
              Ptr<PlayerDataRecord>(PlayerData[c.player]).address);
    EXPECT_EQ(ItemFlagTable2.Load().address, (&PlayerData[c.player]->blocks[1]).address);
    EXPECT_EQ(MenuProfileRecord.Load().address,
              Ptr<PlayerProfileRecord>(PlayerProfiles[c.player]).address);
    const i32 row = c.player == 0 ? 0 : 2;
    EXPECT_EQ(CurrentClassFileRow.Load().address,
              (&PlayerData[c.player]->class_file_rows[row]).address);
    EXPECT_EQ(MenuScreenHWorkPointer.Load().address,
              (MenuWorkAreaTable[12].Load().address + 0x82000 + 15) & ~15u);
  }
}

// Row 0 waits for both machines; then the battle takes its time and its stage, drawn when row 4
// says so.
TEST_F(ScreenH1, RowZeroStartsTheBattleOnceBothMachinesPass) {
  std::vector<i32> checks;
  i32 failing = 0;
  Stub(Table3302PanelB, [&](Ptr<i32>, Ptr<Ptr<PartRecord>>, i32 text, u32, F32 left, F32 right) {
    EXPECT_EQ(HostFloat(left), 100.0f);
    EXPECT_EQ(HostFloat(right), 540.0f);
    checks.push_back(text);
    return static_cast<i32>(checks.size()) == failing ? -1 : 0;
  });
  const auto& seeds = Stub(RandomSeed);
  Stub(RandomNext, [] { return 47; });
  failing = 2;
  OpenReady(0);
  Frame(0, 0, kConfirm);
  EXPECT_THAT(checks, ElementsAre(30, 35));
  EXPECT_EQ(MenuLeaveRequest, 0);
  EXPECT_TRUE(sounds.empty());

  failing = 0;
  MenuCursorTable[1] = 1;
  MenuCursorTable[2] = 2;
  MenuFrameCounter = 1234;
  Assemblies[0]->battle_timer = 5;
  Frame(0, 0, 0, kConfirm);
  EXPECT_THAT(sounds, ElementsAre(1002));
  EXPECT_EQ(MenuInputLock, 1);
  EXPECT_EQ(Assemblies[0]->battle_timer, 0);
  EXPECT_THAT(seeds, ElementsAre(FieldsAre(1234u)));
  EXPECT_EQ(MenuLinkUnk468634, 47 % 15);
  EXPECT_EQ(Assemblies[0]->unk22, 150 + 47 % 15);
  EXPECT_EQ(MenuLinkUnk468639, 1);
  Frames(19);
  EXPECT_EQ(Work()->handed_over, 1);  // No successor: the menus end.
  for (i32 e = 0; e < kDeferredCalls; ++e) EXPECT_FALSE(MenuSlotTables->deferred[e].Load()) << e;
}

TEST_F(ScreenH1, RowSixAsksWhetherToLeave) {
  const auto& dialogs = Stub(OpenLongChoiceDialog, [](Ptr<LongChoiceDialogArgs> args) {
    EXPECT_EQ(args->texts[0].Load().address, (&MenuTexts3302[41]->text).address);
    EXPECT_EQ(HostFloat(args->outer->bottom), 246.0f);
    EXPECT_EQ(args->style, 3);
    EXPECT_FALSE(args->texts[1].Load());
  });
  OpenReady(6);
  Frame(0, 0, kConfirm);
  EXPECT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(MenuDialogRoutine.Load().pc, MenuScreenH1DialogCallback.pc);
  EXPECT_THAT(sounds, ElementsAre(1017));
  MenuDialogOpen = 1;
  Frame(0, 0, kConfirm);  // The open question takes the confirm: a move frame.
  EXPECT_EQ(dialogs.size(), 1u);
}

// From screen H1 on to screen H2 for the second player, through its load and opening, and back to
// screen H1 by a cancel; the second entry of screen H1 keeps the row it was left on.
TEST_F(ScreenH1, RowTwoLeadsToScreenH2AndItsCancelBackToScreenH1) {
  Stub(LoadMenuPackAsync, [] {
    MenuLoadProgress = 1;
    return 0;
  });
  Stub(LoadMenuScreenHTables, [] {
    MenuScreenStep = static_cast<i8>(MenuScreenStep + 1);
    return i32(MenuScreenStep);
  });
  Stub(Table3302PanelD, [](i64, i32) { return 1; });
  Stub(ComputeRecordClass);
  Stub(PackEntryAddress);
  Stub(SetWindowsHighlightFollow);
  OpenReady(2);
  Frame(0, 0, 0, kConfirm);
  Frames(19);
  ASSERT_EQ(MenuSlotTables->screen_tasks[0].Load().pc, MenuScreenHTask.pc);
  EXPECT_EQ(SharedScreenRecordPointer.Load().address, Ptr<PlayerDataRecord>(PlayerData[1]).address);

  made.clear();
  Frames(16 + 46);  // The pack, the fourteen parts, then the opening.
  EXPECT_EQ(made.front(), "w15");
  EXPECT_EQ(MenuInputPhase, 2);
  Frame(kUp);
  EXPECT_EQ(MenuUnk4685CC, 4);
  // The cancel: the menus' input reader gives the pad's new presses in bits 16 to 31.
  MenuInputBlock[0]->all = u64{0x4000} << 16;
  RunMenuScreenTasks();
  EXPECT_EQ(MenuLeaveRequest, 5);
  Frames(20);
  ASSERT_EQ(MenuSlotTables->screen_tasks[0].Load().pc, ScreenH1Logic.pc);
  EXPECT_EQ(MenuCursorTable[0], 2);  // The row that screen H1 was left on.
  EXPECT_EQ(Work()->handed_over, 0);
}

}  // namespace
}  // namespace lifted
