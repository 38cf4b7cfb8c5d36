// The RPC server behind the game's memory-card library, over a MemoryCard on the folder that
// MemcardFolder names when the first call arrives. EE thread.
#pragma once

#include <string>

#include "runtime/services/rpc_message.h"

namespace ps2host {

inline constexpr u32 kMemoryCardServerId = 0x80000400;

// Both are RpcHandlers. The second also logs each call while PS2HOST_MC_LOG is present.
RpcBytes MemoryCardServer(u32 procedure, const RpcBytes& request);
RpcBytes LoggedMemoryCardServer(u32 procedure, const RpcBytes& request);

// Ends the save that the game has under way on the card. The game's own save routine has it called
// once the last file of a save is written, before the screens say SAVED. True where the card holds
// the save whole, or has none under way; false where it could not make the save its own and has
// put the last save back, so that the game is to take the save for failed.
[[nodiscard]] bool EndMemoryCardSave();

// How the names of the game's save folders begin, which only the game's own data knows; without
// it, or while it is empty, every folder at the top of the card counts as a save's.
inline std::string (*SaveFolderPrefixHook)() = nullptr;

}  // namespace ps2host
