// What the display tells the refresh lock about finished and shown pictures. The window installs
// the callbacks at the end of this file; each is called by one display thread at a time.
#pragma once

#include <deque>

#include "base/timing.h"

namespace ps2host {

// Finds how far ahead of a refresh the blanks should come. A picture that takes a little more than
// a whole number of refreshes waits for most of another; starting it earlier saves that wait.
class LatencyLead {
 public:
  // Takes in a picture that began at `blank_ns` and left the GPU at `done_ns`; returns the lead.
  double Add(u64 blank_ns, u64 done_ns, double refresh_ns);

 private:
  struct Sample {
    u64 done_ns;
    u64 duration_ns;
  };

  std::deque<Sample> samples_;
  bool late_ = false;
};

// The "[latency]" line of PS2HOST_REFRESH_LOG.
class LatencyLog {
 public:
  void Add(u64 blank_ns, u64 done_ns, const RefreshTiming& display, double lead_ns);

 private:
  double to_shown_ns_ = 0;
  double longest_to_shown_ns_ = 0;
  double to_done_ns_ = 0;
  u32 count_ = 0;
};

// The "[refresh]" line of PS2HOST_REFRESH_LOG: how the shown pictures fall on the refreshes.
class RefreshLog {
 public:
  void Add(u64 shown_ns, const RefreshTiming& display, bool locked);

 private:
  struct Tally {
    double nearest_ns = 1e18;
    u32 doubled = 0;
    u32 skipped = 0;
    u32 pictures = 0;
  };

  double previous_refresh_ns_ = 0;
  Tally tally_;
};

// The display's latency callback: the GPU has finished the picture of the blank at `blank_ns`.
void OnPictureFinished(u64 blank_ns, u64 done_ns);

// The display's refresh callback, to be installed only when RefreshLogWanted().
void OnPictureShown(u64 shown_ns);
bool RefreshLogWanted();

}  // namespace ps2host
