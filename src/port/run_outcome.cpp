#include "port/run_outcome.h"

#include <cinttypes>

#include "base/text.h"
#include "base/timing.h"
#include "runtime/core/exceptions.h"
#include "runtime/services/disc/disc_image.h"

namespace ps2host {

void RunOutcome::Watch(const std::function<void()>& work) {
  try {
    work();
  } catch (const GuestExit& exit) {
    Note(Format("the guest exited with code %d", exit.code));
  } catch (const Unimplemented& missing) {
    Fail(missing.text);
  } catch (const MemoryFault& fault) {
    Fail(Format("a %s at 0x%08X, outside guest memory", fault.write ? "write" : "read",
                fault.address));
  } catch (const lifted::Abort& abort) {
    NoteAbort(abort);
  } catch (const DamagedDisc& damaged) {
    Note("stopped: the disc image is damaged or incomplete: " + damaged.reason);
    exit_code_ = kExitDamagedDisc;
    ended_at_time_limit_ = false;
  }
}

// A worker's stored failure may be thrown twice: during the run, and again when the worker stops.
void RunOutcome::Note(const std::string& reason) {
  if (reason == reason_) return;
  reason_ += (reason_.empty() ? "" : "\n") + reason;
}

// After a read that the disc image could not answer, a stop is more likely the image's fault than
// the program's.
void RunOutcome::Fail(const std::string& why) {
  const std::string failed_read = GetDiscImage().FirstFailedRead();
  Note("stopped: " + why +
       (failed_read.empty()
            ? ""
            : "\nthe likely cause is the disc image, which is damaged or incomplete: " +
                  failed_read));
  exit_code_ = kExitStopped;
  ended_at_time_limit_ = false;
}

// A stop with the exit code of a failure, which a failure noted afterwards still makes one.
void RunOutcome::StopAtTimeLimit(const std::string& why) {
  Note("stopped: " + why);
  exit_code_ = kExitStopped;
  ended_at_time_limit_ = true;
}

// Both limits stop the guest by taking its budget away.
void RunOutcome::NoteAbort(const lifted::Abort& abort) {
  const bool out_of_budget = abort.reason == lifted::Abort::kBudgetExhausted;
  const u64 last_frame = options_.until_frame;
  if (out_of_budget && last_frame != 0 && VblankCount() >= last_frame) {
    Note(Format("stopped: frame %" PRIu64 " reached (--until-frame)", last_frame));
  } else if (!out_of_budget || !watchdog_.TimedOut()) {
    Fail(Format("%s at 0x%08X", abort.ReasonText(), abort.pc));
  } else if (abort.pc == 0) {
    StopAtTimeLimit("the time limit, between threads (no thread was in a loop)");
  } else {
    StopAtTimeLimit(Format("the time limit, in the loop at 0x%08X", abort.pc));
  }
}

}  // namespace ps2host
