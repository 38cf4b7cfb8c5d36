// "AP" and "ENEMY AP": the player's and the other player's armour, each as a quarter of the AP
// in a frame, in the alert colour once that machine is destroyed.
#include <span>

#include "lifted/hud/markers/records.h"
#include "lifted/hud/markers/top_plates.h"
#include "lifted/hud/widgets/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/records/machine.h"
#include "lifted/records/profile.h"
#include "lifted/render/textures/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

// These are indices into HudTextureWords, not texture words themselves.
constexpr i32 kStyledSheet = 0, kPlainSheet = 3;
constexpr i32 kEnemyApTextDrawer = 2;

struct FramePiece {
  i32 x, y, w, h, u, v;
};
// The plain style's last piece of each frame comes from the styled sheet.
constexpr FramePiece kApPlainTail{24, 51, 24, 8, 184, 238};
constexpr FramePiece kEnemyFrame[] = {
    {16, 60, 8, 20, 232, 108}, {24, 76, 64, 4, 140, 144},  {88, 76, 20, 4, 140, 144},
    {108, 76, 8, 8, 240, 124}, {116, 80, 52, 4, 140, 144}, {168, 60, 8, 24, 248, 108},
    {27, 64, 88, 8, 120, 238},
};
// The pieces stand side by side, each starting where the one before ends: 16 + 32 = 48, 48 + 24 =
// 72, and so on up to 176. A changed width has to be carried into the x values after it.
constexpr FramePiece kEnemyPlainFrame[] = {
    {16, 64, 32, 14, 112, 158}, {48, 64, 24, 14, 120, 158}, {72, 64, 24, 14, 120, 158},
    {96, 64, 12, 14, 120, 158}, {108, 54, 40, 24, 0, 132},  {148, 54, 28, 24, 20, 132},
};
// This is kept out of the list above because it needs a texture change first. The styled frame
// ends with the same texels but is drawn wholly from sheet 0, so its list can hold them.
constexpr FramePiece kEnemyPlainTail{21, 68, 88, 8, 120, 238};

// The label bar: 24 pixels by 4 field lines, ending this far from the element, in GS words.
constexpr i32 kBarWidth = 0x180, kBarHeight = 0x40;
// The plain bar ends 3 pixels further right (0x30 / 16) and 33 element lines further down (0x108 /
// 8).
constexpr i32 kBarEndX = 0x6DD0, kBarEndY = 0x7950, kPlainBarEndX = 0x6E00, kPlainBarEndY = 0x7A58;

struct TextPlace {
  i32 x, y;
};
constexpr TextPlace kApText{21, 28}, kPlainApText{21, 20};
constexpr TextPlace kEnemyApText{120, 64}, kPlainEnemyApText{122, 60};

u64 FrameSheet() {
  return HudSheetSelector != 0 ? HudTextureWords[kStyledSheet] : HudTextureWords[kPlainSheet];
}

// The sheet passed is the styled one even for plain pieces, so callers select the frame's texture
// with HudSetTexture beforehand.
void DrawPiece(const FramePiece& piece, Ptr<FlatColourWords> colour) {
  HudDrawGlyph(piece.x, piece.y, piece.w, piece.h, HudTextureWords[kStyledSheet], colour,
               ToFloat(piece.u), ToFloat(piece.v));
}

void DrawPlatePiece(const PlatePiece& piece, Ptr<FlatColourWords> colour, u64 sheet) {
  HudDrawGlyph(piece.x, kPlateY, piece.w, piece.h, sheet, colour, ToFloat(piece.u),
               ToFloat(piece.v));
}

// The machine shown decides only whether the alert colour applies; otherwise the colour comes from
// the current player's profile, for the enemy's figure too. The result is written into the
// element's own values, and the returned pointer refers to them.
Ptr<FlatColourWords> TakeColour(Ptr<HudElementRecord> element, i32 shown) {
  const Ptr<FlatColourWords> colour = Ptr<i32>(element->values).As<FlatColourWords>();
  if ((PlayerRecords[shown]->status & MachineRecord::kLowAp) != 0) {
    SecondVectorCopy(colour, &HudAlertColour);
  } else {
    SecondVectorCopy(colour, HudColourTable[PlayerProfiles[CurrentPlayer]->hud_colour]);
  }
  return colour;
}

