// Connects the sound engines to the IOP, and them to the device and the WAV capture. EE thread.
#pragma once

#include "port/host_options.h"

namespace ps2host {

void StartAudio(const HostOptions& options);

// Closes the device and completes the capture.
void StopAudio();

}  // namespace ps2host
