// Where the bytes of a disc image come from: a file, a CHD or memory. Used by DiscImage, and by
// tests that give it a source of their own.
// Read may be called from any thread.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/types.h"

namespace ps2host {

class ImageSource {
 public:
  virtual ~ImageSource() = default;

  virtual u64 Size() const = 0;

  // The caller has checked that the range lies within Size().
  virtual bool Read(u64 offset, std::span<u8> out) = 0;
};

std::unique_ptr<ImageSource> MakeMemorySource(std::vector<u8> bytes);

// Opens a plain image or a CHD, told apart by their first bytes. Null, with a reason, on failure.
std::unique_ptr<ImageSource> OpenImageFile(const std::string& path, std::string& error);

}  // namespace ps2host
