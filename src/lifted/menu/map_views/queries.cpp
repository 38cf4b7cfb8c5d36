// The spot screen's questions about the table and the player's progress, and the saved selection.
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/map_views/routines.h"

namespace lifted {

void CopySavedMenuPair::Body() {
  const i32 spot = PlayerProfiles[0]->saved_spot;
  const i32 group = PlayerProfiles[0]->saved_group;
  SpotNav->spot = spot;
  SpotNav->group = group;
}

void ComputeSpotOffset::Body(Ptr<Vec4> offset, i32 group, i32 spot) {
  const Ptr<Vec4> point = &SpotTable[group]->spots[spot]->position;
  const Ptr<Vec4> first = &SpotTable[0]->spots[0]->position;
  offset->x = point->x - first->x;
  offset->y = point->y - first->y;
  offset->z = point->z - first->z;
}

namespace {

// The first spot, group 0 aside, whose key byte equals the whole key: a key that the caller
// loaded sign-extended from a byte of 0x80 or more matches none.
bool FindKeyedSpot(i64 key, i32& group, i32& spot) {
  for (group = 1; group < kSpotGroups; ++group) {
    for (spot = 0; spot < kSpotsPerGroup; ++spot) {
      if (SpotTable[group]->spots[spot]->key == key) return true;
    }
  }
  return false;
}

}  // namespace

i32 FindSpotGroupByKey::Body(i64 key) {
  i32 group = 0;
  i32 spot = 0;
  return FindKeyedSpot(key, group, spot) ? group : -1;
}

i32 FindSpotIndexByKey::Body(i64 key) {
  i32 group = 0;
  i32 spot = 0;
  return FindKeyedSpot(key, group, spot) ? spot : -1;
}

i32 CountAvailableEntries::Body(Ptr<Spot> spot) {
  i32 count = 0;
  for (i32 i = 0; i < kSpotEntries; ++i) {
    const Ptr<SpotEntry> row = &spot->entries[i];
    if (row->entry_id == -1) continue;
    const i32 prerequisite = row->prerequisite_id;
    if (prerequisite != -1 && !EntryMarked(prerequisite)) continue;
    const i32 min_percent = row->min_percent;
    if (min_percent != -1 && SpotScreenWorkPointer->completion_percent < min_percent) continue;
    if (row->min_marked_rows != -1) {
      const i32 marked = CountDoneLocationEntries(spot->entries);
      if (marked < row->min_marked_rows) continue;
    }
    ++count;
  }
  return count;
}

i32 CheckSpotGroupThreshold::Body(i64 key) {
  const i32 group = FindSpotGroupByKey(key);
  const i32 total = SpotScreenWorkPointer->marked_total;
  // No spot bears the key: there is no group to enter, and the byte before the table is no
  // threshold.
  if (group < 0) return 0;
  const i32 threshold = SpotTable[group]->threshold;
  return total >= threshold ? 1 : 0;
}

i32 CountDoneLocationEntries::Body(Ptr<SpotEntry> entries) {
  i32 count = 0;
  for (i32 i = 0; i < kSpotEntries; ++i) {
    const i32 id = entries[i]->entry_id;
    if (id != -1 && EntryMarked(id)) ++count;
  }
  return count;
}

}  // namespace lifted

namespace lifted {

namespace {

constexpr i32 kChainFirst = 86;
constexpr i32 kChainSecond = 87;
constexpr i32 kChainLast = 88;

// With every entry listed, the chain of 86, 87 and 88 still shows one at a time until 88 is done.
bool ChainAdmits(i32 id) {
  const bool first = EntryMarked(kChainFirst);
  const bool second = EntryMarked(kChainSecond);
  const bool last = EntryMarked(kChainLast);
  switch (id) {
    case kChainFirst: return !first || last;
    case kChainSecond: return last || (first && !second);
    case kChainLast: return last || (first && second);
    default: return true;
  }
}

}  // namespace

i32 BuildLocationEntryList::Body() {
  const Ptr<Spot> spot = &SpotTable[SpotNav->group]->spots[SpotNav->spot];
  i32 next = 1;
  for (i32 i = 0; i < kSpotEntries; ++i) {
    const Ptr<SpotEntry> row = &spot->entries[i];
    const i32 id = row->entry_id;
    if (id == -1) continue;
    if (PlayerProfiles[0]->unk004 != 0) {
      if (!ChainAdmits(id)) continue;
    } else {
      if (EntryMarked(id)) continue;
      const i32 prerequisite = row->prerequisite_id;
      if (prerequisite != -1 && !EntryMarked(prerequisite)) continue;
      const i32 min_percent = row->min_percent;
      if (min_percent != -1 && SpotScreenWorkPointer->completion_percent < min_percent) continue;
      if (row->min_marked_rows != -1) {
        const i32 done = CountDoneLocationEntries(spot->entries);
        if (done < row->min_marked_rows) continue;
      }
    }
    const Ptr<MachineViewListSlot> item = &MachineViewWorkPointer->list_slots[next];
    item->in_use = 1;
    item->entry = static_cast<u8>(id);
    ++next;
  }
  return next;
}

}  // namespace lifted
