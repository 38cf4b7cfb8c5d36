#pragma once

#include <array>
#include <string>
#include <string_view>

#include "base/types.h"

namespace test {

// The files of a save, each of which holds the save.
inline constexpr std::array<std::string_view, 3> kSaveFiles = {"data", "head", "icon"};

// Its first byte gives its number, and no mixture of two saves or part of one is a save.
inline std::string NumberedSave(u8 number) {
  return std::string(40 * 1024 + number, static_cast<char>(number));
}

}  // namespace test
