#include "port/boot.h"

#include "base/files.h"
#include "base/log.h"
#include "runtime/core/elf_loader.h"
#include "runtime/core/exceptions.h"
#include "runtime/core/function_table.h"
#include "runtime/kernel/scheduler.h"
#include "runtime/services/disc/boot_check.h"
#include "runtime/services/disc/iso9660.h"

namespace ps2host {
namespace {

constexpr u32 kInitialStackPointer = 0x01FFFFF0;
constexpr u64 kLargestExecutable = 256 << 20;  // room for debug information beside the segments

void InsertDisc(const std::string& path) {
  std::string error;
  if (GetDiscImage().Open(path, &error)) return;
  Log("[host] %s", error.c_str());
  throw Unimplemented{"cannot open the disc image " + path};
}

u32 LoadFromHost(const std::string& path) {
  std::string error;
  if (const auto file = ReadWholeFile(path, kLargestExecutable, error)) {
    return LoadElfIntoGuest(path, *file);
  }
  Log("[host] %s", error.c_str());
  throw Unimplemented{"cannot open the executable " + path};
}

u32 LoadFromDisc() {
  const std::string name = ParseSystemCnf(GetDiscImage());
  std::vector<u8> file;
  if (name.empty() || !ReadDiscFile(GetDiscImage(), name, file)) {
    throw Unimplemented{"the disc image has no executable to boot (SYSTEM.CNF)"};
  }
  return LoadElfIntoGuest(name, file);
}

}  // namespace

void BootGame(const HostOptions& options, const std::string& disc) {
  if (!disc.empty()) InsertDisc(disc);
  const u32 entry = options.executable.empty() ? LoadFromDisc() : LoadFromHost(options.executable);
  Log("[host] entry %s", DescribeGuestPc(entry).c_str());

  lifted::Context initial;
  initial.SetWord(lifted::reg::sp, kInitialStackPointer);
  ScheduleGuestThreads(initial, entry, options.budget);
}

}  // namespace ps2host
