// The radar's contents over the radar widget: a blip for each entry of the current player's list
// and the outlines of the mission's two area boxes, the radar range mapping to 44 pixels.
#include "lifted/hud/markers/records.h"
#include "lifted/hud/markers/routines.h"
#include "lifted/hud/radar/routines.h"
#include "lifted/hud/widgets/routines.h"
#include "lifted/records/machine.h"
#include "lifted/records/mission.h"
#include "lifted/render/objects/routines.h"
#include "lifted/render/registers/routines.h"
#include "lifted/render/textures/routines.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {
namespace {

constexpr F32 kRadarPixels = 44.0f;
// A blip's sprite: 8 x 8 pixels, one pixel right of and one line below its point.
constexpr i32 kBlipHalf = 4;
constexpr i32 kBlipX0 = 0x6C10, kBlipY0 = 0x7908, kBlipX1 = 0x6C90, kBlipY1 = 0x7948;
// A bound line's ends: 2 columns to the right and a line up.
constexpr i32 kLineX = 0x6C20, kLineY = 0x78F8;

constexpr Rgb kAreaBoxA{255, 255, 128}, kAreaBoxB{255, 128, 128};
constexpr i32 kAreaBoxAlpha = 96;

F32 RadarRange() { return HudRadarSlots[CurrentPlayer]->value; }

}  // namespace

void HudRadarBlips::Body() {
  Local<FlatColourWords> colour;
  DrawRadarBlipList(RadarRange());
  {
    const Ptr<MissionHeader> mission = CurrentMission;
    colour->Set(kAreaBoxA, kAreaBoxAlpha);
    DrawRadarAreaBox(colour, mission->area_boxes[0]->upper, mission->area_boxes[0]->lower,
                     RadarRange());
  }
  {
    const Ptr<MissionHeader> mission = CurrentMission;
    colour->Set(kAreaBoxB, kAreaBoxAlpha);
    DrawRadarAreaBox(colour, mission->bounds_max, mission->bounds_min, RadarRange());
  }
}

void DrawRadarBlipList::Body(F32 range) {
  Local<IntVec4> point;
  Local<FlatColourWords> colour;
  // The entries are those of the player on entry; the count is read afresh after every blip.
  const i32 player = CurrentPlayer;
  {
    using enum gs::BlendColour;
    SetAlphaBlend(kSource, kDestination, gs::BlendFactor::kSourceAlpha, kDestination, 0, 1);
  }
  if (RadarBlipCounts[CurrentPlayer] <= 0) return;
  for (i32 i = 0;; ++i) {
    LoopHead();
    const Ptr<RadarBlipEntry> entry = RadarBlipLists[player]->entries[i];
    const F32 ax = entry->offset->x * -kRadarPixels;
    const F32 qx = ax / range;
    const F32 az = entry->offset->z * kRadarPixels;
    const F32 qz = az / range;
    point->Set(Trunc(qx) - kBlipHalf, Trunc(qz) - kBlipHalf, 0, 0);
    BlendRadarBlipColor(colour, entry->offset->y);
    DrawRadarBlipSprite(colour, point, static_cast<u64>(static_cast<i64>(entry->kind)));
    if (i + 1 >= RadarBlipCounts[CurrentPlayer]) break;
  }
}

void BlendRadarBlipColor::Body(Ptr<FlatColourWords> colour, F32 height) {
  Local<Vec4> level, chosen;
  Ptr<Vec4> target = &RadarBlipColorDown;
  F32 v = -height;
  if (height > 0.0f) {
    target = &RadarBlipColorUp;
    v = height;
  }
  const F32 limit = HudRadarSlots[CurrentPlayer]->height_scale;
  if (v > limit) v = limit;
  const F32 t = v / limit;
  // The alpha is the chosen colour's, whatever t is: the scaling leaves w alone and the sum
  // takes the second vector's.
  VectorScale(level, &RadarBlipColorLevel, 1.0f - t);
  VectorScale(chosen, target, t);
  VectorAdd(level, chosen, level);
  colour->r = Trunc(level->x);
  colour->g = Trunc(level->y);
  colour->b = Trunc(level->z);
  colour->a = Trunc(level->w);
}

void DrawRadarBlipSprite::Body(Ptr<FlatColourWords> colour, Ptr<IntVec4> offset, u64 kind) {
  Local<FlatVertexPair> vertices;
  Local<TexCoordPair> st;
  const u64 texture = HudTextureWords[0];
  if (kind != 0) {
    st->s0 = RadarBlipIconB->s0;
    st->t0 = RadarBlipIconB->t0;
    st->s1 = RadarBlipIconB->s1;
    st->t1 = RadarBlipIconB->t1;
  } else {
    // The first word serves as t0 and as s1.
    st->s0 = RadarBlipIconA[1];
    st->t0 = RadarBlipIconA[0];
    st->s1 = RadarBlipIconA[0];
    st->t1 = RadarBlipIconA[2];
  }
  const i32 sy = offset->y;
  const i32 sx = offset->x;
  vertices->first->x = 16 * (HudRadarX + sx) + kBlipX0;
  vertices->first->y = 8 * (HudRadarY + sy) + kBlipY0;
  vertices->second->x = 16 * (HudRadarX + sx) + kBlipX1;
  vertices->second->y = 8 * (HudRadarY + sy) + kBlipY1;
  HudDrawSpriteDepthFFFD(colour, vertices, texture, st);
}

