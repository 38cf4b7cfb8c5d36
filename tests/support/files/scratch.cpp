#include "support/files/scratch.h"

#include <algorithm>
#include <stdexcept>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

#include "base/files.h"
#include "base/path.h"
#include "base/text.h"
#include "platform/process.h"

namespace test {

namespace fs = std::filesystem;
using namespace ps2host;

ScratchDirectory::ScratchDirectory() {
  const std::string parent = FromPath(fs::temp_directory_path());
  do {
    path_ = JoinPath(parent, "gv2bh-test-" + std::to_string(platform::MonotonicNs()));
  } while (!fs::create_directory(ToPath(path_)));
}

ScratchDirectory::~ScratchDirectory() {
  std::error_code ignored;
  fs::remove_all(ToPath(path_), ignored);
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
