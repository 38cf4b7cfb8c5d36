// The model as a whole: snapshots, and what it can show or save.
#include "runtime/gs/gs.h"

#include <cinttypes>

#include "base/files.h"
#include "base/log.h"
#include "base/text.h"
#include "runtime/gs/display.h"

namespace ps2host::gs {
namespace {

bool WriteOrReport(const std::string& path, std::span<const u8> contents) {
  std::string error;
  if (WriteWholeFile(path, contents, error)) return true;
  Log("[gs] %s", error.c_str());
  return false;
}

}  // namespace

Gs& GetGs() {
  static Gs& model = *new Gs;
  return model;
}

void Gs::Restore(const Saved& saved) {
  // Must precede the assignment, which replaces the current table. It compares pointers, so an
  // equal table in another object also counts as a change.
  if (saved.clut.table != clut()) ++clut_generation_;
  state_ = saved;
  ++generation_;
}

std::unique_ptr<Gs::State> Gs::SaveState() {
  FinishJobs();
  auto state = std::make_unique<State>();
  state->drawing = state_;
  state->memory.assign(memory_.words(), memory_.words() + kMemoryBytes / 4);
  state->display = display_;
  state->effect_parameters = effect_parameters_;
  state->download = download_;
  state->native_handled = native_handled_;
  state->shadow_mode = shadow_mode_;
  return state;
}

void Gs::RestoreState(const State& state) {
  // Jobs still queued would otherwise draw into the restored memory.
  FinishJobs();
  Restore(state.drawing);
  // Needs exactly the word count that `SaveState` stores; a longer vector would run past local
  // memory.
  std::copy(state.memory.begin(), state.memory.end(), memory_.words());
  display_ = state.display;
  effect_parameters_ = state.effect_parameters;
  download_ = state.download;
  native_handled_ = state.native_handled;
  shadow_mode_ = state.shadow_mode;
  // An empty value matches no generation, so `raster_state_` has to be made anew.
  raster_generation_.reset();
}

std::optional<DispFb> ShownFrameBuffer(const Gs& model) {
  return ShownFrameBuffer(model.display());
}

u32 DisplayHeight(const Gs& model) { return ShownPictureSize(model.display()).rows; }

bool Gs::ReadDisplay(std::vector<u32>& pixels, u32& width, u32& height) {
  FinishJobs();
  const std::optional<DispFb> shown = ShownFrameBuffer(display_);
  // The caller's outputs are untouched in this case.
  if (!shown) return false;
  const PictureSize size = ShownPictureSize(display_);
  // The frame buffer base counts pages and a region's base counts blocks: at 32 blocks to a page,
  // page 70 becomes block 2240.
  const Region region{shown->fbp * kBlocksPerPage,
                      shown->fbw,
                      shown->psm,
                      shown->dbx,
                      shown->dby,
                      size.width,
                      size.rows};
  // The front end has to hear of the read before `memory_` is looked at.
  TouchMemory(region, false);
  ReadPicture(memory_, region, size.height, pixels);
  width = size.width;
  height = size.height;
  return true;
}

bool Gs::SaveDisplayBmp(const std::string& path) {
  std::vector<u32> pixels;
  u32 width = 0;
  u32 height = 0;
  // When nothing is shown, no file is written and nothing is logged.
  return ReadDisplay(pixels, width, height) &&
         WriteOrReport(path, EncodeBmp(pixels, width, height));
}

// Does not finish queued jobs, unlike `SaveDisplayBmp`, which does so through `ReadDisplay`.
bool Gs::SaveMemory(const std::string& path) const { return WriteOrReport(path, memory_.bytes()); }

std::string Gs::Statistics() const {
  const GifStatistics& counts = state_.gif.statistics;
  // Path 0 is left out, as it stands for no hardware.
  std::string text = Format("GIF tags: PATH1 %" PRIu64 ", PATH2 %" PRIu64 ", PATH3 %" PRIu64
                            "; image %" PRIu64 " quadwords;",
                            counts.tags[1], counts.tags[2], counts.tags[3], counts.image_quadwords);
  text += " register writes:";
  for (u32 reg = 0; reg < counts.register_writes.size(); ++reg) {
    const u64 writes = counts.register_writes[reg];
    // Registers without writes are skipped. 1200 writes to register 5 appear as "05:1200".
    if (writes != 0) text += Format(" %02X:%" PRIu64, reg, writes);
  }
  return text;
}

}  // namespace ps2host::gs
