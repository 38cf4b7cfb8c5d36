/*
 * Lends out copies through shared pointers whose deleter puts the buffer back on a locked free
 * list.
 */
#include "runtime/kernel/dma/chain_copy_pool.h"

namespace ps2host {
namespace {

constexpr size_t kMostFreeCopies = 16;
constexpr size_t kReservedWords = 65'536;
constexpr size_t kReservedRuns = 1'024;

}  // namespace

std::shared_ptr<ChainCopy> ChainCopyPool::Take() {
  std::unique_ptr<ChainCopy> copy = TakeFree();
  // Clearing keeps the capacity, so the reserves below allocate nothing for a recycled copy.
  copy->words.clear();
  copy->runs.clear();
  copy->words.reserve(kReservedWords);
  copy->runs.reserve(kReservedRuns);
  return {copy.release(),
          [this](ChainCopy* used) { ReturnChainCopy(std::unique_ptr<ChainCopy>(used)); }};
}

std::unique_ptr<ChainCopy> ChainCopyPool::TakeFree() {
  const std::lock_guard lock(mutex_);
  if (free_.empty()) return std::make_unique<ChainCopy>();
  std::unique_ptr<ChainCopy> copy = std::move(free_.back());
  free_.pop_back();
  return copy;
}

void ChainCopyPool::ReturnChainCopy(std::unique_ptr<ChainCopy> copy) {
  const std::lock_guard lock(mutex_);
  // With 16 copies free already, this one stays in the parameter and is destroyed with it.
  if (free_.size() < kMostFreeCopies) free_.push_back(std::move(copy));
}

}  // namespace ps2host
