#pragma once

#include <string>

#include "base/types.h"

namespace test {

// Its first byte gives its number, and no mixture of two saves or part of one is a save.
inline std::string NumberedSave(u8 number) {
  return std::string(40 * 1024 + number, static_cast<char>(number));
}

}  // namespace test
