// The garage preview's update over a made-up part pack: the finished load, the loading state, the
// install of separate models and the hand-over of model packs, the state branch, and the
// turntable with its bookkeeping.
#include <tuple>
#include <vector>

#include "lifted/library/support/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/system/files/routines.h"
#include "preview_fixture.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// The pack's entries: model packs (kind 0) at 0, 2 and 5, separate models (kind 2) at 1, 3, 4.
constexpr u8 kKinds[] = {0, 2, 0, 2, 2, 0, 0xFF};
constexpr u32 kEntryBytes = 0x8000;

class PreviewUpdate : public PreviewFixture {
 protected:
  PreviewUpdate() {
    for (u32 e = 0; e < sizeof kKinds; ++e) pack[6 + e] = kKinds[e];
    for (i32 e = 0; e < 6; ++e) {
      pack.As<u32>(20)[e] = 0x100 + e;
      pack.As<u32>(52)[e] = 0x100 + kEntryBytes * e;
      FillBlock(pack + 0x100 + static_cast<i32>(kEntryBytes) * e, static_cast<u8>(0xE0 + e),
                kEntryBytes);
    }
    GaragePreviewFiles->pack = pack;
    for (i32 r = 0; r < 11; ++r) player->block_rows[r]->buffer = rows + 0x8000 * r;
    for (i32 k = 0; k < 14; ++k) {
      player->class_buffers[k][0] = Ptr<u8>(0x400000 + 0x1000 * k);
      player->class_buffers[k][1] = Ptr<u8>(0x480000 + 0x1000 * k);
      ClassBufferBytes[k] = 0x200 + k;
    }
    for (i32 s = 0; s < kPartSlots; ++s) PartSlotTables[0][s] = kEmptySlot;
    MenuPack3000 = Ptr<DataPack>(0x700000);
    Stub(GaragePreviewPoseParts, [this](Ptr<MenuModelNode> root, Ptr<Matrix4>) {
      EXPECT_EQ(preview->node_counter, 0u);
      roots.push_back(root.address);
    });
    Stub(GaragePreviewPoseSeparateParts);
    Stub(ComputeRecordClass, [](Ptr<i32> row) {
      EXPECT_EQ(row.address, 0x1CD2A98u);
      return 0x203;
    });
    Stub(PackEntryAddress, [](Ptr<DataPack> pack, i32 entry) {
      return Ptr<void>(pack.address + 0x100 * static_cast<u32>(entry));
    });
    Stub(MemoryCopy, [this](Ptr<void> to, Ptr<void> from, u32 bytes) {
      copies.emplace_back(to.address, from.address, bytes);
      return to;
    });
    preview->first_frame = 0;
    preview->frame_count = 5;
    preview->model_class = 3;
    GaragePreviewLoadStatus = 1;
  }

  // The first byte of each separate part's row: 0xE0 + the pack's entry it came from.
  std::vector<u8> Rows(i32 count = 6) const {
    std::vector<u8> firsts;
    for (i32 r = 0; r < count; ++r) firsts.push_back(rows[0x8000 * r]);
    return firsts;
  }
  u32 Entry(i32 e) const { return pack.address + 0x100 + kEntryBytes * static_cast<u32>(e); }
  void Update() { GaragePreviewUpdate(12); }

  const Ptr<u8> pack = New<u8>(0x100 + 6 * kEntryBytes);
  const Ptr<u8> rows = New<u8>(11 * 0x8000);
  std::vector<u32> roots;
  std::vector<std::tuple<u32, u32, u32>> copies;
};

