#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/log/log_capture.h"

namespace ps2host {

// What `action` logs.
template <class Action>
std::string LogOf(Action action) {
  test::LogCapture log;
  action();
  return log.Take();
}

// What `action` throws; the test fails when it throws nothing.
template <class Exception, class Action>
Exception Thrown(Action action) {
  try {
    action();
  } catch (const Exception& exception) {
    return exception;
  }
  ADD_FAILURE() << "nothing was thrown";
  return {};
}

}  // namespace ps2host
