#include "support/files/scratch.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <thread>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

#include "base/files.h"
#include "base/path.h"
#include "base/text.h"
#include "platform/file.h"
#include "platform/process.h"
#include "support/files/wall_clock.h"

namespace test {

namespace fs = std::filesystem;
using namespace ps2host;

ScratchDirectory::ScratchDirectory() {
  const std::string parent = FromPath(fs::temp_directory_path());
  do {
    path_ = JoinPath(parent, "gv2bh-test-" + std::to_string(platform::MonotonicNs()));
  } while (!fs::create_directory(ToPath(path_)));
}

namespace {

// Removes `path`, and first what it lists if it is a folder, each entry tried once, depth first. A
// link (a symbolic link, or a junction on Windows) is removed as a link, and what it leads to
// stays. Unlike a removal that lists a folder again until it is empty, this one tries a file that
// stays listed after its removal once, not for as long as another process holds it.
void RemoveOnce(const fs::path& path) {
  std::error_code failure;
  if (platform::IsUnlinkedDirectory(FromPath(path))) {
    std::vector<fs::path> entries;
    for (fs::directory_iterator entry(path, failure), end; !failure && entry != end;
         entry.increment(failure)) {
      entries.push_back(entry->path());
    }
    for (const fs::path& entry : entries) RemoveOnce(entry);
  }
  fs::remove(path, failure);
}

bool Exists(const fs::path& path) {
  std::error_code failure;
  return fs::exists(fs::symlink_status(path, failure));
}

// What `folder` still lists, at any depth, for the message.
std::string StillListed(const fs::path& folder) {
  std::string listed;
  std::error_code failure;
  for (fs::recursive_directory_iterator entry(folder, failure), end; !failure && entry != end;
       entry.increment(failure)) {
    listed += "\n  " + FromPath(entry->path());
  }
  return listed;
}

}  // namespace

ScratchDirectory::~ScratchDirectory() {
  // A holder that is ending lets go within moments; one that holds on is the test's to end, and
  // what it held stays behind in the temporary folder.
  constexpr std::chrono::milliseconds kPauses[] = {std::chrono::milliseconds(20),
                                                   std::chrono::milliseconds(100),
                                                   std::chrono::milliseconds(500)};
  const fs::path path = ToPath(path_);
  RemoveOnce(path);
  for (const std::chrono::milliseconds pause : kPauses) {
    if (!Exists(path)) return;
    std::this_thread::sleep_for(WallClockLimit(pause));
    RemoveOnce(path);
  }
  if (!Exists(path)) return;
  std::fprintf(stderr,
               "the scratch folder %s stays, as another process holds it or what it lists:%s\n",
               path_.c_str(), StillListed(path).c_str());
}

std::string ScratchDirectory::operator/(std::string_view name) const {
  return FromPath((ToPath(path_) / ToPath(name)).make_preferred());
}

std::string ScratchDirectory::Write(std::string_view name, std::span<const u8> contents) const {
  const std::string path = *this / name;
  MakeDirectories(ParentDirectory(path));
  if (std::string error; !WriteWholeFile(path, contents, error)) throw std::runtime_error(error);
  return path;
}

std::string ScratchDirectory::Write(std::string_view name, std::string_view contents) const {
  return Write(name, AsBytes(contents));
}

std::vector<u8> ReadBytes(const std::string& path) {
  std::string error;
  auto contents = ReadWholeFile(path, UINT32_MAX, error);
  if (!contents) throw std::runtime_error(error);
  return std::move(*contents);
}

std::string ReadText(const std::string& path) { return std::string(AsText(ReadBytes(path))); }

std::string ScratchDirectory::BlockDevice(std::string_view name) const {
#ifdef _WIN32
  (void)name;
  return "";
#else
  // The numbers of the first loop device: one that holds nothing reads as a drive without a disc.
  constexpr unsigned kLoopMajor = 7;
  const std::string path = *this / name;
  if (mknod(path.c_str(), S_IFBLK | 0644, makedev(kLoopMajor, 0)) != 0) return "";
  // On a file system mounted without devices (nodev), as many a temporary folder is, root may make
  // the node, but it opens as no device ("Permission denied"): none is made there.
  const int opened = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (opened < 0) {
    unlink(path.c_str());
    return "";
  }
  close(opened);
  return path;
#endif
}

std::vector<std::string> ListDirectory(const std::string& path) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(ToPath(path))) {
    names.push_back(FromPath(entry.path().filename()));
  }
  std::ranges::sort(names);
  return names;
}

RunResult Run(const std::string& program, const std::vector<std::string>& arguments) {
  std::string error;
  const auto process = platform::Process::Start(program, arguments,
                                                {.output = platform::ChildOutput::kCapture}, error);
  if (!process) throw std::runtime_error("cannot start " + program + ": " + error);
  std::string output;
  while (const auto piece = process->Read()) output += *piece;
  return {*process->Wait(), output};
}

std::string RunTool(const std::string& program, const std::vector<std::string>& arguments) {
  const RunResult result = Run(program, arguments);
  if (result.exit_code != 0) throw std::runtime_error(program + " failed:\n" + result.output);
  return result.output;
}

}  // namespace test
