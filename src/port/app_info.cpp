/*
 * Supplies the port's fixed title, version, base name and repository, and registers the game's
 * identity from them and the boot constants.
 */
#include "port/app_info.h"

#include "base/game_identity.h"

namespace ps2host {

AppInfo ThisApp() { return {"Gorvath 2: Brineholt", GV2_VERSION, "gv2bh", "Hallvik/Quorrel"}; }

void RegisterGameIdentity(const std::string& data_dir, const std::string& exe_dir) {
  const AppInfo app = ThisApp();
  SetGameIdentity(app.title, app.version, "SLUS_299.06", GV2_BOOT_SHA256, data_dir, exe_dir);
}

}  // namespace ps2host
