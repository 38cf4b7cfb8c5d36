/*
 * Prints what the front end counted, per frame to stderr and as a text at the end of the run. The
 * overload without a state finds the front end, the next one picks between comparing pixels and
 * reporting counters by mode, and the last one prints, each part at its own interval. Apart from
 * the decode kinds, the counters are read here and not reset.
 */
#include "runtime/gpu_frontend/statistics.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/switches.h"
#include "base/text.h"
#include "gpu/gpu_times.h"
#include "gpu/work_counters.h"
#include "runtime/gpu_frontend/shadow_comparison.h"
#include "runtime/gpu_frontend/texture_pack/pack.h"

namespace ps2host {

void GpuFrameReport(GpuFrontEndState& fe, u64 frame) {
  const GpuFrontEndCounters& c = fe.counters;
  // The numbers are the counters as they stand, not the last hundred frames' share. Frame 0 also
  // gets a line.
  if (frame % 100 == 0) {
    std::fprintf(
        stderr,
        "[gpu] frame %llu: %llu draws, %llu write-backs, %llu reloads, %llu decodes, %zu "
        "images, %zu textures\n",
        static_cast<unsigned long long>(frame), static_cast<unsigned long long>(c.draws_issued),
        static_cast<unsigned long long>(c.write_backs), static_cast<unsigned long long>(c.reloads),
        static_cast<unsigned long long>(c.textures_decoded), fe.targets.all().size(),
        fe.textures.size());
  }
  // Comes a third as often as the line above, and is left out when there are no times to tell.
  if (fe.switches.profile && frame % 300 == 0) {
    if (const std::string text = ps2gpu::GpuTimeReport(); !text.empty())
      std::fprintf(stderr, "[gpu] frame %llu: %s\n", static_cast<unsigned long long>(frame),
                   text.c_str());
  }
  if (fe.switches.count && frame % 100 == 0) {
    std::fprintf(stderr, "[gpu]   last 100 frames: %s\n", ps2gpu::GpuWorkReport().c_str());
    // The count goes first in the pair because the list is sorted by it.
    std::vector<std::pair<u64, std::string>> largest;
    for (const auto& [text, n] : fe.counters.decodes_by_kind) largest.emplace_back(n, text);
    std::sort(largest.begin(), largest.end(), [](const auto& a, const auto& b) {
      // Largest first; equal counts are ordered by text, so the order does not hang on how the
      // counters are stored.
      return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    for (size_t i = 0; i < std::min<size_t>(largest.size(), 12); ++i)
      std::fprintf(stderr, "[gpu]     GPU decodes %llu: %s\n",
                   static_cast<unsigned long long>(largest[i].first), largest[i].second.c_str());
    // Emptied so that the next list covers its own hundred frames. Without `count` nothing here
    // empties it.
    fe.counters.decodes_by_kind.clear();
  }
  // The part below is printed for each frame while the log switch is on.
  if (!fe.switches.log) return;
  std::fprintf(stderr, "[gpu]   KB to the CPU: %llu for textures, %llu for reads, %llu for writes;",
               static_cast<unsigned long long>(c.bytes_read[0] / 1024),
               static_cast<unsigned long long>(c.bytes_read[1] / 1024),
               static_cast<unsigned long long>(c.bytes_read[2] / 1024));
  // The key holds the format above the low 16 bits and the buffer width in them: 0x13000A prints
  // as psm 13, tbw 10.
  for (const auto& [key, bytes] : c.texture_bytes_read)
    std::fprintf(stderr, " psm %02X tbw %u: %llu KB", key / 65536, key % 65536,
                 static_cast<unsigned long long>(bytes / 1024));
  std::fputc('\n', stderr);
  // The four reload counts are indexed by ReloadReason, so the words in the text must keep that
  // enum's order.
  for (const auto& [key, t] : fe.targets.all()) {
    std::fprintf(stderr,
                 "[gpu]   %s %X/%u/%02X blocks %X-%X drawn to %X, %ux%u; reloads new %llu memory "
                 "%llu draw %llu write-back %llu\n",
                 t.IsDepth() ? "Z" : "C", t.base, t.width, t.format, t.first_block,
                 t.drawn_part_end_block, t.drawn_rows_end_block, t.drawn_width, t.drawn_height,
                 static_cast<unsigned long long>(t.reloads[0]),
                 static_cast<unsigned long long>(t.reloads[1]),
                 static_cast<unsigned long long>(t.reloads[2]),
                 static_cast<unsigned long long>(t.reloads[3]));
  }
}

void GpuFrameReport(GpuFrontEndState& fe, u64 frame, const std::string& folder) {
  if (fe.gpu_instead) {
    GpuFrameReport(fe, frame);
  } else {
    // CompareShadowFrame logs its own line, so the returned text is not needed.
    CompareShadowFrame(fe, frame, folder);
  }
}

void GpuFrameReport(u64 frame, const std::string& folder) {
  if (GpuFrontEndState* fe = FrontEnd()) GpuFrameReport(*fe, frame, folder);
}

std::string GpuRunSummary(const GpuFrontEndState& fe) {
  const GpuFrontEndCounters& c = fe.counters;
  if (!fe.gpu_instead) {
    const ShadowComparison& shadow = fe.shadow;
    // Also keeps the average below from dividing by zero.
    if (shadow.frames_compared == 0) return {};
    // The mean of the frames' shares: 0.9 and 1.0 over two frames give 95.0%.
    return Format("gpu-shadow: %llu frames compared, %.1f%% of pixels agree on average\n",
                  static_cast<unsigned long long>(shadow.frames_compared),
                  100.0 * shadow.agreement_sum / static_cast<double>(shadow.frames_compared));
  }
  // A GS block is 256 bytes, so four make a KB. The division rounds down: 10 blocks show as 2 KB.
  std::string text = Format(
      "gpu: %llu images into GPU local memory, %llu out of it; %llu KB to the CPU, %llu KB from "
      "it; %llu textures decoded (%llu more found unchanged), %zu on the GPU; %llu CLUTs loaded "
      "on the GPU\n",
      static_cast<unsigned long long>(c.write_backs), static_cast<unsigned long long>(c.reloads),
      static_cast<unsigned long long>(c.blocks_read / 4),
      static_cast<unsigned long long>(c.blocks_sent / 4),
      static_cast<unsigned long long>(c.textures_decoded),
      static_cast<unsigned long long>(fe.textures.content_hits), fe.textures.size(),
      static_cast<unsigned long long>(c.clut_loads));
  text += "gpu: " + ps2gpu::GpuSubmissionReport() + "\n";
  // The pack's line appears only when its scan found files.
  if (const u64 files = texture_pack::texture_count; files > 0)
    text += Format("gpu: texture pack of %llu files, %llu textures replaced\n",
                   static_cast<unsigned long long>(files),
                   static_cast<unsigned long long>(c.replacements_applied));
  return text;
}

std::string GpuRunSummary() {
  const GpuFrontEndState* fe = FrontEnd();
  // Without a front end the summary is empty rather than a row of zeros.
  return fe ? GpuRunSummary(*fe) : std::string();
}

}  // namespace ps2host