// A quarter of the AP, with 3 added and truncated toward zero.
void FormatAp(Ptr<char> text, i32 shown) {
  // For AP of zero or more this rounds up: 0 gives 0, 1 to 4 give 1, and 5 gives 2. A machine with
  // AP left therefore does not read as zero.
  FormatString(text, ReplayApFormat, {(PlayerRecords[shown]->ap + 3) / 4});
}

}  // namespace

void HudAp::Body(Ptr<HudElementRecord> element) {
  if (element->enabled == 0) return;
  Local<char[32]> text;
  Local<FlatVertexPair> bar;
  Local<TexCoordPair> st;
  const Ptr<FlatColourWords> colour = TakeColour(element, CurrentPlayer);
  const u64 sheet = FrameSheet();
  HudPacketBegin();
  // Source-alpha blending: (source - destination) * source alpha + destination.
  HudSetAlpha(0, 1, 0, 1, 0);
  HudSetTexture(sheet);
  if (HudSheetSelector != 0) {
    for (const PlatePiece& piece : kFirstPlate) {
      LoopHead();
      DrawPlatePiece(piece, colour, sheet);
    }
  } else {
    for (const PlatePiece& piece : kFirstPlainPlate) {
      LoopHead();
      DrawPlatePiece(piece, colour, sheet);
    }
    // The tail's texels are on the other sheet, so the switch must come after the plain pieces and
    // before the tail.
    HudSetTexture(HudTextureWords[kStyledSheet]);
    DrawPiece(kApPlainTail, colour);
  }
  HudPacketFlush();

  MoveRecord<TexCoordPair>(st, &ApLabelTexCoords);
  const bool styled = HudSheetSelector != 0;
  // Only the bar follows the element; the frame and the figure stay at fixed places. With x = 2 in
  // the styled layout the right edge is 32 + 0x6DD0 = 0x6DF0 and the left edge 0x6C70.
  const i32 x1 = element->x * 16 + (styled ? kBarEndX : kPlainBarEndX);
  const i32 y1 = element->y * 8 + (styled ? kBarEndY : kPlainBarEndY);
  bar->second->x = x1;
  bar->second->y = y1;
  bar->first->x = x1 - kBarWidth;
  bar->first->y = y1 - kBarHeight;
  HudDrawSpriteDepthFFFE(colour, bar, HudTextureWords[kStyledSheet], st);

  FormatAp(text, CurrentPlayer);
  // The text's position takes the place of the bar's first corner.
  const Ptr<HudTextPosition> position = Ptr<void>(bar).As<HudTextPosition>();
  const TextPlace place = HudSheetSelector != 0 ? kApText : kPlainApText;
  // These writes overwrite the bar's corner, so they have to stay after the call that draws the
  // bar.
  position->x = place.x;
  position->y = place.y;
  HudTextDrawerTable[0].Load()(colour, position, text);
}

void HudEnemyAp::Body(Ptr<HudElementRecord> element) {
  if (element->enabled == 0) return;
  Local<char[32]> text;
  Local<HudTextPosition> position;
  const i32 other = CurrentPlayer == 0 ? 1 : 0;
  // The profile's colour goes in first and is then chosen again, to the same effect.
  SecondVectorCopy(Ptr<i32>(element->values),
                   HudColourTable[PlayerProfiles[CurrentPlayer]->hud_colour]);
  const Ptr<FlatColourWords> colour = TakeColour(element, other);
  const u64 sheet = FrameSheet();
  HudPacketBegin();
  HudSetAlpha(0, 1, 0, 1, 0);
  HudSetTexture(sheet);
  if (HudSheetSelector != 0) {
    for (const FramePiece& piece : kEnemyFrame) {
      LoopHead();
      DrawPiece(piece, colour);
    }
  } else {
    for (const FramePiece& piece : kEnemyPlainFrame) {
      LoopHead();
      DrawPiece(piece, colour);
    }
    HudSetTexture(HudTextureWords[kStyledSheet]);
    DrawPiece(kEnemyPlainTail, colour);
  }
  HudPacketFlush();

  // The figure and the alert test in TakeColour must name the same machine, here the opponent of
  // the current player.
  FormatAp(text, CurrentPlayer == 0 ? 1 : 0);
  const TextPlace place = HudSheetSelector != 0 ? kEnemyApText : kPlainEnemyApText;
  position->x = place.x;
  position->y = place.y;
  HudTextDrawerTable[kEnemyApTextDrawer].Load()(colour, position, text);
}

}  // namespace lifted
