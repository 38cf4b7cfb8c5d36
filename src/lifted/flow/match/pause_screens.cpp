// The two full-screen menus of a match: the pause menu and the map. Each runs frames of its own
// until it closes, with the voices silenced and the display's frame bases kept aside.
#include <array>
#include <span>

#include "lifted/flow/match/channel_wait.h"
#include "lifted/flow/match/input_log.h"
#include "lifted/flow/match/routines.h"
#include "lifted/flow/memory/routines.h"
#include "lifted/flow/results/routines.h"
#include "lifted/hud/message_box/routines.h"
#include "lifted/kit/hardware.h"
#include "lifted/library/soft_float/routines.h"
#include "lifted/network/comm/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/mission.h"
#include "lifted/records/pad.h"
#include "lifted/records/screen.h"
#include "lifted/render/chains/routines.h"
#include "lifted/render/fills/routines.h"
#include "lifted/render/frames/routines.h"
#include "lifted/render/primitives/records.h"
#include "lifted/render/primitives/routines.h"
#include "lifted/render/registers/routines.h"
#include "lifted/render/scene/routines.h"
#include "lifted/render/textures/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/system/files/routines.h"
#include "lifted/system/pads/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {
namespace {

GLOBAL(0x4D6A84, FrozenPictureStart, F32);
GLOBAL(0x4D6A88, FrozenPictureRight, F32);
GLOBAL(0x4D6A8C, FrozenPictureBottom, F32);

// ---- What both menus do around their frames

// The sound driver's command that both send first, and where it answers.
constexpr i32 kMenuSoundCommand = 0x81020;
constexpr u32 kSoundDriverReply = 0x49F7C0;

constexpr i32 kFrozenPictureBlock = 0x1180;
constexpr i32 kDepth24 = 0x31;
constexpr i32 kMaskDepthWrites = 1;
constexpr i32 kDepthTestGreaterEqual = 3;
constexpr u32 kFrameBaseBits = 0x1FF;

using SavedVoices = std::array<i32, kSoundSlots>;

// A slot in use that is not kept playing.
bool Silenced(Ptr<SoundSlot> slot) { return slot->active != 0 && slot->channel_class == 0; }

struct VoiceCalls {
  u32 loop_head, queue, flush;
};

void SilenceVoices(SavedVoices& saved, const VoiceCalls& at) {
  for (i32 i = 0; i < kSoundSlots; ++i) {
    LoopHead(at.loop_head);
    const Ptr<SoundSlot> slot = SoundStateBlock->slots[i];
    if (!Silenced(slot)) continue;
    saved[i] = slot->volume;
    QueueVoiceCommand.From(at.queue, 0, slot->voice, 0);
  }
  FlushVoiceCommands.From(at.flush);
}

// The slots are tested again as they are now; one that started meanwhile gets back what was saved
// for it, which for a slot that was not silenced is nothing.
void RestoreVoices(const SavedVoices& saved, const VoiceCalls& at) {
  for (i32 i = 0; i < kSoundSlots; ++i) {
    LoopHead(at.loop_head);
    const Ptr<SoundSlot> slot = SoundStateBlock->slots[i];
    if (!Silenced(slot)) continue;
    QueueVoiceCommand.From(at.queue, 0, slot->voice, saved[i]);
  }
  FlushVoiceCommands.From(at.flush);
}

// The frame base of each display, from the low word of its DISPFB.
struct FrameBases {
  u32 display0, display1;
};

FrameBases ReadFrameBases() {
  const Ptr<DoubleBuffer> buffers = DisplayBuffers[0];
  const u32 first = *(&buffers->displays[0]->dispfb).As<u32>();
  const u32 second = *(&buffers->displays[1]->dispfb).As<u32>();
  return {first & kFrameBaseBits, second & kFrameBaseBits};
}

void PutFrameBase(Ptr<DisplayEnv> display, u32 base) {
  display->dispfb = (display->dispfb & ~u64{kFrameBaseBits}) | base;
}

// VIF1 as the match had it, once both paths are idle.
void RestartMatchChain(u32 kick, u32 vif_wait, u32 gif_wait, u32 sync) {
  KickVif1Chain.From(kick, GsImageSetChain1);
  WaitForChannel(hw::Vif1Channel, vif_wait);
  WaitForChannel(hw::GifChannel, gif_wait);
  sceGsSyncPath.From(sync, 0, 0);
}

void StopVibration(u32 first, u32 second) {
  PadSetVibration.From(first, 0, 0, 0);
  PadSetVibration.From(second, 1, 0, 0);
}

// ---- The pause menu

enum Choice : i32 { kNone = 0, kResume = -1, kQuit = -2 };

constexpr i32 kIgnoredInputFrames = 10;
constexpr i32 kNoticeInputFrames = 144;
constexpr i32 kLeavingFrames = 4;

enum ExchangeStatus : u32 {
  kMaySend = 0x4,
  kReceived = 0x8,
  kSessionEnded = 0x20,
};
constexpr i32 kSessionRunning = 3;

struct PauseState {
  i32 choice = kNone;
  bool notice = false;
  i32 frames = 0;        // completed passes of the loop
  i32 input_frames = 0;  // passes that looked at the buttons
  i32 leaving = 0;       // of those, since the choice was made
};

enum class Frame { kGoOn, kNoInput, kLeave, kLinkEnded };

// In the linked modes the buttons come from the exchange with the other console, and the menu
// leaves at once when the match or the session has ended.
Frame ExchangeButtons(PauseState& state) {
  LoopHead(0x104084);
  if (GameModeFlags->result_code != 0) {
    WaitForChannel(hw::Vif1Channel, 0x104098);
    WaitForChannel(hw::GifChannel, 0x1040C0);
    sceGsSyncPath.From(0x1040E8, 0, 0);
    return Frame::kLinkEnded;
  }
  const i32 update = CommUpdate.From(0x1040F8);
  if (update < 0) {
    GameModeFlags->connection_failed = 1;
    state.choice = kQuit;
    return Frame::kLeave;
  }
  if (update != kSessionRunning) return Frame::kNoInput;
  const u32 status = CommFrameStep.From(0x104114);
  if (status & kMaySend) {
    SentPadWord = PadBuffers[0]->buttons;
    CommQueueFrame.From(0x104130, &SentPadWord);
  }
  Frame frame = Frame::kNoInput;
  if (status & kReceived) {
    CommTakeFrame.From(0x104148, ReceivedPadWords);
    frame = Frame::kGoOn;
  }
  if (status & kSessionEnded) {
    GameModeFlags->connection_failed = 1;
    state.choice = kQuit;
    return Frame::kLeave;
  }
  // Also without a new packet, from what the buffer still holds.
  MenuButtonWords->up_before = ~MenuButtonWords->held;
  MenuButtonWords->held = u32{ReceivedPadWords[0]} | u32{ReceivedPadWords[1]};
  return frame;
}

void ReadLocalButtons(u32 port0, u32 port1) {
  LoopHead(0x1041A4);
  MenuButtonWords->up_before = ~MenuButtonWords->held;
  MenuButtonWords->held = GameModeFlags->two_players != 0 ? port0 | port1 : port0;
}

// True when the menu is to close.
bool TakeInput(PauseState& state, GameMode mode) {
  const u32 pressed = MenuButtonWords->Pressed();
  if (state.choice != kNone) {
    // The choice shows for three more frames, and the menu closes in the fourth.
    return ++state.leaving == kLeavingFrames;
  }
  if (state.input_frames < kIgnoredInputFrames) return false;
  if (state.notice) {
    if (state.input_frames >= kNoticeInputFrames) {
      if (pressed & kButtonCircle) state.choice = kResume;
      if (pressed & kButtonCross) state.choice = kQuit;
    }
    return false;
  }
  if (pressed & kButtonStart) state.choice = kResume;
  if (pressed & kButtonSelect) {
    if (mode == GameMode::kMission) {
      // A mission asks first whether it is to be given up.
      if (GameModeFlags->chosen_by_menu_result_2 != 0) {
        NoticeBoxOpen.From(0x104288, 1);
      } else {
        NoticeBoxOpen.From(0x104298, 0);
      }
      state.input_frames = 0;
      state.notice = true;
    } else {
      state.choice = kQuit;
    }
  }
  return false;
}

void OpenPauseMenu(SavedVoices& saved, FrameBases& bases) {
  SoundDriverCall.From(0x103F3C, 1, kMenuSoundCommand, {kSoundDriverReply});
  SilenceVoices(saved, {0x103F50, 0x103F80, 0x103F98});
  bases = ReadFrameBases();
  StopVibration(0x103FB4, 0x103FCC);
  // Without a depth buffer while the menu runs, so that nothing overwrites the frozen picture.
  GsMakeDoubleBuffer.From(0x103FF8, DisplayBuffers[0], gs::Psm::kCt32, kScreenWidth, kFieldLines, 0,
                          0, 1);
  SaveFrameImage.From(0x104000);
  sceGsSyncPath.From(0x10400C, 0, 0);
  SetZBuffer.From(0x104020, kFrozenPictureBlock, kDepth24, kMaskDepthWrites, 1);
  NoticeBoxReset.From(0x104028);
}

// Runs the menu's frames and gives its result.
i32 RunPauseFrames(PauseState& state) {
  for (;;) {
    LoopHead(0x104030);
    FlipFrame.From(0x104038);
    PadPoll.From(0x104044);
    UpdatePads.From(0x104050);
    const GameMode mode = GameModeFlags->mode;
    const u32 port0 = PadBuffers[0]->buttons;
    const u32 port1 = PadBuffers[1]->buttons;
    Frame frame = Frame::kGoOn;
    if (mode == GameMode::kLinkVersus || mode == GameMode::kNetworkVersus) {
      frame = ExchangeButtons(state);
      if (frame == Frame::kLinkEnded) return kNone;
      if (frame == Frame::kLeave) return state.choice;
    } else {
      ReadLocalButtons(port0, port1);
    }
    SetAlphaBlend.From(0x1041C0, gs::BlendColour::kSource, gs::BlendColour::kZero,
                       gs::BlendFactor::kSourceAlpha, gs::BlendColour::kDestination, 0, 1);
    DrawPauseMenu.From(0x1041C8);
    if (!state.notice) DrawPausePanel.From(0x1041D8);
    NoticeBoxUpdate.From(0x1041E0);
    sceGsSyncPath.From(0x1041EC, 0, 0);
    PollDiscLoad.From(0x1041F4);
    if (frame == Frame::kGoOn) {
      if (TakeInput(state, mode)) return state.choice == kResume ? kResume : kQuit;
      state.input_frames += 1;
    }
    state.frames += 1;
    ScreenTextDraw.From(0x104314);
  }
}

// A quit ends the match: the mission as given up, a versus match by the mode's own code.
void RecordQuit() {
  const GameMode mode = GameModeFlags->mode;
  if (mode == GameMode::kMission) {
    GameModeFlags->mission_outcome = 1;
    GameModeFlags->match_state = 4;
    GameModeFlags->fade_timer = 0;
    GameModeFlags->unk428 = 1;
  } else if (mode == GameMode::kLinkVersus || mode == GameMode::kNetworkVersus) {
    LoopHead(0x104494);
    GameModeFlags->quit_code = 3;
    GameModeFlags->match_state = 5;
    GameModeFlags->fade_timer = 0;
  } else {
    GameModeFlags->fade_timer = 0;
    GameModeFlags->match_state = 3;
    GameModeFlags->quit_code = 3;
  }
}

void ClosePauseMenu(const PauseState& state, const SavedVoices& saved, FrameBases bases,
                    i32 result) {
  LoopHead(0x10431C);
  // An even number of flips in all leaves the match's buffers as they were.
  if (state.frames % 2 == 0) FlipFrame.From(0x10432C);
  GsMakeDoubleBuffer.From(0x104358, DisplayBuffers[0], gs::Psm::kCt32, kScreenWidth, kFieldLines,
                          kDepthTestGreaterEqual, kDepth24, 1);
  RestoreFrameImage.From(0x104360);
  sceGsSyncPath.From(0x10436C, 0, 0);
  SetZBuffer.From(0x104380, kFrozenPictureBlock, kDepth24, 0, 1);
  RestoreVoices(saved, {0x104388, 0x1043B0, 0x1043C8});
  PutFrameBase(DisplayBuffers[1]->displays[1], bases.display1);
  PutFrameBase(DisplayBuffers[0]->displays[1], bases.display1);
  PutFrameBase(DisplayBuffers[0]->displays[0], bases.display0);
  PutFrameBase(DisplayBuffers[1]->displays[0], bases.display0);
  sceGsSyncPath.From(0x104438, 0, 0);
  if (result == kQuit) RecordQuit();
  RestartMatchChain(0x104524, 0x104530, 0x104558, 0x104580);
}

// ---- The pause screen's pictures

// The frozen picture, a quarter as bright.
constexpr u64 kFrozenPictureTex0 = 0x8007F40628129180;
constexpr u32 kFrozenPictureTag = 0x304B4000;
constexpr i32 kDimmed = 0x20;

struct BackdropFrame : Record {
  SIZE(0x40);
  FIELD(0x00, colour, FlatColourWords);
  FIELD(0x10, vertices, FlatVertexPair);
  FIELD(0x30, texture, TexCoordPair);
};

// The band under the panel, darkened by subtraction.
constexpr u32 kBandTag = 0x20234000;
constexpr i32 kBandDepth = 0xFFFF28;

struct PanelFrame : Record {
  SIZE(0x30);
  FIELD(0x00, band, FlatVertexPair);
  FIELD(0x20, colour, FlatColourWords);
};

struct PanelSprite {
  u32 return_address;
  i32 x, y, width, height;
  F32 u, v;
};

constexpr PanelSprite kPanelFrame[] = {
    {0x103CE8, 226, 184, 188, 28, 0.0f, 0.0f},  {0x103D14, 248, 224, 140, 8, 0.0f, 28.0f},
    {0x103D40, 208, 192, 12, 36, 0.0f, 52.0f},  {0x103D64, 208, 228, 12, 16, 0.0f, 104.0f},
    {0x103D88, 420, 192, 12, 36, 12.0f, 52.0f}, {0x103DAC, 420, 228, 12, 16, 12.0f, 104.0f},
};
// The panel's last line: the mission's, and that of every other mode.
constexpr PanelSprite kMissionLine[] = {
    {0x103DEC, 262, 236, 112, 8, 144.0f, 28.0f},
    {0x103E10, 220, 236, 38, 8, 0.0f, 120.0f},
    {0x103E34, 378, 236, 42, 8, 0.0f, 120.0f},
};
constexpr PanelSprite kVersusLine[] = {
    {0x103E68, 260, 236, 116, 8, 0.0f, 36.0f},
    {0x103E8C, 220, 236, 36, 8, 0.0f, 120.0f},
    {0x103EB0, 380, 236, 40, 8, 0.0f, 120.0f},
};

void DrawPanelSprites(std::span<const PanelSprite> sprites, u64 tex0, Ptr<FlatColourWords> colour) {
  for (const PanelSprite& sprite : sprites) {
    DrawUiSprite.From(sprite.return_address, sprite.x, sprite.y, sprite.width, sprite.height, tex0,
                      colour, sprite.u, sprite.v);
  }
}

// ---- The map

constexpr i32 kMapSound = 0x28;
constexpr i32 kMapSoundVolume = 0x7F;
constexpr i32 kChainOpen = 0, kChainClose = 1;
enum MapResult : i32 { kMapClosed = -1, kMapClosedToo = -2 };
constexpr u64 kOpaqueWithQ = 0x180000000;

// The clear colour as the current mission's record gives it.
void SetMissionClearColour() {
  const Ptr<MissionHeader> mission = WorkPool.Load()->mission;
  const u64 red = FloatToUInt64.From(0x1039DC, mission->clear_colour[0]);
  const u64 blue = FloatToUInt64.From(0x1039F0, mission->clear_colour[2]);
  const u64 green = FloatToUInt64.From(0x1039FC, mission->clear_colour[1]);
  const u64 colour = red | green << 8 | blue << 16 | kOpaqueWithQ;
  DisplayBuffers[1]->packets[1]->clear->rgbaq->value = colour;
  DisplayBuffers[0]->packets[0]->clear->rgbaq->value = colour;
  DisplayBuffers[0]->packets[1]->clear->rgbaq->value = colour;
  DisplayBuffers[1]->packets[0]->clear->rgbaq->value = colour;
}

}  // namespace

