// The versus screen's two warning lamps, the area limit and the lock-on: each is drawn dim while
// its warning is off and pulsing while it is on, dark in grey first, then glowing in its colour.
// The area lamp also beeps, faster the nearer the machine comes to the outer box.
#include "lifted/hud/markers/records.h"
#include "lifted/hud/markers/routines.h"
#include "lifted/hud/versus/routines.h"
#include "lifted/hud/widgets/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/records/mission.h"
#include "lifted/records/object.h"
#include "lifted/records/tables.h"
#include "lifted/render/textures/routines.h"
#include "lifted/system/sound/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {
namespace {

constexpr i32 kGrey = 128;
constexpr i32 kDim = 80;
constexpr u16 kLockedOn = 0x0040;  // of the player's status, raised by an opponent's lock-on
constexpr i32 kBeepSound = 21;
constexpr i32 kBeepRequest = 0x003C0050;  // parameter 80, priority 60
// The beep's interval in frames: 64 at the inner box's edge down to 6 near the outer box.
constexpr i32 kSlowestBeep = 64, kFastestBeep = 6, kBeepBase = 68;

struct Lamp {
  i32 x, y, w, h;
  F32 u, v;
};
constexpr Lamp kAreaLamp{368, 296, 108, 10, 124.0f, 178.0f};
constexpr Lamp kLockLamp{368, 308, 108, 10, 124.0f, 188.0f};

// Both lamps are these steps with their own piece: the colour from the warning, then the two
// passes over one glyph.
void DrawLamp(Ptr<HudElementRecord> element, bool on, const Lamp& lamp) {
  Local<FlatColourWords> grey;
  const Ptr<FlatColourWords> colour = Ptr<i32>(element->values).As<FlatColourWords>();
  if (on) {
    // A pulse of 32 frames.
    const i32 phase = Trunc(UnsignedToFloat(BattleFrameCounter) * 128.0f);
    const F32 s = SineTable[phase % 4096] + 1.0f;
    const i32 alpha = Trunc(s * 24.0f + 79.0f);
    colour->r = Trunc(s * 88.0f + 79.0f);
    colour->a = alpha;
    grey->a = alpha;
  } else {
    grey->a = kDim;
    colour->r = kDim;
    colour->a = kDim;
  }
  grey->r = kGrey, grey->g = kGrey, grey->b = kGrey;
  HudPacketBegin();
  HudSetAlpha(2, 0, 0, 1, 0);
  HudSetTexture(HudTextureWords[2]);
  HudDrawGlyph(lamp.x, lamp.y, lamp.w, lamp.h, 0, grey, lamp.u, lamp.v);
  HudSetAlpha(0, 2, 0, 1, 0);
  HudDrawGlyph(lamp.x, lamp.y, lamp.w, lamp.h, 0, colour, lamp.u, lamp.v);
  HudPacketFlush();
}

}  // namespace

void HudVsWarn::Body(Ptr<HudElementRecord> element) {
  if (element->enabled == 0) return;
  const bool on = element->flag != 0;
  if (on) {
    Local<Vec4> inner_max, inner_min, outer_max, outer_min, position;
    const Ptr<MissionHeader> mission = CurrentMission;
    VectorCopy(inner_max, &mission->area_boxes[0]->upper);
    VectorCopy(inner_min, &mission->area_boxes[0]->lower);
    VectorCopy(outer_max, &mission->area_boxes[1]->upper);
    VectorCopy(outer_min, &mission->area_boxes[1]->lower);
    VectorCopy(position, &MachineObjects[CurrentPlayer]->position);

    // The side the machine is nearest beyond, and the width of the band between the boxes there;
    // the first of equal sides holds.
    F32 best = AreaWarnDistanceStart;
    F32 band = 0.0f;
    bool found = false;
    for (i32 k = 0; k < 3; ++k) {
      LoopHead();
      if (position->lanes[k] > inner_max->lanes[k]) {
        const F32 d = position->lanes[k] - inner_max->lanes[k];
        if (best > d) best = d, band = outer_max->lanes[k] - inner_max->lanes[k], found = true;
      }
    }
    for (i32 k = 0; k < 3; ++k) {
      LoopHead();
      if (inner_min->lanes[k] > position->lanes[k]) {
        const F32 d = inner_min->lanes[k] - position->lanes[k];
        if (best > d) best = d, band = inner_min->lanes[k] - outer_min->lanes[k], found = true;
      }
    }
    // Within the inner box on every side no band is found: the machine is at most at the inner
    // box's edge, and the beep takes its slowest interval.
    const i32 level = found ? Trunc((best * (best * 64.0f)) / (band * band)) : 0;
    i32 interval = static_cast<i32>(static_cast<u32>(kBeepBase) - static_cast<u32>(level));
    if (interval > kSlowestBeep) interval = kSlowestBeep;
    if (interval < kFastestBeep) interval = kFastestBeep;

    const u32 frame = BattleFrameCounter;
    const i32 player = CurrentPlayer;
    if (frame - static_cast<u32>(AreaWarnBeepFrames[player]) >= static_cast<u32>(interval)) {
      AreaWarnBeepFrames[player] = static_cast<i32>(frame);
      if (PlayerRecords[player]->out_of_area == 0) PlaySoundEffect(kBeepSound, kBeepRequest);
    }
  }
  DrawLamp(element, on, kAreaLamp);
}

void HudVsWarn2::Body(Ptr<HudElementRecord> element) {
  if (element->enabled == 0) return;
  DrawLamp(element, (PlayerRecords[CurrentPlayer]->status & kLockedOn) != 0, kLockLamp);
  // The warning is consumed: the lock-on raises it again in the next frame while it holds.
  PlayerRecords[CurrentPlayer]->status =
      static_cast<u16>(PlayerRecords[CurrentPlayer]->status & ~kLockedOn);
}

}  // namespace lifted
