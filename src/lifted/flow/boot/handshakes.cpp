// The two ways a versus connection with the other console comes up: over the link at start-up,
// and over the network from the menus. Both wait for the peer frame by frame with a picture on
// the screen, then exchange one check text and compare it.
#include "lifted/flow/boot/routines.h"
#include "lifted/flow/match/routines.h"
#include "lifted/flow/memory/routines.h"
#include "lifted/hud/loading_screens/routines.h"
#include "lifted/hud/message_box/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/library/strings/routines.h"
#include "lifted/library/support/routines.h"
#include "lifted/network/comm/routines.h"
#include "lifted/records/pad.h"
#include "lifted/records/profile.h"
#include "lifted/render/fills/routines.h"
#include "lifted/render/primitives/records.h"
#include "lifted/render/registers/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/system/pads/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {
namespace {

// Brings up a two-console session in three waits: synchronise, let the session start running, then
// trade a 128-byte check text that must match. The link path gives up on its first error. The
// network path wraps the same three waits in attempts, whose scroll position, CIRCLE history and
// retry count live in one NetState. Each wait asks the communication layer once a frame and ends
// on an error or when its frame count runs out; the network ones also stop on CIRCLE. A failure or
// cancel closes the session, while success leaves it open for the caller.
GLOBAL(0x4C8F48, VersusCheckText, char[17]);
GLOBAL(0x4C8F60, VersusReplyPrefill, char[19]);
GLOBAL(0x4C8F98, FirstAttemptFormat, char[]);
GLOBAL(0x4C8F78, RetryFormat, char[]);

constexpr i32 kTextBytes = 0x80;
// The peer's text is 128 bytes and the test is "more than 127", so at 127 received the wait goes
// on and at 128 the text is read.
constexpr i32 kReceivedEnough = 127;
constexpr i32 kSessionRunning = 3;
constexpr i32 kSynchronised = 1;
constexpr i32 kLoadingDesign = 1;
constexpr i32 kCloseMode = 0;
constexpr i32 kNoticeFrames = 251;

// Results of both handshakes.
constexpr i32 kConnected = 0;
constexpr i32 kFailed = 1;
constexpr i32 kCancelled = 2;

struct CheckTexts : Record {
  SIZE(0x100);
  FIELD(0x00, sent, char[kTextBytes]);
  FIELD(0x80, received, char[kTextBytes]);
};

// The text that each side sends, and a reply buffer that holds another until the peer's arrives.
void BuildCheckTexts(Ptr<CheckTexts> texts, u32 first_fill, u32 second_fill) {
  MoveBlock(texts->sent, VersusCheckText, 17);
  // The rest of each half is zeroed, 17 + 111 and 19 + 109 both making 128. All 128 bytes of the
  // first half are sent, so nothing left over in the buffer reaches the peer.
  MemoryFill.From(first_fill, texts->sent + 17, 0, kTextBytes - 17);
  MoveBlock(texts->received, VersusReplyPrefill, 19);
  MemoryFill.From(second_fill, texts->received + 19, 0, kTextBytes - 19);
}

void FillBlack(u32 return_address) { FillScreen.From(return_address, 0, 0, 0, 0x80); }

// Waits for the drawing already sent to the GS, so the next step does not run into it.
void Sync(u32 return_address) { sceGsSyncPath.From(return_address, 0, 0); }

// No alpha test; the depth test on, passing always; in both contexts.
void SetNoticePixelTests(u32 first, u32 second) {
  for (const auto& [return_address, gs_context] : {std::pair{first, 1}, std::pair{second, 2}}) {
    SetPixelTest.From(return_address, 0, gs::AlphaTest::kNever, 0xFF, gs::AlphaFail::kKeep, 0, 0, 1,
                      gs::DepthTest::kAlways, gs_context);
  }
}

// One return address for each call in CloseSession or FailAttempt. They tell the call sites apart
// and do not change what is closed.
struct CloseCalls {
  u32 flush, stop, close;
};

// Pending data is flushed while the session is still open, and the clock is stopped before the
// close. FailAttempt keeps the same order.
void CloseSession(const CloseCalls& at) {
  CommFlushPending.From(at.flush);
  CommClockStop.From(at.stop);
  CommClose.From(at.close, kCloseMode);
}

void OpenSession(i32 backend, u32 open, u32 init, u32 clock, u32 reset) {
  CommOpen.From(open, backend);
  CommSessionInit.From(init, 2, 2, 60, 0, 2);
  CommClockStart.From(clock);
  NoticeBoxReset.From(reset);
}

// A peer's reply is read once it is all there and ours has gone.
bool ReplyWaiting(u32 count_return, u32 pending_return) {
  const u32 received = static_cast<u32>(CommReceivedCount.From(count_return));
  if (received <= kReceivedEnough) return false;
  // Asked only once the peer's text is complete. Without this test a side could go on to the
  // compare with its own text still queued, and the peer would be left waiting.
  return CommPendingSendCount.From(pending_return) <= 0;
}

// ---- The link handshake

constexpr i32 kLinkWaitFrames = 1200;

// The close calls of each way in which the link handshake fails.
constexpr CloseCalls kSyncError = {0x101588, 0x101590, 0x101598};
constexpr CloseCalls kSyncTimeout = {0x1012BC, 0x1012C4, 0x1012CC};
constexpr CloseCalls kSessionError = {0x101568, 0x101570, 0x101578};
constexpr CloseCalls kSessionTimeout = {0x101400, 0x101408, 0x101410};
constexpr CloseCalls kReplyError = {0x101548, 0x101550, 0x101558};
constexpr CloseCalls kReplyTimeout = {0x1014D4, 0x1014DC, 0x1014E4};
constexpr CloseCalls kWrongText = {0x101504, 0x10150C, 0x101514};

// Closed: the notice for its frames, then nothing on the screen.
i32 FailLink(const CloseCalls& at) {
  // The session is closed before the notice starts, so the 251 frames below run without one.
  CloseSession(at);
  NoticeBoxOpen.From(0x1015A8, 2);
  for (i32 i = 0; i < kNoticeFrames; ++i) {
    LoopHead(0x1015B8);
    FlipFramePaced.From(0x1015C0);
    SetFullScreenGsState.From(0x1015C8);
    Sync(0x1015D4);
    SetNoticePixelTests(0x1015FC, 0x101624);
    Sync(0x101630);
    FillBlack(0x101644);
    Sync(0x101650);
    NoticeBoxUpdate.From(0x101658);
    Sync(0x101664);
  }
  BlankDisplay.From(0x101678);
  return kFailed;
}

// The waiting screen of the synchronisation.
void DrawSyncWait() {
  SetFullScreenGsState.From(0x1011E8);
  Sync(0x1011F4);
  SetNoticePixelTests(0x10121C, 0x101244);
  Sync(0x101250);
  FillBlack(0x101264);
  Sync(0x101270);
  DrawLoadingScreen.From(0x101278, kLoadingDesign);
  Sync(0x101284);
}

// ---- The network handshake

constexpr i32 kOpeningFrames = 481;
constexpr i32 kNetSyncFrames = 18000;
constexpr i32 kNetWaitFrames = 5400;
constexpr i32 kRetries = 3;
constexpr i32 kRetryPauseFrames = 61;
constexpr i32 kGiveUpSyncs = 250;
constexpr i32 kTextY = 200;
constexpr i32 kTextStart = 640;
constexpr i32 kTextEnd = -639;
constexpr i32 kTextStep = 2;
constexpr i32 kNameBytes = 33;
constexpr i32 kShowText = 1;

// The player's communication settings, in the network profile.
struct NetworkSettings : Record {
  FIELD(0x88, config_word, i8);
  FIELD(0x89, never_retry, i8);
  FIELD(0x8A, skip_config_text, i8);
  FIELD(0x8B, selected_name, i8);
  FIELD(0x8C, interface_number, i8);
  FIELD(0x8D, config_text, char[11]);
  FIELD(0x98, names, char[]);  // 33 bytes each
};

struct NetFrame : Record {
  SIZE(0x220);
  FIELD(0x010, colour, FlatColourWords);
  FIELD(0x020, text, char[0x100]);
  FIELD(0x120, texts, CheckTexts);
};

// What outlasts a single wait. The scroll position, retries and attempt number carry over from one
// attempt to the next; good and up_before are set afresh by StartAttempt.
struct NetState {
  i32 backend;
  // Borrowed: the record is a local of VersusNetHandshake::Body, which outlives each use of the
  // state.
  Ptr<NetFrame> frame;
  i32 x = kTextStart;
  u32 up_before = 0;
  bool good = false;
  i32 retries = kRetries;
  i32 attempt = 0;
};

Ptr<NetworkSettings> Settings() { return PlayerProfiles[2].As<NetworkSettings>(); }

Ptr<char> SelectedName() {
  const Ptr<NetworkSettings> settings = Settings();
  const Ptr<char> names = settings->names;
  // Names are fixed slots of 33 bytes, so selected_name 2 starts 66 bytes into the list. The index
  // is not checked against a range here.
  return Ptr<char>(names.address + kNameBytes * settings->selected_name);
}

// The connection text scrolls from the right to the left, also while it is not drawn.
void DrawConnectionText(NetState& state, u32 return_address) {
  if (state.backend == kShowText) {
    DrawLoadingText.From(return_address, state.x, kTextY, state.frame->colour, state.frame->text);
  }
  state.x -= kTextStep;
  // From 640 the text moves 2 to the left each frame. It is last drawn at -638; the next step
  // gives -640, below -639, and puts it back at 640, so one run takes 640 frames.
  if (state.x < kTextEnd) state.x = kTextStart;
}

void StartNetFrame(u32 flip, u32 poll, u32 update) {
  FlipFramePaced.From(flip);
  PadPoll.From(poll);
  UpdatePads.From(update);
}

// CIRCLE newly pressed; the first pass of an attempt has nothing from before.
bool Cancelled(const NetState& state, u32 buttons) {
  // up_before holds the inverted buttons of the last drawn frame, so its bit is set where a button
  // was up. CIRCLE held over two frames has a clear bit there and does not count. After
  // StartAttempt the whole word is 0, so a button still held from before cannot cancel at once.
  return (buttons & kButtonCircle) != 0 && (state.up_before & kButtonCircle) != 0;
}

struct WaitCalls {
  u32 loop_head, flip, poll, update;
  u32 drawing, loading, text, tick, sync;
};

// The end of a pass that neither finished nor gave up. It also does the bookkeeping of the wait:
// the caller's frame count goes down and the buttons are kept for the next Cancelled, so a wait
// that skipped this would neither time out nor notice a press.
void DrawNetWait(NetState& state, const WaitCalls& at, i32& frames, u32 buttons) {
  LoopHead(at.drawing);
  DrawLoadingScreen.From(at.loading, kLoadingDesign);
  DrawConnectionText(state, at.text);
  frames -= 1;
  SoundTick.From(at.tick);
  state.up_before = ~buttons;
  Sync(at.sync);
}

// Closes the session and clears good, which is what RunAttempt tests after each wait. No notice is
// shown, since another attempt may follow.
void FailAttempt(NetState& state, const CloseCalls& at) {
  CommFlushPending.From(at.flush);
  state.good = false;
  CommClockStop.From(at.stop);
  CommClose.From(at.close, kCloseMode);
}

// Leaves good as it was: RunAttempt looks for a cancel before it looks at good.
void CancelClose(const CloseCalls& at) { CloseSession(at); }

enum class Wait { kDone, kFailed, kCancelled };

constexpr WaitCalls kLinkPhase = {0x101938, 0x101954, 0x10195C, 0x101964, 0x1018EC,
                                  0x1018F4, 0x101910, 0x101928, 0x101934};
constexpr WaitCalls kSessionPhase = {0x101AB0, 0x101AB8, 0x101AC0, 0x101AC8, 0x101A6C,
                                     0x101A74, 0x101A90, 0x101AA4, 0x101AB0};
constexpr WaitCalls kReplyPhase = {0x101B94, 0x101B9C, 0x101BA4, 0x101BAC, 0x101B44,
                                   0x101B4C, 0x101B6C, 0x101B88, 0x101B94};
constexpr CloseCalls kPhaseCancel = {0x101D24, 0x101D2C, 0x101D34};

Wait WaitForLink(NetState& state) {
  i32 frames = kNetSyncFrames;
  for (;;) {
    LoopHead(kLinkPhase.loop_head);
    // Asked before the frame is turned, so a link that is already up costs no frame. The other two
    // waits turn the frame first.
    const i32 result = CommSynchronize.From(0x101940, 0, 2);
    if (result == kSynchronised) return Wait::kDone;
    StartNetFrame(kLinkPhase.flip, kLinkPhase.poll, kLinkPhase.update);
    const u32 buttons = PadBuffers[0]->buttons;
    if (result < 0) {
      FailAttempt(state, {0x101800, 0x101808, 0x101810});
      return Wait::kFailed;
    }
    // Reached with 0 only after 18000 drawn frames, so the pass after them fails. An error is
    // tested before the time limit, and the limit before CIRCLE.
    if (frames <= 0) {
      FailAttempt(state, {0x101984, 0x10198C, 0x101994});
      return Wait::kFailed;
    }
    if (Cancelled(state, buttons)) {
      CancelClose({0x101D44, 0x101D4C, 0x101D54});
      return Wait::kCancelled;
    }
    DrawNetWait(state, kLinkPhase, frames, buttons);
  }
}

Wait WaitForSession(NetState& state) {
  i32 frames = kNetWaitFrames;
  for (;;) {
    LoopHead(kSessionPhase.loop_head);
    StartNetFrame(kSessionPhase.flip, kSessionPhase.poll, kSessionPhase.update);
    const u32 buttons = PadBuffers[0]->buttons;
    // The update runs once in each pass and moves the session on; 3 means that it is running, a
    // negative result that it failed, and other values keep the wait going.
    const i32 result = CommUpdate.From(0x101AD4);
    if (result == kSessionRunning) return Wait::kDone;
    if (result < 0) {
      FailAttempt(state, {0x101820, 0x101828, 0x101830});
      return Wait::kFailed;
    }
    if (frames <= 0) {
      FailAttempt(state, {0x101AF8, 0x101B00, 0x101B08});
      return Wait::kFailed;
    }
    if (Cancelled(state, buttons)) {
      CancelClose(kPhaseCancel);
      return Wait::kCancelled;
    }
    DrawNetWait(state, kSessionPhase, frames, buttons);
  }
}

Wait WaitForReply(NetState& state) {
  i32 frames = kNetWaitFrames;
  for (;;) {
    LoopHead(kReplyPhase.loop_head);
    StartNetFrame(kReplyPhase.flip, kReplyPhase.poll, kReplyPhase.update);
    const u32 buttons = PadBuffers[0]->buttons;
    // The session still needs its update here, though only an error matters now. Without it the
    // loop would just count frames.
    if (CommUpdate.From(0x101BB8) < 0) {
      FailAttempt(state, {0x101840, 0x101848, 0x101850});
      return Wait::kFailed;
    }
    if (ReplyWaiting(0x101BC8, 0x101BDC)) {
      // Overwrites the whole prefilled half, so what RunAttempt compares is the peer's text.
      CommReceive.From(0x101864, state.frame->texts->received, kTextBytes);
      return Wait::kDone;
    }
    LoopHead(0x101BE4);
    if (frames <= 0) {
      FailAttempt(state, {0x101BF4, 0x101BFC, 0x101C04});
      return Wait::kFailed;
    }
    if (Cancelled(state, buttons)) {
      CancelClose(kPhaseCancel);
      return Wait::kCancelled;
    }
    DrawNetWait(state, kReplyPhase, frames, buttons);
  }
}

// The settings go to the communication layer, and a session is opened on them.
void StartAttempt(NetState& state) {
  LoopHead(0x101778);
  BlankDisplay.From(0x101780);
  const Ptr<NetworkSettings> settings = Settings();
  CommSetConfigTextA.From(0x1017A0, SelectedName());
  // The first argument is the setting turned round: skip_config_text 0 passes 1, anything else
  // passes 0. The text is handed over either way.
  CommSetConfigTextB.From(0x1017B0, settings->skip_config_text == 0 ? 1 : 0, settings->config_text);
  CommSetConfigWord.From(0x1017B8, settings->config_word);
  CommSetConfigFlag.From(0x1017C0, 0);
  CommSetInterfaceKind.From(0x1017C8, settings->interface_number);
  // Attempt 0 has its own wording; from 1 on the retry text shows the attempt number. The text has
  // to be ready before the waits, which draw it.
  if (state.attempt != 0) {
    FormatString.From(0x1017F0, state.frame->text, RetryFormat, {SelectedName(), state.attempt});
  } else {
    FormatString.From(0x10188C, state.frame->text, FirstAttemptFormat, {SelectedName(), 0});
  }
  // The settings above are handed over before the open, and again on each attempt, because a
  // failed attempt closed its session.
  CommOpen.From(0x101898, state.backend);
  state.good = true;
  CommSessionInit.From(0x1018C0, 2, 2, 60, 0, 2);
  CommClockStart.From(0x1018C8);
  NoticeBoxReset.From(0x1018D0);
  state.up_before = 0;
}

// One attempt: kConnected, kFailed for one that may be tried again, or kCancelled.
i32 RunAttempt(NetState& state) {
  StartAttempt(state);
  const Wait link = WaitForLink(state);
  if (link == Wait::kCancelled) return kCancelled;
  LoopHead(0x101998);
  // Wait::kFailed is not tested by itself: every failing return in the waits goes through
  // FailAttempt, which cleared good.
  if (!state.good) return kFailed;
  // Built anew for each attempt, as an earlier one may have left a peer's text in the received
  // half.
  BuildCheckTexts(state.frame->texts, 0x1019E0, 0x101A38);
  FillBlack(0x101A50);
  const Wait session = WaitForSession(state);
  if (session == Wait::kCancelled) return kCancelled;
  LoopHead(0x101B0C);
  if (!state.good) return kFailed;
  // Sent only once the session is running; the reply wait then also watches this text leave.
  CommSend.From(0x101B24, state.frame->texts->sent, kTextBytes);
  const Wait reply = WaitForReply(state);
  if (reply == Wait::kCancelled) return kCancelled;
  LoopHead(0x101C08);
  if (!state.good) return kFailed;
  // Both sides send the same fixed text, so any difference means that the peer is not a matching
  // one. The attempt is closed and counts as failed.
  if (StringCompare.From(0x101C18, state.frame->texts->sent, state.frame->texts->received) != 0) {
    FailAttempt(state, {0x101C28, 0x101C30, 0x101C38});
    return kFailed;
  }
  return kConnected;
}

// Between two attempts: the text goes on scrolling over the loading picture.
void PauseBeforeRetry(NetState& state) {
  for (i32 i = 0; i < kRetryPauseFrames; ++i) {
    LoopHead(0x101C90);
    StartNetFrame(0x101C98, 0x101CA0, 0x101CA8);
    DrawLoadingScreen.From(0x101CB0, kLoadingDesign);
    // Drawn without the backend test of DrawConnectionText: a retry happens only with backend 1,
    // which shows the text anyway.
    DrawLoadingText.From(0x101CCC, state.x, kTextY, state.frame->colour, state.frame->text);
    state.x -= kTextStep;
    if (state.x < kTextEnd) state.x = kTextStart;
    SoundTick.From(0x101CE0);
    Sync(0x101CEC);
  }
}

// Both closing routes of a cancel have run by now, so the notice plays over a closed session, 251
// frames long like that of the link.
i32 ShowCancelNotice() {
  NoticeBoxOpen.From(0x101D5C, 3);
  for (i32 i = 0; i < kNoticeFrames; ++i) {
    LoopHead(0x101D68);
    FlipFramePaced.From(0x101D70);
    SetFullScreenGsState.From(0x101D78);
    Sync(0x101D84);
    SetNoticePixelTests(0x101DAC, 0x101DD4);
    Sync(0x101DE0);
    FillBlack(0x101DF4);
    Sync(0x101E00);
    SoundTick.From(0x101E08);
    NoticeBoxUpdate.From(0x101E10);
    Sync(0x101E1C);
  }
  BlankDisplay.From(0x101E30);
  // The session is closed a second time.
  CloseSession({0x101E38, 0x101E40, 0x101E48});
  return kCancelled;
}

}  // namespace

