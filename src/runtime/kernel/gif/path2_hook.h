// Lets the game layer rewrite VIF1's DIRECT data on their way to GIF path 2.
#pragma once

#include <functional>
#include <span>

#include "base/types.h"

namespace ps2host {

// Set these before the game runs. They are called on the thread that runs the VIF1 stream, for data
// that came from guest address `source`. Without the predicate the hook always applies.
inline std::function<void(std::span<u32> words, u32 source)> Vif1DirectRewriteHook;
inline std::function<bool()> Vif1DirectRewriteFilter;

// The words to send; valid until the next call. Guest memory is never changed.
std::span<const u32> ApplyPath2DataHook(std::span<const u32> words, u32 source);

}  // namespace ps2host
