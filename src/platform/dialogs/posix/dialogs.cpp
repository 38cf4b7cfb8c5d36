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

  const SDL_PropertiesID dialog = SDL_CreateProperties();
  SDL_SetStringProperty(dialog, SDL_PROP_FILE_DIALOG_TITLE_STRING, title.c_str());
  SDL_SetPointerProperty(dialog, SDL_PROP_FILE_DIALOG_FILTERS_POINTER, sdl_filters.data());
  SDL_SetNumberProperty(dialog, SDL_PROP_FILE_DIALOG_NFILTERS_NUMBER, std::ssize(sdl_filters));
  FileChoice choice;
  SDL_ShowFileDialogWithProperties(SDL_FILEDIALOG_OPENFILE, TakeChoice, &choice, dialog);
  while (!choice.made) {
    SDL_PumpEvents();
    SDL_Delay(20);
  }
  SDL_DestroyProperties(dialog);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return choice.path;
}

std::optional<std::string> ChooseFolder(const std::string& title) {
  if (!SDL_InitSubSystem(SDL_INIT_VIDEO)) return std::nullopt;
  const SDL_PropertiesID dialog = SDL_CreateProperties();
  SDL_SetStringProperty(dialog, SDL_PROP_FILE_DIALOG_TITLE_STRING, title.c_str());
  FileChoice choice;
  SDL_ShowFileDialogWithProperties(SDL_FILEDIALOG_OPENFOLDER, TakeChoice, &choice, dialog);
  while (!choice.made) {
    SDL_PumpEvents();
    SDL_Delay(20);
  }
  SDL_DestroyProperties(dialog);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return choice.path;
}

void OpenWebPage(const std::string& address) { SDL_OpenURL(address.c_str()); }

// The desktop's opener takes an absolute path as well as an address.
void ShowInFolder(const std::string& file) {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::absolute(file, error).parent_path();
  if (!error) SDL_OpenURL(folder.c_str());
}

}  // namespace platform
