// The HUD's drivers, run once a frame by the frame loops, and the switches that other code uses to
// turn its elements on and off.
#include "lifted/flow/boot/routines.h"
#include "lifted/flow/results/routines.h"
#include "lifted/hud/markers/routines.h"
#include "lifted/hud/radar/routines.h"
#include "lifted/hud/versus/routines.h"
#include "lifted/hud/widgets/routines.h"
#include "lifted/library/stubs/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/records/object.h"
#include "lifted/records/profile.h"
#include "lifted/render/registers/routines.h"
#include "lifted/system/debug/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

struct RadarPlace {
  i32 x, y;
};
constexpr RadarPlace kMissionRadar{567, 71}, kVersusRadar{408, 376};

// Bits of a player's status that the HUD timers take in each frame and the driver then clears.
constexpr u16 kHudEventsKept = 0xFFCC;

constexpr i32 kTargetApElement = 17, kVsP2Element = 13;

// Steps shared by the mission and versus drivers: the player's HUD sheet and the radar's place.
void PrepareHud(RadarPlace radar) {
  const Ptr<MachineRecord> player = PlayerRecords[CurrentPlayer];
  const Ptr<u8> entry = player->spec->mission_entry;
  HudRadarX = radar.x;
  HudSheetSelector = static_cast<i8>(entry[0x28]);
  HudRadarY = radar.y;
}

// The radar template begins at the testers' tuning floats; the slot's first word is the player's
// radar value.
Ptr<HudRadarSlot> FillRadarSlot() {
  const Ptr<MachineRecord> player = PlayerRecords[CurrentPlayer];
  const Ptr<HudRadarSlot> slot = HudRadarSlots[CurrentPlayer];
  MoveRecord<HudRadarSlot>(slot, (&TuningFirst).As<HudRadarSlot>());
  slot->value = player->proximity_gauge;
  return slot;
}

void ClearHudEvents(Ptr<MachineRecord> player) { player->status &= kHudEventsKept; }

}  // namespace

void HudDrawMission::Body() {
  PrepareHud(kMissionRadar);
  if (GameModeFlags->mode != GameMode::kMission &&
      (HudElementTable[kTargetApElement]->enabled == 1 ||
       HudElementTable[kVsP2Element]->enabled == 1)) {
    HudUpdateStatRatios.From(0x1166C0);
  }
  HudUpdateElementFlags.From(0x1166C8);
  // Each enable byte is read when the walk reaches it: a widget may turn on a later element.
  for (i32 i = 0; i < kHudElementCount; ++i) {
    LoopHead();
    const Ptr<HudElementRecord> element = HudElementTable[i];
    if (element->enabled != 0) element->draw.Load().From(0x1166E0, element);
  }
  HudUpdateAlertTimers.From(0x1166F4);
  HudUpdateIndicatorTimers.From(0x1166FC);
  EmptyFunctionAt1173D8.From(0x116704);

  if (HudElementTable[kRadarElement]->enabled != 0 &&
      PlayerRecords[CurrentPlayer]->proximity_gauge > 0.0f) {
    FillRadarSlot();
    HudRadarBlips.From(0x116794);
  }
  ClearHudEvents(PlayerRecords[CurrentPlayer]);
  if (GameModeFlags->mode != GameMode::kMission) {
    ClearHudEvents(PlayerRecords[CurrentPlayer != 0 ? 0 : 1]);
  }
}

void HudDrawVsSplit::Body() {
  PrepareHud(kVersusRadar);
  const auto element = [](i32 i) -> Ptr<HudElementRecord> { return HudElementTable[i]; };
  HudVsRadar.From(0x11685C, element(0));
  HudVsAp.From(0x116864, element(1));
  HudVsEnergy.From(0x11686C, element(3));
  HudVsWeapon.From(0x116874, element(4));
  HudVsIndicatorLeft.From(0x11687C, element(5));
  HudVsSubWeapon.From(0x116884, element(6));
  HudVsHeat.From(0x11688C, element(8));
  HudVsBl.From(0x116894, element(19));
  HudUpdateElementFlags.From(0x11689C);
  HudVsExtension.From(0x1168A4, element(20));
  HudVsWarn.From(0x1168AC, element(21));
  HudVsWarn2.From(0x1168B4, element(22));
  HudUpdateAlertTimers.From(0x1168BC);
  HudUpdateIndicatorTimers.From(0x1168C4);
  EmptyFunctionAt1173D8.From(0x1168CC);

  // Fed by the versus switch, but with the radar value whatever it is.
  const u8 radar = HudElementTable[kRadarElement]->enabled;
  if (radar != 0 && PlayerRecords[CurrentPlayer]->spec->proximity_rest_value > 0.0f) {
    FillRadarSlot();
    HudRadarBlips.From(0x116958);
  }
  ClearHudEvents(PlayerRecords[CurrentPlayer]);  // the versus loop runs this for each player
}

