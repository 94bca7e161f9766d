// The OpenGL driver started on a thread; the libraries are looked up at run time, as SDL does.
#include "gl_driver_warmup.h"

#include <dlfcn.h>

#include <cstdlib>
#include <string_view>

namespace app {
namespace {

using XInitThreadsFn = int (*)();
using XOpenDisplayFn = void* (*)(const char*);
using XCloseDisplayFn = int (*)(void*);
using XDefaultScreenFn = int (*)(void*);
using XFreeFn = int (*)(void*);
using GlXChooseFbConfigFn = void** (*)(void*, int, const int*, int*);

template <typename F>
F Symbol(void* lib, const char* name) {
    return reinterpret_cast<F>(::dlsym(lib, name));
}

}  // namespace

GlDriverWarmUp::GlDriverWarmUp() {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return;
    // SDL opens the window on X unless told otherwise.
    if (const char* driver = std::getenv("SDL_VIDEODRIVER"); driver && std::string_view(driver) != "x11")
        return;
    xlib_ = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    glx_ = ::dlopen("libGL.so.1", RTLD_NOW | RTLD_GLOBAL);
    if (!xlib_ || !glx_) return;
    const auto initThreads = Symbol<XInitThreadsFn>(xlib_, "XInitThreads");
    const auto open = Symbol<XOpenDisplayFn>(xlib_, "XOpenDisplay");
    const auto screen = Symbol<XDefaultScreenFn>(xlib_, "XDefaultScreen");
    const auto free = Symbol<XFreeFn>(xlib_, "XFree");
    const auto choose = Symbol<GlXChooseFbConfigFn>(glx_, "glXChooseFBConfig");
    if (!initThreads || !open || !screen || !free || !choose) return;
    // Two threads speak to the X server at once: Xlib must know before any other call.
    if (!initThreads()) return;
    display_ = open(nullptr);
    if (!display_) return;
    thread_ = std::thread([this, screen, free, choose] {
        // Asking for a frame-buffer configuration loads the driver and makes its screen.
        const int attributes[] = {0x8011 /* GLX_RENDER_TYPE */, 0x00000001 /* GLX_RGBA_BIT */, 0};
        int count = 0;
        if (void** configs = choose(display_, screen(display_), attributes, &count)) free(configs);
    });
}

GlDriverWarmUp::~GlDriverWarmUp() {
    if (thread_.joinable()) thread_.join();
    if (display_)
        if (const auto close = Symbol<XCloseDisplayFn>(xlib_, "XCloseDisplay")) close(display_);
    // The libraries stay loaded: the window uses them, and closing them could unload the driver.
}

}  // namespace app
