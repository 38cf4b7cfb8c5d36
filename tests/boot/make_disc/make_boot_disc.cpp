// Writes the made-up boot disc as an ISO and as a CHD into a directory, for the tests that start
// the program on it.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "support/boot_disc/boot_disc.h"
#include "support/disc/chd_writer.h"

namespace {

bool WriteFile(const std::filesystem::path& path, const std::vector<u8>& bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  file.close();
  if (file) return true;
  std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_boot_disc DIRECTORY\n");
    return 64;
  }
  const std::filesystem::path directory = argv[1];
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  const std::vector<u8> iso = test::MakeBootDisc();
  return WriteFile(directory / "boot.iso", iso) &&
                 WriteFile(directory / "boot.chd", test::ToChd(iso))
             ? 0
             : 1;
}
