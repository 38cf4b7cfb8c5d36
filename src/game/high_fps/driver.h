// Draws more pictures a second than the game steps its world: chooses the rate from the setting
// "frame_rate", tells the vertical blank timer how fast to tick, decides at each frame flip whether
// the next picture follows a game step, and gives each picture its place between two steps. Driven
// by the mission loop's overrides on the EE thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/types.h"

namespace gv2 {

// Guest addresses [begin, end) searched for 4 x 4 matrices with orthonormal bases.
struct MatrixScanRange {
  u32 begin = 0;
  u32 end = 0;
};

// A stretch of guest floats that moves from step to step: a position and perhaps a rotation.
struct SnapshotRegion {
  u32 address = 0;
  i32 words = 0;
  i32 positionIndex = 0;   // Of x; y and z follow.
  i32 rotationIndex = -1;  // Below 0: none.
  u8 quaternion = 0;       // 1: four floats; otherwise a direction vector of three.
};

struct HighFpsConfig {
  double scale = 1.0;  // Game steps per television field.
  std::string defaultRate = "60";
  std::vector<MatrixScanRange> scanRanges;
  std::vector<SnapshotRegion> regions;
  float maxMove = 50.0f;        // A larger move in one step is never blended.
  i32 stallLimit = 8;           // Passes without a new picture before the rate falls back.
  i32 downSwitchPictures = 30;  // Pictures that must want the base rate before the mode goes off.
  i32 stopBlanks = 30;          // Blank waits a picture may take before the mode stops.
  std::vector<u32> probes;      // Guest addresses of points that the picture trace follows.
  bool adaptive = true;         // Ramp up to a new rate and back off from late pictures.
  bool timePacing = false;      // Steps by the clock rather than by counted blanks.
};

// What the port's install fills; an empty hook is skipped.
struct HighFpsHooks {
  // Finishes the VIF1 and GS work queued so far.
  std::function<void()> drain;
  // The widescreen layer's per-frame sync, run at every flip of the paced frame.
  std::function<void()> frame_sync;
};

HighFpsHooks& GetHighFpsHooks();

// What the overrides read.
struct HighFpsOutputs {
  double rate = 0;  // 0 while the mode is off or unlocked.
  bool unlocked = false;
  float t = 1;  // 1 draws the current game step itself.
  bool configured = false;
};

const HighFpsOutputs& HighFpsPublished();

void ConfigureHighFps(const HighFpsConfig& config);
// Pictures a second at which the game shows its own steps; 0 before a configuration is installed.
double HighFpsBaseRate();

// At the start of every picture of the mission loop, with the steps taken so far.
void HighFpsBeginPicture(u32 step_number, u32 blanks);
// On pictures that follow a game step, after HighFpsBeginPicture: copies the tracked regions and
// matrices of the step just taken.
void HighFpsCaptureStep();
// On every picture, before the scene is drawn. While the mode is on this also blends the tracked
// regions and matrices in guest memory for the picture's place between two steps.
void HighFpsDrivePicture();
// After the game's flip: the steps to run before the next picture, 0 for a picture between two
// steps; kHighFpsOff while the mode is off.
inline constexpr u32 kHighFpsOff = 0xFFFFFFFF;
u32 HighFpsStepsDue(u32 blanks, i32 max_steps);
// Each time the game waits for a blank.
void HighFpsBlankWatchdog();
void StopHighFps(std::string_view reason);

// The guest address that each blended picture nudges, read once from its switch; 0 for none.
u32 HighFpsPokeSwitch();

// Forgets everything, as at the start of the program; for tests.
void ResetHighFpsForTest();

}  // namespace gv2
