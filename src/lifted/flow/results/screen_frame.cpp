/*
 * Runs the parts of a frame that don't depend on the page shown. A screen calls BeginFrame, then
 * DrawBackground, and DrawHeader only once the background is open; EndFrame closes the frame. The
 * counters in the ledger record carry the progress from one frame to the next, so each step that
 * counts must be called once a frame at most.
 */
#include "lifted/flow/results/screen_frame.h"

#include "lifted/flow/match/routines.h"
#include "lifted/flow/memory/routines.h"
#include "lifted/flow/results/sheets.h"
#include "lifted/kit/hardware.h"
#include "lifted/records/pad.h"
#include "lifted/records/screen.h"
#include "lifted/render/fills/routines.h"
#include "lifted/render/registers/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/system/pads/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted::results {
namespace {

constexpr i32 kFadeFrames = 64;

// The picture fills 640 by 448 of the texture's 1024 by 512 texels.
constexpr TextureBox kBackgroundTexels{0.0f, 0.0f, 0.625f, 0.875f};

// One picture, cut into strips to fit its sheet.
constexpr Sprite kHeader[] = {
    {0, 0, 256, 76, 0.0f, 0.0f},
    {256, 0, 256, 76, 0.0f, 76.0f},
    {512, 0, 128, 76, 0.0f, 152.0f},
};

}  // namespace

void BeginFrame() {
  LoopHead();
  FlipFramePaced();
  PadPoll();
  UpdatePads();
  // Has to follow the poll and come before the screen asks for Pressed.
  for (i32 port = 0; port < 2; ++port) PadEdgeWords[port]->held_low = PadBuffers[port]->buttons;
  FlushCache(0);
  SetAdditiveBlend(1);
  SetFrameOnlyTest(1);
  SetSubtractiveBlend(2);
  SetFrameOnlyTest(2);
}

bool DrawBackground(Ptr<LedgerRecord> state) {
  // A thin line for eight frames, and then it springs open.
  constexpr i32 kCentre = kFieldLines / 2;
  const i32 frame = state->ResultsOpeningCounter;
  // The half height goes from 7 at frame 7 to 9 * 8 = 72 at frame 8. The limit makes the test at
  // the end hold from then on.
  const i32 half = Min(frame < 8 ? frame : 9 * frame, kCentre);

  Local<FlatColourWords> colour;
  colour->Set(kUntinted);
  const GsBox box{ScreenX(0), ScreenY(kCentre - half), ScreenX(kScreenWidth),
                  ScreenY(kCentre + half)};
  DrawTexturedBox(kBackground, box, kBackgroundTexels, colour);
  return half == kCentre;
}

i32 DrawHeader(Ptr<LedgerRecord> state) {
  const i32 counter = ++state->ResultsFrameCounter;
  for (const Sprite& strip : kHeader) DrawSprite(kHeaderSheet, strip, 0, BandAlpha(counter));
  return counter;
}

void Confirm(Ptr<LedgerRecord> state) {
  if (state->ResultsFrameCounter < kFullyShown) {
    state->ResultsFrameCounter = kFullyShown;
  } else {
    state->ResultsLeaveFlag = 1;
  }
}

bool FadeOut(Ptr<LedgerRecord> state) {
  const i32 step = ++state->ResultsFadeCounter;
  // The strength grows from 4 to 4 * 64 = 256 at the last step.
  DrawFadeOverlay(255, 255, 255, 4 * step);  // In context 2, so white darkens.
  return step >= kFadeFrames;
}

void EndFrame(Ptr<LedgerRecord> state) {
  SoundTick();
  FlushCache(0);
  // The transfer and then the drawing must finish before the next BeginFrame flips, or an
  // incomplete picture could be shown.
  hw::GifChannel->WaitUntilIdle();
  sceGsSyncPath(kGsWait, 0);
  ++state->ResultsOpeningCounter;
  for (i32 port = 0; port < 2; ++port) PadEdgeWords[port]->EndFrame();
}

}  // namespace lifted::results
