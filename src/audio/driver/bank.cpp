/*
 * Finds the records that sound a note by following offsets through the bank's own bytes: program,
 * split, velocity set, tone, sample. Entry bounds each hop: a record outside the buffer is absent
 * and reads as zeros, so its counts are 0 and the loops over it end at once. Attach checks the
 * chunk names for playback, while the envelope and pan edits work on a block of given size without
 * that check. Edits are written straight into the bank's memory.
 */
#include "audio/driver/bank.h"

#include <bitset>

#include "audio/iop_memory.h"

namespace gv2::sound::rv {
namespace {

// CentrePans gives this to program, split and tone alike. StaticPan adds the three and takes off
// 128, so such a note stands at 189 - 128 = 61.
constexpr i8 kCentredPan = 63;

struct BankHeader {
  ChunkName version;
  u32 unk08[2];
  ChunkName head;
  u32 unk18[3];
  u32 programs, velocity_sets, tones, samples;  // the chunks' offsets
};

Entry<Split> SplitOf(const Entry<Program>& program, u32 position) {
  // The sum is made in 64 bits, so a huge split_table cannot wrap round to a place inside the
  // buffer.
  return program.At<Split>(program.Read().split_table + u64{position} * sizeof(Split));
}

// Bit 7 is no part of these limits.
bool Within(u8 value, u8 lowest, u8 highest) {
  // Only the limits are masked: 0xBC counts as 60, but a value above 127 is never within.
  return value >= (lowest & 0x7F) && value <= (highest & 0x7F);
}

}  // namespace

BankRef::BankRef(std::span<u8> bytes) {
  const Entry<BankHeader> bank(bytes);
  const BankHeader header = bank.Read();
  programs_ = bank.At<TableChunk>(header.programs);
  velocity_sets_ = bank.At<TableChunk>(header.velocity_sets);
  tones_ = bank.At<TableChunk>(header.tones);
  samples_ = bank.At<TableChunk>(header.samples);
}

std::optional<BankRef> BankRef::Attach(u32 address, u32 sample_base) {
  const Entry<BankHeader> header(IopMemoryFrom(address));
  BankRef bank(IopMemoryFrom(address));
  bank.sample_base_ = sample_base;
  // The tables were already followed from unchecked offsets. That does no harm, since an absent
  // chunk reads as zeros and matches no name.
  const bool valid = ChunkIs(header, kVersionChunk) &&
                     ChunkIs(header.At<ChunkName>(offsetof(BankHeader, head)), "IECSdaeH") &&
                     ChunkIs(bank.programs_, "IECSgorP") &&
                     ChunkIs(bank.velocity_sets_, "IECStesS") && ChunkIs(bank.tones_, "IECSlpmS") &&
                     ChunkIs(bank.samples_, "IECSigaV");
  return valid ? std::optional(bank) : std::nullopt;
}

Entry<Program> BankRef::FindProgram(u32 number) const {
  const Entry<Program> program = TableEntry<Program>(programs_, number);
  return program.Read().split_count != 0 ? program : Entry<Program>();
}

Entry<VelocitySet> BankRef::SetOf(const Entry<Split>& split) const {
  // Without this test an absent split would read as zeros and lead to set 0. ToneOf tests its
  // index for the same reason.
  if (!split) return {};
  return TableEntry<VelocitySet>(velocity_sets_, split.Read().velocity_set);
}

Entry<Tone> BankRef::ToneOf(const Entry<VelocitySet>& set, u32 position) const {
  const Entry<u16> index = set.At<u16>(sizeof(VelocitySet) + position * sizeof(u16));
  return index ? TableEntry<Tone>(tones_, index.Read()) : Entry<Tone>();
}

void BankRef::ForEachPatch(const Entry<Program>& program, u8 note, u8 velocity,
                           const std::function<bool(const Patch&)>& play) const {
  for (u32 s = 0; s < program.Read().split_count; ++s) {
    const Entry<Split> split = SplitOf(program, s);
    if (!Within(note, split.Read().lowest_note, split.Read().highest_note)) continue;
    const Entry<VelocitySet> set = SetOf(split);
    const VelocitySet limits = set.Read();
    if (velocity < limits.lowest_velocity || velocity > limits.highest_velocity) continue;

    for (u32 t = 0; t < limits.tone_count; ++t) {
      const Entry<Tone> entry = ToneOf(set, t);
      const Tone tone = entry.Read();
      // An absent tone has limits 0 to 0, which velocity 0 would pass, so absence is tested by
      // itself.
      if (!entry || !Within(velocity, tone.lowest_velocity, tone.highest_velocity)) continue;
      const Entry<Sample> sample = TableEntry<Sample>(samples_, tone.sample);
      if (!sample || sample.Read().offset == Sample::kAbsent) continue;
      if (!play({program, split, entry, sample, sample_base_})) return;
    }
  }
}

void BankRef::ForEachToneOf(u32 number,
                            const std::function<void(const Entry<Tone>&)>& visit) const {
  const Entry<Program> program = FindProgram(number);
  for (u32 s = 0; s < program.Read().split_count; ++s) {
    const Entry<VelocitySet> set = SetOf(SplitOf(program, s));
    for (u32 t = 0; t < set.Read().tone_count; ++t) {
      if (const Entry<Tone> tone = ToneOf(set, t)) visit(tone);
    }
  }
}

u32 BankRef::GetEnvelope(u32 address, u32 size, u32 program) {
  Adsr last;
  BankRef(IopBlock(address, size)).ForEachToneOf(program, [&](const Entry<Tone>& tone) {
    last = tone.Read().adsr;
  });
  return u32{last.words[0]} << 16 | last.words[1];
}

// Tones are shared by index, so another program that uses one of these tones changes with it.
void BankRef::SetEnvelope(u32 address, u32 size, u32 program, u32 envelope) {
  const Adsr adsr{{static_cast<u16>(envelope >> 16), static_cast<u16>(envelope)}};
  BankRef(IopBlock(address, size)).ForEachToneOf(program, [&](const Entry<Tone>& entry) {
    entry.Edit([&](Tone& tone) { tone.adsr = adsr; });
  });
}

void BankRef::CentrePans(u32 address, u32 size) {
  const std::span<u8> bytes = IopBlock(address, size);
  const BankRef bank(bytes);
  // The 64-bit 1 keeps a highest index of 0xFFFFFFFF from wrapping to 0. An offset takes four
  // bytes, so the block's size limits the count as well.
  const u64 programs =
      std::min<u64>(bank.programs_.Read().highest_index + u64{1}, bytes.size() / sizeof(u32));
  // Each set is done once, or a damaged bank could keep this busy for minutes.
  std::bitset<0x10000> sets_done;
  for (u32 number = 0; number < programs; ++number) {
    const Entry<Program> program = bank.FindProgram(number);
    program.Edit([](Program& record) {
      record.pan = kCentredPan;
      record.pan_follow.amount = 0;
    });
    for (u32 s = 0; s < program.Read().split_count; ++s) {
      const Entry<Split> split = SplitOf(program, s);
      // The splits after an absent one lie further out still. Going on would also mark set 0 as
      // done without touching it.
      if (!split) break;
      split.Edit([](Split& record) { record.pan = kCentredPan; });
      if (sets_done[split.Read().velocity_set]) continue;
      sets_done.set(split.Read().velocity_set);
      const Entry<VelocitySet> set = bank.SetOf(split);
      for (u32 t = 0; t < set.Read().tone_count; ++t) {
        bank.ToneOf(set, t).Edit([](Tone& tone) { tone.pan = kCentredPan; });
      }
    }
  }
}

}  // namespace gv2::sound::rv
