#include "runtime/gs/ring/gs_ring.h"

#include <immintrin.h>

#include <utility>

#include "base/clock.h"
#include "base/profile.h"
#include "base/switches.h"
#include "platform/wait.h"
#include "runtime/core/diagnostics/stall_watch.h"

namespace ps2host {
namespace {

constexpr u32 kPausePasses = 256;
constexpr u32 kYieldPasses = 16;
constexpr i64 kSleepNs = kNsPerMs;

i64 ConsumerSpins() {
  static const i64 spins = SwitchNumber("PS2HOST_GS_SPIN").value_or(16);
  return spins;
}

void Wake(std::atomic<u32>& sleeping) {
  if (sleeping.load() != 0 && sleeping.exchange(0) != 0) platform::WakeOne(sleeping);
}

// Accounts for a stretch in which a consumer has work.
class BusySpan {
 public:
  explicit BusySpan(bool counted) : counted_(counted) {}

  ~BusySpan() {
    const u64 end_ns = MonotonicNanoseconds();
    if (counted_) g_gsBusyMicros += (end_ns - start_ns_) / kNsPerUs;
    AppendTraceSpan("busy", start_ns_, end_ns);
  }

 private:
  const GsBatchScope watched_;
  const bool counted_;
  const u64 start_ns_ = MonotonicNanoseconds();
};

}  // namespace

// Where a command of this length goes. A command never straddles the end of the storage.
u32* GsRing::Claim(u32 length) {
  RethrowFailure();
  if (const u32 left = kWords - write_ % kWords; length > left) {
    Reserve(left);
    storage_[write_ % kWords] = GsCommandHeader{GsCommandType::Wrap}.Encode();
    write_ += left;
    published_.store(write_, std::memory_order_release);
  }
  Reserve(length);
  return &storage_[write_ % kWords];
}

void GsRing::Reserve(u32 words) {
  const auto fits = [&] { return write_ + words - known_read_ <= kWords; };
  if (fits()) return;
  known_read_ = read_.load(std::memory_order_acquire);
  if (fits()) return;
  published_.store(write_);  // Or the consumer could not make room.
  WaitUntilRead(write_ + words - kWords);
}

void GsRing::Publish(bool force) {
  if (force) {
    published_.store(write_);
    return WakeConsumer();
  }
  published_.store(write_, std::memory_order_release);
  if (consumer_sleeping_.load(std::memory_order_relaxed) != 0 &&
      write_ - read_.load() >= kWakeWords) {
    WakeConsumer();
  }
}

void GsRing::Drain() {
  const u64 target = published_.load();
  if (read_.load() < target) WaitUntilRead(target);
  RethrowFailure();
}

void GsRing::WaitUntilRead(u64 position) {
  WakeConsumer();
  const ProfileZone zone(Zone::kWaitingForGsThread);
  for (u64 pass = 0; read_.load() < position; ++pass) {
    RethrowFailure();
    if (pass < kPausePasses) {
      _mm_pause();
    } else if (pass < kPausePasses + kYieldPasses) {
      std::this_thread::yield();
    } else {
      SleepUntilRead(position);
      if (const auto callback = g_gsWaitCallback.load()) callback();
    }
  }
}

void GsRing::SleepUntilRead(u64 position) {
  awaited_read_ = position;
  producer_sleeping_ = 1;
  if (read_.load() < position && !failed_)
    platform::WaitWhileEqual(producer_sleeping_, 1, kSleepNs);
  producer_sleeping_ = 0;
  awaited_read_ = kNobodyWaits;
}

void GsRing::RethrowFailure() {
  if (!failed_.load()) return;
  std::unique_lock lock(failure_mutex_);
  failed_ = false;
  const std::exception_ptr failure = std::exchange(failure_, nullptr);
  lock.unlock();
  std::rethrow_exception(failure);
}

void GsRing::WakeConsumer() { Wake(consumer_sleeping_); }
void GsRing::WakeProducer() { Wake(producer_sleeping_); }

void GsRing::Consume(const Decoder& decoder, bool count_busy) {
  while (WaitForCommands()) {
    const BusySpan busy(count_busy);
    try {
      ExecutePublished(decoder);
    } catch (...) {
      StoreFailure();
    }
  }
}

// False once the ring is stopped and empty.
bool GsRing::WaitForCommands() {
  const u64 read = read_.load();
  const auto has_commands = [&] { return published_.load() != read; };
  while (!has_commands()) {
    if (stop_) return has_commands();
    for (i64 spin = 0; spin < ConsumerSpins() && !has_commands(); ++spin) _mm_pause();
    if (has_commands()) break;
    consumer_sleeping_ = 1;
    if (!has_commands() && !stop_) platform::WaitWhileEqual(consumer_sleeping_, 1, kSleepNs);
    consumer_sleeping_ = 0;
  }
  return true;
}

void GsRing::ExecutePublished(const Decoder& decoder) {
  const u64 end = published_.load();
  for (u64 read = read_.load(); read < end;) {
    GsCommandReader command(&storage_[read % kWords]);
    if (command.header().type == GsCommandType::Wrap) {
      read += kWords - read % kWords;
    } else {
      decoder(command);
      read += command.words_taken();
    }
    // Only the last store must be ordered before the look at the producer: a wake-up that is
    // missed earlier is made up for after the next command.
    if (read < end) {
      read_.store(read, std::memory_order_release);
    } else {
      read_.store(read);
    }
    if (read >= awaited_read_.load()) WakeProducer();
  }
}

// The flag goes up between the two steps of dropping the commands. So a drain that ends because of
// the drop sees the failure, and a command written after it has been rethrown is not dropped.
void GsRing::StoreFailure() {
  const u64 dropped_until = published_.load();
  {
    const std::lock_guard lock(failure_mutex_);
    if (!failure_) failure_ = std::current_exception();
    failed_ = true;
  }
  read_.store(dropped_until);
  WakeProducer();
}

void GsRing::StartThread(std::function<void()> body) {
  stop_ = false;
  thread_ = std::thread(std::move(body));
}

void GsRing::StopThread() {
  if (!thread_.joinable()) return;
  stop_ = true;
  WakeConsumer();
  thread_.join();
}

}  // namespace ps2host
