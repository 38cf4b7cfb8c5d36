// The mission's progress as scripts record it: item awards, profile flags, the exit toward the next
// mission with its parameters; and the cutscene's projection scale and the point parameters.
#include "lifted/flow/boot/main_data.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/mission.h"
#include "lifted/records/profile.h"
#include "lifted/script/mission/routines.h"
#include "lifted/system/debug/routines.h"

namespace lifted {

namespace {

struct PointParameterBlock : Record {
  FIELD(0x02, unk02, u8);
  FIELD(0x03, unk03, u8);
  FIELD(0x0C, unk0C, F32);
  FIELD(0x20, point, Vec4);
  FIELD(0x30, unk30, F32);
  FIELD(0x34, unk34, F32);
  FIELD(0x38, unk38, i32);
};
GLOBAL(0x2FCE70, PointParameters, PointParameterBlock);

constexpr i32 kProfileFlags = 8 * 16;

}  // namespace

// The game appends past the 16 awards that the list holds; here such an award is only counted in
// the profile.
void ScriptCmdQueueItemAward::Body(Ptr<ScriptCommandSlot> slot) {
  const i32 n = ItemAwardCount;
  if (n < kItemAwards) ItemAwardList[n]->group = u8(slot->Int(0));
  const u32 counted = PlayerProfiles[0]->unk40;
  if (n < kItemAwards) {
    ItemAwardCount = n + 1;
    ItemAwardList[n]->item = u8(slot->Int(1));
  }
  PlayerProfiles[0]->unk40 = counted + 1;
  slot->Finish();
}

// A negative flag changes nothing, and the game's flags end where the mission marks begin.
void ScriptCmdSetProfileFlag::Body(Ptr<ScriptCommandSlot> slot) {
  const i32 n = slot->Int(0);
  if (n >= 0 && n < kProfileFlags) {
    const i32 q = n / 8;
    PlayerProfiles[0]->flag_bits[q] |= u8(1 << (n - 8 * q));
  }
  slot->Finish();
}

// Unlike the plain exit, this one writes all even while an exit is pending.
void ScriptCmdExitToMissionWithParams::Body(Ptr<ScriptCommandSlot> slot) {
  Match->mission = slot->Int(0);
  Match->kind = u8(slot->Int(6));
  Match->parameters[0] = slot->Int(1);
  Match->parameters[1] = slot->Int(2);
  Match->parameters[2] = slot->Int(3);
  Match->unk10 = slot->Int(4);
  GameModeFlags->result_code = 1;
  Match->unk14 = slot->Int(5);
  slot->Finish();
}

void SetCutsceneFov::Body(Ptr<ScriptCommandSlot> slot) {
  ProjectionMatrix->rows[0]->x = slot->Float(0);
  slot->Finish();
  ProjectionMatrix->rows[1]->y = slot->Float(0) * 0.5f;
}

void ScriptCmdSetPointParams::Body(Ptr<ScriptCommandSlot> slot) {
  PointParameters->unk02 = 1;
  PointParameters->point->x = slot->Float(0);
  PointParameters->unk38 = slot->Int(5);
  PointParameters->point->y = slot->Float(1);
  PointParameters->point->w = 1.0f;
  PointParameters->point->z = slot->Float(2);
  PointParameters->unk30 = slot->Float(3);
  PointParameters->unk0C = slot->Float(3);
  PointParameters->unk03 = 0;
  PointParameters->unk34 = slot->Float(4);
  slot->Finish();
}

}  // namespace lifted
