// Writes each target's seeds to FOLDER/<target>/seed-<n>, for the fuzzers to start from.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "fuzz/target.h"

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 64;
  }
  // Targets register themselves through static objects, so the list holds those linked into this
  // program.
  for (const gv2::fuzz::Target& target : gv2::fuzz::Targets()) {
    const fs::path folder = fs::path(argv[1]) / target.name;
    fs::create_directories(folder);
    int number = 0;
    for (const gv2::fuzz::Bytes& seed : target.seeds()) {
      // Numbers restart at 0 for each target, so card's two seeds become card/seed-0 and
      // card/seed-1, replacing files of those names.
      std::ofstream out(folder / ("seed-" + std::to_string(number++)), std::ios::binary);
      out.write(reinterpret_cast<const char*>(seed.data()),
                static_cast<std::streamsize>(seed.size()));
      // A failed open also shows here, since it sets the stream's fail state.
      if (!out) {
        std::fprintf(stderr, "cannot write the seeds of %s\n", target.name);
        return 1;
      }
    }
  }
  return 0;
}
