// The records that the network exports read and write in IOP memory. An address is a number whose
// most significant byte is the first of the dotted four.
#pragma once

#include <span>

#include "base/types.h"
#include "runtime/iop/vm.h"

namespace ps2host::iop {

struct InetAddressRecord {
  u32 reserved;
  u32 address;
  u32 unused[2];
};

enum class InetType : u32 { kUdp, kTcpConnect, kTcpListen, kRaw };

struct InetParamRecord {
  InetType type;
  i32 local_port;
  InetAddressRecord remote;
  u32 remote_port;
};

enum class InetPhase : u32 {
  Idle = 0,          // not started, or failed
  Pending = 3,       // connecting, or waiting for a peer
  Established = 7,   // ready for data
  PeerFinished = 8,  // the peer will send no more
};

struct InetInfoRecord {
  u32 unused00[4];
  InetAddressRecord local;
  u32 local_port;
  InetAddressRecord remote;
  u32 remote_port;
  InetPhase phase;
  u32 unused3C[4];
};

static_assert(sizeof(InetParamRecord) == 28 && sizeof(InetInfoRecord) == 76);

template <class Record>
void WriteInetRecord(Vm& vm, u32 address, const Record& record) {
  vm.WriteBytes(address, {reinterpret_cast<const u8*>(&record), sizeof record});
}

}  // namespace ps2host::iop