TEST_F(PreviewUpdate, AFinishedLoadOfThePartsPackGivesTheRecordItsFirstModelPack) {
  MenuScreenStep = 1;
  GarageCursorSlot = 3;
  PartSlotTables[0][3] = 7;
  Update();  // the loader has finished nothing yet
  EXPECT_EQ(MenuScreenStep, 1);
  EXPECT_EQ(GaragePreviewFiles->last_load, Ptr<u8>());

  DiscLoader->finished_entry = 4;
  preview->second_model_pack = Ptr<u8>(0x1234);
  Update();
  EXPECT_EQ(MenuScreenStep, 5);
  EXPECT_EQ(GaragePreviewFiles->last_load, pack);
  EXPECT_THAT(copies, ElementsAre(std::tuple(Ptr<u8>(preview->model_pack_buffer).address, Entry(0),
                                             0x100u)));
  EXPECT_EQ(preview->model_pack, Ptr<u8>(preview->model_pack_buffer));
  EXPECT_EQ(preview->second_model_pack, Ptr<u8>());

  // An empty slot takes nothing and lets go of what the record held.
  MenuScreenStep = 1;
  PartSlotTables[0][3] = kEmptySlot;
  copies.clear();
  Update();
  EXPECT_THAT(copies, IsEmpty());
  EXPECT_EQ(preview->model_pack, Ptr<u8>());
}

// The game copies as much as the pack says; the record has room for 0x2A800 bytes.
TEST_F(PreviewUpdate, AModelPackLargerThanItsBufferIsCopiedOnlyToTheBuffersEnd) {
  MenuScreenStep = 1;
  DiscLoader->finished_entry = 1;
  PartSlotTables[0][0] = 2;
  pack.As<u32>(20)[0] = 0x40000;
  Update();
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(std::get<2>(copies[0]), 0x2A800u);
}

TEST_F(PreviewUpdate, TheLoadingStateRunsTenFramesOnceAskedForAndStartedAndEndsOnAHold) {
  GarageInfoPanelState = 1;
  for (i32 f = 0; f < 3; ++f) Update();
  EXPECT_EQ(preview->loading_state, 1);
  EXPECT_EQ(preview->opening_state, 2);  // the opening state takes the loading's start
  GarageInfoPanelState = 2;
  for (u32 f = 1; f <= 10; ++f) {
    Update();
    EXPECT_EQ(preview->loading_count, f);
  }
  EXPECT_EQ(preview->loading_state, 2);
  Update();
  EXPECT_EQ(preview->loading_state, 0);
  EXPECT_EQ(preview->loading_count, 0u);

  // Asked for again in the middle, it waits with its count; a hold ends it at once.
  GarageInfoPanelState = 1;
  Update();
  GarageInfoPanelState = 2;
  Update(), Update();
  GarageInfoPanelState = 1;
  Update();
  EXPECT_EQ(preview->loading_state, 1);
  EXPECT_EQ(preview->loading_count, 2u);
  GarageInfoPanelState = 2;
  MenuDialogOpen = 1;
  Update();
  EXPECT_EQ(preview->loading_state, 0);
  EXPECT_EQ(preview->loading_count, 0u);
}

TEST_F(PreviewUpdate, TheTurntableSlidesToItsLimitAndSpinsWithinItsBand) {
  PlantFloats(&PreviewSlideStep, {2.0});
  PlantFloats(&PreviewSlideLimit, {5.0});
  PlantFloats(&PreviewSpinStep, {0.5});
  PlantFloats(&PreviewSpinUpperLimit, {3.0});
  PlantFloats(&PreviewSpinUpperWrap, {6.0});
  PlantFloats(&PreviewSpinLowerLimit, {-3.0});
  PlantFloats(&PreviewSpinLowerWrap, {6.0});
  PlantFloats(player->preview_offset, {1, 0, 0});
  PlantFloats(player->preview_angles, {0, -2.0, 0});
  std::vector<float> x, y;
  for (i32 f = 0; f < 4; ++f) {
    Update();
    x.push_back(HostFloat(player->preview_offset->x));
    y.push_back(HostFloat(player->preview_angles->y));
  }
  EXPECT_EQ(x, (std::vector<float>{3, 5, 5, 5}));
  // -3.0 is on the band's edge and stays; -3.5 is brought back by one wrap.
  EXPECT_EQ(y, (std::vector<float>{-2.5, -3.0, 2.5, 2.0}));
  EXPECT_EQ(preview->first_frame, 0);
  EXPECT_EQ(roots, std::vector<u32>(4, machine.address + 16));
}

