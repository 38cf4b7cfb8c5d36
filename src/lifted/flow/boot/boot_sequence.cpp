// The boot sequence: everything between power-on and the menus. Two splash screens and two movies
// repeat as an attract loop until START ends the second movie; then the memory cards are checked
// and the start menu asks for the start mode that the main function goes on with.
//
// Each phase below returns the phase that follows it.
#include "lifted/flow/boot/main_data.h"
#include "lifted/flow/boot/routines.h"
#include "lifted/flow/match/routines.h"
#include "lifted/flow/memory/routines.h"
#include "lifted/flow/results/routines.h"
#include "lifted/kit/hardware.h"
#include "lifted/records/pad.h"
#include "lifted/records/screen.h"
#include "lifted/render/fills/routines.h"
#include "lifted/render/primitives/records.h"
#include "lifted/render/registers/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/sdk/iop/routines.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/sdk/sound/routines.h"
#include "lifted/system/movie/routines.h"
#include "lifted/system/pads/routines.h"
#include "lifted/system/saves/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {
namespace {

GLOBAL(0x4D6A90, FirstSplashTextureEnd, F32);
GLOBAL(0x4C95F0, FirstBootMovieName, char[]);
GLOBAL(0x4C9608, SecondBootMovieName, char[]);

// The exits that the start menu's table leads to, and the start mode of each.
enum StartMenuExit : u32 {
  kExitMode4 = 0x10643C,
  kExitMode1 = 0x106444,
  kExitRestartIop = 0x10644C,  // mode 3, after a second start of the IOP
  kExitMode2 = 0x106494,
  kExitMode0 = 0x10649C,
};

// ---- The pictures

// Where the archive's pictures lie, from its start.
constexpr u32 kSecondSplashPixels = 0xB0;
constexpr u32 kSecondSplashClut = 0x800B0;
constexpr u32 kBackgroundPixels = 0x804D0;
constexpr u32 kFirstRowPixels = 0x2804F0;
constexpr u32 kRowImageBytes = 0x4420;
constexpr u32 kRowClut = 0x4000;
constexpr u32 kFirstSplashEntry = 0x80;  // the directory's eighth entry
constexpr u32 kImageHeader = 0x20;
constexpr u32 kSplashClut = 0x80000;
constexpr u32 kSplashHalfBytes = 0x40000;
constexpr u32 kBackgroundStripBytes = 0x40000;

constexpr i32 kTextureBlock = 0x1A40;
constexpr i32 kClutBlock = 0x3B40;
constexpr u64 kSplashTex0 = 0x4007680629341A40;
constexpr u64 kBackgroundTex0 = 0x8007F405A8041A40;
constexpr u64 kRowTex0 = 0x20076805A1311A40;

constexpr i32 kBlack = 0x80;
constexpr u64 kClearColour = 0x100000000;
constexpr u32 kPadBufferWords = 18;
constexpr u32 kPathsActive = 0xC00;

constexpr u32 kMovieWorkOffset = 0x500000;
constexpr u32 kMovieWorkBytes = 0xA00000;
constexpr u32 kSaveWorkOffset = 0xA00000;
constexpr i32 kPlayFromDisc = 1;
constexpr u32 kFirstMovieSkip = kButtonStart | kButtonCircle;
constexpr u32 kSecondMovieSkip = kButtonStart;

// The frame's records whose addresses the callees get.
struct BootMenuRow : Record {
  SIZE(0x20);
  FIELD(0x00, colour, FlatColourWords);
  FIELD(0x10, x, i32);
  FIELD(0x14, y, i32);
};

struct BootFrame : Record {
  SIZE(0x190);
  FIELD(0x10, rows, BootMenuRow[5]);
  FIELD(0xB0, upload, ImageUploadPacket);
  FIELD(0x110, colour, FlatColourWords);
  FIELD(0x150, slots, CardSlotRecord[2]);
};

Ptr<u8> Archive() { return BootImages.Load().As<u8>(); }

// Sends one picture to GS memory at (0, 0) of `block`.
void UploadImage(Ptr<BootFrame> frame, i32 block, i32 buffer_width, gs::Psm format, i32 width,
                 i32 height, Ptr<u8> pixels) {
  BuildImageUploadPacket(frame->upload, block, buffer_width, format, 0, 0, width, height);
  FlushCache(0);
  SendImageUpload(frame->upload, pixels);
}

void UploadClut(Ptr<BootFrame> frame, Ptr<u8> clut) {
  UploadImage(frame, kClutBlock, 1, gs::Psm::kCt32, 16, 16, clut);
}

// Until the GIF's channel is done and no path is active.
void WaitForTransfer() {
  do {
    hw::GifChannel->WaitUntilIdle();
  } while ((hw::GifStatus & kPathsActive) != 0);
}

// ---- The pads

void TakePadSnapshot() {
  PadPoll();
  UpdatePads();
  PadEdgeWords[0]->held_low = PadBuffers[0]->buttons;
  PadEdgeWords[1]->held_low = PadBuffers[1]->buttons;
}

void EndPadFrame() {
  PadEdgeWords[0]->EndFrame();
  PadEdgeWords[1]->EndFrame();
}

void ClearPadBuffers() { ClearWords(PadBuffers, kPadBufferWords); }

// ---- The splash screens

// Each splash fades in over 60 frames, holds, and fades out over the last 60 of its 271.
constexpr i32 kSplashLastFrame = 270;
constexpr i32 kFadeFrames = 60;
constexpr i32 kSplashHoldEnd = 210;

i32 SplashAlpha(i32 frame) {
  if (frame <= kFadeFrames) return kFullStrength * frame / kFadeFrames;
  if (frame <= kSplashHoldEnd) return kFullStrength;
  return kFullStrength * (kSplashLastFrame - frame) / kFadeFrames;
}

// The clear colour of both draw environments of both buffers.
void PresetDrawEnvironments() {
  DisplayBuffers[0]->packets[1]->clear->rgbaq->value = kClearColour;
  DisplayBuffers[1]->packets[1]->clear->rgbaq->value = kClearColour;
  DisplayBuffers[0]->packets[0]->clear->rgbaq->value = kClearColour;
  DisplayBuffers[1]->packets[0]->clear->rgbaq->value = kClearColour;
}

// The source, by its alpha, added to the picture; pixels reach the frame only.
void SetSplashDrawing() {
  SetAdditiveBlend(1);
  SetFrameOnlyTest(1);
}

struct Splash {
  Ptr<u8> pixels;
  Ptr<u8> clut;
  F32 texture_end;
  bool fill_each_frame;  // the second splash clears the screen in every frame
  bool sync_after_clut;  // the first waits for the path after the palette
};

void DrawSplashFrame(Ptr<BootFrame> frame, const Splash& splash, i32 alpha) {
  UploadClut(frame, splash.clut);
  if (splash.sync_after_clut) sceGsSyncPath(0, 0);
  WaitForTransfer();
  for (i32 half = 0; half < 2; ++half) {
    UploadImage(frame, kTextureBlock, 16, gs::Psm::kT8, 1024, 256,
                splash.pixels + half * kSplashHalfBytes);
    WaitForTransfer();
    frame->colour->Set(kUntinted, alpha);
    DrawSplashSprite(0, half * 256, kScreenWidth, 256, kSplashTex0, frame->colour, 0.0f, 0.0f,
                     splash.texture_end, 256.0f);
    sceGsSyncPath(0, 0);
  }
}

// The splash's frames; it reads the pads but asks no button.
void ShowSplash(Ptr<BootFrame> frame, const Splash& splash) {
  FillScreen(0, 0, 0, kBlack);
  for (i32 n = 0;; ++n) {
    LoopHead();
    FlipFramePaced();
    TakePadSnapshot();
    FlushCache(0);
    if (splash.fill_each_frame) FillScreen(0, 0, 0, kBlack);
    DrawSplashFrame(frame, splash, SplashAlpha(n));
    SoundTick();
    FlushCache(0);
    hw::GifChannel->WaitUntilIdle();
    sceGsSyncPath(0, 0);
    if (n >= kSplashLastFrame) return;
    EndPadFrame();
  }
}

void FirstSplash(Ptr<BootFrame> frame) {
  const Ptr<u8> archive = Archive();
  const Ptr<u8> pixels = archive + *(archive + kFirstSplashEntry).As<u32>() + kImageHeader;
  PresetDrawEnvironments();
  SetSplashDrawing();
  ShowSplash(frame, {pixels, pixels + kSplashClut, FirstSplashTextureEnd, false, true});
}

void SecondSplash(Ptr<BootFrame> frame) {
  ClearPadBuffers();
  PresetDrawEnvironments();
  PadEdgeWords[0]->held = 0;
  PadEdgeWords[0]->up_before = 0;
  SetSplashDrawing();
  SetFogColor(0, 0, 0);
  const Ptr<u8> archive = Archive();
  ShowSplash(frame,
             {archive + kSecondSplashPixels, archive + kSecondSplashClut, 160.0f, true, false});
}

// ---- The movies

void PlayBootMovie(Ptr<char> name) {
  MoviePlay(name, LargeLoadBuffer.Load() + kMovieWorkOffset, kMovieWorkBytes, kPlayFromDisc);
  SetupSoundMixer();
  GsWaitVerticalBlank(0);
}

void FirstMovie() {
  GsWaitVerticalBlank(0);
  ClearPadBuffers();
  PadEdgeWords[0]->held = 0;
  MovieSkipButtons = kFirstMovieSkip;
  PadEdgeWords[0]->up_before = 0;
  MovieSkipRequest = 0;
  ClearPadBuffers();
  PadEdgeWords[0]->held = 0;
  ClearPadBuffers();
  PlayBootMovie(FirstBootMovieName);
}

// ---- The start menu

constexpr i32 kRows = 5;
constexpr i32 kRowX = 0xC0;
constexpr i32 kRowSpacing = 0x20;
constexpr i32 kRowYs[kRows] = {0x140, 0x160, 0x180, 0x100, 0x120};
constexpr i32 kWindowTop = 0x101;     // The rows from here ...
constexpr i32 kWindowBottom = 0x180;  // ... to before here are seen.
constexpr i32 kWheelHeight = 0xA0;
constexpr i32 kHighlightSteps = 32;
constexpr i32 kHighlightStep = 4;
constexpr i32 kScrollStep = 4;
constexpr i32 kIgnoredFrames = 10;
constexpr i32 kRepeatFrames = 17;
constexpr i32 kFadeStep = 4;
constexpr i32 kFadeDone = 255;
constexpr i32 kFadingOut = 6;

constexpr Rgb kHighlight{0xF6, 0x78, 0x80};
constexpr Rgb kPlain{0x24, 0x48, 0x5B};
constexpr i32 kPlainAlpha = 0x20;

enum Scroll : i32 { kStill = 0, kRowsUp = 1, kRowsDown = 2 };

// What the phases carry: the stored argument, and the start menu's state.
struct BootState {
  i32 skip_splashes;
  i32 frame = 0;
  i32 fade_state = 0;
  i32 fade_level = 0;
  i32 cursor = 0;
  i32 previous_row = 0;
  i32 scroll = kStill;
  i32 decided = 0;
  i32 choice = 0;
  i32 highlight = kHighlightSteps;
  i32 up_repeat = 0;
  i32 down_repeat = 0;
};

// The attract loop starts over here unless START ends the second movie.
enum class Phase { kTestPoint, kSecondMovie, kStartMenu, kDispatch };

Phase SecondMovie(BootState& state) {
  state.frame = 0;
  ClearPadBuffers();
  state.decided = 0;
  PadEdgeWords[0]->up_before = 0;
  MovieSkipButtons = kSecondMovieSkip;
  PadEdgeWords[0]->held = 0;
  MovieSkipRequest = 0;
  ClearPadBuffers();
  PlayBootMovie(SecondBootMovieName);
  return MovieSkipRequest == 0 ? Phase::kTestPoint : Phase::kStartMenu;
}

void SetRowColour(Ptr<BootMenuRow> row, Rgb colour, i32 alpha) { row->colour->Set(colour, alpha); }

// Asks the save module about both cards; with saves on either, the menu opens on its second row.
void CheckCards(Ptr<BootFrame> frame, BootState& state) {
  ResetSaveData(frame->slots[0], frame->slots[1], 0, LargeLoadBuffer.Load() + kSaveWorkOffset);
  RequestCardCheck();
  do {
    LoopHead();
  } while (SaveTaskStep(0) == 0);
  RequestCardStatus();
  do {
    LoopHead();
  } while (SaveTaskStep(0) == 0);
  ClearSaveDataFlag();
  if (frame->slots[0]->save_count == 0 && frame->slots[1]->save_count == 0) return;
  SetRowColour(frame->rows[0], kPlain, kPlainAlpha);
  state.cursor = 1;
  state.previous_row = 1;
  for (i32 r = 0; r < kRows; ++r) frame->rows[r]->y -= kRowSpacing;
}

void SetUpStartMenu(Ptr<BootFrame> frame, BootState& state) {
  BlankDisplay();
  state.highlight = kHighlightSteps;
  ClearPadBuffers();
  PadEdgeWords[0]->held = 0;
  PadEdgeWords[0]->up_before = 0;
  SetAlphaBlend(gs::BlendColour::kSource, gs::BlendColour::kDestination,
                gs::BlendFactor::kSourceAlpha, gs::BlendColour::kDestination, 0, 1);
  for (i32 r = 0; r < kRows; ++r) {
    const Ptr<BootMenuRow> row = frame->rows[r];
    if (r == 0) {
      SetRowColour(row, kHighlight, kFullStrength);
    } else {
      SetRowColour(row, kPlain, kPlainAlpha);
    }
    row->x = kRowX;
    row->y = kRowYs[r];
  }
  state.cursor = 0;
  state.previous_row = 0;
  state.choice = 0;
  state.up_repeat = 0;
  state.down_repeat = 0;
  state.fade_state = 0;
  state.fade_level = 0;
  state.scroll = kStill;
  CheckCards(frame, state);
}

void Move(BootState& state, i32 scroll, i32 step) {
  state.previous_row = state.cursor;
  state.scroll = scroll;
  state.cursor = (state.cursor + step) % kRows;
  state.highlight = kHighlightSteps;
}

void Confirm(BootState& state) {
  state.fade_state = kFadingOut;
  state.fade_level = 0;
  state.highlight = 0;
  state.decided = 1;
  state.choice = state.cursor;
}

// UP before DOWN: while UP is held, DOWN is not looked at.
void ReadMenuInput(BootState& state) {
  const u32 held = PadEdgeWords[0]->held;
  const u32 pressed = PadEdgeWords[0]->Pressed();
  if (held & kButtonUp) {
    if ((pressed & kButtonUp) || ++state.up_repeat >= kRepeatFrames) {
      Move(state, kRowsDown, kRows - 1);
      state.up_repeat = 0;
    }
  } else {
    state.up_repeat = 0;
    if (held & kButtonDown) {
      if ((pressed & kButtonDown) || ++state.down_repeat >= kRepeatFrames) {
        Move(state, kRowsUp, 1);
        state.down_repeat = 0;
      }
    } else {
      state.down_repeat = 0;
    }
  }
  if (pressed & kButtonCross) Confirm(state);
  if (pressed & kButtonStart) Confirm(state);
}

void DrawBackground(Ptr<BootFrame> frame) {
  const Ptr<u8> strips = Archive() + kBackgroundPixels;
  for (i32 strip = 0; strip < 8; ++strip) {
    UploadImage(frame, kTextureBlock, 16, gs::Psm::kCt32, 1024, 64,
                strips + strip * kBackgroundStripBytes);
    WaitForTransfer();
    frame->colour->Set(kUntinted, kFullStrength);
    DrawSplashSprite(0, strip * 64, kScreenWidth, 64, kBackgroundTex0, frame->colour, 0.0f, 0.0f,
                     160.0f, 256.0f);
    sceGsSyncPath(0, 0);
  }
}

// `k` steps of 32 from `from` toward `to`; each product is divided apart.
i32 Blend(i32 to, i32 from, i32 k) { return to * k / 32 + from * (kHighlightSteps - k) / 32; }

// The centre row fades to the highlight while the row before it fades back to plain; every row
// scrolls, and one that leaves the window comes round on its other side, unseen.
void DrawRow(Ptr<BootFrame> frame, const BootState& state, i32 r, i32 k) {
  const Ptr<u8> image = Archive() + kFirstRowPixels + r * kRowImageBytes;
  UploadImage(frame, kTextureBlock, 4, gs::Psm::kT8, 256, 64, image);
  WaitForTransfer();
  UploadClut(frame, image + kRowClut);
  WaitForTransfer();
  const Ptr<BootMenuRow> row = frame->rows[r];
  if (state.scroll == kRowsDown) {
    row->y += kScrollStep;
  } else if (state.scroll == kRowsUp) {
    row->y -= kScrollStep;
  }
  const Ptr<FlatColourWords> colour = row->colour;
  if (r == state.cursor) {
    colour->r = Blend(kPlain.r, kHighlight.r, k);
    colour->g = Blend(kPlain.g, kHighlight.g, k);
    colour->b = Blend(kPlain.b, kHighlight.b, k);
    colour->a = kFullStrength - k;
  } else if (r == state.previous_row) {
    colour->r = Blend(kHighlight.r, kPlain.r, k);
    colour->g = Blend(kHighlight.g, kPlain.g, k);
    colour->b = Blend(kHighlight.b, kPlain.b, k);
    colour->a = kPlainAlpha + 2 * k;
  } else {
    colour->a = kPlainAlpha;
  }
  const i32 y = row->y;
  if (y >= kWindowBottom) {
    row->y = y - kWheelHeight;
    colour->a = 0;
  } else if (y < kWindowTop) {
    row->y = y + kWheelHeight;
    colour->a = 0;
  }
  DrawSplashSprite(kRowX, row->y, 256, 32, kRowTex0, colour, 0.0f, 0.0f, 256.0f, 128.0f);
  sceGsSyncPath(0, 0);
}

// The fade-out's frame; false once it is complete and the display is blank.
bool FadeOut(BootState& state) {
  SetAlphaBlend(gs::BlendColour::kZero, gs::BlendColour::kSource, gs::BlendFactor::kSourceAlpha,
                gs::BlendColour::kDestination, 0x80, 2);
  state.fade_level += kFadeStep;
  SetPixelTest(0, gs::AlphaTest::kNever, 0, gs::AlphaFail::kFrameOnly, 0, 0, 1,
               gs::DepthTest::kAlways, 2);
  if (state.fade_level < kFadeDone) {
    DrawFadeOverlay(state.fade_level, state.fade_level, state.fade_level, kBlack);
    sceGsSyncPath(0, 0);
    return true;
  }
  BlankDisplay();
  return false;
}

Phase StartMenu(Ptr<BootFrame> frame, BootState& state) {
  SetUpStartMenu(frame, state);
  for (;;) {
    LoopHead(0x105B40);
    FlipFramePaced();
    TakePadSnapshot();
    FlushCache(0);
    FillScreen(0, 0, 0, kBlack);
    if (state.decided != 1 && state.frame >= kIgnoredFrames) ReadMenuInput(state);
    const i32 k = state.highlight;
    if (state.fade_state == 0) state.fade_level = 0;
    DrawBackground(frame);
    SetAdditiveBlend(1);
    SetPixelTest(0, gs::AlphaTest::kNever, 0, gs::AlphaFail::kFrameOnly, 0, 0, 1,
                 gs::DepthTest::kAlways, 1);
    for (i32 r = 0; r < kRows; ++r) {
      LoopHead();
      DrawRow(frame, state, r, k);
    }
    state.highlight = Max(k - kHighlightStep, 0);
    if (state.fade_state == kFadingOut && !FadeOut(state)) {
      return state.decided == 1 ? Phase::kDispatch : Phase::kTestPoint;
    }
    SoundTick();
    FlushCache(0);
    if (state.highlight == 0) state.scroll = kStill;
    hw::GifChannel->WaitUntilIdle();
    sceGsSyncPath(0, 0);
    state.frame += 1;
    ScreenTextDraw();
    EndPadFrame();
  }
}

// ---- The start mode

// The IOP starts again with the game's modules, and every client of it binds anew.
void RestartIop() {
  StartIopAndLoadModules();
  LoadExtraIopModules();
  IopHeapInit();
  SoundRemoteInit();
  StartSoundSystem();
  SaveSystemInit();
  InitPads();
  GsWaitVerticalBlank(0);
}

}  // namespace

i32 BootSequence::Body(i32 skip_splashes, i32 unused) {
  Local<BootFrame> frame;
  BootState state{.skip_splashes = skip_splashes};
  Phase phase = Phase::kTestPoint;
  for (;;) {
    LoopHead(0x105164);
    switch (phase) {
      case Phase::kTestPoint:
        if (state.skip_splashes == 0) {
          FirstSplash(frame);
          SecondSplash(frame);
          FirstMovie();
        } else {
          // Only this once: the attract loop's next pass shows everything.
          state.skip_splashes = 0;
        }
        phase = Phase::kSecondMovie;
        break;
      case Phase::kSecondMovie: phase = SecondMovie(state); break;
      case Phase::kStartMenu: phase = StartMenu(frame, state); break;
      case Phase::kDispatch: {
        if (static_cast<u32>(state.choice) >= kRows) return 0;
        const u32 exit = StartMenuExits[state.choice];
        switch (exit) {
          case kExitMode4: return 4;
          case kExitMode1: return 1;
          case kExitRestartIop: RestartIop(); return 3;
          case kExitMode2: return 2;
          case kExitMode0: return 0;
          default: return Self.JumpTo(exit, skip_splashes, unused);
        }
      }
    }
  }
}

}  // namespace lifted
