// The launcher: the window that the player sees before the game starts. Its state, its workers and
// its pages. Everything runs on the thread that calls RunLauncher (the UI thread), except the
// workers, which hand their results over under `mutex`. Paths are UTF-8.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/types.h"
#include "game/save_import/discovery.h"
#include "ui/canvas/canvas.h"
#include "ui/canvas/image.h"
#include "ui/settings/overlay/state.h"
#include "updater/records.h"

namespace ps2host {
class DiscImage;
}

namespace gv2::launcher {

// The host run's record. The launcher writes only `disc_path`.
struct LauncherConfig {
  std::string data_dir;
  std::string install_dir;
  std::string disc_path;  // In: from the command line, or empty. Out: the image to start.
  std::string title;
  std::string version;
  std::string boot_file;
  std::string boot_sha256;  // Empty: the digest is not checked.
};

enum DiscState : i32 {
  None = 0,
  Checking = 1,
  NoFile = 2,
  WrongDisc = 3,
  ChecksumMismatch = 4,
  Unreadable = 5,
  Verified = 6,
};

inline constexpr const char* kChooseDiscMessage =
    "Choose your disc image (.iso, .chd, or a .cue with its .bin).";

struct DiscCheckResult {
  i32 state = None;
  std::string path;
  u64 size = 0;
  bool has_size = false;
  std::string boot_file;
  std::string region;
  std::string digest;
  std::string message = kChooseDiscMessage;
};

// Any thread. Opens a reader of its own. Once `*stop` is set, the reader's next read fails and the
// check ends with a result that nobody reads; the piece of a read already under way is waited for.
DiscCheckResult VerifyDiscImageText(const std::string& path, const std::string& expected_boot_file,
                                    const std::string& expected_digest,
                                    const std::atomic<bool>* stop = nullptr);
using DiscVerifier = std::function<DiscCheckResult(
    const std::string& path, const std::string& expected_boot_file,
    const std::string& expected_digest, const std::atomic<bool>* stop)>;

// What one disc check request hands back. Each request has a record of its own, which its worker
// shares: a read may hang for good (a stalled drive or share, a damaged image), and such a worker
// is left behind with its record instead of being waited for. The launcher reads only the latest
// request's record, so an older request's result is dropped unread.
struct DiscCheckHandOver {
  std::mutex mutex;
  u64 request = 0;   // `disc_request` when the request began; it only grows.
  std::string path;  // Empty for the search of the folders at start.
  bool from_player = false;
  bool ready = false;  // `result` holds a result not yet taken over.
  bool ended = false;  // The worker has handed its result over and is about to end.
  DiscCheckResult result;
  // A newer request came, or the launcher ends: the worker stops at its next read of an image.
  std::atomic<bool> dropped{false};
};

// The region that a boot executable's name prefix stands for, or empty.
std::string RegionOfBootFile(const std::string& boot_file);

// The texture pack folder: "texture_pack_dir", absolute or below the install folder, else
// "texture pack" in the data folder.
std::string TexturePackFolder(const LauncherConfig& config);

// The folder joined with a relative path and normalised on the text; an absolute path, or a
// device's own name, unchanged.
std::string ResolveBelow(const std::string& folder, const std::string& value);

// The frame that a window of this size gets: the largest 16:9 rectangle, within 640x360..3840x2160.
// A window without a size gives 1280x720.
void LauncherFrameSize(i32 window_width, i32 window_height, i32& width, i32& height);

// The picture's position in design units for a pointer in window pixels.
void MouseToDesign(float x, float y, i32 window_width, i32 window_height, float& dx, float& dy);

// A 32-bit top-down BMP of the pixels.
std::vector<u8> EncodeBmp(const std::vector<u32>& pixels, i32 width, i32 height);

// A result that a worker which may outlive the launcher hands over: the file dialog, which waits
// for the player, and the update check, which waits for the network. Closing the launcher leaves
// such a worker to finish alone instead of waiting for it.
template <typename T>
struct HandOver {
  std::mutex mutex;
  bool ready = false;
  T value{};
};

// The status line's text when a worker thread cannot be started.
inline constexpr const char* kThreadFailed = "The launcher could not start a worker. Try again.";

enum class Sound : i32 { Move = 0, Switch, Tab, Open, Back, Refused, Sortie };

class LattorinLauncher {
 public:
  explicit LattorinLauncher(LauncherConfig* config);
  ~LattorinLauncher();
  LattorinLauncher(const LattorinLauncher&) = delete;
  LattorinLauncher& operator=(const LattorinLauncher&) = delete;

