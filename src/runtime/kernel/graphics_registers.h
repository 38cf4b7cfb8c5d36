// The registers of the GS, the GIF and VIF1 that do more than store what is written. For the EE
// thread, except GsFinishSignal.
#pragma once

#include <array>
#include <atomic>

#include "base/types.h"

namespace ps2host {

class GifStatGuess;
class GraphicsLink;
class Path3;

class GraphicsRegisters {
 public:
  GraphicsRegisters(GraphicsLink& graphics, Path3& path3, GifStatGuess& guess)
      : graphics_(graphics), path3_(path3), guess_(guess) {}

  void Install();

  // The GS has executed a write of FINISH. For whichever thread runs the GS.
  void GsFinishSignal() { finish_.signalled = true; }

 private:
  struct GsFinishState {
    bool awaited = false;
    std::atomic<bool> signalled{false};
  };

  // To read an image back, the game turns both VIF1's FIFO (FDR) and the GS's bus (BUSDIR) around.
  struct GsDownloadState {
    bool fifo_reversed = false;
    bool bus_reversed = false;
    std::array<u8, 16> latch{};  // Reading the FIFO's first word fetches a whole quadword.

    bool Open() const { return fifo_reversed && bus_reversed; }
  };

  void GsPrivilegedWrite(u32 address);
  void GsCsrWrite(u64 value);
  u64 GsCsrRead(u64 stored);
  void GsBusDirWrite(u64 value);
  void GifCtrlWrite(u64 value);
  void Vif1StatWrite(u64 value);
  u64 Vif1StatRead(u64 stored);
  void Vif1FifoWrite(u64 value);
  void Vif1FeedFifoQword(const std::array<u32, 4>& words);
  u64 Vif1FifoRead(u32 word, u64 stored);

  GraphicsLink& graphics_;
  Path3& path3_;
  GifStatGuess& guess_;

  GsFinishState finish_;
  GsDownloadState download_;
};

}  // namespace ps2host
