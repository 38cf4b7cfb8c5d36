// The versus screen's energy gauge: a frame of three pieces, the energy as a bar rising inside it,
// the part up to the warning level in the warning colour, and the low-energy alarm.
#include <span>

#include "lifted/hud/markers/routines.h"
#include "lifted/hud/versus/routines.h"
#include "lifted/hud/widgets/routines.h"
#include "lifted/records/machine.h"
#include "lifted/records/profile.h"
#include "lifted/render/textures/routines.h"
#include "lifted/system/sound/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {
namespace {

constexpr u16 kAllEnergyLow = 0x0004;  // of the player's status
constexpr i32 kAlarmDrop = 800;
constexpr i32 kAlarmSound = 22, kAlarmLevel = 127;
constexpr i32 kFrameX = 180;

struct FramePiece {
  i32 y, w, h, u, v;
};
// Top, middle and bottom, on the first sheet, and on the third for the other style. They stand
// where they are whatever the element's place.
constexpr FramePiece kFrame[] = {
    {252, 24, 64, 176, 0}, {316, 24, 48, 176, 16}, {364, 28, 68, 176, 44}};
constexpr FramePiece kPlainFrame[] = {
    {252, 20, 84, 232, 140}, {336, 20, 32, 232, 156}, {368, 24, 64, 232, 176}};

// A bar 12 pixels wide, 168 right of the element, whose full height is 148 lines upward from its
// bottom edge 316 lines below the element.
void PlaceBar(Ptr<FlatVertexPair> bar, Ptr<HudElementRecord> element) {
  const i32 x = element->x;
  const i32 y = element->y;
  bar->first->x = x * 16 + 0x7680;
  bar->first->y = y * 8 + 0x82E0;
  bar->second->x = x * 16 + 0x7740;
  bar->second->y = y * 8 + 0x7E40;
}

}  // namespace

void HudVsEnergy::Body(Ptr<HudElementRecord> element) {
  const i32 player = CurrentPlayer;
  const Ptr<MachineRecord> machine = PlayerRecords[player];
  const i32 capacity = machine->spec->starting_energy;
  i32 energy = machine->energy;
  const i32 warning = machine->spec->energy_threshold;
  const i32 full = capacity != 0 ? capacity : 1;
  if (element->enabled == 0) return;

  const Ptr<FlatColourWords> colour = Ptr<i32>(element->values).As<FlatColourWords>();
  SecondVectorCopy(colour, HudColourTable[PlayerProfiles[CurrentPlayer]->hud_colour]);
  const i32 limit = (PlayerRecords[CurrentPlayer]->status & kAllEnergyLow) != 0 ? full : warning;

  HudPacketBegin();
  HudSetAlpha(0, 1, 0, 1, 0);
  const u64 sheet = HudSheetSelector != 0 ? HudTextureWords[0] : HudTextureWords[2];
  HudSetTexture(sheet);
  const std::span<const FramePiece> frame =
      HudSheetSelector != 0 ? std::span<const FramePiece>(kFrame) : kPlainFrame;
  for (const FramePiece& piece : frame) {
    LoopHead();
    HudDrawGlyph(kFrameX, piece.y, piece.w, piece.h, sheet, colour, ToFloat(piece.u),
                 ToFloat(piece.v));
  }
  HudPacketFlush();

  // The fill draws its bar by shortening the second corner, so the bar is placed anew for each.
  Local<FlatVertexPair> bar;
  PlaceBar(bar, element);
  if (limit < energy) {
    HudDrawGaugeFill(colour, bar, 1, ToFloat(energy) / ToFloat(full));
    energy = limit;
  } else {
    // The level follows rising energy but not falling: each drop of more than 800 below it
    // sounds the alarm once and starts the level again from there.
    if (EnergyAlarmLevels[CurrentPlayer] < energy) EnergyAlarmLevels[CurrentPlayer] = energy;
    const u32 drop = static_cast<u32>(EnergyAlarmLevels[CurrentPlayer]) - static_cast<u32>(energy);
    if (static_cast<i32>(drop) > kAlarmDrop) {
      EnergyAlarmLevels[CurrentPlayer] = energy;
      PlaySoundEffect(kAlarmSound, kAlarmLevel);
    }
  }
  PlaceBar(bar, element);
  HudDrawGaugeFill(HudWarningColour, bar, 1, ToFloat(energy) / ToFloat(full));
}

}  // namespace lifted
