/*
 * Makes saves that lie elsewhere on the disk appear on the game's memory card, by standing between
 * the game and the card's RPC server. A request that concerns an imported save is answered from
 * the host's files, and the rest is forwarded to the wrapped server, which keeps precedence for
 * what the real card holds. An open stores a descriptor in shared state, which later seeks and
 * reads look up; a directory request gathers a listing there, which follow-up requests drain. The
 * wrapper is registered once, ahead of the game's own card initialisation.
 */
#include "game/save_import/overlay.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "base/files.h"
#include "base/game_identity.h"
#include "base/log.h"
#include "base/switches.h"
#include "platform/file.h"
#include "runtime/core/function_table.h"
#include "runtime/services/card/card_path.h"
#include "runtime/services/card/card_protocol.h"
#include "runtime/services/card/dir_entry.h"
#include "runtime/services/guest_records.h"
#include "runtime/services/rpc_message.h"

namespace gv2 {
namespace {

using ps2host::RpcBytes;
namespace mc = ps2host::mc;

// The overlay's descriptors run from 0x4000 to 0x401F, so 32 imported files can be open at once.
// Requests are routed by this first value alone, so the wrapped server has to hand out smaller
// ones.
constexpr i32 kFirstDescriptor = 0x4000;
constexpr i32 kDescriptorEnd = 0x4020;
// Opens that could change the real card: write, make a directory, create, truncate.
constexpr u32 kChangingModes = 0x0002 | mc::kMakeDirectory | mc::kCreate | mc::kTruncate;
// A whole card holds 8 MB; no read of one of its files asks for more.
constexpr u32 kMostRead = 8u << 20;
constexpr std::string_view kSisterPrefix = "BASLUS-27731";

// Holds no open host file: each seek or read opens the path anew, so only the position, in bytes,
// carries over.
struct ImportedFile {
  std::string host_path;
  u32 position = 0;
};

struct ListingEntry {
  std::string shown_name;
  std::string host_path;
};

struct OverlayState {
  std::map<i32, ImportedFile> open_files;
  bool listing_active = false;
  std::vector<ListingEntry> listing;
  u64 listing_cursor = 0;
};

// Without this, each further initialisation of the card would wrap the wrapper again.
bool g_wrapped = false;

RpcBytes Reply(i32 result) {
  RpcBytes reply;
  ps2host::SetReplyWord(reply, 0, static_cast<u32>(result));
  return reply;
}

// The names of a card path, each one that the real card would also take for a plain name.
std::optional<std::vector<std::string>> SplitPlainCardPath(std::string_view path,
                                                           bool last_is_pattern = false) {
  std::vector<std::string> names;
  if (!ps2host::SplitCardPath(path, names) || names.empty()) return std::nullopt;
  for (size_t i = 0; i < names.size(); ++i) {
    const bool pattern = last_is_pattern && i + 1 == names.size();
    // A pattern may hold wildcards, but nothing that leads out of its folder.
    if (pattern ? names[i].find_first_of("\\:") != std::string::npos
                : !ps2host::IsPlainFileName(names[i])) {
      return std::nullopt;
    }
  }
  return names;
}

// Appends the names from first up to, but not including, end. Callers start at 1 where the path
// already stands for the save's own folder.
std::string JoinNames(std::string path, const std::vector<std::string>& names, size_t first,
                      size_t end) {
  for (size_t i = first; i < end; ++i) path = ps2host::JoinPath(path, names[i]);
  return path;
}

class OverlayMcservHandler {
 public:
  OverlayMcservHandler(ps2host::RpcHandler wrapped, std::function<std::string()> folder,
                       std::function<Gv2SaveDiscovery()> discovery)
      : wrapped_(std::move(wrapped)),
        folder_(std::move(folder)),
        discovery_(std::move(discovery)),
        state_(std::make_shared<OverlayState>()) {}

