#include "port/wiring/gs.h"

#include <cinttypes>

#include "base/text.h"
#include "runtime/gs/gs.h"

namespace ps2host {

void ConfigureGs(const HostOptions& options) { gs::GetGs().trace().enabled = options.gs_trace; }

std::string GsReport() {
  gs::Gs& model = gs::GetGs();
  model.FinishJobs();
  return Format("GS: %" PRIu64 " primitives, %" PRIu64 " pixels written\n%s\n",
                model.counters().draws, model.rasteriser().pixels_drawn(),
                model.Statistics().c_str());
}

}  // namespace ps2host
