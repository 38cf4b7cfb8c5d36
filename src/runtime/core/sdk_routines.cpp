/*
 * Puts host functions in place of guest routines by registering overrides at their guest
 * addresses. InstallSdkOverrides goes by the names in the function table, FindSdkRoutines by the
 * code itself, scanning a range of guest memory for masked patterns. The scan and HashCode mask
 * words in the same way, so the hashes in a pattern table hold only for the present MaskCodeWord.
 */
#include "runtime/core/sdk_routines.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "base/bits.h"
#include "base/log.h"
#include "base/notes.h"
#include "base/text.h"
#include "runtime/core/bus.h"
#include "runtime/core/function_table.h"
#include "runtime/core/guest_memory.h"

namespace ps2host {
namespace {

using namespace lifted::reg;

struct SdkRoutineOverride {
  const char* name;
  lifted::HostFunction host_fn;
};

constexpr SdkRoutineOverride kRoutinesByName[] = {
    {"sceGsSyncPath", SdkGsSyncPath},
};

constexpr SdkRoutinePattern kRoutinesByPattern[] = {
    {"the SDK's kernel-mode store", 27, 0x40036000, 0x017368F0F4A27350, SdkKernelStore},
    {"the SDK's TTY write (DECI2)", 93, 0x27BD0000, 0x30483F2551ACEA61, SdkTtyWrite},
};

constinit std::span<const SdkRoutinePattern> routine_patterns = kRoutinesByPattern;
constinit SdkLibraryBinder library_binder = nullptr;

enum Opcode : u32 {
  kJ = 0x02,
  kJal = 0x03,
  kAddiu = 0x09,
  kOri = 0x0D,
  kLui = 0x0F,
  kFirstLoadOrStore = 0x20,
  kLastLoadOrStore = 0x2F,
  kLwc1 = 0x31,
  kLd = 0x37,
  kSwc1 = 0x39,
  kSd = 0x3F,
};

u32 MaskedWordAt(std::span<const u8> code, size_t offset) {
  return MaskCodeWord(LoadUnaligned<u32>(&code[offset]));
}

// Compares the first word before hashing, so that most offsets cost one masked load. A second
// match gives nullopt, because nothing tells which of the two is the routine. Code shorter than
// the pattern gives nullopt too.
std::optional<u32> FindOnlyMatch(std::span<const u8> code, const SdkRoutinePattern& pattern) {
  const size_t length = size_t{4} * pattern.word_count;
  std::optional<u32> match;
  for (u32 offset = 0; offset + length <= code.size(); offset += 4) {
    if (MaskedWordAt(code, offset) != pattern.first_word) continue;
    if (HashCode(code.subspan(offset, length)) != pattern.hash) continue;
    if (match) return std::nullopt;
    match = offset;
  }
  return match;
}

}  // namespace

// For example, `addiu sp, sp, -32` is 0x27BDFFE0 and becomes 0x27BD0000: the registers stay, the
// immediate goes. Words of other opcodes, branches among them, pass unchanged.
u32 MaskCodeWord(u32 word) {
  const u32 opcode = word >> 26;
  switch (opcode) {
    case kJ:
    case kJal: return word & 0xFC000000;
    case kAddiu:
    case kOri:
    case kLui:
    case kLwc1:
    case kLd:
    case kSwc1:
    case kSd: return word & 0xFFFF0000;
    default:
      return opcode >= kFirstLoadOrStore && opcode <= kLastLoadOrStore ? word & 0xFFFF0000 : word;
  }
}

u64 HashCode(std::span<const u8> code) {
  constexpr u64 kFnvOffsetBasis = 0xCBF29CE484222325;
  constexpr u64 kFnvPrime = 0x100000001B3;
  u64 hash = kFnvOffsetBasis;
  for (size_t offset = 0; offset + 4 <= code.size(); offset += 4) {
    const u32 word = MaskedWordAt(code, offset);
    // Takes the low byte first, which is the order of the bytes in guest memory.
    for (u32 shift = 0; shift < 32; shift += 8) hash = (hash ^ (word >> shift & 0xFF)) * kFnvPrime;
  }
  return hash;
}

void RegisterSdkRoutinePatterns(std::span<const SdkRoutinePattern> patterns) {
  routine_patterns = patterns;
}

void SetSdkLibraryBinder(SdkLibraryBinder binder) { library_binder = binder; }

void InstallSdkOverrides(std::span<const FunctionEntry> rows) {
  for (const FunctionEntry& row : rows) {
    for (const SdkRoutineOverride& routine : kRoutinesByName) {
      if (!row.name || std::strcmp(row.name, routine.name) != 0) continue;
      RegisterOverride(row.guest_pc, routine.host_fn, routine.name);
      NoteOnce(Format("sdk %s", routine.name),
               Format("SDK routine %s runs on the host", routine.name));
    }
  }
  if (library_binder) library_binder(rows);
}

void FindSdkRoutines(u32 begin, u32 end) {
  const u8* code = begin < end ? GetBus().Translate(begin, end - begin) : nullptr;
  if (!code) return;
  for (const SdkRoutinePattern& pattern : routine_patterns) {
    const std::optional<u32> offset = FindOnlyMatch({code, end - begin}, pattern);
    // An override that is already registered stands, so the order of calls decides between two
    // claims to one address.
    if (!offset || HasOverride(begin + *offset)) continue;
    RegisterOverride(begin + *offset, pattern.host_fn, pattern.name);
    NoteOnce(Format("sdk %s", pattern.name),
             Format("SDK routine %s at 0x%08X runs on the host", pattern.name, begin + *offset));
  }
}

void SdkGsSyncPath(lifted::Context& ctx) { ctx.gpr[v0] = 0; }

void SdkKernelStore(lifted::Context& ctx) { GuestStore32(ctx.Word(a0), ctx.Word(a1)); }

void SdkTtyWrite(lifted::Context& ctx) {
  constexpr u32 kLongestText = 4096;
  const u32 length = ctx.Word(a1);
  std::string text(std::min(length, kLongestText), '\0');
  for (u32 i = 0; i < text.size(); ++i) text[i] = GuestLoad<char>(ctx.Word(a0) + i);
  // For text of nothing but line ends, find_last_not_of gives npos; npos + 1 wraps to 0 and the
  // whole text goes.
  text.erase(text.find_last_not_of("\r\n") + 1);
  if (!text.empty()) Log("[tty] %s", text.c_str());
  // Reports the full length even when the log took only the first 4096 bytes, so the guest sees
  // its whole write accepted.
  ctx.gpr[v0] = length;
}

}  // namespace ps2host
