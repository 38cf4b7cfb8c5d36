// The loaders of the sound data of each phase: the sound id tables, once a run, and the banks, each
// read from the disc into guest memory and handed to the driver under its bank slot.
#include "lifted/flow/boot/routines.h"
#include "lifted/hud/loading_screens/routines.h"
#include "lifted/hud/message_box/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/records/mission.h"
#include "lifted/records/profile.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/system/files/routines.h"
#include "lifted/system/movie/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {

GLOBAL(0x4D9668, SoundIdTablesLoaded, i32);
GLOBAL(0x2FD364, SoundUploadFailed, u8);  // an error flag that nothing reads
GLOBAL(0x4CAEB0, MisalignedMissionBankText, char[]);
GLOBAL(0x4CAEE0, BankReleaseFailedText, char[]);

namespace {

constexpr i32 kSoundIdTablesFile = 2502, kGameBankFile = 2500, kMenuBankFile = 2501,
              kMessageBankFiles = 2900;
constexpr i32 kArchiveFiles = 4600, kSecondVariantArchiveFiles = 4800;
constexpr i32 kWaitForTheLoad = 1, kOnlyStartTheLoad = 0;
constexpr i32 kMessageSlot = 1, kMissionArchiveSlot = 2, kGameSlot = 4, kMenuSlot = 5,
              kMissionSlot = 6;
constexpr i32 kSingleBankEntry = 1;  // the entry that a file of one bank uses
constexpr u32 kBankAlignment = 64;

struct BankPartWords : Record {
  SIZE(8);
  FIELD(0, header, u32);
  FIELD(4, body, u32);  // of a size, 0: no bank in the entry
};

// The table at the start of a bank file: four entries of offsets from the file's start and sizes.
struct BankFileHead : Record {
  FIELD(0x00, offsets, BankPartWords[4]);
  FIELD(0x20, sizes, BankPartWords[4]);
};

// The first 256-byte boundary above the work address.
Ptr<u8> BankFileAt(Ptr<void> work) { return Ptr<u8>((work.address & ~0xFFu) + 0x100); }

void WaitForUpload() {
  while (SoundUploadPoll() == 0) LoopHead();
}

// Uploads one entry of a bank file under the slot, and waits for the transfer.
i32 UploadBankEntry(i32 slot, Ptr<u8> file, i32 entry) {
  const Ptr<BankFileHead> head = file.As<BankFileHead>();
  const i32 handle = UploadSoundBank(
      slot, file + i32(head->offsets[entry]->header.Load()), head->sizes[entry]->header,
      file + i32(head->offsets[entry]->body.Load()), head->sizes[entry]->body, 0);
  return handle;
}

void LoadSoundIdTablesOnce() {
  if (SoundIdTablesLoaded != 0) return;
  LoadDiscFile(kSoundIdTablesFile, &GameSoundCodes[0], 0, kWaitForTheLoad);
  SoundIdTablesLoaded = 1;
}

// The sound id tables once, then the bank of the file under the slot.
i32 LoadBankFile(Ptr<void> work, i32 file_number, i32 slot) {
  LoadSoundIdTablesOnce();
  const Ptr<u8> file = BankFileAt(work);
  LoadDiscFile(file_number, file, 0, kWaitForTheLoad);
  FlushCache(kWriteBackData);
  return UploadBankEntry(slot, file, kSingleBankEntry);
}

}  // namespace

void LoadGameSoundData::Body(Ptr<void> work) {
  LoadLoadingScreenData();
  SoundStatePointer->game_bank = LoadBankFile(work, kGameBankFile, kGameSlot);
  WaitForUpload();
  LoadMessageGlyphFiles();
}

void LoadMenuSoundData::Body(Ptr<void> work) {
  SoundStatePointer->mode_bank = LoadBankFile(work, kMenuBankFile, kMenuSlot);
  WaitForUpload();
  while (GetSoundTransferStatus(0) == 0) LoopHead();
}

// The loading screen runs while the file loads.
void LoadMessageSoundBank::Body(Ptr<void> work, i32 file_index) {
  FlushCache(kWriteBackData);
  const Ptr<u8> file = BankFileAt(work);
  LoadDiscFile(file_index + kMessageBankFiles, file, 0, kOnlyStartTheLoad);
  LoadingScreenLoop();
  FlushCache(kWriteBackData);
  BlankDisplay();
  SoundStatePointer->message_bank = UploadBankEntry(kMessageSlot, file, kSingleBankEntry);
  WaitForUpload();
}

// The bank that the loaded mission carries, if it has one. A misaligned header is only reported.
void UploadMissionSoundBank::Body() {
  if (WorkPool->mission->sound_bank_body_bytes == 0) return;
  if ((WorkPool->mission->sound_bank_header.Load().address & (kBankAlignment - 1)) != 0) {
    PrintFormat(&MisalignedMissionBankText[0], {});
  }
  const Ptr<MissionHeader> mission = WorkPool->mission;
  SoundStatePointer->mode_bank =
      UploadSoundBank(kMissionSlot, mission->sound_bank_header, mission->sound_bank_header_bytes,
                      mission->sound_bank_body, mission->sound_bank_body_bytes, 0);
  WaitForUpload();
  if (SoundStatePointer->mode_bank < 0) SoundUploadFailed = 1;
}

// -1 loads the mission's archive and uploads its first bank; a number swaps in that bank of the
// archive. An entry without a bank leaves the released handle and the old number in place, so that
// a later swap releases the handle once more: the game's.
void LoadSoundBank::Body(i32 bank_number) {
  i32 number = 1;
  if (bank_number == -1) {
    const i32 base =
        PlayerProfiles[0]->options->sound_variant != 0 ? kSecondVariantArchiveFiles : kArchiveFiles;
    LoadDiscFile(MissionNumber + base, WorkPool->sound_archive, 0, kWaitForTheLoad);
    FlushCache(kWriteBackData);
  } else {
    if (bank_number == SoundStatePointer->mission_bank_number) return;
    if (ReleaseSoundBank(SoundStatePointer->mission_bank) != 0) {
      WaitForPromptButton(&BankReleaseFailedText[0], {});
    }
    number = bank_number;
  }
  const Ptr<u8> archive = WorkPool->sound_archive;
  const i32 entry = number - 1;  // unchecked: only 1 to 4 name entries
  if (archive.As<BankFileHead>()->sizes[entry]->body == 0) return;
  SoundStatePointer->mission_bank = UploadBankEntry(kMissionArchiveSlot, archive, entry);
  WaitForUpload();
  if (SoundStatePointer->mission_bank < 0) SoundUploadFailed = 1;
  SoundStatePointer->mission_bank_number = number;
}

}  // namespace lifted
