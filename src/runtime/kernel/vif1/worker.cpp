/*
 * Runs posted jobs in order on one thread, handing them over in batches. Posters append to queue_
 * under mutex_; the thread swaps that vector for its own empty one and runs the batch without the
 * lock. pending_ counts jobs both queued and running and falls once per finished batch, while
 * frames_in_flight_ falls within a batch. Waits for a join, a frame or room sleep on room_ and
 * count themselves in waiters_, so the worker can skip the lock when nobody waits. The free
 * functions share one worker through g_worker, or run the job in place without one.
 */
#include "runtime/kernel/vif1/worker.h"

#include <chrono>
#include <cstdlib>
#include <thread>
#include <utility>

#include "base/clock.h"
#include "base/profile.h"
#include "base/threads.h"
#include "platform/scheduling.h"
#include "runtime/core/bus.h"
#include "runtime/kernel/vif1/join_log.h"

namespace ps2host {
namespace {

constexpr size_t kReservedJobs = 256;
constexpr auto kFrameWaitPeriod = std::chrono::milliseconds(2);
constexpr u32 kIopBudgetPerPeriod = 50'000;

// The scope in which a thread waits for the worker: it asks to be woken, and counts the time.
class Waiting {
 public:
  Waiting(std::atomic<u32>& waiters, std::atomic<i64>& total_micros)
      : waiters_(waiters), total_micros_(total_micros) {
    ++waiters_;
  }
  ~Waiting() {
    --waiters_;
    total_micros_ += static_cast<i64>(Micros());
  }

  u64 Micros() const { return (MonotonicNanoseconds() - began_) / kNsPerUs; }

