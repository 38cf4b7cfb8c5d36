// A VIF: takes the words of a packet in order, keeps the VIF registers, and sends each code's data
// where it belongs. It has no stalls, interrupts or FIFO: the whole effect of a word, a VU run
// included, has happened when the call that delivered it returns.
//
// A stream has no lock. VIF0's belongs to the EE thread; VIF1's to the VIF1 worker, or to the EE
// thread while there is no worker or it has been joined.
#pragma once

#include <array>
#include <functional>
#include <span>
#include <string>

#include "runtime/kernel/vif1/vif_code.h"
#include "runtime/vu/vif/registers.h"
#include "runtime/vu/vif/unpack.h"

namespace ps2host {

class Vu;

class VifStream {
 public:
  // A code and its data may be split over any number of calls of either kind.
  void Word(u32 word);
  // `guestAddress` is where the first of the words lies.
  void FeedSegment(const u32* words, u32 count, u32 guestAddress);

  // The counts of the codes and of the VU's work, for the host report.
  std::string Statistics() const;

  Vu* vu = nullptr;  // without one, MPG and UNPACK data is dropped and nothing is started
  bool isVif1 = false;

  // Any of these may be empty.
  std::function<void(bool masked)> onMaskPath3;
  std::function<void(u32 word)> onPath2Word;
  std::function<void(const u32* words, u32 count, u32 guestAddress)> onPath2Data;
  std::function<void(const char* name)> onEvent;

  VifRegisters regs;
  VifUnpack unpack;

 private:
  void Decode(VifCode code);
  void BeginUnpack(VifCode code);
  void Start(u32 address);
  void TakeDataWord(u32 word);
  void LoadMicroWords(std::span<const u32> words);

  // Both return how many of the words they took in one step; 0 leaves the next to Word.
  size_t TakeDataRun(std::span<const u32> words, u32 guestAddress);
  size_t TakeCodeRun(std::span<const u32> words);

  VifCommand phase = VifCommand::kNop;  // whose data is arriving
  u32 pending = 0;                      // data words still to come
  u32 position = 0;                     // data words taken
  u32 mpgAddress = 0;
  u32 resumeAddress = 0;  // for MSCNT

  std::array<u64, 0x80> codeCounts{};
  // Since the last start, for the VIF profile.
  u32 segmentUnpacks = 0;
  u32 segmentWords = 0;
};

// Unbound until the device set-up gives them their unit and callbacks.
VifStream& Vif0Stream();
VifStream& Vif1Stream();

}  // namespace ps2host
