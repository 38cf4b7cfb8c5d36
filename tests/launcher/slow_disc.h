// Disc images whose reads wait until the test opens the gate, as the reads of a slow drive or share
// take their time, and which count their reads and keep what they asked for. Other paths open as
// they are. The images still open hold the state with them, so it lives until the last of them has
// closed.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "launcher/launcher.h"
#include "runtime/services/disc/disc_image.h"
#include "runtime/services/disc/image_source.h"
#include "support/files/scratch.h"

namespace gv2::launcher {

class SlowDiscs {
 public:
  SlowDiscs() : state_(std::make_shared<State>()) {}
  // Opens the gate and waits until every image has closed.
  ~SlowDiscs() {
    OpenGate();
    std::unique_lock lock(state_->mutex);
    state_->changed.wait(lock, [&] { return state_->open_images == 0; });
  }
  SlowDiscs(const SlowDiscs&) = delete;
  SlowDiscs& operator=(const SlowDiscs&) = delete;

  // Makes the image at `path` slow, and returns the path: each of its reads waits at the gate, or
  // with `held_byte` only the one that asks for that byte.
  std::string Add(std::string path, std::optional<u64> held_byte = std::nullopt) {
    std::lock_guard lock(state_->mutex);
    state_->images[path].held_byte = held_byte;
    return path;
  }

  // For LauncherHooks::open_disc_image.
  auto Opener() const {
    return
        [state = state_](ps2host::DiscImage& image, const std::string& path, std::string* error) {
          {
            std::lock_guard lock(state->mutex);
            if (!state->images.contains(path)) return image.Open(path, error);
          }
          image.OpenSource(std::make_unique<Source>(state, path, test::ReadBytes(path)));
          return true;
        };
  }

  void OpenGate() {
    std::lock_guard lock(state_->mutex);
    state_->gate_open = true;
    state_->changed.notify_all();
  }

  // Waits until a read of the image waits at the gate.
  void AwaitHeld(const std::string& path) const {
    std::unique_lock lock(state_->mutex);
    state_->changed.wait(lock, [&] { return state_->images[path].held > 0; });
  }
  bool Held(const std::string& path) const {
    std::lock_guard lock(state_->mutex);
    return state_->images[path].held > 0;
  }
  // Waits until every check of the image has let it go.
  void AwaitClosed(const std::string& path) const {
    std::unique_lock lock(state_->mutex);
    state_->changed.wait(lock, [&] { return state_->images[path].open == 0; });
  }
  int Reads(const std::string& path) const {
    std::lock_guard lock(state_->mutex);
    return state_->images[path].reads;
  }
  // Whether a read of the image has asked for the byte.
  bool ReadByte(const std::string& path, u64 byte) const {
    std::lock_guard lock(state_->mutex);
    const std::vector<std::pair<u64, u64>>& asked = state_->images[path].asked;
    return std::ranges::any_of(asked,
                               [&](const auto& r) { return r.first <= byte && byte < r.second; });
  }

 private:
  struct Image {
    std::optional<u64> held_byte;
    int reads = 0;
    int held = 0;  // reads waiting at the gate
    int open = 0;
    std::vector<std::pair<u64, u64>> asked;  // from, to
  };
  struct State {
    std::mutex mutex;
    std::condition_variable changed;
    bool gate_open = false;
    int open_images = 0;
    std::map<std::string, Image> images;
  };

  class Source : public ps2host::ImageSource {
   public:
    Source(std::shared_ptr<State> state, std::string path, std::vector<u8> bytes)
        : state_(std::move(state)), path_(std::move(path)), bytes_(std::move(bytes)) {
      std::lock_guard lock(state_->mutex);
      ++state_->images[path_].open;
      ++state_->open_images;
    }
    ~Source() override {
      std::lock_guard lock(state_->mutex);
      --state_->images[path_].open;
      --state_->open_images;
      state_->changed.notify_all();
    }
    u64 Size() const override { return bytes_.size(); }
    bool Read(u64 offset, std::span<u8> out) override {
      {
        std::unique_lock lock(state_->mutex);
        Image& image = state_->images[path_];
        ++image.reads;
        image.asked.emplace_back(offset, offset + out.size());
        if (!image.held_byte ||
            (offset <= *image.held_byte && *image.held_byte - offset < out.size())) {
          ++image.held;
          state_->changed.notify_all();
          state_->changed.wait(lock, [&] { return state_->gate_open; });
          --image.held;
        }
        state_->changed.notify_all();
      }
      std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), out.size(), out.begin());
      return true;
    }

   private:
    std::shared_ptr<State> state_;
    std::string path_;
    std::vector<u8> bytes_;
  };

  std::shared_ptr<State> state_;
};

}  // namespace gv2::launcher
