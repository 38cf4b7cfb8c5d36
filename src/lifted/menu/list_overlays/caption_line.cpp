// The caption line of the list screens: the current caption and the next one, which cross-fade
// when up, down or a shoulder button asks for a change and the screen has reached the step where
// it may change. When the screen closes, both fade out and the line frees its slot.
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/list_overlays/overlay_steps.h"
#include "lifted/menu/list_overlays/records.h"
#include "lifted/menu/list_overlays/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"

namespace lifted {
namespace {

using namespace overlay;

// The kind for which OpenCaptionLine clears shoulders_change. CaptionLineUpdate then ignores R1
// and L1, and up and down alone ask for a change.
constexpr i16 kNoShoulderKind = 14;

// The next caption's block becomes the current one.
void TakeNextCaption() { MoveRecord<CaptionTextBlock>(StatKind14Pair[0], StatKind14Pair[1]); }

// Prints one caption twice through the shared record: first a subtracting shadow one pixel right
// and down, then the added text at its own place. The position and blend fields are rewritten
// between the two prints, so their order matters.
void DrawCaption(Ptr<CaptionLineRecord> line, F32 x, F32 alpha, Ptr<char> text, u32 shadow_call,
                 u32 text_call, bool incoming) {
  const F32 y = line->caption_y;
  line->blend = WithSelectors(line->blend, kSubtractSource);
  line->text = text;
  line->alpha = alpha;
  line->x = x + 1.0f;
  line->y = y + 1.0f;
  line->blend_fix = 0;
  MenuStringSpanGrouping.From(shadow_call, line.As<MenuStringParams>());

  line = CaptionLinePointer;
  // For the current caption, line->x is also its stored place, so the shadow's pixel has to come
  // off again: from 40 the shadow goes to 41 and the text back to 40. Without that the caption
  // would creep right on every draw. The incoming caption has its own incoming_x to start from.
  if (incoming) {
    const F32 text_x = line->incoming_x;
    const F32 text_y = line->caption_y;
    const u64 blend = line->blend;
    line->x = text_x;
    line->y = text_y;
    line->blend = WithSelectors(blend, kAddSource);
  } else {
    const F32 text_y = line->caption_y;
    const F32 shadow_x = line->x;
    const u64 blend = line->blend;
    line->y = text_y;
    line->x = shadow_x - 1.0f;
    line->blend = WithSelectors(blend, kAddSource);
  }
  line->blend_fix = 0;
  MenuStringSpanGrouping.From(text_call, line.As<MenuStringParams>());
}

}  // namespace

// A taken slot opens nothing.
void OpenCaptionLine::Body(i32 kind_word, i32 slot_request, F32 x, F32 y) {
  const F32 left = Cleaned(x);
  const F32 top = Cleaned(y);
  const i32 slot = FindFreeMenuSlot.From(0x265AAC, slot_request);
  if (slot < 0) return;
  RegisterSlot(slot, CaptionLineUpdate, CaptionLineDraw, CaptionLineFinish);
  const Ptr<CaptionLineRecord> line = CaptionLinePointer;
  const i16 kind = static_cast<i16>(kind_word);
  line->change_request = 0;
  line->slot = slot;
  line->frames = 0;
  line->finished = 0;
  line->kind = kind;
  // The line opens in a cross-fade with both alphas at 0, so the first caption arrives as the
  // incoming one. It must therefore stand in the next block, which becomes the current one when
  // the fade ends.
  line->crossfading = 1;
  line->current_alpha = 0.0f;
  line->current_table_entry = CurrentCaptionTable[kind].Load().As<void>();
  line->incoming_alpha = 0.0f;
  line->current_shown = 1;
  line->next_table_entry = NextCaptionTable[kind].Load().As<void>();
  line->incoming_shown = 1;
  line->shoulders_change = kind == kNoShoulderKind ? 0 : 1;
  line->blended = 1;
  line->x = left;
  line->y = top;
  line->incoming_x = left;
  // The resting height is kept apart from line->y, which DrawCaption moves for the shadow and then
  // sets back from here.
  line->caption_y = top;
  line->blend = WithSelectors(line->blend, kAddSource);
  line->font = 1;
  line->z = 1.0f;
  line->red = 210.0f;
  line->blend_fix = 0;
  line->blue = 210.0f;
  line->green = 210.0f;
  line->alpha = 0.0f;
  line->inset = 0.0f;
}

// The slot stays held until CaptionLineUpdate has seen both alphas at 0 during a leave request and
// set finished.
void CaptionLineFinish::Body(i32) {
  const Ptr<CaptionLineRecord> line = CaptionLinePointer;
  if (line->finished == 0) return;
  ReleaseSlot(line->slot);
}

// Both places must move together: drawing an incoming caption ends by storing incoming_x in
// line->x, which would undo a change made to x alone.
Ptr<CaptionLineRecord> SetCaptionLineX::Body(F32 x) {
  const Ptr<CaptionLineRecord> line = CaptionLinePointer;
  line->incoming_x = x;
  line->x = x;
  return line;
}

void CaptionLineUpdate::Body(i32) {
  Ptr<CaptionLineRecord> line = CaptionLinePointer;
  const u16 held = HeldButtons();
  const bool wanted = (held & (kMenuUp | kMenuDown)) != 0 ||
                      ((held & kMenuR1) != 0 && line->shoulders_change != 0) ||
                      ((held & kMenuL1) != 0 && line->shoulders_change != 0);
  // The request is latched, because the button may be let go before the screen reaches the step
  // that allows the change. An open dialog blocks new requests but does not drop one already
  // latched.
  if (wanted && static_cast<i8>(MenuDialogOpen.Load()) == 0) line->change_request = 1;

  // A request starts the cross-fade from the alphas as they stand, even one already running.
  const i8 step = MenuScreenStep;
  if (line->change_request != 0 && step == kStepThatChanges) {
    line->change_request = 0;
    line->crossfading = 1;
    line->incoming_shown = 1;
    line->next_table_entry = NextCaptionTable[line->kind].Load().As<void>();
  }

  // Leaving comes before any running cross-fade and, unlike it, does not wait for an open dialog.
  // Both captions fall by the same step from wherever their alphas stand.
  if (MenuLeaveRequest != 0) {
    const F32 step_down = CaptionFadeOutStep;
    FadeDown(&line->current_alpha, step_down);
    FadeDown(&line->incoming_alpha, step_down);
    if (line->current_alpha == 0.0f && line->incoming_alpha == 0.0f) line->finished = 1;
  } else if (line->crossfading != 0 && static_cast<i8>(MenuDialogOpen.Load()) == 0) {
    FadeDown(&line->current_alpha, CaptionOutgoingStep);
    FadeUp(&line->incoming_alpha, CaptionIncomingStep);
    // The tests are exact, so both fades must have arrived at 0 and 128. Whichever gets there
    // first waits for the other.
    if (line->current_alpha == 0.0f && line->incoming_alpha == 128.0f) {
      line->crossfading = 0;
      // The copy and the exchange of alphas belong in one pass. The text that stood at 128 as the
      // incoming caption goes on at 128 as the current one, so nothing jumps; without the copy the
      // old caption would come back at full strength.
      TakeNextCaption();
      line = CaptionLinePointer;
      // The shown flag moves along with the text, so a caption hidden with -1 stays hidden once it
      // is the current one.
      const i32 shown = line->incoming_shown;
      line->current_alpha = 128.0f;
      line->current_shown = shown;
      line->incoming_alpha = 0.0f;
    }
  }
  CountFrame(&line->frames);
}

// A caption is drawn while its alpha is a whole 1 or more and it is not hidden.
void CaptionLineDraw::Body(i32) {
  EmitGsRegisterPacket.From(0x265F5C, kTestRegister, kDepthAlways, kCallTag, kAtSubChain);
  Ptr<CaptionLineRecord> line = CaptionLinePointer;
  const F32 current = line->current_alpha;
  if (Trunc(current) != 0 && line->current_shown != -1) {
    const F32 x = line->x;
    const Ptr<char> text = CurrentCaptionTable[line->kind].Load().As<char>();
    DrawCaption(line, x, current, text, 0x266004, 0x26604C, false);
    line = CaptionLinePointer;
  }
  const F32 incoming = line->incoming_alpha;
  if (Trunc(incoming) != 0 && line->incoming_shown != -1) {
    const F32 x = line->incoming_x;
    const Ptr<char> text = NextCaptionTable[line->kind].Load().As<char>();
    DrawCaption(line, x, incoming, text, 0x2660F4, 0x266138, true);
  }
  // The return tag is emitted even when neither caption was drawn, so the sub-chain is closed on
  // every pass.
  EmitDmaRetTag.From(0x266140);
}

}  // namespace lifted
