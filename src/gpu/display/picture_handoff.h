// Presents pictures on a thread of its own, so that the thread that makes them never waits for the
// screen. A picture is taken only while none is waiting or being presented: the screen shows only
// the latest, so one that comes sooner is left to the caller to drop, before it is even read.
//
// One thread hands pictures in and calls the rest; the present function runs on the handoff's
// thread, one call at a time.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "gpu/display/picture.h"

namespace ps2gpu {

class PictureHandoff {
 public:
  // Answers false when the picture could not be shown (see Display::PresentPicture).
  using Present = std::function<bool(const Picture&)>;

  explicit PictureHandoff(Present present);
  // Waits for the picture being presented, if any.
  ~PictureHandoff();
  PictureHandoff(const PictureHandoff&) = delete;
  PictureHandoff& operator=(const PictureHandoff&) = delete;

  // True when a picture handed in now would be taken.
  bool Ready();
  // Takes the picture's pixels when Ready, leaving `picture` with a buffer of the handoff's for the
  // next one; otherwise leaves it as it was and answers false.
  bool HandIn(Picture& picture);
  // Waits until the pictures handed in have been presented, so that the caller may present on its
  // own or change the display.
  void Drain();
  // True once after a present failed; the handoff takes no picture until this is asked.
  bool TakeFailure();

 private:
  void Run();

  const Present present_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<Picture> waiting_;
  bool presenting_ = false;
  bool failed_ = false;
  bool stop_ = false;
  Picture spare_;
  std::thread thread_;
};

}  // namespace ps2gpu
