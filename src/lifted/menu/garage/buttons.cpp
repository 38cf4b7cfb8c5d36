// What the garage's buttons do: confirm commits the browsed part, triangle steps the information
// panel, the directions move the cursor and browse the slot's parts, and back asks to leave. Also
// the refresh of the preview that the garage's widgets ask for.
#include "lifted/menu/garage/records.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/garage/task_steps.h"
#include "lifted/menu/part_rules/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted::garage {
namespace {

// Runs the garage's pad actions on shared slot tables and part records. Browsing changes table 0,
// whose uncommitted choice lasts until confirm saves it or until a cursor move or leaving puts the
// saved part back. RunButtonChain takes at most one action a call, while RunLeaveRequest handles
// back on its own. RefreshPreview then brings the garage's records in line with the slot under the
// cursor. Two dependencies run through it all: slots 10 and 11 are partners, and slot 2 decides
// whether 9, 12 and 13 may hold a part.
constexpr i32 kSoundParameter = 127;

constexpr i32 kFirstRowWindow = 27, kLastRowWindow = 46, kTotalsWindow = 78;
constexpr i32 kLinkedLimit = 34;  // Saved partner parts from here on are not put back.

// Both ranges include their ends: 172 is a pair part, 173 is not.
bool IsPairPart(i32 position) {
  return (position >= 165 && position <= 172) || (position >= 207 && position <= 214);
}

u64 Input() { return MenuInputBlock[0]->all; }

PartRecords FittedRecordPtrs() {
  return SharedScreenRecordPointer.Load()->class_text_pointers.As<Ptr<PartRecord>>();
}
Ptr<Ptr<u8>> Bytes(PartRecords table) { return table.As<Ptr<u8>>(); }

void Sound(i32 sound) { PlaySoundEffect(sound, kSoundParameter); }

// ---- Confirm, and the commit's tail.

void CloseDependentSlots(i32 slot) {
  Ptr<GarageWork> work = GarageWorkPointer;
  work->last_slot = slot;
  // Only a commit of slot 2 itself empties its dependents here, in the browsed table and in table
  // 1 alike.
  if (slot == 2 && PartSlotTables[0][2] == kEmptySlot) {
    PartSlotTables[0][13] = kEmptySlot;
    PartSlotTables[0][9] = kEmptySlot;
    PartSlotTables[1][13] = kEmptySlot;
    PartSlotTables[0][12] = kEmptySlot;
    PartSlotTables[1][9] = kEmptySlot;
    PartSlotTables[1][12] = kEmptySlot;
  }
  const Ptr<SharedScreenRecord> data = SharedScreenRecordPointer;
  // Tested whichever slot was committed. A nonzero type rules out 12 and 13 but leaves slot 9
  // alone.
  if (data->fitted_slot2_type != 0) {
    PartSlotTables[1][13] = kEmptySlot;
    PartSlotTables[0][13] = kEmptySlot;
    PartSlotTables[0][12] = kEmptySlot;
    PartSlotTables[1][12] = kEmptySlot;
  }
  // Confirm has just saved this slot's part. Where slot 2 rules the slot out, -1 replaces it, so
  // that PutSlotBack does not bring that part back.
  if (PartSlotTables[0][2] == kEmptySlot) {
    if (slot == 12 || slot == 13 || slot == 9) GarageWorkPointer.Load()->saved_slot_part = -1;
  } else if (data->fitted_slot2_type != 0 && (slot == 12 || slot == 13)) {
    GarageWorkPointer.Load()->saved_slot_part = -1;
  }
  // Tables 2 and 3 must be copied after the emptying above, or they would keep parts that slot 2
  // no longer allows.
  CopyKindChoiceTable(PartSlotTables[0], PartSlotTables[2]);
  CopyKindChoiceTable(PartSlotTables[0], PartSlotTables[3]);
  GarageWorkPointer.Load()->saved_list_position = GaragePartIndex;
}

// Commits the slot under the cursor: first the saved parts that PutSlotBack returns to, then the
// preview's record into the fitted set, and last the slots that depend on slot 2, a step that may
// override the saved part. Under a rule warning it does nothing, and with a dialog open it only
// clears the notice byte.
void Confirm() {
  if (GarageRuleWarningShown != 0) return;
  if (MenuDialogOpen != 0) {
    GarageNoticeByte = 0;
    return;
  }
  const i32 noticed = CheckGarageCategoryRules();
  // A noticed rule changes only the sound here; the commit goes on either way.
  Sound(noticed != 0 ? kMenuWarningSound : kMenuApplySound);
  const i32 slot = GarageCursorSlot;
  GarageWorkPointer.Load()->saved_slot_part = PartSlotTables[0][slot];
  if (slot == 1) {
    const Ptr<i32> row = CurrentClassFileRow;
    // Committing the same part again keeps word 14 and the build's halfword; only a different part
    // in slot 1 clears them.
    if (row[1] != PartSlotTables[0][1]) {
      row[14] = 0;
      const Ptr<SharedScreenRecord> data = SharedScreenRecordPointer;
      data->halfwords[data->class_file_row] = 0;
    }
  }
  // The partner's part is committed along with the slot, so its saved value is renewed too;
  // otherwise a later put-back would restore an older partner.
  if (slot == 10) GarageWorkPointer.Load()->saved_slot11_part = PartSlotTables[0][11];
  if (slot == 11) GarageWorkPointer.Load()->saved_slot10_part = PartSlotTables[0][10];
  GarageCommittedSlot11Part = PartSlotTables[0][11];
  GarageCommittedSlot10Part = PartSlotTables[0][10];
  CopyKindRecord(slot, Bytes(PreviewRecordPtrs()), Bytes(FittedRecordPtrs()), 0);
  if (GarageCursorSlot == 10) {
    CopyKindRecord(11, Bytes(PreviewRecordPtrs()), Bytes(FittedRecordPtrs()), 0);
  } else if (GarageCursorSlot == 11) {
    CopyKindRecord(10, Bytes(PreviewRecordPtrs()), Bytes(FittedRecordPtrs()), 0);
  }
  CloseDependentSlots(GarageCursorSlot);
}

// ---- Triangle: closed, the part's statistics, the machine's totals, closed again.

void FillRowWindow(Ptr<MenuWindowParams> window, i32 row) {
  const bool even = row % 2 == 0;
  window->left = 320.0f;
  // Rows are 16 high and touch: row 0 spans 56 to 72, row 1 spans 72 to 88.
  window->top = 56.0f + ToFloat(16 * row);
  window->right = 624.0f;
  window->bottom = 72.0f + ToFloat(16 * row);
  window->left_cap_width = 16.0f;
  window->right_cap_width = 16.0f;
  window->opening_frames = 5.0f;
  window->opening_factor = 50.0f;
  window->colour[0] = 2.0f;
  window->colour[1] = even ? F32(99.0f) : F32(77.0f);
  window->colour[2] = even ? F32(119.0f) : F32(99.0f);
  window->alpha = 128.0f;
  // The outer edges of the first and last rows get no offset; the edges between rows get 1 at the
  // top and -1 at the bottom.
  window->top_row_offset = row == 0 ? F32(0.0f) : F32(1.0f);
  window->bottom_row_offset = row == GarageWork::kInfoRows - 1 ? F32(0.0f) : F32(-1.0f);
  window->item_word = -1;
  window->highlight_group = -1;
  // StepInfoPanel finds and closes the rows by the range 27 to 46, so there may be no more than 20
  // of them.
  window->slot_request = kFirstRowWindow + row;
  window->texture = 1;
  window->cursor_entry = -1;
  window->style = 2;
  window->extra = 0xFF;
}

// Each press moves the state on by one, 0 to 1 to 2 and back to 0. In state 0, a press that finds
// old windows still up plays its sound but changes nothing, so the player has to press again.
void StepInfoPanel() {
  switch (GarageInfoPanelState) {
    case 0:
      Sound(kMenuPanelOpenSound);
      // A quick press waits until the last cycle's windows have gone.
      if (AnyWindowInRangeB(kTotalsWindow, kTotalsWindow) != 0) return;
      if (AnyWindowInRangeB(kFirstRowWindow, kLastRowWindow) != 0) return;
      GarageInfoPanelState = 1;
      for (i32 row = 0; row < GarageWork::kInfoRows; ++row) {
        LoopHead();
        FillRowWindow(GarageWorkPointer.Load()->windows[GarageWork::kFirstInfoRow + row], row);
      }
      for (i32 row = 0; row < GarageWork::kInfoRows; ++row) {
        CreateMenuWindow(GarageWorkPointer.Load()->windows[GarageWork::kFirstInfoRow + row]);
      }
      GaragePanel1Create();
      GaragePanel3Create();
      return;
    case 1:
      Sound(kMenuPanelOpenSound);
      RequestWindowsClose(kFirstRowWindow, kLastRowWindow, 0);
      GarageInfoPanelState = 2;
      GaragePanel6Create();
      GaragePanel7Create();
      return;
    case 2:
      Sound(kMenuPanelCloseSound);
      RequestWindowsClose(kTotalsWindow, kTotalsWindow, 0);
      GarageInfoPanelState = 0;
      return;
    default: return;
  }
}

// ---- The directions.

// Back to what the slot held when the cursor came, or at the last commit.
void PutSlotBack() {
  const Ptr<GarageWork> work = GarageWorkPointer;
  const i32 slot = GarageCursorSlot;
  PartSlotTables[0][slot] = work->saved_slot_part;
  // BrowseParts can write the partner slot as well, so undoing the browse has to cover both.
  if (slot == 10) PartSlotTables[0][11] = work->saved_slot11_part;
  if (slot == 11) PartSlotTables[0][10] = work->saved_slot10_part;
}

// Drops the uncommitted choice before the cursor moves, because PutSlotBack acts on the slot under
// the cursor. What the new slot holds then becomes the saved state that a later put-back or leave
// returns to.
void MoveCursor(i32 step) {
  Sound(kMenuSwitchSound);
  MenuInputPhase = kMenuInputOff;
  PutSlotBack();
  i32 slot = GarageCursorSlot + step;
  if (slot < 0) slot = kPartSlots - 1;
  if (slot >= kPartSlots) slot = 0;
  GarageCursorSlot = slot;
  // This has to run before the saves below, which record the list position and the parts for the
  // new slot.
  StepGaragePart(0, 0);
  const Ptr<GarageWork> work = GarageWorkPointer;
  work->saved_list_position = GaragePartIndex;
  work->saved_slot_part = PartSlotTables[0][GarageCursorSlot];
  if (GarageCursorSlot == 10) work->saved_slot11_part = PartSlotTables[0][11];
  if (GarageCursorSlot == 11) work->saved_slot10_part = PartSlotTables[0][10];
}

// Slots 9, 12 and 13 take no part while slot 2 is empty; 12 and 13 none either while the
// fitted slot-2 record's type says so.
bool MayBrowse(i32 slot) {
  if (slot == 12 || slot == 13) {
    return PartSlotTables[0][2] != kEmptySlot &&
           SharedScreenRecordPointer.Load()->fitted_slot2_type == 0;
  }
  if (slot == 9) return PartSlotTables[0][2] != kEmptySlot;
  return true;
}

// A saved 33 comes back as it is, 34 becomes the empty slot, and a saved -1 passes through.
i32 SavedPartner(i32 saved) { return saved < kLinkedLimit ? saved : kEmptySlot; }

// Steps the part in the cursor's slot without committing it. The sound and the input switch-off
// come before the MayBrowse test, so a slot that takes no part still answers the press.
void BrowseParts(i32 step) {
  Sound(kMenuSwitchSound);
  const i32 slot = GarageCursorSlot;
  MenuInputPhase = kMenuInputOff;
  if (!MayBrowse(slot)) return;
  PartSlotTables[0][slot] = PartSlotTables[0][slot] + step;
  StepGaragePart(step, 0);
  // Leaving a part that took both linked slots gives the partner back what it held.
  if (!IsPairPart(GarageCommittedIndex) || IsPairPart(GaragePartIndex)) return;
  // GarageCommittedIndex still holds the index from the last refresh. Going from 172 to 173
  // therefore restores the partner, while 171 to 172 stays within the pair parts and returns
  // above.
  const Ptr<GarageWork> work = GarageWorkPointer;
  if (GarageCursorSlot == 10) PartSlotTables[0][11] = SavedPartner(work->saved_slot11_part);
  if (GarageCursorSlot == 11) PartSlotTables[0][10] = SavedPartner(work->saved_slot10_part);
}

struct Direction {
  u64 button;
  void (*handle)(i32);
  i32 step;
};
// The first matching row wins: with up and right both held, the cursor moves and nothing is
// browsed.
constexpr Direction kDirections[] = {{kMenuUp, MoveCursor, -1},
                                     {kMenuDown, MoveCursor, 1},
                                     {kMenuRight, BrowseParts, 1},
                                     {kMenuLeft, BrowseParts, -1}};

// Triangle and back, newly pressed, hold the directions.
constexpr u64 kDirectionMask = MenuNewPress(kMenuTriangle) | MenuNewPress(kMenuCircle);

}  // namespace

