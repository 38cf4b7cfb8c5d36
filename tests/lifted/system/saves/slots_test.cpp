/*
 * Checks how save entries are found, claimed, reset and shown, and how a save's picture and icon
 * header are made. An entry's flags word holds the save's id in bits 4 to 7 and the first byte of
 * its name in bits 16 to 23, so the tests compare it through masks or as a whole word.
 * BuildIconHeader writes a game save's name, number and value into its entry, and FillSlotListItem
 * reads such fields back by id. Ports count from 0 in FindSlotEntry and BuildIconHeader, but from
 * 1 in FillSlotListItem and RequestCardSave.
 */
#include "lifted/library/strings/routines.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/system/saves/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

class SlotTest : public GameTest {
 protected:
  SlotTest() {
    CardSlotRecords[0] = slots, CardSlotRecords[1] = slots + 1;
    SaveEntryTable = entries;
  }

  // Overwrites the whole flags word, which includes the start of the name, so a name must be
  // planted after this call.
  void Present(i32 i, u32 id) { entries[i]->flags = SlotEntry::kPresent | id << 4; }

  const Ptr<CardSlotRecord> slots = New<CardSlotRecord>(2);
  // The ninth entry lies past the eight that a search covers and catches one that goes too far.
  const Ptr<SlotEntry> entries = New<SlotEntry>(9);
};

TEST_F(SlotTest, AnEntryIsFoundByItsIdOrClaimedAfterThoseInUse) {
  EXPECT_EQ(FindSlotEntry(1, 3, 0), nullptr);
  EXPECT_EQ(FindSlotEntry(1, 3, 1), entries);    // none in use: the first
  EXPECT_EQ(entries[0]->flags & 0xFF, 3u << 4);  // the name begins in the word's third byte

  slots[1]->save_count = 3;
  Present(0, 0), Present(1, 5), entries[2]->flags = 7u << 4;  // 7 is not present
  EXPECT_EQ(FindSlotEntry(1, 5, 0), entries + 1);
  EXPECT_EQ(FindSlotEntry(1, 7, 0), nullptr);
  // A last argument of 1 claims an entry when the id is not found; 0 and 2 just search.
  EXPECT_EQ(FindSlotEntry(1, 7, 2), nullptr);
  // Claiming takes the entry at index save_count and does not raise the count, so the next claim
  // gets entry 3 again. The id keeps its low four bits: 17 is 0x11 and leaves 1.
  EXPECT_EQ(FindSlotEntry(1, 7, 1), entries + 3);
  EXPECT_EQ(FindSlotEntry(1, 17, 1), entries + 3);  // claimed as 1, never found as 17
  EXPECT_EQ(entries[3]->flags, 1u << 4);

  slots[1]->save_count = 12;
  for (i32 i = 0; i < 9; ++i) Present(i, 9);
  Present(8, 4);
  EXPECT_EQ(FindSlotEntry(1, 4, 1), nullptr);  // eight entries at most
}

TEST_F(SlotTest, AResetEmptiesEveryEntryAndRecordsTheKind) {
  for (i32 i = 0; i < 8; ++i) {
    entries[i]->flags = 0xABCDEFFD;
    entries[i]->name[0] = 'A', entries[i]->number = 4, entries[i]->value = 9;
  }
  ResetSlotDirectory(3);
  for (i32 i = 0; i < 8; ++i) {
    // The low byte is rewritten from the kind, the name's first byte is cleared, and the bytes
    // 0xEF and 0xAB stay.
    EXPECT_EQ(entries[i]->flags, 0xAB00EF02u);  // the name begins in the word's third byte
    EXPECT_EQ(entries[i]->name[0], 0);
    EXPECT_EQ(entries[i]->number, 0);
    EXPECT_EQ(entries[i]->value, 0u);
  }
  ResetSlotDirectory(0);
  EXPECT_EQ(entries[7]->flags, 0xAB00EF00u);
}

