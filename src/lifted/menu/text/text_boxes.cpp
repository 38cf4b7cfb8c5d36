// The menu's text boxes: a line of single-byte text that fades in, is drawn glyph by glyph with a
// shadow, and fades out when it is closed or the menu asks every widget to. Both kinds share the
// pool and the record; one decodes a fixed 63 bytes, the other stops at the text's NUL.
#include "lifted/kit/packet.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/memory/routines.h"
#include "lifted/menu/text/glyph_cells.h"
#include "lifted/menu/text/returns.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/routines.h"

namespace lifted {
namespace {

constexpr F32 kOpaque = 128.0f;
constexpr u32 kRecordAlignment = 16;

// The glyph image and its palette, in the menu's image pack and in GS memory.
constexpr i32 kPaletteEntry = 4;
constexpr i32 kPaletteBlock = 0x3C85;

// The first record in use that holds the slot.
Ptr<MenuTextBoxRecord> FindTextBox(i32 slot) {
  for (i32 i = 0; i < kMenuTextBoxes; ++i) {
    LoopHead();
    const Ptr<MenuTextBoxRecord> box = MenuTextBoxPool[i];
    if (box->in_use != 0 && box->slot == slot) return box;
  }
  return nullptr;
}

Ptr<void> PaletteOf(Ptr<void> image) {
  const Ptr<MenuImageRecord> record = image.As<MenuImageRecord>();
  return record->pixels.As<u8>() + record->clut_offset;
}

void FreeSlot(Ptr<MenuTextBoxRecord> box, i32 slot) {
  MenuSlotTables->updates[slot] = nullptr;
  MenuSlotTables->draws[slot] = nullptr;
  MenuSlotTables->finals[slot] = nullptr;
  box->in_use = 0;
}

struct SlotRoutines {
  MenuSlotRoutine update;
  MenuSlotRoutine draw;
  MenuSlotRoutine final;
};

// Both creators; they differ only in the routines they register. The game takes a record and a
// slot without testing either: with no free record, or no free slot, this makes no text box, and
// leaves the record it took free again.
void CreateTextBox(Ptr<MenuTextBoxParams> params, const SlotRoutines& routines) {
  Ptr<MenuTextBoxRecord> box = nullptr;
  for (i32 i = 0; i < kMenuTextBoxes; ++i) {
    LoopHead();
    if (MenuTextBoxPool[i]->in_use == 0) {
      box = MenuTextBoxPool[i];
      break;
    }
  }
  if (!box) return;
  box->in_use = 1;
  const i32 slot = FindFreeMenuSlot(params->slot_request);
  if (slot < 0) {
    box->in_use = 0;
    return;
  }
  MenuSlotTables->updates[slot] = routines.update;
  MenuSlotTables->draws[slot] = routines.draw;
  MenuSlotTables->finals[slot] = routines.final;

  box->closing = 0;
  box->slot = slot;
  box->unk064 = 0;
  box->unk179 = 0;
  box->faded_out = 0;
  box->fades_out = 1;
  box->glyph_size = params->glyph_size;
  box->red = params->red;
  box->green = params->green;
  box->fade_in_step = kOpaque / ToFloat(params->fade_in_frames);  // 0 frames: opaque at once
  box->blue = params->blue;
  box->alpha = 0.0f;
  box->text_left = params->left;
  box->unk08 = 1.0f;
  box->top = params->top;
  box->bottom = params->top + ToFloat(i32{box->glyph_size});
  box->unk18 = 1.0f;

  const Ptr<void> palette = PackEntryAddress(MenuDataPack, kPaletteEntry);
  QueueImageTransfer(PaletteOf(palette), kPaletteBlock, 1, 0, 0, 0, 8, 2);
  box->text = params->text;
}

// The alpha rises to opaque unless the box is closing or the menu asks for a fade-out; then it
// falls, where the box lets it, and the box is done at 0.
void StepFade(Ptr<MenuTextBoxRecord> box, F32 fade_out_step) {
  const i32 request = MenuLeaveRequest;
  if (request == 0 && box->closing == 0) {
    const F32 alpha = box->alpha + box->fade_in_step;
    box->alpha = alpha < kOpaque ? alpha : kOpaque;
    return;
  }
  if (box->fades_out == 0) return;
  const F32 alpha = box->alpha - fade_out_step;
  if (alpha > 0.0f) {
    box->alpha = alpha;
  } else {
    box->alpha = 0.0f;
    box->faded_out = 1;
  }
}

F32 HalfGlyph(Ptr<MenuTextBoxRecord> box) { return ToFloat(i32{box->glyph_size} >> 1); }

}  // namespace

i32 InitMenuTextBoxWork::Body(Ptr<void> work) {
  const Ptr<u8> base = Ptr<u8>(RoundUpMultiple(work.address, kRecordAlignment));
  for (i32 i = 0; i < kMenuTextBoxes; ++i) {
    LoopHead();
    MenuTextBoxPool[i] = (base + i * SizeOf<MenuTextBoxRecord>()).As<MenuTextBoxRecord>();
    MenuTextBoxPool[i]->in_use = 0;
  }
  return kMenuTextBoxes * SizeOf<MenuTextBoxRecord>();
}

void CreateMenuTextBox::Body(Ptr<MenuTextBoxParams> params) {
  CreateTextBox(params, {F_001D15C0, DrawMenuTextBox, FinishMenuTextBox});
}

void CreateMenuTextBoxUntilNul::Body(Ptr<MenuTextBoxParams> params) {
  CreateTextBox(params,
                {UpdateMenuTextBoxUntilNul, DrawMenuTextBoxUntilNul, FinishMenuTextBoxUntilNul});
}

// The decode runs every frame, over 63 bytes whatever they hold. The port's override knows this
// call by its return address and stops it at the text's NUL.
void F_001D15C0::Body(i32 slot) {
  const Ptr<MenuTextBoxRecord> box = FindTextBox(slot);
  if (!box) return;
  MenuTextToGlyphCodes.From(kTextDecoderFromGlyphCodes, box->text, box->glyph_codes,
                            kGlyphCodeWords);
  StepFade(box, MenuTextBoxFadeOutStep);
}

void UpdateMenuTextBoxUntilNul::Body(i32 slot) {
  const Ptr<MenuTextBoxRecord> box = FindTextBox(slot);
  if (!box) return;
  MenuTextToGlyphCodesUntilNul(box->text, box->glyph_codes, kGlyphCodeWords);
  StepFade(box, MenuTextBoxUntilNulFadeOutStep);
}

// At every alpha, 0 included. A blank moves the pen without drawing.
void DrawMenuTextBox::Body(i32 slot) {
  const Ptr<MenuTextBoxRecord> box = FindTextBox(slot);
  if (!box) return;
  box->left = box->text_left;
  box->right = box->text_left + HalfGlyph(box);
  for (i32 k = 0; k < kGlyphCodeWords; ++k) {
    LoopHead();
    const i32 code = box->glyph_codes[k];
    if (code == kGlyphListEnd) return;
    if (code != kBlankGlyph) glyph_cells::DrawFontGlyph(box, code);
    const F32 half = HalfGlyph(box);
    box->left = box->left + half;
    box->right = box->right + half;
  }
}

void FinishMenuTextBox::Body(i32 slot) {
  const Ptr<MenuTextBoxRecord> box = FindTextBox(slot);
  if (!box) return;
  if (box->faded_out != 0) FreeSlot(box, box->slot);
}

void SetMenuTextBoxText::Body(Ptr<u8> text, i32 slot) {
  const Ptr<MenuTextBoxRecord> box = FindTextBox(slot);
  if (box) box->text = text;
}

void DestroyMenuTextBoxB::Body(i32 slot) {
  const Ptr<MenuTextBoxRecord> box = FindTextBox(slot);
  if (box) FreeSlot(box, box->slot);
}

void SetMenuTextBoxYRange::Body(i32 slot, F32 top, F32 bottom) {
  const Ptr<MenuTextBoxRecord> box = FindTextBox(slot);
  if (!box) return;
  box->top = top;
  box->bottom = bottom;
}

void SetMenuTextBoxFadeOut::Body(i32 slot, u32 enabled) {
  const Ptr<MenuTextBoxRecord> box = FindTextBox(slot);
  if (box) box->fades_out = static_cast<u8>(enabled);
}

void CloseMenuTextBox::Body(i32 slot) {
  const Ptr<MenuTextBoxRecord> box = FindTextBox(slot);
  if (box) box->closing = 1;
}

void DestroyMenuTextBox::Body(i32 slot) {
  const Ptr<MenuTextBoxRecord> box = FindTextBox(slot);
  if (box) FreeSlot(box, slot);
}

}  // namespace lifted