// ---- The area bounds

void DrawRadarAreaBox::Body(Ptr<FlatColourWords> colour, Ptr<Vec4> a, Ptr<Vec4> b, F32 range) {
  Local<Vec4> p, q;
  // Along x at a's z, then at b's z.
  VectorCopy(p, a);
  VectorCopy(q, a);
  q->x = b->x;
  if (ClipRadarEdgeX(p, q, range) == 0) DrawRadarBoundLine(colour, p, q, range);
  VectorCopy(p, b);
  VectorCopy(q, b);
  p->x = a->x;
  if (ClipRadarEdgeX(p, q, range) == 0) DrawRadarBoundLine(colour, p, q, range);
  // Along z at a's x, then at b's x.
  VectorCopy(p, a);
  VectorCopy(q, a);
  q->z = b->z;
  if (ClipRadarEdgeZ(p, q, range) == 0) DrawRadarBoundLine(colour, p, q, range);
  VectorCopy(p, b);
  VectorCopy(q, b);
  p->z = a->z;
  if (ClipRadarEdgeZ(p, q, range) == 0) DrawRadarBoundLine(colour, p, q, range);
}

namespace {

// Half the chord of the radar's circle at `across` from its centre; 0 where the line misses it.
F32 HalfChord(F32 range, F32 centre, F32 across) {
  const F32 rr = range * range;
  const F32 d = centre - across;
  const F32 dd = d * d;
  if (rr - dd > 0.0f) return Sqrt(rr - dd);
  return 0.0f;
}

void SwapEnds(Ptr<Vec4> p, Ptr<Vec4> q) {
  Local<Vec4> swap;
  VectorCopy(swap, p);
  VectorCopy(p, q);
  VectorCopy(q, swap);
}

}  // namespace

i32 ClipRadarEdgeX::Body(Ptr<Vec4> p, Ptr<Vec4> q, F32 range) {
  const Ptr<MachineRecord> machine = PlayerRecords[CurrentPlayer];
  const F32 pz = machine->position->z;
  const F32 z = p->z;
  if (pz - range > z || z > pz + range) return 1;
  if (p->x > q->x) SwapEnds(p, q);
  const F32 h = HalfChord(range, pz, p->z);
  const F32 lo = machine->position->x - h;
  if (lo >= p->x) p->x = lo;
  const F32 hi = machine->position->x + h;
  if (q->x >= hi) q->x = hi;
  return 0;
}

i32 ClipRadarEdgeZ::Body(Ptr<Vec4> p, Ptr<Vec4> q, F32 range) {
  const Ptr<MachineRecord> machine = PlayerRecords[CurrentPlayer];
  const F32 px = machine->position->x;
  const F32 x = p->x;
  if (px - range > x || x > px + range) return 1;
  const F32 h = HalfChord(range, px, x);
  if (p->z > q->z) SwapEnds(p, q);
  const F32 lo = machine->position->z - h;
  if (lo >= p->z) p->z = lo;
  const F32 hi = machine->position->z + h;
  if (q->z >= hi) q->z = hi;
  return 0;
}

void DrawRadarBoundLine::Body(Ptr<FlatColourWords> colour, Ptr<Vec4> p, Ptr<Vec4> q, F32 range) {
  Local<Matrix4> rotation;
  Local<FlatVertexPair> line;
  const F32 offset = RadarAngleOffset;
  const F32 period = RadarAnglePeriod;
  const F32 a = offset + -PlayerRecords[CurrentPlayer]->rotation->y;
  const F32 turns = a / period;
  const F32 whole = period * ToFloat(Trunc(turns));
  const F32 theta = (a - whole) - offset;
  Vu0MatrixRotateY(rotation, &IdentityMatrix, theta);
  VectorSubtract(p, p, PlayerRecords[CurrentPlayer]->position);
  VectorSubtract(q, q, PlayerRecords[CurrentPlayer]->position);
  MatrixApply(p, rotation, p);
  MatrixApply(q, rotation, q);

  const F32 zp = p->z / range;
  const F32 zq = q->z / range;
  const F32 xp = -p->x / range;
  const F32 xq = -q->x / range;
  const F32 bias = RadarLineBias;
  const i32 ipx = Trunc(xp * kRadarPixels - bias);
  const i32 ipy = Trunc(bias + zp * kRadarPixels);
  const i32 iqx = Trunc(xq * kRadarPixels - bias);
  const i32 iqy = Trunc(bias + zq * kRadarPixels);
  line->first->z = 0;
  line->first->w = 0;
  line->second->z = 0;
  line->second->w = 0;
  line->first->x = 16 * (HudRadarX + ipx) + kLineX;
  line->first->y = 8 * (HudRadarY + ipy) + kLineY;
  line->second->x = 16 * (HudRadarX + iqx) + kLineX;
  line->second->y = 8 * (HudRadarY + iqy) + kLineY;
  HudDrawFlatLine(colour, line);
}

}  // namespace lifted
