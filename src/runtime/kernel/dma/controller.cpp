/*
 * Carries out a DMA transfer inside the guest's store to a channel's CHCR. KickDma picks the
 * transfer by channel and direction, lets it bring the registers up to date, then clears STR and
 * reports completion. Chains that feed the GS are copied and queued when there is a VIF1 worker;
 * otherwise the words go to their consumer during the walk. With the worker, the registers can
 * therefore show a finished transfer whose data is still waiting in the queue.
 */
#include "runtime/kernel/dma/controller.h"

#include <algorithm>
#include <cinttypes>

#include "base/log.h"
#include "base/notes.h"
#include "base/profile.h"
#include "base/switches.h"
#include "base/text.h"
#include "base/timing.h"
#include "runtime/core/call_stack.h"
#include "runtime/core/exceptions.h"
#include "runtime/kernel/dma/chain_copy_pool.h"
#include "runtime/kernel/dma/counters.h"
#include "runtime/kernel/dma/scratchpad.h"
#include "runtime/kernel/dma/status.h"
#include "runtime/kernel/gif/path3.h"
#include "runtime/kernel/gif/status_guess.h"
#include "runtime/kernel/graphics_link.h"
#include "runtime/kernel/stored_register.h"
#include "runtime/kernel/vif1/worker.h"

