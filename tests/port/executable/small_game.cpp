// The whole port around a small guest in the game's place.
#include "base/game_identity.h"
#include "base/log.h"
#include "platform/console.h"
#include "port/startup/port_main.h"
#include "support/small_guest/small_guest.h"

namespace {

// Stands for a player who accepts the disc image that is offered, and quits when there is none.
bool Launcher(ps2host::GameIdentity& identity) {
  ps2host::Log("[launcher] data in %s", identity.data_dir.c_str());
  return !identity.disc.empty();
}

}  // namespace

int main(int argc, char** argv) {
  ps2host::PortMain(platform::CommandLineArguments(argc, argv),
                    {test::SmallGuest(), [] { ps2host::LauncherHook = Launcher; }});
}
