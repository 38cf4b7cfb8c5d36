/*
 * Serves IOP memory requests by procedure number, using the allocator of the IOP's own machine.
 * Allocating, freeing and loading are separate steps: a load reserves nothing, so the caller
 * passes an address that already has room for the whole file. Each reply is one word, and an
 * unknown procedure or a file that can't be read gives -1.
 */
#include "runtime/services/files/iop_heap_server.h"

#include "base/notes.h"
#include "base/text.h"
#include "runtime/iop/vm.h"
#include "runtime/services/disc/iso9660.h"
#include "runtime/services/guest_records.h"

namespace ps2host {
namespace {

enum Procedure : u32 { kAllocate = 1, kFree = 2, kLoad = 3, kAllocateSystemMemory = 4 };

constexpr i32 kFailed = -1;

u32 Allocate(u32 size) {
  const u32 address = iop::GetVm().AllocMemory(size);
  NoteOnce(Format("iopheap alloc %u", address),
           Format("IOP heap: %u bytes at 0x%08X for the EE", size, address));
  return address;
}

i32 Load(u32 address, const std::string& path) {
  std::vector<u8> contents;
  const bool loaded = ReadDiscFile(GetDiscImage(), WithoutDevice(path), contents);
  NoteOnce(
      "iopheap load " + path,
      Format("IOP heap: %s loaded at 0x%08X (%u bytes)%s", path.c_str(), address,
             loaded ? static_cast<u32>(contents.size()) : 0, loaded ? "" : " - not on the disc"));
  if (!loaded) return kFailed;
  // IopRam's base turns the IOP address into one on the guest bus. An empty file writes nothing
  // and still returns 0.
  WriteGuestBytes(kIopRam.base + address, contents);
  return 0;
}

}  // namespace

RpcBytes IopHeapServer(u32 procedure, const RpcBytes& request) {
  const RpcFields fields(request);
  switch (procedure) {
    case kAllocate:
    case kAllocateSystemMemory: return ReplyWord(Allocate(fields.Word(0)));
    case kFree: iop::GetVm().FreeMemory(fields.Word(0)); return ReplyWord(0);
    // The address fills bytes 0 to 3, so the path starts at byte 4.
    case kLoad: return ReplyWord(Load(fields.Word(0), fields.Text(4)));
    default:
      NoteOnce(Format("iopheap %u", procedure),
               Format("IOP: iopheap procedure %u is not implemented (failed)", procedure));
      return ReplyWord(kFailed);
  }
}

}  // namespace ps2host
