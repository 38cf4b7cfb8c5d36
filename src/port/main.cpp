#include "lifted/game_table.h"
#include "platform/console.h"
#include "port/startup/port_main.h"

int main(int argc, char** argv) {
  // TODO(game): hand in InstallGamePort as `install`.
  const ps2host::GameCode game = {.functions = lifted::GameFunctionTable()};
  ps2host::PortMain(platform::CommandLineArguments(argc, argv), game);
}
