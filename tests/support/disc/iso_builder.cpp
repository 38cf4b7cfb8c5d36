/*
 * Lays out a tree of named files as an ISO 9660 image in memory, and can recast such an image as
 * raw CD sectors. Added paths grow a tree of nodes; building walks it depth first and appends a
 * directory's children before the directory itself, so a child's extent is known by the time its
 * record is made. The descriptors in sectors 16 and 17 are filled in last, from the root's extent
 * and the final size.
 */
#include "support/disc/iso_builder.h"

#include <algorithm>

#include "base/text.h"

namespace test {
namespace {

// These are stated afresh, not taken from the reader, so that a slip there shows in the tests.
constexpr size_t kSector = 2048;
constexpr size_t kRawSector = 2352;
constexpr size_t kDescriptorSector = 16;

struct Extent {
  u32 lba = 0;
  u32 size = 0;
};

// ISO 9660 stores each number twice: little-endian, then big-endian.
void PutBothEndian(u8* at, u32 value) {
  // 0x12345678 becomes 78 56 34 12 12 34 56 78.
  for (int i = 0; i < 4; ++i) at[i] = at[7 - i] = static_cast<u8>(value >> (8 * i));
}

std::vector<u8> MakeRecord(std::string_view name, Extent extent, bool is_directory) {
  // Rounds 33 + name up to an even length: 7 characters give 40 bytes, 8 give 42. The length must
  // fit the one byte at 0, so a name may have at most 221 characters.
  std::vector<u8> record((33 + name.size() + 1) & ~size_t{1});
  record[0] = static_cast<u8>(record.size());
  PutBothEndian(&record[2], extent.lba);
  PutBothEndian(&record[10], extent.size);
  record[25] = is_directory ? 2 : 0;
  record[32] = static_cast<u8>(name.size());
  std::ranges::copy(name, &record[33]);
  return record;
}

void PadToSector(std::vector<u8>& bytes) {
  bytes.resize((bytes.size() + kSector - 1) / kSector * kSector);
}

}  // namespace

class IsoBuilder::Writer {
 public:
  std::vector<u8> Write(const Node& root) {
    image_.assign((kDescriptorSector + 2) * kSector, 0);
    const Extent root_extent = WriteDirectory(root);
    // Taken only now, as the appends above can move the image's storage.
    u8* descriptor = &image_[kDescriptorSector * kSector];
    std::ranges::copy(std::string_view("\1CD001\1"), descriptor);
    PutBothEndian(descriptor + 80, static_cast<u32>(image_.size() / kSector));
    std::ranges::copy(MakeRecord({"\0", 1}, root_extent, true), descriptor + 156);
    std::ranges::copy(std::string_view("\377CD001\1"), descriptor + kSector);
    // Leaves this writer spent; Build makes a new one for each image.
    return std::move(image_);
  }

 private:
  Extent Append(const std::vector<u8>& bytes) {
    const Extent extent{static_cast<u32>(image_.size() / kSector), static_cast<u32>(bytes.size())};
    image_.insert(image_.end(), bytes.begin(), bytes.end());
    PadToSector(image_);
    return extent;
  }

  Extent WriteDirectory(const Node& directory) {
    std::vector<u8> records;
    const auto add = [&records](const std::vector<u8>& record) {
      // A record may not cross a sector's end: with 2030 bytes used, a 40-byte record starts at
      // 2048, after 18 zeros.
      if (records.size() % kSector + record.size() > kSector) PadToSector(records);
      records.insert(records.end(), record.begin(), record.end());
    };
    add(MakeRecord({"\0", 1}, {}, true));  // nothing follows these two, so they lead nowhere
    add(MakeRecord("\1", {}, true));
    for (const auto& [name, node] : directory.children) {
      add(node.children.empty() ? MakeRecord(name + ";1", Append(node.contents), false)
                                : MakeRecord(name, WriteDirectory(node), true));
    }
    PadToSector(records);
    return Append(records);
  }

  std::vector<u8> image_;
};

IsoBuilder& IsoBuilder::Add(std::string_view path, std::span<const u8> contents) {
  Node* node = &root_;
  for (const std::string_view name : ps2host::Split(path, '/'))
    node = &node->children[std::string(name)];
  // Adding the same path again replaces its contents.
  node->contents.assign(contents.begin(), contents.end());
  return *this;
}

IsoBuilder& IsoBuilder::AddText(std::string_view path, std::string_view text) {
  return Add(path, ps2host::AsBytes(text));
}

IsoBuilder& IsoBuilder::Boot(std::string_view name, std::span<const u8> executable) {
  AddText("SYSTEM.CNF",
          "BOOT2 = cdrom0:\\" + std::string(name) + ";1\r\nVER = 1.00\r\nVMODE = NTSC\r\n");
  return Add(name, executable);
}

std::vector<u8> IsoBuilder::Build() const { return Writer().Write(root_); }

std::vector<u8> ToRawSectors(std::span<const u8> image, u8 mode) {
  const auto bcd = [](size_t value) { return static_cast<u8>(value / 10 * 16 + value % 10); };
  std::vector<u8> raw(image.size() / kSector * kRawSector);
  for (size_t lba = 0; lba < image.size() / kSector; ++lba) {
    u8* sector = &raw[lba * kRawSector];
    std::fill_n(sector + 1, 10, 0xFF);
    // Sector 0 lies two seconds (150 frames) into the disc's time, at 75 frames a second: sector
    // 16 is frame 166, stored as 00 02 16.
    const size_t frames = lba + 150;
    sector[12] = bcd(frames / 4500);
    sector[13] = bcd(frames / 75 % 60);
    sector[14] = bcd(frames % 75);
    sector[15] = mode;
    // Mode 2 has a subheader of four bytes, held twice, before its data, which moves the data from
    // 16 to 24; the 8 marks a data sector.
    if (mode == 2) sector[18] = sector[22] = 8;
    std::copy_n(&image[lba * kSector], kSector, sector + (mode == 2 ? 24 : 16));
  }
  return raw;
}

}  // namespace test