TEST_F(SlotTest, AListItemShowsASaveAsItsCardKeepsIt) {
  const Ptr<SlotListItem> item = New<SlotListItem>();
  slots[0]->save_count = 2;
  Present(0, 2);
  PlantString(entries[0]->name, "SECTOR 7");
  entries[0]->number = -3, entries[0]->value = 0x1234;
  entries[1]->flags = SlotEntry::kPresent | SlotEntry::kIconHeaderFailed | 6 << 4;
  PlantString(entries[1]->name, "BROKEN");

  // The address 0x55 is a marker: it survives refused arguments and a save in order, and is
  // cleared when the icon header failed or the id is not found.
  item->area = Ptr<void>(0x55);
  EXPECT_EQ(FillSlotListItem(nullptr, 1, 2), -1);
  EXPECT_EQ(FillSlotListItem(item, 1, 8), -1);
  EXPECT_EQ(item->area.Load().address, 0x55u);
  EXPECT_EQ(FillSlotListItem(item, 1, 2), 0);
  EXPECT_EQ(HostString(item->name), "SECTOR 7");
  EXPECT_EQ(std::vector<i32>({i32(item->slot_id), item->number, i32(item->value)}),
            std::vector<i32>({2, -3, 0x1234}));
  EXPECT_EQ(item->area.Load().address, 0x55u);
  EXPECT_EQ(FillSlotListItem(item, 1, 6), -2);
  EXPECT_EQ(HostString(item->name), "BROKEN");
  EXPECT_EQ(item->area.Load(), nullptr);
  item->area = Ptr<void>(0x55);
  EXPECT_EQ(FillSlotListItem(item, 1, 4), -1);
  EXPECT_EQ(item->area.Load(), nullptr);

  // Of an emblem card, only the area of its image.
  slots[0]->kind = 1;
  EmblemImages = Ptr<void>(0x800000);
  PlantString(item->name, "KEPT");
  EXPECT_EQ(FillSlotListItem(item, 1, 2), 0);
  EXPECT_EQ(item->area.Load().address, 0x800000u + 2 * 0x4420);
  EXPECT_EQ(HostString(item->name), "KEPT");
}

TEST_F(SlotTest, AnEmblemBecomesTheIconsTextureThroughItsPalette) {
  Stub(FlushCache);
  const Ptr<u8> emblem = New<u8>(0x4420), icon = New<u8>(0x9240);
  slots[0]->data = emblem, slots[0]->icon_model = icon;
  // One shape, two vertices, two frames of 1 and 0 keys.
  *(icon + 4).As<u32>() = 1, *(icon + 16).As<u32>() = 2;
  // The vertex data takes 2 * (8 * 1 + 16) = 48 bytes after the first 20, so this is 68. The
  // frames then begin at 88 and take 8 bytes plus 8 for each key, 16 and 8, which puts the texture
  // at 112.
  const u32 header = 20 + 2 * (8 * 1 + 16);
  *(icon + header + 16).As<u32>() = 2;
  const u32 first_frame = header + 20;
  *(icon + first_frame + 4).As<u32>() = 1;
  const u32 texture = first_frame + 16 + 8;
  const Ptr<u32> palette = (emblem + 0x4020).As<u32>();
  // Index 8 reads the palette's entry 16, and 16 reads 8.
  palette[16] = 0x80FFFFFF, palette[8] = 0x00FFFFFF, palette[0] = 0x80000000,
  palette[1] = 0x000000F8;
  // The palette's low byte 0xF8 loses three bits and becomes 0x1F, and white gives 0x7FFF with
  // either 0x80 or 0 in the top byte. The fifth texel comes from an index left at 0.
  emblem[32 + 0] = 8, emblem[32 + 1] = 16, emblem[32 + 2] = 0, emblem[32 + 3] = 1;
  EmblemToIconTexture(0);
  const Ptr<u16> texels = (icon + texture).As<u16>();
  EXPECT_EQ(std::vector<u16>({texels[0], texels[1], texels[2], texels[3], texels[4]}),
            std::vector<u16>({0x7FFF, 0x7FFF, 0x1000, 0x1F, 0x1000}));
  EXPECT_EQ(StubCallNames().back(), "FlushCache");
}

TEST_F(SlotTest, ASaveRequestTakesTheLowestFreeNumberAndCopiesAnEmblemToItsSlot) {
  // No room: a card that is not full of saves is marked as one a new save does not fit.
  slots[1]->kind = 1, slots[1]->save_count = 5, slots[1]->free_clusters = 59;
  // A new emblem save needs 60 free clusters, so 59 sets status 8. With 60 the request still
  // fails, room_for_new_save being 0, but the status stays 0.
  EXPECT_EQ(RequestCardSave(2, -1), -1);
  EXPECT_EQ(slots[1]->error, 8);
  slots[1]->error = 0, slots[1]->free_clusters = 60;
  EXPECT_EQ(RequestCardSave(2, -1), -1);
  EXPECT_EQ(slots[1]->error, 0);

  const Ptr<u8> emblem = New<u8>(0x4420);
  for (u32 i = 0; i < 0x4420; ++i) emblem[i] = u8(i * 11);
  slots[0]->kind = 1, slots[0]->room_for_new_save = 1, slots[0]->lowest_free_save = 3;
  slots[0]->data = emblem;
  EXPECT_EQ(RequestCardSave(1, -1), -1);  // no emblem image buffer
  EmblemImages = NewBytes(8 * 0x4420);
  EXPECT_EQ(RequestCardSave(1, 8), -1);
  // For -1 the number is taken from lowest_free_save, so the emblem is copied to image 3 of the
  // eight.
  EXPECT_EQ(RequestCardSave(1, -1), 0);
  EXPECT_EQ(HostBytes(EmblemImages.Load().As<u8>() + 3 * 0x4420, 0x4420),
            HostBytes(emblem, 0x4420));
  EXPECT_EQ(std::vector<i32>({SaveTask->task->port, SaveTask->task->save_number,
                              SaveTask->task->operation, SaveTask->task->requested}),
            std::vector<i32>({0, 3, kSaveWrite, kSaveWrite}));
  EXPECT_EQ(RequestCardSave(1, 2), -1);
}

}  // namespace
}  // namespace lifted

