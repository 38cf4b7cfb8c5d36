// The boot executable: its headers and segments, loaded into guest memory.
#include "fuzz/target.h"
#include "runtime/core/copied_code.h"
#include "runtime/core/elf_file.h"
#include "runtime/core/elf_loader.h"
#include "runtime/core/exceptions.h"
#include "support/guest/elf_builder.h"

namespace gv2::fuzz {
namespace {

// The check of a disc's boot file before a run accepts exactly the files that the loader loads.
void Run(std::span<const u8> input) {
  ps2host::ProgramCodeRange = {};
  std::string problem;
  const bool accepted = ps2host::ReadElfFile("BOOT.ELF", input, problem).has_value();
  bool loaded = true;
  try {
    ps2host::LoadElfIntoGuest("BOOT.ELF", input);
  } catch (const ps2host::Unimplemented&) {
    loaded = false;  // how a damaged file is refused
  }
  Require(accepted == loaded);
}

std::vector<Bytes> Seeds() {
  // lui, addiu, jr ra, nop: enough code for the search of the SDK's routines to look at.
  const Bytes code = {0x42, 0, 2, 0x3C, 0x10, 0, 0x42, 0x24, 8, 0, 0xE0, 3, 0, 0, 0, 0};
  return {test::BuildElf(0x100008, {{0x100000, code, 0x40}, {0x200000, {}, 0x1000}}),
          test::BuildElf(0x1000, {{0x1000, {1, 2, 3}, 8, 4}, {0x70000000, {9}, 4}})};
}

}  // namespace
}  // namespace gv2::fuzz

GV2_FUZZ_TARGET(elf, gv2::fuzz::Run, gv2::fuzz::Seeds);