  RpcBytes operator()(u32 procedure, const RpcBytes& request) {
    logging_ = ps2host::SwitchPresent("PS2HOST_MC_LOG");
    const ps2host::RpcFields fields(request);
    switch (procedure) {
      // Descriptors and listings from before do not survive, and the wrapped server still gets the
      // request.
      case mc::kInitialise: *state_ = OverlayState{}; return Forward(procedure, request);
      case mc::kOpen: return Open(procedure, request);
      case mc::kClose:
      case mc::kSeek:
      case mc::kRead:
      case mc::kWrite:
      case mc::kFlush:
        // The length is tested first, as a shorter request has no descriptor to read. From 0x4000
        // up nothing is forwarded, open or not.
        if (request.size() < 4 || fields.Signed(0) < kFirstDescriptor) {
          return Forward(procedure, request);
        }
        return OnDescriptor(procedure, mc::FileRequest(fields));
      case mc::kGetDirectory: return List(procedure, request);
      default: return Forward(procedure, request);
    }
  }

 private:
  RpcBytes Forward(u32 procedure, const RpcBytes& request) const {
    return wrapped_ ? wrapped_(procedure, request) : Reply(mc::kNoCard);
  }

  std::string Folder() const { return folder_ ? folder_() : std::string(); }
  Gv2SaveDiscovery Discover() const { return discovery_ ? discovery_() : Gv2SaveDiscovery{}; }

  RpcBytes Open(u32 procedure, const RpcBytes& request) {
    const mc::NameRequest open(ps2host::RpcFields{request});
    const std::string folder = Folder();
    if (open.port != 0 || open.slot != 0 || (open.flags & kChangingModes) != 0 || folder.empty()) {
      return Forward(procedure, request);
    }
    const auto names = SplitPlainCardPath(open.name);
    if (!names || !IsSisterSaveFolderName(names->front())) return Forward(procedure, request);
    // A file on the real card belongs to the real card.
    if (ps2host::IsFile(JoinNames(folder, *names, 0, names->size()))) {
      return Forward(procedure, request);
    }

    for (const Gv2SaveEntry& entry : Discover().entries) {
      if (entry.on_own_card || entry.name != names->front()) continue;
      // The entry's path replaces the first name: SAVE/icon with an entry at /x/SAVE gives
      // /x/SAVE/icon. SAVE alone gives the folder itself, which is no file, so the open is
      // forwarded.
      std::string path = JoinNames(entry.path, *names, 1, names->size());
      if (!ps2host::IsFile(path)) continue;
      i32 descriptor = kFirstDescriptor;
      while (state_->open_files.contains(descriptor)) ++descriptor;
      if (descriptor >= kDescriptorEnd) return Reply(mc::kTooManyFiles);
      // Logged before the path is moved into the table.
      Trace("[mc/gv2] open \"%s\" -> fd=%d (%s)", open.name.c_str(), descriptor, path.c_str());
      state_->open_files[descriptor] = {std::move(path), 0};
      return Reply(descriptor);
    }
    return Forward(procedure, request);
  }

