// The state block with which a replay stream begins: writes that rebuild the model's state.
#include <utility>

#include "runtime/gs/gs.h"

namespace ps2host::gs {
namespace {

// These are the first context's names; InContext turns each into the register of the context being
// written. TEX0 is missing because CaptureRegisters writes it separately, with its load field
// changed.
constexpr Reg kContextRegisters[] = {Reg::kClamp_1,   Reg::kTex1_1,    Reg::kXyOffset_1,
                                     Reg::kMipTbp1_1, Reg::kMipTbp2_1, Reg::kScissor_1,
                                     Reg::kAlpha_1,   Reg::kTest_1,    Reg::kFba_1,
                                     Reg::kFrame_1,   Reg::kZbuf_1};

constexpr Reg kGeneralRegisters[] = {Reg::kPrModeCont, Reg::kPrMode, Reg::kTexClut,  Reg::kTexa,
                                     Reg::kFogCol,     Reg::kDthe,   Reg::kColClamp, Reg::kPabe,
                                     Reg::kBitBltBuf,  Reg::kTrxPos, Reg::kTrxReg};

// Each address must be one that display_.Find knows, since CaptureRegisters dereferences the
// result unchecked.
constexpr u32 kDisplayRegisters[] = {privileged::kPmode,    privileged::kDispFb1,
                                     privileged::kDisplay1, privileged::kDispFb2,
                                     privileged::kDisplay2, privileged::kBgColor};

// The CLUT itself is not stored, so a replay has to load it again.
u64 WithClutLoad(u64 tex0_word) {
  Tex0 tex0 = Tex0::Decode(tex0_word);
  tex0.cld = ClutLoad::kAlways;
  return tex0.Encode();
}

}  // namespace

void Gs::StartCapture(std::FILE* stream) {
  // The old writer is dropped before the stream is looked at, so a null stream simply leaves
  // capturing off.
  capture() = {};
  if (stream == nullptr) return;

  // Queued software drawing has to land first, or the memory given to Header would lack it.
  FinishJobs();
  CaptureWriter writer(stream);
  writer.Header(memory_);
  CaptureRegisters(writer);
  if (hooks.on_capture) hooks.on_capture(stream);
  // Installed last, so that what the model records through capture() follows the header, the
  // registers and the front end's own records.
  capture() = writer;
}

bool Gs::FinishCapture() {
  // Taking the writer out switches capturing off before the end of the picture is written.
  CaptureWriter writer = std::exchange(capture(), {});
  writer.PictureEnd();
  return writer.Flush();
}

void Gs::CaptureRegisters(CaptureWriter& writer) const {
  const auto write_stored = [&](Reg reg) { writer.Register(reg, *registers().Find(reg)); };
  for (const u32 context : {0, 1}) {
    writer.Register(InContext(Reg::kTex0_1, context),
                    WithClutLoad(registers().contexts[context].tex0));
    for (const Reg reg : kContextRegisters) write_stored(InContext(reg, context));
  }
  for (const Reg reg : kGeneralRegisters) write_stored(reg);

  // The current vertex attributes live in the GIF state, so their register words are encoded anew
  // from there.
  const VertexRegisters& vertex = state_.gif.vertex;
  writer.Register(Reg::kFog, Fog{vertex.fog}.Encode());
  write_stored(Reg::kPrim);
  // The colour is held already packed; only Q needs encoding, and OR joins the two.
  writer.Register(Reg::kRgbaq, vertex.rgba | Rgbaq{.q = vertex.q}.Encode());
  writer.Register(Reg::kSt, vertex.st.Encode());
  writer.Register(Reg::kUv, vertex.uv.Encode());

  for (const u32 address : kDisplayRegisters) writer.Privileged(address, *display_.Find(address));
}

}  // namespace ps2host::gs
