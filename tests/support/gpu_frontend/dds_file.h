// DDS files made up for tests.
#pragma once

#include <cstring>
#include <vector>

#include "base/types.h"

namespace test {

// A DDS file of one kind; `code` is a four-character code or empty for 32-bit RGB.
inline std::vector<u8> Dds(const char* code, u32 width, u32 height, u32 mip_count,
                           size_t data_bytes, u32 red_mask = 0x00FF0000, u32 bits = 32) {
  std::vector<u8> file(128 + data_bytes);
  const auto put = [&](size_t at, u32 value) { std::memcpy(&file[at], &value, 4); };
  std::memcpy(file.data(), "DDS ", 4);
  put(4, 124);
  put(8, 0x1007 | (mip_count ? 1u << 17 : 0));
  put(76, 32);
  put(108, 0x1000);
  put(12, height);
  put(16, width);
  put(28, mip_count);
  if (*code) {
    put(80, 4);
    std::memcpy(&file[84], code, 4);
  } else {
    put(80, 0x40);
    put(88, bits);
    put(92, red_mask);
  }
  for (size_t i = 128; i < file.size(); ++i) file[i] = static_cast<u8>(i * 37);
  return file;
}

}  // namespace test
