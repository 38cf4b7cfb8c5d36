#include "base/log.h"

int main() {
  ps2host::Log("[port] this build has no runtime");
  return 2;
}
