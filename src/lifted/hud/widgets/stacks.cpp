// "BOOST IND" and "SUB WEAPON": a stack of rows, one for each running indicator or alert timer,
// each drawn as a glow pair: a grey that darkens the picture, then the colour added over it.
#include "lifted/hud/widgets/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/records/tables.h"
#include "lifted/render/registers/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

using enum gs::BlendColour;

constexpr i32 kFadeFrames = 7;  // an indicator row fades over its timer's last frames
constexpr i32 kGrey = 128;
constexpr Rgb kAlertZeroColour{50, 180, 90};

void DarkeningBlend() {
  SetAlphaBlend(kZero, kSource, gs::BlendFactor::kSourceAlpha, kDestination, 0, 1);
}
void AddingBlend() {
  SetAlphaBlend(kSource, kZero, gs::BlendFactor::kSourceAlpha, kDestination, 0, 1);
}

void SetGrey(Ptr<FlatColourWords> grey, i32 alpha) {
  grey->a = alpha;
  grey->r = kGrey;
  grey->g = kGrey;
  grey->b = kGrey;
}

void PlaceOrigin(Ptr<HudOrigin> origin, Ptr<HudElementRecord> element) {
  const i32 x = element->x;
  const i32 y = element->y;
  origin->x = 16 * x + 0x6C00;
  origin->y = 8 * y + 0x7900;
}

}  // namespace

void HudBoostIndicator::Body(Ptr<HudElementRecord> element) {
  if (element->enabled == 0) return;
  Local<FlatColourWords> grey;
  Local<HudOrigin> origin;
  const Ptr<FlatColourWords> colour = Ptr<i32>(element->values).As<FlatColourWords>();
  for (i32 row = 0; row < kIndicators; ++row) {
    LoopHead();
    const i32 timer = IndicatorTimers[CurrentPlayer]->slots[row];
    if (timer == 0) continue;
    const i32 alpha = timer > kFadeFrames ? kFullStrength : 16 * timer;
    grey->a = alpha;
    colour->a = alpha;  // the element keeps the last row's alpha
    grey->r = kGrey;
    grey->g = kGrey;
    grey->b = kGrey;
    DarkeningBlend();
    PlaceOrigin(origin, element);
    HudDrawBoostRow(grey, origin, row);
    AddingBlend();
    HudDrawBoostRow(colour, origin, row);
  }
}

void HudSubWeapon::Body(Ptr<HudElementRecord> element) {
  if (element->enabled == 0) return;
  Local<FlatColourWords> grey;
  Local<FlatColourWords> colour;
  Local<HudOrigin> origin;
  for (i32 row = 0; row < kAlerts; ++row) {
    LoopHead();
    const i32 timer = AlertTimers[CurrentPlayer]->slots[row];
    if (timer == 0) continue;
    F32 alpha;
    if (row == 0) {
      // One arch of the sine over the timer's run, in green.
      const i32 left = AlertTimers[CurrentPlayer]->slots[0];
      colour->r = kAlertZeroColour.r;
      colour->g = kAlertZeroColour.g;
      colour->b = kAlertZeroColour.b;
      alpha = 128.0f * SineTable[(2040 - 17 * left) % 4096];
    } else {
      // The other alerts pulse with the frame count, once in 64 frames.
      SecondVectorCopy(colour, Ptr<i32>(element->values));
      const u32 frame = BattleFrameCounter;
      alpha = 64.0f * (SineTable[static_cast<i32>(64 * (frame & 63))] + 1.0f);
    }
    const i32 whole = Trunc(alpha);
    colour->a = whole;
    SetGrey(grey, whole);
    DarkeningBlend();
    PlaceOrigin(origin, element);
    HudDrawSubWeaponRow(grey, origin, row);
    AddingBlend();
    HudDrawSubWeaponRow(colour, origin, row);
  }
}

}  // namespace lifted
