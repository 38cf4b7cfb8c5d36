/*
 * Adapts a module to its load address and connects its imports. Relocate adds the base to the
 * words that the relocation tables name. BindImports searches the module for import tables and
 * rewrites the stubs in them, either as a SYSCALL that the interpreter turns into a host handler
 * call or as a jump into another module's library. The module's bytes must already lie at the
 * base, since both steps patch them in place.
 */
#include "runtime/iop/modules/linker.h"

#include <algorithm>
#include <optional>

#include "base/notes.h"
#include "base/text.h"
#include "runtime/iop/exports/export_names.h"
#include "runtime/iop/exports/export_table.h"
#include "runtime/iop/instruction.h"
#include "runtime/iop/modules/irx_image.h"
#include "runtime/iop/modules/library_table.h"
#include "runtime/iop/vm.h"

namespace ps2host::iop {
namespace {

constexpr u32 kImportTableMagic = 0x41E00000;

// A stub as the module has it: "jr ra", then "addiu zero, zero, index".
constexpr u32 kStubSize = 8;
constexpr u32 kStubReturn = 0x03E00008;
constexpr u32 kStubIndexOpcode = 0x2400;

constexpr u32 kImmediateMask = 0xFFFF;

// Carries out of the field are dropped, so the opcode and registers survive: adding 0x20 to
// 0x2442FFF0 under mask 0xFFFF gives 0x24420010.
void AddToField(Vm& vm, u32 address, u32 mask, u32 addend) {
  const u32 word = vm.Read<u32>(address);
  vm.Write<u32>(address, (word & ~mask) | ((word + addend) & mask));
}

void ApplyRelocations(Vm& vm, const std::string& module, std::span<const Relocation> table,
                      u32 base) {
  auto low = table.begin();
  for (auto entry = table.begin(); entry != table.end(); ++entry) {
    const u32 target = base + entry->offset;
    switch (entry->type()) {
      case Relocation::kNone: break;
      case Relocation::kWord: AddToField(vm, target, ~0u, base); break;
      // The field counts words, so a base of 0x10000 adds 0x4000.
      case Relocation::kJump: AddToField(vm, target, Instruction::kJumpIndexMask, base >> 2); break;
      case Relocation::kLow: AddToField(vm, target, kImmediateMask, base); break;
      case Relocation::kHigh: {
        // The next low half is signed, so it decides what carries into this one.
        low = std::ranges::find(std::max(low, entry), table.end(), Relocation::kLow,
                                &Relocation::type);
        // This low half comes later in the table and is still unpatched, which the sum below
        // depends on. Several high halves in a row may share it.
        const i32 low_half = low != table.end() ? vm.Read<i16>(base + low->offset) : 0;
        // Adding 0x8000 rounds for the signed low half. High 1 with low 0x9000 means 0x9000; at
        // base 0x18000 the target is 0x21000. The addend is (-0x7000 + 0x18000 + 0x8000) >> 16 =
        // 1, so the high half becomes 2 and the low half 0x1000.
        AddToField(vm, target, kImmediateMask, (static_cast<u32>(low_half) + base + 0x8000) >> 16);
        break;
      }
      default:
        RaiseIopError(Format("%s: relocation type %u", module.c_str(), unsigned{entry->type()}));
    }
  }
}

// From a library that a module registered. Its table ends at the first 0.
std::optional<u32> FindModuleExport(const Vm& vm, const ImportStub& import) {
  const u32* table = Find(vm.libraries, import.library);
  if (table == nullptr) return std::nullopt;
  u32 function = 0;
  // Visits every entry up to the wanted one, because an index past the terminating 0 would
  // otherwise read whatever follows the table.
  for (u32 index = 0; index <= static_cast<u32>(import.index); ++index) {
    function = vm.Read<u32>(*table + kLibraryHeaderSize + 4 * index);
    if (function == 0) return std::nullopt;
  }
  return function;
}

ExportHandler UnimplementedImport(const std::string& module, const ImportStub& import) {
  const std::string key = Format("%s#%d", import.library.c_str(), import.index);
  const std::string name = ExportName(import.library, import.index);
  const std::string text = key + " " + name;
  NoteOnce("iop missing " + text, "IOP: " + module + " imports " + text + ", which the host lacks");
  // The strings are captured by value, as the handler outlives the import it was made from.
  return [key, name](Vm&, Context&) -> Outcome {
    RaiseIopError("library function " + key + " (" + name + ") is not implemented");
  };
}

void BindStub(Vm& vm, const std::string& module, u32 stub, const ImportStub& import) {
  // Recorded for every stub, whatever it gets bound to; the trace looks up library and index by
  // the stub's address.
  vm.stubs[stub] = import;
  // A host handler takes precedence over a module's library with the same export.
  ExportHandler handler = FindExport(import.library, import.index);
  if (!handler) {
    if (const std::optional<u32> function = FindModuleExport(vm, import)) {
      // The 0 is a NOP for the delay slot. The jump leaves the return address alone, so the
      // function returns directly to the stub's caller.
      vm.WriteWords(stub, {Instruction::Jump(*function).word, 0});
      return;
    }
    handler = UnimplementedImport(module, import);
  }
  // The current size is the index that the handler gets from the push_back below, so the two must
  // stay together. Only the first word of the stub changes.
  vm.Write<u32>(stub, Instruction::CallHandler(static_cast<u32>(vm.handlers.size())).word);
  vm.handlers.push_back(std::move(handler));
}

void BindTable(Vm& vm, const std::string& module, u32 table, u32 end) {
  const std::string library = LibraryNameAt(vm, table);
  for (u32 stub = table + kLibraryHeaderSize; stub + kStubSize <= end; stub += kStubSize) {
    const Instruction second{vm.Read<u32>(stub + 4)};
    // The table has no count that is used here: the first pair of words that does not look like a
    // stub ends it.
    if (vm.Read<u32>(stub) != kStubReturn || second.word >> 16 != kStubIndexOpcode) return;
    BindStub(vm, module, stub, {library, static_cast<i32>(second.immediate())});
  }
}

}  // namespace

void Relocate(Vm& vm, const std::string& module, const IrxImage& image, u32 base) {
  for (const auto& table : image.relocation_tables) ApplyRelocations(vm, module, table, base);
}

// Tries every fourth byte, since nothing says where the tables are. The bound leaves room for a
// whole header before one is read.
void BindImports(Vm& vm, const std::string& module, u32 begin, u32 end) {
  for (u32 address = begin; address + kLibraryHeaderSize <= end; address += 4) {
    if (vm.Read<u32>(address) == kImportTableMagic) BindTable(vm, module, address, end);
  }
}

}  // namespace ps2host::iop
