// Draw routines of particular missions that render an animated texture into a small target in GS
// memory in every frame: two layers over the whole target, moving with the clock, one of them
// mirrored and pulsing, or two textures crossing each other.
#include "lifted/effects/flares/routines.h"
#include "lifted/effects/mini/routines.h"
#include "lifted/mission/runtime/grid.h"
#include "lifted/mission/runtime/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/mission.h"
#include "lifted/records/object.h"
#include "lifted/records/tables.h"
#include "lifted/render/environments/routines.h"
#include "lifted/render/primitives/records.h"
#include "lifted/render/primitives/routines.h"
#include "lifted/render/registers/routines.h"
#include "lifted/sdk/gs/routines.h"

namespace lifted {

namespace {

inline constexpr i32 kTarget32 = 0;
inline constexpr u32 kOpaqueSprite = TagWord(3, {.type = gs::PrimType::kSprite, .tme = true});

// The 128 x 128 target and its 8-bit source.
inline constexpr i32 kMirrorSize = 128;
inline constexpr i32 kMirrorTarget = 0x2F40;
inline constexpr u64 kMirrorSource = 0x8007CC05DD30B040;
inline constexpr GsBox kMirrorCorners{0x7C00, 0x7C00, 0x8400, 0x8400};
inline constexpr i32 kMirrorClearAlpha = 64;

// The 64 x 64 target and its two 4-bit sources.
inline constexpr i32 kCrossSize = 64;
inline constexpr i32 kCrossTarget = 0x3340;
inline constexpr u64 kCrossFirstSource = 0x8007CC85DD40B380;
inline constexpr u64 kCrossSecondSource = 0x8007CCA5DD40B3A0;
inline constexpr GsBox kCrossCorners{0x7E00, 0x7E00, 0x8200, 0x8200};
inline constexpr i32 kCrossClearAlpha = 32;
inline constexpr i32 kCrossAlpha = 64;

void SyncPaths() { sceGsSyncPath(0, 0); }

// Drawing goes back to the frame's buffer, or to the right half of a split screen.
enum class Frame { kWhole, kRightHalf };
void GiveDrawingBack(Frame frame) {
  if (frame == Frame::kWhole) {
    RestoreDrawEnv();
  } else {
    SetSplitScreenDrawEnv(1);
  }
  SyncPaths();
}

void SetCoordinates(Ptr<TexCoordPair> coordinates, F32 s0, F32 t0, F32 s1, F32 t1) {
  coordinates->s0 = s0;
  coordinates->t0 = t0;
  coordinates->s1 = s1;
  coordinates->t1 = t1;
}

// Every pixel fails the alpha test and only its colour is written.
void WriteColourOnly() {
  SetPixelTest(1, gs::AlphaTest::kNever, 255, gs::AlphaFail::kRgbOnly, 0, 0, 1,
               gs::DepthTest::kAlways, 1);
}

// source x alpha / 128 + destination
void AddWeighted() {
  using enum gs::BlendColour;
  SetAlphaBlend(kSource, kZero, gs::BlendFactor::kSourceAlpha, kDestination, 0, 1);
}

// The second layer is the first mirrored on both axes, moving the other way, blended with an
// alpha that pulses once every 128 frames. The target's alpha keeps the clear's.
void RenderMirrorTexture() {
  Local<FlatColourWords> clear;
  Local<FlatColourWords> colour;
  Local<FlatVertexPair> corners;
  Local<TexCoordPair> coordinates;
  clear->Set({0, 0, 0}, kMirrorClearAlpha);
  SetDrawTarget(kMirrorSize, kMirrorSize, kTarget32, kMirrorTarget, 1, clear);
  SyncPaths();
  WriteColourOnly();
  SyncPaths();
  {
    using enum gs::BlendColour;
    SetAlphaBlend(kSource, kDestination, gs::BlendFactor::kSourceAlpha, kDestination, 0, 1);
  }
  SyncPaths();
  const F32 scale = F32::FromBits(0x3A000000);  // 1/2048
  const u32 frame = BattleFrameCounter & 0x7FF;
  const F32 x = ToFloat(static_cast<i32>(frame)) * scale;
  colour->Set(kUntinted, kFullStrength);
  SetCoordinates(coordinates, x, 0.0f, x + 1.0f, 1.0f);
  corners->Set(kMirrorCorners);
  DrawTexturedSpriteFiltered(colour, corners, kMirrorSource, coordinates, kBlendedSprite);
  SyncPaths();
  FlushGsTextureCache();
  const F32 sine = SineTable[static_cast<i32>((BattleFrameCounter & 0x7F) << 5)];
  colour->a = Trunc(sine * 16.0f) + 64;
  const F32 mirrored = ToFloat(static_cast<i32>(frame | 0x800)) * scale;
  SetCoordinates(coordinates, mirrored + 1.0f, 1.0f, mirrored, 0.0f);
  DrawTexturedSpriteFiltered(colour, corners, kMirrorSource, coordinates, kBlendedSprite);
  SyncPaths();
  RestoreDrawEnv();
  SyncPaths();
}

// Two textures at half size along crossing diagonals; the first replaces the target, the second
// is added over it.
void RenderCrossTexture() {
  Local<FlatColourWords> clear;
  Local<FlatColourWords> colour;
  Local<FlatVertexPair> corners;
  Local<TexCoordPair> coordinates;
  WriteColourOnly();  // replaced by the target's own test
  SyncPaths();
  AddWeighted();
  SyncPaths();
  clear->Set({0, 0, 0}, kCrossClearAlpha);
  SetDrawTarget(kCrossSize, kCrossSize, kTarget32, kCrossTarget, 1, clear);
  SyncPaths();
  const F32 scale = F32::FromBits(0x3A800000);  // 1/1024
  const i32 frame = static_cast<i32>(BattleFrameCounter & 0x3FF);
  const F32 x = ToFloat(frame) * scale;
  const F32 back = ToFloat(1024 - frame) * scale;
  colour->Set(kUntinted, kCrossAlpha);
  SetCoordinates(coordinates, x, x, x + 1.0f, x + 1.0f);
  corners->Set(kCrossCorners);
  DrawTexturedSpriteFiltered(colour, corners, kCrossFirstSource, coordinates, kOpaqueSprite);
  SyncPaths();
  FlushGsTextureCache();
  SetCoordinates(coordinates, back, x, back + 1.0f, x + 1.0f);
  DrawTexturedSpriteFiltered(colour, corners, kCrossSecondSource, coordinates, kBlendedSprite);
  SyncPaths();
  RestoreDrawEnv();
  SyncPaths();
}

// A texture over itself, mirrored on both axes with its offsets exchanged, into a target of its
// own; the second layer pulses, and the target's alpha keeps the clear's.
// The crossing variant takes a second texture for its pulsing layer instead, moving the other way
// across.
struct ScrollPanel {
  i32 size, target;
  u64 source, second;
  GsBox corners;
  bool crossing;
};
inline constexpr ScrollPanel kPanelA{
    128, 0x3540, 0x8007C805DD30B240, 0x8007C805DD30B240, kMirrorCorners, false};
inline constexpr ScrollPanel kPanelB{
    64, 0x3140, 0x8007C505DD30B180, 0x8007C505DD30B180, kCrossCorners, false};
inline constexpr ScrollPanel kPanelC{
    128, 0x3340, 0x8007CC05DD30B440, 0x8007CC05DD30B440, kMirrorCorners, false};
inline constexpr ScrollPanel kCrossingPanel{
    128, 0x3540, 0x8007C805DD30B3C0, 0x8007C805DD30B400, kMirrorCorners, true};
inline constexpr i32 kPanelClearAlpha = 110;

void RenderScrollPanel(const ScrollPanel& panel) {
  Local<FlatColourWords> clear;
  Local<FlatColourWords> colour;
  Local<FlatVertexPair> corners;
  Local<TexCoordPair> coordinates;
  clear->Set({0, 0, 0}, kPanelClearAlpha);
  SetDrawTarget(panel.size, panel.size, kTarget32, panel.target, 1, clear);
  SyncPaths();
  WriteColourOnly();
  SyncPaths();
  {
    using enum gs::BlendColour;
    SetAlphaBlend(kSource, kDestination, gs::BlendFactor::kSourceAlpha, kDestination, 0, 1);
  }
  SyncPaths();
  const u32 frame = BattleFrameCounter;
  const i32 across = static_cast<i32>(frame & 0x7FF);
  const F32 t0 = ToFloat(static_cast<i32>(frame & 0x3FF)) * F32::FromBits(0x3A800000);
  const F32 s0 = ToFloat(across) * F32::FromBits(0x3A000000);
  const F32 s1 = s0 + 1.0f;
  const F32 t1 = t0 + 1.0f;
  SetCoordinates(coordinates, s0, t0, s1, t1);
  corners->Set(panel.corners);
  colour->Set(kUntinted, kFullStrength);
  DrawTexturedSpriteFiltered(colour, corners, panel.source, coordinates, kBlendedSprite);
  SyncPaths();
  FlushGsTextureCache();
  const F32 sine = SineTable[static_cast<i32>((BattleFrameCounter & 0x7F) << 5)];
  if (panel.crossing) {
    const F32 back = ToFloat(2048 - across) * F32::FromBits(0x3A000000);
    const F32 back_end = back + 1.0f;
    colour->a = Trunc(sine * 16.0f) + 64;
    corners->Set(panel.corners);
    SetCoordinates(coordinates, back, t0, back_end, t1);
  } else {
    colour->a = Trunc(sine * 16.0f) + 64;
    SetCoordinates(coordinates, t1, s1, t0, s0);
  }
  DrawTexturedSpriteFiltered(colour, corners, panel.second, coordinates, kBlendedSprite);
  SyncPaths();
  RestoreDrawEnv();
  SyncPaths();
}

// The pulse of the glow and pulse textures: once every 128 frames.
i32 PulsedAlpha(F32 factor, i32 base) {
  const F32 sine = SineTable[static_cast<i32>((BattleFrameCounter & 0x7F) << 5)];
  return Trunc(sine * factor) + base;
}

void TestAndBlendForPulses(bool mixed) {
  WriteColourOnly();  // replaced by each target's own test
  SyncPaths();
  if (mixed) {
    using enum gs::BlendColour;
    SetAlphaBlend(kSource, kDestination, gs::BlendFactor::kSourceAlpha, kDestination, 0, 1);
  } else {
    AddWeighted();
  }
  SyncPaths();
}

// A 64 x 64 image: an opaque base, if it has one, and a glow added over it.
struct GlowImage {
  i32 target;
  u64 base, glow;  // no base where it is 0
  F32 factor;
  i32 alpha;
};

void RenderGlowPanels(Frame frame) {
  const GlowImage images[] = {
      {0x32E0, 0x8007C085DD30B380, 0x8007C005DD30B340, 16.0f, 64},
      {0x3200, 0x8007BE2621412FC0, 0x8007C106213133C0, 48.0f, 80},
      {0x34C0, 0x8007BCC621413500, 0x8007C185DD30B580, 48.0f, 80},
      {0x35C0, 0, 0x8007C285DD30B600, 24.0f, 32},
  };
  Local<FlatColourWords> clear;
  Local<FlatColourWords> colour;
  Local<FlatVertexPair> corners;
  Local<TexCoordPair> coordinates;
  SyncPaths();
  TestAndBlendForPulses(false);
  corners->Set(kCrossCorners);
  colour->Set(kUntinted, kCrossAlpha);
  SetCoordinates(coordinates, 0.0f, 0.0f, 1.0f, 1.0f);
  for (const GlowImage& image : images) {
    clear->Set({0, 0, 0}, kCrossAlpha);
    SetDrawTarget(kCrossSize, kCrossSize, kTarget32, image.target, 1, clear);
    SyncPaths();
    if (image.base != 0) {
      colour->a = kCrossAlpha;
      DrawTexturedSpriteFiltered(colour, corners, image.base, coordinates, kOpaqueSprite);
      SyncPaths();
      FlushGsTextureCache();
    }
    colour->a = PulsedAlpha(image.factor, image.alpha);
    DrawTexturedSpriteFiltered(colour, corners, image.glow, coordinates, kBlendedSprite);
    SyncPaths();
  }
  GiveDrawingBack(frame);
}

}  // namespace

// One opaque 64 x 32 layer whose alpha pulses from nothing to the texels' own.
void RenderPulseTexture::Body() {
  Local<FlatColourWords> clear;
  Local<FlatColourWords> colour;
  Local<FlatVertexPair> corners;
  Local<TexCoordPair> coordinates;
  SyncPaths();
  TestAndBlendForPulses(false);
  clear->Set({0, 0, 0}, kFullStrength);
  SetDrawTarget(64, 32, kTarget32, 0x2C00, 1, clear);
  SyncPaths();
  const i32 alpha = PulsedAlpha(64.0f, 64);
  corners->Set({0x7E00, 0x7F00, 0x8200, 0x8100});
  colour->Set(kUntinted, alpha);
  SetCoordinates(coordinates, 0.0f, 0.0f, 1.0f, 1.0f);
  DrawTexturedSpriteFiltered(colour, corners, 0x8007C10555306C20, coordinates, kOpaqueSprite);
  SyncPaths();
  RestoreDrawEnv();
  SyncPaths();
}

namespace {

// A base sliding sideways, wrapping every 4096 frames, and a second texture mixed over it.
struct SlidingPanel {
  i32 target;
  u64 base, overlay;
};

void RenderSlidingPanel(const SlidingPanel& panel, Frame frame) {
  Local<FlatColourWords> clear;
  Local<FlatColourWords> colour;
  Local<FlatVertexPair> corners;
  Local<TexCoordPair> coordinates;
  SyncPaths();
  clear->Set({0, 0, 0}, kCrossAlpha);
  TestAndBlendForPulses(true);
  SetDrawTarget(kCrossSize, kCrossSize, kTarget32, panel.target, 1, clear);
  SyncPaths();
  const F32 x = ToFloat(static_cast<i32>(BattleFrameCounter & 0xFFF)) * F32::FromBits(0x39800000);
  const F32 s0 = x + 0.0f;
  const F32 s1 = 1.0f + x;
  colour->Set(kUntinted, kCrossAlpha);
  corners->Set(kCrossCorners);
  SetCoordinates(coordinates, s0, 0.0f, s1, 1.0f);
  DrawTexturedSpriteFiltered(colour, corners, panel.base, coordinates, kOpaqueSprite);
  SyncPaths();
  FlushGsTextureCache();
  const i32 alpha = PulsedAlpha(32.0f, 64);
  SetCoordinates(coordinates, 0.0f, 0.0f, 1.0f, 1.0f);
  colour->a = alpha;
  DrawTexturedSpriteFiltered(colour, corners, panel.overlay, coordinates, kBlendedSprite);
  SyncPaths();
  GiveDrawingBack(frame);
}

inline constexpr SlidingPanel kSplitSlidingPanel{0x2D40, 0x8007BF85DD30AD80, 0x8007C005DD30ADC0};
inline constexpr SlidingPanel kJitterSlidingPanel{0x3340, 0x8007C405DD30B380, 0x8007C485DD30B3C0};

}  // namespace

void RenderGlowTextures::Body() { RenderGlowPanels(Frame::kWhole); }

void RenderFourPulsePanelsA::Body() { RenderGlowPanels(Frame::kRightHalf); }

// The same code as RenderFourPulsePanelsA at an entry of its own.
void RenderFourPulsePanelsB::Body() { RenderGlowPanels(Frame::kRightHalf); }

void RenderScrollTexturePulse::Body() { RenderSlidingPanel(kSplitSlidingPanel, Frame::kWhole); }

void RenderScrollPulsePanelSplit::Body() {
  RenderSlidingPanel(kSplitSlidingPanel, Frame::kRightHalf);
}

// The frame buffer then wobbles: drawn back over itself in cells shifted by a fixed amplitude.
void RenderScrollPulsePanelAndJitter::Body() {
  RenderSlidingPanel(kJitterSlidingPanel, Frame::kWhole);
  Local<Vec4> fixed_amplitude;
  fixed_amplitude->x = 6.0f;
  fixed_amplitude->y = 3.0f;
  DrawShiftedFrameGrid(fixed_amplitude.As<F32>());
}

// Ten objects of pool 1 take a phase that rises at each one's rate and starts over every 400
// frames.
void AnimateObjectsAndScrollTexture::Body() {
  constexpr i32 kPhasedObjects[] = {10, 13, 15, 16, 18, 73, 74, 75, 78, 80};
  const F32 x = ToFloat(static_cast<i32>(BattleFrameCounter % 400));
  const Ptr<ObjectRecord> pool = ObjectPools[1];
  for (i32 k = 0; k < 10; ++k) pool[kPhasedObjects[k]]->phase = x * ObjectPhaseRates[k];
  SyncPaths();
  RenderScrollPanel(kCrossingPanel);
}

void DrawFlareAndScrollTextureA::Body() {
  SyncPaths();
  DrawLightFlare(&CurrentMission->flare_point);
  RenderScrollPanel(kPanelA);
}

void RenderScrollTextureA::Body() {
  SyncPaths();
  RenderScrollPanel(kPanelA);
}

void RenderScrollTextureB::Body() {
  SyncPaths();
  RenderScrollPanel(kPanelB);
}

void RenderScrollTextureC::Body() {
  SyncPaths();
  RenderScrollPanel(kPanelC);
}

// The mini-effects follow, drawn over the current picture.
void RenderScrollTextureCAndMiniEffects::Body() {
  RenderScrollTextureC();
  DrawMiniEffects();
}

void RenderScrollTextureMirror::Body() { RenderMirrorTexture(); }

// The blend and test set first are both replaced before anything is drawn.
void RenderScrollTextureMirror2::Body() {
  AddWeighted();
  SyncPaths();
  SetPixelTest(1, gs::AlphaTest::kNever, 255, gs::AlphaFail::kFrameOnly, 0, 0, 1,
               gs::DepthTest::kAlways, 1);
  SyncPaths();
  RenderMirrorTexture();
}

void RenderScrollTextureCross::Body() {
  SyncPaths();
  RenderCrossTexture();
}

void DrawFlareAndScrollTextureCross::Body() {
  SyncPaths();
  DrawLightFlare(&CurrentMission->flare_point);
  RenderCrossTexture();
}

}  // namespace lifted