  // Workers and hand-overs.
  void StartDiscCheck(const std::string& path, bool from_player);
  // Looks for the first image that checks out among the data, program and working folders.
  void StartDiscSearch();
  void StartTexturePackScan(bool force);
  void RefreshSaves();
  void StartUpdateCheck();
  void StartUpdateInstall();
  struct UpdateInstallJob {
    gv2::updater::Config config;
    gv2::updater::ReleaseInfo release;
  };
  void UpdateInstallWorker(UpdateInstallJob job);
  void OnUpdateProgress(const gv2::updater::Progress& progress);
  // Takes over every result that a worker has finished, and applies it.
  void TakeWorkerResults();

  // Status line.
  void SetStatus(const std::string& text);
  void SetError(const std::string& text, u64 frames = 300);
  void StatusText(std::string& text, bool& is_error) const;
  void DiscStatusText(std::string& text, bool& is_error) const;

  // Actions.
  void TrySortie();
  void OpenMenuItem(i32 item);
  void ReturnToMainPage();
  void OnAssemblyAction(i32 item);
  void OnPartsAction(i32 item);
  void OnUpdateAction(i32 item);
  std::string ReleasesPageUrl() const;
  bool UpdateInstallable() const;
  i32 UpdateButtonCount() const;

  struct Pointer {
    bool present = false;
    float x = -1;
    float y = -1;
    bool left_click = false;
    bool right_click = false;
    bool moved = false;
  };
  // One frame of input on pages 0, 1, 2 and 4; bit i of each mask is button i.
  void PageInput(u32 pressed, u32 fired, const Pointer& pointer);

  void DrawPage(std::vector<u32>& frame_buffer, i32 width, i32 height, float pulse, bool blink);

  // Sounds go out only when on (the frame dumps and the tests keep them off).
  void Play(Sound sound) const;

  LauncherConfig* config;
  i32 page = 0;
  i32 main_focus = 0;
  i32 assembly_focus = 0;
  i32 parts_focus = 0;
  i32 updates_focus = 0;
  bool main_focus_moved = false;
  bool leave = false;
  bool start_game = false;
  u64 frame = 0;
  ui::SettingsOverlayState settings_overlay;
  DiscCheckResult disc;
  Gv2SaveDiscovery saves;
  std::string status_text;
  bool status_is_error = false;
  u64 status_until = 0;
  gv2::updater::Config updater_config;
  bool managed = false;
  i32 package_kind = 0;
  bool can_self_update = false;
  std::string self_update_blocker;
  bool update_checking = false;
  bool update_checked = false;
  bool installing = false;
  gv2::updater::CheckResult update_result;
  gv2::updater::Progress progress;
  std::atomic<bool> closing{false};
  std::atomic<bool> cancel_install{false};
  std::atomic<u64> disc_request{0};
  mutable std::mutex mutex;
  std::shared_ptr<DiscCheckHandOver> pending_disc;  // The latest request's; null before the first.
  std::thread disc_thread;                          // When joinable, `pending_disc`'s worker.
  bool picker_open = false;
  i32 picker_kind = 0;
  std::shared_ptr<HandOver<std::string>> picker_result;  // Holds the chosen path, or "".
  std::thread picker_thread;
  bool pack_scan_running = false;
  bool pack_folder_exists = false;
  i32 pack_file_count = 0;
  std::string pack_scan_folder;
  i64 pack_scan_end = 0;
  std::thread pack_scan_thread;
  std::shared_ptr<HandOver<gv2::updater::CheckResult>> pending_update;
  std::thread update_thread;
  bool install_done = false;
  gv2::updater::InstallResult install_result;
  std::thread install_thread;

