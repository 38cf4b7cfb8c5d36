// What the two energy gauges share, the mission's and the versus screen's: the frame, drawn in the
// element's colour from a list of pieces for each label style, the bar's place beside the element,
// and the low-energy alarm.
#pragma once

#include <span>

#include "lifted/hud/widgets/routines.h"
#include "lifted/records/machine.h"
#include "lifted/system/sound/routines.h"

namespace lifted::energy_gauge {

inline constexpr u16 kAllEnergyLow = 0x0004;  // of the player's status
inline constexpr i32 kAlarmDrop = 800;
inline constexpr i32 kAlarmSound = 22, kAlarmLevel = 127;

struct FramePiece {
  i32 y, w, h, u, v;
};

// Draws the frame's pieces at column x on `sheet`: those of `styled` when the label style is not 0,
// else those of `plain`.
inline void DrawFrame(i32 x, std::span<const FramePiece> styled, std::span<const FramePiece> plain,
                      u64 sheet, Ptr<FlatColourWords> colour) {
  const std::span<const FramePiece> frame = HudSheetSelector != 0 ? styled : plain;
  for (const FramePiece& piece : frame) {
    LoopHead();
    HudDrawGlyph(x, piece.y, piece.w, piece.h, sheet, colour, ToFloat(piece.u), ToFloat(piece.v));
  }
}

// The bar's corners, offsets in GS units from the element's place: the first is the bottom edge,
// the second the top of the full bar.
struct BarPlace {
  i32 first_x, first_y, second_x, second_y;
};

// The fill draws its bar by shortening the second corner, so the bar is placed anew for each fill.
inline void PlaceBar(Ptr<FlatVertexPair> bar, Ptr<HudElementRecord> element, const BarPlace& at) {
  const i32 x = element->x;
  const i32 y = element->y;
  bar->first->x = x * 16 + at.first_x;
  bar->first->y = y * 8 + at.first_y;
  bar->second->x = x * 16 + at.second_x;
  bar->second->y = y * 8 + at.second_y;
}

// The alarm while the energy is low. The player's level follows rising energy but not falling:
// each drop of more than 800 below it (a 32-bit difference, compared signed) sounds the alarm once
// and starts the level again from there.
inline void SoundLowEnergyAlarm(i32 energy) {
  if (EnergyAlarmLevels[CurrentPlayer] < energy) EnergyAlarmLevels[CurrentPlayer] = energy;
  const i32 drop = i32(u32(EnergyAlarmLevels[CurrentPlayer].Load()) - u32(energy));
  if (drop > kAlarmDrop) {
    EnergyAlarmLevels[CurrentPlayer] = energy;
    PlaySoundEffect(kAlarmSound, kAlarmLevel);
  }
}

}  // namespace lifted::energy_gauge
