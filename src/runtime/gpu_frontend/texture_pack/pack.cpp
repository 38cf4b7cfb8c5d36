/*
 * Finds the replacement image for a texture key, first among images registered by the game port,
 * then among the files of a scanned pack. Scan maps keys to files without reading their contents.
 * The first FindReplacement for such a key queues it and reports it as pending; a loader thread
 * decodes it, and a later call gets the image from a cache that drops the least recently used. The
 * pack and the registry have a mutex each, while atomics answer whether anything is registered
 * without a lock.
 */
#include "runtime/gpu_frontend/texture_pack/pack.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <list>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "base/path.h"
#include "base/threads.h"

namespace ps2host::texture_pack {
namespace {

// 1.5 GiB of image data, companions included.
constexpr u64 kLoadedBudget = 0x60000000;

// The tag is given during the scan and copied to the image at each load, so an image that was
// dropped and loaded again has the same one.
struct PackFile {
  std::filesystem::path path;
  u64 tag = 0;
};

// `recency` points at the key's own node in recency_. List iterators stay valid when nodes move or
// others go, so a hit can move its node to the front without a search.
struct Loaded {
  std::shared_ptr<const Image> image;
  std::list<Key>::iterator recency;
};

u64 SizeOf(const Image& image) {
  return image.data.size() + (image.companion ? image.companion->data.size() : 0);
}

// mutex_ guards all members. loaded_ and recency_ hold the same keys, loaded_bytes_ is the sum of
// their sizes, and in_flight_ holds the keys that wait in the queue or are being decoded.
class PackState {
 public:
  ~PackState() {
    {
      // The lock must be released before the joins, because a loader needs it to see stop_ or to
      // store the image it is decoding. Keys still queued are not loaded.
      const std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) thread.join();
  }

  u64 Scan(const std::string& folder) {
    std::unique_lock lock(mutex_);
    files_.clear();
    companions_.clear();
    const std::filesystem::path root = ToPath(folder);
    std::error_code error;
    if (std::filesystem::is_directory(root, error)) Walk(root);
    // Loaders start with the first scan that finds files, and later scans use the same ones. Six
    // hardware threads give two loaders; an unknown count is reported as 0 and gives one.
    if (!files_.empty() && threads_.empty()) {
      const unsigned hardware = std::thread::hardware_concurrency();
      const int count = hardware < 4 ? 1 : hardware < 8 ? 2 : 3;
      for (int i = 0; i < count; ++i) threads_.emplace_back([this] { LoaderThread(); });
    }
    const u64 count = files_.size();
    lock.unlock();
    texture_count = count;
    ++settings_generation;
    return count;
  }

  // Null with `pending` set means ask again later; null without it means that there is no file or
  // that it failed before, and failed keys are not tried again. `pending` is not cleared here, so
  // the caller has to do that.
  std::shared_ptr<const Image> Find(const Key& key, bool& pending) {
    const std::lock_guard lock(mutex_);
    if (const auto found = loaded_.find(key); found != loaded_.end()) {
      recency_.splice(recency_.begin(), recency_, found->second.recency);
      return found->second.image;
    }
    if (failed_.contains(key) || !files_.contains(key)) return nullptr;
    pending = true;
    // The insertion succeeds only for a key not yet in flight, so repeated requests queue it once.
    if (in_flight_.insert(key).second) {
      queue_.push_back(key);
      wake_.notify_one();
    }
    return nullptr;
  }

  void WaitForLoads() {
    std::unique_lock lock(mutex_);
    // Waiting for an empty queue would not do, since a key leaves it before its file is decoded.
    idle_.wait(lock, [&] { return in_flight_.empty(); });
  }

