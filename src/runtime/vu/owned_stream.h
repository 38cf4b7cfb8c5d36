// A C stream that closes itself, for the VU's diagnostic files.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "platform/file.h"

namespace ps2host::vu {

struct StreamCloser {
  void operator()(std::FILE* stream) const { std::fclose(stream); }
};
using OwnedStream = std::unique_ptr<std::FILE, StreamCloser>;

// Null when the file does not open.
inline OwnedStream OpenOwnedStream(const std::string& path, const char* mode) {
  return OwnedStream(platform::OpenStream(path, mode));
}

}  // namespace ps2host::vu
