// The parts panel: the slot of the 3D preview of the chosen part, with its starting state.
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/garage/records.h"
#include "lifted/menu/garage/routines.h"

namespace lifted {
namespace {

constexpr i32 kPanelSlot = 11;
constexpr i32 kMatrixQuads = 4;
constexpr u64 kBlendNormal = 0x44, kBlendAdditive = 0x48;

// The placement record's fields that the panel starts from.
struct PreviewPlacement : Record {
  FIELD(0x78, unk78, F32);
  FIELD(0x7C, centre_x, i16);
  FIELD(0x7E, centre_y, i16);
};

}  // namespace

void CreateGaragePartsPanel::Body() {
  const Local<Quadword[8]> matrices;
  for (i32 i = 0; i < 8; ++i) MoveQuad(matrices + i, GaragePanelMatrices + i);
  const i32 slot = FindFreeMenuSlot(kPanelSlot);
  // The game takes the slot unseen; with it taken (-1) the stores would land before the tables.
  if (slot < 0) return;
  Ptr<GaragePartsPanelWork> work = GaragePartsPanelWorkPointer;
  const i32 category = GarageCursorSlot;
  work->slot = slot;
  MenuSlotTables->updates[slot] = UpdateGaragePartsPanel;
  MenuSlotTables->draws[slot] = DrawGaragePreview;
  MenuSlotTables->finals[slot] = UploadGaragePreviewImages;
  work->unkA68 = 0;
  work->frames = 0;
  work->slide_state = 1;
  work->slid_in = 0;
  work->unkA6F = 0;
  work->closing = 0;
  work->slide_direction = 2;
  work->x = 142.0f;
  work->y = 95.0f;
  work->committed_part = static_cast<u8>(PartSlotTables[1][category]);
  work->category = (&GarageCursorSlot).As<u8>()[0];
  work->unkA6B = (&GarageCursorSlot).As<u8>()[0];
  work->unkA70 = static_cast<u8>(PartSlotTables[0][category]);
  work->unkA71 = static_cast<u8>(PartSlotTables[0][category]);
  work->part_index = GaragePartIndex;
  work->load_requested = 0;

  // The first entry of the table of the shown records, whatever the category.
  const Ptr<PreviewPlacement> placement = CurrentCaptionTable[0].Load().As<PreviewPlacement>();
  work = GaragePartsPanelWorkPointer;
  work->centre_x = ToFloat(placement->centre_x);
  work->centre_y = ToFloat(placement->centre_y);
  work->unkA08 = placement->unk78;
  if (PartSlotTables[0][category] == kEmptySlot) work->unkA08 = 15.0f;

  CopyMatrix(GaragePartsPanelWorkPointer.Load()->matrices, matrices);
  CopyMatrix(GaragePartsPanelWorkPointer.Load()->matrices + kMatrixQuads, matrices + kMatrixQuads);

  work = GaragePartsPanelWorkPointer;
  work->colour[0] = 128.0f;
  work->unk9D0[3] = 1.0f;
  work->blend_fitted = kBlendNormal;
  work->blend_empty = kBlendAdditive;
  const F32 slides[] = {172.0f, 142.0f, 202.0f, 95.0f, 75.0f, 115.0f};
  for (i32 i = 0; i < 6; ++i) work->slide_positions[i] = slides[i];
  work->colour[2] = 128.0f;
  work->colour[1] = 128.0f;
  work->colour[3] = 0.0f;
  work->unk9E0 = 0.0f;
  work->unk9E4 = 0.0f;
  work->unk9EC = 1.0f;
  for (i32 i = 0; i < 3; ++i) work->unk9D0[i] = 0.0f;
  work->model = Ptr<u8>();
  const bool second_bank = MenuTextureBankSelect != 0;
  work->upload_rows = second_bank ? 64 : 0;
  work->upload_offset = second_bank ? 1536 : 0;
  for (const i32 image : {3, 0, 1, 2}) work->images[image] = Ptr<u8>();
}

}  // namespace lifted
