// IOP modules of our own, compiled from modules/*.c, where each says what it does.
#pragma once

#include <span>

#include "base/types.h"

namespace test {

std::span<const u8> ComputeModule();
std::span<const u8> ProviderModule();
std::span<const u8> ConsumerModule();
std::span<const u8> ServerModule();

}  // namespace test
