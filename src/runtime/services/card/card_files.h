// The files of a memory card as the game sees them: those in the host folder, with the drafts of
// files that it is still writing in their place. Every path here is a host path. A failure to
// write is noted in the log with the host's reason. EE thread.
#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/types.h"
#include "runtime/services/card/capacity.h"
#include "runtime/services/card/file_draft.h"

namespace ps2host {

// The names in a directory of a card, in the host's order. Temporary files are left out.
std::vector<std::string> ListCardDirectory(const std::string& directory);

class CardFiles {
 public:
  // The file that holds the present contents of `path`.
  const std::string& ContentsPath(const std::string& path) const;

  bool HasFile(const std::string& path) const;
  std::vector<std::string> List(const std::string& directory) const;
  // Of everything below the directory. Each file counts in whole kilobytes.
  u64 CardUsedKilobytes(const std::string& directory) const;

  // Fewer bytes than `count` at the end of the file.
  std::optional<std::vector<u8>> Read(const std::string& path, u32 position, u32 count) const;

  // These change only a draft. Create makes the file empty, whether or not it exists.
  [[nodiscard]] bool Create(const std::string& path);
  [[nodiscard]] bool Write(const std::string& path, u32 position, std::span<const u8> bytes);
  // Stands for a write that is refused, after which the draft must not replace the file.
  void RefuseWrite(const std::string& path);

  // Replaces the file by its draft, if it has one. After a failure the draft remains.
  [[nodiscard]] bool Commit(const std::string& path);
  void DropDraft(const std::string& path) { drafts_.erase(path); }

  // A file, or a directory that is empty.
  [[nodiscard]] bool Remove(const std::string& path);

 private:
  FileDraft& DraftOf(const std::string& path);
  void RemoveLeftovers(const std::string& directory);

  std::map<std::string, FileDraft> drafts_;  // by the path of the file that each will replace
};

}  // namespace ps2host
