// The stat change marks widget: its creation, its update with the cross-fade from the shown marks
// to the incoming ones, its drawing, its release, and the dispatch to the category's comparison.
#include "lifted/library/soft_float/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/garage/marks.h"
#include "lifted/menu/garage/records.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"

namespace lifted {
namespace {

constexpr i32 kMarksSlot = 57;
constexpr u32 kMarksInput = 0x200000F0;  // the four directions and the second halfword's 0x2000
constexpr u32 kFrameCap = 999999;
constexpr u32 kTest1 = 0x47;
constexpr u64 kDepthAlways = 0x30000;  // TEST_1: alpha tests off, depth test on, always passes
constexpr u32 kCntTag = 1;
constexpr i32 kMarksTexture = 1;
constexpr u8 kAdditive = 0x48;  // source colour times source alpha, plus the destination
constexpr u8 kPanelReady = 1;   // the parts panel has taken the loaded part in

constexpr u32 kFirstSite = 0x1EAD40, kSiteStride = 16, kDispatchReturn = 0x1EAE08;

Ptr<StatMarksWidgetRecord> Marks() { return StatMarksWidgetPointer; }

// A value stepped down by `step`, landing on 0.
F32 Lowered(F32 value, F32 step) {
  const F32 lowered = value - step;
  return lowered > 0.0f ? lowered : F32(0.0f);
}

// One set's marks, row by row under each other; a mark other than +1 or -1 leaves its row empty.
void DrawSet(F32 alpha, i32 visibility, u32 marks_offset) {
  if (Trunc(alpha) == 0 || visibility == kMarksHidden) return;
  Marks()->alpha = alpha;
  const F32 top = Marks()->top;
  Marks()->y0 = top;
  Marks()->y1 = top + 8.0f;
  for (i32 row = 0; row < kStatLines; ++row) {
    LoopHead();
    const i8 mark = Marks().As<i8>()[static_cast<i32>(marks_offset) + row];
    if (mark == kMarkHigher) {
      Marks()->u0 = static_cast<i32>(FloatToUInt(Marks()->cell_left));
      Marks()->u1 = static_cast<i32>(FloatToUInt(Marks()->cell_left + 12.0f));
      Marks()->red = 98.0f;
      Marks()->green = 225.0f;
      Marks()->blue = 253.0f;
      EmitSpritePacket(kMarksTexture, Marks(), kCntTag);
    } else if (mark == kMarkLower) {
      Marks()->u0 = static_cast<i32>(FloatToUInt(Marks()->cell_left + 12.0f));
      Marks()->u1 = static_cast<i32>(FloatToUInt(Marks()->cell_left + 24.0f));
      Marks()->blue = 64.0f;
      Marks()->green = 72.0f;
      Marks()->red = 253.0f;
      EmitSpritePacket(kMarksTexture, Marks(), kCntTag);
    }
    Marks()->y0 = Marks()->y0 + 16.0f;
    Marks()->y1 = Marks()->y1 + 16.0f;
  }
}

}  // namespace

void CreateStatMarksWidget::Body() {
  const i32 slot = FindFreeMenuSlot(kMarksSlot);
  const Ptr<StatMarksWidgetRecord> marks = Marks();
  // The game takes the slot it is given; with slot 57 taken (-1) it would write before the slot
  // tables, and with no record laid out into page 0, so it makes no widget then.
  if (slot < 0 || !marks) return;
  MenuSlotTables->updates[slot] = UpdateStatMarksWidget;
  MenuSlotTables->draws[slot] = DrawStatMarksWidget;
  MenuSlotTables->finals[slot] = ReleaseStatMarksWidget;
  marks->cross_fade_running = 1;
  marks->top = 280.0f;
  marks->cell_left = 228.0f;
  marks->slot = slot;
  marks->frame_count = 0;
  marks->change_pending = 0;
  for (const i32 row : {0, 5, 4, 3, 2, 1}) marks->shown_marks[row] = 0;
  marks->next_alpha = 0.0f;
  marks->shown_alpha = 0.0f;
  for (const i32 row : {0, 5, 4, 3, 2, 1}) marks->next_marks[row] = 0;
  marks->finished = 0;
  marks->x0 = 284.0f;
  marks->y0 = 0.0f;
  marks->z0 = 1.0f;
  marks->x1 = 296.0f;
  marks->blended = 1;
  marks->v0 = 64;
  marks->v1 = 72;
  marks->u0 = 0;
  marks->u1 = 0;
  // Only the selectors' byte changes; the other 56 bits stay.
  marks->blend = (marks->blend & ~u64{0xFF}) | kAdditive;
  marks->z1 = 1.0f;
  marks->red = 255.0f;
  marks->alpha = 0.0f;
  marks->shown_category = 0;
  marks->y1 = 0.0f;
  marks->green = 0.0f;
  marks->blue = 0.0f;
  marks->blend_fix = 0;
  marks->next_category = 0;
}

void UpdateStatMarksWidget::Body(i32) {
  const u32 input = static_cast<u32>(MenuInputBlock[0]->all);
  if ((input & kMarksInput) != 0 && MenuDialogOpen == 0) Marks()->change_pending = 1;

  if (Marks()->change_pending != 0 &&
      static_cast<i8>(GaragePreviewLoadStatus.Load()) == kPanelReady) {
    Marks()->change_pending = 0;
    Marks()->cross_fade_running = 1;
    const i32 category = GarageCursorSlot;
    Marks()->next_category = category;
    if (PartSlotTables[0][category] == kEmptySlot) {
      Marks()->next_visibility = kMarksHidden;
    } else {
      // The word of the part file's section 8.
      Marks()->next_visibility = GaragePreviewFiles->last_load.Load().As<i32>()[0x54 / 4];
    }
    BuildStatChangeMarks(Marks()->shown_category, Marks()->next_category, Marks()->next_marks);
  }

  if (MenuLeaveRequest != 0) {
    const F32 step = StatMarksCloseStep;
    Marks()->shown_alpha = Lowered(Marks()->shown_alpha, step);
    Marks()->next_alpha = Lowered(Marks()->next_alpha, step);
    if (Marks()->shown_alpha == 0.0f && Marks()->next_alpha == 0.0f) Marks()->finished = 1;
  } else if (Marks()->cross_fade_running != 0 && MenuDialogOpen == 0) {
    Marks()->shown_alpha = Lowered(Marks()->shown_alpha, StatMarksFadeOutStep);
    const F32 raised = Marks()->next_alpha + StatMarksFadeInStep;
    Marks()->next_alpha = raised < 128.0f ? raised : F32(128.0f);
    // Only exactly 0 and exactly 128 end the fade.
    if (Marks()->shown_alpha == 0.0f && Marks()->next_alpha == 128.0f) {
      Marks()->cross_fade_running = 0;
      const i32 category = Marks()->next_category;
      Marks()->shown_marks[0] = Marks()->next_marks[0];
      Marks()->shown_category = category;
      for (i32 row = 1; row < kStatLines; ++row)
        Marks()->shown_marks[row] = Marks()->next_marks[row];
      const i32 visibility = Marks()->next_visibility;
      Marks()->next_alpha = 0.0f;
      Marks()->shown_visibility = visibility;
      Marks()->shown_alpha = 128.0f;
    }
  }

  const u32 frames = Marks()->frame_count;
  if (frames <= kFrameCap && MenuDialogOpen == 0) Marks()->frame_count = frames + 1;
}

void DrawStatMarksWidget::Body(i32) {
  EmitGsRegisterPacket(kTest1, kDepthAlways, kCntTag, 0);
  EmitDmaCallTag();
  DrawSet(Marks()->shown_alpha, Marks()->shown_visibility, 0x8D);
  DrawSet(Marks()->next_alpha, Marks()->next_visibility, 0x93);
  EmitDmaRetTag();
}

void ReleaseStatMarksWidget::Body(i32) {
  const Ptr<StatMarksWidgetRecord> marks = Marks();
  if (marks->finished == 0) return;
  const i32 slot = marks->slot;
  MenuSlotTables->updates[slot] = nullptr;
  MenuSlotTables->draws[slot] = nullptr;
  MenuSlotTables->finals[slot] = nullptr;
  StatMarksWidgetPointer = Ptr<StatMarksWidgetRecord>();
}

// The marks of `category`'s part on trial against its fitted part, by the game's table of
// comparisons; marks for another category than `expected` are cleared.
void BuildStatChangeMarks::Body(i32 category, i32 expected, Ptr<i8> marks) {
  if (category != expected) {
    for (const i32 row : {0, 5, 4, 3, 2, 1}) marks[row] = 0;
    return;
  }
  if (static_cast<u32>(category) >= static_cast<u32>(kPartSlots)) return;
  const i32 absent = PartSlotTables[3][category] == kEmptySlot ? 1 : 0;
  const Ptr<void> fitted = SharedScreenRecordPointer.Load()->class_text_pointers[category];
  const Ptr<void> trial = PreviewRecordPtrs()[category].Load().As<void>();
  const u32 site = StatMarksDispatchTable[category];
  constexpr u32 k = kSiteStride;
  switch (site) {
    case kFirstSite + 0 * k: return CompareStatSet01.From(site + 8, fitted, trial, marks, absent);
    case kFirstSite + 1 * k: return CompareStatSet02.From(site + 8, fitted, trial, marks, absent);
    case kFirstSite + 2 * k: return CompareStatSet03.From(site + 8, fitted, trial, marks, absent);
    case kFirstSite + 3 * k: return CompareStatSet04.From(site + 8, fitted, trial, marks, absent);
    case kFirstSite + 4 * k: return CompareStatSet05.From(site + 8, fitted, trial, marks, absent);
    case kFirstSite + 5 * k: return CompareStatSet06.From(site + 8, fitted, trial, marks, absent);
    case kFirstSite + 6 * k: return CompareStatSet07.From(site + 8, fitted, trial, marks, absent);
    case kFirstSite + 7 * k: return CompareStatSet08.From(site + 8, fitted, trial, marks, absent);
    case kFirstSite + 8 * k: return CompareStatSet09.From(site + 8, fitted, trial, marks, absent);
    case kFirstSite + 9 * k:
      return ComparePartsByTypeClass.From(site + 8, fitted, trial, marks, absent);
    case kFirstSite + 10 * k:
      return ComparePartsBySubtype.From(site + 8, fitted, trial, marks, absent);
    case kFirstSite + 11 * k:
      return ComparePartsByWeaponEntry.From(site + 8, fitted, trial, marks, absent);
    case kFirstSite + 12 * k:
      return ComparePartsByOwnFields.From(site + 8, fitted, trial, marks, absent);
    case kDispatchReturn: return;
    // A word that leads out gets the two records and the marks, as a site does.
    default:
      return Self.JumpTo(site, static_cast<i32>(fitted.address), static_cast<i32>(trial.address),
                         marks);
  }
}

}  // namespace lifted
