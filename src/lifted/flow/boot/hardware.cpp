// Bringing the console up: the IOP rebooted with the game's modules, the disc's archive found, and
// the DMA channels, vector units and GS reset.
#include "lifted/flow/boot/routines.h"
#include "lifted/sdk/cd/routines.h"
#include "lifted/sdk/dma/routines.h"
#include "lifted/sdk/file_io/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/sdk/iop/routines.h"
#include "lifted/sdk/sif/routines.h"
#include "lifted/sdk/sound/routines.h"
#include "lifted/system/files/routines.h"

namespace lifted {
namespace {

GLOBAL(0x4C8F20, IopImagePath, char[]);

}  // namespace

i32 RebootIop::Body() {
  // Neither wait has a limit: without an IOP there is no game.
  while (IopRequestReboot.From(0x101068, IopImagePath) == 0) LoopHead(0x101060);
  while (IopBootFinished.From(0x101078) == 0) LoopHead(0x101070);
  SifRpcInit.From(0x101088, 0);
  IopHeapInit.From(0x101090);
  InitDiscDrive.From(0x101098);
  return FileIoReset();
}

// The remote calls and the disc are set up before the reboot and again after it.
i32 StartIop::Body() {
  SifRpcInit.From(0x1010B8, 0);
  InitDiscDrive.From(0x1010C0);
  return RebootIop();
}

void StartIopAndLoadModules::Body() {
  StartIop.From(0x1010E0);
  LoadIopModules();
}

i32 InitHardwareAndIop::Body() {
  StartIopAndLoadModules.From(0x101100);
  FindDataArchive.From(0x10110C, DataArchiveName);
  ReadArchiveToc.From(0x101120, DiscLoader->archive->sector, ArchiveToc);
  DmaReset.From(0x101128, 1);
  Vif0Reset.From(0x101130);
  Vu0Reset.From(0x101138);
  Vif1Reset.From(0x101140);
  Vu1Reset.From(0x101148);
  IopHeapInit.From(0x101150);
  GsResetPaths.From(0x101158);
  GsInitDisplayMode.From(0x10116C, 0, 1, 2, 1);
  InitDisplayAndProjection.From(0x101174);
  return SoundRemoteInit();
}

}  // namespace lifted
