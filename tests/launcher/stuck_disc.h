// A disc check that never ends for one image, as a read of a stalled drive or share does not, until
// the test lets it go; every other image is checked for real. The checks left behind hold the state
// with them, so it lives until the last of them has ended.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "launcher/launcher.h"

namespace gv2::launcher {

class StuckDisc {
 public:
  explicit StuckDisc(std::string path) : state_(std::make_shared<State>()) {
    state_->path = std::move(path);
  }
  // Lets every check of the image go and waits until they have left it.
  ~StuckDisc() {
    std::unique_lock lock(state_->mutex);
    state_->open = true;
    state_->changed.notify_all();
    state_->changed.wait(lock, [&] { return state_->inside == 0; });
  }
  StuckDisc(const StuckDisc&) = delete;
  StuckDisc& operator=(const StuckDisc&) = delete;

  const std::string& path() const { return state_->path; }

  DiscVerifier Verifier() const {
    return [state = state_](const std::string& path, const std::string& boot_file,
                            const std::string& digest, const std::atomic<bool>* stop) {
      if (path != state->path) return VerifyDiscImageText(path, boot_file, digest, stop);
      std::unique_lock lock(state->mutex);
      ++state->entered;
      ++state->inside;
      state->changed.notify_all();
      state->changed.wait(lock, [&] { return state->open; });
      --state->inside;
      state->changed.notify_all();
      DiscCheckResult result;
      result.path = path;
      result.state = WrongDisc;
      result.message = "the stuck check's late result";
      return result;
    };
  }

  // Waits until this many checks of the image have begun.
  void AwaitEntered(int count) const {
    std::unique_lock lock(state_->mutex);
    state_->changed.wait(lock, [&] { return state_->entered >= count; });
  }
  int Entered() const {
    std::lock_guard lock(state_->mutex);
    return state_->entered;
  }
  int Inside() const {
    std::lock_guard lock(state_->mutex);
    return state_->inside;
  }

 private:
  struct State {
    std::string path;
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
    int entered = 0;
    int inside = 0;
  };
  std::shared_ptr<State> state_;
};

}  // namespace gv2::launcher
