/*
 * Hands the command line, the game's function table and its installer to PortMain, which ends the
 * process itself.
 */
#include "game/install/install.h"
#include "lifted/game_table.h"
#include "platform/console.h"
#include "port/startup/port_main.h"

int main(int argc, char** argv) {
  const ps2host::GameCode game = {.functions = lifted::GameFunctionTable(),
                                  .install = gv2::InstallGamePort};
  ps2host::PortMain(platform::CommandLineArguments(argc, argv), game);
}
