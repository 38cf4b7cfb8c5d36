/*
 * Reads the embedded comma-separated table on the first lookup, builds a map from library and
 * index to a printable name, and serves later lookups from that map.
 */
#include "runtime/iop/exports/export_names.h"

#include "base/text.h"
#include "embedded/ExportNames.h"
#include "runtime/iop/exports/export_table.h"

namespace ps2host::iop {
namespace {

std::map<ExportKey, std::string> LoadExportNames() {
  std::map<ExportKey, std::string> names;
  for (const std::string_view line : Split(AsText(embedded::ExportNames()), '\n')) {
    // Any line that gets past this needs three fields, the second of them a number.
    if (line.empty() || line.starts_with('#') || line.starts_with("library,")) continue;
    const std::vector<std::string_view> fields = Split(line, ',');
    names[{std::string(fields[0]), ParseNumber<i32>(fields[1]).value()}] = Trim(fields[2]);
  }
  return names;
}

}  // namespace

std::string ExportName(const std::string& library, i32 index) {
  // Initialised once even when several threads arrive together, and only read afterwards.
  static const auto names = LoadExportNames();
  const auto found = names.find({library, index});
  return found != names.end() ? found->second : "?";
}

}  // namespace ps2host::iop
