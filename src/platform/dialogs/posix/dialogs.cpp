#include "platform/dialogs/dialogs.h"

#include <SDL3/SDL.h>

#include <atomic>
#include <filesystem>

namespace platform {
namespace {

struct FileChoice {
  std::optional<std::string> path;
  std::atomic<bool> made = false;
};

// SDL may call this on a thread of its own.
void TakeChoice(void* data, const char* const* paths, int) {
  FileChoice& choice = *static_cast<FileChoice*>(data);
  if (paths && paths[0] && paths[0][0]) choice.path = paths[0];
  choice.made = true;
}

// A dialog's properties, with its title. `Ask` destroys them.
SDL_PropertiesID NewDialog(const std::string& title) {
  const SDL_PropertiesID dialog = SDL_CreateProperties();
  SDL_SetStringProperty(dialog, SDL_PROP_FILE_DIALOG_TITLE_STRING, title.c_str());
  return dialog;
}

// Shows the dialog and waits for the player's answer; SDL's video subsystem must be on, and is
// turned off again.
std::optional<std::string> Ask(SDL_FileDialogType type, SDL_PropertiesID dialog) {
  FileChoice choice;
  SDL_ShowFileDialogWithProperties(type, TakeChoice, &choice, dialog);
  while (!choice.made) {
    SDL_PumpEvents();
    SDL_Delay(20);
  }
  SDL_DestroyProperties(dialog);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return choice.path;
}

std::string PatternOf(const FileFilter& filter) {
  std::string pattern;
  for (const std::string& extension : filter.extensions) {
    pattern += (pattern.empty() ? "" : ";") + extension;
  }
  return pattern;
}

}  // namespace

void BringWindowToFront(const std::string&) {}  // Window managers raise a new dialog themselves.

std::optional<std::string> ChooseFile(const std::string& title,
                                      const std::vector<FileFilter>& filters) {
  if (!SDL_InitSubSystem(SDL_INIT_VIDEO)) return std::nullopt;
  std::vector<std::string> patterns;
  patterns.reserve(filters.size());
  std::vector<SDL_DialogFileFilter> sdl_filters;
  for (const FileFilter& filter : filters) {
    sdl_filters.push_back(
        {filter.description.c_str(), patterns.emplace_back(PatternOf(filter)).c_str()});
  }

  const SDL_PropertiesID dialog = NewDialog(title);
  SDL_SetPointerProperty(dialog, SDL_PROP_FILE_DIALOG_FILTERS_POINTER, sdl_filters.data());
  SDL_SetNumberProperty(dialog, SDL_PROP_FILE_DIALOG_NFILTERS_NUMBER, std::ssize(sdl_filters));
  return Ask(SDL_FILEDIALOG_OPENFILE, dialog);
}

std::optional<std::string> ChooseFolder(const std::string& title) {
  if (!SDL_InitSubSystem(SDL_INIT_VIDEO)) return std::nullopt;
  return Ask(SDL_FILEDIALOG_OPENFOLDER, NewDialog(title));
}

void OpenWebPage(const std::string& address) { SDL_OpenURL(address.c_str()); }

// The desktop's opener takes an absolute path as well as an address.
void ShowInFolder(const std::string& file) {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::absolute(file, error).parent_path();
  if (!error) SDL_OpenURL(folder.c_str());
}

}  // namespace platform
