// An owned C stream, for the sound code's logs and dumps.
#pragma once

#include <cstdio>
#include <memory>

namespace ps2host::audio {

struct StreamCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using StreamFile = std::unique_ptr<std::FILE, StreamCloser>;

}  // namespace ps2host::audio
