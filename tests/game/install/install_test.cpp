#include "game/install/install.h"

#include <gmock/gmock.h>

#include <cstdlib>

#include "base/files.h"
#include "base/game_identity.h"
#include "base/settings.h"
#include "game/save_import/overlay.h"
#include "gpu/texture_switches.h"
#include "launcher/launcher.h"
#include "lifted/system/saves/routines.h"
#include "runtime/core/bus.h"
#include "runtime/core/function_table.h"
#include "runtime/gpu_frontend/texture_pack/pack.h"
#include "runtime/iop/modules/loader.h"
#include "runtime/services/card/card_server.h"
#include "runtime/services/card/save_journal.h"
#include "support/files/scratch.h"
#include "support/rpc/card_client.h"
#include "ui/prompts/game_prompts.h"
#include "ui/settings/hooks.h"
#include "ui/settings/pc_menu/registry.h"
#include "ui/settings/values.h"

namespace gv2 {
namespace {

using ps2host::Settings;

constexpr u32 kPacketPc = 0x002A5868;
constexpr u32 kSaveToCardPc = 0x001C2E48;
constexpr u32 kHandleSaveFailurePc = 0x001C4638;
constexpr u32 kRecord = 0x00100000;
int g_packets_sent = 0;
u32 g_save_result = 0;
int g_failures_handled = 0;

// Where it gives 1, its last step has ended well for a new save: the icon header's mark cleared,
// one more save on the card, the next free number found, and the current entry moved past the
// entries scanned.
void SaveToCard(lifted::Context& ctx) {
  if (g_save_result == 1) {
    const lifted::Ptr<lifted::CardSlotRecord> record = lifted::CardSlotRecords[0];
    lifted::CurrentSlotEntry->flags &= ~lifted::SlotEntry::kIconHeaderFailed;
    ++record->save_count;
    record->lowest_free_save = 2;
    lifted::CurrentSlotEntry = lifted::CurrentSlotEntry.Load() + 2;
  }
  ctx.SetWord(lifted::reg::v0, g_save_result);
}

const ps2host::FunctionEntry kTable[] = {
    {kSaveToCardPc, SaveToCard, "SaveToCard", 1456},
    {kHandleSaveFailurePc,
     [](lifted::Context& ctx) {
       ++g_failures_handled;
       ctx.SetWord(lifted::reg::v0, static_cast<u32>(-1));
     },
     "HandleSaveFailure", 340},
    {kPacketPc, [](lifted::Context&) { ++g_packets_sent; }, "F_002A5868", 64},
    {kSceMcInitPc, [](lifted::Context&) {}, "F_002D05B0", 64},
};

class Install : public testing::Test {
 protected:
  Install() {
    // The game's own sound modules, so that no sound device is needed.
    setenv("GV2_SOUND_VM", "", 1);
    ps2host::RegisterFunctionTable(kTable);
    Settings::Load(directory_ / "pc_settings.ini");
    directory_.Write("pc_settings.ini", "renderer = software\nfast_loading = off\n");
    Settings::Load(directory_ / "pc_settings.ini");
    InstallGamePort();
  }
  ~Install() override { unsetenv("GV2_SOUND_VM"); }

  u32 Word(u32 address) { return static_cast<u32>(ps2host::GetBus().Read(address, 4)); }
  void Put(u32 address, u32 word) { ps2host::GetBus().Write(address, word, 4); }

