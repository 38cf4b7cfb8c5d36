/*
 * Calls UpdateGaragePartsPanel frame by frame on a planted panel record, with file loads, texture
 * uploads and node walks replaced by stubs that record their arguments. A direction press starts a
 * slide out and a load request; once the load has been applied, the panel slides in from the
 * opposite side. In edit phase 2 the loaded pack becomes the pack in use, and its models,
 * placement and images are taken over. A change of category or the confirm button refreshes the
 * held images. The stages of an update run in a fixed order, so some results show one call after
 * their cause.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "lifted/menu/garage/records.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/prompt_screens/records.h"
#include "lifted/records/menu.h"
#include "lifted/system/files/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Bits of the input word. slide_direction does not follow their order: up is 0, down 1, right 2
// and left 3.
constexpr u64 kUp = 0x10, kRight = 0x20, kDown = 0x40, kLeft = 0x80;

// Starts with the panel at rest and fully visible, at screen step 15 where loads may be issued, so
// a test changes just the state it is about.
class PartsPanelUpdateTest : public GameTest {
 protected:
  PartsPanelUpdateTest() {
    GaragePartsPanelWorkPointer = work;
    // In order: x at rest, the left and right exits, then y at rest and its two exits. An exit is
    // 30 units away sideways and 20 vertically; at 6 and 4 units a frame, both take five frames.
    PlantFloats((&work->slide_positions).As<void>(), {172.0, 142.0, 202.0, 95.0, 75.0, 115.0});
    work->x = 172.0f;
    work->y = 95.0f;
    work->colour[3] = 128.0f;
    work->slide_state = 0xFF;
    work->slid_in = 1;
    work->upload_offset = 1536;
    work->upload_rows = 64;
    GaragePreviewFadeInStep = 32.0f;
    GaragePreviewFadeOutStep = 32.0f;
    GaragePreviewClosingStep = 50.0f;
    MenuScreenStep = 15;
    SharedScreenRecordPointer = menu;
    // Part numbers tell the table and slot they came from: 31 is table 0, slot 11, and 43 is table
    // 1, slot 3. The buffers are allocated at twice the size given in ClassBufferBytes, so a write
    // past 0x100 lands in memory the test can check.
    for (i32 k = 0; k < kPartSlots; ++k) {
      PartSlotTables[0][k] = 20 + k;
      PartSlotTables[1][k] = 40 + k;
      ClassBufferBytes[k] = 0x100;
      menu->class_buffers[k][0] = NewBytes(0x200).As<u8>();
      menu->class_buffers[k][1] = NewBytes(0x200).As<u8>();
    }
    StubPending();
  }

  // A pack of entries of the given kinds, entry e holding `bytes` bytes of the value e + 1.
  Ptr<u8> NewPack(const std::vector<u8>& kinds, u32 bytes = 16) {
    // Pack layout: kind bytes from 6, sizes from 0x14, offsets from 0x34 and data from 0x60. Kind
    // 0 is a model, 1 an image, 2 a category entry, and 0xFF leaves a place unused. Pass at most
    // eight kinds, because a ninth size would fall on the first offset. Filling entry e with e + 1
    // lets one byte of a copy name its source.
    const Ptr<u8> pack = NewBytes(0x60 + 10 * bytes).As<u8>();
    for (u32 i = 0; i < 10; ++i) pack[6 + i] = i < kinds.size() ? kinds[i] : u8{0xFF};
    for (u32 e = 0; e < kinds.size(); ++e) {
      pack.As<u32>(0x14)[e] = bytes;
      pack.As<u32>(0x34)[e] = 0x60 + e * bytes;
      for (u32 b = 0; b < bytes; ++b) pack[0x60 + e * bytes + b] = static_cast<u8>(e + 1);
    }
    return pack;
  }
  // Holds just for packs built with the default 16-byte entries.
  static u32 Entry(Ptr<u8> pack, u32 e) { return pack.address + 0x60 + e * 16; }

  // These default initialisers run before the constructor body, so the stubs and both records
  // exist by the time it plants values in them.
  const Calls<>& loads = Stub(LoadGaragePreviewFile);
  const Calls<>& applied = Stub(ApplyLoadedPartRecord);
  const Calls<>& unpacked = Stub(UnpackGaragePreviewFile);
  const Calls<Ptr<void>, u32, u32, i32, i32>& uploads = Stub(UploadMenuTexture);
  const Calls<Ptr<void>, u32, u32, i32, i32>& bank_uploads = Stub(UploadMenuTextureB);
  const Calls<Ptr<void>, Ptr<void>, Ptr<void>, Ptr<void>, i32, i32>& node_walks =
      Stub(BuildPreviewNodeMatrices);
  Ptr<GaragePartsPanelWork> work = New<GaragePartsPanelWork>();
  Ptr<SharedScreenRecord> menu = New<SharedScreenRecord>();
};

TEST_F(PartsPanelUpdateTest, BeforeTheFirstFileIsUnpackedOnlyTheShownPartIsTracked) {
  MenuScreenStep = 5;
  GarageRefreshedSlot = 3;
  MenuInputBlock[0]->all = kLeft;
  work->colour[3] = 0.0f;
  work->slide_state = 1;
  UpdateGaragePartsPanel(11);
  EXPECT_EQ(work->committed_part, 43);
  EXPECT_THAT(unpacked, IsEmpty()) << "the load has not finished";
  EXPECT_EQ(HostFloat(work->colour[3]), 0.0f);
  EXPECT_EQ(work->load_requested, 0);
  EXPECT_THAT(node_walks, IsEmpty());

  // A non-zero finished_entry ends the wait. The same call unpacks the file, moves the step to 10
  // and goes on to run the panel, which is why the held left press is taken at once.
  DiscLoader->finished_entry = 1;
  GarageLeaveCommitted = 1;  // the shown part stays as it is
  // Were the slot read again, committed_part would become 7 instead of staying 43.
  PartSlotTables[1][3] = 7;
  UpdateGaragePartsPanel(11);
  EXPECT_EQ(MenuScreenStep, 10);
  EXPECT_EQ(unpacked.size(), 1u);
  EXPECT_EQ(work->committed_part, 43);
  EXPECT_EQ(work->slide_direction, 3) << "from step 10 on the panel runs";
}

TEST_F(PartsPanelUpdateTest, APressSlidesOutLoadsTheNextFileAndSlidesInFromTheOtherSide) {
  GaragePreviewLoadStatus = 1;
  MenuInputBlock[0]->all = kLeft;
  UpdateGaragePartsPanel(11);
  MenuInputBlock[0]->all = 0;
  EXPECT_EQ(work->slide_state, 0);
  EXPECT_EQ(work->slide_direction, 3);
  // The request is raised and passed to the loader within one call, so the flag is already down
  // again while one load is recorded.
  EXPECT_EQ(work->load_requested, 0);
  EXPECT_EQ(loads.size(), 1u);

  // The load runs: x 178 to 202 in five frames, alpha 96 to 0 in four; then it waits off screen.
  GaragePreviewLoadStatus = 3;
  DiscLoader->finished_entry = 0;
  // The sixth call is one more than the slide needs: x and alpha must stay at their end values,
  // and slide_state must stay 0 until the load is applied.
  for (i32 frame = 0; frame < 6; ++frame) UpdateGaragePartsPanel(11);
  EXPECT_EQ(HostFloat(work->x), 202.0f);
  EXPECT_EQ(HostFloat(work->colour[3]), 0.0f);
  EXPECT_EQ(work->slide_state, 0);
  EXPECT_THAT(applied, IsEmpty());

  DiscLoader->finished_entry = 9;
  UpdateGaragePartsPanel(11);  // the load is taken in after the slide step of the frame
  EXPECT_EQ(applied.size(), 1u);
  EXPECT_EQ(GaragePreviewLoadStatus, 1);
  EXPECT_EQ(work->slide_state, 0);
  // The slide step now finds status 1 and turns the slide round. A left press leaves by the right
  // exit at 202, so the new part enters from 142.
  UpdateGaragePartsPanel(11);
  EXPECT_EQ(work->slide_state, 1);
  EXPECT_EQ(GarageEditPhase, 1);
  EXPECT_EQ(HostFloat(work->x), 142.0f) << "in from the left exit";

  // 148 ... 172 and 32 ... 128: at rest after five frames, and the input level is set again.
  MenuInputPhase = 0;
  GarageEditPhase = 0;
  // After four frames alpha is already 4 * 32 = 128, but x is 142 + 4 * 6 = 166. The slide ends
  // when both have arrived, so it takes a fifth frame.
  for (i32 frame = 0; frame < 4; ++frame) UpdateGaragePartsPanel(11);
  EXPECT_EQ(work->slide_state, 1);
  UpdateGaragePartsPanel(11);
  EXPECT_EQ(work->slide_state, 0xFF);
  EXPECT_EQ(HostFloat(work->x), 172.0f);
  EXPECT_EQ(HostFloat(work->colour[3]), 128.0f);
  EXPECT_EQ(MenuInputPhase, 2);
}

TEST_F(PartsPanelUpdateTest, TheFirstSlideInOpensThePanelWithoutTouchingTheInputLevel) {
  work->slide_state = 1;
  work->slid_in = 0;
  work->slide_direction = 2;
  work->x = 142.0f;  // as created: x already passes the rest on the first step
  work->colour[3] = 0.0f;
  // 7 is a marker. A later slide in sets the input phase to 2 when it ends; the first one, with
  // slid_in still 0, sets slid_in instead. Here alpha decides the length: 128 / 32 is four frames.
  MenuInputPhase = 7;
  for (i32 frame = 0; frame < 4; ++frame) UpdateGaragePartsPanel(11);
  EXPECT_EQ(work->slide_state, 0xFF);
  EXPECT_EQ(work->slid_in, 1);
  EXPECT_EQ(MenuInputPhase, 7);
}

TEST_F(PartsPanelUpdateTest, DirectionsAreTakenInOrderAndOnlyAloneAndWithoutADialog) {
  // Up wins over left and down over right when both are held. Any of the three other bits tried
  // here, or an open dialog, blocks the press altogether.
  struct Case {
    u64 input;
    u8 dialog;
    i32 direction;  // -1: no press taken
  } const cases[] = {{kUp, 0, 0},
                     {kDown, 0, 1},
                     {kRight, 0, 2},
                     {kLeft, 0, 3},
                     {kUp | kLeft, 0, 0},
                     {kDown | kRight, 0, 1},
                     {kUp | 0x2000, 0, -1},
                     {kRight | 0x10000000, 0, -1},
                     {kLeft | 0x20000000, 0, -1},
                     {kDown, 1, -1}};
  MenuScreenStep = 12;  // the request waits
  for (const Case& c : cases) {
    // The case before may have left the panel sliding, so it is put back at rest. 9 is no
    // direction, so finding it afterwards shows that no press was taken.
    work->slide_state = 0xFF;
    work->slide_direction = 9;
    work->load_requested = 0;
    MenuInputBlock[0]->all = c.input;
    MenuDialogOpen = c.dialog;
    UpdateGaragePartsPanel(11);
    EXPECT_EQ(work->slide_state, c.direction < 0 ? 0xFF : 0) << std::hex << c.input;
    EXPECT_EQ(work->slide_direction, c.direction < 0 ? 9 : c.direction) << std::hex << c.input;
    EXPECT_EQ(work->load_requested, c.direction < 0 ? 0 : 1) << std::hex << c.input;
  }
  EXPECT_THAT(loads, IsEmpty());
}

TEST_F(PartsPanelUpdateTest, ABusyLoaderIsAskedAgainEveryFrameAndADialogFreezesTheSlide) {
  GaragePreviewLoadStatus = 2;
  work->slide_state = 0;
  work->slide_direction = 1;
  work->frames = 4;
  // The dialog holds back the slide, the fade and the frame counter, but not the load request: two
  // calls still give two loads. Once it closes, one call moves y from 95 to 91, alpha from 128 to
  // 96 and the counter from 4 to 5.
  MenuDialogOpen = 1;
  UpdateGaragePartsPanel(11);
  UpdateGaragePartsPanel(11);
  EXPECT_EQ(loads.size(), 2u);
  EXPECT_EQ(HostFloat(work->y), 95.0f);
  EXPECT_EQ(HostFloat(work->colour[3]), 128.0f);
  EXPECT_EQ(work->frames, 4);
  MenuDialogOpen = 0;
  UpdateGaragePartsPanel(11);
  EXPECT_EQ(HostFloat(work->y), 91.0f);
  EXPECT_EQ(HostFloat(work->colour[3]), 96.0f);
  EXPECT_EQ(work->frames, 5);
}

TEST_F(PartsPanelUpdateTest, TheIntakeTakesThePackOverWithItsPlacementModelsAndImages) {
  // Entries: two models, four category entries, two images.
  const Ptr<u8> pack = NewPack({0, 0, 2, 2, 2, 2, 1, 1});
  GaragePreviewFiles->last_load = pack;
  // Phase 2 makes the update take the loaded pack over. Placement is read from NextCaptionTable at
  // the cursor's slot, not from the panel's own record.
  GarageEditPhase = 2;
  GarageCursorSlot = 9;
  work->category = 9;
  work->slide_direction = 2;
  const Ptr<u8> record = NewBytes(0x80).As<u8>();
  record.As<F32>(0x78)[0] = 40.0f;
  record.As<i16>(0x7C)[0] = -12;
  record.As<i16>(0x7E)[0] = 30;
  NextCaptionTable[9] = record.As<CaptionTextBlock>();
  // A value other than 0 or 1, to show that the intake writes the flag itself.
  menu->class_buffers_filled[9][0] = 7;
  GaragePartIndex = 66;
  UpdateGaragePartsPanel(11);

  EXPECT_EQ(GaragePreviewFiles->pack.Load(), pack);
  EXPECT_EQ(work->model.Load().address, Entry(pack, 0));
  EXPECT_EQ(work->category_model.Load().address, Entry(pack, 4)) << "category 9: the third";
  EXPECT_EQ(HostFloat(work->unkA08), 40.0f);
  EXPECT_EQ(HostFloat(work->translation_z), 40.0f);
  EXPECT_EQ(HostFloat(work->centre_x), -12.0f);
  EXPECT_EQ(HostFloat(work->centre_y), 30.0f);
  EXPECT_EQ(menu->class_buffers[9][0].Load()[0], 1);
  EXPECT_EQ(menu->class_buffers[9][0].Load()[15], 1);
  EXPECT_EQ(menu->class_buffers[9][1].Load()[0], 2);
  EXPECT_EQ(menu->class_buffers_filled[9][0], 1);
  EXPECT_EQ(menu->class_buffers_filled[9][1], 1);
  EXPECT_EQ(work->part_index, 66);
  // After a sideways slide both images go up from the pack, category 9's way.
  EXPECT_THAT(uploads, ElementsAre(FieldsAre(Ptr<void>(Entry(pack, 6)), 0u, 1u, 1536, 64),
                                   FieldsAre(Ptr<void>(Entry(pack, 7)), 0u, 1u, 1536, 64)));
  // The walk starts 16 bytes into the category entry, where its nodes begin, and uses the same
  // matrix block for both matrix arguments.
  EXPECT_THAT(node_walks,
              ElementsAre(FieldsAre(Ptr<void>(Entry(pack, 4)), Ptr<void>(Entry(pack, 4) + 16),
                                    Ptr<void>(work->node_matrices), Ptr<void>(work->node_matrices),
                                    0, -1)));
}

TEST_F(PartsPanelUpdateTest, TheCategoryEntryAndSecondModelFollowTheCategoryAndThePairFlag) {
  const Ptr<u8> pack = NewPack({0, 0, 2, 2, 2, 2});
  GaragePreviewFiles->last_load = pack;
  // Set once for the whole loop: each call below takes the pack in again while the phase is 2.
  GarageEditPhase = 2;
  work->slide_direction = 0;  // no image transfers
  struct Case {
    i32 category;
    u8 paired;
    u32 entry;   // 0: left as it was
    // Without the pair flag, categories 0 and 4 use the first category entry, 10 and 13 the second
    // and 9 the third, while 7 uses none. With it, 2 and 11 take the third entry and also the
    // fourth, as the second model.
    u32 second;  // likewise
  } const cases[] = {{0, 0, 2, 0}, {4, 0, 2, 0}, {10, 0, 3, 0}, {13, 0, 3, 0},
                     {9, 0, 4, 0}, {7, 0, 0, 0}, {2, 1, 4, 5},  {11, 1, 4, 5}};
  for (const Case& c : cases) {
    GarageCursorSlot = c.category;
    work->category = static_cast<u8>(c.category);
    GaragePairFlag = c.paired;
    // Both fields are cleared before each call, so a 0 afterwards means that the intake chose
    // nothing for that category.
    work->category_model = Ptr<u8>();
    work->unkA4C = 0;
    UpdateGaragePartsPanel(11);
    EXPECT_EQ(work->category_model.Load().address, c.entry ? Entry(pack, c.entry) : 0u)
        << c.category;
    EXPECT_EQ(work->unkA4C, c.second ? Entry(pack, c.second) : 0u) << c.category;
  }
  // The paired second model goes to category 10's buffer, or 11's for category 10.
  EXPECT_EQ(menu->class_buffers[10][0].Load()[0], 2);
  // The pair flag is still 1 from the last case. Category 10's own buffer belongs to the first
  // model here, so the second, whose bytes are 2, goes to category 11's.
  GarageCursorSlot = 10;
  work->category = 10;
  UpdateGaragePartsPanel(11);
  EXPECT_EQ(menu->class_buffers[11][0].Load()[0], 2);
  EXPECT_EQ(menu->class_buffers_filled[11][0], 1);

  // No part: the depth becomes 15.0 and nothing is copied or chosen.
  GarageCursorSlot = 3;
  work->category = 3;
  PartSlotTables[0][3] = -1;
  PartSlotTables[1][3] = -1;
  menu->class_buffers[3][0].Load()[0] = 0xEE;
  work->category_model = Ptr<u8>();
  UpdateGaragePartsPanel(11);
  EXPECT_EQ(HostFloat(work->unkA08), 15.0f);
  EXPECT_EQ(menu->class_buffers[3][0].Load()[0], 0xEE);
  EXPECT_EQ(work->category_model.Load().address, 0u);
}

TEST_F(PartsPanelUpdateTest, CopiesFromThePackStopAtTheBuffersTheyFill) {
  // A model of 0x180 bytes into a buffer of 0x100; no category entries at all.
  const Ptr<u8> pack = NewPack({0, 1}, 0x180);
  GaragePreviewFiles->last_load = pack;
  GarageEditPhase = 2;
  GarageCursorSlot = 1;
  work->category = 1;
  const Ptr<u8> buffer = menu->class_buffers[1][0];
  // The first byte past the 0x100 the class allows. A copy of the whole 0x180-byte entry would
  // overwrite it with 1.
  buffer[0x100] = 0xEE;
  const Ptr<u8> before = NewBytes(16).As<u8>();
  work->category_model = before;
  UpdateGaragePartsPanel(11);
  EXPECT_EQ(buffer[0xFF], 1);
  EXPECT_EQ(buffer[0x100], 0xEE) << "past the class's buffer";
  EXPECT_EQ(work->category_model.Load(), before) << "a pack without the entry keeps the last";

  // An image of more than 0x18000 bytes stops at its buffer's end.
  const Ptr<u8> big = NewPack({1}, 0x18010);
  GaragePreviewFiles->pack = big;
  // Phase 0 rules out another intake, so the pack set just above is the one the refresh unpacks.
  GarageEditPhase = 0;
  MenuInputBlock[0]->all = 0x20000000;  // confirm asks for the refresh
  // The image buffers lie one after another, 0x18000 bytes each, so the 0x10 extra bytes of this
  // entry would run into the next buffer.
  work->image_buffers[1][0] = 0xEE;
  UpdateGaragePartsPanel(11);
  EXPECT_EQ(work->images[0].Load(), work->image_buffers[0].As<u8>());
  EXPECT_EQ(work->image_buffers[0][0x17FFF], 1);
  EXPECT_EQ(work->image_buffers[1][0], 0xEE);
}

TEST_F(PartsPanelUpdateTest, APackWithoutTheEntriesSearchedForKeepsWhatThePanelHeld) {
  // No entry at all: every search fails, where the game read an offset before the table.
  const Ptr<u8> pack = NewPack({});
  // Offsets start at 0x34, so index -1 reads this word. A failed search used as an index would
  // give pack + 0x40 as an entry, and the model and buffers checked below would change.
  pack.As<u32>(0x30)[0] = 0x40;  // the word before the offsets
  GaragePreviewFiles->last_load = pack;
  GarageEditPhase = 2;
  GarageCursorSlot = 6;  // a bank category, with two models
  work->category = 11;   // and a refresh from category 11
  work->slide_direction = 2;
  const Ptr<u8> model = NewBytes(16).As<u8>();
  work->model = model;
  menu->class_buffers[6][0].Load()[0] = 0xEE;
  menu->class11_image_buffer = NewBytes(0x18000).As<u8>();
  UpdateGaragePartsPanel(11);
  EXPECT_EQ(work->model.Load(), model);
  EXPECT_EQ(menu->class_buffers[6][0].Load()[0], 0xEE);
  EXPECT_THAT(bank_uploads, IsEmpty());
  EXPECT_EQ(work->images[0].Load().address, 0u);

  GarageCursorSlot = 11;
  work->category = 2;
  GarageEditPhase = 0;
  MenuInputBlock[0]->all = 0x20000000;
  menu->class11_image_buffer.Load()[0] = 0xEE;
  UpdateGaragePartsPanel(11);
  // The copy pointer is set to category 11's buffer even when the pack has no image; just the
  // contents are left alone.
  EXPECT_EQ(menu->class11_image_copy.Load(), menu->class11_image_buffer.Load());
  EXPECT_EQ(menu->class11_image_buffer.Load()[0], 0xEE) << "no image to copy";
}

TEST_F(PartsPanelUpdateTest, TheRefreshSendsTheHeldImagesOfThePreviousCategoryThenUnpacksTheNew) {
  menu->class11_image_buffer = NewBytes(0x18000).As<u8>();
  const Ptr<u8> pack = NewPack({2, 1, 0, 1, 1});
  GaragePreviewFiles->pack = pack;
  GaragePreviewFiles->last_load = pack;
  GarageEditPhase = 2;  // the intake frame, which a vertical slide leaves without transfers
  GarageCursorSlot = 11;
  work->category = 2;  // the images held are category 2's
  const Ptr<u8> held[] = {NewBytes(16).As<u8>(), NewBytes(16).As<u8>()};
  // Places 1 and 2 stay null and are passed over, so two held images go up. The third transfer has
  // the shared menu record's own address as its source.
  work->images[0] = held[0];
  work->images[3] = held[1];
  UpdateGaragePartsPanel(11);

  const Ptr<void> block = menu.As<void>();
  EXPECT_THAT(uploads, ElementsAre(FieldsAre(Ptr<void>(held[0]), 0u, 0u, 1536, 64),
                                   FieldsAre(Ptr<void>(held[1]), 0u, 1u, 1536, 64),
                                   FieldsAre(block, 0u, 1u, 1536, 64)));
  for (i32 i = 0; i < 3; ++i) {
    EXPECT_EQ(work->images[i].Load(), work->image_buffers[i].As<u8>()) << i;
    // The images are entries 1, 3 and 4, filled with 2, 4 and 5: buffer 0 expects 2, and buffers 1
    // and 2 expect i + 3.
    EXPECT_EQ(work->image_buffers[i][0], static_cast<u8>(i == 0 ? 2 : i + 3)) << i;
  }
  // The pack has three images, so the fourth place, which held category 2's image, is cleared.
  EXPECT_EQ(work->images[3].Load().address, 0u);
  EXPECT_EQ(menu->class11_image_copy.Load(), menu->class11_image_buffer.Load());
  EXPECT_EQ(menu->class11_image_buffer.Load()[0], 2);
  EXPECT_EQ(work->category, 11);
  EXPECT_EQ(work->unkA6B, 11);
  EXPECT_EQ(work->unkA70, 31);

  // In the bank categories the first image of the pack in use goes up first, always by bank 0.
  MenuTextureBankSelect = 1;
  // Texture places are indexed by 7 + category. Bank 1 is selected, yet the transfer for category
  // 6 must carry the bank 0 values 0x111 and 0x222; the bank 1 entry must not appear.
  MenuTextureBankTable->bank0_textures[7 + 6] = 0x111;
  MenuTextureBankTable->bank0_palettes[7 + 6] = 0x222;
  MenuTextureBankTable->bank1_textures[7 + 11] = 0x333;
  GarageCursorSlot = 6;
  UpdateGaragePartsPanel(11);
  ASSERT_FALSE(bank_uploads.empty());
  EXPECT_THAT(bank_uploads[0], FieldsAre(Ptr<void>(Entry(pack, 1)), 0u, 1u, 0x111, 0x222));
  // Then category 11's three held images by the panel's own place, and the menu block's image.
  EXPECT_EQ(bank_uploads.size(), 1u);
  // Three transfers come from the first call. The second adds category 11's three held images and
  // the menu block's.
  EXPECT_EQ(uploads.size(), 3u + 4u);
}

TEST_F(PartsPanelUpdateTest, ConfirmHeldRefreshesWithoutSendingAnything) {
  GaragePreviewFiles->pack = NewPack({1});
  work->category = 1;
  GarageCursorSlot = 1;
  // This held image would be uploaded by a refresh after a category change. With confirm held it
  // is just replaced by the panel's own buffer.
  work->images[0] = NewBytes(16).As<u8>();
  MenuInputBlock[0]->all = 0x20000000;
  UpdateGaragePartsPanel(11);
  EXPECT_THAT(uploads, IsEmpty());
  EXPECT_EQ(work->images[0].Load(), work->image_buffers[0].As<u8>());

  // With the rule warning shown, the button does not refresh.
  GarageRuleWarningShown = 1;
  // Cleared so that a refresh would show: it would set the place to the first image buffer again.
  work->images[0] = Ptr<u8>();
  UpdateGaragePartsPanel(11);
  EXPECT_EQ(work->images[0].Load().address, 0u);
}

TEST_F(PartsPanelUpdateTest, TheMatricesAreRebuiltFromTheAnglesAndTheDepthEveryFrame) {
  work->unkA08 = 25.0f;
  GarageLeaveCommitted = 1;
  work->committed_part = 0xFF;  // no part: no node walk for the first model
  GaragePairFlag = 1;
  work->unkA4C = 0x1234560;
  // A leftover value in the matrix. It must be gone afterwards, since the angles are zero and the
  // result is the identity with the depth, 25, as z of the last row.
  work->node_matrices[0]->rows[2]->x = 9.0f;
  UpdateGaragePartsPanel(11);
  for (const Ptr<Matrix4> m :
       {Ptr<Matrix4>(work->node_matrices), Ptr<Matrix4>(work->second_node_matrices)}) {
    for (i32 r = 0; r < 4; ++r) {
      for (i32 c = 0; c < 4; ++c) {
        const float expected = r == c ? 1.0f : (r == 3 && c == 2 ? 25.0f : 0.0f);
        EXPECT_EQ(HostFloat(m->rows[r]->lanes[c]), expected) << r << " " << c;
      }
    }
  }
  EXPECT_THAT(node_walks, ElementsAre(FieldsAre(Ptr<void>(0x1234560), Ptr<void>(0x1234570),
                                                Ptr<void>(work->second_node_matrices),
                                                Ptr<void>(work->second_node_matrices), 0, -1)));
}

// The second model's block holds 5 matrices: a longer tree is not walked over what follows it.
TEST_F(PartsPanelUpdateTest, ASecondModelThatOutgrowsItsFiveMatricesIsNotWalked) {
  GarageLeaveCommitted = 1;
  work->committed_part = 0xFF;
  GaragePairFlag = 1;
  const Ptr<u8> model = NewBytes(0x10 + 0x40 * 6).As<u8>();
  work->unkA4C = model.address;
  // Node n lies at 0x10 + 0x40 * n, and its first_child is the next node's offset from the start
  // of the model; 0 ends the chain. Each node needs one matrix, so six nodes are refused and five
  // are walked.
  const auto chain = [&](i32 count) {
    for (i32 n = 0; n < count; ++n) {
      model.As<MenuModelNode>(0x10 + 0x40 * n)->first_child = n + 1 < count ? 0x50 + 0x40 * n : 0;
    }
  };
  chain(6);
  UpdateGaragePartsPanel(11);
  EXPECT_THAT(node_walks, IsEmpty());
  chain(5);
  UpdateGaragePartsPanel(11);
  EXPECT_EQ(node_walks.size(), 1u);
}

TEST_F(PartsPanelUpdateTest, TheSpinWrapsOncePerFrameAndIsCorrectedForAnEmptySlot) {
  GaragePreviewSpinStep = 0.5f;
  GaragePreviewSpinUpperBound = 3.0f;
  GaragePreviewSpinWrapDown = 6.0f;
  GaragePreviewSpinLowerBound = -3.0f;
  GaragePreviewSpinWrapUp = 6.0f;
  GaragePreviewEmptySpinLimit = 1.0f;
  GaragePreviewEmptySpinCorrection = 0.25f;
  struct Case {
    F32 before;
    i32 committed;
    u8 leave;
    F32 after;
  };
  // 2.75 + 0.5 passes 3 and wraps to -2.75; -4 + 0.5 is below -3 and wraps to 2.5. Committed index
  // 270 counts as an empty slot: 1.5 passes the limit of 1 and loses 0.25, unless the leave flag
  // is set. The last case shows the wrap acting on 3.25 before any correction. All values are
  // exact in binary, so they can be compared for equality.
  static constexpr Case cases[] = {
      {1.0f, 0, 0, 1.5f},    {2.75f, 0, 0, -2.75f}, {-4.0f, 0, 0, 2.5f},    {0.25f, 270, 0, 0.75f},
      {1.0f, 270, 0, 1.25f}, {1.0f, 270, 1, 1.5f},  {2.75f, 270, 0, -2.75f}};
  MenuDialogOpen = 1;  // it turns under a dialog too
  for (const Case& c : cases) {
    work->unk9D0[1] = c.before;
    GarageCommittedIndex = c.committed;
    GarageLeaveCommitted = c.leave;
    UpdateGaragePartsPanel(11);
    EXPECT_EQ(HostFloat(work->unk9D0[1]), HostFloat(c.after)) << HostFloat(c.before);
  }
}

TEST_F(PartsPanelUpdateTest, TheCounterStopsAt10000AndTheClosingScreenFadesThePreviewOut) {
  work->frames = 9999;
  UpdateGaragePartsPanel(11);
  UpdateGaragePartsPanel(11);
  EXPECT_EQ(work->frames, 10000);

  // One frame of the request is enough to set closing. The fade then goes on without it: 128, 78,
  // 28, and 0 where 28 - 50 would be negative.
  MenuLeaveRequest = 1;
  UpdateGaragePartsPanel(11);
  MenuLeaveRequest = 0;
  EXPECT_EQ(work->closing, 1);
  EXPECT_EQ(HostFloat(work->colour[3]), 78.0f);
  UpdateGaragePartsPanel(11);
  UpdateGaragePartsPanel(11);
  EXPECT_EQ(HostFloat(work->colour[3]), 0.0f) << "the flag stays, and the alpha stops at 0.0";
}

}  // namespace
}  // namespace lifted