// Confirm comes first and ignores the other buttons. Triangle gives way to a new back press, which
// is left to RunLeaveRequest.
void RunButtonChain() {
  if ((Input() & MenuNewPress(kMenuCross)) != 0) {
    Confirm();
    return;
  }
  if ((Input() & (MenuNewPress(kMenuTriangle) | MenuNewPress(kMenuCircle))) ==
          MenuNewPress(kMenuTriangle) &&
      GarageInfoPanelBlock == 0 && MenuDialogOpen == 0) {
    StepInfoPanel();
    return;
  }
  for (const Direction& direction : kDirections) {
    // Equality on the masked bits needs this button down and no new triangle or back press, so a
    // triangle refused above does not let a held direction through. Other directions are not
    // looked at.
    if ((Input() & (kDirectionMask | direction.button)) != direction.button) continue;
    if (MenuDialogOpen != 0) continue;
    direction.handle(direction.step);
    return;
  }
}

// Takes a new back press without a new confirm. Leaving drops the uncommitted choice, closes
// whichever information panel is open and turns the input off.
void RunLeaveRequest() {
  // A cursor move or a browse turns the input off, so back is ignored until it is on again.
  if (MenuInputPhase == kMenuInputOff) return;
  if ((Input() & (MenuNewPress(kMenuCross) | MenuNewPress(kMenuCircle))) !=
      MenuNewPress(kMenuCircle))
    return;
  Sound(kMenuCancelSound);
  // Only a dialog of style 0 takes the press for itself; with another style the leave goes ahead.
  if (MenuDialogOpen != 0 && DialogStyle == 0) {
    GarageNoticeByte = 0;
    return;
  }
  const Ptr<GarageWork> work = GarageWorkPointer;
  const i32 slot = GarageCursorSlot;
  PartSlotTables[0][slot] = work->saved_slot_part;
  PartSlotTables[1][slot] = work->saved_slot_part;
  GarageLeaveCommitted = 1;
  if (slot == 10) PartSlotTables[0][11] = work->saved_slot11_part;
  if (slot == 11) PartSlotTables[0][10] = work->saved_slot10_part;
  MenuLeaveRequest = kLeaving;
  // Both indexes return to the saved position, so the browsed and the committed part agree again.
  GaragePartIndex = work->saved_list_position;
  MenuInputPhase = kMenuInputOff;
  GarageCommittedIndex = work->saved_list_position;
  if (GarageInfoPanelState == 1) {
    RequestWindowsClose(kFirstRowWindow, kLastRowWindow, 1);
    GarageInfoPanelState = 0;
  } else if (GarageInfoPanelState == 2) {
    RequestWindowsClose(kTotalsWindow, kTotalsWindow, 1);
    GarageInfoPanelState = 0;
  }
  // Copied after the put-back, or tables 2 and 3 would keep the part that was only browsed.
  CopyKindChoiceTable(PartSlotTables[0], PartSlotTables[2]);
  CopyKindChoiceTable(PartSlotTables[0], PartSlotTables[3]);
}

