/*
 * Resolves a library and an index to a handler by looking in two maps. The main one is built on
 * the first lookup by running the Add functions in turn; the network one is empty until
 * SetNetworkExports fills it.
 */
#include "runtime/iop/exports/export_table.h"

#include "runtime/iop/exports/library.h"

namespace ps2host::iop {
namespace {

IopExportTable BuildMainTable() {
  IopExportTable table;
  for (const auto add : {AddMemoryExports, AddPrintExports, AddStringExports, AddInterruptExports,
                         AddFileExports, AddThreadExports, AddTimeExports, AddSemaphoreExports,
                         AddEventFlagExports, AddMessageBoxExports, AddTimerExports, AddSifExports,
                         AddCdExports, AddLoaderExports, AddSoundExports}) {
    add(table);
  }
  return table;
}

// A static inside a function exists by its first use, whichever of FindExport and
// SetNetworkExports comes first.
IopExportTable& NetworkTable() {
  static IopExportTable table;
  return table;
}

}  // namespace

ExportHandler FindExport(const std::string& library, i32 index) {
  static const IopExportTable main_table = BuildMainTable();
  const ExportKey key{library, index};
  if (const ExportHandler* handler = Find(main_table, key)) return *handler;
  if (const ExportHandler* handler = Find(NetworkTable(), key)) return *handler;
  return {};
}

// Replaces the whole table: entries of an earlier call do not remain.
void SetNetworkExports(IopExportTable table) { NetworkTable() = std::move(table); }

}  // namespace ps2host::iop
