// The readout of the caption's value beside the caption line of the shop's list screen: the value
// of the current caption block, right-aligned to an edge that the screen may move, cross-fading to
// the next block's value as the caption line does.
#include "lifted/library/format/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/list_overlays/overlay_steps.h"
#include "lifted/menu/list_overlays/records.h"
#include "lifted/menu/list_overlays/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"

namespace lifted {
namespace {

using namespace overlay;

// One value: its shadow one pixel right and down, then the text. The calls' return addresses
// follow from the first.
void DrawValue(Ptr<Ptr<CaptionTextBlock>> table, bool incoming, u32 format_call, u32 width_call,
               u32 shadow_call, u32 text_call) {
  // Both values go through one text buffer, so each is formatted, measured and printed before the
  // other is begun. The incoming flag picks only the alpha; the caller has to pass the table that
  // goes with it.
  Ptr<CaptionValueReadoutRecord> readout = CaptionValueReadoutPointer;
  const i16 kind = readout->kind;
  const Ptr<CaptionTextBlock> block = table[kind];
  const i32 value = block->value;
  FormatString.From(format_call, CaptionValueTextBuffer, ReadoutFormat, {value});

  readout = CaptionValueReadoutPointer;
  readout->text = CaptionValueTextBuffer;
  const i32 width = TextWidth.From(width_call, CaptionValueTextBuffer);

  readout = CaptionValueReadoutPointer;
  // Here readout->y is itself the resting height. The pixel added for the shadow is taken off
  // again before the text is printed, so 50 goes to 51 and back to 50; dropping either half would
  // make the value drift from draw to draw.
  const F32 shadow_y = readout->y + 1.0f;
  const F32 alpha = incoming ? readout->incoming_alpha.Load() : readout->current_alpha.Load();
  // The left edge is worked out anew from the measured width, so the value ends at the same edge
  // however many digits it has. With right_x at 300 and a width of 24, the shadow starts at 277
  // and the text at 276.
  const F32 shadow_x = 1.0f + (readout->right_x - ToFloat(width));
  const u64 blend = readout->blend;
  readout->alpha = alpha;
  readout->blend = WithSelectors(blend, kSubtractSource);
  readout->x = shadow_x;
  readout->y = shadow_y;
  readout->blend_fix = 0;
  MenuStringSpanGrouping.From(shadow_call, readout.As<MenuStringParams>());

  readout = CaptionValueReadoutPointer;
  const F32 x = readout->x;
  const F32 y = readout->y;
  const u64 shadow_blend = readout->blend;
  readout->x = x - 1.0f;
  readout->y = y - 1.0f;
  readout->blend = WithSelectors(shadow_blend, kAddSource);
  readout->blend_fix = 0;
  MenuStringSpanGrouping.From(text_call, readout.As<MenuStringParams>());
}

}  // namespace

// A taken slot opens nothing.
void OpenCaptionValueReadout::Body(i32 kind_word, i32 slot_request, F32 right_x, F32 y) {
  const F32 right = Cleaned(right_x);
  const F32 top = Cleaned(y);
  const i32 slot = FindFreeMenuSlot.From(0x2661F4, slot_request);
  if (slot < 0) return;
  RegisterSlot(slot, CaptionValueReadoutUpdate, CaptionValueReadoutDraw, CaptionValueReadoutFinish);
  const Ptr<CaptionValueReadoutRecord> readout = CaptionValueReadoutPointer;
  readout->change_request = 0;
  readout->slot = slot;
  readout->frames = 0;
  readout->finished = 0;
  readout->kind = static_cast<i16>(kind_word);
  // As both alphas start at 0, the first value fades in from the next block and becomes the
  // current one when the fade completes.
  readout->crossfading = 1;
  readout->blended = 1;
  // The edge needs a field of its own, because each drawn value overwrites readout->x with the
  // left side of its text.
  readout->right_x = right;
  readout->current_alpha = 0.0f;
  readout->incoming_alpha = 0.0f;
  readout->current_shown = 1;
  readout->incoming_shown = 1;
  readout->x = right;
  const u64 blend = readout->blend;
  readout->y = top;
  readout->font = 1;
  readout->z = 1.0f;
  readout->red = 210.0f;
  readout->blend = WithSelectors(blend, kAddSource);
  readout->blue = 210.0f;
  readout->green = 210.0f;
  readout->alpha = 0.0f;
  readout->blend_fix = 0;
  readout->inset = 0.0f;
}

void CaptionValueReadoutFinish::Body(i32) {
  const Ptr<CaptionValueReadoutRecord> readout = CaptionValueReadoutPointer;
  // Nothing is released until the update has faded both values to 0 after a leave request.
  if (readout->finished == 0) return;
  ReleaseSlot(readout->slot);
}

Ptr<CaptionValueReadoutRecord> SetCaptionValueReadoutX::Body(F32 right_x) {
  const Ptr<CaptionValueReadoutRecord> readout = CaptionValueReadoutPointer;
  // Moving the edge is enough: DrawValue derives x from it at the next draw.
  readout->right_x = right_x;
  return readout;
}

void CaptionValueReadoutUpdate::Body(i32) {
  Ptr<CaptionValueReadoutRecord> readout = CaptionValueReadoutPointer;
  // The shoulder buttons are not looked at here, whatever the kind, so a change that the caption
  // line makes on R1 or L1 does not start a cross-fade of the value.
  if ((HeldButtons() & (kMenuUp | kMenuDown)) != 0 && static_cast<i8>(MenuDialogOpen.Load()) == 0) {
    readout->change_request = 1;
  }

  const i8 step = MenuScreenStep;
  // A latched request waits here for the screen's step. If a dialog is open at that moment the
  // cross-fade is still started, but its alphas stand still until the dialog closes.
  if (readout->change_request != 0 && step == kStepThatChanges) {
    readout->change_request = 0;
    readout->crossfading = 1;
    readout->incoming_shown = 1;
  }

  if (MenuLeaveRequest != 0) {
    const F32 step_down = CaptionValueFadeOutStep;
    // Both alphas fall by one step, read before the loop, so a value caught in mid-change fades
    // out together with its partner.
    for (const Ptr<F32> alpha : {&readout->current_alpha, &readout->incoming_alpha}) {
      LoopHead(0x2663A8);
      FadeDown(alpha, step_down);
    }
    readout = CaptionValueReadoutPointer;
    if (readout->current_alpha == 0.0f && readout->incoming_alpha == 0.0f) readout->finished = 1;
  } else if (readout->crossfading != 0 && static_cast<i8>(MenuDialogOpen.Load()) == 0) {
    FadeDown(&readout->current_alpha, CaptionValueOutgoingStep);
    FadeUp(&readout->incoming_alpha, CaptionValueIncomingStep);
    readout = CaptionValueReadoutPointer;
    // The swap waits for exactly 0 and exactly 128, so the slower of the two fades sets its
    // moment.
    if (readout->current_alpha == 0.0f && readout->incoming_alpha == 128.0f) {
      readout->crossfading = 0;
      // These are the same two blocks that the caption line copies. With both overlays open, the
      // first to finish already changes the block behind the other's outgoing text, and the later
      // copy repeats the move. The pair is fixed while drawing picks its block by kind, so a
      // change to the tables has to be matched here.
      MoveRecord<CaptionTextBlock>(StatKind14Pair[0], StatKind14Pair[1]);
      readout = CaptionValueReadoutPointer;
      const i32 shown = readout->incoming_shown;
      // The alphas change places in the same pass as the copy, so the new value keeps its full
      // strength while its source goes from the next block to the current one.
      readout->current_alpha = 128.0f;
      readout->current_shown = shown;
      readout->incoming_alpha = 0.0f;
    }
  }
  // The record is looked up once more, and frames are counted on every path, whether fading,
  // leaving or at rest.
  CountFrame(&CaptionValueReadoutPointer.Load()->frames);
}

void CaptionValueReadoutDraw::Body(i32) {
  EmitGsRegisterPacket.From(0x266600, kTestRegister, kDepthAlways, kCallTag, kAtSubChain);
  Ptr<CaptionValueReadoutRecord> readout = CaptionValueReadoutPointer;
  if (Trunc(readout->current_alpha) != 0 && readout->current_shown != -1) {
    // The table and the flag must agree: false reads current_alpha for the current block, true
    // reads incoming_alpha for the next one.
    DrawValue(CurrentCaptionTable, false, 0x26666C, 0x266684, 0x2666E4, 0x266730);
    readout = CaptionValueReadoutPointer;
  }
  if (Trunc(readout->incoming_alpha) != 0 && readout->incoming_shown != -1) {
    DrawValue(NextCaptionTable, true, 0x26679C, 0x2667B4, 0x266814, 0x266860);
  }
  EmitDmaRetTag.From(0x266868);
}

}  // namespace lifted
