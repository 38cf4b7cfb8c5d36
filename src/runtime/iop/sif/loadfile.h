// The LOADFILE RPC server, through which the EE loads IOP modules, and the IOP reboot, which
// changes only the version that this server reports. EE thread.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "base/types.h"

namespace ps2host {

inline constexpr u32 kLoadfileServerId = 0x80000006;

// An RpcHandler. Modules on the run list are started; the others are only recorded, because the
// host serves what they would.
std::vector<u8> HandleLoadfileRpc(u32 procedure, const std::vector<u8>& request);

// Four ASCII digits. The file I/O server reports them too.
std::array<u8, 4> LoadfileVersion();

// Takes the version from a replacement image on the disc. Nothing is restarted.
void RebootIop(const std::string& image_path);

}  // namespace ps2host
