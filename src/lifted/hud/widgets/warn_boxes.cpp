// "AREA WARN" and "WARN BOX": two warning boxes that pulse while their warning holds. The area
// warning also beeps, faster the nearer the machine is to the outer bound of the area.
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

constexpr i32 kDim = 80, kGrey = 128;
constexpr i32 kBeepSound = 21;
constexpr i32 kBeepRequest = 0x003C0050;  // parameter 80, priority 60
constexpr i32 kSlowestBeep = 64, kFastestBeep = 6;
constexpr u16 kLockWarning = 0x0040;  // of the player's status, a request for one frame

struct Box {
  i32 x, y, w, h;
  F32 u, v;
};
constexpr Box kAreaBox{458, 58, 50, 22, 168.0f, 176.0f};
constexpr Box kWarnBox{458, 86, 50, 16, 168.0f, 200.0f};

// A pulse of 32 frames in the element's red and alpha, and the grey's alpha.
void Pulse(Ptr<FlatColourWords> colour, Ptr<FlatColourWords> grey) {
  const i32 phase = Trunc(UnsignedToFloat(BattleFrameCounter) * 128.0f);
  const F32 s = SineTable[phase % 4096] + 1.0f;
  const i32 alpha = Trunc(s * 24.0f + 79.0f);
  const i32 red = Trunc(s * 88.0f + 79.0f);
  colour->r = red;
  colour->a = alpha;
  grey->a = alpha;
}

void Dim(Ptr<FlatColourWords> colour, Ptr<FlatColourWords> grey) {
  grey->a = kDim;
  colour->r = kDim;
  colour->a = kDim;
}

// A grey pass that darkens, then the colour added over it.
void DrawBox(const Box& box, Ptr<FlatColourWords> colour, Ptr<FlatColourWords> grey) {
  grey->b = kGrey;
  grey->r = kGrey;
  grey->g = kGrey;
  HudPacketBegin();
  HudSetAlpha(2, 0, 0, 1, 0);
  HudSetTexture(HudTextureWords[2]);
  HudDrawGlyph(box.x, box.y, box.w, box.h, 0, grey, box.u, box.v);
  HudSetAlpha(0, 2, 0, 1, 0);
  HudDrawGlyph(box.x, box.y, box.w, box.h, 0, colour, box.u, box.v);
  HudPacketFlush();
}

// How deep the machine stands between the inner and the outer box: 64 on the inner bound, 0 on
// the outer. An axis on which it is still inside counts as halfway.
i32 AreaLevel(Ptr<Vec4> inner1, Ptr<Vec4> inner2, Ptr<Vec4> outer1, Ptr<Vec4> outer2,
              Ptr<Vec4> position) {
  F32 hi[3], ho[3], d[3];
  for (i32 axis = 0; axis < 3; ++axis) {
    const auto lane = [axis](Ptr<Vec4> v) -> F32 { return v.As<F32>()[axis]; };
    const F32 inner_centre = (lane(inner1) + lane(inner2)) * 0.5f;
    hi[axis] = lane(inner1) - inner_centre;
    const F32 outer_centre = (lane(outer1) + lane(outer2)) * 0.5f;
    ho[axis] = lane(outer1) - outer_centre;
    d[axis] = Abs(lane(position) - inner_centre);
    if (hi[axis] > d[axis]) d[axis] = (hi[axis] + ho[axis]) * 0.5f;
  }
  const F32 inner_volume = hi[2] * (hi[0] * hi[1]);
  const F32 outer_volume = ho[2] * (ho[0] * ho[1]);
  const F32 volume = (d[0] * d[1]) * d[2];
  // Equal volumes divide to the largest float, and the level saturates.
  return Trunc(64.0f - ((volume - inner_volume) * 64.0f) / (outer_volume - inner_volume));
}

}  // namespace

void HudAreaWarn::Body(Ptr<HudElementRecord> element) {
  if (element->enabled == 0) return;
  Local<FlatColourWords> grey;
  Local<Vec4> inner1, inner2, outer1, outer2, position;
  const Ptr<FlatColourWords> colour = Ptr<i32>(element->values).As<FlatColourWords>();
  if (element->flag == 0) {
    Dim(colour, grey);
  } else {
    VectorCopy(inner1, &CurrentMission.Load()->area_boxes[0]->upper);
    VectorCopy(inner2, &CurrentMission.Load()->area_boxes[0]->lower);
    VectorCopy(outer1, &CurrentMission.Load()->area_boxes[1]->upper);
    VectorCopy(outer2, &CurrentMission.Load()->area_boxes[1]->lower);
    const i32 player = CurrentPlayer;
    VectorCopy(position, &MachineObjects[player]->position);
    const i32 level = AreaLevel(inner1, inner2, outer1, outer2, position);
    i32 period = static_cast<i32>(static_cast<u32>(level) + 4u);  // the sum wraps
    if (period < kFastestBeep) period = kFastestBeep;
    if (period > kSlowestBeep) period = kSlowestBeep;
    const u32 last = AreaWarnBeepFrames[player];
    const u32 frame = BattleFrameCounter;
    if (frame - last >= static_cast<u32>(period)) {
      AreaWarnBeepFrames[player] = static_cast<i32>(frame);
      PlaySoundEffect(kBeepSound, kBeepRequest);
    }
    Pulse(colour, grey);
  }
  DrawBox(kAreaBox, colour, grey);
}

void HudWarnBox::Body(Ptr<HudElementRecord> element) {
  if (element->enabled == 0) return;
  Local<FlatColourWords> grey;
  const Ptr<FlatColourWords> colour = Ptr<i32>(element->values).As<FlatColourWords>();
  if ((PlayerRecords[CurrentPlayer]->status & kLockWarning) != 0) {
    Pulse(colour, grey);
  } else {
    Dim(colour, grey);
  }
  DrawBox(kWarnBox, colour, grey);
  // The request is consumed whether or not it was made.
  PlayerRecords[CurrentPlayer]->status &= static_cast<u16>(~kLockWarning);
}

}  // namespace lifted