i32 PauseMenu::Body(i32 /*unused*/) {
  SavedVoices saved{};
  FrameBases bases{};
  OpenPauseMenu(saved, bases);
  PauseState state;
  const i32 result = RunPauseFrames(state);
  ClosePauseMenu(state, saved, bases, result);
  return result;
}

void DrawPauseMenu::Body() {
  Local<BackdropFrame> frame;
  sceGsSyncPath.From(0x1045CC, 0, 0);
  frame->colour->Set({kDimmed, kDimmed, kDimmed}, kFullStrength);
  frame->vertices->first->Set(ScreenX(0), ScreenY(0), 0x10, 0);
  frame->vertices->second->Set(ScreenX(kScreenWidth), ScreenY(kFieldLines), 0xFFFFFF, 0);
  const Ptr<TexCoordPair> texture = frame->texture;
  texture->s0 = FrozenPictureStart;
  texture->t0 = FrozenPictureStart;
  texture->s1 = FrozenPictureRight;
  texture->t1 = FrozenPictureBottom;
  DrawTexturedSpriteFiltered.From(0x10466C, frame->colour, frame->vertices, kFrozenPictureTex0,
                                  texture, kFrozenPictureTag);
}

void DrawPausePanel::Body() {
  Local<PanelFrame> frame;
  // Taken from the picture, as far as the source's alpha says.
  SetAlphaBlend.From(0x103C00, gs::BlendColour::kZero, gs::BlendColour::kSource,
                     gs::BlendFactor::kSourceAlpha, gs::BlendColour::kDestination, 0, 1);
  frame->band->first->Set(ScreenX(204), ScreenY(90), kBandDepth, FlatVertexPair::kUsualFog);
  frame->band->second->Set(ScreenX(436), ScreenY(124), kBandDepth, FlatVertexPair::kUsualFog);
  frame->colour->Set({0x40, 0x40, 0x40}, 0x20);
  DrawFlatRect.From(0x103C70, frame->colour, frame->band, kBandTag);
  SetAlphaBlend.From(0x103C94, gs::BlendColour::kSource, gs::BlendColour::kZero,
                     gs::BlendFactor::kSourceAlpha, gs::BlendColour::kDestination, 0, 1);
  frame->colour->Set({0xD0, 0x8F, 0x18}, kFullStrength);
  const u64 tex0 = HudTextureWords[3];  // the second atlas's upper half
  DrawPanelSprites(kPanelFrame, tex0, frame->colour);
  if (GameModeFlags->mode == GameMode::kMission) {
    DrawPanelSprites(kMissionLine, tex0, frame->colour);
  } else {
    DrawPanelSprites(kVersusLine, tex0, frame->colour);
  }
}