TEST_F(PreviewUpdate, TheFrameCountStopsAtItsLimitOrOnAHoldAndTheLeaveRequestAsksToClose) {
  PartSlotTables[1][4] = 8;
  preview->frame_count = 99999;
  Update(), Update();
  EXPECT_EQ(preview->frame_count, 100000u);
  EXPECT_EQ(preview->parts[4], 8);
  EXPECT_EQ(preview->model_class, 3);  // the class's low byte, as the player's record holds it
  EXPECT_EQ(player->row_class, 3);
  EXPECT_EQ(preview->close_request, 0);

  preview->frame_count = 7;
  MenuDialogOpen = 1;
  MenuLeaveRequest = 1;
  PartSlotTables[1][4] = 9;
  Update();
  EXPECT_EQ(preview->frame_count, 7u);
  EXPECT_EQ(preview->parts[4], 8);
  EXPECT_EQ(preview->close_request, 1);
  EXPECT_EQ(preview->opening_state, 1);
}

TEST_F(PreviewUpdate, TheMachinesModelIsFetchedAgainForANewClassOrBeforeTheFirstCount) {
  GarageEditPhase = 2;
  GarageCursorSlot = 0;
  preview->held_slot = 0;
  Update();  // class 3 is the one loaded
  EXPECT_EQ(player->unkA378, machine.address);
  preview->model_class = 4;
  Update();
  EXPECT_EQ(player->unkA378, 0x700300u);
  player->unkA378 = machine.address;
  preview->frame_count = 0;
  GarageEditPhase = 1;
  Update();
  EXPECT_EQ(player->unkA378, 0x700300u);
}

TEST_F(PreviewUpdate, ANewlyChosenSlotTakesTheHeldPacksToTheSlotBeforeAndLoadsItsOwn) {
  GarageEditPhase = 2;
  preview->held_slot = 3;
  preview->model_pack = Ptr<u8>(0x500000);
  preview->second_model_pack = Ptr<u8>(0x510000);
  player->class_buffers_filled[3][1] = 1;
  GarageCursorSlot = 6;
  PartSlotTables[0][6] = 2;
  GaragePartIndex = 33;
  Update();
  const u32 first = Ptr<u8>(preview->model_pack_buffer).address;
  const u32 second = Ptr<u8>(preview->second_model_pack_buffer).address;
  EXPECT_THAT(copies, ElementsAre(std::tuple(0x403000u, 0x500000u, 0x203u),
                                  std::tuple(0x483000u, 0x510000u, 0x203u),
                                  std::tuple(first, Entry(0), 0x100u),
                                  std::tuple(second, Entry(2), 0x102u)));
  EXPECT_EQ(player->class_buffers_filled[3][0], 1);
  EXPECT_EQ(player->class_buffers_filled[3][1], 1);
  EXPECT_EQ(preview->model_pack, Ptr<u8>(first));
  EXPECT_EQ(preview->second_model_pack, Ptr<u8>(second));
  EXPECT_EQ(preview->held_slot, 6);
  EXPECT_EQ(preview->list_cursor, 33);

  // In the first frame, or with the confirm button held, nothing goes to the player's record;
  // a slot outside 5 to 9 takes only a first pack.
  copies.clear();
  preview->first_frame = 1;
  GarageCursorSlot = 2;
  PartSlotTables[0][2] = 2;
  Update();
  EXPECT_THAT(copies, ElementsAre(std::tuple(first, Entry(0), 0x100u)));
  EXPECT_EQ(preview->second_model_pack, Ptr<u8>());
}

