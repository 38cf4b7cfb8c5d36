#include "runtime/kernel/gif/path2_hook.h"

#include <vector>

#include "runtime/core/bus.h"
#include "runtime/kernel/graphics_link.h"

namespace ps2host {

std::span<const u32> ApplyPath2DataHook(std::span<const u32> words, u32 source) {
  if (source == kNoSource || !Vif1DirectRewriteHook ||
      (Vif1DirectRewriteFilter && !Vif1DirectRewriteFilter())) {
    return words;
  }
  if (OnVif1Worker()) {
    // The worker's words are a private copy of the chain already.
    Vif1DirectRewriteHook({const_cast<u32*>(words.data()), words.size()}, source);
    return words;
  }
  static std::vector<u32> copy;  // Off the worker, only the EE thread runs the stream.
  copy.assign(words.begin(), words.end());
  Vif1DirectRewriteHook(copy, source);
  return copy;
}

}  // namespace ps2host
