// Which executable a disc boots, and whether it is the expected one. Any thread may call these.
#pragma once

#include <string>
#include <string_view>

#include "runtime/services/disc/disc_image.h"

namespace ps2host {

// The path on SYSTEM.CNF's BOOT2 line without its device, such as "\SLUS_299.06;1", ready for
// ReadDiscFile. Empty when the disc has none.
std::string ParseSystemCnf(const DiscImage& disc);

// A boot path without its leading separators and its version: "SLUS_299.06".
std::string BootFileName(std::string_view boot_path);

// True when the disc boots `expected_name` and that file's SHA-256 is `expected_digest`, in either
// letter case. An empty digest checks the name alone. Otherwise `error` says what differs.
bool CheckBootDisc(const DiscImage& disc, const std::string& expected_name,
                   const std::string& expected_digest, std::string* error);

}  // namespace ps2host
