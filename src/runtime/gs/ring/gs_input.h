// GS input on its way to the model: through the front ring when there is one, else by a plain call.
// The producers (producers.h) add the ordering against the VIF1 worker. One thread at a time.
#pragma once

#include <span>

#include "runtime/gs/registers/gif_tag.h"
#include "runtime/gs/registers/numbers.h"

namespace ps2host {

namespace gs {
class Gs;
}
class GsRing;

class GsInput {
 public:
  GsInput(gs::Gs& model, GsRing* ring) : model_(model), ring_(ring) {}

  void GifQuadword(u32 path, gs::Quadword quadword);
  void GifWord(u32 path, u32 word);
  void GifData(u32 path, std::span<const u32> words, u32 address = gs::kNoSourceAddress);
  void WriteRegister(gs::Reg reg, u64 value);
  void WritePrivileged(u32 address, u64 value);
  void Native(std::span<const u32> words);
  void FrameEnd(u64 frame);

 private:
  gs::Gs& model_;
  GsRing* ring_;
};

}  // namespace ps2host
