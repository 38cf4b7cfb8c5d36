// The garage's 3D preview takes over the slot of the menus' model view while the garage runs,
// and when it closes gives the slot back and commits the machine to the player's record.
#include "lifted/library/support/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/garage/preview_steps.h"
#include "lifted/menu/garage/records.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/part_rules/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/routines.h"

namespace lifted {
namespace {

using garage::PackBytes;
using garage::PackWord;
using garage::PairByte;
using garage::Player;
using garage::Present;
using garage::Preview;
using garage::Row;

using garage::PreviewBlockCopy;

constexpr i32 kSecondSlot = 260;
constexpr u64 kSlot2Alpha = 68;
constexpr u32 kClosingFrames = 20;

// Slot 10 or 11 with its part taking both: the second pack becomes the partner's first, and the
// two separate models go to the slot's row and the partner's, each where a buffer is named.
void CommitPair(i32 slot, i32 partner) {
  if (*Present(partner, 0) != 0 && Preview()->second_model_pack) {
    MemoryCopy(*PackWord(partner, 0), Preview()->second_model_pack, PackBytes(partner));
    *Present(partner, 0) = 1;
  }
  if (Row(slot - 8) && Preview()->staged_model)
    PreviewBlockCopy(Preview()->staged_model, Row(slot - 8));
  if (Row(partner - 8) && Preview()->second_staged_model) {
    PreviewBlockCopy(Preview()->second_staged_model, Row(partner - 8));
  }
}

// The game copies into a separate part's row without looking at its buffer word; a row with no
// buffer (0) would take 32 KB over the start of memory, so such a row is left alone, as the
// pair's rows are.
void CommitSeparateModel(Ptr<u8> from, i32 row) {
  if (from && Row(row)) PreviewBlockCopy(from, Row(row));
}

void CommitHandOver() {
  const i32 s = GarageCursorSlot;
  if (*Present(s, 0) == 0) {
    Preview()->second_staged_model = nullptr;
    Preview()->model_pack = nullptr;
    Preview()->second_model_pack = nullptr;
    Preview()->staged_model = nullptr;
    return;
  }
  if (Preview()->model_pack) {
    MemoryCopy(*PackWord(s, 0), Preview()->model_pack, PackBytes(s));
    *Present(s, 0) = 1;
  }
  if (s == 10 && PairByte(10) == 1) return CommitPair(10, 11);
  if (s == 11 && PairByte(11) == 1) return CommitPair(11, 10);
  const i32 again = GarageCursorSlot;
  if (*Present(again, 1) != 0) {
    if (Preview()->second_model_pack) {
      MemoryCopy(*PackWord(again, 1), Preview()->second_model_pack, PackBytes(again));
      *Present(again, 1) = 1;
    }
  } else if (Preview()->second_model_pack) {
    Preview()->second_model_pack = nullptr;
  }
  const i32 slot = GarageCursorSlot;
  if (slot == 9) {
    CommitSeparateModel(Preview()->staged_model, 0);
    CommitSeparateModel(Preview()->second_staged_model, 1);
  } else if (slot >= 10 && slot <= 13) {
    CommitSeparateModel(Preview()->staged_model, slot - 8);
  }
}

}  // namespace

void CreateGaragePreview::Body() {
  const i32 second = FindFreeMenuSlot(kSecondSlot);
  const i32 slot = Player()->model_slot;
  Player()->parked_update = MenuSlotTables->updates[slot];
  Ptr<GaragePreviewRecord> preview = Preview();
  Player()->parked_draw = MenuSlotTables->draws[slot];
  preview->second_slot = second;
  preview->slot = slot;
  Player()->parked_final = MenuSlotTables->finals[slot];
  MenuSlotTables->draws[slot] = GaragePreviewDraw;
  MenuSlotTables->updates[slot] = GaragePreviewUpdate;
  MenuSlotTables->finals[slot] = GaragePreviewFinal;
  // With slot 260 taken the game stores at index -1, before the draw table; the preview then
  // draws from its own slot alone.
  if (second >= 0) MenuSlotTables->draws[second] = GaragePreviewDraw;

  preview = Preview();
  preview->unk4514 = 0;
  preview->frame_count = 0;
  preview->loading_count = 0;
  preview->closing_count = 0;
  preview->closing_bias = 0;
  preview->first_frame = 1;
  preview->opening_state = 0;
  preview->close_request = 0;
  preview->node_counter = 0;
  preview->unk69523 = 0;
  preview->list_cursor = GaragePartIndex;
  preview->slot_at_creation = GarageCursorSlot;
  preview->loading_state = 0;
  preview->held_slot = static_cast<i8>((&GarageCursorSlot).As<u8>()[0].Load());
  preview->unk69525 = 0;
  preview->unk69527 = 0;
  preview->staged_model = nullptr;
  preview->second_staged_model = nullptr;

  CopyMatrix(Preview()->lighting_matrix.As<Quadword>(), (&GaragePreviewLighting).As<Quadword>());
  CopyMatrix(Preview()->constants, GaragePreviewConstants);

  preview = Preview();
  const struct {
    Ptr<Vec4> colour;
    F32 lanes[4];
  } colours[] = {
      {preview->plain_part_colour, {128.0f, 128.0f, 128.0f, 30.0f}},
      {preview->highlight_colour, {255.0f, 128.0f, 0.0f, 64.0f}},
      {preview->body_colour, {76.0f, 181.0f, 232.0f, 64.0f}},
      {preview->chosen_mesh_colour, {255.0f, 0.0f, 0.0f, 128.0f}},
      {preview->plain_colour, {128.0f, 128.0f, 128.0f, 128.0f}},
  };
  for (const auto& c : colours) {
    for (i32 i = 0; i < 4; ++i) c.colour->lanes[i] = c.lanes[i];
  }
  preview->slot2_alpha = kSlot2Alpha;
  preview->model_class = Player()->row_class;

  BuildPreviewColourRamps(Preview().As<u8>());
  BuildColorRampPalettes(Preview()->shade_tables[4], Player()->working_colours.As<i32>());
}

// Counts 20 frames once the update has asked to close, then commits and gives the slot back.
void GaragePreviewFinal::Body(i32) {
  if (static_cast<i8>(Preview()->close_request.Load()) == 0) return;
  const u32 n = Preview()->closing_count + 1;
  Preview()->closing_count = n;
  if (Preview()->closing_bias + n < kClosingFrames) return;

  CommitHandOver();

  GaragePanelCloseRequest = 1;
  UploadGaragePreviewImages(0);
  const i32 machine_class = ComputeRecordClass(PartSlotTables[0]);
  Player()->row_class = static_cast<u8>(machine_class);
  Player()->unkA378 = PackEntryAddress(MenuPack3000, Player()->row_class).address;
  for (i32 i = 0; i < kPartSlots; ++i) {
    LoopHead();
    const i32 row = Player()->class_file_row;
    (&Player()->class_file_rows[0][0])[15 * row + i] = PartSlotTables[0][i];
    CopyKindRecord(i, Player()->class_text_pointers.As<Ptr<u8>>(),
                   (&CurrentCaptionTable).As<Ptr<u8>>(), 1);
    CopyKindRecord(i, Player()->class_text_pointers.As<Ptr<u8>>(),
                   (&NextCaptionTable).As<Ptr<u8>>(), 1);
  }
  const i32 slot = Player()->model_slot;
  MenuSlotTables->updates[slot] = Player()->parked_update;
  Player()->glide_target = PreviewClosingFloatA;
  MenuSlotTables->draws[slot] = Player()->parked_draw;
  Player()->glide_step = PreviewClosingFloatB;
  MenuSlotTables->finals[slot] = Player()->parked_final;
  Player()->glide_rising = 0;
  const Ptr<GaragePreviewRecord> preview = Preview();
  GaragePreviewPointer = nullptr;
  // As at the creation: without a second slot there is no entry to empty.
  const i32 second = preview->second_slot;
  if (second >= 0) MenuSlotTables->draws[second] = nullptr;
}

}  // namespace lifted
