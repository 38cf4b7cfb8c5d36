// thmsgbx. A message is an IOP address; the box never looks behind it.

#include "runtime/iop/exports/library.h"
#include "runtime/iop/exports/result_codes.h"

namespace ps2host::iop {
namespace {

// Mailboxes that pass message addresses between IOP threads. A send hands its message to the
// longest waiting receiver and queues it only when nobody waits, while a receive is a poll that
// blocks when the box is empty. So a box never holds messages and receivers at the same time.
// Deleting a box wakes its receivers with kObjectDeleted.
u32 CreateMbx(Vm& vm, u32 parameters) {
  const u32 id = vm.NewObjectId();
  vm.message_boxes[id].attribute = vm.Read<u32>(parameters);
  return id;
}

i32 DeleteMbx(Vm& vm, u32 id) {
  // Taking the node out of the map first keeps the receiver list alive for the loop while the id
  // is already gone.
  const auto deleted = vm.message_boxes.extract(id);
  if (!deleted) return kUnknownMessageBox;
  for (const MessageBox::Receiver& receiver : deleted.mapped().receivers) {
    vm.Wake(vm.threads.at(receiver.thread), kObjectDeleted);
  }
  return kOk;
}

i32 SendMbx(Vm& vm, u32 id, u32 message) {
  MessageBox* box = Find(vm.message_boxes, id);
  if (box == nullptr) return kUnknownMessageBox;
  if (box->receivers.empty()) {
    box->messages.push_back(message);
    return kOk;
  }
  const MessageBox::Receiver receiver = box->receivers.front();
  box->receivers.pop_front();
  // The receiver's call cannot store the message itself any more, so it goes to the address left
  // in the queue, before the thread wakes.
  vm.Write<u32>(receiver.result_address, message);
  vm.Wake(vm.threads.at(receiver.thread), kOk);
  return kOk;
}

i32 PollMbx(Vm& vm, u32 result_address, u32 id) {
  MessageBox* box = Find(vm.message_boxes, id);
  if (box == nullptr) return kUnknownMessageBox;
  if (box->messages.empty()) return kNoMessage;
  vm.Write<u32>(result_address, box->messages.front());
  box->messages.pop_front();
  return kOk;
}

Outcome ReceiveMbx(Vm& vm, Context& context, u32 result_address, u32 id) {
  const i32 polled = PollMbx(vm, result_address, id);
  if (polled != kNoMessage) return Return(context, polled);
  if (!vm.BlockCurrentThread(WaitKind::kMessageBox, id)) return Return(context, kCannotWait);
  // Queued only once the block has succeeded, or a later send would hand its message to a thread
  // that is not waiting.
  vm.message_boxes.at(id).receivers.push_back({vm.current_thread, result_address});
  return Outcome::kWaits;
}

}  // namespace

void AddMessageBoxExports(IopExportTable& table) {
  AddLibrary(table, "thmsgbx",
             {
                 {4, CreateMbx},
                 {5, DeleteMbx},
                 {6, SendMbx},
                 {7, SendMbx},
                 {8, ReceiveMbx},
                 {9, PollMbx},
             });
}

}  // namespace ps2host::iop
