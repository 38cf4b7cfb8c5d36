// The card layer against the host's memory-card server: a save in the checked format is written to
// the card's folder, found, listed and read back, and the card's faults reach their codes.
#include <filesystem>

#include "lifted/system/saves/routines.h"
#include "support/game/save_names.h"
#include "support/runtime/runtime_test.h"

namespace lifted {
namespace {

// The file as the format describes it, built here from the description alone.
std::vector<u8> CheckedFile(const std::vector<u8>& data) {
  std::vector<u8> file(4);
  const u32 length = u32(data.size());
  for (u32 i = 0; i < 4; ++i) file[i] = u8(length >> (8 * i));
  size_t at = 0;
  for (size_t capacity = 1019;; capacity = 1023) {
    const size_t count = std::min(capacity, data.size() - at);
    u8 sum = 0;
    for (size_t i = 0; i < count; ++i) {
      file.push_back(data[at + i]);
      sum = u8(sum + 255 - data[at + i]);
    }
    if (count != 0) file.push_back(sum);
    at += count;
    if (count < capacity) break;
  }
  file.push_back(1);
  file.resize((file.size() + 31) / 32 * 32);
  return file;
}

class CardFiles : public RuntimeTest {
 protected:
  CardFiles() {
    // Three queries, the first two with a wait each, then the outcome's record.
    const u32 steps[] = {0x2B02A0, 0x2B02C8, 0x2B02A4, 0x2B02C8, 0x2B02A4, 0x2B02F0};
    for (u32 i = 0; i < 6; ++i) CardQuerySteps[i] = steps[i];
    for (u32 i = 0; i < save.size(); ++i) save[i] = u8(i * 13 + i / 251);
    Plant(data, save);
  }

  // Serves the request that `accepted` started until it ends.
  static i32 Serve(i32 accepted) {
    EXPECT_EQ(accepted, 0);
    i32 result = 0;
    for (i32 ticks = 0; (result = McRequestService()) > 0; ++ticks) {
      if (ticks == 20000) return 999;
    }
    return result;
  }

