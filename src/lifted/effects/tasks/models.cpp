// The data that every task is drawn with, loaded once at boot: the task textures, and the models
// that the tasks' model field points to.
#include "lifted/effects/tasks/records.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/flow/memory/routines.h"
#include "lifted/records/model.h"
#include "lifted/records/task.h"
#include "lifted/render/models/records.h"
#include "lifted/render/models/routines.h"
#include "lifted/render/textures/routines.h"
#include "lifted/system/files/routines.h"

namespace lifted {

namespace {

constexpr i32 kTaskTexturesFile = 1, kTaskModelsFile = 2;
constexpr i32 kUpload = 1, kWait = 1;
constexpr i32 kTaskImageSet = 0;

struct TaskModelEntry : Record {
  SIZE(16);
  FIELD(0x0, model_number, i16);
};

// The task model file: its models' numbers, then their data one after the other, then a texture
// archive.
struct TaskModelFile : Record {
  FIELD(0x00, count, i32);
  FIELD(0x04, work_space, u32);  // from the file's start
  FIELD(0x10, entries, TaskModelEntry[]);
};

}  // namespace

Ptr<void> LoadTaskModels::Body(Ptr<void> destination) {
  const Ptr<void> end = LoadTextureArchive(kTaskTexturesFile, destination, kUpload);
  SaveGsImageSet(kTaskImageSet);
  ClearWords(destination, (end.address - destination.address) >> 2);
  LoadDiscFile(kTaskModelsFile, destination, 0, kWait);

  const Ptr<TaskModelFile> file = destination.As<TaskModelFile>();
  Local<Ptr<void>> cursor;
  *cursor = Ptr<void>(destination.address + file->work_space);
  Ptr<void> data = &file->entries[file->count];
  // The count is read again before each model.
  for (i32 i = 0; i < file->count; ++i) {
    const i32 number = file->entries[i]->model_number;
    // The game indexes the table with the file's number unchecked. A number outside it sets up a
    // spare record instead, so that the data and the work space of the models after it still
    // line up, and the table and what follows it stay as they were.
    if (number < 0 || number >= static_cast<i32>(kModelTableEntries)) {
      Local<ModelRecord> spare;
      data = InitTaskModelPartMeshes(data.As<PartMeshBlock>(), spare, cursor);
      continue;
    }
    data = InitTaskModelPartMeshes(data.As<PartMeshBlock>(), &modelTable[number], cursor);
  }
  UploadTextureArchive(data, kUpload);
  return *cursor;
}

}  // namespace lifted
