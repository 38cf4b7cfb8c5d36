// The first steps of a two-machine match, over a session that is already open: a check text
// traded with the other machine, and the identity and role exchange. The menu goes on drawing
// while they wait, and the player may cancel.
#include "lifted/library/strings/routines.h"
#include "lifted/library/support/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/frame/versus.h"
#include "lifted/network/comm/routines.h"
#include "lifted/network/link/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"

namespace lifted {
namespace {

GLOBAL(0x4CE808, CommCheckTextA, char[]);
GLOBAL(0x4CE820, CommCheckTextB, char[]);
GLOBAL(0x4D9968, PeerIdentityText, char[]);

constexpr i32 kCheckTextBytes = 128;
constexpr i32 kCheckWaitFrames = 7200;

// Check texts: the one sent in mode 0, the one sent in mode 1, and where the peer's arrives.
struct CheckTexts : Record {
  SIZE(3 * kCheckTextBytes);
  FIELD(0x000, a, char[kCheckTextBytes]);
  FIELD(0x080, b, char[kCheckTextBytes]);
  FIELD(0x100, received, char[kCheckTextBytes]);
};

// The first `bytes` of the game's text, and zeros to the end of the area.
void FillText(Ptr<char> to, Ptr<char> text, i32 bytes) {
  for (i32 i = 0; i < bytes; ++i) to[i] = text[i].Load();
  MemoryFill(to + bytes, 0, kCheckTextBytes - bytes);
}

enum class CheckOutcome { kTimeout, kSessionFailed, kCancelled, kMismatch };

struct FailureShown {
  i32 line, mark, result;
};

FailureShown ShownFor(CheckOutcome outcome) {
  switch (outcome) {
    case CheckOutcome::kTimeout: return {5, 13, 1};
    case CheckOutcome::kSessionFailed: return {2, 3, 4};
    case CheckOutcome::kCancelled: return {3, 3, 5};
    case CheckOutcome::kMismatch: return {6, 13, 4};
  }
  return {};
}

}  // namespace

bool VersusCancelPressed() {
  MenuInputPhase = kMenuInputOpen;
  MenuReadInput();
  const bool cancel = (MenuInputBlock[0]->all & u64{kMenuCircle} << 16) != 0;
  MenuInputPhase = kMenuInputOff;
  return cancel;
}

void ShowVersusLine(i32 line) {
  SelectMessageLine(line);
  for (i32 frame = kVersusLineFrames - 1; frame >= 0; --frame) MenuFrameNoInput();
}

i32 RunCommSessionCheck::Body(i32 mode, i32 keep_window) {
  CommClockStart();
  const i32 player = VersusLocalPlayer;
  GameModeFlags->local_player = player;
  CurrentPlayer = player;
  OpenMessageWindow();
  SelectMessageLine(mode != 0 ? 3 : 1);
  i32 frames = 0;
  CommUpdate();
  const Local<CheckTexts> texts;
  FillText(texts->a, CommCheckTextA, 17);
  FillText(texts->b, CommCheckTextB, 20);
  FillText(texts->received, VersusCheckReceiveText, 19);
  if (mode == 0) CommExchangeBegin(texts->a, texts->received, kCheckTextBytes);
  if (mode == 1) CommExchangeBegin(texts->b, texts->received, kCheckTextBytes);

  // The peer's text in both modes must be the one that mode 0 sends.
  CheckOutcome outcome = CheckOutcome::kMismatch;
  bool arrived = false;
  for (;;) {
    LoopHead();
    const i32 polled = CommExchangePoll(0);
    if (polled == 1) {
      arrived = true;
      break;
    }
    if (++frames > kCheckWaitFrames) {
      outcome = CheckOutcome::kTimeout;
      break;
    }
    if (polled < 0) {
      outcome = CheckOutcome::kSessionFailed;
      break;
    }
    if (keep_window == 0 && VersusCancelPressed()) {
      outcome = CheckOutcome::kCancelled;
      break;
    }
    MenuFrameNoInput();
  }
  if (arrived && StringCompare(texts->a, texts->received) == 0) {
    if (mode == 1) ShowVersusLine(3);
    if (keep_window == 0) CloseMessageWindow();
    CommClockStop();
    return 0;  // The session stays open for the set-up.
  }

  const FailureShown shown = ShownFor(outcome);
  ShowVersusLine(shown.line);
  if (keep_window == 0) CloseMessageWindow();
  CommFlushPending();
  CommClockStop();
  CommClose(0);
  MenuResult = shown.mark;
  return shown.result;
}

namespace {

struct IdentityFrame : Record {
  SIZE(32);
  FIELD(0x00, identity, char[8]);  // The eighth byte stays 0, whatever the game's text holds.
  FIELD(0x10, peer_role, i32);
};

constexpr i32 kIdentityBytes = 7;

}  // namespace

i32 ExchangePeerIdentity::Body(i32 mode) {
  const Local<IdentityFrame> frame;
  for (i32 i = 0; i < kIdentityBytes; ++i) frame->identity[i] = PeerIdentityText[i].Load();
  const i32 length = StringLength(frame->identity);
  if (mode != 0) {
    VersusRoleFlag = LinkGetNodeId();
    return 0;
  }

  // Neither wait below has a limit: the player's cancel ends a wait for a peer that never answers.
  VersusRoleFlag = 1;
  CommSend(frame->identity, length);
  for (;;) {
    LoopHead();
    if (CommUpdate() < 0) return 1;
    if (CommPendingSendCount() <= 0) {
      // Ours went out before anything of the peer's came: this machine takes the other role.
      if (CommReceivedCount() == 0) VersusRoleFlag = 0;
      if (CommReceivedCount() >= length) break;
    }
    if (VersusCancelPressed()) return 1;
    MenuFrameNoInput();
  }
  CommReceive(frame->identity, length);
  if (StringCompare(frame->identity, PeerIdentityText) != 0) return 1;

  CommSend(&VersusRoleFlag, 4);
  for (;;) {
    LoopHead();
    if (CommUpdate() < 0) return 1;
    if (static_cast<u32>(CommReceivedCount()) >= 4 && CommPendingSendCount() <= 0) break;
    if (VersusCancelPressed()) return 1;
    MenuFrameNoInput();
  }
  CommReceive(&frame->peer_role, 4);
  const i32 own = VersusRoleFlag;
  const i32 peer = frame->peer_role;
  if (own == peer && (own == 0 || own == 1)) VersusRoleFlag = 1 - LinkGetNodeId();
  return 0;
}

}  // namespace lifted
