// The menu's value text: the text of a list that a word of MenuCursorTable picks, drawn glyph by
// glyph with a shadow, cross-fading to the new text when the word changes and fading out when the
// screen closes.
#include "lifted/kit/packet.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/text/glyph_cells.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/routines.h"

namespace lifted {
namespace {

constexpr F32 kOpaque = 128.0f;
constexpr u32 kOldest = 999999;
constexpr u8 kMainBlend = 0x48;  // the destination plus the source times alpha
constexpr u32 kCnt = static_cast<u32>(DmaTagId::kCnt);

void CopyCodes(Ptr<i32> to, Ptr<i32> from) {
  for (i32 i = 0; i < kValueTextCodes; ++i) {
    LoopHead();
    to[i] = from[i];
  }
}

// The text that the word picks. The game reads the list at whatever index the word holds; a
// word outside the list keeps the text as it was.
void PickText(Ptr<ValueTextWork> work, i32 value) {
  if (value >= 0 && value < work->texts) work->text = work->text_list[value];
  MenuTextToGlyphCodesUntilNul(work->text, work->incoming, kValueTextCodes);
}

// One text at its alpha; nothing at 0. The list ends at -1, or at the end of its buffer.
void DrawPass(Ptr<ValueTextWork> work, Ptr<i32> codes, F32 alpha) {
  if (alpha == 0.0f) return;
  work->alpha = alpha;
  work->left = work->text_left;
  work->right = work->text_left + work->cell_width;
  for (i32 k = 0; k < kValueTextCodes; ++k) {
    LoopHead();
    const i32 code = codes[k];
    if (code == kGlyphListEnd) return;
    if (code != kBlankGlyph) glyph_cells::DrawFontGlyph(work, code);
    work->left = work->left + work->cell_width;
    work->right = work->right + work->cell_width;
  }
}

}  // namespace

// The game takes the slot without a test; with none free this makes no value text. The list has
// room for 32 addresses before the alphas, and no more are kept.
void CreateMenuValueText::Body(Ptr<ValueTextParams> params) {
  const i32 slot = FindFreeMenuSlot(params->slot_request);
  if (slot < 0) return;
  MenuSlotTables->updates[slot] = UpdateMenuValueText;
  MenuSlotTables->draws[slot] = DrawMenuValueText;
  MenuSlotTables->finals[slot] = FinishMenuValueText;
  const Ptr<ValueTextWork> work = ValueTextWorkPointer;
  work->removed = 0;
  work->slot = slot;
  work->frames = 0;
  work->changing = 1;
  work->shown_alpha = 0.0f;
  work->cell_width = params->cell_width;
  work->incoming_alpha = 0.0f;
  work->value = params->value;
  work->text_left = params->left;
  work->unk08 = 1.0f;
  work->top = params->top;
  work->last_value = params->value;  // the number, not the word: the first update decodes again
  work->unk18 = 1.0f;
  work->bottom = params->top + params->cell_height;
  work->red = params->red;
  work->green = params->green;
  work->blue = params->blue;
  work->alpha = 0.0f;
  work->blend_selectors = kMainBlend;
  work->blend_fix = 0;
  const i32 count = params->texts;
  const i32 kept = count < kValueTexts ? count : kValueTexts;
  for (i32 i = 0; i < kept; ++i) {
    LoopHead();
    work->text_list[i] = params->text_list[i];
  }
  if (count > 0) work->texts = kept;
  PickText(work, MenuCursorTable[work->value]);
  CopyCodes(work->shown, work->incoming);
}

void UpdateMenuValueText::Body(i32 /*slot*/) {
  const Ptr<ValueTextWork> work = ValueTextWorkPointer;
  const i32 value = MenuCursorTable[work->value];
  if (value != work->last_value) {
    work->changing = 1;
    PickText(work, value);
  }
  if (MenuLeaveRequest != 0) {
    const F32 shown = work->shown_alpha - ValueTextCloseStep;
    work->shown_alpha = shown > 0.0f ? shown : F32(0.0f);
    const F32 incoming = work->incoming_alpha - ValueTextCloseStep;
    work->incoming_alpha = incoming > 0.0f ? incoming : F32(0.0f);
    if (Trunc(work->shown_alpha) == 0 && Trunc(work->incoming_alpha) == 0) work->removed = 1;
  } else if (work->changing != 0 && MenuDialogOpen == 0) {
    const F32 shown = work->shown_alpha - ValueTextFadeOutStep;
    work->shown_alpha = shown > 0.0f ? shown : F32(0.0f);
    const F32 incoming = work->incoming_alpha + ValueTextFadeInStep;
    work->incoming_alpha = incoming < kOpaque ? incoming : kOpaque;
    if (Trunc(work->shown_alpha) == 0 && Trunc(work->incoming_alpha) == 128) {
      work->changing = 0;
      work->shown_alpha = kOpaque;
      work->incoming_alpha = 0.0f;
      CopyCodes(work->shown, work->incoming);
    }
  }
  work->last_value = MenuCursorTable[work->value];
  const u32 frames = work->frames;
  if (frames <= kOldest && MenuDialogOpen == 0) work->frames = frames + 1;
}

void DrawMenuValueText::Body(i32 /*slot*/) {
  EmitGsRegisterPacket(static_cast<u32>(gs::Reg::kTest_1), 0x30000, kCnt, 0);
  const Ptr<ValueTextWork> work = ValueTextWorkPointer;
  DrawPass(work, work->shown, work->shown_alpha);
  DrawPass(work, work->incoming, work->incoming_alpha);
}

void FinishMenuValueText::Body(i32 /*slot*/) {
  const Ptr<ValueTextWork> work = ValueTextWorkPointer;
  if (work->removed == 0) return;
  const i32 slot = work->slot;
  MenuSlotTables->updates[slot] = nullptr;
  MenuSlotTables->draws[slot] = nullptr;
  MenuSlotTables->finals[slot] = nullptr;
}

}  // namespace lifted
