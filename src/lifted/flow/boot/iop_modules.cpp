// The IOP modules that the game loads, list by list. A module that fails to load is reported and
// left out; only one of the network modules is tried again until it loads.
#include "lifted/flow/boot/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/network/comm/routines.h"
#include "lifted/sdk/iop/routines.h"

namespace lifted {
namespace {

// The argument blocks and texts lie in the executable's data; the rows give their addresses.
struct ModuleRow {
  u32 path;
  i32 argument_bytes;
  u32 arguments;
  u32 failure_text;
  u32 return_address;
};

constexpr u32 kNoArguments = 0x4D93B8;
GLOBAL(0x4C8FF8, ModuleFailedText, char[]);

constexpr ModuleRow kCoreModules[] = {
    {0x4C8FC0, 0, kNoArguments, 0x4C8FE0, 0x1025C4},
    {0x4C9008, 12, 0x4C9028, 0x4C9038, 0x1025FC},
    {0x4C9050, 0, kNoArguments, 0x4C9068, 0x102630},
    {0x4C9080, 0, kNoArguments, 0x4C90A0, 0x102664},
    {0x4C90B8, 0, kNoArguments, 0x4C90D0, 0x102698},
    {0x4C90E8, 0, kNoArguments, 0x4C9108, 0x1026CC},
    {0x4C9120, 0, kNoArguments, 0x4C9140, 0x102700},
    {0x4C9158, 0, kNoArguments, 0x4C9178, 0x102734},
    {0x4C9190, 18, 0x4C91A8, 0x4C91C0, 0x10276C},
    {0x4C91D8, 19, 0x4C91F8, 0x4C9210, 0x1027A4},
    {0x4C9228, 5, 0x4D93C0, 0x4C9248, 0x1027DC},
    {0x4C9260, 0, kNoArguments, 0x4C9280, 0x102810},
    {0x4C9298, 0, kNoArguments, 0x4C92B8, 0x102844},
};

constexpr ModuleRow kExtraModules[] = {
    {0x4C92D0, 0, kNoArguments, 0x4C92E8, 0x1028A0},
    {0x4C9308, 0, kNoArguments, 0x4C9328, 0x1028D8},
    {0x4C9348, 0, kNoArguments, 0x4C9368, 0x102910},
};

constexpr ModuleRow kNetworkModules[] = {
    {0x4C9380, 9, 0x4C9398, 0x4C93A8, 0x102998},  {0x4C93C0, 9, 0x4C9398, 0x4C93D8, 0x102A08},
    {0x4C93F0, 9, 0x4C9398, 0x4C9410, 0x102A1C},  {0x4C9428, 45, 0x4C9448, 0x4C9478, 0x102A48},
    {0x4C9490, 35, 0x4C94B0, 0x4C94D8, 0x102A80}, {0x4C94F0, 35, 0x4C9510, 0x4C94D8, 0x102AB4},
    {0x4C9538, 68, 0x4C9558, 0x4C94D8, 0x102AE8}, {0x4C95A0, 0, kNoArguments, 0x4C95C0, 0x102B1C},
};
constexpr i32 kRetriedNetworkModule = 1;

// True when the module loaded.
bool LoadModule(const ModuleRow& row) {
  const i32 id = IopLoadModule.From(row.return_address, Ptr<char>(row.path), row.argument_bytes,
                                    Ptr<void>(row.arguments));
  if (id >= 0) return true;
  PrintFormat(Ptr<char>(row.failure_text), {});
  PrintFormat(ModuleFailedText, {0});
  return false;
}

}  // namespace

i32 LoadIopModules::Body() {
  for (const ModuleRow& row : kCoreModules) LoadModule(row);
  return BindLinkRpcClients();
}

i32 BindLinkRpcClients::Body() {
  DeviceRpcBind.From(0x102E08, 0);
  DeviceRpcWait.From(0x102E14, 0, 0);
  DeviceRpcBind.From(0x102E1C, 1);
  return DeviceRpcWait(0, 1);
}

i32 LoadExtraIopModules::Body() {
  i32 result = 0;
  for (const ModuleRow& row : kExtraModules) result = LoadModule(row) ? 1 : 0;
  return result;
}

i32 LoadNetworkIopModules::Body() {
  for (i32 i = 0; i < 8; ++i) {
    if (i == kRetriedNetworkModule) {
      while (!LoadModule(kNetworkModules[i])) LoopHead(0x1029F0);
    } else {
      LoadModule(kNetworkModules[i]);
    }
  }
  return CommNetBind();
}

}  // namespace lifted
