/*
 * Shows a small topmost window with a text and a close box while the work goes on in the same
 * thread. No message loop runs beside it: the constructor, SetText and the destructor each handle
 * the waiting messages, so painting and clicks happen only there. A click on the close box sets a
 * flag that StopRequested reports. The flag belongs to the file and is cleared by the constructor,
 * so two windows at once would share one answer.
 */
#include "updater/progress_window.h"

#include <windows.h>

#include "base/utf8.h"

namespace gv2::updater {
namespace {

constexpr wchar_t kClassName[] = L"Ps2PortUpdate";
constexpr int kWidth = 440, kHeight = 130;

// Set by the window's close box; read between the pieces of the download, on the same thread.
bool UpdateStopFlag = false;

std::wstring Wide(const std::string& text) {
  const std::u16string wide = ps2host::Utf8ToWide(text);
  return std::wstring(wide.begin(), wide.end());
}

// PeekMessageW returns at once on an empty queue, where GetMessageW would wait and hold up the
// caller's work.
void DrainMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

LRESULT CALLBACK ProgressWindowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  // Not passed on, because DefWindowProcW would destroy the window while window_ still holds its
  // handle. The destructor destroys it.
  if (message == WM_CLOSE) {
    UpdateStopFlag = true;
    return 0;
  }
  return DefWindowProcW(window, message, w, l);
}

}  // namespace

ProgressWindow::ProgressWindow(const std::string& title) {
  UpdateStopFlag = false;
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSW window_class = {};
  window_class.lpfnWndProc = ProgressWindowProc;
  window_class.hInstance = instance;
  window_class.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
  window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  window_class.lpszClassName = kClassName;
  RegisterClassW(&window_class);  // already there after an earlier update: fine
  const int x = (GetSystemMetrics(SM_CXSCREEN) - kWidth) / 2;
  const int y = (GetSystemMetrics(SM_CYSCREEN) - kHeight) / 2;
  HWND window = CreateWindowExW(WS_EX_TOPMOST, kClassName, Wide(title).c_str(),
                                WS_POPUP | WS_CAPTION | WS_SYSMENU, x, y, kWidth, kHeight, nullptr,
                                nullptr, instance, nullptr);
  window_ = window;
  if (!window) return;
  RECT client = {};
  GetClientRect(window, &client);
  HWND text =
      CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_CENTER, 12, 24,
                      client.right - client.left - 24, 48, window, nullptr, instance, nullptr);
  text_ = text;
  if (text) {
    SendMessageW(text, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)),
                 TRUE);
  }
  ShowWindow(window, SW_SHOWNORMAL);
  // Lets the window paint now, since the next chance is the first SetText.
  DrainMessages();
}

ProgressWindow::~ProgressWindow() {
  // Windows lets only the thread that created a window destroy it, so the object must end on the
  // thread that made it.
  if (window_) DestroyWindow(static_cast<HWND>(window_));
  DrainMessages();
}

void ProgressWindow::SetText(const std::string& text) {
  if (text_) SetWindowTextW(static_cast<HWND>(text_), Wide(text).c_str());
  DrainMessages();
}

// As fresh as the last handling of messages: a click shows up here after the next SetText.
bool ProgressWindow::StopRequested() { return UpdateStopFlag; }

}  // namespace gv2::updater
