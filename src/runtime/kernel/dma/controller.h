// The DMA controller. It has no timing: the store that sets a channel's STR moves all the data,
// leaves the registers in their final state and raises the interrupt. Only the delivery of VIF1 and
// GIF data may come later, on the VIF1 worker, from a copy. For the EE thread.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "runtime/kernel/dma/chain.h"

namespace ps2host {

class ChainCopyPool;
class GifStatGuess;
class GraphicsLink;
class Path3;

class DmaController {
 public:
  DmaController(GraphicsLink& graphics, Path3& path3, GifStatGuess& guess, ChainCopyPool& copies)
      : graphics_(graphics), path3_(path3), guess_(guess), copies_(copies) {}

  // Installs the CHCR of every channel but the IPU's two.
  void Install();

 private:
  struct Kick {
    const Channel& channel;
    Chcr chcr;
    bool note;  // Whether the transfer should describe itself; it returns nothing otherwise.

    bool FeedsGs() const { return channel.index == kDmaVif1 || channel.index == kDmaGif; }
  };

  void KickDma(const Channel& channel);
  bool NoteWanted(const Channel& channel) const;
  std::string Transfer(const Kick& kick);

  std::string Walk(const Kick& kick);
  DmaOutcome WalkForWorker(const Kick& kick, DmaChannelState& state);
  DmaOutcome WalkDirectly(const Kick& kick, DmaChannelState& state);
  void GuessAtKick(const Kick& kick, u64 quadwords);
  void DeliverChainCopy(DmaChannelIndex channel, const std::shared_ptr<ChainCopy>& copy,
                        u64 quadwords);

  std::string Download(const Kick& kick);
  static std::string ScratchpadToMemory(const Kick& kick);
  static std::string MemoryToScratchpad(const Kick& kick);

  GraphicsLink& graphics_;
  Path3& path3_;
  GifStatGuess& guess_;
  ChainCopyPool& copies_;
  std::array<bool, DmaChannelTable.size()> noted_{};
};

}  // namespace ps2host