  std::vector<u8> save = std::vector<u8>(5000);
  const Ptr<u8> data = New<u8>(5000);
  const Ptr<u8> copy = New<u8>(6000);
  const Ptr<char> directory = NewString("/BASAVE"), path = NewString("/BASAVE/S00");
};

TEST_F(CardFiles, ASaveIsWrittenInTheCheckedFormatFoundListedAndReadBackUnchanged) {
  const Ptr<McDirectoryEntry> entries = New<McDirectoryEntry>(4);
  i32 entries_found = 0;
  Run([&] {
    ASSERT_EQ(McLayerInit(), 0);
    EXPECT_EQ(Serve(StartCardCheck(0, 0)), 0);
    EXPECT_EQ(GetRequestMessage(), kMcMessageDone);
    EXPECT_EQ(GetCardType(0, 0), 2);
    EXPECT_GT(GetCardFreeSpace(0, 0), 7000);

    EXPECT_EQ(Serve(StartFindEntry(0, 0, directory)), 0);
    EXPECT_EQ(GetRequestMessage(), kMcMessageNoMatch);
    EXPECT_EQ(Serve(StartMakeDirectory(0, 0, directory)), 0);
    EXPECT_EQ(Serve(StartFileWriteA(0, 0, path, data, 5000)), 0);
    EXPECT_EQ(GetRequestMessage(), kMcMessageWritten);
    EXPECT_EQ(Serve(StartFindEntry(0, 0, directory)), 0);
    EXPECT_EQ(GetRequestMessage(), kMcMessageMatch);

    EXPECT_EQ(Serve(StartDirectoryList(0, 0, NewString("/BASAVE/*"), 0, 4, entries)), 0);
    entries_found = GetRequestEntryCount();

    EXPECT_EQ(Serve(StartFileReadA(0, 0, path, copy, 6000)), 0);
    EXPECT_EQ(GetRequestMessage(), kMcMessageRead);
    EXPECT_EQ(McReadAMarkerOffset, 17);

    // A shorter save over it keeps the file's length, and reads back as itself.
    Plant(data, std::vector<u8>(100, 0x5A));
    EXPECT_EQ(Serve(StartFileWriteA(0, 0, path, data, 100)), 0);
    FillBlock(copy, 0, 6000);
    EXPECT_EQ(Serve(StartFileReadA(0, 0, path, copy, 6000)), 0);
  });
  EXPECT_EQ(HostBytes(copy, 101), [] {
    std::vector<u8> bytes(100, 0x5A);
    bytes.push_back(0);
    return bytes;
  }());
  const std::vector<u8> file = test::ReadBytes(card / "BASAVE/S00");
  ASSERT_EQ(file.size(), 5024u);
  std::vector<u8> first = CheckedFile(std::vector<u8>(100, 0x5A));
  EXPECT_TRUE(std::equal(first.begin(), first.end(), file.begin()));
  EXPECT_GE(entries_found, 1);
}

TEST_F(CardFiles, TheFileOnTheCardIsTheCheckedFormatAndAShortBufferTakesOnlyItsShare) {
  Run([&] {
    ASSERT_EQ(McLayerInit(), 0);
    // As the game does, a card check first: a card seen for the first time is refused.
    EXPECT_EQ(Serve(StartFileWriteA(0, 0, path, data, 5000)), -100);
    EXPECT_EQ(GetRequestMessage(), 2);
    EXPECT_EQ(Serve(StartCardCheck(0, 0)), 0);
    EXPECT_EQ(Serve(StartMakeDirectory(0, 0, directory)), 0);
    EXPECT_EQ(Serve(StartFileWriteA(0, 0, path, data, 5000)), 0);
    EXPECT_EQ(Serve(StartFileReadA(0, 0, path, copy, 500)), 0);
  });
  EXPECT_EQ(test::ReadBytes(card / "BASAVE/S00"), CheckedFile(save));
  std::vector<u8> expected(save.begin(), save.begin() + 500);
  expected.resize(600, 0);
  EXPECT_EQ(HostBytes(copy, 600), expected);
}

TEST_F(CardFiles, ADamagedSaveIsRefusedAndClosed) {
  card.Write("BASAVE/S00", CheckedFile(save));
  std::vector<u8> damaged = CheckedFile(save);
  damaged[3000] ^= 0x10;
  card.Write("BASAVE/S01", damaged);
  std::vector<u8> unmarked = CheckedFile(save);
  unmarked[5024 - 32 + 17] = 0;
  card.Write("BASAVE/S02", unmarked);
  // A length of -1 whose "marker" is where a file of that length would have it.
  std::vector<u8> negative(64, 0xEE);
  negative[0] = negative[1] = negative[2] = negative[3] = 0xFF;
  negative[4] = 1;
  card.Write("BASAVE/S03", negative);
  std::vector<i32> outcomes;
  Run([&] {
    ASSERT_EQ(McLayerInit(), 0);
    EXPECT_EQ(Serve(StartCardCheck(0, 0)), 0);
    for (const char* name :
         {"/BASAVE/S00", "/BASAVE/S01", "/BASAVE/S02", "/BASAVE/S03", "/BASAVE/S09"}) {
      outcomes.push_back(Serve(StartFileReadA(0, 0, NewString(name), copy, 6000)));
      outcomes.push_back(GetRequestMessage());
      outcomes.push_back(McRequest->work);
    }
    // Every file was closed: the next request still finds the library free.
    EXPECT_EQ(Serve(StartCardCheck(0, 0)), 0);
  });
  EXPECT_THAT(outcomes, ElementsAre(0, kMcMessageRead, 0,                    // sound
                                    -100, kMcMessageReadFailed, -399,        // a block's checksum
                                    -100, kMcMessageReadFailed, 0,           // no end marker
                                    -100, kMcMessageReadFailed, 0,           // a negative length
                                    -100, testing::Ne(kMcMessageRead), 0));  // no file
}

TEST_F(CardFiles, SavesThatEndAtABlocksEdgeOrAreEmptyKeepTheirLayout) {
  std::vector<i32> outcomes;
  Run([&] {
    ASSERT_EQ(McLayerInit(), 0);
    EXPECT_EQ(Serve(StartCardCheck(0, 0)), 0);
    EXPECT_EQ(Serve(StartMakeDirectory(0, 0, directory)), 0);
    EXPECT_EQ(Serve(StartFileWriteA(0, 0, path, data, 1019)), 0);
    outcomes.push_back(Serve(StartFileReadA(0, 0, path, copy, 6000)));
    // The game's writer puts an empty save's marker at offset 4, its reader looks at 5.
    EXPECT_EQ(Serve(StartFileWriteA(0, 0, NewString("/BASAVE/S01"), data, 0)), 0);
    outcomes.push_back(Serve(StartFileReadA(0, 0, NewString("/BASAVE/S01"), copy, 6000)));
    outcomes.push_back(GetRequestMessage());
  });
  EXPECT_THAT(outcomes, ElementsAre(0, -100, kMcMessageReadFailed));
  const std::vector<u8> edge(save.begin(), save.begin() + 1019);
  EXPECT_EQ(test::ReadBytes(card / "BASAVE/S00"), CheckedFile(edge));
  EXPECT_EQ(test::ReadBytes(card / "BASAVE/S00").size(), 1056u);
  EXPECT_EQ(HostBytes(copy, 1019), edge);
  EXPECT_EQ(test::ReadBytes(card / "BASAVE/S01"), CheckedFile({}));
}

TEST_F(CardFiles, PlainFilesAreWrittenAsTheyStandAndReadAPieceAtATime) {
  std::vector<i32> outcomes;
  const Ptr<char> icon = NewString("/BASAVE/icon.hdr"), empty = NewString("/BASAVE/E");
  Run([&] {
    ASSERT_EQ(McLayerInit(), 0);
    EXPECT_EQ(Serve(StartCardCheck(0, 0)), 0);
    EXPECT_EQ(Serve(StartMakeDirectory(0, 0, directory)), 0);
    outcomes.push_back(Serve(StartFileWriteB(0, 0, icon, data, 2500)));
    outcomes.push_back(GetRequestMessage());
    outcomes.push_back(Serve(StartFileWriteB(0, 0, empty, data, 0)));
    // Only the first piece comes back, however much room there is.
    outcomes.push_back(Serve(StartFileReadB(0, 0, icon, copy, 6000)));
    outcomes.push_back(GetRequestMessage());
    outcomes.push_back(McReadBDone);
    // With less room than a piece, each piece is laid at the start until the file runs out.
    outcomes.push_back(Serve(StartFileReadB(0, 0, icon, copy + 3000, 100)));
    outcomes.push_back(McReadBDone);
    outcomes.push_back(Serve(StartFileReadB(0, 0, NewString("/BASAVE/NONE"), copy, 100)));
  });
  EXPECT_THAT(outcomes, ElementsAre(0, kMcMessageWritten, 0, 0, kMcMessageRead, 1024, 0, 0, -100));
  EXPECT_EQ(test::ReadBytes(card / "BASAVE/icon.hdr"),
            std::vector<u8>(save.begin(), save.begin() + 2500));
  EXPECT_TRUE(test::ReadBytes(card / "BASAVE/E").empty());
  EXPECT_EQ(HostBytes(copy, 1025), [&] {
    std::vector<u8> bytes(save.begin(), save.begin() + 1024);
    bytes.push_back(0);
    return bytes;
  }());
  // The third piece, of 452 bytes, was the last laid at the start.
  EXPECT_EQ(HostBytes(copy + 3000, 100), std::vector<u8>(save.begin() + 2048, save.begin() + 2148));
}

TEST_F(CardFiles, AFileOfTheDiscIsCopiedOntoTheCard) {
  InsertDisc(test::IsoBuilder().Add("DATA/ICON.ICO", save));
  std::vector<i32> outcomes;
  Run([&] {
    ASSERT_EQ(McLayerInit(), 0);
    EXPECT_EQ(Serve(StartCardCheck(0, 0)), 0);
    EXPECT_EQ(Serve(StartMakeDirectory(0, 0, directory)), 0);
    const Ptr<char> source = NewString("cdrom0:\\DATA\\ICON.ICO;1");
    outcomes.push_back(Serve(StartFileCopy(0, 0, NewString("/BASAVE/W.ICO"), source, 0)));
    outcomes.push_back(GetRequestMessage());
    // A count that is no multiple of 1024 still copies whole passes.
    outcomes.push_back(Serve(StartFileCopy(0, 0, NewString("/BASAVE/P.ICO"), source, 1500)));
    outcomes.push_back(
        Serve(StartFileCopy(0, 0, NewString("/BASAVE/X"), NewString("cdrom0:\\NONE;1"), 0)));
    outcomes.push_back(Serve(StartFileCopy(0, 0, NewString("/BASAVE/X"),
                                           NewString("cdrom0:\\" + std::string(60, 'A')), 0)));
    outcomes.push_back(GetRequestMessage());
  });
  EXPECT_THAT(outcomes, ElementsAre(0, kMcMessageCopied, 0, -100, -100, kMcMessageWriteFailed));
  EXPECT_EQ(test::ReadBytes(card / "BASAVE/W.ICO"), save);
  EXPECT_EQ(test::ReadBytes(card / "BASAVE/P.ICO"),
            std::vector<u8>(save.begin(), save.begin() + 2048));
}

TEST_F(CardFiles, TheSaveModuleLoadsASlotsFileIntoItsCardsBuffer) {
  PlantString(SaveDirectoryNames[0], "/BASAVE");
  PlantString(SavePathFormat, "%s/%s");
  std::vector<u8> game_save(0x8D40);
  for (size_t i = 0; i < game_save.size(); ++i) game_save[i] = u8(i * 7 + i / 509);
  card.Write("BASAVE/S03", CheckedFile(game_save));
  std::vector<u8> damaged = CheckedFile(game_save);
  damaged[20000] ^= 1;
  card.Write("BASAVE/S04", damaged);
  const Ptr<CardSlotRecord> slots = New<CardSlotRecord>(2);
  slots[0]->data = NewBytes(0x9000);
  CardSlotRecords[0] = slots, CardSlotRecords[1] = slots + 1;
  std::vector<i32> outcomes;
  std::vector<u8> loaded;
  Run([&] {
    ASSERT_EQ(McLayerInit(), 0);
    EXPECT_EQ(Serve(StartCardCheck(0, 0)), 0);
    EXPECT_EQ(RequestSaveLoad(1, 8), -1);
    EXPECT_EQ(RequestSaveLoad(2, 3), -1);  // no buffer
    ASSERT_EQ(RequestSaveLoad(1, 3), 0);
    EXPECT_EQ(RequestCardStatus(), -1);
    outcomes.push_back(SaveTaskStep(0));
    outcomes.push_back(SaveTask->task->operation);
    loaded = HostBytes(slots[0]->data, 0x8D40);
    ASSERT_EQ(RequestSaveLoad(1, 4), 0);
    outcomes.push_back(SaveTaskStep(0));
    outcomes.push_back(SaveTask->task->operation);
  });
  // The damaged save hands the operation to the failure handler, which checks the card, finds it
  // usable, and marks the card as one whose access failed.
  EXPECT_THAT(outcomes, ElementsAre(1, kNoSaveOperation, -1, kSaveFailure));
  EXPECT_EQ(slots[0]->state, kSlotFailed);
  EXPECT_EQ(slots[0]->error, 1);
  EXPECT_EQ(HostString(SaveLoadPath), "/BASAVE/S04");
  EXPECT_EQ(McRequest->message, kMcMessageDone);  // of the handler's card check
  EXPECT_EQ(loaded, game_save);
}

TEST_F(CardFiles, TheGamesSaveIsWrittenListedAndLoadedBackUnchanged) {
  PlantSaveNames();
  std::vector<u8> game_save(0x8D40), icon(0xB058);
  for (size_t i = 0; i < game_save.size(); ++i) game_save[i] = u8(i * 5 + i / 331);
  const std::string title = "LAST STAND";
  std::copy(title.begin(), title.end() + 1, game_save.begin() + 0x10);
  game_save[0x0A] = 42, game_save[0x0B] = 0;
  for (size_t i = 0; i < icon.size(); ++i) icon[i] = u8(i * 3);
  const Ptr<CardSlotRecord> slots = New<CardSlotRecord>(2);
  const Ptr<void> image = NewBytes(0x9000), icon_model = NewBytes(0xB100);
  Plant(image, game_save);
  Plant(icon_model, icon);
  const Ptr<McDirectoryEntry> entries = New<McDirectoryEntry>(8);
  std::vector<i32> outcomes;
  std::vector<std::string> names, listed;
  std::vector<u8> loaded;
  Run([&] {
    ASSERT_EQ(SaveSystemInit(), 0);
    ASSERT_NE(ResetSaveData(slots, slots + 1, 0, NewBytes(0x1000)), nullptr);
    // The menus step the save task once a frame; the card check runs first.
    slots[0]->data = image, slots[0]->icon_model = icon_model;
    const auto step_until_done = [] {
      for (i32 frame = 0; frame < 5000; ++frame) {
        const i32 result = SaveTaskStep(1);
        if (result != 0 && SaveTask->task->operation != kSaveWrite &&
            SaveTask->task->operation != kSaveLoad) {
          return result;
        }
      }
      return 999;
    };
    EXPECT_EQ(RequestCardCheck(), 0);
    outcomes.push_back(step_until_done());
    outcomes.push_back(slots[0]->error);  // port 1 has no card
    outcomes.push_back(slots[1]->error);
    EXPECT_EQ(RequestCardSave(1, 3), 0);
    EXPECT_EQ(RequestCardSave(1, 4), -1);  // one operation at a time
    outcomes.push_back(step_until_done());
    outcomes.push_back(slots[0]->save_count);
    outcomes.push_back(slots[0]->lowest_free_save);
    outcomes.push_back(SaveEntryTable.Load()->flags & 0xFF);  // its name begins in the word

    // The save module's own check lists the card's saves again and finds it.
    slots[0]->save_count = 0;
    EXPECT_EQ(SaveTaskStep(1), 1);  // a complete check with nothing to do starts again
    EXPECT_EQ(RequestCardCheck(), 0);
    outcomes.push_back(step_until_done());
    outcomes.push_back(slots[0]->save_count);
    outcomes.push_back(HostString(SaveDirectoryTable.Load()->name) == "BAGVORATH2XXS03");

    // And the game's save list reads its title and number back from the card.
    const Ptr<SlotEntry> entry = SaveEntryTable;
    FillBlock(entry, 0, 36);
    EXPECT_NE(RequestSaveList(1, NewBytes(16)), nullptr);
    outcomes.push_back(step_until_done());
    listed = {HostString(entry->name), std::to_string(entry->number),
              std::to_string(entry->flags & 0xFF), std::to_string(slots[0]->lowest_free_save)};

    EXPECT_EQ(Serve(StartDirectoryList(0, 0, NewString("/BAGVORATH2XXS03/*"), 0, 8, entries)), 0);
    for (i32 i = 0; i < GetRequestEntryCount(); ++i) names.push_back(HostString(entries[i]->name));

    // Loading goes through the slot load operation, into the buffer the game gives it.
    PlantString(SaveDirectoryNames[0], "/BAGVORATH2XXS03");
    PlantString(SavePathFormat, "%s/BAGVORATH2XX%s");
    FillBlock(slots[0]->data, 0, 0x9000);
    ASSERT_EQ(RequestSaveLoad(1, 3), 0);
    outcomes.push_back(step_until_done());
    loaded = HostBytes(slots[0]->data, 0x8D40);
  });
  EXPECT_THAT(outcomes, ElementsAre(1, 0, 2, 1, 1, 0, SlotEntry::kPresent | 3 << 4, 1, 1, 1, 1, 1));
  EXPECT_EQ(listed, (std::vector<std::string>{"LAST STAND", "42", "49", "0"}));
  EXPECT_THAT(names, testing::IsSupersetOf({"BAGVORATH2XXS03", "view.ico", "icon.hdr"}));
  EXPECT_EQ(test::ReadBytes(card / "BAGVORATH2XXS03/BAGVORATH2XXS03"), CheckedFile(game_save));
  EXPECT_EQ(test::ReadBytes(card / "BAGVORATH2XXS03/view.ico"), icon);
  const std::vector<u8> icon_header = test::ReadBytes(card / "BAGVORATH2XXS03/icon.hdr");
  ASSERT_EQ(icon_header.size(), 0x3C4u);
  EXPECT_EQ(std::string(icon_header.begin(), icon_header.begin() + 4), "MARK");
  EXPECT_EQ(loaded, game_save);
}

TEST_F(CardFiles, AFullCardTakesNoNewSave) {
  card.Write("FILLER", std::vector<u8>(7998 * 1024));
  Run([&] {
    ASSERT_EQ(McLayerInit(), 0);
    EXPECT_EQ(Serve(StartCardCheck(0, 0)), 0);
    EXPECT_EQ(GetCardFreeSpace(0, 0), 0);
    EXPECT_EQ(CheckCardSpace(0, 0, 5), -1);
    EXPECT_EQ(GetRequestMessage(), kMcMessageNoSpace);
    EXPECT_EQ(Serve(StartMakeDirectory(0, 0, directory)), 0);
    EXPECT_EQ(Serve(StartFileWriteA(0, 0, path, data, 5000)), -100);
    EXPECT_EQ(GetRequestMessage(), kMcMessageTooLittleSpace);
    EXPECT_EQ(Serve(StartFileWriteB(0, 0, path, data, 964)), -100);
    EXPECT_EQ(GetRequestMessage(), kMcMessageTooLittleSpace);
    // The save module's own check finds no room, and the screens are told so.
    const Ptr<CardSlotRecord> slots = New<CardSlotRecord>(2);
    ASSERT_EQ(SaveSystemInit(), 0);
    ASSERT_NE(ResetSaveData(slots, slots + 1, 0, NewBytes(0x1000)), nullptr);
    EXPECT_EQ(RequestCardCheck(), 0);
    i32 frames = 0;
    while (SaveTaskStep(1) == 0 && ++frames < 5000) continue;
    EXPECT_EQ(slots[0]->room_for_new_save, 0);
    EXPECT_EQ(CheckCardForSave(1), 8);
    EXPECT_EQ(CheckCardForSave(2), 2);  // no card in port 1
  });
  EXPECT_FALSE(std::filesystem::exists(card / "BASAVE/S00"));
}

TEST_F(CardFiles, WithoutACardEveryRequestEndsUnusable) {
  options.memcard = "";
  std::vector<i32> outcomes;
  Run([&] {
    ASSERT_EQ(McLayerInit(), 0);
    outcomes.push_back(Serve(StartCardCheck(0, 0)));
    outcomes.push_back(GetRequestMessage());
    outcomes.push_back(CheckCardSlotState(0, 0));
    outcomes.push_back(Serve(StartFileWriteA(0, 0, path, data, 5000)));
    outcomes.push_back(GetRequestMessage());
    outcomes.push_back(Serve(StartFileReadA(0, 0, path, copy, 6000)));
    outcomes.push_back(GetRequestMessage());
  });
  for (const size_t failure : {0u, 3u, 5u}) EXPECT_LT(outcomes[failure], 0) << failure;
  for (const size_t message : {1u, 4u, 6u}) EXPECT_NE(outcomes[message], 0) << message;
  EXPECT_LT(outcomes[2], 0);
}

}  // namespace
}  // namespace lifted
