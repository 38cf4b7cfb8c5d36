/*
 * Turns GPU pictures into BMP files and passes mesh records between captures and the renderer.
 * NotePassTarget remembers the current pass's target in fe.passes; when a draw moves to another
 * target inside the window, the old target is read back and written, and DumpFramePasses does the
 * same for a frame's last pass. ChooseShownFrame prefers a native video picture, then the GPU
 * target of the shown frame, then the GS model's own memory.
 */
#include "runtime/gpu_frontend/captures.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "base/switches.h"
#include "base/text.h"
#include "platform/file.h"
#include "runtime/gpu_frontend/memory/coherence.h"
#include "runtime/gpu_frontend/picture_file.h"
#include "runtime/gs/display.h"

namespace ps2host {
namespace {

void WriteArgbBmp(const std::string& path, const std::vector<u32>& pixels, u32 width, u32 height) {
  const std::vector<u8> file = gs::EncodeBmp(pixels, width, height);
  std::FILE* out = platform::OpenStream(path, "wb");
  if (!out) return;
  std::fwrite(file.data(), 1, file.size(), out);
  std::fclose(out);
}

void DumpLastPass(GpuFrontEndState& fe) {
  PassDumps& d = fe.passes;
  std::vector<u32> rgba;
  i32 width = 0, height = 0;
  // A target that cannot be read leaves no picture and uses up no number, since the counter moves
  // on only in the file name below.
  if (!fe.gpu().ReadTarget(d.fbp, d.fbw, d.psm, rgba, width, height)) return;
  // The uncropped width goes along with the cropped one because rows in the buffer keep the
  // target's full length; a 1024 pixel wide target is cut to 640 in the picture.
  WriteRgbaBmp(d.folder + Format("/pass_%03u_%X_%u_%02X.bmp", d.counter++, d.fbp, d.fbw, d.psm),
               rgba, static_cast<u32>(width), std::min<u32>(static_cast<u32>(width), 640),
               std::min<u32>(static_cast<u32>(height), 512), false);
}

}  // namespace

void SetPassDumps(GpuFrontEndState& fe, const std::string& folder, i64 first, i64 last) {
  fe.passes.folder = folder;
  fe.passes.frame = first;
  fe.passes.end = last;
}

void SetPassDumpsFromEnvironment(GpuFrontEndState& fe) {
  if (const char* frame = std::getenv("PS2HOST_GPU_DUMP_FRAME"); frame && *frame)
    fe.passes.frame = std::strtoll(frame, nullptr, 10);
  if (std::string folder = SwitchText("PS2HOST_GPU_DUMP_DIR").value_or(""); !folder.empty())
    fe.passes.folder = std::move(folder);
}

// A negative frame turns the dumps off. An end before the first frame counts as the first frame,
// so frame 120 with end 0 covers just frame 120.
bool InPassDumpWindow(const GpuFrontEndState& fe) {
  const PassDumps& d = fe.passes;
  if (d.frame < 0) return false;
  const i64 drawing = static_cast<i64>(fe.frame_being_drawn);
  return drawing >= d.frame && drawing <= std::max(d.end, d.frame);
}

void NotePassTarget(GpuFrontEndState& fe, u32 fbp, u32 fbw, u32 psm, u64 prim,
                    const gs::ContextRegisters* context) {
  PassDumps& d = fe.passes;
  // After a frame end has_last is false, so the first draw of a frame counts as a new pass: it is
  // logged, but there is no earlier target to dump.
  const bool other = !d.has_last || d.fbp != fbp || d.fbw != fbw || d.psm != psm;
  if (other && InPassDumpWindow(fe)) {
    if (d.has_last) DumpLastPass(fe);
    // Callers may leave out the context; default registers then stand in so that the line can
    // still be printed.
    const gs::ContextRegisters registers = context ? *context : gs::ContextRegisters{};
    std::fprintf(stderr,
                 "[gpu-pass] %03u: frame %X/%u/%02X fbmsk %08X; prim %llX tex0 %llX clamp %llX; "
                 "alpha %llX test %llX zbuf %llX\n",
                 d.logged++, fbp, fbw, psm, static_cast<u32>(registers.frame >> 32),
                 static_cast<unsigned long long>(prim),
                 static_cast<unsigned long long>(registers.tex0),
                 static_cast<unsigned long long>(registers.clamp),
                 static_cast<unsigned long long>(registers.alpha),
                 static_cast<unsigned long long>(registers.test),
                 static_cast<unsigned long long>(registers.zbuf));
  }
  // The target is remembered outside the window too, so the comparison above works against the
  // latest draw whenever the window opens.
  d.has_last = true;
  d.fbp = fbp;
  d.fbw = fbw;
  d.psm = psm;
}

// The target is forgotten even when nothing is dumped; otherwise the next frame's first draw would
// dump this frame's picture again.
void DumpFramePasses(GpuFrontEndState& fe) {
  if (fe.passes.has_last && InPassDumpWindow(fe)) DumpLastPass(fe);
  fe.passes.has_last = false;
}

void WriteGpuCapture(GpuFrontEndState& fe, std::FILE* file) {
  if (file) fe.meshes.WriteCaptureRecords(file);
}

void WriteGpuCapture(std::FILE* file) {
  if (GpuFrontEndState* fe = FrontEnd()) WriteGpuCapture(*fe, file);
}

void UploadMeshOnce(GpuFrontEndState& fe, u64 key, const u32* words, size_t count) {
  // Records are dropped unless the GPU replaces the software GS and a renderer exists, which also
  // keeps fe.gpu() from being used without one.
  if (fe.mode() != GpuMode::kInstead || !fe.renderer) return;
  fe.meshes.UploadOnce(fe.gpu(), key, std::span(words, count));
}

void UploadMeshOnce(u64 key, const u32* words, size_t count) {
  if (GpuFrontEndState* fe = FrontEnd()) UploadMeshOnce(*fe, key, words, count);
}

std::string ChooseShownFrame(GpuFrontEndState* fe, const std::string& folder,
                             const VideoPictureSource& video) {
  if (!fe) return "no GPU";
  const u32 scale = fe->gpu().GetScale();
  std::vector<u32> pixels;
  u32 video_width = 0, video_height = 0;
  if (video && video(pixels, video_width, video_height)) {
    // The video picture has a single resolution, so both files get the same pixels.
    WriteArgbBmp(folder + "/screen.bmp", pixels, video_width, video_height);
    WriteArgbBmp(folder + "/screen_1x.bmp", pixels, video_width, video_height);
    return Format("shown: native video %ux%u; internal resolution %ux", video_width, video_height,
                  scale);
  }

  // With no shown frame buffer the fields fall back to 0, and the reads below are tried with those
  // values.
  const std::optional<gs::DispFb> shown = gs::ShownFrameBuffer(fe->model());
  const u32 fbp = shown ? shown->fbp : 0, fbw = shown ? shown->fbw : 0;
  const u32 psm = shown ? static_cast<u32>(shown->psm) : 0;
  std::vector<u32> rgba;
  i32 width = 0, height = 0;
  // This read is at the internal resolution, so the crop grows with it: scale 3 allows 1920 by
  // 1344 pixels.
  if (fe->gpu().ReadTargetFull(fbp, fbw, psm, rgba, width, height))
    WriteRgbaBmp(folder + "/screen.bmp", rgba, static_cast<u32>(width),
                 std::min(static_cast<u32>(width), scale * 640),
                 std::min(static_cast<u32>(height), scale * 448), false);
  if (fe->gpu().ReadTarget(fbp, fbw, psm, rgba, width, height)) {
    WriteRgbaBmp(folder + "/screen_1x.bmp", rgba, static_cast<u32>(width),
                 std::min<u32>(static_cast<u32>(width), 640),
                 std::min<u32>(static_cast<u32>(height), 448), false);
  } else {
    // The GPU may hold newer pixels than the model, so memory is brought up to date before the
    // model draws its display from it.
    MemoryForCpu(*fe, 0, gpu_frontend::kBlocks, false, ~0u);
    fe->model().SaveDisplayBmp(folder + "/screen_1x.bmp");
  }
  return Format("shown: FBP %X FBW %u PSM %02X; internal resolution %ux", fbp, fbw, psm, scale);
}

}  // namespace ps2host
