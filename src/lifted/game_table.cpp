/*
 * Hands the game's routine table to the runtime, first to register it, then to install the SDK
 * overrides.
 */
#include "lifted/game_table.h"

#include "runtime/core/function_table.h"
#include "runtime/core/sdk_routines.h"

namespace lifted {

void RegisterGameRoutines() {
  ps2host::RegisterFunctionTable(GameFunctionTable());
  ps2host::InstallSdkOverrides(GameFunctionTable());
}

}  // namespace lifted
