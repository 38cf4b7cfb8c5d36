#include "runtime/services/net/inet_call.h"
#include "runtime/services/net/inet_exports.h"
#include "runtime/services/net/inet_records.h"

namespace ps2host::iop {
namespace {

constexpr u32 kLongestName = 256;
constexpr u32 kInterfaceId = 1;  // the host's network is the one interface

enum InterfaceCode : u32 {
  kGetFlags = 8,
  kGetAddress = 9,
  kGetInterfaceType = 0x80000100,
  kGetLinkStatus = 0x80030000,
};
constexpr u32 kUpAndRunning = 3;

// Where every name leads, for playing against a server of one's own choice.
u32 ChosenHost() { return AddressFromSwitch("PS2HOST_INET_HOST"); }

// 0 when the name is not found.
u32 Resolve(const std::string& name) {
  if (const auto address = platform::ParseIpv4(name)) return *address;
  if (const u32 address = ChosenHost()) return address;
  return platform::LookUpIpv4(name).value_or(0);
}

// Connecting a UDP socket sends nothing, but makes the system choose the route's local address.
u32 InetLocalAddress() {
  constexpr u32 kSomewhereElse = 0x0A000001, kLoopback = 0x7F000001;
  constexpr u16 kDiscardPort = 9;

  if (!EnsureWinsock()) return 0;
  platform::Socket probe = platform::Socket::Udp();
  if (!probe) return 0;
  const u32 host = ChosenHost();
  if (probe.Connect({host ? host : kSomewhereElse, kDiscardPort}) !=
      platform::SocketStatus::kDone) {
    return kLoopback;
  }
  const auto local = probe.LocalEndpoint();
  return local && local->address != 0 ? local->address : kLoopback;
}

}  // namespace

Outcome InetResolveName(Vm& vm, Context& context, u32, u32 result, u32 name_address) {
  if (!EnsureWinsock()) return InetFinish(vm, context, kInetFailed);
  const std::string name = vm.ReadString(name_address, kLongestName);
  const u32 address = Resolve(name);
  InetLog("name " + name + " -> " + (address ? FormatInetAddress({address}) : "not found"));
  if (address == 0) return InetFinish(vm, context, kInetFailed);
  WriteInetRecord(vm, result, InetAddressRecord{.address = address});
  return InetFinish(vm, context, 0);
}

Outcome InetInterfaceList(Vm& vm, Context& context, u32 ids, u32 capacity) {
  if (capacity == 0) return InetFinish(vm, context, 0);
  vm.Write<u32>(ids, kInterfaceId);
  return InetFinish(vm, context, 1);
}

Outcome sceInetInterfaceControl(Vm& vm, Context& context, u32, u32 code, u32 data, u32 length) {
  if (code == kGetLinkStatus || code == kGetInterfaceType) return InetFinish(vm, context, 1);
  if (code == kGetFlags && length >= 4) {
    vm.Write<u32>(data, kUpAndRunning);
    return InetFinish(vm, context, 0);
  }
  if (code == kGetAddress && length >= 8) {
    // As many words of an InetAddressRecord as the length reaches into.
    for (u32 offset = 0; offset < std::min<u32>(length, sizeof(InetAddressRecord)); offset += 4) {
      vm.Write<u32>(data + offset, 0);
    }
    vm.Write<u32>(data + offsetof(InetAddressRecord, address), InetLocalAddress());
    return InetFinish(vm, context, 0);
  }
  LogUnknownControlCode("sceInetInterfaceControl", code, length);
  return InetFinish(vm, context, kInetFailed);
}

}  // namespace ps2host::iop
