// "ENERGY": a tall frame on the left, the energy as a bar rising inside it, the part below the
// warning level in the warning colour, and the low-energy alarm.
#include "lifted/hud/widgets/energy_gauge.h"
#include "lifted/records/profile.h"
#include "lifted/render/registers/routines.h"
#include "lifted/render/textures/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

using enum gs::BlendColour;
using namespace energy_gauge;

constexpr i32 kFrameX = 16;
// The frame on the first sheet, and the one on the third for the other style.
constexpr FramePiece kFrame[] = {
    {100, 24, 60, 176, 0},  {160, 24, 40, 176, 20}, {200, 24, 40, 176, 20}, {240, 28, 36, 176, 60},
    {276, 28, 20, 176, 76}, {296, 28, 20, 176, 76}, {316, 28, 20, 176, 76}, {336, 28, 20, 176, 76},
    {356, 28, 20, 176, 76}, {376, 28, 20, 176, 76}, {396, 28, 36, 176, 76},
};
constexpr FramePiece kPlainFrame[] = {
    {100, 20, 84, 232, 140}, {184, 20, 64, 232, 156}, {248, 20, 64, 232, 156},
    {312, 24, 60, 232, 156}, {372, 24, 32, 232, 192}, {404, 24, 28, 232, 212},
};

// A bar 12 pixels wide, 4 right of the element, whose full height is 150 lines upward from its
// bottom edge.
constexpr BarPlace kBar{0x6C40, 0x82E0, 0x6D00, 0x7980};

}  // namespace

void HudEnergy::Body(Ptr<HudElementRecord> element) {
  const i32 player = CurrentPlayer;
  const Ptr<MachineRecord> machine = PlayerRecords[player];
  const i32 energy = machine->energy;
  const i32 capacity = machine->spec->starting_energy;
  const i32 warning = machine->spec->energy_threshold;
  const i32 full = capacity != 0 ? capacity : 1;
  if (element->enabled == 0) return;
  const i32 limit = (machine->status & kAllEnergyLow) != 0 ? full : warning;

  const Ptr<FlatColourWords> colour = Ptr<i32>(element->values).As<FlatColourWords>();
  SecondVectorCopy(colour, HudColourTable[PlayerProfiles[player]->hud_colour]);
  SetAlphaBlend(kSource, kDestination, gs::BlendFactor::kSourceAlpha, kDestination, 0, 1);
  const u64 sheet = HudSheetSelector != 0 ? HudTextureWords[0] : HudTextureWords[2];
  HudPacketBegin();
  HudSetAlpha(0, 1, 0, 1, 0);
  HudSetTexture(sheet);
  DrawFrame(kFrameX, kFrame, kPlainFrame, sheet, colour);
  HudPacketFlush();

  Local<FlatVertexPair> bar;
  F32 warning_fraction;
  if (limit < energy) {
    PlaceBar(bar, element, kBar);
    HudDrawGaugeFill(colour, bar, 1, ToFloat(energy) / ToFloat(full));
    EnergyAlarmLevels[CurrentPlayer] = energy;
    warning_fraction = ToFloat(limit) / ToFloat(full);
  } else {
    SoundLowEnergyAlarm(energy);
    warning_fraction = ToFloat(energy) / ToFloat(full);
  }
  PlaceBar(bar, element, kBar);
  HudDrawGaugeFill(HudWarningColour, bar, 1, warning_fraction);
}

}  // namespace lifted