namespace lifted {
namespace {

// Adds an icon header, save bytes and title texts that count upwards, so that a title byte shows
// its own index and whatever was added to it.
class IconHeaderTest : public SlotTest {
 protected:
  IconHeaderTest() {
    SaveIconHeader = header;
    for (u32 i = 0; i < 59; ++i) GameSaveTitle[i] = u8(0x40 + i);
    for (u32 i = 0; i < 37; ++i) EmblemSaveTitle[i] = u8(0x80 + i);
    for (u32 i = 0; i < 176; ++i) IconHeaderLighting[i] = u8(i);
    PlantString(GameSaveIconName, "game.icon.x");
    PlantString(EmblemSaveIconName, "mark.icon.x");
    PlantString(IconHeaderMagic, "MARKZ");
    slots[0]->data = save;
  }

  const Ptr<IconHeaderRecord> header = New<IconHeaderRecord>();
  const Ptr<u8> save = New<u8>(0x100);
};

TEST_F(IconHeaderTest, AGameSavesTitleShowsItsSlotAndItsNumberCutTo999) {
  FillBlock(header, 0xEE, 0x3C4);
  *(save + 0x0A).As<i16>() = 1234;
  *save.As<u32>() = 0xCAFE;
  PlantString((save + 0x10).As<char>(), "NORTH RIDGE");
  BuildIconHeader(0, 3);
  const std::vector<u8> bytes = HostBytes(header, 0x3C4);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 5), std::string("MARKZ"));
  EXPECT_EQ(bytes[5], 0);
  EXPECT_EQ(header->second_line, 20);
  EXPECT_EQ(header->background_transparency, 64u);
  EXPECT_EQ(HostBytes(header->lighting, 176), HostBytes(IconHeaderLighting, 176));
  // The title bytes are raised by the digits to show: 3 for the slot at 17, and 9 at 35, 37 and 39
  // because 1234 is cut to 999.
  EXPECT_EQ(
      std::vector<u8>({bytes[0xC0 + 17], bytes[0xC0 + 35], bytes[0xC0 + 37], bytes[0xC0 + 39]}),
      std::vector<u8>({0x40 + 17 + 3, 0x40 + 35 + 9, 0x40 + 37 + 9, 0x40 + 39 + 9}));
  EXPECT_EQ(bytes[0xC0 + 59], 0);
  EXPECT_EQ(HostString(header->delete_icon), "game.icon.x");
  EXPECT_EQ(std::vector<u8>(bytes.begin() + 0x1C4, bytes.end()), std::vector<u8>(512, 0));
  EXPECT_EQ(HostString(entries[0]->name), "NORTH RIDGE");
  EXPECT_EQ(entries[0]->number, 1234);
  EXPECT_EQ(entries[0]->value, 0xCAFEu);
  EXPECT_EQ(entries[0]->flags & 0xFF, 3u << 4);  // the name begins in the word's third byte

  // A negative number is added as it is; the second name set keeps its fields elsewhere.
  SaveNameSet = 1;
  *(save + 0x0C).As<i16>() = -5;
  PlantString((save + 0x30).As<char>(), std::string(40, 'N'));
  BuildIconHeader(0, 3);
  EXPECT_EQ(header->title[39], u8(0x40 + 39 - 5));
  EXPECT_EQ(header->title[37], 0x40 + 37);
  EXPECT_EQ(HostString(entries[0]->name), std::string(25, 'N'));  // cut to the entry's field
  EXPECT_EQ(entries[0]->number, -5);
}

TEST_F(IconHeaderTest, AnEmblemSavesTitleShowsItsSlotAndLeavesTheEntryAlone) {
  slots[0]->kind = 1;
  entries[0]->value = 77;
  BuildIconHeader(0, 13);
  // Slot 13 puts its last digit, 3, at a byte past the 37 copied ones; index 37 stays 0.
  EXPECT_EQ(header->title[39], 3);
  EXPECT_EQ(header->title[36], 0x80 + 36);
  EXPECT_EQ(header->title[37], 0);
  EXPECT_EQ(header->second_line, 32);
  EXPECT_EQ(HostString(header->list_icon), "mark.icon.x");
  EXPECT_EQ(entries[0]->value, 77u);

  // With eight other saves there is no entry, and the header is built all the same.
  slots[0]->kind = 0, slots[0]->save_count = 8;
  for (i32 i = 0; i < 8; ++i) Present(i, 9);
  BuildIconHeader(0, 2);
  EXPECT_EQ(header->second_line, 20);
}

}  // namespace
}  // namespace lifted
