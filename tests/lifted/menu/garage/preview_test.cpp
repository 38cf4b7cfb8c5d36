// The garage preview's creation over the model view's slot, and its close: the count of frames,
// the hand-over of what it holds, the commit of the machine and the return of the slot.
#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "lifted/library/support/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/part_rules/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "preview_fixture.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// The preview's own index in MenuSlotTables. Part slots are numbered separately: where a test
// below sets GarageCursorSlot to 12, that is a part slot and has nothing to do with this one.
constexpr i32 kModelSlot = 12;
// Made-up addresses that the tests only compare, to follow the model view's routines from the
// tables into the player's record and back.
const MenuSlotRoutine kUpdate(0x111110), kDraw(0x222220), kFinal(0x333330);

// Puts the model view's three routines in the slot that player->model_slot names, the state in
// which CreateGaragePreview finds them and to which GaragePreviewFinal must return.
class PreviewLife : public PreviewFixture {
 protected:
  PreviewLife() {
    player->model_slot = kModelSlot;
    MenuSlotTables->updates[kModelSlot] = kUpdate;
    MenuSlotTables->draws[kModelSlot] = kDraw;
    MenuSlotTables->finals[kModelSlot] = kFinal;
  }
};

TEST_F(PreviewLife, ThePreviewTakesOverTheModelViewsSlotAndDrawsAgainFromSlot260) {
  // An update routine in slot 260 does not make the slot taken: the preview needs only its draw
  // entry, and must leave this one as it is.
  MenuSlotTables->updates[260] = kUpdate;
  const auto& ramps = Stub(BuildPreviewColourRamps);
  const auto& palettes = Stub(BuildColorRampPalettes);
  PlantFloats(&GaragePreviewLighting, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
  PlantFloats(&GaragePreviewConstants,
              {21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36});
  // Filling the record with 0xEE first means that a zero found later was written by the creation
  // and was not there from the allocation. The second block runs past the record's last byte, to
  // catch a clear that goes too far.
  FillBlock(preview, 0xEE, 0x4520);
  FillBlock(preview.As<u8>(0x69520), 0xEE, 0x10);
  GarageCursorSlot = 0x1FE;  // the record keeps its lowest byte
  GaragePartIndex = 77;
  player->row_class = 0xC3;
  CreateGaragePreview();

  // The model view's routines are parked in the player's record, since the preview overwrites
  // their table entries and the close needs them to give the slot back.
  EXPECT_EQ(player->parked_update, kUpdate);
  EXPECT_EQ(player->parked_draw, kDraw);
  EXPECT_EQ(player->parked_final, kFinal);
  EXPECT_EQ(MenuSlotTables->updates[kModelSlot].Load().pc, 0x1E4A60u);
  EXPECT_EQ(MenuSlotTables->draws[kModelSlot].Load().pc, 0x1E6AE0u);
  EXPECT_EQ(MenuSlotTables->finals[kModelSlot].Load().pc, 0x1E7A90u);
  // The same draw routine is entered twice, so the preview is drawn in two passes each frame; slot
  // 260 gets no update or final of its own.
  EXPECT_EQ(MenuSlotTables->draws[260].Load().pc, 0x1E6AE0u);
  EXPECT_EQ(MenuSlotTables->updates[260], kUpdate);
  EXPECT_EQ(MenuSlotTables->finals[260].Load().pc, 0u);
  EXPECT_EQ(preview->slot, kModelSlot);
  EXPECT_EQ(preview->second_slot, 260);

  EXPECT_EQ(preview->unk4514, 0);
  EXPECT_EQ(preview->frame_count, 0u);
  EXPECT_EQ(preview->loading_count, 0u);
  EXPECT_EQ(preview->closing_count, 0u);
  EXPECT_EQ(preview->closing_bias, 0u);
  EXPECT_EQ(preview->first_frame, 1);
  for (const u32 at : {0x69521, 0x69522, 0x69523, 0x69524, 0x69525, 0x69527}) {
    EXPECT_EQ(preview.As<u8>(at)[0], 0) << std::hex << at;
  }
  EXPECT_EQ(preview.As<u8>(0x69528)[0], 0xEE);  // not the record's
  // The low byte of 0x1FE is 0xFE, which reads as -2 in a signed byte, while slot_at_creation
  // holds the whole value.
  EXPECT_EQ(preview->held_slot, -2);
  EXPECT_EQ(preview->slot_at_creation, 0x1FE);
  EXPECT_EQ(preview->list_cursor, 77);
  EXPECT_EQ(preview->node_counter, 0u);
  EXPECT_EQ(preview->staged_model, Ptr<u8>());
  EXPECT_EQ(preview->second_staged_model, Ptr<u8>());
  EXPECT_EQ(preview.As<u32>(0x4504)[0], 0xEEEEEEEEu);  // set by the update
  EXPECT_EQ(preview->model_class, 0xC3);
  EXPECT_EQ(HostFloats(preview->lighting_matrix, 16)[15], 16.0f);
  EXPECT_EQ(HostFloats(preview->constants, 16)[0], 21.0f);
  EXPECT_EQ(HostFloats(preview->plain_part_colour), (std::vector<float>{128, 128, 128, 30}));
  EXPECT_EQ(HostFloats(preview->highlight_colour), (std::vector<float>{255, 128, 0, 64}));
  EXPECT_EQ(HostFloats(preview->body_colour), (std::vector<float>{76, 181, 232, 64}));
  EXPECT_EQ(HostFloats(preview->chosen_mesh_colour), (std::vector<float>{255, 0, 0, 128}));
  EXPECT_EQ(HostFloats(preview->plain_colour), (std::vector<float>{128, 128, 128, 128}));
  EXPECT_EQ(preview->slot2_alpha, 68u);
  EXPECT_THAT(ramps, ElementsAre(std::tuple(preview.As<u8>())));
  EXPECT_THAT(palettes, ElementsAre(std::tuple(Ptr<u8>(preview.As<u8>(0x1400)),
                                               Ptr<i32>(player.As<i32>(0x8FF0)))));
}

// The game would store the draw routine at index -1 of the draw table, the last update entry.
TEST_F(PreviewLife, WithSlot260TakenThePreviewDrawsFromItsOwnSlotAlone) {
  StubPending();
  // It is the draw entry that makes slot 260 taken. The preview then records -1 as its second
  // slot, a value that must not be used as an index.
  MenuSlotTables->draws[260] = kDraw;
  MenuSlotTables->updates[511] = kUpdate;
  CreateGaragePreview();
  EXPECT_EQ(preview->second_slot, -1);
  EXPECT_EQ(MenuSlotTables->updates[511], kUpdate);
  EXPECT_EQ(MenuSlotTables->draws[260], kDraw);
}

// A preview one frame short of closing, holding two packs and two staged models, so that a single
// call of GaragePreviewFinal does the whole commit. Addresses, sizes and fill bytes are all
// different, so each copy tells where it came from and which slot it was meant for.
class PreviewClose : public PreviewLife {
 protected:
  PreviewClose() {
    player->parked_update = kUpdate;
    player->parked_draw = kDraw;
    player->parked_final = kFinal;
    preview->second_slot = 260;
    MenuSlotTables->draws[260] = MenuSlotRoutine(0x1E6AE0);
    preview->close_request = 1;
    // The close happens on the twentieth counted frame, so the next call is the one that commits.
    preview->closing_count = 19;
    Stub(CopyKindRecord);
    Stub(UploadGaragePreviewImages);
    StubPending();
    // Only the low byte of the class counts: 0x105 becomes class 5, and the machine is then entry
    // 5 of the pack, at 0x700000 + 5 * 0x100 = 0x700500.
    Stub(ComputeRecordClass, [](Ptr<i32>) { return 0x105; });
    Stub(PackEntryAddress, [](Ptr<DataPack> pack, i32 entry) {
      return Ptr<void>(pack.address + 0x100 * static_cast<u32>(entry));
    });
    // Pack copies are only written down, so the made-up buffer addresses need no memory behind
    // them. The staged models really are copied, and are checked by their bytes in the rows.
    Stub(MemoryCopy, [this](Ptr<void> to, Ptr<void> from, u32 bytes) {
      copies.emplace_back(to.address, from.address, bytes);
      return to;
    });
    MenuPack3000 = Ptr<DataPack>(0x700000);
    for (i32 k = 0; k < 14; ++k) {
      player->class_buffers[k][0] = Ptr<u8>(0x400000 + 0x1000 * k);
      player->class_buffers[k][1] = Ptr<u8>(0x480000 + 0x1000 * k);
      // The size names the slot: a copy of 0x10B bytes was measured for slot 11, whichever slot
      // the cursor is on.
      ClassBufferBytes[k] = 0x100 + k;
    }
    preview->model_pack = Ptr<u8>(0x500000);
    preview->second_model_pack = Ptr<u8>(0x510000);
    for (i32 r = 0; r < 6; ++r) player->block_rows[r]->buffer = rows + 0x8000 * r;
    // 0x11 marks the first staged model and 0x22 the second, which is how Rows() tells them apart.
    FillBlock(preview->staging_buffer, 0x11, GaragePreviewRecord::kModelBytes);
    FillBlock(preview->second_staging_buffer, 0x22, GaragePreviewRecord::kModelBytes);
    preview->staged_model = preview->staging_buffer;
    preview->second_staged_model = preview->second_staging_buffer;
  }

  // The first byte of each separate part's row.
  std::vector<u8> Rows() const {
    std::vector<u8> firsts;
    // Offset 0x7FFF is the last of a row's 0x8000 bytes, so a model counts as arrived only if it
    // was copied to its end.
    for (i32 r = 0; r < 6; ++r) firsts.push_back(rows[0x8000 * r + 0x7FFF]);
    return firsts;
  }

  const Ptr<u8> rows = New<u8>(6 * 0x8000);
  std::vector<std::tuple<u32, u32, u32>> copies;
};

TEST_F(PreviewClose, ItWaitsForTheCloseRequestAndThenTwentyFrames) {
  // Without a request the count does not move, so frames that pass before the request do not
  // shorten the wait.
  preview->close_request = 0;
  preview->closing_count = 0;
  GaragePreviewFinal(kModelSlot);
  EXPECT_EQ(preview->closing_count, 0u);
  preview->close_request = 1;
  for (u32 n = 1; n <= 19; ++n) {
    GaragePreviewFinal(kModelSlot);
    EXPECT_EQ(preview->closing_count, n);
  }
  // During the first nineteen frames nothing is handed over: not one stubbed routine has been
  // called.
  EXPECT_THAT(StubCallNames(), IsEmpty());
  GaragePreviewFinal(kModelSlot);
  EXPECT_EQ(GaragePreviewPointer.Load(), Ptr<GaragePreviewRecord>());
}

TEST_F(PreviewClose, TheCommitRecordsTheMachineAndGivesTheSlotBack) {
  const auto& records = Stub(CopyKindRecord);
  GarageCursorSlot = 3;
  player->class_file_row = 2;
  // Each slot gets its own value, so a shifted or partly copied row would show. Only the row
  // chosen by class_file_row, 2, may receive them; row 1 must stay zero.
  for (i32 i = 0; i < kPartSlots; ++i) PartSlotTables[0][i] = 40 + i;
  PlantFloats(&PreviewClosingFloatA, {1.5});
  PlantFloats(&PreviewClosingFloatB, {2.5});
  // Starts nonzero so that its clearing by the close can be seen.
  player->glide_rising = 9;
  GaragePreviewFinal(kModelSlot);

  EXPECT_EQ(GaragePanelCloseRequest, 1);
  const std::vector<std::string> names = StubCallNames();
  EXPECT_EQ(std::count(names.begin(), names.end(), "UploadGaragePreviewImages"), 1);
  EXPECT_EQ(player->row_class, 0x05);
  EXPECT_EQ(player->unkA378, 0x700500u);
  for (i32 i = 0; i < kPartSlots; ++i) {
    EXPECT_EQ(player->class_file_rows[2][i], 40 + i);
    EXPECT_EQ(player->class_file_rows[1][i], 0);
  }
  // 28 calls are two for each of 14 kinds. The first and last pin the order, from kind 0 to kind
  // 13, and the first two sources lie 0x40 apart.
  ASSERT_EQ(records.size(), 28u);
  EXPECT_EQ(std::get<0>(records[0]), 0);
  EXPECT_EQ(std::get<2>(records[0]).address, 0x45ED20u);
  EXPECT_EQ(std::get<2>(records[1]).address, 0x45ED60u);
  EXPECT_EQ(std::get<0>(records[27]), 13);
  EXPECT_EQ(std::get<1>(records[27]).address, player.address + 0xA46C);
  EXPECT_EQ(std::get<3>(records[27]), 1);
  EXPECT_EQ(MenuSlotTables->updates[kModelSlot], kUpdate);
  EXPECT_EQ(MenuSlotTables->draws[kModelSlot], kDraw);
  EXPECT_EQ(MenuSlotTables->finals[kModelSlot], kFinal);
  EXPECT_EQ(MenuSlotTables->draws[260].Load().pc, 0u);
  EXPECT_EQ(HostFloat(player->glide_target), 1.5f);
  EXPECT_EQ(HostFloat(player->glide_step), 2.5f);
  EXPECT_EQ(player->glide_rising, 0);
  // The close lets go of the record, so a test that closes a second time has to set
  // GaragePreviewPointer again first.
  EXPECT_EQ(GaragePreviewPointer.Load(), Ptr<GaragePreviewRecord>());
}

TEST_F(PreviewClose, TheChosenSlotsPacksAndModelsGoWhereItsFlagsSay) {
  // The cursor's slot decides the targets. Its packs go to its own class buffers; its models go to
  // rows 0 and 1 for slot 9 and row 4 for slot 12, while slot 4 has no row and gets packs only. A
  // second flag without the first counts for nothing.
  struct Case {
    i32 slot;
    u8 first, second;  // the slot's present flags
    std::vector<std::tuple<u32, u32, u32>> copies;
    std::vector<u8> rows;
  } const cases[] = {
      // Nothing there: nothing goes, and the record lets go of what it held.
      {9, 0, 1, {}, {0, 0, 0, 0, 0, 0}},
      {9,
       1,
       1,
       {{0x409000, 0x500000, 0x109}, {0x489000, 0x510000, 0x109}},
       {0x11, 0x22, 0, 0, 0, 0}},
      {12, 1, 0, {{0x40C000, 0x500000, 0x10C}}, {0, 0, 0, 0, 0x11, 0}},
      {4, 1, 1, {{0x404000, 0x500000, 0x104}, {0x484000, 0x510000, 0x104}}, {0, 0, 0, 0, 0, 0}},
  };
  // A close uses up its state, so each case sets the pointer, count, flags, packs and models
  // afresh; otherwise pointers cleared by the first case would leave the later ones nothing to
  // copy.
  for (const Case& c : cases) {
    FillBlock(rows, 0, 6 * 0x8000);
    copies.clear();
    GaragePreviewPointer = preview;
    preview->closing_count = 19;
    GarageCursorSlot = c.slot;
    for (i32 k = 0; k < 14; ++k)
      player->class_buffers_filled[k][0] = 0, player->class_buffers_filled[k][1] = 0;
    player->class_buffers_filled[c.slot][0] = c.first;
    player->class_buffers_filled[c.slot][1] = c.second;
    preview->model_pack = Ptr<u8>(0x500000);
    preview->second_model_pack = Ptr<u8>(0x510000);
    preview->staged_model = preview->staging_buffer;
    preview->second_staged_model = preview->second_staging_buffer;
    GaragePreviewFinal(kModelSlot);
    EXPECT_EQ(copies, c.copies) << c.slot;
    EXPECT_EQ(Rows(), c.rows) << c.slot;
    if (c.first == 0) {
      EXPECT_EQ(preview->model_pack, Ptr<u8>());
      EXPECT_EQ(preview->staged_model, Ptr<u8>());
    }
    if (c.first != 0 && c.second == 0) EXPECT_EQ(preview->second_model_pack, Ptr<u8>());
  }
}

TEST_F(PreviewClose, APartTakingSlots10And11GivesItsSecondPackAndModelToThePartner) {
  GarageCursorSlot = 10;
  // With the link byte set, the second pack goes to the partner's first buffer, 0x40B000 with slot
  // 11's size. Slot 10's own second buffer, 0x48A000, is passed over although its flag is set
  // below.
  Ptr<u8>(UpperPartRecord(10))[kLinkByte] = 1;
  player->class_buffers_filled[10][0] = 1;
  player->class_buffers_filled[11][0] = 1;
  player->class_buffers_filled[10][1] = 1;
  GaragePreviewFinal(kModelSlot);
  EXPECT_THAT(copies, ElementsAre(std::tuple(0x40A000u, 0x500000u, 0x10Au),
                                  std::tuple(0x40B000u, 0x510000u, 0x10Bu)));
  EXPECT_EQ(Rows(), (std::vector<u8>{0, 0, 0x11, 0x22, 0, 0}));

  // Slot 11 the other way round; a partner without its model gets no pack, and a row without a
  // buffer no model.
  GaragePreviewPointer = preview;
  // The packs and models are not set again, because a close that hands them over leaves their
  // pointers in the record. Slot 11's first flag also still stands from above.
  preview->closing_count = 19;
  copies.clear();
  FillBlock(rows, 0, 6 * 0x8000);
  GarageCursorSlot = 11;
  Ptr<u8>(UpperPartRecord(11))[kLinkByte] = 1;
  player->class_buffers_filled[10][0] = 0;
  player->block_rows[3]->buffer = nullptr;
  GaragePreviewFinal(kModelSlot);
  EXPECT_THAT(copies, ElementsAre(std::tuple(0x40B000u, 0x500000u, 0x10Bu)));
  // The second model reaches row 2 although slot 10 took no pack: packs depend on the present
  // flags, models on the row's buffer.
  EXPECT_EQ(Rows(), (std::vector<u8>{0, 0, 0x22, 0, 0, 0}));
}

// The game copies a staged model into its row without looking at the row's buffer word; with no
// buffer there it would write 32 KB from address 0.
TEST_F(PreviewClose, ARowWithoutABufferTakesNoModel) {
  GarageCursorSlot = 12;
  player->class_buffers_filled[12][0] = 1;
  player->block_rows[4]->buffer = nullptr;
  // 0x100 and 0x7F00 both lie inside the 0x8000 bytes from address 0, one near each end, so a
  // model copied there would change them.
  Ptr<u8>(0x100)[0] = 0x5A;
  GaragePreviewFinal(kModelSlot);
  EXPECT_EQ(Ptr<u8>(0x100)[0], 0x5A);
  EXPECT_EQ(Ptr<u8>(0x7F00)[0], 0);
}

// Without a second slot the game would clear index -1 of the draw table, the last update entry.
TEST_F(PreviewClose, WithoutASecondSlotNoOtherEntryIsCleared) {
  preview->second_slot = -1;
  MenuSlotTables->updates[511] = kUpdate;
  GaragePreviewFinal(kModelSlot);
  EXPECT_EQ(MenuSlotTables->updates[511], kUpdate);
  // The missing second slot does not hold up the rest: the model view still gets its own slot
  // back.
  EXPECT_EQ(MenuSlotTables->draws[kModelSlot], kDraw);
}

}  // namespace
}  // namespace lifted
