/*
 * Stands in for the host's keyboard and controllers: a test sets the input fields between reports,
 * and each Rumble call is appended to rumbles in order.
 */
#pragma once

#include <set>

#include "runtime/services/pad/input_devices.h"

namespace test {

struct FakeDevices : ps2host::InputDevices {
  bool HasFocus() override { return focus; }
  bool IsKeyDown(i32 code) override { return keys.contains(code); }
  std::vector<ps2host::ControllerState> Controllers() override { return controllers; }
  void Rumble(u16 large, u16 small) override { rumbles.emplace_back(large, small); }

  bool focus = true;
  std::set<i32> keys;
  std::vector<ps2host::ControllerState> controllers;
  std::vector<std::pair<u16, u16>> rumbles;
};

}  // namespace test
