// The "[gs]" trace: a line for every GIF tag, transfer and draw. Its settings change only while
// nothing is executing the model.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "runtime/gs/hooks.h"
#include "runtime/gs/registers/gif_tag.h"

namespace ps2host::gs {

struct Trace {
  // Tracing also turns the batched paths off, so that every quadword has its own source address.
  bool enabled = false;
  std::FILE* output = stderr;

  void Write(std::string_view text) const { std::fwrite(text.data(), 1, text.size(), output); }
};

// The guest addresses from which the latest colour and the latest vertex came.
struct TraceSources {
  u32 colour = 0;
  u32 vertex = 0;
};

std::string DescribeTag(u32 path, const GifTag& tag);
std::string DescribeXyOffset(u32 context, u64 value);
std::string DescribeTransfer(const RegisterFile& registers);
std::string DescribeDraw(const DrawCall& draw, TraceSources sources);

}  // namespace ps2host::gs