i32 VersusLinkHandshake::Body(i32 backend) {
  Local<CheckTexts> texts;
  OpenSession(backend, 0x1011B0, 0x1011C8, 0x1011D0, 0x1011D8);

  // Counts 1200 waiting frames down to 0, and the pass that finds 0 fails. No buttons are read in
  // this handshake, so it ends by success, error or time alone.
  for (i32 frames = kLinkWaitFrames;; --frames) {
    LoopHead(0x101288);
    const i32 result = CommSynchronize.From(0x101290, 0, 1);
    if (result == kSynchronised) break;
    FlipFramePaced.From(0x1012A4);
    if (result < 0) return FailLink(kSyncError);
    if (frames <= 0) return FailLink(kSyncTimeout);
    DrawSyncWait();
  }

  // Both halves are filled before the session runs, so the text can go out as soon as it does.
  BuildCheckTexts(texts, 0x101314, 0x101368);
  FillBlack(0x10137C);
  for (i32 frames = kLinkWaitFrames;; --frames) {
    LoopHead(0x1013D0);
    FlipFramePaced.From(0x1013D8);
    const i32 result = CommUpdate.From(0x1013E0);
    if (result == kSessionRunning) break;
    if (result < 0) return FailLink(kSessionError);
    if (frames == 0) return FailLink(kSessionTimeout);
    SetFullScreenGsState.From(0x101390);
    Sync(0x10139C);
    FillBlack(0x1013B0);
    Sync(0x1013BC);
    DrawLoadingScreen.From(0x1013C4, kLoadingDesign);
    Sync(0x1013D0);
  }

  CommSend.From(0x101420, texts->sent, kTextBytes);
  FillBlack(0x101438);
  for (i32 frames = kLinkWaitFrames;; --frames) {
    LoopHead(0x101488);
    FlipFramePaced.From(0x101490);
    if (CommUpdate.From(0x101498) < 0) return FailLink(kReplyError);
    // Tested before the time limit, so a reply that arrives on the last pass still counts.
    if (ReplyWaiting(0x1014A8, 0x1014BC)) break;
    LoopHead(0x1014C4);
    if (frames == 0) return FailLink(kReplyTimeout);
    FillBlack(0x101454);
    Sync(0x101460);
    SetFullScreenGsState.From(0x101468);
    Sync(0x101474);
    DrawLoadingScreen.From(0x10147C, kLoadingDesign);
    Sync(0x101488);
  }

  CommReceive.From(0x101538, texts->received, kTextBytes);
  // Equal texts give 0. A mismatch ends the handshake with the same notice and result as an error
  // or a timeout.
  if (StringCompare.From(0x1014F4, texts->sent, texts->received) != 0) return FailLink(kWrongText);
  BlankDisplay.From(0x101524);
  return kConnected;
}

