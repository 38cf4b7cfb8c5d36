/*
 * Each side's hooks are pointed at the other's functions, so that the EE kernel can advance the
 * IOP and move SIF transfers both ways.
 */
#include "port/wiring/iop.h"

#include "runtime/core/syscall.h"
#include "runtime/iop/sif/sif.h"
#include "runtime/iop/vm.h"
#include "runtime/kernel/dma/registers.h"
#include "runtime/kernel/hooks.h"
#include "runtime/kernel/interrupts.h"
#include "runtime/kernel/scheduler.h"
#include "runtime/services/disc/disc_image.h"
#include "runtime/services/iop_drive/iop_drive.h"

namespace ps2host {

void StartIop(const HostOptions& options) {
  iop::GetVm().trace = options.iop_trace;
  ConnectIopDrive(GetDiscImage());

  GetSyscallHooks().sif_dma_transfers = [](u32 records, i32 count) {
    // The count is signed: without this test, -1 would become 4294967295 records in the cast.
    if (count > 0) SifDmaToIop(records, static_cast<u32>(count));
  };
  // The whole table is replaced, so a SIF hook set earlier is lost. The kernel's table below is
  // filled field by field, because StartKernel and StartAudio set other fields of it.
  GetSifHooks() = {.arm_preemption = ArmImmediatePreemption,
                   .deliver_interrupt = [] { DeliverDmacInterrupt(kDmaSif0); },
                   .deliver_lone_transfer = DeliverLoneSif0Transfer,
                   .hold_unserved_answer = UnservedCallerStarvesOthers};

  KernelHooks& kernel = GetKernelHooks();
  kernel.advance_iop = iop::AdvanceIop;
  kernel.sif0_transfer_due = IsSif0TransferDue;
  kernel.deliver_sif0_transfer = DeliverSif0Transfer;
  kernel.sif0_queued_count = Sif0QueuedCount;
  kernel.release_held_sif0 = ReleaseHeldSif0Packets;
}

}  // namespace ps2host
