#include "port/boot.h"

#include "base/files.h"
#include "base/log.h"
#include "runtime/core/elf_loader.h"
#include "runtime/core/exceptions.h"
#include "runtime/core/function_table.h"
#include "runtime/kernel/scheduler.h"
#include "runtime/services/disc/boot_check.h"
#include "runtime/services/disc/iso9660.h"
#include "runtime/services/disc/start_needs.h"

namespace ps2host {
namespace {

constexpr u32 kInitialStackPointer = 0x01FFFFF0;
constexpr u64 kLargestExecutable = 256 << 20;  // room for debug information beside the segments

void InsertDisc(const std::string& path) {
  std::string error;
  if (GetDiscImage().Open(path, &error)) return;
  throw Unimplemented{"cannot open the disc image " + path + " (" + error + ")"};
}

u32 LoadFromHost(const std::string& path) {
  std::string error;
  if (const auto file = ReadWholeFile(path, kLargestExecutable, error)) {
    return LoadElfIntoGuest(path, *file);
  }
  Log("[host] %s", error.c_str());
  throw Unimplemented{"cannot open the executable " + path};
}

// The image that the start found valid; empty when it checked none (a developer's start).
std::string& DiscCheckedAtStart() {
  static std::string path;
  return path;
}

// A developer's disc may boot any executable, and any build of it: the check that a player's start
// makes, with the name that the disc gives and no checksum, says what keeps it from booting. A
// player's start has made that check already. The boot file is read only as far as loading needs,
// its segments straight into guest memory.
u32 LoadFromDisc(bool checked_at_start) {
  constexpr char kNothingToBoot[] = "the disc image has no executable to boot (SYSTEM.CNF)";
  const DiscImage& disc = GetDiscImage();
  const std::string name = ParseSystemCnf(disc);
  std::string problem;
  if (!checked_at_start && !CheckBootDisc(disc, BootFileName(name), "", &problem)) {
    throw Unimplemented{std::string(kNothingToBoot) + ": " + problem};
  }
  IsoFile file;
  if (FindDiscFileOrFault(disc, name, file) != DiscFileFault::kNone) {
    throw Unimplemented{kNothingToBoot};
  }
  return LoadElfIntoGuest(name, ElfSourceOnDisc(disc, file));
}

}  // namespace

void BootGame(const HostOptions& options, const std::string& disc) {
  if (!disc.empty()) InsertDisc(disc);
  const bool checked = !disc.empty() && disc == DiscCheckedAtStart();
  const u32 entry =
      options.executable.empty() ? LoadFromDisc(checked) : LoadFromHost(options.executable);
  Log("[host] entry %s", DescribeGuestPc(entry).c_str());

  lifted::Context initial;
  initial.SetWord(lifted::reg::sp, kInitialStackPointer);
  ScheduleGuestThreads(initial, entry, options.budget);
}

void NoteDiscCheckedAtStart(std::string path) { DiscCheckedAtStart() = std::move(path); }

}  // namespace ps2host
