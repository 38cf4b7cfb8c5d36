/*
 * Measures how well the GPU's pictures match the software GS's. During a frame
 * NoteShadowFrameDrawn gathers, by format, width and base, how far each buffer was drawn.
 * CompareShadowFrame then reads each buffer back from the GPU, reads the same pixels from the
 * software GS's memory and counts those that agree. It empties the record at the end, so draws
 * have to be noted before their own frame is compared.
 */
#include "runtime/gpu_frontend/shadow_comparison.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/text.h"
#include "runtime/gpu_frontend/geometry.h"
#include "runtime/gpu_frontend/picture_file.h"
#include "runtime/gs/colour.h"
#include "runtime/gs/display.h"
#include "runtime/gs/memory/pixel_buffer.h"

namespace ps2host {
namespace {

constexpr u32 kPsmCt24 = 0x01;

// The software GS's pixel as the GPU holds it.
u32 SoftwarePixel(u32 raw, u32 psm) {
  // The single alpha bit becomes 0x80, which is full alpha on the GS's scale.
  if (gpu_frontend::Is16BitFormat(psm))
    return gs::WidenRgb16(raw) | ((raw & gs::kAlphaBit16) != 0 ? 0x80000000u : 0);
  // The format has no alpha of its own, so the top byte is replaced by full alpha.
  if (psm == kPsmCt24) return (raw & 0xFFFFFF) | 0x80000000u;
  return raw;
}

}  // namespace

void NoteShadowFrameDrawn(GpuFrontEndState& fe, u32 fbp, u32 fbw, u32 psm, u32 x1, u32 y1) {
  auto& [width, height] = fe.shadow.drawn[{psm, fbw, fbp}];
  width = std::max(width, x1);
  height = std::max(height, y1);
}

bool ShadowPixelsAgree(u32 gpu, u32 software, u32 psm) {
  // A five-bit channel moves in steps of about 8 once widened to eight bits, so a difference of
  // one such step is let through.
  const u32 tolerance = gpu_frontend::Is16BitFormat(psm) ? 8 : 2;
  // Alpha counts in format 0 alone; for the 16-bit and 24-bit formats SoftwarePixel makes it up.
  const u32 channels = psm == 0x00 ? 4 : 3;
  for (u32 c = 0; c < channels; ++c) {
    const int a = static_cast<int>(gpu >> (8 * c) & 0xFF);
    const int b = static_cast<int>(software >> (8 * c) & 0xFF);
    if (static_cast<u32>(std::abs(a - b)) > tolerance) return false;
  }
  return true;
}

std::string CompareShadowFrame(GpuFrontEndState& fe, u64 frame, const std::string& folder) {
  ShadowComparison& shadow = fe.shadow;
  // The folder is kept in the state, so a request made on a frame without draws waits for the next
  // one that has some.
  if (!folder.empty()) shadow.folder = folder;
  fe.gpu().Flush();
  const std::optional<gs::DispFb> shown = gs::ShownFrameBuffer(fe.model());
  const u32 shown_fbp = shown ? shown->fbp : 0;

  std::string line;
  u64 compared = 0, agreeing = 0;
  for (const auto& [key, drawn] : shadow.drawn) {
    const auto [psm, fbw, fbp] = key;
    std::vector<u32> gpu;
    i32 read_width = 0, read_height = 0;
    if (!fe.gpu().ReadTarget(fbp, fbw, psm, gpu, read_width, read_height)) continue;
    // Compares no further than was drawn, and no further than the GPU returned; a negative size
    // counts as 0.
    const u32 width = std::min(static_cast<u32>(std::max(read_width, 0)), drawn.first);
    const u32 height = std::min(static_cast<u32>(std::max(read_height, 0)), drawn.second);
    fe.model().FinishJobs();
    std::vector<u32> software(size_t{width} * height);
    u64 agree = 0;
    for (u32 y = 0; y < height; ++y) {
      for (u32 x = 0; x < width; ++x) {
        // `fbp` counts pages while ReadPixel takes its base in blocks.
        const u32 raw = gs::ReadPixel(fe.model().memory(), fbp * gpu_frontend::kBlocksPerPage, fbw,
                                      x, y, static_cast<gs::Psm>(psm));
        const u32 soft = SoftwarePixel(raw, psm);
        software[size_t{y} * width + x] = soft;
        // The two pictures have different strides: the GPU's rows are `read_width` apart, the
        // software ones `width`.
        agree += ShadowPixelsAgree(gpu[size_t{y} * static_cast<u32>(read_width) + x], soft, psm);
      }
    }
    const u64 area = u64{width} * height;
    compared += area;
    agreeing += agree;
    line += Format(" %X/%u/%02X %ux%u %.1f%%", fbp, fbw, psm, width, height,
                   area == 0 ? 100.0 : 100.0 * static_cast<double>(agree) / area);
    if (!shadow.folder.empty() && area != 0) {
      const unsigned long long number = frame;
      WriteRgbaBmp(shadow.folder + Format("/gpu_%06llu_%X.bmp", number, fbp), gpu,
                   static_cast<u32>(read_width), width, height, false);
      WriteRgbaBmp(shadow.folder + Format("/soft_%06llu_%X.bmp", number, fbp), software, width,
                   width, height, false);
    }
  }

  std::string result;
  if (compared != 0) {
    ++shadow.frames_compared;
    // Adds the frame's share, not its pixels, so that large and small frames weigh the same in
    // GpuRunSummary's average.
    shadow.agreement_sum += static_cast<double>(agreeing) / static_cast<double>(compared);
    result = Format("[gpu-shadow] frame %llu:%s (shown %X)", static_cast<unsigned long long>(frame),
                    line.c_str(), shown_fbp);
    std::fprintf(stderr, "%s\n", result.c_str());
  }
  if (!shadow.drawn.empty()) shadow.folder.clear();
  shadow.drawn.clear();
  return result;
}

}  // namespace ps2host
