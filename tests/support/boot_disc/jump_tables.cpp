// The jump tables of the game's data, with the words that the made-up disc gives them. Where the
// game's code knows which index reaches which case, the words follow it; where it leaves that to
// the table, the word of each index is the case that the disc's data for that stage chose, and an
// index that the made-up game never reaches leads to a case that does nothing out of the ordinary.
// The tables of `IsModePlayerMachine`, `AimStanceWeaponIdle` and `DefaultHandlerKind` are not here:
// those routines know none of their cases, so no word of their own code would run.
#include "support/boot_disc/jump_tables.h"

#include <algorithm>
#include <array>
#include <type_traits>

#include "lifted/effects/mini/routines.h"
#include "lifted/flow/boot/main_data.h"
#include "lifted/flow/boot/routines.h"
#include "lifted/hud/message_box/records.h"
#include "lifted/hud/message_box/routines.h"
#include "lifted/hud/widgets/routines.h"
#include "lifted/library/numbers/data.h"
#include "lifted/library/numbers/routines.h"
#include "lifted/machine/input/records.h"
#include "lifted/machine/input/routines.h"
#include "lifted/machine/movement/routines.h"
#include "lifted/machine/stats/records.h"
#include "lifted/machine/stats/routines.h"
#include "lifted/machine/weapons/routines.h"
#include "lifted/menu/card_pages/routines.h"
#include "lifted/menu/colour_screens/records.h"
#include "lifted/menu/colour_screens/routines.h"
#include "lifted/menu/element_menus/records.h"
#include "lifted/menu/element_menus/routines.h"
#include "lifted/menu/garage/marks.h"
#include "lifted/menu/garage/records.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/image_editor/records.h"
#include "lifted/menu/image_editor/routines.h"
#include "lifted/menu/item_details/records.h"
#include "lifted/menu/item_details/routines.h"
#include "lifted/menu/item_groups/routines.h"
#include "lifted/menu/item_screen/routines.h"
#include "lifted/menu/link_check/records.h"
#include "lifted/menu/link_check/routines.h"
#include "lifted/menu/link_pictures/records.h"
#include "lifted/menu/link_pictures/routines.h"
#include "lifted/menu/link_settings/records.h"
#include "lifted/menu/link_settings/routines.h"
#include "lifted/menu/list_overlays/records.h"
#include "lifted/menu/list_overlays/routines.h"
#include "lifted/menu/machine_models/records.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/map_screen/records.h"
#include "lifted/menu/map_screen/routines.h"
#include "lifted/menu/map_views/records.h"
#include "lifted/menu/map_views/routines.h"
#include "lifted/menu/modes/records.h"
#include "lifted/menu/modes/routines.h"
#include "lifted/menu/option_pages/routines.h"
#include "lifted/menu/part_rules/routines.h"
#include "lifted/menu/profile_editor/routines.h"
#include "lifted/menu/stat_sheet/records.h"
#include "lifted/menu/stat_sheet/routines.h"
#include "lifted/menu/submenus/records.h"
#include "lifted/menu/submenus/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/two_player_battle/records.h"
#include "lifted/menu/two_player_battle/routines.h"
#include "lifted/menu/two_player_builds/records.h"
#include "lifted/menu/two_player_builds/routines.h"
#include "lifted/menu/widgets/records.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/mission/entities/routines.h"
#include "lifted/mission/kinds/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/mission/runtime/routines.h"
#include "lifted/pilot/behaviour/routines.h"
#include "lifted/pilot/steps/routines.h"
#include "lifted/render/scene/routines.h"
#include "lifted/script/interpreter/routines.h"
#include "lifted/script/mission/routines.h"
#include "lifted/system/debug/routines.h"
#include "lifted/system/saves/routines.h"
#include "support/boot_disc/contents.h"

