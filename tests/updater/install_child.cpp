// The install that interrupted_install_test.cpp kills: installs the staged tree STAGED into the
// folder INSTALL, as the start-up's updater does, and exits with 0, or with 1 after saying why.
#include <cstdio>
#include <string>

#include "updater/leftovers.h"
#include "updater/package.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: updater_install_child STAGED INSTALL\n");
    return 64;
  }
  using namespace gv2::updater;
  std::string error;
  if (!InstallStagedFiles(PathFromUtf8(argv[1]), PathFromUtf8(argv[2]), error, Voice::kStartUp)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  return 0;
}
