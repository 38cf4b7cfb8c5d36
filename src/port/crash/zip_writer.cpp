/*
 * Builds the whole archive in memory. Each file's header, name and data go straight into the
 * archive, while its directory entry is collected in a second string that follows the last file,
 * before the end record. Contents are stored as they are, so both sizes are equal and the checksum
 * is the only thing computed from them.
 */
#include "port/crash/zip_writer.h"

#include <array>

#include "base/types.h"

namespace ps2host {
namespace {

constexpr u32 kLocalHeaderSignature = 0x04034B50;
constexpr u32 kDirectoryHeaderSignature = 0x02014B50;
constexpr u32 kEndOfDirectorySignature = 0x06054B50;
constexpr u16 kZipVersion = 20;
constexpr u16 kNamesAreUtf8 = 0x0800;
constexpr u16 kStored = 0;

// Computed at compile time. Each entry holds the effect of eight single-bit steps, so Crc32 can
// take a byte at a time; entry 1 is 0x77073096.
constexpr std::array<u32, 256> kCrcTable = [] {
  std::array<u32, 256> table = {};
  for (u32 byte = 0; byte < 256; ++byte) {
    u32 crc = byte;
    for (int bit = 0; bit < 8; ++bit) crc = crc >> 1 ^ (crc & 1 ? 0xEDB88320 : 0);
    table[byte] = crc;
  }
  return table;
}();

u32 Crc32(const std::string& data) {
  // Starting from all ones makes leading zero bytes count. Empty data gives 0, and "123456789"
  // gives 0xCBF43926.
  u32 crc = 0xFFFFFFFF;
  for (const u8 byte : data) crc = crc >> 8 ^ kCrcTable[(crc ^ byte) & 0xFF];
  return ~crc;
}

void AppendU16LE(std::string& out, size_t value) {
  // Higher bits are dropped without a sign, so 0x1234 becomes the bytes 34 12. BuildZip checks the
  // totals at its end.
  out += static_cast<char>(value);
  out += static_cast<char>(value >> 8);
}

void AppendU32LE(std::string& out, size_t value) {
  AppendU16LE(out, value);
  AppendU16LE(out, value >> 16);
}

// The fields that a file's two headers have in common.
std::string Description(const ReportFile& file, const std::tm& time) {
  std::string fields;
  AppendU16LE(fields, kZipVersion);
  AppendU16LE(fields, kNamesAreUtf8);
  AppendU16LE(fields, kStored);
  // Seconds are stored in steps of two, so odd ones round down: 13:45:31 is stored as 13:45:30, or
  // 0x6DAF.
  AppendU16LE(fields, time.tm_hour << 11 | time.tm_min << 5 | time.tm_sec / 2);
  // tm_year counts from 1900 and the format from 1980, hence 80: the year 2025 is 125 - 80 = 45.
  AppendU16LE(fields, (time.tm_year - 80) << 9 | (time.tm_mon + 1) << 5 | time.tm_mday);
  AppendU32LE(fields, Crc32(file.data));
  AppendU32LE(fields, file.data.size());  // compressed
  AppendU32LE(fields, file.data.size());
  AppendU16LE(fields, file.name.size());
  AppendU16LE(fields, 0);  // no extra field
  return fields;
}

}  // namespace

std::optional<std::string> BuildZip(std::span<const ReportFile> files, const std::tm& modified) {
  std::string archive;
  std::string directory;
  for (const ReportFile& file : files) {
    const std::string description = Description(file, modified);
    AppendU32LE(directory, kDirectoryHeaderSignature);
    AppendU16LE(directory, kZipVersion);
    directory += description;
    directory.append(10, '\0');  // no comment, disk number or attributes
    // The archive's size is this file's offset only until its local header is appended below.
    // After a first file with a 10-byte name and 100 bytes of data, the second starts at 30 + 10 +
    // 100 = 140.
    AppendU32LE(directory, archive.size());
    directory += file.name;

    AppendU32LE(archive, kLocalHeaderSignature);
    archive.append(description).append(file.name).append(file.data);
  }

  const size_t directory_offset = archive.size();
  archive += directory;
  AppendU32LE(archive, kEndOfDirectorySignature);
  archive.append(4, '\0');             // all on disk 0
  AppendU16LE(archive, files.size());  // on this disk
  AppendU16LE(archive, files.size());
  AppendU32LE(archive, directory.size());
  AppendU32LE(archive, directory_offset);
  AppendU16LE(archive, 0);  // no comment
  // The largest value of each field is reserved for ZIP64, so it is refused too. Every file's size
  // and offset is below the archive's size, so this one test covers them; bytes with cut values
  // are thrown away here.
  if (files.size() >= UINT16_MAX || archive.size() >= UINT32_MAX) return std::nullopt;
  return archive;
}

}  // namespace ps2host
