/*
 * Answers the EE's requests to load a module, find one by name or report the version. Both ways of
 * loading first record the name, which settles the id, and then ask the run list whether the
 * interpreter starts the module or the host only notes it. The list of names and the version share
 * one static state. A reboot replaces the version alone, so modules recorded before it keep their
 * ids and can still be found.
 */
#include "runtime/iop/sif/loadfile.h"

#include <algorithm>

#include "base/byte_reader.h"
#include "base/notes.h"
#include "base/text.h"
#include "runtime/iop/disc.h"
#include "runtime/iop/modules/irx_image.h"
#include "runtime/iop/modules/loader.h"
#include "runtime/iop/vm.h"

namespace ps2host {
namespace {

using Bytes = std::vector<u8>;

enum Procedure : u32 { kLoadPath = 0, kLoadMemory = 6, kSearchByName = 9, kGetVersion = 255 };

// Every request has two words, a field of text and then the module's arguments.
constexpr u32 kTextOffset = 8;
constexpr u32 kTextSize = 252;
// 8 + 252 = 260, which is also the least size of a request to load from a path.
constexpr u32 kArgumentsOffset = kTextOffset + kTextSize;

constexpr i32 kFailed = -1;
constexpr i32 kUnknownModule = -200;

// Names in lower case. A module's id is its position, counted from 1.
using LoadedModuleList = std::vector<std::string>;

// Names are only appended, because removing or sorting them would change ids that the EE already
// holds. The version is kept as characters, not as a number.
struct LoadfileState {
  LoadedModuleList loaded_modules;
  std::array<u8, 4> version{'2', '8', '0', '0'};
};

LoadfileState& State() {
  static LoadfileState state;
  return state;
}

// The first word is a module id or a negative error, the second the answer of the start routine,
// which stays 0 when none has run.
Bytes Reply(i32 module_id, i32 result = 0) {
  Bytes reply(8);
  StoreUnaligned(reply.data(), std::array{module_id, result});
  return reply;
}

std::string TextOf(std::span<const u8> request) {
  ByteReader reader(request);
  reader.Seek(kTextOffset);
  return std::string(reader.Text(std::min<u64>(kTextSize, reader.remaining())));
}

// None when the request does not hold them all.
std::span<const u8> ArgumentsOf(std::span<const u8> request, i32 length) {
  // A negative length counts as 0 and so gives no arguments.
  return ByteReader(request).Seek(kArgumentsOffset).Bytes(static_cast<u64>(std::max(length, 0)));
}

// A name that is loaded twice is listed twice. Loading a, b and a again gives the ids 1, 2 and 3,
// and a search for a then finds 1.
i32 RecordModule(std::string_view name) {
  State().loaded_modules.push_back(ToLower(name));
  return static_cast<i32>(State().loaded_modules.size());
}

Bytes RunModule(i32 id, const std::string& name, const Bytes& file, std::span<const u8> arguments) {
  i32 result = 0;
  if (!iop::LoadModule(name, file, arguments, result)) {
    iop::RaiseIopError(name + " is not a module the interpreter can load");
  }
  return Reply(id, result);
}

Bytes LeaveToHost(i32 id, const std::string& name, const std::string& origin) {
  NoteOnce("iop module " + name,
           Format("IOP: module %s%s loaded as %d (its services are the host's)", name.c_str(),
                  origin.c_str(), id));
  return Reply(id);
}

Bytes LoadFromPath(std::span<const u8> request) {
  const std::string path = TextOf(request);
  const std::string_view file_name = iop::FileNameOf(path);
  // The name ends at the first dot, so "PADMAN.IRX;1" is recorded as "padman". A name without a
  // dot is taken whole.
  const i32 id = RecordModule(file_name.substr(0, file_name.find('.')));
  if (!iop::IsModuleToRun(path)) return LeaveToHost(id, path, "");

  const std::optional<Bytes> file = iop::GetDisc().ReadFile(path);
  if (!file) iop::RaiseIopError("module " + path + " is to run, but is not on the disc");
  // For a load from a path, the first word of the request is the length of the arguments.
  return RunModule(id, path, *file, ArgumentsOf(request, ByteReader(request).I32()));
}

Bytes LoadFromMemory(std::span<const u8> request) {
  ByteReader reader(request);
  // Here the first word is the address of the file, so the length of the arguments is the second
  // word, which the same reader takes further down.
  const u32 address = iop::RamOffset(reader.U32());
  const auto found = iop::FindElfFile(iop::GetVm().Ram().subspan(address));
  if (!found) {
    NoteOnce(Format("iop no module %u", address),
             Format("IOP: no module at IOP address 0x%08X to load (failed)", address));
    return Reply(kFailed);
  }

  // A copy, because loading writes to the memory in which the file lies.
  const Bytes file(found->begin(), found->end());
  std::string name = iop::IrxModuleName(file);
  // The size stands in for a missing name, so two nameless files of equal size share one name but
  // still get separate ids.
  if (name.empty()) name = Format("unnamed-%zu", file.size());
  const i32 id = RecordModule(name);
  if (iop::IsModuleToRun(name))
    return RunModule(id, name, file, ArgumentsOf(request, reader.I32()));
  return LeaveToHost(id, name, Format(" from IOP memory at 0x%08X", address));
}

Bytes SearchByName(std::span<const u8> request) {
  const std::string name = ToLower(TextOf(request));
  const LoadedModuleList& modules = State().loaded_modules;
  if (const auto found = std::ranges::find(modules, name); found != modules.end()) {
    // The position counts from 0 and ids from 1, so the first module in the list is answered as 1.
    return Reply(static_cast<i32>(found - modules.begin()) + 1);
  }
  NoteOnce("iop search " + name, "IOP: no module named " + name + " is loaded");
  return Reply(kUnknownModule);
}

// The four digits behind the first "loadfile" that has them.
std::optional<std::string_view> FindVersionTag(std::string_view image) {
  constexpr std::string_view kTag = "loadfile";
  // In "loadfile.irx loadfile2260" the first match is passed over, as ".irx" is not digits, and
  // the second gives "2260". The size test rejects a tag cut off by the end of the image. The
  // result points into the image, which must outlive it.
  for (size_t at = image.find(kTag); at != image.npos; at = image.find(kTag, at + 1)) {
    const std::string_view digits = image.substr(at + kTag.size(), 4);
    if (digits.size() == 4 && digits.find_first_not_of("0123456789") == digits.npos) return digits;
  }
  return std::nullopt;
}

}  // namespace

// The size tests guard the fixed offsets that the functions behind them read. A request that is
// too short falls through to the failure at the end, noted as not implemented. The version is
// answered in four bytes, not in the eight of Reply.
Bytes HandleLoadfileRpc(u32 procedure, const Bytes& request) {
  if (procedure == kLoadPath && request.size() >= kArgumentsOffset) return LoadFromPath(request);
  if (procedure == kLoadMemory && request.size() >= kTextOffset) return LoadFromMemory(request);
  if (procedure == kSearchByName && request.size() > kTextOffset) return SearchByName(request);
  if (procedure == kGetVersion) return {State().version.begin(), State().version.end()};

  NoteOnce(Format("iop loadfile %u", procedure),
           Format("IOP: loadfile procedure %u is not implemented (failed)", procedure));
  return Reply(kFailed);
}

std::array<u8, 4> LoadfileVersion() { return State().version; }

void RebootIop(const std::string& image_path) {
  const std::string key = "iop reboot " + image_path;
  const std::optional<Bytes> image = iop::GetDisc().ReadFile(image_path);
  if (!image) {
    NoteOnce(key, "IOP: reboot image " + image_path + " is not on the disc");
  } else if (const auto digits = FindVersionTag(AsText(*image))) {
    // FindVersionTag returns exactly four digits, which fill the array. When the image or its tag
    // is missing, the earlier version stays.
    std::ranges::copy(*digits, State().version.begin());
    NoteOnce(key, "IOP: rebooted with " + image_path + ": loadfile " + std::string(*digits));
  } else {
    NoteOnce(key, "IOP: reboot image " + image_path + " has no loadfile tag");
  }
}

}  // namespace ps2host
