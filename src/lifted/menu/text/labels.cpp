// The menu's labels: a string in one colour with a one-pixel shadow, which fades in after its
// creation and out when it is closed, when the menu dismisses its widgets or while the menu asks
// them to fade out, and then frees itself. Clipped labels draw only inside a band of the screen.
#include "lifted/kit/packet.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/memory/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/records.h"
#include "lifted/menu/widgets/routines.h"

namespace lifted {
namespace {

GLOBAL(0x1CD1A30, LabelStringParams, MenuStringParams);
GLOBAL(0x1CD1A70, ClippedLabelStringParams, MenuStringParams);

constexpr F32 kOpaque = 128.0f;
constexpr u32 kOldest = 1000000;
constexpr u8 kShadowBlend = 0x42;  // the destination less the source times alpha
constexpr u8 kMainBlend = 0x48;    // the destination plus the source times alpha
constexpr u64 kDepthAlways = 0x30000;
constexpr F32 kBandTop = 44.0f;
constexpr F32 kShadowBandBottom = 392.0f;
constexpr F32 kLineHeight = 12.0f;

// The first record in use that holds the id.
Ptr<MenuLabelRecord> FindLabel(i32 id) {
  for (i32 i = 0; i < kMenuLabels; ++i) {
    LoopHead();
    const Ptr<MenuLabelRecord> label = MenuLabelPool[i];
    if (label->in_use != 0 && label->slot == id) return label;
  }
  return nullptr;
}

Ptr<MenuLabelRecord> TakeFreeLabel() {
  for (i32 i = 0; i < kMenuLabels; ++i) {
    LoopHead();
    const Ptr<MenuLabelRecord> label = MenuLabelPool[i];
    if (label->in_use == 0) {
      label->in_use = 1;
      return label;
    }
  }
  return nullptr;
}

void Register(i32 slot, MenuSlotRoutine draw) {
  MenuSlotTables->updates[slot] = UpdateMenuLabel;
  MenuSlotTables->draws[slot] = draw;
  MenuSlotTables->finals[slot] = FinishMenuLabel;
}

void Free(Ptr<MenuLabelRecord> label, i32 slot) {
  MenuSlotTables->updates[slot] = nullptr;
  MenuSlotTables->draws[slot] = nullptr;
  MenuSlotTables->finals[slot] = nullptr;
  label->in_use = 0;
}

void Fill(Ptr<MenuLabelRecord> label, Ptr<MenuLabelParams> params, i32 slot) {
  label->slot = slot;
  label->hidden = 0;
  label->closing = 0;
  label->faded_out = 0;
  label->dismissed = 0;
  label->fades_out = 1;
  label->age = 0;
  label->alpha = 0.0f;
  label->x = params->x;
  label->y = params->y;
  label->red = params->red;
  label->green = params->green;
  label->blue = params->blue;
  label->text = params->text;
  label->font = params->font;
  label->fade_in_step = kOpaque / params->fade_in_frames;  // 0 frames: opaque at once
}

// The shadow pass's parameters: one pixel right and down, darkening.
void FillShadow(Ptr<MenuStringParams> params, Ptr<MenuLabelRecord> label) {
  params->blend_selectors = kShadowBlend;
  params->blended = 1;
  params->blend_fix = 0;
  params->x = label->x + 1.0f;
  params->y = label->y + 1.0f;
  params->z = 1.0f;
  params->colour[0] = label->red;
  params->colour[1] = label->green;
  params->colour[2] = label->blue;
  params->colour[3] = label->alpha;
  params->inset = 0.0f;
  params->text = label->text;
  params->font = label->font;
}

void FillMain(Ptr<MenuStringParams> params, Ptr<MenuLabelRecord> label) {
  params->blend_selectors = kMainBlend;
  params->blend_fix = 0;
  params->x = label->x;
  params->y = label->y;
}

// The game takes a record and a slot without testing either; with none free this makes no label
// and leaves the record free.
Ptr<MenuLabelRecord> Abandon(Ptr<MenuLabelRecord> label) {
  if (label) label->in_use = 0;
  return nullptr;
}

}  // namespace

i32 InitMenuLabelWork::Body(Ptr<void> work) {
  const Ptr<u8> base = Ptr<u8>(RoundUpMultiple(work.address, 16));
  for (i32 i = 0; i < kMenuLabels; ++i) {
    LoopHead();
    MenuLabelPool[i] = (base + i * SizeOf<MenuLabelRecord>()).As<MenuLabelRecord>();
    MenuLabelPool[i]->in_use = 0;
  }
  return kMenuLabels * SizeOf<MenuLabelRecord>();
}

Ptr<MenuLabelRecord> CreateMenuLabel::Body(Ptr<MenuLabelParams> params) {
  const i32 slot = FindFreeMenuSlot(params->slot_request);
  if (slot < 0) return nullptr;
  const Ptr<MenuLabelRecord> label = TakeFreeLabel();
  if (!label) return nullptr;
  Register(slot, DrawMenuLabel);
  Fill(label, params, slot);
  return label;
}

// The record first, then the slot.
Ptr<MenuLabelRecord> CreateMenuLabelC::Body(Ptr<MenuLabelParams> params) {
  const Ptr<MenuLabelRecord> label = TakeFreeLabel();
  if (!label) return nullptr;
  const i32 slot = FindFreeMenuSlot(params->slot_request);
  if (slot < 0) return Abandon(label);
  Register(slot, DrawMenuLabelClipped);
  Fill(label, params, slot);
  return label;
}

// A clipped copy of a label in a new slot, flags and fade included. Without the source, a slot or
// a record it answers -1.
i32 CreateMenuLabelB::Body(i32 source, i32 slot_request) {
  const Ptr<MenuLabelRecord> original = FindLabel(source);
  if (!original) return -1;
  const i32 slot = FindFreeMenuSlot(slot_request);
  if (slot < 0) return -1;
  const Ptr<MenuLabelRecord> copy = TakeFreeLabel();
  if (!copy) return -1;
  Register(slot, DrawMenuLabelClipped);
  MoveRecord<MenuLabelRecord>(copy, original);
  copy->slot = slot;
  return slot;
}

// A dismissal sticks; a label that does not fade out comes back to opaque whatever is asked.
void UpdateMenuLabel::Body(i32 slot) {
  const Ptr<MenuLabelRecord> label = FindLabel(slot);
  if (!label) return;
  if (MenuFadeAllLists != 0) label->dismissed = 1;
  const bool shown = MenuLeaveRequest == 0 && label->closing == 0 && label->dismissed == 0;
  if (!shown && label->fades_out != 0) {
    const F32 alpha = label->alpha - MenuLabelFadeOutStep;
    if (alpha > 0.0f) {
      label->alpha = alpha;
    } else {
      label->alpha = 0.0f;
      label->faded_out = 1;
    }
  } else {
    const F32 alpha = label->alpha + label->fade_in_step;
    label->alpha = alpha < kOpaque ? alpha : kOpaque;
  }
  const u32 age = label->age;
  if (age < kOldest) label->age = age + 1;
}

void DrawMenuLabel::Body(i32 slot) {
  const Ptr<MenuLabelRecord> label = FindLabel(slot);
  if (!label || label->hidden != 0) return;
  EmitGsRegisterPacket(static_cast<u32>(gs::Reg::kTest_1), kDepthAlways,
                       static_cast<u32>(DmaTagId::kCall), 1);
  FillShadow(LabelStringParams, label);
  MenuStringSpanGrouping(LabelStringParams);
  FillMain(LabelStringParams, label);
  MenuStringSpanGrouping(LabelStringParams);
  EmitDmaRetTag();
}

// Each pass only while its line lies inside the band; the stretch of sub-chain is opened and
// closed either way.
void DrawMenuLabelClipped::Body(i32 slot) {
  const Ptr<MenuLabelRecord> label = FindLabel(slot);
  if (!label) return;
  EmitGsRegisterPacket(static_cast<u32>(gs::Reg::kTest_1), kDepthAlways,
                       static_cast<u32>(DmaTagId::kCall), 1);
  FillShadow(ClippedLabelStringParams, label);
  const F32 shadow_y = label->y + 1.0f;
  if (shadow_y + kLineHeight < kShadowBandBottom && shadow_y > kBandTop && label->hidden == 0) {
    MenuStringSpanGrouping(ClippedLabelStringParams);
  }
  FillMain(ClippedLabelStringParams, label);
  const F32 y = label->y;
  if (y + kLineHeight < ClippedLabelLowestLine && y > kBandTop && label->hidden == 0) {
    MenuStringSpanGrouping(ClippedLabelStringParams);
  }
  EmitDmaRetTag();
}

void FinishMenuLabel::Body(i32 slot) {
  const Ptr<MenuLabelRecord> label = FindLabel(slot);
  if (label && label->faded_out != 0) Free(label, label->slot);
}

i32 AnyMenuLabelInRange::Body(i32 lowest, i32 highest) {
  for (i32 id = lowest; id <= highest; ++id) {
    LoopHead();
    if (FindLabel(id)) return 1;
  }
  return 0;
}

void CloseMenuLabel::Body(i32 id) {
  const Ptr<MenuLabelRecord> label = FindLabel(id);
  if (label) label->closing = 1;
}

void DestroyMenuLabel::Body(i32 id) {
  const Ptr<MenuLabelRecord> label = FindLabel(id);
  if (label) Free(label, id);
}

void HideMenuLabel::Body(i32 id) {
  const Ptr<MenuLabelRecord> label = FindLabel(id);
  if (label) label->hidden = 1;
}

void ShowMenuLabel::Body(i32 id) {
  const Ptr<MenuLabelRecord> label = FindLabel(id);
  if (label) label->hidden = 0;
}

void SetMenuLabelFadeOut::Body(i32 id, u32 enabled) {
  const Ptr<MenuLabelRecord> label = FindLabel(id);
  if (label) label->fades_out = static_cast<u8>(enabled);
}

void SetMenuLabelX::Body(i32 id, F32 x) {
  const Ptr<MenuLabelRecord> label = FindLabel(id);
  if (label) label->x = x;
}

void SetMenuLabelY::Body(i32 id, F32 y) {
  const Ptr<MenuLabelRecord> label = FindLabel(id);
  if (label) label->y = y;
}

// Up for direction 1 alone, down for any other.
void ShiftMenuLabel::Body(i32 id, i64 direction, F32 distance) {
  const Ptr<MenuLabelRecord> label = FindLabel(id);
  if (!label) return;
  label->y = direction == 1 ? label->y - distance : label->y + distance;
}

}  // namespace lifted
