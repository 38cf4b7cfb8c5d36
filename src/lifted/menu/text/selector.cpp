// The menu's selector: one string of a list shown at a time, which changes to another with a
// cross-fade on the pad or when its screen steps it, and fades out for good when the menu
// dismisses its widgets. There is one, in the record that the screen's work area places.
#include "lifted/kit/packet.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/records.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/system/pads/routines.h"

namespace lifted {
namespace {

constexpr F32 kOpaque = 128.0f;
constexpr u32 kOldest = 999999;
constexpr u8 kShadowBlend = 0x42;  // the destination less the source times alpha
constexpr u8 kMainBlend = 0x48;    // the destination plus the source times alpha
constexpr u16 kCircle = 0x2000;
constexpr u32 kRepeatDelay = 20;
constexpr u32 kRepeatInterval = 10;
constexpr u32 kStringParamsBytes = 0x40;

// Right and left repeat on both pads while a selector lives.
void SetRepeats() {
  PadSetRepeat(0, 0, kMenuRight, kRepeatDelay, kRepeatInterval);
  PadSetRepeat(0, 0, kMenuLeft, kRepeatDelay, kRepeatInterval);
  PadSetRepeat(1, 0, kMenuRight, kRepeatDelay, kRepeatInterval);
  PadSetRepeat(1, 0, kMenuLeft, kRepeatDelay, kRepeatInterval);
}

void ClearRepeats() {
  PadClearRepeat(0, 0, kMenuRight);
  PadClearRepeat(0, 0, kMenuLeft);
  PadClearRepeat(1, 0, kMenuRight);
  PadClearRepeat(1, 0, kMenuLeft);
}

bool WantsNext(Ptr<MenuSelectorRecord> selector, u16 pressed) {
  switch (selector->input_mode) {
    case 0: return (pressed & kMenuDown) && !(pressed & (kMenuTriangle | kCircle));
    case 1: return pressed & kMenuRight;
    case 2: return pressed & kMenuTriangle;
    case 3: return selector->step_request > 0;
    default: return false;
  }
}

bool WantsPrevious(Ptr<MenuSelectorRecord> selector, u16 pressed) {
  switch (selector->input_mode) {
    case 0: return (pressed & kMenuUp) && !(pressed & (kMenuTriangle | kCircle));
    case 1: return pressed & kMenuLeft;
    case 3: return selector->step_request < 0;
    default: return false;
  }
}

bool TakesInput(Ptr<MenuSelectorRecord> selector) {
  const i32 gate = selector->gate;
  if (gate != -1 && MenuCursorTable[gate] != selector->gate_value) return false;
  if (MenuDialogOpen != 0) return false;
  return selector->input_locked == 0;
}

// The two passes of one item at its alpha.
void DrawItem(Ptr<MenuStringParams> params, Ptr<MenuSelectorRecord> selector, F32 alpha,
              Ptr<u8> text) {
  params->blend_selectors = kShadowBlend;
  params->blend_fix = 0;
  params->x = selector->x + 1.0f;
  params->y = selector->y + 1.0f;
  params->colour[3] = alpha;
  params->text = text;
  MenuStringSpanGrouping(params);
  params->blend_selectors = kMainBlend;
  params->blend_fix = 0;
  params->x = selector->x;
  params->y = selector->y;
  MenuStringSpanGrouping(params);
}

}  // namespace

// The game takes the slot without a test and copies as many texts as the block counts; with no
// free slot this makes no selector, and it keeps no more than its 25 texts.
void CreateMenuSelector::Body(Ptr<MenuSelectorParams> params) {
  const i32 slot = FindFreeMenuSlot(params->slot_request);
  if (slot < 0) return;
  MenuSlotTables->updates[slot] = UpdateMenuSelector;
  MenuSlotTables->draws[slot] = DrawMenuSelector;
  MenuSlotTables->finals[slot] = FinishMenuSelector;
  const Ptr<MenuSelectorRecord> selector = SelectorWorkPointer;
  selector->step_request = 0;
  selector->slot = slot;
  selector->age = 0;
  selector->input_locked = 0;
  selector->gate = params->gate;
  selector->gate_value = params->gate_value;
  selector->fading_out = 0;
  selector->faded_out = 0;
  selector->changing = 1;
  selector->shown_alpha = 0.0f;
  selector->incoming_alpha = 0.0f;
  MoveQuad(selector->colour, params->colour);
  selector->x = params->x;
  selector->y = params->y;
  selector->font = params->font;
  selector->input_mode = params->input_mode;
  selector->unk0C = 0;
  const i32 items = params->items;
  selector->items = items < kSelectorItems ? items : kSelectorItems;
  selector->shown = 0;
  selector->target = 0;
  selector->fade_step = kOpaque / params->fade_frames;  // 0 frames: the change is at once
  for (i32 i = 0; i < selector->items; ++i) {
    LoopHead();
    selector->texts[i] = params->texts[i];
  }
  SetRepeats();
}

void UpdateMenuSelector::Body(i32 /*slot*/) {
  const Ptr<MenuSelectorRecord> selector = SelectorWorkPointer;
  if (MenuFadeAllLists != 0) selector->fading_out = 1;
  if (TakesInput(selector)) {
    const u16 pressed = MenuInputBlock[0]->pressed;
    if (WantsNext(selector, pressed)) {
      const i32 target = selector->target;
      selector->target = static_cast<u8>(target < selector->items - 1 ? target + 1 : 0);
      selector->changing = 1;
      selector->step_request = 0;
    } else if (WantsPrevious(selector, pressed)) {
      const u8 target = selector->target;
      selector->target =
          static_cast<u8>((target != 0 ? target : static_cast<u8>(selector->items)) - 1);
      selector->changing = 1;
      selector->step_request = 0;
    }
  }
  if (MenuLeaveRequest != 0 || selector->fading_out != 0) {
    const F32 shown = selector->shown_alpha - MenuSelectorFadeOutStep;
    selector->shown_alpha = shown > 0.0f ? shown : F32(0.0f);
    const F32 incoming = selector->incoming_alpha - MenuSelectorFadeOutStep;
    selector->incoming_alpha = incoming > 0.0f ? incoming : F32(0.0f);
    if (selector->shown_alpha == 0.0f && selector->incoming_alpha == 0.0f) {
      selector->faded_out = 1;
    }
  } else if (selector->changing != 0 && MenuDialogOpen == 0) {
    const F32 shown = selector->shown_alpha - selector->fade_step;
    selector->shown_alpha = shown > 0.0f ? shown : F32(0.0f);
    const F32 incoming = selector->incoming_alpha + selector->fade_step;
    selector->incoming_alpha = incoming < kOpaque ? incoming : kOpaque;
    if (selector->shown_alpha == 0.0f && selector->incoming_alpha == kOpaque) {
      selector->changing = 0;
      selector->shown = selector->target;
      selector->incoming_alpha = 0.0f;
      selector->shown_alpha = kOpaque;
    }
  }
  const u32 age = selector->age;
  if (age <= kOldest) selector->age = age + 1;
}

// Only the items whose alpha is not 0; the stretch of sub-chain is opened and closed either way.
void DrawMenuSelector::Body(i32 /*slot*/) {
  Local<u8[kStringParamsBytes]> frame;
  const Ptr<MenuStringParams> params = Ptr<u8>(frame).As<MenuStringParams>();
  const Ptr<MenuSelectorRecord> selector = SelectorWorkPointer;
  EmitGsRegisterPacket(static_cast<u32>(gs::Reg::kTest_1), 0x30000,
                       static_cast<u32>(DmaTagId::kCall), 1);
  params->blended = 1;
  params->z = 1.0f;
  params->colour[0] = selector->red;
  params->colour[1] = selector->green;
  params->colour[2] = selector->blue;
  params->inset = 0.0f;
  params->font = selector->font;
  const F32 shown = selector->shown_alpha;
  if (shown != 0.0f) DrawItem(params, selector, shown, selector->texts[selector->shown]);
  const F32 incoming = selector->incoming_alpha;
  if (incoming != 0.0f) DrawItem(params, selector, incoming, selector->texts[selector->target]);
  EmitDmaRetTag();
}

void FinishMenuSelector::Body(i32 /*slot*/) {
  const Ptr<MenuSelectorRecord> selector = SelectorWorkPointer;
  if (selector->faded_out == 0) return;
  ClearRepeats();
  const i32 slot = selector->slot;
  MenuSlotTables->updates[slot] = nullptr;
  MenuSlotTables->draws[slot] = nullptr;
  MenuSlotTables->finals[slot] = nullptr;
}

i32 LockMenuSelectorInput::Body() {
  SelectorWorkPointer.Load()->input_locked = 1;
  return 1;
}

void UnlockMenuSelectorInput::Body() { SelectorWorkPointer.Load()->input_locked = 0; }

void StepMenuSelector::Body(i32 step) {
  SelectorWorkPointer.Load()->step_request = static_cast<i8>(step);
}

}  // namespace lifted
