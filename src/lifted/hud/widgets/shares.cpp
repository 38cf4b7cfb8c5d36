// "VS P1" and "VS P2": each player's share of the two players' scores as a percentage with one
// decimal under a label, and the formatter that the other share readouts use too.
#include "lifted/hud/widgets/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/records/machine.h"
#include "lifted/records/profile.h"
#include "lifted/render/textures/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

constexpr i32 kShareTextY = 44;

// The score of a player: the sum of the player's stat ratios.
F32 PlayerScore(i32 player) {
  const Ptr<F32> ratios = &StatRatios[kStatRatiosPerPlayer * player];
  return (ratios[0] + ratios[1]) + ratios[2];
}

// The share of `own`, as the guest forms it: the product first, then the quotient. Both zero
// divide to the largest float, which the formatter holds at a hundred.
F32 Share(F32 own, F32 other, F32 offset) { return offset + own * 100.0f / (own + other); }

void DrawShare(Ptr<HudElementRecord> element, F32 share, i32 x) {
  Local<char[32]> text;
  Local<HudTextPosition> position;
  HudFormatPercent(text, share);
  position->x = x;
  position->y = kShareTextY;
  const Ptr<FlatColourWords> colour = Ptr<i32>(element->values).As<FlatColourWords>();
  HudTextDrawerTable[kShareTextDrawer].Load()(colour, position, text);
}

Ptr<FlatColourWords> TakePlayerColour(Ptr<HudElementRecord> element) {
  const Ptr<FlatColourWords> colour = Ptr<i32>(element->values).As<FlatColourWords>();
  SecondVectorCopy(colour, HudColourTable[PlayerProfiles[CurrentPlayer]->hud_colour]);
  return colour;
}

}  // namespace

i32 HudFormatPercent::Body(Ptr<char> text, F32 value) {
  F32 clamped = value;
  if (clamped > 100.0f) clamped = 100.0f;
  if (clamped < 0.0f) clamped = 0.0f;
  const i32 tenths = Trunc(clamped * 10.0f);
  return FormatString(text,
                      tenths == 1000 ? Ptr<char>(PercentFullFormat) : Ptr<char>(PercentFormat),
                      {tenths / 10, tenths % 10});
}

void HudVsP1::Body(Ptr<HudElementRecord> element) {
  if (element->enabled == 0) return;
  const Ptr<FlatColourWords> colour = TakePlayerColour(element);
  HudPacketBegin();
  HudSetAlpha(0, 1, 0, 1, 0);
  if (HudSheetSelector != 0) {
    HudSetTexture(HudTextureWords[0]);
    HudDrawGlyph(196, 40, 60, 20, HudTextureWords[0], colour, 4.0f, 52.0f);
  } else {
    HudSetTexture(HudTextureWords[1]);
    HudDrawGlyph(196, 40, 60, 20, HudTextureWords[1], colour, 128.0f, 64.0f);
  }
  // The underline's sheet is set again whatever the label's was.
  HudSetTexture(HudTextureWords[0]);
  HudDrawGlyph(195, 62, 32, 8, HudTextureWords[0], colour, 192.0f, 248.0f);
  HudPacketFlush();

  const i32 player = CurrentPlayer;
  const i32 other = player != 0 ? 0 : 1;
  DrawShare(element, Share(PlayerScore(player), PlayerScore(other), VsP1ShareOffset), 200);
}

void HudVsP2::Body(Ptr<HudElementRecord> element) {
  if (element->enabled == 0) return;
  const Ptr<FlatColourWords> colour = TakePlayerColour(element);
  HudPacketBegin();
  HudSetAlpha(0, 1, 0, 1, 0);
  if (HudSheetSelector != 0) {
    HudSetTexture(HudTextureWords[0]);
    HudDrawGlyph(384, 40, 60, 20, HudTextureWords[0], colour, 4.0f, 72.0f);
  } else {
    HudSetTexture(HudTextureWords[1]);
    HudDrawGlyph(384, 40, 60, 20, HudTextureWords[1], colour, 128.0f, 84.0f);
  }
  // Only the plain style has to return to the first sheet for the underline.
  if (HudSheetSelector == 0) HudSetTexture(HudTextureWords[0]);
  HudDrawGlyph(405, 62, 40, 8, HudTextureWords[0], colour, 152.0f, 248.0f);
  HudPacketFlush();

  const i32 player = CurrentPlayer;
  const i32 other = player != 0 ? 0 : 1;
  DrawShare(element, Share(PlayerScore(other), PlayerScore(player), VsP2ShareOffset), 388);
}

}  // namespace lifted
