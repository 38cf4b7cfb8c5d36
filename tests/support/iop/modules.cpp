/*
 * Gives each embedded IOP module image through a function of its own, so that a test needs only
 * modules.h and not the embedded headers.
 */
#include "support/iop/modules.h"

#include "embedded/compute_irx.h"
#include "embedded/consumer_irx.h"
#include "embedded/provider_irx.h"
#include "embedded/server_irx.h"

namespace test {

std::span<const u8> ComputeModule() { return embedded::compute_irx(); }
std::span<const u8> ProviderModule() { return embedded::provider_irx(); }
std::span<const u8> ConsumerModule() { return embedded::consumer_irx(); }
std::span<const u8> ServerModule() { return embedded::server_irx(); }

}  // namespace test
