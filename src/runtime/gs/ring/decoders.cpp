/*
 * Executes GS commands along one of two routes that share DecodeInput. On the direct route the
 * decoder's output goes straight into the model. On the split route it goes into a BackRingWriter,
 * which turns it into commands of the back ring, and another thread applies those to the model
 * with ExecuteDecodedGsCommand. Fields have to be taken completely and in the order written,
 * because the reader's position is also the command's length.
 */
#include "runtime/gs/ring/decoders.h"

#include <utility>

#include "runtime/gs/gs.h"
#include "runtime/gs/ring/frame_timing.h"

namespace ps2host {
namespace {

// A vertex crosses the ring as raw words, so its size is part of the command's layout: 40 bytes.
static_assert(sizeof(gs::Vertex) == 10 * sizeof(u32));

// A register's number or address, and its value.
struct RegisterFields {
  // The order of these members matters. They are initialised as declared, not as listed in the
  // constructor, so with `value` first the u64 would be taken before the number.
  u32 target;
  u64 value;

  explicit RegisterFields(GsCommandReader& command)
      : target(command.Take<u32>()), value(command.Take<u64>()) {}

  gs::Reg reg() const { return static_cast<gs::Reg>(target); }
};

// Any command of the front ring but a frame end.
void DecodeInput(gs::GifDecoder gif, GsCommandReader& command) {
  const GsCommandHeader header = command.header();
  switch (header.type) {
    case GsCommandType::GifQuadword:
      return gif.GifQuadword(header.argument, command.Take<gs::Quadword>());
    case GsCommandType::PathWord: return gif.GifWord(header.argument, command.Take<u32>());
    case GsCommandType::PathData: {
      // Taken in a statement of its own: the address comes before the words in the ring, and the
      // order in which call arguments are evaluated is not fixed.
      const u32 address = command.Take<u32>();
      return gif.GifData(header.argument, command.TakeWords(header.count), address);
    }
    case GsCommandType::PrivilegedWrite: {
      const RegisterFields write(command);
      return gif.WritePrivileged(write.target, write.value);
    }
    case GsCommandType::RegisterWrite: {
      const RegisterFields write(command);
      return gif.WriteRegister(write.reg(), write.value);
    }
    case GsCommandType::NativeCall: return gif.Native(command.TakeWords(header.count));
    default: return;
  }
}

// The picture's end goes into the capture here, behind its records and by the thread that wrote
// them.
void ForwardFrameEnd(gs::Gs& model, GsRing& back, u64 frame) {
  model.capture().PictureEnd();
  // Read before the frame end is published, since from then on the other thread may be running the
  // frame hook.
  const bool hook_uses_gif_side = model.recorder() != nullptr;
  back.Write({GsCommandType::FrameEnd}, frame);
  back.Publish(true);
  // The frame hook swaps and replays the recordings, so decoding must not run ahead meanwhile.
  if (hook_uses_gif_side) back.Drain();
}

}  // namespace

// The direct route: decoding and drawing happen in this one call, and a frame end writes the
// capture's picture end before the frame is completed.
void ExecuteGsCommand(gs::Gs& model, GsCommandReader& command) {
  if (command.header().type != GsCommandType::FrameEnd) {
    return DecodeInput(model.DecoderInto(model), command);
  }
  model.capture().PictureEnd();
  CompleteGsFrame(command.Take<u64>());
}

void DecodeGsCommand(gs::Gs& model, BackRingWriter& writer, GsCommandReader& command) {
  const GsCommandType type = command.header().type;
  if (type == GsCommandType::FrameEnd)
    return ForwardFrameEnd(model, writer.ring(), command.Take<u64>());
  DecodeInput(model.DecoderInto(writer), command);
  // Send publishes only when enough words have gathered, so whatever this command left below that
  // mark is published here.
  writer.ring().Publish(type == GsCommandType::PrivilegedWrite);
}

// The receiving end of BackRingWriter: each case must take just the fields that the matching
// method there has sent.
void ExecuteDecodedGsCommand(gs::Gs& model, GsCommandReader& command) {
  const GsCommandHeader header = command.header();
  switch (header.type) {
    case GsCommandType::Vertex:
      return model.AddVertex(command.Take<gs::Vertex>(), header.argument != 0);
    case GsCommandType::DecodedRegister: {
      const RegisterFields write(command);
      return model.StoreRegister(write.reg(), write.value);
    }
    case GsCommandType::PrivilegedWrite: {
      const RegisterFields write(command);
      return model.StorePrivileged(write.target, write.value);
    }
    case GsCommandType::ImageData:
      // The count is in quadwords, so 3 of them are 12 words.
      return model.WriteImage(command.TakeWords(header.count * gs::kWordsPerQuadword));
    case GsCommandType::NativeCall: return model.DrawNative(command.TakeWords(header.count));
    case GsCommandType::Path1Bracket:
      return header.argument != 0 ? model.BeginPath1Data() : model.EndPath1Data();
    case GsCommandType::FrameEnd: return CompleteGsFrame(command.Take<u64>());
    case GsCommandType::TraceText:
      // Only the pointer is passed on. The text ends at the NUL that BackRingWriter::TraceText has
      // made sure of.
      return model.TraceText(reinterpret_cast<const char*>(command.TakeWords(header.count).data()));
    case GsCommandType::TraceSources:
      return model.SetTraceSources(command.Take<gs::TraceSources>());
    default: return;
  }
}

// One command of the front ring can make very many here; the "GS" thread need not wait for all.
template <typename... Fields>
void BackRingWriter::Send(GsCommandHeader header, const Fields&... fields) {
  // The header and its fields go in as one command before the ring's level is checked, so a
  // command is not published in part.
  ring_.Write(header, fields...);
  if (ring_.UnpublishedWords() >= GsRing::kWakeWords) ring_.Publish(false);
}

void BackRingWriter::StoreRegister(gs::Reg reg, u64 value) {
  Send({GsCommandType::DecodedRegister}, static_cast<u32>(reg), value);
}

void BackRingWriter::StorePrivileged(u32 address, u64 value) {
  Send({GsCommandType::PrivilegedWrite}, address, value);
}

void BackRingWriter::AddVertex(const gs::Vertex& vertex, bool draw) {
  Send({GsCommandType::Vertex, draw}, vertex);
}

void BackRingWriter::WriteImage(std::span<const u32> words) {
  static_assert(gs::GifTag::kMaxLoops * gs::kWordsPerQuadword <= kMaxGsCommandData,
                "the image data of one tag fits one command");
  // The data must be whole quadwords. The reader works out the length from this count, and a
  // remainder would shift every command behind it.
  Send({GsCommandType::ImageData, 0, static_cast<u32>(words.size() / gs::kWordsPerQuadword)},
       words);
}

// Asked of the model directly and not through the ring, because the decoder needs the answer at
// once.
bool BackRingWriter::TakesNativeCalls() const { return model_.TakesNativeCalls(); }

void BackRingWriter::DrawNative(std::span<const u32> words) {
  Send({GsCommandType::NativeCall, 1, static_cast<u32>(words.size())}, words);
  // Makes the next PATH1 data travel between brackets.
  after_native_call_ = true;
}

void BackRingWriter::BeginPath1Data() {
  // The flag stays set until the end, so that both brackets are sent or neither. PATH1 data that
  // follows no native call costs no extra commands.
  if (after_native_call_) Send({GsCommandType::Path1Bracket, 1});
}

void BackRingWriter::EndPath1Data() {
  // Clearing the flag here leaves later PATH1 data without brackets until another native call
  // comes.
  if (std::exchange(after_native_call_, false)) Send({GsCommandType::Path1Bracket, 0});
}

void BackRingWriter::TraceText(std::string_view text) {
  // The extra word guarantees a NUL even when the text fills its words: 8 characters take 3 words,
  // and 5 take 2 with three NULs at the end.
  std::vector<u32> words(text.size() / sizeof(u32) + 1);
  std::memcpy(words.data(), text.data(), text.size());
  Send({GsCommandType::TraceText, 0, static_cast<u32>(words.size())}, std::span<const u32>(words));
}

void BackRingWriter::SetTraceSources(gs::TraceSources sources) {
  Send({GsCommandType::TraceSources}, sources);
}

}  // namespace ps2host
