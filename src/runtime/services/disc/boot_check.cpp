#include "runtime/services/disc/boot_check.h"

#include <algorithm>

#include "base/sha256.h"
#include "base/text.h"
#include "runtime/services/disc/iso9660.h"
#include "runtime/services/disc/start_needs.h"

namespace ps2host {
namespace {

constexpr size_t kDigestDigitsShown = 12;

// What is wrong with the disc; empty when nothing is.
std::string FindBootProblem(const DiscImage& disc, const std::string& expected_name,
                            const std::string& expected_digest) {
  DiscFileFault fault = DiscFileFault::kNone;
  std::string damage;
  const std::string boot_path = ParseSystemCnf(disc, &fault, &damage);
  if (fault == DiscFileFault::kDamaged) return "damaged or incomplete: " + damage;
  if (boot_path.empty()) return "not a PlayStation 2 disc (no SYSTEM.CNF BOOT2 entry)";

  const std::string name = BootFileLabel(boot_path);
  if (!EqualsIgnoringCase(BootFileName(boot_path), expected_name)) {
    return "boots " + name + " instead of " + expected_name;
  }
  // Found even when no digest is asked for: a run must not start from a boot file that is not
  // there to load. None of it is read here.
  IsoFile executable;
  switch (FindDiscFileOrFault(disc, boot_path, executable, &damage)) {
    case DiscFileFault::kNone: break;
    case DiscFileFault::kDamaged: return "damaged or incomplete: " + damage;
    case DiscFileFault::kNoFileSystem:
    case DiscFileFault::kMissing: return "boot file missing: " + name + " is not on the disc";
  }
  // The game's own files are held to the boot file's rule, so that a run does not go on to find
  // its data missing.
  if (damage = FindFileSystemDamage(disc); !damage.empty()) {
    return "damaged or incomplete: " + damage;
  }
  if (expected_digest.empty()) return {};
  const std::string digest = Sha256OfDiscFile(disc, executable);
  if (digest.empty()) return "damaged or incomplete: " + name + " cannot be read";
  if (EqualsIgnoringCase(digest, expected_digest)) return {};
  return name + " checksum mismatch (bad dump or unsupported revision; got " +
         digest.substr(0, kDigestDigitsShown) + "...)";
}

}  // namespace

std::string ParseSystemCnf(const DiscImage& disc, DiscFileFault* fault, std::string* damage) {
  constexpr std::string_view kName = "SYSTEM.CNF";
  IsoFile file;
  DiscFileFault read = FindDiscFileOrFault(disc, kName, file, damage);
  // Sized by the bound before any room is made: the record may claim gigabytes.
  std::vector<u8> bytes;
  if (read == DiscFileFault::kNone) {
    bytes.resize(std::min<u64>(file.size, kSystemCnfBytesRead));
    if (!ReadDiscFileBytes(disc, file, 0, bytes)) {
      read = DiscFileFault::kDamaged;
      if (damage) *damage = std::string(kName) + " cannot be read";
    }
  }
  if (fault) *fault = read;
  if (read != DiscFileFault::kNone) return {};
  std::string_view text = AsText(bytes);
  // A line that runs on past what was read is not taken cut short.
  if (file.size > bytes.size()) text = text.substr(0, text.find_last_of("\r\n") + 1);
  for (const std::string_view line : SplitAtAny(text, "\r\n")) {
    const size_t equals = line.find('=');
    std::string_view key = line.substr(0, equals);
    key = key.substr(0, key.find_last_not_of(" \t") + 1);  // an indented key does not count
    if (equals != line.npos && EqualsIgnoringCase(key, "BOOT2")) {
      return std::string(WithoutDevice(Trim(line.substr(equals + 1))));
    }
  }
  return {};
}

std::string BootFileName(std::string_view boot_path) {
  const std::string_view name = boot_path.substr(0, boot_path.find(';'));
  return std::string(name.substr(std::min(name.find_first_not_of("\\/"), name.size())));
}

std::string BootFileLabel(std::string_view boot_path) {
  if (std::string name = BootFileName(boot_path); !name.empty()) return name;
  if (boot_path.find_first_not_of("\\/") == std::string_view::npos) return "the root directory";
  return std::string(boot_path);
}

std::string Sha256OfDiscFile(const DiscImage& disc, IsoFile file) {
  constexpr u64 kPiece = 64 * kSectorSize;
  std::vector<u8> piece(std::min<u64>(kPiece, file.size));
  Sha256 hash;
  for (u64 offset = 0; offset < file.size; offset += piece.size()) {
    const auto part = std::span(piece).first(std::min<u64>(piece.size(), file.size - offset));
    if (!ReadDiscFileBytes(disc, file, offset, part)) return {};
    hash.Update(part);
  }
  return ToHex(hash.Finish());
}

bool CheckBootDisc(const DiscImage& disc, const std::string& expected_name,
                   const std::string& expected_digest, std::string* error) {
  std::string problem = FindBootProblem(disc, expected_name, expected_digest);
  if (problem.empty()) {
    const std::string lacking = FindStartProblem(disc, !expected_digest.empty());
    if (!lacking.empty()) problem = "damaged or incomplete: " + lacking;
  }
  if (error && !problem.empty()) *error = problem;
  return problem.empty();
}

}  // namespace ps2host
