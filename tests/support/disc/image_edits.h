// Changes to the records of a made-up disc, and a source that watches what is read of an image,
// for tests of what the disc's readers do with a damaged or hostile file system.
#pragma once

#include <algorithm>
#include <set>
#include <span>
#include <string_view>
#include <vector>

#include "base/text.h"
#include "base/types.h"
#include "runtime/services/disc/disc_image.h"
#include "runtime/services/disc/image_source.h"
#include "runtime/services/disc/sectors.h"

namespace test {

// The record of the file or directory `name`, at the last place where the name stands.
inline u8* RecordOf(std::vector<u8>& image, std::string_view name) {
  return &image[ps2host::AsText(image).rfind(name) - 33];
}

// A 32-bit field of that record, such as its extent (2) or its size (10).
inline u32 FieldOf(std::vector<u8>& image, std::string_view name, int offset) {
  u32 value;
  std::copy_n(RecordOf(image, name) + offset, 4, reinterpret_cast<u8*>(&value));
  return value;
}

// A directory record as a disc holds it.
inline std::vector<u8> Record(std::string_view name, u32 lba, u32 size, bool is_directory) {
  std::vector<u8> record((33 + name.size() + 1) & ~size_t{1});
  record[0] = static_cast<u8>(record.size());
  std::copy_n(reinterpret_cast<const u8*>(&lba), 4, &record[2]);
  std::copy_n(reinterpret_cast<const u8*>(&size), 4, &record[10]);
  record[25] = is_directory ? 2 : 0;
  record[32] = static_cast<u8>(name.size());
  std::ranges::copy(name, &record[33]);
  return record;
}

// Writes `records` one after another from `offset` of the sector.
inline void PutRecords(std::vector<u8>& image, u64 lba, size_t offset,
                       const std::vector<std::vector<u8>>& records) {
  if (image.size() < (lba + 1) * ps2host::kSectorSize)
    image.resize((lba + 1) * ps2host::kSectorSize);
  for (const std::vector<u8>& record : records) {
    std::ranges::copy(record, &image[lba * ps2host::kSectorSize + offset]);
    offset += record.size();
  }
}

// The offset after the last record of a sector.
inline size_t EndOfRecords(const std::vector<u8>& image, u64 lba) {
  size_t offset = 0;
  while (offset < ps2host::kSectorSize && image[lba * ps2host::kSectorSize + offset] != 0) {
    offset += image[lba * ps2host::kSectorSize + offset];
  }
  return offset;
}

// Sets a 32-bit field of that record.
inline void SetField(std::vector<u8>& image, std::string_view name, int offset, u32 value) {
  std::copy_n(reinterpret_cast<const u8*>(&value), 4, RecordOf(image, name) + offset);
}

// An image of `size` bytes that begins with `head` and holds zeros after it, as a sparse file does,
// and counts the sectors that are read from it. A read of a sector in `failing` fails, and so does
// every read after the first kBudget sectors, so that a walk that would go on reading ends soon.
class WatchedSource final : public ps2host::ImageSource {
 public:
  static constexpr u64 kBudget = 50'000;

  WatchedSource(std::vector<u8> head, u64 size, std::set<u64> failing, u64& sectors_read,
                u64* largest_read = nullptr)
      : head_(std::move(head)),
        size_(size),
        failing_(std::move(failing)),
        read_(sectors_read),
        largest_(largest_read) {}

  u64 Size() const override { return size_; }

  bool Read(u64 offset, std::span<u8> out) override {
    const u64 first = offset / ps2host::kSectorSize, end = ps2host::SectorsFor(offset + out.size());
    read_ += end - first;
    if (largest_) *largest_ = std::max<u64>(*largest_, out.size());
    const auto failing = failing_.lower_bound(first);
    if (read_ > kBudget || (failing != failing_.end() && *failing < end)) return false;
    std::ranges::fill(out, 0);
    if (offset < head_.size()) {
      std::copy_n(&head_[offset], std::min<u64>(out.size(), head_.size() - offset), out.data());
    }
    return true;
  }

 private:
  std::vector<u8> head_;
  u64 size_;
  std::set<u64> failing_;
  u64& read_;
  u64* largest_;
};

}  // namespace test
