// A game saved to a card folder through the host's memory-card server and loaded back: the
// memory-card screens' image of profile record 2, written and read by the game's card layer in its
// checked format. A damaged save is refused, and the save before it stays whole. Then the same
// through the screens themselves, frame by frame: the entry chosen, the answer, the save task's
// request and its follow-up, with a full card, no card, a damaged save and a refused write.
#include <filesystem>
#include <vector>

#include "lifted/flow/memory/save_image.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/memory/routines.h"
#include "lifted/menu/option_pages/routines.h"
#include "lifted/menu/submenus/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/system/saves/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/save_names.h"
#include "support/runtime/runtime_test.h"

namespace lifted {
namespace {

inline constexpr u32 kImageBytes = 0x8D40;

class CardRoundTrip : public RuntimeTest {
 protected:
  CardRoundTrip() {
    const u32 steps[] = {0x2B02A0, 0x2B02C8, 0x2B02A4, 0x2B02C8, 0x2B02A4, 0x2B02F0};
    for (u32 i = 0; i < 6; ++i) CardQuerySteps[i] = steps[i];
    Stub(GetSoundState);  // No sound set up: the volumes are not sent.
  }

  // Serves the request that `accepted` started until it ends.
  static i32 Serve(i32 accepted) {
    if (accepted != 0) return accepted;
    i32 result = 0;
    for (i32 ticks = 0; (result = McRequestService()) > 0; ++ticks) {
      if (ticks == 20000) return 999;
    }
    return result;
  }

  // The game in progress: profile record 2 and player 0's data.
  static void FillGame(u32 seed) {
    const Ptr<u8> profile = PlayerProfiles[2].As<u8>();
    for (i32 i = 0; i < 0x320; ++i) profile[i] = static_cast<u8>(i * 3 + seed);
    for (i32 r = 0; r < 14; ++r) PlayerProfiles[2]->options->button_actions[r] = 13 - r;
    PlayerProfiles[2]->options->volume = 90, PlayerProfiles[2]->options->music_volume = 127;
    const Ptr<PlayerDataRecord> data = PlayerData[0];
    for (i32 i = 0; i < 0x4420; ++i) data->head[i] = static_cast<u8>(i + seed);
    for (i32 k = 0; k < 3; ++k) {
      for (i32 c = 0; c < 15; ++c) data->class_file_rows[k][c] = (c * 4 + k + seed) % 64;
    }
    for (i32 i = 0; i < 0xC00; ++i) data->blocks.As<u8>()[i] = static_cast<u8>(i * 5 + seed);
    data->flag = 2;
  }

  static std::vector<u8> Game() {
    std::vector<u8> game = HostBytes(PlayerProfiles[2], 0x320);
    for (const std::vector<u8>& part :
         {HostBytes(PlayerData[0]->head, 0x4420), HostBytes(PlayerData[0]->parts.As<u8>(), 0xB4),
          HostBytes(PlayerData[0]->blocks.As<u8>(), 0xC00)}) {
      game.insert(game.end(), part.begin(), part.end());
    }
    return game;
  }

