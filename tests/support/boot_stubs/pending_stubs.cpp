#include "support/boot_stubs/pending_stubs.h"

#include <algorithm>
#include <string_view>

#include "base/log.h"
#include "lifted/kit/table.h"
#include "lifted/render/textures/routines.h"
#include "lifted/system/files/routines.h"
#include "runtime/core/function_table.h"

namespace test {
namespace {

using lifted::Context;
using lifted::Ptr;

void ReturnZero(Context& context) { context.SetWord(lifted::reg::v0, 0); }

// Loads the archive from the disc whole, through the game's own loader, and sends nothing to the
// GS: the boot's archive is only loaded, and the boot sequence uploads its images itself.
void LoadArchiveWhole(Context& context) {
  lifted::Fn<Ptr<void>(i32, Ptr<void>, i32)>::Enter(
      context, lifted::LoadTextureArchive.pc, [](i32 file, Ptr<void> destination, i32) {
        constexpr i32 kWait = 1;
        lifted::LoadDiscFile(file, destination, 0, kWait);
        return destination.As<u8>() + lifted::ArchiveToc[file]->sector_count * 2048u;
      });
}

struct Stub {
  const char* name;
  lifted::HostFunction body;
  // The menus are written, but the made-up disc holds none of their data: the rehearsal passes
  // them all the same and stops before them.
  bool even_written = false;
};

// The boot path's calls that lead away from it (the display's set-up, the menus
// and the loaders of data that the splashes do not show), and the one load that they need.
constexpr Stub kStubs[] = {
    {"InitDisplayAndProjection", ReturnZero}, {"LoadCommonDataPack", ReturnZero},
    {"LoadLoadingScreenData", ReturnZero},    {"LoadMessageGlyphFiles", ReturnZero},
    {"ReadTickCounter", ReturnZero},          {"ResetTickCounter", ReturnZero},
    {"MenuModeLoop", ReturnZero, true},       {"MenuModeExitLoop", ReturnZero, true},
    {"UploadTextureArchive", ReturnZero},     {"LoadTextureArchive", LoadArchiveWhole},
};

}  // namespace

std::vector<std::string> StubPendingBootRoutines() {
  std::vector<std::string> stubbed;
  for (const ps2host::FunctionEntry& row : ps2host::TranslatedFunctions()) {
    if (row.name == nullptr) continue;
    const auto stub = std::ranges::find(kStubs, std::string_view(row.name), &Stub::name);
    if (stub == std::end(kStubs)) continue;
    if (row.host_fn != lifted::NotWrittenYet && !stub->even_written) continue;
    ps2host::RegisterOverride(row.guest_pc, stub->body, row.name);
    stubbed.emplace_back(row.name);
  }
  for (const std::string& name : stubbed) {
    ps2host::Log("[boot rehearsal] %s passed", name.c_str());
  }
  return stubbed;
}

}  // namespace test
