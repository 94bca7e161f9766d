// The OpenGL driver started on a thread; the libraries are looked up at run time, as SDL does.
#include "gl_driver_warmup.h"

#include <GL/glx.h>
#include <dlfcn.h>

#include <cstdlib>
#include <string_view>

#include "gl_painter.h"

namespace app {
namespace {

template <typename F>
F* Symbol(void* lib, const char* name) {
    return reinterpret_cast<F*>(::dlsym(lib, name));
}

}  // namespace

GlDriverWarmUp::GlDriverWarmUp() {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return;
    // SDL opens the window on X unless told otherwise.
    if (const char* driver = std::getenv("SDL_VIDEODRIVER"); driver && std::string_view(driver) != "x11")
        return;
    xlib_ = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!xlib_) return;
    const auto initThreads = Symbol<decltype(XInitThreads)>(xlib_, "XInitThreads");
    // Two threads speak to the X server at once: Xlib must know before any other call.
    if (!initThreads || !initThreads()) return;
    // Everything else waits on the X server or the disk: the thread does it while the window opens.
    thread_ = std::thread([this] {
        WarmUp();
        // The thread ends its context and its connection itself, once the window needs them no
        // more, so the window's thread does not wait for that.
        released_.get_future().wait();
        EndWarmUp();
    });
}

void GlDriverWarmUp::WarmUp() {
    const auto open = Symbol<decltype(XOpenDisplay)>(xlib_, "XOpenDisplay");
    const auto free = Symbol<decltype(XFree)>(xlib_, "XFree");
    glx_ = ::dlopen("libGL.so.1", RTLD_NOW | RTLD_GLOBAL);
    if (!open || !free || !glx_) return;
    const auto choose = Symbol<decltype(glXChooseFBConfig)>(glx_, "glXChooseFBConfig");
    const auto createContext = Symbol<decltype(glXCreateNewContext)>(glx_, "glXCreateNewContext");
    const auto createPbuffer = Symbol<decltype(glXCreatePbuffer)>(glx_, "glXCreatePbuffer");
    const auto makeCurrent = Symbol<decltype(glXMakeContextCurrent)>(glx_, "glXMakeContextCurrent");
    if (!choose || !createContext || !createPbuffer || !makeCurrent) return;
    auto* display = static_cast<Display*>(display_ = open(nullptr));
    if (!display) return;
    // Asking for a frame-buffer configuration loads the driver and makes its screen.
    const int attributes[] = {GLX_RENDER_TYPE, GLX_RGBA_BIT, GLX_DRAWABLE_TYPE, GLX_PBUFFER_BIT, None};
    int count = 0;
    GLXFBConfig* configs = choose(display, DefaultScreen(display), attributes, &count);
    if (!configs) return;
    // The shader compiler makes its tables once per process, at the first shader: a context of
    // the thread's own on a one-pixel buffer compiles the window's shaders first, and lives on
    // until the window has its own. Only plain GLX 1.3 calls: none of them fails on a
    // configuration the server offered, as a failure would end the program.
    if (count > 0) {
        context_ = createContext(display, configs[0], GLX_RGBA_TYPE, nullptr, True);
        const int size[] = {GLX_PBUFFER_WIDTH, 1, GLX_PBUFFER_HEIGHT, 1, None};
        if (context_) pbuffer_ = createPbuffer(display, configs[0], size);
        if (pbuffer_ && makeCurrent(display, pbuffer_, pbuffer_, static_cast<GLXContext>(context_))) {
            GlPainter::CompileShaders();
            makeCurrent(display, None, None, nullptr);
        }
    }
    free(configs);
}

void GlDriverWarmUp::EndWarmUp() {
    if (!display_) return;
    auto* display = static_cast<Display*>(display_);
    if (pbuffer_)
        if (const auto destroy = Symbol<decltype(glXDestroyPbuffer)>(glx_, "glXDestroyPbuffer"))
            destroy(display, pbuffer_);
    if (context_)
        if (const auto destroy = Symbol<decltype(glXDestroyContext)>(glx_, "glXDestroyContext"))
            destroy(display, static_cast<GLXContext>(context_));
    if (const auto close = Symbol<decltype(XCloseDisplay)>(xlib_, "XCloseDisplay")) close(display);
    // The libraries stay loaded: the window uses them, and closing them could unload the driver.
}

void GlDriverWarmUp::Release() {
    if (releasedOnce_) return;
    releasedOnce_ = true;
    released_.set_value();
}

GlDriverWarmUp::~GlDriverWarmUp() {
    Release();
    if (thread_.joinable()) thread_.join();
}

}  // namespace app
