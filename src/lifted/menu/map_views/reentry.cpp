// Putting the spot screen back after a submenu: its slot, its state, its two working copies, the
// view, the progress counts and the information panel, all from what is already in memory.
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/image_editor/records.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/map_screen/routines.h"
#include "lifted/menu/map_views/panel_blocks.h"
#include "lifted/menu/map_views/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/pads/routines.h"

namespace lifted {

namespace {

constexpr i32 kScreenSlot = 5;

// Bars 1 and 0, then three pairs of a grey bar and a blue bar 4.0 up and to its left: the entry's
// bars, with the first two written the other way round.
void WriteBars() {
  WritePanelBar(1, {102, 272.0f, 284.0f, 316.0f, kPanelGreyBar});
  WritePanelBar(0, {103, 268.0f, 280.0f, 312.0f, kPanelBlueBar});
  F32 y = 336.0f;
  for (i32 k = 0; k < 3; ++k) {
    LoopHead();
    WritePanelBar(2 + 2 * k, {104 + 2 * k, 280.0f, y, y + 28.0f, kPanelGreyBar});
    const F32 blue_y = y + -4.0f;
    WritePanelBar(3 + 2 * k, {105 + 2 * k, 276.0f, blue_y, blue_y + 28.0f, kPanelBlueBar});
    y = y + 32.0f;
  }
}

void RestoreWorkingCopies() {
  for (u32 at = 0; at < kSpotScreenFileBytes; at += 32) {
    LoopHead();
    MoveBlock(SpotScreenWorkPointer.Load().As<u8>() + static_cast<i32>(at),
              Ptr<u8>(SpotScreenWorkCopy) + static_cast<i32>(at),
              at + 32 <= kSpotScreenFileBytes ? 32 : kSpotScreenFileBytes - at);
  }
  for (u32 at = 0; at < kSpotTableBytes; at += 32) {
    LoopHead();
    MoveBlock((&SpotTable[0]).As<u8>(static_cast<i32>(at)),
              (&SpotTableCopy[0]).As<u8>(static_cast<i32>(at)), 32);
  }
}

}  // namespace

// With slot 5's draw entry taken the slot search answers -1, and the game wrote its routines in
// front of the tables: then the screen is not put back at all.
void ReenterSpotScreen::Body(i64 frames) {
  const i32 slot = FindFreeMenuSlot(kScreenSlot);
  if (slot < 0) return;
  MenuSlotTables->updates[slot] = MenuScreenFUpdate;
  MenuSlotTables->finals[slot] = MenuScreenFFinal;

  const Ptr<SpotScreenWork> work = SpotScreenWorkPointer;
  work->unk1420 = 0;
  work->main_slot = slot;
  work->unk13D8 = 0;
  work->unk13DC = 0;
  work->unk1404 = 0;
  work->unk13C4 = 0;
  work->counting = 1;
  work->frames_goal = static_cast<i32>(frames);
  work->frames = 0;
  work->unk1422 = 1;
  work->leaving = 0;
  work->unk1405 = 0xFF;

  RestoreWorkingCopies();

  MenuCameraAngles->x = work->view_angles->x;
  const i8 flag = static_cast<i8>(SpotNav->model_view_flag.Load());
  MenuCameraAngles->y = work->view_angles->y;
  MenuCameraAngles->z = work->view_angles->z;
  SpotNav->slot_index = 0;
  MenuCameraAngles->w = work->view_angles->w;
  SpotNav->move_kind = 0;
  if (flag != 1) SpotNav->model_view_flag = 0;

  // The scene offset of the spot selected on entry, from the first spot's position. A selection
  // outside the table would read past it: the screen comes back at its first spot instead.
  if (SpotNav->group < 0 || SpotNav->group >= kSpotGroups || SpotNav->spot < 0 ||
      SpotNav->spot >= kSpotsPerGroup) {
    SpotNav->group = 0;
    SpotNav->spot = 0;
  }
  const i32 group0 = SpotNav->group;
  const i32 spot0 = SpotNav->spot;
  const Ptr<Spot> entered = &SpotTable[group0]->spots[spot0];
  const Ptr<Vec4> v = work->view_vector;
  const Ptr<Vec4> r = &SpotTable[0]->spots[0]->position;
  const Ptr<Vec4> a = &entered->position;
  MenuCameraVector->x = v->x;
  MenuCameraVector->y = v->y;
  SpotNav->scene_offset->x = (v->x + r->x) - a->x;
  SpotNav->scene_offset->y = (v->y + r->y) - a->y;
  SpotNav->scene_offset->z = (v->z + r->z) - a->z;
  MenuCameraOffset->x = MenuCameraBaseOffset->x;
  MenuCameraOffset->y = MenuCameraBaseOffset->y;
  MenuCameraOffset->z = MenuCameraBaseOffset->z;
  MenuCameraVector->z = v->z;
  SpotNav->reference_vector->x = r->x;
  SpotNav->reference_vector->y = r->y;
  SpotNav->reference_vector->z = r->z;
  SetApproachSteps(MenuCameraOffset, SpotNav->scene_offset);

  work->marked_total = 0;
  work->unk13B0 = 0;
  work->unk13B8 = 0;
  work->unk13B4 = 0;
  for (i32 id = 0; id < kEntryIds; ++id) {
    LoopHead();
    if (EntryMarked(id)) work->marked_total += 1;
  }
  Menu2DGalleryExtraImage = static_cast<i8>(work->marked_total > 91 ? 1 : 0);

  WriteBars();
  // The lookup comes before the title's box here, where the game wrote the box first: nothing
  // reads the box between the two.
  WritePanelLabels(entered, FindTable3302Record(kPanelLabelsKey));

  i32 group = group0;
  i32 spot_index = spot0;
  if (group0 == 0 && work->marked_total >= 1) {
    SpotNav->group = 1;
    SpotNav->spot = 4;
    group = 1;
    spot_index = 4;
  }
  const Ptr<Spot> spot = &SpotTable[group]->spots[spot_index];

  WritePaddedNumberText(work->number_text, static_cast<u32>(i32{spot->number}), 2);
  WritePanelText(9, 124, 428.0f, 338.0f, work->number_text);

  const F32 total = ToFloat(work->marked_total);
  const i32 percent = Trunc((total / 89.0f) * 100.0f);
  work->completion_percent = percent;
  WritePaddedNumberText(work->percent_text, static_cast<u32>(percent), 3);
  WritePanelText(12, 127, 428.0f, 402.0f, work->percent_text);

  const i32 available = CountAvailableEntries(spot);
  work->available_entries = available;
  WritePaddedNumberText(work->available_text, static_cast<u32>(available), 2);
  WritePanelText(10, 125, SpotPanelAvailableX, 370.0f, work->available_text);

  work->marked_rows = 0;
  for (i32 row = 0; row < kSpotEntries; ++row) {
    LoopHead();
    const i32 id = spot->entries[row]->entry_id;
    if (id != -1 && EntryMarked(id)) work->marked_rows += 1;
  }
  WritePaddedNumberText(work->marked_text, static_cast<u32>(work->marked_rows.Load()), 2);
  WritePanelText(11, 126, 428.0f, 370.0f, work->marked_text);

  PadSetRepeat(0, 0, kMenuUp, 20, 10);
  PadSetRepeat(0, 0, kMenuDown, 20, 10);

  const i32 highlight = SpotScreenSavedHighlight;
  const u8 visits = MenuScreenStates->unk00;
  MenuUnk4685CC = highlight;
  MenuPaletteCount = 0;
  MenuTextureCount = 0;
  MenuScreenStates->unk14 = highlight;
  if ((visits & 0xFE) == 0) MenuScreenStates->unk00 = static_cast<u8>(visits + 1);
}

}  // namespace lifted
