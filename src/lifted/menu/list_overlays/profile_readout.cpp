// The readout of the profile's credits on the shop's list screen: one line, right-aligned, with a
// shadow. It fades in when it opens, stands still while a dialog is up, and fades out and frees its
// slot when its screen closes it.
#include "lifted/library/format/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/list_overlays/overlay_steps.h"
#include "lifted/menu/list_overlays/records.h"
#include "lifted/menu/list_overlays/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"

namespace lifted {
namespace {

using namespace overlay;

// Keeps the credits readout in a menu slot by registering update, draw and finish callbacks that
// share one work record. Opening resets the record with both alphas at 0. The update then raises
// the incoming alpha to 128 and hands that strength to the resting copy, while the draw shows
// whichever copies are not at 0. A close request makes the update fade both copies out and mark
// the record finished, and the finish callback gives up the slot only after that.
constexpr i32 kReadoutSlot = 216;

// Read again for each copy drawn, so a purchase or sale shows in the next draw without reopening
// the readout.
i32 Credits() { return PlayerProfiles[0]->credits; }

// One copy: its shadow one pixel right and down, then the text, both in 210 grey.
void DrawCopy(F32 alpha, F32 right_x, u32 shadow_call, u32 text_call) {
  Ptr<ProfileValueReadoutRecord> readout = ProfileValueReadoutPointer;
  // Taken from text_y because the shadow pass below moves the record's y.
  const F32 y = readout->text_y;
  const i32 credits = Credits();
  readout->red = 210.0f;
  readout->y = y;
  readout->alpha = alpha;
  readout->blue = 210.0f;
  readout->green = 210.0f;
  // The text must be formatted before it is measured, since its width sets the left edge.
  FormatString.From(shadow_call, ProfileReadoutTextBuffer, ReadoutFormat, {credits});

  readout = ProfileValueReadoutPointer;
  readout->text = ProfileReadoutTextBuffer;
  const i32 width = TextWidth.From(shadow_call + 0x24, ProfileReadoutTextBuffer);

  readout = ProfileValueReadoutPointer;
  const F32 shadow_y = readout->y + 1.0f;
  // Right alignment: with right_x 600 and a width of 80, the shadow starts at 521 and the text at
  // 520.
  const F32 shadow_x = 1.0f + (right_x - ToFloat(width));
  const u64 blend = readout->blend;
  readout->y = shadow_y;
  readout->x = shadow_x;
  readout->blend = WithSelectors(blend, kSubtractSource);
  // blend_fix is a byte inside the 64-bit blend word, so it has to be cleared after blend is
  // stored.
  readout->blend_fix = 0;
  MenuStringSpanGrouping.From(shadow_call + 0x7C, readout.As<MenuStringParams>());

  readout = ProfileValueReadoutPointer;
  const F32 x = readout->x;
  const F32 shadowed_y = readout->y;
  const u64 shadow_blend = readout->blend;
  // Takes back the shadow's one-pixel offset, as both passes use the same record.
  readout->x = x - 1.0f;
  readout->y = shadowed_y - 1.0f;
  readout->blend = WithSelectors(shadow_blend, kAddSource);
  readout->blend_fix = 0;
  MenuStringSpanGrouping.From(text_call, readout.As<MenuStringParams>());
}

}  // namespace

// A taken slot opens nothing: the readout that holds it stays as it is.
void OpenProfileValueReadout::Body() {
  const i32 slot = FindFreeMenuSlot.From(0x2654F8, kReadoutSlot);
  if (slot < 0) return;
  RegisterSlot(slot, ProfileValueReadoutUpdate, ProfileValueReadoutDraw, ProfileValueReadoutFinish);
  const Ptr<ProfileValueReadoutRecord> readout = ProfileValueReadoutPointer;
  readout->finished = 0;
  readout->slot = slot;
  readout->frames = 0;
  readout->close_request = 0;
  const F32 y = ProfileReadoutTextY;
  // With both alphas at 0, nothing is drawn until the update has raised the incoming one.
  readout->opening = 1;
  readout->blended = 1;
  readout->resting_alpha = 0.0f;
  readout->incoming_alpha = 0.0f;
  readout->font = 1;
  const u64 blend = readout->blend;
  readout->text_y = y;
  readout->z = 1.0f;
  readout->red = 210.0f;
  readout->x = 0.0f;
  readout->y = y;
  readout->blue = 210.0f;
  readout->green = 210.0f;
  readout->blend = WithSelectors(blend, kAddSource);
  readout->blend_fix = 0;
  readout->alpha = 0.0f;
  readout->inset = 0.0f;
}

Ptr<ProfileValueReadoutRecord> CloseProfileValueReadout::Body() {
  const Ptr<ProfileValueReadoutRecord> readout = ProfileValueReadoutPointer;
  // Only asks for the close: the slot stays taken until the update has faded both copies to 0.
  readout->close_request = 1;
  return readout;
}

void ProfileValueReadoutFinish::Body(i32) {
  const Ptr<ProfileValueReadoutRecord> readout = ProfileValueReadoutPointer;
  if (readout->finished == 0) return;
  ReleaseSlot(readout->slot);
}

// Closing wins over opening; a dialog holds the fade-in and the counter, never the fade-out.
void ProfileValueReadoutUpdate::Body(i32) {
  Ptr<ProfileValueReadoutRecord> readout = ProfileValueReadoutPointer;
  if (readout->close_request != 0) {
    const F32 step = ProfileReadoutCloseStep;
    // Both copies fade because a close may interrupt the opening, when the strength is still in
    // the incoming alpha.
    for (const Ptr<F32> alpha : {&readout->resting_alpha, &readout->incoming_alpha}) {
      LoopHead(0x265620);
      FadeDown(alpha, step);
    }
    readout = ProfileValueReadoutPointer;
    // The exact test needs the fades to end on 0 itself; a value left just above it would keep the
    // slot taken.
    if (readout->resting_alpha == 0.0f && readout->incoming_alpha == 0.0f) readout->finished = 1;
  } else if (readout->opening != 0 && static_cast<i8>(MenuDialogOpen.Load()) == 0) {
    readout = ProfileValueReadoutPointer;
    FadeDown(&readout->resting_alpha, ProfileReadoutOutgoingStep);
    FadeUp(&readout->incoming_alpha, ProfileReadoutIncomingStep);
    readout = ProfileValueReadoutPointer;
    if (readout->resting_alpha == 0.0f && readout->incoming_alpha == 128.0f) {
      // The handover swaps the alphas in one update, 0 and 128 becoming 128 and 0, so the copies
      // are never both drawn at full strength.
      readout->opening = 0;
      readout = ProfileValueReadoutPointer;
      readout->incoming_alpha = 0.0f;
      readout->resting_alpha = 128.0f;
    }
  }
  CountFrame(&ProfileValueReadoutPointer.Load()->frames);
}

void ProfileValueReadoutDraw::Body(i32) {
  EmitGsRegisterPacket.From(0x26579C, kTestRegister, kDepthAlways, kCallTag, kAtSubChain);
  const F32 resting = ProfileValueReadoutPointer.Load()->resting_alpha;
  if (!(resting == 0.0f)) DrawCopy(resting, ProfileReadoutRestingRightX, 0x265800, 0x2658C8);
  const F32 incoming = ProfileValueReadoutPointer.Load()->incoming_alpha;
  if (!(incoming == 0.0f)) DrawCopy(incoming, ProfileReadoutIncomingRightX, 0x265924, 0x2659EC);
  // Ends the chain even when both copies were skipped.
  EmitDmaRetTag.From(0x2659F4);
}

}  // namespace lifted