  const Ptr<PlayerSaveImage> image = NewBytes(kImageBytes).As<PlayerSaveImage>();
  const Ptr<PlayerSaveImage> loaded = NewBytes(kImageBytes + 0x100).As<PlayerSaveImage>();
  const Ptr<char> directory = NewString("/BASAVE"), path = NewString("/BASAVE/S00");
};

TEST_F(CardRoundTrip, TheGatheredGameIsWrittenToTheFolderAndLoadsBackAsItWas) {
  FillGame(1);
  MenuWordOfPlayer0 = 0x2FFFE;
  std::vector<u8> saved;
  Run([&] {
    ASSERT_EQ(McLayerInit(), 0);
    EXPECT_EQ(Serve(StartCardCheck(0, 0)), 0);
    EXPECT_EQ(Serve(StartMakeDirectory(0, 0, directory)), 0);
    GatherSaveImageRecord2(image);
    saved = Game();
    EXPECT_EQ(Serve(StartFileWriteA(0, 0, path, image, kImageBytes)), 0);
    EXPECT_EQ(GetRequestMessage(), kMcMessageWritten);

    FillGame(77);
    MenuWordOfPlayer0 = 5;
    EXPECT_EQ(Serve(StartFileReadA(0, 0, path, loaded, kImageBytes + 0x100)), 0);
    EXPECT_EQ(GetRequestMessage(), kMcMessageRead);
    EXPECT_EQ(ApplySaveImageRecord2(loaded), 0);
  });
  EXPECT_TRUE(std::filesystem::exists(card / "BASAVE/S00"));
  EXPECT_GT(test::ReadBytes(card / "BASAVE/S00").size(), kImageBytes);
  EXPECT_TRUE(Game() == saved);
  // The menus' word went through the save as its low half, and came back sign-extended.
  EXPECT_EQ(PlayerProfiles[2]->menu_word, -2);
  EXPECT_EQ(MenuWordOfPlayer0, -2);
  EXPECT_EQ(PlayerMenuWords[0], -2);
}

TEST_F(CardRoundTrip, ADamagedOrUnfittingSaveIsRefusedAndTheEarlierSaveStaysWhole) {
  FillGame(3);
  std::vector<i32> outcomes;
  std::vector<u8> earlier, game;
  Run([&] {
    ASSERT_EQ(McLayerInit(), 0);
    EXPECT_EQ(Serve(StartCardCheck(0, 0)), 0);
    EXPECT_EQ(Serve(StartMakeDirectory(0, 0, directory)), 0);
    GatherSaveImageRecord2(image);
    EXPECT_EQ(Serve(StartFileWriteA(0, 0, path, image, kImageBytes)), 0);
    earlier = test::ReadBytes(card / "BASAVE/S00");
    // A copy with one byte changed on the card, and a save whose parts were changed before it
    // was written.
    std::vector<u8> damaged = earlier;
    damaged[5000] ^= 0x40;
    card.Write("BASAVE/S01", damaged);
    image->entries[1]->part.As<i32>()[4] = 64;
    EXPECT_EQ(Serve(StartFileWriteA(0, 0, NewString("/BASAVE/S02"), image, kImageBytes)), 0);
    FillGame(9);
    game = Game();
    outcomes.push_back(Serve(StartFileReadA(0, 0, NewString("/BASAVE/S01"), loaded, 0x9000)));
    outcomes.push_back(Serve(StartFileReadA(0, 0, NewString("/BASAVE/S02"), loaded, 0x9000)));
    outcomes.push_back(ApplySaveImageRecord2(loaded));
  });
  EXPECT_THAT(outcomes, ElementsAre(-100, 0, -1));
  EXPECT_TRUE(Game() == game);
  EXPECT_EQ(test::ReadBytes(card / "BASAVE/S00"), earlier);
}

TEST_F(CardRoundTrip, WithoutACardTheWriteIsRefused) {
  options.memcard.clear();
  i32 outcome = 0;
  Run([&] {
    ASSERT_EQ(McLayerInit(), 0);
    Serve(StartCardCheck(0, 0));
    GatherSaveImageRecord2(image);
    outcome = Serve(StartFileWriteA(0, 0, path, image, kImageBytes));
  });
  EXPECT_LT(outcome, 0);
}

// The memory-card screens as their screen routine runs them, a frame at a time, over the save
// module and the card folder: a chosen entry's item, the answer, the save task's request and its
// follow-up.
class CardScreenPath : public CardRoundTrip {
 protected:
  CardScreenPath() {
    SubmenuPagePointer = block.As<SubmenuPageRecord>();
    SubmenuProfile = PlayerProfiles[2];
    SubmenuPlayerData = PlayerData[0];
    SubmenuUnk4D9BA8 = 3;  // Profile record 2's screens.
    SubmenuAreaA = NewBytes(0x8D40).As<u8>();
    SubmenuAreaB = NewBytes(0x7430).As<u8>();
    SubmenuAreaC = NewBytes(0x4420).As<u8>();
    // The game's names and formats of its saves, its dialog texts and the cases of its items.
    PlantSaveNames();
    const Ptr<char> text = NewString("CARD");
    for (i32 i = 0; i < kDialogItems; ++i) {
      MemoryCardDialogTexts[i][0] = text, MemoryCardDialogTexts[i][1] = text;
      MemoryCardDialogPresets[i] = 0x29D72C;  // A choice, at once, in use.
    }
    for (i32 n = 1; n <= 27; ++n) MemoryCardDialogHandlers[n - 1] = 0x29E4A0;
    MemoryCardDialogHandlers[kNewEntry - 1] = 0x29E220;
    MemoryCardDialogHandlers[kOverwriteEntry - 1] = 0x29E220;
    MemoryCardDialogHandlers[kLoadEntry - 1] = 0x29E2D4;
    Stub(SubmenuMeasureText,
         [](Ptr<char>, Ptr<F32> width, Ptr<F32> height) { *width = 96.0f, *height = 24.0f; });
    // The list window as far as the screens rely on it: set up closed, with no answer.
    Stub(SubmenuInitListWindow,
         [](Ptr<ListWindow> window, i64, Ptr<char>, Ptr<char>, F32, F32, F32, F32, F32, F32, F32,
            F32, F32) { window->state = 0, window->settled = 0, window->answer = 0; });
  }

