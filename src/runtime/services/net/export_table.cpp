/*
 * Builds the table that maps a library name and an index to a host function. The exports of inet
 * with real behaviour go in first, then the stubs, which return a fixed result and log where they
 * were called from. NetworkExportTable builds it once and returns the same table from then on.
 */
#include "runtime/services/net/export_table.h"

#include <set>
#include <tuple>

#include "base/log.h"
#include "runtime/iop/exports/library.h"
#include "runtime/services/net/inet_exports.h"

namespace ps2host::iop {
namespace {

// The places from which a stub has been called: library, index, address of the call.
using InetCallTrace = std::set<std::tuple<std::string, unsigned, u32>>;

struct Stub {
  const char* library;
  i32 index;
  const char* name;
  i32 result;
};

constexpr Stub kStubs[] = {
    {"inet", 30, "inet#30", -1},
    {"netcnf", 4, "netcnf#4", -1},
    {"netcnf", 5, "netcnf#5", -1},
    {"netcnf", 6, "netcnf#6", -1},
    {"inetctl", 4, "inetctl#4", -1},
    {"inetctl", 6, "inetctl#6", -1},
    {"inetctl", 7, "inetctl#7", -1},
    {"inetctl", 8, "inetctl#8", -1},
    {"inetctl", 9, "inetctl#9", -1},
    {"inetctl", 10, "inetctl#10", -1},
    {"inetctl", 11, "inetctl#11", -1},
    // What network modules want of other libraries, should the main table lack it.
    {"modload", 22, "SearchModuleByName", 1},
    {"cdvdman", 74, "sceCdPowerOff", 1},
    {"cdvdman", 78, "sceCdPOffCallback", 0},
    {"ioman", 31, "ioman#31", 0},
};

IopExportTable BuildTable() {
  IopExportTable table;
  AddLibrary(table, "inet",
             {{4, InetResolveName},
              {6, InetNewConnection},
              {7, InetOpenConnection},
              {8, InetCloseConnection},
              {9, InetReceive},
              {10, InetSend},
              {11, InetAbortConnection},
              {12, InetReceiveFrom},
              {13, InetSendTo},
              {15, sceInetControl},
              {24, InetInterfaceList},
              {25, sceInetInterfaceControl}});
  for (const auto& [library, index, name, result] : kStubs) {
    // Assignment replaces an entry with the same key, so a stub would win over a function added
    // above. A result of -1 becomes 0xFFFFFFFF when passed as unsigned.
    table[{library, index}] = Logged(library, index, name, result);
  }
  return table;
}

}  // namespace

const IopExportTable& NetworkExportTable() {
  static const IopExportTable table = BuildTable();
  return table;
}

ExportHandler Logged(const char* library, unsigned index, const char* name, unsigned result) {
  // The handler copies the two pointers, not their text, so both strings must outlive it; the
  // literals in kStubs do.
  return [=](Vm&, Context& context) {
    // All handlers made here share this one set, which is why library and index are part of its
    // key.
    static InetCallTrace trace;
    const auto& r = context.r;
    // A MIPS call returns past its delay slot, 8 bytes after the call itself: a return address of
    // 0x1008 means a call at 0x1000.
    const u32 call_address = r[kRa] - 8;
    if (trace.emplace(library, index, call_address).second) {
      Log("[iop] %s#%u %s(%08X, %08X, %08X, %08X) from %08X -> %08X", library, index, name, r[kA0],
          r[kA1], r[kA2], r[kA3], call_address, result);
    }
    return Return(context, result);
  };
}

}  // namespace ps2host::iop
