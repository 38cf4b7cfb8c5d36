// "HEAT NUM": the share of the mission's targets still standing, as a percentage and as a gauge
// that the GS alpha test cuts: the fuller the share, the lower the reference and the more of the
// ramp shows.
#include "lifted/hud/widgets/routines.h"
#include "lifted/records/entity.h"
#include "lifted/records/machine.h"
#include "lifted/records/mission.h"
#include "lifted/records/object.h"
#include "lifted/records/profile.h"
#include "lifted/render/registers/routines.h"
#include "lifted/render/textures/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

constexpr u16 kNotTarget = 0x1;       // of the object's word +0x8E
constexpr u16 kTargetDown = 0x4;      // of the object's flags
constexpr u8 kNeverRemaining = 0x80;  // of the entry's life flags
constexpr i32 kTextX = 573, kTextY = 400;

struct Piece {
  i32 x, y, w, h, u, v, plain_u, plain_v;
};
constexpr Piece kLabels[] = {
    {452, 388, 36, 16, 164, 152, 128, 152},
    {488, 390, 36, 16, 204, 128, 140, 128},
    {524, 390, 36, 16, 204, 128, 140, 128},
    {560, 384, 64, 20, 192, 128, 128, 128},
};
constexpr Piece kUnderline{452, 406, 116, 8, 140, 68, 140, 68};
constexpr Piece kPercentSign{613, 405, 12, 8, 232, 238, 232, 238};

void Draw(const Piece& piece, bool styled, Ptr<FlatColourWords> colour) {
  HudDrawGlyph(piece.x, piece.y, piece.w, piece.h, 0, colour,
               ToFloat(styled ? piece.u : piece.plain_u),
               ToFloat(styled ? piece.v : piece.plain_v));
}

struct TargetCount {
  i32 total, remaining;
};

TargetCount CountTargets() {
  TargetCount count{0, 0};
  const i32 entries = CurrentMission->entity_count;
  Ptr<EntityRecord> entry = MissionEntities;
  for (i32 i = 0; i < entries; ++i, entry = entry + 1) {
    LoopHead();
    if (entry->active == 0) continue;
    const Ptr<ObjectRecord> object = entry->object;
    if ((object->unk8E & kNotTarget) != 0) continue;
    ++count.total;
    if ((entry->life_flags & kNeverRemaining) == 0 && (object->flags & kTargetDown) == 0) {
      ++count.remaining;
    }
  }
  const i32 first = PadPlayerCount;
  const i32 end = MachineCount;
  if (first < end) {
    for (i32 i = first; i < end; ++i) {
      LoopHead();
      if (PlayerRecords[i]->ap != 0) ++count.remaining;
    }
    count.total += end - first;
  }
  return count;
}

// The alpha reference of the gauge: 216 at none left, 53 when all stand.
u32 GaugeReference(F32 percent) {
  F32 a = percent * 163.0f;
  a = a / 100.0f;
  a = 163.0f - a;
  a = a + 53.0f;
  if (a < 53.0f) a = 53.0f;
  if (a > 216.0f) return 216;
  return static_cast<u32>(Trunc(a));
}

}  // namespace

void HudHeatNum::Body(Ptr<HudElementRecord> element) {
  if (element->enabled == 0) return;
  Local<char[32]> text;
  Local<FlatVertexPair> quad;
  Local<TexCoordPair> st;
  const Ptr<FlatColourWords> colour = Ptr<i32>(element->values).As<FlatColourWords>();
  SecondVectorCopy(colour, HudColourTable[PlayerProfiles[CurrentPlayer]->hud_colour]);

  const TargetCount count = CountTargets();
  const F32 percent =
      count.total == 0 ? F32(0.0f) : ToFloat(count.remaining) * 100.0f / ToFloat(count.total);

  HudPacketBegin();
  HudSetAlpha(0, 1, 0, 1, 0);
  HudSetTexture(HudTextureWords[1]);
  const bool styled = HudSheetSelector != 0;
  for (const Piece& piece : kLabels) Draw(piece, styled, colour);
  HudSetTexture(HudTextureWords[2]);
  Draw(kUnderline, styled, colour);
  HudPacketFlush();
  HudPacketBegin();
  HudSetTexture(HudTextureWords[0]);
  Draw(kPercentSign, styled, colour);
  HudPacketFlush();

  HudFormatPercent(text, percent);
  // The text's position takes the place of the quads' first corner.
  const Ptr<HudTextPosition> position = Ptr<void>(quad).As<HudTextPosition>();
  position->x = kTextX;
  position->y = kTextY;
  HudTextDrawerTable[kShareTextDrawer].Load()(colour, position, text);

  const u32 reference = GaugeReference(percent);
  i32 x = element->x;
  i32 y = element->y;
  quad->first->x = x * 16 + 0x6BC0;
  quad->first->y = y * 8 + 0x7960;
  quad->second->x = x * 16 + 0x73C0;
  quad->second->y = y * 8 + 0x79C0;
  st->s0 = 0.0f;
  st->t0 = TargetGaugeBarT0;
  st->s1 = 1.0f;
  st->t1 = 1.0f;
  HudDrawThresholdSprite(colour, quad, st, reference);
  x = element->x;
  y = element->y;
  quad->first->x = x * 16 + 0x73C0;
  quad->first->y = y * 8 + 0x7960;
  quad->second->x = x * 16 + 0x7600;
  quad->second->y = y * 8 + 0x7990;
  st->s0 = 0.0f;
  st->t0 = TargetGaugeEndTexCoords[0];
  st->s1 = TargetGaugeEndTexCoords[1];
  st->t1 = TargetGaugeEndTexCoords[2];
  HudDrawThresholdSprite(colour, quad, st, reference);
  SetPixelTest(0, gs::AlphaTest::kNever, 0, gs::AlphaFail::kKeep, 0, 0, 1, gs::DepthTest::kAlways,
               1);
}

}  // namespace lifted