  static constexpr u8 kSaving = 2, kLoading = 3, kSaved = 4, kLoaded = 5, kLoadFailed = 6;
  static constexpr u8 kChecking = 7, kNewEntry = 8, kLoadEntry = 9, kOverwriteEntry = 10;
  static constexpr u8 kSaveFailed = 11, kNoRoom = 18;
  static constexpr u8 kSaveGame = 1, kLoadGame = 2;

  // What the list window's own update does for the dialog step: it opens, counts the frames it
  // is open, gives the answer of the frame and, once closing, closes.
  static void UpdateWindow(Ptr<ListWindow> window, u8 answer) {
    window->answer = 0;
    switch (window->state) {
      case 0: window->state = 1; break;
      case 1:
        if (window->settled < 255) window->settled = static_cast<u8>(window->settled + 1);
        window->answer = answer;
        break;
      default: window->state = 0, window->shown = 0; break;
    }
  }

  // One frame of the screen routine: the status step, the follow-up, and each window in use with
  // the dialog step until one acts. `answer` is the player's answer to the current item.
  void Frame(u8 answer = 0) {
    MemoryCardScreenStep(0);
    MemoryCardLoadFlow();
    const u8 item = block->dialog_item;
    for (i32 i = 0; i < kDialogItems; ++i) {
      const Ptr<ListWindow> window = block->dialog_windows + i;
      if (window->shown == 0) continue;
      UpdateWindow(window, i == item ? answer : 0);
      if (MemoryCardDialogStep(window) != -1) break;
    }
  }

  // Frames while `item` is the current one; gives the item that followed it.
  u8 FramesWhile(u8 item) {
    for (i32 frame = 0; frame < 3000 && block->dialog_item == item; ++frame) Frame();
    return block->dialog_item;
  }

