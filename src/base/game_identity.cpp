/*
 * Keeps one process-wide record of the game's identity and the memory card folder. The getters
 * hand out references into it, so a later setter call changes what those references show. Nothing
 * here locks, so the setters must be done before other threads read.
 */
#include "base/game_identity.h"

#include "base/switches.h"

namespace ps2host {
namespace {

struct Stored {
  GameIdentity identity;
  std::string memcard_folder;
};

Stored& GetStored() {
  static auto& stored = *new Stored;
  return stored;
}

}  // namespace

const GameIdentity& GetGameIdentity() { return GetStored().identity; }

void SetGameIdentity(const std::string& title, const std::string& version,
                     const std::string& boot_executable, const std::string& expected_sha256,
                     const std::string& data_dir, const std::string& exe_dir) {
  GameIdentity& identity = GetStored().identity;
  identity.title = title;
  identity.version = version;
  identity.boot_executable = boot_executable;
  identity.expected_sha256 = expected_sha256;
  if (!data_dir.empty()) identity.data_dir = data_dir;
  if (!exe_dir.empty()) identity.exe_dir = exe_dir;
}

const std::string& MemcardFolder() { return GetStored().memcard_folder; }

void SetMemcardFolder(std::string folder) { GetStored().memcard_folder = std::move(folder); }

// Unset, empty and "0" all mean no; other text, even "false", means yes.
bool StartedByOutsideLauncher() {
  const std::string value = SwitchText("PELORIN").value_or("");
  return !value.empty() && value != "0";
}

}  // namespace ps2host
