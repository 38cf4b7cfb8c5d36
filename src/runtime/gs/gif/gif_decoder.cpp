// From words to packets. gif_registers.cpp has what a packet's register writes then do.
#include "runtime/gs/gif/gif_decoder.h"

#include <algorithm>

#include "runtime/gs/gif/native_record.h"

namespace ps2host::gs {
namespace {

// Brackets a delivery of PATH1 data, also when a hook throws.
template <typename Deliver>
void AsPath1Data(GifSink& sink, Deliver deliver) {
  // Outside the `try`: if the beginning itself throws, there is no delivery to end.
  sink.BeginPath1Data();
  try {
    deliver();
  } catch (...) {
    sink.EndPath1Data();
    throw;
  }
  sink.EndPath1Data();
}

}  // namespace

void GifDecoder::GifQuadword(u32 path, Quadword quadword) {
  // Recorded before decoding and under the path as given; the remainder below merely keeps the
  // index within the decoder's paths.
  Record(path, quadword.Words());
  DecodeQuadword(path % kPathCount, quadword);
}

void GifDecoder::GifWord(u32 path, u32 word) {
  Record(path, {&word, 1});
  CollectWord(path % kPathCount, word);
}

void GifDecoder::GifData(u32 path, std::span<const u32> words, u32 address) {
  if (words.empty()) return;
  Record(path, words);
  // PATH1 data is bracketed for the sink. The recording above stays outside the brackets.
  if (path == 1) {
    AsPath1Data(sink_, [&] { Decode(path, words, address); });
  } else {
    Decode(path % kPathCount, words, address);
  }
}

void GifDecoder::WritePrivileged(u32 address, u64 value) {
  observers_.capture.Privileged(address, value);
  // SMODE2 is also kept in the decoder's state, besides going to the sink like the others.
  if (privileged::Canonical(address) == privileged::kSmode2) state_.smode2 = value;
  sink_.StorePrivileged(address, value);
}

void GifDecoder::Native(std::span<const u32> words) {
  observers_.capture.Native(words);
  const std::optional<NativeRecord> record = NativeRecord::Parse(words);
  // A standalone record carries its own PRIM, which must go through the registers before the draw,
  // so that the state matches what is drawn.
  if (record && record->standalone && record->prim && sink_.TakesNativeCalls()) {
    WriteRegister(Reg::kPrim, *record->prim);
  }
  sink_.DrawNative(words);
}

void GifDecoder::Record(u32 path, std::span<const u32> words) {
  // The recorder gets GIF paths alone, the capture gets whatever arrives.
  if (observers_.recorder != nullptr && IsGifPath(path)) observers_.recorder->Append(path, words);
  observers_.capture.GifData(path, words);
}

void GifDecoder::Decode(u32 path, std::span<const u32> words, u32 address) {
  // For a whole quadword the address of its last word is noted, the same that remains after four
  // single words: data from 0x1000 leaves 0x100C.
  const auto note_address = [&](size_t index) {
    if (address != kNoSourceAddress) state_.word_address = address + static_cast<u32>(index) * 4;
  };
  GifPath& progress = state_.paths[path];
  for (size_t at = 0; at < words.size();) {
    const std::span<const u32> rest = words.subspan(at);
    // A quadword begun by an earlier call has to be completed first, or all later ones would be
    // cut in the wrong places. With two words waiting, the next two go one by one, and then whole
    // quadwords follow again.
    if (progress.partial_count != 0 || rest.size() < kWordsPerQuadword) {
      note_address(at);
      CollectWord(path, words[at++]);
    } else if (const size_t taken = DecodeInBulk(progress, rest); taken != 0) {
      at += taken;
    } else {
      at += kWordsPerQuadword;
      note_address(at - 1);
      DecodeQuadword(path, Quadword::Load(rest.data()));
    }
  }
}

// Takes as much of an image or PACKED packet as `words` holds. Returns 0 for anything else.
size_t GifDecoder::DecodeInBulk(GifPath& path, std::span<const u32> words) {
  // A result of 0 sends the caller to `DecodeQuadword`, which takes one quadword, so decoding
  // always moves on.
  if (path.ExpectsTag()) return 0;
  if (path.tag.IsImage()) return DecodeImage(path, words);
  // While tracing, PACKED data goes one quadword at a time, which also notes the address of each.
  if (path.tag.flg != GifFormat::kPacked || tracing()) return 0;
  // The sink may take a run of its own choice. If it takes nothing, the quadwords are written one
  // by one.
  const size_t batched = sink_.FastRun(path, words);
  return batched != 0 ? batched : DecodePacked(path, words);
}

size_t GifDecoder::DecodeImage(GifPath& path, std::span<const u32> words) {
  // For an image the loops left are quadwords. With 10 left and 30 words, 7 quadwords are taken
  // and 3 remain; the two words over go to `CollectWord`. Words beyond the end of the image are
  // left for the next tag.
  const size_t quadwords = std::min<size_t>(path.loops_left, words.size() / kWordsPerQuadword);
  state_.statistics.image_quadwords += quadwords;
  path.loops_left -= static_cast<u32>(quadwords);
  sink_.WriteImage(words.first(quadwords * kWordsPerQuadword));
  return quadwords * kWordsPerQuadword;
}

size_t GifDecoder::DecodePacked(GifPath& path, std::span<const u32> words) {
  size_t at = 0;
  // `NextDescriptor` advances the packet, so the end is checked before every quadword; the one
  // after it is a tag and not data.
  for (; !path.ExpectsTag() && words.size() - at >= kWordsPerQuadword; at += kWordsPerQuadword) {
    WritePacked(path.NextDescriptor(), Quadword::Load(&words[at]));
  }
  return at;
}

void GifDecoder::CollectWord(u32 path, u32 word) {
  GifPath& progress = state_.paths[path];
  progress.partial[progress.partial_count++] = word;
  if (progress.partial_count < kWordsPerQuadword) return;
  // Reset before decoding, so that an exception from there does not leave the count at 4.
  progress.partial_count = 0;
  DecodeQuadword(path, Quadword::Load(progress.partial.data()));
}

void GifDecoder::DecodeQuadword(u32 path, Quadword quadword) {
  GifPath& progress = state_.paths[path];
  if (progress.ExpectsTag()) {
    DecodeTag(path, GifTag::Decode(quadword));
  } else if (progress.tag.flg == GifFormat::kPacked) {
    WritePacked(progress.NextDescriptor(), quadword);
  } else if (progress.tag.flg == GifFormat::kRegList) {
    DecodeRegList(progress, quadword);
  } else {
    // Whatever is neither PACKED nor REGLIST is image data, here a single quadword of it.
    DecodeImage(progress, quadword.Words());
  }
}

void GifDecoder::DecodeTag(u32 path, const GifTag& tag) {
  GifPath& progress = state_.paths[path];
  progress.tag = tag;
  progress.loops_left = tag.nloop;
  progress.register_index = 0;
  // Q starts afresh with each tag, so a colour ahead of the first ST does not take the Q of an
  // earlier packet.
  state_.vertex.packed_q = 1;
  ++state_.statistics.tags[path];
  if (tracing()) sink_.TraceText(DescribeTag(path, tag));
  // Comes after the path's state is set and before any data, so the packet's first vertex already
  // uses this PRIM. PRE has no effect in the other formats.
  if (tag.pre && tag.flg == GifFormat::kPacked) WriteRegister(Reg::kPrim, tag.prim);
}

void GifDecoder::DecodeRegList(GifPath& path, Quadword quadword) {
  for (const u64 value : {quadword.lo, quadword.hi}) {
    if (path.ExpectsTag()) return;  // An odd number of registers ends in half a quadword.
    const GifReg descriptor = path.NextDescriptor();
    // These two write nothing in this format, but the descriptor has been taken, so their 64 bits
    // are still used up.
    if (descriptor != GifReg::kAddressData && descriptor != GifReg::kNop) {
      WriteRegister(static_cast<Reg>(descriptor), value);
    }
  }
}

}  // namespace ps2host::gs
