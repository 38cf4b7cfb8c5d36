/*
 * Interprets a VIF's word stream: codes change registers, and their data goes to data memory,
 * micro memory or PATH2. Decode sets `pending` to the number of data words that follow, and while
 * it is not 0 words are data for the code in `phase`, with `position` counting them. This state
 * outlives a call, so a code and its data may arrive in different segments. FeedSegment takes runs
 * of words where it can and falls back to Word; both routes must leave the same state.
 */
#include "runtime/vu/vif/stream.h"

#include <algorithm>
#include <cstring>

#include "runtime/kernel/vif1/source_address.h"
#include "runtime/vu/profile.h"
#include "runtime/vu/vif/profile.h"
#include "runtime/vu/vu.h"

namespace ps2host {
namespace {

void PublishSourceAddress(u32 address) {
  // Relaxed order is enough for a lone value, but a reader must not infer from it that other data
  // is visible.
  g_vifSourceAddress.store(address, std::memory_order_relaxed);
}

// Returns whether `target` changed.
bool CopyIfDifferent(u8* target, std::span<const std::byte> bytes) {
  if (std::memcmp(target, bytes.data(), bytes.size()) == 0) return false;
  std::memcpy(target, bytes.data(), bytes.size());
  return true;
}

}  // namespace

void VifStream::Word(u32 word) {
  if (pending == 0) return Decode({word});
  TakeDataWord(word);
}

void VifStream::FeedSegment(const u32* words, u32 count, u32 guestAddress) {
  for (std::span rest(words, count); !rest.empty();) {
    size_t taken = pending != 0 ? TakeDataRun(rest, guestAddress) : TakeCodeRun(rest);
    // Neither run function took anything, so one word goes the slow way. This also guarantees that
    // the loop advances.
    if (taken == 0) {
      PublishSourceAddress(guestAddress);
      Word(rest.front());
      taken = 1;
    }
    rest = rest.subspan(taken);
    guestAddress += static_cast<u32>(taken * sizeof(u32));
  }
}

void VifStream::Decode(VifCode code) {
  ++codeCounts[code.Cmd()];
  phase = code.Command();
  // Uses the cycle registers as they stand before this code, since an UNPACK's data length depends
  // on the last STCYCL.
  pending = code.DataWords(regs.cl, regs.wl);
  position = 0;

  // The three FLUSH codes have nothing to wait for: every run is over before the next code.
  using enum VifCommand;
  switch (phase) {
    case kStcycl:
      regs.cl = code.CycleLength();
      regs.wl = code.WriteLength();
      break;
    case kOffset:
      regs.offset = code.DataAddress();
      // Starts the double buffer over: the next start works at `base`, and the one after at `base`
      // + `offset`.
      regs.dbf = false;
      regs.tops = regs.base;
      break;
    case kBase: regs.base = code.DataAddress(); break;
    case kItop: regs.itops = code.DataAddress(); break;
    case kStmod: regs.mode = code.Mode(); break;
    case kMskpath3:
      if (onMaskPath3) onMaskPath3(code.MasksPath3());
      break;
    case kFlusha:
      if (onEvent) onEvent("FLUSHA");
      break;
    case kMscal:
    case kMscalf: Start(code.MicroAddress()); break;
    case kMscnt: Start(resumeAddress); break;
    case kMpg: mpgAddress = code.MicroAddress(); break;
    case kUnpack: BeginUnpack(code); break;
    default: break;
  }
}

void VifStream::BeginUnpack(VifCode code) {
  const bool add_tops = code.Options().add_tops;
  if (code.DataAddress() == 0 && !add_tops) {
    g_unpackWordsAtZero.store(pending, std::memory_order_relaxed);
  }
  if (VifProfile* profile = GetVifProfile()) {
    profile->CountUnpackFormat(code.Format(), code.Count(), pending);
    ++segmentUnpacks;
    segmentWords += pending;
  }
  // TOPS is read now, so the data goes to the buffer that the VU is not working on. Without a VU
  // the target is empty, but the packet's words still have to be consumed.
  const u32 address = code.DataAddress() + (add_tops && isVif1 ? regs.tops : 0);
  unpack.Begin(code, address, regs, vu != nullptr ? vu->Data() : std::span<VuVector>{});
}

void VifStream::Start(u32 address) {
  if (VifProfile* profile = GetVifProfile(); profile != nullptr && vu != nullptr) {
    // Counted before the run, with the UNPACKs since the previous start; both sums then begin
    // again from 0.
    profile->CountVifSegment(vu->micro, vu->Code().Wrap(address), segmentUnpacks, segmentWords);
    segmentUnpacks = segmentWords = 0;
  }
  if (isVif1) {
    // `top` must take the old `tops` before the flip. With base 16 and offset 400 after an OFFSET,
    // the first start has top 16 and tops 416, the second top 416 and tops 16.
    regs.top = regs.tops;
    regs.dbf = !regs.dbf;
    regs.tops = regs.base + (regs.dbf ? regs.offset : 0);
  }
  regs.itop = regs.itops;
  if (vu == nullptr) return;

  vu->top = regs.top;
  vu->itop = regs.itop;
  vu->Run(address);
  // MSCNT continues from where this run ended.
  resumeAddress = vu->end_address;
}

void VifStream::TakeDataWord(u32 word) {
  --pending;
  switch (phase) {
    case VifCommand::kStmask: regs.mask = word; break;
    case VifCommand::kStrow: regs.row[position] = word; break;
    case VifCommand::kStcol: regs.col[position] = word; break;
    case VifCommand::kMpg: LoadMicroWords({&word, 1}); break;
    case VifCommand::kUnpack: unpack.FeedUnpackWord(word); break;
    default:
      if (onPath2Word) onPath2Word(word);
  }
  // Advanced last, because the cases above use `position` as the index of the current word.
  ++position;
}

// The game uploads the same programs again and again. Leaving the generation alone then keeps
// their compiled code and native selection in place.
void VifStream::LoadMicroWords(std::span<const u32> words) {
  if (vu == nullptr) return;
  const auto bytes = std::as_bytes(words);
  // Wraps at the end of micro memory: with 4096 bytes, 64 bytes for address 4064 put 32 there and
  // 32 at address 0.
  const size_t address = (mpgAddress + position * sizeof(u32)) % vu->micro.size();
  const size_t before_end = std::min(bytes.size(), vu->micro.size() - address);
  const bool changed = CopyIfDifferent(&vu->micro[address], bytes.first(before_end));
  // Kept as a separate statement: joined to the first copy by ||, it would be skipped whenever
  // that one changed something.
  const bool wrapped_changed = CopyIfDifferent(&vu->micro[0], bytes.subspan(before_end));
  if (changed || wrapped_changed) ++vu->micro_generation;
}

size_t VifStream::TakeDataRun(std::span<const u32> words, u32 guestAddress) {
  const auto count = static_cast<u32>(std::min<size_t>(words.size(), pending));
  const bool direct = phase == VifCommand::kDirect || phase == VifCommand::kDirecthl;
  // Returning 0 sends the data through Word one at a time. That covers the mask, row and column
  // values, and direct data when no block receiver is set.
  if (!(direct && onPath2Data) && phase != VifCommand::kMpg && phase != VifCommand::kUnpack)
    return 0;

  pending -= count;
  if (direct) {
    onPath2Data(words.data(), count, guestAddress);
  } else if (phase == VifCommand::kMpg) {
    LoadMicroWords(words.first(count));
  } else {
    PublishSourceAddress(guestAddress);
    unpack.FeedWords(words.first(count));
  }
  // Only now, since LoadMicroWords computes its address from the position of the run's first word.
  position += count;
  return count;
}

size_t VifStream::TakeCodeRun(std::span<const u32> words) {
  const VifCode code{words.front()};
  switch (code.Command()) {
    case VifCommand::kNop: {
      const auto is_nop = [](u32 word) { return VifCode{word}.Command() == VifCommand::kNop; };
      const auto count =
          static_cast<size_t>(std::ranges::find_if_not(words, is_nop) - words.begin());
      // Skips Decode, so the whole run of NOPs has to be counted here.
      codeCounts[code.Cmd()] += count;
      return count;
    }
    case VifCommand::kStmask:
    case VifCommand::kStrow:
    case VifCommand::kStcol: {
      const u32 value_count = code.DataWords(regs.cl, regs.wl);
      // The data must lie wholly in this segment: STROW with its 4 values needs 5 words. Otherwise
      // Word takes the code, and `pending` carries the rest into the next segment.
      if (words.size() <= value_count) return 0;
      Decode(code);
      for (const u32 value : words.subspan(1, value_count)) TakeDataWord(value);
      return 1 + value_count;
    }
    default: return 0;
  }
}

// Never destroyed: the VIF1 worker may outlive the static destructors.
VifStream& Vif0Stream() {
  static VifStream& stream = *new VifStream;
  return stream;
}

VifStream& Vif1Stream() {
  static VifStream& stream = *new VifStream;
  return stream;
}

}  // namespace ps2host