namespace ps2host {
namespace {

constexpr u32 kPhysicalAddressBits = 0x1FFFFFFF;
constexpr u32 kDownloadPieceQuadwords = 4096;

std::string NoteKey(const Channel& channel) { return std::string("dma ") + channel.name; }

std::string StartMessage(const Channel& channel, Chcr chcr) {
  return Format("DMA %s started: CHCR=0x%08X MADR=0x%08X QWC=%u TADR=0x%08X (completed at once)",
                channel.name, chcr.bits, StoredRegister(channel.madr()),
                StoredRegister(channel.qwc()), StoredRegister(channel.tadr()));
}

// PS2HOST_TRACE_KICKS: who starts the transfers of one frame.
void TraceKick(const Channel& channel, Chcr chcr) {
  static const std::optional<i64> frame = SwitchNumber("PS2HOST_TRACE_KICKS");
  // An unset switch is an empty optional, which equals no frame number, so nothing is traced.
  if (frame != static_cast<i64>(VblankCount())) return;
  const GuestCallStack& stack = CurrentGuestCallStack();
  std::string callers;
  for (u32 i = 0; i < stack.Size(); ++i) callers += Format(" %08X", stack[i]);
  Log("[kick] %s MADR=0x%08X QWC=%u CHCR=0x%08X <-%s", channel.name, StoredRegister(channel.madr()),
      StoredRegister(channel.qwc()), chcr.bits, callers.c_str());
}

// The transfers work on this copy, and the registers change only when it is stored back.
DmaChannelState LoadState(const Channel& channel) {
  return {.chcr = {StoredRegister(channel.chcr)},
          .madr = StoredRegister(channel.madr()),
          .qwc = StoredRegister(channel.qwc()),
          .tadr = StoredRegister(channel.tadr()),
          .asr0 = StoredRegister(channel.asr0()),
          .asr1 = StoredRegister(channel.asr1())};
}

// All but the return addresses, which not every channel has.
void StoreState(const Channel& channel, const DmaChannelState& state) {
  StoredRegister(channel.chcr) = state.chcr.bits;
  StoredRegister(channel.madr()) = state.madr;
  StoredRegister(channel.qwc()) = state.qwc;
  StoredRegister(channel.tadr()) = state.tadr;
}

DmaWalkOptions OptionsFor(const Channel& channel) {
  // The GIF channel never passes tags on, even if its CHCR asks for it.
  return {.tags_allowed = channel.index != kDmaGif};
}

}  // namespace

void DmaController::Install() {
  for (const Channel& channel : DmaChannelTable) {
    if (channel.index == kDmaIpuFrom || channel.index == kDmaIpuTo) continue;
    // The handler keeps a reference to the table's entry and the controller's address, so both
    // must stay in place while it is installed.
    GetBus().SetWriteHandler(channel.chcr, [this, &channel](u32, u64) { KickDma(channel); });
  }
}

void DmaController::KickDma(const Channel& channel) {
  // The stored word rather than the written value: a store of one byte can set STR too.
  const Chcr chcr{StoredRegister(channel.chcr)};
  if (!chcr.Started()) return;
  const Kick kick{channel, chcr, NoteWanted(channel)};

  std::FILE* trace = kick.FeedsGs() ? graphics_.Trace() : nullptr;
  // The text has to be made before the transfer, which overwrites the registers it shows. It is
  // formatted only if a note or a trace will use it.
  const std::string message = kick.note || trace ? StartMessage(channel, chcr) : "";
  if (trace) std::fprintf(trace, "[dma] %s\n", message.c_str());
  if (channel.index == kDmaVif1) ++GetDmaCounters().vif1_kicks;
  if (kick.FeedsGs()) TraceKick(channel, chcr);

  const std::string detail = Transfer(kick);
  if (kick.note) NoteOnce(NoteKey(channel), channel.moves_data ? message + ": " + detail : message);
  noted_[channel.index] = true;

  // StoreState writes CHCR back with STR as it was loaded, so the bit is cleared after the
  // transfer. It must also be clear before completion is reported, or whoever reacts to that would
  // see a channel still running.
  StoredRegister(channel.chcr) &= ~Chcr::kStr;
  CompleteDmaChannel(channel.index);
}

bool DmaController::NoteWanted(const Channel& channel) const {
  // The cheap flag is tested first, so once a channel has been kicked, its later kicks build no
  // key string unless notes repeat.
  return (!noted_[channel.index] || RepeatsNotes()) && WouldNote(NoteKey(channel));
}

std::string DmaController::Transfer(const Kick& kick) {
  switch (kick.channel.index) {
    case kDmaVif0:
    case kDmaGif: return Walk(kick);
    // VIF1 is the one channel here that runs both ways; towards memory it carries what the GS
    // sends back, and no chain is walked.
    case kDmaVif1: return kick.chcr.FromMemory() ? Walk(kick) : Download(kick);
    case kDmaSprFrom: return ScratchpadToMemory(kick);
    case kDmaSprTo: return MemoryToScratchpad(kick);
    default: return {};  // The SIF's data move through the kernel calls.
  }
}

std::string DmaController::Walk(const Kick& kick) {
  const ProfileZone zone(Zone::kDmaAndVif);
  DmaChannelState state = LoadState(kick.channel);
  std::string detail;
  try {
    const DmaOutcome outcome =
        kick.FeedsGs() && GetVif1Worker() ? WalkForWorker(kick, state) : WalkDirectly(kick, state);
    if (kick.note) {
      detail = Format("%" PRIu64 " quadwords, %u tags%s", outcome.quadwords, outcome.tags,
                      outcome.ended ? "" : ", stopped: the chain does not end");
    }
  } catch (const MemoryFault& fault) {
    // A fault does not leave this method. The channel still completes, and the text tells where
    // the walk stopped.
    detail = Format("stopped: read outside memory at 0x%08X", fault.address);
  }
  // This is reached after a fault too, and the registers then show how far the walk came. The
  // return addresses are stored separately because StoreState leaves them out.
  StoreState(kick.channel, state);
  StoredRegister(kick.channel.asr0()) = state.asr0;
  StoredRegister(kick.channel.asr1()) = state.asr1;
  return detail;
}

DmaOutcome DmaController::WalkForWorker(const Kick& kick, DmaChannelState& state) {
  std::shared_ptr<ChainCopy> copy = copies_.Take();
  // The words are copied before the kick returns, so the guest can reuse its buffers at once
  // without changing what the worker will deliver.
  const DmaOutcome outcome = CollectDmaChain(state, *copy, OptionsFor(kick.channel));
  GetDmaCounters().words_copied += copy->words.size();
  // This comes before the job is queued, so the guess hears of the kick before the worker can
  // report on its data.
  GuessAtKick(kick, outcome.quadwords);
  // The job may run after the kick is gone, so it takes the channel index by value and owns a
  // share of the copy, which goes back to the pool when the last share is dropped.
  Vif1Enqueue([this, channel = kick.channel.index, copy = std::move(copy), outcome] {
    DeliverChainCopy(channel, copy, outcome.quadwords);
  });
  return outcome;
}

DmaOutcome DmaController::WalkDirectly(const Kick& kick, DmaChannelState& state) {
  const DmaChannelIndex channel = kick.channel.index;
  const DmaSink sink = [this, channel](std::span<const u32> words, u32 source) {
    if (channel == kDmaGif) {
      path3_.GifPath3Sink(words, source);
    } else if (channel == kDmaVif1) {
      graphics_.FeedVif1(words, source);
    } else {
      graphics_.FeedVif0(words, source);
    }
  };
  const DmaOutcome outcome = WalkDmaChain(state, sink, OptionsFor(kick.channel));
  // Unlike in WalkForWorker, the data has already been consumed when the guess learns of the kick.
  GuessAtKick(kick, outcome.quadwords);
  if (channel == kDmaGif) path3_.ShowWaiting(outcome.quadwords);
  if (channel == kDmaVif1) guess_.TakeVif1Snapshot();
  return outcome;
}

void DmaController::GuessAtKick(const Kick& kick, u64 quadwords) {
  if (kick.channel.index == kDmaGif) guess_.AtGifKick(quadwords);
  if (kick.channel.index == kDmaVif1) guess_.AtVif1Kick();
}

// On the VIF1 worker.
void DmaController::DeliverChainCopy(DmaChannelIndex channel,
                                     const std::shared_ptr<ChainCopy>& copy, u64 quadwords) {
  // Path 3 gets the shared pointer rather than bare words, so that it can keep the copy alive
  // while it holds them back.
  if (channel == kDmaGif) return path3_.Deliver(copy, quadwords);
  // The runs are fed in the order in which the walk met them, each with its own guest address, so
  // VIF1 sees the same words as in a direct walk.
  copy->ForEachRun(
      [this](std::span<const u32> words, u32 source) { graphics_.FeedVif1(words, source); });
  guess_.TakeVif1Snapshot();
}

// VIF1 towards memory: the image data that the GS has sent back.
std::string DmaController::Download(const Kick& kick) {
  u32& madr = StoredRegister(kick.channel.madr());
  u32& qwc = StoredRegister(kick.channel.qwc());
  // A copy is needed, since qwc refers to the register itself and is set to 0 before the note is
  // written.
  const u32 quadwords = qwc;
  const bool to_scratchpad = (madr & kDmaScratchpadBit) != 0;
  const u32 start = to_scratchpad ? ScratchpadOffset(madr) : madr & kPhysicalAddressBits;
  graphics_.Sync();

  // In pieces, because QWC is the guest's word and should not size a buffer.
  std::vector<u8> piece;
  size_t received = 0;
  for (u32 done = 0, destination = start; done < quadwords;) {
    // A download of 10,000 quadwords goes in pieces of 4096, 4096 and 1808, so the buffer holds at
    // most 64 KiB.
    const u32 count = std::min(quadwords - done, kDownloadPieceQuadwords);
    piece.resize(count * kQuadwordBytes);
    received += graphics_.ReadDownload(piece);
    if (to_scratchpad) {
      // The scratchpad copy returns the place for the next piece, while the memory branch adds the
      // piece's size itself.
      destination = CopyBytesToScratchpad(destination, piece);
    } else {
      GetBus().WriteBlock(destination, piece.data(), piece.size());
      destination += count * kQuadwordBytes;
    }
    done += count;
  }

  // The bit that selects the scratchpad is taken from the old MADR, so a carry out of the address
  // sum cannot switch the target.
  madr = ((madr + quadwords * kQuadwordBytes) & ~kDmaScratchpadBit) | (madr & kDmaScratchpadBit);
  qwc = 0;
  if (!kick.note) return {};
  return Format("%zu/%u quadwords from GS to %s0x%08X", received, quadwords,
                to_scratchpad ? "SPR " : "", start);
}

std::string DmaController::ScratchpadToMemory(const Kick& kick) {
  // The registers stay as they are in this case, but KickDma still clears STR and completes the
  // channel, so a guest that waits for it goes on.
  if (kick.chcr.Mode() != DmaMode::kNormal) return "chain mode is not modelled (nothing copied)";
  DmaChannelState state = LoadState(kick.channel);
  u32& sadr = StoredRegister(kick.channel.sadr());
  const u32 start = ScratchpadOffset(sadr);
  const u32 quadwords = state.qwc;

  // The copy returns the new SADR. MADR moves by 16 bytes a quadword, so 4 quadwords add 64.
  sadr = CopyFromScratchpad(start, state.madr, quadwords);
  state.madr += quadwords * kQuadwordBytes;
  state.qwc = 0;
  StoreState(kick.channel, state);
  return kick.note ? Format("%u quadwords from scratchpad 0x%04X", quadwords, start) : "";
}

std::string DmaController::MemoryToScratchpad(const Kick& kick) {
  DmaChannelState state = LoadState(kick.channel);
  u32& sadr = StoredRegister(kick.channel.sadr());
  u32 offset = ScratchpadOffset(sadr);

  // A chain can arrive in many pieces. The captured offset carries the write position from one
  // piece to the next, so they land one behind the other in the scratchpad wherever they came
  // from.
  const DmaOutcome outcome = WalkDmaChain(state, [&offset](std::span<const u32> words, u32 source) {
    offset = ScratchpadDmaSink(offset, words, source);
  });
  sadr = ScratchpadOffset(offset);
  StoreState(kick.channel, state);
  return kick.note ? Format("%" PRIu64 " quadwords to scratchpad", outcome.quadwords) : "";
}

}  // namespace ps2host
