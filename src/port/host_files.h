// Where a run's settings and saves are, by its options. Main thread.
#pragma once

#include "base/game_identity.h"
#include "port/host_options.h"

namespace ps2host {

inline constexpr char kMemcardFolderName[] = "memcard";

// Reads the settings file, then applies --setting and --setting-at. A run in virtual time that
// names no directory reads no file, so that it goes the same way on every machine.
void LoadHostSettings(const HostOptions& options);

// Logs why the settings file could not be read, once for each reason.
void LogSettingsProblem();

void ChooseMemcardFolder(const HostOptions& options);

// The game's identity with its directories and its disc filled in.
GameIdentity IdentityForLauncher(const HostOptions& options);

}  // namespace ps2host