  RpcBytes OnDescriptor(u32 procedure, const mc::FileRequest& request) {
    const i32 descriptor = request.descriptor;
    // Flush, write and close are answered without looking the descriptor up, so closing one that
    // is not open also succeeds.
    if (procedure == mc::kFlush) return Reply(mc::kDone);
    // Imported saves are never written.
    if (procedure == mc::kWrite) return Reply(mc::kFailed);
    if (procedure == mc::kClose) {
      state_->open_files.erase(descriptor);
      Trace("[mc/gv2] close fd=%d -> 0", descriptor);
      return Reply(mc::kDone);
    }
    const auto it = state_->open_files.find(descriptor);
    if (it == state_->open_files.end()) return Reply(mc::kNoEntry);
    ImportedFile& file = it->second;

    std::string error;
    const auto host = platform::File::Open(file.host_path, platform::OpenMode::kRead, error);
    const std::optional<u64> size = host ? host->Size() : std::nullopt;
    // A file that vanished since it was opened is an error, not an empty file.
    if (!size) {
      Trace("[mc/gv2] fd=%d: \"%s\" is gone: %s", descriptor, file.host_path.c_str(),
            error.c_str());
      return Reply(mc::kNoEntry);
    }

    if (procedure == mc::kSeek) {
      i64 base = 0;
      if (request.origin == mc::kFromPosition) base = file.position;
      // Any other origin counts from the end: in a file of 1000 bytes an offset of -128 gives 872.
      // A result below zero becomes 0, while one past the end is kept and leaves nothing to read.
      if (request.origin != mc::kFromStart && request.origin != mc::kFromPosition) {
        base = static_cast<i64>(*size);
      }
      const i64 position = std::max<i64>(0, base + request.offset);
      file.position = static_cast<u32>(position);
      Trace("[mc/gv2] seek fd=%d -> %d", descriptor, static_cast<i32>(file.position));
      return Reply(static_cast<i32>(file.position));
    }

    // Read: never more than the file still holds, nor more than a card could.
    const u64 left = *size > file.position ? *size - file.position : 0;
    // At position 900 of 1000, a request for 256 bytes gets 100. Past the end, left is 0 rather
    // than a wrapped-around huge number.
    std::vector<u8> bytes(std::min<u64>({request.count, left, kMostRead}));
    const std::optional<size_t> read = host->ReadAt(file.position, bytes);
    if (!read) {
      Trace("[mc/gv2] read fd=%d: \"%s\" cannot be read", descriptor, file.host_path.c_str());
      return Reply(mc::kNoEntry);
    }
    bytes.resize(*read);
    if (request.buffer != 0) ps2host::WriteGuestBytes(request.buffer, bytes);
    ps2host::ClearEndArea(request.result_area);
    file.position += static_cast<u32>(bytes.size());
    Trace("[mc/gv2] read fd=%d size=%u -> %u", descriptor, request.count,
          static_cast<u32>(bytes.size()));
    return Reply(static_cast<i32>(bytes.size()));
  }

  RpcBytes List(u32 procedure, const RpcBytes& request) {
    const mc::NameRequest list(ps2host::RpcFields{request});
    OverlayState& state = *state_;
    // Non-zero flags ask for the rest of a listing. If the last one was not the overlay's, the
    // request falls through and the wrapped server continues its own.
    if (list.flags != 0 && list.port == 0 && list.slot == 0 && state.listing_active) {
      const i32 delivered = Deliver(list);
      Trace("[mc/gv2] getdir (cont) -> %d", delivered);
      return Reply(delivered);
    }
    state.listing_active = false;
    state.listing.clear();
    state.listing_cursor = 0;
    const std::string folder = Folder();
    if (!folder_ || list.flags != 0 || list.port != 0 || list.slot != 0 || folder.empty()) {
      return Forward(procedure, request);
    }

    // For a path of slashes alone the search gives npos, which min turns into the size, so substr
    // yields empty text instead of throwing.
    const std::string_view stripped = std::string_view(list.name).substr(
        std::min(list.name.find_first_not_of('/'), list.name.size()));
    if (stripped.find('/') == std::string_view::npos && stripped.size() >= kSisterPrefix.size() &&
        stripped.starts_with(kSisterPrefix)) {
      const Gv2SaveDiscovery discovery = Discover();
      // Also true for an empty list: with nothing imported, the real card answers.
      if (std::ranges::all_of(discovery.entries, &Gv2SaveEntry::on_own_card)) {
        return Forward(procedure, request);
      }
      // The own card's entries are listed here too, since the wrapped server is not asked and they
      // would otherwise vanish from the game's view.
      for (const Gv2SaveEntry& entry : discovery.entries) {
        if (ps2host::WildcardMatch(stripped, entry.name))
          state.listing.push_back({entry.name, entry.path});
      }
      state.listing_active = true;
      const i32 delivered = Deliver(list);
      Trace("[mc/gv2] getdir \"%s\" -> %d (merged)", list.name.c_str(), delivered);
      return Reply(delivered);
    }

    const auto names = SplitPlainCardPath(list.name, true);
    // Only a listing inside one save goes on, and a folder of that name on the real card takes
    // precedence over the imported one.
    if (!names || names->size() < 2 || !IsSisterSaveFolderName(names->front()) ||
        ps2host::IsDirectory(ps2host::JoinPath(folder, names->front()))) {
      return Forward(procedure, request);
    }
    const Gv2SaveDiscovery discovery = Discover();
    const auto entry = std::ranges::find_if(discovery.entries, [&](const Gv2SaveEntry& e) {
      return !e.on_own_card && e.name == names->front();
    });
    if (entry == discovery.entries.end()) return Forward(procedure, request);
    const std::string directory = JoinNames(entry->path, *names, 1, names->size() - 1);
    if (!ps2host::IsDirectory(directory)) return Reply(mc::kNoEntry);

    const std::string& pattern = names->back();
    if (ps2host::WildcardMatch(pattern, ".")) state.listing.push_back({".", directory});
    // Both dot entries are described by the listed folder itself, so nothing above the save is
    // looked at.
    if (ps2host::WildcardMatch(pattern, "..")) state.listing.push_back({"..", directory});
    for (const std::string& name : ps2host::DirectoryNames(directory)) {
      if (ps2host::WildcardMatch(pattern, name)) {
        state.listing.push_back({name, ps2host::JoinPath(directory, name)});
      }
    }
    state.listing_active = true;
    const i32 delivered = Deliver(list);
    Trace("[mc/gv2] getdir \"%s\" -> %d (sub)", list.name.c_str(), delivered);
    return Reply(delivered);
  }