void HudDrawVsShared::Body() {
  HudUpdateStatRatiosVs.From(0x1169AC);
  HudVsTimer.From(0x1169B8, HudElementTable[7]);
  HudBannerPlate.From(0x1169C0, HudElementTable[25]);
  HudPlatePanelBanner.From(0x1169C8, HudElementTable[26]);
  HudStartBanner.From(0x1169D0, HudElementTable[kStartBannerElement]);
  HudPostStartBanner.From(0x1169D8, HudElementTable[28]);
  HudVictoryBanner.From(0x1169E0, HudElementTable[29]);
  HudDefeatBanner.From(0x1169E8, HudElementTable[30]);
  HudTieBanner.From(0x1169F0, HudElementTable[31]);
  HudTimeUpBanner(HudElementTable[32]);  // continues there, and returns to our caller
}

namespace {

// The replay markers' sheet: 64 by 64 four-bit texels at block 0x1980, with its own palette.
constexpr u64 kReplayMarkerSheet = 0x8007EC059AC05980;
constexpr i32 kReplayElement = 1;

struct ReplayMarker {
  Rgb colour;
  i32 x, u0, u1;
};
constexpr ReplayMarker kReplayMarkers[2] = {{{170, 77, 118}, 96, 144, 192},
                                            {{50, 114, 201}, 352, 48, 96}};
constexpr i32 kMarkerY = 400, kMarkerSize = 12, kMarkerV0 = 128, kMarkerV1 = 176;
constexpr Rgb kReplayLabelColour{208, 143, 24};
constexpr i32 kLabelY = 402, kFirstLabelX = 112, kSecondLabelX = 368;

// Two markers with their labels at the bottom of the screen, and a label over each machine.
void DrawReplayOverlays() {
  Local<FlatColourWords> colour;
  HudPacketBegin();
  HudSetAlpha(0, 1, 0, 1, 0);
  HudSetTexture(kReplayMarkerSheet);
  for (const ReplayMarker& marker : kReplayMarkers) {
    colour->Set(marker.colour);
    HudDrawScaledSprite(marker.x, kMarkerY, kMarkerSize, kMarkerSize, kReplayMarkerSheet, colour,
                        ToFloat(marker.u0), ToFloat(kMarkerV0), ToFloat(marker.u1),
                        ToFloat(kMarkerV1));
  }
  HudPacketFlush();

  colour->Set(kReplayLabelColour);
  DrawUiText(kFirstLabelX, kLabelY, colour, ReplayMarkerLabelFirst);
  DrawUiText(kSecondLabelX, kLabelY, colour, ReplayMarkerLabelSecond);

  SecondVectorCopy(colour, HudColourTable[PlayerProfiles[0]->hud_colour]);
  DrawProjectedSprite(&MachineObjects[0]->position, colour, ReplayMachineLabelFirst);
  SecondVectorCopy(colour, HudColourTable[PlayerProfiles[1]->hud_colour]);
  DrawProjectedSprite(&MachineObjects[1]->position, colour,
                      GameModeFlags->mode == GameMode::kComputerDuel
                          ? Ptr<char>(ReplayMachineLabelComputer)
                          : Ptr<char>(ReplayMachineLabelSecond));
}

}  // namespace

void HudDrawReplay::Body() {
  PrepareHud(kVersusRadar);
  SetPixelTest(1, gs::AlphaTest::kNever, 0, gs::AlphaFail::kFrameOnly, 0, 0, 1,
               gs::DepthTest::kAlways, 1);
  HudReplay(HudElementTable[kReplayElement], 0);
  HudReplay(HudElementTable[kReplayElement], 1);
  HudUpdateStatRatios();
  HudUpdateAlertTimers();
  if (HudElementTable[kReplayElement]->enabled != 0) DrawReplayOverlays();

  // The timers have taken this frame's events: both players' are cleared.
  ClearHudEvents(PlayerRecords[CurrentPlayer]);
  ClearHudEvents(PlayerRecords[CurrentPlayer != 0 ? 0 : 1]);
  // The replay counts the mission's time down in place of the timer widget.
  const i32 left = BattleTimer;
  if (left > 0 && GameModeFlags->world_steps != 0) BattleTimer = left - 1;
}

// None checks the index: callers pass 0 to 33.
void HudEnableElement::Body(i32 element) { HudElementTable[element]->enabled = 1; }

void HudSetElementEnable::Body(i32 element, i32 value) {
  HudElementTable[element]->enabled = static_cast<u8>(value);
}

void HudSetElementState::Body(i32 element, i32 value) {
  HudElementTable[element]->flag = static_cast<u8>(value);
}

}  // namespace lifted
