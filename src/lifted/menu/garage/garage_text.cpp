// The garage's line widget: the text of the selected category's part, or of a chosen text, at the
// foot of the screen, fading from the line on show to the next whenever it is taken again.
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/garage/records.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/garage/text_widgets.h"
#include "lifted/menu/list_overlays/records.h"
#include "lifted/records/menu.h"

namespace lifted {
namespace {

constexpr i32 kSelectionTextSlot = 81;
constexpr u32 kLineOffset = 41;  // of a text record: where its line begins
constexpr u8 kAdditive = 0x48;   // source colour times source alpha, plus the destination
constexpr u8 kHiddenLine = 0xFF;
constexpr u8 kPreviewLoaded = 1;
constexpr i8 kGarageSettled = 100;  // the screen's phase once the garage has opened
constexpr i16 kNoShoulderText = 14;

Ptr<GarageTextWork> Work() { return GarageTextWorkPointer; }

// The line of text record `id`.
Ptr<u8> LineOf(i32 id) { return NextCaptionTable[id].Load().As<u8>() + kLineOffset; }

void TakeLine(Ptr<u8> line) {
  Work()->source = line;
  MenuTextToGlyphCodes(line, Work()->next_codes, kTextWidgetGlyphs);
}

void CopyNextToShown() {
  for (i32 k = 0; k < kTextWidgetGlyphs; ++k) Work()->shown_codes[k] = Work()->next_codes[k];
}

// The sprite block's fixed part: white at full strength, blended additively.
void SetUpSprite(Ptr<GarageTextWork> work) {
  work->unk18 = 1.0f;
  work->blue = 128.0f;
  work->unk08 = 1.0f;
  work->red = 128.0f;
  work->green = 128.0f;
  work->alpha = F32::FromBits(0);
}

F32 Lowered(F32 value, F32 step) {
  const F32 lowered = value - step;
  return lowered > 0.0f ? lowered : F32(0.0f);
}

// Both lines fade by `step`; once neither has an integer part left the widget is finished.
void FadeForClose(F32 step) {
  Work()->shown_alpha = Lowered(Work()->shown_alpha, step);
  Work()->next_alpha = Lowered(Work()->next_alpha, step);
  if (Trunc(Work()->shown_alpha) == 0 && Trunc(Work()->next_alpha) == 0) Work()->finished = 1;
}

// One step of the cross-fade; says whether it has run out. The selection line needs the incoming
// alpha's integer part at 128, the chosen text's the float itself.
bool CrossFadeStep(F32 out_step, F32 in_step, bool exact) {
  Work()->shown_alpha = Lowered(Work()->shown_alpha, out_step);
  const F32 raised = Work()->next_alpha + in_step;
  Work()->next_alpha = raised < 128.0f ? raised : F32(128.0f);
  if (Trunc(Work()->shown_alpha) != 0) return false;
  return exact ? Work()->next_alpha == 128.0f : Trunc(Work()->next_alpha) == 128;
}

void CountFrame() {
  const u32 frames = Work()->frame_count;
  if (frames < kTextWidgetFrameCap && MenuDialogOpen == 0) Work()->frame_count = frames + 1;
}

// The game stores whatever slot it is given; -1 (the slot taken) would write before the tables,
// and with no record laid out the widget would be written into page 0.
bool Register(i32 slot, Fn<void(i32)> update) {
  if (slot < 0 || !Work()) return false;
  MenuSlotTables->updates[slot] = update;
  MenuSlotTables->draws[slot] = DrawGarageTextWidget;
  MenuSlotTables->finals[slot] = FinishGarageTextWidget;
  return true;
}

}  // namespace

void CreateGarageSelectionText::Body() {
  const i32 slot = FindFreeMenuSlot(kSelectionTextSlot);
  if (!Register(slot, UpdateGarageSelectionText)) return;
  const Ptr<GarageTextWork> work = Work();
  work->shoulder_refresh = 1;
  work->slot = slot;
  work->frame_count = 0;
  work->refresh_request = 0;
  work->unk2D8 = 0;
  work->finished = 0;
  work->cross_fade_running = 1;
  work->shown_visible = 1;
  work->next_visible = 1;
  work->shown_alpha = 0.0f;
  work->next_alpha = 0.0f;
  work->part_index = GaragePartIndex;
  work->x = 32.0f;
  work->y = 396.0f;
  SetUpSprite(work);
  work->blend = (work->blend & ~u64{0xFF}) | kAdditive;
  work->blend_fix = 0;
  const i32 category = GarageCursorSlot;
  if (PartSlotTables[0][category] == kEmptySlot) {
    Work()->shown_visible = 0;
    Work()->next_visible = 0;
  } else {
    TakeLine(LineOf(category));
  }
  CopyNextToShown();
}

void UpdateGarageSelectionText::Body(i32) {
  const u8 directions = static_cast<u8>(MenuInputBlock[0]->all);
  if ((directions & 0xF0) != 0 && MenuDialogOpen == 0) Work()->refresh_request = 1;

  if (Work()->refresh_request != 0 &&
      static_cast<i8>(GaragePreviewLoadStatus.Load()) == kPreviewLoaded) {
    Work()->refresh_request = 0;
    Work()->cross_fade_running = 1;
    TakeLine(LineOf(GarageCursorSlot));
    Work()->next_visible = PartSlotTables[0][GarageCursorSlot] == kEmptySlot ? kHiddenLine : u8{1};
  }

  if (MenuLeaveRequest != 0) {
    FadeForClose(SelectionTextCloseStep);
  } else if (Work()->cross_fade_running != 0 && MenuDialogOpen == 0) {
    if (CrossFadeStep(SelectionTextFadeOutStep, SelectionTextFadeInStep, false)) {
      Work()->cross_fade_running = 0;
      Work()->shown_alpha = 128.0f;
      Work()->part_index = GaragePartIndex;
      Work()->next_alpha = 0.0f;
      CopyNextToShown();
      Work()->shown_visible = Work()->next_visible;
    }
  }
  CountFrame();
}

void FinishGarageTextWidget::Body(i32) {
  if (Work()->finished == 0) return;
  const i32 slot = Work()->slot;
  MenuSlotTables->updates[slot] = nullptr;
  MenuSlotTables->draws[slot] = nullptr;
  MenuSlotTables->finals[slot] = nullptr;
}

void CreateGarageTextWidget::Body(i32 text_id, i32 slot_wanted, u32 value) {
  const i32 slot = FindFreeMenuSlot(slot_wanted);
  if (!Register(slot, UpdateGarageTextWidget)) return;
  const i16 id = static_cast<i16>(text_id);
  const Ptr<GarageTextWork> work = Work();
  work->refresh_request = 0;
  work->slot = slot;
  work->frame_count = 0;
  work->unk2D8 = 0;
  work->caller_value = value;
  work->unk2B4 = 0;
  work->finished = 0;
  work->cross_fade_running = 1;
  work->shown_visible = 1;
  work->text_id = id;
  work->shown_alpha = 0.0f;
  work->next_alpha = 0.0f;
  work->next_visible = 1;
  work->shoulder_refresh = id == kNoShoulderText ? u8{0} : u8{1};
  work->blend = (work->blend & ~u64{0xFF}) | kAdditive;
  const Ptr<u8> line = LineOf(work->text_id);
  work->x = 32.0f;
  work->y = 396.0f;
  SetUpSprite(work);
  work->blend_fix = 0;
  work->source = line;
  MenuTextToGlyphCodes(line, Work()->next_codes, kTextWidgetGlyphs);
}

void UpdateGarageTextWidget::Body(i32) {
  const u16 held = MenuInputBlock[0]->held;
  const bool asked =
      (held & 0x0050) != 0 || ((held & 0x0C00) != 0 && Work()->shoulder_refresh != 0);
  if (asked && (MenuInputBlock[0]->pressed & 0x2000) == 0 && MenuDialogOpen == 0) {
    Work()->refresh_request = 1;
  }

  if (Work()->refresh_request != 0 && MenuScreenStep == kGarageSettled) {
    Work()->refresh_request = 0;
    Work()->cross_fade_running = 1;
    TakeLine(LineOf(Work()->text_id));
    Work()->next_visible = 1;
  }

  if (MenuLeaveRequest != 0) {
    FadeForClose(GarageTextCloseStep);
  } else if (Work()->cross_fade_running != 0 && MenuDialogOpen == 0) {
    if (CrossFadeStep(GarageTextFadeOutStep, GarageTextFadeInStep, true)) {
      Work()->cross_fade_running = 0;
      Work()->shown_alpha = 128.0f;
      Work()->next_alpha = 0.0f;
      CopyNextToShown();
      Work()->shown_visible = Work()->next_visible;
    }
  }
  CountFrame();
}

}  // namespace lifted
