#include "runtime/kernel/gif/status_guess.h"

#include "base/log.h"
#include "runtime/kernel/dma/counters.h"
#include "runtime/kernel/vif1/vif_code.h"
#include "runtime/kernel/vif1/worker.h"

namespace ps2host {
namespace {

constexpr u64 kWrongGuessesLogged = 8;
constexpr u64 kWrongChecksLogged = 32;

// These take no data and start nothing that could reach the GIF.
bool LeavesGifAlone(VifCommand command) {
  using enum VifCommand;
  constexpr VifCommand kHarmless[] = {kNop,   kStcycl, kOffset, kBase,  kItop,
                                      kStmod, kMark,   kFlushe, kFlush, kFlusha};
  return std::ranges::count(kHarmless, command) != 0;
}

}  // namespace

void GifStatGuess::Install() {
  GetBus().gif_stat_hooks = {
      .guess = [this](u32, u64& value) { return Vif1Guess(value); },
      .after_read = [this](u32, u64 value) { AfterGifStatRead({static_cast<u32>(value)}); },
  };
}

void GifStatGuess::AtGifKick(u64 quadwords) {
  if (Renew() && valid_) value_ = value_.AfterTransfer(quadwords);
}

void GifStatGuess::AtVif1Kick() {
  if (!Renew()) return;
  const u64 snapshot = vif1_snapshot_;
  valid_ = snapshot != kNoSnapshot;
  if (valid_) value_ = {static_cast<u32>(snapshot)};
}

void GifStatGuess::AtFifoWrite(std::span<const u32> codes) {
  if (!Renew()) return;
  for (const u32 word : codes) {
    const VifCode code{word};
    if (code.Command() == VifCommand::kMskpath3) {
      value_ = value_.WithMask(code.MasksPath3());
    } else if (!LeavesGifAlone(code.Command())) {
      valid_ = false;
    }
  }
}

void GifStatGuess::AtGifReset() {
  if (Renew()) value_ = value_.WithMask(false);
}

void GifStatGuess::TakeVif1Snapshot() { vif1_snapshot_ = GifStat::Load().bits; }

// Lets the guess answer another read, starting from the truth when the worker is idle. Check mode
// never looks, as if the worker were always busy. False when nobody has use for a guess.
bool GifStatGuess::Renew() {
  if (!check_mode_ && !GetVif1Worker()) return false;
  if (!check_mode_ && !Vif1HasJobs()) {
    value_ = GifStat::Load();
    valid_ = true;
  }
  used_ = false;
  return true;
}

bool GifStatGuess::Vif1Guess(u64& value) {
  if (disabled_ || !valid_ || used_) return false;
  used_ = true;
  ++GetDmaCounters().guessed_reads;
  Vif1Enqueue([this, guessed = value_] { CheckGifStatGuess(guessed); });
  value = value_.bits;
  return true;
}

// On the worker, behind the work that the guess was about.
void GifStatGuess::CheckGifStatGuess(GifStat guessed) {
  const GifStat real = GifStat::Load();
  if (real.bits == guessed.bits) return;
  disabled_ = true;
  if (GetDmaCounters().wrong_guesses++ < kWrongGuessesLogged) {
    Log("[vif1] GIF_STAT guessed 0x%08X, held 0x%08X: no more guesses", guessed.bits, real.bits);
  }
}

void GifStatGuess::AfterGifStatRead(GifStat read) {
  if (!check_mode_) {
    Renew();
    return;
  }
  used_ = valid_ && !used_;  // Whether the guess would have answered this read.
  if (used_) {
    DmaCounters& counters = GetDmaCounters();
    ++counters.guessed_reads;
    if (read.bits != value_.bits && counters.wrong_guesses++ < kWrongChecksLogged) {
      Log("[check] GIF_STAT would have been guessed 0x%08X, holds 0x%08X", value_.bits, read.bits);
    }
  }
  value_ = read;
  valid_ = true;
}

}  // namespace ps2host
