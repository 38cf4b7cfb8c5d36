// The EE's devices that the kernel models, put together: the DMA controller, the interrupt
// controller, the timers, and the registers in front of VIF1, the GIF and the GS.
#pragma once

#include "runtime/kernel/dma/chain_copy_pool.h"
#include "runtime/kernel/dma/controller.h"
#include "runtime/kernel/gif/path3.h"
#include "runtime/kernel/gif/status_guess.h"
#include "runtime/kernel/graphics_registers.h"

namespace ps2host {

class Devices {
 public:
  // Installs their handlers on the bus, which must not be used once they are gone. For the EE
  // thread, before any guest code runs.
  Devices(GraphicsLink& graphics, bool check_guesses);

  // What the VIF1 stream, the GS and the frame end report to.
  Path3& path3() { return path3_; }
  GraphicsRegisters& registers() { return registers_; }

 private:
  ChainCopyPool copies_;  // First: words held on path 3 keep their copies.
  Path3 path3_;
  GifStatGuess guess_;
  DmaController dma_;
  GraphicsRegisters registers_;
};

}  // namespace ps2host
