// The waits for a peer that never answers give up after PeerWaitPasses passes; ten million stubbed
// passes take seconds, so while one of these lives they give up after a few.
#pragma once

#include "lifted/network/comm/routines.h"

namespace lifted {

class FewPeerWaits {
 public:
  static constexpr i32 kPasses = 1000;
  FewPeerWaits() { PeerWaitPasses = kPasses; }
  ~FewPeerWaits() { PeerWaitPasses = kPeerWaitPasses; }
  FewPeerWaits(const FewPeerWaits&) = delete;
  FewPeerWaits& operator=(const FewPeerWaits&) = delete;
};

}  // namespace lifted
