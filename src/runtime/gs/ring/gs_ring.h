// A ring of GS commands between one producing and one consuming thread. Neither takes a lock or
// allocates; a thread that has to wait spins briefly and then sleeps a millisecond at a time.
//
// An exception on the consumer drops all that has been published, and is rethrown by the
// producer's next Write, Reserve or Drain. The ring stays usable.
#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "runtime/gs/ring/command.h"

namespace ps2host {

// How long the "GS" threads have spent executing commands.
inline std::atomic<u64> g_gsBusyMicros{0};

// Called every millisecond by a thread that waits for a ring, to keep the window responsive.
inline std::atomic<void (*)()> g_gsWaitCallback{nullptr};

class GsRing {
 public:
  static constexpr u32 kWords = 0x400000;
  // Fewer words than this wait for the consumer's next poll instead of waking it.
  static constexpr u32 kWakeWords = 4096;

  // Executes a command and takes all its fields. An unknown command is one word long.
  using Decoder = std::function<void(GsCommandReader&)>;

  GsRing() = default;
  ~GsRing() { StopThread(); }

  // ---- The producer ----

  // Appends a command, which stays invisible until it is published. A field is a plain value or a
  // span of words.
  template <typename... Fields>
  void Write(GsCommandHeader header, const Fields&... fields) {
    const u32 length = 1 + (0 + ... + static_cast<u32>(BytesOf(fields).size() / sizeof(u32)));
    u32* at = Claim(length);
    *at++ = header.Encode();
    ((at = Put(at, BytesOf(fields))), ...);
    write_ += length;
  }

  // Returns when this many more words fit.
  void Reserve(u32 words);
  // Shows the consumer what has been written. `force` wakes it however little that is.
  void Publish(bool force);
  u64 UnpublishedWords() const { return write_ - published_.load(std::memory_order_relaxed); }

  // Returns when all that is published has been executed. Also for another thread, while the
  // producer is idle.
  void Drain();
  // Whether the consumer has failed; the failure waits for the next drain or claim.
  bool Failed() const { return failed_.load(); }

  // ---- The consumer ----

  // Executes commands until the ring is stopped and empty.
  void Consume(const Decoder& decoder, bool count_busy);

  // `body` is to call Consume.
  void StartThread(std::function<void()> body);
  // Lets the thread finish what is published, and joins it.
  void StopThread();

 private:
  static constexpr size_t kCacheLine = 64;
  static constexpr u64 kNobodyWaits = ~u64{0};

  static std::span<const std::byte> BytesOf(std::span<const u32> words) {
    return std::as_bytes(words);
  }
  template <GsCommandField Field>
  static std::span<const std::byte> BytesOf(const Field& field) {
    return std::as_bytes(std::span(&field, 1));
  }
  static u32* Put(u32* at, std::span<const std::byte> bytes) {
    if (!bytes.empty()) std::memcpy(at, bytes.data(), bytes.size());
    return at + bytes.size() / sizeof(u32);
  }

  u32* Claim(u32 length);
  void WaitUntilRead(u64 position);
  void SleepUntilRead(u64 position);
  void RethrowFailure();
  void WakeConsumer();

  bool WaitForCommands();
  void ExecutePublished(const Decoder& decoder);
  void StoreFailure();
  void WakeProducer();

  std::vector<u32> storage_ = std::vector<u32>(kWords);
  std::thread thread_;

  // Positions count words since the start and only grow: read <= published <= write.
  alignas(kCacheLine) u64 write_ = 0;
  u64 known_read_ = 0;  // The producer's last look at `read_`, which spares it the next.
  alignas(kCacheLine) std::atomic<u64> published_{0};
  alignas(kCacheLine) std::atomic<u64> read_{0};

  alignas(kCacheLine) std::atomic<u32> consumer_sleeping_{0};
  std::atomic<u32> producer_sleeping_{0};
  std::atomic<u64> awaited_read_{kNobodyWaits};  // Where the sleeping producer wants to be woken.
  std::atomic<bool> stop_{false};

  std::atomic<bool> failed_{false};
  std::mutex failure_mutex_;
  std::exception_ptr failure_;
};

}  // namespace ps2host
