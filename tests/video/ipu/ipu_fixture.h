// The IPU on the bus, with calls that act as the game's library would.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "runtime/core/bus.h"
#include "video/ipu/ipu.h"

namespace ps2host {

class IpuTest : public testing::Test {
 protected:
  static constexpr u32 kSource = 0x100000, kTarget = 0x200000;

  void SetUp() override {
    static const bool installed = (InstallIpu(), true);
    (void)installed;
    IpuReset();
    IpuState& ipu = GetIpuState();
    ipu.to_active = ipu.from_active = 0;
    ipu.stalled = 0;
    ipu.control = 0;
    for (i32& predictor : ipu.dc_predictor) predictor = 128;
  }

  static Bus& bus() { return GetBus(); }
  static u8* Memory(u32 address, u32 size) { return bus().Translate(address, size); }

  // Channel 4 in normal mode over `bytes`, padded to whole qwords.
  void SendByDma(std::vector<u8> bytes, u32 address = kSource) {
    bytes.resize((bytes.size() + 15) / 16 * 16, 0);
    std::memcpy(Memory(address, static_cast<u32>(bytes.size())), bytes.data(), bytes.size());
    bus().Write(kIpuToChcr + 0x10, address, 4);
    bus().Write(kIpuToChcr + 0x20, bytes.size() / 16, 4);
    bus().Write(kIpuToChcr, 0x101, 4);  // from memory, normal mode, start
  }

  // Channel 3 to `address` for `qwords`.
  void ReceiveByDma(u32 qwords, u32 address = kTarget) {
    bus().Write(kIpuFromChcr + 0x10, address, 4);
    bus().Write(kIpuFromChcr + 0x20, qwords, 4);
    bus().Write(kIpuFromChcr, 0x100, 4);
  }

  static void WriteInputFifo(const Qword& qword) {
    for (u32 i = 0; i < 4; ++i) {
      u32 word;
      std::memcpy(&word, qword.data() + 4 * i, 4);
      bus().Write(kIpuInFifo + 4 * i, word, 4);
    }
  }

  static void Command(u32 value) { bus().Write(kIpuCmd, value, 4); }
  static u64 CommandResult() { return bus().Read(kIpuCmd, 8); }
  static u32 Control() { return static_cast<u32>(bus().Read(kIpuCtrl, 4)); }
};

}  // namespace ps2host
