// The driver's own interpolation of guest memory: the snapshot regions and the matrices that it
// finds by scanning, each blended in place between the last two game steps before a picture and
// put back afterwards, and the two diagnostic files (the blends log and the picture trace). Only
// the driver calls this; EE thread.
#pragma once

#include <cstdio>

#include "game/high_fps/driver.h"

namespace gv2 {

// What the picture trace reports of the driver's state.
struct HighFpsPictureFacts {
  u64 picture_count = 0;
  double rate = 0;
  u32 ticks = 0;
  float t = 1;
  u32 blanks = 0;
};

// Takes the lists of the configuration and sizes the regions' state.
void ConfigureHighFpsEngine(const HighFpsConfig& config);
void CaptureHighFpsStep(u64 picture_count);
// Puts back what the previous picture wrote, wherever guest memory still holds it.
void HighFpsRestoreWrites();
// Restores, then, when t < 1, blends the regions and places the matrices.
void HighFpsInterpolatePass(float t);
// Forgets the known matrices, the candidate addresses and the motion records.
void ForgetHighFpsMatrices();
// Forgets what the previous picture wrote, without putting anything back.
void DropHighFpsWrites();
// Adds 0.5 to the float at the poke address, when there is one.
void HighFpsPoke();
// One row of the picture trace per picture, when the trace is on.
void HighFpsTraceRow(const HighFpsPictureFacts& facts);

// The diagnostic files; null when their switch is absent or the file does not open.
std::FILE* HighFpsOpenBlendsLog();
std::FILE* HighFpsOpenTrace();

// Closes the files and forgets everything, as at the start of the program.
void ResetHighFpsEngineForTest();

}  // namespace gv2
