// The full screens between two modes: the loading screens, the black frames, and a black screen
// that waits for START.
#include "lifted/flow/boot/routines.h"
#include "lifted/flow/match/routines.h"
#include "lifted/flow/memory/routines.h"
#include "lifted/hud/loading_screens/routines.h"
#include "lifted/hud/message_box/routines.h"
#include "lifted/kit/hardware.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/pad.h"
#include "lifted/render/fills/routines.h"
#include "lifted/render/registers/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/system/files/routines.h"
#include "lifted/system/pads/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {
namespace {

GLOBAL(0x4C9670, StackTable, u64[16]);

// The values that the draw environments' fog registers take after the wait for START.
constexpr u64 kFogRegisterValue = 0x180000000;
GLOBAL(0x302130, FogOfFirstDraw0, u64);
GLOBAL(0x302450, FogOfSecondDraw1, u64);
GLOBAL(0x302220, FogOfFirstDraw1, u64);
GLOBAL(0x302360, FogOfSecondDraw0, u64);

// The return addresses of one loading screen's frame.
struct LoadingFrameCalls {
  u32 loop_head, flip, poll, update, flush, fill, sync, plain, mission_info, first_wait;
  u32 second_sync, flush_again, second_wait, third_sync;
};

constexpr LoadingFrameCalls kLoadingLoop = {0x1068D8, 0x1068E0, 0x1068E8, 0x1068F0, 0x1068F8,
                                            0x10690C, 0x106918, 0x10692C, 0x106944, 0x106950,
                                            0x106978, 0x106988, 0x106990, 0x1069B8};
constexpr LoadingFrameCalls kSoundLoop = {0x106A00, 0x106A08, 0x106A10, 0x106A18, 0x106A20,
                                          0x106A34, 0x106A40, 0x106A54, 0x106A6C, 0x106A78,
                                          0x106AA0, 0x106AA8, 0x106AB0, 0x106AD8};
constexpr LoadingFrameCalls kTwoFrames = {0x106B28, 0x106B30, 0x106B38, 0x106B40, 0x106B48,
                                          0x106B5C, 0x106B68, 0x106B7C, 0x106B94, 0x106BA0,
                                          0x106BC8, 0x106BD0, 0x106BD8, 0x106C00};

constexpr i32 kBlack = 0x80;

void WaitForGif(u32 block) {
  while (hw::GifChannel->Busy()) LoopHead(block);
}

// `service` runs after the second sync: the disc loader, for the screen that waits for it.
void LoadingFrame(const LoadingFrameCalls& at, bool service_disc) {
  FlipFramePaced.From(at.flip);
  PadPoll.From(at.poll);
  UpdatePads.From(at.update);
  FlushCache.From(at.flush, 0);
  FillScreen.From(at.fill, 0, 0, 0, kBlack);
  sceGsSyncPath.From(at.sync, 0, 0);
  const i8 design = GameModeFlags->loading_screen_design;
  if (design == 1) {
    DrawMissionInfoLoadingScreen.From(at.mission_info, 2);
  } else if (design == 0) {
    DrawLoadingScreen.From(at.plain, 0);
  }
  WaitForGif(at.first_wait);
  sceGsSyncPath.From(at.second_sync, 0, 0);
  if (service_disc) PollDiscLoad.From(0x106980);
  FlushCache.From(at.flush_again, 0);
  WaitForGif(at.second_wait);
  sceGsSyncPath.From(at.third_sync, 0, 0);
}

// No alpha test; the depth test on, passing always.
void SetBlankPixelTest(u32 return_address, i32 gs_context) {
  SetPixelTest.From(return_address, 0, gs::AlphaTest::kNever, 0xFF, gs::AlphaFail::kFrameOnly, 0, 0,
                    1, gs::DepthTest::kAlways, gs_context);
}

}  // namespace

i32 LoadingScreenLoop::Body() {
  do {
    LoopHead(kLoadingLoop.loop_head);
    LoadingFrame(kLoadingLoop, true);
  } while (DiscLoader->finished_entry == 0);
  return 1;
}

i32 LoadingScreenSoundLoop::Body() {
  i32 done;
  do {
    LoopHead(kSoundLoop.loop_head);
    LoadingFrame(kSoundLoop, false);
    done = SoundUploadPoll.From(0x106AE0);
  } while (done == 0);
  return 1;
}

i32 LoadingScreenTwoFrames::Body() {
  for (i32 frame = 0; frame < 2; ++frame) {
    LoopHead(kTwoFrames.loop_head);
    LoadingFrame(kTwoFrames, false);
  }
  return 1;
}

i32 BlankDisplay::Body() {
  SetBlankPixelTest(0x106C64, 1);
  SetBlankPixelTest(0x106C94, 2);
  FillScreen.From(0x106CA8, 0, 0, 0, kBlack);
  sceGsSyncPath.From(0x106CB8, 0, 0);
  for (i32 pass = 0; pass < 2; ++pass) {
    LoopHead(0x106CC0);
    FlipFramePaced.From(0x106CC8);
    FlushCache.From(0x106CD0, 0);
    FillScreen.From(0x106CE4, 0, 0, 0, kBlack);
    WaitForGif(0x106CE8);
    sceGsSyncPath.From(0x106D10, 0, 0);
    PollDiscLoad.From(0x106D18);
    SoundTick.From(0x106D20);
    FlushCache.From(0x106D28, 0);
  }
  return 0;
}

i32 BlackScreenButtonWait::Body() {
  // The source, by its alpha, added to what the frame holds.
  SetAlphaBlend.From(0x106774, gs::BlendColour::kSource, gs::BlendColour::kZero,
                     gs::BlendFactor::kSourceAlpha, gs::BlendColour::kDestination, 0, 1);
  FillScreen.From(0x106788, 0, 0, 0, kBlack);
  for (;;) {
    LoopHead(0x1067B8);
    FlipFramePaced.From(0x1067C0);
    PadPoll.From(0x1067C8);
    UpdatePads.From(0x1067D0);
    PadEdgeWords[0]->held_low = PadBuffers[0]->buttons;
    PadEdgeWords[1]->held_low = PadBuffers[1]->buttons;
    FlushCache.From(0x1067EC, 0);
    SoundTick.From(0x1067F4);
    FlushCache.From(0x1067FC, 0);
    WaitForGif(0x106808);
    sceGsSyncPath.From(0x106830, 0, 0);
    // Only the first pad is asked; the first frame compares with what the words held before.
    if (PadEdgeWords[0]->Pressed() & kButtonStart) break;
    PadEdgeWords[0]->EndFrame();
    PadEdgeWords[1]->up_before = ~PadEdgeWords[1]->held;
  }
  ClearWords.From(0x106858, PadBuffers, 18);
  PadEdgeWords[0]->held = 0;
  PadEdgeWords[0]->up_before = 0;
  SetFogColor.From(0x106870, 0, 0, 0);
  FogOfFirstDraw0 = kFogRegisterValue;
  FogOfSecondDraw1 = kFogRegisterValue;
  FogOfFirstDraw1 = kFogRegisterValue;
  FogOfSecondDraw0 = kFogRegisterValue;
  return 0;
}

// A copy of a table of the game's data into a frame that nobody reads.
void StackTableCopy::Body() {
  Local<u64[16]> copy;
  for (i32 pass = 0; pass < 4; ++pass) {
    LoopHead(0x106D5C);
    for (i32 word = 4 * pass; word < 4 * pass + 4; ++word) copy[word] = StackTable[word];
  }
}

}  // namespace lifted
