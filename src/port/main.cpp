#include <cstdio>

#include "platform/console.h"
#include "platform/process.h"
#include "port/host_command_line.h"

int main(int argc, char** argv) {
  const int code = ps2host::ParseHostCommandLine(platform::CommandLineArguments(argc, argv));
  std::fflush(nullptr);
  platform::ExitNow(code);
}
