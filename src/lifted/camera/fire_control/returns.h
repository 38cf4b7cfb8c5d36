// The return addresses of the lock-on reticles' ProjectToScreen calls, which the host's overrides
// recognise by `ra`; the reticles make them with `.From`.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

inline constexpr u32 kReticleType2FromProject = 0x163340;
inline constexpr u32 kReticleType0FromProject = 0x163688;
inline constexpr u32 kReticleType1FromProject = 0x164110;

}  // namespace lifted
