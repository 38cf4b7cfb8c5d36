// Makes up a disc in memory, for tests that need one.
//
//   GetDiscImage().OpenMemory(IsoBuilder().Boot("SLUS_299.06", elf).Add("DATA/A.BIN", a).Build());
#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/types.h"

namespace test {

class IsoBuilder {
 public:
  // `path` has '/' between its names and no version; its directories come into being with it.
  IsoBuilder& Add(std::string_view path, std::span<const u8> contents);
  IsoBuilder& AddText(std::string_view path, std::string_view text);

  // Adds the executable and a SYSTEM.CNF that boots it.
  IsoBuilder& Boot(std::string_view name, std::span<const u8> executable);

  // An image of 2048-byte sectors.
  std::vector<u8> Build() const;

 private:
  struct Node {
    std::vector<u8> contents;
    std::map<std::string, Node> children;  // a node with children is a directory
  };
  class Writer;

  Node root_;
};

// The same disc as 2352-byte sectors of Mode 1 or 2. Error correction is left zero.
std::vector<u8> ToRawSectors(std::span<const u8> image, u8 mode);

}  // namespace test
