// The replay HUD of one player: a banner across the top of the player's half of the screen, a
// small sprite at the element's place and the player's AP.
#include <span>

#include "lifted/hud/markers/records.h"
#include "lifted/hud/markers/routines.h"
#include "lifted/hud/markers/top_plates.h"
#include "lifted/hud/widgets/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/records/machine.h"
#include "lifted/records/profile.h"
#include "lifted/render/textures/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {
namespace {

// Player 1's half begins this far to the right.
constexpr i32 kSecondHalf = 448;
// The small sprite: 24 pixels by 8 frame lines, from the element's place plus an offset in GS
// 12.4 words that depends on the sheet.
constexpr i32 kSmallWidth = 0x180, kSmallHeight = 0x40;
constexpr i32 kSheet0SmallX = 0x6C50, kSheet0SmallY = 0x7910;
constexpr i32 kSheet3SmallX = 0x6C80, kSheet3SmallY = 0x7A18;
constexpr i32 kApX = 21, kSheet0ApY = 28, kSheet3ApY = 20;

}  // namespace

void HudReplay::Body(Ptr<HudElementRecord> element, i32 player) {
  if (element->enabled == 0) return;
  Local<char[32]> text;
  Local<FlatVertexPair> vertices;
  Local<TexCoordPair> st;
  const Ptr<MachineRecord> machine = PlayerRecords[player];

  HudSheetSelector = static_cast<i8>(machine->spec->mission_entry.Load()[0x28]);
  const Ptr<FlatColourWords> colour = Ptr<i32>(element->values).As<FlatColourWords>();
  if ((machine->status & MachineRecord::kLowAp) != 0) {
    SecondVectorCopy(colour, &HudAlertColour);
  } else {
    SecondVectorCopy(colour, HudColourTable[PlayerProfiles[player]->hud_colour]);
  }
  const i32 dx = player == 0 ? 0 : kSecondHalf;

  HudPacketBegin();
  HudSetAlpha(0, 1, 0, 1, 0);
  const bool sheet0 = HudSheetSelector != 0;
  HudSetTexture(sheet0 ? HudTextureWords[0] : HudTextureWords[3]);
  const std::span<const PlatePiece> banner =
      sheet0 ? std::span<const PlatePiece>(kFirstPlate) : kFirstPlainPlate;
  for (const PlatePiece& piece : banner) {
    HudDrawGlyph(dx + piece.x, kPlateY, piece.w, piece.h, 0, colour, ToFloat(piece.u),
                 ToFloat(piece.v));
  }
  HudSetTexture(HudTextureWords[0]);
  HudPacketFlush();

  const i32 x0 = (element->x + dx) * 16 + (sheet0 ? kSheet0SmallX : kSheet3SmallX);
  const i32 y0 = element->y * 8 + (sheet0 ? kSheet0SmallY : kSheet3SmallY);
  vertices->first->x = x0;
  vertices->first->y = y0;
  vertices->second->x = x0 + kSmallWidth;
  vertices->second->y = y0 + kSmallHeight;
  st->s0 = ReplaySpriteTexCoords->s0;
  st->t0 = ReplaySpriteTexCoords->t0;
  st->s1 = ReplaySpriteTexCoords->s1;
  st->t1 = ReplaySpriteTexCoords->t1;
  HudDrawSpriteDepthFFFE(colour, vertices, HudTextureWords[0], st);

  // The AP shown is a quarter of the machine's, rounded with 3 added and truncated toward zero.
  FormatString(text, ReplayApFormat, {(machine->ap + 3) / 4});
  // The text's position takes the place of the sprite's first corner.
  const Ptr<HudTextPosition> position = Ptr<void>(vertices).As<HudTextPosition>();
  position->x = dx + kApX;
  position->y = HudSheetSelector != 0 ? kSheet0ApY : kSheet3ApY;
  HudTextDrawerTable[0].Load()(colour, position, text);
}

}  // namespace lifted