TEST_F(PreviewUpdate, ForSlot10ThePartnersModelIsStagedAndThePartsModelGoesToItsRow) {
  GarageEditPhase = 2;
  preview->held_slot = 4;
  GarageCursorSlot = 10;
  PartSlotTables[0][10] = 5;
  PartSlotTables[0][11] = 6;
  FillBlock(rows + 0x8000 * 3, 0x33, 0x8000);
  Update();
  // Entry 1 staged and in row 2; row 3's model kept in the second staging buffer.
  EXPECT_EQ(preview->staged_model, Ptr<u8>(preview->staging_buffer));
  EXPECT_EQ(preview->staging_buffer[0], 0xE1);
  EXPECT_EQ(preview->second_staged_model, Ptr<u8>(preview->second_staging_buffer));
  EXPECT_EQ(preview->second_staging_buffer[0x7FFF], 0x33);
  EXPECT_EQ(Rows(), (std::vector<u8>{0, 0, 0xE1, 0x33, 0, 0}));
  // Slot 11 fitted: its pack is this one's second.
  EXPECT_EQ(std::get<1>(copies.back()), 0x40B000u);
  EXPECT_EQ(player->class_buffers_filled[11][0], 1);

  // With a second model, it goes to the partner's row, and no partner's model is staged.
  GaragePairFlag = 1;
  preview->held_slot = 4;
  Update();
  EXPECT_EQ(Rows(), (std::vector<u8>{0, 0, 0xE1, 0xE3, 0, 0}));
  EXPECT_EQ(preview->second_staging_buffer[0], 0xE3);
}

TEST_F(PreviewUpdate, ModelsStagedForSlot9GoBackToItsRowsWhenAnotherSlotIsChosen) {
  GarageEditPhase = 2;
  preview->held_slot = 9;
  FillBlock(preview->staging_buffer, 0x91, 0x8000);
  FillBlock(preview->second_staging_buffer, 0x92, 0x8000);
  preview->staged_model = preview->staging_buffer;
  preview->second_staged_model = preview->second_staging_buffer;
  GarageCursorSlot = 1;
  PartSlotTables[0][1] = 4;
  Update();
  EXPECT_EQ(Rows(2), (std::vector<u8>{0x91, 0x92}));
  EXPECT_EQ(preview->staged_model, Ptr<u8>());
  EXPECT_EQ(preview->second_staged_model, Ptr<u8>());

  // With the confirm button held the slot's block goes straight to its row instead.
  preview->held_slot = 9;
  preview->staged_model = preview->staging_buffer;
  MenuInputBlock[0]->all = 0x20000000;
  Update();
  EXPECT_EQ(preview->staged_model, Ptr<u8>(preview->staging_buffer));
  EXPECT_EQ(rows[0x8000 * 8], 0xE1);  // slot 1's row is row 8
}

TEST_F(PreviewUpdate, WhenReadyTheChosenSeparateSlotsRowsAreRefreshedEveryFrame) {
  GarageEditPhase = 2;
  GarageCursorSlot = 9;
  preview->held_slot = 9;
  PartSlotTables[0][9] = 1;
  Update();
  EXPECT_EQ(Rows(2), (std::vector<u8>{0xE1, 0xE3}));
  EXPECT_THAT(copies, IsEmpty());

  // The pair step: a part taking slots 10 and 11 gives its second pack and model to slot 11.
  GarageCursorSlot = 10;
  preview->held_slot = 10;
  PartSlotTables[0][10] = 1;
  GaragePairFlagBefore = 1;
  preview->second_model_pack = Ptr<u8>(0x510000);
  FillBlock(preview->second_staging_buffer, 0x77, 0x8000);
  preview->second_staged_model = preview->second_staging_buffer;
  Update();
  EXPECT_THAT(copies, ElementsAre(std::tuple(0x40B000u, 0x510000u, 0x20Bu)));
  EXPECT_EQ(player->class_buffers_filled[11][0], 1);
  EXPECT_EQ(Rows(4), (std::vector<u8>{0xE1, 0xE3, 0xE1, 0x77}));

  // Not ready, or held: nothing is copied.
  FillBlock(rows, 0, 4 * 0x8000);
  copies.clear();
  GarageEditPhase = 1;
  Update();
  GarageEditPhase = 2;
  MenuDialogOpen = 1;
  Update();
  EXPECT_EQ(Rows(4), (std::vector<u8>{0, 0, 0, 0}));
  EXPECT_THAT(copies, IsEmpty());
}

}  // namespace
}  // namespace lifted
