// The garage's part text: six lines of the menu's line table that tell of the part on show, each
// with a shadow, fading to the next part's lines whenever the browsed part changes.
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/garage/records.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/garage/text_widgets.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/files/routines.h"

namespace lifted {
namespace {

constexpr i32 kPartTextSlot = 55;
constexpr i32 kNoText = -1;
constexpr i32 kLines = 6;
constexpr u32 kTextWordOffset = 0x54;  // of a preview pack: its text's record in the line table
constexpr i8 kLoadingPhase = 10, kLoadedPhase = 15;
constexpr u8 kPreviewLoaded = 1;
constexpr u64 kDirections = 0xF0;
constexpr u32 kTest1 = 0x47;
constexpr u64 kDepthAlways = 0x30000;  // TEST_1: alpha tests off, depth test on, always passes
constexpr u32 kCntTag = 1;
constexpr u8 kShadow = 0x42;    // the destination less the source
constexpr u8 kAdditive = 0x48;  // the destination plus the source

Ptr<GaragePartTextRecord> Text() { return GaragePartTextPointer; }

// The text that a preview pack names, or none where nothing is chosen in the category.
i32 TextOf(Ptr<u8> pack) {
  if (PartSlotTables[0][GarageCursorSlot] == kEmptySlot) return kNoText;
  return pack.As<i32>()[kTextWordOffset / 4];
}

F32 Lowered(F32 value, F32 step) {
  const F32 lowered = value - step;
  return lowered > 0.0f ? lowered : F32(0.0f);
}

void SetBlend(u8 selectors) { Text()->blend = (Text()->blend & ~u64{0xFF}) | selectors; }

// The six lines of record `id`, each a shadow one right and down and the line added over it.
void DrawLines(F32 alpha, i32 id) {
  Text()->colour[3] = alpha;
  Text()->y = Text()->top;
  for (i32 line = 0; line < kLines; ++line) {
    LoopHead();
    const F32 x = Text()->x + 1.0f, y = Text()->y + 1.0f;
    SetBlend(kShadow);
    Text()->text = (MenuLines3201[id]->lines[line]).As<u8>();
    Text()->x = x;
    Text()->y = y;
    MenuStringSpanGrouping(Text());
    const F32 back_x = Text()->x - 1.0f, back_y = Text()->y - 1.0f;
    Text()->x = back_x;
    Text()->y = back_y;
    SetBlend(kAdditive);
    MenuStringSpanGrouping(Text());
    Text()->y = Text()->y + 16.0f;
  }
}

}  // namespace

void CreateGaragePartText::Body() {
  const i32 slot = FindFreeMenuSlot(kPartTextSlot);
  // The game stores whatever slot it is given; -1 (the slot taken) would write before the tables,
  // and with no record laid out the panel would be written into page 0.
  if (slot < 0 || !Text()) return;
  MenuSlotTables->updates[slot] = UpdateGaragePartText;
  MenuSlotTables->draws[slot] = DrawGaragePartText;
  MenuSlotTables->finals[slot] = FinishGaragePartText;
  const Ptr<GaragePartTextRecord> text = Text();
  text->refresh_request = 0;
  text->slot = slot;
  text->frame_count = 0;
  text->finished = 0;
  text->cross_fade_running = 1;
  text->blended = 1;
  text->shown_alpha = 0.0f;
  text->next_alpha = 0.0f;
  const u64 blend = text->blend;
  text->x = 48.0f;
  text->top = 280.0f;
  text->z = 1.0f;
  text->colour[0] = 210.0f;
  text->font = 0;
  text->y = 280.0f;
  text->colour[2] = 210.0f;
  text->blend = (blend & ~u64{0xFF}) | kAdditive;
  text->colour[1] = 210.0f;
  text->blend_fix = 0;
  text->colour[3] = F32::FromBits(0);
  text->inset = F32::FromBits(0);
}

void UpdateGaragePartText::Body(i32) {
  if (MenuScreenStep == kLoadingPhase && DiscLoader->finished_entry != 0) {
    MenuScreenStep = kLoadedPhase;
    const i32 id = TextOf(GaragePreviewFiles->pack);
    Text()->shown_text = id;
    Text()->next_text = id;
  }

  const u64 input = MenuInputBlock[0]->all;
  if ((input & kDirections) != 0 && (input & MenuNewPress(kMenuTriangle)) == 0 &&
      MenuDialogOpen == 0) {
    Text()->refresh_request = 1;
  }

  if (Text()->refresh_request != 0 &&
      static_cast<i8>(GaragePreviewLoadStatus.Load()) == kPreviewLoaded) {
    Text()->refresh_request = 0;
    Text()->cross_fade_running = 1;
    Text()->next_text = TextOf(GaragePreviewFiles->last_load);
  }

  if (MenuLeaveRequest != 0) {
    const F32 step = PartTextCloseStep;
    Text()->shown_alpha = Lowered(Text()->shown_alpha, step);
    Text()->next_alpha = Lowered(Text()->next_alpha, step);
    if (Text()->shown_alpha == 0.0f && Text()->next_alpha == 0.0f) Text()->finished = 1;
  } else if (Text()->cross_fade_running != 0 && MenuDialogOpen == 0) {
    Text()->shown_alpha = Lowered(Text()->shown_alpha, PartTextFadeOutStep);
    const F32 raised = Text()->next_alpha + PartTextFadeInStep;
    Text()->next_alpha = raised < 128.0f ? raised : F32(128.0f);
    if (Text()->shown_alpha == 0.0f && Text()->next_alpha == 128.0f) {
      Text()->cross_fade_running = 0;
      Text()->next_alpha = 0.0f;
      Text()->shown_text = Text()->next_text;
      Text()->shown_alpha = 128.0f;
    }
  }

  const u32 frames = Text()->frame_count;
  if (frames < kTextWidgetFrameCap && MenuDialogOpen == 0) Text()->frame_count = frames + 1;
}

void DrawGaragePartText::Body(i32) {
  EmitGsRegisterPacket(kTest1, kDepthAlways, kCntTag, 0);
  EmitDmaCallTag();
  if (!(Text()->shown_alpha == 0.0f) && Text()->shown_text != kNoText) {
    DrawLines(Text()->shown_alpha, Text()->shown_text);
  }
  if (!(Text()->next_alpha == 0.0f) && Text()->next_text != kNoText) {
    DrawLines(Text()->next_alpha, Text()->next_text);
  }
  EmitDmaRetTag();
}

void FinishGaragePartText::Body(i32) {
  if (Text()->finished == 0) return;
  const i32 slot = Text()->slot;
  MenuSlotTables->updates[slot] = nullptr;
  MenuSlotTables->draws[slot] = nullptr;
  MenuSlotTables->finals[slot] = nullptr;
  GaragePartTextPointer = Ptr<GaragePartTextRecord>();
}

}  // namespace lifted
