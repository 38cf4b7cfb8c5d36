// The VIF1 worker: one thread that runs the VIF1 stream, VU1 and the GS producers apart from the
// EE thread. The EE thread posts jobs, and joins the worker before it touches anything that the
// jobs own. Without a worker, and on the worker itself, a job runs at once and a join returns.
//
// It lies below both the VU and the GS, which post to it.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "base/types.h"

namespace ps2host {

// How long the EE thread has waited for the worker: in joins, for a frame, for room in the queue.
inline std::atomic<i64> g_vif1JoinWaitMicros{0};
inline std::atomic<i64> g_vif1FrameWaitMicros{0};
inline std::atomic<i64> g_vif1RoomWaitMicros{0};

using Vif1Job = std::function<void()>;

// What the worker needs of the layers above it. Any hook may be empty.
struct Vif1WorkerHooks {
  std::function<void()> on_thread_start;  // on the worker, before its first job
  // On the EE thread, every 2 ms that it waits for a frame.
  std::function<void()> keep_window_responsive;
  std::function<void(u32 budget)> advance_iop;
};

class Vif1Worker {
 public:
  static constexpr i64 kMaxPendingJobs = 4095;
  static constexpr i64 kResumePendingJobs = 2047;
  static constexpr u32 kMaxFramesInFlight = 2;

  explicit Vif1Worker(Vif1WorkerHooks hooks = {});
  // Runs the jobs that are still queued.
  ~Vif1Worker();

  void Enqueue(Vif1Job job);
  // Posts the end of a frame, once fewer than kMaxFramesInFlight are unfinished.
  void RunFrame(Vif1Job job);
  // Returns when every job posted so far has run. When one has thrown, those after it are dropped
  // and the exception leaves here. `label` and `argument` name the caller in the join log.
  void Join(const char* label = nullptr, u32 argument = 0);

  // For a process that is about to end at once, from any thread: the jobs not yet begun are
  // dropped, and the thread is joined if it ends within `wait`, else let go, so that the caller
  // never waits longer. The worker takes no job after it. False when the thread was let go: then
  // the worker must outlive the process.
  bool Leave(std::chrono::milliseconds wait);

  bool HasJobs() const { return pending_.load() != 0; }
  i64 BusyMicros() const { return busy_micros_.load(); }

 private:
  struct QueuedJob {
    Vif1Job run;
    bool ends_frame;
  };

  void Post(QueuedJob job);
  void WaitForFrame();
  void WakeWaiters();

  void Vif1WorkerThread();
  bool TakeBatch(std::vector<QueuedJob>& batch);
  void RunBatch(std::vector<QueuedJob>& batch);
  void RunGuarded(const Vif1Job& job);

  const Vif1WorkerHooks hooks_;

  std::mutex mutex_;
  std::condition_variable work_;  // the worker sleeps here
  std::condition_variable room_;  // whoever waits for the worker sleeps here
  std::vector<QueuedJob> queue_;
  std::exception_ptr failure_;
  bool stop_ = false;
  bool sleeping_ = false;
  std::atomic<bool> leaving_{false};
  std::atomic<bool> thread_ended_{false};

  std::atomic<i64> pending_{0};
  std::atomic<u32> waiters_{0};
  std::atomic<u32> frames_in_flight_{0};
  std::atomic<bool> failed_{false};
  std::atomic<i64> busy_micros_{0};

  std::thread thread_;
};

// The hooks that StartVif1Worker hands to the worker; fill them before it.
Vif1WorkerHooks& GetVif1WorkerHooks();

// The process's worker, started and stopped by the EE thread: at the end of a run, and at exit
// by way of exit(). A stop runs the jobs still queued; later calls do nothing.
void StartVif1Worker();
void StopVif1Worker();
// Vif1Worker::Leave on the process's worker, for a process that ends at once while the EE thread
// may still be using it: the worker is not freed. It does nothing while the EE thread is starting
// or stopping the worker.
void LeaveVif1Worker(std::chrono::milliseconds wait);
// Null when there is none.
Vif1Worker* GetVif1Worker();

void Vif1Enqueue(Vif1Job job);
void Vif1RunFrame(Vif1Job job);
void Vif1Join(const char* label = nullptr, u32 argument = 0);
bool Vif1HasJobs();
i64 Vif1BusyMicros();

}  // namespace ps2host
