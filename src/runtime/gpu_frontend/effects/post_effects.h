// Post effects that the game asks for through the GS model's extension registers: the target and
// depth buffer they apply to are found and made current, overrides from the environment are
// applied, and the request goes to the renderer. GS consumer thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/gpu_frontend/front_end_state.h"
#include "runtime/gs/hooks.h"

namespace ps2host {

struct EffectOverride {
  float value = 0;
  u32 parameter = 0;
  u32 effect = 0;
};

// "effect.parameter=value" entries separated by commas; an entry that does not read as three
// numbers, or names a parameter above 21, is left out.
std::vector<EffectOverride> ParseEffectOverrides(std::string_view text);

// The switches of the environment, read once for the process.
struct EffectSwitches {
  bool log = false;                       // PS2HOST_EFFECT_LOG
  bool none = false;                      // PS2HOST_GPU_NO_EFFECTS
  std::string skip;                       // PS2HOST_EFFECT_SKIP, effect numbers separated by commas
  std::vector<EffectOverride> overrides;  // PS2HOST_EFFECT_SET
  // Read on the first effect the game asks for, and kept for the process.
  static const EffectSwitches& FromEnvironment();
};

// Whether `effect` is on the comma-separated `list`.
bool EffectListed(std::string_view list, u32 effect);

// Hands one effect to the renderer, or drops it; true when the renderer ran it.
bool RunGpuEffect(GpuFrontEndState& fe, u64 effect_word, const gs::EffectParameters& words,
                  const EffectSwitches& switches);

// The hook the GS model calls for every write of the effect register.
void GpuEffectHook(u64 effect_word, const gs::EffectParameters& words);

}  // namespace ps2host
