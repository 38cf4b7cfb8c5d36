#include "support/display/window_process.h"

#include <dlfcn.h>
#include <limits.h>

#include <cstdio>
#include <string>

#include "support/vulkan/keep_loaded.h"

// Last, since its macros take common names.
#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace test {
namespace {

XErrorHandler fatal_handler = nullptr;

// SDL asks for a window's frame and then where that frame is, in two requests. When the window
// manager takes the frame away between them, Xlib's own handler would end the process.
int IgnoreVanishedFrames(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_TranslateCoords) {
    std::fprintf(stderr, "[test] a window that had gone was ignored (X_TranslateCoords)\n");
    return 0;
  }
  return fatal_handler(display, error);
}

// The leak check runs at the process's end, after SDL and the Vulkan loader have unloaded the
// graphics drivers. What a driver still held in its own variables would then count as leaked, from
// no module that a suppression could name.
void KeepGraphicsDriversLoaded() {
  KeepVulkanLibrariesLoaded();
  // SDL's renderer draws through OpenGL, whose software driver lies beside the GLX library.
  void* glx = dlopen("libGLX_mesa.so.0", RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);
  char directory[PATH_MAX];
  if (glx && dlinfo(glx, RTLD_DI_ORIGIN, directory) == 0) {
    dlopen((std::string(directory) + "/dri/swrast_dri.so").c_str(),
           RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);
  }
}

}  // namespace

void PrepareForWindows() {
  KeepGraphicsDriversLoaded();
  if (!fatal_handler) fatal_handler = XSetErrorHandler(IgnoreVanishedFrames);
}

}  // namespace test