  const test::ScratchDirectory directory_;
  lifted::Context ctx_;
};

TEST_F(Install, PutsThePortsOverridesSettingsAndModulesInPlace) {
  EXPECT_TRUE(ps2host::HasOverride(kPacketPc));
  EXPECT_TRUE(ps2host::HasOverride(kSceMcInitPc));
  EXPECT_EQ(Settings::Get("renderer", ""), "vulkan");
  EXPECT_EQ(Settings::Get("fast_loading", ""), "on");
  EXPECT_EQ(Settings::Get("vu_fast", ""), "on");
  EXPECT_EQ(Settings::Get("native_video", ""), "on");
  EXPECT_TRUE(ps2host::FastLoadingDefault);
  EXPECT_TRUE(ps2host::VuFastFromSettings);
  // Forced, never saved.
  EXPECT_THAT(test::ReadText(directory_ / "pc_settings.ini"), testing::HasSubstr("software"));
  EXPECT_TRUE(ps2host::iop::IsModuleToRun("cdrom0:\\SDRDRV.IRX;1"));
  EXPECT_TRUE(ps2host::iop::IsModuleToRun("RVIOPAPM.IRX"));

  EXPECT_EQ(launcher::GetSaveImportHooks().summary, SaveImportSummaryText);
  EXPECT_EQ(launcher::GetSaveImportHooks().pick_folder, PickFolder);

  std::vector<std::string> order;
  for (const ui::MenuItem& item : ui::MenuItemList()) order.push_back(item.label);
  ASSERT_GE(order.size(), 8u);
  EXPECT_EQ(order[0], "CONTROLLER LAYOUT");
  EXPECT_EQ(order[5], "ASPECT RATIO");
}

// The game's save routine gives 1 once its last file is written, and its screens then say SAVED:
// the card's save has ended by then, its journal gone. Until then the save goes on.
TEST_F(Install, EndsTheCardsSaveWhenTheGamesSaveRoutineHasWrittenIt) {
  EXPECT_TRUE(ps2host::HasOverride(kSaveToCardPc));
  ps2host::SetMemcardFolder(directory_ / "card");
  test::CardClient card(ps2host::MemoryCardServer);
  const i32 file = card.Open("/BAGVORATH2XXS00/data", card.kCreate);
  ASSERT_EQ(card.Write(file, "save") | card.Close(file), 4);
  const std::string journal = directory_ / "card/BAGVORATH2XXS00/save-journal.gv2-tmp";
  for (const u32 result : {0, 1}) {
    EXPECT_TRUE(ps2host::IsFile(journal));
    g_save_result = result;
    ctx_.SetWord(lifted::reg::ra, kRecord);
    SaveToCardOverride(ctx_);
    EXPECT_EQ(ctx_.Word(lifted::reg::v0), result);
  }
  EXPECT_FALSE(ps2host::IsFile(journal));
  EXPECT_EQ(test::ReadText(directory_ / "card/BAGVORATH2XXS00/data"), "save");
}

// Where the card can make the save its own neither by removing its journal nor by a commit mark,
// it puts the last save back, and the routine's last step ends as where the icon header's write
// fails: the entry marked, the card's count of saves and its entries as they were, and the failure
// handler's result the routine's, so that the screens say THE SAVE FAILED, not SAVED.
TEST_F(Install, HasTheGamesSaveFailWhereTheCardCannotHoldIt) {
  using lifted::CardSlotRecords, lifted::CurrentSlotEntry, lifted::SlotEntry;
  ps2host::SetMemcardFolder(directory_ / "card");
  directory_.Write("card/BAGVORATH2XXS00/data", "old");
  // A directory where the commit mark would go, which no rename replaces, and a journal that
  // another program holds.
  directory_.Write("card/BAGVORATH2XXS00/save-commit.gv2-tmp/in the way", "x");
  ps2host::RemoveJournalFile = [](const std::string&) { return false; };
  constexpr u32 kCardRecord = 0x00300000, kEntries = 0x00301000;
  Put(lifted::AddressOf(lifted::SaveTask), 0);
  Put(lifted::AddressOf(CardSlotRecords), kCardRecord);
  const lifted::Ptr<lifted::CardSlotRecord> record = CardSlotRecords[0];
  record->save_count = 1;
  record->lowest_free_save = 1;
  record->room_for_new_save = 1;
  const lifted::Ptr<SlotEntry> entry = lifted::Ptr<SlotEntry>(kEntries) + 1;
  entry->flags = SlotEntry::kPresent | (1 << 4);
  CurrentSlotEntry = entry;

  test::CardClient card(ps2host::MemoryCardServer);
  card.GetDirectory("/BAGVORATH2XXS00/data", 1);
  const i32 file = card.Open("/BAGVORATH2XXS00/data", card.kCreate | card.kTruncate);
  ASSERT_EQ(card.Write(file, "new") | card.Close(file), 3);
  g_save_result = 1;
  SaveToCardOverride(ctx_);
  ps2host::RemoveJournalFile = platform::RemoveFileDurably;

  EXPECT_EQ(static_cast<i32>(ctx_.Word(lifted::reg::v0)), -1);
  EXPECT_EQ(g_failures_handled, 1);
  EXPECT_EQ(entry->flags, SlotEntry::kPresent | SlotEntry::kIconHeaderFailed | (1 << 4));
  EXPECT_EQ(CurrentSlotEntry.Load(), entry);
  EXPECT_EQ(record->save_count, 1);
  EXPECT_EQ(record->lowest_free_save, 1);
  EXPECT_EQ(record->room_for_new_save, 1);
  EXPECT_EQ(test::ReadText(directory_ / "card/BAGVORATH2XXS00/data"), "old");
  EXPECT_FALSE(ps2host::IsFile(directory_ / "card/BAGVORATH2XXS00/data.last-save.gv2-tmp"));
}

TEST_F(Install, OffersTheUpscalerAndStoresTheHdFontsChoice) {
  EXPECT_TRUE(ps2gpu::GetTextureSwitches().hdUpscalerAvailable);
  EXPECT_TRUE(HdFontsEnabled());
  ui::GetSettingsHooks().set_hd_fonts(false);
  EXPECT_FALSE(HdFontsEnabled());
  EXPECT_THAT(test::ReadText(directory_ / "pc_settings.ini"), testing::HasSubstr("hd_fonts"));
}

// The settings menus show, and step from, the speed that the mouse camera uses.
TEST_F(Install, TheMenusShowTheMouseSensitivityInForce) {
  const ui::SettingItem& row = *ui::SettingLabel("mouse_sensitivity");
  const std::pair<const char*, const char*> cases[] = {
      {"fast", "100"}, {"155", "160"}, {"9000", "200"}, {"99999999999999999999", "100"}};
  for (const auto& [stored, shown] : cases) {
    Settings::Set("mouse_sensitivity", stored);
    EXPECT_EQ(ui::SettingValueText(row, false), shown) << stored;
    EXPECT_EQ(ui::SettingValueText(row, true), shown) << stored;
  }
}

TEST_F(Install, GivesTheGpuTheButtonIconsOfAnotherFamily) {
  ui::ApplyButtonPrompts(ui::PromptFamily::Xbox, {});
  EXPECT_TRUE(ps2host::texture_pack::AnyRegistered());
  ui::ApplyButtonPrompts(ui::PromptFamily::PlayStation, {});  // The game's own icons.
  EXPECT_FALSE(ps2host::texture_pack::AnyRegistered());
}

TEST_F(Install, FixesTheMovieFieldsOnlyForItsOneCaller) {
  struct Case {
    u32 caller;
    u32 first;
    u32 second;
    u32 first_after;
    u32 second_after;
  };
  const Case cases[] = {
      {0x002A5998, 0x00181234, 0x1C185678, 0x00081234, 0x1C085678},
      {0x002A5998, 0x00181234, 0x1C175678, 0x00181234, 0x1C175678},  // another pair stays
      {0x002A5000, 0x00181234, 0x1C185678, 0x00181234, 0x1C185678},  // another caller
  };
  for (const Case& c : cases) {
    Put(kRecord + 0x1A4A0, c.first);
    Put(kRecord + 0x1A4C0, c.second);
    ctx_.SetWord(lifted::reg::ra, c.caller);
    ctx_.SetWord(lifted::reg::a0, kRecord);
    const int sent = g_packets_sent;
    FmvFieldFixOverride(ctx_);
    EXPECT_EQ(g_packets_sent, sent + 1);
    EXPECT_EQ(Word(kRecord + 0x1A4A0), c.first_after);
    EXPECT_EQ(Word(kRecord + 0x1A4C0), c.second_after);
  }
}

}  // namespace
}  // namespace gv2
