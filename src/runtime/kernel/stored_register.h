// A device's own view of its registers.
#pragma once

#include "runtime/core/bus.h"

namespace ps2host {

// The word that backs a device register. Using it runs no handler and waits for no worker.
inline u32& StoredRegister(u32 address) {
  return *reinterpret_cast<u32*>(GetBus().Translate(address, sizeof(u32)));
}

}  // namespace ps2host
