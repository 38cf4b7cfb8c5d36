// The driver's client over a made-up IOP: a heap that hands out blocks in order, SIF DMA that is
// done at once, and a driver that records every command and answers as the host's would.
#pragma once

#include <array>
#include <functional>

#include "lifted/sdk/iop/routines.h"
#include "lifted/system/sound/driver_state.h"
#include "support/game/game_test.h"

namespace lifted {

struct DriverCommand {
  i64 wait;
  i32 command;
  std::array<u32, 8> words;  // the eight argument words, those that the command leaves too
};

inline void PrintTo(const DriverCommand& sent, std::ostream* out) {
  *out << "0x" << std::hex << sent.command << " (";
  for (const u32 word : sent.words) *out << "0x" << word << " ";
  *out << ")" << std::dec;
}

MATCHER_P2(SendsWords, command, words, "") {
  if (arg.command != command || arg.wait != 1) return false;
  for (u32 i = 0; i < words.size(); ++i) {
    if (arg.words[i] != words[i]) return false;
  }
  return true;
}

// A command that waits, with these first argument words.
inline auto Sends(i32 command, std::vector<u32> words = {}) { return SendsWords(command, words); }

struct DmaRecord {
  u32 source, iop_address;
  i32 size;
  bool operator==(const DmaRecord&) const = default;
};

class DriverTest : public GameTest {
 protected:
  static constexpr u32 kHeap = 0x100000;
  static constexpr u32 kTransferBuffer = 0x1F0000;
  static constexpr u32 kCommandArea = 0x1F8000;

  DriverTest() {
    StubPending();
    Stub(FlushCache);
    Stub(SoundDriverCall, [this](i64 wait, i32 command, VarArgs words) {
      DriverCommand sent{wait, command, {}};
      for (u32& word : sent.words) word = words.Next<u32>();
      commands.push_back(sent);
      return answer(sent);
    });
    Stub(IopHeapAlloc, [this](i32 size) {
      if (u32(size) > largest_block) return 0u;
      const u32 block = next_block;
      next_block += (u32(size) + 15) & ~15u;
      return block;
    });
    Stub(IopHeapFree, [this](u32 block) {
      freed.push_back(block);
      return block == unfreeable ? -1 : 0;
    });
    Stub(SifSetDma, [this](Ptr<SifDmaDescriptor> record, i32) {
      dmas.push_back({record->source.Load().address, record->iop_address, record->size});
      return dma_id;
    });
    Stub(SifDmaStat, [](i32) { return -1; });

    SoundDriverStatePtr = &SoundDriverStateBlock;
    state()->transfer_buffer = kTransferBuffer;
    state()->command_area = kCommandArea;
    state()->voice_commands = &VoiceCommandBuffer;
    state()->sample_base = 0x5010;
    state()->sample_top = 0x5010;
    state()->output_mode = kStereoOutput;
    state()->running = 1;
    for (i32 e = 0; e < kSoundSequenceEntries; ++e) state()->sequences[e]->bank = -1;
    for (i32 i = 0; i < kSoundBankSlots; ++i) state()->banks[i]->stereo = 1;  // as after the start
  }

  static Ptr<SoundDriverState> state() { return &SoundDriverStateBlock; }
  static Ptr<SoundBankSlot> Bank(i32 i) { return &SoundDriverStateBlock->banks[i]; }
  static Ptr<SoundSequenceEntry> Sequence(i32 i) { return &SoundDriverStateBlock->sequences[i]; }

  std::vector<i32> CommandNumbers() const {
    std::vector<i32> numbers;
    for (const DriverCommand& sent : commands) numbers.push_back(sent.command);
    return numbers;
  }

  // As the host's driver: a transfer's byte count in whole blocks of 64, and transfers done.
  std::function<i32(const DriverCommand&)> answer = [](const DriverCommand& sent) {
    if (sent.command == kDriverVoiceTransfer) return i32((sent.words[4] + 63) & ~63u);
    if (sent.command == kDriverTransferStatus) return 1;
    return 0;
  };

  std::vector<DriverCommand> commands;
  std::vector<DmaRecord> dmas;
  std::vector<u32> freed;
  u32 next_block = kHeap;
  u32 largest_block = 0x100000;
  u32 unfreeable = 0;
  i32 dma_id = 7;
};

}  // namespace lifted
