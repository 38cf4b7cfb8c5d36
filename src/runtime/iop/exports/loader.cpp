// loadcore: a module offers a library to the modules that are loaded after it.

#include "base/notes.h"
#include "runtime/iop/exports/library.h"
#include "runtime/iop/modules/library_table.h"

namespace ps2host::iop {
namespace {

void RegisterLibraryEntries(Vm& vm, u32 table) {
  const std::string name = LibraryNameAt(vm, table);
  vm.libraries[name] = table;
  NoteOnce("iop exports " + name, "IOP: a module exports the library " + name);
}

}  // namespace

void AddLoaderExports(IopExportTable& table) {
  AddLibrary(table, "loadcore",
             {
                 {5, Answer<0>},  // FlushDcache
                 {6, RegisterLibraryEntries},
             });
}

}  // namespace ps2host::iop
