// The menu's number widgets: a value formatted every frame and drawn right-aligned on its anchor
// with a shadow, fading in after its creation and out while the menu asks its widgets to.
#include "lifted/kit/packet.h"
#include "lifted/library/format/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/memory/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/routines.h"

namespace lifted {
namespace {

constexpr F32 kOpaque = 128.0f;
constexpr u32 kFrameLimit = 999999;
constexpr u8 kShadowBlend = 0x42;  // the destination less the source times alpha
constexpr u8 kMainBlend = 0x48;    // the destination plus the source times alpha
constexpr u32 kTextBytes = 176;
constexpr i32 kSelectorWorkBytes = 176;
constexpr i32 kValueTextWorkBytes = 320;

// The first record in use that holds the slot.
Ptr<MenuNumberRecord> FindNumber(i32 slot) {
  for (i32 i = 0; i < kMenuNumbers; ++i) {
    LoopHead();
    const Ptr<MenuNumberRecord> number = MenuNumberPool[i];
    if (number->in_use != 0 && number->slot == slot) return number;
  }
  return nullptr;
}

}  // namespace

i32 InitMenuNumberWork::Body(Ptr<void> work) {
  const Ptr<u8> base = Ptr<u8>(RoundUpMultiple(work.address, 16));
  for (i32 i = 0; i < kMenuNumbers; ++i) {
    LoopHead();
    MenuNumberPool[i] = (base + i * SizeOf<MenuNumberRecord>()).As<MenuNumberRecord>();
    MenuNumberPool[i]->in_use = 0;
  }
  return kMenuNumbers * SizeOf<MenuNumberRecord>();
}

// The game takes a slot and a record without testing either; with none free this makes no
// number.
void CreateMenuNumber::Body(Ptr<MenuNumberParams> params) {
  const i32 slot = FindFreeMenuSlot(params->slot_request);
  if (slot < 0) return;
  Ptr<MenuNumberRecord> number = nullptr;
  for (i32 i = 0; i < kMenuNumbers; ++i) {
    LoopHead();
    if (MenuNumberPool[i]->in_use == 0) {
      number = MenuNumberPool[i];
      number->in_use = 1;
      break;
    }
  }
  if (!number) return;
  MenuSlotTables->updates[slot] = UpdateMenuNumber;
  MenuSlotTables->draws[slot] = DrawMenuNumber;
  MenuSlotTables->finals[slot] = FinishMenuNumber;

  number->fades_out = 1;
  number->slot = slot;
  number->age = 0;
  number->finished = 0;
  number->value = params->value;
  number->blended = 1;
  number->fade_in_step = kOpaque / ToFloat(params->fade_in_frames);  // 0 frames: opaque at once
  number->blend_selectors = kMainBlend;
  number->blend_fix = 0;
  number->anchor = params->anchor;
  number->x = params->anchor;
  number->y = params->y;
  number->z = 1.0f;
  number->colour[0] = params->red;
  number->colour[1] = params->green;
  number->colour[3] = 0.0f;
  number->colour[2] = params->blue;
  number->inset = 0.0f;
  number->font = params->font;
}

// It is finished once its alpha is below 1; until then a request that goes away lets it fade in
// again.
void UpdateMenuNumber::Body(i32 slot) {
  const Ptr<MenuNumberRecord> number = FindNumber(slot);
  if (!number) return;
  if (MenuLeaveRequest != 0 && number->fades_out != 0) {
    const F32 alpha = number->colour[3] - MenuNumberFadeOutStep;
    number->colour[3] = alpha > 0.0f ? alpha : F32(0.0f);
    if (Trunc(number->colour[3]) == 0) number->finished = 1;
  } else {
    const F32 alpha = number->colour[3] + number->fade_in_step;
    number->colour[3] = alpha < kOpaque ? alpha : kOpaque;
  }
  const u32 age = number->age;
  if (age <= kFrameLimit) number->age = age + 1;
}

// The shadow one pixel right and down, then the text, both ending on the anchor.
void DrawMenuNumber::Body(i32 slot) {
  Local<char[kTextBytes]> text;
  const Ptr<MenuNumberRecord> number = FindNumber(slot);
  if (!number) return;
  EmitGsRegisterPacket(static_cast<u32>(gs::Reg::kTest_1), 0x30000,
                       static_cast<u32>(DmaTagId::kCall), 1);
  FormatString(text, MenuNumberFormat, {number->value.Load()});
  number->text = Ptr<char>(text).As<u8>();
  number->blend_selectors = kShadowBlend;
  number->blend_fix = 0;
  const F32 shadow_width = ToFloat(TextWidth(text));
  number->y = number->y + 1.0f;
  number->x = 1.0f + (number->anchor - shadow_width);
  MenuStringSpanGrouping(number);
  number->blend_selectors = kMainBlend;
  number->blend_fix = 0;
  const F32 width = ToFloat(TextWidth(number->text.Load().As<char>()));
  number->y = number->y - 1.0f;
  number->x = number->anchor - width;
  MenuStringSpanGrouping(number);
  EmitDmaRetTag();
}

void FinishMenuNumber::Body(i32 slot) {
  const Ptr<MenuNumberRecord> number = FindNumber(slot);
  if (!number || number->finished == 0) return;
  const i32 own = number->slot;
  MenuSlotTables->updates[own] = nullptr;
  MenuSlotTables->draws[own] = nullptr;
  MenuSlotTables->finals[own] = nullptr;
  number->in_use = 0;
}

void SetMenuNumberY::Body(i32 slot, F32 y) {
  const Ptr<MenuNumberRecord> number = FindNumber(slot);
  if (number) number->y = y;
}

void SetMenuNumberCloseFade::Body(i32 slot, u32 fades) {
  const Ptr<MenuNumberRecord> number = FindNumber(slot);
  if (number) number->fades_out = static_cast<u8>(fades);
}

i32 InitSelectorWork::Body(Ptr<void> work) {
  SelectorWorkPointer = work.As<MenuSelectorRecord>();
  return kSelectorWorkBytes;
}

i32 InitValueTextWork::Body(Ptr<void> work) {
  ValueTextWorkPointer = work.As<ValueTextWork>();
  return kValueTextWorkBytes;
}

}  // namespace lifted
