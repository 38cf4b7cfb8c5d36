// Screen F's entry: the slot of its update and final routine, the element file and the location
// table, the view on the current location, the player's progress and its digit texts, the panel's
// parameter blocks, the elements' presets, the pad's auto-repeat and the backdrop vignette.
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/image_editor/records.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/map_screen/records.h"
#include "lifted/menu/map_screen/routines.h"
#include "lifted/menu/map_views/panel_blocks.h"
#include "lifted/menu/map_views/routines.h"
#include "lifted/menu/widgets/records.h"
#include "lifted/records/menu.h"
#include "lifted/system/pads/routines.h"

namespace lifted {

namespace {

constexpr i32 kScreenSlot = 5;
constexpr i32 kThresholdDone = 92;  // Done entries that raise the progress flag.
constexpr i32 kStartRow = 1, kStartColumn = 4;

// The places where the preset pass goes on, by the word of the element's type.
constexpr u32 kPresetFirstOrLater = 0x220B48;
constexpr u32 kPresetSmall = 0x220BB0;
constexpr u32 kPresetMedium = 0x220BDC;
constexpr u32 kPresetBright = 0x220C08;
constexpr u32 kPresetDim = 0x220C34;
constexpr u32 kPresetElementValues = 0x220C74;
constexpr u32 kPresetElementColour = 0x220CB0;
constexpr u32 kPresetNone = 0x220CE4;

// The start colour that the entry gives scenery record i for element i's model.
Ptr<Vec4> PresetOf(i32 element) {
  return (&MenuModelWidgetsB[element]).As<SceneryModel>()->start_colour;
}

// The element file's image into the record, file 3107 into the working table.
void CopyLoadedFiles() {
  MoveBlock(SpotScreenWorkPointer.Load(), SpotScreenWorkCopy, kSpotScreenFileBytes);
  for (u32 at = 0; at < kSpotTableBytes; at += 32) {
    LoopHead();
    MoveBlock((&SpotTable[0]).As<u8>(static_cast<i32>(at)),
              (&SpotTableCopy[0]).As<u8>(static_cast<i32>(at)), 32);
  }
}

// The current location comes from the save. One outside the table would be read past it: the
// screen then starts at the origin.
void KeepLocationInTable() {
  if (SpotNav->group < 0 || SpotNav->group >= kSpotGroups || SpotNav->spot < 0 ||
      SpotNav->spot >= kSpotsPerGroup) {
    SpotNav->group = 0;
    SpotNav->spot = 0;
  }
}

// The view's vectors for location P, from the file's base A and the origin O.
void SetViewOnLocation(Ptr<Spot> current) {
  const Ptr<SpotScreenWork> work = SpotScreenWorkPointer;
  const Ptr<Vec4> a = work->view_vector;
  const Ptr<Vec4> o = &SpotTable[0]->spots[0]->position;
  const Ptr<Vec4> p = &current->position;
  MenuCameraVector->Set(a->x, a->y, a->z);
  SpotNav->reference_vector->Set(o->x, o->y, o->z);
  const F32 x = (a->x + o->x) - p->x;
  const F32 y = (a->y + o->y) - p->y;
  const F32 z = (a->z + o->z) - p->z;
  MenuCameraOffset->Set(x, y, z);
  SpotNav->scene_offset->Set(x, y, z);
  CurrentScreenF()->location_offset->Set(p->x - o->x, p->y - o->y, p->z - o->z);
}

i32 CountDoneEntries() {
  i32 done = 0;
  for (i32 id = 0; id < kEntryIds; ++id) {
    LoopHead();
    if (EntryMarked(id)) done += 1;
  }
  return done;
}

// The location's number, the completion percentage, the unlocked and the done
// counts of location `spot`, each with its digit text and its text box.
void WriteProgressTexts(Ptr<Spot> spot) {
  const Ptr<SpotScreenWork> work = SpotScreenWorkPointer;
  WritePaddedNumberText(work->number_text, static_cast<u32>(i32{spot->number}), 2);
  WritePanelText(9, 124, 428.0f, 338.0f, work->number_text);

  const i32 percent = Trunc((ToFloat(work->marked_total) / 89.0f) * 100.0f);
  work->completion_percent = percent;
  WritePaddedNumberText(work->percent_text, static_cast<u32>(percent), 3);
  WritePanelText(12, 127, 428.0f, 402.0f, work->percent_text);

  const i32 unlocked = CountAvailableEntries(spot);
  SpotScreenWorkPointer->available_entries = unlocked;
  WritePaddedNumberText(SpotScreenWorkPointer->available_text, static_cast<u32>(unlocked), 2);
  WritePanelText(10, 125, ScreenFUnlockedCountX, 370.0f, SpotScreenWorkPointer->available_text);

  SpotScreenWorkPointer->marked_rows = 0;
  SpotScreenWorkPointer->marked_rows = CountDoneEntriesOf(spot);
  const Ptr<SpotScreenWork> after = SpotScreenWorkPointer;
  WritePaddedNumberText(after->marked_text, static_cast<u32>(after->marked_rows.Load()), 2);
  WritePanelText(11, 126, 428.0f, 370.0f, SpotScreenWorkPointer->marked_text);
}

// The elements' presets, over the elements that the record holds: the count comes from the disc,
// and one past the fifty elements would preset widget records beyond the pool. Answers the address
// where a table word leads out of the entry, 0 when the pass ended.
u32 PresetElements() {
  bool first_done = false;
  for (i32 i = 0; i < SpotScreenWorkPointer->object_count && i < kSpotScreenObjects; ++i) {
    LoopHead();
    const i32 type = SpotScreenWorkPointer->objects[i]->kind;
    if (static_cast<u32>(type) >= static_cast<u32>(kElementTypes)) continue;
    const u32 target = ElementPresetCases[type];
    const Ptr<Vec4> preset = PresetOf(i);
    const Ptr<Vec4> values = SpotScreenWorkPointer->objects[i]->colour;
    switch (target) {
      case kPresetFirstOrLater:
        if (!first_done) {
          preset->Set(128.0f, 128.0f, 128.0f, 24.0f);
          first_done = true;
        } else {
          preset->Set(32.0f, 96.0f, 96.0f, 24.0f);
        }
        break;
      case kPresetSmall: preset->Set(18.0f, 48.0f, 48.0f, 100.0f); break;
      case kPresetMedium: preset->Set(24.0f, 64.0f, 64.0f, 128.0f); break;
      case kPresetBright: preset->Set(40.0f, 95.0f, 95.0f, 80.0f); break;
      case kPresetDim: preset->Set(32.0f, 95.0f, 95.0f, 96.0f); break;
      case kPresetElementValues: preset->Set(values->x, values->y, values->z, values->w); break;
      case kPresetElementColour: preset->Set(values->x, values->y, values->z, 0.0f); break;
      case kPresetNone: break;
      default:
        if (target - MenuScreenFEntry.pc < MenuScreenFEntry.bytes) {
          StopRun("a preset table word that is no known case", target);
        }
        return target;
    }
  }
  return 0;
}

}  // namespace

// With slot 5 taken the slot search answers -1, where the game wrote the two routines in front of
// the tables: then they are not registered, and the screen is set up without running.
i32 MenuScreenFEntry::Body() {
  const i32 slot = FindFreeMenuSlot(kScreenSlot);
  if (slot >= 0) {
    MenuSlotTables->updates[slot] = MenuScreenFUpdate;
    MenuSlotTables->finals[slot] = MenuScreenFFinal;
  }
  {
    const Ptr<ScreenFState> s = CurrentScreenF();
    s->notice_step = 0;
    s->main_slot = slot;
    s->unk13D8 = 0;
    s->unk13DC = 0;
    s->unk13C4 = 0;
    s->load_step = 0;
    s->load_phase = 1;
    s->counting = 0;
    s->notice_read_index = 0;
    s->unk1422 = 0;
    s->leaving = 0;
    s->unk1405 = kNoPendingMessage;
  }

  LoadSpotScreenFiles(SpotTableCopy, SpotScreenWorkCopy, Ptr<u8>(SpotScreenWorkCopy).As<u8>(0x10),
                      Ptr<u8>(SpotScreenWorkCopy).As<SpotScreenObject>(0x30));
  CopyLoadedFiles();

  const Ptr<Vec4> rotation = SpotScreenWorkPointer->view_angles;
  MenuCameraAngles->Set(rotation->x, rotation->y, rotation->z, rotation->w);
  SpotNav->slot_index = 0;
  SpotNav->move_kind = 0;
  SpotNav->model_view_flag = 0;
  if (MenuScreenStates->unk00 != 0) RemoveBackdropVignette();

  KeepLocationInTable();
  const i32 row0 = SpotNav->group;
  const i32 column0 = SpotNav->spot;
  const Ptr<Spot> entered = &SpotTable[row0]->spots[column0];
  SetViewOnLocation(entered);

  SpotScreenWorkPointer->marked_total = 0;
  SpotScreenWorkPointer->marked_total = CountDoneEntries();
  Menu2DGalleryExtraImage = static_cast<i8>(SpotScreenWorkPointer->marked_total >= kThresholdDone);

  WritePanelBars();
  const i32 t = FindTable3302Record(kPanelLabelsKey);
  WritePanelLabels(entered, t);

  if (row0 == 0 && SpotScreenWorkPointer->marked_total > 0) {
    SpotNav->group = kStartRow;
    SpotNav->spot = kStartColumn;
  }
  WriteProgressTexts(&SpotTable[SpotNav->group]->spots[SpotNav->spot]);

  if (SpotScreenWorkPointer->object_count > 0) {
    const u32 out = PresetElements();
    if (out != 0) return Self.JumpTo(out);
  }

  PadSetRepeat(0, 0, kMenuUp, 20, 10);
  PadSetRepeat(0, 0, kMenuDown, 20, 10);
  MenuPaletteCount = 0;
  MenuUnk4685CC = 0;
  MenuTextureCount = 0;
  MenuScreenStates->unk14 = 0;
  const u8 entries = MenuScreenStates->unk00;
  if (entries < 2) MenuScreenStates->unk00 = static_cast<u8>(entries + 1);

  CreateBackdropVignette(0);
  SpotScreenWorkPointer->unk1420 = 1;
  return 1;
}

}  // namespace lifted
