/*
 * Holds the one current disc and extracts file names from guest paths.
 */
#include "runtime/iop/disc.h"

namespace ps2host::iop {
namespace {

std::unique_ptr<Disc>& Drive() {
  static std::unique_ptr<Disc> disc = std::make_unique<Disc>();
  return disc;
}

}  // namespace

Disc& GetDisc() { return *Drive(); }

// Destroys the old disc, so no reference from GetDisc() may be used afterwards.
void SetDisc(std::unique_ptr<Disc> disc) { Drive() = std::move(disc); }

std::string_view FileNameOf(std::string_view path) {
  // Without a separator, npos + 1 is 0 and keeps the whole path.
  const std::string_view name = path.substr(path.find_last_of("\\/:") + 1);
  return name.substr(0, name.find(';'));
}

}  // namespace ps2host::iop
