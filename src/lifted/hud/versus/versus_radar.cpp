// The radar of one half of the versus split screen: the player's emblem and the radar disc, in
// the player's HUD colour. The blips are drawn over it afterwards.
#include "lifted/hud/markers/routines.h"
#include "lifted/hud/versus/routines.h"
#include "lifted/hud/widgets/routines.h"
#include "lifted/records/machine.h"
#include "lifted/records/profile.h"
#include "lifted/render/textures/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {
namespace {

// The emblem's corner in GS words: 492 pixels left of the radar centre and 316 lines down, from
// the element's offsets.
constexpr i32 kEmblemX = 0x4D40, kEmblemY = 0x82E0;
// The 112 x 112 disc about the centre (408, 376) that the driver sets.
constexpr i32 kDiscX = 352, kDiscY = 320, kDiscSize = 112;

}  // namespace

void HudVsRadar::Body(Ptr<HudElementRecord> element) {
  if (element->enabled == 0) return;
  Local<HudOrigin> origin;
  const Ptr<FlatColourWords> colour = Ptr<i32>(element->values).As<FlatColourWords>();
  SecondVectorCopy(colour, HudColourTable[PlayerProfiles[CurrentPlayer]->hud_colour]);

  const i32 player = CurrentPlayer;
  origin->x = 16 * (HudRadarX + element->x) + kEmblemX;
  origin->y = 8 * element->y + kEmblemY;
  HudDrawRadarFrame(colour, origin, PlayerRecords[player]->spec->trait_tag);

  HudPacketBegin();
  HudSetAlpha(0, 1, 0, 1, 0);
  if (HudSheetSelector != 0) {
    HudSetTexture(HudTextureWords[0]);
    HudDrawGlyph.From(0x1212C0, kDiscX, kDiscY, kDiscSize, kDiscSize, 0, colour, 64.0f, 0.0f);
  } else {
    HudSetTexture(HudTextureWords[3]);
    HudDrawGlyph.From(0x121304, kDiscX, kDiscY, kDiscSize, kDiscSize, 0, colour, 144.0f, 52.0f);
  }
  HudPacketFlush();
}

}  // namespace lifted
