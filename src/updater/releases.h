// The release list: the request, the fields read, and each variant's choice of a release and its
// Windows package. Runs on the calling worker thread.
#pragma once

#include <string>

#include "updater/json.h"
#include "updater/records.h"

namespace gv2::updater {

inline constexpr u64 kReleaseListLimit = 8 * 1024 * 1024;
inline constexpr char kChecksumListName[] = "SHA256SUMS.txt";

// Appends a piece; false once the text holds `limit` bytes or more.
bool CollectBody(std::string& body, const u8* data, u64 size, u64 limit);

std::string PackageAssetName(std::string_view package_name, std::string_view version);

// The launcher's choice over a parsed list; false when no release qualifies.
bool ChooseRelease(const JsonValue& list, std::string_view package_name, ReleaseInfo& chosen);

// May this copy update itself in place? The reason when not.
bool CanSelfUpdate(const Config& config, std::string* reason);
void RemoveUpdateLeftovers(const Config& config);
CheckResult CheckForUpdates(const Config& config);

// The start-up's choice: the newest release above `running` that has its package.
bool ChooseNewerRelease(const JsonValue& list, const UpdateGame& game, std::string_view running,
                        Release& chosen, std::string& error);
bool NewestRelease(const UpdateGame& game, const std::string& running, Release& release,
                   std::string& error);

}  // namespace gv2::updater
