#include "base/log.h"

#include <cstdio>

#include "base/text.h"

namespace ps2host {

void Log(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  const std::string line = FormatList(format, arguments) + '\n';
  va_end(arguments);
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace ps2host
