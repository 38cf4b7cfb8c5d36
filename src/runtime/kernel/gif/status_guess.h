// Answers reads of GIF_STAT without waiting for the VIF1 worker.
//
// The game reads GIF_STAT right after starting a transfer, which would stall the EE until the
// worker has caught up. So the EE keeps a guess of what the register will hold by then. A guess
// answers one read and is checked afterwards, on the worker; the first wrong one ends all guessing.
//
// For the EE thread, except TakeVif1Snapshot.
#pragma once

#include <atomic>
#include <span>

#include "runtime/kernel/gif/status.h"

namespace ps2host {

class GifStatGuess {
 public:
  // --check-guesses: hold each guess against a real read, and report the wrong ones.
  explicit GifStatGuess(bool check_mode) : check_mode_(check_mode) {}

  // Hooks the reads of GIF_STAT on the bus.
  void Install();

  // Work that is about to go to the worker.
  void AtGifKick(u64 quadwords);
  void AtVif1Kick();
  void AtFifoWrite(std::span<const u32> codes);
  void AtGifReset();

  // On the thread that has just delivered a VIF1 transfer. The game's transfers tend to leave the
  // mask as the previous one did, so this is the guess for the next.
  void TakeVif1Snapshot();

 private:
  static constexpr u64 kNoSnapshot = ~u64{0};

  bool Renew();
  bool Vif1Guess(u64& value);
  void CheckGifStatGuess(GifStat guessed);
  void AfterGifStatRead(GifStat read);

  const bool check_mode_;
  GifStat value_;
  bool valid_ = false;
  bool used_ = false;
  std::atomic<bool> disabled_{false};
  std::atomic<u64> vif1_snapshot_{kNoSnapshot};
};

}  // namespace ps2host
