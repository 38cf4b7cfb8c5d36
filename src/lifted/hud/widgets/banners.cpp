// The centre banners that open play and that announce how a battle ended. Each runs on its own
// element's frame counter, which moves only while the world steps, and switches itself off when
// its run is over.
#include "lifted/hud/markers/routines.h"
#include "lifted/hud/widgets/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/render/registers/routines.h"
#include "lifted/render/textures/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

using enum gs::BlendColour;

constexpr i32 kBannerSheet = 3;

// One banner sprite: its corners, then its texture corners, as the sprite drawer takes them.
struct BannerSprite : Record {
  SIZE(0x30);
  FIELD(0x00, corners, FlatVertexPair);
  FIELD(0x20, st, TexCoordPair);
};

void OrdinaryBlend() {
  SetAlphaBlend(kSource, kDestination, gs::BlendFactor::kSourceAlpha, kDestination, 0, 1);
}

void CountFrame(Ptr<HudElementRecord> element) {
  if (GameModeFlags->world_steps != 0) element->frames = element->frames + 1;
}

i32 ClampAlpha(i32 alpha) { return alpha < 0 ? 0 : alpha > kFullStrength ? kFullStrength : alpha; }

void SetCorners(Ptr<BannerSprite> sprite, i32 x0, i32 y0, i32 x1, i32 y1) {
  sprite->corners->first->x = x0;
  sprite->corners->first->y = y0;
  sprite->corners->second->x = x1;
  sprite->corners->second->y = y1;
}

void SetTexCoords(Ptr<BannerSprite> sprite, F32 s0, F32 t0, F32 s1, F32 t1) {
  sprite->st->s0 = s0;
  sprite->st->t0 = t0;
  sprite->st->s1 = s1;
  sprite->st->t1 = t1;
}

void DrawBannerSprite(Ptr<FlatColourWords> colour, Ptr<BannerSprite> sprite, u64 sheet) {
  HudDrawSpriteDepthFFFD(colour, sprite->corners, sheet, sprite->st);
}

Ptr<FlatColourWords> ColourOf(Ptr<HudElementRecord> element) {
  return Ptr<i32>(element->values).As<FlatColourWords>();
}

// The run ends on the call that counts its last frame; the caller's result is 0 from then on.
// The order of the two stores differs between the banners and is kept.
i32 EndRunClearingCountFirst(Ptr<HudElementRecord> element, i32 last) {
  if (element->frames < last) return 1;
  element->frames = 0;
  element->enabled = 0;
  return 0;
}

i32 EndRunClearingEnableFirst(Ptr<HudElementRecord> element, i32 last) {
  if (element->frames < last) return 1;
  element->enabled = 0;
  element->frames = 0;
  return 0;
}

// ---- The start banner: five letters that pop in one after another, hold and fade together.

constexpr i32 kStartLetters = 5, kStartLetterWidth = 50, kStartLetterHeight = 36;
constexpr i32 kStartAppearFrames = 20, kStartEndFrame = 51;

void PlaceStartLetter(Ptr<BannerSprite> sprite, Ptr<HudElementRecord> element, i32 letter, F32 t0,
                      F32 t1) {
  const F32 column = ToFloat(letter) * 26.0f;
  SetTexCoords(sprite, (column + 60.0f) / 255.0f, t0, (column + 86.0f) / 255.0f, t1);
  const i32 x0 = (element->x + kStartLetterWidth * letter) * 16 + 0x6C00;
  const i32 y0 = element->y * 8 + 0x7900;
  SetCorners(sprite, x0, y0, x0 + 0x320, y0 + 0x120);
}

// ---- The post-start banner: one sprite that pops in, holds, then grows as it fades.

constexpr i32 kPostStartWidth = 144, kPostStartHeight = 44;
constexpr i32 kPostStartPopFrames = 15, kPostStartEndFrame = 76;

// ---- Victory and defeat: one sprite each, fading in and out as its size changes.

