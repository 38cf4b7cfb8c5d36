// The SIF's wire formats.
#pragma once

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

#include "base/types.h"

namespace ps2host {

// One transfer of the EE's list, or of an IOP module's.
struct SifTransferRecord {
  u32 source;
  u32 destination;
  u32 size;
  u32 attributes;
};

// Ids from kFirstSystemCommand on are the protocol's own; the others belong to IOP modules.
enum SifCommand : u32 {
  kFirstSystemCommand = 0x80000000,
  kSifSetReceiveAddress = 0x80000000,
  kSifSetSoftwareRegister = 0x80000001,
  kSifReset = 0x80000003,
  kSifRpcEnd = 0x80000008,
  kSifRpcBind = 0x80000009,
  kSifRpcCall = 0x8000000A,
};

struct SifCommandHeader {
  static constexpr u32 Sizes(u32 packet_size, u32 extra_size) {
    return extra_size << 8 | (packet_size & 0xFF);
  }
  u32 packet_size() const { return sizes & 0xFF; }

  u32 sizes;
  u32 extra_destination;
  u32 command;
  u32 option;
};

// Any command, as far as its first four words behind the header.
struct SifCommandPacket {
  SifCommandHeader header;
  std::array<u32, 4> words;
};

// The EE's own words, which every answer hands back.
using RpcClientWords = std::array<u32, 4>;

struct RpcBindPacket {
  SifCommandHeader header;
  RpcClientWords client;
  u32 server_id;
};

struct RpcCallPacket {
  SifCommandHeader header;
  RpcClientWords client;
  u32 procedure;
  u32 send_size;
  u32 receive_address;
  u32 receive_size;
  u32 receive_mode;
  u32 server_address;
};

struct RpcEndPacket {
  SifCommandHeader header;
  RpcClientWords client;
  u32 answered_command;
  u32 server_address;
  u32 receive_buffer;
  u32 second_buffer;
  std::array<u32, 4> unused;
};
static_assert(sizeof(RpcEndPacket) == 64);

// Reads a record of words. One that the bytes do not wholly hold is 0.
template <typename Packet>
Packet ReadPacket(std::span<const u8> bytes) {
  Packet packet{};
  const size_t size = std::min(bytes.size() / 4 * 4, sizeof packet);
  if (size != 0) std::memcpy(&packet, bytes.data(), size);
  return packet;
}

}  // namespace ps2host