  // What the screens' set-ups do for a screen of `mode`. The card page's: the save module takes
  // its blocks from the work area and checks the cards, whose records get the screens' buffers.
  // The list page's, once the check has ended: the check item is put up and the saves of the
  // card are asked for. Then frames until their entries are listed.
  u8 EnterScreen(u8 mode) {
    block->page = 2;
    block->command = mode;
    block->polling_stopped = 0;
    block->card_work = work.address;
    ResetSaveDataAndCheckCard(0);
    for (i32 k = 0; k < 2; ++k) {
      block->card_states[k] = -1;
      block->card_slots[k]->data = SubmenuAreaA.Load();
      block->card_slots[k]->icon_model = block.As<u8>() + 0x6C80;
    }
    for (i32 frame = 0; frame < 3000 && block->card_states[0] == -1; ++frame) {
      MemoryCardScreenStep(0);
    }

    for (i32 i = 0; i < kDialogItems; ++i) block->dialog_windows[i]->shown = 0;
    MemoryCardListItem(kChecking);
    block->pending_request = 0, block->pending_operation2 = 0;
    block->entry_list_ready = 0, block->card_error_handled = 0;
    for (i32 k = 0; k < 2; ++k) {
      for (i32 e = 0; e < 8; ++e) {
        block->entry_infos[k][e]->slot_id = ~0u;
        block->entry_flags[k][e] = 0;
      }
    }
    const Ptr<void> list_work(RoundUpMultiple(block->card_work, 16));
    block->card_work = RequestSaveList(block->unkDD6 + 1, list_work).address;
    for (i32 frame = 0; frame < 3000 && block->entry_list_ready == 0; ++frame) {
      Frame();
      if (block->dialog_item != kChecking) break;
    }
    return block->dialog_item;
  }

  // The player chooses row `row` of the entry list; gives the item that it puts up.
  u8 Choose(i16 row) {
    block->entry_row = row;
    ChooseEntryDialog();
    return block->dialog_item;
  }

  // The player answers the current item with its first choice, once its window is open; gives
  // the progress item, then the item that ends it.
  std::vector<u8> Confirm() {
    Frame();
    Frame(1);
    const u8 progress = block->dialog_item;
    return {progress, FramesWhile(progress)};
  }

  // A first save of the game through the screens, into the empty card's first entry; gives the
  // file it wrote.
  std::vector<u8> SaveFirst() {
    EnterScreen(kSaveGame);
    Choose(1);
    Confirm();
    return SaveFile("S00");
  }

  // The entries that the list offers, in its rows.
  std::vector<i32> Listed() const {
    std::vector<i32> entries;
    for (i32 row = 1; row <= SaveEntryCount; ++row)
      entries.push_back(block->entry_list[row]->number);
    return entries;
  }

  // The status check of the screen that runs it: its verdict on both slots.
  i32 StatusCheck() {
    block->opened_for_question = 1;
    for (i32 frame = 0; frame < 3000; ++frame) {
      if (const i32 verdict = MemoryCardScreenStep(1); verdict != 0) return verdict;
    }
    return 0;
  }

  std::vector<u8> SaveFile(const std::string& tag) const {
    return test::ReadBytes(card / ("BAGVORATH2XX" + tag + "/BAGVORATH2XX" + tag));
  }

