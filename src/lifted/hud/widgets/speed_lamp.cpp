// "BL GAUGE" and "BL INFO": the speed dial, whose arc the alpha test cuts to the speed, and the
// lamp that pulses while the machine is in its charged state.
#include "lifted/hud/widgets/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/records/profile.h"
#include "lifted/records/tables.h"
#include "lifted/render/registers/routines.h"
#include "lifted/render/textures/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

constexpr i32 kTenthsDrawer = 3, kWholeDrawer = 2;
constexpr i16 kLampLitState = 3;
constexpr Rgb kLitLamp{255, 70, 60};
constexpr i32 kUnlit = 80, kShadowGrey = 128;

struct Piece {
  i32 x, y, w, h, u, v;
};

void Draw(const Piece& piece, Ptr<FlatColourWords> colour) {
  HudDrawGlyph(piece.x, piece.y, piece.w, piece.h, 0, colour, ToFloat(piece.u), ToFloat(piece.v));
}

void DrawFigure(Ptr<FlatColourWords> colour, Ptr<char> text, Ptr<HudTextPosition> position,
                Ptr<char> format, i32 value, i32 drawer, i32 x, i32 y) {
  FormatString(text, format, {value});
  position->x = x;
  position->y = y;
  HudTextDrawerTable[drawer].Load()(colour, position, text);
}

// The reference that the arc's texels must reach: 216 at rest, 1 at full scale.
u32 ArcReference(i32 figure) {
  F32 q = ToFloat(figure) * 216.0f;
  q = q / SpeedArcFullScale;  // a zero scale gives the largest float, as the console does
  F32 r = 216.0f - q;
  if (r < 1.0f) r = 1.0f;
  if (r > 216.0f) r = 216.0f;
  return static_cast<u32>(Trunc(r));
}

}  // namespace

void HudBlGauge::Body(Ptr<HudElementRecord> element) {
  if (element->enabled == 0) return;
  Local<char[32]> text;
  Local<FlatVertexPair> arc;
  Local<TexCoordPair> st;
  const Ptr<FlatColourWords> colour = Ptr<i32>(element->values).As<FlatColourWords>();
  SecondVectorCopy(colour, HudColourTable[PlayerProfiles[CurrentPlayer]->hud_colour]);
  // Distance a frame to tenths of a thousand a hour.
  const F32 speed = PlayerRecords[CurrentPlayer]->ground_speed;
  const i32 figure = Trunc(speed * 60.0f * 60.0f * 60.0f * 10.0f / 1000.0f);

  HudPacketBegin();
  HudSetAlpha(0, 1, 0, 1, 0);
  HudSetTexture(HudTextureWords[1]);
  if (HudSheetSelector != 0) {
    Draw({48, 344, 88, 88, 0, 168}, colour);
    Draw({136, 404, 56, 28, 200, 148}, colour);
  } else {
    Draw({44, 338, 88, 88, 88, 168}, colour);
    Draw({96, 406, 60, 26, 56, 142}, colour);
    Draw({156, 406, 44, 26, 84, 142}, colour);
  }
  HudSetTexture(HudTextureWords[0]);
  Draw({HudSheetSelector != 0 ? 152 : 159, 418, 32, 8, 220, 228}, colour);
  HudPacketFlush();

  // The text's position takes the place of the arc's first corner.
  const Ptr<HudTextPosition> position = Ptr<void>(arc).As<HudTextPosition>();
  DrawFigure(colour, text, position, SpeedTenthsFormat, figure % 10, kTenthsDrawer,
             HudSheetSelector != 0 ? 140 : 147, 417);
  DrawFigure(colour, text, position, SpeedWholeFormat, figure / 10, kWholeDrawer,
             HudSheetSelector != 0 ? 100 : 107, 412);

  st->s0 = 0.0f;
  st->t0 = 0.0f;
  st->s1 = SpeedArcTexExtent;
  st->t1 = SpeedArcTexExtent;
  const i32 x = element->x;
  const i32 y = element->y;
  const bool styled = HudSheetSelector != 0;
  const i32 x1 = x * 16 + (styled ? 0x7140 : 0x7100);
  const i32 y0 = y * 8 + (styled ? 0x7920 : 0x78F0);
  arc->first->x = x1 - 0x500;
  arc->first->y = y0;
  arc->second->x = x1;
  arc->second->y = y0 + 0x280;
  HudDrawThresholdSprite(colour, arc, st, ArcReference(figure));
  SetPixelTest(0, gs::AlphaTest::kNever, 0, gs::AlphaFail::kKeep, 0, 0, 1, gs::DepthTest::kAlways,
               1);
}

void HudBlInfo::Body(Ptr<HudElementRecord> element) {
  if (element->enabled == 0) return;
  Local<FlatColourWords> shadow;
  const Ptr<FlatColourWords> colour = Ptr<i32>(element->values).As<FlatColourWords>();
  if (PlayerRecords[CurrentPlayer]->charged_action_kind == kLampLitState) {
    // One pulse every 64 frames.
    const F32 s = SineTable[static_cast<i32>(64 * (BattleFrameCounter & 63))];
    const i32 alpha = Trunc((s + 1.0f) * 64.0f);
    colour->Set(kLitLamp, alpha);
    shadow->a = alpha;
  } else {
    colour->Set({kUnlit, kUnlit, kUnlit}, kUnlit);
    shadow->a = kUnlit;
  }
  shadow->r = kShadowGrey;
  shadow->g = kShadowGrey;
  shadow->b = kShadowGrey;

  HudPacketBegin();
  HudSetAlpha(2, 0, 0, 1, 0);
  HudSetTexture(HudTextureWords[2]);
  const Piece lamp =
      HudSheetSelector != 0 ? Piece{68, 375, 52, 28, 168, 216} : Piece{64, 369, 52, 28, 169, 216};
  Draw(lamp, shadow);
  HudSetAlpha(0, 2, 0, 1, 0);
  Draw(lamp, colour);
  HudPacketFlush();
}

}  // namespace lifted
