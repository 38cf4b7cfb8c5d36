// Screen P's load phases over made-up packages: the entry package into the dialog buffer, its text
// record and first four images, then copies of the current entries' packages in the record.
#include "screen_p.h"

namespace lifted::screen_p_test {
namespace {

// Elements of a package: kinds in order, each 0x20 bytes of its own number, from offset 0x80.
void Package(Ptr<void> at, std::initializer_list<i8> kinds, u32 size = 0x20) {
  const Ptr<MenuItemPackage> package = at.As<MenuItemPackage>();
  i32 i = 0;
  for (const i8 kind : kinds) {
    package->kinds[i] = kind;
    package->sizes[i] = size;
    package->offsets[i] = 0x80 + 0x20 * i;
    for (u32 b = 0; b < 0x20; ++b) at.As<u8>()[0x80 + 0x20 * i + b] = static_cast<u8>(0x40 + i);
    ++i;
  }
  package->kinds[i] = -1;
}

TEST_F(ItemDetails, ThePhasesLoadTheEntryPackageThenKeepTheCurrentEntrysImagesAndText) {
  Entries(kList, {2, 5});
  Package(DialogBufferEntryA.Load(), {1, 3, 1, 1, 1, 1});
  Package(LoadBuffer.Load(), {3, 1, 1});
  DiscLoader->finished_entry = 0;  // a load of someone else's is still running
  poll = false;
  Open(kList);
  Frames(2);
  EXPECT_TRUE(loads.empty());
  EXPECT_EQ(MenuScreenStep, 0);

  DiscLoader->finished_entry = 1;
  poll = true;
  Frame();
  const u32 buffer = DialogBufferEntryA.Load().address;
  EXPECT_THAT(loads, ElementsAre(Load{kFileBase + 300 + 2, buffer}));
  EXPECT_EQ(MenuScreenStep, 1);
  Frame();
  EXPECT_THAT(made, ElementsAre("stage3@" + std::to_string(buffer + 0xA0)));
  EXPECT_THAT(uploads,
              ElementsAre(Upload{buffer + 0x80, 0, 0, 0, 0}, Upload{buffer + 0xC0, 0, 0, 0, 0},
                          Upload{buffer + 0xE0, 0, 0, 0, 0}, Upload{buffer + 0x100, 0, 0, 0, 0}));
  EXPECT_EQ(MenuScreenStep, 2);
  Frame();
  EXPECT_EQ(loads.back(), (Load{kFileBase + 300 + 1, LoadBuffer.Load().address}));
  EXPECT_EQ(LoadIssued, 1);
  Frame();
  EXPECT_EQ(MenuScreenStep, 30);
  EXPECT_EQ(work->frame_count, 0u);
  EXPECT_EQ(work->image_slot_ptrs[0].Load(), (work->image_slots + 0).As<void>());
  EXPECT_EQ(work->image_slot_ptrs[1].Load(), (work->image_slots + 1).As<void>());
  for (i32 k = 2; k < 8; ++k) EXPECT_FALSE(work->image_slot_ptrs[k].Load()) << k;
  EXPECT_EQ((work->image_slots + 1).As<u8>()[0x1F].Load(), 0x42);
  EXPECT_EQ(work->text_slot_ptrs[0].Load(), (work->text_slots + 0).As<u8>());
  EXPECT_EQ((work->text_slots + 0).As<u8>()[0].Load(), 0x40);
  EXPECT_FALSE(work->text_slot_ptrs[1].Load());
  Frame();
  EXPECT_EQ(work->frame_count, 1u);
}

// List 10 brings list 11's current package as the second, and list 11 has none: file 3790.
TEST_F(ItemDetails, ListTenKeepsListElevensPackageAsTheSecond) {
  Entries(10, {0});
  CurrentClassFileRow.Load()[11] = -1;
  Package(LoadBuffer.Load(), {1, 1});
  Open(10);
  Frames(5);
  EXPECT_EQ(MenuScreenStep, 2);
  EXPECT_EQ(LoadSlot, 1);
  Package(LoadBuffer.Load(), {1});  // no text record: the slot is cleared
  PlantString((work->text_slots + 1).As<char>(), "OLD");
  Frames(2);
  EXPECT_EQ(loads.back().entry, 3790);
  EXPECT_EQ(MenuScreenStep, 30);
  EXPECT_TRUE(work->image_slot_ptrs[1].Load());
  EXPECT_EQ(work->image_slot_ptrs[4].Load(), (work->image_slots + 4).As<void>());
  EXPECT_FALSE(work->image_slot_ptrs[5].Load());
  EXPECT_EQ(work->text_slot_ptrs[1].Load(), (work->text_slots + 1).As<u8>());
  EXPECT_EQ((work->text_slots + 1).As<u8>()[0].Load(), 0);
}

// The game copied by the package's sizes into slots of fixed size.
TEST_F(ItemDetails, AnElementLargerThanItsSlotIsNotCopiedOverTheNextSlot) {
  Entries(kList, {0});
  Package(LoadBuffer.Load(), {1, 3}, 0x18001);
  PlantString((work->image_slots + 1).As<char>(), "KEEP");
  Open(kList);
  Frames(4);
  EXPECT_EQ(MenuScreenStep, 30);
  EXPECT_FALSE(work->image_slot_ptrs[0].Load());
  EXPECT_EQ((work->image_slots + 1).As<u8>()[0].Load(), 'K');
  EXPECT_EQ((work->text_slots + 1).As<u8>()[0].Load(), 0);
  EXPECT_EQ((work->text_slots + 0).As<u8>()[0].Load(), 0);
}

TEST_F(ItemDetails, TheEntryArgumentChoosesWhereTheEntryImagesGo) {
  for (i32 e = 0; e < 24; ++e) {
    MenuTextureBankTable->bank0_textures[e] = 0x100 + e;
    MenuTextureBankTable->bank0_palettes[e] = 0x200 + e;
    MenuTextureBankTable->bank1_textures[e] = 0x300 + e;
    MenuTextureBankTable->bank1_palettes[e] = 0x400 + e;
  }
  Package(DialogBufferEntryA.Load(), {1});
  const u32 image = DialogBufferEntryA.Load().address + 0x80;
  struct Case {
    i32 argument;
    i8 pad_mode, selector;
    Upload upload;
  };
  const Case cases[] = {
      {3, 0, 0, {image, 0, 0, 0, 0}},         {4, 0, 0, {image, 1, 0x10B, 0x20B, 1}},
      {8, 0, 0, {image, 1, 0x10F, 0x20F, 1}}, {9, 0, 0, {image, 1, 0, 0, 0}},
      {-1, 0, 0, {image, 1, 0, 0, 0}},        {3, 2, 3, {image, 0, 0x600, 0x40, 0}},
      {4, 1, 3, {image, 1, 0x30B, 0x40B, 1}}, {4, 2, 3, {image, 1, 0x30B, 0x40B, 1}},
  };
  for (const Case& c : cases) {
    uploads.clear();
    work->entry_argument = c.argument;
    MenuSecondPadMode = c.pad_mode;
    ExitSelector = c.selector;
    EXPECT_EQ(ScreenPPrepareEntryPackage(), -1);  // the search met the end of the elements
    EXPECT_THAT(uploads, ElementsAre(c.upload)) << c.argument << " " << i32{c.pad_mode};
  }
}

}  // namespace
}  // namespace lifted::screen_p_test
