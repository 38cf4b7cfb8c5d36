// What the console's firmware would do: finds the boot executable, loads it and starts it.
// EE thread.
#pragma once

#include "port/host_options.h"

namespace ps2host {

// `disc` may be empty when the options name an executable. Only an exception ends this.
[[noreturn]] void BootGame(const HostOptions& options, const std::string& disc);

// Says that the start has found the image at `path` valid, as a player's start does: its boot file,
// every file and directory of its file system, and the boot file's checksum. Booting from that
// image then does not check it again, so that a start checks its disc once, and the game's window
// never waits on a check. Main thread, before the host run.
void NoteDiscCheckedAtStart(std::string path);

}  // namespace ps2host