  // Hands out the next part of the listing. Five entries at two per request come as 2, 2 and 1,
  // then 0; the listing stays active so that this last request is not forwarded.
  i32 Deliver(const mc::NameRequest& list) {
    OverlayState& state = *state_;
    i32 written = 0;
    while (state.listing_cursor < state.listing.size() && written < list.most_entries) {
      const ListingEntry& entry = state.listing[state.listing_cursor++];
      ps2host::WriteCardDirEntry(list.address + 64u * static_cast<u32>(written), entry.host_path,
                                 entry.shown_name);
      ++written;
    }
    return written;
  }

  template <class... Arguments>
  void Trace(const char* format, Arguments... arguments) const {
    if (logging_) ps2host::Log(format, arguments...);
  }

  ps2host::RpcHandler wrapped_;
  std::function<std::string()> folder_;
  std::function<Gv2SaveDiscovery()> discovery_;
  // Shared, so that copies of the handler work on the same open files and listing.
  std::shared_ptr<OverlayState> state_;
  bool logging_ = false;
};

}  // namespace

ps2host::RpcHandler MakeGv2OverlayMcserv(ps2host::RpcHandler wrapped,
                                         std::function<std::string()> folder,
                                         std::function<Gv2SaveDiscovery()> discovery) {
  return OverlayMcservHandler(std::move(wrapped), std::move(folder), std::move(discovery));
}

// The next initialisation then wraps whatever server is registered by that time, so this belongs
// with setting the servers up anew; otherwise a second layer would be added.
void ResetSaveImportWrap() { g_wrapped = false; }

void SceMcInitOverride(lifted::Context& ctx) {
  if (!g_wrapped) {
    if (ps2host::RpcHandler server = ps2host::FindRpcServer(kMemoryCardServerId)) {
      ps2host::RegisterRpcServer(
          kMemoryCardServerId,
          MakeGv2OverlayMcserv(
              std::move(server), [] { return ps2host::MemcardFolder(); }, RunSaveDiscovery));
      g_wrapped = true;
      const Gv2SaveDiscovery discovery = RunSaveDiscovery();
      if (!discovery.entries.empty()) {
        ps2host::Log("[gv2-import] ready: %s (%s)", SaveImportSummaryText(discovery).c_str(),
                     discovery.folder.empty() ? "local memcard" : discovery.folder.c_str());
      }
    }
  }
  ps2host::CallTranslatedFunction(ctx, kSceMcInitPc);
}

}  // namespace gv2
