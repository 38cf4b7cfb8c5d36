// Screen F's panel: the models of the rows that the player's progress opens, with a mark on each
// location whose entries are all done, the bars and text boxes from the state record's blocks,
// and the information widget of the current location. The content build makes them when the
// opening has loaded; the panel build makes them again, with the element models, after a resume.
#include "lifted/menu/map_screen/records.h"
#include "lifted/menu/map_screen/routines.h"
#include "lifted/menu/map_views/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/records.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"

namespace lifted {

namespace {

// The location and item models each have a pool of 25 records and 25 slots; models past them
// would take another family's slots and records.
constexpr i32 kLocationModels = 25;
constexpr i32 kItemModels = 25;
constexpr i32 kAnnouncedFlags = 32;  // Of the profile's bytes from +0x50.
constexpr u8 kRowVisitLimit = 1;     // A row's visit byte counts up to 2.
constexpr i32 kPlainTextBoxes = 9;
constexpr i32 kCountedTextBoxes = 4;
constexpr i8 kLastGroupedNotice = 10;  // Notice groups past it are one further on.

// Row 0 is shown only while nothing is done; the others from their threshold on.
bool RowShown(i32 row) {
  const i32 done = SpotScreenWorkPointer->marked_total;
  if (done < LocationRowAt(row)->threshold) return false;
  return !(row == 0 && done > 0);
}

// The entry's completion is announced once: the first time it is seen complete, its notice goes
// to the front of the notice history.
void AnnounceCompletion(Ptr<MapLocation> location) {
  const u8 id = location->key;
  if (id >= kAnnouncedFlags) return;  // No flag byte of its own: it would write another field.
  if (PlayerProfiles[0]->unk050[id] != 0) return;
  PlayerProfiles[0]->unk050[id] = 1;
  const u8 group = location->notice_group;
  const u8 item = location->notice_item;
  ItemNoticeHistory[0]->item = static_cast<i8>(item - 1);
  ItemNoticeHistory[0]->group = static_cast<i8>(group);
  if (static_cast<i8>(group) > kLastGroupedNotice) {
    ItemNoticeHistory[0]->group = static_cast<i8>(group + 1);
  }
}

struct ModelCounts {
  i32 locations = 0;
  i32 items = 0;
};

// The models of one row: its shown locations, then its shown items.
void CreateRowModels(i32 row, ModelCounts& counts, F32 value, bool announce) {
  for (i32 j = 0; j < kSpotsPerGroup; ++j) {
    LoopHead();
    const Ptr<MapLocation> location = LocationAt(row, j);
    if (!LocationShown(location)) continue;
    const i32 complete = EntryIdsAllFlagged(row, j);
    if (counts.locations < kLocationModels) {
      CreateModelViewC(counts.locations, location, static_cast<u32>(complete), value);
    }
    counts.locations += 1;
    if (announce && complete != 0) AnnounceCompletion(location);
  }
  for (i32 k = 0; k < kLocationItems; ++k) {
    LoopHead();
    const Ptr<LocationItem> item = &LocationRowAt(row)->items[k];
    if (item->shown == 0) continue;
    if (counts.items < kItemModels)
      CreateMenuModelWidgetA(counts.items, item.As<MenuModelEntryA>());
    counts.items += 1;
  }
}

void CreateBarsAndTextBoxes() {
  for (i32 k = 0; k < kSpotScreenBars; ++k) {
    LoopHead();
    CreateMenuGradientBar((&SpotScreenWorkPointer->bars[k]).As<MenuGradientBarParams>());
  }
  for (i32 k = 0; k < kPlainTextBoxes; ++k) {
    CreateMenuTextBox((&SpotScreenWorkPointer->labels[k]).As<MenuTextBoxParams>());
  }
  for (i32 k = 0; k < kCountedTextBoxes; ++k) {
    CreateMenuTextBoxUntilNul(
        (&SpotScreenWorkPointer->labels[kPlainTextBoxes + k]).As<MenuTextBoxParams>());
  }
}

// The saved pair names the location; one outside the table gets no widget.
void CreateInfoWidgetAt(i32 row, i32 column) {
  if (row < 0 || row >= kSpotGroups || column < 0 || column >= kSpotsPerGroup) return;
  const Ptr<MapLocation> location = LocationAt(row, column);
  CreateModelViewB(location->position, &location->points[kInfoParameters]);
}

}  // namespace

i32 EntryIdsAllFlagged::Body(i32 row, i32 column) {
  const Ptr<Spot> location = &SpotTable[row]->spots[column];
  i32 listed = 0;
  for (i32 k = 0; k < kSpotEntries; ++k) {
    LoopHead();
    if (location->entries[k]->entry_id != -1) listed += 1;
  }
  i32 flagged = 0;
  for (i32 k = 0; k < kSpotEntries; ++k) {
    LoopHead();
    const i32 id = location->entries[k]->entry_id;
    if (id != -1 && EntryMarked(id)) flagged += 1;
  }
  return listed == flagged ? 1 : 0;
}

void CreateScreenFContent::Body() {
  const i32 row0 = SpotNav->group;
  const i32 column0 = SpotNav->spot;
  ModelCounts counts;
  for (i32 row = 0; row < kSpotGroups; ++row) {
    LoopHead();
    if (!RowShown(row)) continue;
    if (row != 0) {
      const u8 visits = PlayerProfiles[0]->entry_states[row];
      if (static_cast<i8>(visits) <= static_cast<i8>(kRowVisitLimit) &&
          SpotScreenWorkPointer->counting == 0) {
        PlayerProfiles[0]->entry_states[row] = static_cast<u8>(visits + 1);
      }
    }
    CreateRowModels(row, counts, LocationModelValue, true);
  }
  CreateBarsAndTextBoxes();
  if (SpotNav->model_view_flag == 0) return;
  CreateInfoWidgetAt(row0, column0);
}

void BuildScreenFPanel::Body() {
  const i32 row0 = SpotNav->group;
  const i32 column0 = SpotNav->spot;
  // The count comes from the disc; the record holds fifty elements.
  for (i32 i = 0; i < SpotScreenWorkPointer->object_count && i < kSpotScreenObjects; ++i) {
    LoopHead();
    const i8 kind = SpotScreenWorkPointer->objects[i]->kind;
    if (kind < 0 || kind > 4) continue;
    CreateMenuModelWidgetB(i, &SpotScreenWorkPointer->objects[i]);
  }
  ModelCounts counts;
  for (i32 row = 0; row < kSpotGroups; ++row) {
    LoopHead();
    if (!RowShown(row)) continue;
    CreateRowModels(row, counts, 1.0f, false);
  }
  CreateModelViewA(1.0f);
  CreateBarsAndTextBoxes();
  if (static_cast<i8>(SpotNav->model_view_flag.Load()) == 0) return;
  CreateInfoWidgetAt(row0, column0);
}

}  // namespace lifted
