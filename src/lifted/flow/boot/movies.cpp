// The three movie screens. The player draws over the GS's memory, so each screen keeps what the
// GS and the saved image hold in the work buffer while the movie plays.
#include "lifted/flow/boot/main_data.h"
#include "lifted/flow/boot/routines.h"
#include "lifted/flow/memory/routines.h"
#include "lifted/records/mission.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/system/movie/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {
namespace {

// Plays a movie between a save and a restore of what the GS holds. KeepGsMemory fills three areas
// of WorkBuffer, Play runs the movie in LargeLoadBuffer, and PutBackGsMemory copies the same areas
// back. The three screens differ in name, skip buttons and whether the cache is flushed.
// WorkBuffer must stay untouched between save and restore, and its former contents are lost.
GLOBAL(0x4C9638, OpeningMovieName, char[]);
GLOBAL(0x4C9648, EndingMovieName, char[]);
GLOBAL(0x4C9660, ThirdMovieName, char[]);

constexpr u32 kSkipWithStartOrCircle = 0x2008;
constexpr u32 kSavedImageOffset = 0x40000;
constexpr u32 kTextureMemoryOffset = 0xC0000;
// 0x20000 words of 4 bytes are 0x80000 bytes, so the image saved at 0x40000 ends at 0xC0000, just
// where the texture memory begins. A larger image would run into it.
constexpr u32 kSavedImageWords = 0x20000;
constexpr u32 kMovieWorkOffset = 0x400000;
// With the offset of 0x400000 the player's area reaches to 0xE00000, so LargeLoadBuffer has to be
// at least that long.
constexpr u32 kMovieWorkBytes = 0xA00000;
constexpr i32 kPlayFromDisc = 1;

struct MovieScreenCalls {
  u32 save_image, copy_out, save_textures, play, mixer, restore_image, copy_back, flush,
      restore_textures;
};

void KeepGsMemory(const MovieScreenCalls& at) {
  SaveGsImage256.From(at.save_image, WorkBuffer);
  CopyWords.From(at.copy_out, (WorkBuffer.Load() + kSavedImageOffset).As<u32>(),
                 WorkPool->gs_image.Load().As<u32>(), kSavedImageWords);
  SaveGsTextureMemory.From(at.save_textures, WorkBuffer.Load() + kTextureMemoryOffset);
}

void PutBackGsMemory(const MovieScreenCalls& at) {
  RestoreGsImage256.From(at.restore_image, WorkBuffer);
  CopyWords.From(at.copy_back, WorkPool->gs_image.Load().As<u32>(),
                 (WorkBuffer.Load() + kSavedImageOffset).As<u32>(), kSavedImageWords);
  // An address of 0 means that the screen makes no such call; only kScreenA has one.
  if (at.flush) FlushCache.From(at.flush, 0);
  RestoreGsTextureMemory.From(at.restore_textures, WorkBuffer.Load() + kTextureMemoryOffset);
}

void Play(const MovieScreenCalls& at, Ptr<char> name, u32 skip_buttons) {
  const Ptr<u8> work = LargeLoadBuffer;
  MovieSkipButtons = skip_buttons;
  // Cleared before each movie, so a request left from an earlier one cannot end this one at once.
  MovieSkipRequest = 0;
  MoviePlay.From(at.play, name, work + kMovieWorkOffset, kMovieWorkBytes, kPlayFromDisc);
  // The mixer is set up again after the movie, so a screen that plays none leaves it alone.
  SetupSoundMixer.From(at.mixer);
}

constexpr MovieScreenCalls kScreenA = {0x106500, 0x106518, 0x106524, 0x106550, 0x106558,
                                       0x106560, 0x106578, 0x106580, 0x10658C};
constexpr MovieScreenCalls kScreenB = {0x1065D8, 0x1065F0, 0x1065FC, 0x106628, 0x106630,
                                       0x106638, 0x106650, 0,        0x10665C};
constexpr MovieScreenCalls kScreenC = {0x1066A0, 0x1066B8, 0x1066C4, 0x1066F0, 0x1066F8,
                                       0x106700, 0x106718, 0,        0x106724};

}  // namespace

i32 MovieScreenA::Body() {
  KeepGsMemory(kScreenA);
  Play(kScreenA, OpeningMovieName, kSkipWithStartOrCircle);
  PutBackGsMemory(kScreenA);
  return 0;
}

// Not 0: only the GS memory is kept and put back, and no movie plays.
i32 MovieScreenB::Body(i32 skip) {
  KeepGsMemory(kScreenB);
  // The mask of 0 names no skip button for this movie.
  if (!skip) Play(kScreenB, EndingMovieName, 0);
  PutBackGsMemory(kScreenB);
  return 0;
}

i32 MovieScreenC::Body() {
  KeepGsMemory(kScreenC);
  Play(kScreenC, ThirdMovieName, kSkipWithStartOrCircle);
  PutBackGsMemory(kScreenC);
  return 0;
}

}  // namespace lifted
