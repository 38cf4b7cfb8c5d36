// A composite model: the first part file starts it, each further one is appended. The part
// headers and records are gathered in the player's tables; the packet data forms one run, the
// first file's in place and each appended file's moved down behind it, 16 bytes over its end.
#include "lifted/flow/boot/routines.h"
#include "lifted/flow/memory/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/library/stubs/routines.h"
#include "lifted/system/files/routines.h"
#include "lifted/system/machine_assets/routines.h"

namespace lifted {

namespace {

struct PartFile : Record {
  FIELD(0x00, part_count, u32);
  FIELD(0x04, bytes, u32);
};

constexpr u32 kFileHead = 0x10, kHeaderBytes = 16, kRecordBytes = 80;
constexpr u32 kHeaderWords = kHeaderBytes / 4, kRecordWords = kRecordBytes / 4;

Ptr<u8> HeadersOf(Ptr<ModelRecord> model) { return model->shapes.Load().As<u8>(); }
Ptr<u8> RecordsOf(Ptr<ModelRecord> model) { return model->part_data.Load().As<u8>(); }

// The game takes a part file's count and size as they are, so a damaged file would run its copies
// past the player's tables or, shorter than its own head and tables, over all of memory: such a
// file stops the run instead.
void CheckPartFile(Ptr<ModelRecord> model, Ptr<PartFile> head, bool copies_data) {
  const u32 parts = model->part_count + head->part_count;
  if (parts > kModelTableParts)
    StopRun("a part file whose parts overrun the model's tables", parts);
  const u64 tables = u64{kFileHead} + u64{kHeaderBytes + kRecordBytes} * head->part_count;
  if (copies_data && head->bytes < tables) {
    StopRun("a part file shorter than its head and tables", head->bytes);
  }
}

// Words +0 and +4 of each new header are offsets, which become addresses.
void RelocateHeaders(Ptr<ModelRecord> model, u32 first, u32 count, u32 by) {
  for (u32 i = 0; i < count; ++i) {
    const Ptr<u32> header = (HeadersOf(model) + (first + i) * kHeaderBytes).As<u32>();
    header[0] = header[0] + by;
    header[1] = header[1] + by;
  }
}

Ptr<u8> StartComposite(Ptr<u8> file, Ptr<ModelRecord> model, i32 player, Ptr<u8> headers,
                       Ptr<u8> records) {
  const Ptr<PartFile> head = file.As<PartFile>();
  CheckPartFile(model, head, false);
  const u32 existing = model->part_count;
  model->part_count = static_cast<u16>(existing + static_cast<u16>(head->part_count));
  model->model_flags = model->model_flags | ModelRecord::kHasDataBlock;
  model->shape_count = static_cast<u16>(model->shape_count + static_cast<u16>(head->part_count));
  const u32 count = head->part_count;
  model->shapes = headers.As<ShapeEntry>();
  CopyWords((headers + existing * kHeaderBytes).As<u32>(), (file + kFileHead).As<u32>(),
            kHeaderWords * count);
  model->part_data = records.As<PartDataRecord>();
  CopyWords((records + existing * kRecordBytes).As<u32>(),
            (file + kFileHead + kHeaderBytes * count).As<u32>(), kRecordWords * count);
  // The packet data stays in the file.
  model->packet_base = file + kFileHead + (kHeaderBytes + kRecordBytes) * count;
  ModelDataCursor[player] = file + head->bytes;
  RelocateHeaders(model, existing, count, file.address);
  return file + head->bytes;
}

// A message in place of the load, which the no-load wrappers always print.
bool ReportedNotLoaded(i32 message_argument) {
  if (ReturnOne() == 0) return false;
  PrintFormat(PartNotLoadedFormat, {message_argument});
  PrintFormat(PartNotLoadedMessage, {});
  return true;
}

void LoadEntry(i32 entry, Ptr<u8> destination) {
  LoadDiscFile(entry, destination, 0, 0);
  LoadingScreenLoop();
}

}  // namespace

Ptr<u8> StartCompositeModelA::Body(Ptr<u8> file, Ptr<ModelRecord> model, i32 player) {
  return StartComposite(file, model, player,
                        Ptr<PartHeaderTable>(&BodyPartHeaders[player]).As<u8>(),
                        Ptr<PartRecordTable>(&BodyPartRecords[player]).As<u8>());
}

Ptr<u8> StartCompositeModelB::Body(Ptr<u8> file, Ptr<ModelRecord> model, i32 player) {
  return StartComposite(file, model, player,
                        Ptr<PartHeaderTable>(&SecondBodyPartHeaders[player]).As<u8>(),
                        Ptr<PartRecordTable>(&SecondBodyPartRecords[player]).As<u8>());
}

// Each file is loaded above the cursor, so the data moves down, which an upward copy allows.
Ptr<u8> AppendModelParts::Body(Ptr<u8> file, Ptr<ModelRecord> model, i32 player) {
  const Ptr<PartFile> head = file.As<PartFile>();
  CheckPartFile(model, head, true);
  const u32 bytes = head->bytes;
  const u32 count = head->part_count;
  const u32 existing = model->part_count;
  model->part_count = static_cast<u16>(existing + static_cast<u16>(head->part_count));
  model->shape_count = static_cast<u16>(static_cast<u16>(head->part_count) + model->shape_count);
  CopyWords((HeadersOf(model) + existing * kHeaderBytes).As<u32>(), (file + kFileHead).As<u32>(),
            kHeaderWords * count);
  CopyWords((RecordsOf(model) + existing * kRecordBytes).As<u32>(),
            (file + kFileHead + kHeaderBytes * count).As<u32>(), kRecordWords * count);
  const Ptr<u8> cursor = ModelDataCursor[player];
  const u32 tables = (kHeaderBytes + kRecordBytes) * count;
  CopyWords((cursor - 16).As<u32>(), (file + kFileHead + tables).As<u32>(),
            (bytes - tables - kFileHead) / 4);
  ModelDataCursor[player] = cursor + (bytes - tables - 2 * kFileHead);
  RelocateHeaders(model, existing, count, cursor.address - tables - 2 * kFileHead);
  return file + bytes;
}

Ptr<u8> LoadAndStartPartA::Body(i32 entry, Ptr<u8> destination, Ptr<ModelRecord> model,
                                i32 player) {
  LoadEntry(entry, destination);
  return StartCompositeModelA(destination, model, player);
}

Ptr<u8> LoadAndStartPartB::Body(i32 entry, Ptr<u8> destination, Ptr<ModelRecord> model,
                                i32 player) {
  LoadEntry(entry, destination);
  return StartCompositeModelB(destination, model, player);
}

Ptr<u8> LoadAndAppendPartA::Body(i32 entry, Ptr<u8> destination, Ptr<ModelRecord> model,
                                 i32 player) {
  LoadEntry(entry, destination);
  return AppendModelParts(destination, model, player);
}

Ptr<u8> LoadAndAppendPartB::Body(i32 entry, Ptr<u8> destination, Ptr<ModelRecord> model,
                                 i32 player) {
  LoadEntry(entry, destination);
  return AppendModelParts(destination, model, player);
}

Ptr<u8> StartPartFileNoLoadA::Body(i32 message_argument, Ptr<u8> file, Ptr<ModelRecord> model,
                                   i32 player) {
  if (ReportedNotLoaded(message_argument)) return file;
  return StartCompositeModelA(file, model, player);
}

Ptr<u8> StartPartFileNoLoadB::Body(i32 message_argument, Ptr<u8> file, Ptr<ModelRecord> model,
                                   i32 player) {
  if (ReportedNotLoaded(message_argument)) return file;
  return StartCompositeModelB(file, model, player);
}

Ptr<u8> AppendPartFileNoLoadA::Body(i32 message_argument, Ptr<u8> file, Ptr<ModelRecord> model,
                                    i32 player) {
  if (ReportedNotLoaded(message_argument)) return file;
  return AppendModelParts(file, model, player);
}

Ptr<u8> AppendPartFileNoLoadB::Body(i32 message_argument, Ptr<u8> file, Ptr<ModelRecord> model,
                                    i32 player) {
  if (ReportedNotLoaded(message_argument)) return file;
  return AppendModelParts(file, model, player);
}

// The twin, which has the same parts, reserves the slots.
Ptr<ModelPart> AssignPartWorkArea::Body(i32 player, Ptr<ModelRecord> model, Ptr<ModelRecord> twin) {
  const i32 slot = PartWorkSlots;
  PartWorkSlots = slot + twin->part_count;
  model->parts = &PartWorkArea[player][0] + slot;
  return &PartWorkArea[0][0] + slot;
}

}  // namespace lifted
