// Collects what is written to standard error, which is where the log goes. One at a time.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace test {

class LogCapture {
 public:
  LogCapture() { testing::internal::CaptureStderr(); }
  ~LogCapture() { testing::internal::GetCapturedStderr(); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // The text since the previous call, with plain line feeds.
  std::string Take() {
    std::string text = testing::internal::GetCapturedStderr();
    testing::internal::CaptureStderr();
    std::erase(text, '\r');
    return text;
  }
};

}  // namespace test
