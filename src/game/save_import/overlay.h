// Shows the sister port's saves read-only on the memory card in slot 1, so that the game's own
// conversion screens can read them. Nothing is copied: every read goes to the sister port's files,
// and whatever the overlay does not serve goes to the real card's server unchanged. EE thread.
#pragma once

#include <functional>
#include <string>

#include "game/save_import/discovery.h"
#include "lifted/kit/addresses.h"
#include "lifted/sdk/card/routines.h"
#include "runtime/core/context.h"
#include "runtime/iop/sif/rpc_registry.h"

namespace gv2 {

inline constexpr u32 kSceMcInitPc = lifted::McInit.pc;
inline constexpr u32 kMemoryCardServerId = 0x80000400;

// Wraps the real card's server on the game's first card initialisation that finds it.
void SceMcInitOverride(lifted::Context& ctx);
// Lets the next initialisation wrap the server again.
void ResetSaveImportWrap();

ps2host::RpcHandler MakeGv2OverlayMcserv(ps2host::RpcHandler wrapped,
                                         std::function<std::string()> folder,
                                         std::function<Gv2SaveDiscovery()> discovery);

// A folder chosen by the player in the system's dialog; empty when cancelled or not to be had.
std::string PickFolder(const std::string& title);

}  // namespace gv2