i32 MapOverlay::Body(i32 /*unused*/) {
  const FrameBases bases = ReadFrameBases();
  MapOverlaySetup.From(0x10388C);
  SoundDriverCall.From(0x1038A4, 1, kMenuSoundCommand, {kSoundDriverReply});
  SavedVoices saved{};
  SilenceVoices(saved, {0x1038B0, 0x1038E0, 0x1038F8});
  StopVibration(0x10390C, 0x10391C);
  PlaySoundEffect.From(0x103928, kMapSound, kMapSoundVolume);
  SwitchMapVif1Setup.From(0x103930, kChainOpen);
  SetZBuffer.From(0x103944, kFrozenPictureBlock, kDepth24, kMaskDepthWrites, 1);

  // Only the first pad is read, also with two players; in the first frame nothing is new.
  i32 frames = 0;
  u32 up_before = 0;
  i32 result;
  for (;;) {
    LoopHead(0x103958);
    FlipFrame.From(0x103960);
    PadPoll.From(0x103968);
    UpdatePads.From(0x103970);
    const u32 buttons = PadBuffers[0]->buttons;
    sceGsSyncPath.From(0x10398C, 0, 0);
    PollDiscLoad.From(0x103994);
    result = MapOverlayFrame.From(0x1039A0, buttons, up_before);
    if (result == kMapClosed || result == kMapClosedToo) break;
    up_before = ~buttons;
    frames += 1;
    ScreenTextDraw.From(0x103958);
  }

  SetMissionClearColour();
  if (frames % 2 == 0) FlipFrame.From(0x103A44);
  ResendEffectRequest.From(0x103A4C);
  // The mission loop's next frame finds no button held before.
  PadEdgeWords[0]->up_before = 0;
  PadEdgeWords[0]->held = 0;
  SwitchMapVif1Setup.From(0x103A64, kChainClose);
  SetZBuffer.From(0x103A78, kFrozenPictureBlock, kDepth24, 0, 1);
  RestoreVoices(saved, {0x103A80, 0x103AA8, 0x103AC0});
  PutFrameBase(DisplayBuffers[1]->displays[1], bases.display1);
  PutFrameBase(DisplayBuffers[0]->displays[1], bases.display1);
  PutFrameBase(DisplayBuffers[0]->displays[0], bases.display0);
  PutFrameBase(DisplayBuffers[1]->displays[0], bases.display0);
  sceGsSyncPath.From(0x103B28, 0, 0);
  KickVif1Chain.From(0x103B30, GsImageSetChain1);
  WaitForChannel(hw::Vif1Channel, 0x103B38);
  WaitForChannel(hw::GifChannel, 0x103B60);
  sceGsSyncPath.From(0x103B88, 0, 0);
  return result;
}

}  // namespace lifted