struct OutcomeBanner {
  i32 width;           // in GS units
  i32 scale_width;     // half the sprite's pixels, as the scaler takes them
  i32 single_y;        // the first line's GS offset on a single screen
  bool grows_in;       // the size falls from four times toward nominal as it appears
  bool first_on_left;  // in a split battle, the left half when a side was decided
};
constexpr OutcomeBanner kVictory{0x740, 58, 0x7900, true, true};
constexpr OutcomeBanner kDefeat{0xCC0, 102, 0x79A0, false, false};
constexpr i32 kOutcomeFadeInFrames = 40, kOutcomeEndFrame = 120;
constexpr i32 kOutcomeHeight = 0x140, kOutcomeScaleHeight = 20;
constexpr i32 kLeftHalfBase = 0x6200, kRightHalfBase = 0x7600;

F32 ShrinkingScale(i32 alpha) { return 4.0f - ToFloat(alpha + alpha) / 84.0f; }
F32 AlphaScale(i32 alpha) { return ToFloat(alpha) * 0.0078125f; }

i32 DrawOutcomeBanner(Ptr<HudElementRecord> element, const OutcomeBanner& banner, F32 s1, F32 t0,
                      F32 t1) {
  if (element->enabled == 0) return 0;
  Local<BannerSprite> sprite;
  OrdinaryBlend();
  const u64 sheet = HudTextureWords[kBannerSheet];
  CountFrame(element);
  SetTexCoords(sprite, 0.0f, t0, s1, t1);
  const bool split = GameModeFlags->mode == GameMode::kSplitVersus;
  i32 base = 0x6C00, y_base = banner.single_y;
  if (split) {
    const bool decided = GameModeFlags->result_side != 0;
    base = decided == banner.first_on_left ? kLeftHalfBase : kRightHalfBase;
    y_base = 0x7900;
  }
  const i32 x = element->x;
  const i32 y = element->y;
  SetCorners(sprite, base + 16 * x, y_base + 8 * y, base + banner.width + 16 * x,
             y_base + kOutcomeHeight + 8 * y);
  const i32 frames = element->frames;
  const bool appearing = frames < kOutcomeFadeInFrames;
  const i32 alpha =
      ClampAlpha(appearing ? Trunc(ToFloat(frames) / 40.0f * 128.0f)
                           : Trunc(ToFloat(kOutcomeEndFrame - frames) / 20.0f * 128.0f));
  element->alpha = alpha;
  const F32 scale = appearing == banner.grows_in ? ShrinkingScale(alpha) : AlphaScale(alpha);
  ScaleSpriteAboutCenter(sprite->corners, banner.scale_width, kOutcomeScaleHeight, scale);
  DrawBannerSprite(ColourOf(element), sprite, sheet);
  if (element->frames < kOutcomeEndFrame) return 1;
  element->frames = 0;
  element->enabled = element->enabled == 0;  // clears the byte, which is not 0 here
  return element->enabled;
}

// ---- Tie: four glyphs fading in 8 frames apart, then out together.

constexpr i32 kTieGlyphs = 4, kTieGlyphSpacing = 50;
constexpr i32 kTieHoldFrom = 40, kTieFadeAfter = 90, kTieEndFrame = 120;

// ---- Time up: seven glyphs fading in 5 frames apart from one band, then held from another.

constexpr i32 kTimeUpGlyphs = 7, kTimeUpHoldFrom = 40, kTimeUpEndFrame = 120;

void PlaceTimeUpGlyph(Ptr<BannerSprite> sprite, Ptr<HudElementRecord> element,
                      Ptr<TimeUpGlyphs> table, i32 glyph, F32 t0) {
  SetTexCoords(sprite, (table->columns[glyph] + 104.0f) / 255.0f, t0,
               (table->columns[glyph + 1] + 104.0f) / 255.0f, 1.0f);
  const i32 x = element->x;
  const i32 left = Trunc(table->edges[glyph]);
  const i32 width = Trunc(table->edges[glyph + 1] - table->edges[glyph]);
  const i32 y = element->y;
  SetCorners(sprite, 0x6C00 + 16 * (x + left), 0x7900 + 8 * y, 0x6C00 + 16 * (x + left + width),
             0x79E0 + 8 * y);
}

}  // namespace

