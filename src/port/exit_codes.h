// The process's exit codes.
#pragma once

namespace ps2host {

enum ExitCode : int {
  kExitSuccess = 0,  // also when the guest exits, whatever its own code
  kExitStopped = 2,  // the host report says why
  kExitHung = 3,     // ended by the stuck watchdog, or from the freeze dialog
  kExitUsage = 64,
  kExitWrongDisc = 65,
  kExitDamagedDisc = kExitWrongDisc,  // the image could not give the game what it read
  kExitNoSuchDisc = 66,
  kExitUnsupportedProcessor = 70,
  kExitSiblingFailed = 71,
};

}  // namespace ps2host