  const Ptr<SubmenuScreenBlock> block =
      NewBytes(SubmenuPageRecord::kBytes).As<SubmenuScreenBlock>();
  const Ptr<u8> work = NewBytes(0x2000).As<u8>();
};

TEST_F(CardScreenPath, TheScreensSaveTheGameToTheCardAndLoadItBackAsItWas) {
  FillGame(1);
  MenuWordOfPlayer0 = 0x2FFFE;
  std::vector<u8> saved;
  std::vector<i32> listed_to_save, listed_to_load;
  std::vector<u8> save_items, load_items;
  Run([&] {
    ASSERT_EQ(SaveSystemInit(), 0);
    EXPECT_EQ(EnterScreen(kSaveGame), kChecking);
    EXPECT_EQ(block->card_states[0], 1);
    listed_to_save = Listed();
    EXPECT_EQ(Choose(1), kNewEntry);
    save_items = Confirm();
    saved = Game();  // As the save took it, with the menus' word.

    FillGame(77);
    MenuWordOfPlayer0 = 5;
    EXPECT_EQ(EnterScreen(kLoadGame), kChecking);
    listed_to_load = Listed();
    EXPECT_EQ(Choose(1), kLoadEntry);
    load_items = Confirm();
  });
  EXPECT_EQ(listed_to_save, std::vector<i32>{0});  // The free entry of an empty card.
  EXPECT_EQ(save_items, (std::vector<u8>{kSaving, kSaved}));
  EXPECT_GT(SaveFile("S00").size(), kImageBytes);
  EXPECT_TRUE(std::filesystem::exists(card / "BAGVORATH2XXS00/view.ico"));
  EXPECT_EQ(listed_to_load, std::vector<i32>{0});
  EXPECT_EQ(load_items, (std::vector<u8>{kLoading, kLoaded}));
  EXPECT_TRUE(Game() == saved);
  // The menus' word went through the save as its low half, and came back sign-extended.
  EXPECT_EQ(PlayerProfiles[2]->menu_word, -2);
  EXPECT_EQ(MenuWordOfPlayer0, -2);
  EXPECT_EQ(SubmenuKind, 1);
}

TEST_F(CardScreenPath, ADamagedSaveIsReportedAndNeitherItNorTheGameNorTheEarlierSaveChanges) {
  FillGame(3);
  std::vector<u8> earlier, damaged, game;
  std::vector<i32> listed;
  std::vector<u8> items;
  Run([&] {
    ASSERT_EQ(SaveSystemInit(), 0);
    earlier = SaveFirst();
    // A copy of it under the next number, with one byte changed on the card.
    damaged = earlier;
    damaged[5000] ^= 0x40;
    card.Write("BAGVORATH2XXS01/BAGVORATH2XXS01", damaged);
    for (const char* name : {"view.ico", "icon.hdr"}) {
      card.Write(std::string("BAGVORATH2XXS01/") + name,
                 test::ReadBytes(card / (std::string("BAGVORATH2XXS00/") + name)));
    }
    FillGame(9);
    game = Game();
    EXPECT_EQ(EnterScreen(kLoadGame), kChecking);
    listed = Listed();
    EXPECT_EQ(Choose(2), kLoadEntry);
    items = Confirm();
  });
  EXPECT_EQ(listed, (std::vector<i32>{0, 1}));
  EXPECT_EQ(items, (std::vector<u8>{kLoading, kLoadFailed}));
  EXPECT_TRUE(Game() == game);
  EXPECT_EQ(SubmenuKind, 0);
  EXPECT_EQ(SaveFile("S00"), earlier);
  EXPECT_EQ(SaveFile("S01"), damaged);
}

TEST_F(CardScreenPath, AFullCardTakesNoNewSaveAndKeepsTheEarlierOne) {
  FillGame(4);
  std::vector<u8> earlier;
  std::vector<i32> listed;
  i32 verdict = 0;
  u8 item = 0;
  Run([&] {
    ASSERT_EQ(SaveSystemInit(), 0);
    earlier = SaveFirst();
    // The card's room is what its folder leaves of the card's size.
    card.Write("FILLER", std::vector<u8>(7900 * 1024));
    EnterScreen(kSaveGame);
    listed = Listed();
    item = Choose(2);
    verdict = StatusCheck();
  });
  EXPECT_EQ(listed, (std::vector<i32>{0, 1}));
  EXPECT_EQ(item, kNoRoom);
  EXPECT_EQ(verdict, 1);  // A full card with a save to write over is still usable.
  EXPECT_EQ(SaveFile("S00"), earlier);
  EXPECT_FALSE(std::filesystem::exists(card / "BAGVORATH2XXS01"));
}

TEST_F(CardScreenPath, AFullCardWithoutSavesIsJudgedFull) {
  card.Write("FILLER", std::vector<u8>(7950 * 1024));
  u8 item = 0;
  i32 verdict = 0;
  Run([&] {
    ASSERT_EQ(SaveSystemInit(), 0);
    EnterScreen(kSaveGame);
    item = Choose(1);
    verdict = StatusCheck();
  });
  EXPECT_EQ(item, kNoRoom);
  EXPECT_EQ(verdict, -1);  // Slot 1 full, slot 2 without a card.
  EXPECT_FALSE(std::filesystem::exists(card / "BAGVORATH2XXS00"));
}

TEST_F(CardScreenPath, WithoutACardTheScreensSaySoAndListNothing) {
  options.memcard.clear();
  u8 item = 0;
  i32 verdict = 0;
  Run([&] {
    ASSERT_EQ(SaveSystemInit(), 0);
    item = EnterScreen(kSaveGame);
    verdict = StatusCheck();
  });
  EXPECT_EQ(item, kLoadFailed);  // The card error item.
  EXPECT_EQ(block->entry_list_ready, 0);
  EXPECT_EQ(block->card_states[0], 0);
  EXPECT_EQ(verdict, -4);
}

TEST_F(CardScreenPath, ASaveThatTheCardRefusesIsReportedAsFailed) {
  FillGame(5);
  std::vector<u8> items;
  Run([&] {
    ASSERT_EQ(SaveSystemInit(), 0);
    SaveFirst();
    // Where the save's data file goes there is now a folder: the card cannot write it.
    std::filesystem::remove(card / "BAGVORATH2XXS00/BAGVORATH2XXS00");
    std::filesystem::create_directories(card / "BAGVORATH2XXS00/BAGVORATH2XXS00/x");
    EnterScreen(kSaveGame);
    items = {Choose(1)};
    for (const u8 item : Confirm()) items.push_back(item);
  });
  // The card listed no save where its data file cannot be read, so the entry is offered as new.
  EXPECT_EQ(items, (std::vector<u8>{kNewEntry, kSaving, kSaveFailed}));
  EXPECT_TRUE(std::filesystem::is_directory(card / "BAGVORATH2XXS00/BAGVORATH2XXS00"));
}

// A data file longer than the card can hold, whose head is that of a whole save: the card does not
// read it, so the list marks it damaged. Beside a whole save it has a row of its own; a card whose
// every save is marked counts as holding none, and then lists no row.
TEST_F(CardScreenPath, AnOversizedSaveIsListedAsDamagedAndAloneAsNone) {
  FillGame(6);
  std::vector<i32> beside, alone;
  std::vector<u8> flags;
  i32 alone_entry = 0, alone_count = -1;
  std::string alone_name;
  PlantString(DamagedSaveTitle.As<char>(), "DAMAGED SAVE");
  Run([&] {
    ASSERT_EQ(SaveSystemInit(), 0);
    SaveFirst();
    std::filesystem::copy(card / "BAGVORATH2XXS00", card / "BAGVORATH2XXS01");
    std::filesystem::rename(card / "BAGVORATH2XXS01/BAGVORATH2XXS00",
                            card / "BAGVORATH2XXS01/BAGVORATH2XXS01");
    std::filesystem::resize_file(card / "BAGVORATH2XXS01/BAGVORATH2XXS01", 8192001);
    EnterScreen(kLoadGame);
    for (i32 frame = 0; frame < 100; ++frame) Frame();
    beside = Listed();
    flags = {block->entry_flags[0][0], block->entry_flags[0][1]};

    std::filesystem::remove_all(card / "BAGVORATH2XXS00");
    block->entry_infos[0][1]->name[0] = 0;
    EnterScreen(kLoadGame);
    for (i32 frame = 0; frame < 100; ++frame) Frame();
    // Read as damaged, then forgotten once the card check counted no saves.
    alone_name = HostString(block->entry_infos[0][1]->name);
    alone_entry = static_cast<i32>(block->entry_infos[0][1]->slot_id.Load());
    alone_count = CardSlotRecords[0].Load()->save_count;
    alone = {BuildSaveEntryList(0)};
  });
  EXPECT_EQ(beside, (std::vector<i32>{0, 1}));
  EXPECT_EQ(flags, (std::vector<u8>{0, 1}));
  EXPECT_EQ(alone_name, "DAMAGED SAVE");
  EXPECT_EQ(alone_entry, -1);
  EXPECT_EQ(alone_count, 0);
  EXPECT_EQ(alone, std::vector<i32>{0});
}

}  // namespace
}  // namespace lifted
