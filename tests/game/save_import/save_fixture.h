// Sister-port saves made on the disk for a test.
#pragma once

#include <string>
#include <vector>

#include "base/files.h"
#include "support/files/scratch.h"

namespace gv2::test_saves {

// The data file of a save: the magic, the amount, the sorties and the title, `size` bytes long.
inline std::vector<u8> SaveData(std::string_view title, u32 amount, u16 sorties,
                                size_t size = 29792, u32 magic = 0x00007430) {
  std::vector<u8> data(size);
  const auto put = [&](size_t at, u32 value, int bytes) {
    for (int i = 0; i < bytes && at + i < size; ++i) data[at + i] = static_cast<u8>(value >> 8 * i);
  };
  put(0, magic, 4);
  put(4, amount, 4);
  put(12, sorties, 2);
  for (size_t i = 0; i < title.size() && 52 + i < size; ++i) data[52 + i] = title[i];
  return data;
}

// Puts a save folder with its data file under `card` in the scratch directory.
inline std::string PutSave(const test::ScratchDirectory& scratch, const std::string& card,
                           const std::string& name, std::span<const u8> data) {
  scratch.Write(card + "/" + name + "/" + name, data);
  return scratch / (card + "/" + name);
}

}  // namespace gv2::test_saves