i32 VersusNetHandshake::Body(i32 backend) {
  Local<NetFrame> frame;
  frame->colour->Set({185, 95, 45}, kFullStrength);
  NetState state{.backend = backend, .frame = frame};
  // The opening plays once, before any session exists. Its 481 frames take the text from 640 to
  // -322, and the first attempt scrolls on from there.
  for (i32 i = 0; i < kOpeningFrames; ++i) {
    LoopHead(0x101708);
    StartNetFrame(0x101710, 0x101718, 0x101720);
    DrawLoadingScreen.From(0x101728, kLoadingDesign);
    DrawConnectionText(state, 0x101748);
    SoundTick.From(0x101764);
    Sync(0x101770);
  }
  for (;;) {
    const i32 result = RunAttempt(state);
    if (result == kConnected) return kConnected;
    if (result == kCancelled) return ShowCancelNotice();
    LoopHead(0x101C44);
    // Only backend 1 tries again, and only if the profile allows it. With 3 retries there are at
    // most 4 attempts, numbered 0 to 3; the fourth failure finds retries at 0 and leaves the loop.
    if (backend != kShowText || Settings()->never_retry != 0 || state.retries == 0) break;
    state.retries -= 1;
    state.attempt += 1;
    PauseBeforeRetry(state);
  }
  // No notice on this way out, unlike a cancel; the last attempt has already closed its session.
  for (i32 i = 0; i < kGiveUpSyncs; ++i) {
    LoopHead(0x101D00);
    Sync(0x101D0C);
  }
  return kFailed;
}

}  // namespace lifted
