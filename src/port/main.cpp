#include "platform/console.h"
#include "port/startup/port_main.h"

int main(int argc, char** argv) {
  // TODO(lifted): the table of translated functions.
  // TODO(game): InstallGamePort.
  ps2host::PortMain(platform::CommandLineArguments(argc, argv), {});
}
