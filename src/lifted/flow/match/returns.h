// The return addresses of the match loops' calls that the host's overrides recognise by `ra`. The
// loops make each of these calls with `.From` and the overrides compare `ra` with the same name.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

// MissionLoop's calls.
inline constexpr u32 kMissionLoopFromFlip = 0x108480;          // FlipFramePaced
inline constexpr u32 kMissionLoopFromKick = 0x1084DC;          // KickVif1Chain, the first
inline constexpr u32 kMissionLoopFromBuild = 0x1084E8;         // BuildScene3dPackets
inline constexpr u32 kMissionLoopFromSort = 0x108504;          // SortDynamicObjects, the second
inline constexpr u32 kMissionLoopFromPadPoll = 0x108530;       // PadPoll
inline constexpr u32 kMissionLoopFromUpdatePads = 0x108538;    // UpdatePads
inline constexpr u32 kMissionLoopFromPauseCheck = 0x108638;    // PauseCheck
inline constexpr u32 kMissionLoopFromSoundTick = 0x1087E4;     // SoundTick
inline constexpr u32 kMissionLoopFromBgmPoll = 0x1087EC;       // BgmPoll
inline constexpr u32 kMissionLoopFromSceneRender = 0x108820;   // SceneRender
inline constexpr u32 kMissionLoopFromDrawDispatch = 0x108850;  // MissionDrawDispatch
inline constexpr u32 kMissionLoopFromMarkers = 0x108864;       // DrawWorldMarkers
inline constexpr u32 kMissionLoopFromFade = 0x10886C;          // UpdateScreenFade
inline constexpr u32 kMissionLoopFromReticles = 0x10889C;      // DrawFcsReticles
inline constexpr u32 kMissionLoopFromHud = 0x1088DC;           // HudDrawMission
inline constexpr u32 kMissionLoopFromMessageBox = 0x108920;    // MessageBoxUpdate

// The players' updates: MapPlayerInput's third call in the mission's, its second in the versus'.
inline constexpr u32 kMissionPlayerFromMapInput = 0x109E08;
inline constexpr u32 kVersusPlayerFromMapInput = 0x109F90;

}  // namespace lifted
