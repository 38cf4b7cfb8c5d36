// The speculation experiment's timing model: workers start segments of runs ahead of time from
// predicted states, and a segment whose prediction was wrong runs again. Time is counted in pairs.
#pragma once

#include "runtime/vu/tools/spec_model.h"

namespace ps2host {

struct VuSpecSetup {
  // With this segmentation a segment begins wherever a prediction would hold.
  static constexpr int kWherePredictable = 1000;

  int workers = 4;
  int window = 64;  // how many runs the workers may be ahead
  // Above 0: runs in a segment. Otherwise a segment begins where the VIF wrote at least as many
  // lanes as its negative.
  int segmentation = 8;
  int unit_cost = 400;  // of starting a segment

  // The source run is the first unfinished one, unless it is chosen by program:
  int oracle_distance = 0;         // so many runs of the program back, finished or not
  bool program_predictor = false;  // the program's latest finished run
};

struct VuSpecFindings {
  VuSpecFailures failures;
  std::vector<VuSegment> right_segments;
};

// Prints one line.
void VuSpecSimulate(VuSpecModel& model, const VuSpecSetup& setup,
                    VuSpecFindings* findings = nullptr);

}  // namespace ps2host
