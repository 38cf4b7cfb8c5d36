// The memory card in port 0, slot 0: a host folder whose files and directories are the card's.
// There is no card image. EE thread.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/file.h"
#include "runtime/services/card/card_files.h"
#include "runtime/services/card/card_protocol.h"

namespace ps2host {

// How the card learns the room on the disk under its folder; tests put a disk of their own in its
// place.
inline std::optional<platform::DiskRoom> (*RoomOnTheDisk)(const std::string& folder) =
    platform::RoomInDirectory;

class MemoryCard {
 public:
  // With an empty folder no card is inserted.
  explicit MemoryCard(std::string folder);

  RpcBytes Call(u32 procedure, const RpcBytes& request);

  // Ends the save under way: true where the card holds it whole (or there is none), and false
  // where the last save has been put back instead (see CardFiles::CommitSave).
  [[nodiscard]] bool EndSave() { return files_.CommitSave(); }

  // A folder at the top of the card whose name begins as the game's save folders do: the only
  // place where a save is journaled and a journal acted on.
  bool IsSaveFolder(const std::string& directory) const;

 private:
  struct McOpenFile {
    std::string path;
    u32 position = 0;
    bool changed = false;  // through this descriptor, so its close commits the draft
  };

  struct ListedEntry {
    std::string name;
    std::string path;
  };

  i32 Serve(u32 procedure, RpcFields request);
  i32 ServeByName(u32 procedure, const mc::NameRequest& request);
  i32 ServeByDescriptor(u32 procedure, const mc::FileRequest& request);
  bool IsInserted(u32 port, u32 slot) const;
  std::optional<std::string> Resolve(std::string_view card_path) const;

  // The card and its directories (memory_card.cpp).
  i32 GetInfo(const mc::FileRequest& request);
  u64 DiskKilobytesForASave(const platform::DiskRoom& room) const;
  void RecoverSaves();
  i32 MakeDirectory(const std::string& path, const std::string& name);
  i32 ChangeDirectory(const mc::NameRequest& request);
  i32 GetDirectory(const mc::NameRequest& request);
  bool StartListing(const std::string& name);
  i32 Delete(const std::string& name);

  // Open files (open_files.cpp).
  i32 Open(const mc::NameRequest& request);
  i32 Close(i32 descriptor);
  i32 Flush(McOpenFile& file);
  i32 Seek(McOpenFile& file, const mc::FileRequest& request);
  i32 Read(McOpenFile& file, const mc::FileRequest& request);
  i32 Write(McOpenFile& file, const mc::FileRequest& request);
  bool Overfills(const McOpenFile& file, u64 bytes) const;

  // What the game has done with the card since the start of the run.
  struct McState {
    std::map<i32, McOpenFile> open_files;
    std::string current_directory = "/";
    bool card_seen = false;
    std::vector<ListedEntry> listing;
    size_t cursor = 0;
    // The game repeats a close that fails, and must not then be told that its save is safe.
    std::set<i32> failed_closes;
    std::string made_save_folder;  // the latest that the game made
  };

  std::string folder_;
  CardFiles files_;
  McState state_;
};

}  // namespace ps2host
