/*
 * Passes pictures through a single slot to a thread that presents them. HandIn fills the slot, Run
 * empties it and presents with the mutex released, and one condition variable reports each change
 * to both sides. A failed present closes the slot until TakeFailure is called.
 */
#include "gpu/display/picture_handoff.h"

#include <utility>

#include "base/threads.h"

namespace ps2gpu {

// thread_ is declared last and so starts last, when the other members Run uses are built.
PictureHandoff::PictureHandoff(Present present)
    : present_(std::move(present)), thread_(&PictureHandoff::Run, this) {}

PictureHandoff::~PictureHandoff() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

bool PictureHandoff::Ready() {
  std::lock_guard lock(mutex_);
  return !waiting_ && !presenting_ && !failed_;
}

bool PictureHandoff::HandIn(Picture& picture) {
  std::lock_guard lock(mutex_);
  if (waiting_ || presenting_ || failed_) return false;
  // The caller gets the buffer of an earlier picture in exchange, so that pixel memory goes round
  // instead of being allocated anew.
  waiting_ = std::exchange(picture, std::move(spare_));
  changed_.notify_all();
  return true;
}

void PictureHandoff::Drain() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return !waiting_ && !presenting_; });
}

bool PictureHandoff::TakeFailure() {
  std::lock_guard lock(mutex_);
  return std::exchange(failed_, false);
}

void PictureHandoff::Run() {
  ps2host::RegisterThread("picture");
  std::unique_lock lock(mutex_);
  while (true) {
    changed_.wait(lock, [&] { return stop_ || waiting_; });
    // Stopping alone does not end the loop: a picture still waiting is presented first.
    if (!waiting_) return;
    Picture picture = std::move(*waiting_);
    waiting_.reset();
    presenting_ = true;
    lock.unlock();
    const bool shown = present_(picture);
    lock.lock();
    presenting_ = false;
    failed_ = failed_ || !shown;
    spare_ = std::move(picture);
    changed_.notify_all();
  }
}

}  // namespace ps2gpu