namespace test::boot_disc {
namespace {

// A table whose words are as many as its declaration says, read by the switch of `owner`.
template <class T, lifted::Location kWhere, class Owner, size_t kWords>
JumpTable Table(std::string_view name, const lifted::Place<T, kWhere>&, std::string_view owner_name,
                const Owner& owner, const std::array<u32, kWords>& words) {
  static_assert(std::is_same_v<std::remove_extent_t<T>, u32> && std::extent_v<T> == kWords,
                "a jump table's words are as many as its declaration says");
  static_assert(kWhere.absolute);
  return {name, kWhere.offset, owner_name, owner.pc, owner.bytes, {words.begin(), words.end()}};
}

// The table's name as its declaration gives it, without the namespace.
constexpr std::string_view Unqualified(std::string_view name) {
  return name.substr(name.rfind(':') + 1);
}

#define TABLE(table, owner, ...) \
  Table(Unqualified(#table), table, #owner, owner, std::to_array<u32>({__VA_ARGS__}))

}  // namespace

std::span<const JumpTable> GameJumpTables() {
  static const std::vector<JumpTable> tables = [] {
    using namespace lifted;
    std::vector<JumpTable> all = {
        TABLE(StartModeTable, GameMain, 0x100290, 0x10029C, 0x1002A8, 0x1002C4, 0x1002D0, 0x1002DC),
        TABLE(VersusEndTable, GameMain, 0x100BE8, 0x100BDC, 0x100CEC, 0x100D74, 0x100C68),
        // kExitMode4, kExitMode1, kExitRestartIop, kExitMode2, kExitMode0
        TABLE(StartMenuExits, BootSequence, 0x10643C, 0x106444, 0x10644C, 0x106494, 0x10649C),
        // by character from the space: ' ' kWideSpace, '%' kMinus, '*' kNarrowSpace, '-' kPercent,
        // '.' kPoint; the characters between, which the style does not accept, kNarrowSpace
        TABLE(PunctuationHandlers, HudDrawText12x14, 0x1147A8, 0x11479C, 0x11479C, 0x11479C,
              0x11479C, 0x1147B4, 0x11479C, 0x11479C, 0x11479C, 0x11479C, 0x11479C, 0x11479C,
              0x11479C, 0x11474C, 0x114770),
        // kSilentIndicator for every indicator: no indicator of the made-up game sounds
        TABLE(IndicatorHandlers, HudUpdateIndicatorTimers, 0x116EFC, 0x116EFC, 0x116EFC, 0x116EFC,
              0x116EFC, 0x116EFC, 0x116EFC, 0x116EFC),
        // kAlert0 to kAlert5
        TABLE(AlertHandlers, HudUpdateAlertTimers, 0x1170C0, 0x1170F0, 0x1170F8, 0x1171A4, 0x117228,
              0x11723C),
        // kSlotCases[0], kSlotCases[1], kSlotCases[2], kSlotCases[3], kSlotCases[4], kSlotCases[5]
        TABLE(ShadowSlotCases, BuildMachineShadowChains, 0x135FD0, 0x135FEC, 0x136008, 0x136024,
              0x136040, 0x13605C),
        // kToSet0 for every kind: the first set of weapon rules, as the kinds without a case take
        TABLE(ItemKindSwitchTable, LoadPilotParameters, 0x1394C8, 0x1394C8, 0x1394C8, 0x1394C8,
              0x1394C8, 0x1394C8, 0x1394C8),
        // kLowX, kHighX, kLowX, kLowZ, kLowXLowZ, kHighXLowZ, kLowZ, kHighZ, kLowXHighZ,
        // kHighXHighZ
        TABLE(AreaEdgeCaseTable, ScoreAreaEdge, 0x13AC0C, 0x13AC2C, 0x13AC0C, 0x13AC54, 0x13ACB8,
              0x13AD30, 0x13AC54, 0x13AC84, 0x13ACF4, 0x13AD6C),
        // kFirstPlayerOnly, kLocalPlayerOnly, kFirstPlayerOnly, kPortPerPlayer x2, kLocalPlayerOnly
        TABLE(PadPortRules, GetPlayerPadPort, 0x1415B0, 0x1415BC, 0x1415B0, 0x1415D4, 0x1415D4,
              0x1415BC),
        // animations 17 to 24 the returns of 25 to 32, the later ones the last return (25)
        TABLE(BrakeAnimationJumps, BrakeAnimationOfPart22, 0x141C20, 0x141C28, 0x141C30, 0x141C38,
              0x141C40, 0x141C48, 0x141C50, 0x141C58, 0x141C60, 0x141C60, 0x141C60, 0x141C60,
              0x141C60, 0x141C60, 0x141C60, 0x141C60),
        // kSetUpFirstSwing, kWindUp, kHitWindow, kFollowThrough, kRecovery: phases 0 to 4
        TABLE(SlotAttackPhases, RunSlotAttackState, 0x142524, 0x14254C, 0x142664, 0x142778,
              0x14281C),
        // kSetUp, kWindUp, kHitWindow, kFollowUpDecision, kEnd: phases 0 to 4
        TABLE(HomingAttackPhases, RunHomingAttackState, 0x142ADC, 0x142B54, 0x142BC0, 0x142C7C,
              0x142CFC),
        // animations 1 to 8 kReturns17 to kReturns24, the later ones kReturns0
        TABLE(Part22AnimationJumps, MapPart22Animation, 0x1439E8, 0x143A10, 0x1439F0, 0x1439F8,
              0x143A00, 0x143A08, 0x143A18, 0x143A20, 0x143A28, 0x143A28, 0x143A28, 0x143A28,
              0x143A28, 0x143A28, 0x143A28, 0x143A28),
        // kClassCase0 x8
        TABLE(ClassCases, ClassFromTypeCode, 0x14C598, 0x14C598, 0x14C598, 0x14C598, 0x14C598,
              0x14C598, 0x14C598, 0x14C598),
        // kMergeTraits, kAddFirstPercent, kAddBothPercents, kFlaggedWeapon, kWeapon
        TABLE(ExtensionCases, ApplyExtensionPart, 0x14D9DC, 0x14D9F0, 0x14DA08, 0x14DA3C, 0x14DA68),
        // kMachineModel for every kind: the arm's weapon (kind 6) fires from the machine's own
        // model, and no machine has items of the others
        TABLE(SlotModelCases, InitWeaponSlot, 0x14E150, 0x14E150, 0x14E150, 0x14E150, 0x14E150,
              0x14E150, 0x14E150),
        // kHasNoModels for every kind: the arm's weapon (kind 6) is the machine's own model, and no
        // machine has items of the others
        TABLE(KindModelCases, WeaponKindHasModels, 0x14E968, 0x14E968, 0x14E968, 0x14E968, 0x14E968,
              0x14E968, 0x14E968),
        // pose kinds 1 to 5: kStartChainPose, kStartModelPartsPose, kStartModelsAheadPose,
        // kStartModelsPose, kStartHeldChainPose
        TABLE(PoseStartCases, StartWeaponPose, 0x151080, 0x151090, 0x1510A0, 0x1510B0, 0x1510C0),
        // kTimedByPlayer, kFixed, kTimedByPlayer, kUntimedByPlayer, kTimedByPlayer
        TABLE(HudModeCaseTable, MissionSetupCommon, 0x166584, 0x1665B4, 0x166584, 0x1665C4,
              0x166584),
        // each state its handler: kRestHandler, kMovingOutHandler, kOutHandler, kMovingBackHandler,
        // kFinalMoveHandler
        TABLE(PairedMoverStateTable, UpdatePairedMovers, 0x170D14, 0x170E28, 0x170FA8, 0x171090,
              0x1711A8),
        // levels 0 to 3 kFogPreset1 to kFogPreset4, levels 4 and 5 kFogPreset4 as the levels above
        // them
        TABLE(FogPresetBlocks, UpdateFogLevel, 0x171848, 0x17186C, 0x171890, 0x1718B4, 0x1718B4,
              0x1718B4),
        // kFlagsTest, kDriverTest, kMachineTest, kNoTest x2
        TABLE(ObjectKindTests, DispatchObjectKind, 0x177BC8, 0x177BE0, 0x177BF8, 0x177C1C,
              0x177C1C),
        // region codes 1 to 10; codes 3 and 7, below and above at once, kCaseNone
        TABLE(AreaEdgeCases, ScoreMissionAreaEdge, 0x17A624, 0x17A644, 0x17A794, 0x17A664, 0x17A6C4,
              0x17A72C, 0x17A794, 0x17A694, 0x17A6F8, 0x17A760),
        // kMaskByGround, kMaskTen, kMaskSeven, kMaskNine, kMaskJoin x2
        TABLE(SurfaceMaskCases, SpawnEntitySurfaceEffects, 0x17BB5C, 0x17BBB0, 0x17BBB8, 0x17BBC0,
              0x17BBC4, 0x17BBC4),
        // kPointSplash, kPointDust, kPointWake, kPointRipple, kPointJoin, kPointSplash
        TABLE(SurfacePointCases, SpawnEntitySurfaceEffects, 0x17BC10, 0x17BCD4, 0x17BD84, 0x17BE28,
              0x17BEEC, 0x17BC10),
        // kDefaultAttackCase for every kind, as the kinds beyond the table take
        TABLE(ObjectKindCases, InitMissionObject, 0x1807D0, 0x1807D0, 0x1807D0, 0x1807D0, 0x1807D0,
              0x1807D0, 0x1807D0, 0x1807D0, 0x1807D0, 0x1807D0, 0x1807D0, 0x1807D0, 0x1807D0,
              0x1807D0, 0x1807D0, 0x1807D0, 0x1807D0, 0x1807D0, 0x1807D0, 0x1807D0, 0x1807D0,
              0x1807D0, 0x1807D0, 0x1807D0, 0x1807D0, 0x1807D0, 0x1807D0, 0x1807D0, 0x1807D0,
              0x1807D0, 0x1807D0, 0x1807D0, 0x1807D0, 0x1807D0, 0x1807D0, 0x1807D0, 0x1807D0,
              0x1807D0, 0x1807D0, 0x1807D0, 0x1807D0, 0x1807D0, 0x1807D0, 0x1807D0, 0x1807D0,
              0x1807D0, 0x1807D0, 0x1807D0, 0x1807D0, 0x1807D0, 0x1807D0, 0x1807D0, 0x1807D0,
              0x1807D0, 0x1807D0, 0x1807D0, 0x1807D0, 0x1807D0, 0x1807D0, 0x1807D0, 0x1807D0,
              0x1807D0, 0x1807D0, 0x1807D0, 0x1807D0, 0x1807D0, 0x1807D0, 0x1807D0, 0x1807D0,
              0x1807D0),
        // kAimedVolley for every kind, as the kinds beyond the table take
        TABLE(WeaponKindHandlers, StepWeaponBurst, 0x180EF0, 0x180EF0, 0x180EF0, 0x180EF0, 0x180EF0,
              0x180EF0, 0x180EF0, 0x180EF0, 0x180EF0, 0x180EF0),
        // roles 2 to 7: kWeapon0FirstMountCase, kWeapon0LastMountCase, kSelfDestructionCase,
        // kWeapon1LastMountCase, kLinkACase, kLinkBCase; the others kNoLossCase
        TABLE(PartRoleCases, MultiPartFlyerPartLost, 0x186550, 0x186594, 0x186434, 0x186610,
              0x186648, 0x186668, 0x186698, 0x186698, 0x186698, 0x186698, 0x186698, 0x186698,
              0x186698, 0x186698, 0x186698, 0x186698, 0x186698),
        TABLE(WalkingStateCases, UpdateWalkingMachine, 0x18AAC4, 0x18AAC4, 0x18B0E8, 0x18AAC4,
              0x18B0E0, 0x18B100, 0x18AAC4, 0x18B108, 0x18B150, 0x18B2F4, 0x18B308, 0x18B308,
              0x18B308, 0x18B308, 0x18B420, 0x18B4A0, 0x18B4E4, 0x18B194, 0x18B220, 0x18B2F4,
              0x18B6D8, 0x18B6F0, 0x18B718, 0x18B73C, 0x18B7B4, 0x18B82C, 0x18B844, 0x18B0E0),
        // states 0 to 22 the entry blocks from kByClassEntry to kTurn9Entry in their order, the
        // later ones kByClassEntry
        TABLE(WalkingEntryCases, UpdateWalkingMachine, 0x18B92C, 0x18B9AC, 0x18BA28, 0x18BA50,
              0x18BA68, 0x18BA74, 0x18BA80, 0x18BAC8, 0x18BAD4, 0x18BAE0, 0x18BAF8, 0x18BB04,
              0x18BB34, 0x18BB40, 0x18BB4C, 0x18BB58, 0x18BB64, 0x18BB70, 0x18BB7C, 0x18BB88,
              0x18BBA4, 0x18BBC8, 0x18BBD4, 0x18B92C, 0x18B92C, 0x18B92C, 0x18B92C, 0x18B92C),
        // kCoastMove for every state
        TABLE(WalkingMoveCases, UpdateWalkingMachine, 0x18C378, 0x18C378, 0x18C378, 0x18C378,
              0x18C378, 0x18C378, 0x18C378, 0x18C378, 0x18C378, 0x18C378, 0x18C378, 0x18C378,
              0x18C378, 0x18C378, 0x18C378, 0x18C378, 0x18C378, 0x18C378, 0x18C378, 0x18C378,
              0x18C378, 0x18C378, 0x18C378, 0x18C378, 0x18C378, 0x18C378, 0x18C378, 0x18C378),
        // states 0 to 22 the case blocks from kByClassCase to kTurn9Case in their order, the later
        // ones kByClassCase
        TABLE(StateChangeCases, RunStateChangeEntry, 0x18E148, 0x18E1C8, 0x18E244, 0x18E26C,
              0x18E284, 0x18E290, 0x18E29C, 0x18E2E4, 0x18E2F0, 0x18E2FC, 0x18E314, 0x18E320,
              0x18E350, 0x18E35C, 0x18E368, 0x18E374, 0x18E380, 0x18E38C, 0x18E398, 0x18E3A4,
              0x18E3C0, 0x18E3E4, 0x18E3F0, 0x18E148, 0x18E148, 0x18E148, 0x18E148, 0x18E148),
        // kDrawGlyph, kDrawColour, kDrawGrey, kDrawNewLine, kDrawCentred, kDrawNothing x2
        TABLE(TextWordDrawTable, DrawTextWindowText, 0x1B0C00, 0x1B0EF4, 0x1B0F24, 0x1B0F40,
              0x1B0F50, 0x1B0F6C, 0x1B0F6C),
        // kStepReveal, kStepDelay, kStepNext, kStepWait, kStepSetDelay, kStepClamp x2
        TABLE(TextWordDispatchTable, TextWindowUpdate, 0x1B170C, 0x1B1724, 0x1B1734, 0x1B1740,
              0x1B174C, 0x1B1760, 0x1B1760),
        TABLE(FloatComparisonTable, ScriptEvalCondition, kFloatEqual, kFloatNotEqual, kFloatGreater,
              kFloatLess, kFloatGreaterOrEqual, kFloatLessOrEqual),
        TABLE(IntegerComparisonTable, ScriptEvalCondition, kIntegerEqual, kIntegerNotEqual,
              kIntegerGreater, kIntegerLess, kIntegerGreaterOrEqual, kIntegerLessOrEqual),
        // kind 0 kConstantBody; 1 to 3 kBaseVariableBody, kThreadVariableBody, kSharedVariableBody;
        // 4 to 16 kErrorBody; 17 to 19 kCopyBody, as the mission's script reads them
        TABLE(OperandKindTable, ScriptEvalOperand, kConstantBody, kBaseVariableBody,
              kThreadVariableBody, kSharedVariableBody, kErrorBody, kErrorBody, kErrorBody,
              kErrorBody, kErrorBody, kErrorBody, kErrorBody, kErrorBody, kErrorBody, kErrorBody,
              kErrorBody, kErrorBody, kErrorBody, kCopyBody, kCopyBody, kCopyBody),
        // kMarkItem for every group
        TABLE(ItemGroupTable, ScriptCmdUpdateItemFlags, kMarkItem, kMarkItem, kMarkItem, kMarkItem,
              kMarkItem, kMarkItem, kMarkItem, kMarkItem, kMarkItem, kMarkItem, kMarkItem,
              kMarkItem, kMarkItem, kMarkItem, kMarkItem),
        // kLayoutA, kLayoutB, kLayoutC, kLayoutD, kLayoutE
        TABLE(WindowStyleLayouts, CreateMenuWindow, 0x1C8998, 0x1C89E4, 0x1C8A34, 0x1C8ACC,
              0x1C8B40),
        TABLE(GlyphRemapTable, MenuStringSpanGrouping, 0x1CEF88, 0x1CEF90, 0x1CEF98, 0x1CEFA0,
              0x1CEFA8, 0x1CEFB0, 0x1CEFB8, 0x1CEFC0, 0x1CEFC8, 0x1CEFD0, 0x1CEFD8, 0x1CEFE0,
              0x1CEFE8, 0x1CEFF0, 0x1CEFF8, 0x1CF040, 0x1CF040, 0x1CF040, 0x1CF040, 0x1CF040,
              0x1CF040, 0x1CF040, 0x1CF040, 0x1CF040, 0x1CF040, 0x1CF030, 0x1CF038, 0x1CF040,
              0x1CF040, 0x1CF040, 0x1CF040, 0x1CF040, 0x1CF040, 0x1CF040, 0x1CF040, 0x1CF040,
              0x1CF040, 0x1CF040, 0x1CF040, 0x1CF040, 0x1CF040, 0x1CF040, 0x1CF040, 0x1CF040,
              0x1CF040, 0x1CF040, 0x1CF040, 0x1CF040, 0x1CF040, 0x1CF040, 0x1CF040, 0x1CF040,
              0x1CF040, 0x1CF040, 0x1CF040, 0x1CF040, 0x1CF040, 0x1CF040, 0x1CF040, 0x1CF040,
              0x1CF040, 0x1CF040, 0x1CF040, 0x1CF040, 0x1CF040, 0x1CF040, 0x1CF040, 0x1CF040,
              0x1CF040, 0x1CF040, 0x1CF040, 0x1CF040, 0x1CF040, 0x1CF040, 0x1CF040, 0x1CF040,
              0x1CF040, 0x1CF040, 0x1CF040, 0x1CF040, 0x1CF040, 0x1CF040, 0x1CF040, 0x1CF040,
              0x1CF040, 0x1CF040, 0x1CF040, 0x1CF040, 0x1CF040, 0x1CF040, 0x1CF040, 0x1CF040,
              0x1CF040),
        // kHandOverToScreenD, kHandOverToScreenG, kHandOverToScreenH, kHandOverToScreenI,
        // kHandOverToScreenGSecond
        TABLE(GarageHandOverBlocks, GarageScreenTask, 0x1D8F78, 0x1D8FAC, 0x1D8FF8, 0x1D9020,
              0x1D9060),
        // kList1Cases[0], kList1Cases[1], kList1Cases[2], kList1Cases[3], kList1Cases[4],
        // kList1Cases[5], kList1Cases[6], kList1Cases[7], kList1Cases[8], kList1Cases[9],
        // kList1Cases[10], kList1Cases[11], kList1Cases[12], kList1Cases[13]
        TABLE(StatListCaseTable, GaragePanel2Draw, 0x1E0714, 0x1E0754, 0x1E0794, 0x1E0884, 0x1E08E0,
              0x1E0924, 0x1E0964, 0x1E09A4, 0x1E09E4, 0x1E0A24, 0x1E0B7C, 0x1E0CD8, 0x1E0E38,
              0x1E0E7C),
        // kList2Cases[0], kList2Cases[1], kList2Cases[2], kList2Cases[3], kList2Cases[4],
        // kList2Cases[5], kList2Cases[6], kList2Cases[7], kList2Cases[8], kList2Cases[9],
        // kList2Cases[10], kList2Cases[11], kList2Cases[12], kList2Cases[13], kList2Cases[14]
        TABLE(StatListCaseTableB, GaragePanel3Draw, 0x1E1C14, 0x1E1C54, 0x1E1C94, 0x1E1D84,
              0x1E1DC4, 0x1E1E04, 0x1E1E44, 0x1E1E84, 0x1E1EC4, 0x1E1F04, 0x1E205C, 0x1E21B8,
              0x1E2318, 0x1E235C, 0x1E23FC),
        TABLE(StatMarksDispatchTable, BuildStatChangeMarks, 0x1EAD40, 0x1EAD50, 0x1EAD60, 0x1EAD70,
              0x1EAD80, 0x1EAD90, 0x1EADA0, 0x1EADB0, 0x1EADC0, 0x1EADD0, 0x1EADE0, 0x1EADF0,
              0x1EAE00, 0x1EAE08),
        // kReturnToD2, kReturnToG2, kReturnToH2, kReturnToI2, kReturnToG2Variant
        TABLE(FollowUpTable, RunTwoChoiceScreen, 0x1EDFF0, 0x1EE018, 0x1EE064, 0x1EE08C, 0x1EE0B4),
        // kPartNames[0], kPartNames[1], kPartNames[2], kPartNames[3], kPartNames[4]
        TABLE(PartNameCases, RunTwoPageScreen, 0x1EFB88, 0x1EFBA0, 0x1EFBB8, 0x1EFBD0, 0x1EFBE8),
        // kConfirmNeedsItem, kConfirmPanelC, kConfirmPanelCAgain, kConfirmPanelA, kConfirmSubmenu
        // x6
        TABLE(ScreenD2ConfirmTable, MenuScreenD2Task, 0x1F57C8, 0x1F5834, 0x1F5880, 0x1F591C,
              0x1F5A98, 0x1F5A98, 0x1F5A98, 0x1F5A98, 0x1F5A98, 0x1F5A98),
        // kToGarage, kToScreenO, kToScreenN, kSubmenuA, kToStatSheet, kSetResult, kImageScreen,
        // kElementScreen, kToPrompt, kSubmenuB
        TABLE(ScreenD2ActionTable, MenuScreenD2Task, 0x1F5EA0, 0x1F5EEC, 0x1F5F58, 0x1F5FA4,
              0x1F6014, 0x1F6214, 0x1F6070, 0x1F6160, 0x1F6104, 0x1F6230),
        // kTextCases[0], kTextCases[1], kTextCases[2], kTextCases[3], kTextCases[4], kTextCases[5],
        // kTextCases[6], kTextCases[7], kTextCases[8], kTextCases[9], kTextCases[10],
        // kTextCases[11], kTextCases[12], kTextCases[13]
        TABLE(SharedLoadCaseTable, LoadSharedScreenTables, 0x1F6DF0, 0x1F6F0C, 0x1F7028, 0x1F7144,
              0x1F7260, 0x1F737C, 0x1F7498, 0x1F75B4, 0x1F76D0, 0x1F7808, 0x1F7924, 0x1F7A40,
              0x1F7B5C, 0x1F7C94),
        // kScreenLBlock, kScreenHBlock, kScreenGBlock, kScreenHBlock, kScreenIBlock,
        // kSubmenu2DBlock, kSubmenuBlock, kPlainSubmenuBlock, kElementScreensBlock
        TABLE(MenuModeBlocks, MenuModeLoop, 0x1FFE5C, 0x1FFF2C, 0x1FFED4, 0x1FFF2C, 0x1FFFB4,
              0x20003C, 0x2000F0, 0x200168, 0x2001D0),
        // kNoSet x11
        TABLE(MenuFinishCases, CommitMenuSelections, 0x202F28, 0x202F28, 0x202F28, 0x202F28,
              0x202F28, 0x202F28, 0x202F28, 0x202F28, 0x202F28, 0x202F28, 0x202F28),
        TABLE(StagingBlocks, StageTextRecord, 0x20DE08, 0x20DEE0, 0x20DFD8, 0x20E0B0, 0x20E1A8,
              0x20E2A0, 0x20E398, 0x20E490, 0x20E588, 0x20E680, 0x20E758, 0x20E8F0, 0x20EA88,
              0x20EB80, 0x20EC78),
        TABLE(CommitBlocks, CommitTextRecord, 0x20EDB8, 0x20F004, 0x20F288, 0x20F4D4, 0x20F758,
              0x20F9DC, 0x20FC60, 0x20FEE4, 0x210168, 0x2103EC, 0x210638, 0x210AD8, 0x210F78,
              0x211218, 0x2114A8),
        // kTextRecordBodies[0], kTextRecordBodies[1], kTextRecordBodies[2], kTextRecordBodies[3],
        // kTextRecordBodies[4], kTextRecordBodies[5], kTextRecordBodies[6], kTextRecordBodies[7],
        // kTextRecordBodies[8], kTextRecordBodies[9], kTextRecordBodies[10], kTextRecordBodies[11],
        // kTextRecordBodies[12], kTextRecordBodies[13]
        TABLE(TextRecordBodies, BuildMenuTextRecordsB, 0x211FC4, 0x2120E0, 0x212218, 0x212334,
              0x21246C, 0x2125A4, 0x2126C0, 0x2127DC, 0x2128F8, 0x212A30, 0x212B4C, 0x212C68,
              0x212D84, 0x212EBC),
        // kBuildCBodies[0], kBuildCBodies[1], kBuildCBodies[2], kBuildCBodies[3], kBuildCBodies[4],
        // kBuildCBodies[5], kBuildCBodies[6], kBuildCBodies[7], kBuildCBodies[8], kBuildCBodies[9],
        // kBuildCBodies[10], kBuildCBodies[11], kBuildCBodies[12], kBuildCBodies[13]
        TABLE(TextRecordBodiesC, BuildMenuTextRecordsC, 0x2130C8, 0x2131E4, 0x213300, 0x21341C,
              0x213538, 0x213654, 0x21378C, 0x2138A8, 0x2139C4, 0x213AFC, 0x213C18, 0x213D34,
              0x213E50, 0x213F88),
        // kNamedFileReturn for every kind
        TABLE(NamedFileBodies, LoadMenuTextRecordsByName, 0x215684, 0x215684, 0x215684, 0x215684,
              0x215684, 0x215684, 0x215684, 0x215684, 0x215684, 0x215684, 0x215684, 0x215684,
              0x215684, 0x215684),
        // kGarageBodies[0], kGarageBodies[1], kGarageBodies[2], kGarageBodies[3], kGarageBodies[4],
        // kGarageBodies[5], kGarageBodies[6], kGarageBodies[7], kGarageBodies[8], kGarageBodies[9],
        // kGarageBodies[10], kGarageBodies[11], kGarageBodies[12], kGarageBodies[13]
        TABLE(GarageStepBodies, LoadMenuTextRecordsGarage, 0x215C9C, 0x215DB8, 0x215ED4, 0x215FF0,
              0x21610C, 0x216228, 0x216344, 0x216460, 0x21657C, 0x2166B4, 0x2167D0, 0x2168EC,
              0x216A08, 0x216B40),
        // kRow0Handler, kRow1Handler, kRow2Handler, kRow3Handler, kBand1Handler, kBand2Handler
        TABLE(ModelViewAKindHandlers, CreateModelViewA, 0x21C60C, 0x21C644, 0x21C67C, 0x21C6B4,
              0x21C6EC, 0x21C73C),
        // types 1 to 8: kPresetFirstOrLater x2, kPresetSmall, kPresetMedium, kPresetBright,
        // kPresetDim, kPresetElementValues, kPresetElementColour; the others kPresetNone
        TABLE(ElementPresetCases, MenuScreenFEntry, 0x220CE4, 0x220B48, 0x220B48, 0x220BB0,
              0x220BDC, 0x220C08, 0x220C34, 0x220C74, 0x220CB0, 0x220CE4, 0x220CE4, 0x220CE4,
              0x220CE4, 0x220CE4, 0x220CE4, 0x220CE4, 0x220CE4, 0x220CE4, 0x220CE4, 0x220CE4,
              0x220CE4, 0x220CE4, 0x220CE4, 0x220CE4, 0x220CE4, 0x220CE4, 0x220CE4, 0x220CE4,
              0x220CE4, 0x220CE4),
        // kNoAnimation for every kind: no scenery of the made-up game moves
        TABLE(SceneryAnimationCases, UpdateSceneryModel, 0x223AF4, 0x223AF4, 0x223AF4, 0x223AF4,
              0x223AF4, 0x223AF4, 0x223AF4, 0x223AF4, 0x223AF4, 0x223AF4, 0x223AF4, 0x223AF4,
              0x223AF4, 0x223AF4, 0x223AF4, 0x223AF4, 0x223AF4, 0x223AF4, 0x223AF4, 0x223AF4,
              0x223AF4, 0x223AF4, 0x223AF4, 0x223AF4, 0x223AF4, 0x223AF4, 0x223AF4, 0x223AF4,
              0x223AF4, 0x223AF4),
        // kBuildTitleStrip, kBuildPreviewFrame, kBuildSelector, kBuildPicture, kBuildRow4Values,
        // kBuildPanelHeads, kBuildPanelTexts, kBuildPanelNumbers, kBuildNothing x2
        TABLE(G1BuildCaseTable, MenuScreenG1Task, 0x229040, 0x229070, 0x229090, 0x2290A4, 0x229164,
              0x2291B4, 0x2291E0, 0x22920C, 0x229204, 0x229204),
        // kCaseEntries[0], kCaseEntries[1], kCaseEntries[2], kCaseEntries[3], kCaseEntries[4],
        // kCaseEntries[5], kCaseEntries[6], kCaseEntries[7], kCaseEntries[8], kCaseEntries[9],
        // kCaseEntries[10], kCaseEntries[11], kCaseEntries[12], kCaseEntries[13]
        TABLE(G2CaseTable, ScreenG2LoadStep, 0x22AAF0, 0x22AC14, 0x22AD54, 0x22AE78, 0x22AF9C,
              0x22B0C0, 0x22B1E4, 0x22B308, 0x22B42C, 0x22B56C, 0x22B690, 0x22B7B4, 0x22B8D8,
              0x22BA18),
        // kEntryCheck, kEntryAndGroup14Check, kSlotCheck, kEntryOrGroup1Check, kEntryCheck
        TABLE(ScreenG2ItemActions, ScreenG2Logic, 0x22C060, 0x22C09C, 0x22C250, 0x22C2B8, 0x22C060),
        // kToGarage, kToScreenN, kToScreenD, kToScreenO, kToSubmenu
        TABLE(ScreenG2Handovers, ScreenG2Logic, 0x22C714, 0x22C78C, 0x22C804, 0x22C888, 0x22C91C),
        // kTitleStrip, kPictureFrame, kPictureName, kTaskStart x2, kItem4Options, kItem5Options,
        // kTaskStart, kPanelTitles, kPanelTexts, kPanelFeet
        TABLE(ScreenH1GroupTable, ScreenH1Logic, 0x22E2C8, 0x22E2F8, 0x22E318, 0x22E1D0, 0x22E1D0,
              0x22E32C, 0x22E3EC, 0x22E1D0, 0x22E43C, 0x22E468, 0x22E494),
        // kBuilderCaseEntries[0], kBuilderCaseEntries[1], kBuilderCaseEntries[2],
        // kBuilderCaseEntries[3], kBuilderCaseEntries[4], kBuilderCaseEntries[5],
        // kBuilderCaseEntries[6], kBuilderCaseEntries[7], kBuilderCaseEntries[8],
        // kBuilderCaseEntries[9], kBuilderCaseEntries[10], kBuilderCaseEntries[11],
        // kBuilderCaseEntries[12], kBuilderCaseEntries[13]
        TABLE(TextRecordsDCaseTable, BuildMenuTextRecordsD, 0x22F3FC, 0x22F51C, 0x22F644, 0x22F764,
              0x22F88C, 0x22F9B4, 0x22FAF8, 0x22FC20, 0x22FD48, 0x22FE8C, 0x22FFAC, 0x2300CC,
              0x2301EC, 0x230330),
        // kCaseEntries[0], kCaseEntries[1], kCaseEntries[2], kCaseEntries[3], kCaseEntries[4],
        // kCaseEntries[5], kCaseEntries[6], kCaseEntries[7], kCaseEntries[8], kCaseEntries[9],
        // kCaseEntries[10], kCaseEntries[11], kCaseEntries[12], kCaseEntries[13]
        TABLE(ScreenHCaseTable, LoadMenuScreenHTables, 0x2312B8, 0x2313DC, 0x23151C, 0x231640,
              0x231764, 0x231888, 0x2319AC, 0x231AD0, 0x231BF4, 0x231D34, 0x231E58, 0x231F7C,
              0x2320A0, 0x2321E0),
        TABLE(ScreenHConfirmTable, MenuScreenHTask, 0x2327F8, 0x232834, 0x2329E8, 0x232A50,
              0x232B04),
        TABLE(ScreenHHandOverTable, MenuScreenHTask, 0x232ED8, 0x232F28, 0x232F7C, 0x232FE0,
              0x233054),
        TABLE(CatalogueCaseTable, LoadCatalogueCategory, 0x236DE0, 0x236EF8, 0x237010, 0x237128,
              0x237240, 0x237358, 0x237470, 0x237588, 0x2376A0, 0x2377D4, 0x2378EC, 0x237A04,
              0x237B1C, 0x237C50),
        TABLE(AllCategoriesCaseTable, LoadCatalogueAllCategories, 0x23803C, 0x23815C, 0x238284,
              0x2383A4, 0x2384CC, 0x2385F4, 0x238738, 0x238860, 0x238988, 0x238ACC, 0x238BEC,
              0x238D0C, 0x238E2C, 0x238F70),
        TABLE(ScreenIItemTable, F_002396D0, 0x239C04, 0x239C40, 0x239DF0, 0x239E58, 0x239F0C),
        TABLE(ScreenIExitTable, F_002396D0, 0x23A2DC, 0x23A32C, 0x23A37C, 0x23A3DC, 0x23A44C),
        // kItemTitlePlate, kItemPicturePanel, kItemLabelOnly, kItemPictures, kItemIndexModeBoxes,
        // kItemChoiceBoxes, kItemLeftPanel, kItemTexts, kItemNumbers, kItemLabelOnly x2
        TABLE(ScreenKItemTable, MenuScreenKFrame, 0x23DEF8, 0x23DF28, 0x23E16C, 0x23DF44, 0x23DF58,
              0x23E018, 0x23E068, 0x23E094, 0x23E0C0, 0x23E16C, 0x23E16C),
        // kActionDialog3, kActionDialog5, kActionCloseLink, kActionDialog9, kActionDialog10
        TABLE(ScreenK2ActionTable, MenuScreenK2Frame, 0x23F434, 0x23F444, 0x23F454, 0x23F474,
              0x23F484),
        // dialogs 2 to 8 the seven notices of kPresetCases in their order, 9 to 12 the first four
        // again
        TABLE(ScreenKDialogTable, OpenScreenKDialog, 0x23F8D8, 0x23F9EC, 0x23FB00, 0x23FC00,
              0x23FD08, 0x23FE30, 0x23FF44, 0x23F8D8, 0x23F9EC, 0x23FB00, 0x23FC00),
        // kItemTitleStrip, kItemPanel, kItemLabelOnly x3, kItemPictures, kItemRow6Choices,
        // kItemRow7Choices, kItemRow8Choices, kItemLabelOnly, kItemRowTexts
        TABLE(ScreenLItemTable, MenuScreenLUpdate, 0x24213C, 0x242160, 0x2422E8, 0x2422E8, 0x2422E8,
              0x242180, 0x242194, 0x242254, 0x2422A4, 0x2422E8, 0x2422DC),
        // kConfirmAsk0, kConfirmAsk2, kConfirmAsk4, kConfirmAsk6, kConfirmSend10, kConfirmPicture,
        // kConfirmRow6, kConfirmRow7, kConfirmRow8
        TABLE(ScreenLRowTable, MenuScreenLUpdate, 0x242410, 0x242420, 0x24242C, 0x242438, 0x24247C,
              0x24248C, 0x2424A8, 0x2424C4, 0x2424E0),
        TABLE(ScreenLDialogTable, OpenScreenLMessageDialog, 0x242D98, 0x242EB0, 0x242FB0, 0x2430C4,
              0x2431C4, 0x2432D0, 0x2433D0, 0x2434E4, 0x2435E4, 0x2436DC, 0x2437E4, 0x2438EC,
              0x243A08, 0x243B1C, 0x243C30, 0x243D38, 0x243E40, 0x243F48, 0x244060, 0x243F48),
        // kBuildTitle, kBuildTextRow, kBuildFirstOption, kBuildSecondOption, kBuildThirdOption,
        // kBuildItemRow, kBuildSelector, kBuildHelp, kBuildNothing x2
        TABLE(ScreenMBuildCaseTable, ScreenMPage1, 0x2461E0, 0x246200, 0x246220, 0x246278, 0x2462BC,
              0x24630C, 0x24635C, 0x246388, 0x2463B0, 0x2463B0),
        // the stages kStageKeypad, kStageTextRow, kStageTextLabel, kStageOpenKeypad, kStageBar,
        // then kStageNothing twice
        TABLE(ScreenMPage3CaseTable, ScreenMPage3, 0x247B64, 0x247E8C, 0x247EB0, 0x247ED4, 0x247EF8,
              0x247F14, 0x247F14),
        // kKindRecordCopies[0], kKindRecordCopies[1], kKindRecordCopies[2], kKindRecordCopies[3],
        // kKindRecordCopies[4], kKindRecordCopies[5], kKindRecordCopies[6], kKindRecordCopies[7],
        // kKindRecordCopies[8], kKindRecordCopies[9], kKindRecordCopies[10], kKindRecordCopies[11],
        // kKindRecordCopies[12], kKindRecordCopies[13]
        TABLE(KindRecordCopies, CopyKindRecord, 0x248A1C, 0x248AD4, 0x248BA8, 0x248C60, 0x248D18,
              0x248DEC, 0x248EC0, 0x248F78, 0x249030, 0x2490E8, 0x2491A0, 0x249328, 0x2494A8,
              0x249560),
        // kLine114, kLine116, kLine138, kLine130, kLine172, kListEnd
        TABLE(StatLine26Bodies, FormatStatLine26, 0x24A77C, 0x24A788, 0x24A7A4, 0x24A7D4, 0x24A804,
              0x24A83C),
        // the rows in the order of the cases of kLine25
        TABLE(StatLine25Rows, FormatStatLine25, 0x24A884, 0x24A890, 0x24A8AC, 0x24A8E4, 0x24A914,
              0x24A968),
        // the rows in the order of the cases of kLine24
        TABLE(StatLine24Rows, FormatStatLine24, 0x24A9B8, 0x24A9C4, 0x24A9E0, 0x24AA20, 0x24AA60,
              0x24AAE8, 0x24AB34),
        // the rows in the order of the cases of kLine17
        TABLE(StatLine17Rows, FormatStatLine17, 0x24AB88, 0x24AB94, 0x24ABA0, 0x24AC0C, 0x24AC44),
        // the rows in the order of the cases of kLine16
        TABLE(StatLine16Rows, FormatStatLine16, 0x24AC9C, 0x24ACA8, 0x24ACC4, 0x24ACF8, 0x24AD2C,
              0x24AD9C, 0x24ADDC),
        // the rows in the order of the cases of kLine14
        TABLE(StatLine14Rows, FormatStatLine14, 0x24AF1C, 0x24AF28, 0x24AF44, 0x24AF74, 0x24AFA4),
        // the rows in the order of the cases of kLine13
        TABLE(StatLine13Rows, FormatStatLine13, 0x24AFF4, 0x24B000, 0x24B01C, 0x24B05C, 0x24B0E4,
              0x24B114, 0x24B144),
        // the rows in the order of the cases of kLine12
        TABLE(StatLine12Rows, FormatStatLine12, 0x24B198, 0x24B1A4, 0x24B1C0, 0x24B200, 0x24B240,
              0x24B2C8, 0x24B314),
        // the rows in the order of the cases of kLine11
        TABLE(StatLine11Rows, FormatStatLine11, 0x24B428, 0x24B434, 0x24B440, 0x24B4A4, 0x24B4E4,
              0x24B56C, 0x24B5B8),
        // the rows in the order of the cases of kLine10
        TABLE(StatLine10Rows, FormatStatLine10, 0x24B604, 0x24B610, 0x24B62C, 0x24B65C, 0x24B68C),
        // the rows in the order of the cases of kLine09
        TABLE(StatLine09Rows, FormatStatLine09, 0x24B6D4, 0x24B6F0, 0x24B720, 0x24B750, 0x24B780,
              0x24B7B0),
        // the rows in the order of the cases of kLine08
        TABLE(StatLine08Rows, FormatStatLine08, 0x24B804, 0x24B810, 0x24B82C, 0x24B85C, 0x24B8B8,
              0x24B900, 0x24B998),
        // the rows in the order of the cases of kLine07
        TABLE(StatLine07Rows, FormatStatLine07, 0x24B9E4, 0x24B9F0, 0x24BA0C, 0x24BA3C, 0x24BA6C),
        // the rows in the order of the cases of kLine06
        TABLE(StatLine06Rows, FormatStatLine06, 0x24BAB8, 0x24BAC4, 0x24BAD0, 0x24BAEC, 0x24BB10,
              0x24BB40, 0x24BB78),
        // kRow114, kRow116, kRow128, kRow130And132, kRowScaled, kRowFlags, kRowEnd
        TABLE(StatLine01Rows, FormatStatLine01, 0x24BBC4, 0x24BBD0, 0x24BBDC, 0x24BBF8, 0x24BC1C,
              0x24BC74, 0x24BD3C),
        // the rows in the order of the cases of kLine02
        TABLE(StatLine02Rows, FormatStatLine02, 0x24BD88, 0x24BD94, 0x24BDA0, 0x24BDBC, 0x24BDE0,
              0x24BE10, 0x24BE60),
        // the rows in the order of the cases of kLine03
        TABLE(StatLine03Rows, FormatStatLine03, 0x24BEA8, 0x24BEB4, 0x24BEC0, 0x24BEDC, 0x24BF00,
              0x24BF30, 0x24BF6C),
        // the rows in the order of the cases of kLine04
        TABLE(StatLine04Rows, FormatStatLine04, 0x24BFC0, 0x24BFCC, 0x24BFD8, 0x24BFF4, 0x24C034,
              0x24C074, 0x24C0FC),
        // the rows in the order of the cases of kLine05
        TABLE(StatLine05Rows, FormatStatLine05, 0x24C14C, 0x24C158, 0x24C164, 0x24C180, 0x24C1B0,
              0x24C1E8, 0x24C230),
        // the rows in the order of the cases of kLineB26
        TABLE(StatLineB26Rows, FormatStatLineB26, 0x24C2E4, 0x24C30C, 0x24C338, 0x24C344, 0x24C360,
              0x24C390, 0x24C3C0, 0x24C3F0, 0x24C420, 0x24C458, 0x24C4A0),
        // the rows in the order of the cases of kLineB25
        TABLE(StatLineB25Rows, FormatStatLineB25, 0x24C4FC, 0x24C524, 0x24C550, 0x24C55C, 0x24C578,
              0x24C5A8, 0x24C5D8, 0x24C608, 0x24C638, 0x24C68C, 0x24C6D4),
        // the rows in the order of the cases of kLineB24
        TABLE(StatLineB24Rows, FormatStatLineB24, 0x24C73C, 0x24C764, 0x24C7A0, 0x24C7AC, 0x24C7B8,
              0x24C800, 0x24C840, 0x24C880, 0x24C908, 0x24C95C, 0x24C99C, 0x24C9E8, 0x24CA28,
              0x24CAA4, 0x24CAE4, 0x24CB4C),
        // the rows in the order of the cases of kLineB17
        TABLE(StatLineB17Rows, FormatStatLineB17, 0x24CBBC, 0x24CBE4, 0x24CC18, 0x24CC24, 0x24CC40,
              0x24CC5C, 0x24CC78, 0x24CCA8, 0x24CCDC, 0x24CD24),
        // the rows in the order of the cases of kLineB16
        TABLE(StatLineB16Rows, FormatStatLineB16, 0x24CD9C, 0x24CDC4, 0x24CDF8, 0x24CE04, 0x24CE10,
              0x24CE50, 0x24CE88, 0x24CEC0, 0x24CF40, 0x24CF8C, 0x24CFC4, 0x24D008, 0x24D040,
              0x24D0AC, 0x24D0E4, 0x24D144),
        // kB18Name, kB18Item, kB18Stat114, kB18Stat116, kB18Stat134, kB18End
        TABLE(StatLineB18Rows, FormatStatLineB18, 0x24D1BC, 0x24D1E4, 0x24D224, 0x24D230, 0x24D24C,
              0x24D274),
        // kB19Name, kB19Item, kB19Stat114, kB19Stat116, kB19Fixed, kB19Spec, kB19End
        TABLE(StatLineB19Rows, FormatStatLineB19, 0x24D2EC, 0x24D314, 0x24D354, 0x24D360, 0x24D37C,
              0x24D398, 0x24D3D0),
        // the rows in the order of the cases of kLineB15
        TABLE(StatLineB15Rows, FormatStatLineB15, 0x24D43C, 0x24D464, 0x24D4AC, 0x24D4B8, 0x24D4D4,
              0x24D504, 0x24D534),
        // the rows in the order of the cases of kLineB14
        TABLE(StatLineB14Rows, FormatStatLineB14, 0x24D59C, 0x24D5C4, 0x24D60C, 0x24D618, 0x24D634,
              0x24D664, 0x24D694, 0x24D6C4),
        // the rows in the order of the cases of kLineB13
        TABLE(StatLineB13Rows, FormatStatLineB13, 0x24D72C, 0x24D754, 0x24D790, 0x24D79C, 0x24D7A8,
              0x24D7E8, 0x24D870, 0x24D8B4, 0x24D8F4, 0x24D924, 0x24D954, 0x24D9D0, 0x24DA10,
              0x24DA74),
        // the rows in the order of the cases of kLineB12
        TABLE(StatLineB12Rows, FormatStatLineB12, 0x24DADC, 0x24DB04, 0x24DB40, 0x24DB4C, 0x24DB58,
              0x24DB98, 0x24DBD8, 0x24DC60, 0x24DCA4, 0x24DCE4, 0x24DD30, 0x24DDAC, 0x24DDEC,
              0x24DE2C, 0x24DE90),
        // the rows in the order of the cases of kLineB11
        TABLE(StatLineB11Rows, FormatStatLineB11, 0x24DEFC, 0x24DF24, 0x24DF60, 0x24DF6C, 0x24DF78,
              0x24DFC0, 0x24DFF8, 0x24E038, 0x24E0C0, 0x24E114, 0x24E154, 0x24E1A0, 0x24E1E0,
              0x24E25C, 0x24E29C, 0x24E304),
        // the rows in the order of the cases of kLineB10
        TABLE(StatLineB10Rows, FormatStatLineB10, 0x24E364, 0x24E398, 0x24E3A4, 0x24E3C0, 0x24E3F0,
              0x24E420),
        // the rows in the order of the cases of kLineB09
        TABLE(StatLineB09Rows, FormatStatLineB09, 0x24E47C, 0x24E4B0, 0x24E4CC, 0x24E4FC, 0x24E52C,
              0x24E55C, 0x24E58C),
        // the rows in the order of the cases of kLineB08
        TABLE(StatLineB08Rows, FormatStatLineB08, 0x24E5F4, 0x24E61C, 0x24E628, 0x24E644, 0x24E674,
              0x24E6D0, 0x24E72C, 0x24E774, 0x24E7DC, 0x24E874, 0x24E8A4, 0x24E8D4),
        // the rows in the order of the cases of kLineB07
        TABLE(StatLineB07Rows, FormatStatLineB07, 0x24E934, 0x24E968, 0x24E974, 0x24E990, 0x24E9C0,
              0x24E9F0, 0x24EA38),
        // the rows in the order of the cases of kLineB06
        TABLE(StatLineB06Rows, FormatStatLineB06, 0x24EAA0, 0x24EAC8, 0x24EAD4, 0x24EAE0, 0x24EAEC,
              0x24EAF8, 0x24EB04, 0x24EB34, 0x24EB64, 0x24EB94, 0x24EBC4, 0x24EBF8, 0x24EC28,
              0x24EC7C, 0x24ECAC, 0x24ECC8),
        // rows 0 to 19 kB01Name to kB01Placeholder in their order, row 20 kB01End
        TABLE(StatLineB01Rows, FormatStatLineB01, 0x24ED38, 0x24ED48, 0x24ED54, 0x24ED60, 0x24ED6C,
              0x24ED78, 0x24ED84, 0x24EDC4, 0x24EE08, 0x24EE38, 0x24EE68, 0x24EE98, 0x24EEF8,
              0x24EF3C, 0x24EF80, 0x24EFB0, 0x24EFF0, 0x24F038, 0x24F090, 0x24F0BC, 0x24F0F8),
        // the rows in the order of the cases of kLineB02
        TABLE(StatLineB02Rows, FormatStatLineB02, 0x24F160, 0x24F194, 0x24F1A0, 0x24F1AC, 0x24F1B8,
              0x24F1C4, 0x24F1D0, 0x24F200, 0x24F230, 0x24F260, 0x24F290, 0x24F2C0, 0x24F2F0,
              0x24F320, 0x24F350, 0x24F36C),
        // the rows in the order of the cases of kLineB03
        TABLE(StatLineB03Rows, FormatStatLineB03, 0x24F3D0, 0x24F3F8, 0x24F404, 0x24F410, 0x24F41C,
              0x24F428, 0x24F434, 0x24F480, 0x24F4B0, 0x24F4E0, 0x24F510, 0x24F52C),
        // the rows in the order of the cases of kLineB04
        TABLE(StatLineB04Rows, FormatStatLineB04, 0x24F594, 0x24F5BC, 0x24F5C8, 0x24F5D4, 0x24F5E0,
              0x24F610, 0x24F650, 0x24F690, 0x24F704, 0x24F748, 0x24F788, 0x24F7D4, 0x24F814,
              0x24F854, 0x24F8EC, 0x24F93C, 0x24F958),
        // the rows in the order of the cases of kLineB05 and the rows past them its end
        TABLE(StatLineB05Rows, FormatStatLineB05, 0x24F9B8, 0x24F9E0, 0x24F9EC, 0x24F9F8, 0x24FA04,
              0x24FA34, 0x24FA6C, 0x24FA9C, 0x24FACC, 0x24FB18, 0x24FB48, 0x24FB78, 0x24FB94,
              0x24FB94),
        // kinds 0 to 13 kGroup1 to kGroup14, kind 14 kGroup14 again
        TABLE(StatListJumpTable, DrawStatList, 0x255734, 0x255774, 0x2557B4, 0x2558A4, 0x255914,
              0x255954, 0x255994, 0x2559D4, 0x255A14, 0x255A54, 0x255BAC, 0x255D00, 0x255D3C,
              0x255DD4, 0x255DD4),
        // kTitleGroup, kHeaderGroup, kFirstRowsGroup, kRowsGroup, kLastWindowGroup
        TABLE(StatSheetBuildTable, StatSheetTask, 0x25703C, 0x257070, 0x2570BC, 0x257128, 0x257208),
        // kBuildBlocks[0], kBuildBlocks[1], kBuildBlocks[2], kBuildBlocks[3], kBuildBlocks[4],
        // kBuildBlocks[5], kBuildBlocks[6], kBuildBlocks[7], kBuildBlocks[8], kBuildBlocks[9],
        // kBuildBlocks[10], kBuildBlocks[11], kBuildBlocks[12], kBuildBlocks[13]
        TABLE(MenuScreenOBuildTable, MenuScreenOTask, 0x257CB8, 0x257CC8, 0x257D74, 0x257E24,
              0x257ED4, 0x257F84, 0x258034, 0x2580E4, 0x258194, 0x258244, 0x2582F4, 0x2583E0,
              0x258490, 0x25854C),
        // kBackToScreenD, kBackToScreenG, kBackToScreenH, kBackToScreenI, kBackToScreenGSecond
        TABLE(ScreenOExitTable, MenuScreenOTask, 0x258F34, 0x258F5C, 0x258FA8, 0x258FD0, 0x258FF8),
        // kRowCases[0], kRowCases[1], kRowCases[2], kRowCases[3], kRowCases[4], kRowCases[5],
        // kRowCases[6], kRowCases[7], kRowCases[8], kRowCases[9], kRowCases[10], kRowCases[11],
        // kRowCases[12], kRowCases[0]
        TABLE(ScreenPRowTable, ScreenPFrame, 0x25A948, 0x25A964, 0x25AAF8, 0x25AB50, 0x25ABA8,
              0x25AC00, 0x25AC58, 0x25ACB0, 0x25AD08, 0x25AD60, 0x25ADB8, 0x25AE10, 0x25AE74,
              0x25A948),
        // kHeaderStep, kRowSteps[0], kRowSteps[1], kRowSteps[2], kRowSteps[3], kRowSteps[4],
        // kRowSteps[5], kRowSteps[6], kRowSteps[7], kRowSteps[8], kRowSteps[9], kRowSteps[10],
        // kRowSteps[11], kLastStep
        TABLE(ScreenQOpenStepTable, MenuScreenQListLogic, 0x25ECB0, 0x25ECC0, 0x25ED6C, 0x25EE1C,
              0x25EECC, 0x25EF7C, 0x25F02C, 0x25F0DC, 0x25F18C, 0x25F23C, 0x25F2EC, 0x25F3D8,
              0x25F488, 0x25F544),
        // the categories' sites in their order, kCompareA to kCompareJ, kCompareM, kCompareK,
        // kCompareL, then kExitReturn, as its twin's table
        TABLE(CompareJumpTable, CompareCategoryStats, 0x267124, 0x267140, 0x26715C, 0x267178,
              0x267194, 0x2671B0, 0x2671CC, 0x2671E8, 0x267204, 0x267220, 0x26723C, 0x2672A0,
              0x2672BC, 0x2672D4),
        // kTopLeftPiece, kTopRightPiece, kBottomLeftPiece, kBottomRightPiece, kTopPiece,
        // kBottomPiece, kLeftPiece, kRightPiece
        TABLE(PlacementTable, PlaceFramePieces, 0x26D3C0, 0x26D3CC, 0x26D3F0, 0x26D414, 0x26D450,
              0x26D478, 0x26D4AC, 0x26D4D4),
        // kTopLeftBracket, kTopRightBracket, kBottomLeftBracket, kBottomRightBracket, kTopBar,
        // kBottomBar, kLeftBar, kRightBar
        TABLE(EdgeLayoutTable, BuildScrollEdgeSprites, 0x26DF9C, 0x26E0FC, 0x26E26C, 0x26E3E4,
              0x26E558, 0x26E644, 0x26E730, 0x26E814),
        // each corner's five pieces of kEdgePieces in their order; the three words after each,
        // which no piece number reaches, its last piece again
        TABLE(EdgePieceTables, BuildScrollEdgeSprites, 0x26DFBC, 0x26DFFC, 0x26E03C, 0x26E07C,
              0x26E0BC, 0x26E0BC, 0x26E0BC, 0x26E0BC, 0x26E11C, 0x26E16C, 0x26E1AC, 0x26E1EC,
              0x26E22C, 0x26E22C, 0x26E22C, 0x26E22C, 0x26E28C, 0x26E2E4, 0x26E324, 0x26E364,
              0x26E3A4, 0x26E3A4, 0x26E3A4, 0x26E3A4, 0x26E404, 0x26E458, 0x26E498, 0x26E4D8,
              0x26E518, 0x26E518, 0x26E518, 0x26E518),
        TABLE(ScrollStepTable, StepImageEditorPanelOpen, 0x26EB08, 0x26EB14, 0x26EB20, 0x26EB2C,
              0x26EB38, 0x26EB44, 0x26EB50, 0x26EB58),
        // results 0 to 9: kResumeZoom, kResumeTool, kResumeResult, kResumeArgument, kResumeChoice,
        // twice over
        TABLE(Menu2DEditorResultTable, UpdateMenu2DEditor, 0x26FD44, 0x26FD5C, 0x26FD68, 0x26FD84,
              0x26FD98, 0x26FD44, 0x26FD5C, 0x26FD68, 0x26FD84, 0x26FD98),
        // kLargeListCase, kMiddleListCase, kSmallListCase, kMiddleListCase, kSmallListCase,
        // kMiddleListCase
        TABLE(Menu2DListJumpTable, AllocMenu2DElement, 0x270D80, 0x270DBC, 0x270D88, 0x270DBC,
              0x270D88, 0x270DBC),
        // kSpriteCase, kHeaderTextCase, kHeaderNumberCase, kBoxCase, kRectCase, kBorderCase,
        // kGridCase, kOutlineCase, kMaskCase
        TABLE(Menu2DKindTable, DrawMenu2DElements, 0x27239C, 0x2723DC, 0x272414, 0x272424, 0x2723AC,
              0x272474, 0x272484, 0x272494, 0x2724A4),
        // by character from 'I': 'I' kNarrowest, 'J' kNarrow, the others kFullWidth
        TABLE(Menu2DNarrowGlyphTable, DrawMenu2DText, 0x274A20, 0x274A44, 0x274A60, 0x274A60,
              0x274A60, 0x274A60, 0x274A60, 0x274A60, 0x274A60, 0x274A60, 0x274A60, 0x274A60,
              0x274A60, 0x274A60, 0x274A60, 0x274A60, 0x274A60, 0x274A60, 0x274A60, 0x274A60,
              0x274A60, 0x274A60, 0x274A60, 0x274A60, 0x274A60, 0x274A60, 0x274A60, 0x274A60,
              0x274A60, 0x274A60, 0x274A60, 0x274A60, 0x274A60, 0x274A60, 0x274A60, 0x274A60,
              0x274A60, 0x274A60, 0x274A60, 0x274A60, 0x274A60, 0x274A60, 0x274A60, 0x274A60),
        // kTopLeftCorner, kTopRightCorner, kBottomLeftCorner, kBottomRightCorner, kTopEdge,
        // kBottomEdge, kLeftEdge, kRightEdge
        TABLE(Menu2DBorderRuleTable, DrawMenu2DBorder, 0x274F90, 0x274FB0, 0x274FC4, 0x274FD8,
              0x275004, 0x275034, 0x275078, 0x2750A8),
        // the commands' cases in their order, kPaletteCase to kGalleryCase
        TABLE(Menu2DCommandTable, RunMenu2DCommand, 0x276238, 0x27628C, 0x2762B0, 0x2762D4,
              0x2762F8, 0x276340, 0x276388, 0x2763CC, 0x27641C, 0x27646C, 0x2764B0, 0x2764F0,
              0x276534, 0x276574, 0x2765B0, 0x2765D4),
        // kinds 9 to 13: kMarkerCase, kTiltCaseA, kTiltCaseB, kMarkedPartCase, kFixedMarkerCase
        TABLE(MachinePartCaseTable, MachinePartMatrix, 0x283ECC, 0x284054, 0x284678, 0x284C98,
              0x284DBC),
        // kinds 9 to 13: the node cases of kNodeCases in their order
        TABLE(PartNodeCaseTable, SetUpPartSlot, 0x285718, 0x285738, 0x28575C, 0x285780, 0x2857A4),
        // kGroupRecordsEntry for every kind
        TABLE(PartKindCaseTable, SetUpPartSlot, 0x2858EC, 0x2858EC, 0x2858EC, 0x2858EC, 0x2858EC,
              0x2858EC, 0x2858EC, 0x2858EC, 0x2858EC, 0x2858EC, 0x2858EC, 0x2858EC, 0x2858EC,
              0x2858EC, 0x2858EC),
        // kStepFirstLayer, kFadeToSecondLayer, kZoomSecondLayer, kFadeToThirdLayer,
        // kFadeToFourthLayer, kJoin x3
        TABLE(ItemIntroCases, ItemScreenUpdate, 0x287F60, 0x287F98, 0x2880D0, 0x2881D4, 0x288314,
              0x288450, 0x288450, 0x288450),
        // kNoShift x44
        TABLE(SubmenuGlyphShiftCases, SubmenuDrawText, 0x289DCC, 0x289DCC, 0x289DCC, 0x289DCC,
              0x289DCC, 0x289DCC, 0x289DCC, 0x289DCC, 0x289DCC, 0x289DCC, 0x289DCC, 0x289DCC,
              0x289DCC, 0x289DCC, 0x289DCC, 0x289DCC, 0x289DCC, 0x289DCC, 0x289DCC, 0x289DCC,
              0x289DCC, 0x289DCC, 0x289DCC, 0x289DCC, 0x289DCC, 0x289DCC, 0x289DCC, 0x289DCC,
              0x289DCC, 0x289DCC, 0x289DCC, 0x289DCC, 0x289DCC, 0x289DCC, 0x289DCC, 0x289DCC,
              0x289DCC, 0x289DCC, 0x289DCC, 0x289DCC, 0x289DCC, 0x289DCC, 0x289DCC, 0x289DCC),
        // kAdvance12 x44
        TABLE(SubmenuGlyphAdvanceCases, SubmenuDrawText, 0x289FF0, 0x289FF0, 0x289FF0, 0x289FF0,
              0x289FF0, 0x289FF0, 0x289FF0, 0x289FF0, 0x289FF0, 0x289FF0, 0x289FF0, 0x289FF0,
              0x289FF0, 0x289FF0, 0x289FF0, 0x289FF0, 0x289FF0, 0x289FF0, 0x289FF0, 0x289FF0,
              0x289FF0, 0x289FF0, 0x289FF0, 0x289FF0, 0x289FF0, 0x289FF0, 0x289FF0, 0x289FF0,
              0x289FF0, 0x289FF0, 0x289FF0, 0x289FF0, 0x289FF0, 0x289FF0, 0x289FF0, 0x289FF0,
              0x289FF0, 0x289FF0, 0x289FF0, 0x289FF0, 0x289FF0, 0x289FF0, 0x289FF0, 0x289FF0),
        // kWideCase x44
        TABLE(SubmenuWidthCaseTable, SubmenuMeasureText, 0x28A1D8, 0x28A1D8, 0x28A1D8, 0x28A1D8,
              0x28A1D8, 0x28A1D8, 0x28A1D8, 0x28A1D8, 0x28A1D8, 0x28A1D8, 0x28A1D8, 0x28A1D8,
              0x28A1D8, 0x28A1D8, 0x28A1D8, 0x28A1D8, 0x28A1D8, 0x28A1D8, 0x28A1D8, 0x28A1D8,
              0x28A1D8, 0x28A1D8, 0x28A1D8, 0x28A1D8, 0x28A1D8, 0x28A1D8, 0x28A1D8, 0x28A1D8,
              0x28A1D8, 0x28A1D8, 0x28A1D8, 0x28A1D8, 0x28A1D8, 0x28A1D8, 0x28A1D8, 0x28A1D8,
              0x28A1D8, 0x28A1D8, 0x28A1D8, 0x28A1D8, 0x28A1D8, 0x28A1D8, 0x28A1D8, 0x28A1D8),
        // kTealOnBlue, kOrange, kTealOnDeepBlue, kNavy, kTealOnBlue x2
        TABLE(ListWindowColourCases, SubmenuInitListWindow, 0x28FCA4, 0x28FCC4, 0x28FD00, 0x28FD20,
              0x28FCA4, 0x28FCA4),
        // kSilentOpening, kSoundedOpening, kSilentOpening x4
        TABLE(ListWindowSoundCases, SubmenuInitListWindow, 0x28FD7C, 0x28FD84, 0x28FD7C, 0x28FD7C,
              0x28FD7C, 0x28FD7C),
        // kOneLineBelowTitle, kCentred x3, kOneLineBelowTitle x2
        TABLE(ListWindowPlacementCases, SubmenuDrawListWindow, 0x290CF8, 0x290D40, 0x290D40,
              0x290D40, 0x290CF8, 0x290CF8),
        // by character from 'I': 'I' kSubstitutedAdvance6, 'i' kSubstitutedAdvance10, the others
        // kAdvance12
        TABLE(SubstitutedAdvanceTable, SubmenuDrawMessageText, 0x2947CC, 0x2949F4, 0x2949F4,
              0x2949F4, 0x2949F4, 0x2949F4, 0x2949F4, 0x2949F4, 0x2949F4, 0x2949F4, 0x2949F4,
              0x2949F4, 0x2949F4, 0x2949F4, 0x2949F4, 0x2949F4, 0x2949F4, 0x2949F4, 0x2949F4,
              0x2949F4, 0x2949F4, 0x2949F4, 0x2949F4, 0x2949F4, 0x2949F4, 0x2949F4, 0x2949F4,
              0x2949F4, 0x2949F4, 0x2949F4, 0x2949F4, 0x2949F4, 0x2947DC, 0x2949F4, 0x2949F4,
              0x2949F4, 0x2949F4, 0x2949F4, 0x2949F4, 0x2949F4, 0x2949F4, 0x2949F4, 0x2949F4,
              0x2949F4),
        // by character from 'I': 'I' kPageAdvance6, 'i' kPageAdvance10, the others kAdvance12
        TABLE(PageAdvanceTable, SubmenuDrawMessageText, 0x2949D4, 0x2949F4, 0x2949F4, 0x2949F4,
              0x2949F4, 0x2949F4, 0x2949F4, 0x2949F4, 0x2949F4, 0x2949F4, 0x2949F4, 0x2949F4,
              0x2949F4, 0x2949F4, 0x2949F4, 0x2949F4, 0x2949F4, 0x2949F4, 0x2949F4, 0x2949F4,
              0x2949F4, 0x2949F4, 0x2949F4, 0x2949F4, 0x2949F4, 0x2949F4, 0x2949F4, 0x2949F4,
              0x2949F4, 0x2949F4, 0x2949F4, 0x2949F4, 0x2949E4, 0x2949F4, 0x2949F4, 0x2949F4,
              0x2949F4, 0x2949F4, 0x2949F4, 0x2949F4, 0x2949F4, 0x2949F4, 0x2949F4, 0x2949F4),
        // kToCardPage x4, kToPageFive, kToClose
        TABLE(MainMenuCommandTable, MainMenuPageLogic, 0x295C6C, 0x295C6C, 0x295C6C, 0x295C6C,
              0x295C7C, 0x295EA4),
        // kOpenMessage20, kOpenMessage26 x3, kResultShown, kOpenMessage19
        TABLE(CardCheckResultTable, CardPortPageLogic, 0x296758, 0x296760, 0x296760, 0x296760,
              0x296780, 0x296770),
        // kCloseAfterQuestion x2, kStepMessageAgain x20
        TABLE(CardQuestionTable, CardListPageLogic, 0x297590, 0x297590, 0x2975D4, 0x2975D4,
              0x2975D4, 0x2975D4, 0x2975D4, 0x2975D4, 0x2975D4, 0x2975D4, 0x2975D4, 0x2975D4,
              0x2975D4, 0x2975D4, 0x2975D4, 0x2975D4, 0x2975D4, 0x2975D4, 0x2975D4, 0x2975D4,
              0x2975D4, 0x2975D4),
        // kStartExit x2, kHideAndGoOn x20
        TABLE(CardScreenActionTable, CardScreenLogic, 0x298410, 0x298410, 0x2984B8, 0x2984B8,
              0x2984B8, 0x2984B8, 0x2984B8, 0x2984B8, 0x2984B8, 0x2984B8, 0x2984B8, 0x2984B8,
              0x2984B8, 0x2984B8, 0x2984B8, 0x2984B8, 0x2984B8, 0x2984B8, 0x2984B8, 0x2984B8,
              0x2984B8, 0x2984B8),
        // kFirstSlider, kSecondSlider, kFirstToggle, kSecondToggle, kThirdToggle, kFourthToggle,
        // kNoControl
        TABLE(OptionControlTable, OptionsScreenSetUp, 0x298B3C, 0x298B60, 0x298BCC, 0x298C60,
              0x298CE0, 0x298D60, 0x298DD8),
        // kStepEffectsSlider, kStepMusicSlider, kStepToggle1, kStepToggle2, kStepToggle3,
        // kStepNothing, kStepToggle4
        TABLE(OptionsClosingCases, OptionsScreenUpdate, 0x298FFC, 0x299014, 0x29902C, 0x299058,
              0x299088, 0x2990E0, 0x2990B8),
        // kActEffectsLevel, kActMusicLevel, kActToggle x3, kActLeave, kActToggle
        TABLE(OptionsActionCases, OptionsScreenUpdate, 0x2992E0, 0x299364, 0x2993FC, 0x2993FC,
              0x2993FC, 0x2994B0, 0x2993FC),
        // kShowEffectsSlider, kShowMusicSlider, kShowToggle1, kShowToggle2, kShowToggle3,
        // kShowNothing, kShowToggle4
        TABLE(OptionsControlCases, OptionsScreenUpdate, 0x2995D0, 0x2995E8, 0x29960C, 0x299690,
              0x299718, 0x299820, 0x2997A0),
        // kCloseEffectsSlider, kCloseMusicSlider, kCloseToggle1, kCloseToggle2, kCloseToggle3,
        // kCloseNothing, kCloseToggle4
        TABLE(OptionsCloseStartCases, OptionsScreenUpdate, 0x29995C, 0x299970, 0x29998C, 0x2999C8,
              0x299A00, 0x299A60, 0x299A30),
        TABLE(OptionsDrawCases, OptionsScreenDraw, 0x299C44, 0x299C5C, 0x299C70, 0x299D10, 0x299DB0,
              0x299EE8, 0x299E50),
        // kCornersEffectsSlider, kCornersMusicSlider, kCornerToggles[0], kCornerToggles[1],
        // kCornerToggles[2], kCornersNothing, kCornerToggles[3]
        TABLE(OptionsCornerCases, OptionsScreenDrawCorners, 0x29A074, 0x29A08C, 0x29A0A4, 0x29A0D0,
              0x29A100, 0x29A158, 0x29A130),
        TABLE(MemoryCardDialogPresets, MemoryCardListItem, 0x29D6D4, 0x29D6EC, 0x29D6D4, 0x29D6D4,
              0x29D71C, 0x29D71C, 0x29D71C, 0x29D71C, 0x29D72C, 0x29D72C, 0x29D72C, 0x29D71C,
              0x29D71C, 0x29D72C, 0x29D6D4, 0x29D6EC, 0x29D71C, 0x29D6EC, 0x29D71C, 0x29D7A0,
              0x29D7A0, 0x29D7A0, 0x29D71C, 0x29D6EC, 0x29D71C, 0x29D71C, 0x29D7A0, 0x29D7A0,
              0x29D6EC, 0x29D6EC, 0x29D6EC, 0x29D6EC),
        // kWhileNoCard, kAnswerNothing x2, kCloseWhenShown x3, kAnswerNothing, kAnswerSave,
        // kAnswerLoad, kAnswerSave, kCloseWhenShown x2, kAnswerOperation2, kAnswerNothing,
        // kCloseWhenShown x2, kAnswerNothing, kCloseWhenShown, kAnswerNothing x2, kAnswerRequest,
        // kCloseWhenShown, kAnswerNothing, kCloseWhenShown x2, kAnswerNothing x2
        TABLE(MemoryCardDialogHandlers, MemoryCardDialogStep, 0x29E3B0, 0x29E4A0, 0x29E4A0,
              0x29E46C, 0x29E46C, 0x29E46C, 0x29E4A0, 0x29E220, 0x29E2D4, 0x29E220, 0x29E46C,
              0x29E46C, 0x29E36C, 0x29E4A0, 0x29E46C, 0x29E46C, 0x29E4A0, 0x29E46C, 0x29E4A0,
              0x29E4A0, 0x29E488, 0x29E46C, 0x29E4A0, 0x29E46C, 0x29E46C, 0x29E4A0, 0x29E4A0),
        TABLE(PartIndexCases, ConvertMachinePartIndices, 0x29EAD0, 0x29EADC, 0x29EAE8, 0x29EB24,
              0x29EAF4, 0x29EB00, 0x29EB0C, 0x29EB18, 0x29EB68, 0x29EB84, 0x29EBA0, 0x29EC34,
              0x29ECC8, 0x29ED0C, 0x29ED28),
        TABLE(PartStockCases, ConvertPartStockTables, 0x29EF9C, 0x29EF9C, 0x29EF9C, 0x29EDC0,
              0x29EF9C, 0x29EF9C, 0x29EF9C, 0x29EF9C, 0x29EE14, 0x29EE2C, 0x29EE44, 0x29EE44,
              0x29EF10, 0x29EF4C, 0x29EF9C),
        TABLE(PartGrantCases, GrantMissingParts, 0x29F1B4, 0x29F1B4, 0x29F1B4, 0x29F058, 0x29F1B4,
              0x29F1B4, 0x29F1B4, 0x29F1B4, 0x29F07C, 0x29F098, 0x29F0AC, 0x29F0AC, 0x29F184,
              0x29F1A8, 0x29F1B4),
        // kParamGroupsPage, kFloatRowsPage, kSpecificationPage, kMachineBuildPage,
        // kHalfwordBlockPage, kIntegerWordsPage, kLightingPage
        TABLE(DebugEditPageTable, DebugEditPage, 0x2A8138, 0x2A8148, 0x2A8164, 0x2A82E0, 0x2A82F0,
              0x2A8430, 0x2A84B8),
        // kCounterPage, kEntityPage, kCameraPage, kTuningPage, kNamePage, kEmptyPage x2
        TABLE(DebugPageTable, RunDebugPage, 0x2AA618, 0x2AA64C, 0x2AA798, 0x2AAB30, 0x2AAC44,
              0x2AAC7C, 0x2AAC7C),
        // kQueryBodyAfterNop, kWaitBody, kQueryBody, kWaitBody, kQueryBody, kRecordBody
        TABLE(CardQuerySteps, StepCardInfoQuery, 0x2B02A0, 0x2B02C8, 0x2B02A4, 0x2B02C8, 0x2B02A4,
              0x2B02F0),
        // by character: 0 kNoNumber, the tab to the carriage return and the space kSkip, '+' kPlus,
        // '-' kMinus, the others kNumberStart
        TABLE(numbers::LeadingCharacterTable, TextToDouble, numbers::kNoNumber,
              numbers::kNumberStart, numbers::kNumberStart, numbers::kNumberStart,
              numbers::kNumberStart, numbers::kNumberStart, numbers::kNumberStart,
              numbers::kNumberStart, numbers::kNumberStart, numbers::kSkip, numbers::kSkip,
              numbers::kSkip, numbers::kSkip, numbers::kSkip, numbers::kNumberStart,
              numbers::kNumberStart, numbers::kNumberStart, numbers::kNumberStart,
              numbers::kNumberStart, numbers::kNumberStart, numbers::kNumberStart,
              numbers::kNumberStart, numbers::kNumberStart, numbers::kNumberStart,
              numbers::kNumberStart, numbers::kNumberStart, numbers::kNumberStart,
              numbers::kNumberStart, numbers::kNumberStart, numbers::kNumberStart,
              numbers::kNumberStart, numbers::kNumberStart, numbers::kSkip, numbers::kNumberStart,
              numbers::kNumberStart, numbers::kNumberStart, numbers::kNumberStart,
              numbers::kNumberStart, numbers::kNumberStart, numbers::kNumberStart,
              numbers::kNumberStart, numbers::kNumberStart, numbers::kNumberStart, numbers::kPlus,
              numbers::kNumberStart, numbers::kMinus),
    };
    std::ranges::sort(all, {}, &JumpTable::address);
    return all;
  }();
  return tables;
}

void AddJumpTables(Contents& disc) {
  for (const JumpTable& table : GameJumpTables()) disc.data.PutWords(table.address, table.words);
}

}  // namespace test::boot_disc
