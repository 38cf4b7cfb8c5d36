/*
 * Supplies the sources that a disc image reads from: bytes in memory, a plain file or a CHD.
 * OpenImageFile chooses by the file's first bytes, not by its extension, and passes the opened
 * file on to the source that will own it.
 */
#include "runtime/services/disc/image_source.h"

#include <algorithm>
#include <array>

#include "platform/file.h"
#include "runtime/services/disc/chd_source.h"

namespace ps2host {
namespace {

constexpr std::array<u8, 8> kChdSignature = {'M', 'C', 'o', 'm', 'p', 'r', 'H', 'D'};

class MemorySource final : public ImageSource {
 public:
  explicit MemorySource(std::vector<u8> bytes) : bytes_(std::move(bytes)) {}

  u64 Size() const override { return bytes_.size(); }

  // The caller must keep the range within Size(), as DiscImage::ReadBytes does.
  bool Read(u64 offset, std::span<u8> out) override {
    std::copy_n(bytes_.data() + offset, out.size(), out.data());
    return true;
  }

 private:
  std::vector<u8> bytes_;
};

class FileSource final : public ImageSource {
 public:
  // The size is asked through file_, which must therefore stay declared before size_. A size that
  // cannot be had counts as 0.
  explicit FileSource(std::unique_ptr<platform::File> file)
      : file_(std::move(file)), size_(file_->Size().value_or(0)) {}

  u64 Size() const override { return size_; }

  bool Read(u64 offset, std::span<u8> out) override {
    return file_->ReadAt(offset, out) == out.size();
  }

 private:
  std::unique_ptr<platform::File> file_;
  u64 size_;
};

bool StartsWithChdSignature(const platform::File& file) {
  std::array<u8, kChdSignature.size()> start{};
  // A short read cannot match: the array starts as zeros, and the signature has none.
  return file.ReadAt(0, start) && start == kChdSignature;
}

}  // namespace

std::unique_ptr<ImageSource> MakeMemorySource(std::vector<u8> bytes) {
  return std::make_unique<MemorySource>(std::move(bytes));
}

std::unique_ptr<ImageSource> OpenImageFile(const std::string& path, std::string& error) {
  auto file = platform::File::Open(path, platform::OpenMode::kRead, error);
  if (!file) {
    error = "cannot read " + path + ": " + error;
    return nullptr;
  }
  if (StartsWithChdSignature(*file)) return OpenChdSource(std::move(file), error);
  return std::make_unique<FileSource>(std::move(file));
}

}  // namespace ps2host
