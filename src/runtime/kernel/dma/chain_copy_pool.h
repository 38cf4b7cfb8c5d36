// Recycles the buffers in which transfers travel to the VIF1 worker, so that a kick allocates no
// room for its data. Any thread.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "runtime/kernel/dma/chain.h"

namespace ps2host {

class ChainCopyPool {
 public:
  // An empty copy that comes back when its last owner lets go of it, which the pool must outlive.
  std::shared_ptr<ChainCopy> Take();

 private:
  std::unique_ptr<ChainCopy> TakeFree();
  void ReturnChainCopy(std::unique_ptr<ChainCopy> copy);

  std::mutex mutex_;
  std::vector<std::unique_ptr<ChainCopy>> free_;
};

}  // namespace ps2host
