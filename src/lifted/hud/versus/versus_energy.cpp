// The versus screen's energy gauge: a frame of three pieces, the energy as a bar rising inside it,
// the part up to the warning level in the warning colour, and the low-energy alarm.
#include "lifted/hud/markers/routines.h"
#include "lifted/hud/versus/routines.h"
#include "lifted/hud/widgets/energy_gauge.h"
#include "lifted/records/profile.h"
#include "lifted/render/textures/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {
namespace {

using namespace energy_gauge;

constexpr i32 kFrameX = 180;

// Top, middle and bottom, on the first sheet, and on the third for the other style. They stand
// where they are whatever the element's place.
constexpr FramePiece kFrame[] = {
    {252, 24, 64, 176, 0}, {316, 24, 48, 176, 16}, {364, 28, 68, 176, 44}};
constexpr FramePiece kPlainFrame[] = {
    {252, 20, 84, 232, 140}, {336, 20, 32, 232, 156}, {368, 24, 64, 232, 176}};

// A bar 12 pixels wide, 168 right of the element, whose full height is 148 lines upward from its
// bottom edge 316 lines below the element.
constexpr BarPlace kBar{0x7680, 0x82E0, 0x7740, 0x7E40};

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
  DrawFrame(kFrameX, kFrame, kPlainFrame, sheet, colour);
  HudPacketFlush();

  Local<FlatVertexPair> bar;
  PlaceBar(bar, element, kBar);
  if (limit < energy) {
    HudDrawGaugeFill(colour, bar, 1, ToFloat(energy) / ToFloat(full));
    energy = limit;
  } else {
    SoundLowEnergyAlarm(energy);
  }
  PlaceBar(bar, element, kBar);
  HudDrawGaugeFill(HudWarningColour, bar, 1, ToFloat(energy) / ToFloat(full));
}

}  // namespace lifted
