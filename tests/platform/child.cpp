// The child of process_test.cpp: prints each argument in brackets and exits with their number.
#include <cstdio>
#include <string_view>

#include "platform/wait.h"

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "hang") {
    for (;;) platform::SleepNs(1'000'000'000);
  }
  for (int i = 1; i < argc; ++i) std::printf("[%s]", argv[i]);
  return argc - 1;
}
