// The colour component values: the red, green and blue of the edited colour as three lines of
// numbers, each ending at a right edge. On a change of colour the shown lines fade out at one edge
// while the new colour's fade in at another, and then become the shown lines.
#include "lifted/library/format/routines.h"
#include "lifted/menu/colour_list/records.h"
#include "lifted/menu/colour_list/routines.h"
#include "lifted/menu/colour_list/widget_slots.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"

namespace lifted {
namespace {

using namespace colour_list;

constexpr i32 kSlot = 48;
constexpr u64 kChangeTrigger = 0x10000000;  // of the menu input doubleword

Ptr<ComponentValuesBlock> Block() { return CurrentComponentValues(); }

// Down by a step, not below 0.
F32 FadedOut(F32 alpha, F32 step) {
  const F32 t = alpha - step;
  return t > 0.0f ? t : F32(0.0f);
}

// The three lines of one colour at an alpha, each ending at the right edge. The colour index is
// read again for each line.
void DrawLines(F32 alpha, F32 right, const Ptr<i32> index) {
  const Ptr<ComponentValuesBlock> block = Block();
  const Local<char[kValueTextBytes]> text;
  block->colour[3] = alpha;
  block->y = block->first_line_y;
  for (i32 c = 0; c < kColourComponents; ++c) {
    LoopHead();
    const i32 value = *ColourSettings->values->At(block->group, *index, c);
    FormatString(text, ComponentValueFormat, {value});
    block->text = text.As<u8>();
    const i32 width = TextWidth(text);
    block->x = right - ToFloat(width);
    MenuStringSpanGrouping(block);
    block->y = block->y + 16.0f;
  }
}

}  // namespace

void CreateColourComponentValues::Body() {
  const i32 slot = FindFreeMenuSlot(kSlot);
  if (slot < 0 || slot >= kMenuSlots) return;
  const Ptr<ComponentValuesBlock> block = Block();
  block->slot = slot;
  InstallWidget(slot, UpdateColourComponentValues, DrawColourComponentValues,
                FinishColourComponentValues);
  block->group = ShownGroup(ColourSettings->part_cursor);
  block->closing = 0;
  block->finished = 0;
  block->changing = 1;
  block->blended = 1;
  block->shown_alpha = 0.0f;
  block->incoming_alpha = 0.0f;
  block->shown_index = ColourSettings->colour_slot;
  block->first_line_y = 300.0f;
  block->z = 1.0f;
  block->colour[0] = 210.0f;
  block->font = 0;
  block->x = 0.0f;
  block->y = 300.0f;
  block->colour[2] = 210.0f;
  block->colour[1] = 210.0f;
  SetBlend(&block->blend, &block->blend_fix, kAdditive);
  block->colour[3] = 0.0f;
  block->inset = 0.0f;
}

// A close fades both groups out and has the last word; otherwise a running change fades the shown
// lines out and the new ones in, and swaps them once the first are dark and the second full.
void UpdateColourComponentValues::Body(i32) {
  const Ptr<ComponentValuesBlock> block = Block();
  if (MenuFadeAllLists != 0) block->closing = 1;
  if ((MenuInputBlock[0]->all & kChangeTrigger) != 0) block->changing = 1;
  if (MenuLeaveRequest != 0 || block->closing != 0) {
    block->shown_alpha = FadedOut(block->shown_alpha, ComponentValuesFadeOutStep);
    block->incoming_alpha = FadedOut(block->incoming_alpha, ComponentValuesFadeOutStep);
    if (block->shown_alpha == 0.0f && block->incoming_alpha == 0.0f) block->finished = 1;
    return;
  }
  if (block->changing == 0) return;
  block->shown_alpha = FadedOut(block->shown_alpha, ComponentValuesShownStep);
  const F32 u = block->incoming_alpha + ComponentValuesIncomingStep;
  block->incoming_alpha = u < 128.0f ? u : F32(128.0f);
  if (block->shown_alpha == 0.0f && block->incoming_alpha == 128.0f) {
    block->changing = 0;
    block->incoming_alpha = 0.0f;
    block->shown_index = ColourSettings->colour_slot;
    block->shown_alpha = 128.0f;
  }
}

void DrawColourComponentValues::Body(i32) {
  const Ptr<ComponentValuesBlock> block = Block();
  BeginSubChainDraw();
  if (!(block->shown_alpha == 0.0f)) {
    DrawLines(block->shown_alpha, ComponentValuesShownRight, &block->shown_index);
  }
  if (!(block->incoming_alpha == 0.0f)) {
    DrawLines(block->incoming_alpha, ComponentValuesIncomingRight, &ColourSettings->colour_slot);
  }
  EndSubChainDraw();
}

void FinishColourComponentValues::Body(i32) {
  if (Block()->finished != 0) RemoveWidget(Block()->slot);
}

}  // namespace lifted
