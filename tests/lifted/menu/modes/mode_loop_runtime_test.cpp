// The menus' entry on the console: its set-up and the frames of the 2D element block, with the
// screens stubbed, through the real vertical blank, DMA and VIF1, pads, GS double buffer, and the
// host's disc and sound servers reading a made-up disc.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/driver/install.h"

#include "lifted/kit/packet.h"
#include "lifted/menu/element_menus/routines.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/modes/records.h"
#include "lifted/menu/modes/routines.h"
#include "lifted/menu/prompt_screens/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/records/work_buffers.h"
#include "lifted/sdk/sif/routines.h"
#include "lifted/system/files/routines.h"
#include "lifted/system/pads/routines.h"
#include "lifted/system/sound/driver_state.h"
#include "lifted/system/sound/routines.h"
#include "port/wiring/audio.h"
#include "support/disc/game_archive.h"
#include "support/runtime/render_fixture.h"
#include "support/sound/builders.h"

namespace lifted {
namespace {

using testing::Contains;
using testing::Each;

constexpr u32 kWork = 0x00C00000;
constexpr i32 kElementScreensMode = 8;
constexpr u32 kElementScreensBlock = 0x2001D0;
constexpr i32 kWatchingSlot = 300;
constexpr i32 kScreenFrames = 30, kClosingFrames = 60;
using test::kArchiveSector;
using test::PutWord;

// The files the set-up and the block read: the sound id tables, the menus' bank file, their music
// and the image the block reloads as it ends.
constexpr u32 kSoundIdsFile = 2502, kMenuBankFile = 2501, kMenuMusicFile = 2603,
              kMenuImageFile = 3350;
constexpr i32 kMenuBankSlot = 5, kMusicBankSlot = 0;

void Append(std::vector<u8>& to, const std::vector<u8>& bytes) {
  to.insert(to.end(), bytes.begin(), bytes.end());
}

// A bank file: four entries of offsets, then of sizes; the menus use the second.
std::vector<u8> BankFile(const test::Bank& bank) {
  std::vector<u8> file(0x40);
  PutWord(file, 0x08, 0x40);
  PutWord(file, 0x0C, 0x40 + static_cast<u32>(bank.header.size()));
  PutWord(file, 0x28, static_cast<u32>(bank.header.size()));
  PutWord(file, 0x2C, static_cast<u32>(bank.samples.size()));
  Append(file, bank.header);
  Append(file, bank.samples);
  return file;
}

// A music file: the offsets of the bank's header, its samples and the sequence, then their sizes.
std::vector<u8> MusicFile(const test::Bank& bank, const std::vector<u8>& song) {
  std::vector<u8> file(0x40);
  const u32 header = 0x40, body = header + static_cast<u32>(bank.header.size()),
            sequence = body + static_cast<u32>(bank.samples.size());
  PutWord(file, 0x08, header);
  PutWord(file, 0x0C, body);
  PutWord(file, 0x10, sequence);
  PutWord(file, 0x28, static_cast<u32>(bank.header.size()));
  PutWord(file, 0x2C, static_cast<u32>(bank.samples.size()));
  PutWord(file, 0x30, static_cast<u32>(song.size()));
  Append(file, bank.header);
  Append(file, bank.samples);
  Append(file, song);
  return file;
}

using MenuModeLoopOnTheConsole = GsFixture;

TEST_F(MenuModeLoopOnTheConsole, AFrameIsDrawnAndShownAndAPressReachesTheSlots) {
  MenuModeBlocks[kElementScreensMode - kFirstBlockMode] = kElementScreensBlock;
  // The fixed chain: one END tag.
  PacketWriter(Ptr<void>(&MenuStartupChain)).Dma({DmaTagId::kEnd, 0});
  options.presses.push_back({.button = "cross", .from = 10, .to = 400});
  const test::Bank menu_bank = test::BankBuilder().Add(3, {.root_note = 60}).Build();
  const test::Bank music_bank = test::BankBuilder().Add(0, {.root_note = 64}).Build();
  const std::vector<u8> song = test::SequenceBuilder().Program(0, 0).Note(0, 64, 480).Build();
  std::vector<u8> image(3 * kArchiveSector);
  for (u32 i = 0; i < image.size(); ++i) image[i] = static_cast<u8>(i * 7 + 1);
  std::vector<u8> sound_ids(kArchiveSector);
  for (u32 i = 0; i < sound_ids.size(); ++i) sound_ids[i] = static_cast<u8>(i ^ 0x5A);
  test::GameArchive archive;
  archive.Add(kSoundIdsFile, sound_ids);
  archive.Add(kMenuBankFile, BankFile(menu_bank));
  archive.Add(kMenuMusicFile, MusicFile(music_bank, song));
  archive.Add(kMenuImageFile, image);
  // The text tables that the state's reset reads, and the names that the player records read.
  archive.Add(3201, "first line\nEND");
  archive.Add(3300, "; texts\r\nalpha beta\r\n@ gamma END");
  archive.Add(3303, "short END");
  archive.Add(3302, "message^line END");
  archive.Add(3301, "7 -8 @ 9 END");
  archive.Add(3200, "a line of 3200\nEND");
  std::vector<u8> table2000(0x3200 + 40 * 64, 0);
  for (u32 i = 0; i < 40; ++i) PutWord(table2000, 0x3200 + 64 * i + 40, 500 + i);
  archive.Add(2000, table2000);
  archive.Add(3202, "name^of^item END");
  InsertDisc(test::IsoBuilder()
                 .AddText("SYSTEM.CNF", "BOOT2 = cdrom0:\\MAIN.ELF;1\n")
                 .Add("DATA/GAME.DAT", archive.bytes));
  options.audio_wav = card / "sound.wav";
  gv2::sound::InstallSoundDriver();
  ps2host::StartAudio(options);
  // The resident packs are left out: they need made-up packs of images.
  Stub(LoadMenuPacks);
  std::vector<u32> pressed;
  const Fn<void(i32)> watch =
      NewRoutine<void(i32)>([&](i32) { pressed.push_back(MenuInputBlock[0]->pressed); });
  // The first screen takes the buttons and runs menu frames, as a screen does. It watches the
  // input from a slot of its own, as the set-up has emptied the tables.
  const auto& screens = Stub(Menu2DScreenLoopB, [&] {
    MenuSlotTables->updates[kWatchingSlot] = watch;
    // Each half clears to a colour of its own, so the picture shows which half was drawn.
    for (const i32 half : {0, 1}) {
      const Ptr<u8> clear = MenuDisplayBuffers->packets[half]->clear->colour;
      clear[0] = 0x20, clear[1] = static_cast<u8>(0x40 + half), clear[2] = 0x60;
    }
    MenuInputPhase = 2;
    for (i32 frame = 0; frame < kScreenFrames; ++frame) MenuFrame();
    return 0;
  });
  Stub(Menu2DScreenLoop);
  StubPending();
  u64 frames = 0;
  Run([&] {
    Boot();
    SifRpcInit(0);
    StartSoundSystem();
    ASSERT_EQ(InitDiscDrive(), 0);
    ASSERT_EQ(FindDataArchive(NewString("\\DATA\\GAME.DAT;1")), 1);
    ASSERT_EQ(ReadArchiveToc(DiscLoader->archive->sector, ArchiveToc), 0);
    LoadBuffer = NewBytes(0x10000);
    ASSERT_EQ(PadSystemInit(0), 1);
    PadOpen(0, 0);
    const u64 start = Frame();
    EXPECT_EQ(MenuModeLoop(kElementScreensMode, Ptr<u8>(kWork)), 1);
    frames = Frame() - start;
  });
  ps2host::StopAudio();
  // The disc server served the loads: the sound ids where the game's table is, the image in the
  // first player's record, where the block put it back as it ended.
  EXPECT_EQ(HostBytes(Ptr<void>(&GameSoundCodes[0]), kArchiveSector), sound_ids);
  EXPECT_EQ(HostBytes(Ptr<void>(&PlayerData[0]->head), static_cast<u32>(image.size())), image);
  // The tables were parsed from what the disc server read, the last into the table on the heap.
  EXPECT_EQ(HostString(MenuLines3201[0]->lines[0]), "first line");
  EXPECT_EQ(HostString(MenuTexts3300[1]->text), "beta");
  EXPECT_EQ(HostString(MenuTexts3302[0]->text), "message line");
  EXPECT_EQ(MenuNumbers3301[1]->value, -8);
  EXPECT_EQ(HostString(MenuLines3200[0]->lines[0]), "a line of 3200");
  EXPECT_EQ(MenuTable2000->values[39], 539);
  EXPECT_EQ(HostString(MenuNames3202[0]->text), "name of item");
  // Both players' records have the first numbers' stats.
  for (const i32 player : {0, 1}) {
    const Ptr<u32> stats = PlayerData[player]->row_images[0][8];
    EXPECT_EQ(static_cast<i32>(stats[0].Load()), 7) << player;
    EXPECT_EQ(static_cast<i32>(stats[1].Load()), -8) << player;
  }
  // The sound server took both banks under their slots, the sequence with the music's bank, and
  // the menus' reverb.
  EXPECT_EQ(SoundStatePointer->mode_bank, 0);
  EXPECT_EQ(MusicStatePointer->music_bank[0], 1);
  EXPECT_EQ(SoundDriverStateBlock->banks[0]->driver_slot, kMenuBankSlot);
  EXPECT_EQ(SoundDriverStateBlock->banks[0]->header_bytes, menu_bank.header.size());
  EXPECT_EQ(SoundDriverStateBlock->banks[0]->body_bytes, menu_bank.samples.size());
  EXPECT_EQ(SoundDriverStateBlock->banks[1]->driver_slot, kMusicBankSlot);
  EXPECT_EQ(SoundDriverStateBlock->banks[1]->body_bytes, music_bank.samples.size());
  EXPECT_EQ(MusicStatePointer->track_stream[0], 0);
  EXPECT_EQ(SoundDriverStateBlock->sequences[0]->bank, 1);
  EXPECT_EQ(SoundDriverStateBlock->sequences[0]->bytes, song.size());
  EXPECT_EQ(screens.size(), 1u);
  EXPECT_GE(frames, u64{kScreenFrames + kClosingFrames});
  // One update pass a frame: the screen's, where the press is seen, then the block's closing
  // frames, whose input is locked.
  ASSERT_EQ(pressed.size(), size_t{kScreenFrames + kClosingFrames});
  EXPECT_THAT(std::vector<u32>(pressed.begin(), pressed.begin() + kScreenFrames),
              Contains(kMenuCross));
  EXPECT_THAT(std::vector<u32>(pressed.begin() + kScreenFrames, pressed.end()), Each(0u));
  // The display shows a half that a frame cleared.
  const Picture shown = Screen();
  ASSERT_FALSE(shown.pixels.empty());
  const u32 middle = shown.At(shown.width / 2, shown.height / 2);
  EXPECT_TRUE(middle == 0x204060u || middle == 0x204160u) << std::hex << middle;
}

}  // namespace
}  // namespace lifted
