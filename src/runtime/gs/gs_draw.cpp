// From vertices to draws: the kick, batched runs and native calls.
#include <utility>

#include "base/profile.h"
#include "runtime/gs/gif/native_record.h"
#include "runtime/gs/gs.h"

namespace ps2host::gs {

void Gs::AddVertex(const Vertex& vertex, bool draw) {
  state_.queue.Push(vertex);
  Kick(draw);
}

// A kick that does not draw still advances the queue, so the next primitive is formed from the
// same vertices as if this one had been drawn.
void Gs::Kick(bool draw) {
  const PrimType type = Prim::Decode(registers().primitive.prim).type;
  // Vertices sent under the reserved type are thrown away, so they cannot become part of a later
  // primitive.
  if (type == PrimType::kReserved) return state_.queue.Clear();
  if (!state_.queue.Completes(type)) return;
  if (draw) Draw();
  state_.queue.Advance(type);
}

void Gs::Draw() {
  // Shadow draws are counted too, as this comes before the test for shadow mode.
  ++counters_.draws;
  const DrawCall draw{StateFor(registers().primitive.Effective()), state_.queue.vertices()};
  if (shadow_mode_) {
    if (hooks.on_shadow_draw) hooks.on_shadow_draw(draw);
    return;
  }

  // The optional lets the zone last to the end of the function while being opened only for
  // software drawing.
  std::optional<ProfileZone> zone;
  if (software_raster) zone.emplace(Zone::kGsDrawing);
  if (hooks.on_draw) {
    // Waiting is needed only for the hook's sake; without one, software draws can go on queueing
    // up.
    FinishJobs();
    hooks.on_draw(draw);
  }
  if (trace().enabled) TraceDraw(draw);
  if (software_raster) rasteriser_.Submit(PrepareRasterState(), draw.vertices);
}

// Returns how many words were consumed. Zero means that the path is untouched and the caller must
// handle the data the ordinary way.
size_t Gs::FastRun(GifPath& path, std::span<const u32> words) {
  // Neither the software rasteriser nor the shadow hooks would see a run's primitives.
  if (!options_.batched_runs || software_raster || !hooks.on_draw_run || shadow_mode_) return 0;
  GifState& gif = state_.gif;
  const PrimType type = Prim::Decode(gif.primitive.prim).type;
  const u32 loops = VertexRun::CountLoops(path, type, words.size());
  if (loops == 0) return 0;

  // Cuts the data to whole loops: 10 loops of 3 registers, at four words a quadword, make 120
  // words.
  words = words.first(size_t{loops} * path.tag.RegisterCount() * kWordsPerQuadword);
  const std::span<const Vertex> vertices =
      vertex_run_.Convert(path.tag, words, gif.Origin(options_.half_line_rule), gif, state_.queue);
  path.loops_left -= loops;

  // A run may yield no primitive at all; its loops and words still count as consumed.
  if (!vertices.empty()) {
    const u32 stride = VerticesPerPrimitive(type);
    // The vertices are not shared, so 36 of them with a stride of 3 make 12 draws.
    const u32 count = static_cast<u32>(vertices.size() / stride);
    counters_.draws += count;
    FinishJobs();
    hooks.on_draw_run({StateFor(registers().primitive.Effective()), vertices, stride, count});
  }
  return words.size();
}

void Gs::DrawNative(std::span<const u32> words) {
  // Cleared first, so a record that does not parse, or has no hook to take it, cannot put the next
  // PATH1 data into shadow mode.
  native_handled_ = false;
  const std::optional<NativeRecord> record = NativeRecord::Parse(words);
  if (!record || !hooks.on_native) return;

  FinishJobs();
  const PrimControl& primitive = registers().primitive;
  // A PRIM in the record takes the place of the register's for this call only; nothing is stored.
  const DrawState state = StateFor(primitive.Effective(record->prim.value_or(primitive.prim)));
  const XyOffset origin =
      DrawingOrigin(state.context->xyoffset, display_.smode2, options_.half_line_rule);
  // The hook runs whatever the record's kind. A standalone record leaves the flag false even when
  // drawn, as no repeat of its mesh follows.
  native_handled_ = hooks.on_native({state, words, origin.ofx, origin.ofy}) && !record->standalone;
}

// Takes over DrawNative's verdict and resets it, so one handled record shadows only one stretch of
// PATH1 data, up to EndPath1Data.
void Gs::BeginPath1Data() { shadow_mode_ = std::exchange(native_handled_, false); }

void Gs::EndPath1Data() {
  if (std::exchange(shadow_mode_, false) && hooks.on_shadow_end) hooks.on_shadow_end();
}

// The context pointer leads into the live register file, so a later register store shows through
// it.
DrawState Gs::StateFor(u64 prim) const {
  return {.prim = prim,
          .context = &registers().ContextOf(prim),
          .texa = registers().texa,
          .fogcol = registers().fogcol,
          .pabe = Bit(registers().pabe, 0),
          .generation = generation_};
}

void Gs::TraceDraw(const DrawCall& draw) {
  trace().Write(DescribeDraw(draw, draw_sources_));

  const auto& wanted = options_.dump_before;
  // The dump is made once, at the first textured draw whose texture has the wanted base and
  // format. Draw traces before it submits, so the software rasteriser has not yet drawn this
  // primitive.
  if (!wanted || dumped_before_draw_ || !Prim::Decode(draw.prim).tme) return;
  const Tex0 tex0 = Tex0::Decode(draw.context->tex0);
  if (tex0.tbp0 != wanted->tbp0 || tex0.psm != wanted->psm) return;
  dumped_before_draw_ = true;
  FinishJobs();
  SaveMemory("gsmem_before.bin");
}

const RasterState& Gs::PrepareRasterState() {
  // The CLUT is compared by its table as well, because LoadClut swaps in a new table and the
  // registers do not hold its contents. The reference returned is to the cached state, which the
  // next rebuild overwrites.
  if (raster_generation_ != generation_ || raster_state_.texture.clut != clut()) {
    raster_state_ = RasterState(registers(), clut());
    raster_generation_ = generation_;
  }
  return raster_state_;
}

void Gs::DecodeTexture(std::vector<u32>& pixels, u32& width, u32& height) {
  FinishJobs();
  const Texture& texture = PrepareRasterState().texture;
  width = texture.width;
  height = texture.height;
  // The qualifier selects the free function; inside this method the plain name would find the
  // member.
  gs::DecodeTexture(memory_, texture, pixels);
}

}  // namespace ps2host::gs