i32 HudStartBanner::Body(Ptr<HudElementRecord> element) {
  if (element->enabled == 0) return 0;
  Local<BannerSprite> sprite;
  GameModeFlags->input_locked = 1;  // play waits for the banner
  OrdinaryBlend();
  const u64 sheet = HudTextureWords[kBannerSheet];
  CountFrame(element);
  const i32 frames = element->frames;
  if (frames < kStartAppearFrames) {
    for (i32 letter = 0; letter < kStartLetters; ++letter) {
      LoopHead();
      PlaceStartLetter(sprite, element, letter, StartLetterAppearT[0], StartLetterAppearT[1]);
      const i32 alpha = ClampAlpha(Trunc(ToFloat(frames - 3 * letter) * 0.125f * 128.0f));
      element->alpha = alpha;
      ScaleSpriteAboutCenter(sprite->corners, kStartLetterWidth, kStartLetterHeight,
                             AlphaScale(alpha));
      DrawBannerSprite(ColourOf(element), sprite, sheet);
    }
  } else {
    for (i32 letter = 0; letter < kStartLetters; ++letter) {
      LoopHead();
      PlaceStartLetter(sprite, element, letter, StartLetterHoldT[0], StartLetterHoldT[1]);
      element->alpha = ClampAlpha(Trunc(ToFloat(50 - frames) / 10.0f * 128.0f));
      DrawBannerSprite(ColourOf(element), sprite, sheet);
    }
  }
  if (element->frames >= kStartEndFrame) {
    HudElementTable[kPostStartBannerElement]->enabled = 1;
    element->frames = 0;
    element->enabled = 0;
  }
  return 1;
}

i32 HudPostStartBanner::Body(Ptr<HudElementRecord> element) {
  if (element->enabled == 0) return 0;
  Local<BannerSprite> sprite;
  GameModeFlags->input_locked = 0;
  OrdinaryBlend();
  const u64 sheet = HudTextureWords[kBannerSheet];
  CountFrame(element);
  const i32 x = element->x;
  const i32 frames = element->frames;
  const i32 y = element->y;
  SetTexCoords(sprite, PostStartBannerS0, PostStartBannerT[0], 1.0f, PostStartBannerT[1]);
  SetCorners(sprite, x * 16 + 0x6C00, y * 8 + 0x7900, x * 16 + 0x7500, y * 8 + 0x7A60);
  i32 alpha;
  F32 scale;
  if (frames < kPostStartPopFrames) {
    alpha = ClampAlpha(Trunc(ToFloat(frames) / 15.0f * 128.0f));
    scale = AlphaScale(alpha);
  } else {
    alpha = ClampAlpha(Trunc(ToFloat(75 - frames) / 20.0f * 128.0f));
    scale = ToFloat(kFullStrength - alpha) * 0.015625f + 1.0f;
  }
  element->alpha = alpha;
  ScaleSpriteAboutCenter(sprite->corners, kPostStartWidth, kPostStartHeight, scale);
  DrawBannerSprite(ColourOf(element), sprite, sheet);
  return EndRunClearingCountFirst(element, kPostStartEndFrame);
}

// The post-start banner's run without its picture, for the frames that show the replay HUD.
i32 HudPostStartBannerTick::Body() {
  const Ptr<HudElementRecord> element = HudElementTable[kPostStartBannerElement];
  if (element->enabled == 0) return 0;
  const i8 steps = GameModeFlags->world_steps;
  GameModeFlags->input_locked = 0;
  if (steps != 0) element->frames = element->frames + 1;
  if (element->frames >= kPostStartEndFrame) {
    element->frames = 0;
    element->enabled = 0;
  }
  return element->enabled;
}