  // Not of the record proper: whether sounds play, and whether the dump switch is present.
  bool sounds_on = true;
  bool dump_requested = false;

 private:
  void OpenPicker(i32 kind);
  // Makes `pending_disc` the record of a new request and says on `disc` that it is checking.
  std::shared_ptr<DiscCheckHandOver> BeginDiscRequest(const std::string& path, bool from_player);
  void LetGoOfDiscWorker();
};

// Stand-ins for the disc check, for where its reader's bytes come from and for the disc image
// dialog; each one left empty is the real one. A worker takes its copy when it starts.
struct LauncherHooks {
  DiscVerifier verify_disc;
  // As DiscImage::Open, for the checks on the disc worker while `verify_disc` is empty.
  std::function<bool(ps2host::DiscImage& image, const std::string& path, std::string* error)>
      open_disc_image;
  std::function<std::string(const std::string& title)> choose_disc_file;
};
LauncherHooks& GetLauncherHooks();

// What the launcher asks of the sister port's save import. The game port fills these when it has
// the save import; until then the launcher finds no saves and says so.
struct SaveImportHooks {
  Gv2SaveDiscovery (*discover)(const std::string& data_dir, const std::string& install_dir,
                               const std::string& chosen) = nullptr;
  bool (*resolve_folder)(std::string_view chosen, std::string* folder, bool* single) = nullptr;
  std::string (*summary)(const Gv2SaveDiscovery& discovery) = nullptr;
  // The folder dialog of the save import; the system's own folder dialog while it is unset.
  std::string (*pick_folder)(const std::string& title) = nullptr;
};
SaveImportHooks& GetSaveImportHooks();

Gv2SaveDiscovery DiscoverSaves(const std::string& data_dir, const std::string& install_dir);
bool ResolveSaveFolderChoice(const std::string& chosen, std::string& folder);
std::string SaveSummaryText(const Gv2SaveDiscovery& discovery);

// Page drawers: they only read the state.
void DrawSortiePage(LattorinLauncher& launcher, ui::UiCanvas& canvas, float s, bool blink);
void DrawAssemblyPage(LattorinLauncher& launcher, ui::UiCanvas& canvas, float s);
void DrawPartsPage(LattorinLauncher& launcher, ui::UiCanvas& canvas, float s);
void DrawUpdatesPage(LattorinLauncher& launcher, ui::UiCanvas& canvas, float s);

// The launcher's button shape with its looks.
void DrawLauncherButton(ui::UiCanvas& canvas, const ui::UiRect& design, bool focused, bool primary,
                        float s, std::string_view label, float size, float tracking);

// The BACK hint in the footer, in design units.
ui::UiRect FooterBackHintRect();

// Decodes the icon and the emblem once per process.
using LauncherImage = ui::RgbaImage;
struct LauncherImageStore {
  LauncherImage icon, emblem, icon_scaled, emblem_scaled;
  bool images_loaded = false;
};
LauncherImageStore& LauncherImages();
void LoadLauncherImages();

// The frames, until the player starts the game (true) or leaves (false).
bool LauncherMain(LattorinLauncher& launcher);

// The entry's work before the first frame: the game's identity, the updater's record, the disc
// image on offer and the first workers. No disc image is read on this thread.
void PrepareLauncher(LattorinLauncher& launcher);

// The entry. A null record starts the game with what the host has.
bool RunLauncher(LauncherConfig* config);

// Puts RunLauncher in the host run's launcher slot.
void InstallLauncher();

}  // namespace gv2::launcher
