// What --vu-bench can do with a run file. Each returns the exit code.
#pragma once

#include "runtime/vu/tools/run_file.h"

namespace ps2host {

using VuRuns = std::span<const VuRunRecord>;

// Times the runs, `repeats` times over, and prints a hash of their results.
int TimeVuRuns(VuReplayer& replayer, VuRuns runs, int repeats);

// `settings` is the value of the mode's switch.
// PS2HOST_VU_PERTURB: changes one lane at one pair, and lists the memory that changes with it.
int PerturbVuRun(VuReplayer& replayer, VuRuns runs, const std::string& settings);
// PS2HOST_VU_FIND: finds the run, and the pair in it, that stores a value.
int FindVuStore(VuReplayer& replayer, VuRuns runs, const std::string& settings);
// PS2HOST_VU_STEPS: shows registers after each of a range of pairs.
int StepVuRun(VuReplayer& replayer, VuRuns runs, const std::string& settings);

}  // namespace ps2host
