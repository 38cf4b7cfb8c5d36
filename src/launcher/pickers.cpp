// The file and folder dialogs, on a worker so that the window keeps drawing while one is open.
#include <system_error>

#include "launcher/launcher.h"
#include "platform/dialogs/dialogs.h"

namespace gv2::launcher {
namespace {

struct PickerJob {
  std::shared_ptr<HandOver<std::string>> slot;
  std::string title;
  std::function<std::string(const std::string&)> choose_disc_file;  // Empty: the system's dialog.
};

// The system's open-file dialog, in its wide form so that any path comes back whole as UTF-8.
std::string ShowDiscImageDialog(const std::string& title) {
  return platform::ChooseFile(
             title.empty() ? "Choose your disc image" : title,
             {{"Disc images (*.iso; *.chd; *.cue; *.bin)", {"iso", "chd", "cue", "bin"}},
              {"All files (*.*)", {"*"}}})
      .value_or("");
}

void HandOverPath(const PickerJob& job, std::string path) {
  std::lock_guard lock(job.slot->mutex);
  job.slot->value = std::move(path);
  job.slot->ready = true;
}

void DiscPickerWorker(PickerJob job) {
  HandOverPath(
      job, job.choose_disc_file ? job.choose_disc_file(job.title) : ShowDiscImageDialog(job.title));
}

void SaveFolderPickerWorker(PickerJob job) {
  const auto pick = GetSaveImportHooks().pick_folder;
  HandOverPath(job, pick ? pick(job.title) : platform::ChooseFolder(job.title).value_or(""));
}

}  // namespace

void LattorinLauncher::OpenPicker(i32 kind) {
  Play(Sound::Open);
  if (picker_open) return;
  if (picker_thread.joinable()) picker_thread.join();
  picker_open = true;
  picker_kind = kind;
  picker_result = std::make_shared<HandOver<std::string>>();
  const std::string title = kind == 1 ? "Choose your " + config->title + " disc image"
                                      : "Choose your Gorvath 2 (Velmora) save or memcard folder";
  try {
    picker_thread =
        std::thread(kind == 1 ? DiscPickerWorker : SaveFolderPickerWorker,
                    PickerJob{picker_result, title, GetLauncherHooks().choose_disc_file});
  } catch (const std::system_error&) {
    picker_open = false;
    picker_kind = 0;
    SetError(kThreadFailed);
  }
}

}  // namespace gv2::launcher
