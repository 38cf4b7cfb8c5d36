// The garage's text and statistics panels: their slots and records, and their cross-fades from
// what they show to what comes in.
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/garage/records.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/machine_models/records.h"
#include "lifted/menu/widgets/routines.h"

namespace lifted {
namespace {

constexpr i32 kPanel1SlotHint = 0x35, kPanel2SlotHint = 0x38, kPanel3SlotHint = 0x36;
constexpr i32 kPanel5SlotHint = 0x34, kPanel6SlotHint = 0x4F, kPanel7SlotHint = 0x50;
constexpr i32 kPanel6WindowSlotHint = 0x4E;
constexpr u64 kDirectionBits = 0xF0;  // up, right, down and left of the first halfword
// of the second halfword
constexpr u8 kCloseRequested = 2;
constexpr u64 kCloseMask = 0x30000000;   // triangle and circle of the second halfword
constexpr u64 kCloseInput = 0x10000000;  // triangle alone
constexpr i32 kPairCategories = 14;      // the commit leaves the last category's pair alone

// The text line of a panel as every creator starts it: faded out, grey, blended by the source's
// alpha.
void StartPanelText(Ptr<MenuStringParams> panel, F32 x, F32 y) {
  panel->x = x;
  panel->y = y;
  panel->z = 1.0f;
  panel->colour[0] = 210.0f;
  panel->colour[1] = 210.0f;
  panel->colour[2] = 210.0f;
  panel->colour[3] = 0.0f;
  // Bits 0-7 become the selectors 0, 2, 0, 1; the rest of the word stays.
  const Ptr<u64> style_bits = (&panel->blend_selectors).As<u64>();
  const u64 style = *style_bits;
  *style_bits = (style & ~u64{0xFF}) | 0x48;
  panel->blend_fix = 0;
  panel->inset = 0.0f;
  panel->font = 0;
  panel->blended = 1;
}

// A released panel gives its slot back; a panel still open keeps it.
template <class Panel>
bool EmptyReleasedSlot(Ptr<Panel> panel) {
  if (panel->release == 0) return false;
  const i32 slot = panel->slot;
  MenuSlotTables->updates[slot] = nullptr;
  MenuSlotTables->draws[slot] = nullptr;
  MenuSlotTables->finals[slot] = nullptr;
  return true;
}

// 1 when the category has a part to show, -1 when it has none.
i32 CategoryEntry(i32 category) { return PartSlotTables[0][category] != kEmptySlot ? 1 : -1; }

// Each pair's incoming records become its shown ones.
void CommitPartRecordPairs() {
  for (i32 category = 0; category < kPairCategories; ++category) {
    const Ptr<u8> shown(kPartRecordPairs + 2 * PartRecordOffset(category));
    MoveBlock(shown, Ptr<u8>(UpperPartRecord(category)), kPartRecordBytes[category]);
  }
}

// An alpha that falls by a step, stopping at 0.0, and one that rises, stopping at 128.0.
F32 Fallen(F32 alpha, F32 step) {
  const F32 value = alpha - step;
  return value > 0.0f ? value : F32(0.0f);
}
F32 Risen(F32 alpha, F32 step) {
  const F32 value = alpha + step;
  return value < 128.0f ? value : F32(128.0f);
}

// The closing fade: both layers fall by the closing step, and the panel is released once both
// are gone.
template <class Panel>
void FadeOut(Ptr<Panel> panel, F32 step) {
  panel->text_alpha = Fallen(panel->text_alpha, step);
  panel->fade_level = Fallen(panel->fade_level, step);
  if (panel->text_alpha == 0.0f && panel->fade_level == 0.0f) panel->release = 1;
}

// The cross-fade, which commits the incoming layer on the frame on which the shown layer is gone
// and the incoming one is whole.
void CrossFadePanel2(Ptr<GaragePanelRecord> panel) {
  if (panel->cross_fade_running == 0) return;
  if (MenuDialogOpen != 0) return;
  panel->text_alpha = Fallen(panel->text_alpha, GaragePanel2OutgoingStep);
  panel->fade_level = Risen(panel->fade_level, GaragePanel2IncomingStep);
  if (panel->text_alpha != 0.0f || panel->fade_level != 128.0f) return;

  panel->cross_fade_running = 0;
  const i32 entry = panel->next_entry;
  const i32 category = panel->next_category;
  // The copy is decided by the category under the cursor now, not by the incoming one.
  const i32 current = GarageCursorSlot;
  panel->shown_selection = GaragePartIndex;
  panel->shown_category = category;
  panel->shown_entry = entry;
  GarageRefreshDone = 0;
  if (PartSlotTables[0][current] != kEmptySlot) CommitPartRecordPairs();
  panel->fade_level = 0.0f;
  panel->text_alpha = 128.0f;
}

// The slot of a panel, with its three routines; -1 when the slot is taken.
i32 TakePanelSlot(i32 hint, MenuSlotRoutine update, MenuSlotRoutine draw, MenuSlotRoutine final) {
  const i32 slot = FindFreeMenuSlot(hint);
  // The game stores at the slot unseen; with the slot taken (-1) the stores would land before the
  // tables, so the panel is not made.
  if (slot < 0) return slot;
  MenuSlotTables->updates[slot] = update;
  MenuSlotTables->draws[slot] = draw;
  MenuSlotTables->finals[slot] = final;
  return slot;
}

// What panels 1 to 3 start with: faded out, the incoming layer fading in.
void StartPanel(Ptr<GaragePanelRecord> panel, i32 slot, F32 x, F32 y) {
  panel->slot = slot;
  panel->frame_count = 0;
  panel->release = 0;
  panel->close_request = 0;
  panel->cross_fade_running = 1;
  StartPanelText(panel, x, y);
  panel->base_y = y;
  panel->text_alpha = 0.0f;
  panel->fade_level = 0.0f;
}

// Panel 7's cross-fade; its commit makes the incoming page of totals the shown one.
void CrossFadePanel7(Ptr<GarageStatsPanelRecord> panel) {
  if (panel->cross_fade_running == 0 || MenuDialogOpen != 0) return;
  panel->text_alpha = Fallen(panel->text_alpha, GaragePanel7OutgoingStep);
  panel->fade_level = Risen(panel->fade_level, GaragePanel7IncomingStep);
  if (panel->text_alpha != 0.0f || panel->fade_level != 128.0f) return;
  panel->cross_fade_running = 0;
  panel->text_alpha = 128.0f;
  panel->shown_selection = GaragePartIndex;
  panel->fade_level = 0.0f;
  for (i32 i = 0; i < 11; ++i) panel->shown_totals[i] = panel->next_totals[i];
}

// ---- Panels 1 and 3, in the garage and on the other screen that shows them.

constexpr u8 kRefreshNow = 2;                       // a refresh that waits for nothing
constexpr u8 kCloseArmed = 1;                       // the first close input; the second closes
constexpr u64 kHeldChangeBits = u64{0x0C50} << 32;  // up, down, L1 and R1 of the held halfword
constexpr i8 kOtherScreenReady = 100;               // the screen step at which a change is taken
constexpr i8 kModelSetUp = 2;                       // the model view's stage, likewise

// The four updates of panels 1 and 3 differ only in what this names: which record, which input
// asks for a change and when it is taken, what comes in, and the three alpha steps.
struct PanelMember {
  Ptr<Ptr<GaragePanelRecord>> record;
  bool garage;    // the garage's own updates; otherwise the other screen's
  bool category;  // panel 3, whose layers also carry the part category
  Ptr<F32> fade_out_step;
  Ptr<F32> outgoing_step;
  Ptr<F32> incoming_step;
};
PanelMember Panel1() {
  return {
      &GaragePanel1Record,      true, false, &GaragePanel1FadeOutStep, &GaragePanel1OutgoingStep,
      &GaragePanel1IncomingStep};
}
PanelMember Panel3() {
  return {&GaragePanel3Record,      true, true, &GaragePanel3FadeOutStep, &GaragePanel3OutgoingStep,
          &GaragePanel3IncomingStep};
}
PanelMember Panel1Alt() {
  return {&GaragePanel1Record,
          false,
          false,
          &GaragePanel1AltFadeOutStep,
          &GaragePanel1AltOutgoingStep,
          &GaragePanel1AltIncomingStep};
}
PanelMember Panel3Alt() {
  return {&GaragePanel3Record,
          false,
          true,
          &GaragePanel3AltFadeOutStep,
          &GaragePanel3AltOutgoingStep,
          &GaragePanel3AltIncomingStep};
}

bool ChangeWanted(const PanelMember& member, u64 input) {
  return (input & (member.garage ? kDirectionBits : kHeldChangeBits)) != 0;
}

bool ChangeAccepted(const PanelMember& member, Ptr<GaragePanelRecord> panel) {
  const u8 request = panel->refresh_request;
  if (member.garage)
    return request == kRefreshNow || (request != 0 && GaragePreviewLoadStatus == 1);
  return request != 0 && MenuScreenStep == kOtherScreenReady && ModelSetUpStage == kModelSetUp;
}

// What the incoming layer shows: panel 1 the text entry of the part's file, panel 3 the category.
void LoadIncomingLayer(const PanelMember& member, Ptr<GaragePanelRecord> panel) {
  if (!member.garage) {
    panel->next_entry = member.category ? 1 : DialogBufferEntryA.Load()->text_entry.Load();
    return;
  }
  const i32 category = GarageCursorSlot;
  if (member.category) {
    panel->next_category = category;
    panel->next_entry = PartSlotTables[0][category] == kEmptySlot ? -1 : 1;
  } else if (PartSlotTables[0][category] == kEmptySlot) {
    panel->next_entry = -1;
  } else {
    panel->next_entry = GaragePreviewFiles->last_load.Load().As<DialogBufferEntry>()->text_entry;
  }
}

void CommitIncomingLayer(const PanelMember& member, Ptr<GaragePanelRecord> panel) {
  panel->cross_fade_running = 0;
  if (member.garage && member.category) {
    const i32 selection = GaragePartIndex;
    const i32 entry = panel->next_entry;
    const i32 category = panel->next_category;
    panel->fade_level = 0.0f;
    panel->shown_selection = selection;
    panel->shown_entry = entry;
    panel->shown_category = category;
  } else {
    const i32 entry = panel->next_entry;
    panel->fade_level = 0.0f;
    panel->shown_entry = entry;
  }
  panel->text_alpha = 128.0f;
}

void UpdateCrossFadingPanel(const PanelMember& member) {
  const Ptr<GaragePanelRecord> panel = member.record[0];
  const u64 input = MenuInputBlock[0]->all;
  if ((input & kCloseMask) == kCloseInput && MenuDialogOpen == 0) {
    panel->close_request = panel->close_request != 0 ? kCloseRequested : kCloseArmed;
  } else if (ChangeWanted(member, input) && MenuDialogOpen == 0) {
    panel->refresh_request = 1;
  }
  // A change is taken in every state, a dialog or the closing fade notwithstanding.
  if (ChangeAccepted(member, panel)) {
    panel->refresh_request = 0;
    panel->cross_fade_running = 1;
    LoadIncomingLayer(member, panel);
  }
  if (MenuLeaveRequest != 0 || panel->close_request == kCloseRequested) {
    FadeOut(panel, member.fade_out_step[0]);
  } else if (panel->cross_fade_running != 0 && MenuDialogOpen == 0) {
    panel->text_alpha = Fallen(panel->text_alpha, member.outgoing_step[0]);
    panel->fade_level = Risen(panel->fade_level, member.incoming_step[0]);
    if (panel->text_alpha == 0.0f && panel->fade_level == 128.0f)
      CommitIncomingLayer(member, panel);
  }
  const u32 frames = panel->frame_count;
  if (frames < kGaragePanelFrameLimit && MenuDialogOpen == 0) panel->frame_count = frames + 1;
}

// ---- Panels 4 and 5.

constexpr u64 kTriangleOrCircle = 0x30000000;
constexpr u8 kStepForward = 1;

// Panel 4 reads the pad only while its page, if it names one, shows the page's value.
bool Panel4PageOpen(Ptr<GarageSlotListRecord> list) {
  const i32 page = list->page_slot;
  if (page == -1) return true;
  return (&MenuCursorTable).As<i32>()[page] == static_cast<i32>(list->page_value.Load());
}

void StepPanel4Target(Ptr<GarageSlotListRecord> list) {
  if (static_cast<i8>(list->step_request.Load()) == kStepForward) {
    const i32 count = list->item_count;
    const i32 target = list->target_item;
    list->target_item = target < count - 1 ? static_cast<u8>(target + 1) : u8{0};
  } else {
    i32 target = list->target_item;
    // Back from the first item to the last: the count's low byte, less one.
    if (target == 0) target = (&list->item_count).As<u8>()[0];
    list->target_item = static_cast<u8>(target - 1);
  }
  list->cross_fade_running = 1;
  list->unk31 = 0;
  list->step_request = 0;
}

}  // namespace

void GaragePanel1Create::Body() {
  const i32 slot =
      TakePanelSlot(kPanel1SlotHint, GaragePanel1Update, GaragePanel1Draw, GaragePanel1Final);
  if (slot < 0) return;
  // The entries keep what the last use left; the refresh at the first run sets them.
  StartPanel(GaragePanel1Record, slot, 328.0f, 60.0f);
  GaragePanel1Record.Load()->refresh_request = kRefreshNow;
}

void GaragePanel1CreateAlt::Body(i32 slot_hint) {
  const i32 slot =
      TakePanelSlot(slot_hint, GaragePanel1UpdateAlt, GaragePanel1Draw, GaragePanel1Final);
  if (slot < 0) return;
  const Ptr<GaragePanelRecord> panel = GaragePanel1Record;
  StartPanel(panel, slot, 328.0f, 60.0f);
  panel->refresh_request = 0;
  const i32 entry = DialogBufferEntryA.Load()->text_entry;
  panel->shown_entry = entry;
  panel->next_entry = entry;
}

void GaragePanel1Update::Body(i32) { UpdateCrossFadingPanel(Panel1()); }
void GaragePanel1UpdateAlt::Body(i32) { UpdateCrossFadingPanel(Panel1Alt()); }
void GaragePanel1Final::Body(i32) { EmptyReleasedSlot(GaragePanel1Record.Load()); }

i32 GaragePanel1RequestClose::Body() {
  GaragePanel1Record.Load()->close_request = kCloseRequested;
  return kCloseRequested;
}

void GaragePanel2Create::Body() {
  const i32 slot =
      TakePanelSlot(kPanel2SlotHint, GaragePanel2Update, GaragePanel2Draw, GaragePanel2Final);
  if (slot < 0) return;
  const Ptr<GaragePanelRecord> panel = GaragePanel2Record;
  StartPanel(panel, slot, 0.0f, 280.0f);
  panel->refresh_request = 0;
  panel->shown_entry = CategoryEntry(GarageCursorSlot);
  panel->next_entry = CategoryEntry(GarageCursorSlot);
  panel->shown_category = 0;
  panel->next_category = 0;
}

void GaragePanel2Update::Body(i32) {
  const Ptr<GaragePanelRecord> panel = GaragePanel2Record;
  const u64 input = MenuInputBlock[0]->all;
  if ((input & kDirectionBits) != 0 && (input & MenuNewPress(kMenuTriangle)) == 0 &&
      MenuDialogOpen == 0) {
    panel->refresh_request = 1;
  }
  if (panel->refresh_request != 0 && GaragePreviewLoadStatus == 1) {
    panel->refresh_request = 0;
    panel->cross_fade_running = 1;
    const i32 category = GarageCursorSlot;
    panel->next_category = category;
    panel->next_entry = PartSlotTables[0][category] == kEmptySlot ? -1 : 1;
  }
  if (MenuLeaveRequest != 0) {
    FadeOut(panel, GaragePanel2FadeOutStep);
  } else {
    CrossFadePanel2(panel);
  }
  const u32 frames = panel->frame_count;
  if (frames < kGaragePanelFrameLimit && MenuDialogOpen == 0) panel->frame_count = frames + 1;
}

void GaragePanel2Final::Body(i32) {
  if (EmptyReleasedSlot(GaragePanel2Record.Load())) GaragePanel2Record = Ptr<GaragePanelRecord>();
}

void GaragePanel3Create::Body() {
  const i32 slot =
      TakePanelSlot(kPanel3SlotHint, GaragePanel3Update, GaragePanel3Draw, GaragePanel3Final);
  if (slot < 0) return;
  const Ptr<GaragePanelRecord> panel = GaragePanel3Record;
  StartPanel(panel, slot, 0.0f, 60.0f);
  panel->refresh_request = kRefreshNow;
  panel->shown_entry = CategoryEntry(GarageCursorSlot);
  panel->next_entry = CategoryEntry(GarageCursorSlot);
  panel->shown_category = GarageCursorSlot;
  panel->next_category = GarageCursorSlot;
}

void GaragePanel3CreateAlt::Body(i32 slot_hint, i32 category) {
  const i32 slot =
      TakePanelSlot(slot_hint, GaragePanel3UpdateAlt, GaragePanel3Draw, GaragePanel3Final);
  if (slot < 0) return;
  const Ptr<GaragePanelRecord> panel = GaragePanel3Record;
  // The refresh request keeps what the last use left.
  StartPanel(panel, slot, 0.0f, 60.0f);
  panel->shown_entry = 1;
  panel->next_entry = 1;
  panel->shown_category = category;
  panel->next_category = category;
}

void GaragePanel3Update::Body(i32) { UpdateCrossFadingPanel(Panel3()); }
void GaragePanel3UpdateAlt::Body(i32) { UpdateCrossFadingPanel(Panel3Alt()); }

void GaragePanel3Final::Body(i32) { EmptyReleasedSlot(GaragePanel3Record.Load()); }

i32 GaragePanel3RequestClose::Body() {
  GaragePanel3Record.Load()->close_request = kCloseRequested;
  return kCloseRequested;
}

void GaragePanel4Create::Body(Ptr<TextListParams> params) {
  const i32 slot =
      TakePanelSlot(params->id, GaragePanel4Update, GaragePanel4Draw, GaragePanel4Final);
  if (slot < 0) return;
  const Ptr<GarageSlotListRecord> list = GaragePanel4Record;
  list->step_request = 0;
  list->slot = slot;
  list->frame_count = 0;
  list->unk31 = 0;
  list->unk34 = 0;
  list->page_slot = params->gate_index;
  list->page_value = params->gate_value;
  list->closing = 0;
  list->release = 0;
  list->cross_fade_running = 1;
  list->text_alpha = 0.0f;
  list->fade_level = 0.0f;
  MoveQuad(list, params);
  list->x = params->x;
  list->y = params->y;
  list->unk88 = params->unk88;
  list->unk8C = params->unk8B;
  list->unk0C = 0;
  // The game takes the count as it stands; more than the record's twenty items would overwrite
  // the fields after them and then the next record, so the list keeps twenty.
  const i32 lines = params->line_count;
  list->item_count = lines < GarageSlotListRecord::kItems ? lines : GarageSlotListRecord::kItems;
  list->shown_item = 0;
  list->target_item = 0;
  // A list that fades in no frames steps by the largest float, and so in one frame.
  list->fade_step = F32(128.0f) / params->fade_frames;
  for (i32 i = 0; i < list->item_count; ++i) list->items[i] = params->text[i];
}

void GaragePanel4Update::Body(i32) {
  const Ptr<GarageSlotListRecord> list = GaragePanel4Record;
  if (MenuFadeAllLists != 0) list->closing = 1;
  if (Panel4PageOpen(list) && MenuDialogOpen == 0 && list->unk34 == 0) {
    const u64 input = MenuInputBlock[0]->all;
    if ((input & (kTriangleOrCircle | kMenuDown)) == kMenuDown) {
      list->step_request = kStepForward;
    } else if ((input & (kTriangleOrCircle | kMenuUp)) == kMenuUp) {
      list->step_request = 2;
    }
  }
  // A request waits, gate or no gate, until the preview has loaded.
  if (static_cast<i8>(list->step_request.Load()) != 0 && GaragePreviewLoadStatus == 1) {
    StepPanel4Target(list);
  }
  if (MenuLeaveRequest != 0 || list->closing != 0) {
    FadeOut(list, GaragePanel4FadeOutStep);
  } else if (list->cross_fade_running != 0 && MenuDialogOpen == 0) {
    const F32 step = list->fade_step;
    list->text_alpha = Fallen(list->text_alpha, step);
    list->fade_level = Risen(list->fade_level, step);
    if (list->text_alpha == 0.0f && list->fade_level == 128.0f) {
      list->cross_fade_running = 0;
      list->shown_item = list->target_item;
      list->fade_level = 0.0f;
      list->text_alpha = 128.0f;
    }
  }
  // Unlike the other panels, the list counts its frames while a dialog is up.
  const u32 frames = list->frame_count;
  if (frames < kGaragePanelFrameLimit) list->frame_count = frames + 1;
}

void GaragePanel4Final::Body(i32) {
  if (EmptyReleasedSlot(GaragePanel4Record.Load())) {
    GaragePanel4Record = Ptr<GarageSlotListRecord>();
  }
}

void GaragePanel5Create::Body() {
  const i32 slot =
      TakePanelSlot(kPanel5SlotHint, GaragePanel5Update, GaragePanel5Draw, GaragePanel5Final);
  if (slot < 0) return;
  const Ptr<GaragePartNamePanelRecord> panel = GaragePanel5Record;
  panel->slot = slot;
  panel->frame_count = 0;
  panel->release = 0;
  panel->refresh_request = 0;
  StartPanelText(panel, 48.0f, 90.0f);
  panel->font = 1;
  panel->shown_selection = GaragePartIndex;
  panel->shown_entry = 1;
  panel->next_entry = 1;
  panel->text_alpha = 0.0f;
  panel->fade_level = 0.0f;
  panel->shown_text = CurrentCaptionTable[GarageCursorSlot];
  panel->next_text = NextCaptionTable[GarageCursorSlot];
  panel->cross_fade_running = 1;
  if (PartSlotTables[0][GarageCursorSlot] == kEmptySlot) panel->cross_fade_running = 0;
}

void GaragePanel5Update::Body(i32) {
  const Ptr<GaragePartNamePanelRecord> panel = GaragePanel5Record;
  const u64 input = MenuInputBlock[0]->all;
  if ((input & kDirectionBits) != 0 && (input & MenuNewPress(kMenuTriangle)) == 0 &&
      MenuDialogOpen == 0) {
    panel->refresh_request = 1;
  }
  if (static_cast<i8>(panel->refresh_request.Load()) != 0 && GaragePreviewLoadStatus == 1) {
    panel->refresh_request = 0;
    panel->cross_fade_running = 1;
    const i32 category = GarageCursorSlot;
    panel->next_text = NextCaptionTable[category];
    panel->next_entry = PartSlotTables[0][category] == kEmptySlot ? -1 : 1;
  }
  if (MenuLeaveRequest != 0) {
    FadeOut(panel, GaragePanel5FadeOutStep);
  } else if (panel->cross_fade_running != 0 && MenuDialogOpen == 0) {
    panel->text_alpha = Fallen(panel->text_alpha, GaragePanel5OutgoingStep);
    panel->fade_level = Risen(panel->fade_level, GaragePanel5IncomingStep);
    if (panel->text_alpha == 0.0f && panel->fade_level == 128.0f) {
      panel->cross_fade_running = 0;
      const i32 entry = panel->next_entry;
      // The shown text is the category's at the commit, not the one asked for.
      const i32 category = GarageCursorSlot;
      panel->fade_level = 0.0f;
      panel->shown_text = CurrentCaptionTable[category];
      panel->shown_entry = entry;
      panel->text_alpha = 128.0f;
    }
  }
  const u32 frames = panel->frame_count;
  if (frames < kGaragePanelFrameLimit && MenuDialogOpen == 0) panel->frame_count = frames + 1;
}

void GaragePanel5Final::Body(i32) {
  if (EmptyReleasedSlot(GaragePanel5Record.Load()))
    GaragePanel5Record = Ptr<GaragePartNamePanelRecord>();
}

void GaragePanel6Create::Body() {
  const i32 slot =
      TakePanelSlot(kPanel6SlotHint, GaragePanel6Update, GaragePanel6Draw, GaragePanel6Final);
  if (slot < 0) return;
  const Ptr<GarageTotalsBoxRecord> panel = GaragePanel6Record;
  panel->slot = slot;
  panel->frame_count = 0;
  panel->release = 0;
  panel->closing = 0;
  panel->fade_in_running = 1;
  StartPanelText(panel, 376.0f, 232.0f);
  panel->base_y = 232.0f;
  const Ptr<MenuWindowParams> window = panel->window;
  const F32 edges[] = {368.0f, 224.0f, 624.0f, 376.0f, 16.0f, 16.0f, 5.0f,
                       50.0f,  2.0f,   99.0f,  119.0f, 64.0f, 1.0f,  -1.0f};
  for (i32 i = 0; i < 14; ++i) window.As<F32>()[i] = edges[i];
  window->item_word = -1;
  window->highlight_group = -1;
  window->slot_request = kPanel6WindowSlotHint;
  window->texture = 1;
  window->cursor_entry = -1;
  window->style = 2;
  window->extra = 0xFF;
  CreateBorderedWindow(window);
}

void GaragePanel6Update::Body(i32) {
  const Ptr<GarageTotalsBoxRecord> panel = GaragePanel6Record;
  const u64 input = MenuInputBlock[0]->all;
  if ((input & kCloseMask) == kCloseInput && panel->frame_count != 0 && MenuDialogOpen == 0) {
    panel->closing = 1;
  }
  if (MenuLeaveRequest != 0 || panel->closing != 0) {
    panel->colour[3] = Fallen(panel->colour[3], GaragePanel6FadeOutStep);
    if (panel->colour[3] == 0.0f) panel->release = 1;
  } else if (panel->fade_in_running != 0 && MenuDialogOpen == 0) {
    // Nothing ends the opening: once whole, the labels are stored whole again every frame.
    panel->colour[3] = Risen(panel->colour[3], GaragePanel6FadeInStep);
  }
  const u32 frames = panel->frame_count;
  if (frames < kGaragePanelFrameLimit && MenuDialogOpen == 0) panel->frame_count = frames + 1;
}

void GaragePanel6Final::Body(i32) { EmptyReleasedSlot(GaragePanel6Record.Load()); }

void GaragePanel7Create::Body() {
  const i32 slot = TakePanelSlot(kPanel7SlotHint, GaragePanel7Update, GarageStatsPanelDraw,
                                 GarageStatsPanelFinal);
  if (slot < 0) return;
  const Ptr<GarageStatsPanelRecord> panel = GarageStatsPanelPointer;
  panel->slot = slot;
  panel->frame_count = 0;
  panel->release = 0;
  panel->refresh_request = 0;
  panel->cross_fade_running = 1;
  StartPanelText(panel, 0.0f, 232.0f);
  panel->shown_selection = GaragePartIndex;
  panel->closing = 0;
  panel->base_y = 232.0f;
  panel->text_alpha = 0.0f;
  panel->fade_level = 0.0f;
  // The first page holds the totals of the machine as it stands.
  ComputeGarageStatTotals(panel->shown_totals, PreviewRecordPtrs(), PartSlotTables[0]);
}

void GaragePanel7Update::Body(i32) {
  const Ptr<GarageStatsPanelRecord> panel = GarageStatsPanelPointer;
  const u64 input = MenuInputBlock[0]->all;
  if ((input & kCloseMask) == kCloseInput && panel->frame_count != 0 && MenuDialogOpen == 0) {
    panel->closing = 1;
  } else if ((input & kDirectionBits) != 0 && MenuDialogOpen == 0) {
    panel->refresh_request = 1;
  }
  if (static_cast<i8>(panel->refresh_request.Load()) != 0 && GaragePreviewLoadStatus == 1) {
    panel->refresh_request = 0;
    panel->cross_fade_running = 1;
  }
  if (MenuLeaveRequest != 0 || panel->closing != 0) {
    FadeOut(panel, GaragePanel7FadeOutStep);
  } else {
    CrossFadePanel7(panel);
  }
  const u32 frames = panel->frame_count;
  if (frames < kGaragePanelFrameLimit && MenuDialogOpen == 0) panel->frame_count = frames + 1;
}

void GarageStatsPanelFinal::Body(i32) { EmptyReleasedSlot(GarageStatsPanelPointer.Load()); }

}  // namespace lifted
