/*
 * Applies address and attribute writes to a core's state and keeps the statistics for its log
 * line. SetAddress and SetAttribute change fields that the mixer reads as it makes frames.
 * StartInput and CountHalf share half_hashes_, by which a half of the input that plays again
 * unchanged is noticed. LogStatistics prints the state with the counts and peaks, then clears
 * those.
 */
#include "audio/spu2/spu2_core.h"

#include <utility>

#include "base/byte_reader.h"
#include "base/log.h"
#include "base/text.h"

namespace ps2host::iop {

using namespace audio;

namespace {

// The shift binds more loosely than the product, so attribute 3 gives 1 << 6, or 0x40.
u32 AttributeBit(CoreAttribute attribute) { return 1u << 2 * static_cast<u32>(attribute); }

std::string Pair(unsigned first, unsigned second) { return Format("%04X/%04X", first, second); }

std::string Pair(const Stereo<Volume>& volume) {
  return Pair(volume[kLeft].word().bits, volume[kRight].word().bits);
}

std::string Pair(const std::array<u16, 2>& words) { return Pair(words[0], words[1]); }

// Only sounding voices are looked at, so a sweep on a silent voice is not counted.
std::string DescribeVoices(const Spu2Core& core) {
  u32 sounding = 0, sweeping = 0;
  std::string sweeps;
  for (u32 index = 0; index < kVoicesPerCore; ++index) {
    const Spu2Voice& voice = core.voices[index];
    if (!voice.IsSounding()) continue;
    ++sounding;
    if (!voice.volume[kLeft].word().is_sweep() && !voice.volume[kRight].word().is_sweep()) continue;
    ++sweeping;
    sweeps += Format(" %u:%s", index, Pair(voice.volume).c_str());
  }
  return Format("%u voices sounding, %u sweeping%s", sounding, sweeping, sweeps.c_str());
}

std::string DescribeLoudestVoice(const Spu2Core& core) {
  const auto& peaks = core.statistics.voice_peaks;
  // Among equal peaks the first wins, so when nothing has sounded this describes voice 0.
  const auto index = static_cast<u32>(std::ranges::max_element(peaks) - peaks.begin());
  const Spu2Voice& voice = core.voices[index];
  return Format("loudest %u (%d): pitch %04X ssa %05X nax %05X adsr %s vol %s", index, peaks[index],
                voice.pitch, voice.start_address, voice.next_address,
                Pair(voice.envelope.adsr().words).c_str(), Pair(voice.volume).c_str());
}

}  // namespace

void Spu2Core::SetAddress(RegisterCode code, u32 address) {
  // Bound for core registers as well, whose cases leave it alone.
  Spu2Voice& voice = voices[code.voice()];
  switch (code.name()) {
    case Register::kEffectStart: reverb.start_address = address; break;
    case Register::kEffectEnd: reverb.end_address = address; break;
    case Register::kTransferStart: transfer_address = address; break;
    case Register::kInterruptAddress: interrupt_address = address; break;
    case Register::kStartAddress: voice.start_address = address; break;
    case Register::kLoopAddress: voice.loop_address = address; break;
    // The samples already decoded play on; the new address takes effect when the voice next leaves
    // its block.
    case Register::kNextAddress: voice.next_address = address; break;
    default: break;
  }
}

void Spu2Core::SetAttribute(AttributeCode code, bool on) {
  // Each write that turns the attribute on arms the interrupt again, even if its bit is already
  // set. The bit stays set after the interrupt fires, while interrupt_armed does not.
  if (code.Is(CoreAttribute::kInterruptEnable)) interrupt_armed = on;
  const u32 bit = AttributeBit(code.attribute());
  attributes = on ? attributes | bit : attributes & ~bit;
}

bool Spu2Core::IsEffectEnabled() const {
  return (attributes & AttributeBit(CoreAttribute::kEffectEnable)) != 0;
}

void Spu2Core::StartInput(std::span<const u8> buffer) {
  input.Start(buffer);
  // The hashes of the old buffer must not make the first halves of a new one look stale.
  half_hashes_ = {};
}

void Spu2Core::CountHalf() {
  // FNV-1a, a word at a time.
  u64 hash = 14695981039346656037u;
  bool silent = true;
  // A tail shorter than eight bytes is left out of the hash and of the test for silence.
  for (ByteReader reader(input.PlayingBytes()); reader.remaining() >= sizeof(u64);) {
    const u64 word = reader.U64();
    silent &= word == 0;
    hash = (hash ^ word) * 1099511628211u;
  }
  // Each half is compared with its own previous pass, not with the other half that played in
  // between.
  const bool unchanged = std::exchange(half_hashes_[input.PlayingHalf()], hash) == hash;
  ++statistics.halves;
  // Silence that repeats is not counted as stale, since unchanged zeros tell nothing about a
  // missed refill.
  statistics.stale_halves += unchanged && !silent;
}

void Spu2Core::LogStatistics() {
  const std::string halves =
      statistics.halves == 0
          ? ""
          : Format("; input: %u halves, %u stale", statistics.halves, statistics.stale_halves);
  Log("[spu2] core %u: %s; main %s, effect %s%s; mmix %03X avol %s bvol %s"
      "; peaks: voices %d, input %d, reverb %d; %s",
      number, DescribeVoices(*this).c_str(), Pair(master).c_str(),
      Pair(effect_return[kLeft].bits, effect_return[kRight].bits).c_str(), halves.c_str(),
      unsigned{mix.bits}, Pair(external_volume).c_str(), Pair(input_volume).c_str(),
      statistics.voices_peak, statistics.input_peak, statistics.reverb_peak,
      DescribeLoudestVoice(*this).c_str());
  statistics = {};
}

}  // namespace ps2host::iop
