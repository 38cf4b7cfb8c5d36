/*
 * Builds the devices in member order, then installs their handlers from the constructor's body,
 * when the objects that those handlers use already exist.
 */
#include "runtime/kernel/devices.h"

#include "runtime/kernel/dma/status.h"
#include "runtime/kernel/interrupts.h"
#include "runtime/kernel/timers.h"

namespace ps2host {

Devices::Devices(GraphicsLink& graphics, bool check_guesses)
    : path3_(graphics),
      guess_(check_guesses),
      dma_(graphics, path3_, guess_, copies_),
      registers_(graphics, path3_, guess_) {
  dma_.Install();
  InstallDmaStatus();
  guess_.Install();
  registers_.Install();
  InstallIntc();
  InstallTimers();
}

}  // namespace ps2host
