// The whole program, with the routines of the boot path that are not written yet passed.
#include "game/install/install.h"
#include "lifted/game_table.h"
#include "platform/console.h"
#include "port/startup/port_main.h"
#include "support/boot_stubs/pending_stubs.h"

int main(int argc, char** argv) {
  const ps2host::GameCode game = {.functions = lifted::GameFunctionTable(), .install = [] {
                                    gv2::InstallGamePort();
                                    test::StubPendingBootRoutines();
                                  }};
  ps2host::PortMain(platform::CommandLineArguments(argc, argv), game);
}
