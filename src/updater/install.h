// The launcher's install: download, verify, unpack, install with a way back, restart. Runs on the
// launcher's install worker; the cancel flag may be set from any thread.
#pragma once

#include <atomic>
#include <functional>

#include "updater/records.h"

namespace gv2::updater {

using ProgressCallback = std::function<void(const Progress&)>;

InstallResult DownloadAndInstall(const Config& config, const ReleaseInfo& release,
                                 const std::atomic<bool>& cancel, const ProgressCallback& progress);

}  // namespace gv2::updater
