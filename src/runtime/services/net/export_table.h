// The IOP's network libraries (inet, netcnf, inetctl) as host functions over real sockets. The
// game's own network module imports them. EE thread.
#pragma once

#include "runtime/iop/exports/export_table.h"

namespace ps2host::iop {

const IopExportTable& NetworkExportTable();

// An export that always answers `result`, and logs the first call from each place.
ExportHandler Logged(const char* library, unsigned index, const char* name, unsigned result);

}  // namespace ps2host::iop
