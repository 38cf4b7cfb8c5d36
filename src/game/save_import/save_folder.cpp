/*
 * Finds saves and emblems among host folders and summarises each as an entry. ScanSaveFolder hands
 * ProbeSaveFolder either the given folder or each of its children; the probe checks the name, then
 * the data file inside, and reads a save's header last. The file system queries take an error
 * code, so a folder that cannot be read is skipped instead of raising an exception.
 */
#include "game/save_import/save_folder.h"

#include <array>
#include <filesystem>
#include <system_error>

#include "base/path.h"
#include "platform/file.h"

namespace gv2 {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSavePrefix = "BASLUS-27731S";
constexpr std::string_view kEmblemPrefix = "BASLUS-27731E";
// Both prefixes have 13 characters, so at least one more must follow.
constexpr size_t kShortestName = 14;

constexpr u32 kSaveMagic = 0x00007430;
constexpr u64 kSmallestSave = 29792;
constexpr u64 kSmallestEmblem = 1024;
constexpr size_t kHeaderRead = 128;
// The title ends the part in use: 52 + 32 = 84 bytes.
constexpr size_t kHeaderUsed = 84;
constexpr size_t kTitleOffset = 52;

u32 LittleWord(const u8* bytes) {
  // The top byte is cast first: as an int, 0x80 << 24 would run into the sign bit.
  return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<u32>(bytes[3]) << 24;
}

// Full-width symbols, by their second byte.
char FullWidthSymbol(u8 second) {
  switch (second) {
    case 0x40: return ' ';
    case 0x43: return ',';
    case 0x44: return '.';
    case 0x46: return ':';
    case 0x47: return ';';
    case 0x48: return '?';
    case 0x49: return '!';
    case 0x51: return '_';
    case 0x5B: return '-';
    case 0x5D: return '-';
    case 0x5E: return '/';
    case 0x69: return '(';
    case 0x6A: return ')';
    case 0x6D: return '[';
    case 0x6E: return ']';
    case 0x7B: return '+';
    case 0x7C: return '-';
    case 0x81: return '=';
    case 0x93: return '%';
    case 0x94: return '#';
    case 0x95: return '&';
    case 0x96: return '*';
    case 0x97: return '@';
    default: return '?';
  }
}

// Digits and capitals lie 0x1F above ASCII, small letters 0x20: 0x4F gives '0', 0x60 'A' and 0x81
// 'a'.
char FullWidthAlphanumeric(u8 second) {
  if (second >= 0x4F && second <= 0x58) return static_cast<char>(second - 0x1F);
  if (second >= 0x60 && second <= 0x79) return static_cast<char>(second - 0x1F);
  if (second >= 0x81 && second <= 0x9A) return static_cast<char>(second - 0x20);
  return '?';
}

}  // namespace

bool IsSisterSaveFolderName(std::string_view name) {
  // The explicit length 3 keeps the leading NUL in the set, which would otherwise be empty.
  return name.size() >= kShortestName &&
         name.find_first_of(std::string_view("\0/\\", 3)) == name.npos &&
         (name.starts_with(kSavePrefix) || name.starts_with(kEmblemPrefix));
}

// Takes one byte for ASCII and two for a lead byte with its partner, up to the first NUL. The
// bytes 82 60 82 81 come out as "Aa"; trailing spaces, full-width ones included, are cut.
std::string DecodeSaveTitle(std::span<const u8, kSaveTitleBytes> field) {
  std::string title;
  for (size_t i = 0; i < field.size();) {
    const u8 c = field[i];
    if (c == 0) break;
    if (c >= 0x20 && c <= 0x7E) {
      title += static_cast<char>(c);
      ++i;
      continue;
    }
    // A lead byte in the last place has no partner, and field[i + 1] would lie past the end.
    if (i == field.size() - 1) break;
    const u8 second = field[i + 1];
    if (c == 0x82) {
      title += FullWidthAlphanumeric(second);
    } else if (c == 0x81) {
      title += FullWidthSymbol(second);
    } else if ((c >= 0x83 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) {
      title += '?';
    } else {
      ++i;  // Control bytes and half-width kana show nothing.
      continue;
    }
    i += 2;
  }
  while (title.ends_with(' ')) title.pop_back();
  return title;
}

bool ProbeSaveFolder(const std::string& folder, bool on_own_card, Gv2SaveEntry& entry) {
  std::error_code error;
  const fs::path path = ps2host::ToPath(folder);
  if (!fs::is_directory(path, error)) return false;

  // A path that ends in a separator still names its last folder.
  std::string name = ps2host::FromPath(path.filename());
  if (name.empty()) name = ps2host::FromPath(path.parent_path().filename());
  if (!IsSisterSaveFolderName(name)) return false;
  const bool is_emblem = name.starts_with(kEmblemPrefix);

  const fs::path data = path / ps2host::ToPath(name);
  const fs::file_status status = fs::status(data, error);
  if (error || !fs::exists(status) || fs::is_directory(status)) return false;
  const std::uintmax_t size = fs::file_size(data, error);
  // An empty data file is no save at all, while one that is merely too short is listed as not
  // valid.
  if (error || size == 0) return false;

  // Filled apart from the caller's entry and moved out at the end, so an early return leaves that
  // one intact.
  Gv2SaveEntry found;
  found.name = name;
  found.path = ps2host::FromPath(path);
  found.is_emblem = is_emblem;
  found.on_own_card = on_own_card;
  if (is_emblem) {
    found.valid = size >= kSmallestEmblem;
  } else {
    std::array<u8, kHeaderRead> header{};
    std::string open_error;
    const auto file =
        platform::File::Open(ps2host::FromPath(data), platform::OpenMode::kRead, open_error);
    const std::optional<size_t> read = file ? file->ReadAt(0, header) : std::nullopt;
    // A failed open or a read under 84 bytes leaves valid false and the title empty. The other
    // fields are filled even when the magic or the size is wrong.
    if (read && *read >= kHeaderUsed) {
      found.valid = LittleWord(header.data()) == kSaveMagic && size >= kSmallestSave;
      found.amount = LittleWord(header.data() + 4);
      found.sorties = static_cast<u16>(header[12] | header[13] << 8);
      found.title = DecodeSaveTitle(
          std::span<const u8, kSaveTitleBytes>(header.data() + kTitleOffset, kSaveTitleBytes));
    }
  }
  entry = std::move(found);
  return true;
}

void ScanSaveFolder(const std::string& folder, bool single_save, bool on_own_card,
                    std::vector<Gv2SaveEntry>& entries) {
  std::error_code error;
  if (folder.empty() || !fs::is_directory(ps2host::ToPath(folder), error)) return;
  Gv2SaveEntry entry;
  if (single_save) {
    if (ProbeSaveFolder(folder, on_own_card, entry)) entries.push_back(std::move(entry));
    return;
  }
  fs::directory_iterator it(ps2host::ToPath(folder), fs::directory_options::skip_permission_denied,
                            error);
  for (; !error && it != fs::directory_iterator(); it.increment(error)) {
    if (ProbeSaveFolder(ps2host::FromPath(it->path()), on_own_card, entry)) {
      entries.push_back(std::move(entry));
    }
  }
}

}  // namespace gv2
