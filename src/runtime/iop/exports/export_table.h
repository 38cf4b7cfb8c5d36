// Finds the host function that serves an export of an IOP library. EE thread.
#pragma once

#include <compare>
#include <map>
#include <string>

#include "base/types.h"
#include "runtime/iop/context.h"

namespace ps2host::iop {

struct ExportKey {
  std::string library;
  i32 index = 0;  // the export's position in the library's table

  auto operator<=>(const ExportKey&) const = default;
};

using IopExportTable = std::map<ExportKey, ExportHandler>;

// Empty when neither the main table nor the network table has the key.
ExportHandler FindExport(const std::string& library, i32 index);

// The network exports lie a layer above and are handed in at start-up. The main table wins where
// both have a key.
void SetNetworkExports(IopExportTable table);

}  // namespace ps2host::iop
