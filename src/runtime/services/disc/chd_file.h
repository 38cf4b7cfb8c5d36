// Opens a CHD with libchdr, after checking the sizes that libchdr takes on trust.
#pragma once

#include <libchdr/chd.h>

#include <memory>
#include <string>

#include "platform/file.h"

namespace ps2host {

struct ChdCloser {
  void operator()(chd_file* chd) const { chd_close(chd); }
};
using ChdHandle = std::unique_ptr<chd_file, ChdCloser>;

// The handle owns the file, and its header has a hunk size. Null, with a reason, on failure.
ChdHandle OpenChd(std::unique_ptr<platform::File> file, std::string& error);

}  // namespace ps2host