i32 HudVictoryBanner::Body(Ptr<HudElementRecord> element) {
  return DrawOutcomeBanner(element, kVictory, VictoryBannerTexCoords[1], VictoryBannerTexCoords[0],
                           VictoryBannerTexCoords[2]);
}

i32 HudDefeatBanner::Body(Ptr<HudElementRecord> element) {
  return DrawOutcomeBanner(element, kDefeat, DefeatBannerTexCoords[1], DefeatBannerTexCoords[0],
                           1.0f);
}

i32 HudTieBanner::Body(Ptr<HudElementRecord> element) {
  Local<FlatColourWords> colour;
  Local<BannerSprite> sprite;
  Local<TieGlyph[kTieGlyphs]> glyphs;
  MoveBlock(glyphs, TieBannerGlyphTable, SizeOf<TieGlyph>() * kTieGlyphs);
  if (element->enabled == 0) return 0;
  OrdinaryBlend();
  const u64 sheet = HudTextureWords[kBannerSheet];
  CountFrame(element);
  SecondVectorCopy(colour, ColourOf(element));
  for (i32 glyph = 0; glyph < kTieGlyphs; ++glyph) {
    LoopHead();
    const F32 u = glyphs[glyph]->u;
    const F32 v = glyphs[glyph]->v;
    SetTexCoords(sprite, u / 255.0f, v / 255.0f, (u + 24.0f) / 255.0f, (v + 19.0f) / 255.0f);
    const i32 frames = element->frames;
    const i32 x = element->x + kTieGlyphSpacing * glyph;
    const i32 y = element->y;
    SetCorners(sprite, 0x6C00 + 16 * x, 0x7900 + 8 * y, 0x6F00 + 16 * x, 0x7A20 + 8 * y);
    if (frames < kTieHoldFrom) {
      colour->a = ClampAlpha(Trunc(128.0f * (ToFloat(frames - 8 * glyph) / 20.0f)));
    } else if (frames > kTieFadeAfter) {
      colour->a = ClampAlpha(Trunc(128.0f * (ToFloat(kTieEndFrame - frames) / 20.0f)));
    } else {
      colour->a = kFullStrength;
    }
    DrawBannerSprite(colour, sprite, sheet);
  }
  return EndRunClearingEnableFirst(element, kTieEndFrame);
}

i32 HudTimeUpBanner::Body(Ptr<HudElementRecord> element) {
  Local<BannerSprite> sprite;
  Local<TimeUpGlyphs> table;
  MoveRecord<TimeUpGlyphs>(table, &TimeUpGlyphTable);
  if (element->enabled == 0) return 0;
  OrdinaryBlend();
  const u64 sheet = HudTextureWords[kBannerSheet];
  CountFrame(element);
  if (element->frames < kTimeUpHoldFrom) {
    for (i32 glyph = 0; glyph < kTimeUpGlyphs; ++glyph) {
      LoopHead();
      const i32 frames = element->frames;
      PlaceTimeUpGlyph(sprite, element, table, glyph, TimeUpBannerT0[0]);
      element->alpha = ClampAlpha(Trunc(128.0f * (0.125f * ToFloat(frames - 5 * glyph))));
      DrawBannerSprite(ColourOf(element), sprite, sheet);
    }
  } else {
    const i32 frames = element->frames;
    element->alpha = ClampAlpha(Trunc(ToFloat(kTimeUpEndFrame - frames) / 60.0f * 128.0f));
    for (i32 glyph = 0; glyph < kTimeUpGlyphs; ++glyph) {
      LoopHead();
      PlaceTimeUpGlyph(sprite, element, table, glyph, TimeUpBannerT0[1]);
      DrawBannerSprite(ColourOf(element), sprite, sheet);
    }
  }
  return EndRunClearingCountFirst(element, kTimeUpEndFrame);
}

}  // namespace lifted