// If the cursor is still on the slot refreshed last, the garage takes that slot's preview record.
// If it has moved, the slot left behind gets its fitted record back, which removes a part that was
// browsed but not committed. The slot is then remembered for the next call's comparison.
void RefreshPreview() {
  const i32 slot = GarageCursorSlot;
  const i32 refreshed = GarageRefreshedSlot;
  const Ptr<Ptr<u8>> garage = Bytes(GarageRecordPtrs);
  if (slot == refreshed) {
    CopyKindRecord(refreshed, Bytes(PreviewRecordPtrs()), garage, 1);
    if (GarageCursorSlot == 10) {
      CopyKindRecord(11, Bytes(PreviewRecordPtrs()), garage, 0);
    } else if (GarageCursorSlot == 11) {
      CopyKindRecord(10, Bytes(PreviewRecordPtrs()), garage, 0);
    }
  } else {
    // The link byte of the slot left behind decides whether its partner's fitted record goes back
    // too; 0 leaves the partner alone.
    if (refreshed == 10 && GaragePartRecords[PartRecordOffset(10) + kLinkByte] != 0) {
      CopyKindRecord(11, Bytes(FittedRecordPtrs()), garage, 1);
    } else if (refreshed == 11 && GaragePartRecords[PartRecordOffset(11) + kLinkByte] != 0) {
      CopyKindRecord(10, Bytes(FittedRecordPtrs()), garage, 1);
    }
    CopyKindRecord(refreshed, Bytes(FittedRecordPtrs()), garage, 1);
  }
  GarageRefreshedSlot = GarageCursorSlot;
  GarageEditPhase = 2;
  GarageCommittedIndex = GaragePartIndex;
  GarageRefreshDone = 1;
  CopyKindChoiceTable(PartSlotTables[0], PartSlotTables[1]);
  CopyKindChoiceTable(PartSlotTables[0], PartSlotTables[2]);
  // Follows the table copies, which would otherwise overwrite it. Only table 2 shows the
  // dependents as empty; table 0 keeps their parts until slot 2 is committed.
  if (GarageCursorSlot == 2) {
    if (PartSlotTables[0][2] == kEmptySlot) {
      PartSlotTables[2][13] = kEmptySlot;
      PartSlotTables[2][9] = kEmptySlot;
      PartSlotTables[2][12] = kEmptySlot;
    } else if (GaragePartRecords[PartRecordOffset(2) + kTypeByte] != 0) {
      PartSlotTables[2][13] = kEmptySlot;
      PartSlotTables[2][12] = kEmptySlot;
    }
  }
  // Has to come before the flag is set anew below, or the earlier value would be lost.
  GaragePairFlagBefore = GaragePairFlag;
  const i32 cursor = GarageCursorSlot;
  // The byte must be exactly 1 and the slot filled: with the cursor on 10, a byte of 1 and a part
  // give flag 1, while an empty slot gives 0.
  const bool linked = (cursor == 10 && Ptr<u8>(UpperPartRecord(10) + kLinkByte)[0] == 1) ||
                      (cursor == 11 && Ptr<u8>(UpperPartRecord(11) + kLinkByte)[0] == 1);
  GaragePairFlag = linked && PartSlotTables[0][cursor] != kEmptySlot ? 1 : 0;
}

}  // namespace lifted::garage
