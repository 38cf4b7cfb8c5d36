// The first static initialiser. The C library is ready, and passes it main's arguments.
#include "port/entry/processor_check.h"

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace ps2host {
namespace {

bool TestSwitchIsSet() {
  const char* value = getenv("PS2HOST_TEST_NO_AVX2");
  return value && value[0] != '\0';
}

bool FindSse4Sibling(char (&path)[PATH_MAX]) {
  constexpr char kSuffix[] = "-sse4";
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
  if (length <= 0 || length + sizeof kSuffix > sizeof path) return false;
  memcpy(path + length, kSuffix, sizeof kSuffix);
  return access(path, F_OK) == 0;
}

// The sibling takes this process's place, so this returns only when it could not be started.
int RelaunchSibling(const char* path, char** argv) {
  execv(path, argv);
  perror(path);
  return kExitSiblingFailed;
}

[[gnu::constructor(101)]] void CheckProcessorAndStart(int, char** argv) {
  if (ProcessorHasAvx2() && !TestSwitchIsSet()) return;
  char sibling[PATH_MAX];
  if (FindSse4Sibling(sibling)) _exit(RelaunchSibling(sibling, argv));
  fputs("Processor not supported\n\n" GV2_UNSUPPORTED_PROCESSOR_TEXT "\n", stderr);
  _exit(kExitUnsupportedProcessor);
}

}  // namespace
}  // namespace ps2host
