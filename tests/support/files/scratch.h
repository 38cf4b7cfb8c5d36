// Files and programs for tests. What goes wrong here throws, which fails the test with the reason.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/types.h"

namespace test {

// An empty directory that is removed, with all in it, at the end of the test. Under Windows a file
// that another process still holds open sharing its deletion (a child still ending, a program that
// a test started to hold it) stays listed until that one lets go: the removal tries each entry
// once a round, for a few rounds a moment apart, and then leaves what stays and names it on
// standard error, rather than try it over and over while the hold lasts or fail the test.
class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();

  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(std::string_view name) const;

  // A block device in the directory, as a disc drive is one, and its path; empty where the system
  // does not let this process make one that opens as a device (only root may, not on a file system
  // mounted without devices, and Windows has none).
  std::string BlockDevice(std::string_view name) const;

  // Writes a file, making its directories, and returns its path.
  std::string Write(std::string_view name, std::span<const u8> contents) const;
  std::string Write(std::string_view name, std::string_view contents) const;

 private:
  std::string path_;
};

std::vector<u8> ReadBytes(const std::string& path);
std::string ReadText(const std::string& path);

// The names in a directory, sorted.
std::vector<std::string> ListDirectory(const std::string& path);

struct RunResult {
  int exit_code;
  std::string output;  // Standard output and standard error.
};

RunResult Run(const std::string& program, const std::vector<std::string>& arguments);

// Runs a tool that must succeed, and returns its output.
std::string RunTool(const std::string& program, const std::vector<std::string>& arguments);

}  // namespace test
