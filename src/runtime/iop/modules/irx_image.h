// The IRX file: a relocatable ELF image of one IOP module. Nothing here touches the VM.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/types.h"

namespace ps2host::iop {

struct Relocation {
  enum Type : u8 { kNone = 0, kWord = 2, kJump = 4, kHigh = 5, kLow = 6 };

  Type type() const { return static_cast<Type>(info); }

  u32 offset = 0;  // of the word to patch
  u32 info = 0;
};

// What the loader needs, checked. Offsets count from the address at which the module is loaded.
struct IrxImage {
  std::span<const u8> contents;  // a view of the file; at most memory_size bytes
  u32 memory_size = 0;
  u32 entry = 0;
  u32 gp = 0;
  std::vector<std::vector<Relocation>> relocation_tables;  // every target lies in the module
};

// Nothing, and the reason in `error`, when the file is not a sound module.
std::optional<IrxImage> ParseIrx(std::span<const u8> file, std::string& error);

// The part of `memory` that the ELF file at its start takes; nothing when there is no whole one.
std::optional<std::span<const u8>> FindElfFile(std::span<const u8> memory);

// The name in the module information section; empty when there is none.
std::string IrxModuleName(std::span<const u8> file);

}  // namespace ps2host::iop