 private:
  void Walk(const std::filesystem::path& root) {
    std::error_code error;
    auto it = std::filesystem::recursive_directory_iterator(
        root, std::filesystem::directory_options::skip_permission_denied, error);
    for (const auto end = std::filesystem::recursive_directory_iterator(); !error && it != end;
         it.increment(error)) {
      // An error here skips one entry, as the increment sets `error` anew; an error from the
      // increment ends the walk.
      if (!it->is_regular_file(error)) continue;
      std::string extension = FromPath(it->path().extension());
      std::transform(extension.begin(), extension.end(), extension.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      if (extension != ".dds" && extension != ".png") continue;
      const std::string stem = FromPath(it->path().stem());
      if (stem.size() > 2 && stem.ends_with("_n")) {
        if (const auto key = ParseStem(std::string_view(stem).substr(0, stem.size() - 2)))
          companions_.try_emplace(*key,
                                  PackFile{it->path(), kFirstCompanionTag + companions_.size()});
      } else if (const auto key = ParseStem(stem)) {
        // The first file found for a key wins. The size before insertion numbers the tags without
        // gaps.
        files_.try_emplace(*key, PackFile{it->path(), kFirstPackTag + files_.size()});
      }
    }
  }

  void LoaderThread() {
    RegisterThread("texture pack loader");
    for (;;) {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
      if (stop_) return;
      const Key key = queue_.front();
      queue_.pop_front();
      const PackFile file = files_[key];
      const auto companion = companions_.find(key);
      // Both file entries are copied under the lock, because a scan may clear the maps while this
      // thread decodes without it.
      const std::optional<PackFile> companion_file =
          companion == companions_.end() ? std::nullopt : std::optional(companion->second);
      lock.unlock();

      // One file that cannot be read fails alone and is named; the others load as usual.
      std::shared_ptr<Image> image = LoadImage(file.path);
      if (image) {
        image->tag = file.tag;
        if (companion_file) {
          if (std::shared_ptr<Image> second = LoadImage(companion_file->path)) {
            second->tag = companion_file->tag;
            image->companion = std::move(second);
          } else {
            std::fprintf(stderr, "[texture pack] could not read %s\n",
                         FromPath(companion_file->path).c_str());
          }
        }
      } else {
        std::fprintf(stderr, "[texture pack] could not read %s\n", FromPath(file.path).c_str());
      }

      lock.lock();
      // The key leaves in_flight_ and enters loaded_ or failed_ under one lock, so Find cannot see
      // it in between and queue it again.
      in_flight_.erase(key);
      if (image) {
        if (const auto old = loaded_.find(key); old != loaded_.end()) {
          loaded_bytes_ -= SizeOf(*old->second.image);
          recency_.erase(old->second.recency);
          loaded_.erase(old);
        }
        recency_.push_front(key);
        // The size has to be taken before the next line moves the image away.
        loaded_bytes_ += SizeOf(*image);
        loaded_.emplace(key, Loaded{std::move(image), recency_.begin()});
        // The newest image stays even if it exceeds the budget alone. With 1500 MiB loaded,
        // another 100 MiB pushes out the oldest. A dropped image lives on while a caller still
        // holds it, and the next request loads it again.
        while (loaded_bytes_ > kLoadedBudget && recency_.size() >= 2) {
          const Key oldest = recency_.back();
          loaded_bytes_ -= SizeOf(*loaded_[oldest].image);
          loaded_.erase(oldest);
          recency_.pop_back();
        }
      } else {
        failed_.insert(key);
      }
      if (in_flight_.empty()) idle_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::unordered_map<Key, PackFile, KeyHash> files_;
  std::unordered_map<Key, PackFile, KeyHash> companions_;
  std::unordered_map<Key, Loaded, KeyHash> loaded_;
  std::list<Key> recency_;
  u64 loaded_bytes_ = 0;
  std::unordered_set<Key, KeyHash> failed_;
  std::unordered_set<Key, KeyHash> in_flight_;
  std::deque<Key> queue_;
  std::vector<std::thread> threads_;
  bool stop_ = false;
};

// Built on first use; its destructor joins the loaders when the program ends.
PackState& Pack() {
  static PackState state;
  return state;
}

struct Registry {
  std::mutex mutex;
  std::unordered_map<Key, std::shared_ptr<const Image>, KeyHash> images;
  u64 next_tag = kFirstMadeTag;
};

Registry& Registered() {
  static Registry registry;
  return registry;
}

std::atomic<bool> any_registered{false};
// One bit for each value of the low 14 bits of a shape, which are PSM, TW and TH: 256 words of 64
// bits.
std::array<std::atomic<u64>, 256> shape_filter{};

}  // namespace

u64 Scan(const std::string& folder) { return Pack().Scan(folder); }

std::shared_ptr<const Image> FindReplacement(const Key& key, bool& pending) {
  pending = false;
  // A registered image wins over a pack file and is found even while the pack is off or empty.
  if (any_registered) {
    Registry& registry = Registered();
    const std::lock_guard lock(registry.mutex);
    if (const auto found = registry.images.find(key); found != registry.images.end())
      return found->second;
  }
  if (texture_count == 0 || !pack_on) return nullptr;
  return Pack().Find(key, pending);
}

std::shared_ptr<Image> MakeImage(std::vector<u32> pixels, u32 width, u32 height) {
  // The product is formed in size_t, so large sides do not wrap to a small count that happens to
  // match.
  if (width == 0 || height == 0 || pixels.size() != size_t{width} * height) return nullptr;
  Level level{std::vector<u8>(pixels.size() * 4), width, height};
  std::memcpy(level.rgba.data(), pixels.data(), level.rgba.size());
  std::vector<Level> levels;
  levels.push_back(std::move(level));
  std::shared_ptr<Image> image = BuildImage(std::move(levels), width, height);
  Registry& registry = Registered();
  const std::lock_guard lock(registry.mutex);
  image->tag = registry.next_tag++;
  return image;
}

// A null image removes the entry. The result is false only for a stem that does not parse; a call
// that changes nothing returns true early and leaves settings_generation alone.
bool RegisterImage(std::string_view stem, std::shared_ptr<const Image> image) {
  const std::optional<Key> key = ParseStem(stem);
  if (!key) return false;
  Registry& registry = Registered();
  const std::lock_guard lock(registry.mutex);
  const auto found = registry.images.find(*key);
  if (!image) {
    if (found == registry.images.end()) return true;
    registry.images.erase(found);
  } else if (found == registry.images.end()) {
    registry.images.emplace(*key, std::move(image));
  } else if (found->second != image) {
    found->second = std::move(image);
  } else {
    return true;
  }
  // The filter is rebuilt from all entries, because several keys can share a bit and removing one
  // must not clear it for the rest. Shape 0x2213 is bit 8723, which is bit 19 of word 136.
  for (std::atomic<u64>& word : shape_filter) word = 0;
  for (const auto& [registered, unused] : registry.images) {
    const u32 bit = registered.shape & 0x3FFF;
    shape_filter[bit >> 6] |= u64{1} << (bit & 63);
  }
  any_registered = !registry.images.empty();
  ++settings_generation;
  return true;
}

// True means only that a registered image has the same PSM, TW and TH; the full key still has to
// be looked up.
bool ShapeRegistered(u32 shape) {
  const u32 bit = shape & 0x3FFF;
  return any_registered && (shape_filter[bit >> 6] >> (bit & 63) & 1) != 0;
}

bool AnyRegistered() { return any_registered; }

void WaitForLoads() { Pack().WaitForLoads(); }

}  // namespace ps2host::texture_pack
