/*
 * Connects the vector units to the bus and to the VIF1 worker, chooses how they execute, and
 * gathers their reports. A normal run installs the hooks first, and joins the worker before its
 * figures are read. The benchmark is a path of its own: it registers the native microprograms but
 * installs no hooks.
 */
#include "port/wiring/vu.h"

#include "base/game_identity.h"
#include "base/log.h"
#include "base/settings.h"
#include "port/host_report.h"
#include "runtime/core/bus.h"
#include "runtime/core/diagnostics/sampler.h"
#include "runtime/iop/vm.h"
#include "runtime/kernel/vif1/join_log.h"
#include "runtime/kernel/vif1/worker.h"
#include "runtime/vu/native/natives.h"
#include "runtime/vu/profile.h"
#include "runtime/vu/recorder.h"
#include "runtime/vu/snapshot.h"
#include "runtime/vu/vif/profile.h"
#include "runtime/vu/vif/stream.h"
#include "runtime/vu/vu.h"

namespace ps2host {
namespace {

constexpr int kBenchPasses = 5;
constexpr int kSampledBenchPasses = 100;

void InstallHooks() {
  Bus::VuHooks& bus = GetBus().vu_hooks;
  bus.worker_has_jobs = Vif1HasJobs;
  bus.join_worker = Vif1Join;
  // The bus calls this ahead of the store, once for each Write, so the count rises by one whatever
  // the size.
  bus.micro_memory_written = [](u32 unit) { ++(unit == 1 ? Vu1() : Vu0()).micro_generation; };

  Vif1WorkerHooks& worker = GetVif1WorkerHooks();
  worker.on_thread_start = [] {
    // The flag is read when the hook runs, not when it is installed.
    if (SampleVif1Worker) StartSampler();
  };
  worker.advance_iop = iop::AdvanceIop;
}

bool ChooseFastMode(const HostOptions& options) {
  // vu_fast wins even when vu_exact is set too. Without it, vu_exact overrules the setting.
  if (options.vu_fast) return true;
  if (!VuFastFromSettings || options.vu_exact || !Settings::GetBool("vu_fast", true)) return false;
  Log("[host] VU1 fast mode (the game's default; --vu-exact for the exact flags)");
  return true;
}

}  // namespace

void StartVectorUnits(const HostOptions& options) {
  InstallHooks();
  RegisterNativeMicroprograms();
  if (!options.vu_snapshot.empty()) {
    VuSnapshot().Open(options.vu_snapshot, options.vu_snapshot_frame, options.vu_snapshot_run);
  }
  if (!options.vu_record.empty()) VuRecorder().Open(options.vu_record);
  Vu0().accelerated_allowed = Vu1().accelerated_allowed = !options.vu_interpret;
  Vu1().fast_mode = ChooseFastMode(options);
}

void FinishVectorUnits() { Vif1Join("stop"); }

std::string Vif1Report() { return "VIF1 commands:" + Vif1Stream().Statistics() + "\n"; }

void ReportVectorUnitProfiles() {
  ReportVuProfile();
  PrintVifProfile();
  ReportJoinLog();
}

int RunVuBench(const HostOptions& options) {
  RegisterNativeMicroprograms();
  // A plain run makes 5 passes and a sampled one 100, which gives the sampler twenty times as much
  // work to observe.
  if (!options.sample) return Vu::Bench(options.vu_bench, kBenchPasses, options.vu_fast);
  StartSampler();
  SamplingActive = true;
  const int exit_code = Vu::Bench(options.vu_bench, kSampledBenchPasses, options.vu_fast);
  PrintToReport("%s", SampleReport(kDefaultSampleTop).c_str());
  return exit_code;
}

}  // namespace ps2host