 private:
  const ProfileZone zone_{Zone::kWaitingForGsThread};
  const u64 began_ = MonotonicNanoseconds();
  std::atomic<u32>& waiters_;
  std::atomic<i64>& total_micros_;
};

std::atomic<Vif1Worker*> g_worker{nullptr};
std::mutex worker_mutex;   // Held while the process's worker is made, freed or left.
bool worker_left = false;  // Then it is never freed: its thread may still be running.

}  // namespace

Vif1Worker::Vif1Worker(Vif1WorkerHooks hooks) : hooks_(std::move(hooks)) {
  // The queue and the batch trade buffers and both start with this capacity, so the first 256 jobs
  // of a batch need no reallocation under the lock.
  queue_.reserve(kReservedJobs);
  thread_ = std::thread(&Vif1Worker::Vif1WorkerThread, this);
}

Vif1Worker::~Vif1Worker() {
  {
    // Without the lock the thread could test the old value and then sleep through the
    // notification.
    const std::lock_guard lock(mutex_);
    stop_ = true;
  }
  work_.notify_all();
  // Not joinable after a Leave, which has joined the thread or let it go with the process.
  if (thread_.joinable()) thread_.join();
}

bool Vif1Worker::Leave(std::chrono::milliseconds wait) {
  {
    const std::lock_guard lock(mutex_);
    stop_ = true;
    leaving_ = true;
  }
  work_.notify_all();
  const auto deadline = std::chrono::steady_clock::now() + wait;
  // std::thread has no timed join, so the end is polled each millisecond.
  while (!thread_ended_ && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (!thread_.joinable()) return thread_ended_;
  if (!thread_ended_) {
    thread_.detach();
    return false;
  }
  thread_.join();
  return true;
}

void Vif1Worker::Enqueue(Vif1Job job) {
  if (OnVif1Worker()) return job();
  Post({std::move(job), /*ends_frame=*/false});
}

void Vif1Worker::RunFrame(Vif1Job job) {
  if (OnVif1Worker()) return job();
  if (frames_in_flight_ >= kMaxFramesInFlight) WaitForFrame();
  // Counted before the post: if the worker ended the frame first, the unsigned count would wrap
  // below zero.
  ++frames_in_flight_;
  Post({std::move(job), /*ends_frame=*/true});
}

void Vif1Worker::Join(const char* label, u32 argument) {
  if (OnVif1Worker()) return;
  if (HasJobs()) {
    const Waiting waiting(waiters_, g_vif1JoinWaitMicros);
    std::unique_lock lock(mutex_);
    room_.wait(lock, [this] { return !HasJobs(); });
    lock.unlock();
    if (JoinLog* log = GetJoinLog()) log->Add(label, argument, waiting.Micros());
  }
  // Tested even when nothing was pending, since the batch that failed may have finished before
  // this call. Clearing the flag lets later jobs run again.
  if (failed_) {
    const std::lock_guard lock(mutex_);
    failed_ = false;
    std::rethrow_exception(std::exchange(failure_, nullptr));
  }
}

void Vif1Worker::Post(QueuedJob job) {
  std::unique_lock lock(mutex_);
  // At 4095 pending one more job still goes in; at 4096 the poster sleeps until 2047 or fewer
  // remain, so a full queue does not cost a sleep for each job.
  if (pending_ > kMaxPendingJobs) {
    const Waiting waiting(waiters_, g_vif1RoomWaitMicros);
    room_.wait(lock, [this] { return pending_ <= kResumePendingJobs; });
  }
  queue_.push_back(std::move(job));
  ++pending_;
  // A worker that is awake tests the queue again before it sleeps, so only a sleeping one needs
  // the notification.
  const bool wake = sleeping_;
  lock.unlock();
  if (wake) work_.notify_one();
}

// The window and the IOP live on the waiting thread, and must not stand still with it.
void Vif1Worker::WaitForFrame() {
  const Waiting waiting(waiters_, g_vif1FrameWaitMicros);
  std::unique_lock lock(mutex_);
  const auto has_room = [this] { return frames_in_flight_ < kMaxFramesInFlight; };
  // The hooks run unlocked so that the worker can go on. A wake-up missed meanwhile does no harm,
  // as wait_for tests the condition before it sleeps.
  while (!room_.wait_for(lock, kFrameWaitPeriod, has_room)) {
    lock.unlock();
    if (hooks_.keep_window_responsive) hooks_.keep_window_responsive();
    if (hooks_.advance_iop) {
      const ProfileZone zone(Zone::kIop);
      hooks_.advance_iop(kIopBudgetPerPeriod);
    }
    lock.lock();
  }
}

// A waiter counts itself before it tests its condition, so one of the two sees the other.
void Vif1Worker::WakeWaiters() {
  if (waiters_ == 0) return;
  // The counts change outside the lock; taking it here keeps the notification from falling between
  // a waiter's test and its sleep.
  const std::lock_guard lock(mutex_);
  room_.notify_all();
}

void Vif1Worker::Vif1WorkerThread() {
  RegisterThread("VIF1 worker");
  OnVif1WorkerFlag::SetForThisThread(true);
  platform::UnthrottleThisThread();
  if (ShouldSpin()) platform::SetThisThreadPriority(platform::ThreadPriority::kAboveNormal);
  if (hooks_.on_thread_start) hooks_.on_thread_start();

  std::vector<QueuedJob> batch;
  batch.reserve(kReservedJobs);
  while (TakeBatch(batch)) {
    RunBatch(batch);
    batch.clear();
  }
  thread_ended_ = true;
}

bool Vif1Worker::TakeBatch(std::vector<QueuedJob>& batch) {
  std::unique_lock lock(mutex_);
  sleeping_ = true;
  work_.wait(lock, [this] { return stop_ || !queue_.empty(); });
  sleeping_ = false;
  // A plain stop still takes what is queued, and the thread ends at the next call, which finds the
  // queue empty.
  if (leaving_) return false;
  batch.swap(queue_);
  return !batch.empty();
}

void Vif1Worker::RunBatch(std::vector<QueuedJob>& batch) {
  const u64 began = MonotonicNanoseconds();
  for (const QueuedJob& job : batch) {
    // Tested for each job: if the second of five throws, the last three are skipped, yet pending_
    // still falls by five.
    if (!failed_ && !leaving_) RunGuarded(job.run);
    // Also when the job was dropped: the EE thread would wait for this frame for ever.
    if (job.ends_frame) {
      --frames_in_flight_;
      WakeWaiters();
    }
  }
  const u64 ended = MonotonicNanoseconds();
  busy_micros_ += static_cast<i64>((ended - began) / kNsPerUs);
  AppendTraceSpan("busy", began, ended);
  pending_ -= std::ssize(batch);
  WakeWaiters();
}

void Vif1Worker::RunGuarded(const Vif1Job& job) {
  try {
    job();
  } catch (...) {
    const std::lock_guard lock(mutex_);
    failure_ = std::current_exception();
    failed_ = true;
  }
}

Vif1WorkerHooks& GetVif1WorkerHooks() {
  static Vif1WorkerHooks hooks;
  return hooks;
}

void StartVif1Worker() {
  const std::lock_guard lock(worker_mutex);
  if (g_worker != nullptr || worker_left) return;
  g_worker = new Vif1Worker(GetVif1WorkerHooks());
  static bool stops_at_exit = false;
  if (!std::exchange(stops_at_exit, true)) std::atexit(StopVif1Worker);
}

void StopVif1Worker() {
  const std::lock_guard lock(worker_mutex);
  // g_worker is null before the destructor drains the queue, so a queued job that calls
  // Vif1Enqueue runs its own job in place.
  if (!worker_left) delete g_worker.exchange(nullptr);
}

void LeaveVif1Worker(std::chrono::milliseconds wait) {
  // A stop holds this mutex while it drains the queue, and a blocking lock here could outlast
  // `wait`.
  const std::unique_lock lock(worker_mutex, std::try_to_lock);
  if (!lock.owns_lock() || worker_left) return;
  Vif1Worker* worker = g_worker;
  if (worker == nullptr) return;
  worker_left = true;
  worker->Leave(wait);
}

Vif1Worker* GetVif1Worker() { return g_worker; }

void Vif1Enqueue(Vif1Job job) {
  Vif1Worker* worker = g_worker;
  if (worker == nullptr) return job();
  worker->Enqueue(std::move(job));
}

void Vif1RunFrame(Vif1Job job) {
  Vif1Worker* worker = g_worker;
  if (worker == nullptr) return job();
  worker->RunFrame(std::move(job));
}

void Vif1Join(const char* label, u32 argument) {
  if (Vif1Worker* worker = g_worker) worker->Join(label, argument);
}

bool Vif1HasJobs() {
  const Vif1Worker* worker = g_worker;
  return worker != nullptr && worker->HasJobs();
}

i64 Vif1BusyMicros() {
  const Vif1Worker* worker = g_worker;
  return worker != nullptr ? worker->BusyMicros() : 0;
}

}  // namespace ps2host
