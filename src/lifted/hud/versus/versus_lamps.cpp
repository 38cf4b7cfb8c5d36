// The versus screen's indicator lamps and sub-weapon notices: each item whose timer runs is drawn
// twice with one geometry, first in grey taken from the picture, then in its colour added to it.
#include "lifted/hud/markers/routines.h"
#include "lifted/hud/versus/routines.h"
#include "lifted/hud/widgets/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/records/tables.h"
#include "lifted/render/registers/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {
namespace {

constexpr i32 kGrey = 128;
// The first item's corner, from the element's place: column + 324, line + 73 for the lamps and
// column - 332, line - 223 for the notices.
constexpr i32 kLampX = 0x8040, kLampY = 0x7B48;
constexpr i32 kNoticeX = 0x5740, kNoticeY = 0x7208;
// A lamp is full while its timer is 8 or more and fades out over the last seven frames.
constexpr i32 kLampFadeFrames = 8;
// The first notice fades in and out over its run; the others blink every 64 frames.
constexpr Rgb kFirstNotice{50, 180, 90};

using RowDrawer = Fn<void(Ptr<FlatColourWords>, Ptr<HudOrigin>, i32)>;

// The dark pass, then the glow.
void DrawItem(RowDrawer draw, Ptr<FlatColourWords> grey, Ptr<FlatColourWords> glow,
              Ptr<HudOrigin> origin, i32 item) {
  SetSubtractiveBlend(1);
  draw(grey, origin, item);
  SetAdditiveBlend(1);
  draw(glow, origin, item);
}

void SetGrey(Ptr<FlatColourWords> grey) { grey->r = kGrey, grey->g = kGrey, grey->b = kGrey; }

}  // namespace

void HudVsIndicatorLeft::Body(Ptr<HudElementRecord> element) {
  if (element->enabled == 0) return;
  Local<FlatColourWords> grey;
  Local<HudOrigin> origin;
  const Ptr<FlatColourWords> colour = Ptr<i32>(element->values).As<FlatColourWords>();
  for (i32 i = 0; i < kIndicators; ++i) {
    LoopHead();
    const i32 timer = IndicatorTimers[CurrentPlayer]->slots[i];
    if (timer == 0) continue;
    const i32 alpha = timer >= kLampFadeFrames ? kFullStrength : 16 * timer;
    grey->a = alpha;
    colour->a = alpha;
    SetGrey(grey);
    origin->x = 16 * element->x + kLampX;
    origin->y = 8 * element->y + kLampY;
    DrawItem(HudDrawVsIndicatorRow, grey, colour, origin, i);
  }
}

void HudVsSubWeapon::Body(Ptr<HudElementRecord> element) {
  if (element->enabled == 0) return;
  Local<FlatColourWords> grey, glow;
  Local<HudOrigin> origin;
  for (i32 i = 0; i < kAlerts; ++i) {
    LoopHead();
    const i32 timer = AlertTimers[CurrentPlayer]->slots[i];
    if (timer == 0) continue;
    i32 alpha;
    if (i == 0) {
      glow->r = kFirstNotice.r;
      glow->g = kFirstNotice.g;
      glow->b = kFirstNotice.b;
      // Half a turn of the sine over the timer's 120 frames.
      const i32 k = 2040 - 17 * timer;
      alpha = Trunc(128.0f * SineTable[k % 4096]);
    } else {
      SecondVectorCopy(glow, Ptr<i32>(element->values).As<FlatColourWords>());
      const u32 frame = BattleFrameCounter;
      alpha = Trunc(64.0f * (SineTable[64 * (frame & 63)] + 1.0f));
    }
    glow->a = alpha;
    grey->a = alpha;
    SetGrey(grey);
    origin->x = 16 * element->x + kNoticeX;
    origin->y = 8 * element->y + kNoticeY;
    DrawItem(HudDrawVsSubWeaponRow, grey, glow, origin, i);
  }
}

}  // namespace lifted
