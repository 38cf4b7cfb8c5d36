// The next version of a save file. The game writes a save in many small pieces over many frames;
// they go to a temporary file beside the save, which Commit then puts in its place in one step.
// However the process or the machine stops, the save is wholly the old one or wholly the new.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/types.h"

namespace ps2host {

class FileDraft {
 public:
  explicit FileDraft(std::string target);
  // What has not been committed is dropped.
  ~FileDraft();

  FileDraft(const FileDraft&) = delete;
  FileDraft& operator=(const FileDraft&) = delete;

  // The file that holds what the game should read now.
  const std::string& contents_path() const { return started_ ? temporary_ : target_; }

  // Without this, the draft starts as a copy of the target, which must exist.
  [[nodiscard]] bool StartEmpty();

  // A failed write leaves a hole. Until the very same write succeeds, which is how the game
  // retries, no other is taken and the draft cannot be committed.
  [[nodiscard]] bool Write(u32 position, std::span<const u8> bytes);

  // Makes every later Write and Commit fail.
  void Spoil(std::string reason);

  // Whether the draft can replace the file: every write taken and on the medium.
  [[nodiscard]] bool Seal();
  [[nodiscard]] bool Commit();

  // Why the latest call failed.
  const std::string& error() const { return error_; }

 private:
  struct Hole {
    u32 position;
    std::vector<u8> bytes;
  };

  bool Start(std::span<const u8> contents);
  bool StartAsCopy();
  bool WriteToTemporary(u32 position, std::span<const u8> bytes);
  bool SyncTemporary();

  std::string target_;
  std::string temporary_;
  bool started_ = false;
  bool spoilt_ = false;
  std::optional<Hole> hole_;
  std::string error_;
};

}  // namespace ps2host
